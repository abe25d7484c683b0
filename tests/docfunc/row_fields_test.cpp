// Article and row validations on the reference host: in-store bar codes by prefix (quantity and
// register key), codes that are not looked up, the article fill on header and row forms, stores
// carried into the components of each kind of set, and the stock check before a row is left.
#include <tuple>

#include "docfunc/docfunc_fixture.h"
#include "docfunc/values.h"
#include "host/data_object.h"

namespace xal::docfunc::testing {
namespace {

using Fields = FieldValues;

class RowFields : public DocFuncTest {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    conn->db().ExecScript(
        "INSERT INTO GRUnit (ID, Code) VALUES (1, 'pcs'), (2, 'kg');"
        "INSERT INTO DRStore (ID, Code, Name) VALUES (102, 'FAR', 'Far store'), (103, 'NEAR', 'Near store');"
        "UPDATE GRCompany SET Country = 'EE' WHERE ID = 10;"
        "UPDATE GRArticle SET IDGRUnit = 1, IDGRTax = 1, IDDRStore = 102, IDRealAccount = 601, IDExpenseAccount = 501,"
        " IDGRCompany = 10, NetMass = 0.5 WHERE ID = 1;"
        "UPDATE GRArticle SET IDGRUnit = 1, ArticleType = 'S', Cost = 2.5, IDExpenseAccount = 502 WHERE ID = 2;"
        "UPDATE GRArticle SET IDGRUnit = 1, CompletionTypeOut = 'C', CompletionTypeIn = 'D' WHERE ID = 3;"
        "INSERT INTO GRBarCode (ID, IDGRArticle, IDGRUnit, Code, ContentQuantity) VALUES"
        " (1, 1, 2, '2300001100000', 1), (2, 1, 0, '2400002200000', 2), (3, 1, 2, '2500003300000', 1),"
        " (4, 1, 2, '2700004000000', 1), (5, 2, 0, '2012345678901', 6), (6, 1, 0, '4740012000013', 24),"
        " (7, 2, 0, '20''TEST''00001', 3), (8, 1, 0, '2400002201507', 2);");
  }
  Variant Row(const char* name) { return session->Rows()->Field(name); }
  // A new document of `kind` with one row of `row`, on which `handler` runs.
  Variant RunOnRow(const char* handler, const char* kind, const Fields& row) {
    OpenWithRow(kind, row);
    return Handler(handler);
  }
};

TEST_F(RowFields, ScannedInStoreCodes) {
  // quantity: the row's afterwards (7 before)
  struct { const char* code; double quantity; int32_t article, barCode; } cases[] = {
      {"2300001112345", 1.234, 1, 1},   // thousandths; key 23000011 + zeros
      {"2400002201507", 3, 1, 2},       // 150 / 100 × content 2
      {"2500003300421", 4.2, 1, 3},
      {"2700004678903", 678.9, 1, 4},   // five digits from the 8th
      {"2012345678901", 6, 2, 5},       // no quantity in the digits: the content quantity
      {"2612345678901", 0, 0, 0},       // such a code not registered
      {"2300001112A45", 1.204, 1, 1},   // a misread digit counts as 0
      {"2399999912345", 1.234, 0, 0},   // weighed but not registered: quantity, no article
      {"20'TEST'00001", 3, 2, 7},       // a quote reaches the SQL doubled
      {"230000111234", 7, 0, 0},        // 12 characters: not looked up
      {"4740012000013", 7, 0, 0},       // not an in-store code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(RunOnRow("VAltBarCode", "SDInvoice", {{"AltBarCode", Variant(c.code)}, {"Quantity", Variant(7.0)},
                                                    {"IDGRArticle", Variant(0)}, {"IDGRBarCode", Variant(0)}}),
              Variant(true));
    ExpectFields(*session->Rows(), {{"Quantity", Variant(c.quantity)}, {"IDGRArticle", Variant(c.article)},
                                    {"IDGRBarCode", Variant(c.barCode)}});
    if (c.quantity != 7) { EXPECT_EQ(Row("BaseQuantity"), Variant(c.quantity)); }
    if (c.article == 0) { EXPECT_EQ(Row("Name"), Variant::Null()); }
  }
  // The code's own unit stays; a code without one leaves the article's.
  RunOnRow("VAltBarCode", "SDInvoice", {{"AltBarCode", Variant("2300001112345")}});
  ExpectFields(*session->Rows(), {{"IDGRUnit", Variant(2)}, {"Name", Variant("Apples")}});
  EXPECT_FALSE(State().UnitFromBarCode);
}

TEST_F(RowFields, BarCodeChosenFromTheRegister) {
  const std::tuple<int32_t, double, int32_t, int32_t> cases[] = {  // bar code, quantity, article, unit
      {8, 3, 1, 1},   // a stored "24" code: content 2 × 150 / 100
      {6, 24, 1, 1},  // an ordinary code: the content quantity; the article's unit
      {1, 1, 1, 2},   // a weighed key weighs 0: the article's first quantity, one piece
      {99, 0, 0, 0},  // no such entry: nothing filled
  };
  for (const auto& [barCode, quantity, article, unit] : cases) {
    SCOPED_TRACE(barCode);
    EXPECT_EQ(RunOnRow("VBarCode", "SDInvoice", {{"IDGRBarCode", Variant(barCode)}, {"IDGRArticle", Variant(0)},
                                                 {"IDGRUnit", Variant(0)}}), Variant(true));
    ExpectFields(*session->Rows(), {{"IDGRArticle", Variant(article)}, {"IDGRUnit", Variant(unit)},
                                    {"IDGRBarCode", Variant(barCode)}});  // kept, with a unit or without
    EXPECT_EQ(DoubleOf(Row("Quantity")), quantity);
  }
}

TEST_F(RowFields, ArticleFillsTheRowByKind) {
  SetOption("GDocument", "RoundingQuantity", Variant(-1));
  SetOption("Default_BRAccount", "GoodsInTransit", Variant(777));
  SetOption("DRStore", "UseCampaignStock", Variant(-1));
  conn->db().ExecScript(
      "INSERT INTO GDocument (ID, DocName, RefType, DocDate, DealState)"
      " VALUES (2000, 'PDReceiptD', 'PDReceiptD', 39000, '');"
      "INSERT INTO GRArtCompletion (IDGRArticle, IDDRStore) VALUES (3, 103);"
      "INSERT INTO DDStoreDRow (IDDoc, IDGRArticle, BaseQuantity, Quantity, IDReceiverStore, DocDate, DealState)"
      " VALUES (2000, 1, 4, 4, 100, 39000, '');");
  struct { const char* kind; int32_t article; bool fillAccounts; Fields expected; } cases[] = {
      {"SDInvoice", 1, true,
       {{"IDGRTax", Variant(1)}, {"ArticleType", Variant("G")}, {"Name", Variant("Apples")}, {"IDGRUnit", Variant(1)},
        {"Quantity", Variant(1.0)}, {"IDBRAccount", Variant(601)}, {"IDGRCompany", Variant(11)},
        {"IDDRStore", Variant(102)}, {"@IDDRStore", Variant(102)}, {"@IDDRStoreName", Variant("Far store")},
        {"Country", Variant("EE")}, {"NetMass", Variant(0.5)}, {"IDGRDepartment", Variant(4)}}},
      {"SDInvoice", 3, false, {{"CompletionType", Variant("C")}, {"IDBRAccount", Variant::Null()}}},
      {"PDInvoice", 3, false, {{"CompletionType", Variant("D")}}},
      {"PDInvoice", 2, true, {{"ArticleType", Variant("S")}, {"IDBRAccount", Variant(502)}}},
      {"PDInvoice", 1, true, {{"IDBRAccount", Variant(777)}}},
      // The customer's own store, with its balance kept for the stock checks.
      {"SDOrder", 1, false, {{"IDDRStore", Variant(100)}, {"@StockRes", Variant(4.0)}, {"@IDDRStore", Variant(100)}}},
      // A production counts the stock of the store the article's completion is made in; no tax.
      {"DDProduction", 3, false,
       {{"@IDDRStore", Variant(103)}, {"@StockRes", Variant(0.0)}, {"IDGRTax", Variant::Null()}}},
      {"SDInvoice", 42, true,  // no such article: nothing filled
       {{"Name", Variant::Null()}, {"IDGRUnit", Variant::Null()}, {"Quantity", Variant::Null()}}},
  };
  // Both database kinds: the balance is counted in the dialect of each.
  for (int32_t dbKind : {1, 2}) {
    if (dbKind == 2) conn = host::HostConnection::Open(path(), 2);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.article) + " kind " + std::to_string(dbKind));
      SetOption(c.kind, "FillBRAccount", Variant(c.fillAccounts ? -1 : 0));
      Open(c.kind);
      SetHeader({{"IDGRCompany", Variant(10)}, {"IDPartner", Variant(11)}, {"IDGRDepartment", Variant(4)}});
      AddRow({{"IDGRArticle", Variant(c.article)}});
      EXPECT_EQ(Handler("VArticle"), Variant(true));
      ExpectFields(*session->Rows(), c.expected);
    }
  }
}

TEST_F(RowFields, CategoryStartsTheRowOverAndTheTypeTakesTheCost) {
  EXPECT_EQ(RunOnRow("VArticleCat", "SDInvoice", {{"IDGRArticle", Variant(1)}, {"IDGRArticleCat", Variant(2)},
                                                  {"Quantity", Variant(3.0)}, {"Amount", M(9)}, {"Price", M(3)},
                                                  {"StatAmount", M(9)}}), Variant(true));
  ExpectFields(*session->Rows(), {{"IDGRArticle", Variant(0)}, {"Quantity", Variant(0.0)}, {"Amount", M(0)},
                                  {"Price", M(0)}, {"StatAmount", M(0)}, {"@OrigQ", Variant(0)}});
  // Cost rows: a service costs its fixed cost.
  EXPECT_EQ(RunOnRow("VArticleType", "PDReceiptD", {{"IDGRArticle", Variant(2)}, {"ArticleType", Variant("S")},
                                                    {"BaseQuantity", Variant(4.0)}}), Variant(true));
  EXPECT_EQ(Row("Cost"), M(10));
}

TEST_F(RowFields, ArticleOnARowForm) {
  SetOption("DRStore", "UseCampaignStock", Variant(-1));
  auto header = host::DocumentSession::Open(conn, "SDOrder");
  header->Header()->SetField("IDGRCompany", Variant(11));  // no store of its own
  header->Header()->SetField("IDPartner", Variant(10));    // the partner's then
  Ref<XALSBEproxy> doc = MakeRef<XALSBEproxy>();
  Ref<DataObject> row = conn->OpenRows("SELECT * FROM SDOrderRow WHERE ID = 0", "SDOrderRow", "SDOrderRow");
  row->AddNew();
  row->SetField("IDGRArticle", Variant(1));
  row->SetField("IDGRTax", Variant(3));
  doc->AddDataOB("DocData", row);
  doc->SetParent(header->Proxy());
  df = Wire(doc, row, conn->Server());
  EXPECT_EQ(Handler("VArticle"), Variant(true));
  // The row keeps its tax; the company and the look-up pseudo-fields are the header form's.
  ExpectFields(*row, {{"IDDRStore", Variant(100)}, {"@StockRes", Variant(0.0)}, {"IDGRTax", Variant(3)},
                   {"@IDGRPriceList", Variant()}, {"@IDDRStore", Variant()}, {"Name", Variant("Apples")}});
}

TEST_F(RowFields, HeaderStoreIntoSetsOfEachType) {
  SetOption("PDReceiptD", "AskRegister", Variant("AlwaysYes"));
  SetOption("DDProduction", "AskRegister", Variant("AlwaysYes"));
  // type "" an ordinary row; row, part: expected afterwards
  struct { const char *kind, *type; Fields row, part; } cases[] = {
      {"PDReceiptD", "", {{"IDReceiverStore", Variant(103)}, {"Cost", M(5)}}, {}},
      {"PDReceiptD", "C", {{"IDReceiverStore", Variant(102)}}, {{"IDReceiverStore", Variant(103)}}},
      {"PDReceiptD", "D", {}, {{"IDReceiverStore", Variant(103)}, {"IDSenderStore", Variant::Null()}}},
      {"PDReceiptD", "A", {}, {{"IDReceiverStore", Variant(103)}, {"Cost", M(5)}}},
      {"PDReceiptD", "R", {}, {{"IDReceiverStore", Variant(103)}}},
      {"PDReceiptD", "P", {{"Cost", M(10)}}, {{"IDSenderStore", Variant(103)}, {"IDReceiverStore", Variant::Null()}}},
      {"DDProduction", "P", {{"Cost", M(10)}}, {{"IDDRStore", Variant(103)}, {"IDSenderStore", Variant(101)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.type);
    Open(c.kind);
    SetHeader({{"IDDRStore", Variant(103)}, {"IDSenderStore", Variant(101)}});
    AddRow({{"IDGRArticle", Variant(2)}, {"BaseQuantity", Variant(2.0)}, {"CompletionType", Variant(c.type)},
            {"IDReceiverStore", Variant(102)}, {"@StockRes", Variant(9.0)}});
    Ref<DataObject> parts = session->Proxy()->CachedRows("DDStoreDRow", "Next");
    for (int i = 0; i < 2; ++i) {
      parts->AddNew();
      parts->SetField("IDGRArticle", Variant(2));
      parts->SetField("BaseQuantity", Variant(2.0));
    }
    Ref<DataObject> lots = session->Proxy()->CachedRows("DDStoreDRow", "DRStockReserve");
    lots->AddNew();
    EditCell("IDDRStore");
    EXPECT_EQ(Handler("VDRStore"), Variant(true));
    ExpectFields(*session->Rows(), c.row);
    EXPECT_EQ(Row("@StockRes"), Variant());
    ExpectFields(*parts, c.part);
    if (std::string(c.kind) == "PDReceiptD") { EXPECT_EQ(lots->Field("IDDRStore"), Variant(103)); }
  }
}

TEST_F(RowFields, RowStoreAndRegistersOfASet) {
  Open("PDReceiptD");
  AddRow({{"IDGRArticle", Variant(2)}, {"CompletionType", Variant("A")}, {"IDSenderStore", Variant(103)}});
  Ref<DataObject> parts = session->Proxy()->CachedRows("DDStoreDRow", "Next");
  parts->AddNew();
  parts->SetField("IDGRArticle", Variant(2));
  parts->SetField("BaseQuantity", Variant(3.0));
  EditCell("SenderStore.Code");
  EXPECT_EQ(Handler("VDRStoreRow"), Variant(true));
  ExpectFields(*session->Rows(), {{"IDSenderStore", Variant(0)}, {"Cost", M(7.5)}});
  ExpectFields(*parts, {{"IDSenderStore", Variant(103)}, {"Cost", M(7.5)}});
  session->Rows()->SetField("IDGARegister2", Variant(12));
  EditCell("GARegister2.Code");
  EXPECT_EQ(Handler("VRowRegisters"), Variant(true));
  EXPECT_EQ(parts->Field("IDGARegister2"), Variant(12));
}

TEST_F(RowFields, StockCheckBeforeTheRowIsLeft) {
  SetOption("SDConsignmD", "CheckStockReserve", Variant(-1));
  // status: the warning shown, if any
  struct { double quantity; Variant original; int32_t sender, receiver; bool result; std::string status; } cases[] = {
      {5, Variant(5.0), 100, 0, true, ""},  // what the row took when loaded is its own
      {6, Variant(5.0), 100, 0, false, "Warehouse 'MAIN' has item 'A1' on hand 5 pcs"},
      {6, Variant(), 100, 0, true, ""},     // neither loaded nor chosen: not checked
      {-1, Variant(0.0), 0, 101, false, "Receiving warehouse 'SIDE' has item 'A1' on hand 0 pcs"},
      {-1, Variant(-1.0), 0, 101, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quantity);
    EXPECT_EQ(RunOnRow("VDocRow", "SDConsignmD", {{"IDGRArticle", Variant(1)}, {"IDGRUnit", Variant(1)},
                                                  {"BaseQuantity", Variant(c.quantity)}, {"@OrigQ", c.original},
                                                  {"IDSenderStore", Variant(c.sender)}, {"IDReceiverStore", Variant(c.receiver)}}),
              Variant(c.result));
    EXPECT_NE(Transcript().find(c.status), std::string::npos) << Transcript();
    if (c.sender != 0 && !c.original.IsEmpty()) { EXPECT_EQ(Row("@StockRes"), Variant(0.0)); }  // kept for the next check
  }
}

}  // namespace
}  // namespace xal::docfunc::testing
