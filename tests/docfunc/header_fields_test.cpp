// Header field validations on the reference host: dates against the closed periods, the reference
// number's check digit, registers carried into rows (sets and the capital-asset twin fields), the
// company and partner fills with their questions, the batch-invoice guard and the credit limit.
#include <tuple>

#include "docfunc/docfunc_fixture.h"
#include "host/data_object.h"
#include "runtime/dates.h"

namespace xal::docfunc::testing {
namespace {

class HeaderFields : public DocFuncTest {
 protected:
  Variant Scalar(const std::string& sql) { return conn->db().Scalar(sql, {}); }
  // Opens `docTable` (`id`), sets `header`, queues `answer` (0: none) and runs `handler`.
  Variant Validate(const char* handler, const char* docTable, const FieldValues& header, int32_t answer = 0, int32_t id = 0) {
    Open(docTable, id);
    SetHeader(header);
    if (answer) session->AddMsgBoxAnswer(answer);
    return Handler(handler);
  }
};

TEST_F(HeaderFields, DatesAgainstClosedPeriodsAndTheLimit) {
  const double today = Today().serial;
  const std::string kAsk = "MsgBox(\"Document date outside allowed date range. Do you want to proceed?\",4)->";
  const std::string kOk = "StatusMsg(\"\"); RefreshHeader(\"\")";
  // answer 0: no question expected
  struct { const char* handler; double date, closedUpTo, promptDate; int32_t answer; bool result; std::string transcript; }
  cases[] = {
      {"VDocDate", 39877, 39877, 0, 0, true, kOk},  // the closing day itself
      {"VDocDate", 39876, 39877, 0, 0, false, "StatusMsg(\"Err_DocInClosedPeriod\")"},
      {"VDocDate", 39876, 0, 0, 0, true, kOk},  // 0: nothing closed
      {"VDocDate", 0, 0, 0, 0, false, "StatusMsg(\"Err_DocDateMissing\")"},
      {"VDocDate", today + 1, 0, 0, 7, false, kAsk + "7"},
      {"VDocDate", -3, 0, 0, 6, true, kAsk + "6; " + kOk},  // before 1900
      {"VDocDate", 39880, 0, 39870, 0, false, "StatusMsg(\"Due date earlier than document date\")"},
      {"VDealDate", 39876, 39877, 0, 0, false, "StatusMsg(\"Err_DealDateOutOfRange\")"},
      {"VDealDate", 39877.75, 39877, 0, 0, true, "StatusMsg(\"\")"},
      {"VDealDate", 0, 0, 0, 0, false, "StatusMsg(\"Err_DealDateMissing\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.date));
    conn->SetUserOption(0, "DateFixed", "SALES", Variant(Date(c.closedUpTo)));
    const bool doc = std::string(c.handler) == "VDocDate";
    EXPECT_EQ(Validate(c.handler, "SDInvoice", {{doc ? "DocDate" : "DealDate", Variant(Date(c.date))},
                                                {"PromptDate", Variant(Date(c.promptDate))}}, c.answer), Variant(c.result));
    EXPECT_EQ(Transcript(), c.transcript);
    if (c.result && doc) { EXPECT_EQ(HeaderField("DealDate"), Variant(Date(c.date))); }
  }
}

TEST_F(HeaderFields, ReferenceNumberCheckDigit) {
  const std::string kWrong = "StatusMsg(\"\"); StatusMsg(\"Incorrect reference no. checksum, correct value is 1\")";
  const std::string kNoDigits = "StatusMsg(\"\"); StatusMsg(\"Error in script 'VReferenceNo': (13) Type mismatch\")";
  const std::tuple<const char*, bool, std::string> cases[] = {
      {"", true, "StatusMsg(\"\")"}, {"1234561", true, "StatusMsg(\"\")"},
      {" 1234561 ", true, "StatusMsg(\"\")"},  // blanks around the number are not part of it
      {"1234560", false, kWrong},
      {"123456X", false, kWrong},     // a letter in the check place is a wrong digit
      {"12A4561", false, kNoDigits},  // a letter before it: no check digit exists
      {"123 4561", false, kNoDigits},
  };
  for (const auto& [number, result, transcript] : cases) {
    EXPECT_EQ(Validate("VReferenceNo", "SDInvoice", {{"ReferenceNo", Variant(number)}}), Variant(result)) << number;
    EXPECT_EQ(Transcript(), transcript) << number;
  }
}

TEST_F(HeaderFields, TermsGiveTheDueAndDeliveryDatesAndTheRowsTakeThem) {
  Sql("INSERT INTO GRTermPaymentRow (IDGRTermPayment, PromptTime, PenaltyPercent) VALUES (20, 10, 0.1), (20, 30, 0.05);"
      "INSERT INTO GRTermDelivery (ID, DeliveryTime) VALUES (5, 7);");
  Open("SDInvoice");
  AddRow({{"IDGRArticle", Variant(1)}});
  SetHeader({{"DocDate", Variant(Date(39877))}, {"IDGRTermPayment", Variant(20)}, {"IDGRTermDelivery", Variant(5)},
             {"Country", Variant("LV")}});
  for (const char* handler : {"VTermPayment", "VTermDelivery", "VDeliveryDate", "VCountry"})
    EXPECT_EQ(Handler(handler), Variant(true)) << handler;
  ExpectFields(*session->Header(), {{"PromptDate", Variant(Date(39907))},  // the longest prompt time
                                    {"PenaltyPercent", Variant(0.05)}});
  ExpectFields(*session->Rows(), {{"DeliveryDate", Variant(Date(39884))}, {"Country", Variant("LV")}});
  SetHeader({{"PromptDate", Variant(Date(39876))}});
  EXPECT_EQ(Handler("VPromptDate"), Variant(false));
}

// The partner's name follows the company's when blank or the same company; on the purchase side
// the reference number is the supplier's first that is not blank; the deal state names type and series.
TEST_F(HeaderFields, SmallFills) {
  for (const auto& [partner, before, after] : {std::tuple{10, "Old", "Acme Ltd"}, {11, " ", "Acme Ltd"}, {11, "Other", "Other"}}) {
    EXPECT_EQ(Validate("VCompanyName", "SDInvoice", {{"IDGRCompany", Variant(10)}, {"IDPartner", Variant(partner)},
                                                     {"CompanyName", Variant(" Acme Ltd ")}, {"PartnerName", Variant(before)}}),
              Variant(true));
    EXPECT_EQ(HeaderField("PartnerName"), Variant(after)) << before;
  }
  Sql("UPDATE GRCompany SET ReferenceNo = '13' WHERE ID = 10; UPDATE GRCompany SET ReferenceNo = ' ' WHERE ID = 11;"
      "INSERT INTO GRBankAccount (ID, IDGRCompany, ReferenceNo) VALUES (41, 11, '');");
  SetOption("PDInvoice", "PGRDocType", Variant(3));
  EXPECT_EQ(Validate("VGRBankAccount", "PDInvoice", {{"IDGRCompany", Variant(10)}, {"IDPartner", Variant(11)},
                                                     {"IDPartnerBAcc", Variant(41)}, {"DealState", Variant(" P")}}),
            Variant(true));
  EXPECT_EQ(Handler("VDealState"), Variant(true));
  ExpectFields(*session->Header(), {{"ReferenceNo", Variant("13")}, {"IDGRDocType", Variant(3)}, {"IDGRDocSeries", Variant(0)}});
  // A new series draws a new number; a new currency has its rates looked up again.
  SetHeader({{"DocNo", Variant(12)}, {"ExchangeRate", Variant(1.5)}, {"ExchangeRateRef", Variant(2.5)}});
  session->ClearTranscript();
  EXPECT_EQ(Handler("VGRDocSeries"), Variant(true));
  EXPECT_EQ(Handler("VGRCurrency"), Variant(true));
  EXPECT_EQ(Transcript(), "RefreshHeader(\"DocNo\"); RefreshHeader(\"\")");
  ExpectFields(*session->Header(), {{"DocNo", Variant(0)}, {"ExchangeRate", Variant(0.0)}, {"ExchangeRateRef", Variant(0.0)}});
}

// A stored invoice with a set row (two components) and a plain row; the option or the answer
// decides, and sets change with their components.
TEST_F(HeaderFields, RegisterQuestion) {
  Sql("INSERT INTO SDInvoiceRow (ID, IDDoc, IDParentRow, IDGRArticle, CompletionType) VALUES"
      " (1, 1000, 0, 3, 'C'), (2, 1000, 1, 1, ''), (3, 1000, 1, 2, ''), (4, 1000, 0, 2, '');");
  auto rowsWith = [&](const std::string& field, int32_t value) {
    return Scalar("SELECT count(*) FROM SDInvoiceRow WHERE " + field + " = " + std::to_string(value));
  };
  const std::string kAsk = "MsgBox(\"Replace departments on document rows?\",4)->";
  const std::string kParts = "CachedRows(\"SDINVOICERow\",\"Next\"); RefreshBrowser(\"\")";  // the set row's components
  const std::tuple<const char*, int32_t, int32_t, std::string> cases[] = {  // option, answer, rows changed
      {"AlwaysYes", 0, 4, kParts}, {" alwaysno ", 0, 0, ""}, {"", 7, 0, kAsk + "7"}, {"", 6, 4, kAsk + "6; " + kParts}};
  for (const auto& [option, answer, changed, transcript] : cases) {
    SCOPED_TRACE(option);
    Sql("UPDATE SDInvoiceRow SET IDGRDepartment = 0");
    SetOption("SDInvoice", "AskRegister", Variant(option));
    EXPECT_EQ(Validate("VGRDepartment", "SDInvoice", {{"IDGRDepartment", Variant(7)}}, answer, 1000), Variant(true));
    EXPECT_EQ(Transcript(), transcript);
    EXPECT_EQ(rowsWith("IDGRDepartment", 7), Variant(changed));
  }
  // Without rows nothing is asked.
  EXPECT_EQ(Validate("VGRDepartment", "SDInvoice", {{"IDGRDepartment", Variant(7)}}), Variant(true));
  EXPECT_EQ(Transcript(), "");
  // The register of the edited cell.
  SetOption("SDInvoice", "AskRegister", Variant("AlwaysYes"));
  for (const auto& [expr, field] : {std::pair{"GARegister2.Code", "IDGARegister2"}, {"gbRegister4.Name", "IDGBRegister4"}}) {
    Open("SDInvoice", 1000);
    EditCell(expr);
    SetHeader({{field, Variant(55)}});
    EXPECT_EQ(Handler("VRegisters"), Variant(true));
    EXPECT_EQ(rowsWith(field, 55), Variant(4)) << expr;
  }
  // A capital-asset receipt writes the department on both sides of every row.
  Sql("INSERT INTO CADocRow (ID, IDCADocument) VALUES (1, 1000), (2, 1000);");
  SetOption("CDReceipts", "AskRegister", Variant("AlwaysYes"));
  auto header = conn->OpenRows("SELECT * FROM GDocument WHERE ID = 1000", "CDReceipts", "GDocument");
  df = Wire(MakeRef<XALSBEproxy>(), header, conn->Server());
  SetRowOB(conn->OpenRows("SELECT * FROM CADocRow ORDER BY ID", "CADocRow", "CADocRow"));
  header->SetField("IDGRDepartment", Variant(9));
  EXPECT_EQ(Handler("VGRDepartment"), Variant(true));
  EXPECT_EQ(Scalar("SELECT count(*) FROM CADocRow WHERE IDSenderDepartment = 9 AND IDReceiverDepartment = 9"), Variant(2));
}

TEST_F(HeaderFields, AskCompanyDecidesTheRefill) {
  Sql("INSERT INTO SDInvoiceRow (ID, IDDoc) VALUES (1, 1000);");
  const std::string kAsk = "MsgBox(\"Recompute all header fields?\",4)->";
  const std::tuple<const char*, int32_t, bool, std::string> cases[] = {  // option, answer, refilled, question
      {"AlwaysYes", 0, true, ""}, {"AlwaysNo", 0, false, ""}, {"", 7, false, kAsk + "7; "}, {"Ask", 6, true, kAsk + "6; "}};
  for (const auto& [option, answer, refilled, question] : cases) {
    SCOPED_TRACE(option);
    SetOption("SDInvoice", "AskCompany", Variant(option));
    EXPECT_EQ(Validate("VGRCompany", "SDInvoice", {{"IDGRCompany", Variant(11)}}, answer, 1000), Variant(true));
    EXPECT_EQ(Transcript(), "StatusMsg(\"\"); " + question + "CmdPost(\"ShowGRCompanyInfo\"); RefreshHeader(\"\")");
    // Always: the company is its own partner, and its name.
    ExpectFields(*session->Header(), {{"IDPartner", Variant(11)}, {"CompanyName", Variant("Beta OÜ")},
                                      {"IDGRCurrency", Variant(refilled ? 2 : 0)}});
  }
  // "@$" refuses the company on a sales order; "@$$" on every kind with company messages, and a
  // kind without them only shows it.
  const std::tuple<const char*, const char*, bool, const char*> markers[] = {
      {"SDOrder", "@$Pay first", false, "Pay first"}, {"SDInvoice", "@$Pay first", true, "Pay first"},
      {"SDInvoice", "@$$Blocked", false, "Blocked"}, {"PDInvoice", "@$$Blocked", true, "Blocked"}};
  for (const auto& [docTable, message, result, shown] : markers) {
    SCOPED_TRACE(std::string(docTable) + message);
    conn->db().Exec("UPDATE GRCompany SET Message = ? WHERE ID = 10", {Variant(message)});
    conn->InvalidateLinks();
    EXPECT_EQ(Validate("VGRCompany", docTable, {{"IDGRCompany", Variant(10)}}), Variant(result));
    EXPECT_NE(Transcript().find("MsgBox(\"" + std::string(shown) + "\",64)->1"), std::string::npos);
  }
}

// Two deliveries on invoice 2000 make it a batch invoice; delivery 3002 has an invoice of its own.
TEST_F(HeaderFields, BatchInvoiceRefusesACompanyChange) {
  for (int32_t kind : {kDbFile, kDbServer}) {
    conn = host::HostConnection::Open(path(), kind);
    Sql("DELETE FROM GDocRel; DELETE FROM GDocument WHERE ID >= 2000;"
        "INSERT INTO GDocument (ID, DocName, RefType, IDGRCompany) VALUES (2000, 'SDInvoice', 'SDInvoice', 10),"
        " (2001, 'SDInvoice', 'SDInvoice', 10), (3000, 'SDConsignmD', 'SDConsignmD', 10),"
        " (3001, 'SDConsignmD', 'SDConsignmD', 10), (3002, 'SDConsignmD', 'SDConsignmD', 10);"
        "INSERT INTO GDocRel (PrevDocName, IDPrevDoc, NextDocName, IDNextDoc) VALUES ('SDConsignmD', 3000, "
        "'SDInvoice', 2000), ('SDConsignmD', 3001, 'SDInvoice', 2000), ('SDConsignmD', 3002, 'SDInvoice', 2001);");
    SetOption("SDInvoice", "AskCompany", Variant("AlwaysNo"));
    SetOption("SDConsignmD", "AskCompany", Variant("AlwaysNo"));
    const std::tuple<const char*, int32_t, int32_t, const char*> cases[] = {  // document, company after, refusal
        {"SDInvoice", 2000, 10, "MsgBox(\"Company cannot be changed on batch invoice\",0)->1; "},
        {"SDConsignmD", 3001, 10, "MsgBox(\"Company cannot be changed: a related batch invoice exists\",0)->1; "},
        {"SDConsignmD", 3002, 11, ""}, {"SDInvoice", 2001, 11, ""}};
    for (const auto& [docTable, id, companyAfter, refusal] : cases) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(id));
      EXPECT_EQ(Validate("VGRCompany", docTable, {{"IDGRCompany", Variant(11)}}, 0, id), Variant(true));
      EXPECT_EQ(HeaderField("IDGRCompany"), Variant(companyAfter));
      EXPECT_EQ(Transcript(), "StatusMsg(\"\"); " + std::string(refusal) + "CmdPost(\"ShowGRCompanyInfo\"); RefreshHeader(\"\")");
    }
  }
}

// Prices of a refill: the company's own list and cut win; the one list of a category comes next;
// a document saved under the same category keeps its list and cut; a contract list means no cut.
TEST_F(HeaderFields, PriceFieldsFromTheCompanyAndTheSavedCategory) {
  Sql("UPDATE GRCompany SET IDGRCompanyPriceCat = 1 WHERE ID = 10; UPDATE GDocument SET IDGRPriceList = 5, PriceCut = 3 WHERE ID = 1000;"
      "INSERT INTO GRPriceList (ID, Name, IsBruto) VALUES (5, 'Retail', 0), (6, 'Wholesale', -1), (7, 'Own', 0);"
      "INSERT INTO GRPriceCatRel (IDGRArticlePriceCat, IDGRCompanyPriceCat, IDGRPriceList) VALUES (1, 2, 6), (2, 2, 6);"
      "INSERT INTO GRCompany (ID, Code, IDGRCompanyPriceCat, IDGRPriceList, PriceCut, IDGRPriceListC) VALUES"
      " (12, 'SAME', 1, 0, 0, 0), (13, 'OTHER', 2, 0, 0, 0), (14, 'OWN', 1, 7, 2.5, 0), (15, 'CONTRACT', 2, 0, 4, 9);");
  SetOption("SDInvoice", "AskCompany", Variant("AlwaysYes"));
  const std::tuple<int32_t, int32_t, double, const char*, bool> cases[] = {
      {12, 5, 3, "Retail", false}, {13, 6, 0, "Wholesale", true}, {14, 7, 2.5, "Own", false}, {15, 6, 0, "Wholesale", true}};
  for (const auto& [company, list, cut, name, gross] : cases) {
    SCOPED_TRACE(company);
    EXPECT_EQ(Validate("VGRCompany", "SDInvoice", {{"IDGRCompany", Variant(company)}}, 0, 1000), Variant(true));
    ExpectFields(*session->Header(), {{"IDGRPriceList", Variant(list)}, {"PriceCut", Variant(cut)}, {"PriceList", Variant(name)}});
    EXPECT_EQ(State().PriceIsGross, gross);
  }
}

// pFill 1: the partner's currency overrides the company's; pFill 2: only where the company has none.
TEST_F(HeaderFields, PartnerOverridesOrFillsGaps) {
  Sql("INSERT INTO GRBankAccount (ID, IDGRCompany, ShowInReport, ReferenceNo) VALUES (40, 11, -1, ' 778 ');");
  SetOption("SDInvoice", "AskCompany", Variant("AlwaysYes"));
  const std::tuple<int16_t, int32_t, int32_t, double> cases[] = {{1, 1, 2, 0}, {2, 1, 1, 1.5}, {2, 0, 2, 0}, {0, 0, 1, 1.5}};
  for (const auto& [fill, companyCurrency, currency, rate] : cases) {
    SCOPED_TRACE(std::to_string(fill) + " " + std::to_string(companyCurrency));
    conn->db().Exec("UPDATE GRCompany SET IDGRCurrency = ? WHERE ID = 10", {Variant(companyCurrency)});
    conn->InvalidateLinks();
    Open("SDInvoice");
    AddRow({{"IDGRArticle", Variant(1)}});
    SetHeader({{"IDGRCompany", Variant(10)}, {"IDPartner", Variant(11)}, {"IDGRCurrency", Variant(1)}, {"ExchangeRate", Variant(1.5)}});
    EXPECT_EQ(Call(df, "VPartner", {Variant(fill)}), Variant(true));
    ExpectFields(*session->Header(), {{"IDGRCurrency", Variant(currency)}, {"ExchangeRate", Variant(rate)},
                                      {"PartnerName", Variant("Beta OÜ")}, {"IDPartnerBAcc", Variant(40)},
                                      {"ReferenceNo", Variant("778")}});
    EXPECT_EQ(RowField("IDGRCompany"), Variant(11));
    EXPECT_EQ(Transcript(), "CmdPost(\"ShowGRCompanyInfo\"); RefreshHeader(\"\"); RefreshBrowser(\"\")");
  }
}

// Ids that point at no row leave the fields they would fill as they were.
TEST_F(HeaderFields, IdsWithoutTheirRowChangeNothing) {
  Open("SDInvoice");
  SetHeader({{"IDGRCompany", Variant(999)}, {"CompanyName", Variant("Kept")}, {"IDPartner", Variant(998)},
             {"PartnerName", Variant("Kept")}, {"IDGRTermPayment", Variant(997)}, {"DocDate", Variant(Date(39877))},
             {"PromptDate", Variant(Date(39880))}});
  for (const char* handler : {"VGRCompany", "VPartner", "VTermPayment"}) EXPECT_EQ(Handler(handler), Variant(true)) << handler;
  ExpectFields(*session->Header(), {{"CompanyName", Variant("Kept")}, {"PartnerName", Variant("Kept")},
                                    {"IDPartner", Variant(998)}, {"PromptDate", Variant(Date(39880))}});
  EXPECT_EQ(Transcript(), "StatusMsg(\"\"); CmdPost(\"ShowGRCompanyInfo\"); RefreshHeader(\"\")");
  // A partner whose price list has no row: the list's name and mode stay.
  Sql("UPDATE GRCompany SET IDGRPriceList = 888 WHERE ID = 11;");
  SetHeader({{"IDPartner", Variant(11)}, {"PriceList", Variant("Kept")}});
  EXPECT_EQ(Handler("VPartner"), Variant(true));
  ExpectFields(*session->Header(), {{"IDGRPriceList", Variant(888)}, {"PriceList", Variant("Kept")}});
}

// ACME (limit 5000) owes 4000 on an open invoice less a payment of 1500.50 booked against it; a
// finished invoice and another company's invoice do not count.
TEST_F(HeaderFields, CreditLimitWarnsAndAsksWithTheRealFigures) {
  const std::string kOver = "Company 'ACME' credit limit is exceeded: unpaid invoices 5499.50 - credit limit 5000.00";
  for (int32_t kind : {kDbFile, kDbServer}) {
    conn = host::HostConnection::Open(path(), kind);
    Sql("DELETE FROM XALLog; DELETE FROM VDVoucherRow; DELETE FROM GDocument WHERE ID >= 2000;"
        "INSERT INTO GDocument (ID, DocName, RefType, DocState, IDGRCompany, TotalAmount, TotalAmountBase) VALUES"
        " (2000, 'SDInvoice', 'SDInvoice', '', 10, 4000, 4000), (2001, 'SDInvoice', 'SDInvoice', 'F', 10, 9000, 9000),"
        " (2002, 'SDInvoice', 'SDInvoice', '', 11, 7000, 7000), (2003, 'SDOrder', 'SDOrder', '', 10, 800, 800);"
        "INSERT INTO VDVoucherRow (IDSourceDoc, AmountBase) VALUES (2000, -1500.5), (2002, -1);");
    SetOption("SDInvoice", "CheckCreditLimit", Variant(-1));
    SetOption("SDOrder", "CheckCreditLimit", Variant(-1));
    // id 0: a new document; over: whether the limit is exceeded
    struct { const char* docTable; int32_t id; double total, rate; int16_t mode; int32_t answer; bool result, over; } cases[] = {
        {"SDInvoice", 0, 3000, 0, 0, 0, true, true},
        {"SDInvoice", 0, 1000, 3, 0, 0, true, true},  // 1000 at rate 3 in the base currency
        {"SDInvoice", 0, 2500, 0, 1, 0, true, false},
        {"SDInvoice", 2000, 7000, 0, 1, 7, false, true},  // the stored 4000 is not counted twice
        {"SDInvoice", 2000, 4100, 0, 1, 0, true, false},
        {"SDOrder", 2003, 3000, 0, 1, 6, true, true},  // a stored order is not in the sum: counted in full
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(c.id) + " " + std::to_string(c.total));
      Open(c.docTable, c.id);
      SetHeader({{"IDGRCompany", Variant(10)}, {"TotalAmount", Variant(c.total)}, {"ExchangeRate", Variant(c.rate)}});
      session->ClearTranscript();
      if (c.answer) session->AddMsgBoxAnswer(c.answer);
      EXPECT_EQ(std::static_pointer_cast<DocFunc>(df)->VerifyCreditLimit(c.mode), c.result);
      std::string expected = "StatusMsg(\"Finding credit limit...\"); StatusMsg(\"\")";
      if (c.over)
        expected += c.mode == 0 ? "; MsgBox(\"" + kOver + "\",0)->1"
                                : "; MsgBox(\"" + kOver + "\r\nSave document?\",4)->" + std::to_string(c.answer);
      EXPECT_EQ(Transcript(), expected);
      EXPECT_EQ(Scalar("SELECT LogText FROM XALLog WHERE Kind = '2' AND TableName = 'SDOrder' AND IDRecord = 2003"),
                c.answer == 6 ? Variant(kOver) : Variant::Null());
    }
    // Saving asks the same question: No stops the save, Yes lets it go on.
    for (int32_t answer : {kAnswerNo, kAnswerYes})
      EXPECT_EQ(Validate("Doc_Valid", "SDInvoice",
                         {{"IDGRCompany", Variant(10)}, {"TotalAmount", Variant(7000.0)}, {"ExchangeRate", Variant(0.0)}},
                         answer, 2000), Variant(answer == kAnswerYes));
  }
}

}  // namespace
}  // namespace xal::docfunc::testing
