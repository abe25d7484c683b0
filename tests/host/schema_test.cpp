// The schema holds every header and row field the document logic reads or writes: each document
// kind of the catalogue, in both database kinds, stores and reads back every such field through
// a document session, and the linked fields and sub-rows the handlers read resolve.
#include <gtest/gtest.h>

#include "host/document_session.h"
#include "host_fixture.h"
#include "runtime/convert.h"

namespace xal::host {
namespace {

// Header fields of the document handlers (ids, flags and texts; the amounts the totals write).
const char* const kHeaderFields[] = {
    "IDGRDocType", "IDGRDocSeries", "IDGRCompany", "IDPartner", "IDOwner", "IDOwnerBAcc", "IDEREmployee",
    "IDXALUser", "IDDRStore", "IDSenderStore", "IDReceiverStore", "IDGRTax", "IDGRDepartment", "IDGRProject",
    "IDWorker", "IDGRArticle", "IDGRPriceList", "IDGRCompanyPriceCat", "IDGRTermPayment", "IDGRTermDelivery",
    "IDGRCompContPerson", "IDPartnerBAcc", "IDBRAccount", "IDPurchaseAccount", "IDDebtAccount", "IDGRCurrency",
    "IDDRIntrTermDelivery", "IDDRIntrTransport", "IDDRIntrCustomsProc", "IDPDInvoice", "IDPDOrder", "IDSDInvoice",
    "IDSDOrder", "IDGARegister1", "IDGARegister5", "IDGBRegister1", "IDGBRegister5", "DocNo", "IsApproximated",
    "IsCertified", "APInvoice", "DealState", "DocState", "RefType", "SourceDocNo", "ReferenceNo", "CompanyName",
    "CompanyAddr", "PartnerName", "PartnerAddr", "PriceList", "Country", "DeliveryLocation", "ExchangeRate",
    "ExchangeRateRef", "PriceCut", "PenaltyPercent", "TaxAmount", "TaxAmountBase", "TaxAmountRef", "TotalAmount",
    "TotalAmountBase", "TotalAmountRef", "ApproxDifference", "ApproxDifferenceBase", "ApproxDifferenceRef",
    "DocDate", "DealDate", "PromptDate", "DeliveryDate"};

// Row fields of the row handlers, on every document row table.
const char* const kRowFields[] = {
    "IDGRArticle", "IDGRUnit", "IDGRBarCode", "AltBarCode", "IDGRArticleCat", "IDDRStore", "IDGRTax",
    "IDGRPriceList", "IDGRCPriceList", "IDGRCompany", "IDGRDepartment", "IDGRProject", "IDWorker",
    "IDGARegister1", "IDGARegister5", "IDGBRegister1", "IDGBRegister5", "IDBRAccount", "OrderRowID",
    "ArticleType", "CompletionType", "Name", "Country", "Quantity", "BaseQuantity", "AltQuantity",
    "OrderedQuantity", "NetMass", "CNQuantity", "UnitPrice", "Price", "Amount", "AmountBase", "AmountRef", "Cost",
    "StatAmount", "TaxAmount", "TaxAmountBase", "TaxAmountRef", "PriceCut", "DeliveryDate", "SerialNo"};

// Rows of particular kinds: store rows, order rows, and both sides of capital-asset movements.
const char* const kStoreRowFields[] = {"IDSenderStore", "IDReceiverStore", "IDRealIncomeAccount"};
// Fields of the capital-asset row table only: receiver and sender pairs for article, store,
// department, project, worker and registers. StoreEveryField appends them to the common row fields
// when the row table is CADocRow.
const char* const kAssetRowFields[] = {
    "IDReceiverArticle", "IDSenderArticle", "IDReceiverStore", "IDSenderStore", "IDReceiverDepartment",
    "IDSenderDepartment", "IDReceiverProject", "IDSenderProject", "IDReceiverWorker", "IDSenderWorker",
    "IDReceiverGARegister1", "IDSenderGARegister5", "IDReceiverGBRegister3", "IDSenderGBRegister1"};

// A value of the field's own kind, different for every field.
Variant ValueFor(const std::string& field, int n) {
  // Field names that take a text value. They are matched first, by exact name, so the suffix and
  // prefix rules below never see them; for example "DealState" gets text even though no rule after
  // this loop would give it one.
  static const char* const texts[] = {"AltBarCode", "ArticleType", "CompletionType", "Name", "Country", "SerialNo",
                                      "DealState", "DocState", "RefType", "SourceDocNo", "ReferenceNo",
                                      "CompanyName", "CompanyAddr", "PartnerName", "PartnerAddr", "PriceList",
                                      "DeliveryLocation"};
  // For n = 7 a text field gets "t7", so a value read back from the wrong field shows a different
  // number.
  for (const char* t : texts)
    if (field == t) return Variant("t" + std::to_string(n));
  // Any remaining name containing "Date" gets a day serial, offset by n; for example "DocDate" at
  // n = 67 becomes Date(40067).
  if (field.find("Date") != std::string::npos) return Variant(Date(40000 + n));
  // Flags all get the same value, true, so for these fields only the kind of the value is checked,
  // not which field it came from.
  if (field.rfind("Is", 0) == 0 || field == "APInvoice") return Variant(true);
  // Id fields and DocNo get whole numbers; for example "IDGRDocType", the first header field at n
  // = 1, becomes 101. Any other field falls through to a fractional number such as 1.5, which
  // catches a column that would truncate it to a whole number.
  if (field.rfind("ID", 0) == 0 || field == "DocNo") return Variant(100 + n);
  return Variant(n + 0.5);
}

// Stores a document of `kind` with every handler field set, reopens it and reads them back.
void StoreEveryField(const Ref<HostConnection>& c, const std::string& kind, const std::string& rowTable) {
  // The fields every row table shares come first; the kind-specific fields are appended after
  // them, so their n values follow on from the common ones.
  std::vector<std::string> rowFields(std::begin(kRowFields), std::end(kRowFields));
  if (rowTable == "DDStoreDRow") rowFields.insert(rowFields.end(), std::begin(kStoreRowFields), std::end(kStoreRowFields));
  if (rowTable == "CADocRow") rowFields.insert(rowFields.end(), std::begin(kAssetRowFields), std::end(kAssetRowFields));
  // Only the sales-order row table gets ShippedQuantity on top of the common fields.
  if (rowTable == "SDOrderRow") rowFields.push_back("ShippedQuantity");
  // Opened without an id, so the session starts a new document of this kind.
  auto s = DocumentSession::Open(c, kind);
  // One counter runs through the header and then the row fields, so every field in the document
  // gets its own value. The read-back below must replay the same order to compute the same values.
  int n = 0;
  for (const char* f : kHeaderFields) s->Header()->SetField(f, ValueFor(f, ++n));
  // The row object needs a current row before SetField; AddNew gives it the one row the document
  // will hold.
  s->Rows()->AddNew();
  for (const std::string& f : rowFields) s->Rows()->SetField(f, ValueFor(f, ++n));
  // Save returns the new document's id. Reopening by that id shows what the database actually
  // kept, rather than what the session cached.
  const int32_t id = s->Save();
  // The first session is closed before the same document is opened again in a second session.
  s->Close();
  auto again = DocumentSession::Open(c, kind, id);
  // ASSERT rather than EXPECT: without exactly one row, the row field reads below would have
  // nothing to compare.
  ASSERT_EQ(again->Rows()->RowCount(), 1);
  // Reset so that ValueFor yields the same sequence it did when the fields were written.
  n = 0;
  for (const char* f : kHeaderFields) EXPECT_EQ(CStr(again->Header()->Field(f)), CStr(ValueFor(f, ++n))) << f;
  for (const std::string& f : rowFields) {
    // The counter advances before the skip, so the fields after DealState keep the numbers they
    // were written with.
    ++n;
    // On a store row, DealState reads back as the header's value, not the one set on the row, so
    // it is not compared here.
    if (f == "DealState" && rowTable == "DDStoreDRow") continue;  // a store row takes the header's
    EXPECT_EQ(CStr(again->Rows()->Field(f)), CStr(ValueFor(f, n))) << f;
  }
  // The document's DocName is not set among the fields above; the test expects it to read back as
  // the kind the session was opened with.
  EXPECT_EQ(again->Header()->Field("DocName"), Variant(kind));
  again->Close();
}

// The fixture gives each test its own database file and an open connection; the tests here open
// more connections to that same path.
class Schema : public testing::HostTest {};

TEST_F(Schema, EveryDocumentKindStoresEveryHandlerField) {
  // The same file is opened once for each database kind, so every document kind is checked under
  // both translations of its SQL.
  for (int32_t dbKind : {kDbFile, kDbServer}) {
    auto c = HostConnection::Open(path(), dbKind);
    // Document kinds are read from the catalogue table; only kinds with a row table are listed,
    // since StoreEveryField always adds a row.
    ResultSet kinds = c->db().Query("SELECT TableName, RowTable FROM XALTable WHERE isDocument <> 0 AND RowTable <> ''");
    // The catalogue must list exactly 26 such kinds; if it lists more or fewer, the test stops
    // here instead of checking a different set.
    ASSERT_EQ(kinds.rows.size(), 26u);
    for (auto& k : kinds.rows) {
      // The trace names the kind and the database kind, so a field failure inside StoreEveryField
      // shows which document it came from.
      SCOPED_TRACE(k[0].AsString() + " in database kind " + std::to_string(dbKind));
      StoreEveryField(c, k[0].AsString(), k[1].AsString());
    }
  }
}

// Server kind only. The rows below give every hop of each dotted path a target, and give the
// receipt row one reservation.
TEST_F(Schema, LinkedFieldsAndSubRowsTheHandlersRead) {
  auto c = HostConnection::Open(path(), kDbServer);
  // Store 100, used by the row and the reservation, comes from the fixture's own seed rows.
  c->db().ExecScript(
      "INSERT INTO GRUnit (ID, Code) VALUES (3, 'kg');"
      "INSERT INTO DRIntrCNCode (ID, Code, IDGRUnit) VALUES (8, '0901', 3);"
      "INSERT INTO GRCompany (ID, Code, Country, IDDRIntrTransport, DeliveryLocation) VALUES (20, 'SUP', 'LV', 4, 'Riga');"
      "INSERT INTO GRArticle (ID, Code, IDDRIntrCNCode, IDGRCompany) VALUES (1, 'A1', 8, 20);"
      "INSERT INTO EREmployee (ID, Name) VALUES (40, 'Mari');"
      "INSERT INTO GRDocType (ID, Code, XALType) VALUES (2, 'T', 'SDInvoice');"
      "INSERT INTO GDocument (ID, DocName, IDPartner, IDWorker, IDOwner) VALUES (7, 'PDReceiptD', 20, 40, 20);"
      "INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDReceiverStore) VALUES (70, 7, 1, 100);"
      "INSERT INTO DRStockReserve (ID, IDGRArticle, IDDDStoreDRow, IDDRStore, Quantity) VALUES (5, 1, 70, 100, 3);");
  // Opens the seeded document 7 by id, so Header and Rows read existing data instead of starting a
  // new document.
  auto s = DocumentSession::Open(c, "PDReceiptD", 7);
  // Each dotted path follows link fields from the object it starts on. For example, the first one
  // goes from row 70's IDGRArticle 1, to article 1's IDDRIntrCNCode 8, to code 8's IDGRUnit, which
  // is 3; and Owner follows IDOwner 20 to company code 'SUP'.
  struct Path { Ref<DataObject> on; const char* path; Variant expected; } paths[] = {
      {s->Rows(), "GRArticle.DRIntrCNCode.IDGRUnit", Variant(3)},
      {s->Rows(), "GRArticle.GRCompany.Country", Variant("LV")},
      {s->Header(), "Partner.IDDRIntrTransport", Variant(4)},
      {s->Header(), "Partner.DeliveryLocation", Variant("Riga")},
      {s->Header(), "Worker.Name", Variant("Mari")},
      {s->Header(), "Owner.Code", Variant("SUP")},
  };
  // The path is printed on failure, so a path that does not resolve is named.
  for (const Path& p : paths) EXPECT_EQ(p.on->Field(p.path), p.expected) << p.path;
  // The stored value is 'SDInvoice' but the literal is lower case. The match can only succeed if
  // this column compares without regard to case.
  EXPECT_EQ(c->db().Scalar("SELECT ID FROM GRDocType WHERE XALType = 'sdinvoice'"), Variant(2));
  // A receipt row's lots are its sub-rows; a relation carries the row's article.
  Ref<DataObject> lots = s->Proxy()->CachedRows("DDStoreDRow", "DRStockReserve");
  ASSERT_NE(lots, nullptr);
  // Exactly one lot, reservation 5. The SetField below would otherwise change some other row, or
  // fail.
  ASSERT_EQ(lots->RowCount(), 1);
  // Changed only in the cache; the check after Save shows that the proxy writes cached sub-rows
  // back.
  lots->SetField("IDDRStore", Variant(101));
  // The relation sub-rows of the same store row; the seed gives the row none, so a new one is
  // added.
  Ref<DataObject> rels = s->Proxy()->CachedRows("DDStoreDRow", "DRStockReserveRel");
  ASSERT_NE(rels, nullptr);
  rels->AddNew();
  rels->SetField("IDDRStockReserve", Variant(5));
  // The relation is given the store row's article, 1; the query after Save reads it back from
  // DRStockReserveRel.
  rels->SetField("IDGRArticle", Variant(1));
  rels->SetField("Quantity", Variant(3));
  // One Save writes the header, the rows and the cached sub-rows of both tables.
  s->Save();
  EXPECT_EQ(c->db().Scalar("SELECT IDDRStore FROM DRStockReserve WHERE ID = 5"), Variant(101));
  // The new relation is found through its link to store row 70, so this also shows that Save
  // filled in IDDDStoreDRow.
  EXPECT_EQ(c->db().Scalar("SELECT IDGRArticle FROM DRStockReserveRel WHERE IDDDStoreDRow = 70"), Variant(1));
  // Closed before the fixture's TearDown removes the file.
  s->Close();
}

}  // namespace
}  // namespace xal::host
