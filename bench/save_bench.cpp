// Eight terminals saving payments, and eight saving returns, at once: on one shared data
// directory against each on its own copy, in alternating pairs as for dockets, over the
// files of a shop that has traded for years. The ratio shows what the terminals lose
// waiting on one another's holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/eight_terminals.h"
#include "bench/paired_runs.h"
#include "bench/years_of_records.h"
#include "counter/credits/tests/company.h"
#include "counter/payment/tests/company.h"
#include "records/customer.h"
#include "records/number_index.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace bench {
namespace {

constexpr int kSavesEach = 5;

// Terminal t's customer: each pays, or returns, for its own customer, so that no list
// is ever overtaken by another terminal's save.
std::string CustomerOf(int t) { return "PAYER" + std::to_string(t + 1); }

// A payment company of some years: eight account customers, each owing kSavesEach
// invoices of 100.00, spread among the paid invoices of thousands of others.
void WritePaymentCompany(const e2e::Terminal& t) {
  static const InvoiceFiles invoices = [] {
    std::vector<OwnInvoice> own;
    for (int k = 0; k < kSavesEach; ++k) {
      for (int c = 0; c < kTerminals; ++c) {
        OwnInvoice i;
        i.total = payment_test::Total("", CustomerOf(c), 20240301, 10000);
        i.lines.push_back(payment_test::Line("", 'D', CustomerOf(c), 10000));
        own.push_back(i);
      }
    }
    std::vector<records::AccountTotalRecord> accounts;
    for (int c = 0; c < kTerminals; ++c) {
      accounts.push_back(payment_test::Account(CustomerOf(c), int64_t{10000} * kSavesEach));
    }
    return YearsOfInvoices(own, accounts);
  }();
  std::vector<std::pair<std::string, records::CustomerRecord>> customers;
  for (int c = 0; c < kTerminals; ++c) {
    records::CustomerRecord r;
    r.name = "PAYING CUSTOMER " + std::to_string(c + 1);
    r.street = "1 MAIN ST";
    r.suburb = "GREENVALE";
    r.account_flag = 'Y';
    customers.emplace_back(CustomerOf(c), r);
  }
  e2e::WriteCustomers(t, customers);
  payment_test::WriteSettings(t);
  WriteYears(t, {}, invoices);
}

// The dockets terminal t returns, one per run, and the files they lie in: years of
// dockets and invoices of others, and kTerminals * kSavesEach dockets of one drill on
// hire, each invoiced, so that its return makes a credit invoice.
struct ReturnFiles {
  std::vector<int32_t> dockets;
  DocketFiles docket_files;
  InvoiceFiles invoice_files;
};
const ReturnFiles& ReturnCompanyFiles() {
  static const ReturnFiles files = [] {
    ReturnFiles f;
    std::vector<OwnDocket> own(kTerminals * kSavesEach);
    for (OwnDocket& d : own) {
      d.lines.push_back(credits_test::DocketLine("1", "ACCT", "DRILL", 'H', 4000, 1));
    }
    f.docket_files = YearsOfDockets(own, &f.dockets);
    std::vector<OwnInvoice> invoices;
    for (const int32_t docket : f.dockets) {
      OwnInvoice i;
      records::InvoiceLineRecord line =
          credits_test::InvoiceLine("1", 'D', std::to_string(docket), "DRILL", 4000, 4000);
      line.customer_code = records::PadTo("ACCT", 10);
      i.lines.push_back(line);
      i.total = payment_test::Total("", "ACCT", 20240305, 4000, 4000);
      invoices.push_back(i);
    }
    f.invoice_files = YearsOfInvoices(invoices, {payment_test::Account("ACCT", 0)});
    return f;
  }();
  return files;
}

void WriteReturnCompany(const e2e::Terminal& t) {
  credits_test::WriteCompany(t);
  records::ProductRecord drill = credits_test::ProductRec("DRILL");
  drill.on_hire_qty = 1000;
  drill.total_hired = 1000;
  drill.total_stock = drill.stock_available + 1000;
  e2e::WriteProducts(t, {drill});
  WriteYears(t, ReturnCompanyFiles().docket_files, ReturnCompanyFiles().invoice_files);
}

}  // namespace

const SaveRun& PaymentSaves() {
  static const SaveRun run = {
      "payment", kSavesEach, WritePaymentCompany,
      [](int t, int k) {
        // 100.00 placed on the oldest open invoice, Enter down to the last one (kSavesEach
        // - k are open) and accepted there; no receipt.
        std::string keys = payment_test::Pick(CustomerOf(t)) + "100<Enter>Y";
        for (int open = kSavesEach - k; open > 0; --open) keys += "<Enter>";
        return keys + "Y<Down><Enter><Esc>";
      },
      [](const e2e::Terminal& t) { return payment_test::Printer(t); }, {},
      [](const e2e::Terminal& t) {
        // Less the others' payments the company starts with.
        return payment_test::ReadRecords<records::PaymentRecord>(t, records::kPaymentDat).size() -
               size_t{kOtherInvoices};
      }};
  return run;
}

const SaveRun& ReturnSaves() {
  static const SaveRun run = {
      "credits", kSavesEach, WriteReturnCompany,
      [](int t, int k) {
        const int32_t docket = ReturnCompanyFiles().dockets[static_cast<size_t>(t * kSavesEach + k)];
        return "<Enter>" + std::to_string(docket) +
               "<Enter><Enter><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>";
      },
      [](const e2e::Terminal& t) {
        e2e::RunOptions o;
        o.env.push_back({"LPT1", t.Path("lpt1.out")});
        return o;
      },
      {},
      [](const e2e::Terminal& t) {
        return e2e::DecodeAll<records::DocketLineRecord>(t.ReadDataFile("returns.dat")).size() -
               ReturnCompanyFiles().docket_files.returns.size();
      }};
  return run;
}

namespace {

// Shared and separate in alternating pairs: the median of each, and their ratio.
void SharedAgainstSeparate(benchmark::State& state, const SaveRun& run) {
  SharedAgainstSeparatePairs(state, 7, [&](bool one_directory) {
    return EightTerminalsSaving(run, one_directory);
  });
}

// One run of eight terminals, shared or separate: for tracing what a save waits on and
// flushes (strace -f), one run at a time.
void EightSaving(benchmark::State& state, const SaveRun& run) {
  bool failed = false;
  for (auto _ : state) failed = failed || EightTerminalsSaving(run, state.range(0) == 1) < 0;
  if (failed) state.SkipWithError("a run failed");
}

void BM_EightPaymentsSaving(benchmark::State& state) { EightSaving(state, PaymentSaves()); }
BENCHMARK(BM_EightPaymentsSaving)
    ->ArgName("shared")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EightReturnsSaving(benchmark::State& state) { EightSaving(state, ReturnSaves()); }
BENCHMARK(BM_EightReturnsSaving)
    ->ArgName("shared")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EightPaymentsSharedAgainstSeparate(benchmark::State& state) {
  SharedAgainstSeparate(state, PaymentSaves());
}
BENCHMARK(BM_EightPaymentsSharedAgainstSeparate)
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EightReturnsSharedAgainstSeparate(benchmark::State& state) {
  SharedAgainstSeparate(state, ReturnSaves());
}
BENCHMARK(BM_EightReturnsSharedAgainstSeparate)
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
