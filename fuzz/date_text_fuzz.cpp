// libFuzzer target for the date text paths: arbitrary bytes go through ParseDate, IsDateText,
// CDate, IsDate and Format (as a value and as a pattern) under the three date orders. A VbError is
// the expected way to reject text; any other exception, a crash or undefined behaviour is a
// finding. The readers must also agree with each other and with the writer: text IsDateText
// accepts must parse, and a parsed date printed by CStr must read back as the same moment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/guarded.h"
#include "runtime/convert.h"
#include "runtime/dates.h"
#include "runtime/format.h"
#include "runtime/locale.h"

namespace {

using xal::fuzz::Guarded;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameMoment(xal::Date a, xal::Date b) {
  xal::DateParts p = xal::SplitDate(a), q = xal::SplitDate(b);
  return p.year == q.year && p.month == q.month && p.day == q.day && p.hour == q.hour && p.minute == q.minute &&
         p.second == q.second;
}

void Exercise(std::string_view text) {
  const bool isDate = xal::IsDateText(text);
  bool parsed = false;
  Guarded([&] {
    xal::Date d = xal::ParseDate(text);
    parsed = true;
    Check(d.serial >= xal::kMinDateSerial - 1 && d.serial <= xal::kMaxDateSerial);
    Check(SameMoment(xal::ParseDate(xal::DateToString(d)), d));  // CStr's text reads back
    (void)xal::Format(xal::Variant(d), "Long Date");
  });
  Check(parsed == isDate);
  xal::Variant value{std::string(text)};
  Check(xal::IsDate(value) == isDate);
  Guarded([&] { (void)xal::CDate(value); });
  Guarded([&] { (void)xal::HostDate(value); });
  Guarded([&] { (void)xal::CBool(value); });
  Guarded([&] { (void)xal::Format(value, "dd.mm.yyyy hh:nn"); });
  Guarded([&] { (void)xal::Format(value, "!@@@@>"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (xal::DateOrder order : {xal::DateOrder::MonthDayYear, xal::DateOrder::DayMonthYear, xal::DateOrder::YearMonthDay}) {
    xal::RuntimeLocale locale;
    locale.dateOrder = order;
    xal::ScopedLocale scoped(locale);
    Exercise(text);
  }
  // The text as a pattern too: Format must survive any picture string for dates and text.
  Guarded([&] { (void)xal::Format(xal::Variant::FromDate(45351.75), text); });
  Guarded([&] { (void)xal::Format(xal::Variant("Hello"), text); });
  return 0;
}
