// Patterns → NFA → DFA. Small and plain: the grammars it serves have a dozen terminals.
#include "grammar/internal/regex_dfa.h"

#include <algorithm>
#include <bitset>
#include <map>

namespace xal::grammar::internal {

namespace {

using ByteSet = std::bitset<256>;

// Each state has at most one edge labelled with a byte set, plus any number of empty edges.
struct NfaState {
  std::vector<int> eps;
  ByteSet bytes;      // the bytes of the one labelled edge
  int next = -1;      // its target
  int accept = -1;    // the terminal recognised here
};

// Indexes of a fragment's entry and exit states; the exit has no outgoing edge until a caller
// links it.
struct Fragment {
  int start, end;
};

// Recursive-descent reader of one pattern, building NFA fragments as it goes.
class PatternReader {
 public:
  PatternReader(std::vector<NfaState>& nfa, std::string_view p) : nfa_(nfa), p_(p) {}

  bool Read(Fragment& out, std::string& error) {
    // A pattern must be read to its end; in "a)" the ')' stops the sequence and the error reports
    // offset 1.
    if (!Alternation(out) || pos_ != p_.size()) {
      error = "pattern /" + std::string(p_) + "/ does not parse at offset " + std::to_string(pos_);
      return false;
    }
    return true;
  }

 private:
  // States are addressed by index because nfa_ reallocates as it grows.
  int NewState() {
    nfa_.emplace_back();
    return static_cast<int>(nfa_.size() - 1);
  }
  Fragment Edge(const ByteSet& set) {
    Fragment f{NewState(), NewState()};
    nfa_[static_cast<size_t>(f.start)].bytes = set;
    nfa_[static_cast<size_t>(f.start)].next = f.end;
    return f;
  }
  void Eps(int from, int to) { nfa_[static_cast<size_t>(from)].eps.push_back(to); }
  bool More() const { return pos_ < p_.size(); }
  char Peek() const { return p_[pos_]; }

  bool Alternation(Fragment& out) {
    if (!Sequence(out)) return false;
    while (More() && Peek() == '|') {
      ++pos_;
      Fragment rhs;
      if (!Sequence(rhs)) return false;
      Fragment f{NewState(), NewState()};
      // The new start branches by empty edges into both alternatives, and both exits join the new
      // end.
      Eps(f.start, out.start), Eps(f.start, rhs.start), Eps(out.end, f.end), Eps(rhs.end, f.end);
      out = f;
    }
    return true;
  }
  bool Sequence(Fragment& out) {
    // An empty sequence is one state that is both start and end, so "a|" also matches the empty
    // text.
    int s = NewState();
    out = {s, s};
    while (More() && Peek() != '|' && Peek() != ')') {
      Fragment f;
      if (!Repeat(f)) return false;
      Eps(out.end, f.start);
      out.end = f.end;
    }
    return true;
  }
  bool Repeat(Fragment& out) {
    if (!Atom(out)) return false;
    while (More() && (Peek() == '*' || Peek() == '+' || Peek() == '?')) {
      const char op = p_[pos_++];
      // A wrapper around the operand: * and ? add a skip edge, * and + add a loop back, so a+ must
      // take the byte once.
      Fragment f{NewState(), NewState()};
      Eps(f.start, out.start);
      Eps(out.end, f.end);
      if (op != '+') Eps(f.start, f.end);
      if (op != '?') Eps(out.end, out.start);
      out = f;
    }
    return true;
  }
  bool Atom(Fragment& out) {
    if (!More()) return false;
    const char c = p_[pos_++];
    ByteSet set;
    switch (c) {
      case '(':
        if (!Alternation(out) || !More() || Peek() != ')') return false;
        ++pos_;
        return true;
      case '[': if (!Class(set)) return false; break;
      // Any byte but newline and carriage return.
      case '.': set.set(), set.reset('\n'), set.reset('\r'); break;
      case '\\': if (!Escape(set)) return false; break;
      // A quantifier or ')' where an atom is expected fails the pattern.
      case '*': case '+': case '?': case ')': return false;
      default: set.set(static_cast<unsigned char>(c));
    }
    out = Edge(set);
    return true;
  }
  bool Escape(ByteSet& set) {
    if (!More()) return false;
    const char c = p_[pos_++];
    switch (c) {
      case 'n': set.set('\n'); break;
      case 't': set.set('\t'); break;
      case 'r': set.set('\r'); break;
      // \d stands for the ten digits; any other escaped byte stands for itself, as in \. or \\.
      case 'd': for (char d = '0'; d <= '9'; ++d) set.set(static_cast<unsigned char>(d)); break;
      default: set.set(static_cast<unsigned char>(c));
    }
    return true;
  }
  bool Class(ByteSet& set) {
    const bool negate = More() && Peek() == '^';
    if (negate) ++pos_;
    bool first = true;
    // `first` makes a ']' right after '[' or '[^' a member instead of the end.
    while (More() && (Peek() != ']' || first)) {
      first = false;
      ByteSet one;
      unsigned char lo = static_cast<unsigned char>(p_[pos_++]);
      if (lo == '\\') {
        if (!Escape(one)) return false;
        set |= one;
        continue;
      }
      unsigned char hi = lo;
      // A '-' makes a range only when a byte other than ']' follows, so in [a-] the '-' is a
      // member.
      if (pos_ + 1 < p_.size() && Peek() == '-' && p_[pos_ + 1] != ']') {
        hi = static_cast<unsigned char>(p_[pos_ + 1]);
        pos_ += 2;
        if (hi < lo) return false;
      }
      for (int b = lo; b <= hi; ++b) set.set(static_cast<size_t>(b));
    }
    if (!More()) return false;
    ++pos_;  // ']'
    // Negation comes after all members are read, so [^a-z] holds 256 − 26 bytes.
    if (negate) set.flip();
    return true;
  }

  std::vector<NfaState>& nfa_;
  std::string_view p_;
  size_t pos_ = 0;
};

// Adds every state reachable by empty edges, then sorts, so equal sets compare equal as map keys.
void Closure(const std::vector<NfaState>& nfa, std::vector<int>& set) {
  std::vector<bool> seen(nfa.size());
  for (int s : set) seen[static_cast<size_t>(s)] = true;
  for (size_t i = 0; i < set.size(); ++i)
    for (int t : nfa[static_cast<size_t>(set[i])].eps)
      if (!seen[static_cast<size_t>(t)]) seen[static_cast<size_t>(t)] = true, set.push_back(t);
  std::sort(set.begin(), set.end());
}

// The lowest terminal number wins; the compiler numbers terminals in declaration order, so a tie
// goes to the first declared.
int AcceptOf(const std::vector<NfaState>& nfa, const std::vector<int>& set) {
  int best = -1;
  for (int s : set)
    if (int a = nfa[static_cast<size_t>(s)].accept; a >= 0 && (best < 0 || a < best)) best = a;
  return best;
}

// Subset construction; transitions are stored as byte ranges.
std::vector<DfaState> Determinize(const std::vector<NfaState>& nfa, int start) {
  std::vector<std::vector<int>> sets{{start}};
  Closure(nfa, sets[0]);
  std::map<std::vector<int>, int> ids{{sets[0], 0}};
  std::vector<DfaState> dfa;
  for (size_t i = 0; i < sets.size(); ++i) {
    DfaState st;
    st.accept = AcceptOf(nfa, sets[i]);
    int prev = -1;
    // For each byte, the states reached by their labelled edges, closed, form the target DFA
    // state.
    for (int c = 0; c < 256; ++c) {
      std::vector<int> move;
      for (int s : sets[i])
        if (nfa[static_cast<size_t>(s)].bytes.test(static_cast<size_t>(c))) move.push_back(nfa[static_cast<size_t>(s)].next);
      int target = -1;
      if (!move.empty()) {
        Closure(nfa, move);
        auto [it, fresh] = ids.try_emplace(move, static_cast<int>(sets.size()));
        if (fresh) sets.push_back(move);
        target = it->second;
      }
      // Runs of consecutive bytes with one target merge into one range: '0' to '9' all going to
      // state 2 become the move {48, 57, 2}.
      if (target >= 0 && target == prev && st.moves.back().hi == c - 1)
        st.moves.back().hi = static_cast<uint8_t>(c);
      else if (target >= 0)
        st.moves.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(c), target});
      prev = target;
    }
    dfa.push_back(std::move(st));
  }
  return dfa;
}

}  // namespace

bool BuildTokenizer(const std::vector<TerminalPattern>& patterns, std::vector<DfaState>& dfa, std::string& error) {
  // NFA state 0 is the shared start, linked by an empty edge to each accepted pattern.
  std::vector<NfaState> nfa(1);
  for (const TerminalPattern& t : patterns) {
    Fragment f;
    if (!PatternReader(nfa, t.pattern).Read(f, error)) return false;
    nfa[static_cast<size_t>(f.end)].accept = t.terminal;
    std::vector<int> empty{f.start};
    Closure(nfa, empty);
    // Each fragment is separate, so the closure of its start reaches its own accept only if the
    // pattern matches the empty text.
    if (AcceptOf(nfa, empty) == t.terminal) {
      error = "pattern /" + t.pattern + "/ matches the empty text";
      return false;
    }
    nfa[0].eps.push_back(f.start);
  }
  // DFA state 0 is the closure of NFA state 0, the state the engine's tokenizer starts from.
  dfa = Determinize(nfa, 0);
  return true;
}

}  // namespace xal::grammar::internal
