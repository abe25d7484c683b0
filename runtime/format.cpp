// Format(value, pattern): the picture formats scripts use to print amounts, quantities and dates
// into documents and reports. Numbers are rounded half away from zero on the 15-digit text CStr
// would show, so "2.675" prints as 2.68 even though the binary value lies just below the tie;
// dates are split into calendar parts and printed token by token.
#include "runtime/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/ascii.h"
#include "runtime/convert.h"
#include "runtime/dates.h"
#include "runtime/locale.h"
#include "runtime/text.h"

namespace xal {

namespace {

// Up to four sections: positive;negative;zero;null. Further ";" stay in the last one.
struct Sections {
  std::string_view part[4];
  size_t count = 0;
  size_t size() const { return count; }
  std::string_view operator[](size_t i) const { return part[i]; }
};

// Splits a pattern at ";" outside quotes and backslash escapes.
Sections SplitSections(std::string_view pattern) {
  Sections out;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '"') quoted = !quoted;
    else if (c == '\\' && !quoted) ++i;
    else if (c == ';' && !quoted && out.count < 3) {
      out.part[out.count++] = pattern.substr(start, i - start);
      start = i + 1;
    }
  }
  out.part[out.count++] = pattern.substr(std::min(start, pattern.size()));
  return out;
}

// A quoted run or an escaped character at s[i]: appends the literal text, advances i past it.
bool TakeLiteral(std::string_view s, size_t& i, std::string& out) {
  if (s[i] == '"') {
    size_t end = s.find('"', i + 1);
    if (end == std::string_view::npos) end = s.size();
    out.append(s.substr(i + 1, end - i - 1));
    i = std::min(end + 1, s.size());
    return true;
  }
  if (s[i] == '\\') {
    if (i + 1 < s.size()) out += s[i + 1];
    i += 2;
    return true;
  }
  return false;
}

}  // namespace

// =================================================================================================
// Numeric patterns
// =================================================================================================

namespace {

enum class Tok { Zero, Hash, Point, Percent, Exp, Literal };

struct Token {
  Tok kind;
  std::string text;  // literal text, or "E+"/"e-" for an exponent
  int expMin = 0;    // exponent: minimum digit count
};

struct NumberPattern {
  std::vector<Token> tokens;
  int intPlaces = 0;     // 0/# before the point
  int intMin = 0;        // digits always shown: from the first integer '0' to the point
  int firstIntZero = -1;
  int fracPlaces = 0;    // 0/# after the point
  std::string fracKinds;  // per fraction place: '0' pads, '#' drops a trailing zero
  bool grouping = false;
  int scaleDown = 0;     // each "," right before the point divides by 1000
  int percent = 0;
  bool exponent = false;
  bool hasPlaces() const { return intPlaces + fracPlaces > 0 || exponent; }
};

// "E+00" / "e-0#": an exponent only when a digit placeholder comes before it and the sign is
// followed by at least one placeholder; otherwise "E", the sign and what follows are read as
// literal text and ordinary placeholders ("E+00" alone prints "E+" and the whole number).
bool TakeExponent(std::string_view s, size_t& i, NumberPattern& np) {
  if (i + 2 >= s.size() || (s[i + 1] != '+' && s[i + 1] != '-')) return false;
  size_t j = i + 2;
  int zeros = 0;
  for (; j < s.size() && (s[j] == '0' || s[j] == '#'); ++j) zeros += s[j] == '0';
  if (j == i + 2) return false;
  np.tokens.push_back({Tok::Exp, std::string(s.substr(i, 2)), zeros});
  np.exponent = true;
  i = j;
  return true;
}

void AddLiteral(NumberPattern& np, std::string text) {
  if (!np.tokens.empty() && np.tokens.back().kind == Tok::Literal) np.tokens.back().text += text;
  else np.tokens.push_back({Tok::Literal, std::move(text)});
}

// A "," after an integer placeholder switches on grouping when a placeholder follows it, and
// scales the number down by a thousand when none does (right before the point or the end). A ","
// before any digit placeholder groups nothing and is shown as written; after the point it is
// dropped.
void TakeComma(std::string_view s, size_t i, NumberPattern& np, bool afterPoint) {
  if (afterPoint) return;
  if (np.intPlaces == 0) {
    AddLiteral(np, ",");
    return;
  }
  size_t j = i + 1;
  while (j < s.size() && s[j] == ',') ++j;
  bool placeholderFollows = j < s.size() && (s[j] == '0' || s[j] == '#');
  if (placeholderFollows && np.intPlaces > 0) np.grouping = true;
  else if (!placeholderFollows && np.intPlaces > 0) ++np.scaleDown;
}

void AddPlace(NumberPattern& np, bool zero, bool afterPoint) {
  np.tokens.push_back({zero ? Tok::Zero : Tok::Hash, {}});
  if (afterPoint) {
    ++np.fracPlaces;
    np.fracKinds += zero ? '0' : '#';
  } else {
    if (zero && np.firstIntZero < 0) np.firstIntZero = np.intPlaces;
    ++np.intPlaces;
  }
}

NumberPattern ParseNumberPattern(std::string_view s) {
  NumberPattern np;
  np.tokens.reserve(s.size());
  bool afterPoint = false;
  for (size_t i = 0; i < s.size();) {
    std::string lit;
    if (TakeLiteral(s, i, lit)) {
      AddLiteral(np, std::move(lit));
      continue;
    }
    char c = s[i];
    bool mantissa = np.intPlaces + np.fracPlaces > 0;
    if ((c == 'E' || c == 'e') && mantissa && !np.exponent && TakeExponent(s, i, np)) continue;
    if (c == '0' || c == '#') AddPlace(np, c == '0', afterPoint || np.exponent);
    else if (c == '.' && !afterPoint && !np.exponent) {
      np.tokens.push_back({Tok::Point, {}});
      afterPoint = true;
    } else if (c == ',') TakeComma(s, i, np, afterPoint || np.exponent);
    else if (c == '%') {
      np.tokens.push_back({Tok::Percent, "%"});
      ++np.percent;
    } else AddLiteral(np, std::string(1, c));
    ++i;
  }
  np.intMin = np.firstIntZero < 0 ? 0 : np.intPlaces - np.firstIntZero;
  return np;
}

// Keeps the first `keep` digits of d (counted from the leading digit) and rounds on the first
// dropped one: 5 or more adds one to what is kept, which may carry into a new leading digit.
void RoundDigits(DecimalDigits& d, int64_t keep) {
  if (keep >= static_cast<int64_t>(d.digits.size())) return;
  bool up = keep >= 0 && d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(std::max<int64_t>(keep, 0)));
  if (up) {
    size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[i - 1];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Digit at position `pos` of 0.digits × 10^point counted from the decimal point (0 = first
// integer digit when point = 1 …); zero outside the stored digits.
char DigitAt(const DecimalDigits& d, int64_t index) {
  return (index >= 0 && index < static_cast<int64_t>(d.digits.size())) ? d.digits[static_cast<size_t>(index)] : '0';
}

struct Rendered {
  std::string intDigits;   // padded to the minimum, without separators
  std::string fracDigits;  // trailing '#' zeros removed
  std::string expText;     // sign and digits of the exponent
};

void FillFraction(const NumberPattern& np, const DecimalDigits& d, int64_t first, Rendered& r) {
  for (int i = 0; i < np.fracPlaces; ++i) r.fracDigits += DigitAt(d, first + i);
  size_t len = r.fracDigits.size();
  while (len > 0 && np.fracKinds[len - 1] == '#' && r.fracDigits[len - 1] == '0') --len;
  r.fracDigits.resize(len);
}

void PadInteger(const NumberPattern& np, Rendered& r) {
  if (static_cast<int>(r.intDigits.size()) < np.intMin)
    r.intDigits.insert(0, static_cast<size_t>(np.intMin) - r.intDigits.size(), '0');
}

Rendered RenderFixed(const NumberPattern& np, DecimalDigits d) {
  RoundDigits(d, int64_t(d.point) + np.fracPlaces);
  Rendered r;
  for (int64_t i = 0; i < d.point; ++i) r.intDigits += DigitAt(d, i);
  PadInteger(np, r);
  FillFraction(np, d, d.point, r);
  return r;
}

Rendered RenderScientific(const NumberPattern& np, DecimalDigits d, const Token& exp) {
  const int lead = np.intPlaces;
  RoundDigits(d, int64_t(lead) + np.fracPlaces);
  int64_t e = d.digits.empty() ? 0 : d.point - lead;
  Rendered r;
  if (!d.digits.empty())
    for (int i = 0; i < lead; ++i) r.intDigits += DigitAt(d, i);
  PadInteger(np, r);
  FillFraction(np, d, lead, r);
  r.expText = e < 0 ? "-" : (exp.text[1] == '+' ? "+" : "");
  std::string digits = std::to_string(e < 0 ? -e : e);
  if (static_cast<int>(digits.size()) < exp.expMin) digits.insert(0, exp.expMin - digits.size(), '0');
  r.expText += digits;
  return r;
}

// Integer digits spread over the placeholders from the right; surplus digits all go to the first.
void EmitIntegerPlace(std::string& out, const Rendered& r, const NumberPattern& np, int place,
                      const RuntimeLocale& loc) {
  const int k = static_cast<int>(r.intDigits.size());
  const int offset = k - np.intPlaces;
  int from = place == 0 ? 0 : place + offset, to = place + offset;
  for (int i = std::max(from, 0); i <= to; ++i) {
    out += r.intDigits[i];
    if (np.grouping && i < k - 1 && (k - 1 - i) % 3 == 0) out += loc.thousands;
  }
}

std::string EmitNumber(const NumberPattern& np, const Rendered& r, bool minus) {
  const RuntimeLocale& loc = CurrentLocale();
  std::string out;
  if (minus) out += '-';
  int place = 0, frac = 0;
  bool intDone = np.intPlaces > 0;
  auto flushInt = [&] {
    if (!intDone) out += r.intDigits;  // no integer placeholders: the digits still show
    intDone = true;
  };
  for (const Token& t : np.tokens) {
    switch (t.kind) {
      case Tok::Zero:
      case Tok::Hash:
        if (place < np.intPlaces) EmitIntegerPlace(out, r, np, place++, loc);
        else if (frac < static_cast<int>(r.fracDigits.size())) out += r.fracDigits[frac++];
        break;
      case Tok::Point: flushInt(); out += loc.decimal; break;
      case Tok::Exp: flushInt(); out += t.text[0]; out += r.expText; break;
      case Tok::Percent: flushInt(); out += '%'; break;
      case Tok::Literal: out += t.text; break;
    }
  }
  flushInt();
  return out;
}

std::string FormatDigits(std::string_view section, DecimalDigits d, bool showSign) {
  NumberPattern np = ParseNumberPattern(section);
  if (!np.hasPlaces()) {
    std::string out;
    for (const Token& t : np.tokens) out += t.text;
    return out;
  }
  if (!d.digits.empty()) d.point += 2 * np.percent - 3 * np.scaleDown;
  const Token* exp = nullptr;
  for (const Token& t : np.tokens)
    if (t.kind == Tok::Exp) exp = &t;
  Rendered r = exp ? RenderScientific(np, d, *exp) : RenderFixed(np, d);
  return EmitNumber(np, r, showSign && d.negative);
}

// Picks the section by the value: negative → second, zero → third; an empty or absent one falls
// back to the first, which then shows the sign itself.
std::string FormatNumberPattern(std::string_view pattern, DecimalDigits d) {
  Sections sections = SplitSections(pattern);
  if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
    d.negative = false;
    return FormatDigits(sections[1], d, false);
  }
  if (d.digits.empty() && sections.size() >= 3 && !sections[2].empty()) return FormatDigits(sections[2], d, false);
  return FormatDigits(sections[0], d, true);
}

}  // namespace

// =================================================================================================
// Date patterns
// =================================================================================================
//
// A date pattern is read left to right:
//  1. Quoted text and "\x" are copied; "/" is the locale's date separator, ":" a colon; "<" and ">"
//     put the names and numbers that follow into lower or upper case; "AM/PM", "am/pm", "A/P" and
//     "a/p" print the half of the day as written and switch "h" to the 12-hour clock.
//  2. A run of one date letter is cut into the longest tokens the letter has, from the left:
//     d: dddddd (long date), ddddd (short date), dddd, ddd, dd, d; m: mmmm, mmm, mm, m;
//     y: yyyy, yy, y (so "yyy" is "yy" then "y", year and day of the year); h, n, s, w: two or
//     one; q, c: one. "ttttt" is the long time; a shorter run of "t" is plain text.
//  3. "m" and "mm" are minutes only when the date token just before them (literals between do not
//     count) is an hour; anywhere else they are the month.

namespace {

bool IsDateLetter(char c) {
  c = AsciiLower(c);
  return c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'w' || c == 'q' || c == 'c';
}

bool HasLongTime(std::string_view s, size_t i) {
  return i + 5 <= s.size() && AsciiEqualsNoCase(s.substr(i, 5), "ttttt");
}

// A pattern is a date pattern when it has date letters and no digit placeholders.
bool IsDatePattern(std::string_view pattern) {
  bool letters = false;
  std::string ignored;
  for (size_t i = 0; i < pattern.size();) {
    if (TakeLiteral(pattern, i, ignored)) continue;
    letters |= HasLongTime(pattern, i);
    char c = pattern[i++];
    if (c == '0' || c == '#') return false;
    letters |= IsDateLetter(c) || c == ':' || c == '/';
  }
  return letters;
}

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string OneOrTwo(int v, size_t run) { return run == 1 ? std::to_string(v) : TwoDigits(v); }

// The date separator that "/" stands for, following the locale's short-date style.
char DateSeparator() {
  switch (CurrentLocale().dateOrder) {
    case DateOrder::DayMonthYear: return '.';
    case DateOrder::YearMonthDay: return '-';
    default: return '/';
  }
}

struct DateContext {
  Date date;
  DateParts parts;
  bool twelveHour = false;
};

int WeekdayIndex(Date d) {  // 0 = Sunday; serial 0 was a Saturday
  int64_t day = static_cast<int64_t>(std::trunc(d.serial));
  return static_cast<int>(((day % 7) + 7 + 6) % 7);
}

int DayOfYear(const DateContext& c) {
  double jan1 = MakeDate(DateParts{c.parts.year, 1, 1, 0, 0, 0}).serial;
  return static_cast<int>(std::trunc(c.date.serial) - jan1) + 1;
}

// Week of the year, weeks starting on Sunday and week 1 holding 1 January.
int WeekOfYear(const DateContext& c) {
  int jan1Weekday = WeekdayIndex(MakeDate(DateParts{c.parts.year, 1, 1, 0, 0, 0}));
  return (DayOfYear(c) - 1 + jan1Weekday) / 7 + 1;
}

// The long date of the locale, with English names.
std::string_view LongDatePattern() {
  switch (CurrentLocale().dateOrder) {
    case DateOrder::DayMonthYear: return "d. mmmm yyyy";
    case DateOrder::YearMonthDay: return "yyyy mmmm d";
    default: return "dddd, mmmm d, yyyy";
  }
}

std::string FormatDatePattern(Date date, std::string_view s);

std::string DayToken(size_t run, const DateContext& c) {
  const DateParts& p = c.parts;
  if (run <= 2) return OneOrTwo(p.day, run);
  std::string_view name = DayName(WeekdayIndex(c.date) + 1);
  if (run == 3) return std::string(name.substr(0, 3));
  if (run == 4) return std::string(name);
  if (run == 5) return ShortDateText(p);
  return FormatDatePattern(c.date, LongDatePattern());
}

// One token of step 2 (`run` already cut to a length the letter has).
std::string DateToken(char letter, size_t run, bool minute, const DateContext& c) {
  const DateParts& p = c.parts;
  switch (letter) {
    case 'd': return DayToken(run, c);
    case 'm':
      if (run <= 2) return OneOrTwo(minute ? p.minute : p.month, run);
      return run == 3 ? std::string(MonthName(p.month).substr(0, 3)) : std::string(MonthName(p.month));
    case 'y':
      if (run == 1) return std::to_string(DayOfYear(c));
      return run == 2 ? TwoDigits(p.year % 100) : std::to_string(p.year);
    case 'h': return OneOrTwo(c.twelveHour ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour, run);
    case 'n': return OneOrTwo(p.minute, run);
    case 's': return OneOrTwo(p.second, run);
    case 'w': return std::to_string(run == 1 ? WeekdayIndex(c.date) + 1 : WeekOfYear(c));
    case 'q': return std::to_string((p.month - 1) / 3 + 1);
    case 'c': return DateToString(c.date);
  }
  return {};
}

// The longest token of `letter` no longer than `run` (step 2).
size_t TokenLength(char letter, size_t run) {
  static constexpr std::pair<char, std::string_view> kLengths[] = {
      {'d', "654321"}, {'m', "4321"}, {'y', "421"}, {'h', "21"}, {'n', "21"},
      {'s', "21"},     {'w', "21"},   {'q', "1"},   {'c', "1"}};
  for (const auto& [l, lengths] : kLengths)
    if (l == letter)
      for (char n : lengths)
        if (size_t(n - '0') <= run) return size_t(n - '0');
  return 1;
}

// "AM/PM", "am/pm", "A/P", "a/p" at s[i]: the marker as written, in the half of the day.
bool TakeAmPm(std::string_view s, size_t& i, const DateContext& c, std::string& out) {
  for (std::string_view form : {std::string_view("am/pm"), std::string_view("a/p")}) {
    if (i + form.size() > s.size() || !AsciiEqualsNoCase(s.substr(i, form.size()), form)) continue;
    bool pm = c.parts.hour >= 12;
    std::string_view text = s.substr(i, form.size());
    size_t slash = text.find('/');
    out.append(pm ? text.substr(slash + 1) : text.substr(0, slash));
    i += form.size();
    return true;
  }
  return false;
}

bool HasAmPm(std::string_view s) {
  std::string lower = AsciiLower(s);
  return lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos;
}

std::string CaseAs(std::string text, char caseFlag) {
  if (caseFlag == '<') return LCase(text);
  if (caseFlag == '>') return UCase(text);
  return text;
}

std::string FormatDatePattern(Date date, std::string_view s) {
  DateContext c{date, SplitDate(date), HasAmPm(s)};
  std::string out;
  char prev = 0, caseFlag = 0;
  for (size_t i = 0; i < s.size();) {
    if (TakeLiteral(s, i, out) || TakeAmPm(s, i, c, out)) continue;
    char letter = AsciiLower(s[i]);
    if (HasLongTime(s, i)) {
      out += CaseAs(LongTimeText(c.parts), caseFlag);
      i += 5;
    } else if (s[i] == '<' || s[i] == '>') {
      caseFlag = s[i++];
    } else if (!IsDateLetter(letter)) {
      out += s[i] == '/' ? DateSeparator() : s[i];
      ++i;
    } else {
      size_t run = 1;
      while (i + run < s.size() && AsciiLower(s[i + run]) == letter) ++run;
      run = TokenLength(letter, run);
      out += CaseAs(DateToken(letter, run, letter == 'm' && prev == 'h', c), caseFlag);
      prev = letter;
      i += run;
    }
  }
  return out;
}

}  // namespace

// =================================================================================================
// Text patterns
// =================================================================================================
//
// A text pattern has "@" or "&" placeholders, or only the flags "<", ">" and "!" besides literal
// text. Its first section formats text, the second (when present) the empty text and Null.
//  1. Quoted text and "\x" are literals; any other character that is no placeholder or flag is a
//     literal too.
//  2. The value's characters go into the placeholders from the right: the last placeholder takes
//     the last character; surplus characters all go to the first placeholder, and placeholders
//     left over at the front show a blank ("@") or nothing ("&"). With "!" they fill from the
//     left instead: surplus characters go to the last placeholder, left-over ones at the end.
//  3. With no placeholder at all the whole text follows the literals.
//  4. "<" puts the value's characters in lower case, ">" in upper case; literals stay as written.
//  5. A value that is not text is first turned into text as CStr does (Format(1.5, "@") = "1.5").

namespace {

bool IsTextPattern(std::string_view section) {
  bool flags = false;
  std::string ignored;
  for (size_t i = 0; i < section.size();) {
    if (TakeLiteral(section, i, ignored)) continue;
    char c = section[i++];
    if (c == '@' || c == '&') return true;
    if (c == '0' || c == '#' || IsDateLetter(c)) return false;
    flags |= c == '<' || c == '>' || c == '!';
  }
  return flags;
}

struct TextPiece {
  bool placeholder;
  char kind;            // '@' or '&' for a placeholder
  std::string literal;
};

std::string FormatTextSection(std::string_view section, std::string_view text) {
  std::vector<TextPiece> pieces;
  char caseFlag = 0;
  bool leftToRight = false;
  size_t places = 0;
  for (size_t i = 0; i < section.size();) {
    std::string lit;
    if (TakeLiteral(section, i, lit)) {
      pieces.push_back({false, 0, std::move(lit)});
      continue;
    }
    char c = section[i++];
    if (c == '@' || c == '&') ++places, pieces.push_back({true, c, {}});
    else if (c == '<' || c == '>') caseFlag = c;
    else if (c == '!') leftToRight = true;
    else pieces.push_back({false, 0, std::string(1, c)});
  }
  std::u32string chars = ToUtf32(CaseAs(std::string(text), caseFlag));
  if (places == 0) pieces.push_back({false, 0, ToUtf8(chars)});
  // The number of characters each placeholder takes: step 2.
  const size_t n = chars.size();
  const size_t surplus = n > places ? n - places : 0, missing = n < places ? places - n : 0;
  std::string out;
  size_t place = 0, next = 0;
  for (const TextPiece& p : pieces) {
    if (!p.placeholder) {
      out += p.literal;
      continue;
    }
    const size_t idx = place++;
    const bool empty = leftToRight ? idx >= places - missing : idx < missing;
    const bool takesSurplus = leftToRight ? idx + 1 == places : idx == 0;
    if (empty) {
      if (p.kind == '@') out += ' ';
      continue;
    }
    size_t take = takesSurplus ? 1 + surplus : 1;
    out += ToUtf8(chars.substr(next, take));
    next += take;
  }
  return out;
}

}  // namespace

// =================================================================================================
// Format
// =================================================================================================

namespace {

// The named formats, matched without regard to case. Most stand for a pattern; "General Number",
// the three Boolean pairs and "Currency" (whose pattern the locale gives) are handled apart.
struct NamedFormat {
  std::string_view name;
  std::string_view pattern;
};
constexpr NamedFormat kNamedFormats[] = {
    {"General Date", "c"},
    {"Long Date", "dddddd"},
    {"Medium Date", "dd-mmm-yy"},
    {"Short Date", "ddddd"},
    {"Long Time", "ttttt"},
    {"Medium Time", "hh:nn AM/PM"},
    {"Short Time", "hh:nn"},
    {"Fixed", "0.00"},
    {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},
    {"Scientific", "0.00E+00"},
};

// The pattern a named format stands for; empty when the name is not one.
std::string_view NamedPattern(std::string_view name) {
  if (AsciiEqualsNoCase(name, "Currency")) return CurrentLocale().currencyPattern;
  for (const NamedFormat& f : kNamedFormats)
    if (AsciiEqualsNoCase(name, f.name)) return f.pattern;
  return {};
}

// The digits of a value that formats as a number; false for text that is not numeric.
bool NumericDigits(const Variant& v, DecimalDigits& d) {
  switch (v.Type()) {
    case VarType::Empty: return true;
    case VarType::Currency: d = CurrencyDigits(v.AsCurrency()); return true;
    case VarType::String:
      if (!IsNumericText(v.AsString())) return false;
      d = DoubleDigits(ParseNumber(v.AsString()));
      return true;
    default: d = DoubleDigits(CDbl(v)); return true;
  }
}

std::string FormatBooleanName(const Variant& value, std::string_view name, bool& handled) {
  static constexpr std::string_view kPairs[][3] = {
      {"Yes/No", "Yes", "No"}, {"True/False", "True", "False"}, {"On/Off", "On", "Off"}};
  for (const auto& pair : kPairs)
    if (AsciiEqualsNoCase(name, pair[0])) {
      handled = true;
      return std::string(CBool(value) ? pair[1] : pair[2]);
    }
  handled = false;
  return {};
}

std::string FormatAsDate(const Variant& value, std::string_view pattern) {
  if (value.IsString()) {
    try {
      return FormatDatePattern(CDate(value), pattern);
    } catch (const VbError& e) {
      if (e.number() == kErrTypeMismatch) return value.AsString();  // not a date: unchanged
      throw;
    }
  }
  return FormatDatePattern(CDate(value), pattern);
}

// Text patterns: the first section for text, the second for "" and Null (nothing without one).
std::string FormatAsText(const Variant& value, std::string_view pattern) {
  Sections sections = SplitSections(pattern);
  std::string text = value.IsNull() ? std::string() : CStr(value);
  if (text.empty()) return sections.size() >= 2 ? FormatTextSection(sections[1], text) : std::string();
  return FormatTextSection(sections[0], text);
}

std::string FormatGeneralNumber(const Variant& value) {
  if (!value.IsString()) return value.Type() == VarType::Date ? DoubleToString(CDbl(value)) : CStr(value);
  return IsNumericText(value.AsString()) ? DoubleToString(ParseNumber(value.AsString())) : value.AsString();
}

}  // namespace

std::string Format(const Variant& value, std::string_view pattern) {
  if (std::string_view p = NamedPattern(pattern); !p.empty()) pattern = p;
  if (IsTextPattern(SplitSections(pattern)[0])) return FormatAsText(value, pattern);
  if (value.IsNull()) {
    Sections sections = SplitSections(pattern);
    return sections.size() >= 4 ? FormatDigits(sections[3], {}, false) : std::string();
  }
  if (pattern.empty()) return CStr(value);  // Empty gives "", text stays as it is
  if (AsciiEqualsNoCase(pattern, "General Number")) return FormatGeneralNumber(value);
  bool handled = false;
  std::string named = FormatBooleanName(value, pattern, handled);
  if (handled) return named;
  if (IsDatePattern(pattern)) return FormatAsDate(value, pattern);
  DecimalDigits d;
  if (!NumericDigits(value, d)) return value.AsString();
  return FormatNumberPattern(pattern, std::move(d));
}

}  // namespace xal
