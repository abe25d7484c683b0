// The Estonian settings the runtime tests switch to: "," as decimal separator, a no-break space
// between thousands, day-month-year dates and the Estonian words for True and False.
#pragma once

#include "runtime/locale.h"

namespace xal::test {

inline RuntimeLocale CommaLocale() {
  RuntimeLocale l;
  l.decimal = ",";
  l.thousands = "\u00A0";
  l.dateOrder = DateOrder::DayMonthYear;
  l.trueWord = "Tõene";
  l.falseWord = "Väär";
  return l;
}

}  // namespace xal::test
