// The handlers the form calls when the user leaves a field of a document row (and, for the
// store, of the header): the article category, the article, the article type, the stores, the
// registers of a set row; and the stock check of a row before it is left. The article fills the
// row from the article register and the header; a store moves into the component rows of sets,
// since stock moves through the components. Bar codes have their own file (barcodes.cpp).
#include <string>
#include <utility>
#include <vector>

#include "collections/ui_strings.h"
#include "docfunc/handler.h"
#include "docfunc/internal/rows.h"
#include "docfunc/values.h"
#include "runtime/dispatch.h"
#include "runtime/text.h"
#include "server/stock.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

namespace {

const Variant kNone(int32_t{0});

// A completion type that marks a set row with component rows under "Next".
bool IsSetType(const std::string& type) { return NameIn(type, {"C", "D", "A", "R", "P"}); }

// Whether the row has the field at all: the sender and receiver stores exist on store rows only.
bool HasField(DataObject& row, const std::string& name) {
  return TryOr([&] { return (row.Field(name), true); }, false);
}
int32_t IdIfPresent(DataObject& row, const std::string& name) {
  return HasField(row, name) ? LongOf(row.Field(name)) : 0;
}

// The row field the form's current cell edits (its xExpr); "" without a cell.
std::string EditedField(XALSBEproxy& doc) {
  const ObjectRef cell = doc.Cell();
  return cell ? TrimmedOf(GetProperty(cell, "xExpr")) : std::string();
}

// The component field a store goes into, for a set of completion type `type`, when the store
// was entered into `field` (a header field or the set row's own):
//   1. The main store field ("IDDRStore", or the kind's StoreField) goes to the side the
//      components move stock on: the receiving side "IDReceiverStore" of an "A" or "R" set, the
//      sending side "IDSenderStore" of a "P" set, the kind's StoreField for the others.
//   2. Any other store field ("IDSenderStore", "IDReceiverStore") goes into the field of the
//      same name.
std::string ComponentStoreField(const std::string& field, const std::string& type, const std::string& storeField) {
  if (!TextEquals(field, "IDDRStore") && !TextEquals(field, storeField)) return field;
  if (type == "A" || type == "R") return "IDReceiverStore";
  if (type == "P") return "IDSenderStore";
  return storeField;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared reads
// ---------------------------------------------------------------------------------------------

// On a row form DocTable is the row table; the kind of document is its header's.
std::string DocFunc::DocumentKind() {
  if (!st_.IsRowArea || !st_.HeaderOB) return st_.DocTable;
  return TryOr([&] { return st_.HeaderOB->TableName(); }, st_.DocTable);
}

// Pre-reservations count as the form's "CountPreReservations" says; a set counts in complete
// sets when the row is a set and the user counts set quantities.
double DocFunc::StockBalance(DataObject& row, int32_t store) {
  const bool sets = !CompletionType(row).empty() && st_.ComputeSetQuantity != 0;
  return server::CountStockBalance(st_.Connect.get(), LongOf(row.Field(st_.ArticleField)), store, 0,
                                   FlagOf(st_.Doc->Values("CountPreReservations")), sets);
}

int32_t DocFunc::CustomerStore() {
  for (const char* field : {"IDGRCompany", "IDPartner"}) {
    const int32_t company = LongOf(st_.HeaderOB->Field(field));
    if (company == 0) continue;
    const Ref<DataObject> store = OpenQuery("SELECT ID FROM DRStore WHERE IDGRCompany = " + std::to_string(company));
    if (!store->IsEOF()) return LongOf(store->Field("ID"));
  }
  return 0;
}

int32_t DocFunc::ArticleStore(DataObject& row, const std::string& kind) {
  if (TextEquals(kind, "DDProduction")) {
    const Ref<DataObject> completion =
        OpenQuery("SELECT IDDRStore FROM GRArtCompletion WHERE IDGRArticle = " + std::to_string(st_.CurrentArticleID));
    if (!completion->IsEOF()) return LongOf(completion->Field("IDDRStore"));
  }
  return LongOf(row.Field("GRArticle.IDDRStore"));
}

void DocFunc::ForEachSubRow(const std::string& link, const std::function<void(Ref<DataObject>&)>& step) {
  Ref<DataObject> sub = st_.Doc->CachedRows(st_.RowTable, link);
  if (!sub) return;
  if (sub->RowCount() == 0) return st_.Doc->FreeCachedRows(st_.RowTable, link);
  WalkRows(*sub, [&] { step(sub); });
}

// The row's cost: the unit cost of its article in the store `storeField` names (fixed,
// production, stored or running cost, as the stock functions count it) times its base quantity,
// to cents. An article without a cost costs 0.
void DocFunc::RecomputeRowCost(DataObject& row, const std::string& storeField) {
  const Variant unitCost =
      server::CountCost(st_.Connect.get(), LongOf(row.Field(st_.ArticleField)), IdIfPresent(row, storeField));
  row.SetField(st_.RowValueField, Variant(RoundedMoney(DoubleOf(unitCost) * DoubleOf(row.Field("BaseQuantity")), 2)));
}

bool DocFunc::FillsAccounts(const std::string& kind) { return FlagOf(UserOption(kind, "FillBRAccount", kNone)); }

// Purchases book a service to its expense account and goods to the user's goods-in-transit
// account. False on other kinds.
bool DocFunc::FillPurchaseAccount(DataObject& row, const std::string& kind) {
  if (!NameIn(kind, {"PDOrder", "PDInvoice"})) return false;
  const bool service = UCase(TrimmedOf(row.Field("ArticleType"))) == "S";
  row.SetField("IDBRAccount", Variant(LongOf(service ? row.Field("GRArticle.IDExpenseAccount")
                                                     : UserOption("Default_BRAccount", "GoodsInTransit", kNone))));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Article category and type
// ---------------------------------------------------------------------------------------------

// A new category starts the row over: no article, quantity, amount, cost or price.
bool DocFunc::VArticleCat() {
  return Handle("VArticleCat", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    if (LongOf(row.Field("IDGRArticleCat")) != 0) {
      row.UpdateRow(true, false, false);
      for (const std::string& field :
           {st_.ArticleField, std::string("Amount"), std::string("Quantity"), std::string("BaseQuantity"),
            std::string("@OrigQ"), st_.PriceField})
        row.SetField(field, kNone);
      if (st_.CostRows) row.SetField(st_.RowValueField, kNone);
      if (st_.UseStatFields) row.SetField("StatAmount", row.Field("Amount"));
      VArticle();
    }
    st_.RowsRecalcPending = st_.RowRefreshPending = true;
    result = true;
  });
}

// The account of a purchase row follows the type; the cost is taken again. A produced set of a
// production ("P" with a completion type) is costed in the store its components leave.
bool DocFunc::VArticleType() {
  return Handle("VArticleType", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    const std::string kind = DocumentKind();
    if (FillsAccounts(kind) && FillPurchaseAccount(row, kind)) st_.RowsRecalcPending = st_.RowRefreshPending = true;
    if (st_.CostRows) {
      const bool produced = TextEquals(kind, "DDProduction") && UCase(TrimmedOf(row.Field("ArticleType"))) == "P" &&
                            !CompletionType(row).empty();
      RecomputeRowCost(row, produced ? std::string("IDSenderStore") : st_.StoreField);
    }
    st_.RowRefreshPending = true;
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Article
// ---------------------------------------------------------------------------------------------

// The article of the current row fills the row, in this order (an article id that names no
// article fills nothing):
//   1. The store, on row forms and on header forms other than store rows and two-store
//      documents (FillArticleStore).
//   2. The tax; 3. the completion type (sales take the article's outgoing one); 4. the unit and
//      no bar code, unless the row was filled from a bar code; 5. the type ("G" when the article
//      has none) and the name; 6. the accounts; 7. the first quantity.
//   8. On header forms the row's company and the pseudo-fields the row's look-up lists read.
//   9. On stock documents (two-store documents, store rows, row forms) the balance of the store
//      the row's checks read (StockStore), unless step 1 kept that store's balance already.
//   10. The statistics fields; 11. the header's values where the row has none.
//   12. VUnit, which takes the quantity through the unit and fills the price and amounts.
// The kinds named in the steps are the document's (the header's table on a row form).
bool DocFunc::VArticle() {
  return Handle("VArticle", [&](bool& result) {
    result = true;
    DataObject& row = *st_.RowOB;
    st_.CurrentArticleID = LongOf(row.Field(st_.ArticleField));
    if (st_.CurrentArticleID == 0 || LongOf(row.Field("GRArticle.ID")) == 0) return;
    const std::string kind = DocumentKind();
    const int32_t customerStore = st_.UseCampaignStock ? CustomerStore() : 0;
    int32_t cached = 0;
    if (st_.IsRowArea || !(st_.IsStoreRow || st_.TwoStores)) cached = FillArticleStore(row, kind, customerStore);
    FillArticleTax(row, kind);
    if (st_.UseSets) {
      const char* completion = st_.IsSales ? "GRArticle.CompletionTypeOut" : "GRArticle.CompletionTypeIn";
      row.SetField(st_.CompletionTypeField, Variant(TrimmedOf(row.Field(completion))));
    }
    if (!st_.UnitFromBarCode) {
      row.SetField("IDGRUnit", Variant(LongOf(row.Field("GRArticle.IDGRUnit"))));
      row.SetField("IDGRBarCode", kNone);
    }
    const std::string type = TrimmedOf(row.Field("GRArticle.ArticleType"));
    row.SetField("ArticleType", Variant(type.empty() ? std::string("G") : type));
    row.SetField("Name", Variant(TextOf(row.Field("GRArticle.Name"))));
    if (FillsAccounts(kind)) FillArticleAccounts(row, kind);
    FillFirstQuantity(row);
    const int32_t stockStore = StockStore(row, kind, customerStore);
    if (!st_.IsRowArea) FillHeaderLookups(row, kind, stockStore);
    if (st_.IsStockDoc && (st_.TwoStores || st_.IsStoreRow || st_.IsRowArea) && (cached == 0 || cached != stockStore))
      row.SetField("@StockRes", stockStore == 0 ? Variant() : Variant(StockBalance(row, stockStore)));
    if (st_.UseStatFields) FillArticleStatistics(row);
    TakeHeaderValues(row);
    VUnit();
  });
}

// Step 1. A row without a store takes the customer's own store (with UseCampaignStock), whose
// balance is kept in "@StockRes", or else the store the article is kept in (with no balance
// kept). Store movements and store orders take the header's stores where the row has none.
// Returns the store whose balance was kept, 0 for none.
int32_t DocFunc::FillArticleStore(DataObject& row, const std::string& kind, int32_t customerStore) {
  if (NameIn(kind, {"DDOrder", "DDMovement"})) {
    for (const char* field : {"IDDRStore", "IDSenderStore"})
      if (HasField(row, field) && LongOf(row.Field(field)) == 0)
        row.SetField(field, Variant(LongOf(st_.HeaderOB->Field(field))));
    return 0;
  }
  if (LongOf(row.Field(st_.StoreField)) != 0) return 0;
  row.SetField(st_.StoreField, Variant(customerStore != 0 ? customerStore : ArticleStore(row, kind)));
  row.SetField("@StockRes", customerStore != 0 ? Variant(StockBalance(row, customerStore)) : Variant());
  return customerStore;
}

// Step 2. Store movements, orders and productions carry no tax; a row form keeps a tax the row
// already has.
void DocFunc::FillArticleTax(DataObject& row, const std::string& kind) {
  if (!st_.UseTax || NameIn(kind, {"DDOrder", "DDMovement", "DDProduction"})) return;
  if (st_.IsRowArea && LongOf(row.Field("IDGRTax")) != 0) return;
  row.SetField("IDGRTax", Variant(LongOf(row.Field("GRArticle.IDGRTax"))));
}

// Step 6 (when the user fills accounts): purchases as FillPurchaseAccount, sales to the article's
// revenue account, shipments to their revenue-income account.
void DocFunc::FillArticleAccounts(DataObject& row, const std::string& kind) {
  if (FillPurchaseAccount(row, kind)) return;
  const Variant revenue(LongOf(row.Field("GRArticle.IDRealAccount")));
  if (NameIn(kind, {"SDOrder", "SDInvoice"})) row.SetField("IDBRAccount", revenue);
  if (TextEquals(kind, "SDConsignmD")) row.SetField("IDRealIncomeAccount", revenue);
}

// Step 7. A row without a quantity gets one piece; on store rows an article kept by lots or
// serial numbers ("P", "S") gets none, since its quantity comes from its lot rows.
void DocFunc::FillFirstQuantity(DataObject& row) {
  if (DoubleOf(row.Field("Quantity")) != 0) return;
  const bool byLots = st_.IsStoreRow && NameIn(TrimmedOf(row.Field("GRArticle.QuantityType")), {"P", "S"});
  SetRowQuantity(row, byLots ? 0.0 : 1.0);
}

// The store whose balance the row's stock checks read, for steps 8 and 9:
//   1. Two-store documents: the row's sending store; on a production without one, the store of
//      the article's completion.
//   2. Otherwise the row's store (StoreField) when it has one, else the customer's own store,
//      else the store the article is kept in.
int32_t DocFunc::StockStore(DataObject& row, const std::string& kind, int32_t customerStore) {
  if (st_.TwoStores) {
    const int32_t sender = IdIfPresent(row, "IDSenderStore");
    return sender != 0 || !TextEquals(kind, "DDProduction") ? sender : ArticleStore(row, kind);
  }
  const int32_t own = LongOf(row.Field(st_.StoreField));
  if (own != 0) return own;
  return customerStore != 0 ? customerStore : ArticleStore(row, kind);
}

// Step 8, on header forms: the row's company (the partner when there is one), and what the row's
// look-up lists read: the header's price list, the kind for store movements and orders, the store
// of the row's balance with its name, the header's sending and receiving stores.
void DocFunc::FillHeaderLookups(DataObject& row, const std::string& kind, int32_t stockStore) {
  const Checked<DataObject> header = st_.HeaderOB;
  const int32_t partner = LongOf(header->Field("IDPartner"));
  row.SetField("IDGRCompany", Variant(partner != 0 ? partner : LongOf(header->Field("IDGRCompany"))));
  row.SetField("@IDGRPriceList", Variant(LongOf(header->Field(st_.PriceListField))));
  row.SetField("@DocType", Variant(NameIn(kind, {"DDMovement", "DDOrder"}) ? kind : std::string()));
  std::string storeName;
  if (stockStore != 0) {
    const Ref<DataObject> store = OpenQuery("SELECT Name FROM DRStore WHERE ID = " + std::to_string(stockStore));
    if (!store->IsEOF()) storeName = TrimmedOf(store->Field("Name"));
  }
  row.SetField("@IDDRStore", Variant(stockStore));
  row.SetField("@IDDRStoreName", Variant(storeName));
  row.SetField("@IDSenderStore", Variant(LongOf(header->Field("IDSenderStore"))));
  row.SetField("@IDReceiverStore", Variant(LongOf(header->Field("IDReceiverStore"))));
}

// Step 10: the country of origin (the article's, else its maker's), net mass and customs
// quantity.
void DocFunc::FillArticleStatistics(DataObject& row) {
  std::string country = TrimmedOf(row.Field("GRArticle.Country"));
  if (country.empty()) country = TrimmedOf(row.Field("GRArticle.GRCompany.Country"));
  row.SetField("Country", Variant(country));
  SetStatQuantities(row, DoubleOf(row.Field("BaseQuantity")));
}

// Step 11: the header's delivery date, department, project, worker and registers where the row
// has none.
void DocFunc::TakeHeaderValues(DataObject& row) {
  const Checked<DataObject> header = st_.HeaderOB;
  if (st_.UseDeliveryDate && DateOf(row.Field("DeliveryDate")).serial == 0)
    row.SetField("DeliveryDate", Variant(DateOf(header->Field("DeliveryDate"))));
  auto take = [&](const std::string& from, const std::string& to) {
    if (LongOf(row.Field(to)) == 0) row.SetField(to, Variant(LongOf(header->Field(from))));
  };
  take("IDGRDepartment", st_.DepartmentField);
  take("IDGRProject", st_.ProjectField);
  take("IDWorker", st_.WorkerField);
  for (int i = 1; i <= 5; ++i) {
    take("IDGARegister" + std::to_string(i), st_.ARegisterField + std::to_string(i));
    take("IDGBRegister" + std::to_string(i), st_.BRegisterField + std::to_string(i));
  }
}

// ---------------------------------------------------------------------------------------------
// Stores and registers
// ---------------------------------------------------------------------------------------------

// The component rows of the current set row take the store entered into `field`:
//   1. In two-store documents both "IDDRStore" and "IDSenderStore" come from the header.
//   2. Otherwise the one field ComponentStoreField names gets `store`.
//   3. Each component's balance cache is cleared (its store changed); with cost rows its cost is
//      taken again for the last store written, the one its goods leave or enter by.
//   4. Each component is committed; an empty set is released.
// A set's cost is the sum of its components' costs, each rounded to cents: the result.
Currency DocFunc::MoveComponents(const std::string& field, int32_t store, const std::string& type) {
  std::vector<std::pair<std::string, Variant>> writes;
  if (st_.TwoStores) {
    for (const char* f : {"IDDRStore", "IDSenderStore"})
      writes.emplace_back(f, Variant(LongOf(st_.HeaderOB->Field(f))));
  } else {
    writes.emplace_back(ComponentStoreField(field, type, st_.StoreField), Variant(store));
  }
  Currency total;
  ForEachSubRow("Next", [&](Ref<DataObject>& part) {
    for (const auto& [name, value] : writes) part->SetField(name, value);
    part->SetField("@StockRes", Variant());
    if (st_.CostRows) {
      RecomputeRowCost(*part, writes.back().first);
      total = total + CurrencyOf(part->Field(st_.RowValueField));
    }
    part->UpdateRow(true, false, false);
  });
  return total;
}

// The row's reservation sub-rows follow it into the store.
void DocFunc::MoveReservations(int32_t store) {
  ForEachSubRow("DRStockReserve", [&](Ref<DataObject>& sub) {
    sub->SetField("IDDRStore", Variant(store));
    sub->UpdateRow(true, false, false);
  });
}

// A header store (the field the current cell edits). When the user agrees to carry it into the
// rows (the register question), each row by its kind:
//   1. An ordinary row takes it in its store field (StoreField for "IDDRStore", else the field of
//      the same name; on a capital-asset receipt the other side's field too).
//   2. A set row passes it to its components (MoveComponents); its own store stays as it is.
//   3. The row's balance cache is cleared. With cost rows the row's cost is taken again: a "P"
//      set (a produced article) costs the sum of its components, any other row its own cost in
//      its store.
//   4. Its reservation sub-rows move with it (UsesStockReserve).
bool DocFunc::VDRStore() {
  return Handle("VDRStore", [&](bool& result) {
    const std::string field = EditedField(*st_.Doc);
    const int32_t store = field.empty() ? 0 : LongOf(st_.DocData->Field(field));
    if (store != 0 && HasRows() && AsksRegisterCarry(10)) {
      const std::string rowField = TextEquals(field, "IDDRStore") ? st_.StoreField : field;
      const std::string twin = TextEquals(st_.DocTable, "CDReceipts") ? OtherSide(rowField) : "";
      DataObject& row = *st_.RowOB;
      WalkRows(row, [&] {
        const std::string type = CompletionType(row);
        const bool set = IsSetType(type);
        const Currency partsCost = set ? MoveComponents(field, store, type) : Currency();
        if (!set) row.SetField(rowField, Variant(store));
        if (!set && !twin.empty()) row.SetField(twin, Variant(store));
        row.SetField("@StockRes", Variant());
        if (st_.CostRows && type == "P") row.SetField(st_.RowValueField, Variant(partsCost));
        if (st_.CostRows && type != "P") RecomputeRowCost(row, set ? st_.StoreField : rowField);
        if (st_.UsesStockReserve) MoveReservations(store);
      });
    }
    st_.RowsRecalcPending = st_.BrowserRefreshPending = true;
    result = true;
  });
}

// A row's own store (the field the current cell edits). A set row hands a store on to its
// components and keeps none itself (stock moves through the components); its cost is then the
// sum of theirs. An ordinary row clears its balance cache and takes its cost again.
bool DocFunc::VDRStoreRow() {
  return Handle("VDRStoreRow", [&](bool& result) {
    result = true;
    const std::string field = EditedField(*st_.Doc);
    if (field.empty()) return;
    DataObject& row = *st_.RowOB;
    const int32_t store = LongOf(row.Field(field));
    const std::string type = CompletionType(row);
    row.SetField("@StockRes", Variant());
    if (!IsSetType(type)) {
      if (st_.CostRows) RecomputeRowCost(row, field);
    } else if (store != 0) {
      const Currency partsCost = MoveComponents(field, store, type);
      row.SetField(field, kNone);
      if (st_.CostRows) row.SetField(st_.RowValueField, Variant(partsCost));
    }
    st_.RowRefreshPending = true;
  });
}

// A register of a set row (the field the current cell edits) goes into its components.
bool DocFunc::VRowRegisters() {
  return Handle("VRowRegisters", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    const std::string field = EditedField(*st_.Doc);
    const int32_t value = field.empty() ? 0 : LongOf(row.Field(field));
    if (value != 0 && IsSetType(CompletionType(row))) {
      ForEachSubRow("Next", [&](Ref<DataObject>& part) {
        part->SetField(field, Variant(value));
        part->UpdateRow(true, false, false);
      });
    }
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Stock check
// ---------------------------------------------------------------------------------------------

// Whether the stores hold what the row moves. "@OrigQ" is what the row already moved when the
// document was loaded: that quantity is in the balance already and counts as the row's own.
//   1. No "@OrigQ" (a row neither loaded nor chosen) and services are not checked.
//   2. Goods leaving the sending store (a positive base quantity): its balance, kept in
//      "@StockRes" after the first look-up, plus "@OrigQ" must cover the quantity; else text 65.
//   3. Goods going back out of the receiving store (a negative base quantity): its balance (not
//      kept) less "@OrigQ" must cover the quantity returned; else text 66.
// A shortage is a warning in the status line and the answer False.
bool DocFunc::CheckRowStock(DataObject& row) {
  const double quantity = DoubleOf(row.Field("BaseQuantity"));
  const Variant original = row.Field("@OrigQ");
  if (IsBlank(original) || UCase(TrimmedOf(row.Field("ArticleType"))) == "S") return true;
  auto shortage = [&](int32_t text, const char* storeCode, double held) {
    Status(GetUIString(text, {Variant(TrimmedOf(row.Field(storeCode))), Variant(TrimmedOf(row.Field("GRArticle.Code"))),
                              Variant(held), Variant(TrimmedOf(row.Field("GRUnit.Code")))}));
    return false;
  };
  if (quantity > 0) {
    const int32_t sender = IdIfPresent(row, "IDSenderStore");
    if (sender == 0) return true;
    if (IsBlank(row.Field("@StockRes"))) row.SetField("@StockRes", Variant(StockBalance(row, sender)));
    const double held = DoubleOf(row.Field("@StockRes")) + DoubleOf(original);
    return quantity <= held || shortage(65, "SenderStore.Code", held);
  }
  if (quantity < 0) {
    const int32_t receiver = IdIfPresent(row, "IDReceiverStore");
    if (receiver == 0) return true;
    const double held = StockBalance(row, receiver) - DoubleOf(original);
    return -quantity <= held || shortage(66, "ReceiverStore.Code", held);
  }
  return true;
}

// The stock check of the current row before it is left: a set row by its components (until one
// falls short), any other row by itself unless it is a service.
bool DocFunc::CheckStockOfRow(DataObject& row) {
  if (CompletionType(row).empty()) return UCase(TrimmedOf(row.Field("ArticleType"))) == "S" || CheckRowStock(row);
  bool enough = true;
  ForEachSubRow("Next", [&](Ref<DataObject>& part) {
    if (enough) enough = CheckRowStock(*part);
  });
  return enough;
}

}  // namespace xal
