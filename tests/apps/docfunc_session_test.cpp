// DocFunc through `xal session`: the one a document session offers (wired as a host wires it) and
// one made by hand (new, the three host objects assigned by reference, Create), with fields set,
// rows added, handlers called by name and the proxy's events in the transcript.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "apps/xal/session.h"

namespace xal::app {
namespace {

// answer: the whole answer line
struct Step { std::string request; std::string answer; };

// Feeds every request to the same session in the given order, so a handle numbered by an earlier
// step can be used by a later one. A wrong answer is reported together with the request that
// produced it, and the remaining steps still run because EXPECT_EQ does not stop the test.
void RunSteps(Session& s, const std::vector<Step>& steps) {
  for (const Step& st : steps) EXPECT_EQ(s.Handle(st.request), st.answer) << st.request;
}

// Holds the tail of an answer after its id, including both closing braces. Answer(11, kTrue)
// therefore gives {"id":11,"result":{"type":"Boolean","value":true},"byref":{}}.
const char* kTrue = R"("result":{"type":"Boolean","value":true},"byref":{}})";

// A database file of this test and process (builds may run the same tests side by side).
std::string TempDb(const std::string& name) {
  // The name is joined straight onto the temp directory, so the test relies on TempDir's result
  // ending in a separator. For name "x" in process 123 the file is "x_123.db" in that directory.
  return testing::TempDir() + name + "_" + std::to_string(::getpid()) + ".db";
}

// Supplies only the opening {"id":N, part. The rest argument must carry every remaining member and
// the closing brace.
std::string Answer(int id, const std::string& rest) { return "{\"id\":" + std::to_string(id) + "," + rest; }

// The session numbers handles in creation order: connection 1, document 2, the new DocFunc 3,
// proxy 4, header 5 and server 6. The three putref steps come before Create, and Doc_Valid then
// answers True.
TEST(DocFuncSession, ADocFuncWiredByHand) {
  std::string db = TempDb("xal_docfunc_session_plain");
  // Removes any leftover file from an earlier run so the open starts on a fresh database. A
  // missing file only makes remove return nonzero, which is ignored.
  std::remove(db.c_str());
  Session s;
  // Step 12 answers handle 5 again: the header already has a number, so reading it back through
  // DocData gives that number rather than a new one. The transcript then holds a single StatusMsg
  // event with an empty message.
  RunSteps(s, {
      {R"({"id":1,"open":")" + db + R"("})", R"({"id":1,"result":{"object":1}})"},
      {R"({"id":2,"document":"SDOrder","connection":1})", R"({"id":2,"result":{"object":2}})"},
      {R"({"id":3,"new":"DocFunc"})", R"({"id":3,"result":{"object":3}})"},
      {R"({"id":4,"call":2,"member":"Proxy","kind":"get"})", R"({"id":4,"result":{"object":4},"byref":{}})"},
      {R"({"id":5,"call":2,"member":"Header","kind":"get"})", R"({"id":5,"result":{"object":5},"byref":{}})"},
      {R"({"id":6,"call":1,"member":"Server","kind":"get"})", R"({"id":6,"result":{"object":6},"byref":{}})"},
      {R"({"id":7,"call":3,"member":"Doc","kind":"putref","args":[{"object":4}]})",
       R"({"id":7,"result":{"type":"Empty"},"byref":{}})"},
      {R"({"id":8,"call":3,"member":"DocData","kind":"putref","args":[{"object":5}]})",
       R"({"id":8,"result":{"type":"Empty"},"byref":{}})"},
      {R"({"id":9,"call":3,"member":"XALServer","kind":"putref","args":[{"object":6}]})",
       R"({"id":9,"result":{"type":"Empty"},"byref":{}})"},
      {R"({"id":10,"call":3,"member":"Create"})", R"({"id":10,"result":{"type":"Empty"},"byref":{}})"},
      {R"({"id":11,"call":3,"member":"Doc_Valid"})", Answer(11, kTrue)},
      {R"({"id":12,"call":3,"member":"DocData","kind":"get"})", R"({"id":12,"result":{"object":5},"byref":{}})"},
      {R"({"id":13,"call":2,"member":"Transcript","kind":"get"})",
       R"j({"id":13,"result":{"type":"String","value":"StatusMsg(\"\")"},"byref":{}})j"},
      {R"({"id":14,"call":3,"member":"Destroy"})", R"({"id":14,"result":{"type":"Empty"},"byref":{}})"},
  });
  // Deleted again once the steps have run, while the session still exists.
  std::remove(db.c_str());
}

// The worked example of the README, request for request.
TEST(DocFuncSession, ReadmeInvoice) {
  // The name differs from the other test's, so the two tests never share a database file.
  std::string db = TempDb("xal_docfunc_session_readme");
  std::remove(db.c_str());
  // An Empty result with no by-ref values, which is the answer to every put, AddNew,
  // ClearTranscript and Close below.
  const std::string empty = R"("result":{"type":"Empty"},"byref":{}})";
  Session s;
  // The company and tax rows are inserted first so that IDGRCompany 5 and IDGRTax 1 refer to
  // existing rows. Here the DocFunc is read from the document instead of being made and wired by
  // hand. ClearTranscript runs before WAmount, so the transcript shows only the events from
  // WAmount through VAmount. At 20 percent, an amount of 25.0000 gives a net of 25.0000 and a
  // total of 25 + 5 = 30.0000.
  RunSteps(s, {
      {R"({"id":1,"open":")" + db + R"("})", R"({"id":1,"result":{"object":1}})"},
      {R"j({"id":2,"call":1,"member":"Execute","args":["INSERT INTO GRCompany (ID, Code, Name) VALUES (5, 'ACME', 'Acme Ltd')"]})j",
       R"({"id":2,"result":{"type":"Long","value":1},"byref":{}})"},
      {R"j({"id":3,"call":1,"member":"Execute","args":["INSERT INTO GRTax (ID, Code, TaxPercent) VALUES (1, 'VAT20', 20)"]})j",
       R"({"id":3,"result":{"type":"Long","value":1},"byref":{}})"},
      {R"({"id":4,"document":"SDInvoice","connection":1})", R"({"id":4,"result":{"object":2}})"},
      {R"({"id":5,"call":2,"member":"DocFunc","kind":"get"})", R"({"id":5,"result":{"object":3},"byref":{}})"},
      {R"({"id":6,"call":3,"member":"AddNewDocument"})", Answer(6, kTrue)},
      {R"({"id":7,"call":2,"member":"Header","kind":"get"})", R"({"id":7,"result":{"object":4},"byref":{}})"},
      {R"({"id":8,"call":4,"member":"Field","kind":"put","args":["IDGRCompany",5]})", Answer(8, empty)},
      {R"({"id":9,"call":2,"member":"Rows","kind":"get"})", R"({"id":9,"result":{"object":5},"byref":{}})"},
      {R"({"id":10,"call":5,"member":"AddNew"})", Answer(10, empty)},
      {R"({"id":11,"call":5,"member":"Field","kind":"put","args":["IDGRTax",1]})", Answer(11, empty)},
      {R"({"id":12,"call":2,"member":"ClearTranscript"})", Answer(12, empty)},
      {R"({"id":13,"call":3,"member":"WAmount"})", Answer(13, kTrue)},
      {R"({"id":14,"call":5,"member":"Field","kind":"put","args":["Amount",{"type":"Currency","value":"25.0000"}]})",
       Answer(14, empty)},
      {R"({"id":15,"call":3,"member":"VAmount"})", Answer(15, kTrue)},
      {R"({"id":16,"call":4,"member":"Field","args":["@NetAmount"]})",
       R"({"id":16,"result":{"type":"Currency","value":"25.0000"},"byref":{}})"},
      {R"({"id":17,"call":4,"member":"Field","args":["TotalAmount"]})",
       R"({"id":17,"result":{"type":"Currency","value":"30.0000"},"byref":{}})"},
      {R"({"id":18,"call":2,"member":"Transcript","kind":"get"})",
       R"j({"id":18,"result":{"type":"String","value":"OnNewRow(); RefreshHeader(\"@\"); RefreshHeader(\"TotalAmount\")"},"byref":{}})j"},
      {R"({"id":19,"call":2,"member":"Save"})", R"({"id":19,"result":{"type":"Long","value":1},"byref":{}})"},
      {R"({"id":20,"call":2,"member":"Close"})", Answer(20, empty)},
      // Destroyed with the session: nothing bound, nothing reported, the result as it started.
      {R"({"id":21,"call":3,"member":"WAmount"})", R"({"id":21,"result":{"type":"Boolean","value":false},"byref":{}})"},
  });
  // Cleans up the file that Save wrote.
  std::remove(db.c_str());
}

}  // namespace
}  // namespace xal::app
