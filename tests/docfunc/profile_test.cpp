// The document-kind profile that Create derives: flags, field names, options, value lists, the
// register forms' table lists and the closing steps, per kind of document.
#include <algorithm>
#include <map>
#include <tuple>

#include "collections/value_texts.h"
#include "docfunc/docfunc_fixture.h"
#include "host/data_object.h"
#include "runtime/text.h"

namespace xal::docfunc::testing {
namespace {

using Flag = bool DocState::*;
// Stringizes the member name into the map key and pairs it with a pointer to that same bool
// member, so a key cannot drift from the field it reads.
#define FLAG(name) {#name, &DocState::name}
// A std::map iterates its keys in std::string order, so TrueFlags lists names in the order that
// std::sort gives in Sorted, and the two strings can be compared directly.
const std::map<std::string, Flag> kFlags = {
    FLAG(UseCampaignStock),  FLAG(UsePriceCat),       FLAG(UseTermDelivery),    FLAG(UseTermPayment),
    FLAG(ComputePrices),     FLAG(UseSets),           FLAG(UseRowTax),          FLAG(UseTax),
    FLAG(DefaultTax),        FLAG(UseClientCard),     FLAG(IsStoreRow),         FLAG(IsAssetRow),
    FLAG(IsStockDoc),        FLAG(UsesStockReserve),  FLAG(UsesReserveRel),     FLAG(UseDeliveryDate),
    FLAG(DropEmptyRows),     FLAG(IsSales),           FLAG(ComputeTotals),      FLAG(UseDiscounts),
    FLAG(UseProductionCost), FLAG(IsPurchase),        FLAG(CheckStockReserve),  FLAG(CheckLotReserve),
    FLAG(CheckCreditLimit),  FLAG(CostRows),          FLAG(CheckCreditRows),    FLAG(UseStatFields),
    FLAG(UseCompanyMessage), FLAG(TwoStores),         FLAG(IsRowArea),          FLAG(CreatePreReservation),
    FLAG(CompanyMessageDoc), FLAG(AmountFromOrder),   FLAG(MinQuantityMessage), FLAG(PriceByOrderedQuantity),
};
#undef FLAG

// The flags that are True, by name, in name order.
std::string TrueFlags(const DocState& st) {
  std::string out;
  // Reads each member through its pointer-to-member and joins the names with single spaces, with
  // no space before the first; a state with no True flag gives "".
  for (const auto& [name, flag] : kFlags)
    if (st.*flag) out += (out.empty() ? "" : " ") + name;
  // For example, a state with only UseTax and DefaultTax True gives "DefaultTax UseTax".
  return out;
}

// Puts an expected flag list into the same order TrueFlags writes, so the lists in kKinds can be
// written in any order.
std::string Sorted(std::string names) {
  // Trim drops the trailing space that BASE leaves, as in the NoSuchTable case, whose flags are
  // BASE alone.
  std::vector<std::string> parts = Split(Trim(names), " ");
  std::sort(parts.begin(), parts.end());
  return Join(parts, " ");
}

// A form whose data object is a table of the given name, as register and row forms are.
struct Form {
  // Each Form gets its own proxy at construction, and MakeForm supplies the data object.
  Ref<XALSBEproxy> doc = MakeRef<XALSBEproxy>();
  Ref<DataObject> data;
};

// Opens a one-row result set under the given table name and registers it on the proxy as
// "DocData", so the form looks like a document of that kind without any stored rows.
Form MakeForm(host::HostConnection& conn, const std::string& table) {
  Form f;
  f.data = conn.OpenRows("SELECT 1 AS ID", table, "");
  f.doc->AddDataOB("DocData", f.data);
  return f;
}

// Writes a value list as "value=text" entries joined by "|", with indices from 1 through Count();
// an entry with an empty value starts with "=", and an empty list gives "".
std::string ListText(XALSBEproxy& doc, const std::string& field) {
  std::string out;
  Ref<ValueTexts> list = doc.ValueLists(field);
  for (int32_t i = 1; i <= list->Count(); ++i) {
    const Ref<ValueText>& entry = list->entries().At(i);
    out += (out.empty() ? "" : "|") + CStr(entry->Value()) + "=" + entry->Text();
  }
  return out;
}

// Field names and settings that differ by kind, in one line.
std::string Settings(const DocState& st) {
  // Eight fields always joined in this order, so an empty field leaves two bars side by side:
  // "SDInvoice||" is RefType SDInvoice with an empty DocName, and the empty CompanyFieldSuffix
  // follows.
  return Join(std::vector<std::string>{st.StoreField, st.PriceListField, st.RefType, st.DocName, st.CompanyFieldSuffix,
                                       st.ArticleField, st.UnitPriceField, st.ReserveTable},
              "|");
}

// flags: every flag that is True after Create; settings: as Settings() writes them; dealStates:
// the "DealState" list.
struct KindCase { const char *docTable, *flags, *settings, *dealStates; };

// Always on unless a kind switches them off: UseTax, DefaultTax, DropEmptyRows, CheckCreditRows,
// CreatePreReservation and CompanyMessageDoc (the option "CompanyMessage" is empty).
#define BASE "UseTax DefaultTax DropEmptyRows CheckCreditRows CreatePreReservation CompanyMessageDoc "
// Supplies the bar before ArticleField, the default article and unit price fields and the bar
// before ReserveTable; SDExpenseD appends DRStockReserveRel after it as its reserve table.
#define PLAIN "|IDGRArticle|UnitPrice|"
// Kinds that switch off a BASE flag spell their list out in full: DDOrder drops CheckCreditRows,
// CDRebuilding drops DefaultTax and DropEmptyRows, WDPayout drops UseTax, and BDBookingO drops
// DropEmptyRows.
const KindCase kKinds[] = {
    {"SDInvoice", BASE "UseCompanyMessage ComputeTotals UseDiscounts UseSets ComputePrices IsSales UseDeliveryDate "
                  "UseTermDelivery UseTermPayment UseRowTax UsePriceCat UseClientCard UseStatFields",
     "IDDRStore|IDGRPriceList|SDInvoice||" PLAIN, "=Sales invoice|P=Prepayment"},
    {"DDOrder", "UseTax DefaultTax DropEmptyRows CreatePreReservation CompanyMessageDoc CostRows IsStockDoc "
                "TwoStores ComputeTotals UseSets UseDeliveryDate UseTermDelivery",
     "IDDRStore|@NoPriceList|PDOrder|DDOrder|P" PLAIN, ""},
    {"SDExpenseD", BASE "ComputeTotals UseDiscounts UseProductionCost UsesReserveRel ComputePrices UseSets "
                   "IsStockDoc IsSales UseRowTax UsePriceCat IsStoreRow CostRows",
     "IDSenderStore|IDGRPriceList|SDConsignmD|SDExpenseD|" PLAIN "DRStockReserveRel",
     "=Expense|P=Pre-reservation|R=Reservation"},
    {"DDCostInvD", BASE "ComputeTotals IsStoreRow CostRows", "IDDRStore|@NoGRPriceList|DDCostInvD||P" PLAIN, ""},
    {"CDRebuilding", "UseTax CheckCreditRows CreatePreReservation CompanyMessageDoc ComputeTotals UseTermDelivery "
                     "UseTermPayment UseRowTax IsAssetRow",
     "IDSenderStore|@NoGRPriceList|CDRebuilding||P|IDSenderArticle|@NoUnitPrice|", ""},
    {"WDPayout", "DefaultTax DropEmptyRows CheckCreditRows CreatePreReservation CompanyMessageDoc ComputeTotals",
     "IDDRStore|@NoGRPriceList|WDPayout||P" PLAIN, ""},
    {"BDBookingO", "UseTax DefaultTax CheckCreditRows CreatePreReservation CompanyMessageDoc ComputeTotals",
     "IDDRStore|@NoGRPriceList|BDBookingO||P" PLAIN, ""},
    // Not in the profile: the defaults; a "VD" table has no default tax.
    {"VDBank", "UseTax DropEmptyRows CheckCreditRows CreatePreReservation CompanyMessageDoc",
     "IDDRStore|IDGRPriceList|VDBank||P" PLAIN, ""},
    {"NoSuchTable", BASE, "IDDRStore|IDGRPriceList|NoSuchTable||P" PLAIN, ""},
};
#undef PLAIN
#undef BASE

class Profile : public DocFuncTest {};

TEST_F(Profile, EveryDocumentKind) {
  // Each kind gets a new form and a new wiring, so no state carries over from the previous kind.
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.docTable);
    Form f = MakeForm(*conn, k.docTable);
    df = Wire(f.doc, f.data, conn->Server());
    // The seven field lists, the kind's deal states, and no table-name lists.
    EXPECT_EQ(f.doc->CValuelists()->Count(), *k.dealStates ? 8 : 7);
    // Compares the expected flags after sorting, so a missing flag and an extra flag both fail.
    EXPECT_EQ(TrueFlags(State()), Sorted(k.flags));
    EXPECT_EQ(Settings(State()), k.settings);
    EXPECT_EQ(ListText(*f.doc, "DealState"), k.dealStates);
    // Compared by pointer: the header must be the very data object given to the form, not a copy
    // of it.
    EXPECT_EQ(State().HeaderOB.get(), f.data);
    EXPECT_EQ(ListText(*f.doc, "DocState"), "=|H=Partial|P=Exported|F=Finished");
  }
}

TEST_F(Profile, OptionsAreReadWithTheirSectionsAndKeys) {
  // -1 is the True value for these options; each one is stored under its own section to show that
  // Create reads it from that section and key.
  for (const auto& [section, key, value] : {std::tuple{"SDInvoice", "CheckCreditLimit", -1}, {"SDConsignmD", "CheckStockReserve", -1},
                                            {"SDConsignmD", "AmountFromSDOrder", -1}, {"DRStore", "FillDRStockReserveFifo", 3},
                                            {"DRStore", "ComputeSetQuantity", 2}, {"GDocument", "DocDateLimit", 30}})
    SetOption(section, key, Variant(value));
  // CostByStore is stored as a user option under user 0 in section "CostCounting", not through
  // SetOption.
  conn->SetUserOption(0, "CostCounting", "CostByStore", Variant(-1));
  SetOption("SDOrder", "CheckCreditLimit", Variant(-1), 2);  // another user's option is not read
  Open("SDInvoice");
  EXPECT_TRUE(State().CheckCreditLimit && State().DocDateLimit == 30);
  EXPECT_EQ(State().RoundingQuantity, -1);  // default True
  // SDOrder has only the other user's CheckCreditLimit set, so the flag stays False.
  Open("SDOrder");
  EXPECT_FALSE(State().CheckCreditLimit);
  Open("SDConsignmD");
  EXPECT_TRUE(State().CheckStockReserve && !State().CheckLotReserve && State().AmountFromOrder && State().CostByStore);
  EXPECT_EQ(State().FillReserveFifo, 3);
  EXPECT_EQ(State().ComputeSetQuantity, 2);
  // CheckStockReserve comes from the SDConsignmD section, but AmountFromSDOrder does not carry
  // over to the receipt.
  Open("PDReceiptD");  // reads the stock checks of the shipments
  EXPECT_TRUE(State().CheckStockReserve && !State().AmountFromOrder);
  // The receipt's reserve table is DRStockReserve, not the DRStockReserveRel that SDExpenseD
  // shows.
  EXPECT_EQ(State().ReserveTable, "DRStockReserve");
}

TEST_F(Profile, CompanyMessageKindsAndQuantityPrices) {
  // The spaces around the names and the "sdorder" case below show that entries are trimmed and
  // compared regardless of case.
  const char* kTwo = " SDInvoice , SDOrder ";
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"", "PDInvoice", true},  // empty: every kind
      {kTwo, "SDInvoice", true}, {kTwo, "sdorder", true}, {kTwo, "PDInvoice", false},
      {"SDInvoiceX", "SDInvoice", false},  // names compare whole
  };
  for (const auto& [option, docTable, shown] : cases) {
    SCOPED_TRACE(std::string(option) + " " + docTable);
    SetOption("GRCompany", "CompanyMessage", Variant(option));
    Open(docTable);
    EXPECT_EQ(State().CompanyMessageDoc, shown);
    // The quantity step table is still empty here, whichever option is in force.
    EXPECT_FALSE(State().HasQuantityPrices);  // no quantity steps: Min(ID) is Null
  }
  // A single step linked to price list row 1 is enough to turn HasQuantityPrices on.
  conn->db().ExecScript("INSERT INTO GRPriceLQuantity (ID, IDGRPriceListRel, Quantity) VALUES (4, 1, 10)");
  Open("SDInvoice");
  EXPECT_TRUE(State().HasQuantityPrices);
}

TEST_F(Profile, FieldValueLists) {
  Open("SDInvoice");
  XALSBEproxy& doc = *session->Proxy();
  // A row field's list is looked up as "Table.Field"; the bare "ArticleType" key on the next line
  // gives the same entries.
  EXPECT_EQ(ListText(doc, "SDInvoiceRow.CompletionType"), "=|C=Set|D=Particular");
  EXPECT_EQ(ListText(doc, "ArticleType"), "G=Item|P=Production|S=Service");
  EXPECT_EQ(ListText(doc, "SDInvoiceRow.ArticleType"), "G=Item|P=Production|S=Service");
  EXPECT_EQ(ListText(doc, "Record_State"), "=|A=Archived");
  Open("DDProduction");
  // DDProduction uses its own completion codes for the same field name, including R for a reversed
  // set.
  EXPECT_EQ(ListText(*session->Proxy(), "DDStoreDRow.CompletionType"), "=|P=Set|A=Particular|R=Reversed Set");
  // After the language changes, the same DealState values carry the texts of language 4.
  conn->SetLanguage(4);
  Open("SDInvoice");
  EXPECT_EQ(ListText(*session->Proxy(), "DealState"), "=Arve|P=Ettemaks");
  EXPECT_EQ(CurrentLangID(), 4);
}

TEST_F(Profile, RegisterFormsListTablesWithTheirCaptions) {
  // Kind 2 messages give the captions that appear after "=" in the DocType list.
  conn->db().ExecScript("INSERT INTO XALMessage (MsgKey, Kind, English) VALUES ('VDBank', 2, 'Bank voucher'),"
                        " ('SDInvoice', 2, 'Sales invoice');");
  Form types = MakeForm(*conn, "GRDocType");
  df = Wire(types.doc, types.data, conn->Server());
  const std::string docTypes = ListText(*types.doc, "DocType");
  EXPECT_NE(docTypes.find("SDInvoice=Sales invoice|"), std::string::npos);
  // VDBank is listed only as its two directions, each with its own caption, and never under its
  // own name.
  EXPECT_NE(docTypes.find("VDBankOutgo=Bank voucher expenditure|VDBankIncome=Bank voucher income|"), std::string::npos);
  EXPECT_EQ(docTypes.find("VDBank="), std::string::npos);
  EXPECT_EQ(docTypes.find("GRArticle"), std::string::npos);  // registers are not documents

  Form series = MakeForm(*conn, "GRDocSeries");
  df = Wire(series.doc, series.data, conn->Server());
  // A document series form offers only the one warehouse document type, while its "@DocName" list
  // names documents by themselves.
  EXPECT_EQ(ListText(*series.doc, "DocType"), "DRStoreOut=Warehouse document");
  EXPECT_NE(ListText(*series.doc, "@DocName").find("PDInvoice=PDInvoice"), std::string::npos);

  Form reports = MakeForm(*conn, "GRReport");
  df = Wire(reports.doc, reports.data, conn->Server());
  // The report form lists tables by name, including some XAL tables, but XALUser is left out.
  const std::string tables = ListText(*reports.doc, "XALType");
  EXPECT_NE(tables.find("GRArticle=GRArticle"), std::string::npos);
  EXPECT_EQ(tables.find("XALUser"), std::string::npos);  // a system table not listed
  EXPECT_NE(tables.find("GRFilter=GRFilter|XALOptionList=XALOptionList|XALLog=XALLog|XALScript=XALScript|"
                        "XALForms=XALForms"),
            std::string::npos);
}

// Row forms: the rows are the form's data object, the header the parent form's.
TEST_F(Profile, RowFormsFollowTheirHeader) {
  // The header's kind, also written into its RefType (a store order's into its DocName).
  const std::tuple<const char*, const char*, const char*, bool, bool> cases[] = {
      {"PDReceiptD", "DDStoreDRow", "IDReceiverStore", true, false}, {"SDConsignmD", "DDStoreDRow", "IDSenderStore", true, true},
      {"DDMovement", "DDStoreDRow", "IDSenderStore", false, false}, {"SDInvoice", "SDInvoiceRow", "IDDRStore", true, true},
      {"DDOrder", "PDOrderRow", "IDSenderStore", false, false}};
  for (const auto& [kind, rowTable, storeField, computePrices, isSales] : cases) {
    SCOPED_TRACE(kind);
    auto header = host::DocumentSession::Open(conn, kind);
    // A store order's kind goes into the header's DocName, and every other kind's into RefType.
    header->Header()->SetField(TextEquals(kind, "DDOrder") ? "DocName" : "RefType", Variant(kind));
    Form row = MakeForm(*conn, rowTable);
    // Linking the row form to the header's proxy is what lets Create take HeaderOB from the parent
    // and set IsRowArea.
    row.doc->SetParent(header->Proxy());
    df = Wire(row.doc, row.data, conn->Server());
    EXPECT_TRUE(State().IsRowArea);
    EXPECT_EQ(State().StoreField, storeField);
    EXPECT_EQ(State().ComputePrices, computePrices);
    EXPECT_EQ(State().IsSales, isSales);
    // For row forms the price list field always carries the "@" prefix, whatever the kind.
    EXPECT_EQ(State().PriceListField, "@IDGRPriceList");
    EXPECT_EQ(State().RowOB.get(), row.data);
    EXPECT_EQ(State().HeaderOB.get(), header->Header());
    // A store order's rows are cost rows taken from the sending store.
    EXPECT_EQ(State().CostRows && State().RowValueField == "Amount", TextEquals(kind, "DDOrder"));
  }
}

}  // namespace
}  // namespace xal::docfunc::testing
