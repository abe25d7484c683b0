// The document form of the demo day and the printing it shares: handler calls by name with the
// proxy events they raised, aligned tables, and the figures kept for the closing check.
#include "apps/xal/demo_form.h"

#include <cstdio>
#include <map>

#include "host/database.h"
#include "runtime/convert.h"
#include "runtime/dates.h"
#include "runtime/dispatch.h"

namespace xal::app::demo {

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

std::string Fixed(const Variant& v, int decimals) {
  char buf[64];
  // Null and Empty print as zero. Negative zero compares equal to 0 and is replaced by positive
  // zero, so Fixed(12.5, 2) gives "12.50" and a zero never prints with a sign.
  const double x = v.IsNull() || v.IsEmpty() ? 0.0 : CDbl(v);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x == 0 ? 0.0 : x);  // no "-0.00"
  return buf;
}

namespace {
size_t Chars(const std::string& s) {
  size_t n = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "üh" is three bytes but two
  // characters, so the Estonian captions still line up.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
}  // namespace

std::string Left(const std::string& s, size_t width) {
  const size_t n = Chars(s);
  // Text at or over the width is returned whole, never cut, so a long cell pushes the rest of its
  // line to the right.
  return n >= width ? s : s + std::string(width - n, ' ');
}

std::string Right(const std::string& s, size_t width) {
  const size_t n = Chars(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

std::string IsoDate(const Variant& v) {
  const DateParts p = SplitDate(CDate(v));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

void PrintTable(std::ostream& out, const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
                const std::string& indent) {
  // One line builder takes a cell getter, so the heading and the data rows share the two-space
  // separation and alignment. A row shorter than the columns gets blank cells, and extra cells are
  // ignored.
  auto line = [&](auto cell) {
    std::string text = indent;
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string c = cell(i);
      text += (i ? "  " : "") + (columns[i].number ? Right(c, columns[i].width) : Left(c, columns[i].width));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << "\n";
  };
  line([&](size_t i) { return std::string(columns[i].heading); });
  for (const auto& r : rows) line([&](size_t i) { return i < r.size() ? r[i] : std::string(); });
}

// ---------------------------------------------------------------------------------------------
// The day
// ---------------------------------------------------------------------------------------------

std::string Day::Keep(const std::string& what, double value, int decimals, const std::string& sql,
                      std::vector<Variant> params, bool now) {
  // The printed text and every read-back go through Fixed with the same decimals, so the closing
  // check can compare them as strings. Fixed never returns an empty string, so an empty readAtOnce
  // marks only figures that are read after the day.
  const std::string text = Fixed(Variant(value), decimals);
  const std::string read = now ? Fixed(Scalar(sql, params), decimals) : std::string();
  figures.push_back({what, text, decimals, sql, std::move(params), read});
  return text;
}

void Day::Title(const std::string& text) {
  // The underline is as long as the title in characters, not bytes.
  out << "\n" << text << "\n" << std::string(Chars(text), '-') << "\n";
}

void Day::Note(const std::string& text) { out << "  " << text << "\n"; }

Variant Day::Scalar(const std::string& sql, std::vector<Variant> params) { return conn->db().Scalar(sql, params); }

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------

namespace {

// The quoted first argument of a transcript line ("StatusMsg(\"text\")").
std::string Quoted(const std::string& line) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  // Text between the first and the last double quote; a line with fewer than two quotes gives "".
  return open == std::string::npos || close <= open ? "" : line.substr(open + 1, close - open - 1);
}

// Message box answer codes: 1 OK, 2 Cancel, 6 Yes, 7 No; any other code prints "?".
const char* AnswerName(const std::string& code, bool et) {
  if (code == "6") return et ? "Jah" : "Yes";
  if (code == "7") return et ? "Ei" : "No";
  if (code == "1") return "OK";
  if (code == "2") return et ? "Loobu" : "Cancel";
  return "?";
}

}  // namespace

void PrintEvents(std::ostream& out, const std::vector<std::string>& lines, bool et) {
  std::map<std::string, int> refreshes;  // "header TotalAmount" -> count, in name order
  int menuItems = 0;
  for (const std::string& line : lines) {
    // The event name is the text before the first '(' (the whole line when there is none).
    const std::string name = line.substr(0, line.find('('));
    if (name == "MsgBox") {
      // MsgBox("prompt",buttons)->answer
      const size_t arrow = line.rfind(")->");
      // Skips the 7 characters of `MsgBox(`. For `MsgBox("Over limit",4)->6`, args is `"Over
      // limit",4`, its last comma is at 12, and the prompt is the 10 characters between the
      // quotes. rfind keeps commas inside the prompt.
      const std::string args = line.substr(7, arrow - 7);
      const size_t comma = args.rfind(',');
      std::string prompt;
      // Each newline in the prompt is followed by an indent, so continued lines sit under the
      // prompt text.
      for (char c : args.substr(1, comma - 2)) prompt += c == '\n' ? std::string("\n          ") : std::string(1, c);
      const int buttons = std::atoi(args.c_str() + comma + 1);
      const std::string answer = line.substr(arrow + 3);
      // The low three bits of the buttons choose the button set; 0 is OK only, which is printed as
      // a warning without an answer. The example above prints "? Over limit -> Yes".
      if ((buttons & 7) == 0)
        out << "        ! " << prompt << "\n";
      else
        out << "        ? " << prompt << " -> " << AnswerName(answer, et) << "\n";
    } else if (name == "StatusMsg") {
      const std::string text = Quoted(line);
      if (!text.empty()) out << "        " << (et ? "olekurida: " : "status: ") << text << "\n";
    } else if (name.starts_with("Refresh")) {
      // The name after "Refresh" is lowercased and joined with the quoted field. The map counts
      // each pair and prints them in name order, so two RefreshHeader("TotalAmount") lines become
      // "header TotalAmount x2".
      std::string what = name.substr(7);
      for (char& c : what) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::string field = Quoted(line);
      refreshes[field.empty() ? what : what + " " + field]++;
    } else if (name == "AddMenuItem") {
      ++menuItems;
    } else if (name == "OnNewRow") {
      // The handler asking the form whether the row is new: no event the user sees.
    } else if (name == "CmdPost" || name == "CmdExecute" || name == "InputBox" || name == "ShowForm") {
      out << "        " << line << "\n";
    }
  }
  if (menuItems) out << "        " << (et ? "menüüsse " : "menu items added: ") << menuItems << "\n";
  if (!refreshes.empty()) {
    std::string text = et ? "        värskendatud: " : "        refreshed: ";
    bool first = true;
    for (const auto& [what, n] : refreshes) {
      text += (first ? "" : ", ") + what + (n > 1 ? " x" + std::to_string(n) : "");
      first = false;
    }
    out << text << "\n";
  }
}

// ---------------------------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------------------------

namespace {

std::string ValueText(const Variant& v) {
  if (v.IsString()) return "\"" + v.AsString() + "\"";
  if (v.Type() == VarType::Date) return IsoDate(v);
  if (v.IsEmpty()) return "Empty";
  if (v.IsNull()) return "Null";
  if (v.IsBoolean()) return CBool(v) ? "True" : "False";
  if (v.IsObject()) return v.AsObject() ? CStr(GetProperty(v.AsObject(), "TableName")) : "Nothing";
  return CStr(v);
}

void PutField(const ObjectRef& data, const std::string& field, const Variant& value) {
  std::vector<Variant> args{Variant(field), value};
  Invoke(data, "Field", MemberKind::Put, args);
}

Variant GetField(const ObjectRef& data, const std::string& field) {
  return GetProperty(data, "Field", {Variant(field)});
}

}  // namespace

Form::Form(Day& day, const std::string& kind, int32_t id) : day_(day) {
  session_ = host::DocumentSession::Open(day.conn, kind, id);
  // The transcript is cleared after opening, so the first Report shows only what wiring the
  // DocFunc raised.
  session_->ClearTranscript();
  df_ = session_->DocFunc();
  // Wiring the form raises the menu of the document's commands.
  Report("DocFunc " + kind + (id ? " " + std::to_string(id) : ""), Variant());
}

Form::~Form() {
  if (session_) session_->Close();
}

void Form::Report(const std::string& call, const Variant& result) {
  std::string line = "    > " + call;
  // A result follows the call, padded to 58 characters; an Empty result, as from a put, prints the
  // call alone.
  if (!result.IsEmpty()) line = Left(line, 58) + " " + ValueText(result);
  day_.out << line << "\n";
  PrintEvents(day_.out, session_->Transcript(), day_.estonian);
  // Clearing after printing makes each Report show only the events since the one before.
  session_->ClearTranscript();
}

Variant Form::Run(const std::string& handler, std::vector<Variant> args) {
  std::string call = handler;
  if (!args.empty()) {
    call += "(";
    for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + ValueText(args[i]);
    call += ")";
  }
  const Variant result = Invoke(df_, handler, MemberKind::Method, args);
  Report(call, result);
  return result;
}

void Form::Edit(const std::string& field) {
  // Sets the proxy's Cell, by reference, to a Cellinfo whose Expr is the field. Head, Row and
  // Enter do this before the put, so the handler called next sees that field as the current cell.
  ObjectRef cell = CreateObject("Cellinfo");
  PutProperty(cell, "Expr", Variant(field));
  std::vector<Variant> args{Variant(cell)};
  Invoke(Proxy(), "Cell", MemberKind::PutRef, args);
}

Variant Form::Head(const std::string& field, const Variant& value, const std::string& handler) {
  Edit(field);
  PutField(Header(), field, value);
  // The handler runs after the put, without arguments, so it reads the new value from the data
  // object.
  const Variant result = handler.empty() ? Variant() : Invoke(df_, handler, MemberKind::Method, {});
  Report((day_.estonian ? "Päis." : "Header.") + field + " = " + ValueText(value) + (handler.empty() ? "" : "; " + handler),
         result);
  return result;
}

Variant Form::Row(const std::string& field, const Variant& value, const std::string& handler) {
  Edit(field);
  PutField(Rows(), field, value);
  const Variant result = handler.empty() ? Variant() : Invoke(df_, handler, MemberKind::Method, {});
  Report((day_.estonian ? "Rida." : "Row.") + field + " = " + ValueText(value) + (handler.empty() ? "" : "; " + handler),
         result);
  return result;
}

void Form::Put(const ObjectRef& data, const std::string& field, const Variant& value) { PutField(data, field, value); }

Variant Form::Enter(const ObjectRef& data, const std::string& name, const std::string& field, const Variant& value,
                    const std::string& handler) {
  Edit(field);
  PutField(data, field, value);
  // Unlike Head and Row, Enter always calls its handler, so `handler` must name one.
  const Variant result = Invoke(df_, handler, MemberKind::Method, {});
  Report(name + "." + field + " = " + ValueText(value) + "; " + handler, result);
  return result;
}

void Form::NewRow() {
  Call(Rows(), "AddNew");
  Report(day_.estonian ? "Read.AddNew" : "Rows.AddNew", Variant());
}

void Form::NewLine(int32_t article, double quantity) {
  NewRow();
  // The article goes in first with VArticle, WQuantity runs, and then the quantity is put over
  // whatever the article's handlers filled in.
  Row("IDGRArticle", Variant(article), "VArticle");
  Run("WQuantity");
  Row("Quantity", Variant(quantity), "VQuantity");
}

void Form::First() { Call(Rows(), "MoveFirst"); }

bool Form::Deleted() { return CBool(Call(Rows(), "RowState", {Variant(kRowMarkedDeleted)})); }

bool Form::Next() {
  // Moves first and then tests EOF, so the caller's loop stops past the last row.
  Call(Rows(), "MoveNext");
  return !CBool(GetProperty(Rows(), "EOF"));
}

Variant Form::H(const std::string& field) { return GetField(Header(), field); }
Variant Form::R(const std::string& field) { return GetField(Rows(), field); }

ObjectRef Form::SubRows(const std::string& link) {
  const Variant table = GetProperty(Rows(), "TableName");
  // The row table's name and the link select the proxy's cached sub-rows for the current row.
  return Call(Proxy(), "CachedRows", {table, Variant(link)}).AsObject();
}

// Adds the answer to the session; a later message box takes it.
void Form::Answer(int32_t answer) { session_->AddMsgBoxAnswer(answer); }

void Form::Type(const std::string& text) {
  // Replaces the session's input-box policy. It sets the first parameter (NameAt is 1-based) to
  // the text and returns true as OK. The lambda captures the text by value and stays in force for
  // every later input box until it is replaced.
  session_->Policy().inputBox = [text](ParamList& params, const std::string&) {
    if (params.Count() > 0) params.Set(params.NameAt(1), Variant(text));
    return true;
  };
}

int32_t Form::Save() {
  // The session stores the document; its id is printed and returned for the figures' SELECTs.
  const int32_t id = session_->Save();
  Report((day_.estonian ? "salvestatud, ID " : "saved, ID ") + std::to_string(id), Variant());
  return id;
}

}  // namespace xal::app::demo
