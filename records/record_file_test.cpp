#include "records/record_file.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "records/code_index.h"
#include "records/deposit.h"
#include "records/test_support.h"

namespace records {
namespace {

using platform::Access;
using platform::Deny;

TEST(RecordFile, TornLastRecordIsNeverReadAndAppendOverwritesIt) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  test::Bytes one(15);
  one.Text(0, "A         ").Raw(10, {1, 0, 0, 0});
  env.WriteFile("x.idx", one.str() + "TORN");  // a record and 4 bytes of another
  auto f = RecordFile<CodeIndexRecord>::Open("x.idx", Access::kReadWrite, Deny::kWrite);
  EXPECT_EQ(f.Count(), 1);
  CodeIndexRecord rec;
  EXPECT_FALSE(f.Read(2, &rec));
  EXPECT_FALSE(f.Read(0, &rec));
  CodeIndexRecord b;
  b.code = "B";
  b.record_no = 2;
  EXPECT_EQ(f.Append(b), 2);
  EXPECT_EQ(f.Count(), 2);
  f.Close();
  test::Bytes two(15);
  two.Text(0, "B         ").Raw(10, {2, 0, 0, 0});
  EXPECT_EQ(env.ReadFile("x.idx"), one.str() + two.str());
}

TEST(RecordFile, MissingFileReadsAsEmptyWhenAllowed) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::OpenIfExists("deposit.dat", Access::kRead, Deny::kNone);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(DepositHeldCents(std::string(), "ACME"), 0);
  EXPECT_TRUE(test::SeenErrors().empty());
}

TEST(RecordScan, ForwardAndBackwardAcrossBlocksFromACountTakenOnce) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::Open("deposit.dat", Access::kReadWrite, Deny::kWrite,
                                           platform::Disposition::kOpenOrCreate);
  const int32_t n = 3000;  // several 64 KiB blocks of 63-byte records
  std::vector<DepositRecord> recs(n);
  for (int32_t i = 0; i < n; ++i) recs[i].deposit_cents = i + 1;
  f.AppendAll(recs);

  RecordScan<DepositRecord> fwd(f, RecordScan<DepositRecord>::Direction::kForward);
  f.Append(recs[0]);  // appended after the scan began: not seen
  DepositRecord r;
  int32_t at = 0, expect = 1;
  while (fwd.Next(&r, &at)) {
    ASSERT_EQ(at, expect);
    ASSERT_EQ(r.deposit_cents, expect);
    ++expect;
  }
  EXPECT_EQ(expect, n + 1);

  RecordScan<DepositRecord> back(f, RecordScan<DepositRecord>::Direction::kBackward, n);
  expect = n;
  while (back.Next(&r, &at)) {
    ASSERT_EQ(at, expect);
    ASSERT_EQ(r.deposit_cents, expect == n + 1 ? 1 : expect);
    --expect;
  }
  EXPECT_EQ(expect, 0);
}

TEST(Deposits, HeldIsDepositsLessClaims) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  auto f = RecordFile<DepositRecord>::Open("d/deposit.dat", Access::kWrite, Deny::kWrite,
                                           platform::Disposition::kOpenOrCreate);
  DepositRecord a;
  a.customer_code = "ACME";
  a.deposit_cents = 5000;
  a.claimed_cents = 2000;
  DepositRecord b = a;
  b.deposit_cents = 3000;
  b.claimed_cents = 0;
  DepositRecord other = a;
  other.customer_code = "ACMEX";
  f.AppendAll({a, other, b});
  f.Close();
  EXPECT_EQ(DepositHeldCents(std::string("d/"), "ACME"), 6000);
}

}  // namespace
}  // namespace records
