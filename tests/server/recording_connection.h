// The one recording test double of the server tests: a connection decorator that forwards every
// host operation to a HostConnection and records what the component sends: statements run through
// Execute (with their options), queries opened through its server (with their modes), every SQL
// text in the order sent, and the settings read. Tests compare the record with what an operation
// must send; the SQLite database underneath shows what it did. DialectDbTest runs a suite over
// both SQL dialects with this recorder in front of a fresh database.
#pragma once

#include <string>
#include <vector>

#include "forwarding_host.h"
#include "sqlite_host_support.h"

namespace xal::server::testing {

struct SqlCall {
  std::string sql;
  int32_t number;  // Execute: the options; OpenQuery: the mode
  bool operator==(const SqlCall&) const = default;
};

inline void PrintTo(const SqlCall& c, std::ostream* os) { *os << "{\"" << c.sql << "\", " << c.number << "}"; }

class RecordingConnection : public ForwardingConnection {
 public:
  explicit RecordingConnection(Ref<host::HostConnection> inner) : ForwardingConnection(std::move(inner)) {}

  std::vector<SqlCall> executed;  // Execute(sql, options)
  std::vector<SqlCall> queried;   // OpenQuery(sql, mode)

  Variant Execute(const std::string& sql, int32_t options) override {
    executed.push_back({sql, options});
    sql_.push_back(sql);
    return ForwardingConnection::Execute(sql, options);
  }
  Variant Setting(const std::string& category, const std::string& name, const Variant& defaultValue) override {
    settingReads_.push_back(category + "/" + name);
    return ForwardingConnection::Setting(category, name, defaultValue);
  }

  // Every SQL text sent, in order (queries and statements).
  const std::vector<std::string>& Sql() const { return sql_; }
  // The setting reads, as "category/name", in order.
  const std::vector<std::string>& SettingReads() const { return settingReads_; }
  std::vector<int32_t> Modes() const {
    std::vector<int32_t> modes;
    for (const SqlCall& q : queried) modes.push_back(q.number);
    return modes;
  }
  void Clear() {
    executed.clear();
    queried.clear();
    sql_.clear();
    settingReads_.clear();
  }

 protected:
  class RecordingServer : public ForwardingServer {
   public:
    RecordingServer(Ref<XALServer> inner, RecordingConnection* owner) : ForwardingServer(std::move(inner), owner), rec_(owner) {}
    Ref<DataObject> OpenQuery(const std::string& sqlOrTable, int32_t mode, const std::string& filter,
                              const std::string& fields) override {
      rec_->queried.push_back({sqlOrTable, mode});
      rec_->sql_.push_back(sqlOrTable);
      return ForwardingServer::OpenQuery(sqlOrTable, mode, filter, fields);
    }

   private:
    RecordingConnection* rec_;
  };
  Ref<XALServer> MakeServer(Ref<XALServer> inner) override { return MakeRef<RecordingServer>(std::move(inner), this); }

 private:
  std::vector<std::string> sql_;
  std::vector<std::string> settingReads_;
};

}  // namespace xal::server::testing

namespace xal::server::sqllog {

using SqlLogConnection = testing::RecordingConnection;
using testing::KindName;

// A fresh database per test, of the kind the parameter names, seen through the recorder `conn`;
// `host` is the connection underneath, for setting up data without recording it.
class DialectDbTest : public testing::FreshDatabaseTest {
 protected:
  void SetUp() override {
    host = OpenFresh();
    conn = MakeRef<SqlLogConnection>(host);
  }
  void TearDown() override {
    conn.reset();
    host.reset();
    RemoveFresh();
  }

  int32_t Kind() const { return GetParam(); }
  bool ServerDialect() const { return GetParam() == 2; }
  void Exec(const std::string& sqlite) { host->db().ExecScript(sqlite); }

  Ref<host::HostConnection> host;
  Ref<SqlLogConnection> conn;
};

}  // namespace xal::server::sqllog
