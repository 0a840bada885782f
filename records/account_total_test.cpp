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

TEST_F(AccountTotTest, CodeHeldTwiceTheLastOfThemTakesTheAmount) {
  Seed({"AAA", "BBB", "BBB", "CCC"});
  Add("BBB", 500);
  const auto recs = All();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[1].current_cents, 1000);
  EXPECT_EQ(recs[2].current_cents, 1500);
}

// On a file out of order the result is the walk's from the end: the last record whose
// code is not greater takes the amount, or has the new record right after it.
TEST_F(AccountTotTest, CodesOutOfOrderGiveTheWalksResult) {
  // The search reads CCC (record 4), then BBB (2), then ZZZ (3): ZZZ is out of order
  // with CCC, so the walk decides, and the walk meets AAB (5) before BBB.
  Seed({"AAA", "BBB", "ZZZ", "CCC", "AAB", "DDD", "EEE"});
  Add("BBB", 500);
  EXPECT_EQ(Codes(), (std::vector<std::string>{Code("AAA"), Code("BBB"), Code("ZZZ"), Code("CCC"),
                                               Code("AAB"), Code("BBB"), Code("DDD"),
                                               Code("EEE")}));
  EXPECT_EQ(All()[1].current_cents, 1000);  // the first BBB is untouched
  EXPECT_EQ(All()[5].current_cents, 500);

  // A code the walk meets before any smaller one takes the amount.
  Add("DDD", 7);
  EXPECT_EQ(All()[6].current_cents, 1007);
}

TEST_F(AccountTotTest, ManyAccountsUpdateAndInsertKeepEveryRecordInOrder) {
  // Enough records that the moved tail spans several blocks of the shift.
  std::vector<std::string> codes;
  for (int i = 0; i < 30000; i += 2) codes.push_back("C" + std::to_string(100000 + i));
  Seed(codes);
  Add("C100001", 300);  // goes second: nearly every record moves
  Add("C129998", 400);  // the last: an update
  Add("C129999", 500);  // after the last: nothing moves
  Add("C115000", 600);  // an update in the middle
  const auto recs = All();
  ASSERT_EQ(recs.size(), codes.size() + 2);
  std::vector<std::string> expected;
  for (const auto& c : codes) expected.push_back(Code(c));
  expected.insert(expected.begin() + 1, Code("C100001"));
  expected.push_back(Code("C129999"));
  EXPECT_EQ(Codes(), expected);
  EXPECT_EQ(recs[1].current_cents, 300);
  EXPECT_EQ(recs[1].customer_name.substr(0, 8), "NEW NAME");
  EXPECT_EQ(recs[2].customer_name.substr(0, 15), "NAME OF C100002");
  EXPECT_EQ(recs[recs.size() - 2].current_cents, 1400);
  EXPECT_EQ(recs.back().current_cents, 500);
  EXPECT_EQ(recs[7501].customer_code, Code("C115000"));
  EXPECT_EQ(recs[7501].current_cents, 1600);
}

}  // namespace
}  // namespace records
