// Flushes per save: one terminal's run of each save the eight-terminal benchmarks time,
// and of a run that only reads but logs, with every fsync and fdatasync its processes
// make counted (flush_count.cpp, preloaded). On a shop's network drive each flush is a
// round trip to the server, so the counts say as much as the times of a local disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/eight_terminals.h"
#include "bench/paired_runs.h"
#include "counter/dockets/tests/company.h"
#include "enquiries/debtvw/tests/fixture.h"
#include "frame/activity_log.h"
#include "tests/e2e/harness.h"

namespace bench {
namespace {

// debtvw's account list opened and left: a run that reads and logs one record
// ("Checked Account details for all Customers") on its own, outside any save, to the
// log user 7 has already (making the log costs a flush of its directory once).
const SaveRun& LoggedAccountList() {
  static const SaveRun run = {
      "debtvw", 1,
      [](const e2e::Terminal& t) {
        debtvw_fixture::WriteCompany(t);
        frame::LogRecord earlier;
        earlier.log_date = 20240311;
        earlier.log_time = 1700;
        earlier.log_text = "Checked Account details for all Customers";
        earlier.user_no = 7;
        const auto bytes = earlier.Encode();
        t.WriteDataFile("7.log", std::string(bytes.begin(), bytes.end()));
      },
      [](int, int) { return std::string("<Enter><Esc>Y<Esc>"); },
      [](const e2e::Terminal& t) {
        e2e::RunOptions o;
        o.env.push_back({"LPT1", t.Path("lpt1.txt")});
        return o;
      },
      {}, {}};
  return run;
}

struct Counts {
  int file = 0;       // fsync or fdatasync of a file
  int directory = 0;  // fsync of a directory
  int rounds = 0;     // flushes waited for one after another
  int writeback = 0;  // sync_file_range: writing started, not waited for
};

// The counts of one run, by program ("dockets", and "customer" for the picker it started).
std::map<std::string, Counts> ReadCounts(const std::string& path) {
  std::map<std::string, Counts> by_program;
  std::ifstream in(path);
  std::string program, kind;
  while (in >> program >> kind) {
    Counts& c = by_program[program];
    if (kind == "file") ++c.file;
    if (kind == "directory") ++c.directory;
    if (kind == "writeback") ++c.writeback;
    if (kind == "round") ++c.rounds;
  }
  return by_program;
}

// Runs `run`'s first save on a terminal of its own, `times` times, and reports the
// median time of the run and its flushes: the saving program's, and those of the
// pickers it started (the hand-off of their answer).
void FlushesPerSave(benchmark::State& state, const SaveRun& run) {
#if defined(__SANITIZE_ADDRESS__)
  state.SkipWithError("the flush counter cannot be preloaded before the sanitizer's runtime");
  return;
#endif
  char count_file[] = "/tmp/toka-flushes.XXXXXX";
  const int fd = ::mkstemp(count_file);
  if (fd < 0) {
    state.SkipWithError("no scratch file for the counts");
    return;
  }
  ::close(fd);
  std::vector<double> ms;
  std::map<std::string, Counts> counts;
  bool failed = false;
  for (auto _ : state) {
    e2e::Terminal t;
    run.write_company(t);
    if (run.before_run) run.before_run(t, SuffixOf(0));
    e2e::RunOptions options = run.options(t);
    options.env.push_back({"LD_PRELOAD", TOKA_FLUSH_COUNT_LIB});
    options.env.push_back({"TOKA_FLUSH_COUNT_FILE", count_file});
    std::ofstream(count_file, std::ios::trunc).close();
    const auto start = std::chrono::steady_clock::now();
    const e2e::RunResult r = t.Run(run.program, e2e::Launch("", "0007", '2', '1', "12 MAR 2024", SuffixOf(0)),
                                   run.keys(0, 0), options);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // A run may end where its script does, the program waiting for a key with every
    // save made.
    const bool ended = r.status == e2e::kStatusNormal || r.status == e2e::kStatusScriptEnded;
    if (!ended || (run.saved && run.saved(t) != 1)) {
      std::fprintf(stderr, "%s ended %d:\n%s\n", run.program, r.status, r.screen().ToString().c_str());
      failed = true;
    }
    counts = ReadCounts(count_file);
  }
  std::remove(count_file);
  if (failed) {
    state.SkipWithError("the run failed");
    return;
  }
  Counts pickers;
  for (const auto& [program, c] : counts) {
    if (program == run.program) continue;
    pickers.file += c.file;
    pickers.directory += c.directory;
    pickers.writeback += c.writeback;
    pickers.rounds += c.rounds;
  }
  const Counts& own = counts[run.program];
  state.counters["run_ms"] = Median(ms);
  state.counters["file_flushes"] = own.file;
  state.counters["directory_flushes"] = own.directory;
  state.counters["flush_rounds"] = own.rounds;
  state.counters["writebacks"] = own.writeback;
  state.counters["picker_file_flushes"] = pickers.file;
  state.counters["picker_directory_flushes"] = pickers.directory;
  state.counters["picker_flush_rounds"] = pickers.rounds;
}

// A docket line saved on the entry screen (its stock out, the line in the terminal's
// work file), the run then left at the screen.
const SaveRun& DocketLineSaved() {
  static const SaveRun run = {
      "dockets", 1, [](const e2e::Terminal& t) { dockets_company::WriteCompany(t); },
      [](int, int) { return std::string(dockets_company::kEnterTwoDrills); },
      [](const e2e::Terminal& t) { return dockets_company::Printer(t); }, {}, {}};
  return run;
}

void BM_FlushesPerSave_Docket(benchmark::State& state) { FlushesPerSave(state, DocketSaves()); }
void BM_FlushesPerSave_DocketLine(benchmark::State& state) { FlushesPerSave(state, DocketLineSaved()); }
void BM_FlushesPerSave_Payment(benchmark::State& state) { FlushesPerSave(state, PaymentSaves()); }
void BM_FlushesPerSave_Return(benchmark::State& state) { FlushesPerSave(state, ReturnSaves()); }
void BM_FlushesPerSave_LoneLogRecord(benchmark::State& state) {
  FlushesPerSave(state, LoggedAccountList());
}
BENCHMARK(BM_FlushesPerSave_Docket)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushesPerSave_DocketLine)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushesPerSave_Payment)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushesPerSave_Return)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushesPerSave_LoneLogRecord)
    ->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
