// The payment history layout against bytes written out by hand from its table.
#include "records/payment_history.h"

#include <gtest/gtest.h>

#include "records/layout_check.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Bytes;
using test::ExpectLayout;

// A negative amount checks the sign of the stored double: -3000 is 0xC0A7700000000000, laid down
// low byte first, so the sign sits in the last byte, C0.
TEST(PaymentHistoryLayout, ACreditAppliedWithTheCustomersName) {
  PaymentHistoryRecord h;
  h.invoice_no = "   1234";
  h.customer_code = "ACME";
  h.customer_name = "ACME BUILDERS";
  h.date_paid = 20240312;
  h.amount_cents = -3000;
  Bytes b(59);
  b.Text(0, "   1234")
      .Text(7, "ACME      ")
      .Text(17, "ACME BUILDERS                 ")
      .Raw(47, {0xB8, 0xD7, 0x34, 0x01})
      .Raw(51, {0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0xA7, 0xC0});
  const PaymentHistoryRecord back = ExpectLayout(h, b);
  // The 13 characters given come back filled with blanks to the field's 30.
  EXPECT_EQ(back.customer_name, "ACME BUILDERS                 ");
  EXPECT_EQ(back.date_paid, 20240312);
  EXPECT_EQ(back.amount_cents, -3000.0);
}

}  // namespace
}  // namespace records
