// The morning: an order to the dairy on its own purchase terms and price list, and the goods
// received against it into the main store, the cheese in a new lot.
#include "apps/xal/demo_day.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace xal::app::demo {

namespace {
constexpr int32_t kDairy = 20;   // Võru Piimatööstus AS: purchase list OST-VORU, 30 days
constexpr int32_t kCoffee = 1;   // KOHV-500
constexpr int32_t kCheese = 3;   // JUUST, kept by lot, in kilograms
constexpr int32_t kMilk = 13;    // PIIM-1L
}  // namespace

void StartDocument(Day& day, Form& form) {
  form.Run("AddNewDocument");
  form.Head("DocDate", Variant(day.date), "VDocDate");
}

void PurchaseAndReceipt(Day& day) {
  day.Title(day.T("1. Purchase order to the dairy, and the goods received",
                  "1. Ostutellimus piimatööstusele ja kauba vastuvõtt"));
  struct Line {
    int32_t article;
    double quantity;
  };
  const Line lines[] = {{kCheese, 40}, {kMilk, 300}, {kCoffee, 120}};
  {
    Form order(day, "PDOrder");
    StartDocument(day, order);
    order.Head("IDGRCompany", Variant(kDairy), "VGRCompany");
    day.out << "    " << day.T("supplier terms: ", "tarnija tingimused: ") << CStr(order.H("GRTermPayment.Name")) << ", "
            << day.T("due ", "tähtaeg ") << IsoDate(order.H("PromptDate")) << ", " << day.T("price list ", "hinnakiri ")
            << CStr(order.H("GRPriceList.Code")) << "\n";
    for (const Line& l : lines) {
      order.NewLine(l.article, l.quantity);
    }
    order.Run("Doc_Valid");
    const int32_t id = order.Save();
    PrintDocument(day, order, id);
  }
  day.out << "  " << day.T("Stock before the receipt", "Laoseis enne vastuvõttu") << "\n";
  day.out << "    " << StockLine(day, kCheese, kStoreMain, "before the receipt") << "\n";
  {
    Form receipt(day, "PDReceiptD");
    StartDocument(day, receipt);
    receipt.Head("IDGRCompany", Variant(kDairy), "VGRCompany");
    receipt.Head("IDDRStore", Variant(kStoreMain), "VDRStore");
    receipt.Head("SourceDocNo", Variant("VP-3702"), "");
    for (const Line& l : lines) {
      receipt.NewRow();
      receipt.Row("IDGRArticle", Variant(l.article), "VArticle");
      if (l.article == kCheese) {
        // The cheese comes in one lot: its sub-row names the lot and the quantity in it.
        ObjectRef lots = receipt.SubRows("DRStockReserve");
        Call(lots, "AddNew");
        receipt.Put(lots, "SerialNo", Variant("L1003"));
        receipt.Put(lots, "Quantity", Variant(l.quantity));
        receipt.Put(lots, "DocDate", Variant(day.date));
        receipt.Put(lots, "IDDRStore", Variant(kStoreMain));
        receipt.Run("VSeries");
      } else {
        receipt.Run("WQuantity");
        receipt.Row("Quantity", Variant(l.quantity), "VQuantity");
      }
      // The store last: the row's value in it is its cost for the quantity entered.
      receipt.Row("IDReceiverStore", Variant(kStoreMain), "VDRStoreRow");
    }
    receipt.Run("Doc_Valid");
    const int32_t id = receipt.Save();
    PrintDocument(day, receipt, id);
  }
  day.out << "  " << day.T("Stock after the receipt", "Laoseis pärast vastuvõttu") << "\n";
  day.out << "    " << StockLine(day, kCheese, kStoreMain, "after the receipt") << "\n";
  PrintLots(day, kCheese, kStoreMain);
}

}  // namespace xal::app::demo
