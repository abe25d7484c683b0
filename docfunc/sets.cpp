// Sets on document rows: a row whose completion type is set owns its particulars (the cached rows
// under "Next"), filled from the set's definition with the component articles, their quantities
// for the set row's quantity, their stores and the values the form needs of the set row; a set
// shown by its particulars ("D") shares its amount among them. Also the choice of a set row's
// store when its type changes and the checks after the particulars changed.
#include <cmath>
#include <string>
#include <vector>

#include "collections/ui_strings.h"
#include "docfunc/handler.h"
#include "docfunc/internal/rows.h"
#include "docfunc/values.h"
#include "runtime/text.h"
#include "server/stock.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

namespace {

std::string CompositionSql(int32_t article, bool production) {
  const std::string set = std::to_string(article);
  if (production)
    return "SELECT A.IDGRArticle, A.IDGRUnit, A.Quantity AS BaseQuantity, 0 AS Amount, A.IDDRStore AS IDDRStore, "
           "C.ArticleType, A.PriceRegulations FROM (GRArtCompletionRow A INNER JOIN GRArtCompletion B ON "
           "A.IDGRArtCompletion = B.ID) INNER JOIN GRArticle C ON A.IDGRArticle = C.ID WHERE B.IDGRArticle = " + set;
  return "SELECT A.IDGRArticle, A.Quantity AS BaseQuantity, A.IDDRStore, A.PriceRegulations "
         "FROM GRArtCompletionRow A, GRArtCompletion B WHERE A.IDGRArtCompletion = B.ID AND B.IDGRArticle = " + set;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Filling the particulars
// ---------------------------------------------------------------------------------------------

// The rule for filling the particulars of the current set row:
//   1. Only a set row (a completion type) of a document with sets, and not inside another fill.
//   2. The particulars are built again only when there are none, when a refill was asked for
//      (SetRefillPending: a new unit, prices recomputed) or when the set's base quantity changed
//      since the edit began (OldQuantity); otherwise they are left as the user made them.
//   3. A set without composition rows keeps its particulars as they are: False.
//   4. The old particulars are deleted and one is added per composition row (FillPart); the
//      particulars of a "D" set then share its amount (ShareSetAmount).
//   5. True; the row, the browser and the totals are shown again.
bool DocFunc::FillCompletionRows() {
  return Handle("FillCompletionRows", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    const std::string type = CompletionType(row);
    if (!st_.UseSets || type.empty() || st_.SetFillRunning) {
      result = true;
      return;
    }
    Ref<DataObject> parts = st_.Doc->CachedRows(st_.RowTable, "Next");
    DataObject& part = Require(parts);
    const bool none = LongOf(part.CallFunction("ActualRowCount", Variant(), 0)) == 0;
    const bool changed = DoubleOf(row.Field("BaseQuantity")) != st_.OldQuantity;
    if (!none && !st_.SetRefillPending && !changed) {
      result = true;
      return;
    }
    st_.SetRefillPending = false;
    st_.SetFillRunning = true;
    struct Lower {
      bool& flag;
      ~Lower() { flag = false; }
    } lower{st_.SetFillRunning};
    Status(GetUIString(84));
    const Ref<DataObject> components =
        OpenQuery(CompositionSql(LongOf(row.Field(st_.ArticleField)), TextEquals(st_.DocTable, "DDProduction") && IsProductionType(type)));
    if (components->IsEOF()) {
      Status("");
      return;
    }
    for (part.MoveFirst(); !part.IsEOF();) {
      if (part.RowState(kRowMarkedDeleted)) part.MoveNext(); else part.Delete();
    }
    for (; !components->IsEOF(); components->MoveNext()) {
      part.AddNew();
      FillPart(row, part, *components, type);
    }
    if (type == "D") ShareSetAmount(row, parts);
    Status("");
    st_.RowRefreshPending = st_.BrowserRefreshPending = st_.FullTotalsPending = true;
    result = true;
  });
}

// One particular from its composition row: the component and its quantity for the set row's
// quantity, the store (DDOrder and DDMovement: the component article's own store; elsewhere the
// composition row's store, else the set row's), its cost there, the set row's stores, price list
// and the header's kind and id as pseudo-fields, and the stock balance of the component in its
// store.
void DocFunc::FillPart(DataObject& setRow, DataObject& part, DataObject& component, const std::string& type) {
  const double perSet = DoubleOf(component.Field("BaseQuantity"));
  const double quantity = perSet * DoubleOf(setRow.Field("BaseQuantity"));
  part.SetField(st_.ArticleField, component.Field("IDGRArticle"));
  part.SetField("Quantity", Variant(quantity));
  part.SetField("BaseQuantity", Variant(quantity));
  part.SetField("Amount", Variant(Currency()));
  // Only store rows have the sending and receiving store; every row has the store field.
  part.SetField("@IDDRStore", setRow.Field(st_.IsStoreRow ? std::string("IDDRStore") : st_.StoreField));
  if (st_.IsStoreRow)
    for (const char* f : {"IDReceiverStore", "IDSenderStore"}) part.SetField(std::string("@") + f, setRow.Field(f));
  // The particulars of a production set move the other way from the set: the parts of an
  // assembled set ("P", received into its store) leave their store, the parts of a set taken
  // apart ("R", sent from its store) come in. Other sets move with their particulars.
  const bool production = st_.IsStoreRow && TextEquals(st_.DocTable, "DDProduction") && IsProductionType(type);
  const std::string setSide = production && type == "R" ? "IDSenderStore" : st_.StoreField;
  const std::string partSide = !production ? st_.StoreField : type == "R" ? "IDReceiverStore" : "IDSenderStore";
  int32_t store = NameIn(st_.DocTable, {"DDOrder", "DDMovement"}) ? LongOf(part.Field("GRArticle.IDDRStore"))
                                                                   : LongOf(component.Field("IDDRStore"));
  if (store == 0) store = LongOf(setRow.Field(setSide));
  if (st_.IsStoreRow) {
    for (const char* f : {"IDSenderStore", "IDReceiverStore"})
      part.SetField(f, production ? Variant::Null() : setRow.Field(f));
  }
  if (store != 0) part.SetField(partSide, Variant(store));
  // Its cost, where rows carry one or where its price is held against its minimal markup.
  if (st_.CostRows || (st_.IsSales && st_.UsePriceCat)) RecomputeRowCost(part, partSide);
  part.SetField("@IDDRStoreName", Variant(store == 0 ? std::string() : CodeOf("DRStore", store)));
  part.SetField("@IDGRPriceList", st_.HeaderOB->Field(st_.PriceListField));
  part.SetField("@DocType", Variant(st_.DocTable));
  part.SetField("@CompQuantity", Variant(perSet));
  part.SetField("@CompType", Variant(type));
  part.SetField("@IDDoc", st_.HeaderOB->Field("ID"));
  part.SetField("@OrigQ", Variant(0.0));
  part.SetField("@PriceRegulations", Variant(DoubleOf(component.Field("PriceRegulations"))));
  if (st_.IsStockDoc && store != 0)
    part.SetField("@StockRes", Variant(server::CountStockBalance(st_.Connect.get(), LongOf(component.Field("IDGRArticle")),
                                                                 store, 0, FlagOf(st_.Doc->Values("CountPreReservations")),
                                                                 false)));
}

// The set row's amount shared among the particulars of a "D" set by their "PriceRegulations"
// (equal shares when they are all 0), so that the rounded shares add up to the amount exactly:
//   1. Each share is cut down to whole cents (a negative amount is shared as its size, then
//      given its sign back).
//   2. The cents the cutting left are handed out one by one to the particulars with the largest
//      cut-off remainders, the earlier particular first on equal remainders.
//   3. Each particular takes its list prices (FillPrice) and then its share as its amount; its
//      price follows from that amount, and its figures are shown with the minimal-markup check
//      (text 78 naming the particular).
void DocFunc::ShareSetAmount(DataObject& setRow, Ref<DataObject>& handle) {
  DataObject& parts = *handle;
  const int64_t signedTotal = std::llround(CurrencyOf(setRow.Field("Amount")).ToDouble() * 100);
  const int64_t sign = signedTotal < 0 ? -1 : 1, total = signedTotal * sign;  // a credit is shared as its size
  std::vector<double> weights;
  WalkRows(parts, [&] {
    if (!parts.RowState(kRowMarkedDeleted)) weights.push_back(std::max(0.0, DoubleOf(parts.Field("@PriceRegulations"))));
  });
  if (weights.empty()) return;
  double sum = 0;
  for (double w : weights) sum += w;
  if (sum == 0) weights.assign(weights.size(), 1.0), sum = static_cast<double>(weights.size());
  std::vector<int64_t> cents(weights.size());
  std::vector<std::pair<double, size_t>> remainders;
  int64_t given = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    const double exact = static_cast<double>(total) * weights[i] / sum;
    cents[i] = static_cast<int64_t>(std::floor(exact + 1e-9));
    given += cents[i];
    remainders.emplace_back(exact - static_cast<double>(cents[i]), i);
  }
  std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t k = 0; given < total && k < remainders.size(); ++k, ++given) ++cents[remainders[k].second];
  size_t i = 0;
  WalkRows(parts, [&] {
    if (parts.RowState(kRowMarkedDeleted)) return;
    FillPrice(handle);
    parts.SetField("Amount", Variant(Currency::FromDouble(static_cast<double>(sign * cents[i++]) / 100)));
    ComputeRowAmount(parts, false);
    if (st_.UseDiscounts) ShowRowFigures(parts, true);
  });
}

// ---------------------------------------------------------------------------------------------
// Set handlers
// ---------------------------------------------------------------------------------------------

// The default of the completion field is the value it holds.
Variant DocFunc::DCompletionRows() {
  return HandleDefault("DCompletionRows", [&](Variant& result) { result = st_.RowOB->Field(st_.CompletionTypeField); });
}

// After the particulars of a set changed:
//   1. Nothing to check on a row that is not a set or has no particulars: True.
//   2. A "D" set carries what its particulars carry: its "Amount" (and "StatAmount" where kept)
//      becomes their sum; the amount before is kept so the totals add the change.
//   3. A particular whose discount was refused ("@DiscountOK" False) makes the answer False.
bool DocFunc::VCompletionRows() {
  return Handle("VCompletionRows", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    result = true;
    const std::string type = CompletionType(row);
    Ref<DataObject> parts = type.empty() ? nullptr : st_.Doc->CachedRows(st_.RowTable, "Next");
    if (!parts || parts->RowCount() == 0) return;
    Currency amount, stat;
    WalkRows(*parts, [&] {
      if (parts->RowState(kRowMarkedDeleted)) return;
      amount = amount + CurrencyOf(parts->Field("Amount"));
      if (st_.UseStatFields) stat = stat + CurrencyOf(parts->Field("StatAmount"));
      const Variant ok = parts->Field("@DiscountOK");
      if (!IsBlank(ok) && !CBool(ok)) result = false;
    });
    if (type != "D") return;
    st_.OldAmount = CurrencyOf(row.Field("Amount"));
    row.SetField("Amount", Variant(amount));
    if (st_.UseStatFields) row.SetField("StatAmount", Variant(stat));
    st_.TotalsPending = st_.RowRefreshPending = true;
  });
}

// The completion type of a row changed. A reversed set, and any set of a production document,
// takes its store first:
//   1. The field: "IDDRStore" on rows without store fields, "IDSenderStore" for a reversed set
//      (its goods leave the store to be taken apart), else the kind's store field.
//   2. An empty field gets the default store: on production documents the set definition's
//      store, else (or when that is empty) the article's own store.
// Then the particulars are to be built again and the quantity is taken again (VQuantity).
bool DocFunc::VCompletionType() {
  return Handle("VCompletionType", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    const std::string type = CompletionType(row);
    const bool production = TextEquals(st_.DocTable, "DDProduction");
    if (type == "R" || production) {
      const std::string field = !st_.IsStoreRow ? "IDDRStore" : type == "R" ? "IDSenderStore" : st_.StoreField;
      if (LongOf(row.Field(field)) == 0) {
        int32_t store = 0;
        if (production) {
          const Ref<DataObject> set = OpenQuery("SELECT IDDRStore FROM GRArtCompletion WHERE IDGRArticle = " +
                                                std::to_string(LongOf(row.Field(st_.ArticleField))));
          if (!set->IsEOF()) store = LongOf(set->Field("IDDRStore"));
        }
        if (store == 0) store = LongOf(row.Field("GRArticle.IDDRStore"));
        if (store != 0) row.SetField(field, Variant(store));
      }
    }
    st_.SetRefillPending = true;
    VQuantity();
    result = true;
  });
}

}  // namespace xal
