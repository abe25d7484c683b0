// Sets and production cost on the reference host: the particulars of a set filled from its
// definition, a "D" set's amount shared so that the rounded shares add up, the store of a
// reversed set, and production costs from chained price lists over both database kinds.
#include "docfunc/docfunc_fixture.h"
#include "docfunc/values.h"
#include "host/data_object.h"

namespace xal::docfunc::testing {
namespace {

class Sets : public DocFuncTest {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    conn->db().ExecScript(
        "INSERT INTO GRArtCompletion (ID, IDGRArticle, IDDRStore) VALUES (1, 3, 101);"
        "INSERT INTO GRArtCompletionRow (IDGRArtCompletion, IDGRArticle, Quantity, PriceRegulations) VALUES"
        " (1, 1, 1, 0), (1, 2, 2, 0), (1, 1, 3, 0);");
  }
  std::vector<double> PartAmounts() {
    std::vector<double> amounts;
    Ref<host::HostDataObject> parts = session->CachedRows(session->RowTable(), "Next", false);
    for (parts->MoveFirst(); parts && !parts->IsEOF(); parts->MoveNext())
      if (!parts->RowState(kRowMarkedDeleted)) amounts.push_back(CurrencyOf(parts->Field("Amount")).ToDouble());
    return amounts;
  }
};

TEST_F(Sets, ParticularsShareTheSetAmountExactly) {
  struct Case {
    double amount;
    const char* regulations;  // of the three composition rows
    std::vector<double> shares;
  } cases[] = {
      {100, "1, 1, 1", {33.34, 33.33, 33.33}},  // one cent left: the first of the equal remainders
      {10, "1, 2, 3", {1.67, 3.33, 5.00}},      // the cent goes to the largest remainder
      {0.02, "1, 1, 1", {0.01, 0.01, 0.00}},
      {100, "0, 0, 0", {33.34, 33.33, 33.33}},  // no regulations: equal shares
      {-10, "1, 1, 1", {-3.34, -3.33, -3.33}},  // a credited set
  };
  Open("SDInvoice");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " by " + c.regulations);
    conn->db().Exec(std::string("UPDATE GRArtCompletionRow SET PriceRegulations = CASE ID WHEN 1 THEN ?1 WHEN 2 THEN ?2 ELSE ?3 END"),
                    {Variant(c.regulations[0] - '0'), Variant(c.regulations[3] - '0'), Variant(c.regulations[6] - '0')});
    AddRow({{"IDGRArticle", Variant(3)}, {"CompletionType", Variant("D")}, {"Quantity", Variant(2.0)},
            {"BaseQuantity", Variant(2.0)}, {"Amount", Variant(Currency::FromDouble(c.amount))}});
    ASSERT_TRUE(CBool(Handler("FillCompletionRows"))) << session->TranscriptText();
    const std::vector<double> shares = PartAmounts();
    ASSERT_EQ(shares.size(), 3u);
    double sum = 0;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(shares[i], c.shares[i], 1e-9) << i;
      sum += shares[i];
    }
    EXPECT_NEAR(sum, c.amount, 1e-9);
  }
  Ref<host::HostDataObject> parts = session->CachedRows("SDInvoiceRow", "Next", false);
  parts->MoveFirst();
  parts->MoveNext();
  ExpectFields(*parts, {{"IDGRArticle", Variant(2)}, {"BaseQuantity", Variant(4.0)}, {"@CompQuantity", Variant(2.0)},
                        {"@CompType", Variant("D")}});
  // A set without a definition keeps its (no) particulars: False.
  AddRow({{"IDGRArticle", Variant(1)}, {"CompletionType", Variant("C")}, {"BaseQuantity", Variant(1.0)}});
  EXPECT_FALSE(CBool(Handler("FillCompletionRows")));
  EXPECT_TRUE(PartAmounts().empty());
}

// The particulars' prices held against the minimal markup of their price category (20 %), each
// at its own cost: B2 costs 5 a piece and gets 10 for 2 (at least 12); A1 costs 1 a piece.
TEST_F(Sets, ParticularBelowItsMinimalMarkupIsNamed) {
  conn->db().ExecScript(
      "UPDATE GRArticle SET IDGRArticlePriceCat = 1, Cost = CASE ID WHEN 1 THEN 1 ELSE 5 END WHERE ID IN (1, 2);"
      "UPDATE GRCompany SET IDGRCompanyPriceCat = 1 WHERE ID = 10;"
      "INSERT INTO GRPriceCatRel (IDGRArticlePriceCat, IDGRCompanyPriceCat, IDGRPriceList, PriceCut, MinMarkup)"
      " VALUES (1, 1, 1, 0, 20);");
  Open("SDInvoice");
  session->Header()->SetField("IDGRCompany", Variant(10));
  session->Header()->SetField("IDGRPriceList", Variant(1));
  AddRow({{"IDGRArticle", Variant(3)}, {"CompletionType", Variant("D")}, {"Quantity", Variant(1.0)},
          {"BaseQuantity", Variant(1.0)}, {"Amount", Variant(Currency::FromDouble(30))}});  // 10 each
  session->ClearTranscript();
  ASSERT_TRUE(CBool(Handler("FillCompletionRows")));
  const std::string t = session->TranscriptText();
  EXPECT_NE(t.find("MsgBox(\"Set part 'B2' price with minimal markup is 12.00\""), std::string::npos) << t;
  EXPECT_EQ(t.find("Set part 'A1'"), std::string::npos) << t;
  Ref<host::HostDataObject> parts = session->CachedRows("SDInvoiceRow", "Next", false);
  parts->MoveFirst();
  EXPECT_EQ(CurrencyOf(parts->Field("Cost")).ToDouble(), 1);  // 1 A1 at its cost
}

// A production set and its particulars move opposite ways: the parts of an assembled set leave
// the store, the parts of a set taken apart come in; a reversed set takes its definition's store.
TEST_F(Sets, ProductionParticularsMoveTheOtherWay) {
  struct Case {
    const char* type;
    const char* setSide;
    const char* partSide;
    const char* emptySide;
  };
  for (const Case& c : {Case{"R", "IDSenderStore", "IDReceiverStore", "IDSenderStore"},
                        Case{"P", "IDReceiverStore", "IDSenderStore", "IDReceiverStore"}}) {
    SCOPED_TRACE(c.type);
    Open("DDProduction");
    AddRow({{"IDGRArticle", Variant(3)}, {"CompletionType", Variant(c.type)}, {"Quantity", Variant(1.0)},
            {c.setSide, Variant(101)}});
    EXPECT_TRUE(CBool(Handler("VCompletionType")));
    EXPECT_EQ(LongOf(session->Rows()->Field(c.setSide)), 101);
    Ref<host::HostDataObject> parts = session->CachedRows(session->RowTable(), "Next", false);
    ASSERT_TRUE(parts);
    int n = 0;
    for (parts->MoveFirst(); !parts->IsEOF(); parts->MoveNext(), ++n) {
      EXPECT_EQ(LongOf(parts->Field(c.partSide)), 101);
      EXPECT_EQ(LongOf(parts->Field(c.emptySide)), 0);
    }
    EXPECT_EQ(n, 3);
  }
}

class ProductionCost : public DocFuncTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    // List 3 follows list 2, which follows list 1; MAIN prices by list 3, SIDE's sets by list 3.
    conn->db().ExecScript(
        "INSERT INTO GRPriceList (ID, Code, IDFirst, BeginDate, EndDate) VALUES (1, 'L1', 0, 0, 0), (2, 'L2', 1, 0, 0),"
        " (3, 'L3', 2, 0, 0);"
        "INSERT INTO GRPriceListRel (IDGRPriceList, IDGRArticle, Price) VALUES (1, 1, 10), (2, 1, 8);"
        "UPDATE DRStore SET IDGRPriceList = 3 WHERE ID = 100; UPDATE DRStore SET IDComplPriceList = 3 WHERE ID = 101;"
        "INSERT INTO GDocument (ID, DocName, RefType, DocDate) VALUES (950, 'DDMovement', 'DDMovement', 40000);"
        "INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDSenderStore, IDReceiverStore, BaseQuantity, ArticleType, Cost)"
        " VALUES (1, 950, 1, 100, NULL, 2, 'P', 99), (2, 950, 1, NULL, 101, 1, 'P', 99), (3, 950, 2, 100, NULL, 1, 'G', 5);");
    if (GetParam() == 2) conn = host::HostConnection::Open(path(), 2);
  }
  std::vector<double> Costs() {
    std::vector<double> costs;
    for (int id : {1, 2, 3}) costs.push_back(CDbl(conn->db().Scalar("SELECT Cost FROM DDStoreDRow WHERE ID = ?", {Variant(id)})));
    return costs;
  }
};

TEST_P(ProductionCost, NearestListInItsDatesWins) {
  struct Case {
    double begin, end;  // of list 2
    double unit;
  } cases[] = {
      {0, 0, 8},           // open end: level 2 beats level 3
      {0, 73051, 8},
      {0, 39999, 10},      // ended the day before: list 1 through two steps
      {40001, 0, 10},      // begins the day after
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.begin) + ".." + std::to_string(c.end));
    conn->db().Exec("UPDATE GRPriceList SET BeginDate = ?, EndDate = ? WHERE ID = 2", {Variant(c.begin), Variant(c.end)});
    Open("DDMovement", 950);
    session->AddMsgBoxAnswer(kAnswerYes);
    EXPECT_TRUE(CBool(Handler("ComputeProductionCosts")));
    EXPECT_EQ(Costs(), (std::vector<double>{2 * c.unit, c.unit, 5})) << session->TranscriptText();
    EXPECT_EQ(CLng(conn->db().Scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'tmpProductionCost%'")), 0);
  }
}

TEST_P(ProductionCost, RefusedOrDeclinedChangesNothing) {
  Open("DDMovement", 950);
  session->AddMsgBoxAnswer(kAnswerNo);
  EXPECT_TRUE(CBool(Handler("ComputeProductionCosts")));
  EXPECT_EQ(Costs(), (std::vector<double>{99, 99, 5}));
  conn->db().Exec("UPDATE GDocument SET IsCertified = -1 WHERE ID = 950");
  Open("DDMovement", 950);
  session->ClearTranscript();
  EXPECT_FALSE(CBool(Handler("ComputeProductionCosts")));
  EXPECT_EQ(session->TranscriptText().find("MsgBox(\"Find production costs?"), std::string::npos);  // never asked
  EXPECT_NE(session->TranscriptText().find("MsgBox("), std::string::npos);
  EXPECT_EQ(Costs(), (std::vector<double>{99, 99, 5}));
  // A statement that fails ends the command; the work table goes all the same.
  conn->db().Exec("UPDATE GDocument SET IsCertified = 0 WHERE ID = 950");
  conn->db().ExecScript("ALTER TABLE GRPriceListRel RENAME TO GRPriceListRelGone");
  Open("DDMovement", 950);
  session->AddMsgBoxAnswer(kAnswerYes);
  EXPECT_FALSE(CBool(Handler("ComputeProductionCosts")));
  EXPECT_NE(session->TranscriptText().find("Error in script 'ComputeProductionCosts'"), std::string::npos);
  EXPECT_EQ(CLng(conn->db().Scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'tmpProductionCost%'")), 0);
  EXPECT_EQ(Costs(), (std::vector<double>{99, 99, 5}));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ProductionCost, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 2 ? "Server" : "File"; });

}  // namespace
}  // namespace xal::docfunc::testing
