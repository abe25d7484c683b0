// Stock reservations and lots: the reservations a store row may take from (the lookup list and
// its filter), the reservation sub-rows of a row filled first in, first out, "Add lots" for a
// whole consignment under the server lock, the row quantity kept equal to its lot rows, and the
// lot check before saving. Every query exists in the server form (kept balances in
// DCurDRStockReserve) and in the file-database form (balances summed from the relations).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bridge/host_model.h"
#include "collections/ui_strings.h"
#include "docfunc/handler.h"
#include "docfunc/internal/rows.h"
#include "docfunc/values.h"
#include "runtime/dispatch.h"
#include "runtime/text.h"
#include "server/sql_utils.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

namespace {

constexpr char kRelTable[] = "DRStockReserveRel";

using server::Num;

// The kept balance of a reservation in a store; pre-reservations count when the user says so.
std::string KeptBalance(bool pre) { return std::string("A.Quantity + A.RQuantity") + (pre ? " + A.PQuantity" : ""); }

// File database: what the relations of store `store` leave in reservation A — taken in by rows
// that received it (not pre-reserved), minus what rows sent out — over the relations `others`
// selects ("X.IDDDStoreDRow <> 12" or "Y.IDDoc <> 7").
std::string RelationBalance(int32_t store, const std::string& others) {
  const std::string s = Num(store);
  return "SELECT Sum(IIf(Y.IDReceiverStore = " + s + " AND Y.DealState <> 'P', X.Quantity, 0)) - Sum(IIf(Y.IDSenderStore = " +
         s + ", X.Quantity, 0)) FROM DRStockReserveRel X, DDStoreDRow Y WHERE A.ID = X.IDDRStockReserve AND " +
         "X.IDDDStoreDRow = Y.ID AND (Y.IDSenderStore = " + s + " OR Y.IDReceiverStore = " + s + ") AND " + others;
}

// File database: a reservation with something left in the store, or one no relation names yet.
std::string RelationCondition(int32_t store, const std::string& others) {
  return "(0 <> (" + RelationBalance(store, others) +
         ") OR Not Exists (SELECT * FROM DRStockReserveRel Z WHERE A.ID = Z.IDDRStockReserve))";
}

// The reservations a row may take from, with their free quantity ResQ (the row's own part given
// back). The server forms close the condition "… = row))) <> 0", so that the text is balanced.
std::string ReserveListSql(bool server, bool pre, bool series, int32_t article, int32_t store, int32_t row) {
  if (server) {
    const std::string free = "((" + KeptBalance(pre) + "- (SELECT IsNull(Sum(X.Quantity), 0) FROM DRStockReserveRel X " +
                             "WHERE X.IDDRStockReserve = A.IDDRStockReserve AND X.IDDDStoreDRow = " + Num(row) + ")))";
    const std::string where = " WHERE A.IDGRArticle = " + Num(article) + " AND A.IDDRStore = " + Num(store) + " AND " + free + " <> 0";
    if (series)
      return "SELECT DISTINCT B.ID, B.Quantity AS ResQ FROM DCurDRStockReserve A WITH (NOLOCK) INNER JOIN DRStockReserve B "
             "WITH (NOLOCK) ON A.IDDRStockReserve = B.ID" + where;
    return "SELECT DISTINCT A.IDDRStockReserve AS ID, " + free + " AS ResQ FROM DCurDRStockReserve A WITH (NOLOCK)" + where;
  }
  const std::string others = "X.IDDDStoreDRow <> " + Num(row);
  const std::string where = " FROM DRStockReserve A WHERE A.IDGRArticle = " + Num(article) + " AND " +
                            RelationCondition(store, others);
  if (series) return "SELECT A.ID, A.Quantity AS ResQ" + where;
  return "SELECT A.ID, (" + RelationBalance(store, others) + ") AS ResQ" + where;
}

// The free reservations of the articles `articles` ("IDGRArticle = 5" or "IDGRArticle IN (5,6)")
// for document `doc`, lowest reservation number first, with their free quantity DQ: the kept
// balance plus what the document itself holds in it (server), or the balance of the relations of
// other documents (file database, for one store at a time).
std::string FreeLotsSql(bool server, bool pre, const std::string& articles, int32_t store, int32_t doc, bool byStore) {
  if (server) {
    const std::string dq = "(" + KeptBalance(pre) + " + IsNull(B.Quantity, 0))";
    return std::string("SELECT ") + (byStore ? "A.IDGRArticle, A.IDDRStore, " : "") + "A.IDDRStockReserve, " + dq +
           " AS DQ FROM DCurDRStockReserve A LEFT JOIN (SELECT X.IDDRStockReserve, Sum(X.Quantity) AS Quantity "
           "FROM DRStockReserveRel X INNER JOIN DDStoreDRow Y ON X.IDDDStoreDRow = Y.ID WHERE Y.IDDoc = " + Num(doc) +
           " GROUP BY X.IDDRStockReserve) B ON A.IDDRStockReserve = B.IDDRStockReserve WHERE " + dq + " > 0 AND A." +
           articles + (byStore ? "" : " AND A.IDDRStore = " + Num(store)) +
           (byStore ? " ORDER BY A.IDGRArticle, A.IDDRStore, A.IDDRStockReserve" : " ORDER BY A.IDDRStockReserve");
  }
  const std::string others = "Y.IDDoc <> " + Num(doc);
  return std::string("SELECT ") + (byStore ? "A.IDGRArticle, " + Num(store) + " AS IDDRStore, " : "") +
         "A.ID AS IDDRStockReserve, (" + RelationBalance(store, others) + ") AS DQ FROM DRStockReserve A WHERE A." +
         articles + " AND " + RelationCondition(store, others) +
         (byStore ? " ORDER BY A.IDGRArticle, A.ID" : " ORDER BY A.ID");
}

bool KeptByLot(DataObject& row) {
  const std::string kind = UCase(TrimmedOf(row.Field("GRArticle.QuantityType")));
  return kind == "P" || kind == "S";
}

// Marks every row of `rows` deleted.
void DeleteAll(DataObject& rows) {
  for (rows.MoveFirst(); !rows.IsEOF();) {
    if (rows.RowState(kRowMarkedDeleted))
      rows.MoveNext();
    else
      rows.Delete();
  }
}

// The sum of "Quantity" over the rows not marked deleted.
double LiveQuantity(DataObject& rows) {
  double sum = 0;
  WalkRows(rows, [&] {
    if (!rows.RowState(kRowMarkedDeleted)) sum += DoubleOf(rows.Field("Quantity"));
  });
  return sum;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The reservation list
// ---------------------------------------------------------------------------------------------

// The store row the reservations are for: on a relation form the row that owns its sub-rows,
// elsewhere the current row.
Ref<DataObject> DocFunc::ReserveOwnerRow() {
  if (!TextEquals(st_.DocTable, kRelTable)) return st_.RowOB.get();
  Ref<DataObject> owner = st_.DocData->Owner();
  Require(owner);
  return owner;
}

double DocFunc::QuantityRounded(double quantity) const {
  return st_.RoundingQuantity < 0 ? quantity : CDbl(server::Round(Variant(quantity), st_.RoundingQuantity));
}

bool DocFunc::CrDRStockReserve() {
  return Handle("CrDRStockReserve", [&](bool& result) {
    Ref<DataObject> owner = ReserveOwnerRow();
    DataObject& row = Require(owner);
    st_.ReserveArticle = LongOf(row.Field(st_.ArticleField));
    st_.ReserveStore = LongOf(row.Field(st_.StoreField));
    st_.ReserveRow = LongOf(row.Field("ID"));
    const ObjectRef cell = st_.Doc->Cell();
    if (FlagOf(st_.Doc->Values("NoDRStockReserveFilter"))) {
      if (cell) PutProperty(cell, "LinkFilter", Variant("IDGRArticle = " + Num(st_.ReserveArticle)));
      st_.Doc->SetValues("NoDRStockReserveFilter", Variant(false));
      result = true;
      return;
    }
    if (st_.ReserveStore == 0) {
      Status(GetUIString(81));
      return;
    }
    const bool series = UCase(TrimmedOf(row.Field("GRArticle.QuantityType"))) == "S";
    st_.ReserveList = OpenQuery(ReserveListSql(IsServerDialect(st_.Connect->DatabaseKind()),
                                               st_.StockReservePreReservation, series, st_.ReserveArticle,
                                               st_.ReserveStore, st_.ReserveRow));
    std::string ids;
    DataObject& list = *st_.ReserveList;
    WalkRows(list, [&] { ids += (ids.empty() ? "" : ",") + Num(LongOf(list.Field("ID"))); });
    if (cell) PutProperty(cell, "LinkFilter", Variant(ids.empty() ? std::string("1 = 0") : "ID In (" + ids + ")"));
    result = true;
  });
}

// The chosen reservation of a reservation sub-row: its free quantity for this sub-row (what the
// other sub-rows of the same reservation take out, and what this one held when loaded) into the
// sub-row's "@StockReserveQ"; a series takes all that is free.
bool DocFunc::VDRStockReserve() {
  return Handle("VDRStockReserve", [&](bool& result) {
    if (!st_.ReserveList) return;
    DataObject& subRows = *st_.DocData;
    const int32_t chosen = LongOf(subRows.Field("IDDRStockReserve"));
    if (st_.ReserveList->FindFirst("ID=" + Num(chosen), 0) != 0) return;
    const double free = DoubleOf(st_.ReserveList->Field("ResQ"));
    const Variant current = PositionOf(subRows);
    double held = 0;
    WalkRows(subRows, [&] {
      if (LongOf(subRows.Field("IDDRStockReserve")) != chosen || subRows.RowState(kRowMarkedDeleted)) return;
      held += subRows.Bookmark() == current ? DoubleOf(subRows.Field("@OrigQ")) : DoubleOf(subRows.Field("Quantity"));
    });
    subRows.SetField("@StockReserveQ", Variant(free - held));
    Ref<DataObject> owner = ReserveOwnerRow();
    if (owner && UCase(TrimmedOf(owner->Field("GRArticle.QuantityType"))) == "S")
      subRows.SetField("Quantity", Variant(free - held - DoubleOf(subRows.Field("@OrigQ"))));
    st_.RowRefreshPending = true;
    result = true;
  });
}

// The default quantity of a reservation sub-row: the free quantity of its reservation in the list.
Variant DocFunc::DStockReserveQ() {
  return HandleDefault("DStockReserveQ", [&](Variant& result) {
    if (!st_.ReserveList) return;
    const int32_t id = LongOf(st_.DocData->Field("ID"));
    if (st_.ReserveList->FindFirst("ID=" + Num(id), 0) == 0) result = st_.ReserveList->Field("ResQ");
  });
}

// A reservation sub-form shown for a row without sub-rows gets one sub-row per reservation of the
// list, when the user asked for it (DRStore "FillDRStockReserveRows"); series start at 0.
bool DocFunc::FillDRStockReserveRows() {
  return Handle("FillDRStockReserveRows", [&](bool& result) {
    result = true;
    if (!FlagOf(UserOption("DRStore", "FillDRStockReserveRows", Variant(int32_t{0})))) return;
    DataObject& subRows = *st_.DocData;
    if (LongOf(subRows.CallFunction("ActualRowCount", Variant(), 0)) != 0) return;
    if (!CrDRStockReserve() || !st_.ReserveList) return;
    Ref<DataObject> owner = ReserveOwnerRow();
    const bool series = owner && UCase(TrimmedOf(owner->Field("GRArticle.QuantityType"))) == "S";
    Ref<DataObject> list = st_.ReserveList;
    for (list->MoveFirst(); !list->IsEOF(); list->MoveNext()) {
      subRows.AddNew();
      subRows.SetField("IDDRStockReserve", list->Field("ID"));
      VDRStockReserve();
      if (series) subRows.SetField("Quantity", Variant(0.0));
    }
    subRows.MoveFirst();
    st_.Doc->RefreshBrowser("##Rebind");
  });
}

// ---------------------------------------------------------------------------------------------
// First in, first out
// ---------------------------------------------------------------------------------------------

// The free reservations of one article in one store for this document, in allocation order. The
// query is read forward as the lots are asked for: an allocation that is covered by the first
// lots leaves the free quantities of the later ones uncounted.
DocFunc::LotSource DocFunc::FreeLots(int32_t article, int32_t store) {
  const bool server = IsServerDialect(st_.Connect->DatabaseKind());
  const int32_t doc = LongOf(st_.HeaderOB->Field("ID"));
  Ref<DataObject> q = st_.Server->OpenQuery(
      FreeLotsSql(server, st_.StockReservePreReservation, "IDGRArticle = " + Num(article), store, doc, false),
      kQueryForward, "", "");
  Require(q);
  bool first = true;
  return [this, q, first](FreeLot& lot) mutable {
    if (!first) q->MoveNext();
    first = false;
    if (q->IsEOF()) return false;
    lot = {LongOf(q->Field("IDDRStockReserve")), QuantityRounded(DoubleOf(q->Field("DQ")))};
    return true;
  };
}

// What the sub-rows not marked deleted take from each reservation, added into `taken`.
void DocFunc::AddTakenLots(DataObject& subRows, KeyedCollection<double>& taken) {
  WalkRows(subRows, [&] {
    if (subRows.RowState(kRowMarkedDeleted)) return;
    const std::string key = Num(LongOf(subRows.Field("IDDRStockReserve")));
    const double q = DoubleOf(subRows.Field("Quantity"));
    if (double* held = taken.Find(key))
      *held += q;
    else
      taken.Add(q, key);
  });
}

// Allocates `need` over `lots` in their order, each lot giving what is free in it less what
// `taken` already holds; one new sub-row per lot used, made between the form's new-lot functions
// ("@WSeries"/"@VSeries" through the form, or this object's WSeries/VSeries). The sub-row keeps
// the lot's free quantity before it ("@StockReserveQ", "@OrigQ" 0) for the lot check. Returns
// what could not be allocated.
double DocFunc::AllocateLots(DataObject& subRows, const LotSource& lots, KeyedCollection<double>& taken, double need,
                             int32_t article, bool throughForm) {
  FreeLot lot;
  while (need > 0 && lots(lot)) {
    const std::string key = Num(lot.reservation);
    double* held = taken.Find(key);
    const double free = lot.free - (held ? *held : 0.0);
    if (free <= 0) continue;
    const double take = QuantityRounded(std::min(free, need));
    if (throughForm) st_.Doc->InvokeFunc("@WSeries"); else WSeries();
    subRows.AddNew();
    subRows.SetField("IDDRStockReserve", Variant(lot.reservation));
    subRows.SetField("Quantity", Variant(take));
    subRows.SetField("IDGRArticle", Variant(article));
    subRows.SetField("@StockReserveQ", Variant(free));
    subRows.SetField("@OrigQ", Variant(0.0));
    if (throughForm) st_.Doc->InvokeFunc("@VSeries"); else VSeries();
    if (held) *held += take; else taken.Add(take, key);
    need -= take;
  }
  return need;
}

// The rule:
//   1. Not inside another allocation (the handlers it runs may come back here).
//   2. The row's reservation sub-rows are all marked deleted: the row is allocated afresh.
//   3. Quantity 0 stops here. Otherwise the other rows of the document with the same article and
//      sender store say what they already take from each reservation.
//   4. The free reservations of the article in the sender store are allocated in order.
//   5. True when the whole quantity found reservations.
bool DocFunc::FillFIFODRStockReserveRel(double quantity) {
  if (st_.FillingLots) return true;
  st_.FillingLots = true;
  struct Lower {
    bool& flag;
    ~Lower() { flag = false; }
  } lower{st_.FillingLots};
  DataObject& rows = *st_.RowOB;
  if (st_.Doc->CheckCachedRows(st_.RowTable, kRelTable)) DeleteAll(Require(st_.Doc->CachedRows(st_.RowTable, kRelTable)));
  if (quantity == 0) return true;
  const int32_t article = LongOf(rows.Field(st_.ArticleField));
  const int32_t store = LongOf(rows.Field("IDSenderStore"));
  const Variant here = rows.Bookmark();
  KeyedCollection<double> taken;
  WalkRows(rows, [&] {
    if (rows.Bookmark() == here || rows.RowState(kRowMarkedDeleted)) return;
    if (LongOf(rows.Field(st_.ArticleField)) != article || LongOf(rows.Field("IDSenderStore")) != store) return;
    if (rows.RowState(kRowNotStored) && !st_.Doc->CheckCachedRows(st_.RowTable, kRelTable)) return;
    AddTakenLots(Require(st_.Doc->CachedRows(st_.RowTable, kRelTable)), taken);
  });
  Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, kRelTable);
  return AllocateLots(Require(subRows), FreeLots(article, store), taken, quantity, article, false) <= 0;
}

// ---------------------------------------------------------------------------------------------
// Add lots
// ---------------------------------------------------------------------------------------------

// The rule for "Add lots":
//   1. The view is refreshed; a document that already returns something to a lot (a negative
//      relation) gets no new lots: text 98.
//   2. The server lock of the kind (XALType "SDConsignmD", LockType 1) is taken; held by another
//      user: text 99, nothing changed.
//   3. Under the lock (released when the save has been posted, and on every way out):
//      AllocateDocumentLots, then the document is saved with its new lots.
bool DocFunc::Save_DRStockReserve() {
  return Handle("Save_DRStockReserve", [&](bool& result) {
    st_.Doc->CmdExecute("cmdRefreshView", Variant());
    const std::string doc = Num(LongOf(st_.HeaderOB->Field("ID")));
    if (!OpenQuery("SELECT TOP 1 A.ID FROM DRStockReserveRel A INNER JOIN DDStoreDRow B ON A.IDDDStoreDRow = B.ID "
                   "WHERE A.Quantity < 0 AND B.IDDoc = " + doc)->IsEOF()) {
      st_.Doc->MsgBox(GetUIString(98), kMbOK, "");
      return;
    }
    Ref<ParamList> lock = NewParams();
    lock->Set("XALType", Variant("SDConsignmD"));
    lock->Set("LockType", Variant(int32_t{1}));
    if (!CBool(st_.Connect->ServerCommand("Lock", lock))) {
      st_.Doc->MsgBox(GetUIString(99), kMbOK, "");
      return;
    }
    try {
      Status(GetUIString(100));
      AllocateDocumentLots();
      Status("");
      st_.Doc->CmdPost("cmdDataSave");
    } catch (...) {
      TryStep([&] { st_.Connect->ServerCommand("UnLock", lock); });
      throw;
    }
    st_.Connect->ServerCommand("UnLock", lock);
    result = true;
  });
}

// The rows that need lots are the rows not marked deleted of articles kept in lots or series with
// a sender store and a base quantity that their relation sub-rows do not cover yet. What the
// sub-rows of all rows already hold is counted against the reservations first; the free
// reservations of all those articles are read at once (on the file database once per store),
// then each such row is allocated in row order.
void DocFunc::AllocateDocumentLots() {
  struct Need {
    Variant bookmark;
    int32_t article, store;
    double quantity;
  };
  std::vector<Need> needs;
  std::vector<int32_t> stores, articles;
  KeyedCollection<double> taken;
  DataObject& rows = *st_.RowOB;
  WalkRows(rows, [&] {
    if (rows.RowState(kRowMarkedDeleted)) return;
    const bool cached = st_.Doc->CheckCachedRows(st_.RowTable, kRelTable);
    double held = 0;
    if (cached || !rows.RowState(kRowNotStored)) {
      Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, kRelTable);
      AddTakenLots(Require(subRows), taken);
      held = LiveQuantity(*subRows);
    }
    const int32_t article = LongOf(rows.Field(st_.ArticleField)), store = LongOf(rows.Field("IDSenderStore"));
    const double need = DoubleOf(rows.Field("BaseQuantity")) - held;
    if (store == 0 || article == 0 || need <= 0 || !KeptByLot(rows)) return;
    needs.push_back({rows.Bookmark(), article, store, need});
    if (std::find(stores.begin(), stores.end(), store) == stores.end()) stores.push_back(store);
    if (std::find(articles.begin(), articles.end(), article) == articles.end()) articles.push_back(article);
  });
  if (needs.empty()) return;
  std::string list;
  for (int32_t a : articles) list += (list.empty() ? "" : ",") + Num(a);
  const auto lots = FreeLotsOf("IDGRArticle IN (" + list + ")", stores);
  const Variant position = PositionOf(rows);
  for (const Need& n : needs) {
    rows.GoToBookmark(n.bookmark);
    auto it = lots.find({n.article, n.store});
    if (it == lots.end()) continue;
    Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, kRelTable);
    size_t next = 0;
    const std::vector<FreeLot>& free = it->second;
    const LotSource inOrder = [&](FreeLot& lot) {
      if (next == free.size()) return false;
      lot = free[next++];
      return true;
    };
    AllocateLots(Require(subRows), inOrder, taken, n.quantity, n.article, true);
  }
  RestorePosition(rows, position);
}

// The free reservations of several articles, by article and store, each list in allocation order.
std::map<std::pair<int32_t, int32_t>, std::vector<DocFunc::FreeLot>> DocFunc::FreeLotsOf(
    const std::string& articles, const std::vector<int32_t>& stores) {
  const bool server = IsServerDialect(st_.Connect->DatabaseKind());
  const int32_t doc = LongOf(st_.HeaderOB->Field("ID"));
  std::map<std::pair<int32_t, int32_t>, std::vector<FreeLot>> lots;
  auto read = [&](const std::string& sql) {
    const Ref<DataObject> q = OpenQuery(sql);
    for (; !q->IsEOF(); q->MoveNext())
      lots[{LongOf(q->Field("IDGRArticle")), LongOf(q->Field("IDDRStore"))}].push_back(
          {LongOf(q->Field("IDDRStockReserve")), QuantityRounded(DoubleOf(q->Field("DQ")))});
  };
  if (server) {
    read(FreeLotsSql(true, st_.StockReservePreReservation, articles, 0, doc, true));
  } else {
    for (int32_t store : stores) read(FreeLotsSql(false, st_.StockReservePreReservation, articles, store, doc, true));
  }
  return lots;
}

// ---------------------------------------------------------------------------------------------
// The row quantity from its lots
// ---------------------------------------------------------------------------------------------

// The lot or series of a row changed. Receipts and production make new lots (sub-rows of
// DRStockReserve), other documents take from lots (DRStockReserveRel). An order row counts the
// quantity of its sub-rows as shipped; a store row's quantity becomes the sum of its live lot rows
// (each given the row's article) and is taken again (VQuantity) without allocating it anew.
bool DocFunc::VSeries() {
  return Handle("VSeries", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    const bool makesLots = NameIn(st_.DocTable, {"PDReceiptD", "DDProduction"}) ||
                           (TextEquals(st_.DocTable, "DRStockReserve") && TextEquals(st_.RefType, "PDReceiptD"));
    const std::string table = makesLots ? "DRStockReserve" : kRelTable;
    Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, table);
    if (!subRows) {
      result = true;
      return;
    }
    if (TextEquals(st_.RowTable, "SDOrderRow")) {
      row.SetField("ShippedQuantity", Variant(LiveQuantity(*subRows)));
    } else if (st_.IsStoreRow) {
      const Variant article = row.Field(st_.ArticleField);
      WalkRows(*subRows, [&] {
        if (!subRows->RowState(kRowMarkedDeleted)) subRows->SetField("IDGRArticle", article);
      });
      row.SetField("Quantity", Variant(LiveQuantity(*subRows)));
      const bool was = st_.FillingLots;
      st_.FillingLots = true;
      VQuantity();
      st_.FillingLots = was;
    }
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// The lot check before saving
// ---------------------------------------------------------------------------------------------

// The rule (texts 60, 63, 67):
//   1. A reservation sub-row (not marked deleted) with a negative quantity: text 67, the check
//      fails; lots are returned only by their own documents.
//   2. What the rows (not marked deleted) take from each reservation in each sender store is
//      added up over the whole document and compared with what is free in it for this document
//      (the allocation's free quantity); each reservation that falls short is reported with text
//      63 (article, lot, store, required, free) and the check fails.
bool DocFunc::CheckDocumentLots() {
  Status(GetUIString(60));
  struct Use {
    int32_t article, store;
    KeyedCollection<double> taken;
    std::string articleCode, storeCode;
  };
  std::vector<Use> uses;
  bool ok = true;
  DataObject& rows = *st_.RowOB;
  WalkRows(rows, [&] {
    // A stored row's relations are free again for this document, so they count even when unopened.
    if (rows.RowState(kRowMarkedDeleted)) return;
    if (rows.RowState(kRowNotStored) && !st_.Doc->CheckCachedRows(st_.RowTable, st_.ReserveTable)) return;
    Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, st_.ReserveTable);
    DataObject& sub = Require(subRows);
    WalkRows(sub, [&] {
      if (!sub.RowState(kRowMarkedDeleted) && DoubleOf(sub.Field("Quantity")) < 0 && ok) {
        st_.Doc->MsgBox(GetUIString(67), kMbOK, "");
        ok = false;
      }
    });
    const int32_t store = LongOf(rows.Field("IDSenderStore")), article = LongOf(rows.Field(st_.ArticleField));
    if (store == 0 || !TextEquals(st_.ReserveTable, kRelTable)) return;
    auto it = std::find_if(uses.begin(), uses.end(), [&](const Use& u) { return u.article == article && u.store == store; });
    if (it == uses.end()) {
      uses.push_back({article, store, {}, TrimmedOf(rows.Field("GRArticle.Code")), TrimmedOf(rows.Field("SenderStore.Code"))});
      it = uses.end() - 1;
    }
    AddTakenLots(sub, it->taken);
  });
  for (Use& u : uses) {
    std::map<int32_t, double> lots;
    const LotSource next = FreeLots(u.article, u.store);
    for (FreeLot lot; next(lot);) lots[lot.reservation] = lot.free;
    for (const auto& entry : u.taken) {
      const int32_t id = CLng(Variant(*entry.key));
      const auto found = lots.find(id);
      const double free = found == lots.end() ? 0.0 : found->second;
      if (entry.value <= free) continue;
      const Ref<DataObject> lot = OpenQuery("SELECT SerialNo FROM DRStockReserve WHERE ID = " + Num(id));
      const std::string serial = lot->IsEOF() ? Num(id) : TrimmedOf(lot->Field("SerialNo"));
      st_.Doc->MsgBox(GetUIString(63, {Variant(u.articleCode), Variant(serial), Variant(u.storeCode), Variant(entry.value),
                                       Variant(free)}),
                      kMbOK, "");
      ok = false;
    }
  }
  return ok;
}

// Before a store row's quantity is edited: each of its reservation sub-rows that has no
// "@OrigQ" yet keeps its quantity as loaded, so that the lot check gives it back to its lot.
void DocFunc::KeepOrigQuantities() {
  if (st_.ReserveTable.empty() || !st_.Doc->CheckCachedRows(st_.RowTable, st_.ReserveTable)) return;
  Ref<DataObject> subRows = st_.Doc->CachedRows(st_.RowTable, st_.ReserveTable);
  DataObject& sub = Require(subRows);
  WalkRows(sub, [&] {
    if (IsBlank(sub.Field("@OrigQ"))) sub.SetField("@OrigQ", Variant(DoubleOf(sub.Field("Quantity"))));
  });
}

}  // namespace xal
