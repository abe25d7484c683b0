// The documents of the demo's trading day, one function per step, and what the steps share: the
// rows and totals of a document printed in columns, and stock and lot balances read back.
#pragma once

#include <string>

#include "apps/xal/demo_form.h"

namespace xal::app::demo {

// Purchase order to the dairy, and the goods received against it (lots of the cheese).
void PurchaseAndReceipt(Day& day);
// Sales order of a Latvian customer priced by its own list chain, over its credit limit.
void SalesOrder(Day& day);
// Goods shipped from stock: one row short, the lots allocated first in first out.
void Consignment(Day& day);
// The shop's invoice: a weighed article scanned, a gross price list, a header tax, a row edited.
void ShopInvoice(Day& day);
// Gift baskets assembled from their particulars and priced by the production costs.
void Production(Day& day);
// At the day's end the store period is closed through the callback.
void CloseTheDay(Day& day);

// The rows of a form in columns (article, quantity, unit, price, amount, VAT) and the header's
// totals; the stored document's total and its rows' sum are kept for the closing check.
void PrintDocument(Day& day, Form& form, int32_t docID);
// Stock of an article in a store (current balance) and its value, kept for the check.
std::string StockLine(Day& day, int32_t article, int32_t store, const std::string& label);
// The lots of an article in a store with what is left of each, kept for the check.
void PrintLots(Day& day, int32_t article, int32_t store);

// A new document of the day: the form's defaults (AddNewDocument), then the day's date.
void StartDocument(Day& day, Form& form);

constexpr int32_t kStoreMain = 1;  // the demo data's main store, KESK in Tallinn

}  // namespace xal::app::demo
