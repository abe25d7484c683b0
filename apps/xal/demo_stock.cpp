// The day's stock work: a shipment taken from the main store (one row short of stock, the lots
// added first in first out), gift baskets assembled from their particulars and priced by the
// production costs, and at the day's end the store period closed through the host's callback.
#include <utility>

#include "apps/xal/demo_day.h"
#include "bridge/callback_proxy.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace xal::app::demo {

namespace {
constexpr int32_t kCustomer = 10;  // Kask ja Pärn OÜ
constexpr int32_t kCoffee = 1;     // KOHV-500
constexpr int32_t kCheese = 3;     // JUUST, kept by lot
constexpr int32_t kVitamin = 6;    // VITAMIIN-C, kept in Tartu only
constexpr int32_t kBasket = 16;    // KINKEKORV, a set of coffee, tea, cheese and sugar

// The lots a row took, from its reservation sub-rows: lot number and quantity.
std::string LotsOfRow(Day& day, Form& form) {
  ObjectRef lots = form.SubRows("DRStockReserveRel");
  std::string text;
  Call(lots, "MoveFirst");
  while (!CBool(GetProperty(lots, "EOF"))) {
    if (!CBool(Call(lots, "RowState", {Variant(kRowMarkedDeleted)}))) {
      const Variant lot = day.Scalar("SELECT SerialNo FROM DRStockReserve WHERE ID = ?",
                                     {GetProperty(lots, "Field", {Variant("IDDRStockReserve")})});
      text += (text.empty() ? "" : ", ") + CStr(lot) + ":" + Fixed(GetProperty(lots, "Field", {Variant("Quantity")}), 3);
    }
    Call(lots, "MoveNext");
  }
  return text;
}
}  // namespace

void Consignment(Day& day) {
  day.Title(day.T("3. Goods shipped from the main store", "3. Kauba väljastus keskladust"));
  Form ship(day, "SDConsignmD");
  StartDocument(day, ship);
  ship.Head("IDGRCompany", Variant(kCustomer), "VGRCompany");
  ship.Head("IDDRStore", Variant(kStoreMain), "VDRStore");
  struct Line {
    int32_t article;
    double quantity;
  };
  for (const Line& l : {Line{kCheese, 70}, Line{kCoffee, 30}, Line{kVitamin, 20}}) {
    ship.NewLine(l.article, l.quantity);
    ship.Row("IDSenderStore", Variant(kStoreMain), "VDRStoreRow");
    ship.Run("VDocRow");
  }
  // The vitamins are not in this store: the row goes.
  ship.Run("DelRow");
  Call(ship.Rows(), "Delete");
  ship.Run("Save_DRStockReserve");
  ship.First();
  std::vector<std::vector<std::string>> rows;
  do {
    if (!ship.Deleted()) rows.push_back({CStr(ship.R("GRArticle.Code")), Fixed(ship.R("Quantity"), 3), LotsOfRow(day, ship)});
  } while (ship.Next());
  PrintTable(day.out,
             {{day.T("article", "artikkel"), 12, false}, {day.T("quantity", "kogus"), 10, true},
              {day.T("lots taken (lot:quantity)", "võetud partiid (partii:kogus)"), 30, false}},
             rows);
  ship.Run("Doc_Valid");
  const int32_t id = ship.Save();
  PrintDocument(day, ship, id);
  day.out << "  " << day.T("Reservation balances after the shipment", "Partiide jäägid pärast väljastust") << "\n";
  day.out << "    " << StockLine(day, kCheese, kStoreMain, "after the shipment") << "\n";
  PrintLots(day, kCheese, kStoreMain);
}

void Production(Day& day) {
  day.Title(day.T("5. Gift baskets assembled", "5. Kinkekorvide komplekteerimine"));
  int32_t id = 0;
  {
    Form assembly(day, "DDProduction");
    StartDocument(day, assembly);
    assembly.NewLine(kBasket, 5.0);
    assembly.Row("CompletionType", Variant("P"), "VCompletionType");
    // A production has two stores: the parts leave one, the baskets come into the other.
    assembly.Head("IDSenderStore", Variant(kStoreMain), "VDRStore");
    assembly.Head("IDDRStore", Variant(kStoreMain), "VDRStore");
    // The particulars leave the store the baskets come into: the fill puts each on the sending
    // side, and the header's store went to that side too.
    ObjectRef parts = assembly.SubRows("Next");
    std::vector<std::vector<std::string>> rows;
    auto store = [&](const char* field) {
      const Variant v = GetProperty(parts, "Field", {Variant(field)});
      return v.IsNull() || CDbl(v) == 0 ? std::string("-") : CStr(v);
    };
    for (Call(parts, "MoveFirst"); !CBool(GetProperty(parts, "EOF")); Call(parts, "MoveNext")) {
      if (CBool(Call(parts, "RowState", {Variant(kRowMarkedDeleted)}))) continue;
      rows.push_back({CStr(GetProperty(parts, "Field", {Variant("GRArticle.Code")})),
                      Fixed(GetProperty(parts, "Field", {Variant("BaseQuantity")}), 3), store("IDSenderStore"),
                      store("IDReceiverStore")});
    }
    day.out << "    " << day.T("particulars of the set", "komplekti osad") << "\n";
    PrintTable(day.out,
               {{day.T("article", "artikkel"), 12, false},
                {day.T("quantity", "kogus"), 10, true},
                {day.T("from store", "laost"), 10, false},
                {day.T("to store", "lattu"), 10, false}},
               rows, "      ");
    assembly.Run("Doc_Valid");
    id = assembly.Save();
  }
  // Production costs are found on the stored document, as the command on its form finds them.
  Form stored(day, "DDProduction", id);
  stored.Answer(6);
  stored.Run("ComputeProductionCosts");
  const double cost = CDbl(day.Scalar(
      "SELECT Cost FROM DDStoreDRow WHERE IDDoc = ? AND IDGRArticle = ? AND IDParentRow = 0", {Variant(id), Variant(kBasket)}));
  day.out << "    " << day.T("cost of the baskets ", "korvide omahind ")
          << day.Keep("production cost of document " + std::to_string(id), cost, 2,
                      "SELECT Cost FROM DDStoreDRow WHERE IDDoc = ? AND IDGRArticle = ? AND IDParentRow = 0",
                      {Variant(id), Variant(kBasket)})
          << "\n";
  day.out << "    " << StockLine(day, kBasket, kStoreMain, "after the assembly") << "\n";
}

namespace {

// The host's side of the callback a server routine talks to the user through: each question is
// printed and answered Yes, each notification printed.
class ClosingUser : public XALCBProxyEvents {
 public:
  ClosingUser(std::ostream& out, bool et) : out_(out), et_(et) {}
  void CallBack(int32_t, const std::string&, const std::string&, const Variant&, Variant&) override {}
  void InputBox(int32_t, Ref<ParamList>&, int32_t, const std::string&, bool& result) override { result = false; }
  void MsgBox(int32_t, const std::string& prompt, int32_t buttons, const std::string&, const std::string&, int32_t,
              int32_t& result) override {
    result = 6;
    out_ << "        " << ((buttons & 7) == 0 ? "! " : "? ") << prompt << ((buttons & 7) == 0 ? "" : et_ ? " -> Jah" : " -> Yes")
         << "\n";
  }
  void Notify(int32_t, int32_t, const std::string&, const Variant&, bool& result) override {
    ++notes_;
    result = true;
  }
  int TakeNotes() { return std::exchange(notes_, 0); }

 private:
  std::ostream& out_;
  bool et_;
  int notes_ = 0;
};

}  // namespace

void CloseTheDay(Day& day) {
  day.Title(day.T("6. The day's end: the store period closed", "6. Päeva lõpp: laoperiood suletud"));
  const std::string kept =
      "SELECT coalesce(sum(DebitQFlow - CreditQFlow), 0) FROM DBalanceStore WHERE IDGRArticle = ? AND IDDRStore = ?";
  auto closed = [&](int32_t article) { return day.Scalar(kept, {Variant(article), Variant(kStoreMain)}); };
  day.out << "  " << day.T("Before the closing (closed balance, then current stock)",
                           "Enne sulgemist (suletud saldo, siis jooksev laoseis)") << "\n";
  for (int32_t a : {kCheese, kCoffee, kBasket})
    day.out << "    " << Right(Fixed(closed(a), 3), 10) << "  " << StockLine(day, a, kStoreMain, "before the closing") << "\n";
  // The closing talks to the user through the host's callback: its questions are answered Yes.
  auto callback = MakeRef<XALCBProxy>();
  auto user = std::make_shared<ClosingUser>(day.out, day.estonian);
  const uint32_t cookie = callback->Events().Connect(user);
  auto close = [&](Date date) {
    ObjectRef server = GetProperty(ObjectRef(day.conn), "Server").AsObject();
    ObjectRef params = Call(server, "NewParamList").AsObject();
    Call(params, "SetObject", {Variant("XALConnect"), Variant(ObjectRef(day.conn))});
    Call(params, "Set", {Variant("SystemName"), Variant("Store")});
    Call(params, "Set", {Variant("CloseDate"), Variant(date)});
    Call(params, "SetObject", {Variant("CallBack"), Variant(ObjectRef(callback))});
    day.out << "    > ServerFunctions.Execute(\"ClosePeriod\") Store " << IsoDate(Variant(date)) << "\n";
    const Variant done = Call(CreateObject("ServerFunctions"), "Execute", {Variant("ClosePeriod"), Variant(params)});
    day.out << "        " << (CBool(done) ? "True" : "False") << ", " << day.T("notifications: ", "teated: ")
            << user->TakeNotes() << "\n";
  };
  // Up to the day's end first: refused while documents of the period are still reserved; then up
  // to the first of them.
  close(Date(day.date.serial + 1));
  const Date closeDate(CDbl(day.Scalar(
      "SELECT min(DealDate) FROM GDocument WHERE IsCertified = 0 AND DealState <> '' AND RefType IN "
      "('DDCostInvD', 'DDMovement', 'PDReceiptD', 'SDConsignmD')")));
  close(closeDate);
  callback->Events().Disconnect(cookie);
  day.out << "  " << day.T("Store closed before ", "Ladu suletud enne ")
          << IsoDate(Variant(Date(CDbl(day.conn->Setting("DateFixed", "Store", Variant(0))))))
          << day.T("; after the closing (closed balance, then current stock)",
                   "; pärast sulgemist (suletud saldo, siis jooksev laoseis)") << "\n";
  for (int32_t a : {kCheese, kCoffee, kBasket}) {
    const std::string code = CStr(day.Scalar("SELECT Code FROM GRArticle WHERE ID = ?", {Variant(a)}));
    // The closed balance the host rebuilt, against the store rows dated before the closing day.
    const std::string c = day.Keep(
        "closed balance of " + code, CDbl(closed(a)), 3,
        "SELECT coalesce(sum(CASE WHEN IDReceiverStore = ?2 THEN BaseQuantity ELSE 0 END) - "
        "sum(CASE WHEN IDSenderStore = ?2 THEN BaseQuantity ELSE 0 END), 0) FROM DDStoreDRow "
        "WHERE IDGRArticle = ?1 AND DealState <> 'P' AND ArticleType <> 'S' AND DocDate < ?3",
        {Variant(a), Variant(kStoreMain), Variant(closeDate)});
    day.out << "    " << Right(c, 10) << "  " << StockLine(day, a, kStoreMain, "after the closing") << "\n";
  }
}

}  // namespace xal::app::demo
