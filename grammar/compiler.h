// The grammar compiler: turns a readable grammar (terminals as patterns, productions, start
// symbols) into the compiled tables the engine loads. It runs at build time through the
// `xal_grammarc` tool, and in tests on grammars of their own. The source format is described at
// the top of grammar/compiler.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grammar/compiled.h"

namespace xal::grammar {

struct CompileResult {
  bool ok = false;
  CompiledGrammar grammar;
  // One line per problem: a syntax error with its line, an undefined symbol, a pattern that
  // matches the empty text, or a conflict of the LALR(1) tables named by its rules.
  std::vector<std::string> errors;
};

CompileResult CompileGrammar(std::string_view source);

}  // namespace xal::grammar
