// `xal eval EXPR [NAME=VALUE…]`: evaluates a formula as a document script would, against a
// scratch document whose fields are the NAME=VALUE pairs.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace xal::app {

// Prints the value (an empty line when the formula has none); 2 for a usage error.
int EvalCommand(const std::vector<std::string>& words, std::ostream& out);

}  // namespace xal::app
