// mkdemo run whole into a fresh directory: every file of the demo company read back
// through the record layouts, and every invariant the suite's readers rely on checked.
#include "outside/kit/demo_company.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "outside/kit/demo_data.h"
#include "outside/tests/run_mkdemo.h"
#include "platform/run_error.h"
#include "records/account_total.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/job_site.h"
#include "records/letter_index.h"
#include "records/menu_con.h"
#include "records/number_index.h"
#include "records/numeric.h"
#include "records/order.h"
#include "records/owner_details.h"
#include "records/payment.h"
#include "records/printer_settings.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using records::CodeIndexRecord;
using records::LetterStartRecord;

template <class R>
std::vector<R> ReadAll(const std::string& path) {
  auto file = records::RecordFile<R>::Open(path, platform::Access::kRead, platform::Deny::kNone);
  std::vector<R> out;
  file.ReadBlock(1, file.Count(), &out);
  return out;
}

template <class R>
std::string Bytes(const R& p) {
  uint8_t buf[R::kLength];
  p.EncodeTo(buf);
  return std::string(reinterpret_cast<char*>(buf), sizeof buf);
}

// The codes of a code index in the order of the file.
std::vector<std::string> CodeKeys(const std::vector<CodeIndexRecord>& index) {
  std::vector<std::string> keys;
  for (const CodeIndexRecord& e : index) keys.push_back(e.code);
  return keys;
}

// The live keys of an index in the order of the file: strictly ascending, every
// deleted entry after the last live one. Returns the live keys.
std::vector<std::string> CheckIndexOrder(const std::vector<std::string>& keys,
                                         const std::string& what) {
  std::vector<std::string> live;
  bool deleted_seen = false;
  for (const std::string& key : keys) {
    if (key == records::kDeletedKey) {
      deleted_seen = true;
      continue;
    }
    EXPECT_FALSE(deleted_seen) << what << ": live " << key << " after a deleted entry";
    if (!live.empty()) {
      EXPECT_LT(live.back(), key) << what << ": out of order";
    }
    live.push_back(key);
  }
  return live;
}

// One record per first character of the live keys, ascending, pointing at the first
// entry with it; then only free slots.
void CheckLetterStarts(const std::vector<LetterStartRecord>& starts,
                       const std::vector<std::string>& live, const std::string& what) {
  std::vector<std::pair<char, int32_t>> expected;
  for (size_t i = 0; i < live.size(); ++i) {
    if (expected.empty() || expected.back().first != live[i][0]) {
      expected.push_back({live[i][0], static_cast<int32_t>(i + 1)});
    }
  }
  ASSERT_GE(starts.size(), expected.size()) << what;
  for (size_t i = 0; i < starts.size(); ++i) {
    if (i < expected.size()) {
      EXPECT_EQ(starts[i].letter, expected[i].first) << what << " slot " << i + 1;
      EXPECT_EQ(starts[i].first_entry, expected[i].second) << what << " slot " << i + 1;
    } else {
      EXPECT_EQ(starts[i].letter, records::kFreeSlotLetter) << what << " slot " << i + 1;
      EXPECT_EQ(starts[i].first_entry, 0) << what << " slot " << i + 1;
    }
  }
}

// The demo's date in the tests: the history runs back over four month ends.
constexpr int32_t kToday = 20261217;

// mkdemo with its clock at `today`, 10:30 (and the drive root, when one is given).
int MakeDemo(const std::string& data, const std::string& terminal, int32_t today,
             const std::string& drive_root = "") {
  ::setenv("TOKA_CLOCK", (std::to_string(today) + "1030").c_str(), 1);
  const int status = outside::test::RunMkdemo(data, terminal, drive_root);
  ::unsetenv("TOKA_CLOCK");
  return status;
}

class DemoCompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mkdemo_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    data_ = (root_ / "data").string() + "/";
    terminal_ = (root_ / "terminal").string() + "/";
    ASSERT_EQ(MakeDemo(data_, terminal_, kToday), 0);
    // Anything but a busy file is a failure of the test.
    platform::InstallRunErrorHandler([](int error) -> platform::RunErrorAction {
      ADD_FAILURE() << "run error " << error;
      return platform::RunErrorAction::kSkip;
    });
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  std::string data_, terminal_;
};

TEST_F(DemoCompanyTest, CustomerFilesHoldTheirInvariantsAndEveryCodeIsFound) {
  const auto index = ReadAll<CodeIndexRecord>(data_ + records::kCustomerIdx);
  const std::vector<std::string> keys = CodeKeys(index);
  const auto live = CheckIndexOrder(keys, "customer.idx");
  EXPECT_GE(live.size(), 20u);
  EXPECT_EQ(keys.back(), records::kDeletedKey);
  CheckLetterStarts(ReadAll<LetterStartRecord>(data_ + records::kCustomerSin), live,
                    "customer.sin");

  int without_account = 0, with_discount = 0;
  for (size_t i = 0; i < live.size(); ++i) {
    records::CustomerRecord c;
    const int32_t n = records::LookupByLetterIndex(data_, records::kCustomerFiles, 15, live[i], &c);
    ASSERT_EQ(n, index[i].record_no) << live[i];
    EXPECT_NE(records::TrimRight(c.name), "") << live[i];
    if (!c.has_credit_account()) ++without_account;
    if (c.discount_rate > 0) ++with_discount;
  }
  EXPECT_GE(without_account, 2);
  EXPECT_GE(with_discount, 2);
  records::CustomerRecord gone;
  EXPECT_EQ(records::LookupByLetterIndex(data_, records::kCustomerFiles, 15,
                                         records::PadTo(outside::kDemoDeletedCustomer, 10), &gone),
            0);
}

TEST_F(DemoCompanyTest, ProductFilesAndCategoryCopiesAgree) {
  const auto index = ReadAll<CodeIndexRecord>(data_ + records::kProductsIdx);
  const std::vector<std::string> keys = CodeKeys(index);
  const auto live = CheckIndexOrder(keys, "products.idx");
  EXPECT_GE(live.size(), 40u);
  CheckLetterStarts(ReadAll<LetterStartRecord>(data_ + records::kProductsSin), live,
                    "products.sin");

  // The category tree: main categories under 1, sub categories under a main one, each
  // sub category with its own files.
  std::map<int16_t, std::string> mains;
  std::map<int32_t, std::pair<std::string, std::string>> subs;  // file_no -> names
  const auto categories = ReadAll<records::CategoryRecord>(data_ + records::kCatDat);
  for (const auto& c : categories) {
    if (c.level == 1) {
      EXPECT_EQ(c.parent_no, 1);
      mains[c.category_no] = c.category_name;
    }
  }
  for (const auto& c : categories) {
    if (c.level != 2) continue;
    ASSERT_TRUE(mains.count(c.parent_no)) << c.category_name;
    EXPECT_TRUE(subs.emplace(c.file_no, std::pair{mains[c.parent_no], c.category_name}).second)
        << "file number used twice: " << c.file_no;
  }
  EXPECT_GE(mains.size(), 3u);
  EXPECT_GE(subs.size(), 6u);

  std::map<int32_t, int> products_per_file;
  for (const std::string& code : live) {
    records::ProductRecord p;
    ASSERT_NE(records::LookupByLetterIndex(data_, records::kProductFiles, 15, code, &p), 0) << code;
    EXPECT_EQ(p.product_code, code);
    ASSERT_TRUE(subs.count(p.category_file_no)) << code;
    EXPECT_EQ(p.main_category, subs[p.category_file_no].first) << code;
    EXPECT_EQ(p.sub_category, subs[p.category_file_no].second) << code;
    // Sales take stock away for good; hires move it from available to on hire.
    int32_t sold = 0;
    for (const auto& d : ReadAll<records::DocketLineRecord>(data_ + records::kDocketDat)) {
      if (d.product_code == code && d.line_type == 'S') sold += d.qty_out;
    }
    EXPECT_EQ(p.total_stock - sold, p.stock_available + p.on_hire_qty) << code;

    // The category copy is the product record, byte for byte.
    const int n = p.category_file_no;
    auto cat_idx = platform::SharedFile::Open(data_ + records::CategoryIndexFile(n),
                                              platform::Access::kRead, platform::Deny::kNone);
    int32_t copy_no = 0;
    ASSERT_NE(records::ScanCodeIndex(cat_idx, code, &copy_no), 0) << code;
    const auto copies = ReadAll<records::ProductRecord>(data_ + records::CategoryDataFile(n));
    ASSERT_GE(copy_no, 1);
    ASSERT_LE(static_cast<size_t>(copy_no), copies.size());
    EXPECT_EQ(Bytes(copies[copy_no - 1]), Bytes(p)) << code;
    ++products_per_file[n];
  }
  // Every category index is in order, and holds exactly its products.
  for (const auto& [n, names] : subs) {
    const auto cat_live =
        CheckIndexOrder(CodeKeys(ReadAll<CodeIndexRecord>(data_ + records::CategoryIndexFile(n))),
                        records::CategoryIndexFile(n));
    EXPECT_EQ(static_cast<int>(cat_live.size()), products_per_file[n]) << names.second;
    EXPECT_GT(cat_live.size(), 0u) << names.second;
  }
  records::ProductRecord gone;
  EXPECT_EQ(records::LookupByLetterIndex(data_, records::kProductFiles, 15,
                                         records::PadTo(outside::kDemoDeletedProduct, 10), &gone),
            0);
}

TEST_F(DemoCompanyTest, JobSitesAndSettingsFiles) {
  const auto jobs = ReadAll<records::JobIndexRecord>(data_ + records::kJobIndexFile);
  std::vector<std::string> keys;
  for (const auto& j : jobs) keys.push_back(j.job_no);
  const auto live = CheckIndexOrder(keys, "sitenr.jo2");
  EXPECT_GE(live.size(), 3u);
  CheckLetterStarts(ReadAll<LetterStartRecord>(data_ + records::kJobLetterFile), live,
                    "sitenr.jo1");
  for (const auto& j : jobs) {
    const records::JobLookup found = records::FindJob(data_, j.job_no);
    ASSERT_TRUE(found.found) << j.job_no;
    EXPECT_EQ(found.index.customer_code, j.customer_code);
    EXPECT_NE(records::TrimRight(found.site.street), "");
    records::CustomerRecord c;
    EXPECT_NE(records::LookupByLetterIndex(data_, records::kCustomerFiles, 15, j.customer_code, &c),
              0)
        << "job " << j.job_no << " belongs to no customer";
  }

  const records::OwnerDetailsFile owner = records::ReadOwnerDetails(data_);
  EXPECT_EQ(owner.trading_name(), "METRO EQUIPMENT HIRE");
  EXPECT_NE(owner.line(14), "");

  EXPECT_EQ(e2e::ReadBytes(terminal_ + "print.ter"), records::DefaultPrintTerText());

  const auto menu_con = ReadAll<records::MenuConRecord>(terminal_ + "menu.con");
  ASSERT_EQ(menu_con.size(), 1u);
  EXPECT_EQ(records::TrimRight(menu_con[0].business_name), "METRO EQUIPMENT HIRE");
  EXPECT_EQ(records::TrimRight(menu_con[0].data_directory), data_);
}

TEST_F(DemoCompanyTest, PurchaseOrdersInIncreasingNumberForKnownSuppliers) {
  const auto orders = ReadAll<records::OrderRecord>(data_ + records::kOrdersDat);
  ASSERT_GE(orders.size(), 2u);
  std::vector<std::string> numbers;
  for (const records::OrderRecord& o : orders) {
    if (numbers.empty() || numbers.back() != o.order_no) numbers.push_back(o.order_no);
    EXPECT_LE(numbers.back(), o.order_no) << "orders are appended in increasing number";
    records::CustomerRecord supplier;
    EXPECT_NE(records::LookupByLetterIndex(data_, records::kCustomerFiles, 15, o.supplier_code,
                                           &supplier),
              0)
        << o.order_no << " " << o.supplier_code;
    if (o.product_code != records::kNonStockCode) {
      records::ProductRecord p;
      EXPECT_NE(records::LookupByLetterIndex(data_, records::kProductFiles, 15, o.product_code, &p),
                0)
          << o.product_code;
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"      1", "      2"}));
  // All ordered within the 30 days before the demo's date, so the search of the last
  // 30 days finds them; an arrival is on or after its order.
  for (const records::OrderRecord& o : orders) {
    EXPECT_GE(o.date_ordered, 20261117) << o.order_no;
    EXPECT_LE(o.date_ordered, kToday) << o.order_no;
    if (o.date_arrived != 0) {
      EXPECT_GE(o.date_arrived, o.date_ordered) << o.order_no;
    }
  }
}

// The history: every number index points at its document's first line, the ledgers
// agree, products count what went out and came back, every invoice total adds up to its
// lines less its discount and its payments, and every account holds what its invoices
// owe, aged into the buckets by invoice date. Checked at a mid-month date and at the
// first of a month.
void CheckHistory(const std::string& data, int32_t today) {
  SCOPED_TRACE(today);
  const auto dockets = ReadAll<records::DocketLineRecord>(data + records::kDocketDat);
  const auto accout = ReadAll<records::DocketLineRecord>(data + records::kAccoutDat);
  const auto returns = ReadAll<records::DocketLineRecord>(data + records::kReturnsDat);
  const auto accin = ReadAll<records::DocketLineRecord>(data + records::kAccinDat);
  const auto invoice_lines = ReadAll<records::InvoiceLineRecord>(data + records::kInvoiceDat);
  const auto totals = ReadAll<records::InvoiceTotalRecord>(data + records::kInvoiceTot);
  const auto accounts = ReadAll<records::AccountTotalRecord>(data + records::kAccountTot);
  const auto payments = ReadAll<records::PaymentRecord>(data + records::kPaymentDat);
  const auto deposits = ReadAll<records::DepositRecord>(data + records::kDepositDat);
  ASSERT_GE(dockets.size(), 20u);
  ASSERT_GE(returns.size(), 5u);
  ASSERT_GE(invoice_lines.size(), 10u);
  ASSERT_GE(payments.size(), 4u);
  ASSERT_GE(deposits.size(), 2u);

  // Number indexes: numbers 1, 2, ... each at the first line of its document, every
  // line of the file belonging to a listed document.
  const struct {
    const char* index;
    std::vector<std::string> line_numbers;
  } files[] = {
      {records::kDocketIdx, {}}, {records::kReturnsIdx, {}}, {records::kInvoiceIdx, {}}};
  for (const auto& f : files) {
    std::vector<std::string> numbers;
    if (f.index == std::string(records::kDocketIdx)) {
      for (const auto& d : dockets) numbers.push_back(d.doc_no);
    } else if (f.index == std::string(records::kReturnsIdx)) {
      for (const auto& d : returns) numbers.push_back(d.doc_no);
    } else {
      for (const auto& l : invoice_lines) numbers.push_back(l.invoice_no);
    }
    const auto index = ReadAll<records::NumberIndexRecord>(data + f.index);
    ASSERT_FALSE(index.empty()) << f.index;
    for (size_t i = 0; i < index.size(); ++i) {
      EXPECT_EQ(index[i].number, records::FormatDocNumber(static_cast<int32_t>(i + 1))) << f.index;
      const auto first = static_cast<size_t>(index[i].first_record);
      ASSERT_GE(first, 1u) << f.index;
      ASSERT_LE(first, numbers.size()) << f.index;
      EXPECT_EQ(numbers[first - 1], index[i].number) << f.index << " entry " << i + 1;
      if (first > 1) {
        EXPECT_NE(numbers[first - 2], index[i].number) << f.index;
      }
    }
    std::set<std::string> listed;
    for (const auto& e : index) listed.insert(e.number);
    for (const std::string& n : numbers) EXPECT_TRUE(listed.count(n)) << f.index << " " << n;
  }

  // The goods-out ledger is the docket file line for line, but for the delivery code;
  // the goods-in ledger is the return file.
  ASSERT_EQ(accout.size(), dockets.size());
  for (size_t i = 0; i < dockets.size(); ++i) {
    records::DocketLineRecord a = accout[i];
    a.deliver_code = dockets[i].deliver_code;
    a.raw = dockets[i].raw;
    EXPECT_EQ(Bytes(a), Bytes(dockets[i])) << "line " << i + 1;
  }
  ASSERT_EQ(accin.size(), returns.size());
  for (size_t i = 0; i < returns.size(); ++i) EXPECT_EQ(Bytes(accin[i]), Bytes(returns[i]));

  // Every return line names a docket line marked with the return, quantities agreeing.
  for (const auto& r : returns) {
    if (records::TrimRight(r.product_code) == records::kMoneyCreditCode) continue;
    const auto d = std::find_if(dockets.begin(), dockets.end(), [&](const auto& x) {
      return x.doc_no == r.cross_ref && x.product_code == r.product_code;
    });
    ASSERT_NE(d, dockets.end()) << r.doc_no;
    EXPECT_EQ(d->cross_ref, r.doc_no);
    EXPECT_EQ(d->qty_returned, r.qty_returned);
    EXPECT_EQ(d->closed_flag, 'Y');
    EXPECT_EQ(records::TrimRight(d->deliver_code), records::kClearedCode);
  }

  // Products: what is on hire is what the hire lines have out; what is available is the
  // demo's stock less what went out and came not back.
  std::map<std::string, int32_t> out, on_hire;
  for (const auto& d : dockets) {
    out[d.product_code] += d.qty_out - d.qty_returned;
    if (d.line_type == 'H') on_hire[d.product_code] += d.qty_out - d.qty_returned;
  }
  const auto products = ReadAll<records::ProductRecord>(data + records::kProductsDat);
  for (const outside::DemoProduct& dp : outside::DemoProducts()) {
    const auto p = std::find_if(products.begin(), products.end(), [&](const auto& x) {
      return records::TrimRight(x.product_code) == dp.code;
    });
    ASSERT_NE(p, products.end()) << dp.code;
    const std::string code = records::PadTo(dp.code, 10);
    EXPECT_EQ(p->on_hire_qty, on_hire[code]) << dp.code;
    if (dp.stock_controlled == 'Y') {
      EXPECT_EQ(p->stock_available, dp.stock - out[code]) << dp.code;
    }
  }

  // Invoice totals: lines less discount; paid is what the payments put on it.
  std::map<std::string, int64_t> line_sum, total_sum, paid_sum, owing_sum, payment_sum;
  std::map<std::string, std::pair<std::string, int32_t>> invoice_of;  // customer, date
  for (const auto& l : invoice_lines) line_sum[l.invoice_no] += records::RoundHalfEven(l.line_total_cents);
  for (const auto& t : totals) {
    total_sum[t.invoice_no] += records::RoundHalfEven(t.invoice_total_cents);
    paid_sum[t.invoice_no] += records::RoundHalfEven(t.amount_paid_cents);
    owing_sum[t.invoice_no] += records::RoundHalfEven(t.amount_owing_cents);
    EXPECT_EQ(records::RoundHalfEven(t.amount_owing_cents),
              records::RoundHalfEven(t.invoice_total_cents - t.amount_paid_cents))
        << t.invoice_no;
    invoice_of[t.invoice_no] = {t.customer_code, t.invoice_date};
  }
  for (const auto& p : payments) payment_sum[p.invoice_no] += records::RoundHalfEven(p.amount_cents);
  int discounted = 0, credits = 0, open = 0;
  for (const auto& [no, lines] : line_sum) {
    if (lines >= 0) {
      EXPECT_LE(total_sum[no], lines) << no;
      EXPECT_GE(total_sum[no], lines * 9 / 10) << no;
    } else {
      EXPECT_EQ(total_sum[no], lines) << no;
    }
    if (total_sum[no] != lines) ++discounted;
    if (lines < 0) ++credits;
    if (owing_sum[no] != 0) ++open;
    EXPECT_EQ(paid_sum[no], payment_sum[no]) << no;
  }
  EXPECT_GE(discounted, 1);
  EXPECT_GE(credits, 1);
  EXPECT_GE(open, 3);

  // Accounts: in code order, total = sum of the buckets = what the customer's invoices
  // owe; each bucket holds the invoices dated up to its end date and after the older one's.
  for (size_t i = 1; i < accounts.size(); ++i) {
    EXPECT_LT(accounts[i - 1].customer_code, accounts[i].customer_code);
  }
  int aged = 0;
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.customer_code);
    const int64_t b90 = records::RoundHalfEven(a.days90_cents);
    const int64_t b60 = records::RoundHalfEven(a.days60_cents);
    const int64_t b30 = records::RoundHalfEven(a.days30_cents);
    const int64_t now = records::RoundHalfEven(a.current_cents);
    EXPECT_EQ(records::RoundHalfEven(a.total_owing_cents), b90 + b60 + b30 + now);
    EXPECT_GE(a.current_end_date, today);
    int64_t want[4] = {0, 0, 0, 0};
    for (const auto& [no, who] : invoice_of) {
      if (who.first != a.customer_code) continue;
      const int32_t date = who.second;
      const int bucket = date > a.days30_end_date ? 3 : date > a.days60_end_date ? 2
                         : date > a.days90_end_date ? 1 : 0;
      want[bucket] += owing_sum[no];
    }
    EXPECT_EQ(b90, want[0]);
    EXPECT_EQ(b60, want[1]);
    EXPECT_EQ(b30, want[2]);
    EXPECT_EQ(now, want[3]);
    if (b90 != 0 || b60 != 0 || b30 != 0) ++aged;
  }
  EXPECT_GE(aged, 2);
  for (const auto& [no, who] : invoice_of) {
    EXPECT_TRUE(std::any_of(accounts.begin(), accounts.end(),
                            [&](const auto& a) { return a.customer_code == who.first; }))
        << no;
  }

  // Nothing dated after the demo's date.
  for (const auto& d : dockets) EXPECT_LE(d.date_out, today);
  for (const auto& t : totals) EXPECT_LE(t.invoice_date, today);
  for (const auto& p : payments) EXPECT_LE(p.date_paid, today);
}

TEST_F(DemoCompanyTest, HistoryAgreesInEveryFile) {
  CheckHistory(data_, kToday);
  const std::string data = (root_ / "data2").string() + "/";
  ASSERT_EQ(MakeDemo(data, (root_ / "terminal2").string() + "/", 20260301), 0);
  CheckHistory(data, 20260301);
}

// The company is an installed one: its terminal register holds the demo terminal, and
// the other edition's owner file is there.
TEST_F(DemoCompanyTest, TerminalRegisterAndTheOtherEditionsOwnerFile) {
  const auto terminals = ReadAll<records::TerminalRecord>(data_ + records::kTerminalDat);
  ASSERT_EQ(terminals.size(), 1u);
  EXPECT_EQ(records::TrimRight(terminals[0].terminal_name), "SERVER");
  EXPECT_EQ(terminals[0].node_number, 1);
  // In the other edition's own order: the two book numbers, business and trading
  // names, street address, suburb, state, postcode, two phones, fax, company number,
  // owner, dealer's licence, six empty message lines.
  EXPECT_EQ(e2e::ReadBytes(data_ + "kemo1.dat"),
            "001000\r\n002000\r\nMETRO HIRE SERVICES PTY LTD\r\nMETRO EQUIPMENT HIRE\r\n"
            "14 FOUNDRY ROAD\r\nGREENVALE\r\nN.S.W\r\n2150\r\n(02) 9635 1200\r\n"
            "(02) 9635 1201\r\n(02) 9635 1299\r\n004 123 456\r\nDAVID MORGAN\r\n"
            "DL 40123\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// The other edition's owner screen on the demo's owner file: every value under its own
// label, and the postcode and book numbers in the forms its fields accept.
TEST_F(DemoCompanyTest, TheOtherEditionsOwnerScreenShowsEachValueUnderItsLabel) {
  e2e::Terminal t;
  fs::create_directories(t.dir() + "/drive/kemo/data");
  e2e::WriteBytes(t.dir() + "/drive/kemo/data/kemo.con",
                  records::PadTo("METRO EQUIPMENT HIRE", 30) + records::PadTo("..\\data\\", 16) +
                      std::string(8, '\0'));
  t.WriteDataFile("kemo1.dat", e2e::ReadBytes(data_ + "kemo1.dat"));
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", t.dir() + "/drive"});
  const e2e::RunResult r = t.Run("kemo1", e2e::SetupLaunch('5'), "<Snap><Esc>", o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_EQ(r.snaps.size(), 2u);  // and the last screen
  const e2e::Screen& s = r.snaps[0];
  const struct {
    int row, column;
    const char* label;
    const char* value;
  } shown[] = {
      {5, 3, "Business Name", "METRO HIRE SERVICES PTY LTD"},
      {6, 3, "Trading Name", "METRO EQUIPMENT HIRE"},
      {7, 3, "Street Address", "14 FOUNDRY ROAD"},
      {8, 3, "Suburb", "GREENVALE"},
      {9, 3, "State", "N.S.W"},
      {10, 3, "Postcode", "2150"},
      {11, 3, "Phone Number No.1", "(02) 9635 1200"},
      {12, 3, "Phone Number No.2", "(02) 9635 1201"},
      {13, 3, "Fax Number", "(02) 9635 1299"},
      {14, 3, "A.C.N Number", "004 123 456"},
      {15, 3, "Owners Name", "DAVID MORGAN"},
      {16, 3, "Dealer Lic No.", "DL 40123"},
      {7, 54, "Ful Vehicle No.", "001000"},
      {9, 54, "Single Parts No.", "002000"},
  };
  for (const auto& f : shown) {
    SCOPED_TRACE(f.label);
    const std::string label(f.label);
    EXPECT_EQ(s.Text(f.row, f.column, static_cast<int>(label.size())), label) << s.ToString();
    const std::string value(f.value);
    const int column = f.column == 3 ? 22 : 74;
    EXPECT_EQ(s.Text(f.row, column, static_cast<int>(value.size())), value) << s.ToString();
  }
  // Left at the business name: nothing rewritten.
  EXPECT_EQ(t.ReadDataFile("kemo1.dat"), e2e::ReadBytes(data_ + "kemo1.dat"));
}

// With the drive root the programs run with (as scripts/demo gives it), "menu.con" names
// the data directory by its DOS path from that root, as a shop whose machines mount the
// drive at different places names it, and so does the other edition's "kemo.con"; the
// launcher and the program it starts find the company by it.
TEST(DemoOnADriveTest, MenuConNamesTheDataDirectoryByItsDosPathAndTheDemoRuns) {
  e2e::Terminal t;
  const std::string drive = fs::path(t.dir()).parent_path().string();
  ASSERT_EQ(MakeDemo(t.data_dir(), t.dir(), kToday, drive), 0);
  EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("METRO EQUIPMENT HIRE", "\\data\\"));
  EXPECT_EQ(
      e2e::ReadBytes(drive + "/kemo/data/kemo.con"),
      records::PadTo("DEMO HIRE", 30) + records::PadTo("\\data\\", 16) + std::string(8, '\0'));
  e2e::RunOptions o;
  o.clock = std::to_string(kToday) + "1030";
  o.env.push_back({"TOKA_DRIVE_ROOT", drive});
  // User 7, the tenth program (debtvw), its full account listing; then out of both.
  const e2e::RunResult r =
      t.Run("menu", "001",
            "7<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter><Enter><Snap>"
            "<Esc>Y<Esc><Esc><Esc>",
            o);
  EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_TRUE(r.snaps[0].Contains("ABBEYCON   ABBEY CONSTRUCTIONS")) << r.snaps[0].ToString();
  EXPECT_TRUE(r.snaps[0].Contains("End of File")) << r.snaps[0].ToString();
}

// The demo's terminals are registered as set-up registers terminals, each when
// scripts/demo first starts on it (record n for suffix n, any between too; letters, which
// set-up never gives, and suffixes already there add nothing): a terminal set-up then
// installs beside the demo gets a suffix none of the demo's terminals runs on.
TEST(DemoOnADriveTest, TheDemosTerminalsAndOneInstalledBesideItHaveSuffixesOfTheirOwn) {
  e2e::Terminal t;
  const std::string drive = fs::path(t.dir()).parent_path().string();
  ASSERT_EQ(MakeDemo(t.data_dir(), t.dir(), kToday, drive), 0);
  const auto names = [&] {
    std::vector<std::string> out;
    int n = 0;
    for (const auto& r : ReadAll<records::TerminalRecord>(t.DataPath(records::kTerminalDat))) {
      EXPECT_EQ(r.node_number, ++n);
      out.emplace_back(records::TrimRight(r.terminal_name));
    }
    return out;
  };
  const std::vector<std::string> two = {"SERVER", "DEMO 002"};
  const struct {
    const char* suffix;
    std::vector<std::string> after;
  } starts[] = {{"001", {"SERVER"}}, {"002", two}, {"002", two}, {"ABC", two}, {"000", two}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.suffix);
    ASSERT_EQ(outside::test::RegisterWithMkdemo(t.data_dir(), start.suffix), 0);
    EXPECT_EQ(names(), start.after);
  }
  ASSERT_EQ(outside::test::RegisterWithMkdemo(t.data_dir(), "004"), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"SERVER", "DEMO 002", "DEMO 003", "DEMO 004"}));

  // The demo's 002 runs; then a terminal is added by hand in an empty folder on the drive.
  e2e::RunOptions o;
  o.clock = std::to_string(kToday) + "1030";
  o.env.push_back({"TOKA_DRIVE_ROOT", drive});
  const e2e::RunResult demo = t.Run("menu", "002", "<Esc>", o);
  EXPECT_EQ(demo.status, e2e::kStatusNormal) << demo.screen().ToString() << demo.stderr_text;
  const std::string till = drive + "/till";
  fs::create_directory(till);
  o.current_dir = till;
  const e2e::RunResult r =
      t.Run("setbiz", e2e::SetupLaunch('1'), "C:\\DATA    <Enter>till two<Enter>Y", o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_TRUE(e2e::ReadBytes(till + "/termin.dat").starts_with("C:\\DATA\\\r\n005\r\nTILL TWO\r\n"))
      << e2e::ReadBytes(till + "/termin.dat");
  EXPECT_EQ(names().size(), 5u);
}

// A data directory off the drive cannot be named from it: nothing is written.
TEST(DemoOnADriveTest, ADataDirectoryOffTheDriveIsRefused) {
  e2e::Terminal t;
  const std::string drive = t.dir() + "/drive";
  fs::create_directory(drive);
  EXPECT_EQ(MakeDemo(t.data_dir(), t.dir(), kToday, drive), 1);
  EXPECT_TRUE(t.ListDataFiles().empty());
  EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("Company 1", t.data_dir()));
  EXPECT_TRUE(fs::is_empty(drive));
}

TEST_F(DemoCompanyTest, RefusesToWriteOverACompany) {
  const auto before = fs::last_write_time(data_ + records::kProductsDat);
  EXPECT_EQ(outside::test::RunMkdemo(data_, terminal_), 1);
  EXPECT_EQ(fs::last_write_time(data_ + records::kProductsDat), before);
}

}  // namespace
