// The demo day, in-process, against its golden texts (tests/apps/demo_day.golden and
// demo_day_et.golden): every handler call, event and figure of the day must stay as it stands, and
// the demo's own read-back of the database must agree. After a deliberate change regenerate them:
//   XAL_UPDATE_GOLDEN=1 build/release/bin/xal_apps_tests --gtest_filter='Demo.*'
// and read the diff before committing. The same day on the server dialect must give the same
// figures.
#include "apps/xal/demo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace xal::app {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where the two texts part, for a message a reader can act on.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + "\n  golden: " + (ha ? la : "<end>") + "\n  now:    " + (hb ? lb : "<end>");
  }
}

void CompareWithGolden(const DemoOptions& options, const std::string& file) {
  std::ostringstream out;
  ASSERT_EQ(RunDemo(out, options), 0) << out.str();
  const std::string path = std::string(XAL_APPS_TEST_DIR) + "/" + file;
  const char* update = std::getenv("XAL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << out.str();
    GTEST_SKIP() << "rewrote " << path;
  }
  const std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << path << " is missing; XAL_UPDATE_GOLDEN=1 writes it";
  EXPECT_TRUE(golden == out.str()) << file << " differs at " << FirstDifference(golden, out.str())
                                   << "\n(XAL_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
}

TEST(Demo, TheDayAsItsGoldenText) { CompareWithGolden({}, "demo_day.golden"); }

TEST(Demo, TheDayInEstonian) {
  DemoOptions et;
  et.estonian = true;
  CompareWithGolden(et, "demo_day_et.golden");
}

TEST(Demo, TheServerDialectGivesTheSameFigures) {
  std::vector<DemoFigure> file, server;
  std::ostringstream a, b;
  ASSERT_EQ(RunDemo(a, {}, &file), 0) << a.str();
  DemoOptions kind2;
  kind2.kind = 2;
  ASSERT_EQ(RunDemo(b, kind2, &server), 0) << b.str();
  ASSERT_EQ(file.size(), server.size());
  ASSERT_GT(file.size(), 20u);
  for (size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(file[i].what, server[i].what);
    EXPECT_EQ(file[i].printed, server[i].printed) << file[i].what;
  }
}

TEST(Demo, RefusesABadDate) {
  std::ostringstream out;
  EXPECT_EQ(DemoCommand({"--date", "22.03.2010"}, out), 2);
  EXPECT_EQ(DemoCommand({"--lang", "lv"}, out), 2);
}

}  // namespace
}  // namespace xal::app
