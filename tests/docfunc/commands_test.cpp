// Document commands on the reference host, in both database kinds: the client card with its expiry
// and quoted card numbers, the prepayment invoice print, archiving with and without the linked
// records and with selections that are no whole numbers, the unused records of a register, and
// the interest information of an invoice.
#include <cstdio>

#include "docfunc/docfunc_fixture.h"
#include "docfunc/values.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace xal::docfunc::testing {
namespace {

// What the host receives with the events the transcript shows only by name.
struct Received : XALSBEproxyEvents {
  void DoPrintReport(int32_t, const Variant& Selection, Variant&) override { selection = Selection; }
  void DoShowForm(const Variant&, const std::string&, const std::string&, bool, const Ref<DataObject>& DataOB,
                  const std::string&) override { shown = DataOB; }
  Variant selection;
  Ref<DataObject> shown;
};

class Commands : public DocFuncKindTest {
 protected:
  // A register form over `table` with a simulated user choosing `selected`; its DocFunc is `df`.
  Ref<DataObject> OpenRegister(const std::string& table, const std::vector<Variant>& selected) {
    proxy = MakeRef<XALSBEproxy>();
    user = host::SimulatedUser::Create();
    host::SimulatedUser::Attach(proxy->Events(), user);
    user->Policy().selectedBookmarks = selected;
    Ref<DataObject> view = conn->OpenRows("SELECT * FROM " + table + " ORDER BY ID", table, table);
    df = Wire(proxy, view, conn->Server());
    return view;
  }
  static std::vector<int32_t> Ids(DataObject& view) {
    std::vector<int32_t> ids;
    for (view.MoveFirst(); !view.IsEOF(); view.MoveNext()) ids.push_back(CLng(view.Field("ID")));
    return ids;
  }
  std::shared_ptr<Received> Receive() {
    auto received = std::make_shared<Received>();
    session->Proxy()->Events().Connect(received);
    return received;
  }
  Ref<XALSBEproxy> proxy;
  std::shared_ptr<host::SimulatedUser> user;
};

TEST_P(Commands, ClientCard) {
  const int y = Year(Today()) % 100, m = Month(Today());
  char now[16], next[16];  // room for any int the compiler cannot bound
  std::snprintf(now, sizeof now, "777=%02d%02d", y, m);
  std::snprintf(next, sizeof next, "778=%02d%02d", (m == 12 ? y + 1 : y) % 100, m % 12 + 1);
  Sql(std::string("INSERT INTO GRCompContPerson (ID, IDGRCompany, CardNo) VALUES (51, 10, '") + now + "'), (52, 10, '" +
      next + "'), (53, 11, 'O''Neil=01'), (54, 11, '888'), (56, 11, '999=AB12');");
  const char *kExpired = "Client card has expired", *kMissing = "Client card does not exist";
  struct { std::string card; int32_t person, company; const char* message; } cases[] = {  // 0: none chosen
      {now, 51, 10, kExpired},  // this month is no longer good
      {next, 52, 10, nullptr},
      {"O'Neil=01", 53, 11, nullptr},  // a quote in the number; "01" is no full date
      {"888", 54, 11, nullptr},        // no "=": never expired
      {"999=AB12", 56, 11, nullptr},   // letters where the date should be
      {"x' OR '1'='1", 0, 0, kMissing},
      {"  ", 0, 0, nullptr},  // blank: nothing asked of the database
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    Open("SDInvoice");
    session->SetInputBoxAnswer(true, Variant(SafeArray::Vector({Variant(GetUIString(4)), Variant(c.card)})));
    EXPECT_EQ(Handler("ClientCard"), Variant(c.person != 0));
    EXPECT_EQ(InStr(Transcript(), "MsgBox(\"" + std::string(c.message ? c.message : "Client card")) > 0, c.message != nullptr);
    EXPECT_EQ(LongOf(HeaderField("IDGRCompContPerson")), c.person);
    EXPECT_EQ(LongOf(HeaderField("IDGRCompany")), c.company);
  }
}

TEST_P(Commands, PrintPrepaymentInvoice) {
  Sql("INSERT INTO GDocument (ID, DocName, RefType, SourceDocNo, DocDate, TotalAmountBase, APInvoice) VALUES"
      " (1002, 'SDOrder', 'SDOrder', '', 39877, 0, 0), (1003, 'SDInvoice', 'SDInvoice', 'AP-1', 39878, 100, -1),"
      " (1004, 'SDInvoice', 'SDInvoice', 'F-2', 39879, 50, 0);"
      "INSERT INTO GDocRel (PrevDocName, IDPrevDoc, NextDocName, IDNextDoc) VALUES ('SDOrder', 1002, 'SDInvoice', 1003),"
      " ('SDOrder', 1002, 'SDInvoice', 1004);"
      "INSERT INTO GRReport (ID, Code, XALType) VALUES (61, 'APINV', 'SDInvoice'), (62, 'OTHER', 'SDInvoice'), (63, 'PD', 'PDInvoice');");
  SetOption("GRReport", "APSDInvoice", Variant("OTHER"));
  Open("SDOrder");  // a new order: no prepayment invoices follow it
  EXPECT_EQ(Handler("PrintAPInvoice"), Variant(false));
  EXPECT_EQ(Transcript(), "MsgBox(\"No prepayment invoices\",64)->1");
  Open("SDOrder");
  SetHeader({{"ID", Variant(1002)}});
  auto received = Receive();
  std::vector<std::string> offered;
  session->Policy().inputBox = [&](ParamList& p, const std::string&) {
    const Variant choices = p.Attribute(GetUIString(57), "SelectOnly");
    for (const Variant& v : choices.AsArray().Elements()) offered.push_back(CStr(v));
    EXPECT_EQ(p.Attribute(GetUIString(58), "DefaultValue"), Variant("OTHER"));
    return true;  // the preset choices: the first invoice, the last report used
  };
  EXPECT_EQ(Handler("PrintAPInvoice"), Variant(true));
  EXPECT_EQ(offered, (std::vector<std::string>{"AP-1  " + CStr(Variant(Date(39878))) + "  100.00"}));
  EXPECT_EQ(session->Proxy()->Values("ReportSource"), Variant("SDInvoice"));
  EXPECT_EQ(received->selection, Variant(1003));
  EXPECT_EQ(Transcript(), "InputBox(\"Print prepayment invoice\")->True; PrintReport(62)");
}

TEST_P(Commands, ArchiveRecords) {
  Sql("INSERT INTO ERPerson (ID) VALUES (1), (2), (3); INSERT INTO EREmployee (ID) VALUES (21), (22), (23);"
      "INSERT INTO WRPerson (ID, IDEREmployee) VALUES (1, 21), (2, 22), (3, 23);");
  const int32_t Y = kAnswerYes, N = kAnswerNo;
  // The selection's bookmarks are rows 1, 2, 3; archived: person "P", salary account "W", employee "E".
  struct { const char* table; std::vector<Variant> selected; std::vector<int32_t> answers; std::vector<std::string> archived; }
  cases[] = {
      {"ERPerson", {}, {Y, N}, {"P1"}},  // no selection: the current record
      {"ERPerson", {2, 3}, {Y, Y}, {"P2", "P3", "W2", "W3"}},
      {"WRPerson", {1}, {Y, Y}, {"W1", "E21"}},
      {"WRPerson", {3}, {Y, N}, {"W3"}},
      {"ERPerson", {2}, {N}, {}},
      // Only whole numbers are bookmarks: the rest is passed over, not turned into SQL.
      {"ERPerson", {Variant("2) OR (1=1"), Variant(1.5), Variant("2.0"), Variant::Null(), Variant("3")}, {Y, N}, {"P3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.selected.size()));
    Sql("UPDATE ERPerson SET Record_state = ''; UPDATE WRPerson SET Record_state = ''; UPDATE EREmployee SET Record_state = '';");
    OpenRegister(c.table, c.selected);
    for (int32_t a : c.answers) user->AddMsgBoxAnswer(a);
    const bool yes = c.answers.front() == Y;
    EXPECT_EQ(Handler("ArchiveRecords"), Variant(yes));
    std::vector<std::string> archived;
    for (const auto& row : conn->db().Query("SELECT 'P' || ID FROM ERPerson WHERE Record_state = 'A' UNION ALL SELECT 'W' || ID "
                                            "FROM WRPerson WHERE Record_state = 'A' UNION ALL SELECT 'E' || ID FROM EREmployee "
                                            "WHERE Record_state = 'A'").rows)
      archived.push_back(CStr(row[0]));
    EXPECT_EQ(archived, c.archived);
    EXPECT_EQ(InStr(user->TranscriptText(), "CmdExecute(\"cmdViewRefreshAll\"); StatusMsg(\"\")") > 0, yes);
  }
}

// Articles 1-5: 1 sold only in 2008, 2 moved in 2009, 3 never used, 4 an option's value, 5 on
// stock from 2008. Since 2009, 1 and 3 are unused.
TEST_P(Commands, FilterUnused) {
  Sql("INSERT INTO GRArticle (ID, Code) VALUES (4, 'OPT'), (5, 'STK');"
      "INSERT INTO GDocument (ID, DocName, RefType, DocDate) VALUES (1010, 'SDInvoice', 'SDInvoice', 39448),"
      " (1011, 'DDMovement', 'DDMovement', 39965); INSERT INTO SDInvoiceRow (IDDoc, IDGRArticle) VALUES (1010, 1);"
      "INSERT INTO DDStoreDRow (IDDoc, IDGRArticle, BaseQuantity, IDReceiverStore, DocDate) VALUES"
      " (1011, 2, 0, NULL, 0), (1010, 5, 4, 100, 39448);"
      "INSERT INTO XALOptionList (Category, Name, TableName, Type) VALUES ('SDInvoice', 'Article', 'GRArticle', 'ID');"
      "INSERT INTO XALUserOption (IDXALUser, Category, Name, OptValue) VALUES (1, 'SDInvoice', 'Article', '4');");
  struct { int year; std::vector<Variant> selected; std::vector<int32_t> unused; } cases[] = {
      {2009, {}, {1, 3}}, {2007, {}, {3}}, {2009, {1, 2}, {1}}};  // only the selected records examined
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    Ref<DataObject> view = OpenRegister("GRArticle", c.selected);
    user->SetInputBoxAnswer(true, Variant(SafeArray::Vector({Variant(GetUIString(46)), Variant(DateSerial(c.year, 1, 1))})));
    EXPECT_EQ(Handler("FilterUnused"), Variant(true));
    EXPECT_EQ(Ids(*view), c.unused);
    EXPECT_EQ(user->TranscriptText(), "InputBox(\"Last Used\")->True; StatusMsg(\"Setting filter...\"); SelBookmarks(); "
                                      "CmdExecute(\"cmdViewRefreshAll\"); StatusMsg(\"\")");
  }
}

TEST_P(Commands, InterestNoteShowsOnlyThatInvoicesPenalties) {
  Sql("INSERT INTO SDInvoiceRow (ID, IDDoc) VALUES (501, 1000), (502, 1000), (503, 1001);"
      "INSERT INTO SDInvoiceRowPenalty (ID, IDSDInvoiceRow) VALUES (1, 501), (2, 502), (3, 503), (4, 0);");
  for (std::string form : {"", "MyPenaltyForm"}) {
    SetOption("SDInvoice", "PenaltyInfoForm", Variant(form));
    Open("SDInvoice", 1000);
    auto received = Receive();
    EXPECT_EQ(Handler("InterestNoteInfo"), Variant(true));
    ASSERT_TRUE(received->shown);
    EXPECT_EQ(Ids(*received->shown), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Transcript(), "ShowForm(\"" + (form.empty() ? "XALViivisArveRead" : form) + "\",\"\")");
  }
}

XAL_BOTH_DB_KINDS(Commands);

}  // namespace
}  // namespace xal::docfunc::testing
