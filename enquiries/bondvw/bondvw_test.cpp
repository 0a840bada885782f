// bondvw's match rules on deposits written out field by field.
#include "enquiries/bondvw/bondvw.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/coding.h"
#include "records/deposit.h"

namespace bondvw {
namespace {

// Only the claim varies between cases; the docket number, customer and date taken stay fixed, so
// the criteria in the tests can be written out as literals.
records::DepositRecord Deposit(int32_t claimed, int32_t date_claimed) {
  records::DepositRecord d;
  d.date_taken = 20240210;
  d.docket_no = "   1001";
  d.customer_code = records::PadTo("BRIGGS", 10);
  d.customer_name = records::PadTo("J & M BRIGGS", 30);
  d.deposit_cents = 10000;
  d.claimed_cents = claimed;
  d.date_claimed = date_claimed;
  return d;
}

// Encodes the deposit first, since matchers read record bytes and not the struct. An empty matcher
// gives false instead of being called.
bool Matches(int code, std::string_view criterion, const records::DepositRecord& d) {
  std::vector<uint8_t> b(records::DepositRecord::kLength);
  d.EncodeTo(b.data());
  const enquiry::Matcher m = MakeMatcher(code, criterion);
  return m && m(b.data());
}

// The last case has an amount but no date, which pins down that the amount decides.
TEST(BondvwMatchTest, UnclaimedClaimedAndAllSplitByTheClaimedAmount) {
  const struct {
    const char* what;
    records::DepositRecord deposit;
    bool unclaimed, claimed;
  } kCases[] = {
      {"never claimed", Deposit(0, 0), true, false},
      {"partly claimed", Deposit(4000, 20240301), false, true},
      {"wholly claimed", Deposit(10000, 20240301), false, true},
      {"claimed without a date", Deposit(2500, 0), false, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Matches(5, "", c.deposit), c.unclaimed) << c.what;
    EXPECT_EQ(Matches(6, "", c.deposit), c.claimed) << c.what;
    EXPECT_TRUE(Matches(7, "", c.deposit)) << c.what;
  }
}

TEST(BondvwMatchTest, NumberDateAndCustomer) {
  const auto d = Deposit(0, 0);
  EXPECT_TRUE(Matches(1, "   1001", d));
  EXPECT_FALSE(Matches(1, "", d));
  EXPECT_TRUE(Matches(2, "   1000   1001", d));
  // Docket 1001 lies between the two numbers, but a range given backwards matches nothing.
  EXPECT_FALSE(Matches(2, "   1002   1000", d));
  EXPECT_TRUE(Matches(3, "20240210", d));  // the day it was taken, not claimed
  // The cutoff falls between the day taken, 20240210, and the day claimed, 20240305, so a match
  // would mean the wrong date was read.
  EXPECT_FALSE(Matches(3, "20240211", Deposit(100, 20240305)));
  EXPECT_TRUE(Matches(4, "BRIGGS    ", d));
  EXPECT_FALSE(Matches(4, "", d));
}

}  // namespace
}  // namespace bondvw
