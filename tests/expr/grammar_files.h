// Grammars for the engine and evaluator tests: the shipped one as the build compiled it, and
// small ones compiled here into temporary files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "expr/grammar_file.h"
#include "grammar/compiler.h"

namespace xal::testing {

// A flat sum: five children in one node, so only the evaluator's left-to-right rule applies.
inline constexpr const char* kFlatGrammar = R"(
%start expression
%skip blank = / +/
number = /[0-9]+/
_op = /[-+*\/]/
expression : number _op number _op number ;
)";

// Writes `text` to a file in the test's temporary directory and returns its path.
inline std::string WriteTempFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

// Compiles a grammar source into a temporary .gmr file.
inline std::string CompiledFile(const std::string& name, const char* source) {
  grammar::CompileResult r = grammar::CompileGrammar(source);
  EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
  return WriteTempFile(name, grammar::WriteCompiled(r.grammar));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace xal::testing
