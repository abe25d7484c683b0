// DocFunc on the reference host: a fresh database with a few articles, stores and companies, and
// helpers that open a document form and wire a DocFunc to it as the host does (Doc, DocData and
// XALServer set, Create called), reaching it afterwards only through late-bound calls by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "docfunc/docfunc.h"
#include "host/document_session.h"
#include "host/host_fixture.h"
#include "runtime/dispatch.h"

namespace xal::docfunc::testing {

// Field values that a table of cases can hold.
using FieldValues = std::vector<std::pair<std::string, Variant>>;

// An amount of money.
inline Variant M(double v) { return Variant(Currency::FromDouble(v)); }

class DocFuncTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    conn->db().ExecScript(
        "INSERT INTO GRArticle (ID, Code, Name) VALUES (1, 'A1', 'Apples'), (2, 'B2', 'Bolts'), (3, 'KIT', 'Kit');"
        "INSERT INTO DRStore (ID, Code, Name, IDGRCompany) VALUES (101, 'SIDE', 'Side store', 10);"
        "INSERT INTO XALUser (ID, Code, Name, IDEREmployee) VALUES (1, 'ME', 'Me', 7);");
  }

  // A document form of kind `docTable` (`id` 0: a new one) with a DocFunc wired to it and its
  // rows bound, as the form binds them.
  Ref<host::DocumentSession> Open(const std::string& docTable, int32_t id = 0) {
    session = host::DocumentSession::Open(conn, docTable, id);
    df = Wire(session->Proxy(), session->Header(), conn->Server());
    SetRowOB(session->Rows());
    return session;
  }
  static ObjectRef Wire(const Ref<XALSBEproxy>& doc, const Ref<DataObject>& data, const Ref<XALServer>& server) {
    ObjectRef obj = CreateObject("DocFunc");
    PutRef(obj, "Doc", doc);
    PutRef(obj, "DocData", data);
    PutRef(obj, "XALServer", server);
    Call(obj, "Create");
    return obj;
  }
  static void PutRef(const ObjectRef& obj, const char* name, const ObjectRef& value) {
    std::vector<Variant> args{Variant(value)};
    Invoke(obj, name, MemberKind::PutRef, args);
  }
  // A handler called by name, as a form's script calls it.
  Variant Handler(const std::string& name) { return Call(df, name); }
  const DocState& State() const { return std::static_pointer_cast<DocFunc>(df)->State(); }
  void SetOption(const std::string& section, const std::string& key, const Variant& value, int32_t user = 1) {
    conn->SetUserOption(user, section, key, value);
  }
  void SetRowOB(const Ref<DataObject>& rows) {
    std::vector<Variant> args{Variant(ObjectRef(rows))};
    Invoke(df, "SetRowOB", MemberKind::Method, args);
  }
  // Each field of `data` holds its value.
  static void ExpectFields(DataObject& data, const FieldValues& fields) {
    for (const auto& [name, value] : fields) EXPECT_EQ(data.Field(name), value) << name;
  }
  // Adds a row to the form's rows with the given fields.
  void AddRow(const FieldValues& fields) {
    session->Rows()->AddNew();
    for (const auto& [name, value] : fields) session->Rows()->SetField(name, value);
  }
  // A new document of `kind` with one row of `row`.
  void OpenWithRow(const std::string& kind, const FieldValues& row) {
    Open(kind);
    AddRow(row);
  }
  void SetHeader(const FieldValues& fields) {
    for (const auto& [name, value] : fields) session->Header()->SetField(name, value);
  }
  Variant HeaderField(const char* name) { return session->Header()->Field(name); }
  Variant RowField(const char* name) { return session->Rows()->Field(name); }
  std::string Transcript() const { return session->TranscriptText(); }
  // The rows' current row is row `i` (from 0).
  void GoToRow(int i) {
    for (session->Rows()->MoveFirst(); i > 0; --i) session->Rows()->MoveNext();
  }
  // SQL run on the database; the host reads its links afresh.
  void Sql(const std::string& script) {
    conn->db().ExecScript(script);
    conn->InvalidateLinks();
  }
  // The cell being edited on the form: bound to `expr`, its field `field` when one is given
  // (else the field the binding names).
  ObjectRef EditCell(const char* expr, const char* field = "") {
    ObjectRef cell = CreateObject("Cellinfo");
    PutProperty(cell, "Expr", Variant(expr));
    if (*field) PutProperty(cell, "xExpr", Variant(field));
    session->Proxy()->SetCell(cell);
    return cell;
  }

  Ref<host::DocumentSession> session;
  ObjectRef df;
};

// The same tests over both database kinds: the file database and the SQL server.
class DocFuncKindTest : public DocFuncTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    if (GetParam() == kDbServer) conn = host::HostConnection::Open(path(), kDbServer);
  }
};

#define XAL_BOTH_DB_KINDS(suite)                                                            \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(kDbFile, kDbServer),                  \
                           [](const ::testing::TestParamInfo<int>& i) {                      \
                             return std::string(i.param == kDbServer ? "Server" : "File"); \
                           })

}  // namespace xal::docfunc::testing
