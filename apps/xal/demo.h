// `xal demo`: the main job. One trading day of documents on a fresh demo database, each document
// opened as a document session with its proxy and a DocFunc wired as a host wires it, and edited
// only through handlers called by name, as a form's script edits it. The day ends with the store
// period closed and the database read back against every figure printed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace xal::app {

struct DemoOptions {
  std::string date = "2010-03-22";  // the day, YYYY-MM-DD
  bool estonian = false;            // --lang et
  int kind = 1;                     // the database kind: 1 file, 2 the server dialect
};

// A figure the day printed, as printed, by what it is.
struct DemoFigure {
  std::string what, printed;
};

// Runs the day; 0 when every figure read back agrees. `figures` (optional) receives them.
int RunDemo(std::ostream& out, const DemoOptions& options = {}, std::vector<DemoFigure>* figures = nullptr);
// `xal demo [--date YYYY-MM-DD] [--lang en|et]`; 2 on a bad argument.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace xal::app
