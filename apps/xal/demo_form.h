// What the trading day of `xal demo` is written with: the day (its connection, date, language and
// the figures it printed), and a document form — a document session with its proxy and a DocFunc
// wired as a host wires one — that is edited only by name: fields put on the session's Header
// and Rows data objects, handlers called on the DocFunc, and every call printed with the proxy
// events a reader cares about.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/connection.h"
#include "host/document_session.h"
#include "runtime/variant.h"

namespace xal::app::demo {

// A figure the day printed, and the SELECT on the stored tables that must give it back.
struct Figure {
  std::string what;
  std::string printed;
  int decimals;
  std::string sql;
  std::vector<Variant> params;
  // A balance of a moment of the day is read back at once; documents when the day is over.
  std::string readAtOnce;
};

struct Day {
  std::ostream& out;
  Ref<host::HostConnection> conn;
  Date date;
  bool estonian = false;
  std::vector<Figure> figures;

  // The demo's own caption in the day's language.
  const char* T(const char* english, const char* estonian_) const { return estonian ? estonian_ : english; }
  // Records a figure for the closing check and returns it as printed (`decimals` places); a
  // figure of a moment (`now`) is read back from the tables at once.
  std::string Keep(const std::string& what, double value, int decimals, const std::string& sql,
                   std::vector<Variant> params = {}, bool now = false);
  // A step's title: "1. Purchase order ..." underlined.
  void Title(const std::string& text);
  void Note(const std::string& text);
  // A first-row scalar of the database; Null when there is no row.
  Variant Scalar(const std::string& sql, std::vector<Variant> params = {});
};

// Text of a fixed number of decimals; text padded (in characters) left or right.
std::string Fixed(const Variant& v, int decimals);
std::string Left(const std::string& s, size_t width);
std::string Right(const std::string& s, size_t width);
std::string IsoDate(const Variant& v);

// Columns of a small table: each column has a heading and a width; numbers are right-aligned.
struct Column {
  const char* heading;
  size_t width;
  bool number;
};
void PrintTable(std::ostream& out, const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
                const std::string& indent = "    ");

class Form {
 public:
  // Opens `kind` (a new document when `id` is 0) with its DocFunc wired by the session.
  Form(Day& day, const std::string& kind, int32_t id = 0);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // A handler called by name on the DocFunc, printed with the events it raised.
  Variant Run(const std::string& handler, std::vector<Variant> args = {});
  // A header or row field put by name, then the field's handler (none when empty).
  Variant Head(const std::string& field, const Variant& value, const std::string& handler);
  Variant Row(const std::string& field, const Variant& value, const std::string& handler);
  // A field put by name on a data object the form's script reached (the lot rows of a row).
  void Put(const ObjectRef& data, const std::string& field, const Variant& value);
  // The same, entered by the user in the grid of `data` (named `name` in the print), then the
  // field's handler.
  Variant Enter(const ObjectRef& data, const std::string& name, const std::string& field, const Variant& value,
                const std::string& handler);
  // A new row of the rows, as the form's "add row" makes it.
  void NewRow();
  // A new row as a user enters one: the article, then the quantity over what the article brought.
  void NewLine(int32_t article, double quantity);
  void First();
  bool Next();  // False past the last row
  bool Deleted();  // the current row is marked deleted
  Variant H(const std::string& field);
  Variant R(const std::string& field);
  // The proxy's cached sub-rows of the current row under `link`, as a form script asks for them.
  ObjectRef SubRows(const std::string& link);
  // The next answer of the user to a message box (6 Yes, 7 No).
  void Answer(int32_t answer);
  // What the user types into the next input box (its first entry), confirmed with OK.
  void Type(const std::string& text);
  // Saves through the session; returns the stored document's id.
  int32_t Save();
  ObjectRef Header() const { return ObjectRef(session_->Header()); }
  ObjectRef Rows() const { return ObjectRef(session_->Rows()); }
  ObjectRef Proxy() const { return ObjectRef(session_->Proxy()); }

 private:
  // The form's current cell moves to `field`, as it does when the user enters the field.
  void Edit(const std::string& field);
  // Prints `call` and what the user saw since the last one.
  void Report(const std::string& call, const Variant& result);
  Day& day_;
  Ref<host::DocumentSession> session_;
  ObjectRef df_;
};

// Prints the events of a transcript as a reader follows them: questions and warnings with their
// answers, status texts, posted commands, and the refreshes collapsed into one line.
void PrintEvents(std::ostream& out, const std::vector<std::string>& lines, bool estonian);

}  // namespace xal::app::demo
