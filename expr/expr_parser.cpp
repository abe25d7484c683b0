// The evaluator: the engine's tree walked without recursion (a formula nested ten thousand
// deep costs heap, not stack), and the children of each node combined left to right with a
// small stack, so that precedence comes from the grammar's tree alone.
#include "expr/expr_parser.h"

#include <charconv>
#include <cmath>

#include "expr/grammar_file.h"
#include "runtime/ascii.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"
#include "runtime/error.h"
#include "runtime/locale.h"
#include "runtime/operators.h"
#include "runtime/trap.h"
#include "server/sql_utils.h"

namespace xal {

namespace ids = engine_ids;

namespace {

// The parser engine of this thread; Nothing until the first Init creates it.
ObjectRef& ThreadEngine() {
  thread_local ObjectRef engine;
  return engine;
}

Variant EngineCall(int32_t dispid, Variant a) {
  Variant args[1] = {std::move(a)};
  return Invoke(ThreadEngine(), dispid, MemberKind::Method, args);
}
Variant EngineCall(int32_t dispid, int32_t node, int32_t index) {
  Variant args[2] = {Variant(node), Variant(index)};
  return Invoke(ThreadEngine(), dispid, MemberKind::Method, args);
}

// Step 1 of NumberTokenValue: digits with at most one `decimal`, nothing else.
bool PlainNumber(const std::string& text, const std::string& decimal, double& out) {
  std::string s;
  bool point = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] >= '0' && text[i] <= '9') {
      s += text[i++];
    } else if (!point && !decimal.empty() && text.compare(i, decimal.size(), decimal) == 0) {
      s += '.', point = true, i += decimal.size();
    } else {
      return false;
    }
  }
  if (s.empty() || s == ".") return false;
  if (s.front() == '.') s.insert(s.begin(), '0');
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool IsOperatorName(const std::string& name) { return AsciiStartsWithNoCase(name, "_op"); }

Variant ValueOf(const std::optional<ParserOB>& p) { return p ? p->Value : Variant(); }

double Power(double base, double exponent) {
  const double r = std::pow(base, exponent);
  if (std::isnan(r)) Raise(kErrInvalidCall);  // a negative base with a fractional exponent
  if (std::isinf(r)) Raise(base == 0 ? kErrDivByZero : kErrOverflow);
  return r;
}

}  // namespace

double NumberTokenValue(const std::string& text) {
  const std::string& decimal = CurrentLocale().decimal;
  double v = 0;
  if (PlainNumber(text, decimal, v)) return v;
  std::string swapped = text;
  const bool comma = text.find(',') != std::string::npos;
  for (char& c : swapped)
    if (c == (comma ? ',' : '.')) c = comma ? '.' : ',';
  if (PlainNumber(swapped, decimal, v)) return v;
  Raise(kErrTypeMismatch);
}

ParserOB ApplyOp(const std::optional<ParserOB>& left, const std::optional<ParserOB>& op, const ParserOB& right) {
  const Variant r(CDbl(right.Value));
  const Variant l(CDbl(ValueOf(left)));
  const std::string text = op ? CStr(op->Value) : std::string();
  ParserOB out{"number", Variant()};
  if (text == "+") out.Value = left ? Add(l, r) : r;
  else if (text == "-") out.Value = left ? Subtract(l, r) : Negate(r);
  else if (text == "*") out.Value = Multiply(l, r);
  else if (text == "/") out.Value = Divide(l, r);
  else if (text == "^") out.Value = Variant(Power(l.AsDouble(), r.AsDouble()));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Init and Evaluate
// ---------------------------------------------------------------------------------------------

bool ExprParser::Init(const ObjectRef& owner, SymbolLookup lookup) { return Init(owner, lookup, GrammarFilePath()); }

bool ExprParser::Init(const ObjectRef& owner, SymbolLookup lookup, const std::string& grammarPath) {
  owner_ = owner;
  lookup_ = lookup;
  return TryOr([&] {
    ObjectRef& engine = ThreadEngine();
    if (engine) return true;
    engine = CreateObject(ids::kClassName);
    if (!CBool(EngineCall(ids::kLoad, Variant(grammarPath)))) return false;
    Variant on[1] = {Variant(true)};
    Invoke(engine, ids::kTrimReductions, MemberKind::Put, on);
    EngineCall(ids::kStartSymbol, Variant(std::string("expression")));
    return true;
  }, false);
}

Variant ExprParser::Evaluate(const std::string& text) {
  return TryOr([&] {
    if (!ThreadEngine()) return Variant();
    Variant args[1] = {Variant(text)};
    if (!CBool(Invoke(ThreadEngine(), ids::kParse, MemberKind::Method, args))) return Variant();
    std::optional<ParserOB> result = EvalNode(1);
    return result ? result->Value : Variant();
  }, Variant());
}

Variant ExprParser::Lookup(const std::string& name) {
  Ref<Object> owner = owner_.lock();
  if (!owner || !lookup_) return Variant();
  return lookup_(*owner, name);
}

// ---------------------------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------------------------

// A node of several children being combined: the stack, the running left value and the result.
struct ExprParser::Fold {
  int32_t node = 0, count = 0, next = 0;
  std::vector<std::optional<ParserOB>> stack;
  std::optional<ParserOB> left, result;
};

// Any error on the way propagates to Evaluate, which turns it into an empty result.
std::optional<ParserOB> ExprParser::EvalNode(int32_t node) {
  std::vector<Fold> folds;
  std::optional<ParserOB> value;
  for (;;) {
    // Down to the next terminal, entering every node of several children on the way.
    for (;;) {
      if (CBool(EngineCall(ids::kIsTerminal, Variant(node)))) {
        value = Terminal(node);
        break;
      }
      const int32_t count = CLng(EngineCall(ids::kChildCount, Variant(node)));
      if (count == 0) {
        value.reset();
        break;
      }
      if (count > 1) folds.push_back({node, count, 1, {}, {}, {}});
      node = CLng(EngineCall(ids::kChild, node, 0));  // a single child gives its own result
    }
    // Up, handing each finished value to the node above until one has children left.
    for (;;) {
      if (folds.empty()) return value;
      Fold& f = folds.back();
      Feed(f, std::move(value));
      if (f.next < f.count) {
        node = CLng(EngineCall(ids::kChild, f.node, f.next++));
        break;
      }
      value = std::move(f.result);
      folds.pop_back();
    }
  }
}

ParserOB ExprParser::Terminal(int32_t node) {
  ParserOB p{CStr(EngineCall(ids::kSymbolName, Variant(node))), CStr(EngineCall(ids::kTokenText, Variant(node)))};
  if (p.Name == "number") {
    p.Value = Variant(NumberTokenValue(p.Value.AsString()));
  } else if (p.Name == "name") {
    // A document field: its value joins the arithmetic as a number; a name that resolves to
    // nothing makes the whole formula empty.
    Variant v = Lookup(p.Value.AsString());
    if (v.IsEmpty() || v.IsNull()) Raise(kErrTypeMismatch);
    p = {"number", Variant(CDbl(v))};
  }
  return p;
}

// One child's result into its node, by the child's name.
void ExprParser::Feed(Fold& f, std::optional<ParserOB> child) {
  auto pop = [&f]() -> std::optional<ParserOB> {
    if (f.stack.empty()) return std::nullopt;
    std::optional<ParserOB> top = std::move(f.stack.back());
    f.stack.pop_back();
    return top;
  };
  if (f.stack.empty() || (child && IsOperatorName(child->Name))) {
    f.stack.push_back(std::move(child));
    return;
  }
  if (!child) return;
  if (child->Name == "number") {
    std::optional<ParserOB> op = pop();
    if (!f.stack.empty()) f.left = pop();
    f.result = f.left = ApplyOp(f.left, op, *child);
  } else if (child->Name == "percent_func") {
    if (f.stack.size() >= 2) {
      std::optional<ParserOB> op = pop();
      f.left = pop();
      const std::string text = op ? CStr(op->Value) : std::string();
      if (text == "+") op->Value = Variant(std::string("*")), child->Value = Variant(1 + CDbl(child->Value));
      else if (text == "-") child->Value = Variant(CDbl(ValueOf(f.left)) * CDbl(child->Value));
      f.result = f.left = ApplyOp(f.left, op, *child);
    } else {
      child->Value = Variant(CDbl(ValueOf(f.stack.back())) / 100);
      f.result = std::move(child);
    }
  } else if (child->Name == "simple_func") {
    std::optional<ParserOB>& top = f.stack.back();
    if (!top) Raise(kErrTypeMismatch);  // nothing to apply the letter to
    ApplyFunction(CStr(child->Value), top->Value);
    f.result = top;
  }
}

// The function letters: B net of tax, U times quantity, I stock reservation minus the value,
// S times package content; any other letter leaves the value as it is. Missing document values
// count as 0 except where a fallback is named.
void ExprParser::ApplyFunction(const std::string& letter, Variant& value) {
  auto number = [&](const char* name) { return ValueOr(Lookup(name), 0.0); };
  const char c = letter.size() == 1 ? AsciiUpper(letter[0]) : '\0';
  if (c == 'B') {
    Variant rate = Lookup("GRTax.TaxPercent");
    if (rate.IsEmpty() || rate.IsNull()) rate = Lookup("GRArticle.GRTax.TaxPercent");
    const double t = ValueOr(rate, 1.0);
    value = Variant(CDbl(server::Round(Variant(CDbl(value) / (1 + t / 100)), 2)));
  } else if (c == 'U') {
    value = Multiply(Variant(CDbl(value)), Variant(number("Quantity")));
  } else if (c == 'I') {
    value = Subtract(Variant(number("@StockRes")), Variant(CDbl(value)));
  } else if (c == 'S') {
    double factor = number(number("IDGRBarCode") == 0 ? "GRArticle.ContentQuantity" : "GRBarCode.ContentQuantity");
    if (factor == 0 || factor == 1) factor = number("GRArticle.ContentQuantity");
    if (factor != 0) value = Multiply(Variant(CDbl(value)), Variant(factor));
  }
}

}  // namespace xal
