// The ServerFunctions facade as scripts reach it, by name through the type library: its member
// table, omitted optional arguments taking their defaults, by-reference arguments written back,
// and Execute, which clears the callback it installs and never fails.
#include "server/server_functions.h"

#include <gtest/gtest.h>

#include "bridge/callback_proxy.h"
#include "host/param_list.h"
#include "recording_connection.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"
#include "server/ca_balance.h"
#include "server/currency.h"
#include "server/module_state.h"
#include "sqlite_host_support.h"

namespace xal {
namespace {

using server::testing::RecordingConnection;

// A member as one line: name, kind when not a method, and each parameter with "?" when optional,
// "=default" when it has one and "&" when passed by reference.
std::string Signature(const MemberInfo& m) {
  // Builds the line from the member's name, then the kind tag, then the parameters joined by ", ";
  // for example a method with a by-reference pInVal and an optional by-reference pPos with no
  // default comes out as "Round(pInVal&, pPos?&)".
  std::string s = m.name;
  // Only non-method members get a bracketed kind, so the property getter reads "ServerFunctions
  // [get]()" while methods carry no tag.
  if (m.kind != MemberKind::Method) s += std::string(" [") + MemberKindName(m.kind) + "]";
  s += "(";
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (i) s += ", ";
    s += p.name;
    // "?" marks only an optional parameter without a default; one with a default shows "=value"
    // instead, so pStart prints as "pStart=1", never "pStart?=1".
    if (p.optional && p.defaultValue.IsMissing()) s += "?";
    // CStr of the default is appended as is, so an empty-string default leaves a bare "=" as in
    // "pOtherDollar=".
    if (!p.defaultValue.IsMissing()) s += "=" + CStr(p.defaultValue);
    if (p.byRef) s += "&";
  }
  return s + ")";
}

// The type library entry is looked up by name as scripts reach it, and its members are compared
// position by position, so a reordering fails as surely as a changed signature.
TEST(ServerFunctionsTypeLib, MembersInInterfaceOrder) {
  const ClassInfo* info = TypeRegistry::Instance().ByName("ServerFunctions");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->creatable());
  const char* expected[] = {
      "ServerFunctions [get]()",
      "Execute(pName, pParams&)",
      "CheckCategory(pXALConnect&, pTableName, pID, pCatID)",
      "Bin2File(pFileName, pBinData&)",
      "File2Bin(pFileName)",
      "SQLDelete(pXALConnect&, pSQLString, pOptions?)",
      "CountBankBalance(pXALConnect, pIDGRBankAccount, pDocDate)",
      "CountCashBalance(pXALConnect, pIDVRCashDesk, pDocDate)",
      "CountStockBalance(pXALConnect, pIDGRArticle, pIDDRStore=0, pIDDDStoreDRow=0, pCountPreReservations=False, "
      "pCountSets=False)",
      "AggrRec(pObj&, pObjID, pParams&)",
      "SetTargetFigure(pSourceString&)",
      "Round(pInVal&, pPos?&)",
      "SQLDate(pInDate, pWithTime?)",
      "CurRate(pXALConnect, pCurID, pRateDate?)",
      "ConvertWithRates(pAmount, pRate1, pRate2?, pRefAmount?, pIsTriangulation?)",
      "Convert(pXALConnect, pCurID, pConvDate, pAmount, pRefAmount?&)",
      "SQLDouble(pNum)",
      "InWhereStr(pString1, pString2, pStart=1)",
      "GetRowName(pDocName)",
      "GetIDFieldName(pDocName)",
      "GetSysName(pDocName)",
      "GetBalanceDate(pXALConnect&, pDocDate, pBalanceName)",
      "ComputePenalty(pAmount, pPDate, pPromptDate?, pPenaltyPercent?, pIDGDPrompDate?, pXALConnect?&)",
      "ComputeWDays(pDate1, pDate2)",
      "GetEmployeeID(pXALConnect&)",
      "GetDXCode(pObj&)",
      "VerbalSum(pToConvert, pConvLang, pCurCode, pUpperCase=True, pOtherDollar=, pOtherCent=)",
      "ArraySort(pArray&)",
      "CountCost(pXALConnect, pIDGRArticle, pIDDRStore, pIDDoc=0, pResetOptions=False, pArticleType=X)",
      "GetTableFilter(XALConnect&, XALType&, IDListOnly?&, Alias?&, SubSelect?&)",
      "CountCABalance(XALConnect, IDCRCapitalAssets, IDCADocRow=0, DocDate?, BasicCost?&, BasicCostRef?&, "
      "DepreciatedCost?&, DepreciatedCostRef?&, DepreciationRate?&, DepreciationAmount?&, DepreciationAmountRef?&, "
      "Quantity?&, IDCALastRegRow?&)",
      "QueryCodeToID(pField, pCondition, pArgument, pSourceTableOB, pQueryLinkTable)",
      "QueryIDToCode(pField, pCondition, pArgument, pSourceTableOB, pQueryLinkTable)",
      "GetCompanyPrice(pXALConnect, pIDGRArticle, pIDGRCompany, pDate?)",
  };
  // Stops before the loop when the counts differ, so members()[i] is never read past the end of
  // the member table.
  ASSERT_EQ(info->members().size(), std::size(expected));
  // The streamed i + 1 reports the failing member's position counted from one.
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Signature(info->members()[i]), expected[i]) << i + 1;
}

class ServerFunctionsTest : public server::testing::SqliteHostTest {
 protected:
  // The facade is created by name through the registry, as a script would, and the recorder wraps
  // the fixture's connection so calls passed Conn() reach the SQLite host through it.
  void SetUp() override {
    SqliteHostTest::SetUp();
    sf = CreateObject("ServerFunctions");
    recorder = MakeRef<RecordingConnection>(conn);
  }
  // Invoke gets a span over the caller's vector, so by-reference arguments the member writes land
  // back in args; this is why args is not const.
  Variant Call(const char* member, std::vector<Variant>& args) {
    return Invoke(sf, member, MemberKind::Method, std::span<Variant>(args));
  }
  // Hands members the recording connection wrapped as an object variant, the form a script passes.
  Variant Conn() const { return Variant(ObjectRef(recorder)); }

  ObjectRef sf;
  Ref<RecordingConnection> recorder;
};

TEST_P(ServerFunctionsTest, ServerFunctionsPropertyIsTheObjectItself) {
  EXPECT_EQ(GetProperty(sf, "ServerFunctions").AsObject(), sf);
}

TEST_P(ServerFunctionsTest, UtilitiesByName) {
  struct Row { const char* member; std::vector<Variant> args; Variant expected; } rows[] = {
      {"Round", {Variant(2.5)}, Variant("3")},                                     // pPos omitted: 0
      {"Round", {Variant(1234.5), Variant(int16_t{-2})}, Variant("1200")},
      {"SQLDate", {Variant(Date(39877.5)), Variant(true)}, Variant("#3/5/2009 12:0:0#")},
      {"InWhereStr", {Variant("a AND b AND c"), Variant("AND"), Variant(int32_t{4})}, Variant(int16_t{9})},
      {"SetTargetFigure", {Variant("1234560")}, Variant("1234561")},
  };
  // Each row is dispatched by name through Invoke; the InWhereStr row starts at position 4, past
  // the first "AND" at 3, so the next match in "a AND b AND c" is at 9.
  for (Row& r : rows) {
    SCOPED_TRACE(r.member);
    // A copy taken before the call lets the next check show that by-reference parameters such as
    // Round's pInVal are not altered by these members.
    const std::vector<Variant> before = r.args;
    EXPECT_EQ(Call(r.member, r.args), r.expected);
    EXPECT_EQ(r.args, before);  // by-reference arguments come back as they went in
  }
}

TEST_P(ServerFunctionsTest, ArraySortSortsTheCallersArray) {
  // The elements come back as a, b, C; a byte order would put "C" first, so the sort ignores case.
  std::vector<Variant> args{Variant(SafeArray::Vector({Variant("b"), Variant("a"), Variant("C")}))};
  EXPECT_TRUE(Call("ArraySort", args).IsEmpty());
  EXPECT_EQ(args[0], Variant(SafeArray::Vector({Variant("a"), Variant("b"), Variant("C")})));
}

TEST_P(ServerFunctionsTest, ByReferenceOutputsAreWrittenBack) {
  // Convert: a currency without a row converts to the amount itself, also in pRefAmount.
  std::vector<Variant> conv{Conn(), Variant(int32_t{99}), Variant(Date(39877)), Variant(Currency::FromInt(40)),
                            Variant(Currency::FromInt(0))};
  // The direct call fills ref, giving the value the dispatched call must write back into conv[4].
  Currency ref;
  const Currency direct = server::Convert(recorder, 99, Date(39877), Currency::FromInt(40), ref);
  EXPECT_EQ(Call("Convert", conv), Variant(direct));
  EXPECT_EQ(conv[4], Variant(ref));
  // Currency 99 has no row, so both the result and the written-back reference amount equal the
  // input 40.
  EXPECT_EQ(conv[4], Variant(Currency::FromInt(40)));

  // CountCABalance: every output comes back as the operation computed it.
  conn->db().Exec(
      "INSERT INTO CADocRow (ID, IDCRCapitalAssets, DocName, DocDate, BasicCost, BasicCostRef, DepreciationRate, "
      "Quantity) VALUES (1, 7, 'CDReceipts', 40101, 12000, 6000, 20, 1)");
  // The direct CountCABalance on the same row gives the expected outputs for the dispatched call.
  server::CABalance b;
  const bool ok = server::CountCABalance(recorder, 7, 0, Date(40283), b);
  const Variant zero(Currency{});
  // The output slots start with zeros of the types the operation writes (Currency amounts, doubles
  // for the rate and quantity, a 32-bit ID) so written-back values compare equal by type as well
  // as value.
  std::vector<Variant> ca{Conn(), Variant(int32_t{7}), Variant(int32_t{0}), Variant(Date(40283)),
                          zero, zero, zero, zero, Variant(0.0), zero, zero, Variant(0.0), Variant(int32_t{0})};
  const Variant got = Call("CountCABalance", ca);
  EXPECT_EQ(got, Variant(ok));
  // Arguments from index 4 on are the nine outputs, in declared order after the four inputs.
  EXPECT_EQ(std::vector<Variant>(ca.begin() + 4, ca.end()),
            (std::vector<Variant>{Variant(b.basicCost), Variant(b.basicCostRef), Variant(b.depreciatedCost),
                                  Variant(b.depreciatedCostRef), Variant(b.depreciationRate),
                                  Variant(b.depreciationAmount), Variant(b.depreciationAmountRef),
                                  Variant(b.quantity), Variant(b.idCALastRegRow)}));
  // Guards against both sides being all zero, which would let the comparison pass without a
  // balance being computed.
  EXPECT_NE(b.basicCost, Currency());  // the comparison above saw a real balance
}

// ---- Execute ------------------------------------------------------------------------------------

Ref<ParamList> ListWith(const char* name, const Variant& value) {
  // A host parameter list holding just the one named entry, enough for Execute to pick it up.
  auto list = MakeRef<host::HostParamList>();
  list->Set(name, value);
  return list;
}

TEST_P(ServerFunctionsTest, ExecuteClearsTheCallbackAndNeverFails) {
  const Variant callback(ObjectRef(MakeRef<XALCBProxy>()));
  // callbackBefore: a callback left over from elsewhere on this thread
  struct Row { const char* name; Ref<ParamList> params; bool callbackBefore; Variant expected; } rows[] = {
      {"closeperiod", ListWith("CallBack", callback), false, Variant(false)},  // any case; not closed
      {"ClosePeriod", ListWith("XALConnect", Conn()), true, Variant(false)},
      {"ClosePeriod", ListWith("CallBack", Variant("no object")), false, Variant(false)},  // skipped
      {"ClosePeriod", nullptr, false, Variant(false)},                       // no list at all
      {"Other", ListWith("CallBack", callback), false, Variant()},           // unknown: nothing runs
      {"Other", nullptr, true, Variant()},
      {"", ListWith("CallBack", callback), false, Variant()},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A leftover callback is planted first so the check below shows Execute clears a callback it
    // did not install itself.
    if (r.callbackBefore) server::CurrentCallback() = MakeRef<XALCBProxy>();
    // A missing list is passed as Nothing, as a script passes no object.
    std::vector<Variant> args{Variant(r.name), r.params ? Variant(ObjectRef(r.params)) : Variant::Nothing()};
    const Variant got = Call("Execute", args);
    EXPECT_EQ(got, r.expected);
    // Checked after every row, whether the name was known, the list was empty or the callback
    // entry was not an object.
    EXPECT_EQ(server::CurrentCallback(), nullptr);
  }
}

// Each test runs once per database kind, 1 and 2, named by KindName.
INSTANTIATE_TEST_SUITE_P(, ServerFunctionsTest, ::testing::Values(1, 2), server::testing::KindName);

}  // namespace
}  // namespace xal
