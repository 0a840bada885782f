// Two set-ups timed side by side: pairs run one right after the other (which goes first
// alternates), so that both meet the same disk, whose speed drifts within minutes.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// The median of the times of several runs (the upper one of an even count).
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `pairs` pairs of `run(true)` (eight terminals on one data directory) and
// `run(false)` (eight on copies), each giving milliseconds or below 0 when a run failed,
// and reports the median of each and their ratio.
inline void SharedAgainstSeparatePairs(benchmark::State& state, int pairs,
                                       const std::function<double(bool one_directory)>& run) {
  std::vector<double> separate, shared;
  bool failed = false;
  for (auto _ : state) {
    for (int pair = 0; pair < pairs; ++pair) {
      for (const bool one_directory : {pair % 2 == 0, pair % 2 != 0}) {
        const double ms = run(one_directory);
        failed = failed || ms < 0;
        (one_directory ? shared : separate).push_back(ms);
      }
    }
  }
  if (failed) {
    state.SkipWithError("a run failed");
    return;
  }
  state.counters["separate_ms"] = Median(separate);
  state.counters["shared_ms"] = Median(shared);
  state.counters["shared_vs_separate"] = Median(shared) / Median(separate);
}

}  // namespace bench
