// SimulatedUser: answers the document proxy's events as a person at the form would, from its
// policy and its form; Attach adds the transcript of every event.
#include "host/simulated_user.h"

#include "host/event_transcript.h"
#include "runtime/trap.h"

#include "runtime/collection.h"
#include "runtime/convert.h"
#include "runtime/text.h"

namespace xal::host {

namespace {

// ---------------------------------------------------------------------------------------------
// The event handlers: the answers. The transcript lines come from the event list's log column
// (event_transcript.cpp), written by a sink that Attach connects after this one.
// ---------------------------------------------------------------------------------------------

class EventAnswers final : public SimulatedUser {
 public:
  // The form is held weakly, so each handler below locks it first and, once the form is gone,
  // answers as a form without data objects.
  explicit EventAnswers(std::weak_ptr<UserForm> form) : SimulatedUser(std::move(form)) {}

  // Only the button bits decide. A box with OK alone answers OK without using up a queued answer,
  // so queued answers go to question boxes only. With the queue holding 7, two question boxes
  // answer 7 and then msgBoxDefault.
  void DoMsgBox(const std::string& Prompt, int32_t Buttons, const std::string& Title, int32_t& RetVal) override {
    // An OK-only or information box has one answer: OK.
    if ((Buttons & kMbButtonsMask) == kMbOK) {
      RetVal = kAnswerOK;
    } else if (!policy_.msgBoxAnswers.empty()) {
      RetVal = policy_.msgBoxAnswers.front();
      policy_.msgBoxAnswers.pop_front();
    } else {
      RetVal = policy_.msgBoxDefault;
    }
  }
  void DoInputBox(const Ref<ParamList>& Params, int32_t Buttons, const std::string& Title, bool& RetVal) override {
    // Without a scripted inputBox or without a parameter list, the box answers inputBoxDefault and
    // leaves the list untouched.
    RetVal = policy_.inputBox && Params ? policy_.inputBox(*Params, Title) : policy_.inputBoxDefault;
  }
  void DoCheckCache(const std::string& sData, const std::string& sLink, bool& bExists) override {
    // When the form is gone, bExists keeps the value the caller passed in.
    if (auto f = form_.lock()) bExists = f->FormCache(sData, sLink, false) != nullptr;
  }
  void DoGetCache(const std::string& sData, const std::string& sLink, Ref<DataObject>& obCache) override {
    // Asking with create set means the first request for a table and link makes the cache, and
    // later requests return the same one.
    if (auto f = form_.lock()) obCache = f->FormCache(sData, sLink, true);
  }
  void DoReleaseCache(const std::string& sData, const std::string& sLink) override {
    if (auto f = form_.lock()) f->ReleaseFormCache(sData, sLink);
  }
  // A row is new until it is stored: the form's rows on a row in state 17.
  void DoOnNewRow(bool& RetVal) override {
    auto f = form_.lock();
    Ref<DataObject> rows = f ? f->FormObject("Rows") : nullptr;
    // IsEOF is tested first so RowState is never asked of a missing row. TryOr turns an error from
    // reading the rows into false, so an empty or unreadable row set reports no new row.
    RetVal = rows && TryOr([&] { return !rows->IsEOF() && rows->RowState(kRowNotStored); }, false);
  }
  void GetSettings(const std::string& sKey, const Variant& vDefault, Variant& vRetVal) override {
    // Keys are folded both when stored and when looked up, so a setting matches in any letter
    // case. A Missing default comes back as an empty Variant, not as Missing.
    auto it = policy_.settings.find(FoldCase(sKey));
    vRetVal = it != policy_.settings.end() ? it->second : (vDefault.IsMissing() ? Variant() : vDefault);
  }
  void DoAddMenuItem(const std::string& sCaption, const std::string& sFuncName, std::string& sCmdString, bool,
                     int16_t, int16_t, const std::string&) override {
    // The command string is the function name behind "@", e.g. "Print" gives "@Print".
    sCmdString = "@" + sFuncName;
  }
  void DoAddCmdTarget(const std::string& Cmd, const std::string& FuncName, bool, bool& RetVal) override {
    RetVal = true;
  }
  void DoInvokeFunc(const std::string& FuncName, Variant& RetVal) override {
    auto it = policy_.functions.find(FoldCase(FuncName));
    // A function with no scripted answer leaves RetVal as the caller passed it.
    if (it != policy_.functions.end()) RetVal = it->second;
  }
  void GetSelBookmarks(ObjectRef& SelBookmarks) override {
    // Each call builds a new collection from the policy's bookmarks, so changes the caller makes
    // to it do not reach the policy.
    auto list = MakeRef<xal::Collection>();
    for (const Variant& b : policy_.selectedBookmarks) list->items().Add(b);
    SelBookmarks = list;
  }
  void GetObject(const std::string& Name, int32_t, Ref<DataObject>& DataOB) override {
    // A name the form does not know leaves DataOB as it was instead of clearing it.
    if (auto f = form_.lock())
      if (Ref<DataObject> found = f->FormObject(Name)) DataOB = found;
  }
};

}  // namespace

std::shared_ptr<SimulatedUser> SimulatedUser::Create(std::weak_ptr<UserForm> form) {
  return std::make_shared<EventAnswers>(std::move(form));
}

void SimulatedUser::Attach(EventSource<XALSBEproxyEvents>& events, const std::shared_ptr<SimulatedUser>& user) {
  // The answers sink is connected first, so when the transcript sink runs the out-parameters
  // already hold the answers.
  events.Connect(user);
  // The transcript listens after the answers, so its lines show them.
  std::weak_ptr<SimulatedUser> weak = user;
  // The transcript captures the user weakly so it does not keep the user alive; lines raised after
  // the user is gone are dropped.
  events.Connect(std::make_shared<XALSBEproxyEventForwarder>(MakeRef<ProxyEventTranscript>([weak](std::string line) {
    if (auto alive = weak.lock()) alive->Log(std::move(line));
  })));
}

// ---------------------------------------------------------------------------------------------
// Answers and transcript
// ---------------------------------------------------------------------------------------------

void SimulatedUser::SetSettingAnswer(const std::string& key, const Variant& value) {
  policy_.settings[FoldCase(key)] = value;
}

void SimulatedUser::SetFunctionAnswer(const std::string& name, const Variant& value) {
  policy_.functions[FoldCase(name)] = value;
}

void SimulatedUser::SetInputBoxAnswer(bool confirm, const Variant& values) {
  // The pairs are copied now, so later changes to values do not change the answer.
  std::vector<std::pair<std::string, Variant>> pairs;
  if (values.IsObject()) {
    if (auto list = std::dynamic_pointer_cast<ParamList>(values.AsObject()))
      for (int32_t i = 1; i <= list->Count(); ++i) pairs.emplace_back(list->NameAt(i), list->Item(list->NameAt(i)));
  } else if (values.IsArray()) {
    const auto& items = values.AsArray().Elements();
    // The array is read as name, value, name, value; an unpaired last element is skipped, e.g.
    // five elements give two pairs.
    for (size_t i = 0; i + 1 < items.size(); i += 2) pairs.emplace_back(CStr(items[i]), items[i + 1]);
  }
  // Replaces any earlier input box answer: every later box gets the same pairs set and returns
  // confirm.
  policy_.inputBox = [confirm, pairs](ParamList& p, const std::string&) {
    for (const auto& [name, value] : pairs) p.Set(name, value);
    return confirm;
  };
}

std::string SimulatedUser::TranscriptText() const {
  std::string out;
  // The separator is chosen by whether out is empty, so lines "A" and "B" give "A; B", but an
  // empty first line gets no "; " before the next.
  for (const auto& line : transcript_) out += (out.empty() ? "" : "; ") + line;
  return out;
}

}  // namespace xal::host
