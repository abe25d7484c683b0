// Stock balances and costs over the reference host in both database kinds. The file kind sums
// the store rows (and closed-period flows before "DateFixed"/"Store"), the server kind reads the
// current balances the host's triggers keep; on the same data both must give the same figures.
// Also one statement per builder and kind, the given-row rule of each kind, trapped failures, the cost
// kinds (service, production price chain, stored, running average) and the cost-option cache.
#include "server/stock.h"

#include <gtest/gtest.h>

#include <thread>

#include "recording_connection.h"
#include "runtime/convert.h"
#include "runtime/dates.h"

namespace xal::server {
namespace {

using sqllog::KindName;
using sqllog::DialectDbTest;

Date D(int y, int m, int d) { return DateSerial(y, m, d); }
// Truncates the serial to an integer, dropping any time of day, so the literal matches how the
// store rows and closed flows write DocDate as a plain number.
std::string Serial(int y, int m, int d) { return std::to_string(static_cast<int>(D(y, m, d).serial)); }
// Passed where a store id goes, so the sender or receiver column gets SQL NULL; a row with no
// sender is a receipt and a row with no receiver is an issue.
std::string Null() { return "NULL"; }

// A store row: id, article, sender, receiver (each a number or NULL), base quantity, cost, deal
// state, article type, date.
std::string StoreRow(int id, int article, const std::string& sender, const std::string& receiver, double q,
                     double cost, const char* deal, const char* type, const std::string& date) {
  // IDDoc is 1 in every row; deal state and article type go in quoted, so an empty argument yields
  // '' rather than NULL, which the DealState = '' filters depend on.
  return "INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDSenderStore, IDReceiverStore, BaseQuantity, Cost, "
         "DealState, ArticleType, DocDate) VALUES (" +
         std::to_string(id) + ", 1, " + std::to_string(article) + ", " + sender + ", " + receiver + ", " +
         DoubleToString(q) + ", " + DoubleToString(cost) + ", '" + deal + "', '" + type + "', " + date + ");";
}

// Articles: 10 goods, 11 a service, 12 goods never moved, 20 a set of 21 (2 per set), 22 (0 per
// set: counts as 1) and 23 (4 per set), 30 a production article, 31 a production completion.
// Stores 1 and 2. Rows are dated 3/1/2009, except the pre-reservations (3/20) and a few rows on or
// after 3/10/2009, the closing date the closed-period tests use.
class StockTest : public DialectDbTest {
 protected:
  void SetUp() override {
    DialectDbTest::SetUp();
    // onClose falls on the closing date itself, so with DocDate < closing date those rows stay
    // open; early rows close and late rows stay open.
    const std::string early = Serial(2009, 3, 1), onClose = Serial(2009, 3, 10), late = Serial(2009, 3, 20);
    // Store 1 carries price lists 50 and 60, while store 2 has 0 for both, which the cost tests
    // use as a store without lists. Worked balance for article 10 in store 1: 10 in (101), 3 moved
    // out (103) and 2 issued (104) leave 5. Adding pre-reservation 105 gives 9, and row 107 is a
    // service that no balance counts.
    Exec("INSERT INTO DRStore (ID, Code, IDGRPriceList, IDComplPriceList) VALUES (1, 'MAIN', 50, 60),"
         " (2, 'BRANCH', 0, 0);"
         "INSERT INTO GRArticle (ID, Code, ArticleType, Cost) VALUES (10, 'A10', '', 1.5), (11, 'SRV', 'S', 7.25),"
         " (12, 'IDLE', '', 0.75), (20, 'SET', '', 0), (21, 'C21', '', 0), (22, 'C22', '', 0), (23, 'C23', '', 0),"
         " (30, 'PROD', 'P', 3), (31, 'COMPL', 'PC', 4), (32, 'DEEP', 'P', 5);"
         "INSERT INTO GRArtCompletion (ID, IDGRArticle) VALUES (1, 20);"
         "INSERT INTO GRArtCompletionRow (IDGRArtCompletion, IDGRArticle, Quantity) VALUES (1, 21, 2), (1, 22, 0),"
         " (1, 23, 4);" +
         // Article 10.
         StoreRow(101, 10, Null(), "1", 10, 20, "", "", early) +  // receipt into 1
         StoreRow(102, 10, Null(), "2", 5, 15, "", "", early) +   // receipt into 2
         StoreRow(103, 10, "1", "2", 3, 6, "", "", early) +       // movement 1 -> 2
         StoreRow(104, 10, "1", Null(), 2, 5, "", "", onClose) +  // issue from 1
         StoreRow(105, 10, Null(), "1", 4, 8, "P", "", late) +    // pre-reservation into 1
         StoreRow(106, 10, "2", Null(), 1, 3, "R", "", early) +   // reserved issue from 2
         StoreRow(107, 10, Null(), "1", 100, 1, "", "S", early) +  // a service line: never stock
         // The set's components.
         StoreRow(201, 21, Null(), "1", 9, 0, "", "", early) + StoreRow(202, 21, "1", "2", 2, 0, "", "", early) +
         StoreRow(203, 21, Null(), "2", 4, 0, "", "", late) + StoreRow(204, 22, Null(), "1", 3, 0, "", "", early) +
         StoreRow(205, 23, Null(), "1", 20, 0, "", "", early) + StoreRow(206, 23, "1", Null(), 4, 0, "", "", onClose) +
         StoreRow(207, 22, Null(), "1", 5, 0, "P", "", late));
  }

  // Closes the periods before `date` the way the host's period balance does: the flows of the
  // rows dated before it (pre-reservations are not flows) go to DBalanceStore, the rows stay.
  void ClosePeriodsBefore(Date date) {
    // Same integer serial form as StoreRow's DocDate, so the comparison in the WHERE clauses is
    // numeric.
    const std::string d = std::to_string(static_cast<int>(date.serial));
    // Receiver sides become debit flows and sender sides credit flows, summed per date, article
    // and store. Debit cost counts only rows with an empty deal state, so reserved row 106 adds
    // quantity but no receipt cost. SQLite's total() gives 0.0 rather than NULL for a side with no
    // rows. Worked: article 10 in store 1 before 3/10 gets debit 10/20 from 101 and credit 3/6
    // from 103.
    Exec("INSERT INTO DBalanceStore (DocDate, IDGRArticle, IDDRStore, DebitQFlow, CreditQFlow, DebitFlowBase,"
         " CreditFlowBase) SELECT DocDate, IDGRArticle, St, total(DQ), total(CQ), total(DB), total(CB) FROM ("
         " SELECT DocDate, IDGRArticle, IDReceiverStore St, BaseQuantity DQ, 0 CQ,"
         "  CASE WHEN DealState = '' THEN Cost ELSE 0 END DB, 0 CB FROM DDStoreDRow"
         "  WHERE IDReceiverStore IS NOT NULL AND DealState <> 'P' AND ArticleType <> 'S' AND DocDate < " + d +
         " UNION ALL SELECT DocDate, IDGRArticle, IDSenderStore, 0, BaseQuantity, 0, Cost FROM DDStoreDRow"
         "  WHERE IDSenderStore IS NOT NULL AND DealState <> 'P' AND ArticleType <> 'S' AND DocDate < " + d +
         ") GROUP BY DocDate, IDGRArticle, St;");
    // Written after the flows. Without it, the file kind would find no closing date and add the
    // closed flows on top of the rows they came from.
    host->SetSetting("DateFixed", "Store", Variant(date));
  }
};

// ---------------------------------------------------------------------------------------------
// Balances: the same figures in both kinds, with open periods and with periods closed
// ---------------------------------------------------------------------------------------------

struct BalanceRow { int32_t article, store; bool pre, sets; double expected; const char* why; };

// Set worked example, store 1 without pre-reservations: component 21 has (9-2)/2 = 3.5, 22 has 3/1
// = 3 and 23 has (20-4)/4 = 4, so the minimum is 3. In store 2 only 21 has rows, (2+4)/2 = 3, and
// the absent components do not pull the minimum to 0.
const BalanceRow kBalances[] = {
    {10, 1, false, false, 5, "10 in, 3 moved out, 2 issued"},
    {10, 1, true, false, 9, "the pre-reservation of 4 counts on request"},
    {10, 2, false, false, 7, "5 in, 3 moved in, 1 reserved issue"},
    {10, 0, false, false, 12, "all stores: the movement cancels"},
    {10, 0, true, false, 16, ""},
    {12, 1, false, false, 0, "no rows at all"},
    {20, 1, false, true, 3, "component 22 (0 per set counts as 1) limits: min(3.5, 3, 4)"},
    {20, 1, true, true, 3.5, "with its pre-reservation 22 has 8: min(3.5, 8, 4)"},
    {20, 2, false, true, 3, "only component 21 is in store 2"},
    {20, 0, false, true, 3, "all stores: min(6.5, 3, 4)"},
    {20, 0, true, true, 4, ""},
    {12, 1, false, true, 0, "not a set"},
};

// The second pass closes the periods once and keeps them closed. The same table must hold, which
// proves that the closed flows plus the open rows equal the open-period sums.
TEST_P(StockTest, BalanceWithOpenAndClosedPeriods) {
  for (bool closed : {false, true}) {
    // The rows stay in DDStoreDRow after closing, so the file kind must take store rows only from
    // the closing date on, or they would count twice.
    if (closed) ClosePeriodsBefore(D(2009, 3, 10));
    for (const auto& r : kBalances) {
      SCOPED_TRACE(::testing::Message() << "article " << r.article << " store " << r.store << " pre " << r.pre
                                        << " sets " << r.sets << " closed " << closed << ": " << r.why);
      EXPECT_DOUBLE_EQ(CountStockBalance(conn, r.article, r.store, 0, r.pre, r.sets), r.expected);
    }
  }
  EXPECT_DOUBLE_EQ(CountStockBalance(conn, 10), 12);  // defaults: all stores, no row, no reservations, no sets
}

// The file kind leaves the given row out of its sums; the server kind reads balances that hold
// every stored row and applies the given row to them once more.
TEST_P(StockTest, GivenRow) {
  // Worked, store 1 row 101 (a receipt of 10): the file kind sums without it, 5 - 10 = -5, while
  // the server kind adds it to the balance again, 5 + 10 = 15. For issue 104 (2) the file kind
  // gives 5 + 2 = 7 and the server kind 5 - 2 = 3. With pre-reservations counted, row 105 (4)
  // gives 9 - 4 = 5 and 9 + 4 = 13.
  struct Row { int32_t store, row; bool pre; double file, server; const char* why; } rows[] = {
      {1, 101, false, -5, 15, "a receipt into store 1"},
      {1, 104, false, 7, 3, "an issue from store 1"},
      {1, 103, false, 8, 2, "a movement out of store 1"},
      {2, 103, false, 4, 10, "the same movement into store 2"},
      {1, 105, false, 5, 5, "a pre-reservation not counted: no effect in either kind"},
      {1, 105, true, 5, 13, "counted pre-reservation"},
      {1, 102, false, 5, 5, "a row of another store: no effect in either kind"},
      {1, 201, false, 5, 5, "a row of another article"},
      {0, 101, false, 2, 22, "all stores: a receipt from outside"},
      {0, 104, false, 14, 10, "all stores: an issue to outside"},
      {0, 103, false, 12, 12, "all stores: a movement counts in neither"},
  };
  // Each row carries both expectations, and the database kind of the current parameter picks the
  // column.
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(CountStockBalance(conn, 10, r.store, r.row, r.pre, false), ServerDialect() ? r.server : r.file)
        << "store " << r.store << " row " << r.row << ": " << r.why;
}

TEST_P(StockTest, FailureReturnsTheSumSoFar) {
  // No exception reaches the test in either kind; the call returns whatever figure it had when the
  // query failed.
  if (ServerDialect()) {
    // The balance is read, then the row query fails.
    Exec("DROP TABLE DDStoreDRow");
    // 5 is store 1's current balance alone: with the row table gone, row 104 is never applied to
    // it.
    EXPECT_DOUBLE_EQ(CountStockBalance(conn, 10, 1, 104), 5);
  } else {
    ClosePeriodsBefore(D(2009, 3, 10));
    // The file kind sends a single UNION statement, so losing the flow table makes the whole query
    // fail and nothing has been summed, giving 0.
    Exec("DROP TABLE DBalanceStore");
    EXPECT_DOUBLE_EQ(CountStockBalance(conn, 10, 1), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Balance SQL, as each kind sends it
// ---------------------------------------------------------------------------------------------

struct BalanceSqlRow {
  // 1 selects the file kind and 2 the server kind; rows of the other kind are skipped.
  int32_t kind;
  // Whether the row sets the closing date to 3/10/2009 or to an empty Date before its call.
  bool closed;
  int32_t article, store, row;
  bool pre, sets;
  // The connection records a mode for each statement it runs; only the first one is compared with
  // this value.
  int32_t mode;  // of the first query
  // Every statement the call sends, in order, compared as a whole vector.
  std::vector<std::string> sql;
};

const std::vector<BalanceSqlRow>& BalanceSqlRows() {
  // Built once on first use. File rows show dates in #m/d/yyyy# form with receipts and issues from
  // the closing date on and closed flows before it. Server rows read DCurBalanceStore and, when a
  // row is given, that row. The set rows divide by the per-set quantity, 0 taken as 1, and take
  // the minimum over components.
  static const std::vector<BalanceSqlRow> rows = {
      {1, true, 10, 2, 0, false, false, 3,
       {"SELECT SUM(I.BaseQuantity) AS Q FROM DDStoreDRow I WHERE I.IDGRArticle = 10 AND I.ArticleType <> 'S' "
        "AND I.DealState <> 'P' AND I.IDReceiverStore = 2 AND I.DocDate >= #3/10/2009# UNION ALL SELECT "
        "-SUM(O.BaseQuantity) AS Q FROM DDStoreDRow O WHERE O.IDGRArticle = 10 AND O.ArticleType <> 'S' AND "
        "O.DealState <> 'P' AND O.IDSenderStore = 2 AND O.DocDate >= #3/10/2009# UNION ALL SELECT "
        "(SUM(B.DebitQFlow) - SUM(B.CreditQFlow)) AS Q FROM DBalanceStore B WHERE B.IDGRArticle = 10 AND "
        "B.IDDRStore = 2 AND B.DocDate < #3/10/2009#"}},
      {1, true, 20, 1, 0, true, true, 3,
       {"SELECT Min(X.Q) AS Q FROM (SELECT Sum(Z.Q) AS Q FROM (SELECT I.IDGRArticle, SUM(I.BaseQuantity / "
        "IIf(R.Quantity = 0, 1, R.Quantity)) AS Q FROM (DDStoreDRow I INNER JOIN GRArtCompletionRow R ON "
        "I.IDGRArticle = R.IDGRArticle) INNER JOIN GRArtCompletion C ON R.IDGRArtCompletion = C.ID WHERE "
        "C.IDGRArticle = 20 AND I.ArticleType <> 'S' AND I.IDReceiverStore = 1 AND I.DocDate >= #3/10/2009# "
        "GROUP BY I.IDGRArticle  UNION ALL SELECT O.IDGRArticle, -SUM(O.BaseQuantity / IIf(R.Quantity = 0, 1, "
        "R.Quantity)) AS Q FROM (DDStoreDRow O INNER JOIN GRArtCompletionRow R ON O.IDGRArticle = R.IDGRArticle) "
        "INNER JOIN GRArtCompletion C ON R.IDGRArtCompletion = C.ID WHERE C.IDGRArticle = 20 AND O.ArticleType "
        "<> 'S' AND O.IDSenderStore = 1 AND O.DocDate >= #3/10/2009# GROUP BY O.IDGRArticle  UNION ALL SELECT "
        "B.IDGRArticle, (SUM(B.DebitQFlow / IIf(R.Quantity = 0, 1, R.Quantity)) - SUM(B.CreditQFlow / "
        "IIf(R.Quantity = 0, 1, R.Quantity))) AS Q FROM (DBalanceStore B INNER JOIN GRArtCompletionRow R ON "
        "B.IDGRArticle = R.IDGRArticle) INNER JOIN GRArtCompletion C ON R.IDGRArtCompletion = C.ID WHERE "
        "C.IDGRArticle = 20 AND B.IDDRStore = 1 AND B.DocDate < #3/10/2009# GROUP BY B.IDGRArticle ) Z GROUP BY "
        "Z.IDGRArticle) X"}},
      {2, true, 10, 1, 104, false, false, 3,
       {"SELECT Quantity AS Quantity, RQuantity AS RQuantity, PQuantity AS PQuantity FROM DCurBalanceStore WHERE "
        "IDGRArticle = 10 AND IDDRStore = 1",
        "SELECT BaseQuantity, IDReceiverStore, IDSenderStore FROM DDStoreDRow WHERE ID = 104 AND IDGRArticle = 10 "
        "AND (IDReceiverStore = 1 OR IDSenderStore = 1) AND ArticleType <> 'S' AND DealState <> 'P'"}},
      {2, false, 20, 1, 0, true, true, 11,
       {"SELECT Min(X.Quantity) AS Quantity, 0 AS RQuantity, 0 AS PQuantity FROM (SELECT Sum((A.Quantity + "
        "A.RQuantity + A.PQuantity) / Case When B.Quantity = 0 Then 1 Else B.Quantity End) AS Quantity FROM "
        "DCurBalanceStore A INNER JOIN GRArtCompletionRow B ON A.IDGRArticle = B.IDGRArticle INNER JOIN "
        "GRArtCompletion C ON B.IDGRArtCompletion = C.ID WHERE C.IDGRArticle = 20 AND A.IDDRStore = 1 GROUP BY "
        "A.IDGRArticle ) X"}},
  };
  return rows;
}

TEST_P(StockTest, BalanceSql) {
  // Puts the flows in place once. Each row then sets the closing date itself, so the row's own
  // flag decides what is in force for its call.
  ClosePeriodsBefore(D(2009, 3, 10));
  for (const auto& r : BalanceSqlRows()) {
    if (r.kind != Kind()) continue;
    SCOPED_TRACE(::testing::Message() << "article " << r.article << " store " << r.store << " row " << r.row
                                      << " pre " << r.pre << " sets " << r.sets << " closed " << r.closed);
    host->SetSetting("DateFixed", "Store", Variant(r.closed ? D(2009, 3, 10) : Date()));
    // Empties the recorded statements, modes and setting reads, so each row checks only the call
    // it makes.
    conn->Clear();
    CountStockBalance(conn, r.article, r.store, r.row, r.pre, r.sets);
    EXPECT_EQ(conn->Sql(), r.sql);
    // Guards the index below, so an empty record fails this row instead of reading past the end.
    ASSERT_FALSE(conn->Modes().empty());
    EXPECT_EQ(conn->Modes()[0], r.mode);
    // The file kind reads the closing date on every call; the server kind never needs it.
    EXPECT_EQ(conn->SettingReads(), ServerDialect() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"DateFixed/Store"});
  }
}

// ---------------------------------------------------------------------------------------------
// Cost
// ---------------------------------------------------------------------------------------------

// Price lists for production costs: the store's list 50 (valid from 3/1/2009, open-ended) hands
// over to 51 and then 52; 60 is the store's list for completions.
class CostTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // The chain is followed through IDFirst: 50 → 51 → 52 → 0, which ends it. List 50 starts on
    // 3/1/2009, and EndDate 0 is the 12/30/1899 serial. Document 500 (2/1/2009) falls before list
    // 50 starts; document 501 (3/15/2009) falls after.
    Exec("INSERT INTO GRPriceList (ID, IDFirst, BeginDate, EndDate) VALUES (50, 51, " + Serial(2009, 3, 1) +
         ", 0), (51, 52, 0, 0), (52, 0, 0, 0), (60, 0, 0, 0);"
         "INSERT INTO GRPriceListRel (IDGRPriceList, IDGRArticle, Price) VALUES (50, 30, 10), (51, 30, 12),"
         " (60, 31, 20), (50, 31, 99), (52, 32, 33);"
         "INSERT INTO GDocument (ID, DocName, RefType, DocDate) VALUES (500, 'DDProduction', 'DDProduction', " +
         Serial(2009, 2, 1) + "), (501, 'DDProduction', 'DDProduction', " + Serial(2009, 3, 15) + ");");
    // Writes the default options before any test; the calls still have to pass the reset flag to
    // pick them up.
    Options(false, false);
  }
  // The option cache outlives the test on this thread: leave it holding the default options, as
  // a fresh database would give them, for the tests that follow.
  void TearDown() override {
    Options(false, false);
    // The true flag makes this call reread the options just written, so the thread's cache holds
    // them.
    CountCost(conn, 0, 0, 0, true);
    StockTest::TearDown();
  }
  void Options(bool byStore, bool running) {
    // Each test calls Options before Cost, and Cost's reset flag makes the new values take effect
    // on the same call.
    host->SetSetting("CostCounting", "CostByStore", Variant(byStore));
    host->SetSetting("CostCounting", "RunningCost", Variant(running));
  }
  // A cost call that reads the options afresh.
  Variant Cost(int32_t article, int32_t store, int32_t doc = 0, const std::string& type = "X") {
    // With type "X" the article's own type decides in every row of ServiceAndProductionArticles,
    // while a type such as "S" or "P" overrides it.
    return CountCost(conn, article, store, doc, true, type);
  }
};

TEST_P(CostTest, ServiceAndProductionArticles) {
  // Worked, article 30 on document 500 (2/1/2009): list 50 is not yet valid, so the second level,
  // list 51, gives 12. Article 32 has a price only in 52, the third level, giving 33. Article 31
  // as PC uses store 1's completion list 60 (20), while as P it uses list 50 (99).
  struct Row { int32_t article, store, doc; const char* type; double expected; const char* why; } rows[] = {
      {11, 1, 0, "X", 7.25, "a service: the article's cost"},
      {10, 1, 0, "S", 1.5, "the type given wins over the article's"},
      {30, 1, 0, "X", 10, "production: level 1 of the store's chain, today"},
      {30, 1, 501, "X", 10, "on the date of GDocument 501"},
      {30, 1, 500, "X", 12, "list 50 not yet valid on 2/1/2009: level 2"},
      {30, 1, 999, "X", 10, "no such document: today"},
      {32, 1, 0, "X", 33, "only level 3 has a price"},
      {31, 1, 0, "X", 20, "PC: the store's list for completions"},
      {31, 1, 0, "P", 99, "as P: the store's ordinary list"},
      {10, 1, 0, "p", 0, "no price in the chain gives 0"},
      {30, 2, 0, "X", 0, "a store without a price list"},
      {30, 0, 0, "X", 3, "no store: the balance-based cost (the article's)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "article " << r.article << " store " << r.store << " doc " << r.doc
                                      << " type " << r.type << ": " << r.why);
    Variant v = Cost(r.article, r.store, r.doc, r.type);
    // An Empty result would make CDbl below meaningless, so it stops the row here.
    ASSERT_FALSE(v.IsEmpty());
    EXPECT_DOUBLE_EQ(CDbl(v), r.expected);
  }
}

TEST_P(CostTest, ProductionSql) {
  conn->Clear();
  // Article 31 on document 500: the type read first sends the call to the store's completion list,
  // then to the document's date.
  Cost(31, 1, 500);
  const std::string t = "#2/1/2009#";
  std::string valid;
  // Five validity columns, one per chain level. A level whose list is not valid on the date yields
  // ID 0, so its price is never chosen. Year(EndDate) < 1900 treats EndDate 0 (12/30/1899) as
  // open-ended.
  for (int i = 1; i <= 5; ++i) {
    const std::string wa = "WA" + std::to_string(i);
    valid += "IIf(" + t + " >= " + wa + ".BeginDate AND (" + t + " <= " + wa + ".EndDate OR Year(" + wa +
             ".EndDate) < 1900), " + wa + ".ID, 0) AS ID_" + std::to_string(i) + (i < 5 ? ", " : " ");
  }
  // Weight is the lowest chain level at which the article has a price; C maps that level back to
  // the list ID, so a nearer list wins over a farther one.
  const std::vector<std::string> expected = {
      "SELECT ArticleType, Cost FROM GRArticle WHERE ID = 31",
      "SELECT IDComplPriceList AS IDGRPriceList FROM DRStore WHERE ID = 1",
      "SELECT DocDate FROM GDocument WHERE ID = 500",
      "SELECT A.IDGRArticle, A.IDGRPriceList, A.Price FROM GRPriceListRel A, (SELECT WA.IDGRArticle, "
      "Min(IIf(WB.ID_1 = WA.IDGRPriceList, 1, IIf(WB.ID_2 = WA.IDGRPriceList, 2, IIf(WB.ID_3 = WA.IDGRPriceList, "
      "3, IIf(WB.ID_4 = WA.IDGRPriceList, 4, 5))))) AS Weight FROM GRPriceListRel WA, (SELECT " +
          valid +
          "FROM (((GRPriceList WA1 LEFT JOIN GRPriceList WA2 ON WA1.IDFirst = WA2.ID) LEFT JOIN GRPriceList WA3 ON "
          "WA2.IDFirst = WA3.ID) LEFT JOIN GRPriceList WA4 ON WA3.IDFirst = WA4.ID) LEFT JOIN GRPriceList WA5 ON "
          "WA4.IDFirst = WA5.ID WHERE 60 In (WA1.ID, WA2.ID, WA3.ID, WA4.ID, WA5.ID)) WB WHERE WA.IDGRArticle = 31 "
          "GROUP BY WA.IDGRArticle) B, (SELECT A1.ID AS ID_1, A2.ID AS ID_2, A3.ID AS ID_3, A4.ID AS ID_4, A5.ID AS "
          "ID_5 FROM (((GRPriceList A1 LEFT JOIN GRPriceList A2 ON A1.IDFirst = A2.ID) LEFT JOIN GRPriceList A3 ON "
          "A2.IDFirst = A3.ID) LEFT JOIN GRPriceList A4 ON A3.IDFirst = A4.ID) LEFT JOIN GRPriceList A5 ON "
          "A4.IDFirst = A5.ID WHERE 60 In (A1.ID, A2.ID, A3.ID, A4.ID, A5.ID)) C WHERE A.IDGRArticle = "
          "B.IDGRArticle AND (IIf(B.Weight = 1, C.ID_1, IIf(B.Weight = 2, C.ID_2, IIf(B.Weight = 3, C.ID_3, "
          "IIf(B.Weight = 4, C.ID_4, C.ID_5))))) = A.IDGRPriceList",
  };
  EXPECT_EQ(conn->Sql(), expected);
  EXPECT_EQ(conn->Modes(), (std::vector<int32_t>{3, 1, 1, 1}));
}

TEST_P(CostTest, StoredCost) {
  // Worked: store 1 holds 9 in cost for 5 pieces, giving 1.8. Store 2 holds 18 for 7, giving
  // 2.571428…, which the Currency result keeps to four decimals as 2.5714. A missing article or
  // balance row gives Empty rather than 0.
  struct Row { bool byStore; int32_t article, store; Variant expected; const char* why; } rows[] = {
      {false, 10, 1, Variant(Currency::FromDouble(1.5)), "the article's cost"},
      {false, 999, 1, Variant(), "no such article: Empty"},
      {true, 10, 1, Variant(Currency::FromDouble(1.8)), "store 1: 9 for 5"},
      {true, 10, 2, Variant(Currency::FromDouble(2.5714)), "store 2: 18 for 7, stored to four decimals"},
      {true, 10, 0, Variant(), "no balance row for store 0"},
      {true, 12, 1, Variant(), "never moved: no balance row"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "article " << r.article << " store " << r.store << ": " << r.why);
    Options(r.byStore, false);
    EXPECT_EQ(Cost(r.article, r.store), r.expected);
  }
}

// The running average in both kinds gives the same figure: receipts' cost less issues' cost over
// the quantity, with the given issue row taken back.
TEST_P(CostTest, RunningAverage) {
  // Worked over all stores: receipts 20 + 15 less issues 5 (104) and 3 (106) give 27, over 12
  // pieces; movement 103 cancels out. Taking issue 104 back adds its cost and quantity again: (27
  // + 5) / (12 + 2) = 32/14.
  struct Row { bool byStore; int32_t article, store, row; double expected; const char* why; } rows[] = {
      {true, 10, 1, 0, 1.8, "store 1: (20 - 6 - 5) / 5"},
      {true, 10, 2, 0, 18.0 / 7, "store 2: (15 + 6 - 3) / 7"},
      {false, 10, 1, 0, 27.0 / 12, "over all stores, the store ignored"},
      {true, 10, 0, 0, 27.0 / 12, "store 0"},
      {true, 10, 1, 104, 2.0, "issue 104 taken back: 14 / 7"},
      {false, 10, 2, 104, 32.0 / 14, "over all stores, 104 taken back"},
      {true, 12, 1, 0, 0.0, "no movement at all: 0"},
      {true, 999, 1, 0, 0.0, "no such article"},
  };
  // Closing the periods moves the sums into the flow table and must leave every average unchanged.
  for (bool closed : {false, true}) {
    if (closed) ClosePeriodsBefore(D(2009, 3, 10));
    for (const auto& r : rows) {
      SCOPED_TRACE(::testing::Message() << "article " << r.article << " store " << r.store << " row " << r.row
                                        << " closed " << closed << ": " << r.why);
      Options(r.byStore, true);
      Variant v = Cost(r.article, r.store, r.row);
      ASSERT_FALSE(v.IsEmpty());
      // The averages are divisions, so a small tolerance replaces exact equality.
      EXPECT_NEAR(CDbl(v), r.expected, 1e-12);
    }
  }
}

TEST_P(CostTest, RunningAverageSql) {
  // The file row sums closed flows before the date, receipts with an empty deal state from the
  // date on, and the negated issues. Without a store filter, because byStore is false, R2.ID <>
  // 104 and R3.ID <> 104 leave the given row out of both the receipt and issue sums. The server
  // row adds the given issue back to the current store balance, and both give 0 when the quantity
  // is 0.
  struct Row { int32_t kind; bool closed, byStore; int32_t store, row; std::string sql; } rows[] = {
      {1, true, false, 1, 104,
       "SELECT IIf(IIf(IsNull(Sum(R.Q)), 0,Sum(R.Q)) = 0, 0, Sum(R.A) / Sum(R.Q)) AS Cost FROM (SELECT "
       "IIf(IsNull(Sum(R1.DebitFlowBase)), 0, Sum(R1.DebitFlowBase)) -IIf(IsNull(Sum(R1.CreditFlowBase)), 0, "
       "Sum(R1.CreditFlowBase)) AS A, IIf(IsNull(Sum(R1.DebitQFlow)), 0, Sum(R1.DebitQFlow)) "
       "-IIf(IsNull(Sum(R1.CreditQFlow)), 0, Sum(R1.CreditQFlow)) AS Q FROM DBalanceStore R1 WHERE R1.IDGRArticle "
       "= 10 AND R1.DocDate < #3/10/2009# UNION ALL SELECT IIf(IsNull(Sum(R2.Cost)), 0, Sum(R2.Cost)) AS A, "
       "IIf(IsNull(Sum(R2.BaseQuantity)), 0, Sum(R2.BaseQuantity)) AS Q FROM DDStoreDRow R2 WHERE R2.IDGRArticle "
       "= 10 AND R2.DealState = '' AND R2.ArticleType <> 'S' AND R2.IDReceiverStore IS NOT NULL  AND R2.DocDate "
       ">= #3/10/2009# AND R2.ID <> 104 UNION ALL SELECT -IIf(IsNull(Sum(R3.Cost)), 0, Sum(R3.Cost)), "
       "-IIf(IsNull(Sum(R3.BaseQuantity)), 0, Sum(R3.BaseQuantity)) FROM DDStoreDRow R3 WHERE R3.IDGRArticle = 10 "
       "AND R3.DealState <> 'P' AND R3.ArticleType <> 'S' AND R3.IDSenderStore IS NOT NULL  AND R3.DocDate >= "
       "#3/10/2009# AND R3.ID <> 104) R "},
      {2, true, true, 1, 104,
       "SELECT (Case When IsNull(DC.Quantity + R.BaseQuantity, 0) = 0 Then 0 Else (DC.AmountBase + R.Cost) / "
       "(DC.Quantity + R.BaseQuantity) End) AS Cost FROM (SELECT IsNull(Sum(Quantity + RQuantity), 0) AS Quantity, "
       "IsNull(Sum(AmountBase), 0) AS AmountBase FROM DCurBalanceStore WHERE IDGRArticle = 10 AND IDDRStore = 1) "
       "DC, (SELECT IsNull(Sum(BaseQuantity), 0) AS BaseQuantity, IsNull(Sum(Cost), 0) AS Cost FROM DDStoreDRow "
       "WHERE ID = 104 AND IDGRArticle = 10 AND IDSenderStore = 1 AND ArticleType <> 'S' AND DealState <> 'P') R"},
  };
  ClosePeriodsBefore(D(2009, 3, 10));
  for (const auto& r : rows) {
    if (r.kind != Kind()) continue;
    SCOPED_TRACE(::testing::Message() << "closed " << r.closed << " by store " << r.byStore << " row " << r.row);
    host->SetSetting("DateFixed", "Store", Variant(r.closed ? D(2009, 3, 10) : Date()));
    Options(r.byStore, true);
    conn->Clear();
    Cost(10, r.store, r.row);
    // The article's type and cost are read first in both kinds; the average query follows.
    const std::vector<std::string> expected = {"SELECT ArticleType, Cost FROM GRArticle WHERE ID = 10", r.sql};
    EXPECT_EQ(conn->Sql(), expected);
    EXPECT_EQ(conn->Modes(), (std::vector<int32_t>{3, ServerDialect() ? 11 : 3}));
  }
}

// The options are read by the first call and kept until a call resets them; each thread keeps
// its own.
TEST_P(CostTest, OptionCache) {
  // The first call below passes the reset flag, so it reads both options.
  Options(false, false);
  conn->Clear();
  EXPECT_EQ(CountCost(conn, 10, 1, 0, true), Variant(Currency::FromDouble(1.5)));
  EXPECT_EQ(conn->SettingReads(), (std::vector<std::string>{"CostCounting/CostByStore", "CostCounting/RunningCost"}));

  Options(true, false);
  conn->Clear();
  // Called without the reset flag, it keeps the cached byStore = false even though the setting is
  // now true, and reads no settings.
  EXPECT_EQ(CountCost(conn, 10, 1), Variant(Currency::FromDouble(1.5)));  // still the article's cost
  EXPECT_TRUE(conn->SettingReads().empty());

  // Another thread has a cache of its own and reads the options now in force.
  Variant other;
  // The new thread starts with an empty cache, so it reads byStore = true and gets store 1's
  // stored cost, 1.8.
  std::thread([&] { other = CountCost(conn, 10, 1, 0, true); }).join();
  EXPECT_EQ(other, Variant(Currency::FromDouble(1.8)));
  // The other thread's read leaves this thread's cache as it was.
  EXPECT_EQ(CountCost(conn, 10, 1), Variant(Currency::FromDouble(1.5)));

  EXPECT_EQ(CountCost(conn, 10, 1, 0, true), Variant(Currency::FromDouble(1.8)));  // reset: stored per store

  // Switching on the running average: the file kind reads the closing date once, with the options.
  Options(true, true);
  conn->Clear();
  // The cache still says no running average, so the call returns the stored cost without any
  // reads.
  EXPECT_EQ(CountCost(conn, 10, 1), Variant(Currency::FromDouble(1.8)));  // cached: stored cost
  EXPECT_TRUE(conn->SettingReads().empty());
  // The reset call reads both options; the file kind also reads the closing date here, because the
  // running average needs it.
  EXPECT_NEAR(CDbl(CountCost(conn, 10, 2, 0, true)), 18.0 / 7, 1e-12);
  std::vector<std::string> reads = {"CostCounting/CostByStore", "CostCounting/RunningCost"};
  if (!ServerDialect()) reads.push_back("DateFixed/Store");
  EXPECT_EQ(conn->SettingReads(), reads);
  conn->Clear();
  // The closing date is cached with the options, so the next call repeats the figure without any
  // setting reads.
  EXPECT_NEAR(CDbl(CountCost(conn, 10, 2)), 18.0 / 7, 1e-12);
  EXPECT_TRUE(conn->SettingReads().empty());
}

// Runs every test once per database kind, 1 and 2, with the test names built by KindName.
INSTANTIATE_TEST_SUITE_P(, StockTest, ::testing::Values(1, 2), KindName);
INSTANTIATE_TEST_SUITE_P(, CostTest, ::testing::Values(1, 2), KindName);

}  // namespace
}  // namespace xal::server
