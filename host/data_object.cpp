// HostDataObject: rows in memory, current row, dotted paths, pseudo-fields, write-back.
#include "host/data_object.h"

#include <sqlite3.h>

#include <mutex>

#include "host/connection.h"
#include "host/host_error.h"
#include "host/sql_translator.h"
#include "runtime/convert.h"
#include "runtime/text.h"

namespace xal::host {

namespace {

constexpr int32_t kErrItemNotFound = 3265;  // "Item not found in this collection."
constexpr int32_t kErrNoCurrentRecord = 3021;
constexpr int32_t kErrReadOnly = 3027;
constexpr int32_t kErrBadBookmark = 3159;

[[noreturn]] void NoSuchField(const std::string& name) {
  Raise(kErrItemNotFound, "Item not found in this collection: " + name);
}

// A function-local static is built on first use, so registrations made while other files' statics
// are being initialised still find a constructed map.
std::unordered_map<std::string, DataObjectFunction>& Functions() {
  static std::unordered_map<std::string, DataObjectFunction> functions;
  return functions;
}

// A value assigned to a field takes the column's type, as the original data layer converted it.
Variant Coerce(const Variant& v, ColumnKind kind) {
  // Null and Empty become Null whatever the column kind. For Integer, 3.0 is stored as the integer
  // 3, while 3.5 stays the double 3.5.
  if (v.IsNull() || v.IsEmpty()) return Variant::Null();
  switch (kind) {
    case ColumnKind::Date: return Variant(CDate(v));
    case ColumnKind::Currency: return Variant(CCur(v));
    case ColumnKind::Boolean: return Variant(CBool(v));
    case ColumnKind::Integer: {
      double d = CDbl(v);
      if (d == static_cast<double>(static_cast<int32_t>(d))) return Variant(static_cast<int32_t>(d));
      return Variant(d);
    }
    case ColumnKind::Real: return Variant(CDbl(v));
    case ColumnKind::Text: return Variant(CStr(v));
    case ColumnKind::Auto: return v;
  }
  return v;
}

}  // namespace

// Registers a named function for CallFunction under its case-folded name, so lookup ignores case;
// registering the same name again replaces the earlier function.
void RegisterDataObjectFunction(const std::string& name, DataObjectFunction fn) {
  Functions()[FoldCase(name)] = std::move(fn);
}

HostDataObject::HostDataObject(Ref<HostConnection> conn, std::string table, std::string writeTable, ResultSet rs)
    : conn_(std::move(conn)), table_(std::move(table)), writeTable_(std::move(writeTable)) {
  // Reload runs TakeShape, which also clears rows_, the cursor and the position before the rows
  // are copied in.
  Reload(std::move(rs));
}

HostDataObject::HostDataObject(Ref<HostConnection> conn, std::string table, std::string writeTable,
                               std::unique_ptr<RowCursor> cursor)
    : conn_(std::move(conn)), table_(std::move(table)), writeTable_(std::move(writeTable)) {
  // TakeShape resets cursor_, so the cursor must be stored only after it. Swapping these two lines
  // would drop the cursor and leave the object with no rows.
  ResultSet shape = cursor->Shape();
  TakeShape(shape);
  cursor_ = std::move(cursor);
}

// Moves the column names and kinds out of `rs` but leaves rs.rows for the caller. Where two
// columns fold to the same name, emplace keeps the first one's index.
void HostDataObject::TakeShape(ResultSet& rs) {
  columns_ = std::move(rs.columns);
  kinds_ = std::move(rs.kinds);
  columnIndex_.clear();
  rows_.clear();
  cursor_.reset();
  current_ = 0;
  for (size_t i = 0; i < columns_.size(); ++i) columnIndex_.emplace(FoldCase(columns_[i]), static_cast<int>(i));
}

// Appends one row from the cursor. At the end it drops the cursor, so every later call returns
// false at once and ReadAll becomes a no-op.
bool HostDataObject::ReadRow() {
  if (!cursor_) return false;
  Row r;
  if (!cursor_->Next(r.values)) {
    cursor_.reset();
    return false;
  }
  r.changed.assign(r.values.size(), false);
  r.serial = nextSerial_++;
  rows_.push_back(std::move(r));
  return true;
}

void HostDataObject::ReadAll() {
  while (ReadRow()) {
  }
}

void HostDataObject::Reload(ResultSet rs) {
  TakeShape(rs);
  rows_.reserve(rs.rows.size());
  for (auto& values : rs.rows) {
    Row r;
    r.changed.assign(values.size(), false);
    r.values = std::move(values);
    r.serial = nextSerial_++;
    rows_.push_back(std::move(r));
  }
}

int HostDataObject::ColumnIndex(const std::string& name) const {
  auto it = columnIndex_.find(FoldCase(name));
  return it == columnIndex_.end() ? -1 : it->second;
}

HostDataObject::Row& HostDataObject::CurrentRow() {
  if (IsEOF()) Raise(kErrNoCurrentRecord, "No current record.");
  return rows_[current_];
}

// ---------------------------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------------------------

Variant HostDataObject::Field(const std::string& name) {
  // Reading with no current row gives Empty rather than raising, unlike SetField. Pseudo-fields
  // ("@…") live on the row only and are never written back.
  if (name.empty()) NoSuchField(name);
  if (IsEOF()) return Variant();
  Row& row = rows_[current_];
  if (name[0] == '@') {
    auto it = row.pseudo.find(FoldCase(name));
    return it == row.pseudo.end() ? Variant() : it->second;
  }
  // A real column is tried before the dotted path, so a column whose name contains a dot shadows a
  // path of the same spelling.
  int i = ColumnIndex(name);
  if (i >= 0) return row.values[static_cast<size_t>(i)];
  if (name.find('.') != std::string::npos) return PathValue(name);
  NoSuchField(name);
}

// "Link.Link.Field": each link names the field that holds the next row's id ("ID" + link, or
// an alias from the link table); a missing id or row makes the whole path Empty.
Variant HostDataObject::PathValue(const std::string& path) {
  // Trace for "Customer.Country.Name": resolve Customer to its id field and table, and read that
  // id from this row. At i=0, fetch the Customer row and resolve Country against it to get the
  // next id. At i=1, fetch the Country row; i+2 equals 3, so the loop breaks and Name is read from
  // that row.
  std::vector<std::string> parts = Split(path, ".");
  std::string idField, table;
  if (!conn_->ResolveLink(parts[0], idField, table)) NoSuchField(path);
  Variant id = Field(idField);
  const LinkedRow* rec = nullptr;
  for (size_t i = 0;; ++i) {
    if (id.IsNull() || id.IsEmpty()) return Variant();
    int32_t n = CLng(id);
    // An id of 0 means no linked row and yields Empty, the same as Null; a link name that does not
    // resolve raises instead.
    if (n == 0) return Variant();
    rec = conn_->LinkedRecord(table, n);
    if (!rec) return Variant();
    if (i + 2 == parts.size()) break;
    if (!conn_->ResolveLink(parts[i + 1], idField, table)) NoSuchField(path);
    auto it = rec->fields.find(FoldCase(idField));
    if (it == rec->fields.end()) NoSuchField(path);
    id = it->second;
  }
  auto it = rec->fields.find(FoldCase(parts.back()));
  if (it == rec->fields.end()) NoSuchField(path);
  return it->second;
}

void HostDataObject::SetField(const std::string& name, const Variant& value) {
  if (name.empty()) NoSuchField(name);
  // Writing needs a current row, so this raises at the end of the set. Pseudo-fields keep the
  // value as given, while columns are coerced and flagged for the UPDATE that WriteRow builds.
  Row& row = CurrentRow();
  if (name[0] == '@') {
    row.pseudo[FoldCase(name)] = value;
    return;
  }
  int i = ColumnIndex(name);
  if (i < 0) NoSuchField(name);
  const size_t k = static_cast<size_t>(i);
  row.values[k] = Coerce(value, kinds_[k]);
  row.changed[k] = true;
}

// ---------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------

void HostDataObject::MoveFirst() {
  current_ = 0;
}

void HostDataObject::MoveNext() {
  // Stops at rows_.size(), the position past the last row, so repeated calls never run further.
  if (current_ < rows_.size()) ++current_;
}

// Without a current row there is nothing to mark: Empty, which GoToBookmark refuses.
Variant HostDataObject::Bookmark() { return IsEOF() ? Variant() : Variant(rows_[current_].serial); }

void HostDataObject::GoToBookmark(const Variant& bookmark) {
  // The search matches serials, not positions, so a bookmark still finds its row after other rows
  // were erased by UpdateRow or Save.
  int32_t serial = CLng(bookmark);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].serial == serial) {
      current_ = i;
      return;
    }
  Raise(kErrBadBookmark, "Not a valid bookmark.");
}

// The condition is evaluated by SQLite over each row's values, so any expression the component
// writes ("ID=5", "Code='A' AND Qty>0") means what it means in a query.
int32_t HostDataObject::FindFirst(const std::string& condition, int32_t) {
  // Every row is read first so that the search covers the whole set; it always starts at the first
  // row, not at the current one.
  ReadAll();
  // With columns ID and Code, this builds SELECT (ID=5) FROM (SELECT ?1 AS "ID", ?2 AS "Code"),
  // and with no columns it builds SELECT (cond) FROM (SELECT 1). One statement is prepared and
  // then rebound for each row.
  std::string select = "SELECT (" + conn_->Translate(condition) + ") FROM (SELECT ";
  for (size_t i = 0; i < columns_.size(); ++i) select += (i ? ", ?" : "?") + std::to_string(i + 1) + " AS " + QuoteName(columns_[i]);
  select += columns_.empty() ? "1)" : ")";
  sqlite3* db = conn_->db().handle();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    Raise(kErrSql, msg + " [" + condition + "]");
  }
  // Returns 0 when a row matched and became current, and 1 when none did, which leaves the
  // position unchanged.
  int32_t result = 1;
  for (size_t r = 0; r < rows_.size() && result != 0; ++r) {
    sqlite3_reset(stmt);
    for (size_t i = 0; i < columns_.size(); ++i) BindVariant(stmt, static_cast<int>(i + 1), rows_[r].values[i]);
    // A row matches only when the result is non-NULL and nonzero as a number. Text that converts
    // to 0 does not match, and a failed step counts as no match.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL &&
        sqlite3_column_double(stmt, 0) != 0) {
      current_ = r;
      result = 0;
    }
  }
  sqlite3_finalize(stmt);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Editing and write-back
// ---------------------------------------------------------------------------------------------

void HostDataObject::AddNew() {
  ReadAll();  // a new row comes after every row of the set
  Row r;
  // Every value starts as Null with no changed flags. The INSERT in WriteRow uses the values
  // rather than the flags, so Null columns take the table's defaults.
  r.values.assign(columns_.size(), Variant::Null());
  r.changed.assign(columns_.size(), false);
  r.isNew = true;
  r.serial = nextSerial_++;
  rows_.push_back(std::move(r));
  current_ = rows_.size() - 1;
}

void HostDataObject::Delete() {
  CurrentRow().isDeleted = true;
  // The row stays in rows_, marked, until UpdateRow or Save writes it. Undelete needs it current
  // again, for instance through a bookmark.
  MoveNext();
}

void HostDataObject::Undelete() { CurrentRow().isDeleted = false; }

bool HostDataObject::RowState(int32_t state) {
  if (IsEOF()) return false;
  const Row& r = rows_[current_];
  // Only these two states are answered; any other state reads as false.
  if (state == kRowMarkedDeleted) return r.isDeleted;
  if (state == kRowNotStored) return r.isNew;
  return false;
}

int32_t HostDataObject::ActualRowCount() {
  ReadAll();
  int32_t n = 0;
  // New rows count, while rows marked deleted do not.
  for (const auto& r : rows_) n += r.isDeleted ? 0 : 1;
  return n;
}

void HostDataObject::WriteRow(Row& row) {
  if (writeTable_.empty()) Raise(kErrReadOnly, "Cannot update. Database or object is read-only.");
  Database& db = conn_->db();
  const int id = ColumnIndex("ID");
  if (row.isDeleted) {
    // A deleted row that was never stored, or one in an object without an ID column, sends nothing
    // to the database.
    if (!row.isNew && id >= 0) db.Exec("DELETE FROM " + QuoteName(writeTable_) + " WHERE ID = ?", {row.values[size_t(id)]});
  } else if (row.isNew) {
    // The column list comes from the stored table, so object columns the table lacks are left out,
    // and so are Null values.
    std::vector<std::string> stored = db.TableColumns(writeTable_);
    std::string cols, marks;
    std::vector<Variant> params;
    for (const std::string& c : stored) {
      int i = ColumnIndex(c);
      Variant v = i >= 0 ? row.values[size_t(i)] : Variant::Null();
      // A document kind stored in the common header table is known by its DocName.
      if (TextEquals(c, "DocName") && (v.IsNull() || v == Variant("")) && !TextEquals(table_, writeTable_))
        v = Variant(table_);
      if (v.IsNull()) continue;
      cols += (cols.empty() ? "" : ", ") + QuoteName(c);
      marks += marks.empty() ? "?" : ", ?";
      params.push_back(v);
    }
    std::string sql = cols.empty() ? "INSERT INTO " + QuoteName(writeTable_) + " DEFAULT VALUES"
                                   : "INSERT INTO " + QuoteName(writeTable_) + " (" + cols + ") VALUES (" + marks + ")";
    db.Exec(sql, params);
    // An ID the caller set wins. Otherwise the id SQLite just assigned is used to read the new row
    // back.
    Variant newID = id >= 0 && !row.values[size_t(id)].IsNull() ? row.values[size_t(id)]
                                                                 : Variant(static_cast<int32_t>(db.LastInsertId()));
    // Read the stored row back so that defaults the table filled in are seen.
    ResultSet back = db.Query("SELECT * FROM " + QuoteName(writeTable_) + " WHERE ID = ?", {newID});
    if (!back.rows.empty())
      for (size_t k = 0; k < back.columns.size(); ++k) {
        int i = ColumnIndex(back.columns[k]);
        if (i >= 0) row.values[size_t(i)] = back.rows[0][k];
      }
    row.isNew = false;
  } else if (id >= 0) {
    std::string sets;
    std::vector<Variant> params;
    // Only changed columns are sent and ID is never updated, so an unchanged row issues no
    // statement at all.
    for (size_t k = 0; k < columns_.size(); ++k)
      if (row.changed[k] && static_cast<int>(k) != id) {
        sets += (sets.empty() ? "" : ", ") + QuoteName(columns_[k]) + " = ?";
        params.push_back(row.values[k]);
      }
    if (!sets.empty()) {
      params.push_back(row.values[size_t(id)]);
      db.Exec("UPDATE " + QuoteName(writeTable_) + " SET " + sets + " WHERE ID = ?", params);
    }
  }
  // Every branch clears the flags and drops the connection's linked-row cache, because cached rows
  // read through links may now be out of date.
  row.changed.assign(columns_.size(), false);
  conn_->InvalidateLinks();
}

void HostDataObject::UpdateRow(bool, bool, bool) {
  Row& row = CurrentRow();
  WriteRow(row);
  // Erasing leaves current_ on the row that followed the deleted one.
  if (row.isDeleted) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
}

void HostDataObject::Save() {
  // Reads all remaining rows first and then writes each one, unchanged rows included; an unchanged
  // stored row sends no statement. Deleted rows are removed afterwards, and the position is
  // clamped to the shorter set.
  ReadAll();
  for (auto& r : rows_) WriteRow(r);
  std::erase_if(rows_, [](const Row& r) { return r.isDeleted; });
  if (current_ > rows_.size()) current_ = rows_.size();
}

HostDataObject::Kept HostDataObject::Keep() {
  // The snapshot is taken after every row is read, and it holds values, flags and position.
  // PutBack restores it in memory only and sends nothing to the database.
  ReadAll();
  return {rows_, current_};
}

void HostDataObject::PutBack(Kept kept) {
  rows_ = std::move(kept.rows);
  current_ = kept.current;
}

// ---------------------------------------------------------------------------------------------
// Properties, named functions, record operations
// ---------------------------------------------------------------------------------------------

Variant HostDataObject::Property(int32_t number) {
  if (number == kPropTableName) return Variant(table_);
  if (number == kPropLastError) return Variant(conn_->LastError());
  // Property numbers other than these two answer Empty.
  return Variant();
}

Variant HostDataObject::CallFunction(const std::string& name, const Variant& params, int32_t flags) {
  auto it = Functions().find(FoldCase(name));
  if (it == Functions().end()) Raise(kErrNoMember, "The data object has no function " + name);
  // The registered function receives this object, so it can read and move its rows.
  return it->second(*this, params, flags);
}

Ref<XALConnect> HostDataObject::Connection() { return conn_; }

}  // namespace xal::host
