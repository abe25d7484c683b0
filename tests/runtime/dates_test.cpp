// Tests of date serials and the calendar: splitting serials (including those before 1899-12-30,
// whose time counts forwards), Weekday, DateSerial roll-over, DateAdd's month-end clamping,
// DateDiff boundaries, and date text and parsing under the three date orders.
#include <gtest/gtest.h>

#include "runtime/row_check.h"

#include <cmath>
#include <string>

#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/locale.h"

namespace xal {
namespace {

using ::xal::test::ErrorOf;
using ::xal::test::ExpectResult;

constexpr DateOrder MDY = DateOrder::MonthDayYear, DMY = DateOrder::DayMonthYear, YMD = DateOrder::YearMonthDay;
constexpr int kBadCall = kErrInvalidCall, kBadText = kErrTypeMismatch;

RuntimeLocale WithOrder(DateOrder order) {
  RuntimeLocale l;
  l.dateOrder = order;
  return l;
}

std::string PartsText(const DateParts& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

TEST(DatesSplit, SerialsOnBothSidesOfDayZero) {
  const struct { double serial; const char* parts; } rows[] = {
      {0, "1899-12-30 00:00:00"}, {2, "1900-01-01 00:00:00"},
      {60, "1900-02-28 00:00:00"},  // no 1900 leap day
      {61, "1900-03-01 00:00:00"}, {365.25, "1900-12-30 06:00:00"}, {45351.75, "2024-02-29 18:00:00"},
      {-1.25, "1899-12-29 06:00:00"},  // day counts back, time forwards
      {-2.5, "1899-12-28 12:00:00"}, {-0.5, "1899-12-30 12:00:00"}, {-49192.24, "1765-04-24 05:45:36"},
      {-657434, "0100-01-01 00:00:00"}, {2958465, "9999-12-31 00:00:00"},
      {2958465.9999999, "9999-12-31 23:59:59"},  // rounding must not reach year 10000
      {0.99999999, "1899-12-31 00:00:00"},       // rounds up to the next midnight
      {-1.99999999, "1899-12-30 00:00:00"},      // 23:59:59.999 of Dec 29 is midnight of Dec 30
      {45292 + 1.0 / 86400 * 0.49, "2024-01-01 00:00:00"}, {45292 + 1.0 / 86400 * 0.51, "2024-01-01 00:00:01"},
  };
  for (const auto& r : rows) EXPECT_EQ(PartsText(SplitDate(Date(r.serial))), r.parts) << r.serial;
  // Out of range: the day before 100-01-01, the day after 9999-12-31, far out, not a number.
  for (double s : {-657435.0, 2958466.0, 1e7, std::nan("")})
    EXPECT_EQ(ErrorOf([&] { SplitDate(Date(s)); }), kErrOverflow) << s;
  // The accessors agree with the split.
  const Date d(-49192.24);
  EXPECT_EQ(PartsText({Year(d), Month(d), Day(d), Hour(d), Minute(d), Second(d)}), "1765-04-24 05:45:36");
}

TEST(DatesMake, BuildsSerialsWithoutRollOver) {
  const struct { DateParts parts; double serial; int error; } rows[] = {
      {{2024, 2, 29, 18, 0, 0}, 45351.75, 0}, {{1899, 12, 29, 6, 0, 0}, -1.25, 0},
      {{1899, 12, 30, 12, 0, 0}, 0.5, 0}, {{100, 1, 1, 0, 0, 0}, -657434, 0},
      {{2023, 2, 29, 0, 0, 0}, 0, kBadCall},  // 2023 is not a leap year
      {{2024, 13, 1, 0, 0, 0}, 0, kBadCall}, {{2024, 1, 1, 24, 0, 0}, 0, kBadCall},
      {{99, 1, 1, 0, 0, 0}, 0, kBadCall},     // before the year 100
      {{2024, 1, 0, 0, 0, 0}, 0, kBadCall},   // day 0 (no roll-over here)
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(PartsText(r.parts));
    ExpectResult([&] { return MakeDate(r.parts).serial; }, r.serial, r.error);
  }
}

TEST(DatesWeekday, SundayFirstAndMondayFirst) {
  const struct { double serial; int sundayFirst, mondayFirst; } rows[] = {
      {0, 7, 6}, {-1, 6, 5}, {-1.5, 6, 5}, {-2.5, 5, 4}, {2.5, 2, 1}, {45351.75, 5, 4},
      {1, 1, 7},  // 1899-12-31 was a Sunday
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.serial);
    EXPECT_EQ(Weekday(Date(r.serial)), r.sundayFirst);
    EXPECT_EQ(Weekday(Date(r.serial), 0), r.sundayFirst);  // the system's first day is Sunday
    EXPECT_EQ(Weekday(Date(r.serial), 2), r.mondayFirst);
  }
  EXPECT_EQ(Weekday(Date(0), 7), 1);                                 // Saturday-first week
  EXPECT_EQ(ErrorOf([] { Weekday(Date(0), 8); }), kErrInvalidCall);  // no eighth weekday
}

TEST(DatesSerial, RollsOverOutOfRangeParts) {
  const struct { int year, month, day; double serial; int error; } rows[] = {
      {2024, 2, 30, 45352, 0}, {2024, 1, 0, 45291, 0}, {2024, 14, 1, 45689, 0}, {2024, 0, 1, 45261, 0},
      {24, 1, 1, 45292, 0}, {29, 12, 31, 47483, 0}, {30, 1, 1, 10959, 0},  // 00-29 are 20xx, 30-99 19xx
      {1900, 1, -2, -1, 0},  // day counted back past the epoch: 1899-12-29
      {10000, 1, 1, 0, kBadCall}, {9999, 12, 32, 0, kBadCall},  // beyond 9999-12-31
      {-1, 1, 1, 0, kBadCall},                                  // negative year is before the year 100
      {2024, 40000, 1, 0, kBadCall},                            // argument outside the 16-bit range
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.year << "," << r.month << "," << r.day);
    ExpectResult([&] { return DateSerial(r.year, r.month, r.day).serial; }, r.serial, r.error);
  }
  const struct { int h, m, s; const char* parts; } times[] = {
      {0, 90, 0, "1899-12-30 01:30:00"}, {25, 0, 0, "1899-12-31 01:00:00"}, {-1, 0, 0, "1899-12-29 23:00:00"},
      {0, 0, 59, "1899-12-30 00:00:59"},
  };
  for (const auto& r : times) EXPECT_EQ(PartsText(SplitDate(Date(TimeSerial(r.h, r.m, r.s)))), r.parts);
  EXPECT_DOUBLE_EQ(TimeSerial(6, 0, 0), 0.25);
}

TEST(DatesAdd, IntervalsAndMonthEndClamping) {
  const struct { const char* interval; double number; const char* from; const char* to; int error; } rows[] = {
      {"m", 1, "2024-01-31", "2024-02-29", 0}, {"m", 1, "2023-01-31", "2023-02-28", 0},
      {"yyyy", 1, "2024-02-29", "2025-02-28", 0}, {"m", -1, "2024-03-31", "2024-02-29", 0},
      {"q", 1, "2024-11-30", "2025-02-28", 0}, {"m", 13, "2024-01-15T08:30:00", "2025-02-15T08:30:00", 0},
      {"y", 1, "2024-12-31", "2025-01-01", 0}, {"w", 1, "2024-01-01", "2024-01-02", 0},
      {"d", -1, "2024-03-01", "2024-02-29", 0}, {"ww", 2, "2024-01-01", "2024-01-15", 0},
      {"h", 25, "2024-01-01", "2024-01-02T01:00:00", 0}, {"n", -1, "2024-01-01", "2023-12-31T23:59:00", 0},
      {"s", 86401, "2024-01-01", "2024-01-02T00:00:01", 0},
      {"d", 1.9, "2024-01-01", "2024-01-02", 0},  // the count is truncated
      {"D", 1, "2024-01-01", "2024-01-02", 0},    // interval letters ignore case
      {"x", 1, "2024-01-01", "", kBadCall},       // unknown interval
      {"yyyy", 1, "9999-01-01", "", kBadCall},    // result after 9999-12-31
      {"d", -1, "0100-01-01", "", kBadCall},      // result before 100-01-01
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.interval << " " << r.number << " " << r.from);
    ExpectResult([&] { return DateToIso(DateAdd(r.interval, r.number, ParseDate(r.from))); }, std::string(r.to),
                 r.error);
  }
  // A negative serial comes back normalised.
  EXPECT_DOUBLE_EQ(DateAdd("d", 1, Date(-1.25)).serial, 0.25);    // 1899-12-30 06:00
  EXPECT_DOUBLE_EQ(DateAdd("d", -1, Date(0.25)).serial, -1.25);   // 1899-12-29 06:00
  EXPECT_DOUBLE_EQ(DateAdd("h", -12, Date(0.25)).serial, -1.75);  // 1899-12-29 18:00
}

TEST(DatesDiff, CountsBoundariesCrossed) {
  const struct { const char *interval, *from, *to; int32_t expected; int error; } rows[] = {
      {"d", "2024-03-01", "2024-01-01", -60, 0}, {"d", "2024-01-01T23:00", "2024-01-02T01:00", 1, 0},
      {"m", "2024-01-31", "2024-02-01", 1, 0}, {"yyyy", "2023-12-31", "2024-01-01", 1, 0},
      {"q", "2024-03-31", "2024-04-01", 1, 0},
      {"ww", "2024-01-06", "2024-01-07", 1, 0},  // Saturday to Sunday
      {"ww", "2024-01-07", "2024-01-13", 0, 0},  // within one Sunday-first week
      {"w", "2024-01-01", "2024-01-14", 1, 0}, {"w", "2024-01-01", "2024-01-15", 2, 0},
      {"h", "2024-01-01T10:59:00", "2024-01-01T11:00:00", 1, 0},
      {"n", "2024-01-01T10:59:59", "2024-01-01T11:00:00", 1, 0}, {"s", "2024-01-01", "2024-01-02", 86400, 0},
      {"zz", "2024-01-01", "2024-01-02", 0, kBadCall},  // unknown interval
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.interval << " " << r.from << " " << r.to);
    ExpectResult([&] { return DateDiff(r.interval, ParseDate(r.from), ParseDate(r.to)); }, r.expected, r.error);
  }
  EXPECT_EQ(DateDiff("h", Date(-1.25), Date(0.25)), 24);  // across day zero, time counted forwards
}

TEST(DatesText, ThreeDateOrdersAndIso) {
  const struct { double serial; const char *mdy, *dmy, *ymd, *iso; } rows[] = {
      {0, "12:00:00 AM", "0:00:00", "0:00:00", "1899-12-30"},
      {-0.5, "12:00:00 PM", "12:00:00", "12:00:00", "1899-12-30T12:00:00"},  // the same time as +0.5
      {365, "12/30/1900", "30.12.1900", "1900-12-30", "1900-12-30"},
      {-49192.24, "4/24/1765 5:45:36 AM", "24.04.1765 5:45:36", "1765-04-24 5:45:36", "1765-04-24T05:45:36"},
      {45351.75, "2/29/2024 6:00:00 PM", "29.02.2024 18:00:00", "2024-02-29 18:00:00", "2024-02-29T18:00:00"},
      {-1.25, "12/29/1899 6:00:00 AM", "29.12.1899 6:00:00", "1899-12-29 6:00:00", "1899-12-29T06:00:00"},
      {-2.5, "12/28/1899 12:00:00 PM", "28.12.1899 12:00:00", "1899-12-28 12:00:00", "1899-12-28T12:00:00"},
      {-329081, "1/1/999", "01.01.999", "999-01-01", "0999-01-01"},  // no leading zero before a short year
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.serial);
    const std::pair<DateOrder, const char*> forms[] = {{MDY, r.mdy}, {DMY, r.dmy}, {YMD, r.ymd}};
    for (const auto& [order, text] : forms) {
      ScopedLocale l(WithOrder(order));
      EXPECT_EQ(DateToString(Date(r.serial)), text);
    }
    EXPECT_EQ(DateToIso(Date(r.serial)), r.iso);
  }
}

// `relMonthDay` (month * 100 + day) names a day of the current year, `serial` then being the time.
struct ParseRow {
  DateOrder order;
  const char* text;
  double serial;
  int error;
  int relMonthDay;
};

TEST(DatesParse, IsoLocaleTimeAndPlatformForms) {
  const double t = 1.0 / 86400, d2009 = 39877 /* 2009-03-05 */, t1407 = (14 * 60 + 7) / 1440.0;
  const ParseRow rows[] = {
      {DMY, "2009-03-05", d2009, 0, 0}, {MDY, "2009-03-05 14:07", d2009 + t1407, 0, 0},
      {DMY, "2009-03-05T14:07:00", d2009 + t1407, 0, 0}, {MDY, " 2009-03-05 ", d2009, 0, 0},
      {MDY, "3/5/2009 2:07 PM", d2009 + t1407, 0, 0}, {MDY, "3/5/2009 2:07:00 pm", d2009 + t1407, 0, 0},
      {MDY, "03/05/2009 14:07:00", d2009 + t1407, 0, 0}, {MDY, "3/5/09", d2009, 0, 0}, {MDY, "1/1/30", 10959, 0, 0},
      {DMY, "5.3.2009 14:07", d2009 + t1407, 0, 0}, {DMY, "30.12.1899", 0, 0, 0}, {YMD, "2009-3-5", d2009, 0, 0},
      {MDY, "12:00:00 AM", 0, 0, 0}, {MDY, "12:00 PM", 0.5, 0, 0}, {DMY, "18:00", 0.75, 0, 0},
      {MDY, "12/29/1899 6:00:00 AM", -1.25, 0, 0},
      {DMY, "3/5/2009", 39936, 0, 0},  // the locale's order first: 3 May
      {YMD, "3/5/2009", d2009, 0, 0},  // no year 3 with day 2009: month first
      {MDY, "2.5", 125 * 60 * t, 0, 0}, {MDY, "0.1", 60 * t, 0, 0},  // "." joins hours and minutes
      {MDY, "1.5.2", 3902 * t, 0, 0}, {MDY, "1 am", 3600 * t, 0, 0}, {MDY, "3pm", 15 * 3600 * t, 0, 0},
      {MDY, "12:59 A", 59 * 60 * t, 0, 0}, {MDY, "0:00 p", 0.5, 0, 0},
      {MDY, "2 January, 1970", 25570, 0, 0}, {MDY, "2-Jan-1970", 25570, 0, 0}, {MDY, "2/JAN/1970", 25570, 0, 0},
      {MDY, "January 2 1970", 25570, 0, 0}, {MDY, "1970 Jan 2", 25570, 0, 0},  // 1970 cannot be a day
      {MDY, "Thursday, February 29, 2024", 45351, 0, 0},                       // the weekday is skipped
      {MDY, "1 2 1970", 25570, 0, 0}, {MDY, "1-2-1970", 25570, 0, 0},
      {MDY, "13-1-1970", 25581, 0, 0},  // no month 13: day first
      {MDY, "1970-1-13", 25581, 0, 0}, {MDY, "1 2 3", 37623, 0, 0},
      {MDY, "14 2 3", 41673, 0, 0},  // year-month-day before day-month-year
      {MDY, "2 14 3", 37666, 0, 0}, {MDY, "32 2 3", 11722, 0, 0}, {MDY, "1 2 29", 47120, 0, 0},
      {MDY, "1 2 30", 10960, 0, 0}, {MDY, "1/1/999", -329081, 0, 0},  // three digits: the year as written
      {MDY, "6/30/2011 01:20:34 PM", 40724 + 48034 * t, 0, 0},
      {MDY, "Jan 35", 12785, 0, 0}, {MDY, "35-Jan", 12785, 0, 0},  // no 35 January: a year
      {MDY, "30 2", 10990, 0, 0},                                  // neither a day: year and month
      {MDY, "1 2", 0, 0, 102}, {MDY, "14 1", 0, 0, 114}, {MDY, "Feb 3", 0, 0, 203},
      {MDY, "1.2 3 4", 3720 * t, 0, 304}, {MDY, "3 am 1 2", 0.125, 0, 102},
      {DMY, "2.5", 0, 0, 502},  // "." joins date parts here
      {DMY, "02.01.1970", 25570, 0, 0}, {DMY, "02/13/1970", 25612, 0, 0},  // no month 13: month first
      {DMY, "2 Jan 1970 6:00", 25570.25, 0, 0}, {DMY, "6:00 PM", 0.75, 0, 0},
      // Refused: not a date, empty, month 13, no 29 February 2009, "." joins time parts in en-US,
      // hour 25 or 24, minute 60, the 12-hour clock past 12, junk after the time, an hour alone,
      // a five-digit year, one number alone or a serial, a separator first or last, one number left
      // for the date, a date on both sides of the time, four time or date parts, no month at all,
      // two separators, ";", two months, a word, fractions of seconds, no month 0 and no "." time.
      {MDY, "xyz", 0, kBadText, 0}, {MDY, "", 0, kBadText, 0}, {MDY, "2009-13-01", 0, kBadText, 0},
      {MDY, "2009-02-29", 0, kBadText, 0}, {MDY, "05.03.2009", 0, kBadText, 0}, {DMY, "25:00", 0, kBadText, 0},
      {MDY, "13:00 PM", 0, kBadText, 0}, {MDY, "2009-03-05 14:07 x", 0, kBadText, 0},
      {MDY, "2009-03-05 14", 0, kBadText, 0}, {MDY, "12345-01-01", 0, kBadText, 0},
      {MDY, "0", 0, kBadText, 0}, {MDY, "45292", 0, kBadText, 0}, {MDY, "-1.1", 0, kBadText, 0},
      {MDY, "1.1-", 0, kBadText, 0}, {MDY, "0.", 0, kBadText, 0}, {MDY, "24.00", 0, kBadText, 0},
      {MDY, "0.60", 0, kBadText, 0}, {MDY, "13:00 A", 0, kBadText, 0}, {MDY, "1 2 am", 0, kBadText, 0},
      {MDY, "1 am 2", 0, kBadText, 0}, {MDY, "1 2 3 am 4", 0, kBadText, 0}, {MDY, "1.2.3.4", 0, kBadText, 0},
      {MDY, "1 2 3 4", 0, kBadText, 0}, {MDY, "32 49", 0, kBadText, 0}, {MDY, "1//2/3", 0, kBadText, 0},
      {MDY, "1;2;3", 0, kBadText, 0}, {MDY, "Jan Feb 2", 0, kBadText, 0}, {MDY, "True", 0, kBadText, 0},
      {MDY, "12:00:00.5", 0, kBadText, 0}, {DMY, "18.00", 0, kBadText, 0}, {DMY, "1", 0, kBadText, 0},
      {MDY, "0050-01-01", 0, kErrOverflow, 0},  // before the year 100
  };
  const int year = Year(Today());
  for (const ParseRow& r : rows) {
    SCOPED_TRACE(r.text);
    ScopedLocale l(WithOrder(r.order));
    Date got;
    EXPECT_EQ(ErrorOf([&] { got = ParseDate(r.text); }), r.error);
    EXPECT_EQ(IsDateText(r.text), r.error == 0);
    double expected = r.serial;
    if (r.relMonthDay) expected += DateSerial(year, r.relMonthDay / 100, r.relMonthDay % 100).serial;
    if (!r.error) {
      EXPECT_NEAR(got.serial, expected, 1e-9);
    }
  }
}

TEST(DatesClock, TodayIsMidnightOfNow) {
  Date before = Today(), now = Now(), after = Today();
  EXPECT_EQ(before.serial, std::trunc(before.serial));
  EXPECT_LE(before.serial, now.serial);
  EXPECT_LT(now.serial, after.serial + 1);
  EXPECT_GE(Year(now), 2024);
}

}  // namespace
}  // namespace xal
