/*
 * Asks dladdr which loaded file holds GrammarFilePath and returns the grammar file name in that
 * file's directory, else the bare name.
 */
#include "expr/grammar_file.h"

#include <dlfcn.h>

namespace xal {

std::string GrammarFilePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&GrammarFilePath), &info) == 0 || !info.dli_fname) return kGrammarFileName;
  std::string lib = info.dli_fname;
  const size_t slash = lib.rfind('/');
  return slash == std::string::npos ? kGrammarFileName : lib.substr(0, slash + 1) + kGrammarFileName;
}

}  // namespace xal
