// Production cost: the produced articles (article type "P") of store documents priced from the
// price lists, each list also reaching the prices of the lists it follows through IDFirst (up to
// five levels, the nearest level winning), through a work table of the user's own.
#include <cmath>
#include <string>

#include "bridge/host_model.h"
#include "collections/ui_strings.h"
#include "docfunc/handler.h"
#include "docfunc/values.h"
#include "runtime/dates.h"
#include "runtime/format.h"
#include "runtime/collection.h"
#include "runtime/text.h"
#include "server/sql_utils.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

namespace {

constexpr int kLevels = 5;

// Every price-list row of every list, with the lists that reach it through IDFirst at levels 1 to
// 5: level 1 is the list holding the row; at level N the row's list (alias pl<N-1>, its dates
// go with it) is N-1 steps of IDFirst below the list pl.
std::string ChainUnion() {
  std::string u =
      "SELECT pr.id, pr.price, pr.idgrarticle, pl.id as idgrpricelist, pl.id as idsrcpricelist, 1 as plevel, "
      "pl.begindate, pl.enddate FROM grpricelistrel pr inner join grpricelist pl on pr.idgrpricelist = pl.id";
  for (int n = 2; n <= kLevels; ++n) {
    const std::string src = "pl" + std::to_string(n - 1);
    std::string from = "grpricelistrel pr inner join grpricelist " + src + " on pr.idgrpricelist=" + src + ".id";
    for (int k = n - 2; k >= 1; --k) {
      const std::string upper = "pl" + std::to_string(k), lower = "pl" + std::to_string(k + 1);
      from = "(" + from + ") inner join grpricelist " + upper + " on " + upper + ".idfirst=" + lower + ".id";
    }
    from = "(" + from + ") inner join grpricelist pl on pl.idfirst=pl1.id";
    u += " UNION ALL SELECT pr.id, pr.price, pr.idgrarticle, pl.id as idgrpricelist, " + src + ".id as idsrcpricelist, " +
         std::to_string(n) + " as plevel, " + src + ".begindate, " + src + ".enddate FROM " + from;
  }
  return u;
}

// The list's dates hold the document's date; an end date before 1900 (on the file database: a
// serial below 2) means open-ended.
std::string DateCondition(bool server, Date d) {
  if (server) {
    const std::string l = "{ d '" + std::to_string(Year(d)) + "-" + Format(Variant(Month(d)), "00") + "-" +
                          Format(Variant(Day(d)), "00") + "'} ";
    return " p5.BeginDate <= " + l + " AND (p5.EndDate >= " + l + " OR Year(p5.EndDate) < 1900)";
  }
  const std::string l = server::SQLDate(Variant(d));
  return " p5.BeginDate <= " + l + " AND (p5.EndDate >= " + l + " OR CLng(p5.EndDate) < 2)";
}

}  // namespace

// The command "Find production costs". A lone certified document is refused; the user is asked
// first; each selected document (the current one when none is selected) is priced, then the view
// is refreshed.
bool DocFunc::ComputeProductionCosts() {
  return Handle("ComputeProductionCosts", [&](bool& result) {
    Require(st_.Doc->DataObject("DDStoreDRow"));
    const ObjectRef selection = st_.Doc->SelBookmarks();
    auto* marks = dynamic_cast<Collection*>(selection.get());
    const int32_t selected = marks ? marks->items().Count() : 0;
    DataObject& docs = *st_.DocData;
    if (selected <= 1 && FlagOf(docs.Field("IsCertified"))) {
      st_.Doc->MsgBox(HostText("Err_ChangeCertifiedDoc"), kMbOK, "");
      return;
    }
    if (st_.Doc->MsgBox(GetUIString(91), kMbYesNo, "") != kAnswerYes) {
      result = true;
      return;
    }
    Status(GetUIString(92));
    if (selected == 0) {
      FillProductionCosts(docs);
    } else {
      for (const auto& entry : marks->items()) {
        docs.GoToBookmark(entry.value);
        FillProductionCosts(docs);
      }
    }
    Status("");
    st_.Doc->CmdExecute("cmdViewRefreshAll", Variant());
    result = true;
  });
}

// Prices one document through the work table "tmpProductionCost_<user>":
//   1. The work table is dropped (it is not there on first use: that failure is ignored), made
//      afresh, and filled with the cheapest level per article and list of the chain union, for
//      the produced articles of the document, by lists valid on its date (today when it has none).
//   2. The rows are priced (PriceProductionRows) and the host is told that the document changed
//      ("AfterUpdate" with "OnUpdateDoc" True and "NoCostUpdate" True: the costs were just set).
//   3. The work table is dropped also when a step failed, so none is left behind.
void DocFunc::FillProductionCosts(DataObject& document) {
  const std::string table = "tmpProductionCost_" + std::to_string(st_.UserID);
  const int32_t id = LongOf(document.Field("ID"));
  XALConnect& c = *st_.Connect;
  TryStep([&] { c.Execute("DROP TABLE " + table, 0); });
  try {
    c.Execute("CREATE TABLE " + table + " (ID LONG, IDGRPriceListRel LONG, Price CURRENCY, IDSrcPriceList LONG, "
              "IDGRArticle LONG, IDGRPriceList LONG)", 0);
    c.Execute("CREATE INDEX IDGRPriceList ON " + table + " (IDGRPriceList)", 0);
    Date d = DateOf(document.Field("DocDate"));
    if (d.serial == 0) d = Date(std::floor(Now().serial));
    const std::string u = ChainUnion();
    c.Execute("INSERT INTO " + table + "(ID, IDGRPriceListRel, Price, IDSrcPriceList, IDGRArticle, IDGRPriceList) "
              "SELECT p5u.id, p5u.id, p5u.price, p5u.idsrcpricelist, p5u.idgrarticle, p5u.idgrpricelist FROM (" + u +
              ") p5u INNER JOIN (select  min (p5.plevel) as plevel, p5.idgrarticle, p5.idgrpricelist from (" + u +
              ") p5 where " + DateCondition(IsServerDialect(c.DatabaseKind()), d) +
              " group by p5.idgrarticle, p5.idgrpricelist) p5l ON (p5u.plevel = p5l.plevel) AND (p5u.idgrarticle = "
              "p5l.idgrarticle) AND (p5u.idgrpricelist = p5l.idgrpricelist)\r\nWHERE p5u.idgrarticle in (select "
              "idgrarticle from ddstoredrow where articletype='P' and iddoc=" + std::to_string(id) + ")", 0);
    PriceProductionRows(id, table);
    Ref<ParamList> params = NewParams();
    params->Set("ID", Variant(id));
    params->Set("OnUpdateDoc", Variant(true));
    params->Set("NoCostUpdate", Variant(true));
    document.CallFunction("AfterUpdate", Variant(ObjectRef(params)), 0);
  } catch (...) {
    TryStep([&] { c.Execute("DROP TABLE " + table, 0); });
    throw;
  }
  c.Execute("DROP TABLE " + table, 0);
}

// A receipt's produced rows take their amount from the receipt's own list; other documents give
// the rows leaving a store the cost from that store's list, and a movement also the rows only
// entering a store the cost from that store's set list.
void DocFunc::PriceProductionRows(int32_t document, const std::string& table) {
  XALConnect& c = *st_.Connect;
  const std::string id = std::to_string(document);
  if (TextEquals(st_.DocTable, "PDReceiptD")) {
    const Ref<DataObject> receipt = OpenQuery("SELECT IDGRPriceList FROM PDReceiptD WHERE ID = " + id);
    const std::string list = std::to_string(receipt->IsEOF() ? 0 : LongOf(receipt->Field("IDGRPriceList")));
    c.Execute("UPDATE DDStoreDRow A INNER JOIN " + table + " P ON A.IDGRArticle = P.IDGRArticle SET A.Amount = "
              "Format(A.BaseQuantity * P.Price, '0.00'), A.AmountBase = 0, A.Cost = 0 WHERE A.ArticleType = 'P' AND "
              "A.IDDoc = " + id + " AND P.IDGRPriceList = " + list, 0);
    return;
  }
  struct Side {
    const char* rows;
    const char* list;
    const char* store;
  };
  const Side sender{"AND R.IDSenderStore Is Not Null", "D.IDGRPriceList", "AND R.IDSenderStore = D.ID"};
  const Side receiver{"AND R.IDReceiverStore Is Not Null AND R.IDSenderStore Is Null", "D.IDComplPriceList",
                      "AND R.IDReceiverStore = D.ID AND R.IDSenderStore Is Null"};
  auto price = [&](const Side& side) {
    c.Execute("UPDATE DDStoreDRow R SET R.Cost = 0 WHERE R.IDDoc = " + id + " AND R.ArticleType = 'P' " + side.rows, 0);
    c.Execute("UPDATE DDStoreDRow R, " + table + " P, DRStore D SET R.Cost = Format(R.BaseQuantity * P.Price, '0.00') "
              "WHERE R.IDDoc = " + id + " AND R.ArticleType = 'P' AND R.IDGRArticle = P.IDGRArticle AND P.IDGRPriceList = " +
              side.list + " " + side.store, 0);
  };
  price(sender);
  if (TextEquals(st_.RefType, "DDMovement")) price(receiver);
}

}  // namespace xal
