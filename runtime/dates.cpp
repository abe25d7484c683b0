// Date serials and the calendar: splitting a serial into its parts and back, DateSerial's
// roll-over, DateAdd/DateDiff, Weekday, the local clock, and date text in the three date orders
// the component meets (month/day/year with AM/PM, day.month.year and year-month-day).
// The calendar is proleptic Gregorian throughout, serial 0 being 1899-12-30.
#include "runtime/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "runtime/ascii.h"
#include "runtime/error.h"
#include "runtime/locale.h"

namespace xal {

namespace {

// ---------------------------------------------------------------------------------------------
// Calendar arithmetic
// ---------------------------------------------------------------------------------------------

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

constexpr bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
  return kDaysBeforeMonth[m] - kDaysBeforeMonth[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// Days from 0001-01-01 to the given date: whole years before it (365 each plus the leap days the
// Gregorian rules give), whole months before it in its year, then the day.
constexpr int64_t DaysFromYearOne(int64_t y, int m, int d) {
  int64_t py = y - 1;
  int64_t days = 365 * py + FloorDiv(py, 4) - FloorDiv(py, 100) + FloorDiv(py, 400);
  days += kDaysBeforeMonth[m - 1] + (m > 2 && IsLeap(y) ? 1 : 0);
  return days + d - 1;
}

constexpr int64_t kEpoch = DaysFromYearOne(1899, 12, 30);

int64_t DayNumber(int64_t y, int m, int d) { return DaysFromYearOne(y, m, d) - kEpoch; }

struct Ymd {
  int64_t y;
  int m, d;
};

// The inverse: peel off 400-year cycles, then centuries, 4-year groups and single years. The last
// century of a cycle and the last year of a group are one day longer, hence the clamps to 3.
Ymd CivilFromDayNumber(int64_t dayNumber) {
  int64_t n = dayNumber + kEpoch;
  int64_t cycles = FloorDiv(n, kDaysPer400Years);
  int64_t r = n - cycles * kDaysPer400Years;
  int64_t centuries = std::min<int64_t>(r / kDaysPer100Years, 3);
  r -= centuries * kDaysPer100Years;
  int64_t groups = r / kDaysPer4Years;
  r -= groups * kDaysPer4Years;
  int64_t years = std::min<int64_t>(r / 365, 3);
  r -= years * 365;
  Ymd out{cycles * 400 + centuries * 100 + groups * 4 + years + 1, 1, 1};
  int leap = IsLeap(out.y) ? 1 : 0;
  while (out.m < 12 && r >= kDaysBeforeMonth[out.m] + (out.m >= 2 ? leap : 0)) ++out.m;
  out.d = static_cast<int>(r - kDaysBeforeMonth[out.m - 1] - (out.m > 2 ? leap : 0)) + 1;
  return out;
}

// The whole day must lie in 100-01-01 … 9999-12-31; any time on those days is fine, including
// the afternoon of 100-01-01, whose serials fall just below the smallest whole serial.
void CheckSerial(double serial) {
  double whole = std::trunc(serial);
  if (!(whole >= kMinDateSerial && whole <= std::trunc(kMaxDateSerial))) Raise(kErrOverflow);
}

// A serial as a calendar day number and seconds into that day, with the seconds rounded; a time
// that rounds up to midnight moves on to the next calendar day.
struct DayTime {
  int64_t day;
  int64_t secs;
};

DayTime SplitSerial(double serial) {
  CheckSerial(serial);
  double whole = std::trunc(serial);
  double frac = std::fabs(serial - whole);  // exact: the whole part is removed without rounding
  DayTime dt{static_cast<int64_t>(whole), static_cast<int64_t>(std::floor(frac * kSecondsPerDay + 0.5))};
  if (dt.secs >= kSecondsPerDay) {
    // Rounding must not carry the last representable day into the year 10000.
    if (double(dt.day) == std::trunc(kMaxDateSerial)) {
      dt.secs = kSecondsPerDay - 1;
    } else {
      dt.secs -= kSecondsPerDay;
      ++dt.day;
    }
  }
  return dt;
}

// Back to a serial. Before 1899-12-30 the day counts backwards while the time still counts
// forwards from midnight, so the time is subtracted there.
double JoinSerial(int64_t day, double secs) {
  double t = secs / kSecondsPerDay;
  return day < 0 ? double(day) - t : double(day) + t;
}

double CheckedSerial(int64_t day, double secs, int32_t err) {
  if (day < kMinDateSerial || day > std::trunc(kMaxDateSerial)) Raise(err);
  return JoinSerial(day, secs);
}

// Seconds on one continuous time line, for DateDiff and the h/n/s intervals of DateAdd.
int64_t Timeline(Date d) {
  DayTime dt = SplitSerial(d.serial);
  return dt.day * kSecondsPerDay + dt.secs;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parts
// ---------------------------------------------------------------------------------------------

DateParts SplitDate(Date d) {
  DayTime dt = SplitSerial(d.serial);
  Ymd ymd = CivilFromDayNumber(dt.day);
  DateParts p;
  p.year = static_cast<int>(ymd.y);
  p.month = ymd.m;
  p.day = ymd.d;
  p.hour = static_cast<int>(dt.secs / 3600);
  p.minute = static_cast<int>(dt.secs / 60 % 60);
  p.second = static_cast<int>(dt.secs % 60);
  return p;
}

Date MakeDate(const DateParts& p) {
  if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
      p.second < 0 || p.second > 59)
    Raise(kErrInvalidCall);
  double secs = p.hour * 3600.0 + p.minute * 60.0 + p.second;
  return Date(JoinSerial(DayNumber(p.year, p.month, p.day), secs));
}

Date DateSerial(int year, int month, int day) {
  for (int v : {year, month, day})
    if (v < -32768 || v > 32767) Raise(kErrInvalidCall);
  if (year >= 0 && year <= 29) year += 2000;
  else if (year >= 30 && year <= 99) year += 1900;
  int64_t months = int64_t(year) * 12 + (month - 1);
  int64_t y = FloorDiv(months, 12);
  int m = static_cast<int>(FloorMod(months, 12)) + 1;
  int64_t dayNumber = DayNumber(y, m, 1) + (day - 1);
  return Date(CheckedSerial(dayNumber, 0, kErrInvalidCall));
}

double TimeSerial(int hour, int minute, int second) {
  int64_t total = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
  return CheckedSerial(FloorDiv(total, kSecondsPerDay), double(FloorMod(total, kSecondsPerDay)),
                       kErrInvalidCall);
}

int Year(Date d) { return SplitDate(d).year; }
int Month(Date d) { return SplitDate(d).month; }
int Day(Date d) { return SplitDate(d).day; }
int Hour(Date d) { return SplitDate(d).hour; }
int Minute(Date d) { return SplitDate(d).minute; }
int Second(Date d) { return SplitDate(d).second; }

int Weekday(Date d, int firstDay) {
  if (firstDay < 0 || firstDay > 7) Raise(kErrInvalidCall);
  if (firstDay == 0) firstDay = 1;  // the system's first day of the week: Sunday
  // Day 0 (1899-12-30) was a Saturday, day 7 of a Sunday-first week.
  int dow = static_cast<int>(FloorMod(SplitSerial(d.serial).day + 6, 7)) + 1;
  return (dow - firstDay + 7) % 7 + 1;
}

// ---------------------------------------------------------------------------------------------
// DateAdd and DateDiff
// ---------------------------------------------------------------------------------------------

namespace {

enum class Unit { Year, Quarter, Month, Day, Week, WeekOfYear, Hour, Minute, Second };

Unit ParseInterval(std::string_view interval) {
  std::string i = AsciiLower(interval);
  if (i == "yyyy") return Unit::Year;
  if (i == "q") return Unit::Quarter;
  if (i == "m") return Unit::Month;
  if (i == "d" || i == "y") return Unit::Day;
  if (i == "w") return Unit::Week;
  if (i == "ww") return Unit::WeekOfYear;
  if (i == "h") return Unit::Hour;
  if (i == "n") return Unit::Minute;
  if (i == "s") return Unit::Second;
  Raise(kErrInvalidCall);
}

// Months onto a date: the day is clamped to the end of the target month, the time kept.
Date AddMonths(Date d, int64_t months) {
  DayTime dt = SplitSerial(d.serial);
  Ymd ymd = CivilFromDayNumber(dt.day);
  int64_t total = ymd.y * 12 + (ymd.m - 1) + months;
  int64_t y = FloorDiv(total, 12);
  int m = static_cast<int>(FloorMod(total, 12)) + 1;
  if (y < 100 || y > 9999) Raise(kErrInvalidCall);
  int day = std::min(ymd.d, DaysInMonth(y, m));
  return Date(CheckedSerial(DayNumber(y, m, day), double(dt.secs), kErrInvalidCall));
}

Date AddSeconds(Date d, int64_t seconds) {
  int64_t t = Timeline(d) + seconds;
  return Date(CheckedSerial(FloorDiv(t, kSecondsPerDay), double(FloorMod(t, kSecondsPerDay)), kErrInvalidCall));
}

int32_t ToLong(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) Raise(kErrOverflow);
  return static_cast<int32_t>(v);
}

}  // namespace

// The number of intervals is truncated toward zero; the result is rebuilt from calendar parts, so
// a date before 1899-12-30 comes back in the normal form (time counted forwards from midnight).
Date DateAdd(std::string_view interval, double number, Date d) {
  Unit unit = ParseInterval(interval);
  if (!std::isfinite(number) || std::fabs(number) > 1e10) Raise(kErrInvalidCall);
  int64_t n = static_cast<int64_t>(std::trunc(number));
  switch (unit) {
    case Unit::Year: return AddMonths(d, n * 12);
    case Unit::Quarter: return AddMonths(d, n * 3);
    case Unit::Month: return AddMonths(d, n);
    case Unit::Day:
    case Unit::Week: return AddSeconds(d, n * kSecondsPerDay);  // "w" (weekday) adds plain days here
    case Unit::WeekOfYear: return AddSeconds(d, n * 7 * kSecondsPerDay);
    case Unit::Hour: return AddSeconds(d, n * 3600);
    case Unit::Minute: return AddSeconds(d, n * 60);
    case Unit::Second: return AddSeconds(d, n);
  }
  Raise(kErrInvalidCall);
}

// Counts the interval boundaries crossed from d1 to d2: "m" counts month changes (Jan 31 to
// Feb 1 is 1), "ww" counts Sundays, "w" whole 7-day spans, "h"/"n"/"s" clock boundaries.
int32_t DateDiff(std::string_view interval, Date d1, Date d2) {
  Unit unit = ParseInterval(interval);
  DayTime a = SplitSerial(d1.serial), b = SplitSerial(d2.serial);
  Ymd ya = CivilFromDayNumber(a.day), yb = CivilFromDayNumber(b.day);
  switch (unit) {
    case Unit::Year: return ToLong(yb.y - ya.y);
    case Unit::Quarter: return ToLong((yb.y * 4 + (yb.m - 1) / 3) - (ya.y * 4 + (ya.m - 1) / 3));
    case Unit::Month: return ToLong((yb.y * 12 + yb.m) - (ya.y * 12 + ya.m));
    case Unit::Day: return ToLong(b.day - a.day);
    case Unit::Week: return ToLong((b.day - a.day) / 7);
    case Unit::WeekOfYear: return ToLong(FloorDiv(b.day - 1, 7) - FloorDiv(a.day - 1, 7));  // day 1 = Sunday
    case Unit::Hour: return ToLong(FloorDiv(Timeline(d2), 3600) - FloorDiv(Timeline(d1), 3600));
    case Unit::Minute: return ToLong(FloorDiv(Timeline(d2), 60) - FloorDiv(Timeline(d1), 60));
    case Unit::Second: return ToLong(Timeline(d2) - Timeline(d1));
  }
  Raise(kErrInvalidCall);
}

// ---------------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------------

namespace {
std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

Date Today() {
  std::tm tm = LocalNow();
  return Date(double(DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)));
}

Date Now() {
  std::tm tm = LocalNow();
  double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + std::min(tm.tm_sec, 59);
  return Date(JoinSerial(DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), secs));
}

// ---------------------------------------------------------------------------------------------
// Date text
// ---------------------------------------------------------------------------------------------

namespace {

// The year is written with as many digits as it has: 999, not 0999.
std::string DatePartText(const DateParts& p, DateOrder order) {
  char buf[32];
  switch (order) {
    case DateOrder::MonthDayYear: std::snprintf(buf, sizeof buf, "%d/%d/%d", p.month, p.day, p.year); break;
    case DateOrder::DayMonthYear: std::snprintf(buf, sizeof buf, "%02d.%02d.%d", p.day, p.month, p.year); break;
    case DateOrder::YearMonthDay: std::snprintf(buf, sizeof buf, "%d-%02d-%02d", p.year, p.month, p.day); break;
  }
  return buf;
}

// en-US uses a 12-hour clock with AM/PM; the other orders go with a 24-hour clock.
std::string TimePartText(const DateParts& p, DateOrder order) {
  char buf[32];
  if (order == DateOrder::MonthDayYear) {
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", p.hour, p.minute, p.second);
  }
  return buf;
}

}  // namespace

std::string ShortDateText(const DateParts& p) { return DatePartText(p, CurrentLocale().dateOrder); }
std::string LongTimeText(const DateParts& p) { return TimePartText(p, CurrentLocale().dateOrder); }

std::string DateToString(Date d) {
  DateParts p = SplitDate(d);
  DateOrder order = CurrentLocale().dateOrder;
  bool noDate = p.year == 1899 && p.month == 12 && p.day == 30;
  bool noTime = p.hour == 0 && p.minute == 0 && p.second == 0;
  if (noDate) return TimePartText(p, order);
  if (noTime) return DatePartText(p, order);
  return DatePartText(p, order) + " " + TimePartText(p, order);
}

std::string DateToIso(Date d) {
  DateParts p = SplitDate(d);
  char buf[40];
  if (p.hour == 0 && p.minute == 0 && p.second == 0)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
  return buf;
}

// Parsing date text
// ---------------------------------------------------------------------------------------------
//
// Date text is read the way the platform read it in its locale. The steps:
//  1. The text is cut into items: numbers (one to four digits), month names and their three-letter
//     abbreviations, weekday names (read and ignored), the day-half words "AM", "PM", "A", "P", and
//     separators. ":" always separates time parts; "." does so too, except in a day.month.year
//     locale, where it separates date parts; "/", "-", "," and blanks separate date parts; a "T"
//     between two digits separates date and time. Any other character: the text is no date.
//  2. Between two items stands at most one separator other than blanks. No separator other than a
//     blank may open or close the text ("-1.1", "1.1-" and "0." are no dates).
//  3. A number followed by a time separator opens the time: two or three numbers joined by time
//     separators are hours, minutes and seconds; a lone number followed by a day-half word is an
//     hour. A day-half word may follow the time. There is at most one time, before or after the
//     date, and the date items may not sit on both sides of it.
//  4. The remaining items are the date: none (a time alone), two or three; one alone ("0", "1",
//     "Jan") is no date.
//  5. Three numbers are tried in the locale's order (month/day/year in en-US, day.month.year in
//     Estonian, year-month-day in Lithuanian), then year-month-day, then the other order; the first
//     that names a real calendar day wins. Only a number of up to two digits can be a day or month.
//  6. A month name and two numbers: the numbers are day and year as written, or year and day when
//     the first cannot be a day.
//  7. Two items name a day of the current year. A month name with a number: the number is the day
//     when that month has it, otherwise the year (day 1). Two numbers: month and day in the
//     locale's order, else the other way round; when neither fits they are a month and a year
//     (day 1), the month being the one that can be a month.
//  8. Years of one or two digits: 0-29 are 2000-2029, 30-99 are 1930-1999. Longer years are taken
//     as written and must lie in 100-9999; outside it the text is a date out of range (error 6).
//  9. Time: hours 0-23, minutes and seconds 0-59. With a day-half word the hour must be 0-12:
//     12 AM is midnight, 12 PM noon, and "13:00 PM" is no time.
// Text that breaks a rule is a type mismatch (13), never a nearby value.

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The full name or its first three letters; 1-based index into `names`, 0 when none matches.
int MatchName(std::string_view word, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) {
    std::string_view name(names[i]);
    if (AsciiEqualsNoCase(word, name) || (word.size() == 3 && AsciiStartsWithNoCase(name, word))) return i + 1;
  }
  return 0;
}

enum class ItemKind { Number, Month, Half };
enum class Sep { None, Blank, Date, Time };

struct Item {
  ItemKind kind;
  int value = 0;      // the number, the month 1-12, or 1 for PM / 0 for AM
  int digits = 0;     // numbers: how many digits were written
  Sep before = Sep::None;
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsLetterChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The separator kind of one character (blanks aside); None when it is no separator.
Sep SeparatorOf(char c, DateOrder order) {
  if (c == ':') return Sep::Time;
  if (c == '.') return order == DateOrder::DayMonthYear ? Sep::Date : Sep::Time;
  if (c == '/' || c == '-' || c == ',') return Sep::Date;
  return Sep::None;
}

// Adds the separator `s` to the gap being read; a second non-blank one breaks step 2.
void JoinSeparator(Sep& gap, Sep s) {
  if (s == Sep::Blank) {
    if (gap == Sep::None) gap = Sep::Blank;
    return;
  }
  if (gap == Sep::Date || gap == Sep::Time) Raise(kErrTypeMismatch);
  gap = s;
}

// A word at text[i..j): a month, a day half, a weekday (skipped) or the date/time "T".
bool TakeWord(std::string_view text, size_t i, size_t j, Sep& gap, std::vector<Item>& items) {
  std::string_view w = text.substr(i, j - i);
  if (int m = MatchName(w, kMonthNames, 12)) {
    items.push_back({ItemKind::Month, m, 0, gap});
  } else if (AsciiEqualsNoCase(w, "am") || AsciiEqualsNoCase(w, "a")) {
    items.push_back({ItemKind::Half, 0, 0, gap});
  } else if (AsciiEqualsNoCase(w, "pm") || AsciiEqualsNoCase(w, "p")) {
    items.push_back({ItemKind::Half, 1, 0, gap});
  } else if (MatchName(w, kDayNames, 7)) {
    return false;  // a weekday name adds nothing; the gap stays open
  } else if (AsciiEqualsNoCase(w, "t") && i > 0 && j < text.size() && IsDigitChar(text[i - 1]) &&
             IsDigitChar(text[j])) {
    JoinSeparator(gap, Sep::Blank);
    return false;
  } else {
    Raise(kErrTypeMismatch);
  }
  return true;
}

// Step 1 and 2: the items with the separator written before each.
std::vector<Item> Tokenize(std::string_view text, DateOrder order) {
  std::vector<Item> items;
  Sep gap = Sep::None;
  bool started = false;  // a number or word was read: separators may follow
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    size_t j = i;
    if (IsDigitChar(c)) {
      int v = 0;
      for (; j < text.size() && IsDigitChar(text[j]); ++j) {
        if (j - i == 4) Raise(kErrTypeMismatch);  // five digits are no part of a date
        v = v * 10 + (text[j] - '0');
      }
      items.push_back({ItemKind::Number, v, static_cast<int>(j - i), gap});
      gap = Sep::None;
      started = true;
    } else if (IsLetterChar(c)) {
      while (j < text.size() && IsLetterChar(text[j])) ++j;
      if (TakeWord(text, i, j, gap, items)) gap = Sep::None;
      started = true;
    } else {
      j = i + 1;
      Sep s = (c == ' ' || c == '\t') ? Sep::Blank : SeparatorOf(c, order);
      if (s == Sep::None) Raise(kErrTypeMismatch);
      if (s != Sep::Blank && !started) Raise(kErrTypeMismatch);  // a leading separator
      JoinSeparator(gap, s);
    }
    i = j;
  }
  if (gap == Sep::Date || gap == Sep::Time) Raise(kErrTypeMismatch);  // a trailing separator
  return items;
}

// Step 9: hours, minutes, seconds (and the day half, -1 without one) as seconds into the day.
int64_t TimeSeconds(const std::vector<int>& hms, int half) {
  int h = hms[0], m = hms.size() > 1 ? hms[1] : 0, s = hms.size() > 2 ? hms[2] : 0;
  if (half >= 0) {
    if (h > 12) Raise(kErrTypeMismatch);
    h = h % 12 + (half == 1 ? 12 : 0);
  }
  if (h > 23 || m > 59 || s > 59) Raise(kErrTypeMismatch);
  return h * 3600 + m * 60 + s;
}

struct SplitText {
  std::vector<Item> date;
  bool hasTime = false;
  int64_t seconds = 0;
};

// Step 3: reads the time starting at items[i] when one starts there; advances i past it.
bool TakeTime(const std::vector<Item>& items, size_t& i, SplitText& out) {
  auto isNumber = [&](size_t k) { return k < items.size() && items[k].kind == ItemKind::Number; };
  auto isHalf = [&](size_t k) {
    return k < items.size() && items[k].kind == ItemKind::Half && items[k].before != Sep::Date;
  };
  bool timeSep = isNumber(i + 1) && items[i + 1].before == Sep::Time;
  if (!isNumber(i) || (!timeSep && !isHalf(i + 1))) return false;
  if (out.hasTime) Raise(kErrTypeMismatch);  // a second time
  std::vector<int> hms{items[i++].value};
  while (isNumber(i) && items[i].before == Sep::Time) {
    if (hms.size() == 3) Raise(kErrTypeMismatch);
    hms.push_back(items[i++].value);
  }
  int half = -1;
  if (isHalf(i)) half = items[i++].value;
  out.hasTime = true;
  out.seconds = TimeSeconds(hms, half);
  return true;
}

SplitText SplitDateAndTime(const std::vector<Item>& items) {
  SplitText out;
  bool dateBeforeTime = false;
  for (size_t i = 0; i < items.size();) {
    if (TakeTime(items, i, out)) {
      dateBeforeTime = !out.date.empty();
      continue;
    }
    const Item& it = items[i++];
    if (it.kind == ItemKind::Half || it.before == Sep::Time || (dateBeforeTime && out.hasTime)) Raise(kErrTypeMismatch);
    out.date.push_back(it);
  }
  return out;
}

int WindowYear(const Item& it) {
  if (it.digits > 2) return it.value;
  return it.value < 30 ? 2000 + it.value : 1900 + it.value;
}

bool SmallNumber(const Item& it) { return it.kind == ItemKind::Number && it.digits <= 2; }

struct Ymd3 {
  int year = 0, month = 0, day = 0;
};

// A calendar day from the day and month items and a year; false when it names none.
bool Fits(const Item& day, const Item& month, int year, Ymd3& out) {
  int m = month.value;
  if (month.kind == ItemKind::Number && (!SmallNumber(month) || m < 1 || m > 12)) return false;
  if (!SmallNumber(day) || day.value < 1 || day.value > DaysInMonth(year, m)) return false;
  out = {year, m, day.value};
  return true;
}

// Step 5: orders as letters for the positions of the three numbers.
Ymd3 ThreeNumbers(const std::vector<Item>& d, DateOrder order) {
  static constexpr const char* kMdy[] = {"mdy", "ymd", "dmy"};
  static constexpr const char* kDmy[] = {"dmy", "ymd", "mdy"};
  static constexpr const char* kYmd[] = {"ymd", "mdy", "dmy"};
  const char* const* orders = order == DateOrder::DayMonthYear ? kDmy : order == DateOrder::YearMonthDay ? kYmd : kMdy;
  for (int k = 0; k < 3; ++k) {
    std::string_view o(orders[k]);
    const Item& y = d[o.find('y')];
    Ymd3 out;
    if (Fits(d[o.find('d')], d[o.find('m')], WindowYear(y), out)) return out;
  }
  Raise(kErrTypeMismatch);
}

// Step 6: a month name among three items.
Ymd3 NameAndTwoNumbers(const std::vector<Item>& d) {
  std::vector<Item> numbers;
  const Item* month = nullptr;
  for (const Item& it : d) {
    if (it.kind == ItemKind::Month) month = &it;
    else numbers.push_back(it);
  }
  if (numbers.size() != 2) Raise(kErrTypeMismatch);
  bool dayFirst = SmallNumber(numbers[0]) && numbers[0].value <= 31;
  const Item& day = dayFirst ? numbers[0] : numbers[1];
  Ymd3 out;
  if (!Fits(day, *month, WindowYear(dayFirst ? numbers[1] : numbers[0]), out)) Raise(kErrTypeMismatch);
  return out;
}

// Step 7: two items, a day of the current year or a month of a year.
Ymd3 TwoItems(const std::vector<Item>& d, DateOrder order) {
  const int year = Year(Today());
  Ymd3 out;
  const Item one{ItemKind::Number, 1, 1};
  if (d[0].kind == ItemKind::Month || d[1].kind == ItemKind::Month) {
    const Item& m = d[0].kind == ItemKind::Month ? d[0] : d[1];
    const Item& n = d[0].kind == ItemKind::Month ? d[1] : d[0];
    if (n.kind == ItemKind::Month) Raise(kErrTypeMismatch);
    if (Fits(n, m, year, out) || Fits(one, m, WindowYear(n), out)) return out;
    Raise(kErrTypeMismatch);
  }
  bool dayFirst = order == DateOrder::DayMonthYear;
  const Item& a = dayFirst ? d[0] : d[1];  // the day in the locale's order
  const Item& b = dayFirst ? d[1] : d[0];
  if (Fits(a, b, year, out) || Fits(b, a, year, out)) return out;
  if (Fits(one, d[0], WindowYear(d[1]), out) || Fits(one, d[1], WindowYear(d[0]), out)) return out;
  Raise(kErrTypeMismatch);
}

int64_t DayOfItems(const std::vector<Item>& d, DateOrder order) {
  bool named = false;
  for (const Item& it : d) named |= it.kind == ItemKind::Month;
  Ymd3 ymd;
  if (d.size() == 3) ymd = named ? NameAndTwoNumbers(d) : ThreeNumbers(d, order);
  else if (d.size() == 2) ymd = TwoItems(d, order);
  else Raise(kErrTypeMismatch);
  if (ymd.year < 100 || ymd.year > 9999) Raise(kErrOverflow);
  return DayNumber(ymd.year, ymd.month, ymd.day);
}

}  // namespace

Date ParseDate(std::string_view text) {
  const DateOrder order = CurrentLocale().dateOrder;
  SplitText parts = SplitDateAndTime(Tokenize(text, order));
  if (parts.date.empty() && !parts.hasTime) Raise(kErrTypeMismatch);
  int64_t day = parts.date.empty() ? 0 : DayOfItems(parts.date, order);
  return Date(JoinSerial(day, double(parts.seconds)));
}

bool IsDateText(std::string_view text) {
  try {
    (void)ParseDate(text);
    return true;
  } catch (const VbError&) {
    return false;
  }
}

std::string_view MonthName(int month) { return kMonthNames[month - 1]; }
std::string_view DayName(int weekday) { return kDayNames[weekday - 1]; }

}  // namespace xal
