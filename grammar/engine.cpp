// The parser engine: DFA tokenizer, LALR(1) driver and parse tree. Everything runs in loops over
// explicit stacks, so deeply nested text costs memory in proportion, never native stack.
#include "grammar/engine.h"

#include <fstream>
#include <iterator>

#include "runtime/error.h"

namespace xal::grammar {

namespace {
constexpr std::streamsize kMaxFileSize = 16 << 20;
}

void GrammarEngine::Load(CompiledGrammar g) {
  g_ = std::move(g);
  next_.assign(g_.dfa.size() * 256, -1);
  for (size_t s = 0; s < g_.dfa.size(); ++s)
    for (const DfaRange& m : g_.dfa[s].moves)
      for (int c = m.lo; c <= m.hi; ++c) next_[s * 256 + static_cast<size_t>(c)] = m.target;
  startState_ = g_.starts.front().state;
  loaded_ = true;
  parsed_ = false;
  nodes_.clear();
}

bool GrammarEngine::LoadCompiledGrammar(const std::string& path) {
  loaded_ = false;
  parsed_ = false;
  nodes_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  text.resize(static_cast<size_t>(kMaxFileSize) + 1);
  in.read(text.data(), kMaxFileSize + 1);
  if (in.gcount() > kMaxFileSize) return false;
  text.resize(static_cast<size_t>(in.gcount()));
  CompiledGrammar g;
  if (!ReadCompiled(text, g)) return false;
  Load(std::move(g));
  return true;
}

bool GrammarEngine::SetStartSymbol(const std::string& name) {
  for (const StartEntry& s : g_.starts)
    if (g_.symbols[static_cast<size_t>(s.symbol)].name == name) {
      startState_ = s.state;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Tokens and the LALR driver
// ---------------------------------------------------------------------------------------------

// The longest token at `pos`: its terminal, or -1 when no terminal matches there.
int32_t GrammarEngine::NextToken(size_t pos, size_t& length) const {
  int32_t state = 0, found = -1;
  for (size_t i = pos;; ++i) {
    if (int32_t a = g_.dfa[static_cast<size_t>(state)].accept; a >= 0) found = a, length = i - pos;
    if (i == text_.size()) break;
    state = next_[static_cast<size_t>(state) * 256 + static_cast<unsigned char>(text_[i])];
    if (state < 0) break;
  }
  return found;
}

int32_t GrammarEngine::Leaf(int32_t terminal, size_t pos, size_t length) {
  if (g_.symbols[static_cast<size_t>(terminal)].kind == SymbolKind::Punctuation) return -1;
  nodes_.push_back({terminal, static_cast<uint32_t>(pos), static_cast<uint32_t>(length), 0, 0});
  return static_cast<int32_t>(nodes_.size() - 1);
}

// Pops the rule's symbols and pushes its left side with the node that stands for it.
bool GrammarEngine::Reduce(int32_t rule) {
  const Rule& r = g_.rules[static_cast<size_t>(rule)];
  const size_t len = r.rhs.size();
  if (len >= states_.size()) return false;  // a table that pops below the bottom is damaged
  const size_t from = values_.size() - len;
  kept_.clear();
  for (size_t i = from; i < values_.size(); ++i)
    if (values_[i] >= 0) kept_.push_back(values_[i]);
  int32_t node;
  if (trim_ && kept_.size() == 1) {
    node = kept_[0];
  } else {
    nodes_.push_back({r.lhs, 0, 0, static_cast<uint32_t>(children_.size()), static_cast<uint32_t>(kept_.size())});
    children_.insert(children_.end(), kept_.begin(), kept_.end());
    node = static_cast<int32_t>(nodes_.size() - 1);
  }
  states_.resize(states_.size() - len);
  values_.resize(from);
  const int32_t next = g_.Goto(states_.back(), r.lhs);
  if (next < 0) return false;
  states_.push_back(next);
  values_.push_back(node);
  return true;
}

bool GrammarEngine::Parse(std::string& text) {
  parsed_ = false;
  nodes_.clear();
  children_.clear();
  if (!loaded_) return false;
  text_ = text;
  states_.assign(1, startState_);
  values_.assign(1, -1);
  size_t pos = 0, length = 0, depthAtShift = 1, reductions = 0;
  int32_t token = -1;
  auto fetch = [&] {
    for (;;) {
      if (pos == text_.size()) return token = 0, true;
      token = NextToken(pos, length);
      if (token < 0 || length == 0) return false;
      if (g_.symbols[static_cast<size_t>(token)].kind != SymbolKind::Skip) return true;
      pos += length;
    }
  };
  if (!fetch()) return false;
  for (;;) {
    const int32_t a = g_.Action(states_.back(), token);
    if (a == kAccept) break;
    if (a > 0) {
      if (token == 0) return false;  // only a damaged table shifts the end of input
      states_.push_back(a - 1);
      values_.push_back(Leaf(token, pos, length));
      pos += length;
      depthAtShift = states_.size();
      reductions = 0;
      if (!fetch()) return false;
    } else if (a < 0) {
      // A sound table reduces a bounded number of times between two tokens — each level of
      // the stack ends at most one chain of single-symbol rules, no longer than there are
      // nonterminals — while a damaged one could cycle for ever.
      if (++reductions > (depthAtShift + 1) * (g_.symbols.size() + 2)) return false;
      if (!Reduce(-a - 1)) return false;
    } else {
      return false;
    }
  }
  // The root is the node created last; a grammar whose sentence is all punctuation has none.
  parsed_ = values_.back() >= 0 && values_.back() == static_cast<int32_t>(nodes_.size()) - 1;
  return parsed_;
}

// ---------------------------------------------------------------------------------------------
// The tree
// ---------------------------------------------------------------------------------------------

const GrammarEngine::Node& GrammarEngine::NodeAt(int32_t id) const {
  const int32_t n = static_cast<int32_t>(nodes_.size());
  if (!parsed_ || id < 1 || id > n) Raise(kErrSubscript);
  return nodes_[static_cast<size_t>(n - id)];
}

int32_t GrammarEngine::Child(int32_t node, int32_t index) const {
  const Node& n = NodeAt(node);
  if (index < 0 || static_cast<uint32_t>(index) >= n.childCount) Raise(kErrSubscript);
  return static_cast<int32_t>(nodes_.size()) - children_[n.firstChild + static_cast<uint32_t>(index)];
}

int32_t GrammarEngine::ChildCount(int32_t node) const { return static_cast<int32_t>(NodeAt(node).childCount); }

std::string GrammarEngine::SymbolName(int32_t node) const {
  return g_.symbols[static_cast<size_t>(NodeAt(node).symbol)].name;
}

std::string GrammarEngine::TokenText(int32_t node) const {
  const Node& n = NodeAt(node);
  return text_.substr(n.begin, n.length);
}

bool GrammarEngine::IsTerminal(int32_t node) const { return NodeAt(node).symbol < g_.terminalCount; }

}  // namespace xal::grammar
