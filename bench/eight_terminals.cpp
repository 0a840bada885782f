#include "bench/eight_terminals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/dos_path.h"
#include "records/setup_files.h"
#include "records/test_support.h"

namespace bench {
namespace {

// The company's terminal register in `company`'s data directory, one record for each of
// the eight terminals: the first is the server, as set-up makes them.
void WriteTerminalRegister(const e2e::Terminal& company) {
  std::string register_bytes;
  for (int t = 0; t < kTerminals; ++t) {
    const std::string name = t == 0 ? "SERVER" : "COUNTER " + std::to_string(t + 1);
    register_bytes += records::test::Encoded(records::TerminalRecord::ForNode(t + 1, name, 0, 0));
  }
  company.WriteDataFile(records::kTerminalDat, register_bytes);
}

// Terminal t's "termin.dat": the company's data directory by its DOS path, the terminal's
// suffix and name, the company's trading name (the first line of "toka.dat"), six blank
// lines.
void WriteTerminDat(const e2e::Terminal& term, const e2e::Terminal& company, int t) {
  const std::string toka = company.ReadDataFile("toka.dat");
  const std::string trading_name = toka.substr(0, toka.find("\r\n"));
  std::string text;
  for (const std::string& line :
       {platform::DosDirectoryOf(company.data_dir()), SuffixOf(t),
        t == 0 ? std::string("SERVER") : "COUNTER " + std::to_string(t + 1), trading_name}) {
    text += line + "\r\n";
  }
  for (int i = 0; i < 6; ++i) text += "\r\n";
  term.WriteFile(records::kTerminDat, text);
}

// What terminal t's saves would leave cut short or half done: its save's journal ("j" +
// program + "." + suffix) or a group's ".jnl" in the data directory (looked for only
// with `groups`), its pending changes in its folder. Each is named on stderr.
int Unfinished(const SaveRun& run, const e2e::Terminal& company, const e2e::Terminal& term, int t,
               bool groups) {
  int found = 0;
  for (const std::string& name : company.ListDataFiles()) {
    if ((groups && name.ends_with(".jnl")) || name == "j" + std::string(run.program) + "." + SuffixOf(t)) {
      std::fprintf(stderr, "%s left %s in the data directory\n", run.program, name.c_str());
      ++found;
    }
  }
  if (term.Exists("tfile." + SuffixOf(t))) {
    std::fprintf(stderr, "%s left pending changes on terminal %s\n", run.program, SuffixOf(t).c_str());
    ++found;
  }
  return found;
}

}  // namespace

std::string SuffixOf(int t) {
  std::string digits = std::to_string(t + 1);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

double EightTerminalsSaving(const SaveRun& run, bool shared) {
  std::vector<std::unique_ptr<e2e::Terminal>> terms;
  for (int t = 0; t < kTerminals; ++t) {
    terms.push_back(std::make_unique<e2e::Terminal>());
    run.write_company(*terms.back());
    if (shared && t > 0) terms.back()->WriteMenuCon({terms[0]->data_dir()});
  }
  // Each copy of the company registers the eight terminals alike, so that separate runs
  // do what the shared ones do.
  const auto company_of = [&](int t) -> const e2e::Terminal& {
    return *terms[static_cast<size_t>(shared ? 0 : t)];
  };
  for (int t = 0; t < kTerminals; ++t) {
    if (!shared || t == 0) WriteTerminalRegister(company_of(t));
    WriteTerminDat(*terms[static_cast<size_t>(t)], company_of(t), t);
  }
  std::atomic<int> failed{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kTerminals; ++t) {
    threads.emplace_back([&, t] {
      const e2e::Terminal& term = *terms[static_cast<size_t>(t)];
      const std::string launch = e2e::Launch("", "0007", '2', '1', "12 MAR 2024", SuffixOf(t));
      for (int k = 0; k < run.runs_each; ++k) {
        if (run.before_run) run.before_run(term, SuffixOf(t));
        const e2e::RunResult r = term.Run(run.program, launch, run.keys(t, k), run.options(term));
        if (r.status != e2e::kStatusNormal) {
          if (failed++ == 0) {
            std::fprintf(stderr, "%s on %s ended %d:\n%s\n", run.program, SuffixOf(t).c_str(), r.status,
                         r.screen().ToString().c_str());
          }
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
  for (int t = 0; t < kTerminals; ++t) {
    failed += Unfinished(run, company_of(t), *terms[static_cast<size_t>(t)], t, !shared || t == 0);
  }
  return failed > 0 ? -1 : ms;
}

}  // namespace bench
