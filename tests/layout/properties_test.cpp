// The properties of the layout definitions that carry logic: a cell's binding and the names
// derived from it, its type-dependent expression, skip, object name, list text, language and
// translation state, link pass-throughs; captions per language; LinkInfo.Value and Clone;
// BrowInfo.ColCount; the type-library entries and enumerations.
#include <gtest/gtest.h>

#include "layout/brow_info.h"
#include "layout/cell_info.h"
#include "layout/ds_info.h"
#include "layout/link_info.h"
#include "layout/sheet_info.h"
#include "layout_test_util.h"
#include "runtime/dispatch.h"

namespace xal {
namespace {

using testing::ErrorOf;
using testing::Vec;

// ---------------------------------------------------------------------------------------------
// Cellinfo.Expr and xExpr
// ---------------------------------------------------------------------------------------------

TEST(CellExpr, WritingDerivesTheIdentifierField) {
  const struct { const char *expr, *xExpr; } cases[] = {
      {"GRCompany.Name", "IDGRCompany"}, {"Link_GRArticle.Code", "GRArticle"},
      {"LINK_GRArticle.Code", "GRArticle"},         // the prefix in any case
      {"Link_A.B.C", "A"},                           // the link rule comes before the dot count
      {"GDocument.GRCompany.Name", "GDocument.ID"},  // two or more dots: the first table's ID
      {"A.B.C.D", "A.ID"}, {"@UnitPrice", "@UnitPrice"},
      {"@A.B.C", "@A.B.C"},  // pseudo-fields are copied, dots and all
      {"ERJob.Name", "IDWRJob"}, {"erjob.Anything", "IDWRJob"}, {"ERPerson.Code", "IDWRPerson"},
      {"ERDisability.Kind", "IDWRDisability"},
      {"ERJob.A.B", "ERJob.ID"},  // the person mapping is for one dot only
      {"ERJobs.Name", "IDERJobs"}, {"Quantity", "Quantity"}, {"", ""},
      {".Name", "ID"},  // an empty table before the dot
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    Cellinfo cell;
    cell.CType = ctData;
    // xExpr starts as "stale" so each case shows that SetExpr always rewrites it, even for the
    // empty expression, which derives an empty identifier.
    cell.xExpr = "stale";
    cell.SetExpr(c.expr);
    EXPECT_EQ(cell.xExpr, c.xExpr);
    // Reading back returns the text unchanged because a ctData cell that is not translated gets no
    // adjustment on read.
    EXPECT_EQ(cell.Expr(), c.expr);
  }
}

TEST(CellExpr, LabelWithLanguageKeepsTextsPerLanguage) {
  Cellinfo label;  // ctText
  // The label keeps the default ctText type, so writes under a nonzero language are sorted per
  // language rather than replacing the expression.
  label.SetLangID(4);
  // While nothing is stored, the first write becomes the stored base even under language 4. Later
  // writes under that language go to the per-language text.
  label.SetExpr("Kogus");  // nothing stored yet: this is the expression
  EXPECT_EQ(label.StoredExpr(), "Kogus");
  EXPECT_EQ(label.xExpr, "Kogus");
  label.SetExpr("Hulk");  // now stored for language 4
  // StoredExpr still holds the base text. xExpr follows the latest write, and the read returns the
  // language 4 text.
  EXPECT_EQ(label.StoredExpr(), "Kogus");
  EXPECT_EQ(label.xExpr, "Hulk");
  EXPECT_EQ(label.Expr(), "Hulk");
  label.SetLangID(3);
  // Language 3 gets its own text, which also serves as the fallback for languages that have none.
  label.SetExpr("Quantity");
  EXPECT_EQ(label.Expr(), "Quantity");
  label.SetLangID(5);
  EXPECT_EQ(label.Expr(), "Quantity");  // third language falls back to English
  // With LangID 0 the stored base is read even though texts exist for languages 3 and 4.
  label.SetLangID(0);
  EXPECT_EQ(label.Expr(), "Kogus");

  // With LangID 0 every write replaces the expression; so does any write to a non-text cell.
  Cellinfo data;
  data.CType = ctData;
  // For a non-text cell the language is ignored on write. The second write replaces the first, and
  // xExpr is derived from "C.D" by the one-dot rule as "IDC".
  data.SetLangID(4);
  data.SetExpr("A.B");
  data.SetExpr("C.D");
  EXPECT_EQ(data.StoredExpr(), "C.D");
  EXPECT_EQ(data.xExpr, "IDC");
}

TEST(CellExpr, ReadingAdjustsByCellType) {
  // Each case gives a cell type, a translation mode, AmountMode, LangSuffix, the written
  // expression and what Expr returns. For example, "AmountX.Amount" under Base has the mode
  // inserted before the last "Amount" only, giving "AmountX.BaseAmount".
  const struct { const char* name; int32_t type, translated; const char *amountMode, *langSuffix, *expr, *read; }
  cases[] = {
      {"currency: mode before the last Amount", ctCurData, ctrNone, "Base", "", "RowAmount", "RowBaseAmount"},
      {"currency: the last of two", ctCurData, ctrNone, "Base", "", "AmountX.Amount", "AmountX.BaseAmount"},
      {"currency: Amount in any case", ctCurData, ctrNone, "Base", "", "rowamount", "rowBaseamount"},
      {"currency: Amount at position 1", ctCurData, ctrNone, "Base", "", "Amount", "BaseAmount"},
      {"currency: no Amount", ctCurData, ctrNone, "Ref", "", "Qty", "RefQty"},
      {"currency, translated: suffix instead of mode", ctCurData, ctrOnRead, "Base", "_eng", "Amount", "Amount_eng"},
      {"ref currency with REF", ctRefCurData, ctrNone, "REF", "", "Sum", "REFSum"},
      {"ref currency with ref", ctRefCurData, ctrNone, "ref", "", "Sum", "REFSum"},
      {"ref currency otherwise", ctRefCurData, ctrNone, "Base", "", "Sum", "Sum"},
      {"other types unchanged", ctData, ctrNone, "Base", "_eng", "Name", "Name"},
      {"translated: suffix _???", ctData, ctrOnRead, "", "_eng", "Name", "Name_eng"},
      {"translated: stale suffix", ctData, ctrOnRW, "", "*", "Name", "Name"},
      {"translated: two-letter suffix", ctData, ctrOnRead, "", "_en", "Name", "Name"},
      {"translated list: no suffix", ctList, ctrOnRead, "Base", "_eng", "Name", "Name"},
      {"text cell: stored expression", ctText, ctrOnRead, "Base", "_eng", "Label", "Label"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cellinfo cell;
    // CType is set before the write because SetExpr treats text cells differently from other
    // types.
    cell.CType = c.type;
    cell.SetExpr(c.expr);
    // SetTranslated must come before LangSuffix is assigned. Switching from ctrNone to a mode sets
    // the suffix to "*", which would otherwise wipe out the case's suffix.
    cell.SetTranslated(c.translated);
    cell.AmountMode = c.amountMode;
    cell.LangSuffix = c.langSuffix;
    EXPECT_EQ(cell.Expr(), c.read);
  }
}

// ---------------------------------------------------------------------------------------------
// Many-to-many names
// ---------------------------------------------------------------------------------------------

TEST(CellNN, NamesFromTheBinding) {
  // Worked through "A.B.C" with filter V: the data field wraps the expression in FILTER with the
  // first two parts plus V. The ID fields replace the last part with ID. The relation table is the
  // first part, and the N-side name is ID plus the second part. Only two and three parts get these
  // forms.
  const struct { const char *expr, *dataFld, *dataIDFld, *relTable, *relIDFld, *relNIDFld; } cases[] = {
      {"A.B.C", "FILTER(A.B.C;A.B.V)", "FILTER(A.B.ID;A.B.V)", "A", "FILTER(A.ID;A.B.V)", "IDB"},
      {"A.B", "FILTER(A.B;A.V)", "FILTER(A.ID;A.V)", "A", "FILTER(A.ID;A.V)", "IDID"},
      {"Name", "Name", "Name", "", "", ""},                  // one part: the expression and xExpr
      {"A.B.C.D", "A.B.C.D", "A.ID", "", "", ""},            // four parts likewise
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    Cellinfo cell;
    cell.CType = ctNNData;
    // The value filter is set first because the names are derived when Expr is written, not when
    // they are read.
    cell.SetValuefilter("V");
    cell.SetExpr(c.expr);
    EXPECT_EQ(cell.NN_DataFld(), c.dataFld);
    EXPECT_EQ(cell.NN_DataIDFld(), c.dataIDFld);
    EXPECT_EQ(cell.NN_RelTable(), c.relTable);
    EXPECT_EQ(cell.NN_RelIDFld(), c.relIDFld);
    EXPECT_EQ(cell.NN_RelNIDFld(), c.relNIDFld);
  }
}

TEST(CellNN, DerivedOnceAfterEachWriteOfExpr) {
  Cellinfo cell;
  cell.CType = ctNNLink;
  cell.SetValuefilter("V");
  cell.SetExpr("A.B.C");
  EXPECT_EQ(cell.NN_DataFld(), "FILTER(A.B.C;A.B.V)");
  cell.SetValuefilter("W");  // no new derivation until Expr is written
  // The relation field still carries the old filter V, since only the write of Expr re-derives.
  EXPECT_EQ(cell.NN_RelIDFld(), "FILTER(A.ID;A.B.V)");
  // Rewriting the same expression is enough to pick up the new filter W.
  cell.SetExpr("A.B.C");
  EXPECT_EQ(cell.NN_RelIDFld(), "FILTER(A.ID;A.B.W)");
}

// ---------------------------------------------------------------------------------------------
// Skip, ObjectName, ListShow, LangID, Translated
// ---------------------------------------------------------------------------------------------

TEST(CellState, SkipPrefersTheRunTimeValue) {
  Cellinfo cell;
  // A fresh cell does not skip. The stored flag decides only while RTSkip is empty.
  EXPECT_FALSE(cell.Skip());
  cell.SetSkip(true);
  EXPECT_TRUE(cell.Skip());
  // A non-empty run-time value overrides the stored true, and 0 reads as false.
  cell.RTSkip = Variant(0);
  EXPECT_FALSE(cell.Skip());
  // The string "True" converts to true here, overriding the stored false that SetSkip writes next.
  cell.RTSkip = Variant("True");
  cell.SetSkip(false);
  EXPECT_TRUE(cell.Skip());
  EXPECT_EQ(cell.RTSkip, Variant("True"));  // put leaves the run-time value alone
  cell.RTSkip = Variant("abc");
  // "abc" cannot convert to a boolean, so reading Skip raises kErrTypeMismatch, which ErrorOf
  // captures.
  EXPECT_EQ(ErrorOf([&] { cell.Skip(); }), kErrTypeMismatch);
}

TEST(CellState, ObjectNameSetsLinkTypesOnlyWhenUnset) {
  Cellinfo cell;
  cell.SetObjectName("GRCompany");
  EXPECT_EQ(cell.ObjectName(), "GRCompany");
  // A fresh cell's LinkTypes of 0 becomes 20480. The second cell below keeps a nonzero LinkTypes
  // of 5 untouched.
  EXPECT_EQ(cell.LinkTypes, 20480);
  Cellinfo other;
  other.LinkTypes = 5;
  other.SetObjectName("X");
  EXPECT_EQ(other.LinkTypes, 5);
}

TEST(CellState, ListShowSuffixForTranslatedLists) {
  Cellinfo cell;
  cell.CType = ctList;
  cell.SetListShow("Name");
  EXPECT_EQ(cell.ListShow(), "Name");  // not translated
  cell.SetTranslated(ctrOnRead);
  cell.LangSuffix = "_est";
  // A translated list gets the suffix appended when it is an underscore plus three characters.
  EXPECT_EQ(cell.ListShow(), "Name_est");
  cell.LangSuffix = "_e\xC3\xB5t";  // three characters, one of them two bytes long
  // Length is counted in characters, not bytes, so this seven-byte suffix still qualifies.
  EXPECT_EQ(cell.ListShow(), "Name_e\xC3\xB5t");
  cell.LangSuffix = "est";
  // Without the leading underscore the suffix is not appended.
  EXPECT_EQ(cell.ListShow(), "Name");
  cell.LangSuffix = "_est";
  cell.CType = ctCombo;
  // Only ctList gets the suffix; a translated combo reads the plain field.
  EXPECT_EQ(cell.ListShow(), "Name");
}

TEST(CellState, LanguageAndTranslationMarkTheSuffix) {
  Cellinfo cell;
  cell.LangSuffix = "_eng";
  cell.SetLangID(4);  // not translated: the suffix stays
  EXPECT_EQ(cell.LangSuffix, "_eng");
  EXPECT_EQ(cell.LangID(), 4);

  cell.SetTranslated(ctrOnRead);  // from none to a mode
  // Turning translation on marks the suffix "*", the same mark that a read treats as no suffix at
  // all.
  EXPECT_EQ(cell.LangSuffix, "*");
  cell.LangSuffix = "_eng";
  cell.SetTranslated(ctrOnRead);  // the same mode again changes nothing
  EXPECT_EQ(cell.LangSuffix, "_eng");
  cell.SetLangID(4);  // the same language
  EXPECT_EQ(cell.LangSuffix, "_eng");
  cell.SetLangID(3);  // another language
  // Changing to another language while translated marks the suffix again, so the next read does
  // not use a suffix from the old language.
  EXPECT_EQ(cell.LangSuffix, "*");
  cell.LangSuffix = "_eng";
  cell.SetTranslated(ctrOnRW);
  // Changing from one mode to another also marks it.
  EXPECT_EQ(cell.LangSuffix, "*");
  cell.SetTranslated(ctrNone);
  // Turning translation off clears the suffix to empty rather than to "*".
  EXPECT_EQ(cell.LangSuffix, "");
  EXPECT_EQ(cell.Translated(), ctrNone);
}

// ---------------------------------------------------------------------------------------------
// Link pass-throughs
// ---------------------------------------------------------------------------------------------

TEST(CellLink, FilterAndOrderMarkARefreshOnlyWhenTheyChange) {
  Cellinfo cell;
  cell.SetLinkFilter("a=1");
  // The first filter write differs from the empty one, so a refresh is flagged. The test resets
  // needRefresh by hand because the setters only ever set it.
  EXPECT_TRUE(cell.needRefresh);
  EXPECT_EQ(cell.LnkInfo()->LinkFilter, "a=1");
  cell.needRefresh = false;
  // The comparison ignores case, so "A=1" counts as unchanged and the stored text stays "a=1".
  cell.SetLinkFilter("A=1");  // equal in another letter case
  EXPECT_FALSE(cell.needRefresh);
  EXPECT_EQ(cell.LinkFilter(), "a=1");
  cell.SetLinkOrder("Code");
  EXPECT_TRUE(cell.needRefresh);
  cell.needRefresh = false;
  cell.SetLinkOrder("CODE");
  EXPECT_FALSE(cell.needRefresh);
  cell.SetLinkOrder("Name");
  EXPECT_TRUE(cell.needRefresh);
  EXPECT_EQ(cell.LinkOrder(), "Name");

  cell.needRefresh = false;
  cell.SetLinkQuery("q");  // no refresh test for the query
  EXPECT_FALSE(cell.needRefresh);
  EXPECT_EQ(cell.LnkInfo()->LinkQuery, "q");
  cell.SetLinkXALIndex("IDX");
  EXPECT_EQ(cell.LnkInfo()->FormXALIndex, "IDX");
  cell.SetLinkFType(7);
  EXPECT_EQ(cell.LnkInfo()->FormType, 7);
  EXPECT_EQ(cell.LinkFType(), 7);
  // FormID is written on the link directly because SetIDLinkForm ignores its value.
  cell.LnkInfo()->FormID = 12;
  cell.SetIDLinkForm(99);  // no effect
  EXPECT_EQ(cell.IDLinkForm(), 12);
}

TEST(CellLink, ReadingAPassThroughCreatesTheLink) {
  // Each getter is run on a fresh cell. The script then shows an empty With .LnkInfo block, which
  // proves that the read created the link.
  for (const auto& read : std::vector<std::function<void(Cellinfo&)>>{
           [](Cellinfo& c) { c.LinkFilter(); }, [](Cellinfo& c) { c.LinkOrder(); },
           [](Cellinfo& c) { c.LinkQuery(); }, [](Cellinfo& c) { c.LinkXALIndex(); },
           [](Cellinfo& c) { c.IDLinkForm(); }, [](Cellinfo& c) { c.LinkFType(); }}) {
    Cellinfo cell;
    read(cell);
    std::string sc;
    // An untouched cell scripts only its CType line, so the link section appears only once the
    // link exists.
    EXPECT_EQ(cell.GetScript(sc, 0), ".CType = 0\r\nWith .LnkInfo\r\nEnd With\r\n");
  }
  Cellinfo cell;
  cell.SetIDLinkForm(3);  // a write that has no effect creates nothing either
  std::string sc;
  EXPECT_EQ(cell.GetScript(sc, 0), ".CType = 0\r\n");
}

TEST(CellLink, AssignedLinkIsSharedNotCopied) {
  auto link = MakeRef<LinkInfo>();
  Cellinfo cell;
  // SetLnkInfo stores the given object itself, so later pass-through writes on the cell land in
  // the caller's link.
  cell.SetLnkInfo(link);
  cell.SetLinkXALIndex("X");
  EXPECT_EQ(link->FormXALIndex, "X");
  EXPECT_EQ(cell.LnkInfo(), link);
}

TEST(DataSheetLink, PassThroughs) {
  DSInfo ds;
  // LinkXALIndex and XALFormIndex read and write the same link field, so each setter is seen
  // through the other getter.
  ds.SetLinkXALIndex("A");
  EXPECT_EQ(ds.XALFormIndex(), "A");
  ds.SetXALFormIndex("B");
  EXPECT_EQ(ds.LinkXALIndex(), "B");
  ds.LnkInfo()->FormID = 42;
  ds.SetlIDLinkForm(1);
  ds.SetlIDXALForms(2);
  // Both numbers read the link's FormID, and both setters leave it alone.
  EXPECT_EQ(ds.lIDLinkForm(), 42);
  EXPECT_EQ(ds.lIDXALForms(), 42);
  // Prop reads empty for any name, and a put does not change that.
  EXPECT_TRUE(ds.Prop("anything").IsEmpty());
  ds.SetProp("anything", Variant(5));
  EXPECT_TRUE(ds.Prop("anything").IsEmpty());

  SheetInfo sheet;
  sheet.SetXALFormIndex("S");
  EXPECT_EQ(sheet.LnkInfo()->FormXALIndex, "S");
  sheet.SetlIDXALForms(3);
  // The sheet's number reads 0 after the write of 3, since the write is ignored.
  EXPECT_EQ(sheet.lIDXALForms(), 0);

  // Writing the number alone creates no link.
  DSInfo fresh;
  fresh.SetlIDLinkForm(1);
  std::string sc;
  // The script of the fresh data sheet holds only its two declarations and no link section.
  EXPECT_EQ(fresh.GetScript(sc, 0), "Dim CI As Object\r\nDim DSVar As Variant\r\n");
}

// ---------------------------------------------------------------------------------------------
// Captions per language
// ---------------------------------------------------------------------------------------------

TEST(Captions, FallbackByLanguage) {
  // Each case lists the language texts added, the LangID set and the caption expected over the
  // base "Base". Language 4 shows only its own text. Other nonzero languages fall back to language
  // 3, and an empty text counts as missing.
  const struct { const char* name; std::vector<std::pair<int32_t, std::string>> strings; int32_t langID;
                 const char* caption; } cases[] = {
      {"no list", {}, 3, "Base"}, {"own language", {{3, "En"}, {4, "Et"}}, 4, "Et"},
      {"Estonian does not fall back to English", {{3, "En"}}, 4, "Base"},
      {"third language falls back to English", {{3, "En"}}, 5, "En"},
      {"unknown language falls back to English", {{3, "En"}}, 9, "En"},
      {"LangID 0 shows the base caption", {{3, "En"}}, 0, "Base"},
      {"an empty text shows the base caption", {{5, ""}, {3, "En"}}, 5, "Base"},
      {"nothing for English either", {{4, "Et"}}, 5, "Base"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrowInfo b;
    b.SetCaption("Base");
    // Each AddLangString call in these cases returns false.
    for (const auto& [lang, text] : c.strings) EXPECT_FALSE(b.AddLangString(text, lang));
    b.LangID = c.langID;
    EXPECT_EQ(b.Caption(), c.caption);
  }
}

TEST(Captions, PutGoesToTheBaseOrToTheLanguage) {
  SheetInfo empty;  // no base caption yet: the first text is the base, whatever the language
  empty.LangID = 4;
  // With no base caption, the text is stored as the base even though LangID is 4, so it reads back
  // under LangID 0.
  empty.SetsCaption("Esimene");
  empty.LangID = 0;
  EXPECT_EQ(empty.sCaption(), "Esimene");

  Cellinfo cell;
  cell.SetCaption("Base");
  cell.SetLangID(5);
  // Once a base exists, a write under language 5 goes to that language's text.
  cell.SetCaption("Third");
  EXPECT_EQ(cell.Caption(), "Third");
  cell.SetLangID(4);
  // Language 4 has no text of its own and does not fall back to language 5 or 3, so the base
  // shows.
  EXPECT_EQ(cell.Caption(), "Base");
}

// ---------------------------------------------------------------------------------------------
// LinkInfo and BrowInfo
// ---------------------------------------------------------------------------------------------

TEST(Link, ValueIsTheFirstNameThatIsSet) {
  // Value is the first non-empty of LinkName, SCXALIndex, FormXALIndex and FormDXCode, in that
  // order. Any nonzero RTFormID makes it empty whatever the names hold.
  const struct { const char *linkName, *scIndex, *formIndex, *dxCode; int32_t rtFormID; const char* value; } cases[] = {
      {"L", "S", "F", "D", 0, "L"}, {"", "S", "F", "D", 0, "S"}, {"", "", "F", "D", 0, "F"},
      {"", "", "", "D", 0, "D"}, {"", "", "", "", 0, ""},
      {"L", "S", "F", "D", 7, ""},  // resolved at run time
  };
  for (const auto& c : cases) {
    auto l = MakeRef<LinkInfo>();
    l->LinkName = c.linkName;
    l->SCXALIndex = c.scIndex;
    l->FormXALIndex = c.formIndex;
    l->FormDXCode = c.dxCode;
    l->RTFormID = c.rtFormID;
    EXPECT_EQ(l->Value(), c.value);
    std::vector<Variant> none;
    // Dispatch id 0 reaches Value, so the default-member call must give the same result as the
    // direct call.
    EXPECT_EQ(Invoke(l, 0, MemberKind::Get, none), Variant(c.value));  // Value is the default member
  }
}

// Every field of a link, in declaration order.
std::string Fields(const LinkInfo& l) {
  // The fields are joined with "|", so one string comparison checks every field and shows which
  // one differs.
  return std::to_string(l.FormID) + "|" + l.FormDXCode + "|" + l.FormXALIndex + "|" + std::to_string(l.FormType) +
         "|" + std::to_string(l.SCID) + "|" + l.SCDXCode + "|" + l.SCXALIndex + "|" + l.LinkName + "|" + l.LinkOrder +
         "|" + l.LinkFilter + "|" + l.LinkQuery + "|" + std::to_string(l.RTFormID) + "|" +
         (l.ShowAsDocument ? "True" : "False");
}

TEST(Link, CloneCopiesTheStoredFieldsOnly) {
  auto l = MakeRef<LinkInfo>();
  l->FormID = 1;
  l->FormType = 2;
  l->SCID = 3;
  l->RTFormID = 4;
  l->ShowAsDocument = true;
  int n = 0;
  // The eight string fields get t0 to t7 in declaration order, so each position in the joined
  // string identifies its field.
  for (std::string* s : {&l->FormDXCode, &l->FormXALIndex, &l->SCDXCode, &l->SCXALIndex, &l->LinkName,
                         &l->LinkOrder, &l->LinkFilter, &l->LinkQuery})
    *s = "t" + std::to_string(n++);
  Ref<LinkInfo> copy = l->Clone();
  // Clone returns a new object rather than the same reference.
  ASSERT_NE(copy, l);
  // The run-time form id and the document flag stay behind.
  EXPECT_EQ(Fields(*l), "1|t0|t1|2|3|t2|t3|t4|t5|t6|t7|4|True");
  // The copy has RTFormID 0 and ShowAsDocument False, while every other field matches the source.
  EXPECT_EQ(Fields(*copy), "1|t0|t1|2|3|t2|t3|t4|t5|t6|t7|0|False");
  copy->LinkName = "changed";
  // Changing the copy leaves the source's LinkName as it was.
  EXPECT_NE(l->LinkName, "changed");
}

TEST(Browser, ColCountStopsAtTheFirstHole) {
  // One cell wrapped in a Variant fills every occupied slot. ColCount only tests whether a slot is
  // empty, not which object it holds.
  auto cell = Variant(MakeRef<Cellinfo>());
  // ColCount counts leading non-empty entries. With the third of four empty it gives 2, even
  // though the fourth is set. An empty CIArray or a non-array value gives 0.
  const struct { const char* name; Variant array; int32_t count; } cases[] = {
      {"no array", Variant(), 0}, {"not an array", Variant("x"), 0}, {"empty array", Vec({}), 0},
      {"third of four empty", Vec({cell, cell, Variant(), cell}), 2}, {"first empty", Vec({Variant(), cell}), 0},
      {"all set", Vec({cell, cell, cell}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrowInfo b;
    b.CIArray = c.array;
    EXPECT_EQ(b.ColCount(), c.count);
  }
}

// ---------------------------------------------------------------------------------------------
// Type library
// ---------------------------------------------------------------------------------------------

TEST(LayoutTypeLibrary, EnumerationsHaveTheirValues) {
  const TypeRegistry& reg = TypeRegistry::Instance();
  // The lookup compares names exactly and returns null when no enumeration matches, which the
  // ASSERTs check before use.
  auto find = [&](const char* name) -> const EnumInfo* {
    for (const EnumInfo& e : reg.enums())
      if (e.name == name) return &e;
    return nullptr;
  };
  const EnumInfo* types = find("cellTypes");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->values.size(), 23u);
  // Each of the 23 cell types has its position as its value, so the indices 12, 18 and 22 are also
  // the values of those names.
  for (int32_t i = 0; i < 23; ++i) EXPECT_EQ(types->values[static_cast<size_t>(i)].second, i);
  EXPECT_EQ(types->values[12].first, "ctCurData");
  EXPECT_EQ(types->values[18].first, "ctRefCurData");
  EXPECT_EQ(types->values[22].first, "ctFolder");
  const EnumInfo* flags = find("cellFlags");
  ASSERT_NE(flags, nullptr);
  EXPECT_EQ(flags->values, (std::vector<std::pair<std::string, int32_t>>{{"cfNone", 0}, {"cfReCalc", 1}}));
  const EnumInfo* trans = find("cellTrans");
  ASSERT_NE(trans, nullptr);
  EXPECT_EQ(trans->values,
            (std::vector<std::pair<std::string, int32_t>>{{"ctrNone", 0}, {"ctrOnRead", 1}, {"ctrOnRW", 2}}));
}

TEST(LayoutTypeLibrary, MembersInInterfaceOrder) {
  // Consecutive members with the same name are kept once, so the counts below count names rather
  // than entries.
  auto names = [](const char* cls) {
    std::vector<std::string> out;
    for (const MemberInfo& m : TypeRegistry::Instance().ByName(cls)->members())
      if (out.empty() || out.back() != m.name) out.push_back(m.name);
    return out;
  };
  EXPECT_EQ(names("LinkInfo"),
            (std::vector<std::string>{"FormID", "FormDXCode", "FormXALIndex", "FormType", "SCID", "SCDXCode",
                                      "SCXALIndex", "LinkName", "LinkOrder", "LinkFilter", "LinkQuery", "GetScript",
                                      "Value", "Clone", "RTFormID", "ShowAsDocument"}));
  EXPECT_EQ(names("MDInfo"), (std::vector<std::string>{"serverID", "aDS", "lID", "aSI", "GetScript"}));
  EXPECT_EQ(names("ImpParams"), (std::vector<std::string>{"sCaption", "sExpr"}));
  const std::vector<std::string> ds = names("DSInfo");
  ASSERT_EQ(ds.size(), 45u);
  EXPECT_EQ(ds[2], "sCaption");
  EXPECT_EQ(ds[40], "GetScript");
  EXPECT_EQ(ds[44], "OnGetStyle");
  const std::vector<std::string> cell = names("Cellinfo");
  // Cellinfo lists 61 names up to Description, then 22 more from ObjectName to NN_RelNIDFld.
  ASSERT_EQ(cell.size(), 61u + 22u);
  EXPECT_EQ(cell.front(), "CType");
  EXPECT_EQ(cell[60], "Description");
  EXPECT_EQ(cell[61], "ObjectName");
  EXPECT_EQ(cell.back(), "NN_RelNIDFld");
  // BrowInfo has 36 distinct names, counted as 32 plus 4.
  EXPECT_EQ(names("BrowInfo").size(), 32u + 4u);
  EXPECT_EQ(names("SheetInfo").size(), 18u);
  EXPECT_EQ(names("CSInfo").size(), 15u);
}

TEST(LayoutTypeLibrary, ScriptsReachEveryKindOfMemberByName) {
  // The class name is found regardless of case. So are member names, as "LID" reading the field
  // written as "lID" shows.
  ObjectRef ds = CreateObject("dsinfo");
  // The 16-bit value is stored in the 32-bit field and reads back as int32_t.
  PutProperty(ds, "lID", Variant(int16_t{7}));  // converted to the field's type
  EXPECT_EQ(GetProperty(ds, "LID"), Variant(int32_t{7}));
  PutProperty(ds, "sCaption", Variant("C"));
  EXPECT_EQ(GetProperty(ds, "sCaption"), Variant("C"));
  EXPECT_EQ(GetProperty(ds, "Prop", {Variant("x")}), Variant());
  std::vector<Variant> propArgs{Variant("x"), Variant(1)};
  // A put to Prop with a name and a value goes through dispatch without an error.
  Invoke(ds, "Prop", MemberKind::Put, propArgs);

  ObjectRef link = GetProperty(ds, "LnkInfo").AsObject();
  ASSERT_NE(link, nullptr);
  PutProperty(link, "LinkName", Variant("N"));
  // Getting LnkInfo again returns the same object, which now carries the name written through it.
  EXPECT_EQ(GetProperty(ds, "LnkInfo").AsObject(), link);
  std::vector<Variant> none;
  EXPECT_EQ(Invoke(link, 0, MemberKind::Get, none), Variant("N"));  // Value, the default member
  ObjectRef other = CreateObject("LinkInfo");
  std::vector<Variant> setArgs{Variant(other)};
  // PutRef replaces the link with the given object, which the next get returns.
  Invoke(ds, "LnkInfo", MemberKind::PutRef, setArgs);
  EXPECT_EQ(GetProperty(ds, "LnkInfo").AsObject(), other);

  ObjectRef cell = CreateObject("Cellinfo");
  // A new cell reads Visible as true before anything is written.
  EXPECT_EQ(GetProperty(cell, "Visible"), Variant(true));
  PutProperty(cell, "CType", Variant(int32_t{ctData}));
  PutProperty(cell, "Expr", Variant("GRCompany.Name"));
  // A put of Expr through dispatch derives xExpr just as SetExpr does: one dot gives ID plus the
  // table name.
  EXPECT_EQ(GetProperty(cell, "xExpr"), Variant("IDGRCompany"));
  EXPECT_EQ(Call(cell, "AddLangString", {Variant("t"), Variant(3)}), Variant(false));
  PutProperty(cell, "Value", Variant(1.5));
  EXPECT_EQ(GetProperty(cell, "Value"), Variant(1.5));

  ObjectRef brow = CreateObject("BrowInfo");
  PutProperty(brow, "CIArray", Vec({Variant(cell), Variant()}));
  // The array holds a cell and then an empty slot, so ColCount reads 1 through dispatch.
  EXPECT_EQ(GetProperty(brow, "ColCount"), Variant(int32_t{1}));
}

}  // namespace
}  // namespace xal
