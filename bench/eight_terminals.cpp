#include "bench/eight_terminals.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace bench {

double EightTerminalsSaving(const SaveRun& run, bool shared) {
  std::vector<std::unique_ptr<e2e::Terminal>> terms;
  for (int t = 0; t < kTerminals; ++t) {
    terms.push_back(std::make_unique<e2e::Terminal>());
    run.write_company(*terms.back());
    if (shared && t > 0) terms.back()->WriteMenuCon({terms[0]->data_dir()});
  }
  std::atomic<int> failed{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kTerminals; ++t) {
    threads.emplace_back([&, t] {
      const e2e::Terminal& term = *terms[static_cast<size_t>(t)];
      for (int k = 0; k < run.runs_each; ++k) {
        if (run.before_run) run.before_run(term);
        const e2e::RunResult r =
            term.Run(run.program, e2e::Launch(), run.keys(t, k), run.options(term));
        if (r.status != e2e::kStatusNormal) {
          if (failed++ == 0) std::fprintf(stderr, "%s ended %d:\n%s\n", run.program, r.status,
                                          r.screen().ToString().c_str());
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (run.saved) {
    size_t saves = 0;
    for (int t = 0; t < (shared ? 1 : kTerminals); ++t) saves += run.saved(*terms[static_cast<size_t>(t)]);
    if (saves != static_cast<size_t>(kTerminals) * static_cast<size_t>(run.runs_each)) {
      std::fprintf(stderr, "%s: %zu saves of %d\n", run.program, saves, kTerminals * run.runs_each);
      ++failed;
    }
  }
  return failed > 0 ? -1 : ms;
}

}  // namespace bench
