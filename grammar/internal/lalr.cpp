// LR(1) automaton, merge by core, action and goto tables, conflict report.
#include "grammar/internal/lalr.h"

#include <algorithm>
#include <map>
#include <set>

namespace xal::grammar::internal {

namespace {

// An LR(1) item packed in 64 bits: rule, dot position, lookahead terminal.
using Item = uint64_t;
// Packs the rule into bits 40 and up, the dot into bits 20 to 39 and the lookahead into the low 20
// bits, so a dot or lookahead of 2^20 or more would spill into its neighbour; rule 3, dot 1,
// lookahead 2 gives (3 << 40) | (1 << 20) | 2.
Item MakeItem(int32_t rule, int32_t dot, int32_t la) {
  return (static_cast<uint64_t>(rule) << 40) | (static_cast<uint64_t>(dot) << 20) | static_cast<uint64_t>(la);
}
int32_t RuleOf(Item i) { return static_cast<int32_t>(i >> 40); }
int32_t DotOf(Item i) { return static_cast<int32_t>((i >> 20) & 0xFFFFF); }
int32_t LookOf(Item i) { return static_cast<int32_t>(i & 0xFFFFF); }
// Clearing the lookahead field leaves rule and dot, the LR(0) item by which LR(1) states are
// merged.
Item CoreOf(Item i) { return i & ~Item{0xFFFFF}; }

class Builder {
 public:
  // FIRST and nullable sets are computed once here, before any closure needs them; symbol ids
  // below T_ are terminals, and T_ up to N_ are nonterminals.
  explicit Builder(CompiledGrammar& g) : g_(g), T_(g.terminalCount), N_(static_cast<int32_t>(g.symbols.size())) { ComputeFirst(); }

  // The LR(1) states reachable from the start items; returns the state of each start rule.
  std::vector<int32_t> BuildStates(const std::vector<int32_t>& startRules) {
    std::vector<int32_t> starts;
    // Each start item carries lookahead 0, the $end symbol the compiler numbers first.
    for (int32_t r : startRules) starts.push_back(StateOf({MakeItem(r, 0, 0)}));
    // StateOf appends to states_ while this loop runs, so it goes by index and ends only when no
    // new state has appeared.
    for (size_t s = 0; s < states_.size(); ++s) {
      // Items are grouped by the symbol after their dot; each group, with the dot moved one place,
      // is the kernel of that symbol's successor state.
      std::map<int32_t, std::vector<Item>> kernels;
      for (Item i : states_[s]) {
        const Rule& r = g_.rules[static_cast<size_t>(RuleOf(i))];
        if (static_cast<size_t>(DotOf(i)) < r.rhs.size())
          kernels[r.rhs[static_cast<size_t>(DotOf(i))]].push_back(MakeItem(RuleOf(i), DotOf(i) + 1, LookOf(i)));
      }
      for (auto& [sym, kernel] : kernels) {
        const int32_t target = StateOf(std::move(kernel));
        // The target is computed first because StateOf may grow edges_, and the row is indexed
        // only after it returns.
        edges_[s][sym] = target;
      }
    }
    return starts;
  }

  // Merges states of one core and writes the tables.
  void WriteTables(const std::vector<int32_t>& lr1Starts, const std::vector<int32_t>& startRules,
                   std::vector<std::string>& conflicts) {
    // States with the same LR(0) core get one merged id, numbered in order of first appearance, so
    // LR(1) state 0 stays merged state 0.
    std::map<std::vector<Item>, int32_t> coreIds;
    std::vector<int32_t> merged(states_.size());
    for (size_t s = 0; s < states_.size(); ++s) {
      std::vector<Item> core;
      for (Item i : states_[s]) core.push_back(CoreOf(i));
      // std::unique drops only adjacent repeats; that is enough here because Closure returns items
      // sorted and clearing the low bits keeps that order: (rule 1, dot 0, la 2) and (rule 1, dot
      // 0, la 5) leave one core.
      core.erase(std::unique(core.begin(), core.end()), core.end());
      merged[s] = coreIds.try_emplace(core, static_cast<int32_t>(coreIds.size())).first->second;
    }
    const int32_t count = static_cast<int32_t>(coreIds.size());
    g_.stateCount = count;
    // Action cells hold 0 for error, target + 1 for a shift, kAccept, or −rule − 1 for a reduce;
    // goto cells hold −1 for none and are indexed by nonterminal − T_.
    g_.actions.assign(static_cast<size_t>(count) * static_cast<size_t>(T_), 0);
    g_.gotos.assign(static_cast<size_t>(count) * static_cast<size_t>(N_ - T_), -1);
    std::set<std::string> seen;
    for (size_t s = 0; s < states_.size(); ++s) {
      const int32_t m = merged[s];
      for (auto [sym, target] : edges_[s]) {
        // The shift target is stored plus one so that merged state 0 differs from the empty cell;
        // the engine subtracts the one again.
        if (sym < T_) Set(m, sym, merged[static_cast<size_t>(target)] + 1, -1, conflicts, seen);
        else g_.gotos[static_cast<size_t>(m) * static_cast<size_t>(N_ - T_) + static_cast<size_t>(sym - T_)] = merged[static_cast<size_t>(target)];
      }
      for (Item i : states_[s]) {
        const int32_t rule = RuleOf(i);
        // Only items with the dot at the end of their rule produce a reduce or accept.
        if (static_cast<size_t>(DotOf(i)) != g_.rules[static_cast<size_t>(rule)].rhs.size()) continue;
        const bool augmented = std::find(startRules.begin(), startRules.end(), rule) != startRules.end();
        // A completed augmented rule accepts on $end rather than reducing.
        if (augmented) Set(m, 0, kAccept, rule, conflicts, seen);
        else Set(m, LookOf(i), -rule - 1, rule, conflicts, seen);
      }
    }
    g_.starts.clear();
    for (size_t k = 0; k < startRules.size(); ++k)
      g_.starts.push_back({g_.rules[static_cast<size_t>(startRules[k])].rhs[0], merged[static_cast<size_t>(lr1Starts[k])]});
  }

 private:
  void ComputeFirst() {
    nullable_.assign(static_cast<size_t>(N_), false);
    first_.assign(static_cast<size_t>(N_), std::vector<bool>(static_cast<size_t>(T_)));
    // Repeats over all rules until no bit changes; sets only grow, so the loop ends.
    for (bool changed = true; changed;) {
      changed = false;
      for (const Rule& r : g_.rules) {
        auto& into = first_[static_cast<size_t>(r.lhs)];
        bool allNullable = true;
        for (int32_t s : r.rhs) {
          if (s < T_) {
            if (!into[static_cast<size_t>(s)]) into[static_cast<size_t>(s)] = true, changed = true;
          } else {
            for (int32_t t = 0; t < T_; ++t)
              if (first_[static_cast<size_t>(s)][static_cast<size_t>(t)] && !into[static_cast<size_t>(t)])
                into[static_cast<size_t>(t)] = true, changed = true;
          }
          // The scan of a right side stops at its first terminal or non-nullable nonterminal,
          // since later symbols cannot begin the rule's text.
          if (s < T_ || !nullable_[static_cast<size_t>(s)]) {
            allNullable = false;
            break;
          }
        }
        // An empty right side leaves allNullable true, so its left side becomes nullable.
        if (allNullable && !nullable_[static_cast<size_t>(r.lhs)]) nullable_[static_cast<size_t>(r.lhs)] = true, changed = true;
      }
    }
  }

  // The terminals that can follow the dot's symbol: FIRST of the rest of the rule, then `la`.
  std::vector<int32_t> Follow(const Rule& r, size_t from, int32_t la) const {
    std::vector<int32_t> out;
    for (size_t k = from; k < r.rhs.size(); ++k) {
      const int32_t s = r.rhs[k];
      if (s < T_) return out.push_back(s), out;
      for (int32_t t = 0; t < T_; ++t)
        if (first_[static_cast<size_t>(s)][static_cast<size_t>(t)]) out.push_back(t);
      // A non-nullable symbol ends the lookaheads; a nullable one lets the next symbol's FIRST
      // through too.
      if (!nullable_[static_cast<size_t>(s)]) return out;
    }
    // Reached only when the rest of the rule is empty or all nullable; for A → x . B with
    // lookahead 7, the items of B get lookahead 7.
    out.push_back(la);
    return out;
  }

  // The vector is the worklist and the set removes repeats; returning the set's order makes equal
  // item sets equal vectors, which ids_ relies on.
  std::vector<Item> Closure(std::vector<Item> items) const {
    std::set<Item> all(items.begin(), items.end());
    for (size_t k = 0; k < items.size(); ++k) {
      const Item i = items[k];
      const Rule& r = g_.rules[static_cast<size_t>(RuleOf(i))];
      const size_t dot = static_cast<size_t>(DotOf(i));
      if (dot >= r.rhs.size() || r.rhs[dot] < T_) continue;
      // For every lookahead, every rule of the nonterminal after the dot is added with its dot at
      // 0; all rules are scanned each time.
      for (int32_t la : Follow(r, dot + 1, LookOf(i)))
        for (size_t q = 0; q < g_.rules.size(); ++q)
          if (g_.rules[q].lhs == r.rhs[dot]) {
            const Item n = MakeItem(static_cast<int32_t>(q), 0, la);
            if (all.insert(n).second) items.push_back(n);
          }
    }
    return {all.begin(), all.end()};
  }

  // Identical closed item sets share one state; a new state gets an empty edge row so edges_ stays
  // parallel to states_.
  int32_t StateOf(std::vector<Item> kernel) {
    std::vector<Item> items = Closure(std::move(kernel));
    auto [it, fresh] = ids_.try_emplace(items, static_cast<int32_t>(states_.size()));
    if (fresh) {
      states_.push_back(items);
      edges_.emplace_back();
    }
    return it->second;
  }

  // Sets one action cell; a different action already there is a conflict.
  void Set(int32_t state, int32_t terminal, int32_t action, int32_t rule, std::vector<std::string>& conflicts,
           std::set<std::string>& seen) {
    int32_t& cell = g_.actions[static_cast<size_t>(state) * static_cast<size_t>(T_) + static_cast<size_t>(terminal)];
    // An empty cell or the same action is no conflict; otherwise the cell keeps its first action
    // and only a message is added.
    if (cell == 0 || cell == action) {
      cell = action;
      return;
    }
    auto describe = [&](int32_t a, int32_t r) {
      if (a > 0) return std::string("shift");
      if (a == kAccept) return "accept by rule '" + RuleText(g_, r) + "'";
      return "reduce by rule '" + RuleText(g_, -a - 1) + "'";
    };
    // For a reduce already in the cell, its rule is recovered as −cell − 1.
    const int32_t oldRule = cell < 0 && cell != kAccept ? -cell - 1 : rule;
    std::string text = "conflict on '" + g_.symbols[static_cast<size_t>(terminal)].name + "': " +
                       describe(cell, oldRule) + " or " + describe(action, rule);
    // Merged states can yield the same conflict many times; `seen` reports each text once.
    if (seen.insert(text).second) conflicts.push_back(text);
  }

  CompiledGrammar& g_;
  const int32_t T_, N_;
  std::vector<bool> nullable_;
  std::vector<std::vector<bool>> first_;
  std::vector<std::vector<Item>> states_;
  std::vector<std::map<int32_t, int32_t>> edges_;
  std::map<std::vector<Item>, int32_t> ids_;
};

}  // namespace

std::string RuleText(const CompiledGrammar& g, int32_t rule) {
  const Rule& r = g.rules[static_cast<size_t>(rule)];
  std::string s = g.symbols[static_cast<size_t>(r.lhs)].name + " :";
  for (int32_t x : r.rhs) s += " " + g.symbols[static_cast<size_t>(x)].name;
  return s;
}

// BuildStates fills states_ and edges_, which WriteTables reads, so the order of the two calls
// matters.
void BuildLalrTables(CompiledGrammar& g, const std::vector<int32_t>& startRules, std::vector<std::string>& conflicts) {
  Builder b(g);
  const std::vector<int32_t> starts = b.BuildStates(startRules);
  b.WriteTables(starts, startRules, conflicts);
}

}  // namespace xal::grammar::internal
