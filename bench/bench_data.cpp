/*
 * Builds fixed-format record files for the benchmarks, with every field computed from the record's
 * number, so that a rebuilt file holds the same data. Each builder passes a lambda to
 * WriteRecords, which turns a number into one encoded record and writes the records out in blocks.
 * The docket and customer files are kept when found on disk, while the account file is rewritten
 * on each call. The directory and the sorted customer codes are function-local statics, computed
 * at first use and then shared for the life of the process.
 */
#include "bench/bench_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/record_file.h"

namespace bench {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

std::string CustomerCode(int32_t i) {
  // Spread over the letters, as real codes are: letter, then a number.
  char buf[16];
  // Customer 4242 gives 4242 % 26 = 4 and 4242 / 26 = 163, so "E000163" before padding.
  // CustomerCodes turns this back into a record number, so the two must change together.
  std::snprintf(buf, sizeof buf, "%c%06d", 'A' + i % 26, i / 26);
  return records::PadTo(buf, records::kCodeWidth);
}

// Writes `count` records made by `make(i, dst)` into `path` in blocks.
template <class Make>
void WriteRecords(const std::string& path, size_t length, int32_t count, Make make) {
  auto file = platform::SharedFile::Open(path, Access::kWrite, Deny::kReadWrite,
                                         Disposition::kCreateTruncate);
  constexpr int32_t kPerBlock = 8192;
  std::vector<uint8_t> block;
  for (int32_t first = 0; first < count; first += kPerBlock) {
    // The last block may be short: 1,000,000 records make 122 full blocks and one of 576.
    const int32_t n = std::min(kPerBlock, count - first);
    // Zeroed again for each block, so bytes that `make` leaves alone do not carry over from the
    // block before.
    block.assign(static_cast<size_t>(n) * length, 0);
    for (int32_t k = 0; k < n; ++k) make(first + k, block.data() + static_cast<size_t>(k) * length);
    file.WriteAt(static_cast<uint64_t>(first) * length, block);
  }
}

}  // namespace

const std::string& DataDir() {
  static const std::string dir = [] {
    const char* env = std::getenv("TOKA_BENCH_DATA");
    // Without the variable the directory carries the process id, so a later run normally builds
    // its own data.
    std::string d = env && *env ? env : "/tmp/toka-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

void InstallBenchHandler() {
  platform::InstallRunErrorHandler([](int error) {
    if (error == platform::kErrBusy) {
      platform::TheEnv().clock->Pause(platform::TheBusyBackoff().NextPause());
      return platform::RunErrorAction::kRetry;
    }
    std::fprintf(stderr, "run error %d\n", error);
    // Throwing leaves the failed operation for good; only a busy error goes back to be tried
    // again.
    throw platform::ProgramEnd{1};
  });
}

std::string ScannedCustomer() { return CustomerCode(4242); }

int32_t ScannedCustomerLines() { return kDocketLines / kCustomers; }

std::string DocketFile() {
  const std::string path = DataDir() + records::kDocketDat;
  // Only the size is compared: a file cut short is rebuilt, but one of full length is reused
  // whatever its records hold.
  if (std::filesystem::exists(path) &&
      std::filesystem::file_size(path) == uint64_t{kDocketLines} * records::DocketLineRecord::kLength) {
    return path;
  }
  InstallBenchHandler();
  // Line i belongs to customer (i * 7919) mod kCustomers: every customer has the same
  // number of lines, spread over the file.
  WriteRecords(path, records::DocketLineRecord::kLength, kDocketLines, [](int32_t i, uint8_t* dst) {
    records::DocketLineRecord line;
    char doc[12];
    std::snprintf(doc, sizeof doc, "%7d", i / 4 + 1);
    line.doc_no = doc;
    // 7919 shares no factor with 100,000, so each run of 100,000 lines meets every customer once,
    // ten times in all. The product passes 7.9 thousand million, hence the 64-bit arithmetic.
    line.customer_code = CustomerCode(static_cast<int32_t>((int64_t{i} * 7919) % kCustomers));
    line.product_code = "DRILL01";
    line.product_name = "HAMMER DRILL";
    line.line_type = 'H';
    line.unit_price_cents = 4500;
    line.qty_out = 1 + i % 3;
    line.date_out = 20240101 + i % 28;
    line.EncodeTo(dst);
  });
  return path;
}

std::string AccountCode(int32_t i) {
  char buf[16];
  // Doubling leaves the odd numbers free, so the journal benchmark can insert new accounts between
  // existing ones. The zero padding keeps the file in code order while 2 * i fits seven digits.
  std::snprintf(buf, sizeof buf, "A%07d", 2 * i);
  return records::PadTo(buf, records::kCodeWidth);
}

std::string AccountFile(int32_t accounts) {
  InstallBenchHandler();
  const std::string dir = DataDir() + "accounts" + std::to_string(accounts) + "/";
  std::filesystem::create_directories(dir);
  const std::string path = dir + records::kAccountTot;
  WriteRecords(path, records::AccountTotalRecord::kLength, accounts, [](int32_t i, uint8_t* dst) {
    records::AccountTotalRecord rec;
    rec.customer_code = AccountCode(i);
    rec.customer_name = "CUSTOMER " + std::to_string(i);
    rec.current_cents = 1000;
    rec.total_owing_cents = 1000;
    rec.EncodeTo(dst);
  });
  return path;
}

const std::vector<std::string>& CustomerCodes() {
  static const std::vector<std::string> codes = [] {
    InstallBenchHandler();
    std::vector<std::string> sorted;
    for (int32_t i = 0; i < kCustomers; ++i) sorted.push_back(CustomerCode(i));
    // Code order is not customer order: customer 1 is "B000000" but customer 26 is "A000001".
    std::sort(sorted.begin(), sorted.end());
    const std::string dir = DataDir();
    // This file is written last, so finding it means the data and index files were written before
    // it. Keep that order, or an interrupted build could pass for a finished one.
    if (!std::filesystem::exists(dir + records::kCustomerSin)) {
      // Record i of the data file holds customer i; the index is in code order.
      WriteRecords(dir + records::kCustomerDat, records::CustomerRecord::kLength, kCustomers,
                   [](int32_t i, uint8_t* dst) {
                     records::CustomerRecord c;
                     c.name = "CUSTOMER " + std::to_string(i);
                     c.suburb = "SUBURB";
                     c.phone = "03 9555 0000";
                     c.account_flag = 'Y';
                     c.EncodeTo(dst);
                   });
      WriteRecords(dir + records::kCustomerIdx, records::CodeIndexRecord::kLength, kCustomers,
                   [&](int32_t k, uint8_t* dst) {
                     records::CodeIndexRecord e;
                     e.code = sorted[static_cast<size_t>(k)];
                     const char letter = e.code[0];
                     const int32_t number = std::atoi(e.code.c_str() + 1);
                     // Undoes CustomerCode and adds one, as record numbers start at 1: "E000163"
                     // gives 163 * 26 + 4 + 1 = 4243, the record of customer 4242.
                     e.record_no = number * 26 + (letter - 'A') + 1;
                     e.EncodeTo(dst);
                   });
      const auto starts = records::LetterStartsFor(sorted, 10);
      WriteRecords(dir + records::kCustomerSin, records::LetterStartRecord::kLength,
                   static_cast<int32_t>(starts.size()),
                   [&](int32_t k, uint8_t* dst) { starts[static_cast<size_t>(k)].EncodeTo(dst); });
    }
    return sorted;
  }();
  return codes;
}

}  // namespace bench
