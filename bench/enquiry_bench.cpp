// The delivery docket enquiry's customer search over a million docket lines of about 200
// customers, against the floor (the file read in 1 MiB blocks, the code compared in
// place) and against reading one record at a time. Run together:
//   scripts/bench --benchmark_filter=Enquiry
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "enquiries/chitvw/chitvw.h"
#include "enquiries/engine/enquiry.h"
#include "frame/session.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/docket_line.h"
#include "records/record_file.h"

namespace bench {
namespace {

using records::DocketLineRecord;

constexpr int32_t kLines = 1'000'000;
constexpr int32_t kEnquiryCustomers = 200;
constexpr size_t kLen = DocketLineRecord::kLength;

std::string EnquiryCustomer(int32_t i) {
  char code[11];
  std::snprintf(code, sizeof code, "CUST%06d", i);
  return code;
}
// The customer searched for, and its lines: line i belongs to customer i mod 200.
std::string SearchedCustomer() { return EnquiryCustomer(117); }
constexpr int64_t kSearchedLines = kLines / kEnquiryCustomers;

// The data directory of these benchmarks (its own "docket.dat", written once).
const std::string& EnquiryDir() {
  static const std::string dir = [] {
    const std::string d = DataDir() + "enquiry/";
    std::filesystem::create_directories(d);
    const std::string path = d + records::kDocketDat;
    if (!std::filesystem::exists(path) ||
        std::filesystem::file_size(path) != uint64_t{kLines} * kLen) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      std::vector<uint8_t> buf(kLen);
      for (int32_t i = 0; i < kLines; ++i) {
        DocketLineRecord line;
        char doc[8];
        std::snprintf(doc, sizeof doc, "%7d", i / 4 + 1);
        line.doc_no = doc;
        line.job_no = records::PadTo("", 10);
        line.customer_code = EnquiryCustomer(i % kEnquiryCustomers);
        line.deliver_code = records::PadTo("", 10);
        line.product_code = "DRILL01";
        line.product_name = "HAMMER DRILL";
        line.line_type = 'H';
        line.unit_price_cents = 4500;
        line.qty_out = 1 + i % 5;
        line.price_per = 'D';
        line.date_out = 20240101 + i % 28;
        line.cross_ref = records::PadTo("", 7);
        line.order_no = records::PadTo("", 10);
        line.EncodeTo(buf.data());
        out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(kLen));
      }
    }
    return d;
  }();
  return dir;
}

void Report(benchmark::State& state, int64_t found) {
  if (found != kSearchedLines) state.SkipWithError("wrong number of lines found");
  state.counters["lines"] = static_cast<double>(found);
  state.SetBytesProcessed(state.iterations() * int64_t{kLines} * int64_t{kLen});
}

// The floor: the whole file in 1 MiB blocks, newest block first, the code compared in
// place.
void BM_Enquiry_RawScan1MiB(benchmark::State& state) {
  const std::string path = EnquiryDir() + records::kDocketDat;
  const std::string code = SearchedCustomer();
  const size_t per_block = (1 << 20) / kLen;
  std::vector<uint8_t> buf(per_block * kLen);
  int64_t found = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    found = 0;
    for (int64_t end = kLines; end > 0;) {
      const int64_t first = std::max<int64_t>(0, end - static_cast<int64_t>(per_block));
      const size_t bytes = static_cast<size_t>(end - first) * kLen;
      if (::pread(fd, buf.data(), bytes, static_cast<off_t>(first * kLen)) !=
          static_cast<ssize_t>(bytes)) {
        state.SkipWithError("short read");
        break;
      }
      for (size_t at = bytes; at >= kLen; at -= kLen) {
        found += std::memcmp(buf.data() + at - kLen + DocketLineRecord::kCustomerCodeAt,
                             code.data(), code.size()) == 0;
      }
      end = first;
    }
    ::close(fd);
  }
  Report(state, found);
}
BENCHMARK(BM_Enquiry_RawScan1MiB)->Unit(benchmark::kMillisecond);

// The enquiry's customer search: the scan, the match on the stored bytes, the matches
// written to the terminal's result file, the progress box on a headless console.
void BM_Enquiry_CustomerSearch(benchmark::State& state) {
  const std::string dir = EnquiryDir();
  InstallBenchHandler();
  platform::SetConsoleForTest(platform::MakeScriptConsole(""));
  frame::Session& session = frame::TheSession();
  session.data_dir = dir;
  session.launch.terminal_suffix = "001";
  const std::string result = dir + "chitvw.001";
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  int64_t found = 0;
  for (auto _ : state) {
    enquiry::RecordSearch(chitvw::ChitvwProgram(), session, 4, SearchedCustomer());
    found = static_cast<int64_t>(std::filesystem::file_size(result) / kLen);
  }
  std::filesystem::current_path(here);
  Report(state, found);
}
BENCHMARK(BM_Enquiry_CustomerSearch)->Unit(benchmark::kMillisecond);

// One read per record, newest first.
void BM_Enquiry_RecordAtATime(benchmark::State& state) {
  const std::string path = EnquiryDir() + records::kDocketDat;
  const std::string code = SearchedCustomer();
  InstallBenchHandler();
  int64_t found = 0;
  for (auto _ : state) {
    auto file = platform::SharedFile::Open(path, platform::Access::kRead, platform::Deny::kNone);
    uint8_t rec[kLen];
    found = 0;
    for (int64_t n = kLines; n >= 1; --n) {
      file.ReadAt(static_cast<uint64_t>(n - 1) * kLen, rec);
      found += std::memcmp(rec + DocketLineRecord::kCustomerCodeAt, code.data(), code.size()) == 0;
    }
  }
  Report(state, found);
}
BENCHMARK(BM_Enquiry_RecordAtATime)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace bench
