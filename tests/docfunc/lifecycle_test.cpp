// Lifecycle handlers on the reference host: menu commands, a new and a copied document, the checks
// before saving, and the handler template: refreshes and totals deferred to the outermost handler
// and performed once in the fixed order, failures that end one step or one handler only, calls it
// cannot serve, and deep nesting.
#include <functional>
#include <stdexcept>
#include <tuple>

#include "docfunc/docfunc_fixture.h"
#include "host/data_object.h"
#include "runtime/binding.h"
#include "runtime/dates.h"
#include "server/forwarding_host.h"

namespace xal::docfunc::testing {
namespace {

class Lifecycle : public DocFuncTest {
 protected:
  // A company message on company 10 and on partner 11, read afresh.
  void Messages(const char* company, const char* partner = "") {
    conn->db().Exec("UPDATE GRCompany SET Message = CASE ID WHEN 10 THEN ? ELSE ? END", {Variant(company), Variant(partner)});
    conn->InvalidateLinks();
  }
};

TEST_F(Lifecycle, MenuCommandsPerKind) {
  const std::string kDiscounts = "AddMenuItem(\"Amount discount\",\"@ComputePercentAmount\"); "
                                 "AddMenuItem(\"Pricelist discount\",\"@ComputePercentPricelist\"); ";
  const std::string kCosts = "AddMenuItem(\"Find production costs\",\"@ComputeProductionCosts\")";
  const std::string kCard = "AddMenuItem(\"Client card\",\"@ClientCard\"); ";
  const std::pair<const char*, std::string> cases[] = {
      {"SDInvoice", kDiscounts + kCard + "AddMenuItem(\"Interest note info\",\"@InterestNoteInfo\")"},
      {"SDConsignmD", kDiscounts + kCosts + "; " + kCard + "AddMenuItem(\"Print prepayment invoice\",\"@PrintAPInvoice\"); "
                      "AddMenuItem(\"Add lots\",\"@Save_DRStockReserve\")"},
      {"DDMovement", kCosts}, {"VDBank", ""}};
  for (const auto& [docTable, transcript] : cases) {
    Open(docTable);
    EXPECT_EQ(Handler("Doc_Initialize"), Variant(true));
    EXPECT_EQ(Transcript(), transcript) << docTable;
  }
  // Without the right to run the kind's special functions there is no production-cost command.
  Sql("INSERT INTO XALRight (IDXALUser, Kind, ObjectName, Denied) VALUES (1, 'DOCUMENT', 'DDMovement', 4)");
  Open("DDMovement");
  Handler("Doc_Initialize");
  EXPECT_EQ(Transcript(), "");
}

TEST_F(Lifecycle, NewDocumentTakesTheUsersDefaults) {
  conn->SetUserOption(0, "Owner", "GRCompany", Variant(10));
  Sql("INSERT INTO GRBankAccount (ID, IDGRCompany, ShowInReport) VALUES (30, 10, -1), (31, 11, -1);");
  for (const auto& [key, value] : FieldValues{{"DealState", Variant("P")}, {"GRDocTypeP", Variant(3)},
                                              {"GRCompany", Variant(11)}, {"GRTax", Variant(2)},
                                              {"GARegister4", Variant(44)}, {"IsApproximated", Variant(-1)}})
    SetOption("CashSale", key, value);
  SetOption("SDInvoice", "GRCompany", Variant(99));  // the form's own section wins
  Open("SDInvoice");
  session->Proxy()->SetValues("OptionName", Variant("CashSale"));
  SetHeader({{"IDGRDepartment", Variant(5)}});  // already set: kept
  EXPECT_EQ(Handler("AddNewDocument"), Variant(true));
  ExpectFields(*session->Header(),
               {{"DealState", Variant("P")}, {"IDGRDocType", Variant(3)}, {"IDGRDocSeries", Variant(0)},
                {"IDGRCompany", Variant(11)}, {"IDOwner", Variant(10)},
                {"IDOwnerBAcc", Variant(30)},  // the owner's account shown in reports
                {"IDGRTax", Variant(2)}, {"IDGARegister4", Variant(44)}, {"IDGRDepartment", Variant(5)},
                {"IsApproximated", Variant(true)}, {"DocDate", Variant(Today())}, {"IDEREmployee", Variant(7)},
                {"IDXALUser", Variant(1)}});
  // The company is validated as if entered: it clears the status line and shows its panel.
  EXPECT_EQ(Transcript(), "StatusMsg(\"\"); StatusMsg(\"Missing doc. series\"); StatusMsg(\"\"); CmdPost(\"ShowGRCompanyInfo\"); "
                          "RefreshHeader(\"@\"); RefreshHeader(\"TotalAmount\"); RefreshHeader(\"\")");
  EXPECT_TRUE(State().NewDocument && !State().NewDocPending && State().CallDepth == 0);
  EXPECT_EQ(State().RowOB.get(), session->Rows());
}

TEST_F(Lifecycle, CopiedDocumentKeepsItsTypeButGetsANewNumberAndDates) {
  Open("SDInvoice");
  SetHeader({{"IDGRDocType", Variant(5)}, {"IDGRDocSeries", Variant(2)}, {"DealState", Variant("P")}, {"DocNo", Variant(17)},
             {"SourceDocNo", Variant("X-1")}, {"DocState", Variant("F")}, {"DocDate", Variant(Date(39000))},
             {"IDXALUser", Variant(9)}});
  EXPECT_EQ(Handler("AddNewDocument"), Variant(true));
  ExpectFields(*session->Header(),
               {{"IDGRDocType", Variant(5)}, {"IDGRDocSeries", Variant(2)}, {"DealState", Variant("P")},
                {"IDOwner", Variant::Null()},  // no defaults on a copy
                {"DocNo", Variant(0)}, {"SourceDocNo", Variant("")}, {"DocState", Variant("")},
                {"DocDate", Variant(Today())}, {"DealDate", Variant(Today())}, {"IDXALUser", Variant(1)}});
  EXPECT_EQ(Transcript(), "StatusMsg(\"\"); StatusMsg(\"\"); CmdPost(\"ShowGRCompanyInfo\"); RefreshHeader(\"\")");
  EXPECT_TRUE(State().NewDocument);
}

TEST_F(Lifecycle, ChecksBeforeSaving) {
  struct { const char *docTable, *company, *partner, *shown; } cases[] = {  // shown nullptr: saved
      {"SDInvoice", "@$Pay first", "", "Pay first"},
      {"SDOrder", "@$Pay first", "", nullptr},  // "@$" does not stop a sales order
      {"SDOrder", "@$$Blocked", "", "Blocked"},
      {"SDInvoice", "@$$", "", "$"},  // exactly "@$$": its last character
      {"SDInvoice", "@$", "", "@$"},  // exactly "@$": shown unchanged
      {"SDOrder", "@$", "", nullptr},
      {"SDInvoice", " Call us ", " @$$Partner stop", "Partner stop"},
      {"SDInvoice", "Call us", "", nullptr},
      {"PDInvoice", "@$$Blocked", "", nullptr},  // a kind without company messages
  };
  for (bool allowed : {false, true}) {  // pre-reservations need their option
    SetOption("DRStore", "CreatePreReservation", Variant(allowed ? -1 : 0));
    Open("SDConsignmD");
    SetHeader({{"DealState", Variant("p")}});
    EXPECT_EQ(Handler("Doc_Valid"), Variant(allowed));
    EXPECT_EQ(Transcript(), allowed ? "StatusMsg(\"\")" : "MsgBox(\"Pre-reservations not allowed\",0)->1");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.docTable) + " " + c.company);
    Messages(c.company, c.partner);
    Open(c.docTable);
    SetHeader({{"IDGRCompany", Variant(10)}, {"IDPartner", Variant(11)}});
    EXPECT_EQ(Handler("Doc_Valid"), Variant(c.shown == nullptr));
    EXPECT_EQ(Transcript(), c.shown ? "StatusMsg(\"\"); MsgBox(\"" + std::string(c.shown) + "\",64)->1" : "StatusMsg(\"\")");
  }
}

TEST_F(Lifecycle, EmptyRowsAreDroppedAndSetsNeedTheirParts) {
  Open("SDInvoice");
  AddRow({{"IDGRArticle", Variant(1)}});                                                              // empty: dropped
  AddRow({{"IDGRArticle", Variant(2)}, {"BaseQuantity", Variant(2.0)}});                              // kept
  AddRow({{"IDGRArticle", Variant(3)}, {"CompletionType", Variant("C")}, {"Amount", Variant(5)}});  // a set, no parts
  AddRow({{"IDGRArticle", Variant(1)}, {"AltQuantity", Variant(1.0)}});                               // kept
  EXPECT_EQ(Handler("VDocument"), Variant(false));
  EXPECT_EQ(Transcript(), "CachedRows(\"SDINVOICERow\",\"Next\"); MsgBox(\"Set rows are missing 'KIT'\",0)->1");
  auto rows = std::static_pointer_cast<host::HostDataObject>(session->Rows());
  EXPECT_EQ(rows->ActualRowCount(), 3);
  rows->MoveFirst();
  EXPECT_TRUE(rows->RowState(kRowMarkedDeleted));
}

// The duplicate question on the purchase side compares the supplier's document number, quoted as
// a text literal: a number with a quote neither fails nor matches another number. A stored
// document excludes itself from the duplicates, and its lock is released.
TEST_F(Lifecycle, DuplicateQuestion) {
  for (int32_t kind : {kDbFile, kDbServer}) {
    conn = host::HostConnection::Open(path(), kind);
    Sql("DELETE FROM GDocument WHERE DocName = 'PDInvoice';"
        "INSERT INTO GDocument (ID, DocName, RefType, IDGRCompany, DocDate, SourceDocNo) VALUES"
        " (2000, 'PDInvoice', 'PDInvoice', 10, 39877, 'O''Brien-1'), (2001, 'PDInvoice', 'PDInvoice', 10, 39877, 'O');");
    SetOption("PDInvoice", "AskDoc", Variant(-1));
    for (const auto& [number, asked] : {std::pair{"O'Brien-1", true}, {"O'Brien-2", false}, {"O' OR ''='", false}, {"O", true}}) {
      SCOPED_TRACE(std::to_string(kind) + " " + number);
      Open("PDInvoice");
      SetHeader({{"IDGRCompany", Variant(10)}, {"DocDate", Variant(Date(39877))}, {"SourceDocNo", Variant(number)}});
      session->AddMsgBoxAnswer(kAnswerNo);
      EXPECT_EQ(Handler("VDocument"), Variant(!asked));
      EXPECT_EQ(Transcript(), asked ? "MsgBox(\"Analogous document already exists. Overwrite?\",260)->7" : "");
    }
    SetOption("SDInvoice", "AskDoc", Variant(-1));
    Open("SDInvoice", 1000);
    Ref<ParamList> lock = conn->Server()->NewParamList();
    lock->Set("ID", Variant(1000));
    lock->Set("XALType", Variant("SDInvoice"));
    lock->Set("LockType", Variant(1));
    EXPECT_EQ(conn->ServerCommand("Lock", lock), Variant(true));
    EXPECT_EQ(Handler("VDocument"), Variant(true));
    EXPECT_EQ(Transcript(), "");
    EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM XALLock"), Variant(0));
  }
}

// The host's inventory computation "DPInventoryB", with the parameters the check hands it kept.
class InventoryConnection : public server::testing::ForwardingConnection {
 public:
  using ForwardingConnection::ForwardingConnection;
  Variant ServerCommand(const std::string& name, const Ref<ParamList>& p) override {
    if (name == "DPInventoryB") params = p;
    return ForwardingConnection::ServerCommand(name, p);
  }
  Ref<ParamList> params;
};

TEST_F(Lifecycle, OnHandCheckThroughTheInventoryComputation) {
  Sql("INSERT INTO GDocument (ID, DocName, RefType) VALUES (3000, 'PDReceiptD', 'PDReceiptD');"
      "INSERT INTO DDStoreDRow (IDDoc, IDGRArticle, BaseQuantity, IDReceiverStore, ArticleType) VALUES"
      " (3000, 1, 10, 100, 'G'), (3000, 2, 1, 100, 'G');");
  SetOption("SDConsignmD", "CheckStockReserve", Variant(-1));
  auto inventory = MakeRef<InventoryConnection>(conn);
  const std::string kChecking = "StatusMsg(\"\"); StatusMsg(\"Checking quantity on hand...\")";
  for (double apples : {8.0, 12.0}) {
    session = host::DocumentSession::Open(conn, "SDConsignmD");
    df = Wire(session->Proxy(), session->Header(), inventory->Server());
    // Two bolts but one a service, which takes nothing from the store.
    for (const auto& [article, quantity, type] : {std::tuple{1, apples, "G"}, {2, 1.0, "G"}, {2, 50.0, "S"}})
      AddRow({{"IDGRArticle", Variant(article)}, {"BaseQuantity", Variant(quantity)}, {"IDSenderStore", Variant(100)},
              {"ArticleType", Variant(type)}});
    SetRowOB(session->Rows());
    EXPECT_EQ(Handler("Doc_Valid"), Variant(apples < 10));
    EXPECT_EQ(Transcript(), apples < 10 ? kChecking
                                        : kChecking + "; MsgBox(\"Insufficient item 'A1' in warehouse 'MAIN'.\r\n"
                                                      "Required quantity 12 on hand 10\",0)->1");
    EXPECT_EQ(CStr(inventory->params->Item("GRArticleIDs")), "1,2");
    EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM DPInventoryB"), Variant(0));  // the computation is removed
  }
}

// ---------------------------------------------------------------------------------------------
// The handler template
// ---------------------------------------------------------------------------------------------

// Host events answered by the test: the status line and the header refresh.
struct Events : XALSBEproxyEvents {
  std::function<void(const std::string&)> status, header;
  void DoStatusMsg(const std::string& m) override { if (status) status(m); }
  void DoRefreshHeader(const std::string& m) override { if (header) header(m); }
};

// A sales invoice with two rows of 10 and 20 and a 20 % tax code.
class Template : public DocFuncTest {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    Sql("INSERT INTO GRTax (ID, Code, TaxPercent) VALUES (1, 'VAT20', 20);");
    Open("SDInvoice");
    AddRow({{"IDGRArticle", Variant(1)}, {"Amount", Variant(10)}, {"BaseQuantity", Variant(1.0)}});
    AddRow({{"IDGRArticle", Variant(2)}, {"Amount", Variant(20)}, {"BaseQuantity", Variant(1.0)}});
  }
  // Runs Doc_Valid with `inner` handlers called inside it, when it first clears the status line;
  // the transcript of the whole.
  std::string Nested(std::vector<std::string> inner) {
    auto events = std::make_shared<Events>();
    events->status = [this, inner, done = false](const std::string& m) mutable {
      if (m.empty() && !std::exchange(done, true))
        for (const std::string& n : inner) Handler(n);
    };
    if (failingScreen) events->header = [failed = false](const std::string&) mutable {
      if (!std::exchange(failed, true)) throw std::runtime_error("screen gone");  // on the first refresh only
    };
    session->Proxy()->Events().Connect(events);
    session->ClearTranscript();
    EXPECT_EQ(Handler("Doc_Valid"), Variant(true));
    EXPECT_EQ(State().CallDepth, 0);
    return Transcript();
  }
  bool failingScreen = false;
};

TEST_F(Template, NestedHandlersRefreshOnceInTheFixedOrder) {
  EXPECT_EQ(Nested({"VTaxAmount", "VUnit", "DoHeaderRefresh", "VTaxAmount", "DoHeaderRefresh"}),
            "StatusMsg(\"\"); RefreshHeader(\"\"); RefreshRow(); RefreshBrowser(\"SDINVOICERow.@\"); "
            "RefreshHeader(\"@\"); RefreshHeader(\"TotalAmount\")");
  EXPECT_EQ(HeaderField("@NetAmount"), Variant(Currency::FromInt(30)));
}

// A browser refresh takes the row refresh with it; rows to recompute are written back, all of
// them when the browser is refreshed too.
TEST_F(Template, BrowserRefreshCoversTheRowAndRowsAreWrittenBack) {
  SetHeader({{"IDGRTax", Variant(1)}});
  EXPECT_EQ(Nested({"VUnit", "VTax"}), "StatusMsg(\"\"); RefreshBrowser(\"\"); RefreshBrowser(\"SDINVOICERow.@\"); "
                                       "RefreshHeader(\"@\"); RefreshHeader(\"TotalAmount\")");
  EXPECT_EQ(conn->db().Scalar("SELECT count(*) FROM SDInvoiceRow WHERE IDGRTax = 1"), Variant(2));
  EXPECT_EQ(HeaderField("@TaxAmount"), Variant(Currency::FromInt(6)));
}

// The totals deferred to the leave step may run WhenDocument, a handler of its own, inside the
// leave step. It leaves its own level only, so the next handler is the outermost again.
TEST_F(Template, HandlerInsideTheDeferredWorkLeavesItsOwnLevel) {
  session->Save();  // stored rows: their amount before the edit counts
  SetRowOB(session->Rows());
  session->Rows()->MoveFirst();
  EXPECT_EQ(Handler("WAmount"), Variant(true));
  session->Rows()->SetField("Amount", Variant(15));
  session->ClearTranscript();
  EXPECT_EQ(Handler("VAmount"), Variant(true));
  EXPECT_EQ(Transcript(), "RefreshHeader(\"@\"); RefreshHeader(\"TotalAmount\")");
  EXPECT_EQ(HeaderField("@NetAmount"), Variant(Currency::FromInt(35)));
  EXPECT_EQ(State().CallDepth, 0);
  session->ClearTranscript();
  EXPECT_EQ(Handler("DoHeaderRefresh"), Variant(true));
  EXPECT_EQ(Transcript(), "RefreshHeader(\"\")");
}

// A failure inside the deferred work is reported under the outer handler's name and ends only
// that step: the row refresh after it still happens.
TEST_F(Template, FailingDeferredStepIsReportedAndTheRestRuns) {
  failingScreen = true;
  EXPECT_EQ(Nested({"DoHeaderRefresh", "VUnit"}),
            "StatusMsg(\"\"); RefreshHeader(\"\"); StatusMsg(\"Error in script 'Doc_Valid': (440) screen gone\"); RefreshRow()");
}

// Before Create, after Destroy, and on a header without a current row.
TEST_F(Lifecycle, CallsTheTemplateCannotServe) {
  session = host::DocumentSession::Open(conn, "SDInvoice");
  df = CreateObject("DocFunc");
  PutRef(df, "Doc", session->Proxy());
  PutRef(df, "DocData", session->Header());
  EXPECT_EQ(Handler("Doc_Valid"), Variant(true));  // reads the header only
  EXPECT_EQ(Handler("VDocument"), Variant(true));  // its result starts True; the error does not change it
  EXPECT_EQ(Transcript(), "StatusMsg(\"\"); StatusMsg(\"Error in script 'VDocument': (91) Object variable or With block "
                          "variable not set\")");
  EXPECT_EQ(Handler("DQuantity"), Variant());
  Call(df, "Create");
  Call(df, "Destroy");
  session->ClearTranscript();
  // Nothing bound and nothing to report to: each returns its result as it stood when it failed.
  for (const auto& [name, result] : {std::pair{"Doc_Initialize", false}, {"DelRow", false}, {"WhenDocument", false},
                                     {"Doc_Valid", true}, {"VDocument", true}, {"AddNewDocument", true}})
    EXPECT_EQ(Handler(name), Variant(result)) << name;
  EXPECT_EQ(Transcript(), "");
  EXPECT_EQ(State().CallDepth, 0);
  Open("SDInvoice");
  session->Header()->MoveNext();  // no current row
  EXPECT_EQ(Handler("AddNewDocument"), Variant(true));
  EXPECT_EQ(Transcript(), "StatusMsg(\"\"); StatusMsg(\"Error in script 'AddNewDocument': (3021) No current record.\")");
}

TEST_F(Lifecycle, MoreThanTenNestedHandlersKeepTheirRows) {
  Open("SDInvoice");
  for (int i = 0; i < 3; ++i) AddRow({{"Amount", Variant(i + 1)}});
  GoToRow(1);
  const Variant start = session->Rows()->Bookmark();
  // Doc_Valid re-entered from its own status message, 14 levels deep, each level on another row;
  // each level finds the rows where it put them when the nested call returns.
  auto events = std::make_shared<Events>();
  int depth = 0, misplaced = 0;
  events->status = [&](const std::string& m) {
    if (!m.empty() || depth >= 14) return;
    GoToRow(++depth % 3);
    const Variant mark = session->Rows()->Bookmark();
    Handler("Doc_Valid");
    misplaced += !(session->Rows()->Bookmark() == mark);
  };
  session->Proxy()->Events().Connect(events);
  EXPECT_EQ(Handler("Doc_Valid"), Variant(true));
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(session->Rows()->Bookmark(), start);
  EXPECT_EQ(State().CallDepth, 0);
  EXPECT_GE(State().RowMarks.size(), 16u);
}

// The optional test suite: takes the document and hands back another one.
class TestSuite : public Object {
 public:
  void RunTestScript(const ObjectRef&, Ref<XALSBEproxy>& doc) { seen = std::exchange(doc, replacement); }
  static inline Ref<XALSBEproxy> seen, replacement;
};

TEST_F(Lifecycle, TestSuiteWhenInstalled) {
  Open("SDInvoice");
  EXPECT_EQ(Handler("Doc_TestScript"), Variant(true));  // no suite: nothing happens
  EXPECT_EQ(GetProperty(df, "Doc"), Variant(ObjectRef(session->Proxy())));
  ClassBuilder<TestSuite>("ScriptTest.ScriptTestSuite").Creatable()
      .Method<&TestSuite::RunTestScript>("RunTestScript", {Param("DocFunc"), Param("Doc")});
  TestSuite::replacement = MakeRef<XALSBEproxy>();
  EXPECT_EQ(Handler("Doc_TestScript"), Variant(true));
  EXPECT_EQ(TestSuite::seen, session->Proxy());
  EXPECT_EQ(GetProperty(df, "Doc"), Variant(ObjectRef(TestSuite::replacement)));
  TestSuite::seen.reset();
  TestSuite::replacement.reset();
}

}  // namespace
}  // namespace xal::docfunc::testing
