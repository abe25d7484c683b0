// Stock reservations and lots on the reference host, over the file database and the server
// dialect alike: the reservation list and its filter, first-in-first-out allocation, "Add lots"
// under the server lock, and the lot check before saving when two users allocated the same free
// quantity.
#include "docfunc/docfunc_fixture.h"
#include "docfunc/values.h"
#include "layout/cell_info.h"

namespace xal::docfunc::testing {
namespace {

using Lots = std::vector<std::pair<int32_t, double>>;  // reservation, quantity

class Reservations : public DocFuncTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    // Lots 501 (3) and 502 (5) of A1 in MAIN, 503 (4) of B2 in SIDE, each received by a stored
    // receipt; 504 (7) of A1 only pre-reserved in MAIN; KIT is kept without lots.
    conn->db().ExecScript(
        "UPDATE GRArticle SET QuantityType = 'P' WHERE ID IN (1, 2);"
        "INSERT INTO DRStockReserve (ID, IDGRArticle, Quantity, SerialNo) VALUES"
        " (501, 1, 3, 'L1'), (502, 1, 5, 'L2'), (503, 2, 4, 'L3'), (504, 1, 7, 'L4');"
        "INSERT INTO GDocument (ID, DocName, RefType, DocDate) VALUES (900, 'PDReceiptD', 'PDReceiptD', 39800),"
        " (901, 'PDReceiptD', 'PDReceiptD', 39801);"
        "INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDReceiverStore, Quantity, BaseQuantity, DealState, ArticleType)"
        " VALUES (9001, 900, 1, 100, 3, 3, '', 'G'), (9002, 900, 1, 100, 5, 5, '', 'G'), (9003, 900, 2, 101, 4, 4, '', 'G'),"
        "        (9004, 901, 1, 100, 7, 7, 'P', 'G');"
        "INSERT INTO DRStockReserveRel (IDDRStockReserve, IDDDStoreDRow, Quantity) VALUES"
        " (501, 9001, 3), (502, 9002, 5), (503, 9003, 4), (504, 9004, 7);");
    SetOption("DRStore", "FillDRStockReserveFifo", Variant(-1));
    if (GetParam() == 2) conn = host::HostConnection::Open(path(), 2);
  }

  // A new consignment on `c` with a DocFunc wired to it.
  std::pair<Ref<host::DocumentSession>, ObjectRef> NewConsignment(const Ref<host::HostConnection>& c) {
    auto s = host::DocumentSession::Open(c, "SDConsignmD");
    ObjectRef f = Wire(s->Proxy(), s->Header(), c->Server());
    std::vector<Variant> args{Variant(ObjectRef(s->Rows()))};
    Invoke(f, "SetRowOB", MemberKind::Method, args);
    s->Header()->SetField("DocDate", Variant(Date(39900)));
    return {s, f};
  }
  // A row of `article` from `store` whose quantity the user enters (W, then V).
  static void EnterRow(host::DocumentSession& s, const ObjectRef& f, int32_t article, int32_t store, double q) {
    Ref<DataObject> rows = s.Rows();
    rows->AddNew();
    rows->SetField("IDGRArticle", Variant(article));
    rows->SetField("IDSenderStore", Variant(store));
    Call(f, "WQuantity");
    rows->SetField("Quantity", Variant(q));
    Call(f, "VQuantity");
  }
  // The live lot sub-rows of the current row.
  static Lots LotsOf(host::DocumentSession& s) {
    Lots lots;
    Ref<host::HostDataObject> sub = s.CachedRows("DDStoreDRow", "DRStockReserveRel", false);
    if (!sub) return lots;
    for (sub->MoveFirst(); !sub->IsEOF(); sub->MoveNext())
      if (!sub->RowState(kRowMarkedDeleted))
        lots.emplace_back(LongOf(sub->Field("IDDRStockReserve")), DoubleOf(sub->Field("Quantity")));
    return lots;
  }
  double Free(int32_t reservation, int32_t store) {
    return CDbl(conn->db().Scalar("SELECT Quantity + RQuantity FROM DCurDRStockReserve WHERE IDDRStockReserve = ? "
                                  "AND IDDRStore = ?", {Variant(reservation), Variant(store)}));
  }
  // The lookup filter CrDRStockReserve leaves on the current cell.
  std::string Filter() { return CStr(GetProperty(session->Proxy()->Cell(), "LinkFilter")); }
  Ref<ParamList> LockParams(XALConnect& c) {
    Ref<ParamList> p = c.Server()->NewParamList();
    p->Set("XALType", Variant("SDConsignmD"));
    p->Set("LockType", Variant(int32_t{1}));
    return p;
  }
};

TEST_P(Reservations, FirstInFirstOutAcrossRows) {
  auto [s, f] = NewConsignment(conn);
  EnterRow(*s, f, 1, 100, 6);
  EXPECT_EQ(LotsOf(*s), (Lots{{501, 3}, {502, 3}}));  // the lower number first, then the next
  EXPECT_EQ(DoubleOf(s->Rows()->Field("Quantity")), 6);
  EnterRow(*s, f, 1, 100, 4);  // continues where the first row ends: 2 left in L2
  EXPECT_EQ(LotsOf(*s), (Lots{{502, 2}}));
  EXPECT_EQ(DoubleOf(s->Rows()->Field("Quantity")), 2);  // what the lots could cover
  EXPECT_TRUE(CBool(Call(f, "VDocRow")));
  EnterRow(*s, f, 2, 101, 3);
  EXPECT_EQ(LotsOf(*s), (Lots{{503, 3}}));
  s->Rows()->MoveFirst();
  s->Rows()->SetField("Quantity", Variant(5.0));  // re-entered: allocated afresh, the old lots deleted
  Call(f, "VQuantity");
  EXPECT_EQ(LotsOf(*s), (Lots{{501, 3}, {502, 2}}));  // L2 less what the second row holds
  s->Save();
  EXPECT_EQ(Free(501, 100), 0);
  EXPECT_EQ(Free(502, 100), 1);
  EXPECT_EQ(Free(503, 101), 1);
  EXPECT_EQ(CDbl(conn->db().Scalar("SELECT total(Quantity) FROM DCurDRStockReserve")),
            CDbl(conn->db().Scalar("SELECT total(Quantity) FROM vCurDRStockReserve")));
}

TEST_P(Reservations, ListAndFilter) {
  SetOption("DRStore", "StockReservePreReservation", Variant(GetParam() == 2 ? -1 : 0));
  Open("SDConsignmD");
  session->Proxy()->SetCell(CreateObject("Cellinfo"));
  struct Case {
    int32_t article, store;
    bool result;
    std::string filter;
  } cases[] = {
      {1, 100, true, GetParam() == 2 ? "ID In (501,502,504)" : "ID In (501,502)"},  // pre-reserved L4 counts on the server only
      {2, 100, true, "1 = 0"},                                   // nothing of B2 in MAIN
      {1, 0, false, "1 = 0"},                                    // no store: text 81, filter unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.article) + "/" + std::to_string(c.store));
    session->ClearTranscript();
    AddRow({{"IDGRArticle", Variant(c.article)}, {"IDSenderStore", Variant(c.store)}});
    EXPECT_EQ(CBool(Handler("CrDRStockReserve")), c.result);
    EXPECT_EQ(Filter(), c.filter);
    if (c.store == 0) {
      EXPECT_NE(session->TranscriptText().find("Warehouse needed for lot selection"), std::string::npos);
    }
  }
  session->Proxy()->SetValues("NoDRStockReserveFilter", Variant(true));
  AddRow({{"IDGRArticle", Variant(1)}, {"IDSenderStore", Variant(100)}});
  EXPECT_TRUE(CBool(Handler("CrDRStockReserve")));
  EXPECT_EQ(Filter(), "IDGRArticle = 1");  // every reservation of the article, once
  EXPECT_TRUE(CBool(Handler("CrDRStockReserve")));
  EXPECT_EQ(Filter().substr(0, 6), "ID In ");
}

TEST_P(Reservations, AddLotsThenSave) {
  Open("SDConsignmD");
  SetOption("DRStore", "FillDRStockReserveFifo", Variant(0));
  AddRow({{"IDGRArticle", Variant(1)}, {"IDSenderStore", Variant(100)}, {"BaseQuantity", Variant(4.0)}});
  AddRow({{"IDGRArticle", Variant(2)}, {"IDSenderStore", Variant(101)}, {"BaseQuantity", Variant(3.0)}});
  AddRow({{"IDGRArticle", Variant(1)}, {"IDSenderStore", Variant(100)}, {"BaseQuantity", Variant(2.0)}});
  AddRow({{"IDGRArticle", Variant(3)}, {"IDSenderStore", Variant(100)}, {"BaseQuantity", Variant(1.0)}});  // no lots
  session->ClearTranscript();
  EXPECT_TRUE(CBool(Handler("Save_DRStockReserve")));
  EXPECT_NE(session->TranscriptText().find("CmdPost(\"cmdDataSave\")"), std::string::npos) << session->TranscriptText();
  const Lots expected[] = {{{501, 3}, {502, 1}}, {{503, 3}}, {{502, 2}}, {}};
  Ref<DataObject> rows = session->Rows();
  rows->MoveFirst();
  for (const Lots& lots : expected) {
    EXPECT_EQ(LotsOf(*session), lots);
    rows->MoveNext();
  }
  session->Save();
  EXPECT_EQ(Free(501, 100), 0);
  EXPECT_EQ(Free(502, 100), 2);
  EXPECT_EQ(Free(503, 101), 1);
  // The lock was released: another connection takes it at once.
  auto other = host::HostConnection::Open(path(), GetParam());
  EXPECT_TRUE(CBool(other->ServerCommand("Lock", LockParams(*other))));
}

TEST_P(Reservations, AddLotsRefusals) {
  auto other = host::HostConnection::Open(path(), GetParam());
  Open("SDConsignmD");
  AddRow({{"IDGRArticle", Variant(1)}, {"IDSenderStore", Variant(100)}, {"BaseQuantity", Variant(2.0)}});
  ASSERT_TRUE(CBool(other->ServerCommand("Lock", LockParams(*other))));
  session->ClearTranscript();
  EXPECT_FALSE(CBool(Handler("Save_DRStockReserve")));
  EXPECT_NE(session->TranscriptText().find("Lots are currently added by another user"), std::string::npos);
  EXPECT_EQ(LotsOf(*session), Lots{});  // nothing changed
  other->ServerCommand("UnLock", LockParams(*other));
  EXPECT_TRUE(CBool(Handler("Save_DRStockReserve")));
  EXPECT_EQ(LotsOf(*session), (Lots{{501, 2}}));
  // A stored document that returns something to a lot gets no new lots.
  const int32_t id = session->Save();
  conn->db().Exec("UPDATE DRStockReserveRel SET Quantity = -1 WHERE IDDDStoreDRow IN (SELECT ID FROM DDStoreDRow WHERE IDDoc = ?)",
                  {Variant(id)});
  Call(df, "Destroy");
  Open("SDConsignmD", id);
  session->ClearTranscript();
  EXPECT_FALSE(CBool(Handler("Save_DRStockReserve")));
  EXPECT_NE(session->TranscriptText().find("Lots with negative quantity exist"), std::string::npos);
}

TEST_P(Reservations, TwoUsersTakeTheSameLot) {
  SetOption("SDConsignmD", "CheckLotReserve", Variant(-1));
  auto other = host::HostConnection::Open(path(), GetParam());
  auto [a, fa] = NewConsignment(conn);
  auto [b, fb] = NewConsignment(other);
  EnterRow(*a, fa, 1, 100, 3);
  EnterRow(*b, fb, 1, 100, 3);  // each reads 3 free in L1 and takes it
  EXPECT_EQ(LotsOf(*a), (Lots{{501, 3}}));
  EXPECT_EQ(LotsOf(*b), (Lots{{501, 3}}));
  EXPECT_TRUE(CBool(Call(fa, "Doc_Valid")));
  a->Save();
  b->ClearTranscript();
  EXPECT_FALSE(CBool(Call(fb, "Doc_Valid")));  // the document logic sees it now: text 63
  EXPECT_NE(b->TranscriptText().find("lot 'L1' in warehouse 'MAIN'"), std::string::npos) << b->TranscriptText();
  EXPECT_THROW(b->Save(), VbError);  // and the host refuses it (the host's tests follow it further)
  EXPECT_EQ(Free(501, 100), 0);
  // A negative lot row is refused by the check before saving: text 67.
  Ref<host::HostDataObject> sub = a->CachedRows("DDStoreDRow", "DRStockReserveRel", false);
  ASSERT_TRUE(sub);
  sub->MoveFirst();
  sub->SetField("Quantity", Variant(-1.0));
  a->ClearTranscript();
  EXPECT_FALSE(CBool(Call(fa, "Doc_Valid")));
  EXPECT_NE(a->TranscriptText().find("Lot quantity cannot be negative"), std::string::npos);
}

// The reservation sub-form of a row: filled from the list when it opens empty, and a chosen
// reservation's free quantity for the sub-row.
TEST_P(Reservations, SubFormFilledFromTheList) {
  SetOption("DRStore", "FillDRStockReserveRows", Variant(-1));
  Open("SDConsignmD");
  AddRow({{"IDGRArticle", Variant(1)}, {"IDSenderStore", Variant(100)}});
  Ref<DataObject> sub = session->CachedRows("DDStoreDRow", "DRStockReserveRel", true);
  auto proxy = MakeRef<XALSBEproxy>();
  proxy->SetParent(session->Proxy());
  proxy->SetCell(CreateObject("Cellinfo"));
  ObjectRef form = Wire(proxy, sub, conn->Server());
  EXPECT_TRUE(CBool(Call(form, "Doc_Show")));
  EXPECT_EQ(LotsOf(*session), (Lots{{501, 0}, {502, 0}}));
  sub->MoveFirst();
  EXPECT_EQ(DoubleOf(sub->Field("@StockReserveQ")), 3);
  sub->SetField("Quantity", Variant(2.0));
  sub->AddNew();  // a second sub-row of the same lot: what the first takes is not free for it
  sub->SetField("IDDRStockReserve", Variant(501));
  EXPECT_TRUE(CBool(Call(form, "VDRStockReserve")));
  EXPECT_EQ(DoubleOf(sub->Field("@StockReserveQ")), 1);
  EXPECT_TRUE(CBool(Call(form, "Doc_Show")));  // not empty any more: left as it is
  EXPECT_EQ(LotsOf(*session).size(), 3u);
  Call(form, "Destroy");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Reservations, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 2 ? "Server" : "File"; });

}  // namespace
}  // namespace xal::docfunc::testing
