// The record layer and the pickers over large files: block scans against a plain block
// read and a record-at-a-time read; "account.tot" updates and inserts; the letter-index
// lookup; the customer picker's open.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "outside/kit/pick_entries.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/letter_index.h"
#include "records/record_file.h"

namespace bench {
namespace {

using platform::Access;
using platform::Deny;
using records::DocketLineRecord;

constexpr size_t kCodeAt = 17;  // customer_code of a docket line

void ExpectLines(benchmark::State& state, int64_t found) {
  if (found != ScannedCustomerLines()) state.SkipWithError("wrong number of lines found");
  state.counters["lines"] = static_cast<double>(found);
}

// The one scanner: newest first, the customer code tested on the raw bytes, only its
// lines decoded.
void BM_Scan_RecordScanMatchNewestFirst(benchmark::State& state) {
  const std::string path = DocketFile();
  const std::string code = ScannedCustomer();
  InstallBenchHandler();
  int64_t found = 0;
  for (auto _ : state) {
    auto file = platform::SharedFile::Open(path, Access::kRead, Deny::kNone);
    records::RecordScan<DocketLineRecord> scan(file, records::ScanDirection::kBackward);
    scan.WhereText(kCodeAt, records::kCodeWidth, code);
    DocketLineRecord line;
    found = 0;
    while (scan.Next(&line)) found += line.qty_out > 0;
    benchmark::DoNotOptimize(found);
  }
  ExpectLines(state, found);
  state.SetBytesProcessed(state.iterations() * int64_t{kDocketLines} * DocketLineRecord::kLength);
}
BENCHMARK(BM_Scan_RecordScanMatchNewestFirst)->Unit(benchmark::kMillisecond);

// The same scan decoding every record (what a scan without the raw-byte test costs).
void BM_Scan_RecordScanDecodeEvery(benchmark::State& state) {
  const std::string path = DocketFile();
  const std::string code = ScannedCustomer();
  InstallBenchHandler();
  int64_t found = 0;
  for (auto _ : state) {
    auto file = platform::SharedFile::Open(path, Access::kRead, Deny::kNone);
    records::RecordScan<DocketLineRecord> scan(file, records::ScanDirection::kBackward);
    DocketLineRecord line;
    found = 0;
    while (scan.Next(&line)) found += line.customer_code == code;
  }
  ExpectLines(state, found);
  state.SetBytesProcessed(state.iterations() * int64_t{kDocketLines} * DocketLineRecord::kLength);
}
BENCHMARK(BM_Scan_RecordScanDecodeEvery)->Unit(benchmark::kMillisecond);

// The floor: the file read in 1 MiB blocks with pread, newest block first, and the code
// compared in place.
void BM_Scan_Plain1MiBBlocks(benchmark::State& state) {
  const std::string path = DocketFile();
  const std::string code = ScannedCustomer();
  constexpr size_t kLen = DocketLineRecord::kLength;
  const size_t per_block = (1 << 20) / kLen;
  std::vector<uint8_t> buf(per_block * kLen);
  int64_t found = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int64_t count = kDocketLines;
    found = 0;
    for (int64_t end = count; end > 0;) {
      const int64_t first = std::max<int64_t>(0, end - static_cast<int64_t>(per_block));
      const size_t bytes = static_cast<size_t>(end - first) * kLen;
      if (::pread(fd, buf.data(), bytes, static_cast<off_t>(first * kLen)) !=
          static_cast<ssize_t>(bytes)) {
        state.SkipWithError("short read");
        break;
      }
      for (size_t at = bytes; at >= kLen; at -= kLen) {
        found += std::memcmp(buf.data() + at - kLen + kCodeAt, code.data(), code.size()) == 0;
      }
      end = first;
    }
    ::close(fd);
  }
  ExpectLines(state, found);
  state.SetBytesProcessed(state.iterations() * int64_t{kDocketLines} * DocketLineRecord::kLength);
}
BENCHMARK(BM_Scan_Plain1MiBBlocks)->Unit(benchmark::kMillisecond);

// One record at a time, newest first: a read and a decode per record.
void BM_Scan_RecordAtATime(benchmark::State& state) {
  const std::string path = DocketFile();
  const std::string code = ScannedCustomer();
  InstallBenchHandler();
  int64_t found = 0;
  for (auto _ : state) {
    auto file = platform::SharedFile::Open(path, Access::kRead, Deny::kNone);
    const int32_t count = records::CountRecords(file, DocketLineRecord::kLength);
    DocketLineRecord line;
    found = 0;
    for (int32_t n = count; n >= 1; --n) {
      records::ReadRecord(file, n, &line);
      found += line.customer_code == code;
    }
  }
  ExpectLines(state, found);
  state.SetBytesProcessed(state.iterations() * int64_t{kDocketLines} * DocketLineRecord::kLength);
}
BENCHMARK(BM_Scan_RecordAtATime)->Unit(benchmark::kMillisecond)->Iterations(3);

// "account.tot": the amount added to an existing account in the middle of the file.
void BM_AddToAccount_Update(benchmark::State& state) {
  const auto accounts = static_cast<int32_t>(state.range(0));
  const std::string path = AccountFile(accounts);
  auto file = platform::SharedFile::Open(path, Access::kReadWrite, Deny::kWrite);
  const std::string code = AccountCode(accounts / 2 + 1);
  for (auto _ : state) records::AddToAccount(file, code, "", 1, 20241231);
}
BENCHMARK(BM_AddToAccount_Update)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A new account in the middle: half the records move on by one.
void BM_AddToAccount_InsertMiddle(benchmark::State& state) {
  const auto accounts = static_cast<int32_t>(state.range(0));
  const std::string path = AccountFile(accounts);
  auto file = platform::SharedFile::Open(path, Access::kReadWrite, Deny::kWrite);
  int32_t k = 0;
  int64_t moved = 0;
  for (auto _ : state) {
    // Odd codes just below the middle one: each goes in before it, so the moved tail
    // stays half the file.
    char buf[16];
    std::snprintf(buf, sizeof buf, "A%07d", accounts - 1 - 2 * (k++ % (accounts / 2)));
    const int32_t before = records::CountRecords(file, records::AccountTotalRecord::kLength);
    records::AddToAccount(file, records::PadTo(buf, 10), "NEW", 1, 20241231);
    moved += int64_t{before / 2} * records::AccountTotalRecord::kLength;
  }
  state.SetBytesProcessed(moved);
}
BENCHMARK(BM_AddToAccount_InsertMiddle)
    ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The walk from the end one record at a time (a size, a read and a decode each), as the
// update was made before the binary search: the reference for BM_AddToAccount_Update.
void BM_AddToAccount_WalkOneAtATime(benchmark::State& state) {
  const auto accounts = static_cast<int32_t>(state.range(0));
  const std::string path = AccountFile(accounts);
  auto file = platform::SharedFile::Open(path, Access::kReadWrite, Deny::kWrite);
  const std::string code = AccountCode(accounts / 2 + 1);
  for (auto _ : state) {
    for (int32_t n = records::CountRecords(file, records::AccountTotalRecord::kLength); n >= 1;
         --n) {
      records::AccountTotalRecord rec;
      records::ReadRecord(file, n, &rec);
      if (rec.customer_code == code) {
        rec.current_cents += 1;
        rec.total_owing_cents += 1;
        records::WriteRecord(file, n, rec);
        break;
      }
    }
  }
}
BENCHMARK(BM_AddToAccount_WalkOneAtATime)
    ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The letter-index lookup of a customer in a 100,000-entry index (the letter start file
// and the index opened for each lookup, as the programs do).
void BM_LookupByLetterIndex(benchmark::State& state) {
  const auto& codes = CustomerCodes();
  InstallBenchHandler();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& code = codes[(i++ * 7919) % codes.size()];
    records::CustomerRecord c;
    if (records::LookupByLetterIndex(DataDir(), records::kCustomerFiles, 15, code, &c) == 0) {
      state.SkipWithError("not found");
      break;
    }
  }
  state.counters["entries"] = static_cast<double>(codes.size());
}
BENCHMARK(BM_LookupByLetterIndex)->Unit(benchmark::kMicrosecond);

// The customer picker's work for one pick at 100,000 customers: open the list, place it
// at the typed code, read the window of 21 lines, page down once.
void BM_CustomerPickerOpen(benchmark::State& state) {
  const auto& codes = CustomerCodes();
  InstallBenchHandler();
  size_t i = 0;
  for (auto _ : state) {
    const std::string typed = codes[(i++ * 7919) % codes.size()].substr(0, 4);
    outside::IndexPickList list = outside::CustomerList(DataDir());
    const size_t at = list.Place(typed);
    for (size_t row = 0; row < 42 && at + row < list.size(); ++row) {
      benchmark::DoNotOptimize(list.At(at + row).row.size());
    }
  }
  state.counters["customers"] = static_cast<double>(codes.size());
}
BENCHMARK(BM_CustomerPickerOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
