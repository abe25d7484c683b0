// Expression evaluation for the open document: DocFunc chooses the data object that unprefixed
// names come from and answers the evaluator's questions for document values; the evaluator
// itself (expr/expr_parser.h) parses and computes.
#include "docfunc/docfunc.h"
#include "expr/expr_parser.h"
#include "runtime/ascii.h"
#include "runtime/convert.h"
#include "server/sql_utils.h"

namespace xal {

Variant DocFunc::EvaluateExpr(const Variant& pExpr, const std::string& pOBName) {
  return TryOr([&] {
    // 1. The evaluator, created and bound to this object on the first call.
    auto parser = std::dynamic_pointer_cast<ExprParser>(st_.Evaluator);
    if (!parser) {
      parser = MakeRef<ExprParser>();
      st_.Evaluator = parser;
      parser->Init(RefTo<Object>(*this), [](Object& self, const std::string& name) {
        return static_cast<DocFunc&>(self).ResolveSymbol(name);
      });
    }
    // 2. Where names without a prefix are read: another data object of the form only when the
    //    logic is not working on a row form.
    EvalOB_ = !AsciiEqualsNoCase(pOBName, "Doc") && !st_.IsRowArea ? st_.Doc->DataObject(pOBName) : st_.DocData.get();
    return parser->Evaluate(CStr(pExpr));
  }, Variant());
}

// Each step ignores its own errors, so a missing object or field leaves the value Empty and
// the next step still runs.
//   1. "Row.X": X from RowOB.  2. "Doc.X": X from DocData.
//   3. Otherwise the whole name from EvalOB — or from DocData when the name starts with
//      "GRTax." and EvalOB is a price-list row (GRPriceListRel), which has no tax of its own.
//   4. Still Empty: the name from the parent document's DocData.
//   5. Still Empty: the name from the parent's data object of its row table.
//   6. The value, Empty when nothing was found.
Variant DocFunc::ResolveSymbol(const std::string& name) {
  Variant v;
  TryStep([&] {
    if (AsciiStartsWithNoCase(name, "Row.")) {
      v = st_.RowOB->Field(name.substr(4));
    } else if (AsciiStartsWithNoCase(name, "Doc.")) {
      v = st_.DocData->Field(name.substr(4));
    } else {
      DataObject& from = Require(EvalOB_);
      const bool priceRow = AsciiStartsWithNoCase(name, "GRTax.") && AsciiEqualsNoCase(from.TableName(), "GRPriceListRel");
      v = priceRow ? st_.DocData->Field(name) : from.Field(name);
    }
  });
  if (v.IsEmpty()) TryStep([&] { v = Require(Require(st_.Doc->Parent()).DataObject("DocData")).Field(name); });
  if (v.IsEmpty())
    TryStep([&] {
      XALSBEproxy& parent = Require(st_.Doc->Parent());
      const std::string rows = server::GetRowName(Require(parent.DataObject("DocData")).TableName());
      v = Require(parent.DataObject(rows)).Field(name);
    });
  return v;
}

}  // namespace xal
