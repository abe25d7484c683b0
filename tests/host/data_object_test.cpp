// The reference host's data objects, connection and server: dotted paths, pseudo-fields, row
// states, write-back, locks between connections, options by user, and SQL errors as run-time errors.
#include "host/data_object.h"

#include <gtest/gtest.h>

#include "error_of.h"

#include "host/host_error.h"
#include "host_fixture.h"
#include "runtime/convert.h"

namespace xal::host {
namespace {

using testing::HostTest;

using ::xal::test::ErrorOf;

// Adds nothing to HostTest; it only groups the tests below and gives each one HostTest's `conn` to
// work through.
class DataObjects : public HostTest {};

// Each dotted path follows a reference column of the current row to another table and reads a
// field there, and a path may chain several such links.
TEST_F(DataObjects, DottedPaths) {
  Ref<DataObject> doc = conn->Server()->OpenQuery("SDInvoice", 1, "ID = 1000", "");
  // ASSERT, not EXPECT: every Field call below needs a current row, and with no current row Field
  // gives Empty, so all the checks would fail with misleading messages.
  ASSERT_FALSE(doc->IsEOF());
  struct Row { const char* path; Variant expected; } rows[] = {
      {"GRCompany.Name", Variant("Acme Ltd")},
      {"grcompany.name", Variant("Acme Ltd")},          // any letter case
      {"Partner.Name", Variant("Beta OÜ")},             // alias through IDPartner
      {"GRCompany.GRCurrency.Code", Variant("EUR")},    // two links
      {"Partner.GRCurrency.Code", Variant("USD")},
      {"GRCompany.CreditLimit", Variant(Currency::FromInt(5000))},  // typed by the column
  };
  // The path goes into the failure message, because EXPECT_EQ alone would not say which row of the
  // table failed.
  for (const auto& r : rows) EXPECT_EQ(doc->Field(r.path), r.expected) << r.path;
  // Three links: a store's company's currency, read from a row of DDStoreDRow-like data.
  conn->db().ExecScript("INSERT INTO DDStoreDRow (ID, IDDoc, IDReceiverStore) VALUES (1, 1000, 100);");
  // The chains start from the inserted row's ids, IDDoc 1000 and IDReceiverStore 100, so the test
  // relies on that row being the one read first.
  Ref<DataObject> row = conn->Server()->OpenQuery("DDStoreDRow", 1, "", "");
  EXPECT_EQ(row->Field("ReceiverStore.GRCompany.GRCurrency.Code"), Variant("EUR"));
  // Doc leads through IDDoc to document 1000, whose DocNo reads back as 7.
  EXPECT_EQ(row->Field("Doc.DocNo"), Variant(7));
  // A link with no id (0 or NULL) or pointing nowhere gives Empty.
  EXPECT_TRUE(row->Field("SenderStore.Name").IsEmpty());  // NULL store
  doc->MoveNext();
  EXPECT_TRUE(doc->Field("GRCompany.Name").IsEmpty());    // IDGRCompany = 0
  // A fresh query is needed to read the changed row 1001. Its IDGRCompany of 999 is non-zero but
  // matches no GRCompany row, which is the third way a link gives Empty.
  conn->db().ExecScript("UPDATE GDocument SET IDGRCompany = 999 WHERE ID = 1001;");
  Ref<DataObject> again = conn->Server()->OpenQuery("SDInvoice", 1, "ID = 1001", "");
  EXPECT_TRUE(again->Field("GRCompany.Name").IsEmpty());  // no such row
  Ref<DataObject> first = conn->Server()->OpenQuery("SDInvoice", 1, "ID = 1000", "");
  // Unknown names behave unlike broken links. A missing last column, a missing plain field or a
  // missing link name each raise error 3265 instead of giving Empty.
  EXPECT_EQ(ErrorOf([&] { first->Field("Partner.NoSuchColumn"); }), 3265);
  EXPECT_EQ(ErrorOf([&] { again->Field("NoSuchField"); }), 3265);
  EXPECT_EQ(ErrorOf([&] { again->Field("NoSuchLink.Name"); }), 3265);
}

// The first read and the write both go through the same connection. If the linked value were kept
// after the first read, the second read would still show Acme Ltd.
TEST_F(DataObjects, LinkCacheDroppedOnWrite) {
  Ref<DataObject> doc = conn->Server()->OpenQuery("SDInvoice", 1, "ID = 1000", "");
  EXPECT_EQ(doc->Field("GRCompany.Name"), Variant("Acme Ltd"));
  conn->Execute("UPDATE GRCompany SET Name = 'Acme Group' WHERE ID = 10", 0);
  EXPECT_EQ(doc->Field("GRCompany.Name"), Variant("Acme Group"));
}

// Names that start with @ are not columns. A value stored under one belongs to the current row,
// keeps to that row across moves and bookmarks, and its name matches in any letter case.
TEST_F(DataObjects, PseudoFieldsSurviveMovesAndBookmarks) {
  Ref<DataObject> docs = conn->Server()->OpenQuery("SELECT * FROM GDocument ORDER BY ID", 1, "", "");
  docs->SetField("@UnitPrice", Variant(1.5));
  // The bookmark is taken on the first row, ID 1000, which holds 1.5.
  Variant mark = docs->Bookmark();
  docs->MoveNext();
  EXPECT_TRUE(docs->Field("@UnitPrice").IsEmpty());  // per row
  // This sets 2.5 on the second row under a lower-case name. Reading 1.5 back on the first row
  // shows that the second row's value did not overwrite the first row's.
  docs->SetField("@unitprice", Variant(2.5));
  docs->MoveFirst();
  EXPECT_EQ(docs->Field("@UNITPRICE"), Variant(1.5));
  docs->MoveNext();
  docs->GoToBookmark(mark);
  EXPECT_EQ(docs->Field("ID"), Variant(1000));
  EXPECT_EQ(docs->Field("@UnitPrice"), Variant(1.5));
  // Here 999 was never handed out as a bookmark, so GoToBookmark raises 3159 instead of moving.
  EXPECT_EQ(ErrorOf([&] { docs->GoToBookmark(Variant(999)); }), 3159);
}

TEST_F(DataObjects, NavigationAndFindFirst) {
  Ref<DataObject> docs = conn->Server()->OpenQuery("SELECT * FROM GDocument ORDER BY ID", 1, "", "");
  EXPECT_EQ(docs->RowCount(), 2);
  EXPECT_FALSE(docs->IsBOF());
  // FindFirst returns 0 on a match and moves to the matched row. The criteria mix AND with a #…#
  // date literal.
  EXPECT_EQ(docs->FindFirst("DocNo = 8 AND DocDate = #3/6/2009#", 0), 0);
  EXPECT_EQ(docs->Field("ID"), Variant(1001));
  // When nothing matches it returns 1 and leaves the current row where it was.
  EXPECT_EQ(docs->FindFirst("ID=5", 0), 1);   // not found: stays
  EXPECT_EQ(docs->Field("ID"), Variant(1001));
  // Row 1001 is the last of the two rows, so one MoveNext passes the end.
  docs->MoveNext();
  EXPECT_TRUE(docs->IsEOF());
  EXPECT_TRUE(docs->Field("ID").IsEmpty());    // no current row
}

// AddNew starts a row that carries kRowNotStored until UpdateRow writes it to the table.
TEST_F(DataObjects, RowStatesAndWriteBack) {
  Ref<DataObject> docs = conn->Server()->OpenDataObject("SDInvoice");
  docs->AddNew();
  EXPECT_TRUE(docs->RowState(kRowNotStored));
  // The text "42" is read back from the table as the integer 42.
  docs->SetField("DocNo", Variant("42"));  // converted to the column's type
  docs->SetField("DocDate", Variant("2009-03-05"));
  // 10/3 has no exact decimal form. The currency column keeps it as the raw value 33333, which is
  // 3.3333 to four places.
  docs->SetField("TotalAmount", Variant(10.0 / 3.0));
  docs->UpdateRow(false, false, false);
  EXPECT_FALSE(docs->RowState(kRowNotStored));
  // The ID is read after the store, so the query below can find the row just written.
  Variant id = docs->Field("ID");
  EXPECT_EQ(docs->Field("DocState"), Variant(""));  // default filled in by the table
  // Reading through conn->db() goes around the data object, so the checks see what actually
  // reached the table.
  ResultSet rs = conn->db().Query("SELECT DocName, DocNo, DocDate, TotalAmount FROM GDocument WHERE ID = ?", {id});
  ASSERT_EQ(rs.rows.size(), 1u);
  // DocName was never set. It holds SDInvoice because the row was added through the SDInvoice
  // object.
  EXPECT_EQ(rs.rows[0][0], Variant("SDInvoice"));  // a kind view stores its rows as that kind
  EXPECT_EQ(rs.rows[0][1], Variant(42));
  EXPECT_EQ(rs.rows[0][2], Variant(Date(39877)));
  EXPECT_EQ(rs.rows[0][3], Variant(Currency::FromRaw(33333)));

  // After MoveFirst the current row is the stored document 1000, so UpdateRow now changes an
  // existing row instead of inserting one.
  docs->MoveFirst();
  docs->SetField("PriceList", Variant("Retail"));
  docs->UpdateRow(false, false, false);
  EXPECT_EQ(conn->db().Scalar("SELECT PriceList FROM GDocument WHERE ID = 1000"), Variant("Retail"));

  docs->MoveFirst();
  // ActualRowCount is read both directly and by name through CallFunction, and both still give 2.
  // The row leaves the table only when Save runs.
  docs->Delete();  // marked only: the row stays until the save
  EXPECT_EQ(std::static_pointer_cast<HostDataObject>(docs)->ActualRowCount(), 2);
  EXPECT_EQ(docs->CallFunction("ActualRowCount", Variant(), 0), Variant(2));
  std::static_pointer_cast<HostDataObject>(docs)->Save();
  EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM GDocument WHERE ID = 1000"), Variant(0));
  EXPECT_EQ(docs->RowCount(), 2);
}

// An aggregate result has no table row behind it to write back, so UpdateRow raises 3027.
TEST_F(DataObjects, ReadOnlyQueriesAndBadInput) {
  Ref<DataObject> sums = conn->Server()->OpenQuery("SELECT Sum(TotalAmount) AS S FROM GDocument", 1, "", "");
  EXPECT_EQ(ErrorOf([&] { sums->UpdateRow(false, false, false); }), 3027);
  // Both a query on a missing table and an Execute naming a missing column come back as the
  // run-time error kErrSql.
  EXPECT_EQ(ErrorOf([&] { conn->Server()->OpenQuery("SELECT * FROM NoSuchTable", 1, "", ""); }), kErrSql);
  EXPECT_EQ(ErrorOf([&] { conn->Execute("UPDATE GDocument SET Nope = 1", 0); }), kErrSql);
  // Text with quotes passes through a literal intact.
  conn->Execute("UPDATE GRCompany SET Name = 'O''Brien & #1 \"x\"' WHERE ID = 10", 0);
  // The doubled single quote reads back as one quote. The &, # and double quotes pass through
  // unchanged.
  EXPECT_EQ(conn->db().Scalar("SELECT Name FROM GRCompany WHERE ID = 10"), Variant("O'Brien & #1 \"x\""));
}

// Values are stored per user number: true for user 0 and false for user 5. Section and key match
// in any letter case.
TEST_F(DataObjects, OptionsByUserWithDefaults) {
  conn->SetUserOption(0, "Costs", "RunningCost", Variant(true));
  conn->SetUserOption(5, "Costs", "RunningCost", Variant(false));
  // The stored false comes back as the text "0", not as a boolean.
  EXPECT_EQ(conn->UserOption(5, "costs", "runningcost", Variant("d")), Variant("0"));
  // User 6 has no value of its own and gets the caller's default, not user 0's value.
  EXPECT_EQ(conn->UserOption(6, "Costs", "RunningCost", Variant("d")), Variant("d"));  // no fallback to system
  // Setting returns the value stored for user 0: true reads back as "-1", which CBool turns into
  // true.
  EXPECT_EQ(conn->Setting("Costs", "RunningCost", Variant()), Variant("-1"));
  EXPECT_TRUE(CBool(conn->Setting("Costs", "RunningCost", Variant())));
  EXPECT_EQ(conn->Setting("Nope", "Nope", Variant(7)), Variant(7));
  // The stored date is read back through HostDate and must give the same day number.
  conn->SetSetting("DateFixed", "Store", Variant(Date(39877)));
  EXPECT_EQ(HostDate(conn->Setting("DateFixed", "Store", Variant())), Date(39877));
}

TEST_F(DataObjects, TransactionsRollBack) {
  ASSERT_TRUE(conn->BeginTransaction());
  conn->Execute("DELETE FROM GRCompany", 0);
  // After the rollback the deleted rows must all be back, so the count is the original 2.
  conn->RollbackTransaction();
  EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM GRCompany"), Variant(2));
}

TEST_F(DataObjects, RecordOperationMovesReferences) {
  Ref<DataObject> companies = conn->Server()->OpenQuery("GRCompany", 1, "ID = 11", "");
  // Operation 41 is run on company 11 with the argument 10. It is expected to return 1 and to
  // leave IDPartner of document 1000 at 10.
  EXPECT_EQ(companies->RecordOperation(41, Variant(10)), Variant(1));  // GDocument.IDPartner
  EXPECT_EQ(conn->db().Scalar("SELECT IDPartner FROM GDocument WHERE ID = 1000"), Variant(10));
  // The column name IDPartner does not spell the target table, yet the link still resolves it to
  // GRCompany.
  EXPECT_EQ(companies->CallFunction("LinkedTableName", Variant("IDPartner"), 0), Variant("GRCompany"));
}

TEST_F(DataObjects, CatalogueMessagesAndProperties) {
  Ref<ParamList> cat = conn->Server()->TableCatalogue();
  // The lookup uses the lower-case "sdinvoice", so catalogue keys match in any letter case. Each
  // entry is itself a ParamList, so it is cast and checked for null before use.
  auto inv = std::dynamic_pointer_cast<ParamList>(cat->Item("sdinvoice").AsObject());
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->Item("isDocument"), Variant(true));
  EXPECT_EQ(inv->Item("isRegister"), Variant(false));
  conn->db().ExecScript("INSERT INTO XALMessage VALUES ('Err_DocDateMissing', 2, 'Date missing', 'Kuupäev puudub');");
  // The third argument picks which of the row's two texts comes back, and the key matches in any
  // letter case.
  EXPECT_EQ(conn->Server()->Text("err_docdatemissing", 2, 4), "Kuupäev puudub");
  EXPECT_EQ(conn->Server()->Text("Err_DocDateMissing", 2, 3), "Date missing");
  conn->SetLanguage(4);
  // After SetLanguage(4), both the connection and its server report 4 through the property numbers
  // read here.
  EXPECT_EQ(conn->Property(8), Variant(4));
  EXPECT_EQ(conn->Server()->Property(5), Variant(4));
  Ref<DataObject> q = conn->Server()->OpenQuery("GRCompany", 1, "", "");
  EXPECT_EQ(q->Property(kPropTableName), Variant("GRCompany"));
}

}  // namespace
}  // namespace xal::host

namespace xal::host {
namespace {

// A separate fixture on HostTest for filter texts passed to OpenQuery.
class FilterLayer : public testing::HostTest {};

// A condition on a relation table such as GRArticleCatRel selects the queried table's rows linked
// through it. Text inside braces goes through as plain SQL.
TEST_F(FilterLayer, RelationConditionsAndRawBraces) {
  conn->db().ExecScript(
      "INSERT INTO GRArticle (ID, Code) VALUES (1, 'A'), (2, 'B'), (3, 'C');"
      "INSERT INTO GRArticleCatRel (IDGRArticle, IDGRArticleCat) VALUES (1, 7), (3, 7), (2, 8);"
      "INSERT INTO SDInvoiceRow (ID, IDDoc) VALUES (50, 1000), (51, 1001);"
      "INSERT INTO SDInvoiceRowPenalty (ID, IDSDInvoiceRow) VALUES (60, 50), (61, 51), (62, 50);");
  // The helper walks from MoveFirst to EOF and joins the IDs in query order with commas, for
  // example "1,3".
  auto ids = [](const Ref<DataObject>& d) {
    std::string s;
    for (d->MoveFirst(); !d->IsEOF(); d->MoveNext()) s += (s.empty() ? "" : ",") + CStr(d->Field("ID"));
    return s;
  };
  struct Row { const char* table; const char* filter; const char* expected; } rows[] = {
      {"GRArticle", "GRArticleCatRel.IDGRArticleCat = 7", "1,3"},   // a relation table names the rows
      {"GRArticle", "grarticlecatrel.IDGRArticleCat IN (8)", "2"},
      {"GRArticle", "GRArticle.Code = 'B'", "2"},                    // the table itself: as given
      {"SDInvoiceRowPenalty", "{IDSDInvoiceRow IN (SELECT ID FROM SDInvoiceRow WHERE IDDoc = 1000)}", "60,62"},
      {"GRArticle", "ID = 1 OR ID = 3", "1,3"},                      // a plain condition
      {"GRArticle", "Code > 'A' AND 1.5 > 1", "2,3"},                // a decimal point is no link
  };
  // Each filter opens its own query, and the filter goes into the failure message.
  for (const auto& r : rows)
    EXPECT_EQ(ids(conn->Server()->OpenQuery(r.table, 1, r.filter, "")), r.expected) << r.filter;
}

}  // namespace
}  // namespace xal::host
