// The compiled form of a grammar: what the parser engine needs and nothing it would have to
// compute — the symbols, the productions, one DFA that recognises every terminal, and the
// LALR(1) action and goto tables. The grammar compiler writes it; the engine reads it.
//
// File layout (whitespace-separated text, so a damaged file is easy to see):
//   XALGMR 1
//   symbols N T            N symbols, the first T are terminals (symbol 0 is the end of input)
//   K NAME                 × N; K: e end, t terminal, p punctuation (kept out of the tree),
//                          s skipped (white space), n nonterminal
//   rules R                then per rule: LHS LENGTH RHS…
//   starts S               then per start symbol: SYMBOL STATE
//   dfa D                  then per DFA state: ACCEPT(-1 none) RANGES (LO HI TARGET)…
//   actions A              then A rows of T actions: 0 error, s>0 shift to s-1, r<0 reduce -r-1,
//                          kAccept accept
//   gotos A                then A rows of N-T next states (-1 none)
//   checksum HEX           FNV-1a 64 of every byte before this line
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace xal::grammar {

enum class SymbolKind : uint8_t { End, Terminal, Punctuation, Skip, Nonterminal };

struct Symbol {
  std::string name;
  SymbolKind kind = SymbolKind::Terminal;
};

struct Rule {
  int32_t lhs = 0;
  std::vector<int32_t> rhs;
};

struct DfaRange {
  uint8_t lo = 0, hi = 0;
  int32_t target = 0;
};

struct DfaState {
  int32_t accept = -1;  // the terminal recognised when the match ends here
  std::vector<DfaRange> moves;
};

struct StartEntry {
  int32_t symbol = 0;
  int32_t state = 0;
};

inline constexpr int32_t kAccept = std::numeric_limits<int32_t>::min();

struct CompiledGrammar {
  std::vector<Symbol> symbols;
  int32_t terminalCount = 0;
  std::vector<Rule> rules;
  std::vector<StartEntry> starts;
  std::vector<DfaState> dfa;       // state 0 starts every token
  std::vector<int32_t> actions;    // states × terminalCount
  std::vector<int32_t> gotos;      // states × (symbols − terminalCount)
  int32_t stateCount = 0;

  int32_t Action(int32_t state, int32_t terminal) const {
    return actions[static_cast<size_t>(state) * static_cast<size_t>(terminalCount) + static_cast<size_t>(terminal)];
  }
  int32_t Goto(int32_t state, int32_t nonterminal) const {
    const size_t width = symbols.size() - static_cast<size_t>(terminalCount);
    return gotos[static_cast<size_t>(state) * width + static_cast<size_t>(nonterminal - terminalCount)];
  }
};

// The file text of `g`.
std::string WriteCompiled(const CompiledGrammar& g);
// Reads a compiled grammar; False (and `g` unspecified) when the text is truncated, damaged, of
// another version, or refers to a symbol, rule or state that does not exist.
bool ReadCompiled(std::string_view text, CompiledGrammar& g);

}  // namespace xal::grammar
