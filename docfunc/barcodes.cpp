// Bar codes on a document row: a code chosen from the bar code register (VBarCode) or typed and
// scanned into the row (VAltBarCode). Both fill the row from the code's article and take the
// quantity the code stands for; in-store codes (13 characters, the first "2") made by the shop's
// own scales carry a weight or a price-derived quantity in their digits.
#include "docfunc/handler.h"
#include "docfunc/values.h"
#include "runtime/text.h"
#include "server/sql_utils.h"

namespace xal {

using docfunc::DoubleOf;
using docfunc::LongOf;
using docfunc::TextOf;
using docfunc::TrimmedOf;

namespace {

// The in-store codes whose digits carry a quantity: where the digits stand (1-based), how many
// there are and what the number they make is divided by. The code is registered with zeros from
// its first quantity digit to its end, so that one register entry serves every weight.
struct WeighedPrefix {
  std::string_view prefix;
  int32_t first;
  int32_t digits;
  double divisor;
};
constexpr WeighedPrefix kWeighedPrefixes[] = {
    {"23", 9, 4, 1000},  // thousandths
    {"24", 9, 4, 100},
    {"25", 9, 4, 10},
    {"27", 8, 5, 100},  // two decimals
};

bool IsInStoreCode(const std::string& code) { return Len(code) == 13 && Left(code, 1) == "2"; }

const WeighedPrefix* WeighedPrefixOf(const std::string& code) {
  if (!IsInStoreCode(code)) return nullptr;
  for (const WeighedPrefix& p : kWeighedPrefixes)
    if (TextEquals(Left(code, 2), p.prefix)) return &p;
  return nullptr;
}

// The number in a weighed code's quantity characters (the quantity is it divided by the
// prefix's divisor). A scanner that misreads may put a letter among them; the rule for that, so
// that a misread never ends the handler:
//   1. The quantity characters are read from left to right as the digits of one whole number.
//   2. A character that is not a digit counts as the digit 0 in its place ("12A4" reads 1204).
double WeighedNumber(const std::string& code, const WeighedPrefix& p) {
  double number = 0;
  for (char c : Mid(code, p.first, p.digits)) number = number * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return number;
}

// The code as the register holds it: the quantity characters and the check digit as zeros.
std::string RegisterKey(const std::string& code, const WeighedPrefix& p) {
  return Left(code, p.first - 1) + std::string(static_cast<size_t>(14 - p.first), '0');
}

}  // namespace

void DocFunc::SetRowQuantity(DataObject& row, double quantity) {
  row.SetField("Quantity", Variant(quantity));
  row.SetField("BaseQuantity", Variant(quantity));
  row.SetField("@OrigQ", Variant(0.0));
}

// The article fill forgets a bar code (it serves an article chosen by hand), and keeps the unit
// only while UnitFromBarCode stands; a row filled from a bar code keeps that bar code whether or
// not the code has a unit of its own. VArticle is a handler and traps its own failures, so the
// flag is always lowered again.
void DocFunc::FillFromBarCode(bool keepUnit) {
  DataObject& row = *st_.RowOB;
  const Variant barCode = row.Field("IDGRBarCode");
  st_.UnitFromBarCode = keepUnit;
  VArticle();
  st_.UnitFromBarCode = false;
  row.SetField("IDGRBarCode", barCode);
}

// The row's bar code was chosen from the register:
//   1. A code of 0 (or one that names no register entry) only asks for the row to be shown and
//      written again.
//   2. The row is committed, so that the "GRBarCode." paths read the chosen entry.
//   3. Its article, and its unit when it has one, go into the row.
//   4. The quantity is the entry's content quantity; a weighed in-store code multiplies it by the
//      quantity in its digits.
//   5. The row is filled from the article (VArticle), the code's unit kept.
bool DocFunc::VBarCode() {
  return Handle("VBarCode", [&](bool& result) {
    DataObject& row = *st_.RowOB;
    if (LongOf(row.Field("IDGRBarCode")) != 0) {
      row.UpdateRow(true, false, false);
      if (LongOf(row.Field("GRBarCode.ID")) != 0) {
        row.SetField(st_.ArticleField, Variant(LongOf(row.Field("GRBarCode.IDGRArticle"))));
        const int32_t unit = LongOf(row.Field("GRBarCode.IDGRUnit"));
        if (unit != 0) row.SetField("IDGRUnit", Variant(unit));
        const std::string code = TrimmedOf(row.Field("GRBarCode.Code"));
        double quantity = DoubleOf(row.Field("GRBarCode.ContentQuantity"));
        if (const WeighedPrefix* p = WeighedPrefixOf(code)) quantity = WeighedNumber(code, *p) * quantity / p->divisor;
        SetRowQuantity(row, quantity);
        FillFromBarCode(unit != 0);
      }
    }
    st_.RowsRecalcPending = st_.RowRefreshPending = true;
    result = true;
  });
}

// A code typed or scanned into "AltBarCode". Only in-store codes are looked up here (other codes
// are left to the form). The quantity, by prefix:
//   1. "23", "24", "25", "27": the quantity in the code's digits, times the content quantity of
//      the register entry when there is one. The code is looked up with its quantity characters
//      as zeros.
//   2. Any other "2x" prefix carries no quantity in its digits: it is looked up as it stands and
//      gives the entry's content quantity, as a code chosen from the register does (VBarCode);
//      a code that is not registered gives 0.
//   3. Found or not, the row's quantity is set; only a registered code sets the article (and,
//      when the entry has one, the unit) and fills the row from it.
// The quantity is set before the row is filled from the article, so that its price and amount
// are worked out for the scanned quantity, and again after it, so that the row ends with the
// scanned quantity whatever the article's defaults are.
bool DocFunc::VAltBarCode() {
  return Handle("VAltBarCode", [&](bool& result) {
    result = true;
    DataObject& row = *st_.RowOB;
    const std::string code = TrimmedOf(row.Field("AltBarCode"));
    if (!IsInStoreCode(code)) return;
    const WeighedPrefix* p = WeighedPrefixOf(code);
    double quantity = p ? WeighedNumber(code, *p) / p->divisor : 0.0;
    const Ref<DataObject> entry =
        OpenQuery("SELECT ID, IDGRArticle, IDGRUnit, ContentQuantity FROM GRBarCode WHERE Code = " +
                  server::SQLText(p ? RegisterKey(code, *p) : code));
    if (!entry->IsEOF()) {
      const double content = DoubleOf(entry->Field("ContentQuantity"));
      quantity = p ? quantity * content : content;
      row.SetField(st_.ArticleField, Variant(LongOf(entry->Field("IDGRArticle"))));
      const int32_t unit = LongOf(entry->Field("IDGRUnit"));
      if (unit != 0) row.SetField("IDGRUnit", Variant(unit));
      row.SetField("IDGRBarCode", Variant(LongOf(entry->Field("ID"))));
      SetRowQuantity(row, quantity);
      FillFromBarCode(unit != 0);
      st_.RowsRecalcPending = true;
    }
    SetRowQuantity(row, quantity);
    st_.RowRefreshPending = true;
  });
}

}  // namespace xal
