// The sharing of a payment over the allocation list, and the amount texts of the log.
#include "counter/payment/allocation.h"

#include <gtest/gtest.h>

#include "counter/payment/payment.h"
#include "platform/run_error.h"
#include "platform/testing.h"
#include "records/coding.h"
#include "records/run_errors.h"

namespace payment {
namespace {

records::InvoiceTotalRecord Total(const char* no, const char* code, int32_t date, int64_t total,
                                  int64_t paid = 0) {
  records::InvoiceTotalRecord t;
  t.invoice_no = records::PadTo(no, 7);
  t.customer_code = records::PadTo(code, 10);
  t.invoice_date = date;
  t.invoice_total_cents = static_cast<double>(total);
  t.amount_paid_cents = static_cast<double>(paid);
  t.amount_owing_cents = static_cast<double>(total - paid);
  return t;
}

std::vector<int64_t> Allocatable(const AllocationList& list) {
  std::vector<int64_t> out;
  for (const auto& e : list) out.push_back(e.allocatable_cents);
  return out;
}

TEST(ListOpenTotalsTest, CreditsAddToTheMoneyAndInvoicesAreServedInFileOrder) {
  const std::vector<records::InvoiceTotalRecord> totals = {
      Total("      9", "ACCT", 20240305, -3000),         // a credit, at the top
      Total("      2", "OTHER", 20240101, 5000),         // another customer
      Total("      3", "ACCT", 20240301, 10000, 10000),  // paid: not listed
      Total("      4", "ACCT", 20240307, 6000, 1000),   Total("      6", "ACCT", 20240308, 4000),
      Total("      7", "ACCT", 20240309, 2000),
  };
  const AllocationList list = ListOpenTotals(totals, "ACCT", 6000);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].invoice_no, "      9");
  EXPECT_EQ(list[1].invoice_date_text, "07-03-2024");
  EXPECT_EQ(list[1].paid_cents, 1000);
  EXPECT_EQ(list[1].owing_cents, 5000);
  // 60.00 and the 30.00 credit: 50.00 on invoice 4, the 40.00 left on invoice 6.
  EXPECT_EQ(Allocatable(list), (std::vector<int64_t>{-3000, 5000, 4000, 0}));
  for (const auto& e : list) EXPECT_EQ(e.allocate_cents, 0);
}

TEST(RecalculateTest, SharesFromTheCurrentEntryAndReportsMoneyLeftOver) {
  const std::vector<records::InvoiceTotalRecord> totals = {
      Total("      1", "ACCT", 20240301, 10000), Total("      2", "ACCT", 20240302, 2000),
      Total("      3", "ACCT", 20240303, 3000)};
  struct Case {
    size_t current;
    int64_t amount;
    std::vector<int64_t> allocate;
    std::vector<int64_t> allocatable;
    bool too_much;
  } cases[] = {
      // From the first entry everything owed can take the money.
      {0, 12000, {0, 0, 0}, {10000, 2000, 0}, false},
      // From the second entry on only 50.00 is owed: 120.00 is too much.
      {1, 12000, {0, 0, 0}, {0, 2000, 3000}, true},
      // 20.00 already on the first entry counts as placed.
      {0, 12000, {2000, 0, 0}, {8000, 2000, 0}, false},
      {1, 5000, {0, 0, 0}, {0, 2000, 3000}, false},
      // Exactly what is owed from the cursor down is not too much.
      {2, 3000, {0, 0, 0}, {0, 0, 3000}, false},
  };
  for (const Case& c : cases) {
    AllocationList list = ListOpenTotals(totals, "ACCT", 0);
    for (size_t i = 0; i < list.size(); ++i) list[i].allocate_cents = c.allocate[i];
    EXPECT_EQ(Recalculate(list, c.current, c.amount), c.too_much) << c.current << " " << c.amount;
    EXPECT_EQ(Allocatable(list), c.allocatable) << c.current << " " << c.amount;
  }
}

// The money is placed from the cursor down before the credit below is seen: the credit's
// 30.00 comes on top, and 10.00 of it is left over.
TEST(RecalculateTest, ACreditBelowTheCursorAddsToTheMoneyLeftOver) {
  AllocationList list = ListOpenTotals(
      {Total("      1", "ACCT", 20240301, 10000), Total("      5", "ACCT", 20240305, -3000),
       Total("      2", "ACCT", 20240302, 2000)},
      "ACCT", 0);
  EXPECT_TRUE(Recalculate(list, 0, 9000));
  EXPECT_EQ(Allocatable(list), (std::vector<int64_t>{9000, -3000, 2000}));
}

TEST(LogAmountTextTest, DigitsWithAColonAndTheSignInFront) {
  const std::pair<int64_t, const char*> cases[] = {
      {12345, "123:45"}, {5, "0:05"},       {50, "0:50"},
      {0, "0:00"},       {7000, "70:00"},   {-5, "-0:05"},
      {-50, "-0:50"},    {-3000, "-30:00"}, {999999999999, "9999999999:99"},
  };
  for (const auto& [cents, text] : cases) EXPECT_EQ(LogAmountText(cents), text) << cents;
}

// The list file is read whole: it is made from the customer's totals in "invoice.tot",
// which only grows, so it holds no more entries than that file holds totals. One more is
// named to the handler as damaged and reads as an empty list.
TEST(AllocationListFileTest, AListOfMoreEntriesThanTotalsIsDamaged) {
  platform::testing::TestEnv env;
  std::vector<int> errors;
  std::vector<std::string> paths;
  platform::InstallRunErrorHandler([&](int error) {
    errors.push_back(error);
    paths.push_back(platform::FailingOpenPath());
    return platform::RunErrorAction::kSkip;
  });
  const std::vector<records::InvoiceTotalRecord> totals = {
      Total("      4", "ACCT", 20240307, 6000), Total("      6", "ACCT", 20240308, 4000),
      Total("      7", "ACCT", 20240309, 2000)};
  std::string image;
  for (const auto& t : totals) {
    uint8_t rec[records::InvoiceTotalRecord::kLength];
    t.EncodeTo(rec);
    image.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  env.WriteFile("data/invoice.tot", image);
  AllocationList list = ListOpenTotals(totals, "ACCT", 5000);
  WriteAllocationList("invoice.001", list, true);
  EXPECT_EQ(ReadAllocationList("invoice.001", "data/").size(), 3u);
  EXPECT_TRUE(errors.empty());

  list.push_back(list.back());
  WriteAllocationList("invoice.001", list, true);
  EXPECT_TRUE(ReadAllocationList("invoice.001", "data/").empty());
  EXPECT_EQ(errors, std::vector<int>{records::kErrFileDamaged});
  EXPECT_EQ(paths, std::vector<std::string>{"invoice.001"});
}

}  // namespace
}  // namespace payment
