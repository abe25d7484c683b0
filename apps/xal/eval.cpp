// The scratch document of `xal eval`: an in-memory reference host, a form proxy, and one data
// object of one row whose columns are the given names (names starting with "@" become the row's
// pseudo-fields). The same object is the header and the rows, so "Row.X", "Doc.X" and plain "X"
// all find X. A DocFunc is wired to it as a host wires one; the formula goes to EvaluateExpr.
#include "apps/xal/eval.h"

#include <cstdio>
#include <ostream>

#include "apps/xal/call_args.h"
#include "host/connection.h"
#include "host/data_object.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace xal::app {

namespace {

void PutRef(const ObjectRef& obj, const char* name, const ObjectRef& value) {
  std::vector<Variant> args{Variant(value)};
  Invoke(obj, name, MemberKind::PutRef, args);
}

// The scratch data object; false when a word is not NAME=VALUE.
bool ScratchData(const Ref<host::HostConnection>& conn, const std::vector<std::string>& pairs,
                 Ref<host::HostDataObject>& data) {
  host::ResultSet rs;
  rs.rows.emplace_back();
  std::vector<std::pair<std::string, Variant>> pseudo;
  for (const std::string& word : pairs) {
    const size_t eq = word.find('=');
    if (eq == 0 || eq == std::string::npos) return false;
    const std::string name = word.substr(0, eq);
    Variant value = ParseCallArg(word.substr(eq + 1));
    if (name[0] == '@') {
      pseudo.emplace_back(name, value);
      continue;
    }
    rs.columns.push_back(name);
    rs.kinds.push_back(host::ColumnKind::Auto);
    rs.rows[0].push_back(value);
  }
  data = MakeRef<host::HostDataObject>(conn, "Scratch", "", std::move(rs));
  for (const auto& [name, value] : pseudo) data->SetField(name, value);
  return true;
}

Variant Evaluate(const Ref<host::HostConnection>& conn, const Ref<host::HostDataObject>& data, const std::string& text) {
  ObjectRef doc = CreateObject("DocFunc");
  PutRef(doc, "Doc", CreateObject("XALSBEproxy"));
  PutRef(doc, "DocData", data);
  PutRef(doc, "XALServer", conn->Server());
  std::vector<Variant> rows{Variant(ObjectRef(data))};
  Invoke(doc, "SetRowOB", MemberKind::Method, rows);
  const Variant value = Call(doc, "EvaluateExpr", {Variant(text)});
  Call(doc, "Destroy");
  return value;
}

}  // namespace

int EvalCommand(const std::vector<std::string>& words, std::ostream& out) {
  Ref<host::HostDataObject> data;
  if (words.empty()) {
    std::fputs("usage: xal eval EXPR [NAME=VALUE...]\n", stderr);
    return 2;
  }
  try {
    Ref<host::HostConnection> conn = host::HostConnection::Open(":memory:", 1);
    if (!ScratchData(conn, {words.begin() + 1, words.end()}, data)) {
      std::fputs("usage: xal eval EXPR [NAME=VALUE...]\n", stderr);
      return 2;
    }
    out << CStr(Evaluate(conn, data, words[0])) << "\n";
    return 0;
  } catch (const VbError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.number(), e.description().c_str());
    return 1;
  }
}

}  // namespace xal::app
