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

#include "outside/tests/run_mkdemo.h"
#include "platform/run_error.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/letter_index.h"
#include "records/menu_con.h"
#include "records/order.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/product.h"
#include "records/record_file.h"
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

std::string Bytes(const records::ProductRecord& p) {
  uint8_t buf[records::ProductRecord::kLength];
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

class DemoCompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mkdemo_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    data_ = (root_ / "data").string() + "/";
    terminal_ = (root_ / "terminal").string() + "/";
    ASSERT_EQ(outside::test::RunMkdemo(data_, terminal_), 0);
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
    EXPECT_EQ(p.total_stock, p.stock_available + p.on_hire_qty) << code;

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
}

TEST_F(DemoCompanyTest, RefusesToWriteOverACompany) {
  const auto before = fs::last_write_time(data_ + records::kProductsDat);
  EXPECT_EQ(outside::test::RunMkdemo(data_, terminal_), 1);
  EXPECT_EQ(fs::last_write_time(data_ + records::kProductsDat), before);
}

}  // namespace
