// Tests of the script text functions: character counting on UTF-8, the edge rows of Mid, Left,
// Right, InStr, InStrRev, Replace and Split, blank-only trimming, Baltic upper/lower casing,
// binary versus text comparison, and the UTF-8 conversions on damaged input.
#include <gtest/gtest.h>

#include "runtime/row_check.h"

#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/locale.h"
#include "runtime/text.h"

namespace xal {
namespace {

using ::xal::test::ErrorOf;
using ::xal::test::ExpectResult;

constexpr CompareMode B = CompareMode::Binary;
constexpr CompareMode T = CompareMode::Text;
constexpr int kOmit = -999;  // "argument left out" in the tables below
constexpr int kBad = kErrInvalidCall;

TEST(TextLen, CountsCodePoints) {
  const struct { const char* s; int32_t expected; } rows[] = {
      {"", 0}, {"ĀČĒĢĪĶĻŅŪ", 9}, {"\U0001F600a", 2},  // a character outside the BMP is one code point
      {"abcdefghõijklmnop", 17},                       // non-ASCII in the middle of the word-at-a-time scan
      {"a\xff" "b", 3},                                // a stray byte counts as one character
      {"\xe2\x82", 1},                                 // a truncated sequence is one character
  };
  for (const auto& r : rows) EXPECT_EQ(Len(r.s), r.expected) << r.s;
}

TEST(TextSlices, MidLeftRightByCharacter) {
  const struct { char fn; const char* s; int32_t start, length; const char* expected; int error; } rows[] = {
      {'M', "abcdef", 2, 3, "bcd", 0}, {'M', "abc", 2, kOmit, "bc", 0}, {'M', "abc", 5, kOmit, "", 0},
      {'M', "abc", 4, kOmit, "", 0}, {'M', "abc", 2, 99, "bc", 0}, {'M', "abc", 3, 0, "", 0},
      {'M', "õunapuu", 2, 3, "una", 0}, {'M', "aõbõc", 4, kOmit, "õc", 0}, {'M', "abcdefghijklmnopõ", 17, 1, "õ", 0},
      {'M', "abc", 0, kOmit, "", kBad}, {'M', "abc", 0, 1, "", kBad},  // start must be at least 1
      {'M', "abc", 1, -1, "", kBad},                                   // negative length
      {'L', "abc", 0, 5, "abc", 0}, {'L', "abc", 0, 0, "", 0}, {'L', "õäö", 0, 2, "õä", 0},
      {'R', "abc", 0, 2, "bc", 0}, {'R', "abc", 0, 9, "abc", 0}, {'R', "abc", 0, 0, "", 0},
      {'R', "õäö", 0, 1, "ö", 0}, {'L', "abc", 0, -1, "", kBad}, {'R', "abc", 0, -1, "", kBad},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.fn << " " << r.s << " " << r.start << " " << r.length);
    ExpectResult([&] {
      switch (r.fn) {
        case 'L': return Left(r.s, r.length);
        case 'R': return Right(r.s, r.length);
        default: return r.length == kOmit ? Mid(r.s, r.start) : Mid(r.s, r.start, r.length);
      }
    }, std::string(r.expected), r.error);
  }
}

TEST(TextInStr, FindsFirstPositionFromStart) {
  const struct { int32_t start; const char *s, *find; CompareMode mode; int32_t expected; int error; } rows[] = {
      {1, "abc", "", B, 1, 0}, {4, "abc", "", B, 4, 0}, {5, "abc", "", B, 0, 0}, {1, "", "", B, 0, 0},
      {1, "abc", "x", B, 0, 0}, {1, "abc", "c", B, 3, 0}, {4, "abc", "c", B, 0, 0},
      {1, "XXpXXP", "P", T, 3, 0}, {1, "XXpXXP", "P", B, 6, 0}, {2, "õunõ", "õ", B, 4, 0},
      {1, "ÕUN õun", "õun", B, 5, 0}, {2, "ÕUN õun", "õun", T, 5, 0}, {1, "ÕUN õun", "õun", T, 1, 0},
      {1, "Šokolaad", "š", T, 1, 0}, {1, "Šokolaad", "š", B, 0, 0},
      {1, "ab\xff" "cd", "cd", B, 4, 0},  // a bad byte in the text still counts one position
      {1, "Õ\xff" "õ", "õ", B, 3, 0},     // damaged text: binary search stays case-sensitive
      {0, "abc", "a", B, 0, kBad},        // start must be at least 1
      {-3, "", "", B, 0, kBad},           // start checked before anything else
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start << " [" << r.s << "] [" << r.find << "] " << int(r.mode));
    ExpectResult([&] { return InStr(r.start, r.s, r.find, r.mode); }, r.expected, r.error);
  }
}

TEST(TextInStrRev, FindsLastMatchEndingByStart) {
  const struct { const char *s, *find; int32_t start; CompareMode mode; int32_t expected; int error; } rows[] = {
      {"a,b,c", ",", -1, B, 4, 0}, {"a,b,c", ",", 3, B, 2, 0}, {"a,b,c", ",", 4, B, 4, 0}, {"abc", "", -1, B, 3, 0},
      {"abc", "", 2, B, 2, 0}, {"abc", "x", -1, B, 0, 0}, {"", "a", -1, B, 0, 0}, {"abc", "c", 5, B, 0, 0},
      {"abcabc", "bc", 5, B, 2, 0}, {"õ,õ,õ", "õ", -1, B, 5, 0}, {"aXbx", "X", -1, T, 4, 0},
      {"aXbx", "X", -1, B, 2, 0},
      {"abc", "a", 0, B, 0, kBad}, {"abc", "a", -2, B, 0, kBad},  // start 0; only -1 means "from the end"
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.s << "] [" << r.find << "] " << r.start);
    ExpectResult([&] { return InStrRev(r.s, r.find, r.start, r.mode); }, r.expected, r.error);
  }
}

TEST(TextReplace, ReplacesFromStartAndDropsThePrefix) {
  const struct { const char *s, *find, *with; int32_t start, count; CompareMode mode; const char* expected;
                 int error; } rows[] = {
      {"aXbx", "x", "-", 1, -1, T, "a-b-", 0}, {"aXbx", "x", "-", 1, -1, B, "aXb-", 0},
      {"abcabc", "b", "", 3, -1, B, "cac", 0}, {"abc", "", "x", 2, -1, B, "bc", 0},
      {"abcabc", "b", "X", 1, 1, B, "aXcabc", 0}, {"abc", "b", "X", 1, 0, B, "abc", 0},
      {"abc", "b", "X", 5, -1, B, "", 0}, {"aaa", "aa", "b", 1, -1, B, "ba", 0},
      {"ÕunÕ", "õ", "ä", 2, -1, T, "unä", 0},
      {"a\xff" "a", "a", "b", 1, -1, B, "b\xff" "b", 0},  // a bad byte is carried through as is
      {"abc", "b", "X", 0, -1, B, "", kBad},              // start 0
      {"abc", "b", "X", 1, -2, B, "", kBad},              // count below -1
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.s << "] [" << r.find << "] [" << r.with << "] " << r.start);
    ExpectResult([&] { return Replace(r.s, r.find, r.with, r.start, r.count, r.mode); }, std::string(r.expected),
                 r.error);
  }
}

TEST(TextSplitJoin, CutsAtEveryDelimiterAndJoinsBack) {
  using V = std::vector<std::string>;
  const struct { const char *s, *delimiter; int32_t limit; CompareMode mode; V expected; int error; } rows[] = {
      {"", " ", -1, B, V{}, 0}, {"abc", ",", -1, B, V{"abc"}, 0}, {"a,,b", ",", -1, B, V{"a", "", "b"}, 0},
      {"a,b,", ",", -1, B, V{"a", "b", ""}, 0}, {"a,b,c", ",", 2, B, V{"a", "b,c"}, 0},
      {"a,b,c", ",", 1, B, V{"a,b,c"}, 0},
      {"a,b", "", -1, B, V{"a,b"}, 0}, {"aXbxc", "x", -1, T, V{"a", "b", "c"}, 0},
      {"aXbxc", "x", -1, B, V{"aXb", "c"}, 0}, {"ÕaõbÕ", "õ", -1, T, V{"", "a", "b", ""}, 0},
      {"a,b", ",", 0, B, V{}, 0}, {"a,b", ",", -2, B, V{}, kBad},  // limit below -1
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.s << "] [" << r.delimiter << "] " << r.limit);
    ExpectResult([&] { return Split(r.s, r.delimiter, r.limit, r.mode); }, r.expected, r.error);
  }
  const SafeArray empty = SplitToArray(""), two = SplitToArray("a,õ", ",");
  EXPECT_EQ(empty.LBound(), 0);
  EXPECT_EQ(empty.UBound(), -1);
  EXPECT_EQ(two.LBound(), 0);
  ASSERT_EQ(two.UBound(), 1);
  EXPECT_EQ(two.At({1}).AsString(), "õ");

  EXPECT_EQ(Join(V{"a", "", "c"}, ", "), "a, , c");
  EXPECT_EQ(Join(V{}, ","), "");
  EXPECT_EQ(Join(V{"a", "b"}), "a b");
  // Array elements go through CStr; only a 1-D array can be joined.
  EXPECT_EQ(Join(SafeArray::Vector({Variant("x"), Variant(int32_t{5}), Variant(true)})), "x 5 True");
  EXPECT_EQ(Join(SafeArray::Vector({})), "");
  SafeArray twoDims(std::vector<SafeArray::Bound>{{0, 1}, {0, 1}});
  EXPECT_EQ(ErrorOf([&] { Join(twoDims); }), kErrInvalidCall);
}

TEST(TextTrim, OnlyPlainBlanks) {
  const struct { const char *s, *trim, *ltrim, *rtrim; } rows[] = {
      {"  a b  ", "a b", "a b  ", "  a b"}, {"   ", "", "", ""}, {" õ ", "õ", "õ ", " õ"},
      {"\ta", "\ta", "\ta", "\ta"},                                          // a tab is not trimmed
      {"\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0"},  // nor a no-break space
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.s);
    EXPECT_EQ(Trim(r.s), r.trim);
    EXPECT_EQ(LTrim(r.s), r.ltrim);
    EXPECT_EQ(RTrim(r.s), r.rtrim);
  }
}

TEST(TextCase, BalticLettersMapOneToOneWithoutExpansions) {
  const struct { const char *lower, *upper; } rows[] = {
      {"õäöüšž", "ÕÄÖÜŠŽ"}, {"āčēģīķļņū", "ĀČĒĢĪĶĻŅŪ"}, {"ąęėįųū", "ĄĘĖĮŲŪ"}, {"abc xyz 123", "ABC XYZ 123"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(UCase(r.lower), r.upper);
    EXPECT_EQ(LCase(r.upper), r.lower);
  }
  EXPECT_EQ(UCase("straße"), "STRAßE");          // simple mapping: no "SS"
  EXPECT_EQ(UCase("a\xff" "b"), "A\xff" "B");  // a stray byte passes through unchanged
}

TEST(TextSpaceString, RepeatCharacters) {
  const struct { int32_t n; const char* ch /* empty: Space */; const char* expected; int error; } rows[] = {
      {3, "", "   ", 0}, {0, "", "", 0}, {3, "õx", "õõõ", 0}, {2, "\x01", "\x01\x01", 0},
      {-1, "", "", kBad}, {-1, "a", "", kBad},  // negative count
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.n << " [" << r.ch << "]");
    ExpectResult([&] { return *r.ch ? String(r.n, r.ch) : Space(r.n); }, std::string(r.expected), r.error);
  }
  EXPECT_EQ(ErrorOf([] { String(2, ""); }), kErrInvalidCall);  // no character to repeat
}

TEST(TextCharCodes, ChrAndAsc) {
  const struct { bool wide; int32_t code; const char* ch; int error; } rows[] = {
      {true, 0xF5, "õ", 0}, {true, 0x1F600, "\U0001F600", 0},
      {true, -1, "\uFFFF", 0},  // signed 16-bit code of U+FFFF
      {false, 0x41, "A", 0}, {false, 0x80, "€", 0}, {false, 0x8A, "Š", 0}, {false, 0xF5, "õ", 0},
      {true, 0xD800, "", kBad},                                         // a lone surrogate
      {true, 0x110000, "", kBad}, {true, -40000, "", kBad},             // beyond Unicode; below 16 bits
      {false, 256, "", kBad},                                           // Chr takes one byte's worth
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    std::string got;
    EXPECT_EQ(ErrorOf([&] { got = r.wide ? ChrW(r.code) : Chr(r.code); }), r.error);
    if (r.error) continue;
    EXPECT_EQ(got, r.ch);
    EXPECT_EQ(r.wide ? AscW(got) : Asc(got), r.code < 0 ? r.code + 65536 : r.code);
  }
  EXPECT_EQ(Asc("ā"), '?');  // not on the Windows-1252 page
  EXPECT_EQ(ErrorOf([] { AscW(""); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Asc(""); }), kErrInvalidCall);
}

TEST(TextStrComp, BinaryAndTextOrder) {
  const struct { const char *a, *b; CompareMode mode; int32_t expected; } rows[] = {
      {"a", "A", B, 1}, {"a", "A", T, 0}, {"abc", "abd", B, -1}, {"Z", "a", B, -1}, {"z", "Õ", B, -1},
      {"Õ", "õ", B, -1}, {"õ", "Š", B, -1}, {"", "a", B, -1}, {"a", "a", B, 0}, {"abc", "ABD", T, -1},
      {"b", "A", T, 1}, {"a", "", T, 1},
      {"Z", "a", T, 1},  // text order ignores the case-first code point layout
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b << " " << int(r.mode));
    EXPECT_EQ(StrComp(r.a, r.b, r.mode), r.expected);
    EXPECT_EQ(StrComp(r.b, r.a, r.mode), -r.expected);
  }
  EXPECT_NE(StrComp("õ", "o", T), 0);  // accents count in text mode
}

TEST(TextEquality, FoldingAgreesWithTextEquals) {
  const struct { const char *a, *b; bool equal; } rows[] = {
      {"ABC", "abc", true}, {"õ", "o", false}, {"ÕÄÖÜ", "õäöü", true}, {"ŠŽ", "šž", true},
      {"ĀČĒĢĪĶĻŅŪ", "āčēģīķļņū", true}, {"ĄĘĖĮŲŪ", "ąęėįųū", true}, {"abc", "abcd", false}, {"", "", true},
      {"a\xff", "A\xff", true},   // bad bytes: equal only to the same bytes
      {"a\xff", "a\xfe", false},  // different bad bytes differ
      {"\xff", "\uFFFD", false},  // a bad byte is not the replacement character itself
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    EXPECT_EQ(TextEquals(r.a, r.b), r.equal);
    EXPECT_EQ(FoldCase(r.a) == FoldCase(r.b), r.equal);
    EXPECT_EQ(StrComp(r.a, r.b, T) == 0, r.equal);
  }
}

TEST(TextUtf, DecodeAndEncode) {
  const struct { std::string utf8; std::u32string utf32; std::string back; } rows[] = {
      {"aõ\U0001F600", U"aõ\U0001F600", "aõ\U0001F600"}, {"a\xff" "b", U"a\uFFFDb", "a\uFFFDb"},  // a stray byte
      {"\xe2\x82", U"\uFFFD", "\uFFFD"},                              // a truncated sequence
      {"\xc0\xaf", U"\uFFFD\uFFFD", "\uFFFD\uFFFD"},                  // an overlong "/"
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ToUtf32(r.utf8), r.utf32);
    EXPECT_EQ(ToUtf8(ToUtf32(r.utf8)), r.back);
  }
  EXPECT_EQ(ToUtf8(std::u32string{char32_t(0xD800), U'a', char32_t(0x110000)}), "\uFFFDa\uFFFD");
}

// Text comparisons follow the locale's alphabet: in Estonian z sorts before t and ä after õ.
TEST(TextCollation, EstonianAlphabet) {
  EXPECT_EQ(StrComp("z", "t", T), 1);  // language-neutral: t < z
  RuntimeLocale et;
  et.collation = "et";
  ScopedLocale scope(et);
  const struct { const char *a, *b; int expected; } rows[] = {
      {"z", "t", -1}, {"ä", "õ", 1}, {"ü", "x", -1}, {"Šokk", "sokk", 1}, {"ÕUN", "õun", 0},  // case ignored
  };
  for (const auto& r : rows) EXPECT_EQ(StrComp(r.a, r.b, T), r.expected) << r.a << " vs " << r.b;
  EXPECT_FALSE(Like("t", "[a-z]", T));  // t is past z in this alphabet
}

}  // namespace
}  // namespace xal
