// cashvw's match rules on payments written out field by field.
#include "enquiries/cashvw/cashvw.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/coding.h"
#include "records/payment.h"

namespace cashvw {
namespace {

// Encodes a payment and runs the matcher on its bytes, as the matcher expects raw records. An
// empty matcher counts as no match and is not called.
bool Matches(int code, std::string_view criterion, int32_t date_paid) {
  records::PaymentRecord p;
  p.invoice_no = "    501";
  p.customer_code = records::PadTo("FORBES", 10);
  p.date_paid = date_paid;
  p.amount_cents = -3000;
  std::vector<uint8_t> b(records::PaymentRecord::kLength);
  p.EncodeTo(b.data());
  const enquiry::Matcher m = MakeMatcher(code, criterion);
  return m && m(b.data());
}

TEST(CashvwMatchTest, LastMonthAndTodayByTheDatePaid) {
  EXPECT_TRUE(Matches(3, "20240212", 20240212));
  EXPECT_TRUE(Matches(3, "20240212", 20240312));
  EXPECT_FALSE(Matches(3, "20240212", 20240211));
  EXPECT_TRUE(Matches(5, "20240312", 20240312));
  EXPECT_FALSE(Matches(5, "20240312", 20240311));
  EXPECT_FALSE(Matches(5, "20240312", 20240313));
}

// The invoice number is compared as stored, leading blanks included. A range criterion is two
// 7-character numbers run together, here 500 and 501 with the upper bound included. An empty
// customer must find nothing.
TEST(CashvwMatchTest, NumberAndCustomer) {
  EXPECT_TRUE(Matches(1, "    501", 20240101));
  EXPECT_FALSE(Matches(1, "501", 20240101));
  EXPECT_TRUE(Matches(2, "    500    501", 20240101));
  EXPECT_FALSE(Matches(2, "    502    600", 20240101));
  EXPECT_TRUE(Matches(4, "FORBES    ", 20240101));
  EXPECT_FALSE(Matches(4, "", 20240101));
}

}  // namespace
}  // namespace cashvw
