// The document proxy: registries in any letter case, data objects asked of the host, forwarding
// with start values when nobody answers, by-ref answers through typed and generic sinks, and
// Destroy breaking the cycles between documents, proxies and data objects.
#include "bridge/proxy.h"

#include <gtest/gtest.h>

#include "bridge/cmd_stat.h"
#include "fake_host.h"
#include "runtime/dispatch.h"

namespace xal {
namespace {

using testing::FakeDataObject;
using testing::RecordingHost;

// Connects a RecordingHost as the proxy's event sink. The host also keeps a raw pointer to the
// proxy so that it can call AddDataOB from inside its GetObject handler. The struct owns both
// objects, so the pointer stays valid for the test.
struct Document {
  Ref<XALSBEproxy> proxy = MakeRef<XALSBEproxy>();
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  Document() {
    host->proxy = proxy.get();
    proxy->Events().Connect(host);
  }
};

// An unregistered name raises GetObject(name, 0) on every call. The third call registers the
// host's answer, which is why the fourth call, in another letter case, adds no event.
TEST(Proxy, DataObjectAsksTheHostUntilAnswered) {
  Document d;
  EXPECT_EQ(d.proxy->DataObject("DocData"), nullptr);
  EXPECT_EQ(d.proxy->DataObject("DocData"), nullptr);  // nothing registered: asked again
  auto header = MakeRef<FakeDataObject>("header");
  d.host->objects["DocData"] = header;
  EXPECT_EQ(d.proxy->DataObject(), header);  // no argument: "DocData"
  EXPECT_EQ(d.proxy->DataObject("docdata"), header);  // registered now: no more events
  EXPECT_EQ(d.host->transcript,
            (std::vector<std::string>{"GetObject(DocData,0)", "GetObject(DocData,0)", "GetObject(DocData,0)"}));
}

// When the host registers the object itself during GetObject, the next lookup finds it, so only
// one event is raised.
TEST(Proxy, HostRegistersFromInsideGetObject) {
  Document d;
  auto rows = MakeRef<FakeDataObject>("rows");
  d.host->objects["Rows"] = rows;
  d.host->addFromInsideGetObject = true;
  EXPECT_EQ(d.proxy->DataObject("Rows"), rows);
  EXPECT_EQ(d.proxy->DataObject("ROWS"), rows);
  EXPECT_EQ(d.host->transcript.size(), 1u);
}

// Registering the same key in another letter case replaces the earlier entry. Values keeps one key
// whatever its case.
TEST(Proxy, RegistriesIgnoreLetterCase) {
  Document d;
  Ref<DataObject> first = MakeRef<FakeDataObject>("first"), second = MakeRef<FakeDataObject>("second");
  d.proxy->AddDataOB("DocData", first);
  d.proxy->AddDataOB("DOCDATA", second);  // replaces the first
  EXPECT_EQ(d.proxy->DataObject("docdata"), second);
  EXPECT_EQ(second->Field("Name"), Variant("second"));  // OB left referring to the same object

  d.proxy->SetValues("Total", Variant(12.5));
  EXPECT_EQ(d.proxy->Values("TOTAL"), Variant(12.5));
  EXPECT_TRUE(d.proxy->Values("never").IsEmpty());
  d.proxy->SetValues("total", Variant("x"));
  EXPECT_EQ(d.proxy->CValues()->Count(), 1);  // one key in any case
  auto obj = MakeRef<FakeDataObject>("o");
  d.proxy->SetValues("Obj", Variant(obj));
  EXPECT_EQ(d.proxy->Values("obj").AsObject(), obj);  // an object comes back as itself

  auto ui = MakeRef<IXALUIObject>();
  d.proxy->AddUIOB("Grid", ui);
  EXPECT_EQ(d.proxy->UIObject("GRID"), ui);
  EXPECT_EQ(d.proxy->UIObject("none"), nullptr);
  EXPECT_TRUE(d.host->transcript.empty());  // UI objects never ask the host
}

// An empty name gives no list. Any other name creates its list on the first request and returns
// that same list on later requests in any letter case.
TEST(Proxy, ValueListsPerField) {
  XALSBEproxy p;
  EXPECT_EQ(p.ValueLists(""), nullptr);
  Ref<ValueTexts> a = p.ValueLists("IDGRCompany");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "IDGRCompany");
  EXPECT_EQ(p.ValueLists("idgrcompany"), a);
  EXPECT_EQ(p.CValuelists()->Count(), 1);
}

// The default is passed on to the host, which decides the answer. Called by name without a
// default, the host receives Missing.
TEST(Proxy, SettingsPassesTheDefaultOnAndReturnsTheAnswer) {
  Document d;
  d.host->settingsAnswer = Variant(3);
  EXPECT_EQ(d.proxy->Settings("Rows", Variant(10)), Variant(3));
  ObjectRef p = d.proxy;
  EXPECT_EQ(Call(p, "Settings", {Variant("Cols")}), Variant(3));  // Default omitted: Missing
  EXPECT_EQ(d.host->transcript, (std::vector<std::string>{"GetSettings(Rows,Long 10)", "GetSettings(Cols,Missing)"}));
}

// CmdPost reaches the host with Posted True and an Empty parameter, and CmdExecute with Posted
// False. Omitting the parameter by name gives Missing. Before SetDoc, CmdStat's Message does
// nothing; after it, Message becomes StatusMsg, and the transcript does not show its second
// argument.
TEST(Proxy, CmdPostAndCmdExecuteAndCmdStat) {
  Document d;
  d.proxy->CmdPost("@Save");
  d.proxy->CmdExecute("@Print", Variant(3));
  ObjectRef p = d.proxy;
  Call(p, "CmdExecute", {Variant("@Bare")});
  auto cs = MakeRef<CmdStat>();
  cs->Message("no doc yet", 0);  // no Doc: nothing, no error
  cs->SetDoc(d.proxy);
  cs->Message("Saved", 1);
  cs->Post("@Next");
  cs->Execute("@Go", Variant::Missing());
  EXPECT_EQ(d.host->transcript, (std::vector<std::string>{
                                    "CmdExecute(@Save,True,Empty)",
                                    "CmdExecute(@Print,False,Long 3)",
                                    "CmdExecute(@Bare,False,Missing)",
                                    "StatusMsg(\"Saved\")",
                                    "CmdExecute(@Next,True,Empty)",
                                    "CmdExecute(@Go,False,Missing)",
                                }));
}

// Value reads back as a String ("12.5"), whatever was stored.
TEST(Proxy, PlainState) {
  XALSBEproxy p;
  p.SetValue(Variant(12.5));
  EXPECT_EQ(p.Value(), Variant("12.5"));
  p.SetItemArray(Variant(1));  // no Cell: ignored
  EXPECT_TRUE(p.ItemArray().IsEmpty());
  p.SetText("t");
  p.SetLinkIDList("1,2");
  EXPECT_EQ(p.Text(), "t");
  EXPECT_EQ(p.LinkIDList(), "1,2");
}

// A generic sink that answers by-ref parameters, as a script host does.
class AnsweringSink : public GenericSink {
 public:
  std::vector<std::string> log;
  Ref<DataObject> cache;
  // The span holds the event's arguments by position. Values written into by-ref slots become what
  // the proxy member returns.
  void OnEvent(int32_t dispid, const std::string& name, std::span<Variant> args) override {
    log.push_back(std::to_string(dispid) + " " + name);
    if (name == "DoMsgBox") args[3] = Variant(7);
    if (name == "DoGetCache") args[2] = Variant(cache);
    if (name == "DoReloadLayout") args[2] = Variant(true);
    if (name == "DoAddMenuItem") args[2] = Variant("cmd42");
    // Copies the default in args[1] into the answer slot args[2], which is why Settings("k", 10)
    // returns 10.
    if (name == "GetSettings") args[2] = args[1];  // echo the default
  }
};

// Each call raises one event, and the log records it as dispid and name. For example, MsgBox
// raises 7 DoMsgBox, and the sink's 7 becomes its result.
TEST(Proxy, EveryMemberByNameWithGenericSink) {
  ObjectRef p = CreateObject("XALSBEproxy");
  auto sink = std::make_shared<AnsweringSink>();
  sink->cache = MakeRef<FakeDataObject>("cache");
  ClassOf(*p)->ConnectGeneric(*p, sink);
  EXPECT_EQ(Call(p, "MsgBox", {Variant("Sure?"), Variant(4)}), Variant(7));
  // CachedRows returns the data object that the sink put into DoGetCache's by-ref slot.
  EXPECT_EQ(Call(p, "CachedRows", {Variant("Rows"), Variant("Next")}), Variant(ObjectRef(sink->cache)));
  EXPECT_EQ(Call(p, "ReloadLayout", {Variant(1)}), Variant(true));
  EXPECT_EQ(Call(p, "AddMenuItem", {Variant("Cap"), Variant("Fn")}), Variant("cmd42"));
  EXPECT_EQ(Call(p, "Settings", {Variant("k"), Variant(10)}), Variant(10));
  PutProperty(p, "Value", Variant(3));
  // Written as Long 3 and read back as String "3", under a lower-case member name.
  EXPECT_EQ(GetProperty(p, "value"), Variant("3"));
  std::vector<Variant> args{Variant("Key"), Variant(5)};
  Invoke(p, "Values", MemberKind::Put, args);
  EXPECT_EQ(GetProperty(p, "Values", {Variant("KEY")}), Variant(5));
  EXPECT_EQ(sink->log, (std::vector<std::string>{"7 DoMsgBox", "10 DoGetCache", "23 DoReloadLayout",
                                                  "14 DoAddMenuItem", "13 GetSettings"}));
  // The event table keeps the interface's order: ids 1..25, then 27, 26, 28.
  const EventInterfaceInfo* ev = ClassOf(*p)->events();
  // Checks 28 events: positions 0 to 23 must hold ids 1 to 24, and the last four must hold 25, 27,
  // 26, 28.
  ASSERT_EQ(ev->members.size(), 28u);
  std::vector<int32_t> ids;
  for (const auto& m : ev->members) ids.push_back(m.dispid);
  EXPECT_EQ(std::vector<int32_t>(ids.end() - 4, ids.end()), (std::vector<int32_t>{25, 27, 26, 28}));
  for (int i = 0; i < 24; ++i) EXPECT_EQ(ids[i], i + 1);
}

// Builds two cycles: data object → document → data object, and document → child → document
// (through Values and SetParent). The weak pointers observe the objects without owning them. All
// three must expire once the scope ends and both Destroy calls have run.
TEST(Proxy, DestroyBreaksCycles) {
  std::weak_ptr<XALSBEproxy> watchDoc, watchChild;
  std::weak_ptr<DataObject> watchData;
  {
    auto doc = MakeRef<XALSBEproxy>();
    auto child = MakeRef<XALSBEproxy>();
    auto data = MakeRef<FakeDataObject>("DocData");
    data->keepAlive = doc;  // data object -> document
    Ref<DataObject> asData = data;
    doc->AddDataOB("DocData", asData);  // document -> data object
    child->SetParent(doc);
    doc->SetValues("Child", Variant(child));  // document -> child -> document
    auto host = std::make_shared<RecordingHost>();
    doc->Events().Connect(host);
    watchDoc = doc;
    watchChild = child;
    watchData = data;
    child->Destroy();
    doc->Destroy();
  }
  EXPECT_TRUE(watchDoc.expired());
  EXPECT_TRUE(watchChild.expired());
  EXPECT_TRUE(watchData.expired());
}

// After Destroy, every lookup gives its start value without error. MsgBox answers 0 instead of the
// host's 6 because the sink connection was released.
TEST(Proxy, UsableWithoutErrorsAfterDestroy) {
  Document d;
  d.proxy->Destroy();
  EXPECT_EQ(d.proxy->DataObject(), nullptr);
  EXPECT_TRUE(d.proxy->Values("x").IsEmpty());
  d.proxy->SetValues("x", Variant(1));
  EXPECT_EQ(d.proxy->UIObject("x"), nullptr);
  EXPECT_EQ(d.proxy->MsgBox("gone", 0, ""), 0);  // sinks were released too
}

}  // namespace
}  // namespace xal
