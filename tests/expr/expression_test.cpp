// DocFunc.EvaluateExpr on the reference host: where names without a prefix are read ("Doc", another
// data object of the form, a row form), the prefixes and the price-list rule of ResolveSymbol,
// and the function letter B with the tax rates of a real document.
#include <gtest/gtest.h>

#include "docfunc/docfunc_fixture.h"

namespace xal::docfunc::testing {
namespace {

class EvaluateExprTest : public DocFuncTest {
 protected:
  void SetUp() override {
    DocFuncTest::SetUp();
    conn->db().ExecScript(
        "INSERT INTO GRTax (ID, Code, TaxPercent) VALUES (5, 'T20', 20), (6, 'T9', 9);"
        "UPDATE GRArticle SET IDGRTax = 5 WHERE ID = 1;");
    Open("SDInvoice");
    AddRow({{"IDGRArticle", 1}});
    session->Header()->SetField("@Base", 100.0);
    session->Rows()->SetField("@Base", 7.0);
    other = conn->OpenRows("SELECT 1 AS X", "", "");
    other->SetField("@Base", 200.0);
    Ref<DataObject> ob = other;
    session->Proxy()->AddDataOB("Other", ob);
  }
  Variant Eval(const ObjectRef& on, const char* text, const char* obName = nullptr) {
    return obName ? Call(on, "EvaluateExpr", {Variant(text), Variant(obName)}) : Call(on, "EvaluateExpr", {Variant(text)});
  }
  // A second DocFunc on the same form, working on its rows (a row form).
  ObjectRef RowForm() { return Wire(session->Proxy(), session->Rows(), conn->Server()); }

  Ref<host::HostDataObject> other;
};

TEST_F(EvaluateExprTest, NamesWithoutPrefixComeFromTheChosenObject) {
  ObjectRef rowForm = RowForm();
  ASSERT_TRUE(std::static_pointer_cast<DocFunc>(rowForm)->State().IsRowArea);
  const struct { ObjectRef* on; const char* text; const char* obName; Variant expected; } cases[] = {
      {&df, "@Base*2", nullptr, 200.0},        // "Doc" by default: DocData, the header
      {&df, "@Base*2", "doc", 200.0},          // any letter case
      {&df, "@Base*2", "Other", 400.0},        // the proxy's data object of that name
      {&df, "@Base*2", "NoSuchObject", {}},    // nothing there, and nothing in a parent
      {&df, "Row.@Base+Doc.@Base", "Other", 107.0},  // prefixes ignore the choice
      {&rowForm, "@Base*2", "Other", 14.0},    // a row form reads its own DocData
      {&rowForm, "@Base*2", nullptr, 14.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + (c.obName ? c.obName : "default"));
    EXPECT_EQ(Eval(*c.on, c.text, c.obName), c.expected);
  }
}

TEST_F(EvaluateExprTest, NetOfTaxUsesTheDocumentsRates) {
  ObjectRef rowForm = RowForm();
  EXPECT_EQ(Eval(rowForm, "100B"), Variant(83.33));  // the row's article: tax 20 %
  session->Rows()->SetField("IDGRArticle", 2);          // an article without a tax
  EXPECT_EQ(Eval(rowForm, "100B"), Variant(99.01));
  session->Header()->SetField("IDGRTax", 6);
  EXPECT_EQ(Eval(df, "109B"), Variant(100.0));          // the header's own tax: 9 %
}

TEST_F(EvaluateExprTest, TaxNamesOfAPriceRowComeFromTheDocument) {
  session->Header()->SetField("IDGRTax", 6);
  Ref<DataObject> priceRow = conn->OpenRows("SELECT 1 AS IDGRTax", "GRPriceListRel", "");
  session->Proxy()->AddDataOB("PriceRow", priceRow);
  Ref<DataObject> plain = conn->OpenRows("SELECT 5 AS IDGRTax", "GRPriceList", "");
  session->Proxy()->AddDataOB("Plain", plain);
  EXPECT_EQ(Eval(df, "GRTax.TaxPercent", "PriceRow"), Variant(9.0));  // the document's tax
  EXPECT_EQ(Eval(df, "GRTax.TaxPercent", "Plain"), Variant(20.0));    // the object's own
}

TEST_F(EvaluateExprTest, BadInputGivesEmptyWithoutMessages) {
  session->ClearTranscript();
  const char* bad[] = {"1/0", "2+", "Unknown*2", "10^999"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Eval(df, text).IsEmpty());
  }
  EXPECT_TRUE(Call(df, "EvaluateExpr", {Variant::Null()}).IsEmpty());
  EXPECT_TRUE(session->Transcript().empty());
}

}  // namespace
}  // namespace xal::docfunc::testing
