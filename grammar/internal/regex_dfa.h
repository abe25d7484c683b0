// Terminal patterns to one tokenizer DFA: each pattern becomes an NFA (Thompson's construction),
// their union a DFA by subset construction. A DFA state accepts the terminal with the lowest
// number among the patterns that end there, so the terminal declared first wins a tie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grammar/compiled.h"

namespace xal::grammar::internal {

struct TerminalPattern {
  int32_t terminal = 0;  // the symbol number the DFA accepts
  std::string pattern;   // / delimiters removed
};

// Builds the DFA; false with a message in `error` for a pattern that does not parse or that
// matches the empty text.
//   Pattern syntax: literal bytes; \n \t \r; \d (a digit); \ before any other byte takes it
//   literally; . any byte but a line end; [abc] [a-z] [^…] classes; ( ) grouping; | choice;
//   * + ? repetition.
bool BuildTokenizer(const std::vector<TerminalPattern>& patterns, std::vector<DfaState>& dfa, std::string& error);

}  // namespace xal::grammar::internal
