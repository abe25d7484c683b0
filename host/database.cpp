// The reference host's SQLite connection.
#include "host/database.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

#include "host/host_error.h"
#include "host/sql_functions.h"
#include "runtime/ascii.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace xal::host {

namespace {
// Builds the error text from SQLite's last message on `db`, or a fixed text when there is no
// handle, and appends at most the first 400 characters of the SQL so a long script does not swamp
// the message; it never returns, because Raise throws.
[[noreturn]] void Fail(sqlite3* db, std::string_view sql) {
  std::string msg = db ? sqlite3_errmsg(db) : "cannot open database";
  Raise(kErrSql, msg + " [" + std::string(sql.substr(0, 400)) + "]");
}

// keeps_balances(): the switch of the kept-balance triggers, one per connection.
void KeepsBalancesFn(sqlite3_context* ctx, int, sqlite3_value**) {
  // The user data is the Database passed as `this` when the constructor registers the function, so
  // each connection answers from its own flag: 1 when balances are kept, 0 when not.
  sqlite3_result_int(ctx, static_cast<const Database*>(sqlite3_user_data(ctx))->KeepsBalances() ? 1 : 0);
}
}  // namespace

// A prepared statement for one run: taken from the cache when its text is there, reset and handed
// back (or finalized, when the cache already holds another of the same text) when the run ends.
struct Database::Stmt {
  // When a statement is handed back and the cache already holds 200, the whole cache is finalized
  // and emptied before this one is stored; it never drops entries one at a time.
  static constexpr size_t kMaxCached = 200;
  Database& owner;
  std::string text;
  sqlite3_stmt* s = nullptr;
  // A cached statement is taken out of the map while it runs, so a second run of the same text at
  // the same time (an open cursor and a nested query) finds no entry and prepares its own handle;
  // only the first statement of `sql` is prepared and the tail is ignored.
  Stmt(Database& db, std::string_view sql) : owner(db), text(sql) {
    auto it = owner.statements_.find(text);
    if (it != owner.statements_.end()) {
      s = it->second;
      owner.statements_.erase(it);
      return;
    }
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(owner.db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                           &tail) != SQLITE_OK)
      Fail(owner.db_, sql);
    // Prepare can succeed with a null handle when the text holds only whitespace or comments; that
    // is raised instead of stepping a null statement.
    if (!s) Raise(kErrSql, "empty SQL statement");
  }
  // Reset and cleared bindings let the cached statement start over with all parameters NULL on its
  // next run; when a twin of the same text was handed back first, this one is finalized so the map
  // keeps one handle per text.
  ~Stmt() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (owner.statements_.count(text)) {
      sqlite3_finalize(s);
      return;
    }
    if (owner.statements_.size() >= kMaxCached) owner.ClearStatements();
    owner.statements_.emplace(std::move(text), s);
  }
  // SQLite numbers parameters from 1, so params[0] binds to ?1.
  void Bind(const std::vector<Variant>& params) {
    for (size_t i = 0; i < params.size(); ++i) BindVariant(s, static_cast<int>(i + 1), params[i]);
  }
};

void Database::ClearStatements() {
  for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
}

// Matching is by prefix and letter case is ignored, so "DATETIME" reads as Date, "INTEGER" as
// Integer and "CHARACTER(20)" as Text; the checks run in this order, and an expression column
// (null declared type) or an unknown type such as "NUMERIC" reads as Auto.
ColumnKind KindFromDeclType(const char* d) {
  if (!d) return ColumnKind::Auto;
  if (AsciiStartsWithNoCase(d, "DATE")) return ColumnKind::Date;
  if (AsciiStartsWithNoCase(d, "CURRENCY")) return ColumnKind::Currency;
  if (AsciiStartsWithNoCase(d, "BOOL")) return ColumnKind::Boolean;
  if (AsciiStartsWithNoCase(d, "INT")) return ColumnKind::Integer;
  if (AsciiStartsWithNoCase(d, "REAL") || AsciiStartsWithNoCase(d, "DOUBLE") || AsciiStartsWithNoCase(d, "FLOAT"))
    return ColumnKind::Real;
  if (AsciiStartsWithNoCase(d, "TEXT") || AsciiStartsWithNoCase(d, "VARCHAR") || AsciiStartsWithNoCase(d, "CHAR"))
    return ColumnKind::Text;
  return ColumnKind::Auto;
}

// Every Variant alternative gets a case; Empty, Null and Missing all bind NULL, and objects and
// arrays raise a type mismatch instead of being stored.
void BindVariant(sqlite3_stmt* stmt, int i, const Variant& v) {
  v.Visit(Overloaded{
      [&](std::monostate) { sqlite3_bind_null(stmt, i); },
      [&](NullValue) { sqlite3_bind_null(stmt, i); },
      [&](MissingValue) { sqlite3_bind_null(stmt, i); },
      [&](int16_t x) { sqlite3_bind_int(stmt, i, x); },
      [&](int32_t x) { sqlite3_bind_int(stmt, i, x); },
      [&](double x) { sqlite3_bind_double(stmt, i, x); },
      [&](Currency c) { sqlite3_bind_double(stmt, i, c.ToDouble()); },
      [&](Date d) { sqlite3_bind_double(stmt, i, d.serial); },
      [&](const std::string& s) { sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); },
      [&](bool b) { sqlite3_bind_int(stmt, i, b ? -1 : 0); },
      [&](const ObjectRef&) { Raise(kErrTypeMismatch, "an object cannot be stored in a column"); },
      [&](const SafeArray&) { Raise(kErrTypeMismatch, "an array cannot be stored in a column"); },
  });
}

// Stored NULL reads as Null whatever the kind. Date, Currency and Boolean read the stored value as
// a double. An integer in an Auto or Integer column comes back as a 32-bit integer when it fits,
// so 3000000000 comes back as a double. A Text column holding a number gives SQLite's text form of
// it. Any other value is read as text of its full byte length, so embedded zero bytes are kept.
Variant ReadColumn(sqlite3_stmt* stmt, int i, ColumnKind kind) {
  const int type = sqlite3_column_type(stmt, i);
  if (type == SQLITE_NULL) return Variant::Null();
  switch (kind) {
    case ColumnKind::Date: return Variant(Date(sqlite3_column_double(stmt, i)));
    case ColumnKind::Currency: return Variant(Currency::FromDouble(sqlite3_column_double(stmt, i)));
    case ColumnKind::Boolean: return Variant(sqlite3_column_double(stmt, i) != 0);
    default: break;
  }
  if (type == SQLITE_INTEGER && kind != ColumnKind::Real && kind != ColumnKind::Text) {
    int64_t x = sqlite3_column_int64(stmt, i);
    if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max())
      return Variant(static_cast<int32_t>(x));
    return Variant(static_cast<double>(x));
  }
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    if (kind == ColumnKind::Text) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return Variant(std::string(t ? t : ""));
    }
    return Variant(sqlite3_column_double(stmt, i));
  }
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return Variant(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
}

// SQLite may hand back a handle even when opening fails, so it is closed and cleared before
// raising; FULLMUTEX serializes use of the connection across threads.
Database::Database(const std::string& path) : path_(path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    Raise(kErrSql, "cannot open " + path + ": " + msg);
  }
  // Double-quoted text is never taken for a string literal: the translator turns the file
  // dialect's "x" into 'x' itself, so a stray one is an error instead of a silent guess.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // A locked database is retried for up to 2000 ms before a statement fails with SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);
  RegisterSqlFunctions(db_);
  // SQLITE_INNOCUOUS lets schema code such as triggers call keeps_balances(); `this` becomes the
  // user data that KeepsBalancesFn reads.
  sqlite3_create_function_v2(db_, "keeps_balances", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, this, KeepsBalancesFn, nullptr,
                             nullptr, nullptr);
  // Recursive triggers are on, so a trigger's own writes fire their triggers too; WAL mode writes
  // the "-wal" and "-shm" files next to the database.
  ExecScript("PRAGMA foreign_keys = OFF; PRAGMA recursive_triggers = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

// Cached statements are finalized first, since sqlite3_close refuses to close a connection that
// still has unfinalized statements.
Database::~Database() {
  ClearStatements();
  sqlite3_close(db_);
}

// Open cursors are settled first because a script may write; SQLite's error text is allocated by
// sqlite3_exec and must go back through sqlite3_free.
void Database::ExecScript(std::string_view sql) {
  SettleCursors();
  std::string text(sql);
  char* err = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    Raise(kErrSql, msg);
  }
}

// Rows a statement yields are stepped through and dropped; the count is sqlite3_changes64, which
// reports the most recent INSERT, UPDATE or DELETE, so a SELECT run here returns the count of the
// write before it.
int64_t Database::Exec(std::string_view sql, const std::vector<Variant>& params) {
  SettleCursors();
  Stmt st(*this, sql);
  st.Bind(params);
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fail(db_, sql);
  return sqlite3_changes64(db_);
}

namespace {
// The columns of a prepared statement, their kinds, and the one table they all come from.
ResultSet ShapeOf(sqlite3_stmt* s) {
  // sourceTable survives only when every column names the same table (letter case ignored): in
  // "SELECT a.ID, b.Name FROM a JOIN b", or with any computed column whose table name is null, it
  // is cleared; a statement with no columns also leaves it empty.
  ResultSet rs;
  const int n = sqlite3_column_count(s);
  bool oneTable = n > 0;
  for (int i = 0; i < n; ++i) {
    rs.columns.emplace_back(sqlite3_column_name(s, i));
    rs.kinds.push_back(KindFromDeclType(sqlite3_column_decltype(s, i)));
    const char* t = sqlite3_column_table_name(s, i);
    if (!t || (!rs.sourceTable.empty() && !TextEquals(rs.sourceTable, t)))
      oneTable = false;
    else if (rs.sourceTable.empty())
      rs.sourceTable = t;
  }
  if (!oneTable) rs.sourceTable.clear();
  return rs;
}

std::vector<Variant> RowOf(sqlite3_stmt* s, const std::vector<ColumnKind>& kinds) {
  std::vector<Variant> row;
  row.reserve(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) row.push_back(ReadColumn(s, static_cast<int>(i), kinds[i]));
  return row;
}
}  // namespace

// Unlike Exec, Query does not settle cursors: it reads every row into memory before returning, and
// the Stmt goes back to the cache when `st` leaves scope, on failure as well.
ResultSet Database::Query(std::string_view sql, const std::vector<Variant>& params) {
  Stmt st(*this, sql);
  st.Bind(params);
  ResultSet rs = ShapeOf(st.s);
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) rs.rows.push_back(RowOf(st.s, rs.kinds));
  if (rc != SQLITE_DONE) Fail(db_, sql);
  return rs;
}

std::unique_ptr<RowCursor> Database::OpenCursor(std::string_view sql, const std::vector<Variant>& params) {
  return std::unique_ptr<RowCursor>(new RowCursor(*this, sql, params));
}

// Each ReadRest ends in Finish, which erases that cursor from cursors_, so walking the member
// itself would skip entries.
void Database::SettleCursors() {
  // ReadRest takes each cursor off the list; a copy keeps the walk safe.
  const std::vector<RowCursor*> open = cursors_;
  for (RowCursor* c : open) c->ReadRest();
}

// ---------------------------------------------------------------------------------------------
// RowCursor
// ---------------------------------------------------------------------------------------------

RowCursor::RowCursor(Database& db, std::string_view sql, const std::vector<Variant>& params)
    : db_(db), stmt_(std::make_unique<Database::Stmt>(db, sql)) {
  // Once registered, the cursor is read to its end by any later write through Exec or ExecScript.
  stmt_->Bind(params);
  shape_ = ShapeOf(stmt_->s);
  db_.cursors_.push_back(this);
}

RowCursor::~RowCursor() { Finish(); }

// Rows read ahead by ReadRest are handed out first, in order; after ReadRest the statement is
// gone, so Step returns false once they run out.
bool RowCursor::Next(std::vector<Variant>& row) {
  if (restNext_ < rest_.size()) {
    row = std::move(rest_[restNext_++]);
    return true;
  }
  return Step(row);
}

// On SQLITE_DONE or an error the statement is let go at once, so a reader that hits the end holds
// no statement open.
bool RowCursor::Step(std::vector<Variant>& row) {
  if (!stmt_) return false;
  const int rc = sqlite3_step(stmt_->s);
  if (rc == SQLITE_ROW) {
    row = RowOf(stmt_->s, shape_.kinds);
    return true;
  }
  // The message is taken before the statement is reset, which may change it.
  const std::string failure = rc == SQLITE_DONE ? "" : std::string(sqlite3_errmsg(db_.db_)) + " [" + stmt_->text.substr(0, 400) + "]";
  Finish();
  if (!failure.empty()) Raise(kErrSql, failure);
  return false;
}

// Step finishes the cursor when the rows run out, so this loop always ends with the statement
// returned and the cursor off the database's list.
void RowCursor::ReadRest() {
  std::vector<Variant> row;
  while (Step(row)) rest_.push_back(std::move(row));
}

// The statement goes back to the database's cache and the cursor off its list.
void RowCursor::Finish() {
  // Calling Finish again is harmless: the destructor calls it even after Step or ReadRest already
  // did.
  if (!stmt_) return;
  // Destroying the Stmt resets it and hands it back to the cache.
  stmt_.reset();
  std::erase(db_.cursors_, this);
}

// The whole result is read even though only the first value is used; no rows, or a row without
// columns, gives Null.
Variant Database::Scalar(std::string_view sql, const std::vector<Variant>& params) {
  ResultSet rs = Query(sql, params);
  if (rs.rows.empty() || rs.rows[0].empty()) return Variant::Null();
  return rs.rows[0][0];
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

bool Database::TableExists(std::string_view name) {
  // Views count as tables here, and the name is compared without letter case.
  Variant n = Scalar("SELECT count(*) FROM sqlite_schema WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                     {Variant(std::string(name))});
  return n.IsNumber() && n != Variant(0);
}

std::vector<std::string> Database::TableColumns(std::string_view table) {
  std::vector<std::string> cols;
  ResultSet rs = Query("SELECT name FROM pragma_table_info(?)", {Variant(std::string(table))});
  for (auto& r : rs.rows) cols.push_back(r[0].AsString());
  return cols;
}

}  // namespace xal::host
