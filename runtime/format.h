// Format(value, pattern): numeric patterns ("0.00", "#,##0.00", "0.0000E+000" …), date patterns
// ("dd.mm.yyyy", "h:nn AM/PM" …), text patterns ("@@@", ">", "!&&&") and the named formats.
// Rounding is half away from zero on the 15-digit decimal text that CStr would give, never on the
// binary value.
#pragma once

#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace xal {

// Null gives "" (or the last section meant for it), Empty formats as 0, numeric text is parsed
// first; text that is not numeric is returned unchanged by numeric patterns. Separators come from
// the current locale; named formats ("Short Date", "Long Time", "Standard" …) ignore case.
std::string Format(const Variant& value, std::string_view pattern);

}  // namespace xal
