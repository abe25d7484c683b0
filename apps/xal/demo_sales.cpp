// The day's sales: a Latvian builder's order priced by its own list chain with the category's
// price cut and a quantity step, over its credit limit; and the shop's invoice, the customer
// picked by client card, a weighed cheese scanned, a gross price list, a header tax, a row edited.
#include "apps/xal/demo_day.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace xal::app::demo {

namespace {
constexpr int32_t kBuilder = 14;   // SIA Bērziņš un Partneri: list LV-EUR, wholesale category
constexpr int32_t kGypsum = 10;    // KIPS-12
constexpr int32_t kPaint = 11;     // VARV-10L
constexpr int32_t kCement = 12;    // TSEMENT-25
constexpr int32_t kCoffee = 1;     // KOHV-500
constexpr int32_t kTea = 2;        // TEE-100
constexpr int32_t kGrossList = 5;  // JAE: retail prices with VAT
constexpr int32_t kVat9 = 2;       // KM9

// The price of each row as the look-up found it: the list, the list's price and the row's.
void PrintPrices(Day& day, Form& form) {
  std::vector<std::vector<std::string>> rows;
  form.First();
  do {
    rows.push_back({CStr(form.R("GRArticle.Code")), CStr(form.R("GRPriceList.Code")), Fixed(form.R("Quantity"), 3),
                    Fixed(form.R("UnitPrice"), 4), Fixed(form.R("Price"), 4)});
  } while (form.Next());
  PrintTable(day.out,
             {{day.T("article", "artikkel"), 12, false},
              {day.T("price list", "hinnakiri"), 10, false},
              {day.T("quantity", "kogus"), 10, true},
              {day.T("list price", "kirja hind"), 10, true},
              {day.T("row price", "rea hind"), 10, true}},
             rows);
}
}  // namespace

void SalesOrder(Day& day) {
  day.Title(day.T("2. Sales order of a Latvian builder", "2. Läti ehitusfirma müügitellimus"));
  Form order(day, "SDOrder");
  StartDocument(day, order);
  order.Head("IDGRCompany", Variant(kBuilder), "VGRCompany");
  day.out << "    " << day.T("customer's list ", "kliendi hinnakiri ") << CStr(order.H("GRPriceList.Code")) << ", "
          << day.T("price category ", "hinnakategooria ") << CStr(order.H("GRCompanyPriceCat.Code")) << ", "
          << day.T("credit limit ", "krediidilimiit ")
          << Fixed(day.Scalar("SELECT CreditLimit FROM GRCompany WHERE ID = ?", {Variant(kBuilder)}), 2) << "\n";
  struct Line {
    int32_t article;
    double quantity;
  };
  for (const Line& l : {Line{kCement, 250}, Line{kPaint, 30}, Line{kGypsum, 100}}) {
    order.NewLine(l.article, l.quantity);
  }
  PrintPrices(day, order);
  order.Answer(6);
  order.Run("Doc_Valid");
  const int32_t id = order.Save();
  PrintDocument(day, order, id);
}

void ShopInvoice(Day& day) {
  day.Title(day.T("4. The shop's invoice", "4. Kaupluse arve"));
  Form invoice(day, "SDInvoice");
  StartDocument(day, invoice);
  invoice.Type("KK-1300");
  invoice.Run("ClientCard");
  day.out << "    " << day.T("the card read: ", "loetud kaart: ") << "KK-1300\n";
  day.out << "    " << day.T("customer ", "klient ") << CStr(invoice.H("GRCompany.Name")) << ", "
          << day.T("contact ", "kontakt ") << CStr(invoice.H("GRCompContPerson.FirstName")) << " "
          << CStr(invoice.H("GRCompContPerson.SurName")) << "\n";
  invoice.Head("IDGRPriceList", Variant(kGrossList), "VPriceList");
  // The scales print the weight into the code: 1.250 kg of cheese.
  invoice.NewRow();
  invoice.Row("AltBarCode", Variant("2300003012503"), "VAltBarCode");
  invoice.NewLine(kCoffee, 6.0);
  invoice.NewLine(kTea, 10.0);
  PrintPrices(day, invoice);
  day.out << "    " << day.T("total so far ", "seni kokku ") << Fixed(invoice.H("TotalAmount"), 2) << "\n";
  // The customer takes more coffee: the row is edited and the totals follow from the change only.
  invoice.First();
  invoice.Next();
  invoice.Run("WQuantity");
  invoice.Row("Quantity", Variant(12.0), "VQuantity");
  // A form's formula over the edited row: its value at the list's price.
  invoice.Run("EvaluateExpr", {Variant("Row.Quantity * Row.UnitPrice")});
  const std::string incremental = Fixed(invoice.H("TotalAmount"), 2);
  invoice.Run("RecomputeDocAmounts");
  day.out << "    " << day.T("total kept incrementally ", "jooksvalt peetud summa ") << incremental
          << day.T(", after a full pass ", ", pärast täisarvutust ") << Fixed(invoice.H("TotalAmount"), 2) << "\n";
  // Everything the shop sells today goes at the reduced rate: a tax on the header.
  invoice.Head("IDGRTax", Variant(kVat9), "VTax");
  invoice.Run("Doc_Valid");
  const int32_t id = invoice.Save();
  PrintDocument(day, invoice, id);
  ObjectRef sf = CreateObject("ServerFunctions");
  const Variant words = Call(sf, "VerbalSum", {invoice.H("TotalAmount"), Variant(day.estonian ? "EST" : "ENG"),
                                               Variant(CStr(invoice.H("GRCurrency.Code")))});
  std::string text = CStr(words);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  day.out << "    " << day.T("in words: ", "sõnadega: ") << text << "\n";
}

}  // namespace xal::app::demo
