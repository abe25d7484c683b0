// Benchmark of formula evaluation: parse and evaluate, each time from the text, as a form's
// script asks DocFunc.EvaluateExpr — the thread's engine tokenizing and parsing with the compiled
// grammar, the evaluator walking the tree through late-bound calls and reading document fields
// from a data object of the reference host. muparser does the same arithmetic from its text
// (SetExpr then Eval, which parses anew) for comparison; the target is at least half its
// throughput. Percent and the function letter, which muparser lacks, are written out.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>

#include "docfunc/docfunc.h"
#include "host/connection.h"
#include "host/data_object.h"
#include "runtime/dispatch.h"

namespace {

using namespace xal;

struct Formula {
  const char* xal;
  const char* mu;
};
constexpr Formula kFormulas[] = {
    {"1200*1.2+15%", "1200*1.2*(1+15/100)"},
    {"(Row.Amount-Row.Cost)/Row.Quantity", "(Amount-Cost)/Quantity"},
    {"100B", "100/(1+TaxPercent/100)"},
    {"2^10/3-7%", "2^10/3*(1-7/100)"},
};
constexpr double kAmount = 1250, kCost = 830.5, kQuantity = 12, kTaxPercent = 20;

// A DocFunc on a scratch document whose row and header is one data object with the fields.
struct Scratch {
  Ref<host::HostConnection> conn = host::HostConnection::Open(":memory:", 1);
  Ref<DocFunc> df = MakeRef<DocFunc>();
  Scratch() {
    host::ResultSet rs;
    rs.columns = {"Amount", "Cost", "Quantity", "GRTax.TaxPercent"};
    rs.kinds.assign(4, host::ColumnKind::Real);
    rs.rows = {{kAmount, kCost, kQuantity, kTaxPercent}};
    Ref<DataObject> data = MakeRef<host::HostDataObject>(conn, "Scratch", "", rs);
    df->SetDoc(MakeRef<XALSBEproxy>());
    df->SetDocData(data);
    df->SetXALServer(conn->Server());
    df->SetRowOB(data);
  }
  ~Scratch() { df->Destroy(); }
};

void BM_XalEvaluate(benchmark::State& state) {
  static Scratch scratch;
  const Variant text(std::string(kFormulas[state.range(0)].xal));
  if (scratch.df->EvaluateExpr(text).IsEmpty()) state.SkipWithError("no value");
  for (auto _ : state) benchmark::DoNotOptimize(scratch.df->EvaluateExpr(text));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kFormulas[state.range(0)].xal);
}
BENCHMARK(BM_XalEvaluate)->DenseRange(0, 3);

void BM_MuParserEvaluate(benchmark::State& state) {
  double amount = kAmount, cost = kCost, quantity = kQuantity, tax = kTaxPercent;
  mu::Parser p;
  p.DefineVar("Amount", &amount);
  p.DefineVar("Cost", &cost);
  p.DefineVar("Quantity", &quantity);
  p.DefineVar("TaxPercent", &tax);
  const std::string text = kFormulas[state.range(0)].mu;
  for (auto _ : state) {
    p.SetExpr(text);
    benchmark::DoNotOptimize(p.Eval());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(text);
}
BENCHMARK(BM_MuParserEvaluate)->DenseRange(0, 3);

}  // namespace
