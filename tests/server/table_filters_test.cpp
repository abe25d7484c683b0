// Row-level rights as filters, the category check and the option reset, on the SQLite host over
// both database kinds: rights in force or not, the rights category from the table catalogue, the
// condition with an alias and the user's id, the list of permitted ids, the sub-select built by
// the host's "ParseFields" (run on the host to check which rows it selects), and the stored
// options rewritten when a record is replaced.
#include "server/table_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "runtime/text.h"
#include "sqlite_host_support.h"

namespace xal::server::testing {
namespace {

// The user the connection runs as. Every "#UID" in a condition becomes 5. Among the SDInvoice
// documents set up below, only 1001 and 1002 carry IDXALUser 5.
constexpr int32_t kUser = 5;

class TableFilterTest : public SqliteHostTest {
 protected:
  // Each test starts from the base host's fresh database and adds the same currencies, companies
  // and documents, so the expected id lists below hold for both database kinds.
  void SetUp() override {
    SqliteHostTest::SetUp();
    conn->SetUserID(kUser);
    // Document 1001 links to company 0 and partner 0, which match no company, so only a left join
    // keeps it. Document 1003 is a PDInvoice, and the SDInvoice cases never return it even though
    // its user is 5.
    Sql("INSERT INTO GRCurrency (ID, Code) VALUES (1, 'EUR'), (2, 'USD');"
        "INSERT INTO GRCompany (ID, Code, Name, IDGRCurrency) VALUES"
        " (10, 'ACME', 'Acme Ltd', 1), (11, 'BETA', 'Beta OÜ', 2), (12, 'GAMMA', 'Gamma AS', 1);"
        "INSERT INTO GDocument (ID, DocName, RefType, DocNo, IDGRCompany, IDPartner, IDXALUser) VALUES"
        " (1000, 'SDInvoice', 'SDInvoice', 7, 10, 11, 4),"
        " (1001, 'SDInvoice', 'SDInvoice', 8, 0, 0, 5),"
        " (1002, 'SDInvoice', 'SDInvoice', 9, 11, 10, 5),"
        " (1003, 'PDInvoice', 'PDInvoice', 7, 10, 11, 5);");
  }
  // Uses property 8 by default; EitherPropertyPutsRightsInForce shows that property 50 also
  // switches rights on.
  void RightsInForce(int32_t property = 8) {
    std::static_pointer_cast<host::HostServer>(conn->Server())->SetProperty(property, Variant(true));
  }
  void Right(int32_t user, const std::string& object, const std::string& category, const std::string& condition,
             bool active = true) {
    // The values are bound by position to the five columns, so a condition holding quotes needs no
    // escaping here.
    conn->db().Exec("INSERT INTO xalurights (idxaluser, objectname, category, fcondition, factive) VALUES (?,?,?,?,?)",
                    {Variant(user), Variant(object), Variant(category), Variant(condition), Variant(active)});
  }
  // The ids the query `sql` selects, in ascending order.
  std::vector<int32_t> Ids(const std::string& sql) {
    Ref<DataObject> rs = conn->Server()->OpenQuery(sql, 1, "", "");
    std::vector<int32_t> ids;
    // The query must yield a column named ID; the sub-selects below do so through "SELECT A23.ID".
    for (; !rs->IsEOF(); rs->MoveNext()) ids.push_back(CLng(rs->Field("ID")));
    // Sorting makes the comparison independent of the order in which the database returns rows.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

// Neither fixture adds setup; each gets its own instantiation over both kinds at the end of the
// file.
class CategoryTest : public SqliteHostTest {};
class ResetOptionsTest : public SqliteHostTest {};

// ---------------------------------------------------------------------------------------------
// GetTableFilter
// ---------------------------------------------------------------------------------------------

TEST_P(TableFilterTest, NothingWhenRightsAreNotInForce) {
  // Rights are stored but no property is set, so the plain condition, the id list and the
  // sub-select all come back empty.
  Right(kUser, "SDInvoice", "DOCUMENT", "#.IDXALUser = #UID");
  Right(kUser, "GRCompany", "REGISTER", "#.ID > 0");
  for (const char* type : {"SDInvoice", "GRCompany"}) {
    EXPECT_EQ(GetTableFilter(conn, type), "") << type;
    EXPECT_EQ(GetTableFilter(conn, type, true), "") << type;
    EXPECT_EQ(GetTableFilter(conn, type, false, "D", true), "") << type;
  }
}

TEST_P(TableFilterTest, ConditionWithAliasAndUser) {
  RightsInForce();
  // The user's placeholder in any letter case; blanks around the condition go.
  Right(kUser, "SDInvoice", "DOCUMENT", "  #.IDXALUser = #UID OR #.IDSalesManager = #uid  ");
  // "#." takes the alias and a dot, so "#.IDXALUser" with alias "D" becomes "D.IDXALUser".
  EXPECT_EQ(GetTableFilter(conn, "SDInvoice", false, "D"), "D.IDXALUser = 5 OR D.IDSalesManager = 5");
  // Without an alias, "#." is dropped altogether.
  EXPECT_EQ(GetTableFilter(conn, "SDInvoice"), "IDXALUser = 5 OR IDSalesManager = 5");
  // The type name is matched regardless of letter case, and the alias passed in is the one
  // written.
  EXPECT_EQ(GetTableFilter(conn, "sdinvoice", false, "X"), "X.IDXALUser = 5 OR X.IDSalesManager = 5");
}

TEST_P(TableFilterTest, EitherPropertyPutsRightsInForce) {
  Right(kUser, "SDInvoice", "DOCUMENT", "#.IDXALUser = #UID");
  auto server = std::static_pointer_cast<host::HostServer>(conn->Server());
  struct Row {
    int32_t property;
    const char* expected;
  } rows[] = {{8, "IDXALUser = 5"}, {50, "IDXALUser = 5"}, {7, ""} /* not one of the two */};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.property);
    // Each round sets all three properties with only the row's one true, so a property left on by
    // an earlier round cannot make the next row pass. With only 7 on, no right applies.
    for (int32_t p : {7, 8, 50}) server->SetProperty(p, Variant(p == r.property));
    EXPECT_EQ(GetTableFilter(conn, "SDInvoice"), r.expected);
  }
}

TEST_P(TableFilterTest, CategoryFollowsTheCatalogue) {
  RightsInForce();
  struct Row { const char* type; const char* storedAs; bool found; const char* why; } rows[] = {
      {"SDInvoice", "DOCUMENT", true, "a document"},
      {"GRCompany", "REGISTER", true, "a register"},
      {"GRReport", "REPORT", true, "a report"},
      {"XALUser", "XTABLES", true, "a table the user may administer"},
      {"WRPerson", "REGISTER", true, "a register by name"},
      {"GRArtCompletion", "REGISTER", true, "a register by name, though the catalogue does not list it"},
      {"GRCompany", "DOCUMENT", false, "a register's right stored as a document's"},
      {"SDInvoice", "REGISTER", false, "a document's right stored as a register's"},
      {"XALUserOption", "XTABLES", false, "a system table nobody administers"},
      {"GRHoliday", "REGISTER", false, "not in the catalogue"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    // Cleared each round so that only the row's own right is present.
    conn->db().Exec("DELETE FROM xalurights");
    // The right is stored under the row's category. A filter appears only when that category
    // matches the one the catalogue gives the type.
    Right(kUser, r.type, r.storedAs, "#.ID > 1");
    // "#.ID > 1" with no alias reduces to "ID > 1".
    EXPECT_EQ(GetTableFilter(conn, r.type), r.found ? "ID > 1" : "");
  }
}

TEST_P(TableFilterTest, OnlyActiveRightsOfTheUser) {
  RightsInForce();
  struct Row { int32_t user; const char* condition; bool active; const char* why; } rows[] = {
      {kUser, "#.ID > 1", false, "an inactive right"},
      {kUser + 1, "#.ID > 1", true, "another user's right"},
      {kUser, "   ", true, "an empty condition"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    conn->db().Exec("DELETE FROM xalurights");
    // Each row differs from a working right in just one respect, so an empty result pins down that
    // single rule.
    Right(r.user, "GRCompany", "REGISTER", r.condition, r.active);
    EXPECT_EQ(GetTableFilter(conn, "GRCompany"), "");
    EXPECT_EQ(GetTableFilter(conn, "GRCompany", true), "");
  }
}

TEST_P(TableFilterTest, IdList) {
  RightsInForce();
  struct Row { const char* type; const char* condition; const char* expected; const char* why; } rows[] = {
      {"GRCompany", "#.Code <> 'BETA'", "10,12", "two of three"},
      {"GRCompany", "#.Code = 'BETA'", "11", "one"},
      {"GRCompany", "#.Code = 'NONE'", "", "no rows: an empty list"},
      {"SDInvoice", "#.IDXALUser = #UID", "1001,1002", "the user's own documents of the kind"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    conn->db().Exec("DELETE FROM xalurights");
    // Of these types only SDInvoice is a document and GRCompany is a register, so the stored
    // category always matches the catalogue.
    Right(kUser, r.type, TextEquals(r.type, "SDInvoice") ? "DOCUMENT" : "REGISTER", r.condition);
    // With the list flag set, the sub-select flag and the alias have no effect and the ids come
    // comma-separated. For example, "#.Code <> 'BETA'" keeps companies 10 and 12, giving "10,12".
    EXPECT_EQ(GetTableFilter(conn, r.type, true, "IgnoredAlias", true), r.expected);
  }
}

TEST_P(TableFilterTest, SubSelectSelectsThePermittedRows) {
  RightsInForce();
  struct Row { const char* condition; std::vector<int32_t> expected; const char* why; } rows[] = {
      {"#.IDXALUser = #UID", {1001, 1002}, "a column of the table"},
      {"GRCompany.Code = 'ACME'", {1000}, "through a link"},
      {"GRCompany.Code = 'ACME' OR #.DocNo = 9", {1000, 1002}, "a link and a column"},
      {"Partner.GRCurrency.Code = 'USD'", {1000}, "through two links"},
      {"GRCompany.Code IS NULL", {1001}, "the joins keep rows without a linked record"},
      {"Partner.Code = 'ACME' AND GRCompany.Code = 'BETA'", {1002}, "the same table linked twice"},
      {"IDGRCompany IN (SELECT ID FROM GRCompany WHERE Code = 'BETA')", {1002}, "names in a sub-select stay"},
      {"UPPER(GRCompany.Name) LIKE 'ACME%'", {1000}, "a function over a path"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    conn->db().Exec("DELETE FROM xalurights");
    Right(kUser, "SDInvoice", "DOCUMENT", r.condition);
    // The alias is empty, yet the sub-select uses its own alias A23 for the base table and A23_1,
    // A23_2 for the joined ones.
    const std::string sql = GetTableFilter(conn, "SDInvoice", false, "", true);
    // rfind from position 0 checks that the text starts with the prefix.
    ASSERT_EQ(sql.rfind("SELECT A23.ID FROM ", 0), 0u) << sql;
    ASSERT_NE(sql.find("SDInvoice A23"), std::string::npos) << sql;
    // Running the text proves which rows it selects. For "Partner.GRCurrency.Code = 'USD'", the
    // partner of 1000 is company 11 with currency 2 (USD). The partner of 1002 is company 10 with
    // EUR, and the partner 0 of 1001 matches nothing.
    EXPECT_EQ(Ids(sql), r.expected) << sql;
  }
}

TEST_P(TableFilterTest, SubSelectText) {
  RightsInForce();
  // Two joins: the file database wants all but the last bracketed.
  Right(kUser, "SDInvoice", "DOCUMENT", "Partner.GRCurrency.Code = 'USD'");
  // Partner resolves to GRCompany through IDPartner as A23_1, and GRCurrency follows from it as
  // A23_2, so the final Code is written against A23_2.
  const std::string from =
      GetParam() == 2 ? "SDInvoice A23 LEFT JOIN GRCompany A23_1 ON A23_1.ID = A23.IDPartner"
                        " LEFT JOIN GRCurrency A23_2 ON A23_2.ID = A23_1.IDGRCurrency"
                      : "(SDInvoice A23 LEFT JOIN GRCompany A23_1 ON A23_1.ID = A23.IDPartner)"
                        " LEFT JOIN GRCurrency A23_2 ON A23_2.ID = A23_1.IDGRCurrency";
  EXPECT_EQ(GetTableFilter(conn, "SDInvoice", false, "", true),
            "SELECT A23.ID FROM " + from + " WHERE A23_2.Code = 'USD'");
}

TEST_P(TableFilterTest, ParseFieldsInnerJoinsAndDefaultAlias) {
  Ref<DataObject> ob = conn->Server()->OpenDataObject("SDInvoice");
  Ref<ParamList> params = conn->Server()->NewParamList();
  params->Set("SelectQuery", Variant("GRCompany.Code IS NULL OR DocNo = 9"));
  // With LeftJoin false, the links become inner joins.
  params->Set("LeftJoin", Variant(false));
  // ParseFields writes its results back into the same list as "From" and "Where". With no alias
  // given, the base table is A0.
  ob->CallFunction("ParseFields", Variant(params), 0);
  EXPECT_EQ(CStr(params->Item("From")), "SDInvoice A0 INNER JOIN GRCompany A0_1 ON A0_1.ID = A0.IDGRCompany");
  EXPECT_EQ(CStr(params->Item("Where")), "A0_1.Code IS NULL OR A0.DocNo = 9");
  // An inner join drops the invoice without a company.
  EXPECT_EQ(Ids("SELECT A0.ID FROM " + CStr(params->Item("From")) + " WHERE " + CStr(params->Item("Where"))),
            (std::vector<int32_t>{1002}));
}

TEST_P(TableFilterTest, ErrorsGiveNothing) {
  RightsInForce();
  // There is no such column, so the query behind the filter fails.
  Right(kUser, "GRCompany", "REGISTER", "#.NoSuchColumn = 1");
  // The failure yields an empty string rather than an error reaching the caller.
  EXPECT_EQ(GetTableFilter(conn, "GRCompany", true), "");
}

// ---------------------------------------------------------------------------------------------
// CheckCategory
// ---------------------------------------------------------------------------------------------

TEST_P(CategoryTest, OneCategoryPerGroup) {
  // Categories 1 and 2 share group SIZE, 3 is alone in REGION, and 4 and 5 have an empty group.
  // Company 10 holds 1 and 4, company 12 holds 3, and article 7 holds 1.
  Sql("INSERT INTO GRCompanyCat (ID, Code, Category) VALUES"
      " (1, 'SMALL', 'SIZE'), (2, 'LARGE', 'SIZE'), (3, 'NORTH', 'REGION'), (4, 'VIP', ''), (5, 'NEW', '');"
      "INSERT INTO GRCompanyCatRel (ID, IDGRCompany, IDGRCompanyCat) VALUES (1, 10, 1), (2, 10, 4), (3, 12, 3);"
      "INSERT INTO GRArticleCat (ID, Code, Category) VALUES (1, 'FOOD', 'KIND'), (2, 'TOOL', 'KIND');"
      "INSERT INTO GRArticleCatRel (ID, IDGRArticle, IDGRArticleCat) VALUES (1, 7, 1);");
  // True means the category may be given to the record. False comes only when the record already
  // holds another category with the same non-empty group: company 10 holds SMALL, so LARGE (also
  // SIZE) is refused.
  struct Row { const char* table; int32_t id, cat; bool expected; const char* why; } rows[] = {
      {"GRCompany", 10, 1, true, "the record's own pair is excluded"},
      {"GRCompany", 10, 2, false, "another category of the same group"},
      {"GRCompany", 10, 3, true, "a category of another group"},
      {"GRCompany", 10, 5, true, "categories without a group never conflict"},
      {"GRCompany", 11, 2, true, "a record without categories"},
      {"GRCompany", 12, 3, true, "its own only category"},
      {"GRArticle", 7, 2, false, "another table"},
      {"GRArticle", 8, 2, true, "another record of that table"},
  };
  for (const auto& r : rows) EXPECT_EQ(CheckCategory(conn, r.table, r.id, r.cat), r.expected) << r.why;
}

// ---------------------------------------------------------------------------------------------
// ResetOptions
// ---------------------------------------------------------------------------------------------

TEST_P(ResetOptionsTest, IdOptionsOfTheTableFollowTheRecord) {
  // DefCompany is an ID option on GRCompany. CompanyCode names the same table but is TEXT, and
  // DefStore is an ID option on another table, so only DefCompany values may change.
  Sql("INSERT INTO XALOptionList (Category, Name, TableName, Type) VALUES"
      " ('Sales', 'DefCompany', 'GRCompany', 'ID'), ('Sales', 'CompanyCode', 'GRCompany', 'TEXT'),"
      " ('Store', 'DefStore', 'DRStore', 'ID');"
      "INSERT INTO XALUserOption (IDXALUser, Category, Name, OptValue) VALUES"
      " (1, 'Sales', 'DefCompany', '10'), (2, 'Sales', 'DefCompany', '10'), (3, 'Sales', 'DefCompany', '12'),"
      " (0, 'Sales', 'DefCompany', '10'), (1, 'Sales', 'CompanyCode', '10'), (1, 'Store', 'DefStore', '10');");
  // Takes a snapshot of every user option as one string, re-read after each reset.
  auto options = [&] { return Rows("XALUserOption", "IDXALUser, Category, Name, OptValue"); };

  // Blanks around the table name are ignored. The three DefCompany values equal to 10, including
  // user 0's, become 11, while user 3's value of 12 stays.
  EXPECT_TRUE(ResetOptions(conn, " GRCompany ", 10, 11));
  EXPECT_EQ(options(),
            "(0,Sales,DefCompany,11)(1,Sales,CompanyCode,10)(1,Sales,DefCompany,11)(1,Store,DefStore,10)"
            "(2,Sales,DefCompany,11)(3,Sales,DefCompany,12)");

  // A new id of 0 empties the value instead of writing "0".
  EXPECT_TRUE(ResetOptions(conn, "GRCompany", 11, 0));
  EXPECT_EQ(options(),
            "(0,Sales,DefCompany,)(1,Sales,CompanyCode,10)(1,Sales,DefCompany,)(1,Store,DefStore,10)"
            "(2,Sales,DefCompany,)(3,Sales,DefCompany,12)");
  // The emptied values are stored as empty text, not as NULL or a number.
  EXPECT_EQ(Count("SELECT count(*) FROM XALUserOption WHERE OptValue = '' AND typeof(OptValue) = 'text'"), 3);
}

TEST_P(ResetOptionsTest, Refusals) {
  Sql("INSERT INTO XALOptionList (Category, Name, TableName, Type) VALUES ('Sales', 'DefCompany', 'GRCompany', 'ID');"
      "INSERT INTO XALUserOption (IDXALUser, Category, Name, OptValue) VALUES (1, 'Sales', 'DefCompany', '10');");
  struct Row { const char* table; int32_t oldID; const char* why; } rows[] = {
      {"", 10, "no table"},
      {"   ", 10, "a blank table name"},
      {"GRCompany", 0, "no old id"},
  };
  // Each refusal returns false without touching the options.
  for (const auto& r : rows) EXPECT_FALSE(ResetOptions(conn, r.table, r.oldID, 11)) << r.why;
  // A null connection makes the call fail inside; the call reports false instead of letting the
  // error out.
  EXPECT_FALSE(ResetOptions(nullptr, "GRCompany", 10, 11));  // an error is trapped
  // None of the refused calls changed the stored option.
  EXPECT_EQ(Rows("XALUserOption", "OptValue"), "(10)");
}

// Kinds 1 and 2 are the two database kinds, and KindName gives each instance its name.
INSTANTIATE_TEST_SUITE_P(, TableFilterTest, ::testing::Values(1, 2), KindName);
INSTANTIATE_TEST_SUITE_P(, CategoryTest, ::testing::Values(1, 2), KindName);
INSTANTIATE_TEST_SUITE_P(, ResetOptionsTest, ::testing::Values(1, 2), KindName);

}  // namespace
}  // namespace xal::server::testing
