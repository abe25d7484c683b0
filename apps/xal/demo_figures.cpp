// The figures the day's steps print in columns: a document's rows and totals, stock of an article
// in a store with its cost, and the lots of an article. Each figure is kept together with the
// SELECT on the stored tables that must give it back when the day is over.
#include <vector>

#include "apps/xal/demo_day.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace xal::app::demo {

void PrintDocument(Day& day, Form& form, int32_t docID) {
  std::vector<std::vector<std::string>> rows;
  form.First();
  double sum = 0;
  int count = 0;
  do {
    if (form.Deleted()) continue;
    sum += CDbl(form.R("Amount"));
    ++count;
    rows.push_back({CStr(form.R("GRArticle.Code")), Fixed(form.R("Quantity"), 3), CStr(form.R("GRUnit.Code")),
                    Fixed(form.R("Price"), 4), Fixed(form.R("Amount"), 2), Fixed(form.R("GRTax.TaxPercent"), 0) + "%"});
  } while (form.Next());
  PrintTable(day.out,
             {{day.T("article", "artikkel"), 12, false},
              {day.T("quantity", "kogus"), 10, true},
              {day.T("unit", "üh"), 4, false},
              {day.T("unit price", "ühiku hind"), 10, true},
              {day.T("amount", "summa"), 10, true},
              {day.T("VAT", "KM"), 4, true}},
             rows);
  const std::string rowTable = CStr(GetProperty(form.Rows(), "TableName"));
  const std::string net = day.Keep("rows of document " + std::to_string(docID), sum, 2,
                                   "SELECT sum(Amount) FROM " + rowTable + " WHERE IDDoc = ?", {Variant(docID)});
  const std::string total = day.Keep("total of document " + std::to_string(docID), CDbl(form.H("TotalAmount")), 2,
                                     "SELECT TotalAmount FROM GDocument WHERE ID = ?", {Variant(docID)});
  day.out << "    " << day.T("rows ", "ridu ") << count << ", " << day.T("net ", "käibemaksuta ") << net << ", "
          << day.T("VAT ", "käibemaks ") << Fixed(Variant(CDbl(form.H("TotalAmount")) - sum), 2) << ", "
          << day.T("total ", "kokku ") << total << " " << CStr(form.H("GRCurrency.Code")) << "\n";
}

// The stock balance a store row would see is the receipts minus the issues of the stored store
// rows (pre-receipts and services aside); the check sums them again.
std::string StockLine(Day& day, int32_t article, int32_t store, const std::string& label) {
  ObjectRef sf = CreateObject("ServerFunctions");
  const Variant conn{ObjectRef(day.conn)};
  const double stock = CDbl(Call(sf, "CountStockBalance", {conn, Variant(article), Variant(store)}));
  const double cost = CDbl(Call(sf, "CountCost", {conn, Variant(article), Variant(store)}));
  const std::string code = CStr(day.Scalar("SELECT Code FROM GRArticle WHERE ID = ?", {Variant(article)}));
  const std::string what = code + " in store " + std::to_string(store) + " " + label;
  const std::string q = day.Keep(
      what, stock, 3,
      "SELECT coalesce(sum(CASE WHEN IDReceiverStore = ?2 THEN BaseQuantity ELSE 0 END) - "
      "sum(CASE WHEN IDSenderStore = ?2 THEN BaseQuantity ELSE 0 END), 0) FROM DDStoreDRow "
      "WHERE IDGRArticle = ?1 AND DealState <> 'P' AND ArticleType <> 'S' AND ?2 IN (IDReceiverStore, IDSenderStore)",
      {Variant(article), Variant(store)}, true);
  return Left(code, 12) + Right(q, 10) + "  " + day.T("at cost ", "omahind ") + Fixed(Variant(cost), 4);
}

void PrintLots(Day& day, int32_t article, int32_t store) {
  host::ResultSet lots = day.conn->db().Query(
      "SELECT R.ID, R.SerialNo FROM DRStockReserve R WHERE R.IDGRArticle = ? AND EXISTS (SELECT 1 FROM DRStockReserveRel X "
      "JOIN DDStoreDRow Y ON Y.ID = X.IDDDStoreDRow WHERE X.IDDRStockReserve = R.ID AND ? IN (Y.IDReceiverStore, "
      "Y.IDSenderStore)) ORDER BY R.DocDate, R.ID",
      {Variant(article), Variant(store)});
  std::vector<std::vector<std::string>> rows;
  for (const auto& r : lots.rows) {
    // What is left of a lot in the store, as the document logic reads it: its kept balance.
    const double left = CDbl(day.Scalar(
        "SELECT coalesce(sum(Quantity + RQuantity), 0) FROM DCurDRStockReserve WHERE IDDRStockReserve = ? AND IDDRStore = ?",
        {r[0], Variant(store)}));
    rows.push_back({r[1].AsString(),
                    day.Keep("lot " + r[1].AsString() + " in store " + std::to_string(store), left, 3,
                             "SELECT coalesce(sum(CASE WHEN Y.IDReceiverStore = ?2 THEN X.Quantity ELSE 0 END) - "
                             "sum(CASE WHEN Y.IDSenderStore = ?2 THEN X.Quantity ELSE 0 END), 0) FROM DRStockReserveRel X "
                             "JOIN DDStoreDRow Y ON Y.ID = X.IDDDStoreDRow WHERE X.IDDRStockReserve = ?1 AND Y.DealState <> 'P'",
                             {r[0], Variant(store)}, true)});
  }
  PrintTable(day.out, {{day.T("lot", "partii"), 12, false}, {day.T("left", "jääk"), 10, true}}, rows, "      ");
}

}  // namespace xal::app::demo
