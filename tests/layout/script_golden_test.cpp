// Whole GetScript texts, written out by hand from the rules of the script text: which lines, in
// which order, with which blanks and tabs, CR LF after each line. Where the text can describe the
// whole definition, the definition is built by running that very text through the test reader, so
// every written line is also proven to name the property it stands for.
#include <gtest/gtest.h>

#include "layout/brow_info.h"
#include "layout/cell_info.h"
#include "layout/cs_info.h"
#include "layout/ds_info.h"
#include "layout/imp_params.h"
#include "layout/link_info.h"
#include "layout/md_info.h"
#include "layout/sheet_info.h"
#include "layout_test_util.h"
#include "runtime/dispatch.h"
#include "script_reader.h"

namespace xal {
namespace {

using testing::ErrorOf;
using testing::Grid;
using testing::Vec;

// Calls GetScript directly with an empty sc; tabs defaults to 0, the same default the dispatch
// path applies when Tabs is omitted.
template <class T>
std::string ScriptOf(const T& obj, int16_t tabs = 0) {
  std::string sc;
  return obj.GetScript(sc, tabs);
}

// A definition of class T built by running `script` on a fresh one.
template <class T>
Ref<T> Built(const std::string& script, int tabs = 0) {
  auto obj = MakeRef<T>();
  testing::RunScript(script, obj, tabs);
  return obj;
}

Ref<Cellinfo> Cell(int32_t type) {
  auto c = MakeRef<Cellinfo>();
  c->CType = type;
  return c;
}

// The declarations that open every DSInfo script; GetScript writes them only if sc does not
// already contain them.
const std::string kDsDims = "Dim CI As Object\r\nDim DSVar As Variant\r\n";

// ---- New objects ------------------------------------------------------------------------------

TEST(ScriptGolden, NewObjectOfEachClass) {
  // The expected text of a newly constructed object of each class; CSInfo and LinkInfo write
  // nothing at all by default.
  const std::pair<const char*, std::string> cases[] = {
      {"DSInfo", kDsDims}, {"MDInfo", "Dim SI As Object\r\nDim MDVar As Variant\r\n"},
      {"SheetInfo", "Dim SIVar As Variant\r\n"}, {"CSInfo", ""}, {"LinkInfo", ""},
      {"Cellinfo", ".CType = 0\r\n"},  // CType is written even when 0
      {"BrowInfo", "Dim BI As Object\r\nDim aVar As Variant\r\n"},
  };
  for (const auto& [cls, expected] : cases) {
    SCOPED_TRACE(cls);
    // Through the type library, as a script would call it: sc by reference, Tabs left out.
    std::vector<Variant> args{Variant(std::string())};
    EXPECT_EQ(Invoke(CreateObject(cls), "GetScript", MemberKind::Method, args), Variant(expected));
    EXPECT_EQ(args[0], Variant(expected));  // the text also comes back in sc
  }
  // Dim lines are never indented, statements are.
  EXPECT_EQ(ScriptOf(DSInfo{}, 3), kDsDims);
  EXPECT_EQ(ScriptOf(Cellinfo{}, 3), "\t\t\t.CType = 0\r\n");
}

// GetScript appends to sc and returns the whole of sc, not just the part it added.
TEST(ScriptGolden, AppendsToTheTextAndWritesDimOnce) {
  DSInfo ds;
  ds.lID = 4;
  std::string sc = "' form\r\n";
  const std::string first = ds.GetScript(sc, 0);
  EXPECT_EQ(first, "' form\r\n" + kDsDims + ".lID = 4\r\n");
  EXPECT_EQ(sc, first);
  // On the second call the Dim lines are already in sc, so only the statement line is appended.
  EXPECT_EQ(ds.GetScript(sc, 0), first + ".lID = 4\r\n");
  std::string lower = "dim ci as object\r\n";  // the search ignores letter case
  // The lowercase declaration counts as present, so only the DSVar line is added and the existing
  // lowercase text is kept as it stands.
  EXPECT_EQ(ds.GetScript(lower, 0), "dim ci as object\r\nDim DSVar As Variant\r\n.lID = 4\r\n");
}

// ---- Data sheets ------------------------------------------------------------------------------

TEST(ScriptGolden, FullySetDataSheetWithGridHoleAndColumnCell) {
  // The OnGetStyle line has no blanks around "=", unlike its neighbours. Each array is preceded by
  // a blank line, its ReDim and another blank line. ReDim takes upper bounds, so DSVar(1,1) is a
  // 2x2 grid; slot (0,1) is a hole and writes nothing.
  const std::string expected = kDsDims +
      ".lID = 7\r\n.sCaption = \"Header\"\r\n.AddLangString \"Pais\", 4\r\n.AddLangString \"Head\", 3\r\n"
      ".lType = 2\r\n.bList = True\r\n.bLocked = True\r\n.sExpr = \"GDocument\"\r\n.iPos = 1\r\n.iRows = 3\r\n"
      ".iCols = 2\r\n.iLHeight = -4\r\n.iBHeight = 5\r\n.iBSplitPos = 6\r\n.sProgname = \"prog\"\r\n"
      ".sColWidth = \"10;20\"\r\n.sValid = \"v()\"\r\n.sWhen = \"w()\"\r\n.OnGetStyle=\"style()\"\r\n"
      ".iLayout = 8\r\n.bHeader = True\r\n.bBrowser = True\r\n.iBrowmode = 9\r\n.iListmode = 10\r\n"
      ".sListmaster = \"master\"\r\n.sOnAddNew = \"add()\"\r\n.sOnDelete = \"del()\"\r\n"
      ".SkipMaster = \"skip\"\r\n.bAltStyle = True\r\n.bMultiRow = True\r\n"
      "\r\nReDim DSVar(1,1)\r\n\r\n"
      "Set CI = New Cellinfo\r\nWith CI\r\n\t.CType = 1\r\n\t.Expr=\"GRCompany.Name\"\r\nEnd With\r\n"
      "Set DSVar(0,0) = CI\r\n\r\n"
      "Set CI = New Cellinfo\r\nWith CI\r\n\t.CType = 0\r\n\t.Caption=\"Name\"\r\nEnd With\r\n"
      "Set DSVar(1,0) = CI\r\n\r\n"
      "Set CI = New Cellinfo\r\nWith CI\r\n\t.CType = 9\r\n\t.Editable=True\r\nEnd With\r\n"
      "Set DSVar(1,1) = CI\r\n\r\n"
      ".aCells = DSVar\r\n"
      "\r\nReDim DSVar(0)\r\n\r\n"
      "Set CI = New Cellinfo\r\nWith CI\r\n\t.CType = 5\r\nEnd With\r\nSet DSVar(0) = CI\r\n\r\n"
      ".aCS = DSVar\r\n";
  // The definition is built from the text itself; the unwritten fields changed next must not alter
  // the output.
  auto ds = Built<DSInfo>(expected);
  ds->serverID = 99;  // not written, nor the run-time state, nor the language shown
  ds->isLoaded = ds->needRefresh = ds->isSingle = true;
  ds->U_SplitPos = 12;
  ds->LangID = 4;
  EXPECT_EQ(ScriptOf(*ds), expected);
}

// At two tabs, each With block adds one tab inside it. The nested browser's Dim lines still start
// at column 0 in the middle of the block, and its class is written as "Browinfo". ReDim DSVar(2)
// with only slots 0 and 2 written shows a hole in aBrow.
TEST(ScriptGolden, TabsTwoWithLinkGridAndBrowsers) {
  const std::string expected = kDsDims +
      "\t\t.lID = 1\r\n\t\tWith .LnkInfo\r\n\t\t\t.LinkName=\"Lnk\"\r\n\t\tEnd With\r\n"
      "\r\n\t\tReDim DSVar(0,0)\r\n\r\n"
      "\t\tSet CI = New Cellinfo\r\n\t\tWith CI\r\n\t\t\t.CType = 3\r\n\t\tEnd With\r\n\t\tSet DSVar(0,0) = CI\r\n"
      "\r\n\t\t.aCells = DSVar\r\n"
      "\r\n\t\tReDim DSVar(2)\r\n\r\n"
      "\t\tSet CI = New Browinfo\r\n\t\tWith CI\r\nDim BI As Object\r\nDim aVar As Variant\r\n\t\t\t.LOID = 5\r\n"
      "\r\n\t\t\tReDim aVar(0)\r\n\r\n"
      "\t\t\tSet BI = New Cellinfo\r\n\t\t\tWith BI\r\n\t\t\t\t.CType = 1\r\n\t\t\tEnd With\r\n"
      "\t\t\tSet aVar(0) = BI\r\n\r\n\t\t\t.CIArray = aVar\r\n"
      "\t\tEnd With\r\n\t\tSet DSVar(0) = CI\r\n\r\n"
      "\t\tSet CI = New Browinfo\r\n\t\tWith CI\r\n\t\t\t.Pos = 1\r\n\t\tEnd With\r\n\t\tSet DSVar(2) = CI\r\n"
      "\r\n\t\t.aBrow = DSVar\r\n";
  EXPECT_EQ(ScriptOf(*Built<DSInfo>(expected, 2), 2), expected);
  // Reading the link id creates an empty link block.
  DSInfo ds;
  EXPECT_EQ(ds.lIDLinkForm(), 0);
  // At one tab, the link block is written even with no lines inside it.
  EXPECT_EQ(ScriptOf(ds, 1), kDsDims + "\tWith .LnkInfo\r\n\tEnd With\r\n");
}

// ---- Cells, browsers, links, sheets, forms, column sets -----------------------------------------

TEST(ScriptGolden, FullySetListCell) {
  // Cell lines use "=" without blanks; only CType has them. The link block nests one tab deeper
  // than the cell's own lines.
  const std::string expected =
      "\t.CType = 5\r\n\t.Expr=\"GRArticle.Code\"\r\n\t.Editable=True\r\n\t.LOID=11\r\n\t.Valid=\"val\"\r\n"
      "\t.When=\"when\"\r\n\t.OnGetStyle=\"gs\"\r\n\t.Flags=1\r\n\t.Mask=\"###\"\r\n\t.Style=\"st\"\r\n"
      "\t.FStyle=\"fs\"\r\n\t.Skip=True\r\n\t.RefreshItems=True\r\n\t.Script=\"scr\"\r\n\t.OnDisplay=\"disp\"\r\n"
      "\t.Width=120\r\n\t.DDWidth=101\r\n\t.Height=15\r\n\t.Caption=\"Article\"\r\n\t.Feature=\"feat\"\r\n"
      "\t.NoUTFilter=True\r\n\t.AddLangString \"Artikkel\", 4\r\n\t.Translated=2\r\n\t.ValueFilter=\"Code\"\r\n"
      "\t.ScriptName=\"sn\"\r\n\t.ListLink=\"ll\"\r\n\t.ListShow=\"ls\"\r\n\t.ListSave=\"lsv\"\r\n"
      "\tWith .LnkInfo\r\n\t\t.LinkName=\"Articles\"\r\n\tEnd With\r\n";
  auto c = Built<Cellinfo>(expected, 1);
  c->RTSkip = Variant(false);  // the run-time flag is not what is written
  c->LangSuffix = "_eng";      // ListShow now reads "ls_eng"; the script keeps the stored text
  c->AmountMode = "Base";      // not written, nor the following
  c->Visible = false;
  c->DataType = 7;
  c->Text = "x";
  c->Description = "d";
  EXPECT_EQ(ScriptOf(*c, 1), expected);
}

TEST(ScriptGolden, CellConditionalLines) {
  // Each case starts from a default cell, applies one change and gives the full expected text; a
  // default cell writes only its CType line.
  const struct { const char* name; std::function<void(Cellinfo&)> set; std::string expected; } cases[] = {
      {"DDWidth 100 is the default", [](Cellinfo& c) { c.DDWidth = 100; }, ".CType = 0\r\n"},
      {"negative width", [](Cellinfo& c) { c.Width = -3; }, ".CType = 0\r\n.Width=-3\r\n"},
      {"list lines only for lists",
       [](Cellinfo& c) { c.CType = ctData; c.ListLink = "l"; c.SetListShow("s"); c.ListSave = "v"; }, ".CType = 1\r\n"},
      {"run-time skip is not written", [](Cellinfo& c) { c.RTSkip = Variant(true); }, ".CType = 0\r\n"},
      {"Translated back to 0", [](Cellinfo& c) { c.SetTranslated(ctrOnRead); c.SetTranslated(ctrNone); },
       ".CType = 0\r\n"},
      {"quote written unchanged", [](Cellinfo& c) { c.SetCaption("a\"b"); }, ".CType = 0\r\n.Caption=\"a\"b\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cellinfo cell;
    c.set(cell);
    EXPECT_EQ(ScriptOf(cell), c.expected);
  }
  std::string sc;  // negative tabs are an invalid call, before anything is written
  // ErrorOf yields the error code that the call raised.
  EXPECT_EQ(ErrorOf([&] { Cellinfo().GetScript(sc, -1); }), kErrInvalidCall);
  EXPECT_EQ(sc, "");
}

TEST(ScriptGolden, FullySetBrowserWithColumnCells) {
  // Browser property lines keep the blanks around "=", except OnGetStyle; its column cells are
  // written one tab deep under the BI variable.
  const std::string expected =
      "Dim BI As Object\r\nDim aVar As Variant\r\n"
      ".LOID = 3\r\n.Caption = \"Rows\"\r\n.AddLangString \"Read\", 4\r\n.Expr = \"SDInvoiceRow\"\r\n"
      ".DataFilter = \"f\"\r\n.DataOrder = \"o\"\r\n.Locked = True\r\n.Valid = \"v\"\r\n.OnGetStyle=\"g\"\r\n"
      ".When = \"w\"\r\n.Pos = 2\r\n.Progname = \"p\"\r\n.AltStyle = True\r\n.MultiRow = True\r\n.Master = \"m\"\r\n"
      ".SkipMaster = \"sm\"\r\n.OnAddNew = \"a\"\r\n.OnDelete = \"d\"\r\n.TreeSrc = \"ts\"\r\n.TreeName = \"tn\"\r\n"
      ".TreeFields = \"tf\"\r\n"
      "\r\nReDim aVar(3)\r\n\r\n"
      "Set BI = New Cellinfo\r\nWith BI\r\n\t.CType = 1\r\n\t.Expr=\"X.Y\"\r\nEnd With\r\nSet aVar(0) = BI\r\n\r\n"
      "Set BI = New Cellinfo\r\nWith BI\r\n\t.CType = 0\r\n\t.Caption=\"C\"\r\nEnd With\r\nSet aVar(1) = BI\r\n\r\n"
      ".CIArray = aVar\r\n";
  auto b = Built<BrowInfo>(expected);
  // sClone, Filter and MaxRows are not written, so setting them must leave the text unchanged.
  b->sClone = b->Filter = "not written";
  b->MaxRows = 50;
  // The columns again with a hole and a dynamic cell among them: both are left out.
  const std::vector<Variant> built = b->CIArray.AsArray().Elements();
  auto dynamic = Cell(ctData);
  dynamic->Dynamic = true;
  b->CIArray = Vec({built[0], Variant(), Variant(dynamic), built[1]});
  EXPECT_EQ(ScriptOf(*b), expected);
}

TEST(ScriptGolden, LinkQuotesItsTextsAndCaptionsDoNot) {
  // Link texts double every inner quote: Say "hi" becomes "Say ""hi""". FormType -1 is written
  // because only zero is left out.
  const std::string expected = "\t.LinkName=\"Say \"\"hi\"\"\"\r\n\t.FormXALIndex=\"IDX\"\r\n\t.FormDXCode=\"DX\"\r\n"
                               "\t.FormType=-1\r\n\t.SCXALIndex=\"S\"\"C\"\r\n";
  auto l = Built<LinkInfo>(expected, 1);
  l->FormID = 4;  // the rest is not written
  l->SCID = 5;
  l->SCDXCode = l->LinkOrder = l->LinkFilter = l->LinkQuery = "x";
  l->RTFormID = 6;
  l->ShowAsDocument = true;
  EXPECT_EQ(ScriptOf(*l, 1), expected);

  // The data sheet's caption keeps its quotes single while its own link doubles them, both within
  // one text.
  DSInfo ds;
  ds.SetsCaption("Say \"hi\"");
  ds.LnkInfo()->LinkName = "Say \"hi\"";
  EXPECT_EQ(ScriptOf(ds),
            kDsDims + ".sCaption = \"Say \"hi\"\"\r\nWith .LnkInfo\r\n\t.LinkName=\"Say \"\"hi\"\"\"\r\nEnd With\r\n");
}

// With LangID 0 a caption replaces the base caption. Once a base caption exists, other ids go into
// a list that is written in insertion order, so 3 stays before 4 even after its text is replaced.
TEST(ScriptGolden, LanguageStringsInListOrder) {
  DSInfo ds;
  ds.SetsCaption("Old");
  ds.SetsCaption("Base");  // LangID 0: replaces the base caption
  ds.LangID = 3;
  ds.SetsCaption("English");  // a base caption exists: stored for language 3
  ds.LangID = 4;
  ds.SetsCaption("Eesti");
  ds.LangID = 3;
  ds.SetsCaption("English2");  // replaces the entry for 3, which keeps its place
  EXPECT_EQ(ScriptOf(ds), kDsDims + ".sCaption = \"Base\"\r\n.AddLangString \"English2\", 3\r\n"
                                    ".AddLangString \"Eesti\", 4\r\n");
}

TEST(ScriptGolden, FormWithSheetsAndColumnSet) {
  // The first sheet writes Dim SIVar inside its With block at column 0. The empty second sheet
  // writes no Dim, because sc already holds it, and has nothing between With and End With. ReDim
  // MDVar(2) reflects the hole at slot 1.
  const std::string expected =
      "Dim SI As Object\r\nDim MDVar As Variant\r\n\r\nReDim MDVar(2)\r\n\r\n"
      "Set SI = New SheetInfo\r\nWith SI\r\nDim SIVar As Variant\r\n\t.sCaption = \"General\"\r\n"
      "\t.AddLangString \"\xC3\x9C" "ldine\", 4\r\n\t.bLocked = True\r\n\t.sExpr = \"e\"\r\n\t.sFilter = \"f\"\r\n"
      "\t.sOrder = \"o\"\r\n\t.sScript = \"s\"\r\n\tWith .LnkInfo\r\n\t\t.FormXALIndex=\"F1\"\r\n\tEnd With\r\n"
      "End With\r\nSet MDVar(0) = SI\r\n\r\n"
      "Set SI = New SheetInfo\r\nWith SI\r\nEnd With\r\nSet MDVar(2) = SI\r\n\r\n"
      ".aSI = MDVar\r\n";
  auto form = Built<MDInfo>(expected);
  form->lID = 8;  // not written, nor the sheet's clone text
  // The array element comes back as a generic object and is cast to SheetInfo to reach sClone.
  std::static_pointer_cast<SheetInfo>(form->aSI.AsArray().At({0}).AsObject())->sClone = "not written";
  EXPECT_EQ(ScriptOf(*form), expected);

  // A column set with every property nonzero writes each one, with blanks around "=", in this
  // fixed order.
  const std::string cs =
      ".sCaption = \"Qty\"\r\n.lType = 1\r\n.sExpr = \"Quantity\"\r\n.iWidth = 80\r\n.bLocked = True\r\n"
      ".sValid = \"v\"\r\n.sWhen = \"w\"\r\n.iPos = 2\r\n.bSkip = True\r\n.bRefresh = True\r\n.sScript = \"s\"\r\n"
      ".lLinkFType = 3\r\n.LinkXALIndex = \"X\"\r\n.lIDLinkForm = 4\r\n";
  EXPECT_EQ(ScriptOf(*Built<CSInfo>(cs)), cs);
}

// ---- Failures: the text built up to the failing element stays in sc ---------------------------

TEST(ScriptGolden, WrongElementsInEachArray) {
  // error is the code the call must raise; textAfterDims is what sc must hold after the Dim lines
  // once the call stops.
  struct Case {
    const char* name;
    std::function<void(DSInfo&)> set;
    int error;
    std::string textAfterDims;
  };
  // The text written before the first element of the 1x2 grid is checked, which is where every
  // grid case stops.
  const std::string grid = "\r\nReDim DSVar(0,1)\r\n\r\n";
  // The first case shows that elements written before the bad one stay in sc: cell 0 is complete,
  // and the link at slot 1 stops the call.
  const Case cases[] = {
      {"link among the column cells",
       [](DSInfo& d) {
         d.lID = 5;
         d.aCS = Vec({Variant(Cell(ctData)), Variant(MakeRef<LinkInfo>()), Variant(Cell(ctData))});
       },
       kErrTypeMismatch, ".lID = 5\r\n\r\nReDim DSVar(2)\r\n\r\nSet CI = New Cellinfo\r\nWith CI\r\n\t.CType = 1\r\n"
                         "End With\r\nSet DSVar(0) = CI\r\n\r\n"},
      {"browser in the grid", [](DSInfo& d) { d.aCells = Grid(1, 2, {Variant(), Variant(MakeRef<BrowInfo>())}); },
       kErrTypeMismatch, grid},
      {"text in the grid", [](DSInfo& d) { d.aCells = Grid(1, 2, {Variant("x"), Variant()}); }, kErrTypeMismatch, grid},
      {"Nothing in the grid", [](DSInfo& d) { d.aCells = Grid(1, 2, {Variant::Nothing(), Variant()}); },
       kErrObjectNotSet, grid},
      {"cell among the browsers", [](DSInfo& d) { d.aBrow = Vec({Variant(Cell(ctText))}); }, kErrTypeMismatch,
       "\r\nReDim DSVar(0)\r\n\r\n"},
      {"a number is no array", [](DSInfo& d) { d.aCS = Variant(3); }, kErrTypeMismatch, "\r\n"},
      {"a 1-D grid has no second bound", [](DSInfo& d) { d.aCells = Vec({Variant()}); }, kErrSubscript, "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DSInfo ds;
    c.set(ds);
    std::string sc;
    EXPECT_EQ(ErrorOf([&] { ds.GetScript(sc, 0); }), c.error);
    EXPECT_EQ(sc, kDsDims + c.textAfterDims);
  }
  // The same rule holds for a browser: its Pos line and the ReDim stay in sc when the first column
  // turns out to be a browser.
  BrowInfo b;
  b.Pos = 1;
  b.CIArray = Vec({Variant(MakeRef<BrowInfo>())});
  std::string sc;
  EXPECT_EQ(ErrorOf([&] { b.GetScript(sc, 0); }), kErrTypeMismatch);
  EXPECT_EQ(sc, "Dim BI As Object\r\nDim aVar As Variant\r\n.Pos = 1\r\n\r\nReDim aVar(0)\r\n\r\n");
}

// Each sheet is asked for its script by name. A Cellinfo therefore writes its own CType line
// inside the SheetInfo block, while ImpParams, which lacks GetScript, stops the text right after
// "With SI".
TEST(ScriptGolden, FormCallsEachSheetByName) {
  // Any object with a GetScript answers for itself; one without it stops the form with 438.
  MDInfo form;
  form.aSI = Vec({Variant(MakeRef<Cellinfo>()), Variant(MakeRef<ImpParams>())});
  std::string sc;
  EXPECT_EQ(ErrorOf([&] { form.GetScript(sc, 0); }), kErrNoMember);
  EXPECT_EQ(sc, "Dim SI As Object\r\nDim MDVar As Variant\r\n\r\nReDim MDVar(1)\r\n\r\n"
                "Set SI = New SheetInfo\r\nWith SI\r\n\t.CType = 0\r\nEnd With\r\nSet MDVar(0) = SI\r\n\r\n"
                "Set SI = New SheetInfo\r\nWith SI\r\n");
}

}  // namespace
}  // namespace xal
