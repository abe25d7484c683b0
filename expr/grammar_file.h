// Where the compiled expression grammar lives: next to the component's shared library, found
// from the library's own location at run time, so an installed copy and a build tree both work.
#pragma once

#include <string>

namespace xal {

inline constexpr const char* kGrammarFileName = "XALExpr.gmr";

// The full path of XALExpr.gmr in the directory of the library that holds this code; the bare
// file name when the location cannot be found.
std::string GrammarFilePath();

}  // namespace xal
