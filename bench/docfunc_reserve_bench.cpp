// Lots first in, first out over a store that holds 10,000 lots: the allocation of one row's
// quantity (FillFIFODRStockReserveRel, as every quantity change of a lot article asks for it),
// and "Add lots" for a whole consignment of 100 and of 1,000 rows (one query for all articles,
// then the allocation row by row). Both database kinds; the form is set up again outside the
// timing before each run, so every run allocates from the same free quantities.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "docfunc/docfunc.h"
#include "host/connection.h"
#include "host/document_session.h"
#include "host/kept_balances.h"
#include "runtime/convert.h"

namespace {

using xal::Variant;

constexpr int kLots = 10000;
constexpr int kArticles = 10;  // "Add lots": the lots are spread over this many articles

// kLots lots in store 100, each received with 5 units: for the one-row allocation all of article
// 1, for "Add lots" spread over articles 1..kArticles. The first `used` lots were issued in full
// by a stored consignment.
xal::Ref<xal::host::HostConnection> OpenDb(int32_t kind, int articles, int used) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("xal_reserve_bench_" + std::to_string(kind) + "_" + std::to_string(articles) + "_" +
                     std::to_string(used) + ".db");
  std::filesystem::remove(path);
  auto conn = xal::host::HostConnection::Open(path.string(), kind);
  xal::host::LoadInBulk(*conn, [&](xal::host::Database& db) {
    db.ExecScript(
        "INSERT INTO DRStore (ID, Code) VALUES (100, 'MAIN');"
        "INSERT INTO GDocument (ID, DocName, RefType, DocDate) VALUES (1, 'PDReceiptD', 'PDReceiptD', 39800),"
        " (2, 'SDConsignmD', 'SDConsignmD', 39801);");
    for (int a = 1; a <= articles; ++a)
      db.Exec("INSERT INTO GRArticle (ID, Code, QuantityType) VALUES (?, ?, 'P')", {Variant(a), Variant("A" + std::to_string(a))});
    for (int i = 1; i <= kLots; ++i) {
      const Variant id(i), article(1 + (i - 1) % articles);
      db.Exec("INSERT INTO DRStockReserve (ID, IDGRArticle, Quantity, SerialNo) VALUES (?, ?, 5, ?)",
              {id, article, Variant("L" + std::to_string(i))});
      db.Exec("INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDReceiverStore, Quantity, BaseQuantity, DealState, "
              "ArticleType) VALUES (?, 1, ?, 100, 5, 5, '', 'G')", {id, article});
      db.Exec("INSERT INTO DRStockReserveRel (IDDRStockReserve, IDDDStoreDRow, Quantity) VALUES (?, ?, 5)", {id, id});
      if (i > used) continue;
      const Variant issue(kLots + i);
      db.Exec("INSERT INTO DDStoreDRow (ID, IDDoc, IDGRArticle, IDSenderStore, Quantity, BaseQuantity, DealState, "
              "ArticleType) VALUES (?, 2, ?, 100, 5, 5, '', 'G')", {issue, article});
      db.Exec("INSERT INTO DRStockReserveRel (IDDRStockReserve, IDDDStoreDRow, Quantity) VALUES (?, ?, 5)", {id, issue});
    }
  });
  return conn;
}

struct Form {
  xal::Ref<xal::host::DocumentSession> session;
  xal::Ref<xal::DocFunc> df;
};

// A new consignment with `rows` rows of 3 units from store 100, article by article in turn.
Form NewConsignment(const xal::Ref<xal::host::HostConnection>& conn, int rows, int articles) {
  Form f;
  f.session = xal::host::DocumentSession::Open(conn, "SDConsignmD");
  xal::Ref<xal::DataObject> r = f.session->Rows();
  for (int i = 0; i < rows; ++i) {
    r->AddNew();
    r->SetField("IDGRArticle", Variant(1 + i % articles));
    r->SetField("IDSenderStore", Variant(100));
    r->SetField("BaseQuantity", Variant(3.0));
  }
  f.df = xal::MakeRef<xal::DocFunc>();
  f.df->SetDoc(f.session->Proxy());
  f.df->SetDocData(f.session->Header());
  f.df->SetXALServer(conn->Server());
  f.df->Create();
  f.df->SetRowOB(r);
  return f;
}

xal::Ref<xal::host::HostConnection>& Db(int32_t kind, int articles, int used = 0) {
  static std::map<std::tuple<int32_t, int, int>, xal::Ref<xal::host::HostConnection>> dbs;
  auto& c = dbs[{kind, articles, used}];
  if (!c) c = OpenDb(kind, articles, used);
  return c;
}

// One row of 12 units over the article's 10,000 lots: three lots used (5, 5, 2). With state.range(0)
// of the lots issued already, the allocation reads past them first (the file database sums the
// relations of each lot it reads; the server reads the kept balances).
void BM_FillFIFODRStockReserveRel(benchmark::State& state, int32_t kind) {
  auto& conn = Db(kind, 1, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Form f = NewConsignment(conn, 1, 1);
    state.ResumeTiming();
    const bool covered = f.df->FillFIFODRStockReserveRel(12);
    state.PauseTiming();
    auto lots = f.session->CachedRows("DDStoreDRow", "DRStockReserveRel", false);
    if (!covered || !lots || lots->RowCount() != 3) state.SkipWithError("the row was not allocated over three lots");
    f.df->Destroy();
    f.session->Close();
    state.ResumeTiming();
  }
}

// "Add lots" on a consignment of state.range(0) rows of 3 units each over 10,000 lots of 10 articles.
void BM_AddLots(benchmark::State& state, int32_t kind) {
  auto& conn = Db(kind, kArticles);
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Form f = NewConsignment(conn, rows, kArticles);
    state.ResumeTiming();
    const bool done = f.df->Save_DRStockReserve();
    state.PauseTiming();
    xal::Ref<xal::DataObject> r = f.session->Rows();
    r->MoveFirst();
    auto lots = f.session->CachedRows("DDStoreDRow", "DRStockReserveRel", false);
    if (!done || !lots || lots->RowCount() != 1) state.SkipWithError("Add lots did not allocate the first row");
    f.df->Destroy();
    f.session->Close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK_CAPTURE(BM_FillFIFODRStockReserveRel, FileKind, 1)->Arg(0)->Arg(kLots - 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillFIFODRStockReserveRel, ServerKind, 2)->Arg(0)->Arg(kLots - 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddLots, FileKind, 1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddLots, ServerKind, 2)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
