#include "records/account_total.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/group_journal.h"
#include "platform/power_cut_fs.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/testing.h"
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

// Out of order only within the records the insert moves (the search saw none of it):
// the walk from the end still decides, a code equal to the one added taking the amount,
// a smaller one having the new record right after it.
TEST_F(AccountTotTest, CodesOutOfOrderAmongTheMovedGiveTheWalksResult) {
  const struct {
    std::vector<std::string> seeded;
    std::string added;
    std::vector<std::string> codes;  // afterwards
    size_t takes;                    // the record with the amount
  } cases[] = {
      {{"AAA", "CCC", "BBA", "DDD"}, "BBB", {"AAA", "CCC", "BBA", "BBB", "DDD"}, 3},
      {{"AAA", "CCC", "BBB", "DDD"}, "BBB", {"AAA", "CCC", "BBB", "DDD"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added + " after " + c.seeded[2]);
    fs_->Remove("account.tot");
    Seed(c.seeded);
    Add(c.added, 5);
    std::vector<std::string> expected;
    for (const std::string& code : c.codes) expected.push_back(Code(code));
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(All()[c.takes].total_owing_cents, c.codes.size() > c.seeded.size() ? 5 : 1005);
  }
}

// A new account that moves the records after it on (kept in the journal as they were
// read, a block at a time, each block's record written in pieces) in a group cut by a
// power failure before each of its operations, in every way the disk can lose what was
// not flushed, torn writes and sectors lost out of order included: the next opener finds
// the file as before or as after, byte for byte, never a record lost or twice. Tails of
// one block, of more than one (the last 8 MiB moved first, then the rest), and of more
// than two (the third block's record makes the batch too large to hold: the journal is
// flushed and the first two blocks written half way through the group); the large ones
// on a sample of the cut points, the largest only in the full sweep
// (TOKA_POWER_CUT_FULL=1), which tries every cut point and every sector tear.
TEST(AccountTotPowerCutTest, InsertMovingATailOfOneOrMoreBlocksIsAllOrNothingAfterEveryPowerCut) {
  using platform::testing::CrashState;
  constexpr size_t kLength = AccountTotalRecord::kLength;
  constexpr int32_t kPerBlock = static_cast<int32_t>(kShiftBlockBytes / kLength);
  const bool full = platform::testing::FullPowerCutSweep();
  const struct {
    const char* what;
    int32_t records;  // the new one goes second: all but the first move
    size_t cut_points;
    bool full_only;
  } cases[] = {
      {"a tail within one block", 1000, SIZE_MAX, false},
      {"a tail of more than one 8 MiB block", kPerBlock + 1001, 6, false},
      {"a tail of more than two blocks", 2 * kPerBlock + 1001, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.full_only && !full) {
      std::cerr << c.what << ": in the full sweep only (TOKA_POWER_CUT_FULL=1)\n";
      continue;
    }
    std::string before;
    before.reserve(static_cast<size_t>(c.records) * kLength);
    for (int32_t i = 0; i < c.records; ++i) {
      AccountTotalRecord rec;
      rec.customer_code = Code("C" + std::to_string(1000000 + 2 * i));
      rec.current_cents = rec.total_owing_cents = i;
      uint8_t bytes[kLength];
      rec.EncodeTo(bytes);
      before.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    platform::InstallRunErrorHandler([](int) { return platform::RunErrorAction::kSkip; });
    platform::testing::PowerCutLog log;
    std::string after;
    {
      platform::testing::TestEnv env;
      env.WriteFile("account.tot", before);
      platform::testing::PowerCutFileSystem cut(&env.memory());
      platform::SetFileSystemForTest(&cut);
      {
        platform::Group g =
            platform::OpenGroup({{"account.tot", Access::kReadWrite, Deny::kWrite}});
        AddToAccount(g[0], Code("C1000001"), "NEW", 500, 20261231);
      }
      platform::SetFileSystemForTest(&env.memory());
      log = cut.log();
      after = env.ReadFile("account.tot");
    }
    ASSERT_EQ(after.size(), before.size() + kLength);
    ASSERT_EQ(after.substr(2 * kLength), before.substr(kLength)) << "every record after moved on";
    const auto initial = [&](const std::string& path) -> std::optional<std::string> {
      if (path.ends_with("account.tot")) return before;
      return std::nullopt;
    };
    const platform::testing::Tears tears =
        full ? platform::testing::Tears::kEvery : platform::testing::Tears::kSampled;
    std::vector<size_t> cuts;
    for (size_t k = 0; k <= log.size(); ++k) cuts.push_back(k);
    if (c.cut_points != SIZE_MAX) cuts = platform::testing::CutPoints(0, log.size(), c.cut_points);
    int tried = 0, as_before = 0, as_after = 0;
    // One file system for every state, its files keeping their room from one to the
    // next: a file of megabytes is not made afresh each time.
    platform::testing::TestEnv env;
    const std::string journal = std::string("account.tot") + platform::kJournalSuffix;
    std::string now;
    for (size_t k : cuts) {
      const bool going = platform::testing::ForEachCrashStateAt(
          log, k, initial,
          [&](const CrashState& state) {
            SCOPED_TRACE("cut before operation " + std::to_string(k) + " of " +
                         std::to_string(log.size()) + ": " + state.how);
            ++tried;
            env.memory().Remove(journal);
            if (!state.files.count("account.tot")) env.WriteFile("account.tot", before);
            EXPECT_EQ(platform::testing::ApplyCrashState(env.memory(), state), 0);
            {
              platform::SharedFile f =
                  platform::SharedFile::Open("account.tot", Access::kRead, Deny::kNone);
              now.resize(f.Size());
              f.ReadAt(0, std::span(reinterpret_cast<uint8_t*>(now.data()), now.size()));
            }
            as_before += now == before ? 1 : 0;
            as_after += now == after ? 1 : 0;
            EXPECT_TRUE(now == before || now == after)
                << now.size() << " bytes, " << before.size() << " before";
            EXPECT_FALSE(env.memory().Exists(journal));
            return !::testing::Test::HasFailure();
          },
          1, 4, tears);
      if (!going) break;
    }
    platform::InstallRunErrorHandler(nullptr);
    std::cerr << c.what << ": " << log.size() << " operations, " << cuts.size()
              << " cut points, " << tried << " power-cut states: " << as_before
              << " as before, " << as_after << " as after\n";
    if (::testing::Test::HasFailure()) return;
    EXPECT_GT(as_before, 0);
    EXPECT_GT(as_after, 0);
  }
}

}  // namespace
}  // namespace records
