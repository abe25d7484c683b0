// The parser engine as its callers see it: created by class name, every operation called by
// dispatch id through the late-bound layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_of.h"
#include "grammar_files.h"
#include "runtime/dispatch.h"
#include "runtime/error.h"
#include "runtime/member_table.h"

namespace xal::testing {
namespace {

using xal::test::ErrorOf;

// Each test gets a fresh engine made by class name; helpers call its members only by numeric
// dispatch id through Invoke, so these tests fail if an id moves.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = CreateObject("GrammarEngine"); }
  // The kind defaults to Method; TrimReductions is set as a Put with id 1.
  Variant ById(int32_t id, std::vector<Variant> args, MemberKind kind = MemberKind::Method) {
    return Invoke(engine, id, kind, args);
  }
  // Id 5 loads a compiled grammar file and id 6 parses; either counts as success only when the
  // result is a Boolean holding true.
  bool Load(const std::string& path) { return CBoolOf(ById(5, {Variant(path)})); }
  bool Parse(const std::string& text) { return CBoolOf(ById(6, {Variant(text)})); }
  static bool CBoolOf(const Variant& v) { return v.IsBoolean() && v.AsBool(); }
  // The tree under `node` as text: terminals as symbol:text, nodes as symbol(children).
  std::string Tree(int32_t node) {
    const std::string symbol = ById(21, {Variant(node)}).AsString();
    if (CBoolOf(ById(25, {Variant(node)}))) return symbol + ":" + ById(22, {Variant(node)}).AsString();
    std::string s = symbol + "(";
    const int32_t n = ById(20, {Variant(node)}).AsLong();
    // Child (19) returns the index of the i-th child node, which is walked in turn; children are
    // joined by single spaces.
    for (int32_t i = 0; i < n; ++i) s += (i ? " " : "") + Tree(ById(19, {Variant(node), Variant(i)}).AsLong());
    return s + ")";
  }
  ObjectRef engine;
};

TEST_F(EngineTest, MembersHaveTheDispatchIdsCallersBindTo) {
  const ClassInfo* info = ClassOf(*engine);
  const std::pair<int32_t, const char*> expected[] = {
      {1, "TrimReductions"}, {5, "LoadCompiledGrammar"}, {6, "Parse"}, {7, "SetStartSymbol"}, {19, "Child"},
      {20, "ChildCount"}, {21, "SymbolName"}, {22, "TokenText"}, {25, "IsTerminal"}};
  for (const auto& [id, name] : expected) {
    SCOPED_TRACE(name);
    const MemberInfo* m = info->FindById(id, MemberKind::Method);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, name);
  }
  // Id 1 must also exist as a property put, since the tests set TrimReductions that way.
  ASSERT_NE(info->FindById(1, MemberKind::Put), nullptr);
  EXPECT_TRUE(info->FindById(6, MemberKind::Method)->params[0].byRef);  // the text by reference
}

TEST_F(EngineTest, TreesOfTheShippedGrammar) {
  ASSERT_TRUE(Load(GrammarFilePath()));
  // With trimming on, chains of single-child reductions collapse, so the expected trees below show
  // only the nodes that branch or hold tokens.
  ById(1, {Variant(true)}, MemberKind::Put);
  // The shipped grammar is parsed from its "expression" symbol here.
  ASSERT_TRUE(CBoolOf(ById(7, {Variant("expression")})));
  const std::pair<const char*, const char*> cases[] = {
      {"2+3*4", "sum(number:2 _op_add:+ term(number:3 _op_mul:* number:4))"}, {"5", "number:5"},
      {" ( ( 5 ) ) ", "number:5"},  // parentheses and blanks stay out of the tree
      {"-5", "sign(_op_add:- number:5)"}, {"200+10%", "sum(number:200 _op_add:+ postfix(number:10 percent_func:%))"},
      {"100b", "postfix(number:100 simple_func:b)"},
      {"Row.Amount/@StockRes", "term(name:Row.Amount _op_mul:/ name:@StockRes)"},
      {"2^3^2", "power(power(number:2 _op_pow:^ number:3) _op_pow:^ number:2)"},  // left to right
      {"1,5", "number:1,5"},
  };
  for (const auto& [text, tree] : cases) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Parse(text));
    // The root of a successful parse is node 1.
    EXPECT_EQ(Tree(1), tree);
  }
}

TEST_F(EngineTest, UntrimmedTreeKeepsEveryReduction) {
  ASSERT_TRUE(Load(GrammarFilePath()));
  ASSERT_TRUE(Parse("7"));
  // Without the Put of id 1, each level of the precedence chain stays as its own node around the
  // single number.
  EXPECT_EQ(Tree(1), "expression(sum(term(sign(power(postfix(primary(number:7)))))))");
}

TEST_F(EngineTest, RejectsTextOutsideTheGrammar) {
  ASSERT_TRUE(Load(GrammarFilePath()));
  const char* bad[] = {"", "2+", "(2", "2)", "2 $ 3", "*2", "1.5.3", "B"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Parse(text));
    // After a failed parse even node 1 is out of range, so a tree from an earlier parse can't be
    // read.
    EXPECT_EQ(ErrorOf([&] { ById(20, {Variant(1)}); }), kErrSubscript);  // no tree after a failure
  }
}

TEST_F(EngineTest, TreeQueriesOutOfRangeAreErrorNine) {
  ASSERT_TRUE(Load(GrammarFilePath()));
  ASSERT_TRUE(Parse("1+2"));
  EXPECT_EQ(ErrorOf([&] { ById(21, {Variant(0)}); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { ById(21, {Variant(100)}); }), kErrSubscript);
  // The trimmed root of "1+2" has three children, indexed 0 to 2, so index 3 is out of range.
  EXPECT_EQ(ErrorOf([&] { ById(19, {Variant(1), Variant(3)}); }), kErrSubscript);
  // A nonterminal gives empty token text rather than an error.
  EXPECT_EQ(ById(22, {Variant(1)}).AsString(), "");  // a nonterminal has no token text
}

TEST_F(EngineTest, DamagedGrammarFilesDoNotLoad) {
  const std::string good = ReadFile(GrammarFilePath());
  ASSERT_FALSE(good.empty());
  std::string flipped = good;
  // The middle character always ends up different: a '1' becomes '2' and anything else becomes
  // '1'.
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == '1' ? '2' : '1';
  const std::pair<const char*, std::string> files[] = {
      {"missing", ""}, {"truncated", good.substr(0, good.size() / 2)}, {"garbage", std::string(4096, '\x7f')},
      {"one digit changed", flipped},  // the checksum catches it
      {"empty", ""},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    // Only "missing" points at a path that doesn't exist; "empty" is a real file with no content.
    const std::string path = std::string(what) == "missing" ? "/nonexistent/XALExpr.gmr" : WriteTempFile("damaged.gmr", text);
    EXPECT_FALSE(Load(path));
    // The failed load leaves the engine unable to parse even a simple sum.
    EXPECT_FALSE(Parse("1+2"));  // no grammar: nothing parses
  }
  // An intact copy written the same way loads, so the failures above came from the content and not
  // from the temporary path.
  EXPECT_TRUE(Load(WriteTempFile("copy.gmr", good)));
}

TEST_F(EngineTest, DeepNestingNeedsNoNativeStack) {
  ASSERT_TRUE(Load(GrammarFilePath()));
  // Ten thousand nested parentheses must parse, and one extra closing one must be refused.
  const std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
  EXPECT_TRUE(Parse(deep));
  EXPECT_FALSE(Parse(deep + ")"));
  std::string chain;
  for (int i = 0; i < 10000; ++i) chain += "-(";
  EXPECT_TRUE(Parse(chain + "1" + std::string(10000, ')')));
}

}  // namespace
}  // namespace xal::testing
