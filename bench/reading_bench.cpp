// What reading costs as the files grow: each program that reads a few rows, copies a
// file or walks an index, timed at a small and a large size (or against the floor it
// must reach), reported as the ratio of the two. Pairs run one right after the other,
// which goes first alternating, so that both meet the same disk; the medians and their
// ratio are the counters.
//   scripts/bench --benchmark_filter=Reading
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/paired_runs.h"
#include "enquiries/cashvw/cashvw.h"
#include "enquiries/chitvw/chitvw.h"
#include "enquiries/debtvw/tests/fixture.h"
#include "enquiries/engine/enquiry.h"
#include "frame/popup_menu.h"
#include "frame/print_spool.h"
#include "frame/session.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/payment.h"
#include "records/product.h"
#include "records/record_file.h"
#include "stock/gearuse/gearuse.h"
#include "stock/shelfchk/shelfchk.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace bench {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

constexpr int kPairs = 7;

double TimedMs(const std::function<bool()>& run, bool* failed) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) *failed = true;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// `large` against `small` in kPairs alternating pairs: the medians (ms) as counters named
// small_name and large_name, and their ratio as `ratio_name`. A run returning false
// fails the benchmark.
void Paired(benchmark::State& state, const std::string& small_name,
            const std::function<bool()>& small, const std::string& large_name,
            const std::function<bool()>& large, const std::string& ratio_name) {
  std::vector<double> a, b;
  bool failed = false;
  for (auto _ : state) {
    for (int pair = 0; pair < kPairs; ++pair) {
      if (pair % 2 == 0) {
        a.push_back(TimedMs(small, &failed));
        b.push_back(TimedMs(large, &failed));
      } else {
        b.push_back(TimedMs(large, &failed));
        a.push_back(TimedMs(small, &failed));
      }
    }
  }
  if (failed) {
    state.SkipWithError("a run failed");
    return;
  }
  state.counters[small_name] = Median(a);
  state.counters[large_name] = Median(b);
  state.counters[ratio_name] = Median(b) / Median(a);
}

// Writes `count` records made by `make(i, dst)` as the bytes of one file.
template <class Make>
std::string Image(size_t length, int32_t count, Make make) {
  std::string bytes(static_cast<size_t>(count) * length, '\0');
  for (int32_t i = 0; i < count; ++i) {
    make(i, reinterpret_cast<uint8_t*>(bytes.data()) + static_cast<size_t>(i) * length);
  }
  return bytes;
}

// Reads a whole file in 1 MiB blocks; false when it cannot be read.
bool RawRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buf(1 << 20);
  ssize_t n;
  while ((n = ::read(fd, buf.data(), buf.size())) > 0) benchmark::DoNotOptimize(buf.data());
  ::close(fd);
  return n == 0;
}

// ---- debtvw: the account list over "account.tot" ----

std::unique_ptr<e2e::Terminal> DebtvwCompany(int32_t accounts) {
  auto t = std::make_unique<e2e::Terminal>();
  debtvw_fixture::WriteCompany(*t);
  t->WriteDataFile(records::kAccountTot,
                   Image(records::AccountTotalRecord::kLength, accounts, [](int32_t i, uint8_t* dst) {
                     records::AccountTotalRecord rec;
                     char code[16];
                     std::snprintf(code, sizeof code, "A%07d", i);
                     rec.customer_code = code;
                     rec.customer_name = "CUSTOMER " + std::to_string(i);
                     rec.current_cents = 1000;
                     rec.total_owing_cents = 1000 + i % 7;
                     rec.EncodeTo(dst);
                   }));
  return t;
}

// The account list opened (its work copy made, the first page shown) and left.
bool OpenAccountList(const e2e::Terminal& t) {
  return debtvw_fixture::RunDebtvw(t, "<Enter><Esc>Y<Esc>").status == e2e::kStatusNormal;
}

// The peak resident memory (KiB) of the programs `run` starts: run in a child of its
// own, whose waited-for children are those programs alone. A program started from this
// process counts, until it starts, the pages it shares with it: the figures are the
// program's own only when this benchmark runs alone (--benchmark_filter=Debtvw).
double PeakChildKiB(const std::function<bool()>& run) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    rusage usage{};
    long kib = -1;
    if (run() && ::getrusage(RUSAGE_CHILDREN, &usage) == 0) kib = usage.ru_maxrss;
    (void)!::write(out[1], &kib, sizeof kib);
    ::_exit(0);
  }
  ::close(out[1]);
  long kib = -1;
  if (pid < 0 || ::read(out[0], &kib, sizeof kib) != sizeof kib) kib = -1;
  ::close(out[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return static_cast<double>(kib);
}

void BM_Reading_DebtvwAccountList(benchmark::State& state) {
  const auto small = DebtvwCompany(100);
  const auto large = DebtvwCompany(100'000);
  Paired(
      state, "accounts_100_ms", [&] { return OpenAccountList(*small); }, "accounts_100000_ms",
      [&] { return OpenAccountList(*large); }, "large_vs_small");
  state.counters["peak_kib_100"] = PeakChildKiB([&] { return OpenAccountList(*small); });
  state.counters["peak_kib_100000"] = PeakChildKiB([&] { return OpenAccountList(*large); });
  // Flat memory: the copies' buffers stop growing well before a million accounts.
  const auto huge = DebtvwCompany(1'000'000);
  state.counters["peak_kib_1000000"] = PeakChildKiB([&] { return OpenAccountList(*huge); });
}
BENCHMARK(BM_Reading_DebtvwAccountList)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- sitenr: the job picker opened at a job ----

std::string JobNo(int32_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "J%07d", i);
  return buf;
}

std::unique_ptr<e2e::Terminal> JobCompany(int32_t jobs) {
  auto t = std::make_unique<e2e::Terminal>();
  records::CustomerRecord c;
  c.name = "ACCOUNT BUILDERS";
  e2e::WriteCustomers(*t, {{"ACCT", c}});
  std::vector<e2e::JobSite> sites;
  sites.reserve(static_cast<size_t>(jobs));
  for (int32_t i = 0; i < jobs; ++i) {
    // Added in an order other than the job numbers'.
    const int32_t k = static_cast<int32_t>((int64_t{i} * 7919) % jobs);
    e2e::JobSite s;
    s.job_no = JobNo(k);
    s.customer_code = "ACCT";
    s.site.name = "SITE " + std::to_string(k);
    s.site.street = "1 MAIN ST";
    s.site.suburb = "SUBURB";
    sites.push_back(std::move(s));
  }
  e2e::WriteJobSites(*t, sites);
  return t;
}

// The list of every job opened at the job in the middle and that job picked.
bool PickMiddleJob(const e2e::Terminal& t, int32_t jobs) {
  const std::string launch =
      e2e::Launch("3" + records::PadTo("", 10) + records::PadTo(JobNo(jobs / 2), 10));
  const e2e::RunResult r = t.Run("sitenr", launch, "<Enter>");
  return r.status == e2e::kStatusNormal && t.ReadFile("cust8-1.001").starts_with(JobNo(jobs / 2));
}

void BM_Reading_SitenrJobPicker(benchmark::State& state) {
  const auto small = JobCompany(100);
  const auto large = JobCompany(100'000);
  Paired(
      state, "jobs_100_ms", [&] { return PickMiddleJob(*small, 100); }, "jobs_100000_ms",
      [&] { return PickMiddleJob(*large, 100'000); }, "large_vs_small");
}
BENCHMARK(BM_Reading_SitenrJobPicker)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- gearuse and shelfchk: products through "products.idx" ----

std::string ProductCode(int32_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "P%07d", i);
  return records::PadTo(buf, records::kCodeWidth);
}

// A data directory of `products` products, added in an order other than their codes'.
const std::string& ProductDir(int32_t products) {
  static std::map<int32_t, std::string> dirs;
  std::string& dir = dirs[products];
  if (!dir.empty()) return dir;
  dir = DataDir() + "products" + std::to_string(products) + "/";
  std::filesystem::create_directories(dir);
  auto at = [products](int32_t i) {  // the code of record i + 1
    return static_cast<int32_t>((int64_t{i} * 7919) % products);
  };
  std::vector<int32_t> record_of(static_cast<size_t>(products));
  for (int32_t i = 0; i < products; ++i) record_of[static_cast<size_t>(at(i))] = i + 1;
  e2e::WriteBytes(dir + records::kProductsDat,
                  Image(records::ProductRecord::kLength, products, [&](int32_t i, uint8_t* dst) {
                    records::ProductRecord p;
                    p.product_code = ProductCode(at(i));
                    p.product_name = "HAMMER DRILL";
                    p.product_type = 'H';
                    p.EncodeTo(dst);
                  }));
  e2e::WriteBytes(dir + records::kProductsIdx,
                  Image(records::CodeIndexRecord::kLength, products, [&](int32_t k, uint8_t* dst) {
                    records::CodeIndexRecord e;
                    e.code = ProductCode(k);
                    e.record_no = record_of[static_cast<size_t>(k)];
                    e.EncodeTo(dst);
                  }));
  return dir;
}

// Runs the search of `program` in `dir` (the data directory and the current one); the
// number of records it found.
int64_t Search(const enquiry::EnquiryProgram& program, const std::string& dir, int search_code,
               const std::string& criterion) {
  InstallBenchHandler();
  platform::SetConsoleForTest(platform::MakeScriptConsole(""));
  frame::Session& session = frame::TheSession();
  session.data_dir = dir;
  session.launch.terminal_suffix = "001";
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  enquiry::RecordSearch(program, session, search_code, criterion);
  const std::string result = dir + std::string(program.scan.result_prefix) + "001";
  const auto bytes = std::filesystem::exists(result) ? std::filesystem::file_size(result) : 0;
  std::filesystem::current_path(here);
  return static_cast<int64_t>(bytes / program.scan.result_length);
}

void BM_Reading_GearuseSinglePart(benchmark::State& state) {
  const std::string& small = ProductDir(1'000);
  const std::string& large = ProductDir(100'000);
  Paired(
      state, "products_1000_ms",
      [&] {
        bool ok = true;
        for (int k = 0; k < 100; ++k) ok = ok && Search(gearuse::GearuseProgram(), small, 1, ProductCode(k * 7)) == 1;
        return ok;
      },
      "products_100000_ms",
      [&] {
        bool ok = true;
        for (int k = 0; k < 100; ++k) ok = ok && Search(gearuse::GearuseProgram(), large, 1, ProductCode(k * 997)) == 1;
        return ok;
      },
      "large_vs_small");
  state.counters["searches_per_run"] = 100;
}
BENCHMARK(BM_Reading_GearuseSinglePart)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// What a whole list must write: the products in the order of "products.idx", every one
// (the bench data holds no deleted entry and nothing on hire), each copied whole.
std::string ListInIndexOrder(const std::string& dir) {
  const std::string index = e2e::ReadBytes(dir + records::kProductsIdx);
  const std::string data = e2e::ReadBytes(dir + records::kProductsDat);
  constexpr size_t kEntry = records::CodeIndexRecord::kLength;
  constexpr size_t kProduct = records::ProductRecord::kLength;
  std::string out;
  out.reserve(index.size() / kEntry * kProduct);
  for (size_t at = 0; at + kEntry <= index.size(); at += kEntry) {
    const int32_t n =
        records::IndexRecordNo(reinterpret_cast<const uint8_t*>(index.data()) + at, kEntry);
    out.append(data, static_cast<size_t>(n - 1) * kProduct, kProduct);
  }
  return out;
}

// Minor page faults of this process's waited-for children so far.
double ChildFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// `run` timed as in Paired, the page faults of the programs it started added to *faults.
std::function<bool()> CountingFaults(const std::function<bool()>& run,
                                     std::vector<double>* faults) {
  return [run, faults] {
    const double before = ChildFaults();
    const bool ok = run();
    faults->push_back(ChildFaults() - before);
    return ok;
  };
}

// A terminal whose data directory holds the products of ProductDir(products), and the
// bytes their whole list must come to, in a file of their own.
struct ListTerminal {
  e2e::Terminal terminal;
  std::string expected;
  std::string expected_path;
};
ListTerminal& ListTerminalOf(int32_t products) {
  static std::map<int32_t, std::unique_ptr<ListTerminal>> made;
  std::unique_ptr<ListTerminal>& t = made[products];
  if (t) return *t;
  t = std::make_unique<ListTerminal>();
  const std::string& dir = ProductDir(products);
  for (const char* name : {records::kProductsIdx, records::kProductsDat}) {
    std::filesystem::copy_file(dir + name, t->terminal.DataPath(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
  t->expected = ListInIndexOrder(dir);
  t->expected_path = t->terminal.Path("list.bytes");
  e2e::WriteBytes(t->expected_path, t->expected);
  return *t;
}

// The floor program (bench/list_floor.cpp) run over the terminal's files.
bool RunListFloor(const ListTerminal& t, const std::string& result) {
  const std::string idx = t.terminal.DataPath(records::kProductsIdx);
  const std::string dat = t.terminal.DataPath(records::kProductsDat);
  const std::string out = t.terminal.Path(result);
  char* argv[] = {const_cast<char*>("list_floor"), const_cast<char*>(idx.c_str()),
                  const_cast<char*>(dat.c_str()), const_cast<char*>(t.expected_path.c_str()),
                  const_cast<char*>(out.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::execv(TOKA_LIST_FLOOR, argv);
    ::_exit(127);
  }
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every product listed (shelfchk's "everything", gearuse's parts not on hire), the real
// program started with the keys that choose the list and leave it, against the floor: a
// program that reads the two files the list must read and writes the same result bytes.
// The bytes the list left are checked against those. The medians of the programs' page
// faults are counters too.
void FullList(benchmark::State& state, const std::string& program,
              const enquiry::EnquiryProgram& def) {
  const auto products = static_cast<int32_t>(state.range(0));
  ListTerminal& t = ListTerminalOf(products);
  const std::string result = std::string(def.scan.result_prefix) + "001";
  std::string keys;
  for (int i = 1; i < 8; ++i) keys += "<Down>";
  keys += "<Enter><Esc><Esc><Esc>";  // item 8; the list; its menu; the main menu
  std::vector<double> floor_faults, list_faults;
  Paired(
      state, "floor_ms",
      CountingFaults([&] { return RunListFloor(t, "floor.001"); }, &floor_faults), "list_ms",
      CountingFaults(
          [&] {
            return t.terminal.Run(program, e2e::Launch(), keys).status == e2e::kStatusNormal;
          },
          &list_faults),
      "list_vs_floor");
  t.terminal.Remove("floor.001");
  // The last run of the pairs was the list's: what it left is checked, untimed.
  if (t.terminal.ReadFile(result) != t.expected) {
    state.SkipWithError("the list's bytes differ from the products in index order");
    return;
  }
  state.counters["floor_faults"] = Median(floor_faults);
  state.counters["list_faults"] = Median(list_faults);
  // What the program costs without the list (started and left at once), and what a plain
  // read of the two files costs in this process, for scale.
  std::vector<double> start, raw;
  bool failed = false;
  const std::string& dir = ProductDir(products);
  for (int i = 0; i < kPairs; ++i) {
    raw.push_back(TimedMs(
        [&] { return RawRead(dir + records::kProductsIdx) && RawRead(dir + records::kProductsDat); },
        &failed));
  }
  for (int i = 0; i < kPairs; ++i) {
    start.push_back(TimedMs(
        [&] { return t.terminal.Run(program, e2e::Launch(), "<Esc>").status == e2e::kStatusNormal; },
        &failed));
  }
  state.counters["start_only_ms"] = Median(start);
  state.counters["raw_read_ms"] = Median(raw);
}
void BM_Reading_ShelfchkEverything(benchmark::State& state) {
  FullList(state, "shelfchk", shelfchk::ShelfchkProgram());
}
BENCHMARK(BM_Reading_ShelfchkEverything)
    ->Arg(10'000)->Arg(100'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_Reading_GearuseNotOnHire(benchmark::State& state) {
  FullList(state, "gearuse", gearuse::GearuseProgram());
}
BENCHMARK(BM_Reading_GearuseNotOnHire)
    ->Arg(10'000)->Arg(100'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the printer chooser: a report spool sent to a printer ----

// A report spool of `lines` lines of 80 characters, a form feed every 60; written in
// blocks as the reports write it.
bool WriteSpool(const std::string& path, int32_t lines) {
  auto file = platform::SharedFile::Open(path, Access::kReadWrite, Deny::kNone,
                                         Disposition::kCreateTruncate);
  records::BlockWriter out(file);
  std::string line;
  for (int32_t i = 0; i < lines; ++i) {
    line.assign(i % 60 == 0 ? "\f" : "");
    char buf[96];
    std::snprintf(buf, sizeof buf, "%7d  CUST000117  HAMMER DRILL              %6d  12/03/2024  45.00",
                  i / 4 + 1, i % 5 + 1);
    line += records::PadTo(buf, 80);
    line += "\r\n";
    out.Add(line);
  }
  out.Flush();
  return true;
}

// The spool printed on LPT1 (mapped to a file) by the chooser, then "Finish".
bool PrintThroughChooser(const std::string& spool, const std::string& printer) {
  InstallBenchHandler();
  platform::SetConsoleForTest(platform::MakeScriptConsole("<Enter>"));
  frame::InstallMenuTable(chitvw::ChitvwProgram().menus);
  frame::TheSession().launch.user_no = 0;
  ::setenv("LPT1", printer.c_str(), 1);
  std::filesystem::remove(printer);
  records::PrinterChoice choice;
  choice.ask = false;
  choice.default_lpt = "1";
  frame::PrintSpoolFile(spool, choice, "");
  return std::filesystem::exists(printer) &&
         std::filesystem::file_size(printer) > std::filesystem::file_size(spool);
}

void BM_Reading_PrinterChooser(benchmark::State& state) {
  const auto lines = static_cast<int32_t>(state.range(0));
  const std::string spool = DataDir() + "enqd.001";
  const std::string printer = DataDir() + "lpt1.prn";
  WriteSpool(spool, lines);
  Paired(
      state, "write_spool_ms", [&] { return WriteSpool(spool, lines); }, "print_ms",
      [&] { return PrintThroughChooser(spool, printer); }, "print_vs_write");
  std::filesystem::remove(printer);
}
BENCHMARK(BM_Reading_PrinterChooser)
    ->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- cashvw: "last 30 days" with a customer name for each payment ----

// "payment.dat" of `payments` payments of 2,000 customers (of the 100,000 on file), in
// runs of one customer (sorted) or each payment of another customer than the last
// (alternating).
const std::string& PaymentDir(int32_t payments, bool alternating) {
  static std::map<std::pair<int32_t, bool>, std::string> dirs;
  std::string& dir = dirs[{payments, alternating}];
  if (!dir.empty()) return dir;
  const std::vector<std::string>& codes = CustomerCodes();  // writes the customer files
  dir = DataDir() + "payments" + std::to_string(payments) + (alternating ? "a" : "s") + "/";
  std::filesystem::create_directories(dir);
  for (const char* name : {records::kCustomerDat, records::kCustomerIdx, records::kCustomerSin}) {
    std::filesystem::copy_file(DataDir() + name, dir + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  constexpr int32_t kPaying = 2'000;
  const int32_t each = payments / kPaying;
  e2e::WriteBytes(dir + records::kPaymentDat,
                  Image(records::PaymentRecord::kLength, payments, [&](int32_t i, uint8_t* dst) {
                    const int32_t who = alternating ? i % kPaying : i / each;
                    records::PaymentRecord p;
                    char inv[12];
                    std::snprintf(inv, sizeof inv, "%7d", i + 1);
                    p.invoice_no = inv;
                    p.customer_code = codes[static_cast<size_t>(who) * 37 % codes.size()];
                    p.date_paid = 20240301 + i % 10;
                    p.amount_cents = 1000;
                    p.EncodeTo(dst);
                  }));
  return dir;
}

void BM_Reading_CashvwLast30Days(benchmark::State& state) {
  const auto payments = static_cast<int32_t>(state.range(0));
  const std::string& sorted = PaymentDir(payments, false);
  const std::string& alternating = PaymentDir(payments, true);
  Paired(
      state, "sorted_ms",
      [&] { return Search(cashvw::CashvwProgram(), sorted, 3, "20240211") == payments; },
      "alternating_ms",
      [&] { return Search(cashvw::CashvwProgram(), alternating, 3, "20240211") == payments; },
      "alternating_vs_sorted");
}
BENCHMARK(BM_Reading_CashvwLast30Days)
    ->Arg(20'000)->Arg(200'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
