// A hostile host: every host interface implemented so that each operation fails in one chosen
// way (Nothing answers, the host's own error, a foreign exception, or empty results). The hostile
// host test runs every member against it; other tests derive a double from it that answers only
// the operations they allow, so any other call fails loudly.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "bridge/host_model.h"
#include "bridge/proxy.h"
#include "host/host_error.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/events.h"

namespace xal::testing {

enum class Fault {
  kNothingArgs,     // every host-object argument is Nothing; no event sink is connected
  kNothingAnswers,  // the host objects exist, but every object they answer is Nothing
  kRaise,           // every operation raises the host's SQL error
  kForeign,         // every operation throws an exception that is no run-time error
  kEmpty,           // every query is empty, every value Empty, settings give their default
};

struct Hostility {
  Fault fault;
  int32_t kind;  // DatabaseKind
};

constexpr int32_t kHostError = host::kErrSql;

class Hostile {
 public:
  explicit Hostile(Hostility h) : h_(h) {}

 protected:
  // Every operation starts here.
  void Touch() const {
    if (h_.fault == Fault::kRaise) Raise(kHostError, "The host failed");
    if (h_.fault == Fault::kForeign) throw std::runtime_error("the host broke");
  }
  template <class T>
  Ref<T> Answer() const {
    Touch();
    return h_.fault == Fault::kNothingAnswers ? nullptr : MakeRef<T>(h_);
  }
  Hostility h_;
};

class HostileConn;

class HostileData : public DataObject, Hostile {
 public:
  using Hostile::Hostile;
  Variant Field(const std::string&) override { return Touch(), Variant(); }
  void SetField(const std::string&, const Variant&) override { Touch(); }
  void MoveFirst() override { Touch(); }
  void MoveNext() override { Touch(); }
  bool IsEOF() override { return Touch(), true; }
  bool IsBOF() override { return Touch(), true; }
  int32_t RowCount() override { return Touch(), 0; }
  int32_t FindFirst(const std::string&, int32_t) override { return Touch(), 1; }  // not found
  void AddNew() override { Touch(); }
  void Delete() override { Touch(); }
  Variant Bookmark() override { return Touch(), Variant(); }
  void GoToBookmark(const Variant&) override { Touch(); }
  void UpdateRow(bool, bool, bool) override { Touch(); }
  bool RowState(int32_t) override { return Touch(), false; }
  Ref<DataObject> Owner() override { return Answer<HostileData>(); }
  std::string TableName() override { return Touch(), "GRArticle"; }
  Variant Property(int32_t n) override { return Touch(), n == kPropTableName ? Variant("GRArticle") : Variant(); }
  Variant CallFunction(const std::string&, const Variant&, int32_t) override { return Touch(), Variant(); }
  Variant RecordOperation(int32_t, const Variant&) override { return Touch(), Variant(); }
  Ref<XALConnect> Connection() override;
};

class HostileParams : public ParamList, Hostile {
 public:
  using Hostile::Hostile;
  Variant Item(const std::string& name) override;
  bool Exists(const std::string& name) override { return Touch(), Item(name).Type() != VarType::Empty; }
  void Set(const std::string& name, const Variant& value) override { Touch(), set_[name] = value; }
  void SetObject(const std::string& name, const ObjectRef& value) override { Set(name, Variant(value)); }
  void Add(const std::string& name, const Variant& value) override { Set(name, value); }
  void SetAttribute(const std::string&, const std::string&, const Variant&) override { Touch(); }
  Variant Attribute(const std::string&, const std::string&) override { return Touch(), Variant(); }
  std::string Key() override { return Touch(), ""; }
  int32_t Count() override { return Touch(), 0; }
  std::string NameAt(int32_t) override { return Touch(), ""; }

 private:
  std::map<std::string, Variant> set_;
};

class HostileServer : public XALServer, Hostile {
 public:
  using Hostile::Hostile;
  Ref<DataObject> OpenQuery(const std::string&, int32_t, const std::string&, const std::string&) override {
    return Answer<HostileData>();
  }
  Ref<DataObject> OpenDataObject(const std::string&) override { return Answer<HostileData>(); }
  Ref<ParamList> NewParamList() override { return Answer<HostileParams>(); }
  Ref<XALConnect> Connection() override;
  std::string Text(const std::string&, int32_t, int32_t) override { return Touch(), ""; }
  Variant Property(int32_t) override { return Touch(), Variant(); }
  Ref<ParamList> TableCatalogue() override { return Answer<HostileParams>(); }
};

class HostileConn : public XALConnect, Hostile {
 public:
  using Hostile::Hostile;
  Ref<XALServer> Server() override { return Answer<HostileServer>(); }
  int32_t DatabaseKind() override { return Touch(), h_.kind; }
  int32_t UserID() override { return Touch(), 0; }
  Ref<DataObject> UserObject() override { return Answer<HostileData>(); }
  Variant UserOption(int32_t, const std::string&, const std::string&, const Variant& d) override { return Touch(), d; }
  Variant Setting(const std::string&, const std::string&, const Variant& d) override { return Touch(), d; }
  void SetSetting(const std::string&, const std::string&, const Variant&) override { Touch(); }
  Variant Execute(const std::string&, int32_t) override { return Touch(), Variant(); }
  Variant ServerCommand(const std::string&, const Ref<ParamList>&) override { return Touch(), Variant(); }
  bool CheckRight(int32_t, const std::string&, const std::string&, int32_t, int32_t) override { return Touch(), false; }
  bool LogCheck(const std::string&, const std::string&, int32_t) override { return Touch(), false; }
  void WriteLog(const std::string&, const std::string&, int32_t, const std::string&) override { Touch(); }
  Variant Property(int32_t) override { return Touch(), Variant(); }
  bool BeginTransaction() override { return Touch(), false; }
  void CommitTransaction() override { Touch(); }
  void RollbackTransaction() override { Touch(); }
};

class HostileCallback : public IXALCallback, Hostile {
 public:
  using Hostile::Hostile;
  Variant CallBack(int32_t, const std::string&, const std::string&, const Variant&) override { return Touch(), Variant(); }
  bool Notify(int32_t, int32_t, const std::string&, const Variant&) override { return Touch(), false; }
  int32_t MsgBox(int32_t, const std::string&, int32_t, const std::string&, const std::string&, int32_t) override {
    return Touch(), 0;
  }
  bool InputBox(int32_t, Ref<ParamList>&, int32_t, const std::string&) override { return Touch(), false; }
};

// Answers no event (every answer keeps its start value), or raises in every one.
class HostileSink : public GenericSink, Hostile {
 public:
  using Hostile::Hostile;
  void OnEvent(int32_t, const std::string&, std::span<Variant>) override { Touch(); }
};

inline Ref<XALConnect> HostileData::Connection() { return Answer<HostileConn>(); }
inline Ref<XALConnect> HostileServer::Connection() { return Answer<HostileConn>(); }

// The entries the operations read from a parameter list: a merge's target, a closing's arguments.
inline Variant HostileParams::Item(const std::string& name) {
  Touch();
  if (auto it = set_.find(name); it != set_.end()) return it->second;
  if (name == "XALConnect") return Variant(ObjectRef(Answer<HostileConn>()));
  if (name == "CallBack") return Variant(ObjectRef(Answer<HostileCallback>()));
  if (name == "TargetID") return Variant(int32_t{2});
  if (name == "Delete") return Variant(true);
  if (name == "SystemName") return Variant("Store");
  if (name == "CloseDate") return Variant(DateSerial(2009, 3, 31));
  return Variant();
}

}  // namespace xal::testing
