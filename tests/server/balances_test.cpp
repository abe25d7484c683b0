// Balances, balance dates, penalties, working days and the user's employee. Working days and
// penalties are pure date arithmetic; the rest runs on the SQLite host over both database kinds:
// bank and cash balances summed by the host's "GetBalance" from the balance tables, the last
// balance date before a day (Null when there is none, a Date otherwise), the penalty with a
// payment term, and the employee of the current user.
#include "server/balances.h"

#include <gtest/gtest.h>

#include "runtime/dates.h"
#include "sqlite_host_support.h"

namespace xal::server::testing {
namespace {

// Builds a Date at midnight, so its serial is a whole number of days.
Date D(int y, int m, int d) { return DateSerial(y, m, d); }
// Adds the hour as a fraction of a day; DT(2009, 3, 2, 18) is the serial of 2 March plus 0.75,
// which lets rows check that the time of day is ignored.
Date DT(int y, int m, int d, int h) { return Date(DateSerial(y, m, d).serial + h / 24.0); }

// ---------------------------------------------------------------------------------------------
// Working days
// ---------------------------------------------------------------------------------------------

TEST(WDaysTest, WeekdaysBothEndsIncluded) {
  // 2 March 2009 was a Monday.
  ASSERT_EQ(Weekday(D(2009, 3, 2), 2), 1);
  // Worked counts: Friday 6 March to Wednesday 11 March gives Fri, Mon, Tue and Wed, so 4.
  // Saturday 7 to Sunday 15 gives Monday 9 to Friday 13, so 5. The year 2009 began on a Thursday,
  // so it has 52 full weeks (260 days) plus Thursday 31 December, so 261.
  struct Row { Date from, to; int32_t expected; const char* why; } rows[] = {
      {D(2009, 3, 2), D(2009, 3, 2), 1, "Monday to the same Monday"},
      {D(2009, 3, 6), D(2009, 3, 11), 4, "Friday to the next Wednesday"},
      {D(2009, 3, 7), D(2009, 3, 15), 5, "Saturday to the Sunday eight days later"},
      {D(2009, 3, 2), D(2009, 3, 6), 5, "one working week"},
      {D(2009, 3, 2), D(2009, 3, 9), 6, "a week and a Monday"},
      {D(2009, 3, 7), D(2009, 3, 8), 0, "a weekend"},
      {D(2009, 3, 8), D(2009, 3, 9), 1, "Sunday to Monday"},
      {D(2009, 1, 1), D(2009, 12, 31), 261, "the year 2009"},
      {D(2009, 2, 27), D(2009, 3, 2), 2, "Friday to Monday across a month end"},
      {DT(2009, 3, 2, 18), DT(2009, 3, 3, 6), 2, "times of day do not matter"},
      {D(2009, 3, 3), D(2009, 3, 2), 0, "last day before the first: the week count rounds down"},
  };
  // Each row is checked on its own, and its reason is printed when the count differs.
  for (const auto& r : rows) EXPECT_EQ(ComputeWDays(r.from, r.to), r.expected) << r.why;
}

// ---------------------------------------------------------------------------------------------
// Penalties without a payment term
// ---------------------------------------------------------------------------------------------

TEST(PenaltyTest, DaysLateTimesDailyPercent) {
  // The expected values follow amount × whole days late × percent / 100. For example, 1000 × 5 ×
  // 0.1 / 100 = 5, and 10 March 2009 to 10 March 2010 is 365 days, so 1000 × 365 × 0.05 / 100 =
  // 182.5. A missing date, amount or percent gives 0.
  struct Row { double amount; Date paid, due; double percent; double expected; const char* why; } rows[] = {
      {1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, 5, "five days late at 0.1 % a day"},
      {1000, D(2009, 3, 10), D(2009, 3, 10), 0.1, 0, "paid on the due date"},
      {1000, D(2009, 3, 9), D(2009, 3, 10), 0.1, 0, "paid before the due date"},
      {1000, DT(2009, 3, 15, 23), D(2009, 3, 10), 0.1, 5, "the time of the payment does not count"},
      {1000, DT(2009, 3, 10, 20), D(2009, 3, 10), 0.1, 0, "later on the due day is not late"},
      {200, D(2009, 3, 12), D(2009, 3, 10), 0.5, 2, "two days at 0.5 %"},
      {-1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, -5, "a credit gives a negative penalty"},
      {0, D(2009, 3, 15), D(2009, 3, 10), 0.1, 0, "no amount"},
      {1000, Date(), D(2009, 3, 10), 0.1, 0, "no payment date"},
      {1000, D(2009, 3, 15), Date(), 0.1, 0, "no due date"},
      {1000, D(2009, 3, 15), D(2009, 3, 10), 0, 0, "no percent"},
      {1000, D(2010, 3, 10), D(2009, 3, 10), 0.05, 182.5, "a year late"},
  };
  // EXPECT_DOUBLE_EQ allows for the few units of rounding that the percent division can leave.
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(ComputePenalty(r.amount, r.paid, r.due, r.percent), r.expected) << r.why;
}

// ---------------------------------------------------------------------------------------------
// On the host
// ---------------------------------------------------------------------------------------------

class BalanceTest : public SqliteHostTest {
 protected:
  void SetUp() override {
    // The host fixture is prepared first; the inserts below run through it.
    SqliteHostTest::SetUp();
    // Account 1: +100.25 on 1 March, -30.10 on 5 March, +5 on 10 March (in two currency rows);
    // account 2: +999 on 1 March; account 3 exists without rows. Cash desks alike.
    const std::string rows =
        " (1, " + Day(2009, 3, 1) + ", 1, 1, 100.25, 0), (2, " + Day(2009, 3, 5) + ", 1, 1, 0, 30.1),"
        " (3, " + Day(2009, 3, 10) + ", 1, 1, 3, 0), (4, " + Day(2009, 3, 10) + ", 1, 2, 2, 0),"
        " (5, " + Day(2009, 3, 1) + ", 2, 1, 999, 0);";
    // The same row text goes into both balance tables: columns ID, DocDate, account or desk,
    // currency, DebitFlow, CreditFlow. This gives bank and cash identical expected balances.
    Sql("INSERT INTO GRBankAccount (ID, Code) VALUES (1, 'B1'), (2, 'B2'), (3, 'B3');"
        "INSERT INTO VRCashDesk (ID, Code) VALUES (1, 'K1'), (2, 'K2'), (3, 'K3');"
        "INSERT INTO VBalanceBank (ID, DocDate, IDGRBankAccount, IDGRCurrency, DebitFlow, CreditFlow) VALUES" + rows +
        "INSERT INTO VBalanceCash (ID, DocDate, IDVRCashDesk, IDGRCurrency, DebitFlow, CreditFlow) VALUES" + rows);
  }
  // Turns a midnight serial into integer text for the SQL; the cast drops no fraction, because D
  // always yields whole days.
  static std::string Day(int y, int m, int d) { return std::to_string(static_cast<int>(D(y, m, d).serial)); }
};

// One expectation row is shared by the bank and the cash checks.
struct BalanceRow { int32_t account; Date date; Currency expected; const char* why; };

// Currency raw values are scaled by 10000. For account 1: 100.25 gives 1002500; minus 30.10 gives
// 70.15 (701500); then 3 and 2 on 10 March give 75.15 (751500). The two currencies are added as
// they stand. An empty Currency is expected where no flow counts.
const BalanceRow kBalanceRows[] = {
    {1, D(2009, 2, 28), Currency(), "before the first flow"},
    {1, D(2009, 3, 1), Currency::FromRaw(1002500), "the day of a flow counts"},
    {1, D(2009, 3, 4), Currency::FromRaw(1002500), "between flows"},
    {1, D(2009, 3, 5), Currency::FromRaw(701500), "after a credit"},
    {1, DT(2009, 3, 5, 15), Currency::FromRaw(701500), "the time of day does not count"},
    {1, D(2009, 3, 10), Currency::FromRaw(751500), "both currency rows of the day"},
    {1, D(2030, 1, 1), Currency::FromRaw(751500), "long after"},
    {2, D(2009, 3, 31), Currency::FromInt(999), "another account"},
    {3, D(2009, 3, 31), Currency(), "an account without flows"},
    {7, D(2009, 3, 31), Currency(), "no such account: GetBalance answers False"},
};

TEST_P(BalanceTest, BankAndCashBalancesFromTheBalanceRows) {
  // Bank and cash are checked against the same row, because their tables hold the same data.
  for (const auto& r : kBalanceRows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(CountBankBalance(conn, r.account, r.date), r.expected);
    EXPECT_EQ(CountCashBalance(conn, r.account, r.date), r.expected);
  }
  // Doubling only cash desk 2's debit shows that each count reads its own table: the cash balance
  // becomes 1998 while the bank balance stays 999.
  Sql("UPDATE VBalanceCash SET DebitFlow = DebitFlow * 2 WHERE IDVRCashDesk = 2");  // kept apart
  EXPECT_EQ(CountBankBalance(conn, 2, D(2009, 3, 31)), Currency::FromInt(999));
  EXPECT_EQ(CountCashBalance(conn, 2, D(2009, 3, 31)), Currency::FromInt(1998));
}

TEST_P(BalanceTest, GetBalancePositionsOnItsRow) {
  Ref<DataObject> ob = conn->Server()->OpenDataObject("VBalanceBank");
  Ref<ParamList> params = conn->Server()->NewParamList();
  params->Set("Date", Variant(D(2009, 3, 5)));
  params->Set("IDGRBankAccount", Variant(int32_t{1}));
  // GetBalance answers True and leaves the data object on a single row. That row carries the
  // summed Balance as a Currency, together with the requested date and account.
  EXPECT_EQ(ob->CallFunction("GetBalance", Variant(params), 0), Variant(true));
  ASSERT_FALSE(ob->IsEOF());
  EXPECT_EQ(ob->RowCount(), 1);
  const Variant balance = ob->Field("Balance");
  ASSERT_EQ(balance.Type(), VarType::Currency);
  // 701500 is 70.15: the 100.25 debit of 1 March less the 30.10 credit of 5 March.
  EXPECT_EQ(balance.AsCurrency(), Currency::FromRaw(701500));
  EXPECT_EQ(ob->Field("DocDate"), Variant(D(2009, 3, 5)));
  EXPECT_EQ(CLng(ob->Field("IDGRBankAccount")), 1);

  // A missing account leaves the data object as it was.
  params->Set("IDGRBankAccount", Variant(int32_t{9}));
  // For an unknown account the call answers False. The Balance field still shows the previous
  // result, 70.15, so the row was not moved or cleared.
  EXPECT_EQ(ob->CallFunction("GetBalance", Variant(params), 0), Variant(false));
  EXPECT_EQ(ob->Field("Balance").AsCurrency(), Currency::FromRaw(701500));
}

// The host's balance functions refuse tables that are not theirs.
TEST_P(BalanceTest, BalanceFunctionsOnlyOnBalanceTables) {
  Ref<ParamList> params = conn->Server()->NewParamList();
  params->Set("IDGRBankAccount", Variant(int32_t{1}));
  params->Set("Date", Variant(D(2009, 3, 5)));
  // Both calls must raise VbError: GetBalance on a register table and ComputeBalance on the
  // current-balance table.
  EXPECT_THROW(conn->Server()->OpenDataObject("GRBankAccount")->CallFunction("GetBalance", Variant(params), 0),
               VbError);
  EXPECT_THROW(conn->Server()->OpenDataObject("DCurBalanceStore")->CallFunction("ComputeBalance", Variant(params), 0),
               VbError);
}

TEST_P(BalanceTest, BalanceDateIsTheLastDayBefore) {
  // The date given is exclusive, so a row on that very day is skipped. No earlier row, or an empty
  // table, gives Null. An unknown table gives Empty, the default Variant.
  struct Row { const char* table; Date before; Variant expected; const char* why; } rows[] = {
      {"VBalanceBank", D(2009, 3, 10), Variant(D(2009, 3, 5)), "the day itself is not before"},
      {"VBalanceBank", D(2009, 3, 11), Variant(D(2009, 3, 10)), "the latest row"},
      {"VBalanceCash", D(2009, 3, 2), Variant(D(2009, 3, 1)), "the first row"},
      {"VBalanceBank", D(2009, 3, 1), Variant::Null(), "no earlier row"},
      {"DBalanceStore", D(2009, 3, 31), Variant::Null(), "an empty table"},
      {"NoSuchBalance", D(2009, 3, 31), Variant(), "an error gives Empty"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    const Variant v = GetBalanceDate(conn, r.before, r.table);
    EXPECT_EQ(v.Type(), r.expected.Type());
    // Only Date results are compared by value; for Null and Empty the matching type is the whole
    // check.
    if (r.expected.Type() == VarType::Date) {
      EXPECT_EQ(v.AsDate(), r.expected.AsDate());
    }
  }
}

TEST_P(BalanceTest, PenaltyWithPaymentTermIsZero) {
  // Payment term 4 has PenaltyPercent 0.1, yet the penalty is 0. An unknown term ID, 99, also
  // gives 0.
  Sql("INSERT INTO GRTermPayment (ID, Code, PromptTime, PenaltyPercent) VALUES (4, 'T14', 14, 0.1)");
  EXPECT_DOUBLE_EQ(ComputePenalty(1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, 4, conn), 0);
  EXPECT_DOUBLE_EQ(ComputePenalty(1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, 99, conn), 0);
  // Without a payment term, or without a connection to read it, the term changes nothing.
  EXPECT_DOUBLE_EQ(ComputePenalty(1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, 0, conn), 5);
  // Only term 0, or no connection, falls back to the day-based penalty: 1000 × 5 × 0.1 / 100 = 5.
  EXPECT_DOUBLE_EQ(ComputePenalty(1000, D(2009, 3, 15), D(2009, 3, 10), 0.1, 4, nullptr), 5);
}

TEST_P(BalanceTest, EmployeeOfTheCurrentUser) {
  // User 2 holds employee 0, which gives the same answer as a user that does not exist.
  Sql("INSERT INTO XALUser (ID, Code, IDEREmployee) VALUES (1, 'U1', 42), (2, 'U2', 0), (3, 'U3', 43)");
  struct Row { int32_t user; int32_t expected; const char* why; } rows[] = {
      {1, 42, "a user with an employee"},
      {3, 43, "another user"},
      {2, 0, "a user without an employee"},
      {9, 0, "no such user"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    // Switching the connection's user between rows shows that GetEmployeeID reads the current user
    // on each call.
    conn->SetUserID(r.user);
    EXPECT_EQ(GetEmployeeID(conn), r.expected);
  }
}

// Every BalanceTest runs once for each database kind, 1 and 2, with test names given by KindName.
INSTANTIATE_TEST_SUITE_P(, BalanceTest, ::testing::Values(1, 2), KindName);

}  // namespace
}  // namespace xal::server::testing
