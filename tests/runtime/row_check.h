// The check behind most rows of the runtime tables: a call either raises the row's error number
// or, when that is 0, returns the row's value.
#pragma once

#include <gtest/gtest.h>

#include <type_traits>

#include "error_of.h"

namespace xal::test {

template <class F, class T>
void ExpectResult(F&& call, const T& expected, int error = 0) {
  std::decay_t<decltype(call())> got{};
  EXPECT_EQ(ErrorOf([&] { got = call(); }), error);
  if (!error) {
    EXPECT_EQ(got, expected);
  }
}

}  // namespace xal::test
