// Every public member of every class that takes host objects, called by name through Invoke with
// a hostile host: Nothing where an object is expected, every operation raising (a run-time error,
// or an exception of the host's own), and queries with no rows. Each call must return its start
// value or raise the documented error — never crash. The members come from the type library, so a
// member added later is called here too and fails until its row says what it must do (a property
// write that only keeps its value, or a member of a class with events that only raises its event,
// needs none).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostile_host.h"
#include "runtime/dates.h"
#include "runtime/dispatch.h"
#include "runtime/events.h"
#include "runtime/trap.h"
#include "server/internal/transaction.h"

namespace xal::testing {
namespace {

// A host object of the C++ type `type` when it is one the host supplies; Nothing otherwise.
ObjectRef HostObjectFor(const std::type_info& type, Hostility h) {
  if (type == typeid(DataObject)) return MakeRef<HostileData>(h);
  if (type == typeid(XALConnect)) return MakeRef<HostileConn>(h);
  if (type == typeid(XALServer)) return MakeRef<HostileServer>(h);
  if (type == typeid(ParamList)) return MakeRef<HostileParams>(h);
  if (type == typeid(IXALCallback)) return MakeRef<HostileCallback>(h);
  if (type == typeid(XALSBEproxy)) {  // the document, whose host is its event sink
    auto doc = MakeRef<XALSBEproxy>();
    ClassOf(*doc)->ConnectGeneric(*doc, std::make_shared<HostileSink>(h));
    return doc;
  }
  return nullptr;
}

bool IsHostType(const std::type_info* type) {
  return type && HostObjectFor(*type, {Fault::kEmpty, kDbFile}) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// What each member must do
// ---------------------------------------------------------------------------------------------

enum class Policy {
  kPure,      // touches no host: the same result under every fault
  kTraps,     // traps every failure: the start value (over empty results: `empty`)
  kPasses,    // lets failures through: 91 for Nothing, the host's own error, 440 for a foreign one
  kForwards,  // raises an event: the start value unless the handler fails, whose error comes through
  kHolds,     // plain state holding the host object the class was given: Nothing without one
};

struct Row {
  const char* member;  // "Class.Member", a property with its kind: "XALSBEproxy.CellType put"
  Policy policy;
  Variant start;
  std::vector<Variant> args = {};  // the arguments that are no host objects; Missing: omitted
  Variant empty = Variant::Missing();  // over empty results, when not the start value
  // Results under particular faults (by name) that the policy does not give.
  std::vector<std::pair<std::string, Variant>> besides = {};
};

const Variant kNothing = Variant(ObjectRef());
const Variant kObject = Variant(ObjectRef(MakeRef<XALSBEproxy>()));
const Variant kHost;  // the place of a host-object argument
const Variant kOmit = Variant::Missing();
const Date kDay = DateSerial(2009, 3, 5);  // a Thursday
const Currency kNoMoney;

const std::vector<Row>& Rows() {
  using P = Policy;
  static const std::vector<Row> rows = {
      {"ServerFunctions.ServerFunctions get", P::kPure, kObject},
      {"ServerFunctions.Execute", P::kTraps, Variant(false), {Variant("ClosePeriod")}, Variant(true)},
      {"ServerFunctions.CheckCategory", P::kPasses, Variant(), {kHost, Variant("GRArticle"), Variant(1), Variant(2)},
       Variant(true)},
      {"ServerFunctions.Bin2File", P::kPure, Variant(false), {Variant(""), Variant()}},
      {"ServerFunctions.File2Bin", P::kPure, Variant(), {Variant("")}},
      // The file database counts the rows first and finds none; the SQL server needs no object of
      // the host and runs the statement.
      {"ServerFunctions.SQLDelete", P::kTraps, Variant(false), {kHost, Variant("DELETE FROM GRArticle WHERE ID > 0")},
       Variant(false), {{"Nothing answers, SQL server", Variant(true)}, {"empty results, SQL server", Variant(true)}}},
      {"ServerFunctions.CountBankBalance", P::kPasses, Variant(), {kHost, Variant(1), Variant(kDay)}, Variant(kNoMoney)},
      {"ServerFunctions.CountCashBalance", P::kPasses, Variant(), {kHost, Variant(1), Variant(kDay)}, Variant(kNoMoney)},
      {"ServerFunctions.CountStockBalance", P::kTraps, Variant(0.0), {kHost, Variant(1), Variant(2), Variant(3)}},
      {"ServerFunctions.AggrRec", P::kTraps, Variant(false), {kHost, Variant(1)}},
      {"ServerFunctions.SetTargetFigure", P::kPure, Variant("1234561"), {Variant("1234560")}},
      {"ServerFunctions.Round", P::kPure, Variant("3"), {Variant(2.5), Variant(int16_t{0})}},
      {"ServerFunctions.SQLDate", P::kPure, Variant("#3/5/2009#"), {Variant(kDay)}},
      {"ServerFunctions.CurRate", P::kPasses, Variant(), {kHost, Variant(1), Variant(kDay)}, Variant(0.0)},
      {"ServerFunctions.ConvertWithRates", P::kPure, Variant(Currency::FromDouble(10)), {Variant(10), Variant(0)}},
      {"ServerFunctions.Convert", P::kPasses, Variant(), {kHost, Variant(1), Variant(kDay), Variant(100)},
       Variant(Currency::FromDouble(100))},  // a currency that is not there converts nothing
      {"ServerFunctions.SQLDouble", P::kPure, Variant("12.5"), {Variant(12.5)}},
      {"ServerFunctions.InWhereStr", P::kPure, Variant(int16_t{3}), {Variant("a AND b"), Variant("AND")}},
      {"ServerFunctions.GetRowName", P::kPure, Variant("SDINVOICERow"), {Variant("SDInvoice")}},
      {"ServerFunctions.GetIDFieldName", P::kPure, Variant("IDSDINVOICE"), {Variant("SDInvoice")}},
      {"ServerFunctions.GetSysName", P::kPure, Variant("SALES"), {Variant("SDInvoice")}},
      {"ServerFunctions.GetBalanceDate", P::kTraps, Variant(), {kHost, Variant(kDay), Variant("VBalanceBank")}},
      // With a connection and a payment term the term is read; without a due date no penalty.
      {"ServerFunctions.ComputePenalty", P::kTraps, Variant(0.0),
       {Variant(1000.0), Variant(kDay), kOmit, Variant(0.1), Variant(5)}},
      {"ServerFunctions.ComputeWDays", P::kPure, Variant(4), {Variant(kDay), Variant(DateSerial(2009, 3, 10))}},
      {"ServerFunctions.GetEmployeeID", P::kPasses, Variant(), {}, Variant(0)},
      {"ServerFunctions.GetDXCode", P::kTraps, Variant("")},
      {"ServerFunctions.VerbalSum", P::kPure, Variant("One dollar and 00 cents"), {Variant(1), Variant("ENG"), Variant("USD")}},
      {"ServerFunctions.ArraySort", P::kPure, Variant(), {Variant()}},
      {"ServerFunctions.CountCost", P::kPasses, Variant(), {kHost, Variant(1), Variant(0), Variant(0), Variant(true)},
       Variant()},
      {"ServerFunctions.GetTableFilter", P::kTraps, Variant(""), {kHost, Variant("GRArticle"), Variant(true)}},
      {"ServerFunctions.CountCABalance", P::kTraps, Variant(false), {kHost, Variant(1)}, Variant(true)},
      {"ServerFunctions.QueryCodeToID", P::kTraps, Variant(""),
       {Variant("GRCompany.Code"), Variant("IN QUERY"), Variant("A1"), kHost, Variant("GRCompany")}},
      {"ServerFunctions.QueryIDToCode", P::kTraps, Variant(""),
       {Variant("GRCompany.Code"), Variant("IN QUERY"), Variant("1"), kHost, Variant("GRCompany")}},
      {"ServerFunctions.GetCompanyPrice", P::kPasses, Variant(), {kHost, Variant(1), Variant(2), Variant(kDay)},
       Variant(kNoMoney)},

      {"XALSBEproxy.CellType get", P::kPure, Variant(0)},
      {"XALSBEproxy.Parent get", P::kPure, kNothing},
      {"XALSBEproxy.LinkIDList get", P::kPure, Variant("")},
      {"XALSBEproxy.Text get", P::kPure, Variant("")},
      {"XALSBEproxy.Value get", P::kPure, Variant("")},
      {"XALSBEproxy.ItemArray get", P::kPure, Variant()},
      {"XALSBEproxy.DataObject get", P::kTraps, kNothing},
      {"XALSBEproxy.Values get", P::kPure, Variant(), {Variant("k")}},
      {"XALSBEproxy.CValues get", P::kPure, kObject},
      {"XALSBEproxy.ValueLists get", P::kPure, kObject, {Variant("Field")}},
      {"XALSBEproxy.CValuelists get", P::kPure, kObject},
      {"XALSBEproxy.UIObject get", P::kPure, kNothing, {Variant("x")}},
      {"XALSBEproxy.GetISDObject", P::kPure, kNothing},
      {"XALSBEproxy.ActiveCell get", P::kPure, kNothing},
      {"XALSBEproxy.Cell get", P::kPure, kNothing},
      {"XALSBEproxy.AddDataOB", P::kPure, Variant(), {Variant("DocData")}},
      {"XALSBEproxy.AddUIOB", P::kPure, Variant(), {Variant("ui"), kNothing}},
      {"XALSBEproxy.Destroy", P::kPure, Variant()},

      {"CmdStat.Doc get", P::kHolds, kObject},
      {"CmdStat.Message", P::kTraps, Variant(), {Variant("working")}},
      {"CmdStat.Execute", P::kTraps, Variant(), {Variant("Cmd"), Variant(3)}},
      {"CmdStat.Post", P::kTraps, Variant(), {Variant("Cmd")}},

  };
  return rows;
}

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

struct FaultCase { const char* name; Hostility hostility; };

const FaultCase kFaults[] = {
    {"Nothing arguments", {Fault::kNothingArgs, kDbFile}},
    {"Nothing answers, file database", {Fault::kNothingAnswers, kDbFile}},
    {"Nothing answers, SQL server", {Fault::kNothingAnswers, kDbServer}},
    {"every operation raises", {Fault::kRaise, kDbFile}},
    {"a foreign exception", {Fault::kForeign, kDbFile}},
    {"empty results, file database", {Fault::kEmpty, kDbFile}},
    {"empty results, SQL server", {Fault::kEmpty, kDbServer}},
};

std::string Returns(const Variant& v) { return "returns " + DebugString(v); }
std::string Raises(int32_t number) { return "raises " + std::to_string(number); }

std::string Expected(const Row& row, const FaultCase& f) {
  for (const auto& [fault, result] : row.besides)
    if (fault == f.name) return Returns(result);
  const Hostility h = f.hostility;
  const Variant& empty = row.empty;
  const bool failing = h.fault == Fault::kRaise || h.fault == Fault::kForeign;
  const int32_t failure = h.fault == Fault::kRaise ? kHostError : kErrAutomation;
  if (h.fault == Fault::kEmpty && !empty.IsMissing() && row.policy != Policy::kPure) return Returns(empty);
  switch (row.policy) {
    case Policy::kPure:
    case Policy::kTraps:
      return Returns(row.start);
    case Policy::kPasses:
      if (failing) return Raises(failure);
      return h.fault == Fault::kEmpty ? Returns(row.start) : Raises(kErrObjectNotSet);
    case Policy::kForwards:
      return failing ? Raises(failure) : Returns(row.start);
    case Policy::kHolds:
      return Returns(h.fault == Fault::kNothingArgs ? kNothing : row.start);
  }
  return "";
}

std::string Actual(const ObjectRef& obj, const MemberInfo& m, std::vector<Variant>& args) {
  try {
    return Returns(Invoke(obj, m.name, m.kind, args));
  } catch (...) {
    return Raises(CurrentTrappedError().number);
  }
}

// The arguments of `m`: host objects where it takes them, the row's values elsewhere.
std::vector<Variant> ArgumentsFor(const MemberInfo& m, const Row* row, Hostility h) {
  std::vector<Variant> args;
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (IsHostType(p.objectType))
      args.push_back(h.fault == Fault::kNothingArgs ? kNothing : Variant(HostObjectFor(*p.objectType, h)));
    else if (row && i < row->args.size())
      args.push_back(row->args[i]);
    else
      args.push_back(p.optional ? kOmit : p.type == VarType::Variant ? Variant() : ZeroValue(p.type));
  }
  return args;
}

// A fresh object of the class, wired to the hostile host: its events go to the hostile sink, and a
// command status object gets a hostile document.
ObjectRef Wired(const ClassInfo& cls, Hostility h) {
  ObjectRef obj = cls.Create();
  if (h.fault == Fault::kNothingArgs) return obj;
  if (cls.events()) cls.ConnectGeneric(*obj, std::make_shared<HostileSink>(h));
  // The document logic is wired as a host wires it: the proxy, the form's data object, the server.
  if (cls.name() == "DocFunc") {
    for (const auto& [property, type] : {std::pair<const char*, const std::type_info*>{"Doc", &typeid(XALSBEproxy)},
                                         {"DocData", &typeid(DataObject)}, {"XALServer", &typeid(XALServer)}}) {
      std::vector<Variant> value{Variant(HostObjectFor(*type, h))};
      Invoke(obj, property, MemberKind::PutRef, value);
    }
    std::vector<Variant> none;
    Invoke(obj, "Create", MemberKind::Method, none);
    return obj;
  }
  if (cls.name() == "CmdStat") {
    std::vector<Variant> doc{Variant(HostObjectFor(typeid(XALSBEproxy), h))};
    Invoke(obj, "Doc", MemberKind::PutRef, doc);
  }
  return obj;
}

bool TakesHostObjects(const ClassInfo& cls) {
  for (const MemberInfo& m : cls.members()) {
    if (IsHostType(m.returnsObject)) return true;
    for (const ParamInfo& p : m.params)
      if (IsHostType(p.objectType)) return true;
  }
  return false;
}

std::string KeyOf(const ClassInfo& cls, const MemberInfo& m) {
  std::string key = cls.name() + "." + m.name;
  if (m.kind != MemberKind::Method) key += std::string(" ") + MemberKindName(m.kind);
  return key;
}

TEST(HostileHost, EveryMemberReturnsItsStartValueOrRaisesTheDocumentedError) {
  std::map<std::string, const Row*> byKey;
  for (const Row& r : Rows()) byKey[r.member] = &r;
  std::set<std::string> used;
  int cases = 0;
  for (const auto& cls : TypeRegistry::Instance().classes()) {
    if (!TakesHostObjects(*cls) || !cls->creatable()) continue;
    for (const MemberInfo& m : cls->members()) {
      const std::string key = KeyOf(*cls, m);
      const auto found = byKey.find(key);
      const Row* row = found == byKey.end() ? nullptr : found->second;
      // The document logic traps every failure in its handlers: no row per member, but no call
      // may raise (a property read gives back what was set).
      const bool docLogic = cls->name() == "DocFunc";
      // Without a row of its own, a property write only keeps its value (Empty under every fault),
      // and a member of a class with events raises its event: it gives the zero value of its type
      // unless the handler fails. A member that does anything else needs a row.
      const bool untyped = m.returns == VarType::Empty || m.returns == VarType::Variant;
      const bool put = m.kind == MemberKind::Put || m.kind == MemberKind::PutRef;
      const Row forwards{key.c_str(), Policy::kForwards, untyped ? Variant() : ZeroValue(m.returns)};
      const Row keeps{key.c_str(), Policy::kPure, Variant()};
      if (!row && !docLogic) row = put ? &keeps : cls->events() ? &forwards : nullptr;
      if (!row && !docLogic) ADD_FAILURE() << key << ": no row says what this member does with a hostile host";
      used.insert(key);
      for (const FaultCase& f : kFaults) {
        SCOPED_TRACE(key + " with " + f.name);
        std::vector<Variant> args = ArgumentsFor(m, row, f.hostility);
        const std::string actual = Actual(Wired(*cls, f.hostility), m, args);  // must not crash
        ++cases;
        if (row) {
          EXPECT_EQ(actual, Expected(*row, f));
        } else if (docLogic) {
          EXPECT_EQ(actual.rfind("raises", 0), std::string::npos) << actual;
        }
      }
    }
  }
  for (const auto& [key, row] : byKey) EXPECT_TRUE(used.count(key)) << key << ": the row names no member";
  RecordProperty("cases", cases);
  std::printf("[ hostile  ] %d member x fault cases\n", cases);
}

// ---------------------------------------------------------------------------------------------
// The transaction helper the merge and the period closing share
// ---------------------------------------------------------------------------------------------

// A connection that records the transaction calls; it may offer no transactions, or fail its
// rollback.
class TransactionLog : public HostileConn {
 public:
  TransactionLog(bool offers, bool rollbackFails)
      : HostileConn(Hostility{Fault::kEmpty, kDbFile}), offers_(offers), rollbackFails_(rollbackFails) {}
  std::string log;
  bool BeginTransaction() override { return log += "Begin", offers_; }
  void CommitTransaction() override { log += " Commit"; }
  void RollbackTransaction() override {
    log += " Rollback";
    if (rollbackFails_) Raise(kHostError);
  }

 private:
  bool offers_, rollbackFails_;
};

TEST(InTransaction, CommitsKeptWorkRollsBackTheRestAndKeepsTheFirstError) {
  // body: 1: keep, 0: discard, else the error it raises
  struct Row { bool offers; int body; bool rollbackFails; const char* log; const char* outcome; } rows[] = {
      {true, 1, false, "Begin Commit", "returns Boolean True"},
      {true, 0, false, "Begin Rollback", "returns Boolean False"},
      {true, 5, false, "Begin Rollback", "raises 5"},
      {true, 5, true, "Begin Rollback", "raises 5"},  // the failed rollback does not hide the cause
      {false, 1, false, "Begin", "returns Boolean True"},  // no transactions: statements one by one
      {false, 0, false, "Begin", "returns Boolean False"},
      {false, 5, false, "Begin", "raises 5"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.log) + " / " + r.outcome);
    TransactionLog conn(r.offers, r.rollbackFails);
    std::string outcome;
    try {
      outcome = Returns(Variant(server::internal::InTransaction(conn, [&] {
        if (r.body > 1) Raise(r.body);
        return r.body == 1;
      })));
    } catch (const VbError& e) {
      outcome = Raises(e.number());
    }
    EXPECT_EQ(conn.log, r.log);
    EXPECT_EQ(outcome, r.outcome);
  }
}

}  // namespace
}  // namespace xal::testing
