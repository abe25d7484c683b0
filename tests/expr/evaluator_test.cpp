// The evaluator over the shipped grammar, with document values from a table: the left-to-right
// rules, percent and function letters, numbers in either notation, bad input, and the engine's
// life per thread (grammar files that fail to load are tried on threads of their own, each with
// a fresh engine).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>

#include "expr/expr_parser.h"
#include "grammar_files.h"
#include "runtime/convert.h"
#include "runtime/locale.h"

namespace xal::testing {
namespace {

// Document values by name, as DocFunc's ResolveSymbol would give them.
class Values : public Object {
 public:
  std::map<std::string, Variant> fields;
  static Variant Lookup(Object& self, const std::string& name) {
    auto& f = static_cast<Values&>(self).fields;
    auto it = f.find(name);
    return it == f.end() ? Variant() : it->second;
  }
};

// A fresh ExprParser bound to `values`, on the calling thread's engine.
Variant Evaluate(const std::string& text, const Ref<Values>& values, const std::string& grammar = GrammarFilePath()) {
  auto p = MakeRef<ExprParser>();
  EXPECT_TRUE(p->Init(values, &Values::Lookup, grammar));
  return p->Evaluate(text);
}

// Runs `f` on a thread of its own: a thread whose engine does not exist yet.
template <class F>
void OnNewThread(F f) {
  std::thread t(f);
  t.join();
}

struct Case {
  const char* text;
  Variant expected;  // Empty: no value
};

void ExpectCases(const std::vector<Case>& cases, const Ref<Values>& values) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Variant v = Evaluate(c.text, values);
    if (c.expected.IsEmpty()) {
      EXPECT_TRUE(v.IsEmpty()) << CStr(v);
    } else {
      ASSERT_TRUE(v.IsNumber()) << CStr(v);
      EXPECT_NEAR(CDbl(v), CDbl(c.expected), 1e-9);
    }
  }
}

TEST(Evaluator, ArithmeticByTheTree) {
  ExpectCases({
      {"2+3*4", 14.0}, {"(2+3)*4", 20.0},
      {"1,5", 1.5},            // the other decimal separator
      {"1.5", 1.5}, {"-5", -5.0}, {"+5", 5.0}, {"--5", 5.0}, {"2^10/4", 256.0},
      {"2^3^2", 64.0},         // left to right
      {"-2^2", -4.0},          // the power binds before the sign
      {"2^-1", 0.5}, {"10-4-3", 3.0}, {"8/4/2", 1.0}, {" 7 * ( 1 + 1 ) ", 14.0},
      {"200+10%", 220.0},      // a × (1 + b/100)
      {"200-10%", 180.0},      // a − a × b/100
      {"200*10%", 20.0},       // a × b/100
      {"10%", 0.1},            // b/100
      {"1200*1.2+15%", 1656.0}, {"(5+5)%", 0.1},
      {"1/0", {}},             // division by zero
      {"0/0", {}},
      {"10^400", {}},          // overflow
      {"(-8)^0.5", {}},        // no real root
      {"2+", {}},              // does not parse
      {"", {}}, {"2 3", {}}, {"1.5.3", {}},
  }, MakeRef<Values>());
}

TEST(Evaluator, FunctionLettersAndNames) {
  auto v = MakeRef<Values>();
  v->fields = {{"Quantity", 3.0}, {"@StockRes", 50.0}, {"IDGRBarCode", 0}, {"GRArticle.ContentQuantity", 12.0},
               {"Row.Amount", 110.0}, {"Row.Cost", 20.0}, {"Row.Quantity", 3.0}, {"Nothing", Variant::Null()}};
  ExpectCases({
      {"100B", 99.01},   // no rate found: 1 %
      {"10U", 30.0}, {"10u+1", 31.0},
      {"10I", 40.0},     // stock reservation minus the value
      {"2S", 24.0},
      {"10X", {}},       // not a letter of the grammar
      {"(Row.Amount-Row.Cost)/Row.Quantity", 30.0}, {"Row.Amount*10%", 11.0},
      {"Row.Missing+1", {}},  // a name that resolves to nothing
      {"Nothing+1", {}},
  }, v);
  v->fields["GRArticle.GRTax.TaxPercent"] = 25.0;
  ExpectCases({{"100B", 80.0}}, v);
  v->fields["GRTax.TaxPercent"] = 20.0;
  ExpectCases({{"100B", 83.33}, {"100b", 83.33}}, v);
  v->fields["IDGRBarCode"] = 4;
  v->fields["GRBarCode.ContentQuantity"] = 1.0;  // 1 falls back to the article's content
  ExpectCases({{"2S", 24.0}}, v);
  v->fields["GRBarCode.ContentQuantity"] = 6.0;
  ExpectCases({{"2S", 12.0}}, v);
}

TEST(Evaluator, NumbersUnderACommaLocale) {
  RuntimeLocale comma;
  comma.decimal = ",";
  ScopedLocale scoped(comma);
  ExpectCases({{"1,5", 1.5}, {"1.5", 1.5}, {"2,5*2", 5.0}}, MakeRef<Values>());
}

TEST(Evaluator, OwnerGoneMeansNoDocumentValues) {
  auto values = MakeRef<Values>();
  values->fields["Quantity"] = 3.0;
  auto p = MakeRef<ExprParser>();
  ASSERT_TRUE(p->Init(values, &Values::Lookup));
  EXPECT_EQ(p->Evaluate("2U"), Variant(6.0));
  values.reset();  // the parser does not keep its owner alive
  EXPECT_EQ(p->Evaluate("2U"), Variant(0.0));
}

TEST(Evaluator, DeepNestingNeedsNoNativeStack) {
  std::string chain;
  for (int i = 0; i < 10000; ++i) chain += "1+(";
  ExpectCases({{(std::string(10000, '(') + "2" + std::string(10000, ')')).c_str(), 2.0},
               {(chain + "1" + std::string(10000, ')')).c_str(), 10001.0}},
              MakeRef<Values>());
}

TEST(Evaluator, FlatNodeCombinesLeftToRight) {
  const std::string flat = CompiledFile("flat.gmr", kFlatGrammar);
  OnNewThread([&] { EXPECT_EQ(Evaluate("2+3*4", MakeRef<Values>(), flat), Variant(20.0)); });
}

TEST(Evaluator, GrammarThatFailsToLoadLeavesEveryEvaluationEmpty) {
  const std::string good = ReadFile(GrammarFilePath());
  const std::pair<const char*, std::string> files[] = {
      {"truncated", good.substr(0, good.size() - 40)}, {"garbage", "XALGMR 1\nsymbols 99 \x01\x02 garbage"},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    const std::string path = WriteTempFile("bad.gmr", text);
    OnNewThread([&] {
      auto p = MakeRef<ExprParser>();
      EXPECT_FALSE(p->Init(nullptr, nullptr, path));
      EXPECT_TRUE(p->Evaluate("1+2").IsEmpty());
      auto again = MakeRef<ExprParser>();
      EXPECT_TRUE(again->Init(nullptr, nullptr, GrammarFilePath()));  // the engine stays, unloaded
      EXPECT_TRUE(again->Evaluate("1+2").IsEmpty());
    });
  }
}

}  // namespace
}  // namespace xal::testing
