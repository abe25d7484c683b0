// Document sessions: a new document saved with rows and component rows, a stored one reopened,
// events answered by the policy, and the transcript of a scripted session compared whole.
#include "host/document_session.h"

#include <gtest/gtest.h>

#include "host/host_error.h"
#include "host_fixture.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"
#include "runtime/error.h"

namespace xal::host {
namespace {

// Adds nothing to HostTest; each test works through its conn connection, and through path() when
// it needs a second connection to the same database.
class Sessions : public testing::HostTest {};

TEST_F(Sessions, NewStoreDocumentWithComponentRows) {
  // With no document id the session starts a new, unsaved DDMovement, and it names DDStoreDRow as
  // its row table.
  auto s = DocumentSession::Open(conn, "DDMovement");
  EXPECT_EQ(s->RowTable(), "DDStoreDRow");
  auto doc = s->Proxy();
  // DataObject with no name gives the header, the very object Header() returns, as the assertion
  // checks.
  Ref<DataObject> header = doc->DataObject();  // "DocData" is registered
  ASSERT_EQ(header, s->Header());
  // This value is compared again later, in the stored row and in the reopened header, so the test
  // checks a round trip of the date.
  header->SetField("DocDate", Variant(Date(39877)));
  header->SetField("DealState", Variant(""));
  Ref<DataObject> rows = doc->DataObject("DDStoreDRow");
  rows->AddNew();
  rows->SetField("IDGRArticle", Variant(1));
  rows->SetField("BaseQuantity", Variant(5));
  rows->SetField("IDReceiverStore", Variant(100));
  rows->SetField("CompletionType", Variant("C"));
  // The cache is keyed by row table and "Next" and holds the component rows under the current set
  // row; the second lookup must return the same object while the current row stays put.
  Ref<DataObject> parts = doc->CachedRows("DDStoreDRow", "Next");
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(doc->CheckCachedRows("DDStoreDRow", "Next"));
  EXPECT_EQ(doc->CachedRows("DDStoreDRow", "Next"), parts);  // the same cache while on this row
  parts->AddNew();
  parts->SetField("IDGRArticle", Variant(2));
  parts->SetField("BaseQuantity", Variant(10));
  parts->SetField("IDReceiverStore", Variant(100));
  // Save stores the header, the set row and its component row, and returns the new document id.
  int32_t id = s->Save();
  EXPECT_GT(id, 0);
  Database& db = conn->db();
  EXPECT_EQ(db.Scalar("SELECT DocName FROM GDocument WHERE ID = ?", {Variant(id)}), Variant("DDMovement"));
  // Ordering by ID puts the set row (article 1) at index 0 and the component row (article 2) at
  // index 1, which the indexed checks below rely on.
  ResultSet stored = db.Query("SELECT IDGRArticle, IDDoc, IDParentRow, DocDate FROM DDStoreDRow ORDER BY ID");
  ASSERT_EQ(stored.rows.size(), 2u);
  // The set row's generated ID is found through its article, so IDParentRow can be compared
  // without knowing the key in advance.
  const Variant parentID = db.Scalar("SELECT ID FROM DDStoreDRow WHERE IDGRArticle = 1");
  EXPECT_EQ(stored.rows[1][0], Variant(2));
  EXPECT_EQ(stored.rows[1][1], Variant(id));          // component rows belong to the document
  EXPECT_EQ(stored.rows[1][2], parentID);              // and to their set row
  EXPECT_EQ(stored.rows[0][3], Variant(Date(39877)));  // header date copied into the store row
  // The server-side balance followed the rows.
  EXPECT_EQ(db.Scalar("SELECT Quantity FROM DCurBalanceStore WHERE IDGRArticle = 2 AND IDDRStore = 100"), Variant(10.0));

  // Reopened: one top-level row, its component row under "Next".
  s->Close();
  // Reopening by id loads the stored document; only the set row counts as a top-level row, and its
  // component is reached through the cache.
  auto again = DocumentSession::Open(conn, "DDMovement", id);
  EXPECT_EQ(again->Rows()->RowCount(), 1);
  Ref<DataObject> reread = again->Proxy()->CachedRows("DDStoreDRow", "Next");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->RowCount(), 1);
  // The quantity comes back as a double (10.0) although it was set from an integer.
  EXPECT_EQ(reread->Field("BaseQuantity"), Variant(10.0));
  EXPECT_EQ(again->Header()->Owner()->Field("DocDate"), Variant(Date(39877)));  // the saved values
  EXPECT_EQ(again->Rows()->Owner(), again->Header());
}

TEST_F(Sessions, DeletingASetRowDeletesItsComponents) {
  auto s = DocumentSession::Open(conn, "DDMovement");
  Ref<DataObject> rows = s->Rows();
  rows->AddNew();
  rows->SetField("IDGRArticle", Variant(1));
  // The component row is added with no fields set; adding it through the cache of the current set
  // row is enough to store it.
  s->Proxy()->CachedRows("DDStoreDRow", "Next")->AddNew();
  int32_t id = s->Save();
  EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM DDStoreDRow"), Variant(2));
  auto again = DocumentSession::Open(conn, "DDMovement", id);
  // The result is discarded: the call loads the component rows before the set row is deleted, and
  // after the save both stored rows must be gone.
  again->Proxy()->CachedRows("DDStoreDRow", "Next");  // loaded into the cache
  again->Rows()->MoveFirst();
  again->Rows()->Delete();
  again->Save();
  EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM DDStoreDRow"), Variant(0));
}

// Two users on two connections each take the 3 units of lot L1; the second save is refused and
// rolled back, and leaves that form as it was: corrected, it is stored once, rows and lots alike.
TEST_F(Sessions, RefusedSaveLeavesTheFormUnsaved) {
  // Seeds lots L1 (3 units, id 501) and L2 (5 units, id 502) of article 1, each linked in full to
  // a stored row of document 1000; these two links are part of the count of four checked at the
  // end.
  conn->db().ExecScript(
      "INSERT INTO GRArticle (ID, Code) VALUES (1, 'A1');"
      "INSERT INTO DRStockReserve (ID, IDGRArticle, Quantity, SerialNo) VALUES (501, 1, 3, 'L1'), (502, 1, 5, 'L2');"
      "INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDReceiverStore, BaseQuantity, DealState) VALUES"
      " (9001, 1000, 1, 100, 3, ''), (9002, 1000, 1, 100, 5, '');"
      "INSERT INTO DRStockReserveRel (IDDRStockReserve, IDDDStoreDRow, Quantity) VALUES (501, 9001, 3), (502, 9002, 5);");
  conn->SetUserOption(1, "SDConsignmD", "CheckLotReserve", Variant(-1));
  auto other = HostConnection::Open(path(), 1);
  // Fills an unsaved consignment: one row of 3 units of article 1 from store 100, plus one lot
  // link taking 3 units from the given lot; the lot cache is requested with true here and with
  // false at the later lookup, which expects it to still exist.
  auto take = [](const Ref<HostConnection>& c, int32_t lot) {
    auto s = DocumentSession::Open(c, "SDConsignmD");
    s->Rows()->AddNew();
    s->Rows()->SetField("IDGRArticle", Variant(1));
    s->Rows()->SetField("IDSenderStore", Variant(100));
    s->Rows()->SetField("BaseQuantity", Variant(3.0));
    Ref<HostDataObject> lots = s->CachedRows("DDStoreDRow", "DRStockReserveRel", true);
    lots->AddNew();
    lots->SetField("IDDRStockReserve", Variant(lot));
    lots->SetField("Quantity", Variant(3.0));
    return s;
  };
  // Both forms are filled before either is saved, so the clash shows only when b saves.
  auto a = take(conn, 501), b = take(other, 501);
  a->Save();
  // a's save succeeds; b's save must throw kErrLotOverdrawn naming lot L1, and reaching
  // ADD_FAILURE means b was stored.
  try {
    b->Save();
    ADD_FAILURE() << "the second save was stored";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), kErrLotOverdrawn);
    EXPECT_NE(e.description().find("Lot 'L1'"), std::string::npos) << e.description();
  }
  // CLng turns each scalar into a plain integer for the comparisons.
  const auto count = [&](const char* sql) { return CLng(conn->db().Scalar(sql)); };
  EXPECT_EQ(count("SELECT count(*) FROM GDocument WHERE DocName = 'SDConsignmD'"), 1);
  // After the refusal, the header, the row and the lot link are all still marked not stored, and
  // the retry below must store the document exactly once.
  EXPECT_TRUE(b->Header()->RowState(kRowNotStored));
  EXPECT_TRUE(b->Rows()->RowState(kRowNotStored));
  Ref<HostDataObject> lots = b->CachedRows("DDStoreDRow", "DRStockReserveRel", false);
  ASSERT_NE(lots, nullptr);
  lots->MoveFirst();
  EXPECT_TRUE(lots->RowState(kRowNotStored));
  lots->SetField("IDDRStockReserve", Variant(502));  // the user takes the units from L2 instead
  const int32_t id = b->Save();
  // Two consignments in all, b's with one row; four links: the two seeded, a's and b's. Lot 502 at
  // store 100 is left with 2, that is 5 less the 3 that b took.
  EXPECT_EQ(count("SELECT count(*) FROM GDocument WHERE DocName = 'SDConsignmD'"), 2);
  EXPECT_EQ(CLng(conn->db().Scalar("SELECT count(*) FROM DDStoreDRow WHERE IDDoc = ?", {Variant(id)})), 1);
  EXPECT_EQ(count("SELECT count(*) FROM DRStockReserveRel"), 4);
  EXPECT_EQ(count("SELECT Quantity + RQuantity FROM DCurDRStockReserve WHERE IDDRStockReserve = 502 AND IDDRStore = 100"), 2);
}

TEST_F(Sessions, ScriptedTranscript) {
  auto s = DocumentSession::Open(conn, "SDInvoice", 1000);
  // The first MsgBox takes the queued 7, and later ones fall back to defaults: 6 for style 4, 1
  // for style 64. The key "rows" answers Settings("Rows"), while "Cols" is not set and returns its
  // default of 10.
  s->Policy().msgBoxAnswers = {7};
  s->Policy().settings["rows"] = Variant(3);
  ObjectRef doc = s->Proxy();
  EXPECT_EQ(Call(doc, "MsgBox", {Variant("Save changes?"), Variant(4)}), Variant(7));
  EXPECT_EQ(Call(doc, "MsgBox", {Variant("Again?"), Variant(4)}), Variant(6));   // then the default
  EXPECT_EQ(Call(doc, "MsgBox", {Variant("Done"), Variant(64)}), Variant(1));    // information: OK
  EXPECT_EQ(Call(doc, "Settings", {Variant("Rows"), Variant(10)}), Variant(3));
  EXPECT_EQ(Call(doc, "Settings", {Variant("Cols"), Variant(10)}), Variant(10));
  // Calls without a result still write lines; RefreshHeader with no argument is written with an
  // empty string.
  Call(doc, "StatusMsg", {Variant("")});
  Call(doc, "RefreshHeader");
  Call(doc, "CmdPost", {Variant("@Save")});
  // AddMenuItem answers with the function name prefixed by "@".
  EXPECT_EQ(Call(doc, "AddMenuItem", {Variant("Percent"), Variant("ComputePercentAmount")}),
            Variant("@ComputePercentAmount"));
  EXPECT_EQ(Call(doc, "DataObject", {Variant("Nope")}), Variant::Nothing());
  // Lines are joined with "; ", and "->result" appears only for calls that answer; Settings lines
  // leave out the default argument, and an unknown DataObject is logged as GetObject.
  EXPECT_EQ(s->TranscriptText(),
            "MsgBox(\"Save changes?\",4)->7; MsgBox(\"Again?\",4)->6; MsgBox(\"Done\",64)->1; "
            "Settings(\"Rows\")->3; Settings(\"Cols\")->10; StatusMsg(\"\"); "
            "RefreshHeader(\"\"); CmdPost(\"@Save\"); AddMenuItem(\"Percent\",\"ComputePercentAmount\"); "
            "GetObject(\"Nope\")->Nothing");
}

// Every event of the proxy through the session gives its line; the cache, settings and selection
// requests carry the name the script called.
TEST_F(Sessions, TranscriptLineOfEveryEvent) {
  auto s = DocumentSession::Open(conn, "SDInvoice", 1000);
  ObjectRef doc = s->Proxy();
  ObjectRef params = conn->Server()->NewParamList();
  // One entry per event: the member called on the proxy, its arguments, and the exact transcript
  // line expected, such as an empty middle argument dropped from SendReport and ExportReport, or
  // InputBox answering False with no policy set.
  struct Row {
    const char* member;
    std::vector<Variant> args;
    const char* line;  // "" when the event writes none
  } rows[] = {
      {"DataChanged", {}, "DataChanged()"},
      {"ReloadSheet", {Variant(5)}, "ReloadSheet(5)"},
      {"RefreshData", {Variant("a")}, "RefreshData(\"a\")"},
      {"RefreshBrowser", {Variant("b")}, "RefreshBrowser(\"b\")"},
      {"RefreshRow", {}, "RefreshRow()"},
      {"MsgBox", {Variant("Q"), Variant(4), Variant("T")}, "MsgBox(\"Q\",4,\"T\")->6"},
      {"InputBox", {Variant(params), Variant(1), Variant("Amount")}, "InputBox(\"Amount\")->False"},
      {"OnNewRow", {}, "OnNewRow()"},
      {"AddCmdTarget", {Variant("Cmd"), Variant("Fn")}, "AddCmdTarget(\"Cmd\",\"Fn\")"},
      {"CmdExecute", {Variant("@X"), Variant(2.5)}, "CmdExecute(\"@X\",2.5)"},
      {"CmdExecute", {Variant("@Y")}, "CmdExecute(\"@Y\")"},
      {"InvokeFunc", {Variant("F")}, "InvokeFunc(\"F\")"},
      {"ShowForm", {Variant(12), Variant("a=1")}, "ShowForm(12,\"a=1\")"},
      {"DataObject", {Variant("Rows")}, "GetObject(\"Rows\")"},
      {"XALExecuteCB", {Variant::Nothing(), Variant("Fn")}, "XALExecuteCB(\"Fn\")"},
      {"ReloadLayout", {Variant(1), Variant("Area")}, "ReloadLayout(\"Area\")"},
      {"PrintReport", {Variant(3)}, "PrintReport(3)"},
      {"SendReport", {Variant(3), Variant(), Variant("a@b")}, "SendReport(3,\"a@b\")"},
      {"Properties", {Variant("P")}, "Properties(\"P\")"},
      {"SendMail", {Variant(params)}, "SendMail()"},
      {"ExportReport", {Variant(3), Variant(), Variant("f.pdf")}, "ExportReport(3,\"f.pdf\")"},
      {"CachedRows", {Variant("SDInvoiceRow"), Variant("Next")}, "CachedRows(\"SDInvoiceRow\",\"Next\")->Nothing"},
      {"CheckCachedRows", {Variant("SDInvoiceRow"), Variant("Next")}, "CheckCachedRows(\"SDInvoiceRow\",\"Next\")->False"},
      {"FreeCachedRows", {Variant("SDInvoiceRow"), Variant("Next")}, "FreeCachedRows(\"SDInvoiceRow\",\"Next\")"},
      {"Settings", {Variant("k")}, "Settings(\"k\")->"},
      {"SelBookmarks", {}, "SelBookmarks()"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.member);
    // Clearing before each call makes every expectation see only that one event's line, and the
    // trace names the member when a check fails.
    s->ClearTranscript();
    Call(doc, r.member, r.args);
    EXPECT_EQ(s->TranscriptText(), r.line);
  }
}

TEST_F(Sessions, InputBoxPolicyFillsTheList) {
  auto s = DocumentSession::Open(conn, "SDInvoice");
  // The policy stands in for the dialog: it gets the list and the prompt, fills the list, and its
  // return value becomes InputBox's answer.
  s->Policy().inputBox = [](ParamList& p, const std::string&) {
    p.Set("Percent", Variant(10));
    return true;
  };
  Ref<ParamList> params = conn->Server()->NewParamList();
  params->Set("Percent", Variant(0));
  EXPECT_TRUE(s->Proxy()->InputBox(params, 1, "Amount discount"));
  // "percent" finds the entry set as "Percent", so item names match regardless of case.
  EXPECT_EQ(params->Item("percent"), Variant(10));
}

TEST_F(Sessions, UnknownKindsAndDocuments) {
  // GRArticle is not a document kind, and 424242 is not a stored SDInvoice; both opens throw
  // VbError.
  EXPECT_THROW(DocumentSession::Open(conn, "GRArticle"), VbError);
  EXPECT_THROW(DocumentSession::Open(conn, "SDInvoice", 424242), VbError);
}

}  // namespace
}  // namespace xal::host
