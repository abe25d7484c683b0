// The grammar-driven parser engine: a general LALR(1) parser that knows no language of its own.
// It loads a compiled grammar (grammar/compiled.h), splits text into tokens with the grammar's
// DFA (longest match; on a tie the terminal declared first), parses them with the action and goto
// tables, and keeps the parse tree until the next parse. Nodes are numbered from 1 for the root.
// Callers reach it late-bound only, by the dispatch ids its type-library entry gives:
//   1 TrimReductions (property), 5 LoadCompiledGrammar, 6 Parse, 7 SetStartSymbol,
//   19 Child, 20 ChildCount, 21 SymbolName, 22 TokenText, 25 IsTerminal.
// Ownership: the engine owns its grammar, its copy of the last text and the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grammar/compiled.h"
#include "runtime/object.h"

namespace xal::grammar {

class GrammarEngine : public Object {
 public:
  // When True, a reduction whose only child in the tree is one node is that node: chains of
  // one-child nodes (sum → term → factor → number) collapse. Punctuation terminals are never
  // in the tree. False by default.
  bool TrimReductions() const { return trim_; }
  void SetTrimReductions(bool value) { trim_ = value; }
  // Loads the compiled grammar file; False when it is missing or damaged (the engine then has
  // no grammar and every parse fails). The grammar's first start symbol becomes the start.
  bool LoadCompiledGrammar(const std::string& path);
  // Chooses the start symbol among those the grammar was compiled for; False when unknown.
  bool SetStartSymbol(const std::string& name);
  // Parses the whole text; True when it parses, and the tree then exists with root node 1.
  // The text is taken by reference as callers of the original engine pass it; it is not changed.
  bool Parse(std::string& text);
  // Tree queries: error 9 for a node id or child index that does not exist.
  int32_t Child(int32_t node, int32_t index) const;
  int32_t ChildCount(int32_t node) const;
  std::string SymbolName(int32_t node) const;
  std::string TokenText(int32_t node) const;  // "" for a nonterminal
  bool IsTerminal(int32_t node) const;

  // ---- For C++ callers (not in the type library) ------------------------------------------------
  void Load(CompiledGrammar g);
  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }

 private:
  struct Node {
    int32_t symbol = 0;
    uint32_t begin = 0, length = 0;          // token text (terminals)
    uint32_t firstChild = 0, childCount = 0; // into children_ (nonterminals)
  };
  int32_t NextToken(size_t pos, size_t& length) const;
  int32_t Leaf(int32_t terminal, size_t pos, size_t length);
  bool Reduce(int32_t rule);
  const Node& NodeAt(int32_t id) const;

  CompiledGrammar g_;
  bool loaded_ = false;
  bool trim_ = false;
  int32_t startState_ = -1;
  std::vector<int32_t> next_;  // DFA transitions, state × 256, -1 none
  // The last parse: its text, the nodes in creation order (id = count − index, so the root,
  // created last, is 1) and the children lists.
  std::string text_;
  std::vector<Node> nodes_;
  std::vector<int32_t> children_;
  bool parsed_ = false;
  // Parser stacks, kept between parses to spare allocations.
  std::vector<int32_t> states_, values_, kept_;
};

}  // namespace xal::grammar
