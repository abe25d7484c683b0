// Tests of the SQL translator: exact output wherever a rewrite could change meaning (date serials,
// IsNull arity, TOP placement, UPDATE shapes, quoted text left alone), refusals that name the
// construct, and the component's statements — translated for both database kinds — run by SQLite
// against a scratch schema.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/connection.h"
#include "host/demo_db.h"
#include "host/host_error.h"
#include "host/schema.h"
#include "host/sql_tokenizer.h"
#include "host/sql_translator.h"
#include "runtime/error.h"

namespace xal::host {
namespace {

// ---- Tokenizer ----------------------------------------------------------------------------------

const char* KindName(SqlTokenKind k) {
  // Short tags, one for each token kind; the expected strings in the tokenizer table are written
  // with these tags.
  switch (k) {
    case SqlTokenKind::kSpace: return "sp";
    case SqlTokenKind::kLineComment: return "lc";
    case SqlTokenKind::kBlockComment: return "bc";
    case SqlTokenKind::kString: return "str";
    case SqlTokenKind::kQuoted: return "dq";
    case SqlTokenKind::kBracketed: return "br";
    case SqlTokenKind::kDate: return "date";
    case SqlTokenKind::kOdbcLiteral: return "odbc";
    case SqlTokenKind::kOdbcFn: return "fn";
    case SqlTokenKind::kNumber: return "num";
    case SqlTokenKind::kBadNumber: return "bad";
    case SqlTokenKind::kIdentifier: return "id";
    case SqlTokenKind::kLParen: return "(";
    case SqlTokenKind::kRParen: return ")";
    case SqlTokenKind::kComma: return ",";
    case SqlTokenKind::kSemicolon: return ";";
    case SqlTokenKind::kDot: return ".";
    case SqlTokenKind::kOperator: return "op";
  }
  // Reached only for a value that is none of the listed kinds.
  return "?";
}

// Non-blank tokens as "kind:text" joined by blanks.
std::string Render(std::string_view sql) {
  // Builds "tag:text" for each token that is not blank. A trailing "!" marks a token whose closing
  // delimiter never came.
  std::string s;
  // Sums the text lengths of all tokens, blanks included; if it differs from the input length, a
  // character was dropped or doubled.
  size_t covered = 0;
  for (const SqlToken& t : TokenizeSql(sql)) {
    covered += t.text.size();
    // Blanks count toward the coverage above but are left out of the rendering, so the expected
    // strings stay readable.
    if (t.kind == SqlTokenKind::kSpace) continue;
    if (!s.empty()) s += ' ';
    s += std::string(KindName(t.kind)) + ":" + std::string(t.text) + (t.terminated ? "" : "!");
  }
  // Checked on every call, so every row of the table also tests that the tokens cover the text.
  EXPECT_EQ(covered, sql.size()) << "tokens must cover the text";
  return s;
}

// Each row gives the text and its expected tokens. A date needs its closing "#", a month of at
// most two digits and at most three time parts; otherwise it falls apart into operators and
// numbers. "{fn " is a token of its own, while a brace before other words is a plain operator.
TEST(SqlTokenizerTest, SplitsWithoutLookingInsideLiterals) {
  struct Row { const char* sql; const char* expected; } rows[] = {
      {"a='It''s #1/2/2009# [x]'", "id:a op:= str:'It''s #1/2/2009# [x]'"},
      {"\"say \"\"hi\"\"\" [Order Details]", "dq:\"say \"\"hi\"\"\" br:[Order Details]"},
      {"#3/5/2009# #12/31/2009 23:5:9# #2009-03-05#", "date:#3/5/2009# date:#12/31/2009 23:5:9# date:#2009-03-05#"},
      {"#.ID = #UID", "op:# .:. id:ID op:= op:# id:UID"},           // rights placeholders are plain text
      {"#3/5/2009", "op:# num:3 op:/ num:5 op:/ num:2009"},           // no closing #
      {"#3/5/2009 1:2:3:4#", "op:# num:3 op:/ num:5 op:/ num:2009 num:1 op:: num:2 op:: num:3 op:: num:4 op:#"},  // four time parts
      {"#123/5/2009#", "op:# num:123 op:/ num:5 op:/ num:2009 op:#"},  // three-digit month
      {"{ d '2009-03-05'} {ts '2009-03-05 1:2:3'}", "odbc:{ d '2009-03-05'} odbc:{ts '2009-03-05 1:2:3'}"},
      {"{fn ucase(x)}", "fn:{fn  id:ucase (:( id:x ):) op:}"},
      {"{IDX IN (1)}", "op:{ id:IDX id:IN (:( num:1 ):) op:}"},       // a raw-SQL brace, not an escape
      {"4711TmpDBalanceStore.DocDate", "id:4711TmpDBalanceStore .:. id:DocDate"},
      {"12 1.5 .5 2e-3 1e5x", "num:12 num:1.5 num:.5 num:2e-3 id:1e5x"},
      {"12.5x", "bad:12.5x"},                                           // a number running into a name
      {"a<>b<=c>=d!=e||f", "id:a op:<> id:b op:<= id:c op:>= id:d op:!= id:e op:|| id:f"},
      {"x -- note\n/* c */y", "id:x lc:-- note bc:/* c */ id:y"},
      {"'open", "str:'open!"},                                          // never closed
      {"[open", "br:[open!"},                                           // never closed
      {"Ärger_1 $x", "id:Ärger_1 op:$ id:x"},
  };
  // The input is printed on failure, since one test holds every row.
  for (const Row& r : rows) EXPECT_EQ(Render(r.sql), r.expected) << r.sql;
}

// The first token's value with its delimiters removed and doubled quote characters turned back
// into one.
TEST(SqlTokenizerTest, TokenValueUndoesQuoting) {
  auto first = [](std::string_view sql) { return SqlTokenValue(TokenizeSql(sql).front()); };
  EXPECT_EQ(first("'It''s'"), "It's");
  EXPECT_EQ(first("\"a\"\"b\""), "a\"b");
  EXPECT_EQ(first("[Order Details]"), "Order Details");
}

// ---- Exact output -------------------------------------------------------------------------------

struct Case { int kind; const char* sql; const char* expected; };

// Translates each case for its database kind and compares the whole output text.
void CheckCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    // The trace carries the kind and the input, so a failing case is identified even when several
    // of them fail.
    SCOPED_TRACE(testing::Message() << "kind " << c->kind << ": " << c->sql);
    try {
      // A refusal is caught and reported as a failure with its description, so the remaining cases
      // still run.
      EXPECT_EQ(TranslateToSqlite(c->sql, c->kind), c->expected);
    } catch (const VbError& e) {
      ADD_FAILURE() << "refused: " << e.description();
    }
  }
}

// 12/30/1899 is day 0, so 3/5/2009 becomes 39877. A time adds its fraction of a day: 23:05:09 is
// 83109 of 86400 seconds, which gives 40178.9619… for 12/31/2009. Before day 0 only the day is
// negative: 12/29/1899 6:00 is -1 + 0.25 = -1.25. A blank is inserted where the number would
// otherwise touch a minus sign or a keyword.
TEST(SqlTranslatorTest, DateLiteralsBecomeSerialDays) {
  const Case cases[] = {
      {1, "DocDate = #3/5/2009#", "DocDate = 39877"},
      {1, "DocDate<#12/31/2009 23:5:9#", "DocDate<40178.961909722224"},
      {1, "EndDate=#12/30/1899#", "EndDate=0"},
      {1, "d = #3/5/2009 14:7:0#", "d = 39877.58819444444"},
      {1, "d = #2009-03-05#", "d = 39877"},
      {1, "d = #2/29/2000#", "d = 36585"},
      {1, "d = #3/5/09# OR d = #1/1/30#", "d = 39877 OR d = 10959"},  // two-digit years: 2009, 1930
      {1, "d = #12/30/1899 0:0:1#", "d = 1.1574074074074073e-05"},
      {1, "d = #12/29/1899 6:0#", "d = -1.25"},                       // day -1, six hours forward
      {1, "x-#12/29/1899#", "x- -1"},                                  // not "x--1", a comment
      {1, "ORDER BY#3/5/2009#", "ORDER BY 39877"},
      {2, "p5.BeginDate <= { d '2009-03-05'} AND", "p5.BeginDate <= 39877 AND"},
      {2, "t = {ts '2009-03-05 14:07:00.000'}", "t = 39877.58819444444"},
      {2, "t = {t '06:00:00'}", "t = 0.25"},
      {1, "x = '#3/5/2009#' AND y = #3/5/2009#", "x = '#3/5/2009#' AND y = 39877"},
      {1, "c = '#UID' AND #.ID = 5", "c = '#UID' AND #.ID = 5"},
  };
  // Kind 1 cases are hash dates; kind 2 cases are the ODBC escapes.
  CheckCases(std::begin(cases), std::end(cases));
}

// True and False become -1 and 0 only as standalone values. Quoted forms, bracketed forms,
// qualified names, names that contain the word, and the IS TRUE tests all stay. Kind 1 turns
// double-quoted text into single-quoted text, doubling any ' and undoubling any "; kind 2 leaves
// it alone. Names that begin with a digit are double-quoted, and DROP TABLE gains IF EXISTS.
TEST(SqlTranslatorTest, FlagsQuotesAndNames) {
  const Case cases[] = {
      {1, "UPDATE GDocument SET IsCertified = True WHERE IsCertified=False AND DealDate < #3/5/2009#",
       "UPDATE GDocument SET IsCertified = -1 WHERE IsCertified=0 AND DealDate < 39877"},
      {2, "UPDATE BBooking SET IsCertified=TRUE WHERE IsCertified=FALSE", "UPDATE BBooking SET IsCertified=-1 WHERE IsCertified=0"},
      {1, "SELECT IsTrue, 'True', [True], T.True, True.x, x IS TRUE, y IS NOT FALSE FROM T WHERE a = TRUE",
       "SELECT IsTrue, 'True', [True], T.True, True.x, x IS TRUE, y IS NOT FALSE FROM T WHERE a = -1"},
      {1, "x = -True", "x = - -1"},
      {1, "Name = \"O'Brien\" AND Code = \"a\"\"b\"", "Name = 'O''Brien' AND Code = 'a\"b'"},
      {2, "Name = \"O'Brien\"", "Name = \"O'Brien\""},
      {1, "a = 'x'\"y\"", "a = 'x' 'y'"},  // two strings must not fuse into one
      {1, "SELECT [Order Details].[Unit Price] FROM [Order Details] WHERE [True] = 'True'",
       "SELECT [Order Details].[Unit Price] FROM [Order Details] WHERE [True] = 'True'"},
      {1, "SELECT * FROM 4711TmpDBalanceStore W WHERE 4711TmpDBalanceStore.DocDate = 1e5",
       "SELECT * FROM \"4711TmpDBalanceStore\" W WHERE \"4711TmpDBalanceStore\".DocDate = 1e5"},
      {2, "SELECT {fn ucase(Name)} FROM T", "SELECT ucase(Name) FROM T"},
      {1, "DROP TABLE a; DROP TABLE IF EXISTS b;", "DROP TABLE IF EXISTS a; DROP TABLE IF EXISTS b;"},
      {1, "x -- True\n= True", "x -- True\n= -1"},
  };
  // A blank is added between two adjacent strings, after a minus sign, and so on, so that the
  // output does not fuse tokens that were separate.
  CheckCases(std::begin(cases), std::end(cases));
}

// IsNull with one argument becomes an IS NULL test; with two it becomes coalesce. Format with a
// mask of the form '0.00' becomes round to that many decimals (two here), while any other mask
// keeps the Format call. Trimmed text gets COLLATE NOCASE; a select item without an alias gets one
// spelled as written, so its column name does not change.
TEST(SqlTranslatorTest, FunctionsByArity) {
  const Case cases[] = {
      {1, "IIf(IsNull(Sum(R2.Cost)), 0, Sum(R2.Cost))", "IIf((Sum(R2.Cost) IS NULL), 0, Sum(R2.Cost))"},
      {2, "(A.Quantity + IsNull(B.Quantity, 0)) AS DQ", "(A.Quantity + coalesce(B.Quantity, 0)) AS DQ"},
      {2, "IsNull(IsNull(a, b), 0)", "coalesce(coalesce(a, b), 0)"},
      {1, "ISNULL (f(a, b))", " (f(a, b) IS NULL)"},
      {1, "Format(A.BaseQuantity * P.Price, '0.00')", "round(A.BaseQuantity * P.Price, 2)"},
      {1, "Format(x, \"0.0\") + Format(y, '0')", "round(x, 1) + round(y, 0)"},
      {1, "Format(x, '#,##0.00')", "Format(x, '#,##0.00')"},  // the format UDF
      {1, "Format(x, '0.00%')", "Format(x, '0.00%')"},
      {1, "O.OptValue = CStr(R.ID)", "O.OptValue = CAST(R.ID AS TEXT)"},
      {1, "Year(P.EndDate) < 1910 OR CLng(p5.EndDate) < 2 OR Int(x) = 1", "Year(P.EndDate) < 1910 OR CLng(p5.EndDate) < 2 OR Int(x) = 1"},
      {1, "T.IsNull = 'IsNull(x)'", "T.IsNull = 'IsNull(x)'"},
      // Trimmed text compares without regard to case; an unaliased select item keeps its name.
      {1, "SELECT RTrim(a) AS x FROM t WHERE RTrim(b) <> ''", "SELECT RTrim(a) COLLATE NOCASE AS x FROM t WHERE RTrim(b) COLLATE NOCASE <> ''"},
      {2, "SELECT LTrim(a), f(b, Trim(c)) FROM t", "SELECT LTrim(a) COLLATE NOCASE AS \"LTrim(a)\", f(b, Trim(c) COLLATE NOCASE) FROM t"},
      {1, "SELECT TOP 1 RTrim(a) FROM t", "SELECT RTrim(a) COLLATE NOCASE AS \"RTrim(a)\" FROM t LIMIT 1"},
  };
  // The case with leading "ISNULL (" keeps the blank before the parenthesis, which is why its
  // output starts with a blank.
  CheckCases(std::begin(cases), std::end(cases));
}

// LIMIT goes at the end of the SELECT that held the TOP. For a subquery that is before its closing
// parenthesis; for a statement that ends in a comment it is before the comment. Kind 2 drops WITH
// table hints, and a removal leaves a blank so that no new date literal is formed. DELETE * loses
// its star.
TEST(SqlTranslatorTest, TopBecomesLimitAtItsLevel) {
  const Case cases[] = {
      {1, "SELECT TOP 2 X.ID FROM GDocRel X WHERE X.IDNextDoc = 8", "SELECT X.ID FROM GDocRel X WHERE X.IDNextDoc = 8 LIMIT 2"},
      {1, "SELECT A.ID FROM T A WHERE A.ID IN (SELECT TOP 1 B.ID FROM U B ORDER BY B.Price) AND A.X = 1",
       "SELECT A.ID FROM T A WHERE A.ID IN (SELECT B.ID FROM U B ORDER BY B.Price LIMIT 1) AND A.X = 1"},
      {1, "SELECT TOP 1 R.* FROM (R INNER JOIN P ON R.I = P.ID) WHERE (P.E >= 1 OR Year(P.E) < 1910)ORDER BY R.Price",
       "SELECT R.* FROM (R INNER JOIN P ON R.I = P.ID) WHERE (P.E >= 1 OR Year(P.E) < 1910)ORDER BY R.Price LIMIT 1"},
      {1, "SELECT DISTINCT TOP 3 a FROM t", "SELECT DISTINCT a FROM t LIMIT 3"},
      {1, "SELECT TOP 1 a FROM t -- first", "SELECT a FROM t LIMIT 1 -- first"},
      {1, "SELECT TOP 1 a FROM (SELECT TOP 5 a FROM t ORDER BY a) ORDER BY a DESC",
       "SELECT a FROM (SELECT a FROM t ORDER BY a LIMIT 5) ORDER BY a DESC LIMIT 1"},
      {1, "SELECT a FROM t WHERE b = (SELECT TOP 1 IsNull(c) FROM u)", "SELECT a FROM t WHERE b = (SELECT (c IS NULL) FROM u LIMIT 1)"},
      {2, "SELECT A.ID FROM DCurDRStockReserve A WITH (NOLOCK) INNER JOIN DRStockReserve B WITH (NOLOCK) ON A.ID = B.ID",
       "SELECT A.ID FROM DCurDRStockReserve A INNER JOIN DRStockReserve B ON A.ID = B.ID"},
      {2, "SELECT a FROM t WITH (NOLOCK, ROWLOCK)", "SELECT a FROM t"},
      {2, "x = #1/2/2009 1:2:WITH (NOLOCK)3#", "x = #1/2/2009 1:2: 3#"},  // a removal must not make a date
      {1, "DELETE * FROM DBalanceStore WHERE IDDRStore = 3", "DELETE FROM DBalanceStore WHERE IDDRStore = 3"},
      {1, "SELECT COUNT(*) FROM t", "SELECT COUNT(*) FROM t"},
  };
  // Nested TOPs are each moved within their own level, as the derived-table case shows.
  CheckCases(std::begin(cases), std::end(cases));
}

// An UPDATE with joins or a list of tables becomes SQLite's UPDATE … SET … FROM. The target gets
// AS and its alias. SET targets lose their qualifier. The joined tables move to FROM as a list,
// and when ON clauses are combined with the WHERE, each condition is put in parentheses and joined
// by AND. A comment before SET is dropped; a trailing one is kept.
TEST(SqlTranslatorTest, UpdateShapes) {
  const Case cases[] = {
      {1,
       "UPDATE DDStoreDRow A INNER JOIN tmpProductionCost_5 P ON A.IDGRArticle = P.IDGRArticle SET A.Amount = "
       "Format(A.BaseQuantity * P.Price, '0.00'), A.AmountBase = 0, A.Cost = 0 WHERE A.ArticleType = 'P' AND A.IDDoc = 17",
       "UPDATE DDStoreDRow AS A SET Amount = round(A.BaseQuantity * P.Price, 2), AmountBase = 0, Cost = 0 FROM "
       "tmpProductionCost_5 P WHERE (A.IDGRArticle = P.IDGRArticle) AND (A.ArticleType = 'P' AND A.IDDoc = 17)"},
      {1, "UPDATE XALUserOption O, XALOptionList L SET O.OptValue=9 WHERE O.Category=L.Category AND L.Type='ID'",
       "UPDATE XALUserOption AS O SET OptValue=9 FROM XALOptionList L WHERE O.Category=L.Category AND L.Type='ID'"},
      {1, "UPDATE DDStoreDRow R SET R.Cost = 0 WHERE R.IDDoc = 17", "UPDATE DDStoreDRow AS R SET Cost = 0 WHERE R.IDDoc = 17"},
      {1,
       "UPDATE DDStoreDRow R, tmpProductionCost_5 P, DRStore D SET R.Cost = Format(R.BaseQuantity * P.Price, '0.00') "
       "WHERE R.IDGRArticle = P.IDGRArticle AND R.IDSenderStore = D.ID",
       "UPDATE DDStoreDRow AS R SET Cost = round(R.BaseQuantity * P.Price, 2) FROM tmpProductionCost_5 P, DRStore D "
       "WHERE R.IDGRArticle = P.IDGRArticle AND R.IDSenderStore = D.ID"},
      {1, "UPDATE T SET T.x = 1, y = T.y + 1", "UPDATE T SET x = 1, y = T.y + 1"},
      {1, "UPDATE T SET x = 1 WHERE ID In (1,2)", "UPDATE T SET x = 1 WHERE ID In (1,2)"},
      {1, "UPDATE A a INNER JOIN B b ON a.ID = b.ID SET a.X = b.X", "UPDATE A AS a SET X = b.X FROM B b WHERE a.ID = b.ID"},
      {1, "UPDATE A AS a JOIN B AS b ON a.ID = b.ID INNER JOIN C c ON c.ID = b.IDC SET a.X = c.X WHERE a.Y = 1",
       "UPDATE A AS a SET X = c.X FROM B AS b, C c WHERE (a.ID = b.ID) AND (c.ID = b.IDC) AND (a.Y = 1)"},
      {1,
       "UPDATE VBalanceBank A INNER JOIN VBalanceBank B ON A.IDGRCurrency = B.IDGRCurrency SET A.DebitFlow = "
       "A.DebitFlow + B.DebitFlow WHERE A.DocDate = B.DocDate AND B.IDGRBankAccount = 3",
       "UPDATE VBalanceBank AS A SET DebitFlow = A.DebitFlow + B.DebitFlow FROM VBalanceBank B WHERE (A.IDGRCurrency = "
       "B.IDGRCurrency) AND (A.DocDate = B.DocDate AND B.IDGRBankAccount = 3)"},
      {1, "UPDATE A a INNER JOIN B b ON a.ID = b.ID -- join\nSET a.X = 1 WHERE a.Y = 2 -- end",
       "UPDATE A AS a SET X = 1 FROM B b WHERE (a.ID = b.ID) AND (a.Y = 2) -- end"},
      {1, "UPDATE A a, B b SET a.X = b.X WHERE a.ID = b.ID -- c\n", "UPDATE A AS a SET X = b.X FROM B b WHERE a.ID = b.ID -- c\n"},
      {2, "UPDATE [My Table] t SET t.[A Col] = 1", "UPDATE [My Table] AS t SET [A Col] = 1"},
  };
  // The self-join case shows that one table can be both the target and, under another alias, a
  // source.
  CheckCases(std::begin(cases), std::end(cases));
}

// Access column types map to SQLite affinities. Where the declared name itself matters (CURRENCY,
// DATE, BOOL) it is kept in front of the affinity. Output that is already translated passes
// through unchanged. Index names are prefixed with their table unless they already are, since
// SQLite index names must be unique across the whole database. SELECT … INTO becomes CREATE TABLE
// … AS.
TEST(SqlTranslatorTest, WorkTables) {
  const Case cases[] = {
      {1, "DROP TABLE tmpProductionCost_5", "DROP TABLE IF EXISTS tmpProductionCost_5"},
      {1,
       "CREATE TABLE tmpProductionCost_5 (ID LONG, IDGRPriceListRel LONG, Price CURRENCY, IDSrcPriceList LONG, "
       "IDGRArticle LONG, IDGRPriceList LONG)",
       "CREATE TABLE tmpProductionCost_5 (ID INTEGER, IDGRPriceListRel INTEGER, Price CURRENCY REAL, IDSrcPriceList "
       "INTEGER, IDGRArticle INTEGER, IDGRPriceList INTEGER)"},
      {1, "CREATE TABLE t (Name TEXT(50), Note MEMO, D DATETIME, F YESNO, B BYTE, S SHORT, X DOUBLE, Y SINGLE, Z BIT)",
       "CREATE TABLE t (Name TEXT COLLATE NOCASE, Note TEXT COLLATE NOCASE, D DATE REAL, F BOOL INTEGER, B INTEGER, "
       "S INTEGER, X REAL, Y REAL, Z BOOL INTEGER)"},
      {1, "CREATE TABLE t (ID LONG NOT NULL, CONSTRAINT pk PRIMARY KEY (ID))",
       "CREATE TABLE t (ID INTEGER NOT NULL, CONSTRAINT pk PRIMARY KEY (ID))"},
      {1, "CREATE TABLE t (a DATE REAL NOT NULL DEFAULT 0, b CURRENCY REAL, c BOOL INTEGER, d TEXT COLLATE NOCASE)",
       "CREATE TABLE t (a DATE REAL NOT NULL DEFAULT 0, b CURRENCY REAL, c BOOL INTEGER, d TEXT COLLATE NOCASE)"},
      {1, "CREATE TABLE t (a DATE, b BOOL)", "CREATE TABLE t (a DATE REAL, b BOOL INTEGER)"},
      {1, "CREATE INDEX t_a ON t (a)", "CREATE INDEX t_a ON t (a)"},  // already prefixed
      {1, "CREATE INDEX IDGRPriceList ON tmpProductionCost_5 (IDGRPriceList)",
       "CREATE INDEX tmpProductionCost_5_IDGRPriceList ON tmpProductionCost_5 (IDGRPriceList)"},
      {1, "CREATE UNIQUE INDEX K ON 4711Tmp (a)", "CREATE UNIQUE INDEX \"4711Tmp_K\" ON \"4711Tmp\" (a)"},
      {1, "DROP INDEX K ON T", "DROP INDEX IF EXISTS T_K"},
      {1,
       "SELECT DocDate, IDDRStore, Sum(DebitQFlow) AS DQ INTO 4711TmpDBalanceStore FROM DBalanceStore WHERE "
       "IDGRArticle = 3 GROUP BY DocDate, IDDRStore",
       "CREATE TABLE \"4711TmpDBalanceStore\" AS SELECT DocDate, IDDRStore, Sum(DebitQFlow) AS DQ FROM DBalanceStore "
       "WHERE IDGRArticle = 3 GROUP BY DocDate, IDDRStore"},
      {1, "INSERT INTO T (a) SELECT b FROM u WHERE c IN (SELECT d FROM v)", "INSERT INTO T (a) SELECT b FROM u WHERE c IN (SELECT d FROM v)"},
  };
  // DROP INDEX … ON T becomes the prefixed name with IF EXISTS, matching the names CREATE INDEX
  // gives.
  CheckCases(std::begin(cases), std::end(cases));
}

// ---- Refusals -----------------------------------------------------------------------------------

TEST(SqlTranslatorTest, RefusesWhatWouldChangeMeaning) {
  // message: a part of the error text
  struct Row { int kind; const char* sql; const char* message; } rows[] = {
      {1, "UPDATE A a INNER JOIN B b ON a.ID = b.ID SET b.X = 1", "SET target b.X belongs to another table"},  // updates B
      {1, "UPDATE GDocument D SET GDocument.X = 1", "SET target GDocument.X belongs to another table"},  // aliased: only D names it
      {1, "UPDATE A a LEFT JOIN B b ON a.ID = b.ID SET a.X = b.X", "outer join"},   // unmatched rows would be skipped
      {1, "UPDATE A a RIGHT OUTER JOIN B b ON a.ID = b.ID SET a.X = 1", "outer join"},
      {1, "UPDATE (A INNER JOIN B ON A.x = B.x) SET A.y = 1", "target must be a table name"},
      {1, "UPDATE A a, B b SET a.X = 1 FROM C", "FROM clause"},                    // two source lists
      {1, "SELECT TOP 10 PERCENT a FROM t", "PERCENT"},
      {1, "SELECT TOP 1 a FROM t UNION SELECT b FROM u", "UNION"},                  // LIMIT would cut the union
      {1, "SELECT a FROM t UNION ALL SELECT TOP 1 b FROM u", "UNION"},
      {1, "SELECT TOP x a FROM t", "whole number"},
      {1, "SELECT TOP 1.5 a FROM t", "whole number"},
      {1, "IsNull(a, b, c)", "IsNull with 3 arguments"},
      {1, "IsNull()", "IsNull with 0 arguments"},
      {1, "CStr(a, b)", "CStr"},
      {1, "Format(a, b, c)", "Format with 3 arguments"},                         // SQLite's own format is printf
      {1, "d = #2/30/2009#", "#2/30/2009#"},                                        // no such day
      {1, "d = #3/5/2009 24:0#", "#3/5/2009 24:0#"},
      {2, "d = {d '2009-3-5'}", "ODBC escape"},                                     // month and day need two digits
      {2, "d = {ts '2009-03-05 10:00:00.5'}", "ODBC escape"},                       // fractions of a second
      {1, "{IDSDInvoiceRow IN (SELECT ID FROM SDInvoiceRow WHERE IDDoc = 5)}", "filter layer"},
      {1, "{fn ucase(x)", "not closed"},
      {2, "WHERE ((A.Q - (SELECT IsNull(Sum(X.Q), 0) FROM X WHERE X.ID = 40)) <> 0", "unbalanced parentheses"},
      {1, "a = b)", "')' has no matching '('"},
      {1, "a = 'abc", "string literal is not closed"},
      {1, "a = \"abc", "double-quoted literal is not closed"},
      {1, "a = [abc", "[name] is not closed"},
      {1, "a /* open", "comment is not closed"},
      {1, "a = 12.5x", "number 12.5x"},
      {1, "Name & 'x'", "'&'"},                                                     // Access concatenation
      {1, "SELECT a INTO T IN 'other.mdb' FROM b", "another database file"},
      {1, "CREATE TABLE t (ID COUNTER)", "column type COUNTER"},                    // an autonumber would be lost
  };
  // Every row must be refused: any output at all is a failure, and the output is printed.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << ": " << r.sql);
    try {
      std::string out = TranslateToSqlite(r.sql, r.kind);
      ADD_FAILURE() << "translated to: " << out;
    } catch (const VbError& e) {
      // A refusal must be the SQL error number, and its description must contain the row's text,
      // so the user learns which construct was refused.
      EXPECT_EQ(e.number(), kErrSql);
      EXPECT_NE(e.description().find(r.message), std::string::npos) << e.description();
    }
  }
}

// ---- The component's statements on SQLite -------------------------------------------------------

std::string StepAll(sqlite3* db, const std::string& sql) {
  // Runs exactly one statement to completion and returns "" on success, or SQLite's message
  // otherwise.
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  // On a failed prepare, st stays null and there is nothing to finalize.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, &tail) != SQLITE_OK) return sqlite3_errmsg(db);
  // sqlite3_prepare_v2 compiles only the first statement. Any text after it other than blanks and
  // semicolons is reported, since otherwise it would be skipped without notice.
  if (tail && std::string_view(tail).find_first_not_of(" \r\n\t;") != std::string_view::npos) {
    sqlite3_finalize(st);
    return "more than one statement";
  }
  int rc;
  // Result rows are stepped through and discarded; only whether the statement runs to the end
  // matters.
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  // Any end other than SQLITE_DONE is an error, and the message is read before finalize.
  std::string msg = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return msg;
}

// The host's own schema in memory, with the SQL functions the host registers.
class ScratchDb {
 public:
  // The host's schema is created in an empty in-memory database for each ScratchDb.
  ScratchDb() { CreateSchema(db_); }
  void Exec(const std::string& sql) { db_.ExecScript(sql); }
  // Runs one statement through StepAll; success is "".
  std::string Run(const std::string& sql) { return StepAll(db_.handle(), sql); }

  // The first column of every row, as SQLite writes it ("NULL" for Null).
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      return {std::string("error: ") + sqlite3_errmsg(db_.handle())};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      // sqlite3_column_text converts a number to text the way SQLite prints it: a REAL zero reads
      // "0.0", and an INTEGER 7 reads "7". A null pointer means SQL NULL.
      const unsigned char* t = sqlite3_column_text(st, 0);
      out.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    // An error in the middle of stepping is appended after the rows already read.
    if (rc != SQLITE_DONE) out.push_back(std::string("error: ") + sqlite3_errmsg(db_.handle()));
    sqlite3_finalize(st);
    return out;
  }

 private:
  // Each ScratchDb is a private in-memory database, gone when the object is destroyed.
  Database db_{":memory:"};
};

// The price-list chain union the production costs read (five levels through IDFirst).
std::string ChainUnion() {
  // Level 1 pairs each price row with its own price list. There the source list and the price list
  // are the same list, and its dates are used.
  std::string u =
      "SELECT pr.id, pr.price, pr.idgrarticle, pl.id as idgrpricelist, pl.id as idsrcpricelist, 1 as plevel, "
      "pl.begindate, pl.enddate FROM grpricelistrel pr inner join grpricelist pl on pr.idgrpricelist = pl.id";
  // Level n chains n - 1 lists through idfirst and reports the last of them, pl(n-1), as the
  // source with its dates. For n = 3, pl2.idfirst = pl1.id, then pl.idfirst = pl2.id, with
  // idsrcpricelist pl2.id.
  for (int n = 2; n <= 5; ++n) {
    std::string src = "pl" + std::to_string(n - 1);
    std::string from = "grpricelistrel pr inner join grpricelist pl1 on pr.idgrpricelist=pl1.id";
    // Each join wraps the previous joins in parentheses, giving the nested form that Access
    // requires for more than one join.
    for (int k = 2; k < n; ++k)
      from = "(" + from + ") inner join grpricelist pl" + std::to_string(k) + " on pl" + std::to_string(k) +
             ".idfirst=pl" + std::to_string(k - 1) + ".id";
    from = "(" + from + ") inner join grpricelist pl on pl.idfirst=" + src + ".id";
    // UNION ALL keeps repeats, so an article reached on several levels appears once for each
    // level.
    u += " UNION ALL SELECT pr.id, pr.price, pr.idgrarticle, pl.id as idgrpricelist, " + src + ".id as idsrcpricelist, " +
         std::to_string(n) + " as plevel, " + src + ".begindate, " + src + ".enddate FROM " + from;
  }
  return u;
}

std::string FillProductionCosts(int kind) {
  // Kind 2 writes the date as an ODBC escape and tests for an empty end date with Year; kind 1
  // uses a hash date and CLng of the end date.
  std::string l = kind == 2 ? "{ d '2009-03-05'} " : "#3/5/2009#";
  std::string dc = " p5.BeginDate <= " + l + " AND (p5.EndDate >= " + l +
                   (kind == 2 ? " OR Year(p5.EndDate) < 1900)" : " OR CLng(p5.EndDate) < 2)");
  std::string u = ChainUnion();
  // The union is read twice: once to find the lowest level per article and price list among the
  // lists that are valid on the date, and once to take the prices at that level. The "\r\n" in the
  // middle checks that a CR LF line break passes through the translation.
  return "INSERT INTO tmpProductionCost_17(ID, IDGRPriceListRel, Price, IDSrcPriceList, IDGRArticle, IDGRPriceList)"
         "SELECT p5u.id, p5u.id, p5u.price, p5u.idsrcpricelist, p5u.idgrarticle, p5u.idgrpricelist FROM (" +
         u + ") p5u INNER JOIN (select  min (p5.plevel) as plevel, p5.idgrarticle, p5.idgrpricelist from (" + u +
         ") p5 where " + dc +
         " group by p5.idgrarticle, p5.idgrpricelist) p5l ON (p5u.plevel = p5l.plevel) AND (p5u.idgrarticle = "
         "p5l.idgrarticle) AND (p5u.idgrpricelist = p5l.idgrpricelist)\r\nWHERE p5u.idgrarticle in (select idgrarticle "
         "from ddstoredrow where articletype='P' and iddoc=17)";
}

// For reservation A, the quantity its relations bring into store 2 minus the quantity they take
// out of it. Receipts in state 'P' do not count. `extra` leaves out the current row or document.
std::string ReservationDifference(const std::string& extra) {
  return "(SELECT Sum(IIf(Y.IDReceiverStore = 2 AND Y.DealState <> 'P', X.Quantity, 0)) - Sum(IIf(Y.IDSenderStore = 2, "
         "X.Quantity, 0)) FROM DRStockReserveRel X, DDStoreDRow Y WHERE A.ID = X.IDDRStockReserve AND X.IDDDStoreDRow = "
         "Y.ID AND (Y.IDSenderStore = 2 OR Y.IDReceiverStore = 2) AND " +
         extra + ")";
}

// The quantities kept for the reservation, minus its relations from store row 40, with IsNull
// supplying 0 when there are none.
std::string ServerReservation() {
  return "((A.Quantity + A.RQuantity + A.PQuantity- (SELECT IsNull(Sum(X.Quantity), 0) FROM DRStockReserveRel X WHERE "
         "X.IDDRStockReserve = A.IDDRStockReserve AND X.IDDDStoreDRow = 40)))";
}

// code: the inventory entry
// kinds: 1: file database, 2: server, 3: both
// table: for a filter: the table it restricts (the statement is then the condition)
struct Statement { const char* code; int kinds; const char* table; std::string sql; };

// Statements in the order a session would send them (work tables are created before they are used).
std::vector<Statement> Inventory() {
  // Each code groups the statements of one part of the component. Those with a table are filter
  // conditions, which RunInventory wraps in a SELECT on that table.
  return {
      // Plain look-ups.
      {"look-up", 3, nullptr, "SELECT ID FROM GRBankAccount WHERE IsDefault <> 0 AND IDGRCompany = 3"},
      {"look-up", 3, nullptr,
       "SELECT A.PromptTime, A.PenaltyPercent FROM GRTermPaymentRow A WHERE A.IDGRTermPayment = 2 AND A.PromptTime = "
       "(SELECT Max(X.PromptTime) FROM GRTermPaymentRow X WHERE X.IDGRTermPayment = 2)"},
      {"look-up", 3, nullptr,
       "SELECT Price, QuantityPercent FROM GRPriceLQuantity WHERE Quantity <= 2.5 AND IDGRPriceListRel = 9 ORDER BY "
       "Quantity DESC"},
      {"look-up", 3, nullptr, "SELECT * FROM GRPriceListRel WHERE 1=0"},
      {"look-up", 3, nullptr, "SELECT ID FROM GRArticle WHERE Code In ('a','b')"},
      {"#1", 3, nullptr, "SELECT Min(ID) AS tmpID FROM GRPriceLQuantity"},
      {"#2", 3, nullptr,
       "SELECT Sum(TaxAmount) AS Tax, Sum(TaxAmountBase) AS TaxBase, Sum(TaxAmountRef) AS TaxRef FROM GDTax WHERE "
       "IDGDocument = 17"},
      {"#2", 3, nullptr,
       "SELECT Sum(TotalAmountBase) AS Amount FROM GDocument WHERE IDGRCompany = 3 AND RefType = 'SDInvoice' AND "
       "DocState <> 'F'"},
      {"#2", 3, nullptr,
       "SELECT Sum(B.AmountBase) AS Amount FROM GDocument A INNER JOIN VDVoucherRow B ON A.ID = B.IDSourceDoc WHERE "
       "A.IDGRCompany = 3"},
      {"#3", 3, nullptr,
       "SELECT ID FROM GDocument WHERE RefType = 'SDInvoice' AND IDGRCompany = 3 AND DocDate = #3/5/2009# AND ID <> 17 "
       "AND SourceDocNo = 'A-1'"},
      {"#4", 3, nullptr,
       "SELECT IDGRArticle, BaseQuantity, IDReceiverStore, IDSenderStore FROM DDStoreDRow WHERE ArticleType Not In "
       "('P', 'S') AND ((BaseQuantity > 0 AND IDReceiverStore Is Not Null) OR (BaseQuantity < 0 AND IDSenderStore Is "
       "Not Null)) AND IDDoc = 17"},
      {"#4", 3, nullptr, "DELETE * FROM DPInventoryB WHERE ID = 4"},
      {"#5", 3, nullptr,
       "SELECT TOP 1 R.* FROM (GRCPriceListRel R INNER JOIN GRCPriceList P ON R.IDGRCPriceList = P.ID) INNER JOIN "
       "GRCPriceLCompany C ON C.IDGRCPriceList = P.ID WHERE P.IsCertified <> 0 AND R.IDGRArticle = 12 AND C.IDGRCompany "
       "= 3 AND #3/5/2009# >= P.BeginDate AND (#3/5/2009# <= P.EndDate OR Year(P.EndDate) < 1910)ORDER BY R.Price"},
      {"#6", 3, nullptr,
       "SELECT TOP 1 X.IDNextDoc FROM GDocRel X WHERE X.PrevDocName = 'SDConsignmD' AND X.NextDocName = 'SDInvoice' "
       "AND X.IDPrevDoc = 17"},
      {"#6", 3, nullptr,
       "SELECT TOP 2 X.ID FROM GDocRel X WHERE X.PrevDocName = 'SDConsignmD' AND X.NextDocName = 'SDInvoice' AND "
       "X.IDNextDoc = 18"},
      {"#6", 3, nullptr, "SELECT TOP 1 ID FROM GRBankAccount WHERE ShowInReport <> 0 AND IDGRCompany = 3"},
      {"#6", 3, nullptr,
       "SELECT TOP 1 A.ID FROM DRStockReserveRel A INNER JOIN DDStoreDRow B ON A.IDDDStoreDRow = B.ID WHERE A.Quantity "
       "< 0 AND B.IDDoc = 17"},
      {"#7", 3, nullptr,
       "SELECT RTrim(LocationAddr) AS Address FROM GRCompany WHERE RTrim(LocationAddr) <> '' AND ID = 3 UNION SELECT "
       "RTrim(DeliveryAddr) FROM GRCompany WHERE RTrim(DeliveryAddr) <> '' AND ID = 3 UNION SELECT RTrim(LegalAddr) "
       "FROM GRCompany WHERE RTrim(LegalAddr) <> '' AND ID = 3 UNION SELECT RTrim(DeliveryAddr) FROM "
       "GRCompDeliveryAddr WHERE RTrim(DeliveryAddr) <> '' AND IDGRCompany = 3 ORDER BY 1"},
      {"F1", 3, "GDocument", "DocName In ('DRStoreOut', 'SDInvoice')"},
      {"F1", 3, "GRCompContPerson", "IDGRCompany = 3 AND ShowInReport <> 0"},
      {"F1", 3, "GRPriceList", "ID In (4,5) Or IDFirst In (4,5)"},
      {"F1", 3, "GRArticle", "1 = 0"},
      {"F2", 3, "GRPriceList", "BeginDate <= #3/5/2009# AND (EndDate >= #3/5/2009# OR EndDate=#12/30/1899#)"},
      {"#8", 2, nullptr,
       "SELECT DISTINCT B.ID, B.Quantity AS ResQ FROM DCurDRStockReserve A WITH (NOLOCK) INNER JOIN DRStockReserve B "
       "WITH (NOLOCK) ON A.IDDRStockReserve = B.ID WHERE A.IDGRArticle = 12 AND A.IDDRStore = 2 AND " +
           ServerReservation() + " <> 0"},
      {"#8", 2, nullptr,
       "SELECT DISTINCT A.IDDRStockReserve AS ID, " + ServerReservation() +
           " AS ResQ FROM DCurDRStockReserve A WITH (NOLOCK) WHERE A.IDGRArticle = 12 AND A.IDDRStore = 2 AND " +
           ServerReservation() + " <> 0"},
      {"#9", 1, nullptr,
       "SELECT A.ID, A.Quantity AS ResQ FROM DRStockReserve A WHERE A.IDGRArticle = 12 AND (0 <> " +
           ReservationDifference("X.IDDDStoreDRow <> 40") +
           " OR Not Exists (SELECT * FROM DRStockReserveRel Z WHERE A.ID = Z.IDDRStockReserve))"},
      {"#9", 1, nullptr,
       "SELECT A.ID, " + ReservationDifference("X.IDDDStoreDRow <> 40") +
           " AS ResQ FROM DRStockReserve A WHERE A.IDGRArticle = 12 AND (0 <> " +
           ReservationDifference("X.IDDDStoreDRow <> 40") +
           " OR Not Exists (SELECT * FROM DRStockReserveRel Z WHERE A.ID = Z.IDDRStockReserve))"},
      {"#10", 2, nullptr,
       "SELECT A.IDDRStockReserve, (A.Quantity + A.RQuantity + A.PQuantity + IsNull(B.Quantity, 0)) AS DQ FROM "
       "DCurDRStockReserve A LEFT JOIN (SELECT X.IDDRStockReserve, Sum(X.Quantity) AS Quantity FROM DRStockReserveRel X "
       "INNER JOIN DDStoreDRow Y ON X.IDDDStoreDRow = Y.ID WHERE Y.IDDoc = 17 GROUP BY X.IDDRStockReserve) B ON "
       "A.IDDRStockReserve = B.IDDRStockReserve WHERE (A.Quantity + A.RQuantity + A.PQuantity + IsNull(B.Quantity, 0)) "
       "> 0 AND A.IDGRArticle = 12 AND A.IDDRStore = 2 ORDER BY A.IDDRStockReserve"},
      {"#11", 1, nullptr,
       "SELECT A.ID AS IDDRStockReserve, " + ReservationDifference("Y.IDDoc <> 17") +
           " AS DQ FROM DRStockReserve A WHERE A.IDGRArticle = 12 AND A.ID IN (3,4) ORDER BY A.IDGRArticle, A.ID"},
      {"#12", 3, nullptr, "DROP TABLE tmpProductionCost_17"},
      {"#12", 3, nullptr,
       "CREATE TABLE tmpProductionCost_17 (ID LONG, IDGRPriceListRel LONG, Price CURRENCY, IDSrcPriceList LONG, "
       "IDGRArticle LONG, IDGRPriceList LONG)"},
      {"#12", 3, nullptr, "CREATE INDEX IDGRPriceList ON tmpProductionCost_17 (IDGRPriceList)"},
      {"#13", 1, nullptr, FillProductionCosts(1)},
      {"#13", 2, nullptr, FillProductionCosts(2)},
      {"#14", 3, nullptr, "SELECT IDGRPriceList FROM PDReceiptD WHERE ID = 17"},
      {"#14", 3, nullptr,
       "UPDATE DDStoreDRow A INNER JOIN tmpProductionCost_17 P ON A.IDGRArticle = P.IDGRArticle SET A.Amount = "
       "Format(A.BaseQuantity * P.Price, '0.00'), A.AmountBase = 0, A.Cost = 0 WHERE A.ArticleType = 'P' AND A.IDDoc = "
       "17 AND P.IDGRPriceList = 4"},
      {"#14", 3, nullptr,
       "UPDATE DDStoreDRow R SET R.Cost = 0 WHERE R.IDDoc = 17 AND R.ArticleType = 'P' AND R.IDSenderStore Is Not Null"},
      {"#14", 3, nullptr,
       "UPDATE DDStoreDRow R, tmpProductionCost_17 P, DRStore D SET R.Cost = Format(R.BaseQuantity * P.Price, '0.00') "
       "WHERE R.IDDoc = 17 AND R.ArticleType = 'P' AND R.IDGRArticle = P.IDGRArticle AND P.IDGRPriceList = "
       "D.IDComplPriceList AND R.IDReceiverStore = D.ID AND R.IDSenderStore Is Null"},
      {"#12", 3, nullptr, "DROP TABLE tmpProductionCost_17"},
      {"#15", 3, nullptr, "UPDATE WRPerson SET Record_state = 'A' WHERE ID In (1,2)"},
      {"#15", 3, nullptr,
       "UPDATE EREmployee A, WRPerson B SET A.Record_state = 'A' WHERE A.ID = B.IDEREmployee AND B.ID In (1,2)"},
      {"F4", 3, "GRCompany",
       "ID > 0 AND Not Exists (SELECT * FROM GDocument X1 WHERE X1.IDGRCompany = GRCompany.ID AND X1.DocDate >= "
       "#3/5/2009#) AND Not Exists (SELECT * FROM VDVoucherRow X2 INNER JOIN GDocument XX2 ON X2.IDVDVoucher = XX2.ID "
       "WHERE X2.IDSourceDoc = GRCompany.ID AND XX2.DocDate >= #3/5/2009#) AND Not Exists (SELECT * FROM "
       "DCurBalanceStore X3 WHERE Quantity + RQuantity + PQuantity + AltQuantity + PAltQuantity + RAltQuantity + "
       "AmountBase <> 0 AND X3.IDDRStore = GRCompany.ID) AND Not Exists (SELECT * FROM XALUserOption O INNER JOIN "
       "XALOptionList L ON O.Category = L.Category AND O.Name = L.Name WHERE L.TableName = 'GRCompany' AND L.Type = 'ID' "
       "AND O.OptValue = CStr(GRCompany.ID))"},
  };
}

// Translates every statement of the inventory for `kind` and runs it, in order (a work table one
// statement creates is used by the next ones), on `db`; each must run.
void RunInventory(int kind, sqlite3* db) {
  // Counts only statements that were both translated and run.
  int ran = 0;
  for (const Statement& s : Inventory()) {
    // Kind 1 takes the statements marked 1 or 3, kind 2 those marked 2 or 3.
    if (!(s.kinds & (kind == 2 ? 2 : 1))) continue;
    SCOPED_TRACE(testing::Message() << s.code << " kind " << kind << ": " << s.sql);
    std::string sql;
    try {
      // A refusal is reported and the statement skipped, which also leaves it out of the count
      // checked at the end.
      sql = TranslateToSqlite(s.sql, kind);
    } catch (const VbError& e) {
      ADD_FAILURE() << "refused: " << e.description();
      continue;
    }
    // A filter is only a condition, so it runs as the WHERE clause of a SELECT on its table.
    if (s.table) sql = std::string("SELECT * FROM ") + s.table + " WHERE " + sql;
    // The translated text is printed along with the original in the trace, so a failure shows
    // both.
    EXPECT_EQ(StepAll(db, sql), "") << sql;
    ++ran;
  }
  // 34 statements are marked for both kinds. Kind 1 adds the two #9, the #11 and one #13, and kind
  // 2 adds the two #8, the #10 and the other #13: 38 for either kind.
  EXPECT_EQ(ran, 38);  // every statement of either kind
}

// ---- Meaning on data ----------------------------------------------------------------------------

std::string Translated(const char* sql, int kind = 1) { return TranslateToSqlite(sql, kind); }

// Each translated statement is run on rows chosen so that a wrong rewrite would return different
// rows or values.
TEST(SqlTranslatorDataTest, RewritesKeepTheirMeaning) {
  ScratchDb db;
  db.Exec("INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, ArticleType, BaseQuantity, Amount, DocDate) VALUES "
          "(1, 17, 12, 'P', 3, 0, 39877), (2, 17, 13, 'P', 2, 0, 39877.5), (3, 18, 12, 'P', 5, 0, 39878);"
          "CREATE TABLE tmpCost (IDGRArticle INTEGER, Price REAL);"
          "INSERT INTO tmpCost VALUES (12, 1.255), (14, 9);");
  // Only the joined row of IDDoc 17 changes; the amount is rounded to cents.
  ASSERT_EQ(db.Run(Translated("UPDATE DDStoreDRow A INNER JOIN tmpCost P ON A.IDGRArticle = P.IDGRArticle SET "
                              "A.Amount = Format(A.BaseQuantity * P.Price, '0.00') WHERE A.IDDoc = 17")),
            "");
  // Only row 1 changes: article 12, IDDoc 17, 3 × 1.255 = 3.765 stored as 3.77. Row 2's article
  // has no price, and row 3 belongs to document 18.
  EXPECT_EQ(db.Column("SELECT Amount FROM DDStoreDRow ORDER BY ID"), (std::vector<std::string>{"3.77", "0.0", "0.0"}));
  // Date literals compare with stored serials, with and without time.
  EXPECT_EQ(db.Column(Translated("SELECT ID FROM DDStoreDRow WHERE DocDate = #3/5/2009# ORDER BY ID")),
            (std::vector<std::string>{"1"}));
  // 3/5/2009 12:00 is 39877.5, so row 2, at that very time, and row 3, a day later, match; row 1,
  // at midnight, does not.
  EXPECT_EQ(db.Column(Translated("SELECT ID FROM DDStoreDRow WHERE DocDate >= #3/5/2009 12:0:0# ORDER BY ID")),
            (std::vector<std::string>{"2", "3"}));
  // TOP in a subquery limits the subquery only.
  EXPECT_EQ(db.Column(Translated("SELECT ID FROM DDStoreDRow WHERE ID IN (SELECT TOP 2 ID FROM DDStoreDRow ORDER BY "
                                 "BaseQuantity DESC) ORDER BY ID")),
            (std::vector<std::string>{"1", "3"}));
  // IsNull with one argument tests, with two it replaces.
  EXPECT_EQ(db.Column(Translated("SELECT IIf(IsNull(Max(Cost)), 'none', 'some') FROM DDStoreDRow WHERE ID < 0")),
            (std::vector<std::string>{"none"}));
  // Max over no rows is NULL. With two arguments IsNull becomes coalesce, so 7 comes back.
  EXPECT_EQ(db.Column(Translated("SELECT IsNull(Max(Cost), 7) FROM DDStoreDRow WHERE ID < 0", 2)),
            (std::vector<std::string>{"7"}));
  // True is -1, as flags are stored.
  EXPECT_EQ(db.Column(Translated("SELECT True")), (std::vector<std::string>{"-1"}));
  // Kind 1 turns the double-quoted "True" into the string 'True', so it is text, not the flag -1.
  EXPECT_EQ(db.Column(Translated("SELECT False")), (std::vector<std::string>{"0"}));
  EXPECT_EQ(db.Column(Translated("SELECT \"True\"")), (std::vector<std::string>{"True"}));
}

// ---- SQL functions ------------------------------------------------------------------------------

TEST(SqlFunctionsTest, FollowTheRuntimeRules) {
  // Each row is an expression on the host's registered functions and the text SQLite prints for
  // it.
  ScratchDb db;
  struct Row { const char* expr; const char* expected; } rows[] = {
      {"year(0)", "1899"},
      {"year(NULL)", "NULL"},
      {"year(39877)", "2009"},
      {"year(39877.75)", "2009"},
      {"year(1)", "1899"},
      {"year(367)", "1901"},
      {"year(-1.25)", "1899"},
      {"clng(2.5)", "2"},
      {"clng(3.5)", "4"},
      {"clng(-2.5)", "-2"},
      {"clng(2.500001)", "3"},
      {"clng(7)", "7"},
      {"clng(NULL)", "NULL"},
      {"CLng('12')", "12"},
      {"format(1234.5, '#,##0.00')", "1,234.50"},
      {"format(2.675, '0.00')", "2.68"},
      {"Format(0.5, '0')", "1"},
      {"format(NULL, '0.00')", "NULL"},
      {"int(-2.5)", "-3.0"},
      {"int(2.5)", "2.0"},
      {"int(7)", "7"},
      {"int(NULL)", "NULL"},
  };
  // Day 0 is 12/30/1899, so day 367 falls in 1901 (2 days to 1/1/1900, then 365 for 1900).
  // Negative serials and fractions keep the year of their day. CLng rounds halves to even (2.5 →
  // 2, 3.5 → 4, -2.5 → -2). int floors and returns a real for a real input. NULL in gives NULL
  // out.
  for (const Row& r : rows)
    EXPECT_EQ(db.Column(std::string("SELECT ") + r.expr), (std::vector<std::string>{r.expected})) << r.expr;
}

// Errors must come back as statement errors, not as a value.
TEST(SqlFunctionsTest, ErrorsAndDeterminism) {
  ScratchDb db;
  // 3000000000 is above the largest 32-bit value, 2147483647, so CLng raises.
  EXPECT_NE(db.Run("SELECT clng(3000000000)"), "");  // overflow, as CLng raises
  // Text that cannot be read as a date raises an error rather than giving a year.
  EXPECT_NE(db.Run("SELECT year('no date')"), "");   // not a date
  // Only deterministic functions may index an expression.
  EXPECT_NO_THROW(db.Exec("CREATE INDEX GDocument_Year ON GDocument (year(DocDate), clng(TotalAmountBase), "
                          "int(DealDate), format(DocDate, '0'))"));
}

}  // namespace
}  // namespace xal::host

namespace xal::host {
namespace {

// The same inventory against the host's own schema, filled with the demo company's data: every
// statement must find the tables and columns it names there, and run on real rows.
class InventoryOnHostSchemaTest : public testing::TestWithParam<int> {};

// The database file is named after its kind, so the two instantiations do not share a file; any
// file left from an earlier run is removed first.
TEST_P(InventoryOnHostSchemaTest, EveryStatementRunsOnTheDemoDatabase) {
  const int kind = GetParam();
  const std::string path = testing::TempDir() + "xal_inventory_" + std::to_string(kind) + ".db";
  std::remove(path.c_str());
  // A demo company's database for this kind, so every statement runs on the host's real tables and
  // on real rows.
  Ref<HostConnection> conn = OpenDemoDatabase(path, kind);
  // Runs the inventory on the raw SQLite handle, after translating each statement itself.
  RunInventory(kind, conn->db().handle());
  // The connection is released before the file is removed.
  conn.reset();
  std::remove(path.c_str());
}

// The parameter is the database kind; the name generator turns 2 into "Server" and 1 into
// "FileDatabase", so the two runs are named by kind.
INSTANTIATE_TEST_SUITE_P(BothKinds, InventoryOnHostSchemaTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 2 ? "Server" : "FileDatabase"; });

}  // namespace
}  // namespace xal::host
