// Each record layout against bytes written out by hand from its table.
#include <gtest/gtest.h>

#include <limits>

#include "platform/dos_path.h"
#include "records/account_total.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/job_site.h"
#include "records/layout_check.h"
#include "records/menu_con.h"
#include "records/number_index.h"
#include "records/product.h"
#include "records/setup_files.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Bytes;
using test::ExpectLayout;

// The dates the layouts below store, as 32-bit yyyymmdd values written out by hand.
constexpr std::initializer_list<uint8_t> k20240315 = {0xBB, 0xD7, 0x34, 0x01};
// Least significant byte first: 0x0134DB4F is 20241231.
constexpr std::initializer_list<uint8_t> k20241231 = {0x4F, 0xDB, 0x34, 0x01};

// ExpectLayout encodes into a buffer filled with 0xEE, so a byte that EncodeTo never writes fails
// the comparison even where the hand-made bytes hold zero. This lets the tests below leave out the
// offsets that are expected to be zero.
TEST(Layout, MenuConRecord) {
  MenuConRecord r;
  r.business_name = "HIRE CO";
  r.data_directory = "F:\\DATA\\";
  Bytes b(98);
  // The path takes 8 of the field's 60 characters, so 52 blanks carry it to offset 89; 90-97 stay
  // zero.
  b.Text(0, "HIRE CO                       ").Text(30, "F:\\DATA\\").Text(38, std::string(52, ' '));
  MenuConRecord back = ExpectLayout(r, b);
  // Decoding keeps the padding blanks: the text comes back with 60 characters, not the 8 that were
  // set.
  EXPECT_EQ(back.data_directory.size(), 60u);
  // A drive letter reads from the drive root.
  EXPECT_EQ(back.DataDirectory(), platform::DriveRoot() + "DATA/");
  // A directory of exactly 60 characters is used whole.
  back.data_directory = std::string(59, 'x') + "\\";
  // With 59 letters and the backslash the field has no blank left to mark the end of the path.
  EXPECT_EQ(back.DataDirectory(), std::string(59, 'x') + "/");
}

TEST(Layout, CustomerRecord) {
  CustomerRecord r;
  r.name = "ACME PTY LTD";
  r.street = "1 MAIN ST";
  r.suburb = "SPRINGFIELD";
  r.state = "NSW";
  r.postcode = "2000";
  r.phone = "02 9999 1111";
  r.fax = "02 9999 2222";
  r.personal_name = "JO";
  r.notes = "CASH";
  r.notes_2 = "ONLY";
  r.discount_rate = 250;
  r.account_flag = 'N';
  Bytes b(225);
  // The discount rate takes two bytes, low byte first: 250 is 0x00FA, stored as FA 00. The flag
  // then fills the last byte, 224.
  b.Text(0, "ACME PTY LTD                  ")
      .Text(30, "1 MAIN ST                     ")
      .Text(60, "SPRINGFIELD                   ")
      .Text(90, "NSW     ")
      .Text(98, "2000    ")
      .Text(106, "02 9999 1111      ")
      .Text(124, "02 9999 2222      ")
      .Text(142, "JO                  ")
      .Text(162, "CASH                          ")
      .Text(192, "ONLY                          ")
      .Raw(222, {0xFA, 0x00})
      .Text(224, "N");
  CustomerRecord back = ExpectLayout(r, b);
  EXPECT_EQ(back.discount_rate, 250);
  // An 'N' in the last byte is what turns the credit account off.
  EXPECT_FALSE(back.has_credit_account());
}

TEST(Layout, CodeIndexAndLetterStartRecords) {
  CodeIndexRecord c;
  c.code = "ACME";
  c.record_no = 123456;
  Bytes ci(15);
  // 123456 is 0x0001E240. The number ends at offset 13, and the entry's last byte, 14, stays zero;
  // IndexRecordNo counts on one byte following the number.
  ci.Text(0, "ACME      ").Raw(10, {0x40, 0xE2, 0x01, 0x00});
  EXPECT_EQ(ExpectLayout(c, ci).record_no, 123456);

  LetterStartRecord l;
  l.letter = 'B';
  // 251 needs only the lowest of the four number bytes, 0xFB at offset 1, which starts right after
  // the letter without padding.
  l.first_entry = 251;
  Bytes ls(5);
  ls.Text(0, "B").Raw(1, {0xFB, 0x00, 0x00, 0x00});
  ExpectLayout(l, ls);
  // A free slot: character 127 and 0.
  Bytes free_slot(5);
  free_slot.Raw(0, {0x7F});
  // A default-constructed record must already be a free slot, with no field set.
  ExpectLayout(LetterStartRecord{}, free_slot);
}

TEST(Layout, JobSiteAndJobIndexRecords) {
  JobSiteRecord s;
  s.name = "LOT 12 HARBOUR ESTATE";
  s.street = "88 CHURCH STREET";
  s.suburb = "PARRAMATTA";
  s.state = "N.S.W";
  s.postcode = "2150";
  s.phone = "0411 220 330";
  s.fax = "0411 220 331";
  s.personal_name = "SITE FOREMAN";
  s.notes = "LOADING DOCK AT REAR";
  s.notes_2 = "GATE 3";
  // The three bytes after the address block come from `raw`, which is all zero in a record that
  // was never decoded.
  Bytes sb(225);
  sb.Text(0, "LOT 12 HARBOUR ESTATE         ")
      .Text(30, "88 CHURCH STREET              ")
      .Text(60, "PARRAMATTA                    ")
      .Text(90, "N.S.W   ")
      .Text(98, "2150    ")
      .Text(106, "0411 220 330      ")
      .Text(124, "0411 220 331      ")
      .Text(142, "SITE FOREMAN        ")
      .Text(162, "LOADING DOCK AT REAR          ")
      .Text(192, "GATE 3                        ");  // 222-224 stay 0x00
  ExpectLayout(s, sb);

  JobIndexRecord j;
  j.job_no = "J100";
  j.customer_code = "ACME";
  j.site_record = 7;
  Bytes jb(25);
  // transactions_flag is not set above, so its default blank, 0x20 and not zero, must appear at
  // offset 24.
  jb.Text(0, "J100      ").Text(10, "ACME      ").Raw(20, {0x07, 0, 0, 0}).Text(24, " ");
  EXPECT_EQ(ExpectLayout(j, jb).site_record, 7);
}

// The same 198 bytes are read through two types: first as a product, then as a docket work line
// that gives three of the product's offsets another meaning. Moving any of these offsets in
// ProductRecord therefore also breaks the work line.
TEST(Layout, ProductRecordAndDocketWorkLine) {
  ProductRecord p;
  p.product_code = "DRILL1";
  p.product_name = "HAMMER DRILL";
  p.manufacturer_code = "HD-500";
  p.supplier_code = "SUPP1";
  p.product_type = 'B';
  p.hire_price = 2500;
  p.price_per = 'D';
  p.replacement_price = 123456;
  p.stock_available = -5;
  p.stock_controlled = 'Y';
  p.reorder_level = 3;
  p.reorder_qty = 7;
  p.cost_price = 1500;
  p.trade_price = 5000;
  p.retail_price = 100000;
  p.main_category = "POWER TOOLS";
  p.sub_category = "DRILLS";
  p.category_file_no = 12;
  p.location = "BAY 4";
  p.average_cost = 1500;
  p.on_hire_qty = 251;
  p.total_hired = 2500;
  p.total_stock = 12;
  p.discountable = 'Y';
  Bytes b(198);
  // Nothing is set at 116-117 or 173-197, so those bytes must come out zero. Negative stock is
  // stored in two's complement: -5 is 0xFFFFFFFB, low byte first FB FF FF FF.
  b.Text(0, "DRILL1    ")
      .Text(10, "HAMMER DRILL           ")
      .Text(33, "HD-500              ")
      .Text(53, "SUPP1     ")
      .Text(63, "B")
      .Raw(64, {0xC4, 0x09, 0x00, 0x00})
      .Text(68, "D")
      .Raw(69, {0x40, 0xE2, 0x01, 0x00})
      .Raw(73, {0xFB, 0xFF, 0xFF, 0xFF})
      .Text(77, "Y")
      .Raw(78, {0x03, 0, 0, 0})
      .Raw(82, {0x07, 0, 0, 0})
      .Raw(86, {0xDC, 0x05, 0x00, 0x00})
      .Raw(90, {0x88, 0x13, 0x00, 0x00})
      .Raw(94, {0xA0, 0x86, 0x01, 0x00})
      .Text(98, "POWER TOOLS       ")
      .Text(118, "DRILLS            ")
      .Raw(136, {0x0C, 0x00})
      .Text(138, "BAY 4             ")
      .Raw(156, {0xDC, 0x05, 0x00, 0x00})
      .Raw(160, {0xFB, 0x00, 0x00, 0x00})
      .Raw(164, {0xC4, 0x09, 0x00, 0x00})
      .Raw(168, {0x0C, 0, 0, 0})
      .Text(172, "Y");
  ProductRecord back = ExpectLayout(p, b);
  EXPECT_EQ(back.stock_available, -5);
  EXPECT_EQ(back.category_file_no, 12);

  // The docket work file reads offsets 63, 64 and 73 as the line's type, unit price
  // and quantity.
  DocketWorkLine line = DocketWorkLine::Decode(b.data());
  EXPECT_EQ(line.line_type(), 'B');
  EXPECT_EQ(line.unit_price_cents(), 2500);
  EXPECT_EQ(line.quantity(), -5);
  // The new values differ from the product's, so a setter that does nothing would fail the
  // comparison below.
  line.set_line_type('H');
  line.set_unit_price_cents(1500);
  line.set_quantity(12);
  // Starting from a copy of `b` checks the rest of the line too: the setters may touch 1 + 4 + 4 =
  // 9 bytes, and the other 189 must stay as they were.
  Bytes w = b;
  w.Text(63, "H").Raw(64, {0xDC, 0x05, 0x00, 0x00}).Raw(73, {0x0C, 0, 0, 0});
  ExpectLayout(line, w);
}

TEST(Layout, DocketLineRecord) {
  DocketLineRecord d;
  // Document numbers are text, right-aligned in seven characters, so the blanks on the left are
  // part of the stored value.
  d.doc_no = "    251";
  d.job_no = "J100";
  d.customer_code = "ACME";
  d.deliver_code = "Cleared";
  d.product_code = "DRILL1";
  d.product_name = "HAMMER DRILL";
  d.line_type = 'H';
  d.unit_price_cents = 2500;
  d.qty_out = 3;
  d.price_per = 'D';
  d.replace_price_cents = 123456;
  d.date_done = 20240315;
  d.date_out = 20241231;
  // The times are two-byte integers: 1030 is 4 * 256 + 6, stored as 06 04, and 1645 is 6 * 256 +
  // 109, stored as 6D 06.
  d.time_out = 1030;
  d.qty_returned = 7;
  d.return_done_date = 20241231;
  d.date_in = 20241231;
  d.time_in = 1645;
  d.cross_ref = "     12";
  d.sent_by = 7;
  d.received_by = 12;
  d.closed_flag = 'Y';
  d.order_no = "PO-77";
  Bytes b(131);
  // Fields follow each other without alignment padding: the four-byte price starts at 71, right
  // after the one-character type at 70. A plain struct copy could not produce this, so the fields
  // have to be written one by one at their offsets.
  b.Text(0, "    251")
      .Text(7, "J100      ")
      .Text(17, "ACME      ")
      .Text(27, "Cleared   ")
      .Text(37, "DRILL1    ")
      .Text(47, "HAMMER DRILL           ")
      .Text(70, "H")
      .Raw(71, {0xC4, 0x09, 0x00, 0x00})
      .Raw(75, {0x03, 0, 0, 0})
      .Text(79, "D")
      .Raw(80, {0x40, 0xE2, 0x01, 0x00})
      .Raw(84, k20240315)
      .Raw(88, k20241231)
      .Raw(92, {0x06, 0x04})
      .Raw(94, {0x07, 0, 0, 0})
      .Raw(98, k20241231)
      .Raw(102, k20241231)
      .Raw(106, {0x6D, 0x06})
      .Text(108, "     12")
      .Raw(115, {0x07, 0x00})
      .Raw(117, {0x0C, 0x00})
      .Text(119, "Y")
      .Text(120, "PO-77     ");  // 130 stays 0x00
  DocketLineRecord back = ExpectLayout(d, b);
  EXPECT_EQ(back.time_in, 1645);
  EXPECT_EQ(back.date_done, 20240315);
}

TEST(Layout, NumberIndexRecord) {
  NumberIndexRecord n;
  // Right alignment makes plain text order agree with numeric order, because a blank sorts below a
  // digit: "    251" comes before "   1001".
  n.number = FormatDocNumber(1);
  n.first_record = 251;
  Bytes b(12);
  b.Text(0, "      1").Raw(8, {0xFB, 0x00, 0x00, 0x00});  // 7 stays 0x00
  ExpectLayout(n, b);
}

TEST(Layout, InvoiceLineRecord) {
  InvoiceLineRecord l;
  l.invoice_no = "   1001";
  l.source_kind = 'D';
  l.source_no = "    251";
  l.invoice_date = 20240315;
  l.customer_code = "ACME";
  l.job_no = "J100";
  l.product_code = "DRILL1";
  l.product_name = "HAMMER DRILL";
  l.line_type = 'S';
  l.unit_price_cents = 5000;
  l.quantity = 3;
  // A blank price_per is stored as 0x20, so offset 81 has to be written out by hand although it
  // looks empty.
  l.price_per = ' ';
  l.line_total_cents = 15000;
  l.days = 0;
  l.date_out = 20240315;
  l.invoiced_by = 7;
  Bytes b(105);
  // The line total is an eight-byte IEEE double while the unit price is a four-byte integer. 15000
  // is 0x40CD4C0000000000, stored low byte first, so the five leading bytes at 82-86 are zero.
  b.Text(0, "   1001")
      .Text(7, "D")
      .Text(8, "    251")
      .Raw(15, k20240315)
      .Text(19, "ACME      ")
      .Text(29, "J100      ")
      .Text(39, "DRILL1    ")
      .Text(49, "HAMMER DRILL           ")
      .Text(72, "S")
      .Raw(73, {0x88, 0x13, 0x00, 0x00})
      .Raw(77, {0x03, 0, 0, 0})
      .Text(81, " ")
      .Raw(82, {0x00, 0x00, 0x00, 0x00, 0x00, 0x4C, 0xCD, 0x40})
      .Raw(92, k20240315)
      .Raw(96, {0x07, 0x00});  // paid_by, paid_flag, date_paid stay 0x00 until paid
  InvoiceLineRecord back = ExpectLayout(l, b);
  EXPECT_EQ(back.line_total_cents, 15000.0);
  // An unpaid line reads back with a zero byte here, not the blank that price_per carries, so a
  // comparison with ' ' would not match it.
  EXPECT_EQ(back.paid_flag, '\0');
}

TEST(Layout, InvoiceTotalRecord) {
  // The discount record of an invoice of 150.00 with 7.50 off.
  InvoiceTotalRecord t;
  // Amounts are in cents and a discount is negative, so 7.50 off is stored as -750, both as the
  // total and as the amount owing.
  t.invoice_no = "   1001";
  t.customer_code = "ACME";
  t.invoice_date = 20240315;
  t.invoice_total_cents = -750;
  t.amount_owing_cents = -750;
  t.first_line_record = 251;
  Bytes b(61);
  // -750 is the double 0xC087700000000000, with the sign in the top bit of the last byte, 0xC0.
  // The offsets between the written ones belong to values that were not set and must be zero.
  b.Text(0, "   1001")
      .Text(7, "ACME      ")
      .Raw(17, k20240315)
      .Raw(21, {0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x87, 0xC0})
      .Raw(37, {0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x87, 0xC0})
      .Raw(57, {0xFB, 0x00, 0x00, 0x00});
  EXPECT_EQ(ExpectLayout(t, b).amount_owing_cents, -750.0);
}

TEST(Layout, AccountTotalRecord) {
  AccountTotalRecord a;
  a.customer_code = "ACME";
  a.customer_name = "ACME PTY LTD";
  // The amounts differ in size and sign, and days60_cents is negative, so that a swapped pair of
  // them or a lost sign shows up in the bytes.
  a.days90_cents = 99;
  a.days90_end_date = 20240315;
  a.days60_cents = -2500;
  a.days30_cents = 1234567;
  a.days30_end_date = 20241231;
  a.current_cents = 14250;
  a.current_end_date = 20241231;
  a.total_owing_cents = 14250;
  Bytes b(96);
  // The four aged amounts start at 40, 52, 64 and 76: each is an eight-byte double with a
  // four-byte end date behind it, 12 bytes in all. The total at 88 has no date and ends the record
  // at 96.
  b.Text(0, "ACME      ")
      .Text(10, "ACME PTY LTD                  ")
      .Raw(40, {0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x58, 0x40})
      .Raw(48, k20240315)
      .Raw(52, {0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0xA3, 0xC0})
      .Raw(64, {0x00, 0x00, 0x00, 0x00, 0x87, 0xD6, 0x32, 0x41})
      .Raw(72, k20241231)
      .Raw(76, {0x00, 0x00, 0x00, 0x00, 0x00, 0xD5, 0xCB, 0x40})
      .Raw(84, k20241231)
      .Raw(88, {0x00, 0x00, 0x00, 0x00, 0x00, 0xD5, 0xCB, 0x40});
  AccountTotalRecord back = ExpectLayout(a, b);
  EXPECT_EQ(back.days30_cents, 1234567.0);
  // This end date was never set; its four zero bytes at offset 60 read back as 0, which stands for
  // no date.
  EXPECT_EQ(back.days60_end_date, 0);
}

TEST(Layout, DepositRecord) {
  DepositRecord d;
  d.date_taken = 20240315;
  d.docket_no = "    251";
  d.customer_code = "ACME";
  d.customer_name = "ACME PTY LTD";
  // Deposits are kept as four-byte integers, not as doubles like the invoice totals: 5000 is
  // 0x1388, stored as 88 13 00 00. An amount copied between the two kinds of record has to be
  // converted.
  d.deposit_cents = 5000;
  d.claimed_cents = 2500;
  d.date_claimed = 20241231;
  Bytes b(63);
  b.Raw(0, k20240315)
      .Text(4, "    251")
      .Text(11, "ACME      ")
      .Text(21, "ACME PTY LTD                  ")
      .Raw(51, {0x88, 0x13, 0x00, 0x00})
      .Raw(55, {0xC4, 0x09, 0x00, 0x00})
      .Raw(59, k20241231);
  ExpectLayout(d, b);
}

TEST(Layout, CategoryRecord) {
  CategoryRecord c;
  c.level = 2;
  c.parent_no = 3;
  c.category_name = "DRILLS";
  c.category_no = 7;
  c.file_no = 12;
  Bytes b(28);
  // level, parent_no and category_no take two bytes each, but file_no takes four, which brings the
  // record to 24 + 4 = 28 bytes.
  b.Raw(0, {0x02, 0x00}).Raw(2, {0x03, 0x00}).Text(4, "DRILLS            ");
  b.Raw(22, {0x07, 0x00}).Raw(24, {0x0C, 0, 0, 0});
  ExpectLayout(c, b);
}

// The record read from `read`, changed by `change`, encoded again.
template <class R, class Change>
std::vector<uint8_t> Rewritten(const Bytes& read, Change change) {
  R rec = R::Decode(read.data());
  change(rec);
  // The output starts zeroed, so a byte from `read` can only reappear if Decode kept it and
  // EncodeTo wrote it back.
  std::vector<uint8_t> out(R::kLength);
  rec.EncodeTo(out.data());
  return out;
}

// Reserved and unassigned bytes written by another program survive a rewrite.
TEST(Layout, ReservedBytesAreKeptOnRewrite) {
  Bytes p(198);
  p.Text(0, "DRILL1    ").Raw(116, {0xAB, 0xCD});
  // Each byte holds its own offset, 173 to 197, so a tail that is moved by even one position fails
  // as well as one that is cleared.
  for (size_t i = 173; i < 198; ++i) p.Raw(i, {static_cast<uint8_t>(i)});
  const auto out = Rewritten<ProductRecord>(p, [](ProductRecord& r) { r.stock_available = 9; });
  EXPECT_EQ(out[116], 0xAB);
  EXPECT_EQ(out[117], 0xCD);
  for (size_t i = 173; i < 198; ++i) EXPECT_EQ(out[i], static_cast<uint8_t>(i));
  // The change itself must also arrive: this is the low byte of stock_available, so restoring the
  // kept bytes must not overwrite the new value.
  EXPECT_EQ(out[73], 9);

  Bytes m(98);
  // The eight bytes behind the 60-character directory, 90-97, belong to no named field.
  m.Raw(90, {1, 2, 3, 4, 5, 6, 7, 8});
  const auto mout =
      Rewritten<MenuConRecord>(m, [](MenuConRecord& r) { r.business_name = "NEW NAME"; });
  EXPECT_EQ(std::vector<uint8_t>(mout.begin() + 90, mout.end()),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  Bytes s(225);
  // These are the three bytes after the address block, which a job site keeps only in `raw`.
  s.Raw(222, {0x11, 0x22, 0x33});
  const auto sout = Rewritten<JobSiteRecord>(s, [](JobSiteRecord& r) { r.name = "NEW SITE"; });
  EXPECT_EQ(sout[222], 0x11);
  EXPECT_EQ(sout[224], 0x33);
}

// Boundary values survive a round trip; texts longer than their field are cut.
TEST(Layout, BoundaryValuesRoundTrip) {
  DocketLineRecord d;
  d.qty_out = std::numeric_limits<int32_t>::max();
  d.qty_returned = std::numeric_limits<int32_t>::min();
  // The extremes need not make sense as times or staff numbers; they show that all 16 bits, sign
  // included, are stored and read back.
  d.time_in = std::numeric_limits<int16_t>::min();
  d.sent_by = std::numeric_limits<int16_t>::max();
  d.product_name = "A NAME MUCH LONGER THAN TWENTY-THREE";
  // The highest byte value must come back as the same char, whether char is signed on the platform
  // or not.
  d.closed_flag = '\xFF';
  std::vector<uint8_t> buf(DocketLineRecord::kLength);
  d.EncodeTo(buf.data());
  DocketLineRecord back = DocketLineRecord::Decode(buf.data());
  EXPECT_EQ(back.qty_out, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(back.qty_returned, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(back.time_in, std::numeric_limits<int16_t>::min());
  EXPECT_EQ(back.sent_by, std::numeric_limits<int16_t>::max());
  // The field holds 23 characters, and the cut falls right after "THAN"; the rest of the text is
  // dropped without an error.
  EXPECT_EQ(back.product_name, "A NAME MUCH LONGER THAN");
  EXPECT_EQ(back.closed_flag, '\xFF');

  InvoiceTotalRecord t;
  // The value is -2^53. Beyond it neighbouring doubles are 2 apart, so one more cent could not be
  // told from none.
  t.invoice_total_cents = -9007199254740992.0;  // the largest whole cents a double holds
  t.amount_paid_cents = 0.0;
  std::vector<uint8_t> tb(InvoiceTotalRecord::kLength);
  t.EncodeTo(tb.data());
  EXPECT_EQ(InvoiceTotalRecord::Decode(tb.data()).invoice_total_cents, -9007199254740992.0);
}

TEST(DocNumber, FormatAndParse) {
  EXPECT_EQ(FormatDocNumber(1), "      1");
  // Seven nines are the widest number that fits the field without a leading blank.
  EXPECT_EQ(FormatDocNumber(9999999), "9999999");
  // An empty `value` means the text is no document number. Blanks around the digits are accepted,
  // so "   251 " gives 251, but a blank between digits, a minus sign, an eighth character or a
  // field of blanks or zero bytes gives nothing. The zero-byte case passes its length because a
  // plain literal would end at the first zero.
  struct Case {
    std::string_view text;
    std::optional<int32_t> value;
  } cases[] = {
      {"      1", 1},
      {"9999999", 9999999},
      {"   251 ", 251},
      {"       ", {}},
      {std::string_view("\0\0\0\0\0\0\0", 7), {}},
      {"  12 34", {}},
      {"    -12", {}},
      {"12345678", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDocNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace records

namespace records {
namespace {

TEST(Layout, TerminalRecord) {
  // Only the node number, the name and the two carried values are passed in; the text at 12, the
  // "1.1 " at 38 and the 'Y' at 42 must be filled in by the record itself. 513 is 0x0201, whose
  // two bytes differ, so a swapped byte order would show.
  TerminalRecord r = TerminalRecord::ForNode(2, "FRONT DESK", 513, -2);
  test::Bytes b(57);
  b.Text(0, "FRONT DESK  ")
      .Text(12, "Terminal Node No. 2       ")
      .Text(38, "1.1 ")
      .Text(42, "Y")
      .Raw(43, {2, 0})
      .Raw(45, {0, 0, 0, 0, 0, 0, 0, 0})
      .Raw(53, {0x01, 0x02})
      .Raw(55, {0xFE, 0xFF});
  const TerminalRecord back = test::ExpectLayout(r, b);
  // The name comes back padded to its 12 characters, so comparing it with the bare "FRONT DESK"
  // would fail.
  EXPECT_EQ(back.terminal_name, "FRONT DESK  ");
  EXPECT_EQ(back.node_number, 2);
  EXPECT_EQ(back.carried_1, 513);
  EXPECT_EQ(back.carried_2, -2);
}

TEST(Layout, KemoConRecord) {
  KemoConRecord r;
  r.business_name = "BOB'S WRECKERS";
  r.data_directory = "\\KEMO\\DATA\\";
  test::Bytes b(54);
  // The directory field has 16 characters here, not the 60 of MenuConRecord: 11 for the path and 5
  // blanks, ending at offset 45.
  b.Text(0, "BOB'S WRECKERS                ").Text(30, "\\KEMO\\DATA\\     ");
  b.Raw(46, {0, 0, 0, 0, 0, 0, 0, 0});
  const KemoConRecord back = test::ExpectLayout(r, b);
  // A path with a leading backslash and no drive letter is also taken from the drive root.
  EXPECT_EQ(back.DataDirectory(), platform::DriveRoot() + "KEMO/DATA/");
  // The reserved bytes stay as read when the record is written again.
  test::Bytes kept(54);
  kept.Text(0, std::string(30, ' ')).Text(30, std::string(16, ' ')).Raw(46, {1, 2, 3, 4, 5, 6, 7, 8});
  KemoConRecord again = KemoConRecord::Decode(kept.data());
  again.business_name = "NEW NAME";
  std::string out(54, '\0');
  again.EncodeTo(reinterpret_cast<uint8_t*>(out.data()));
  // The length 8 is given so that the expected bytes are compared by count, not as ordinary text.
  EXPECT_EQ(out.substr(46), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
}

TEST(Layout, NumbersAndSuffixesAsWritten) {
  // The number gets one blank on each side whatever its width, so zero is three characters long
  // and not empty.
  EXPECT_EQ(NumberAsWritten(66), " 66 ");
  EXPECT_EQ(NumberAsWritten(3), " 3 ");
  EXPECT_EQ(NumberAsWritten(0), " 0 ");
  // Suffixes are filled with zeros to three digits, which keeps names built from them equally long
  // up to 999.
  EXPECT_EQ(TerminalSuffix(1), "001");
  EXPECT_EQ(TerminalSuffix(42), "042");
  EXPECT_EQ(TerminalSuffix(999), "999");
}

}  // namespace
}  // namespace records
