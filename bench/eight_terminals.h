// Eight terminals saving at once, each one program run after another: on one shared data
// directory (the others' "menu.con" naming the first's) or each on its own copy. Each
// terminal runs on a suffix of its own, registered in the company's "terminal.dat" and
// named in its own "termin.dat", as set-up leaves a company's terminals: a save's
// journals and the terminal's record lie in the data directory by that suffix.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/harness.h"

namespace bench {

inline constexpr int kTerminals = 8;

// The suffix of terminal t (from 0): "001", "002", ...
std::string SuffixOf(int t);

struct SaveRun {
  const char* program;
  int runs_each;  // runs of each terminal, one after another
  std::function<void(const e2e::Terminal&)> write_company;
  // The keys of terminal t's k-th run.
  std::function<std::string(int t, int k)> keys;
  std::function<e2e::RunOptions(const e2e::Terminal&)> options;
  // Made ready in a terminal's folder before each of its runs, given its suffix (a work
  // file); none when empty.
  std::function<void(const e2e::Terminal&, std::string_view suffix)> before_run;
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
// failed, a save is missing or a save left something unfinished (a journal in a data
// directory, pending changes in a terminal's folder).
double EightTerminalsSaving(const SaveRun& run, bool shared);

}  // namespace bench
