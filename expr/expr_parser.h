// The expression evaluator behind DocFunc.EvaluateExpr: it has the thread's parser engine parse
// a formula with the compiled grammar XALExpr.gmr, walks the tree the engine built, and computes
// the value itself, asking its owner for the document values that names and function letters
// need. The engine is reached only late-bound, by dispatch id, and is created by its class name,
// so any engine with those operations could stand in for it.
// Ownership: an ExprParser holds its owner by a weak reference (the owner keeps the ExprParser);
// the engine belongs to the thread, one for every ExprParser of the thread, created on first use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/object.h"
#include "runtime/variant.h"

namespace xal {

// One value in the evaluation: the grammar symbol that produced it ("number" for a computed
// value) and a double for numbers, otherwise the token text.
struct ParserOB {
  std::string Name;
  Variant Value;
};

// A document value by name (DocFunc's ResolveSymbol); Empty when there is none.
using SymbolLookup = Variant (*)(Object& owner, const std::string& name);

// The class name the engine is registered under, and the dispatch ids of its operations.
namespace engine_ids {
inline constexpr const char* kClassName = "GrammarEngine";
inline constexpr int32_t kTrimReductions = 1, kLoad = 5, kParse = 6, kStartSymbol = 7;
inline constexpr int32_t kChild = 19, kChildCount = 20, kSymbolName = 21, kTokenText = 22, kIsTerminal = 25;
}  // namespace engine_ids

class ExprParser : public Object {
 public:
  // Keeps a weak reference to `owner`; creates and loads the thread's engine when it does not
  // exist yet. False when that load fails; the engine then stays, without a grammar, and later
  // calls return True without loading again, so every evaluation on the thread is empty.
  bool Init(const ObjectRef& owner, SymbolLookup lookup);
  bool Init(const ObjectRef& owner, SymbolLookup lookup, const std::string& grammarPath);
  // The value of the formula; Empty when it does not parse or cannot be computed.
  Variant Evaluate(const std::string& text);

 private:
  struct Fold;
  std::optional<ParserOB> EvalNode(int32_t node);
  ParserOB Terminal(int32_t node);
  void Feed(Fold& f, std::optional<ParserOB> child);
  void ApplyFunction(const std::string& letter, Variant& value);
  Variant Lookup(const std::string& name);

  WeakRef<Object> owner_;
  SymbolLookup lookup_ = nullptr;
};

// A two-operand step: both values as doubles; "+", "-", "*", "/", "^" by the operator's text;
// without a left value "-" negates and "+" passes the right value on, and the other operators
// take the missing left value as 0 (an empty value converts so). An operator of other text gives
// an Empty value. Division by zero and overflow raise errors 11 and 6.
ParserOB ApplyOp(const std::optional<ParserOB>& left, const std::optional<ParserOB>& op, const ParserOB& right);

// The value of a number token:
//   1. Digits with at most one decimal separator of the current locale: that number.
//   2. Otherwise the other separator is tried: every "," becomes "." when the text holds a ",",
//      else every "." becomes ","; then step 1 once more.
//   3. Otherwise error 13.
// Thousands separators are not accepted: "1,5" under a "." locale is one and a half, not 15.
double NumberTokenValue(const std::string& text);

}  // namespace xal
