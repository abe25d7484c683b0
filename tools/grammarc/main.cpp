// xal_grammarc: the build-time grammar compiler.
//   xal_grammarc SOURCE.grm OUTPUT.gmr
// Writes the compiled tables, or prints every problem (conflicts named by their rules) to
// standard error and exits with 1, leaving no output file behind.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "grammar/compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: xal_grammarc SOURCE.grm OUTPUT.gmr\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  xal::grammar::CompileResult r = xal::grammar::CompileGrammar(text.str());
  if (!r.ok) {
    for (const std::string& e : r.errors) std::cerr << argv[1] << ": " << e << "\n";
    std::remove(argv[2]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << xal::grammar::WriteCompiled(r.grammar);
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
