// Lookup filters on the reference host, in both database kinds: each filter a Cr handler puts on
// the edited cell is run as the lookup's filter and must select the right rows; the address list
// treats addresses that differ in letter case or trailing blanks as one; the lot form of a row.
#include <algorithm>

#include "docfunc/docfunc_fixture.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace xal::docfunc::testing {
namespace {

class LookupFilters : public DocFuncKindTest {
 protected:
  void SetUp() override {
    DocFuncKindTest::SetUp();
    const std::string y2009 = std::to_string(DateSerial(2009, 1, 1).serial), e2009 = std::to_string(DateSerial(2009, 12, 31).serial);
    Sql("INSERT INTO GRDocSeries (ID, DocType) VALUES (1, 'SDExpenseD'), (2, 'DRStoreOut'), (3, 'SDInvoice');"
        "INSERT INTO GRDocType (ID, XALType) VALUES (1, 'SDInvoice'), (2, 'PDInvoice');"
        "INSERT INTO GRCompContPerson (ID, IDGRCompany, ShowInReport) VALUES (21, 10, -1), (22, 10, 0), (23, 11, 0), (24, 11, 0);"
        "INSERT INTO GRBankAccount (ID, IDGRCompany, ShowInReport) VALUES (31, 11, -1), (32, 11, 0), (33, 10, 0);"
        "INSERT INTO GRPriceList (ID, BeginDate, EndDate) VALUES (41, " + y2009 + ", " + e2009 + "), (42, 39448, 0),"
        " (43, 40179, 0), (44, 39448, 39813);"
        "INSERT INTO GRArticleCatRel (IDGRArticle, IDGRArticleCat) VALUES (1, 5), (3, 5), (2, 6);"
        "INSERT INTO GRUnit (ID, Code, Code_ENG, IDFirst) VALUES (1, 'tk', 'pcs', 0), (2, 'kst', 'box', 1),"
        " (3, 'alus', 'pallet', 2), (4, 'kg', 'kg', 0);"
        "UPDATE GRArticle SET IDGRUnit = ID WHERE ID < 3; UPDATE GRArticle SET QuantityType = 'B' WHERE ID = 2;"
        "UPDATE GRCompany SET LocationAddr = 'Main St 1  ', DeliveryAddr = 'main st 1', LegalAddr = ' ' WHERE ID = 10;"
        "INSERT INTO GRCompDeliveryAddr (IDGRCompany, DeliveryAddr) VALUES (10, 'Dock 5'), (10, '  '), (10, 'DOCK 5 ');");
  }
  // A document of `table` with `header` values and one row of `row` values, the cell `field`
  // (bound to `expr`) being edited.
  void OpenWith(const char* table, const FieldValues& header, const FieldValues& row, const char* field, const char* expr = "") {
    Open(table);
    SetHeader(header);
    AddRow(row);
    cell = EditCell(expr, field);
  }
  // The ids of `table` that the lookup with `filter` offers, in order.
  std::vector<int32_t> Offered(const std::string& table, const std::string& filter) {
    Ref<DataObject> q = conn->Server()->OpenQuery(table, kQueryReadOnly, filter, "ID");
    std::vector<int32_t> ids;
    for (q->MoveFirst(); !q->IsEOF(); q->MoveNext()) ids.push_back(CLng(q->Field("ID")));
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  ObjectRef cell;
};

TEST_P(LookupFilters, EachFilterSelectsTheRightRows) {
  const Variant date(DateSerial(2009, 3, 5));
  struct { const char *handler, *docTable; FieldValues header, row; const char *field, *lookup, *filter; std::vector<int32_t> ids; }
  cases[] = {
      {"CrDocSeries", "SDExpenseD", {}, {}, "", "GRDocSeries", "DocType In ('DRStoreOut', 'SDExpenseD')", {1, 2}},
      {"CrDocSeries", "SDInvoice", {}, {}, "", "GRDocSeries", "DocType = 'SDInvoice'", {3}},
      {"CrDocType", "PDInvoice", {}, {}, "", "GRDocType", "XALType = 'PDInvoice'", {2}},
      {"CrGRCompany", "SDInvoice", {{"IDGRCompany", 10}}, {}, "IDGRCompContPerson", "GRCompContPerson",
       "IDGRCompany = 10 AND ShowInReport <> 0", {21}},
      // All of company 11's contacts are hidden from reports: all are offered.
      {"CrGRCompany", "SDInvoice", {{"IDGRCompany", 11}}, {}, "IDGRCompContPerson", "GRCompContPerson", "IDGRCompany = 11", {23, 24}},
      {"CrGRCompany", "SDInvoice", {{"IDGRCompany", 10}}, {}, "IDGRBankAccount", "GRBankAccount", "IDGRCompany = 10", {33}},
      {"CrGRCompany", "SDInvoice", {{"IDGRCompany", 0}}, {}, "IDGRCompContPerson", "GRCompContPerson", "", {21, 22, 23, 24}},
      {"CrPartner", "SDInvoice", {{"IDPartner", 11}}, {}, "IDPartnerBAcc", "GRBankAccount", "IDGRCompany = 11 AND ShowInReport <> 0", {31}},
      {"CrPartner", "SDInvoice", {{"IDPartner", 10}}, {}, "IDPartnerBAcc", "GRBankAccount", "IDGRCompany = 10", {33}},
      {"CrDocPartner", "SDInvoice", {{"IDPartner", 11}}, {}, "", "GDocument", "IDPartner = 11", {1000}},
      {"CrPriceList", "SDInvoice", {{"DocDate", date}}, {}, "", "GRPriceList",
       "BeginDate <= #3/5/2009# AND (EndDate >= #3/5/2009# OR EndDate=#12/30/1899#)", {41, 42}},
      {"CrPriceList", "SDInvoice", {{"DocDate", Variant(Date(0.5))}}, {}, "", "GRPriceList", "", {41, 42, 43, 44}},  // a time, no day
      {"CrArticle", "SDInvoice", {}, {{"IDGRArticleCat", 5}}, "", "GRArticle", "GRArticleCatRel.IDGRArticleCat = 5", {1, 3}},
      {"CrArticle", "SDInvoice", {}, {{"IDGRArticleCat", 0}}, "", "GRArticle", "", {1, 2, 3}},
      {"CrUnits", "SDInvoice", {}, {{"IDGRArticle", 1}}, "", "GRUnit", "ID=1 Or IDFirst=1", {1, 2}},  // no first unit
      {"CrUnits", "SDInvoice", {}, {{"IDGRArticle", 2}}, "", "GRUnit", "ID In (2,1) Or IDFirst In (2,1)", {1, 2, 3}},
      {"CrUnits", "SDInvoice", {}, {{"IDGRArticle", 3}}, "", "GRUnit", "", {1, 2, 3, 4}},  // an article without a unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + c.filter);
    OpenWith(c.docTable, c.header, c.row, c.field);
    EXPECT_EQ(Handler(c.handler), Variant(true));
    const std::string filter = CStr(GetProperty(cell, "LinkFilter"));
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(Offered(c.lookup, filter), c.ids);
  }
}

// Addresses that differ only in letter case or trailing blanks are one; blank ones are none.
TEST_P(LookupFilters, AddressesOfTheCompanyOrThePartner) {
  struct { FieldValues header; const char* expr; std::vector<std::string> addresses; bool listed; } cases[] = {
      {{{"IDGRCompany", 10}, {"IDPartner", 11}}, "CompanyAddr", {"dock 5", "main st 1"}, true},
      {{{"IDGRCompany", 10}, {"IDPartner", 11}}, "PartnerAddr", {}, true},  // a partner without addresses
      {{{"IDGRCompany", 0}}, "CompanyAddr", {}, false},                     // no company: no list at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    OpenWith("SDInvoice", c.header, {}, "", c.expr);
    EXPECT_EQ(Handler("CrAddress"), Variant(true));
    const Variant items = session->Proxy()->ItemArray();
    ASSERT_EQ(items.IsArray(), c.listed);
    std::vector<std::string> got;
    for (const Variant& v : c.listed ? items.AsArray().Elements() : std::vector<Variant>()) got.push_back(LCase(CStr(v)));
    EXPECT_EQ(got, c.addresses);
  }
}

// The lot form gets the article's unit (not for articles counted by "B"); a purchase receipt
// opens it on the row's lots, and on the lots taken when the relation field is edited. WSeries
// and, on store rows, WQuantity prepare it the same way (WQuantity then keeps the lot rows'
// quantities as loaded).
TEST_P(LookupFilters, SeriesFormOfARow) {
  // unit nullptr: no unit handed over
  struct { const char *handler, *docTable; int32_t article; const char *field, *unit, *transcript; } cases[] = {
      {"CrSeries", "PDReceiptD", 1, "", "pcs", "CachedRows(\"DDStoreDRow\",\"DRStockReserve\")"},
      {"CrSeries", "PDReceiptD", 1, "IDDRStockReserveRel", "pcs",
       "CachedRows(\"DDStoreDRow\",\"DRStockReserve\"); CachedRows(\"DDStoreDRow\",\"DRStockReserveRel\")"},
      {"CrSeries", "SDConsignmD", 2, "", nullptr, ""},
      {"WSeries", "SDConsignmD", 1, "", "pcs", ""},
      {"WQuantity", "PDReceiptD", 1, "", "pcs",
       "OnNewRow(); CachedRows(\"DDStoreDRow\",\"DRStockReserve\"); "
       "CheckCachedRows(\"DDStoreDRow\",\"DRStockReserve\")->True; CachedRows(\"DDStoreDRow\",\"DRStockReserve\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + c.docTable + " " + c.field);
    OpenWith(c.docTable, {}, {{"IDGRArticle", c.article}}, c.field);
    session->ClearTranscript();
    EXPECT_EQ(Handler(c.handler), Variant(true));
    EXPECT_EQ(session->Proxy()->Values("Unit_Code_ENG"), c.unit ? Variant(c.unit) : Variant());
    EXPECT_EQ(Transcript(), c.transcript);
  }
}

XAL_BOTH_DB_KINDS(LookupFilters);

}  // namespace
}  // namespace xal::docfunc::testing
