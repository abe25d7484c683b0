// The article chosen on a row, as the form runs it: VArticle on a shipment row of the demo
// database, with every step that applies to a shipment — tax, completion type, unit, type and
// name, accounts, first quantity, the company and look-up fields, the balance of the sending
// store, the statistics fields, the header's values, and VUnit with the price from the price
// list — and the deferred refresh and totals when the handler leaves (target: under 1 ms).
// The setup refuses to run when the row does not come out filled (name, price, balance).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "docfunc/docfunc.h"
#include "host/demo_db.h"
#include "host/document_session.h"
#include "runtime/dispatch.h"

namespace {

using namespace xal;
using namespace xal::host;

struct Shipment {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("xal_bench_rows_" + std::to_string(::getpid()) + ".db")).string();
  Ref<HostConnection> conn;
  Ref<DocumentSession> session;
  ObjectRef df;
  std::string error;  // why the benchmark cannot run

  Shipment() {
    std::filesystem::remove(path);
    conn = OpenDemoDatabase(path, 1);
    session = DocumentSession::Open(conn, "SDConsignmD");
    Ref<DataObject> header = session->Header();
    header->SetField("IDGRCompany", Variant(10));
    header->SetField("IDGRPriceList", Variant(1));
    header->SetField("IDSenderStore", Variant(1));
    header->SetField("DocDate", Variant(Date(DemoDay(2010, 3, 1))));
    Ref<DataObject> rows = session->Rows();
    rows->AddNew();
    rows->SetField("IDGRArticle", Variant(1));
    rows->SetField("IDSenderStore", Variant(1));
    df = CreateObject("DocFunc");
    for (const auto& [name, value] : {std::pair<const char*, ObjectRef>{"Doc", session->Proxy()},
                                      {"DocData", header}, {"XALServer", conn->Server()}}) {
      std::vector<Variant> args{Variant(value)};
      Invoke(df, name, MemberKind::PutRef, args);
    }
    Call(df, "Create");
    std::vector<Variant> rowsArg{Variant(ObjectRef(rows))};
    Invoke(df, "SetRowOB", MemberKind::Method, rowsArg);
    Call(df, "VArticle");
    if (rows->Field("Name") != Variant("Kohv Java 500 g") || !rows->Field("@StockRes").IsNumber() ||
        rows->Field("UnitPrice") == Variant(Currency()))
      error = "VArticle did not fill the row: " + session->TranscriptText();
  }
  ~Shipment() {
    session->Close();
    session.reset();
    conn.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  }
};

void BM_VArticleOnARow(benchmark::State& state) {
  static Shipment shipment;
  if (!shipment.error.empty()) {
    state.SkipWithError(shipment.error.c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Call(shipment.df, "VArticle"));
    shipment.session->ClearTranscript();
  }
}
BENCHMARK(BM_VArticleOnARow)->Unit(benchmark::kMicrosecond);

}  // namespace
