// The grammar compiler: conflicts named by their rules, source errors, and the tokenizer's
// longest-match and first-declared rules, checked through the engine on small grammars.
#include <gtest/gtest.h>

#include <string>

#include "grammar/compiled.h"
#include "grammar/compiler.h"
#include "grammar/engine.h"

namespace xal::grammar {
namespace {

TEST(GrammarCompiler, RejectsBadSourcesAndConflicts) {
  const std::pair<const char*, const char*> cases[] = {
      // A sum with no precedence: "1+1+1" can group either way.
      {"%start e\nn = /[0-9]/\nplus = /\\+/\ne : e plus e | n ;",
       "conflict on 'plus': shift or reduce by rule 'e : e plus e'"},
      {"%start s\nn = /[0-9]/\ns : a | b ;\na : n ;\nb : n ;",
       "conflict on '$end': reduce by rule 'a : n' or reduce by rule 'b : n'"},
      {"%start s\nn = /[0-9]/\ns : n m ;", "rule of s uses undefined symbol m"},
      {"%start s\nn = /a*/\ns : n ;", "pattern /a*/ matches the empty text"},
      {"%start s\nn = /(a/\ns : n ;", "pattern /(a/ does not parse at offset 2"},
      {"%start s\nn = /[0-9]/\ns : n", "line 3: the rules of s are not closed by ';'"},
      {"n = /[0-9]/\ns : n ;", "no %start symbol"},
      {"%start n\nn = /[0-9]/\ns : n ;", "start symbol n is not a nonterminal"},
      {"%start s\nn = /[0-9]/\nn = /x/\ns : n ;", "symbol n declared twice"},
      {"%start s\n%skip w = / /\nn = /x/\ns : n w ;", "rule of s uses skipped symbol w"},
      {"%start s\nn = /x/ ?\ns : n ;", "line 2: unexpected '?'"},
  };
  for (const auto& [source, error] : cases) {
    SCOPED_TRACE(source);
    CompileResult r = CompileGrammar(source);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], error);
  }
}

// The tokens of `text` under a grammar whose sentence is a list of any of its terminals.
std::string Tokens(const char* source, std::string text) {
  CompileResult r = CompileGrammar(source);
  EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  GrammarEngine e;
  e.Load(r.grammar);
  e.SetTrimReductions(true);
  if (!e.Parse(text)) return "no parse";
  std::string out;
  // A left-recursive list: the root holds the list so far and the newest token.
  for (int32_t node = 1;;) {
    const int32_t n = e.IsTerminal(node) ? 0 : e.ChildCount(node);
    const int32_t token = n == 0 ? node : e.Child(node, n - 1);
    out = e.SymbolName(token) + ":" + e.TokenText(token) + (out.empty() ? "" : " ") + out;
    if (n == 0) break;
    node = e.Child(node, 0);
  }
  return out;
}

TEST(GrammarCompiler, TokenizerTakesTheLongestMatchThenTheFirstDeclared) {
  const char* src = R"(
    %start list
    %skip blank = /[ ]+/
    letter = /[a-c]/
    word = /[a-z]+/
    num = /\d+(\.\d*)?|\.\d+/
    any = /[^ a-z0-9.]/
    item : letter | word | num | any ;
    list : list item | item ;
  )";
  const std::pair<const char*, const char*> cases[] = {
      {"a", "letter:a"},                      // a tie: the terminal declared first
      {"ab", "word:ab"},                      // longer wins
      {"d", "word:d"}, {"12.5x", "num:12.5 word:x"}, {".5 3.", "num:.5 num:3."}, {"a+-", "letter:a any:+ any:-"},
      {"a \xc3\xa9", "letter:a any:\xc3 any:\xa9"},  // bytes, not characters
  };
  for (const auto& [text, tokens] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Tokens(src, text), tokens);
  }
}

TEST(GrammarCompiler, CompiledTablesSurviveTheFile) {
  CompileResult r = CompileGrammar("%start s\n%punct o = /\\(/\nn = /[0-9]/\ns : o s | n ;");
  ASSERT_TRUE(r.ok);
  const std::string text = WriteCompiled(r.grammar);
  CompiledGrammar back;
  ASSERT_TRUE(ReadCompiled(text, back));
  EXPECT_EQ(WriteCompiled(back), text);
  // Every cut of the file is refused.
  for (size_t cut = 0; cut < text.size(); cut += 7) EXPECT_FALSE(ReadCompiled(text.substr(0, cut), back)) << cut;
}

TEST(GrammarCompiler, SeveralStartSymbols) {
  CompileResult r = CompileGrammar("%start s t\nn = /[0-9]/\nx = /x/\ns : n ;\nt : x n ;");
  ASSERT_TRUE(r.ok);
  GrammarEngine e;
  e.Load(r.grammar);
  std::string one = "1", x1 = "x1";
  EXPECT_TRUE(e.Parse(one));
  EXPECT_FALSE(e.Parse(x1));
  EXPECT_TRUE(e.SetStartSymbol("t"));
  EXPECT_TRUE(e.Parse(x1));
  EXPECT_FALSE(e.SetStartSymbol("n"));  // not a start symbol: the start stays t
  EXPECT_FALSE(e.Parse(one));
}

}  // namespace
}  // namespace xal::grammar
