// Writing and reading the compiled grammar file. The reader trusts nothing: every count is
// bounded, every index is checked against what it indexes, and a checksum over the whole text
// catches a file cut short or changed by hand, so the engine never walks a table out of range.
#include "grammar/compiled.h"

#include <charconv>
#include <cstdio>

namespace xal::grammar {

namespace {

constexpr const char* kMagic = "XALGMR";
constexpr int64_t kVersion = 1;
constexpr int64_t kMaxCount = 1 << 20;  // far above any expression grammar; bounds allocations

// Each byte is xored in and then multiplied, wrapping modulo 2^64; writer and reader both hash
// exactly the text before the checksum line, so any byte changed there changes the sum.
uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The '?' fallback is a letter KindOfLetter never accepts, so a grammar written with an
// out-of-range kind fails to read back.
char KindLetter(SymbolKind k) {
  switch (k) {
    case SymbolKind::End: return 'e';
    case SymbolKind::Terminal: return 't';
    case SymbolKind::Punctuation: return 'p';
    case SymbolKind::Skip: return 's';
    case SymbolKind::Nonterminal: return 'n';
  }
  return '?';
}

// Only a one-character word can match; "tt" or an empty word returns false and leaves k untouched.
bool KindOfLetter(std::string_view s, SymbolKind& k) {
  static constexpr std::pair<char, SymbolKind> kKinds[] = {
      {'e', SymbolKind::End}, {'t', SymbolKind::Terminal}, {'p', SymbolKind::Punctuation},
      {'s', SymbolKind::Skip}, {'n', SymbolKind::Nonterminal}};
  if (s.size() != 1) return false;
  for (auto [c, kind] : kKinds)
    if (s[0] == c) return k = kind, true;
  return false;
}

// Writes the values separated by spaces and turns the last space into the line's newline; {2, 7}
// gives "2 7\n".
void Line(std::string& out, std::initializer_list<int64_t> values) {
  for (int64_t v : values) out += std::to_string(v) + ' ';
  out.back() = '\n';
}

// Splits the text into words and hands them out as numbers or names.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  // Skips blanks, then takes the run up to the next blank; an empty word means the text is used
  // up, which every reader treats as a failure.
  bool Word(std::string_view& w) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    w = text_.substr(start, pos_ - start);
    return !w.empty();
  }
  bool Keyword(std::string_view expected) {
    std::string_view w;
    return Word(w) && w == expected;
  }
  // The whole word must convert and lie within [lo, hi]: "12x", "-" or 300 against hi 255 all
  // fail.
  bool Number(int64_t& n, int64_t lo, int64_t hi) {
    std::string_view w;
    if (!Word(w)) return false;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    return ec == std::errc() && end == w.data() + w.size() && n >= lo && n <= hi;
  }
  // The cast follows the range check, so the callers' bounds keep the value inside T, e.g. 0..255
  // for a uint8_t.
  template <class T>
  bool Number(T& out, int64_t lo, int64_t hi) {
    int64_t n = 0;
    if (!Number(n, lo, hi)) return false;
    out = static_cast<T>(n);
    return true;
  }
  size_t pos() const { return pos_; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  std::string_view text_;
  size_t pos_ = 0;
};

// With "symbols 5 3", index 0 must be the end symbol, 1 and 2 terminal, punctuation or skipped, 3
// and 4 nonterminals; any other arrangement fails.
bool ReadSymbols(Words& in, CompiledGrammar& g) {
  int64_t n = 0;
  if (!in.Keyword("symbols") || !in.Number(n, 1, kMaxCount) || !in.Number(g.terminalCount, 1, n)) return false;
  g.symbols.resize(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    std::string_view kind, name;
    Symbol& s = g.symbols[static_cast<size_t>(i)];
    if (!in.Word(kind) || !KindOfLetter(kind, s.kind) || !in.Word(name)) return false;
    s.name = name;
    // Terminals come first, the end of input is symbol 0 and nothing else.
    if ((i == 0) != (s.kind == SymbolKind::End)) return false;
    if ((i < g.terminalCount) == (s.kind == SymbolKind::Nonterminal)) return false;
  }
  return true;
}

bool ReadRules(Words& in, CompiledGrammar& g) {
  const int64_t nSymbols = static_cast<int64_t>(g.symbols.size());
  int64_t n = 0;
  if (!in.Keyword("rules") || !in.Number(n, 1, kMaxCount)) return false;
  g.rules.resize(static_cast<size_t>(n));
  for (Rule& r : g.rules) {
    int64_t len = 0;
    // The left side must be a nonterminal; right-side symbols exclude 0, the end of input, and a
    // length of 0 gives an empty production.
    if (!in.Number(r.lhs, g.terminalCount, nSymbols - 1) || !in.Number(len, 0, kMaxCount)) return false;
    r.rhs.resize(static_cast<size_t>(len));
    for (int32_t& s : r.rhs)
      if (!in.Number(s, 1, nSymbols - 1)) return false;
  }
  return true;
}

bool ReadDfa(Words& in, CompiledGrammar& g) {
  int64_t n = 0;
  if (!in.Keyword("dfa") || !in.Number(n, 1, kMaxCount)) return false;
  g.dfa.resize(static_cast<size_t>(n));
  for (DfaState& st : g.dfa) {
    int64_t moves = 0;
    // accept is -1 or a terminal other than 0; a state has at most 256 ranges, each inside one
    // byte with lo <= hi and a target among the DFA's own states.
    if (!in.Number(st.accept, -1, g.terminalCount - 1) || st.accept == 0 || !in.Number(moves, 0, 256)) return false;
    st.moves.resize(static_cast<size_t>(moves));
    for (DfaRange& m : st.moves)
      if (!in.Number(m.lo, 0, 255) || !in.Number(m.hi, m.lo, 255) || !in.Number(m.target, 0, n - 1)) return false;
  }
  return true;
}

bool ReadTables(Words& in, CompiledGrammar& g) {
  const int64_t nRules = static_cast<int64_t>(g.rules.size());
  int64_t states = 0;
  if (!in.Keyword("actions") || !in.Number(states, 1, kMaxCount)) return false;
  g.stateCount = static_cast<int32_t>(states);
  g.actions.resize(static_cast<size_t>(states * g.terminalCount));
  for (int32_t& a : g.actions) {
    // A shift s goes to state s-1, so s may equal states; any other negative value reduces rule
    // -a-1, so -3 needs at least three rules.
    if (!in.Number(a, kAccept, states)) return false;
    if (a < 0 && a != kAccept && -static_cast<int64_t>(a) - 1 >= nRules) return false;
  }
  const int64_t width = static_cast<int64_t>(g.symbols.size()) - g.terminalCount;
  int64_t gotoStates = 0;
  // The goto table must have exactly as many rows as the action table, one per state.
  if (!in.Keyword("gotos") || !in.Number(gotoStates, states, states)) return false;
  g.gotos.resize(static_cast<size_t>(states * width));
  for (int32_t& t : g.gotos)
    if (!in.Number(t, -1, states - 1)) return false;
  // Start states were read before the state count was known, so they are bounded only here.
  for (StartEntry& s : g.starts)
    if (s.state >= states) return false;
  return true;
}

}  // namespace

// Sections are written in the order ReadCompiled reads them, and the checksum covers all of them.
std::string WriteCompiled(const CompiledGrammar& g) {
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  out += "symbols " + std::to_string(g.symbols.size()) + " " + std::to_string(g.terminalCount) + "\n";
  for (const Symbol& s : g.symbols) out += std::string(1, KindLetter(s.kind)) + " " + s.name + "\n";
  out += "rules " + std::to_string(g.rules.size()) + "\n";
  for (const Rule& r : g.rules) {
    out += std::to_string(r.lhs) + " " + std::to_string(r.rhs.size());
    for (int32_t s : r.rhs) out += " " + std::to_string(s);
    out += "\n";
  }
  out += "starts " + std::to_string(g.starts.size()) + "\n";
  for (const StartEntry& s : g.starts) Line(out, {s.symbol, s.state});
  out += "dfa " + std::to_string(g.dfa.size()) + "\n";
  for (const DfaState& st : g.dfa) {
    out += std::to_string(st.accept) + " " + std::to_string(st.moves.size());
    for (const DfaRange& m : st.moves) out += " " + std::to_string(m.lo) + " " + std::to_string(m.hi) + " " + std::to_string(m.target);
    out += "\n";
  }
  // Goto rows are as wide as the number of nonterminals, the same width Goto and ReadTables use.
  const size_t width = g.symbols.size() - static_cast<size_t>(g.terminalCount);
  out += "actions " + std::to_string(g.stateCount) + "\n";
  for (int32_t s = 0; s < g.stateCount; ++s) {
    for (int32_t t = 0; t < g.terminalCount; ++t) out += std::to_string(g.Action(s, t)) + (t + 1 < g.terminalCount ? " " : "");
    out += "\n";
  }
  out += "gotos " + std::to_string(g.stateCount) + "\n";
  for (size_t s = 0; s < static_cast<size_t>(g.stateCount); ++s) {
    for (size_t n = 0; n < width; ++n) out += std::to_string(g.gotos[s * width + n]) + (n + 1 < width ? " " : "");
    out += "\n";
  }
  char sum[40];
  // Sixteen lowercase zero-padded hex digits, the exact form ReadCompiled formats and compares as
  // text.
  std::snprintf(sum, sizeof sum, "checksum %016llx\n", static_cast<unsigned long long>(Fnv1a(out)));
  return out + sum;
}

bool ReadCompiled(std::string_view text, CompiledGrammar& g) {
  // The checksum line closes the file; everything before it is what the sum covers.
  const size_t at = text.rfind("checksum ");
  // The last occurrence of the word must begin a line; otherwise the file is rejected rather than
  // searched for an earlier one.
  if (at == std::string_view::npos || (at > 0 && text[at - 1] != '\n')) return false;
  char sum[20];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Fnv1a(text.substr(0, at))));
  std::string_view tail = text.substr(at + 9);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.remove_suffix(1);
  if (tail != sum) return false;

  // g is reset first; on a later failure it holds whatever was read up to that point.
  g = CompiledGrammar{};
  Words in(text.substr(0, at));
  int64_t version = 0, starts = 0;
  if (!in.Keyword(kMagic) || !in.Number(version, kVersion, kVersion)) return false;
  if (!ReadSymbols(in, g) || !ReadRules(in, g)) return false;
  // At least one start entry; each start symbol must be a nonterminal.
  if (!in.Keyword("starts") || !in.Number(starts, 1, kMaxCount)) return false;
  g.starts.resize(static_cast<size_t>(starts));
  for (StartEntry& s : g.starts)
    if (!in.Number(s.symbol, g.terminalCount, static_cast<int64_t>(g.symbols.size()) - 1) || !in.Number(s.state, 0, kMaxCount))
      return false;
  if (!ReadDfa(in, g) || !ReadTables(in, g)) return false;
  std::string_view extra;
  // Any word left after the goto rows means the text does not match its own counts.
  return !in.Word(extra);
}

}  // namespace xal::grammar
