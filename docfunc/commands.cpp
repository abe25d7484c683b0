// The commands forms attach to menu entries: choosing the customer by a client card, printing the
// prepayment invoices that follow a document, archiving selected register records, showing the
// records of a register nothing has used since a date, and the interest information of a sales
// invoice. Each asks and reports through the proxy and returns True when it ran to its end.
#include <cmath>
#include <optional>
#include <vector>

#include "collections/ui_strings.h"
#include "docfunc/handler.h"
#include "docfunc/internal/rows.h"
#include "docfunc/values.h"
#include "runtime/dates.h"
#include "runtime/dispatch.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "server/sql_utils.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

using server::Num;

namespace {

// The value as a record identifier, or nothing when it is not a whole number: Null, Empty, text
// other than digits, a fraction, or a number beyond 32 bits. Identifiers go into SQL as digits,
// so nothing else may pass.
std::optional<int32_t> WholeNumberOf(const Variant& v) {
  double n = 0;
  if (v.IsString()) {
    const std::string text = Trim(v.AsString());
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || text.size() > 10) return std::nullopt;
    n = std::stod(text);
  } else if (v.IsNumber()) {
    n = CDbl(v);
  } else {
    return std::nullopt;
  }
  if (n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

// A parameter list with one entry `name` holding `value`.
Ref<ParamList> OneEntry(Ref<ParamList> params, const std::string& name, const Variant& value) {
  params->Add(name, value);
  return params;
}

// Whether a card read from a magnetic stripe has expired:
//   1. Without "=" the card carries no expiry date and never expires.
//   2. The four characters after the first "=" are YYMM; fewer than four, or any that is not a
//      digit, is no readable date: not expired (a reader can send anything).
//   3. Expired when 2000 + YY is before this year, or is this year and MM is not after this month:
//      a card is good until the month on it begins.
bool CardExpired(const std::string& card) {
  const int32_t at = InStr(card, "=");
  if (at == 0) return false;
  const std::string yymm = Mid(card, at + 1, 4);
  if (yymm.size() != 4 || yymm.find_first_not_of("0123456789") != std::string::npos) return false;
  const int year = 2000 + std::stoi(yymm.substr(0, 2)), month = std::stoi(yymm.substr(2));
  const Date today = Today();
  return year < Year(today) || (year == Year(today) && month <= Month(today));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Client card
// ---------------------------------------------------------------------------------------------

bool DocFunc::ClientCard() {
  return Handle("ClientCard", [&](bool& result) {
    const std::string title = GetUIString(4);
    Ref<ParamList> params = OneEntry(NewParams(), title, Variant(""));
    if (!st_.Doc->InputBox(params, kMbOKCancel, title)) return;
    const std::string card = TrimmedOf(params->Item(title));
    if (card.empty()) return;
    Ref<xal::DataObject> person =
        OpenQuery("SELECT ID, IDGRCompany FROM GRCompContPerson WHERE CardNo = " + server::SQLText(card));
    if (person->IsEOF()) {
      st_.Doc->MsgBox(GetUIString(82), kMbInformation, "");
      return;
    }
    if (CardExpired(card)) st_.Doc->MsgBox(GetUIString(83), kMbInformation, "");
    st_.DocData->SetField("IDGRCompany", person->Field("IDGRCompany"));
    VGRCompany();
    st_.DocData->SetField("IDGRCompContPerson", person->Field("ID"));
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Prepayment invoices
// ---------------------------------------------------------------------------------------------

namespace {

// The rows of a query offered for a choice: each row's id and the text the user sees for it.
struct Choices {
  std::vector<Variant> ids, shown;
  // The id of the row whose text the user chose (any letter case); Empty when none matches.
  Variant Chosen(const Variant& answer) const {
    for (size_t i = 0; i < shown.size(); ++i)
      if (TextEquals(TextOf(shown[i]), TrimmedOf(answer))) return ids[i];
    return Variant();
  }
};

template <class F>
Choices ChoicesOf(xal::DataObject& rows, F&& text) {
  Choices c;
  for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
    c.ids.push_back(rows.Field("ID"));
    c.shown.emplace_back(text(rows));
  }
  return c;
}

// An entry of an input box that offers only `choices`, preset to `value`.
void AddChoice(ParamList& params, const std::string& name, const Choices& choices, const Variant& value) {
  params.Add(name, value);
  params.SetAttribute(name, "SelectOnly", Variant(SafeArray::Vector(choices.shown)));
}

}  // namespace

// The prepayment invoices that follow the document, and the report to print one with. The
// invoices are offered as lines of number, date and amount in a fixed-width font; the answers are
// the chosen line and report code.
bool DocFunc::PrintAPInvoice() {
  return Handle("PrintAPInvoice", [&](bool& result) {
    const std::string prefix = Left(st_.DocTable, 2), invoiceTable = prefix + "Invoice";
    Ref<xal::DataObject> rows = OpenQuery(
        "SELECT B.ID, B.SourceDocNo, B.DocDate, B.TotalAmountBase FROM GDocRel A INNER JOIN " + invoiceTable +
        " B ON A.IDNextDoc = B.ID WHERE A.IDPrevDoc = " + Num(LongOf(st_.DocData->Field("ID"))) + " AND B.APInvoice <> 0");
    if (rows->IsEOF()) {
      st_.Doc->MsgBox(GetUIString(95), kMbInformation, "");
      return;
    }
    const Choices invoices = ChoicesOf(*rows, [](xal::DataObject& r) {
      return TextOf(r.Field("SourceDocNo")) + "  " + CStr(Variant(DateOf(r.Field("DocDate")))) + "  " +
             Format(Variant(CurrencyOf(r.Field("TotalAmountBase"))), "0.00");
    });
    const Choices reports = ChoicesOf(*OpenQuery("SELECT ID, Code FROM GRReport WHERE XALType = " + server::SQLText(invoiceTable)),
                                      [](xal::DataObject& r) { return TextOf(r.Field("Code")); });
    const Variant lastReport = UserOption("GRReport", "AP" + prefix + "Invoice", Variant(""));
    const std::string invoiceEntry = GetUIString(57), reportEntry = GetUIString(58);
    Ref<ParamList> params = NewParams();
    AddChoice(*params, invoiceEntry, invoices, invoices.shown.front());
    params->SetAttribute(invoiceEntry, "Fixed", Variant(true));
    AddChoice(*params, reportEntry, reports, lastReport);
    params->SetAttribute(reportEntry, "DefaultValue", lastReport);
    if (!st_.Doc->InputBox(params, kMbOKCancel, GetUIString(52))) return;
    const Variant invoice = invoices.Chosen(params->Item(invoiceEntry)), report = reports.Chosen(params->Item(reportEntry));
    if (invoice.IsEmpty() || report.IsEmpty()) return;  // nothing to print, or nothing to print with
    st_.Doc->SetValues("ReportSource", Variant(invoiceTable));
    st_.Doc->PrintReport(LongOf(report), invoice);
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Register records
// ---------------------------------------------------------------------------------------------

// The selection is read through the records' bookmarks; a bookmark that is not a whole number, or
// that the data object no longer knows, is passed over, and so is an identifier that is not one.
std::string DocFunc::SelectedIDs(bool currentIfNone) {
  const Checked<xal::DataObject> data = st_.DocData;
  std::vector<std::string> ids;
  auto take = [&](const Variant& id) {
    if (const std::optional<int32_t> n = WholeNumberOf(id)) ids.push_back(Num(*n));
  };
  const ObjectRef marks = st_.Doc->SelBookmarks();
  const int32_t count = marks ? CLng(GetProperty(marks, "Count")) : 0;
  if (count > 0) {
    const Variant position = PositionOf(*data);
    for (int32_t i = 1; i <= count; ++i) {
      const std::optional<int32_t> mark = WholeNumberOf(GetProperty(marks, "Item", {Variant(i)}));
      if (mark && TryStep([&] { data->GoToBookmark(Variant(*mark)); })) take(data->Field("ID"));
    }
    TryStep([&] { RestorePosition(*data, position); });
  } else if (currentIfNone && !data->IsEOF()) {
    take(data->Field("ID"));
  }
  return Join(ids, ",");
}

// Archiving a person may archive the salary accounts of the same people (ERPerson), and
// archiving salary accounts the employee records behind them (WRPerson), when the user agrees.
bool DocFunc::ArchiveRecords() {
  return Handle("ArchiveRecords", [&](bool& result) {
    if (st_.Doc->MsgBox(GetUIString(48), kMbYesNoDefaultNo, "") != kAnswerYes) return;
    const std::string& table = st_.DocTable;
    const bool person = TextEquals(table, "ERPerson"), salary = TextEquals(table, "WRPerson");
    const bool linked = (person || salary) && st_.Doc->MsgBox(GetUIString(person ? 49 : 50), kMbYesNoDefaultNo, "") == kAnswerYes;
    Status(GetUIString(56) + "...");
    const std::string list = SelectedIDs(true);
    if (!list.empty()) {
      st_.Connect->Execute("UPDATE " + table + " SET Record_state = 'A' WHERE ID In (" + list + ")", 0);
      if (linked && person) st_.Connect->Execute("UPDATE WRPerson SET Record_state = 'A' WHERE ID In (" + list + ")", 0);
      if (linked && salary)
        st_.Connect->Execute("UPDATE EREmployee A, WRPerson B SET A.Record_state = 'A' WHERE A.ID = B.IDEREmployee AND B.ID In (" +
                                 list + ")",
                             0);
    }
    st_.Doc->CmdExecute("cmdViewRefreshAll", Variant());
    Status("");
    result = true;
  });
}

namespace {

// Document rows that carry no date of their own: the date is their document's, through the
// header link.
struct UndatedRows {
  const char* table;
  const char* headerField;
};
constexpr UndatedRows kUndatedRows[] = {
    {"DDStoreDRow", "IDDoc"},        {"GUDocumentRow", "IDDoc"},      {"PDInvoiceRow", "IDDoc"},
    {"PDOrderRow", "IDDoc"},         {"SDInvoiceRow", "IDDoc"},       {"SDOrderRow", "IDDoc"},
    {"BDBookingORow", "IDBDBookingO"}, {"CADocRow", "IDCADocument"}, {"WDocumentRow", "IDWDocument"},
    {"VDVoucherRow", "IDVDVoucher"},
};

// Current balances: a record is in use while its balance is not zero, whatever the date.
struct BalanceUse {
  const char* table;
  const char* nonZero;
};
constexpr BalanceUse kBalances[] = {
    {"DCurBalanceStore", "Quantity + RQuantity + PQuantity + AltQuantity + PAltQuantity + RAltQuantity + AmountBase <> 0 "},
    {"DCurDRStockReserve", "Quantity + RQuantity + PQuantity <> 0 "},
    {"DCurPosBalance", "Quantity + PackageQuantity <> 0 "},
};

}  // namespace

// The filter, in these steps:
//   1. With records selected, only they are examined ("ID In (…)"); otherwise the whole register.
//   2. Each reference the host reports ("Table.Field") adds a Not Exists: for a current balance
//      with the balance not zero; for a document row without a date of its own with its
//      document's date (GDocument) on or after `since`; for any other table with its own DocDate.
//   3. A user option of type 'ID' for the register whose value is the record's id is a use too.
//   4. The conditions are joined by AND.
std::string DocFunc::UnusedFilter(const std::string& table, Date since) {
  std::string filter;
  if (const std::string selected = SelectedIDs(false); !selected.empty()) filter = " AND ID In (" + selected + ")";
  const std::string day = server::SQLDate(Variant(since)), self = table + ".ID";
  const Variant fields = st_.DocData->CallFunction("ReferringFields", Variant(), 0);
  int n = 0;
  for (const Variant& entry : fields.IsArray() ? fields.AsArray().Elements() : std::vector<Variant>()) {
    const std::vector<std::string> parts = Split(TextOf(entry), ".");
    if (parts.size() != 2) continue;
    const std::string x = "X" + std::to_string(++n), on = x + "." + parts[1] + " = " + self;
    std::string use = "SELECT * FROM " + parts[0] + " " + x + " WHERE " + on + " AND " + x + ".DocDate >= " + day;
    for (const UndatedRows& rows : kUndatedRows)
      if (TextEquals(parts[0], rows.table))
        use = "SELECT * FROM " + parts[0] + " " + x + " INNER JOIN GDocument X" + x + " ON " + x + "." + rows.headerField +
              " = X" + x + ".ID WHERE " + on + " AND X" + x + ".DocDate >= " + day;
    for (const BalanceUse& balance : kBalances)
      if (TextEquals(parts[0], balance.table)) use = "SELECT * FROM " + parts[0] + " " + x + " WHERE " + balance.nonZero + "AND " + on;
    filter += " AND Not Exists (" + use + ")";
  }
  filter += " AND Not Exists (SELECT * FROM XALOptionList XL INNER JOIN XALUserOption XO ON XL.Category = XO.Category "
            "AND XL.Name = XO.Name WHERE XL.TableName = " + server::SQLText(table) +
            " AND XL.Type = 'ID' AND XO.OptValue = CStr(" + self + "))";
  return filter.substr(5);  // the first " AND "
}

bool DocFunc::FilterUnused() {
  return Handle("FilterUnused", [&](bool& result) {
    const std::string entry = GetUIString(46);
    Ref<ParamList> params = OneEntry(NewParams(), entry, Variant(Today()));
    params->SetAttribute(entry, "DateFormat", Variant(true));
    if (!st_.Doc->InputBox(params, kMbOKCancel, GetUIString(47))) return;
    Status(GetUIString(97));
    const std::string filter = UnusedFilter(st_.DocTable, DateOf(params->Item(entry)));
    st_.DocData->CallFunction("ApplyFilter", Variant(filter), 0);
    st_.Doc->CmdExecute("cmdViewRefreshAll", Variant());
    Status("");
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Interest notes
// ---------------------------------------------------------------------------------------------

// The penalty rows of the invoice's rows, in the user's form for them.
bool DocFunc::InterestNoteInfo() {
  return Handle("InterestNoteInfo", [&](bool& result) {
    const std::string invoice = Num(LongOf(st_.DocData->Field("ID")));
    Ref<xal::DataObject> penalties = st_.Server->OpenQuery(
        "SDInvoiceRowPenalty", kQueryReadOnly, "{IDSDInvoiceRow IN (SELECT ID FROM SDInvoiceRow WHERE IDDoc = " + invoice + ")}", "");
    Require(penalties);
    std::string form = TrimmedOf(UserOption("SDInvoice", "PenaltyInfoForm", Variant("XALViivisArveRead")));
    if (form.empty()) form = "XALViivisArveRead";
    st_.Doc->ShowForm(Variant(form), "", "", false, penalties, "");
    result = true;
  });
}

}  // namespace xal
