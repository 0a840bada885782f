// The payment layouts against bytes written out by hand from their tables.
#include "records/payment.h"

#include <gtest/gtest.h>

#include "records/allocation.h"
#include "records/layout_check.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Bytes;
using test::ExpectLayout;

// The amount is negative, so the last of its eight bytes carries the sign bit: C0, where 3000
// would end in 40.
TEST(PaymentLayout, PaymentRecordOfACreditTakenIntoAPayment) {
  PaymentRecord p;
  p.invoice_no = "   1234";
  p.customer_code = "ACME";
  p.date_paid = 20240312;
  p.amount_cents = -3000;
  Bytes b(29);
  b.Text(0, "   1234")
      .Text(7, "ACME      ")
      .Raw(17, {0xB8, 0xD7, 0x34, 0x01})
      .Raw(21, {0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0xA7, 0xC0});
  const PaymentRecord back = ExpectLayout(p, b);
  EXPECT_EQ(back.invoice_no, "   1234");
  // The invoice number already fills its 7 characters and returns unchanged; the 4-character code
  // returns with six blanks added.
  EXPECT_EQ(back.customer_code, "ACME      ");
  EXPECT_EQ(back.date_paid, 20240312);
  EXPECT_EQ(back.amount_cents, -3000.0);
}

TEST(PaymentLayout, AllocationEntryRecord) {
  AllocationEntryRecord e;
  e.invoice_no = "     17";
  e.customer_code = "ACME";
  e.invoice_date_text = "07-03-2024";
  e.invoice_total_cents = 10000;
  e.amount_paid_cents = 2550;
  // Not 10000 less 2550: the figures are stored as given, and different values reveal fields that
  // are swapped.
  e.amount_owing_cents = 7000;
  // Zero as a double is eight zero bytes, so the expected record spells out nothing between the
  // figures at 43 and 59.
  e.allocate_cents = 0;
  e.allocatable_cents = 12345;
  Bytes b(67);
  b.Text(0, "     17")
      .Text(7, "ACME      ")
      .Text(17, "07-03-2024")
      .Raw(27, {0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0xC3, 0x40})
      .Raw(35, {0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0xA3, 0x40})
      .Raw(43, {0x00, 0x00, 0x00, 0x00, 0x00, 0x58, 0xBB, 0x40})
      .Raw(59, {0x00, 0x00, 0x00, 0x00, 0x80, 0x1C, 0xC8, 0x40});
  const AllocationEntryRecord back = ExpectLayout(e, b);
  EXPECT_EQ(back.invoice_date_text, "07-03-2024");
  EXPECT_EQ(back.amount_paid_cents, 2550.0);
  EXPECT_EQ(back.amount_owing_cents, 7000.0);
  EXPECT_EQ(back.allocatable_cents, 12345.0);
}

TEST(PaymentLayout, ShortDateTextIsPaddedWithBlanks) {
  AllocationEntryRecord e;
  e.invoice_date_text = "7-3";
  // Left uninitialised, so the blanks checked below can only come from EncodeTo.
  uint8_t out[AllocationEntryRecord::kLength];
  e.EncodeTo(out);
  // The length is given because the stored text has no terminator; three characters leave seven
  // blanks.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 17), 10), "7-3       ");
}

}  // namespace
}  // namespace records
