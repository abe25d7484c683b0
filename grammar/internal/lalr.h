// LALR(1) tables by the canonical route: the LR(1) automaton, then its states merged by their
// LR(0) core. Quadratic in places, and meant for grammars of tens of rules, built once at build
// time; clarity over speed.
#pragma once

#include <string>
#include <vector>

#include "grammar/compiled.h"

namespace xal::grammar::internal {

// Fills g.actions, g.gotos, g.stateCount and g.starts from g.symbols, g.terminalCount and
// g.rules. `startRules` are the augmented rules ($accept_S → S), one per start symbol. Every
// conflict is described in `conflicts` with the rules involved; the tables then keep the first
// action found for a cell.
void BuildLalrTables(CompiledGrammar& g, const std::vector<int32_t>& startRules, std::vector<std::string>& conflicts);

// "sum : sum _op_add term": a rule as its grammar source writes it.
std::string RuleText(const CompiledGrammar& g, int32_t rule);

}  // namespace xal::grammar::internal
