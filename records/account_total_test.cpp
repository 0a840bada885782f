#include "records/account_total.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/files.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;
using platform::Disposition;

// A code in its stored form.
std::string Code(std::string_view s) { return PadTo(s, 10); }

// account.tot on an in-memory file system.
class AccountTotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_ = platform::MakeMemoryFileSystem();
    platform::SetFileSystemForTest(fs_.get());
  }
  void TearDown() override { platform::SetFileSystemForTest(nullptr); }

  void Seed(const std::vector<std::string>& codes) {
    auto f = RecordFile<AccountTotalRecord>::Open("account.tot", Access::kReadWrite, Deny::kWrite,
                                                  Disposition::kOpenOrCreate);
    for (const std::string& c : codes) {
      AccountTotalRecord rec;
      rec.customer_code = Code(c);
      rec.customer_name = "NAME OF " + c;
      rec.current_cents = 1000;
      rec.total_owing_cents = 1000;
      rec.days30_cents = 77;
      f.Append(rec);
    }
  }

  void Add(const std::string& code, int64_t amount) {
    platform::SharedFile f = platform::SharedFile::Open("account.tot", Access::kReadWrite,
                                                        Deny::kWrite, Disposition::kOpenOrCreate);
    AddToAccount(f, Code(code), "NEW NAME", amount, 20261231);
  }

  std::vector<AccountTotalRecord> All() {
    auto f = RecordFile<AccountTotalRecord>::Open("account.tot", Access::kRead, Deny::kNone);
    std::vector<AccountTotalRecord> out;
    f.ReadBlock(1, f.Count(), &out);
    return out;
  }

  std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (const auto& r : All()) out.push_back(r.customer_code);
    return out;
  }

  std::unique_ptr<platform::FileSystem> fs_;
};

TEST_F(AccountTotTest, NewCustomerBetweenTwoGoesInCodeOrder) {
  Seed({"AAA", "CCC"});
  Add("BBB", 15255);
  EXPECT_EQ(Codes(), (std::vector<std::string>{Code("AAA"), Code("BBB"), Code("CCC")}));
  const auto recs = All();
  EXPECT_EQ(recs[1].current_cents, 15255);
  EXPECT_EQ(recs[1].total_owing_cents, 15255);
  EXPECT_EQ(recs[1].current_end_date, 20261231);
  EXPECT_EQ(recs[1].days30_cents, 0);
  EXPECT_EQ(recs[2].customer_name.substr(0, 11), "NAME OF CCC");
  EXPECT_EQ(recs[2].days30_cents, 77);  // moved whole
}

TEST_F(AccountTotTest, NewCustomerBelowAllGoesFirstAndTheOthersMoveDown) {
  Seed({"AAA", "CCC"});
  Add("000", 500);
  EXPECT_EQ(Codes(), (std::vector<std::string>{Code("000"), Code("AAA"), Code("CCC")}));
}

TEST_F(AccountTotTest, NewCustomerAboveAllIsAppended) {
  Seed({"AAA", "CCC"});
  Add("ZZZ", 500);
  EXPECT_EQ(Codes(), (std::vector<std::string>{Code("AAA"), Code("CCC"), Code("ZZZ")}));
}

TEST_F(AccountTotTest, EmptyFileGetsTheRecordAtOne) {
  Add("BBB", 500);
  EXPECT_EQ(Codes(), (std::vector<std::string>{Code("BBB")}));
}

TEST_F(AccountTotTest, ExistingCustomerTakesTheAmountAndNothingMoves) {
  Seed({"AAA", "BBB", "CCC"});
  Add("BBB", 15255);
  const auto recs = All();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].current_cents, 1000 + 15255);
  EXPECT_EQ(recs[1].total_owing_cents, 1000 + 15255);
  EXPECT_EQ(recs[1].days30_cents, 77);
  EXPECT_EQ(recs[1].customer_name.substr(0, 11), "NAME OF BBB");
}

}  // namespace
}  // namespace records
