// Tests of the Variant operators: the result type each arithmetic operator picks (Currency + Double
// stays Currency, Currency × Double is Double, Date − Date is Double, Integer widening to Long),
// Null propagation, concatenation, and comparisons between mixed types.
#include <gtest/gtest.h>

#include "runtime/comma_locale.h"
#include "runtime/row_check.h"

#include <functional>
#include <limits>

#include "runtime/convert.h"
#include "runtime/locale.h"
#include "runtime/operators.h"

namespace xal {
namespace {

using ::xal::test::ErrorOf;
using ::xal::test::ExpectResult;

// Builds a Currency from its raw count, where 10000 raw is one unit: Cur(10000) compares equal to
// I16(1) below, and Cur(15000) * I16(3) gives Cur(45000), which is 1.5 × 3 = 4.5.
Variant Cur(int64_t raw) { return Variant(Currency::FromRaw(raw)); }
// I16 and L32 fix the exact Variant type, so an expected value in a table also states whether the
// result stayed Integer or widened to Long.
Variant I16(int16_t i) { return Variant::Integer(i); }
Variant L32(int32_t l) { return Variant::Long(l); }
// A Date-typed serial: Dt plus a number stays Date, while Dt minus Dt gives a plain Double count
// of days, as in 45352 − 45323 = 29.0.
Variant Dt(double serial) { return Variant::FromDate(serial); }

using BinaryOp = Variant (*)(const Variant&, const Variant&);

// One call of a binary operator. When error is nonzero, the expected value is never compared, and
// kNull only fills the slot.
struct Row {
  BinaryOp op;
  Variant a, b;
  Variant expected;  // type and value
  // 0 when the call must succeed, otherwise the error number it must raise.
  int error;
};

// The trace names the row by its index in the table as well as by its operands, so a failure
// points at one entry.
void CheckRows(const Row* begin, const Row* end) {
  for (const Row* r = begin; r != end; ++r) {
    SCOPED_TRACE(testing::Message() << r - begin << ": " << DebugString(r->a) << ", " << DebugString(r->b));
    // ExpectResult runs the call under ErrorOf, checks the raised error, and compares the result
    // only when no error is expected.
    ExpectResult([&] { return r->op(r->a, r->b); }, r->expected, r->error);
  }
}

// Null propagates through arithmetic, but Empty acts as 0, as in Add(kEmpty, I16(5)) giving
// I16(5), and as empty text when joined to a string.
const Variant kNull = Variant::Null();
const Variant kEmpty;

// The result widens only when needed: 32767 + 1 leaves the Integer range and becomes Long 32768,
// while 2147483647 + 1 leaves Long and becomes Double 2147483648.0.
TEST(OperatorsTest, AddAndSubtractPickTheWiderType) {
  const Row rows[] = {
      {Add, kEmpty, I16(5), I16(5), 0}, {Add, kEmpty, kEmpty, I16(0), 0}, {Add, kNull, I16(1), kNull, 0},
      {Add, I16(1), kNull, kNull, 0}, {Add, I16(32767), I16(1), L32(32768), 0},
      {Add, L32(2147483647), I16(1), Variant(2147483648.0), 0}, {Add, I16(1), L32(2), L32(3), 0},
      {Add, Variant(1.5), I16(1), Variant(2.5), 0}, {Add, Variant(0.1), Variant(0.2), Variant(0.1 + 0.2), 0},
      {Add, Cur(1000), Variant(0.2), Cur(3000), 0}, {Add, Cur(15000), L32(2), Cur(35000), 0},
      {Add, Variant(true), Variant(true), I16(-2), 0}, {Add, Variant("a"), Variant("b"), Variant("ab"), 0},
      {Add, Variant("x"), kEmpty, Variant("x"), 0}, {Add, Variant("1"), I16(2), Variant(3.0), 0},
      {Add, Dt(45292), I16(1), Dt(45293), 0}, {Add, Variant(0.5), Dt(45292), Dt(45292.5), 0},
      {Subtract, Dt(45352), Dt(45323), Variant(29.0), 0}, {Subtract, Dt(45292), I16(1), Dt(45291), 0},
      {Subtract, I16(-32768), I16(1), L32(-32769), 0}, {Subtract, Variant("5"), I16(2), Variant(3.0), 0},
      {Subtract, Cur(10000), Cur(2500), Cur(7500), 0}, {Subtract, kNull, I16(1), kNull, 0},
      {Add, Variant("abc"), I16(1), kNull, kErrTypeMismatch},   // not numeric text
      {Add, Cur(std::numeric_limits<int64_t>::max()), I16(1), kNull, kErrOverflow},  // out of range
      {Add, Dt(45292), Variant(1e7), kNull, kErrOverflow},       // past 9999-12-31
      {Add, Variant(1.7e308), Variant(1.7e308), kNull, kErrOverflow},    // infinite
      {Add, Variant(SafeArray()), I16(1), kNull, kErrTypeMismatch}, // arrays have no value
      {Add, Variant::Missing(), I16(1), kNull, kErrNotOptional},  // omitted argument
  };
  CheckRows(std::begin(rows), std::end(rows));
  // c = 922337203685477 + 1: the Double sum does not fit a Currency.
  EXPECT_EQ(ErrorOf([] { CCur(Add(Variant(922337203685477.0), I16(1))); }), kErrOverflow);
}

// Currency times Integer or Currency stays Currency, as in 1.5 × 1.5 = 2.25, i.e. Cur(22500), but
// Currency times Double is Double. In every Divide row shown, the result is Double, even for Cur /
// Cur.
TEST(OperatorsTest, MultiplyAndDivideResultTypes) {
  const Row rows[] = {
      {Multiply, Cur(999900), Variant(0.18), Variant(99.99 * 0.18), 0}, {Multiply, Cur(15000), I16(3), Cur(45000), 0},
      {Multiply, Cur(15000), Cur(15000), Cur(22500), 0}, {Multiply, I16(200), I16(200), L32(40000), 0},
      {Multiply, L32(100000), L32(100000), Variant(1e10), 0}, {Multiply, Dt(1.5), I16(2), Variant(3.0), 0},
      {Multiply, Variant("2"), Variant("3"), Variant(6.0), 0}, {Multiply, Variant(true), I16(5), I16(-5), 0},
      {Multiply, kNull, I16(2), kNull, 0}, {Divide, I16(10), I16(3), Variant(10.0 / 3), 0},
      {Divide, Cur(100000), Cur(40000), Variant(2.5), 0}, {Divide, kEmpty, I16(1), Variant(0.0), 0},
      {Divide, kNull, I16(0), kNull, 0},
      {Multiply, Cur(9000000000000000000), I16(2), kNull, kErrOverflow},  // 1.8E15
      {Multiply, Variant(1e200), Variant(1e200), kNull, kErrOverflow},  // infinite
      {Divide, I16(0), I16(0), kNull, kErrOverflow},      // 0/0 is overflow
      {Divide, I16(1), Variant(0.0), kNull, kErrDivByZero},           // x/0
      {Divide, Variant(2.5), kEmpty, kNull, kErrDivByZero},                     // Empty is 0
      {Divide, Variant("x"), I16(1), kNull, kErrTypeMismatch},     // not numeric
  };
  CheckRows(std::begin(rows), std::end(rows));
  // c = 10 / 3 and CCur(99.99) * 0.18 stored into Currency.
  EXPECT_EQ(CCur(Divide(I16(10), I16(3))).raw(), 33333);
  // 99.99 × 0.18 = 17.9982 has exactly four decimals, so its Currency form is raw 179982 with
  // nothing rounded away.
  EXPECT_EQ(CCur(Multiply(Cur(999900), Variant(0.18))).raw(), 179982);
}

TEST(OperatorsTest, IntegerDivisionAndModRoundOperandsFirst) {
  const Row rows[] = {
      {IntDivide, Variant(7.5), I16(2), L32(4), 0}, {IntDivide, I16(7), I16(2), I16(3), 0},
      {IntDivide, I16(-7), I16(2), I16(-3), 0}, {IntDivide, Cur(105000), I16(2), L32(5), 0},
      {IntDivide, I16(-32768), I16(-1), L32(32768), 0}, {IntDivide, kNull, I16(1), kNull, 0},
      {Modulo, Variant(12.6), I16(5), L32(3), 0}, {Modulo, I16(-7), I16(3), I16(-1), 0},
      {Modulo, I16(7), I16(-3), I16(1), 0}, {Modulo, Variant(2.5), I16(2), L32(0), 0},
      {Modulo, Variant(3.5), I16(3), L32(1), 0}, {Modulo, L32(INT32_MIN), I16(-1), L32(0), 0},
      {IntDivide, I16(5), I16(0), kNull, kErrDivByZero},     // divisor 0
      {IntDivide, I16(5), Variant(0.4), kNull, kErrDivByZero},          // rounds to 0
      {Modulo, I16(5), kEmpty, kNull, kErrDivByZero},                  // Empty is 0
      {IntDivide, L32(INT32_MIN), I16(-1), kNull, kErrOverflow},  // 2^31
      {IntDivide, Variant(3e9), I16(1), kNull, kErrOverflow},           // operand beyond Long
  };
  CheckRows(std::begin(rows), std::end(rows));
}

// Negation widens at the bottom of each signed range: -(-32768) needs Long, and -INT32_MIN needs
// Double. Currency has no wider type, so its minimum overflows instead.
TEST(OperatorsTest, NegateKeepsTheTypeOrWidens) {
  const struct { Variant a, expected; int error; } rows[] = {
      {I16(5), I16(-5), 0}, {I16(-32768), L32(32768), 0}, {L32(INT32_MIN), Variant(2147483648.0), 0},
      {Variant(true), I16(1), 0}, {kEmpty, I16(0), 0}, {Variant("5"), Variant(-5.0), 0}, {Cur(15000), Cur(-15000), 0},
      {Dt(1.5), Dt(-1.5), 0}, {kNull, kNull, 0},
      {Cur(std::numeric_limits<int64_t>::min()), kNull, kErrOverflow},  // no positive counterpart
      {Variant("x"), kNull, kErrTypeMismatch},                          // not numeric
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(DebugString(r.a));
    ExpectResult([&] { return Negate(r.a); }, r.expected, r.error);
  }
}

// Both Null gives Null, but a single Null joins as empty text. Numbers and Booleans are turned
// into text first, using the active locale.
TEST(OperatorsTest, ConcatTreatsNullAsEmptyUnlessBothAreNull) {
  const Row rows[] = {
      {Concat, kNull, Variant("x"), Variant("x"), 0}, {Concat, Variant("x"), kNull, Variant("x"), 0},
      {Concat, kNull, kNull, kNull, 0}, {Concat, kEmpty, Variant("x"), Variant("x"), 0},
      {Concat, Variant(1.5), Variant("x"), Variant("1.5x"), 0}, {Concat, I16(1), L32(2), Variant("12"), 0},
      {Concat, Variant("x"), Variant(true), Variant("xTrue"), 0},
      {Concat, Variant(SafeArray()), Variant("x"), kNull, kErrTypeMismatch},  // arrays have no text
  };
  CheckRows(std::begin(rows), std::end(rows));
  // The scope lasts to the end of the test, so the Concat after it uses the comma locale's Boolean
  // word and decimal comma.
  ScopedLocale comma(test::CommaLocale());
  EXPECT_EQ(Concat(Variant(true), Variant(1.5)), Variant("Tõene1,5"));
}

// Compare gives -1, 0 or 1, or nullopt when either side is Null. Text always sorts after a number,
// whatever its digits. Empty equals both 0 and "". A Double meeting a Currency is converted to
// Currency first, unless it lies outside that range, in which case its sign decides.
TEST(OperatorsTest, CompareMixedTypes) {
  const struct { Variant a, b; std::optional<int> expected; int error; } rows[] = {
      {Variant("10"), I16(9), 1, 0},       // text sorts after numbers
      {Variant("10"), I16(100), 1, 0}, {Variant(""), I16(0), 1, 0}, {I16(9), Variant("10"), -1, 0},
      {kEmpty, I16(0), 0, 0}, {kEmpty, Variant(-0.5), 1, 0}, {kEmpty, Variant(""), 0, 0},
      {kEmpty, Variant("a"), -1, 0}, {Variant("a"), kEmpty, 1, 0}, {kEmpty, kEmpty, 0, 0},
      {Cur(3000), Variant(0.1 + 0.2), 0, 0},            // the Double becomes Currency first
      {Variant(0.1 + 0.2), Cur(3000), 0, 0},
      {Variant(0.3), Variant(0.1 + 0.2), -1, 0},        // as Doubles they differ
      {Cur(10000), I16(1), 0, 0}, {I16(2), Cur(10000), 1, 0},
      {Cur(10000), Variant(1e300), -1, 0},              // beyond the Currency range
      {Cur(10000), Variant(-1e300), 1, 0}, {Variant(true), I16(-1), 0, 0}, {Variant(true), I16(1), -1, 0},
      {I16(1), Variant(true), 1, 0}, {Variant(true), Variant(true), 0, 0}, {Dt(36526), L32(36526), 0, 0},
      {L32(5), Variant(5.5), -1, 0}, {L32(2147483647), I16(-32768), 1, 0}, {kNull, I16(1), std::nullopt, 0},
      {kNull, kNull, std::nullopt, 0},
      {Variant(SafeArray()), I16(1), std::nullopt, kErrTypeMismatch},  // arrays do not compare
      {I16(1), Variant::Missing(), std::nullopt, kErrNotOptional},     // omitted argument
  };
  // Each row has no operator field, because every call here goes through Compare with its default
  // mode.
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << DebugString(r.a) << " vs " << DebugString(r.b));
    ExpectResult([&] { return Compare(r.a, r.b); }, r.expected, r.error);
  }
}

// In binary mode code points decide, so "a" (0x61) sorts after "A" (0x41). Text mode ignores the
// case.
TEST(OperatorsTest, CompareTextUsesTheCompareMode) {
  EXPECT_EQ(Compare(Variant("abc"), Variant("abd"), CompareMode::Binary), -1);
  EXPECT_EQ(Compare(Variant("a"), Variant("A"), CompareMode::Binary), 1);
  EXPECT_EQ(Compare(Variant("a"), Variant("A"), CompareMode::Text), 0);
}

// Equals yields a Boolean Variant, or Null when either side is Null. True equals -1 but not 1, and
// the text "10" never equals the number 10.
TEST(OperatorsTest, EqualsGivesNullOrBoolean) {
  const struct { Variant a, b, expected; } rows[] = {
      {Variant(true), I16(-1), Variant(true)}, {Variant(true), I16(1), Variant(false)},
      {I16(1), Variant(true), Variant(false)}, {Variant(CBool(I16(1))), Variant(true), Variant(true)},
      {Variant(Currency::FromDouble(0.3)), Add(Variant(0.1), Variant(0.2)), Variant(true)},
      {Variant("10"), I16(10), Variant(false)}, {Dt(36526), L32(36526), Variant(true)}, {kNull, kNull, kNull},
      {kNull, I16(1), kNull},
  };
  // The failure message names both operands, since these rows carry no trace.
  for (const auto& r : rows) EXPECT_EQ(Equals(r.a, r.b), r.expected) << DebugString(r.a) << " = " << DebugString(r.b);
}

}  // namespace
}  // namespace xal
