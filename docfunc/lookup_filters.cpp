// The Cr handlers: called before the host opens the lookup list of a reference field, each narrows
// what the host offers. Most set the edited cell's LinkFilter to a condition on the looked-up
// table (the host's filter syntax: a WHERE condition, or "Rel.Column = n" on a relation table of
// it); CrAddress hands the host the company's addresses as a ready list instead, and CrSeries
// prepares the lot form of a row.
#include <vector>

#include "docfunc/handler.h"
#include "docfunc/values.h"
#include "runtime/dispatch.h"
#include "runtime/text.h"
#include "server/sql_utils.h"

namespace xal {

using namespace docfunc;  // NOLINT: the value readers of this folder

using server::Num;

// ---------------------------------------------------------------------------------------------
// The edited cell
// ---------------------------------------------------------------------------------------------

void DocFunc::SetCellFilter(const std::string& filter) {
  if (const ObjectRef cell = st_.Doc->Cell()) PutProperty(cell, "LinkFilter", Variant(filter));
}

std::string DocFunc::CellText(const char* property) {
  const ObjectRef cell = st_.Doc->Cell();
  return cell ? TextOf(GetProperty(cell, property)) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Document series and types
// ---------------------------------------------------------------------------------------------

// Consignments, expense documents and movements draw their numbers from the series of the store
// issue documents as well as from their own.
bool DocFunc::CrDocSeries() {
  return Handle("CrDocSeries", [&](bool& result) {
    const std::string own = server::SQLText(st_.DocTable);
    SetCellFilter(NameIn(st_.DocTable, {"SDConsignmD", "SDExpenseD", "DDMovement"})
                      ? "DocType In ('DRStoreOut', " + own + ")"
                      : "DocType = " + own);
    result = true;
  });
}

bool DocFunc::CrDocType() {
  return Handle("CrDocType", [&](bool& result) {
    SetCellFilter("XALType = " + server::SQLText(st_.DocTable));
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Company and partner
// ---------------------------------------------------------------------------------------------

std::string DocFunc::CompanyFilter(const std::string& idField, const std::string& cellField, const std::string& table) {
  const int32_t company = LongOf(st_.DocData->Field(idField));
  if (company == 0) return "";
  std::string filter = "IDGRCompany = " + Num(company);
  // Narrowing to the rows shown in reports would hide every row of a company that marks none.
  if (TextEquals(CellText("xExpr"), cellField) &&
      !OpenQuery("SELECT TOP 1 ID FROM " + table + " WHERE ShowInReport <> 0 AND IDGRCompany = " + Num(company))->IsEOF())
    filter += " AND ShowInReport <> 0";
  return filter;
}

bool DocFunc::CrGRCompany() {
  return Handle("CrGRCompany", [&](bool& result) {
    SetCellFilter(CompanyFilter("IDGRCompany", "IDGRCompContPerson", "GRCompContPerson"));
    result = true;
  });
}

bool DocFunc::CrPartner() {
  return Handle("CrPartner", [&](bool& result) {
    SetCellFilter(CompanyFilter("IDPartner", "IDPartnerBAcc", "GRBankAccount"));
    result = true;
  });
}

bool DocFunc::CrDocPartner() {
  return Handle("CrDocPartner", [&](bool& result) {
    const int32_t partner = LongOf(st_.DocData->Field("IDPartner"));
    SetCellFilter(partner == 0 ? std::string() : "IDPartner = " + Num(partner));
    result = true;
  });
}

// The company's (or the partner's) location, delivery and legal addresses and its extra delivery
// addresses, without blanks and duplicates, sorted, as the field's drop-down list. A document
// without the company gets no list at all; a company without addresses an empty one.
bool DocFunc::CrAddress() {
  return Handle("CrAddress", [&](bool& result) {
    const std::string entity = InStr(CellText("Expr"), "Partner", CompareMode::Text) > 0 ? "Partner" : "GRCompany";
    const int32_t company = LongOf(st_.DocData->Field("ID" + entity));
    if (company != 0) {
      const std::string id = Num(company);
      std::string sql;
      for (const char* column : {"LocationAddr", "DeliveryAddr", "LegalAddr"})
        sql += std::string(sql.empty() ? "SELECT RTrim(" : " UNION SELECT RTrim(") + column + ")" +
               (sql.empty() ? " AS Address" : "") + " FROM GRCompany WHERE RTrim(" + column + ") <> '' AND ID = " + id;
      sql += " UNION SELECT RTrim(DeliveryAddr) FROM GRCompDeliveryAddr WHERE RTrim(DeliveryAddr) <> '' AND IDGRCompany = " +
             id + " ORDER BY 1";
      Ref<xal::DataObject> rows = OpenQuery(sql);
      std::vector<Variant> addresses;
      addresses.reserve(static_cast<size_t>(rows->RowCount()));
      for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) addresses.emplace_back(TextOf(rows->Field("Address")));
      st_.Doc->SetItemArray(Variant(SafeArray::Vector(std::move(addresses))));
    }
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Price lists, articles, units
// ---------------------------------------------------------------------------------------------

// The lists valid on the document date; a list without an end date (date 0) is valid from its
// beginning on.
bool DocFunc::CrPriceList() {
  return Handle("CrPriceList", [&](bool& result) {
    const Date date = DateOf(st_.DocData->Field("DocDate"));
    std::string filter;
    if (static_cast<int64_t>(date.serial) >= 1) {
      const std::string day = server::SQLDate(Variant(date));
      filter = "BeginDate <= " + day + " AND (EndDate >= " + day + " OR EndDate=" + server::SQLDate(Variant(Date(0))) + ")";
    }
    SetCellFilter(filter);
    result = true;
  });
}

// The articles of the row's category, through the category relation table.
bool DocFunc::CrArticle() {
  return Handle("CrArticle", [&](bool& result) {
    const int32_t category = LongOf(st_.RowOB->Field("IDGRArticleCat"));
    SetCellFilter(category == 0 ? std::string() : "GRArticleCatRel.IDGRArticleCat = " + Num(category));
    result = true;
  });
}

// The article's base unit and every unit derived from it; when the base unit is itself derived,
// its first unit and that unit's derived units as well.
bool DocFunc::CrUnits() {
  return Handle("CrUnits", [&](bool& result) {
    std::string filter;
    const Checked<xal::DataObject> row = st_.RowOB;
    if (LongOf(row->Field(st_.ArticleField)) != 0) {
      const int32_t unit = LongOf(row->Field("GRArticle.IDGRUnit"));
      const int32_t first = unit == 0 ? 0 : LongOf(row->Field("GRArticle.GRUnit.IDFirst"));
      if (unit != 0 && first != 0) {
        const std::string pair = Num(unit) + "," + Num(first);
        filter = "ID In (" + pair + ") Or IDFirst In (" + pair + ")";
      } else if (unit != 0) {
        filter = "ID=" + Num(unit) + " Or IDFirst=" + Num(unit);
      }
    }
    SetCellFilter(filter);
    result = true;
  });
}

// ---------------------------------------------------------------------------------------------
// Series and lots
// ---------------------------------------------------------------------------------------------

// The lot form shows the article's unit; on a purchase receipt, where lots are made, it opens on
// the row's new lots (and on the lots it takes from, when the relation field is edited).
bool DocFunc::CrSeries() {
  return Handle("CrSeries", [&](bool& result) {
    const Checked<xal::DataObject> row = st_.RowOB;
    if (LongOf(row->Field(st_.ArticleField)) != 0 && !TextEquals(TrimmedOf(row->Field("GRArticle.QuantityType")), "B")) {
      st_.Doc->SetValues("Unit_Code", row->Field("GRArticle.GRUnit.Code"));
      st_.Doc->SetValues("Unit_Code_ENG", row->Field("GRArticle.GRUnit.Code_ENG"));
    }
    if (TextEquals(st_.DocTable, "PDReceiptD")) {
      st_.Doc->CachedRows(st_.RowTable, "DRStockReserve");
      if (TextEquals(CellText("xExpr"), "IDDRStockReserveRel")) st_.Doc->CachedRows(st_.RowTable, "DRStockReserveRel");
    }
    result = true;
  });
}

// The rule for "the row state allows" a series:
//   1. There is a current row (a form without rows, or past the last, has none).
//   2. The row is not marked deleted: its lots go with it when the document is saved.
bool DocFunc::RowTakesSeries() {
  const Ref<xal::DataObject>& row = st_.RowOB.get();
  return row && !row->IsEOF() && !row->RowState(kRowMarkedDeleted);
}

}  // namespace xal
