// A payment's search for the lines of the invoices it pays in full, over the
// "invoice.dat" of a shop of some years: the time per line read, at 1, 10 and 134
// invoices paid, the oldest of them near the start of the file so that every payment
// reads the whole file. The cost of a line must not grow with the invoices paid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "counter/payment/invoice_lines.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/invoice.h"

namespace bench {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

constexpr int32_t kLines = 400'000;
constexpr int32_t kLinesPerInvoice = 2;
constexpr int32_t kInvoices = kLines / kLinesPerInvoice;

std::string InvoiceNo(int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%7d", n);
  return buf;
}

// "invoice.dat" of kLines lines, invoices 1 to kInvoices in number order, each of
// kLinesPerInvoice lines, as the counter appends them.
std::string InvoiceLines() {
  const std::string dir = DataDir() + "invoicelines/";
  const std::string path = dir + records::kInvoiceDat;
  constexpr size_t kLength = records::InvoiceLineRecord::kLength;
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) == uint64_t{kLines} * kLength) {
    return path;
  }
  std::filesystem::create_directories(dir);
  InstallBenchHandler();
  auto file = platform::SharedFile::Open(path, Access::kWrite, Deny::kReadWrite,
                                         Disposition::kCreateTruncate);
  constexpr int32_t kPerBlock = 8192;
  std::vector<uint8_t> block;
  for (int32_t first = 0; first < kLines; first += kPerBlock) {
    const int32_t n = std::min(kPerBlock, kLines - first);
    block.assign(static_cast<size_t>(n) * kLength, 0);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t i = first + k;
      records::InvoiceLineRecord line;
      line.invoice_no = InvoiceNo(i / kLinesPerInvoice + 1);
      line.source_kind = 'D';
      line.invoice_date = 20200101 + i % 28;
      line.customer_code = records::PadTo("C" + std::to_string(i % 3000), 10);
      line.product_code = records::PadTo("DRILL01", 10);
      line.product_name = records::PadTo("HAMMER DRILL", 23);
      line.line_type = 'H';
      line.line_total_cents = 4500;
      line.EncodeTo(block.data() + static_cast<size_t>(k) * kLength);
    }
    file.WriteAt(static_cast<uint64_t>(first) * kLength, block);
  }
  return path;
}

void BM_PaymentLinesOfInvoicesPaid(benchmark::State& state) {
  const std::string path = InvoiceLines();
  const auto paid = static_cast<int32_t>(state.range(0));
  // Spread evenly over the file, the first being invoice 1.
  std::vector<std::string> nos;
  for (int32_t k = 0; k < paid; ++k) nos.push_back(InvoiceNo(1 + k * (kInvoices / paid)));
  InstallBenchHandler();
  bool right = true;
  for (auto _ : state) {
    auto file = platform::SharedFile::Open(path, Access::kRead, Deny::kNone);
    payment::InvoiceLinesSearch search(nos);
    search.Search(file, 1);
    for (const std::string& no : nos) {
      right = right && search.Records(no).size() == kLinesPerInvoice;
    }
  }
  if (!right) state.SkipWithError("wrong lines found");
  // Seconds per line read.
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaymentLinesOfInvoicesPaid)->Arg(1)->Arg(10)->Arg(134)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
