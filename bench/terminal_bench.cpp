// Eight terminals, each a dockets process after another, accepting invoiced dockets at
// once: on one shared data directory against each on its own copy, over the files of a
// shop that has traded for years. The ratio shows what the terminals lose waiting on one
// another's holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/paired_runs.h"
#include "bench/years_of_records.h"
#include "counter/dockets/tests/company.h"
#include "tests/e2e/harness.h"

namespace bench {
namespace {

using namespace dockets_company;

constexpr int kTerminals = 8;
constexpr int kDocketsEach = 6;

// The docket and invoice files of a shop that has traded for years, all of other
// customers.
void WriteYearsOfOthers(const e2e::Terminal& t) {
  static const DocketFiles dockets = YearsOfDockets({}, nullptr);
  static const InvoiceFiles invoices = YearsOfInvoices({}, {});
  WriteYears(t, dockets, invoices);
}

// Eight terminals, each accepting kDocketsEach dockets one after another, all at once;
// on one shared data directory or each on its own copy. The wall time in ms, or a
// negative number when a docket run failed.
double EightTerminalsAccepting(bool shared) {
  std::vector<std::unique_ptr<e2e::Terminal>> terms;
  for (int t = 0; t < kTerminals; ++t) {
    terms.push_back(std::make_unique<e2e::Terminal>());
    WriteCompany(*terms.back());
    WriteYearsOfOthers(*terms.back());
    if (shared && t > 0) terms.back()->WriteMenuCon({terms[0]->data_dir()});
  }
  // A sale line invoiced at once: the docket files, then the four invoice files with
  // "account.tot", each group held while it is written.
  const std::string keys =
      FinishAndPick("CASHZ") + NoDeliveryOrder("") + "<Enter>Y" + kPrintedAndDone;
  std::atomic<int> failed{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kTerminals; ++t) {
    threads.emplace_back([&, t] {
      const e2e::Terminal& term = *terms[static_cast<size_t>(t)];
      for (int k = 0; k < kDocketsEach; ++k) {
        term.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 1));
        const e2e::RunResult r = term.Run("dockets", e2e::Launch(), keys, Printer(term));
        if (r.status != e2e::kStatusNormal) ++failed;
      }
    });
  }
  for (std::thread& th : threads) th.join();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return failed > 0 ? -1 : ms;
}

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
