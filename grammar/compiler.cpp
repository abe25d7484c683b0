// Reading a grammar source and compiling it.
//
// Grammar source:
//   # a comment, to the end of the line
//   %start NAME…              the start symbols (the first is the engine's default)
//   NAME = /PATTERN/          a terminal kept in the tree as a token
//   %punct NAME = /PATTERN/   a terminal the parser needs but the tree leaves out: ( ) and the like
//   %skip NAME = /PATTERN/    text between tokens (white space)
//   NAME : SYMBOL… | SYMBOL… ;   the productions of a nonterminal; an empty alternative derives
//                                the empty text
// Terminals are matched longest first; of two that match the same length the one declared first
// wins. Patterns use the syntax in grammar/internal/regex_dfa.h; a "/" inside is written "\/".
#include "grammar/compiler.h"

#include <cctype>
#include <map>

#include "grammar/internal/lalr.h"
#include "grammar/internal/regex_dfa.h"

namespace xal::grammar {

namespace {

struct Token {
  enum Kind { Name, Directive, Pattern, Punct, End } kind = End;
  std::string text;
  int line = 0;
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '@'; }

// Splits the source into names, %directives, /patterns/ and the punctuation : | ; =.
bool Lex(std::string_view src, std::vector<Token>& out, std::string& error) {
  int line = 1;
  for (size_t i = 0; i < src.size();) {
    const char c = src[i];
    if (c == '\n') ++line, ++i;
    else if (std::isspace(static_cast<unsigned char>(c))) ++i;
    else if (c == '#') while (i < src.size() && src[i] != '\n') ++i;
    else if (c == ':' || c == '|' || c == ';' || c == '=') out.push_back({Token::Punct, std::string(1, c), line}), ++i;
    else if (c == '/') {
      std::string p;
      for (++i; i < src.size() && src[i] != '/' && src[i] != '\n'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size() && src[i + 1] == '/') ++i;
        else if (src[i] == '\\' && i + 1 < src.size()) p += src[i++];
        p += src[i];
      }
      if (i >= src.size() || src[i] != '/') return error = "line " + std::to_string(line) + ": pattern not closed", false;
      ++i;
      out.push_back({Token::Pattern, p, line});
    } else if (IsNameChar(c) || c == '%') {
      size_t j = i + 1;
      while (j < src.size() && IsNameChar(src[j])) ++j;
      out.push_back({c == '%' ? Token::Directive : Token::Name, std::string(src.substr(i, j - i)), line});
      i = j;
    } else {
      return error = "line " + std::to_string(line) + ": unexpected '" + std::string(1, c) + "'", false;
    }
  }
  out.push_back({Token::End, "", line});
  return true;
}

// The declarations as read, before symbols are numbered.
struct Source {
  std::vector<std::string> starts;
  std::vector<std::pair<Symbol, std::string>> terminals;  // with their patterns
  std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> nonterminals;
};

class SourceReader {
 public:
  SourceReader(const std::vector<Token>& t, std::vector<std::string>& errors) : t_(t), errors_(errors) {}

  bool Read(Source& s) {
    while (t_[i_].kind != Token::End) {
      if (!Declaration(s)) return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    errors_.push_back("line " + std::to_string(t_[i_].line) + ": " + what);
    return false;
  }
  bool Is(Token::Kind k, const char* text = nullptr) const { return t_[i_].kind == k && (!text || t_[i_].text == text); }

  bool Declaration(Source& s) {
    SymbolKind kind = SymbolKind::Terminal;
    if (Is(Token::Directive, "%start")) {
      for (++i_; Is(Token::Name) && !(t_[i_ + 1].kind == Token::Punct); ++i_) s.starts.push_back(t_[i_].text);
      return s.starts.empty() ? Fail("%start names no symbol") : true;
    }
    if (Is(Token::Directive, "%punct")) kind = SymbolKind::Punctuation, ++i_;
    else if (Is(Token::Directive, "%skip")) kind = SymbolKind::Skip, ++i_;
    else if (Is(Token::Directive)) return Fail("unknown directive " + t_[i_].text);
    if (!Is(Token::Name)) return Fail("a symbol name expected");
    const std::string name = t_[i_++].text;
    if (Is(Token::Punct, "=")) {
      ++i_;
      if (!Is(Token::Pattern)) return Fail("a /pattern/ expected after '='");
      s.terminals.push_back({{name, kind}, t_[i_++].text});
      return true;
    }
    if (kind != SymbolKind::Terminal || !Is(Token::Punct, ":")) return Fail("'=' or ':' expected after " + name);
    ++i_;
    std::vector<std::vector<std::string>> alts(1);
    for (; !Is(Token::Punct, ";"); ++i_) {
      if (Is(Token::Punct, "|")) alts.emplace_back();
      else if (Is(Token::Name)) alts.back().push_back(t_[i_].text);
      else return Fail("the rules of " + name + " are not closed by ';'");
    }
    ++i_;
    s.nonterminals.push_back({name, std::move(alts)});
    return true;
  }

  const std::vector<Token>& t_;
  std::vector<std::string>& errors_;
  size_t i_ = 0;
};

// Numbers the symbols ($end, terminals, nonterminals, then one $accept per start symbol) and
// resolves the rules; returns the augmented start rules.
std::vector<int32_t> Assemble(const Source& s, CompiledGrammar& g, std::vector<std::string>& errors) {
  std::map<std::string, int32_t> ids;
  auto add = [&](const std::string& name, SymbolKind kind) {
    if (!ids.try_emplace(name, static_cast<int32_t>(g.symbols.size())).second) errors.push_back("symbol " + name + " declared twice");
    g.symbols.push_back({name, kind});
  };
  add("$end", SymbolKind::End);
  for (const auto& [sym, pattern] : s.terminals) add(sym.name, sym.kind);
  g.terminalCount = static_cast<int32_t>(g.symbols.size());
  for (const auto& [name, alts] : s.nonterminals) add(name, SymbolKind::Nonterminal);
  for (const auto& [name, alts] : s.nonterminals)
    for (const auto& alt : alts) {
      Rule r{ids[name], {}};
      for (const std::string& x : alt) {
        auto it = ids.find(x);
        if (it == ids.end()) errors.push_back("rule of " + name + " uses undefined symbol " + x);
        else if (g.symbols[static_cast<size_t>(it->second)].kind == SymbolKind::Skip) errors.push_back("rule of " + name + " uses skipped symbol " + x);
        else r.rhs.push_back(it->second);
      }
      g.rules.push_back(std::move(r));
    }
  if (s.starts.empty()) errors.push_back("no %start symbol");
  std::vector<int32_t> startRules;
  for (const std::string& start : s.starts) {
    auto it = ids.find(start);
    if (it == ids.end() || it->second < g.terminalCount) {
      errors.push_back("start symbol " + start + " is not a nonterminal");
      continue;
    }
    g.symbols.push_back({"$accept_" + start, SymbolKind::Nonterminal});
    startRules.push_back(static_cast<int32_t>(g.rules.size()));
    g.rules.push_back({static_cast<int32_t>(g.symbols.size() - 1), {it->second}});
  }
  return startRules;
}

}  // namespace

CompileResult CompileGrammar(std::string_view source) {
  CompileResult out;
  std::vector<Token> tokens;
  std::string error;
  Source src;
  if (!Lex(source, tokens, error)) return out.errors.push_back(error), out;
  if (!SourceReader(tokens, out.errors).Read(src)) return out;
  CompiledGrammar& g = out.grammar;
  std::vector<int32_t> startRules = Assemble(src, g, out.errors);
  if (!out.errors.empty()) return out;
  std::vector<internal::TerminalPattern> patterns;
  for (size_t i = 0; i < src.terminals.size(); ++i) patterns.push_back({static_cast<int32_t>(i + 1), src.terminals[i].second});
  if (!internal::BuildTokenizer(patterns, g.dfa, error)) return out.errors.push_back(error), out;
  internal::BuildLalrTables(g, startRules, out.errors);
  out.ok = out.errors.empty();
  return out;
}

}  // namespace xal::grammar
