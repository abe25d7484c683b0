// The demo runs through to its last section on a fresh demo database: it reads stored dates,
// balances and prices the way the host hands them over, so a change in how values are read from
// the host shows here first.
#include "apps/xal/demo.h"

#include <gtest/gtest.h>

#include <sstream>

namespace xal::app {
namespace {

TEST(Demo, RunsEverySection) {
  std::ostringstream out;
  ASSERT_NO_THROW(EXPECT_EQ(RunDemo(out), 0));
  const std::string text = out.str();
  for (const char* section : {"Late-bound calls by name", "The demo database", "Type library:"})
    EXPECT_NE(text.find(section), std::string::npos) << section;
}

}  // namespace
}  // namespace xal::app
