// Shared by the fuzz targets: runs a call for which a VbError is an expected answer to bad input;
// every other exception escapes and counts as a finding.
#pragma once

#include "runtime/error.h"

namespace xal::fuzz {

template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const xal::VbError&) {
  }
}

}  // namespace xal::fuzz
