// Eight terminals saving at once, each one program run after another: on one shared data
// directory (the others' "menu.con" naming the first's) or each on its own copy.
#pragma once

#include <functional>
#include <string>

#include "tests/e2e/harness.h"

namespace bench {

inline constexpr int kTerminals = 8;

struct SaveRun {
  const char* program;
  int runs_each;  // runs of each terminal, one after another
  std::function<void(const e2e::Terminal&)> write_company;
  // The keys of terminal t's k-th run.
  std::function<std::string(int t, int k)> keys;
  std::function<e2e::RunOptions(const e2e::Terminal&)> options;
  // Made ready before each run (a work file); none when empty.
  std::function<void(const e2e::Terminal&)> before_run;
  // The saves found in a data directory, to check that every run saved; not checked
  // when empty.
  std::function<size_t(const e2e::Terminal&)> saved;
};

// The saves the benchmarks time, each one program run of a terminal: a docket accepted
// with a sale line invoiced at once, its customer picked (terminal_bench.cpp); a payment
// placed on an open invoice, its customer picked; a return of one hired line with its
// credit invoice (save_bench.cpp).
const SaveRun& DocketSaves();
const SaveRun& PaymentSaves();
const SaveRun& ReturnSaves();

// The wall time in ms of the eight terminals' runs, or a negative number when a run
// failed or a save is missing.
double EightTerminalsSaving(const SaveRun& run, bool shared);

}  // namespace bench
