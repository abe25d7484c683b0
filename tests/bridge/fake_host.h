// A fake host for the bridge tests: a data object that knows only its name and a parameter list
// in memory (both the hostile host's, in its quiet mode of empty answers), and an event sink that
// records a transcript of every proxy event and answers from a script of canned replies.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bridge/host_model.h"
#include "bridge/proxy.h"
#include "runtime/convert.h"
#include "server/hostile_host.h"

namespace xal::testing {

// A data object that knows only its name; every other operation answers Empty or nothing.
class FakeDataObject : public HostileData {
 public:
  explicit FakeDataObject(std::string name) : HostileData({Fault::kEmpty, kDbFile}), name(std::move(name)) {}
  std::string name;
  ObjectRef keepAlive;  // lets a test build a cycle through the host's objects

  Variant Field(const std::string& f) override { return f == "Name" ? Variant(name) : Variant(); }
  std::string TableName() override { return name; }
};

// A parameter list in memory (the hostile host's, answering what was set).
class FakeParamList : public HostileParams {
 public:
  FakeParamList() : HostileParams({Fault::kEmpty, kDbFile}) {}
};

// Records "Event(arg, …)" lines and answers the events it is told to answer.
class RecordingHost : public XALSBEproxyEvents {
 public:
  std::vector<std::string> transcript;
  std::map<std::string, Ref<DataObject>> objects;  // GetObject answers by name
  XALSBEproxy* proxy = nullptr;                     // for re-entrant calls
  bool addFromInsideGetObject = false;
  int32_t msgBoxAnswer = 6;
  Variant settingsAnswer;

  void GetObject(const std::string& Name, int32_t Mode, Ref<DataObject>& DataOB) override {
    transcript.push_back("GetObject(" + Name + "," + std::to_string(Mode) + ")");
    auto it = objects.find(Name);
    if (it == objects.end()) return;
    DataOB = it->second;
    if (addFromInsideGetObject && proxy) proxy->AddDataOB(Name, DataOB);
  }
  void DoMsgBox(const std::string& Prompt, int32_t Buttons, const std::string& Title, int32_t& RetVal) override {
    transcript.push_back("MsgBox(\"" + Prompt + "\"," + std::to_string(Buttons) + ",\"" + Title + "\")->" +
                         std::to_string(msgBoxAnswer));
    RetVal = msgBoxAnswer;
  }
  void DoStatusMsg(const std::string& Msg) override { transcript.push_back("StatusMsg(\"" + Msg + "\")"); }
  void DoCmdExecute(const std::string& Cmd, bool Posted, const Variant& Param) override {
    transcript.push_back("CmdExecute(" + Cmd + "," + (Posted ? "True" : "False") + "," + DebugString(Param) + ")");
  }
  void GetSettings(const std::string& sKey, const Variant& vDefault, Variant& vRetVal) override {
    transcript.push_back("GetSettings(" + sKey + "," + DebugString(vDefault) + ")");
    vRetVal = settingsAnswer;
  }
};

}  // namespace xal::testing
