// Eight terminals, each a dockets process after another, accepting invoiced dockets at
// once: on one shared data directory against each on its own copy, over the files of a
// shop that has traded for years. The ratio shows what the terminals lose waiting on one
// another's holds.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/eight_terminals.h"
#include "bench/paired_runs.h"
#include "bench/years_of_records.h"
#include "counter/dockets/tests/company.h"
#include "records/number_index.h"
#include "tests/e2e/harness.h"

namespace bench {

using namespace dockets_company;

namespace {

constexpr int kDocketsEach = 6;

// The docket files of a shop that has traded for years, all of other customers.
const DocketFiles& DocketsOfOthers() {
  static const DocketFiles dockets = YearsOfDockets({}, nullptr);
  return dockets;
}

// Those docket files and the invoice files of the same years.
void WriteYearsOfOthers(const e2e::Terminal& t) {
  static const InvoiceFiles invoices = YearsOfInvoices({}, {});
  WriteYears(t, DocketsOfOthers(), invoices);
}

}  // namespace

// Eight terminals, each accepting kDocketsEach dockets one after another: a sale line
// invoiced at once (the docket files, then the four invoice files with "account.tot",
// each group held while it is written).
const SaveRun& DocketSaves() {
  static const SaveRun run = {
      "dockets", kDocketsEach,
      [](const e2e::Terminal& t) {
        WriteCompany(t);
        WriteYearsOfOthers(t);
      },
      [](int, int) {
        return FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;
      },
      [](const e2e::Terminal& t) { return Printer(t); },
      [](const e2e::Terminal& t, std::string_view suffix) {
        t.WriteFile(WorkFileOf(suffix), WorkLine(P("BLADE9"), 'S', 495, 1));
      },
      [](const e2e::Terminal& t) {
        // The dockets numbered in "docket.idx", less the others' the company starts with.
        return t.ReadDataFile(records::kDocketIdx).size() / records::NumberIndexRecord::kLength -
               DocketsOfOthers().index.size();
      }};
  return run;
}

namespace {

double EightTerminalsAccepting(bool shared) { return EightTerminalsSaving(DocketSaves(), shared); }

void BM_EightTerminalsAccepting(benchmark::State& state) {
  const bool shared = state.range(0) == 1;
  bool failed = false;
  for (auto _ : state) failed = failed || EightTerminalsAccepting(shared) < 0;
  if (failed) state.SkipWithError("a docket run failed");
  state.counters["dockets"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kTerminals * kDocketsEach),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EightTerminalsAccepting)
    ->ArgName("shared")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The two side by side in alternating pairs: the median of each, and their ratio.
void BM_EightTerminalsSharedAgainstSeparate(benchmark::State& state) {
  SharedAgainstSeparatePairs(state, 9, EightTerminalsAccepting);
}
BENCHMARK(BM_EightTerminalsSharedAgainstSeparate)
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
