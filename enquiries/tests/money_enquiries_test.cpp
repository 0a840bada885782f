// chrgvw, bondvw and cashvw, whole program: each search over small "invoice.dat",
// "deposit.dat" and "payment.dat" files, the full views, the reports as printed, the log,
// the picker launch lines, and searches beside terminals holding the files.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "enquiries/tests/enquiry_fixture.h"
#include "platform/files.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/invoice.h"
#include "records/payment.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using enquiry_test::Item;
using enquiry_test::ListLines;
using records::PadTo;

// Right-justifies a number in the seven characters it takes in the files: "501" becomes four
// blanks and "501". Stored this way, numbers compare as text in numeric order, "12" before "501"
// before "1234567". The text must not be longer than seven characters, or the unsigned subtraction
// wraps round.
std::string Number(std::string_view n) { return std::string(7 - n.size(), ' ') + std::string(n); }

// Runs `keys` and snaps the list, then leaves it and the program.
e2e::RunResult Search(const e2e::Terminal& t, const char* program, const std::string& keys,
                      const e2e::RunOptions& options) {
  // The snap is taken as soon as the search has run, so snaps[0] is the list itself. The three
  // <Esc>s then lead out without opening a record or printing a report.
  return t.Run(program, e2e::Launch(), keys + "<Snap><Esc><Esc><Esc>", options);
}

// ---- chrgvw ----

struct Inv {
  const char* no;
  // 'D' for a docket or 'R' for a return. It is shown in front of the source number, and it keeps
  // docket 1001 and return 1001 apart.
  char kind;
  const char* source;
  // A date as the number yyyymmdd. InvoiceFile uses it for both the invoice date and the date out.
  int32_t date;
  const char* customer;
  const char* job;
  const char* product;
  const char* name;
  char type;
  int32_t price;
  int32_t qty;
  // 'D' shows as "Day", 'H' as "Half Day", and a blank, as on the sold line, as nothing.
  char per;
  // Cents held as a double, unlike the unit price, which is why the damaged figures below can put
  // NaN and infinities here.
  double total;
  int16_t days;
  int16_t invoiced_by;
  int16_t paid_by;
  // 'Y' once paid, otherwise the byte 0x00 and not a blank. The screen shows both kinds as a blank
  // in the list, while the report passes the byte on.
  char paid;
  int32_t date_paid;
};

const std::vector<Inv> kInvoiceLines = {
    {"501", 'D', "1001", 20240301, "ABBEYCON", "", "BLADE9", "SAW BLADE 9 INCH", 'S', 495, 10, ' ',
     4950, 0, 7, 9, 'Y', 20240305},
    {"502", 'D', "1002", 20240110, "FORBES", "J100", "GENSET", "GENERATOR 5KVA", 'H', 9000, 2, 'D',
     90000, 5, 3, 0, '\0', 0},
    {"503", 'R', "1001", 20240310, "ABBEYCON", "", "DRILL01", "HAMMER DRILL", 'H', 4500, 2, 'H',
     -9000, 1, 7, 0, '\0', 0},
    {"504", 'D', "1003", 20240311, "ABBEYCON", "J100", "PUMP", "SUBMERSIBLE PUMP 2 INCH", 'H', 3000,
     1, 'D', 3000, 1, 3, 0, '\0', 0},
};

// Turns the short test lines into the bytes of an "invoice.dat", with codes and names padded to
// the widths of their fields. Called without an argument it gives the standard four lines; tests
// that need others pass an altered copy.
std::string InvoiceFile(const std::vector<Inv>& lines = kInvoiceLines) {
  std::vector<records::InvoiceLineRecord> recs;
  for (const Inv& i : lines) {
    records::InvoiceLineRecord r;
    r.invoice_no = Number(i.no);
    r.source_kind = i.kind;
    r.source_no = Number(i.source);
    r.invoice_date = i.date;
    r.customer_code = PadTo(i.customer, 10);
    r.job_no = PadTo(i.job, 10);
    r.product_code = PadTo(i.product, 10);
    r.product_name = PadTo(i.name, 23);
    r.line_type = i.type;
    r.unit_price_cents = i.price;
    r.quantity = i.qty;
    r.price_per = i.per;
    r.line_total_cents = i.total;
    r.days = i.days;
    r.date_out = i.date;
    r.invoiced_by = i.invoiced_by;
    r.paid_by = i.paid_by;
    r.paid_flag = i.paid;
    r.date_paid = i.date_paid;
    recs.push_back(r);
  }
  return records::test::Image(recs);
}

// Turns 20240301 into "01-03-2024". It needs all eight digits: for 0 the text is too short and
// substr throws, so callers test for a missing date first.
std::string DateText(int32_t d) {
  const std::string s = std::to_string(d);
  return s.substr(6, 2) + "-" + s.substr(4, 2) + "-" + s.substr(0, 4);
}

// Invoice line n (1 to 4) as listed; `flag` is what stands after the price type.
std::string InvoiceListed(int n, std::string flag = " ") {
  // Builds the full 78 columns of a list line from its parts, the flag taking one of them. The 23
  // characters of 504's product name have to fit a column of 21, so its end is cut off.
  const Inv& i = kInvoiceLines[static_cast<size_t>(n - 1)];
  return PadTo(i.no, 7) + " " + PadTo(i.customer, 10) + " " + PadTo(i.job, 10) + " " +
         PadTo(i.product, 10) + " " + PadTo(i.name, 21) + " " + i.type + " " + i.per + flag + " " +
         DateText(i.date);
}

class ChrgvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile("invoice.dat", InvoiceFile());
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(ChrgvwTest, EverySearchListsItsInvoiceLinesNewestFirst) {
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  enquiry_test::Answer(t_, "products", "DRILL01   ");
  // The site picker answers with two fields of ten characters, the job number and then its
  // customer. Both count in the search: 504 has J100 as well but belongs to ABBEYCON, so 502 alone
  // is listed.
  enquiry_test::Answer(t_, "sitenr", "J100      FORBES    ");
  // The answer is compared with the person who invoiced: number 7 sent 501 and 503.
  enquiry_test::Answer(t_, "users", "0007");
  const struct {
    const char* what;
    std::string keys;
    // Positions in kInvoiceLines in the order listed. The 30 days count back from 12 March 2024,
    // the date the reports carry, so 502 of 10 January is left out and 501 of 1 March is kept.
    std::vector<int> lines;
  } kCases[] = {
      {"single number", Item(1) + "502<Enter>", {2}},
      {"range", Item(2) + "501<Enter>503<Enter>", {3, 2, 1}},
      {"last 30 days", Item(3), {4, 3, 1}},
      {"customer", Item(4) + "ABB<Enter>", {4, 3, 1}},
      {"job of its own customer only", Item(5) + "J1<Enter>", {2}},
      {"docket", Item(6) + "1001<Enter>", {1}},
      {"return of the same number", Item(7) + "1001<Enter>", {3}},
      {"part", Item(8) + "DR<Enter>", {3}},
      {"hired", Item(9) + "<Enter>", {4, 3, 2}},
      {"sold", Item(9) + "<Down><Enter>", {1}},
      {"unpaid", Item(10), {4, 3, 2}},
      {"paid", Item(11), {1}},
      {"invoicing person", Item(12), {3, 1}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Search(t_, "chrgvw", c.keys, options_);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 30, 22), "Invoice Enquiry Screen") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), InvoiceListed(c.lines[i])) << c.what;
    }
    // The end line directly below the last expected line shows that nothing further was listed.
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 3, 5), "*****") << c.what;
  }
  // The last search goes by the person who took the payment. Number 9 did so on 501, so the answer
  // has to change before this run.
  enquiry_test::Answer(t_, "users", "0009");
  EXPECT_EQ(Search(t_, "chrgvw", Item(13), options_).snaps[0].Text(5, 2, 78), InvoiceListed(1));
  // Every picker gets "0000" for the user.
  const std::vector<std::string> picks = enquiry_test::Picks(t_);
  ASSERT_GE(picks.size(), 4u);
  EXPECT_EQ(picks[0], "customer 00002112 MAR 20240013ABB       ");
  // The site picker gets ten blanks ahead of the typed job number, where its answer would have the
  // job and customer as a pair.
  EXPECT_EQ(picks[1], "sitenr 00002112 MAR 20240013          J1        ");
  EXPECT_EQ(picks[2], "products 00002112 MAR 20240013DR        ");
  EXPECT_EQ(picks[3], "users 00002112 MAR 20240013");
  // A person search left with nothing picked goes back to the main menu.
  t_.Remove("answer.users");
  const e2e::RunResult none = t_.Run("chrgvw", e2e::Launch(), Item(12) + "<Snap><Esc>", options_);
  EXPECT_EQ(none.snaps[0].Text(20, 23, 17), "12.Sending Person");
}

TEST_F(ChrgvwTest, FullViewsOfAPaidAnUnpaidAndACreditLineThenTheReport) {
  // The range lists 504, 503, 502 and 501. The first <Enter> opens 504 and each later one browses
  // forward to the next line down. The keys after the last snap leave the view and the list and
  // then accept the report.
  const e2e::RunResult r =
      t_.Run("chrgvw", e2e::Launch(),
             Item(2) +
                 "501<Enter>504<Enter><Enter><Snap><Enter><Snap><Enter><Snap><Enter><Snap>"
                 "<Esc><Esc><Enter><Enter><Enter><Esc>",
             options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // One more than the four <Snap>s in the keys, as the run adds a snap of its own.
  ASSERT_EQ(r.snaps.size(), 5u);
  // 504: a job of FORBES's filed under ABBEYCON: the job site by its number alone.
  const e2e::Screen& job = r.snaps[0];
  EXPECT_EQ(job.Text(5, 3, 10), "Invoice No");
  EXPECT_EQ(job.Text(5, 24, 14), "       504    ");
  EXPECT_EQ(job.Text(6, 24, 16), "        D1003   ");
  EXPECT_EQ(job.Text(6, 48, 19), "ABBEY CONSTRUCTIONS");
  EXPECT_EQ(job.Text(13, 48, 18), "FORBES QUARRY SITE");
  EXPECT_EQ(job.Text(11, 24, 8), "Day     ");
  // 503: a credit line from a return, half days, unpaid.
  const e2e::Screen& credit = r.snaps[1];
  EXPECT_EQ(credit.Text(6, 24, 16), "        R1001   ");
  // Takes the same eight columns as "Day", which is padded to fill them, so that browsing from one
  // to the other leaves no letters behind.
  EXPECT_EQ(credit.Text(11, 24, 8), "Half Day");
  // A total of -9000 cents, right-justified in 11 positions with the sign directly before the
  // digits.
  EXPECT_EQ(credit.Text(14, 26, 11), "     -90.00");
  EXPECT_EQ(credit.Text(13, 48, 30), std::string(30, ' '));  // no job: a blank panel
  // The stored 0x00 shows as a blank here, and the payment date and the person, both stored as 0,
  // show as blanks and not as zeros.
  EXPECT_EQ(credit.Text(20, 36, 1), " ");
  EXPECT_EQ(credit.Text(21, 27, 11), std::string(11, ' '));
  EXPECT_EQ(credit.Text(22, 29, 12), std::string(12, ' '));
  EXPECT_EQ(credit.Text(18, 29, 8), "       7");
  // 502: unpaid, with its job site.
  const e2e::Screen& unpaid = r.snaps[2];
  EXPECT_EQ(unpaid.Text(13, 48, 18), "FORBES QUARRY SITE");
  EXPECT_EQ(unpaid.Text(16, 29, 8), "       5");
  // 501: paid in full.
  const e2e::Screen& paid = r.snaps[3];
  EXPECT_EQ(paid.Text(10, 24, 5), "Sold ");
  // A sold line has no price period. The blanks have to cover the "Day" that 502 showed in this
  // place just before.
  EXPECT_EQ(paid.Text(11, 24, 8), std::string(8, ' '));
  EXPECT_EQ(paid.Text(14, 26, 11), "      49.50");
  EXPECT_EQ(paid.Text(20, 36, 1), "Y");
  EXPECT_EQ(paid.Text(21, 27, 10), "05-03-2024");
  EXPECT_EQ(paid.Text(22, 29, 8), "       9");

  // The report keeps the stored paid flag byte: "Y", or the 0x00 of an unpaid line.
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              INVOICE HISTORY                  12 MAR 2024",
      std::string(79, '='),
      "Invoice Customer    Job      Product               Hire/Sell <\xC4\xBF \xDA\xC4> Period",
      " No.    Code       Number     Code       Product Name          \xB3 \xB3   Date",
      std::string(79, '='),
      InvoiceListed(4, std::string(1, '\0')),
      InvoiceListed(3, std::string(1, '\0')),
      InvoiceListed(2, std::string(1, '\0')),
      InvoiceListed(1, "Y"),
      "\r\f",
  };
  // The lines hold 0x00 bytes, which is why the expected flag is built with std::string(1, '\0'):
  // a literal "\0" would turn into an empty string.
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  const std::vector<std::string> log = {
      "Invoice Details Full Screen Enquiry     504",
      "Invoice Details Full Screen Enquiry     503",
      "Invoice Details Full Screen Enquiry     502",
      "Invoice Details Full Screen Enquiry     501",
      "Created Invoice history report",
      "Printed Above Invoice Report",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
  EXPECT_FALSE(t_.Exists("enqi.001"));
}

// A name holding printer commands and line breaks prints them as blanks; the paid flag
// column still carries the stored byte as it is.
TEST_F(ChrgvwTest, ControlBytesInRecordTextPrintAsBlanksInTheReport) {
  // Copies the first two lines, 501 and 502, so that the shared kInvoiceLines stays as it is for
  // other tests.
  std::vector<Inv> lines(kInvoiceLines.begin(), kInvoiceLines.begin() + 2);
  lines[0].name = "SAW\x1B@\rBLADE\n\f9\x7F";
  // The literal is split because E is a hexadecimal digit: written in one piece, the escape would
  // run on into the letters after it.
  lines[1].customer = "FOR\x1B" "ES";
  t_.WriteDataFile("invoice.dat", InvoiceFile(lines));
  const e2e::RunResult r =
      t_.Run("chrgvw", e2e::Launch(),
             Item(2) + "501<Enter>502<Enter><Enter><Esc><Esc><Enter><Enter><Enter><Esc>",
             options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // From here the copies hold the text expected on paper. Each control byte becomes one blank and
  // none is dropped, so the two bytes between BLADE and 9 give two blanks and the columns behind
  // the name stay in place.
  lines[0].name = "SAW @ BLADE  9 ";
  lines[1].customer = "FOR ES";
  const std::vector<std::string> printed = enquiry_test::PrintedLines(t_);
  // Six heading lines, two invoice lines and the closing "\r\f" make nine, so the invoice lines
  // stand at index 6 and 7.
  ASSERT_EQ(printed.size(), 9u) << ::testing::PrintToString(printed);
  // Builds the same line as InvoiceListed but reads the altered copies. It captures them by
  // reference and so sees the replaced texts.
  const auto listed = [&lines](int n, std::string flag) {
    const Inv& i = lines[static_cast<size_t>(n - 1)];
    return PadTo(i.no, 7) + " " + PadTo(i.customer, 10) + " " + PadTo(i.job, 10) + " " +
           PadTo(i.product, 10) + " " + PadTo(i.name, 21) + " " + i.type + " " + i.per + flag +
           " " + DateText(i.date);
  };
  EXPECT_EQ(printed[6], listed(2, std::string(1, '\0')));
  EXPECT_EQ(printed[7], listed(1, "Y"));
  EXPECT_EQ(printed[8], "\r\f");
}

// An enquiry keeps no work for a next start: the box says only that the picker cannot be
// started.
TEST_F(ChrgvwTest, PickerThatCannotBeStartedIsNamedWithoutPromisingKeptWork) {
  t_.Remove("fake/customer");
  e2e::RunOptions options = options_;
  options.path_replaces = true;  // the stand-ins only: no customer picker to start
  // The x after the snap answers the box, which waits for any key before the program ends.
  const e2e::RunResult r =
      t_.Run("chrgvw", e2e::Launch(), Item(4) + "ABB<Enter><Snap>x", options);
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
  ASSERT_FALSE(r.snaps.empty());
  const e2e::Screen& box = r.snaps[0];
  EXPECT_TRUE(box.Contains("Cannot Start Program:- customer")) << box.ToString();
  EXPECT_TRUE(box.Contains("Please Press Any Key to Return To Dos!"));
  EXPECT_FALSE(box.Contains("Kept")) << box.ToString();
}

// ---- bondvw ----

struct Dep {
  int32_t taken;
  const char* docket;
  const char* customer;
  const char* name;
  // Claimed is in cents like the deposit. A claim date of 0 means none is recorded, which can be
  // so even with an amount claimed.
  int32_t deposit, claimed, date_claimed;
};

// Stored in docket order, which again is not date order, as 1002 was taken in January. NOFILE has
// a name in the deposit itself but no customer record, so the list can name the customer while the
// full view cannot.
const std::vector<Dep> kDeposits = {
    {20240210, "1001", "BRIGGS", "J & M BRIGGS", 10000, 0, 0},              // never claimed
    {20240105, "1002", "NOFILE", "SUE NOT ON FILE", 5000, 2500, 20240301},  // partly
    {20240305, "1003", "BRIGGS", "J & M BRIGGS", 8000, 8000, 20240310},     // wholly
    {20240306, "1004", "BRIGGS", "J & M BRIGGS", 3000, 1500, 0},            // no claim date
};

std::string DepositFile(const std::vector<Dep>& deposits = kDeposits) {
  std::vector<records::DepositRecord> recs;
  for (const Dep& d : deposits) {
    records::DepositRecord r;
    r.date_taken = d.taken;
    r.docket_no = Number(d.docket);
    r.customer_code = PadTo(d.customer, 10);
    r.customer_name = PadTo(d.name, 30);
    r.deposit_cents = d.deposit;
    r.claimed_cents = d.claimed;
    r.date_claimed = d.date_claimed;
    recs.push_back(r);
  }
  return records::test::Image(recs);
}

// Declared ahead because the deposit lines need it, while its body stands with the payment helpers
// further down.
std::string Signed(double cents, size_t width);
std::string Money(int32_t cents) { return Signed(cents, 8); }

// The expected 78 columns of a list line. A missing claim date is replaced by ten blanks, so the
// claimed amount keeps its place and is shown even then: 1004 lists 15.00 with no date before it.
std::string DepositListed(int n) {
  const Dep& d = kDeposits[static_cast<size_t>(n - 1)];
  return "D" + PadTo(d.docket, 7) + " " + PadTo(d.customer, 10) + " " + PadTo(d.name, 18) + " " +
         DateText(d.taken) + " " + Money(d.deposit) + "  " +
         (d.date_claimed ? DateText(d.date_claimed) : std::string(10, ' ')) + Money(d.claimed);
}

class BondvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile("deposit.dat", DepositFile());
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(BondvwTest, EverySearchListsItsDepositsNewestFirst) {
  enquiry_test::Answer(t_, "customer", "BRIGGS    ");
  const struct {
    const char* what;
    std::string keys;
    // Whether a deposit counts as claimed goes by the amount, not the date: 1004 has 1500 cents
    // claimed and no claim date and is still among the claimed, as is 1002, claimed in part. The
    // 30 days leave out 1001, taken on 10 February 2024, which is 31 days before 12 March because
    // that February has 29 days.
    std::vector<int> lines;
  } kCases[] = {
      {"single number", Item(1) + "1003<Enter>", {3}},
      {"range", Item(2) + "1001<Enter>1002<Enter>", {2, 1}},
      {"taken in the last 30 days", Item(3), {4, 3}},
      {"customer", Item(4) + "BRI<Enter>", {4, 3, 1}},
      {"unclaimed", Item(5), {1}},
      {"claimed", Item(6), {4, 3, 2}},
      {"all", Item(7), {4, 3, 2, 1}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Search(t_, "bondvw", c.keys, options_);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 28, 27), "Deposit Held Enquiry Screen") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), DepositListed(c.lines[i])) << c.what;
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 3, 5), "*****") << c.what;
  }
  // The customer picker gets the user's own number.
  EXPECT_EQ(enquiry_test::Picks(t_).at(0), "customer 00072112 MAR 20240013BRI       ");
}

TEST_F(BondvwTest, FullViewsAndTheReportsColumns) {
  // All four deposits are listed with 1004 on top, so the snaps show 1004, 1003, 1002 and 1001 in
  // turn before the keys leave the list and print the report.
  const e2e::RunResult r =
      t_.Run("bondvw", e2e::Launch(),
             Item(7) +
                 "<Enter><Snap><Enter><Snap><Enter><Snap><Enter><Snap><Esc><Esc><Enter><Enter>"
                 "<Enter><Esc>",
             options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 5u);
  // 1004: an amount claimed without a claim date shows neither in the full view.
  const e2e::Screen& no_date = r.snaps[0];
  EXPECT_EQ(no_date.Text(13, 3, 9), "Docket No");
  EXPECT_EQ(no_date.Text(13, 24, 16), "        D1004   ");
  EXPECT_EQ(no_date.Text(12, 67, 10), "BRIGGS    ");
  EXPECT_EQ(no_date.Text(13, 48, 12), "J & M BRIGGS");
  EXPECT_EQ(no_date.Text(14, 24, 10), "06-03-2024");
  EXPECT_EQ(no_date.Text(15, 26, 8), "   30.00");
  // Both claim fields depend on the claim date here, although the list line of the same deposit
  // shows its 15.00.
  EXPECT_EQ(no_date.Text(17, 24, 11), std::string(11, ' '));
  EXPECT_EQ(no_date.Text(18, 26, 11), std::string(11, ' '));
  // 1003: wholly claimed.
  EXPECT_EQ(r.snaps[1].Text(17, 24, 10), "10-03-2024");
  EXPECT_EQ(r.snaps[1].Text(18, 26, 8), "   80.00");
  // 1002: a customer not on file: blank details, the deposit still shown.
  EXPECT_EQ(r.snaps[2].Text(13, 48, 30), std::string(30, ' '));
  // The deposit's own figures do not depend on the customer being found. The blank name beside
  // them also has to replace the J & M BRIGGS of the view before.
  EXPECT_EQ(r.snaps[2].Text(15, 26, 8), "   50.00");
  // 1001: never claimed.
  EXPECT_EQ(r.snaps[3].Text(17, 24, 11), std::string(11, ' '));
  EXPECT_EQ(r.snaps[3].Text(18, 26, 11), std::string(11, ' '));

  // Derives the paper line from the list line. The first 50 characters, up to the blank after the
  // date taken, are the same on both. After them paper has one blank before the claim date instead
  // of two, and eleven blanks where there is no date.
  const auto report_line = [](int n) {
    const Dep& d = kDeposits[static_cast<size_t>(n - 1)];
    return DepositListed(n).substr(0, 50) + Money(d.deposit) + " " +
           (d.date_claimed ? DateText(d.date_claimed) : std::string(11, ' ')) + Money(d.claimed);
  };
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              DEPOSITS HELD                    12 MAR 2024",
      std::string(79, '='),
      "Docket       Customer                  Deposit              Date       Amount",
      " No.      Code      Name               Date         Amount  Claimed    Claimed",
      std::string(79, '='),
      report_line(4),
      report_line(3),
      report_line(2),
      report_line(1),
      "\r\f",
  };
  const std::vector<std::string> printed = enquiry_test::PrintedLines(t_);
  EXPECT_EQ(printed, want);
  // The claimed amount starts in column 70 after a claim date, 71 without one.
  ASSERT_EQ(printed.size(), want.size());
  // Index 6 is the first record below the six heading lines, so index 7 is 1003, with a claim
  // date: 50 + 8 + 1 + 10 puts its amount at offset 69. For 1004 the eleven blanks move it to 70.
  EXPECT_EQ(printed[7].substr(69, 8), "   80.00");
  EXPECT_EQ(printed[6].substr(70, 8), "   15.00");
  const std::vector<std::string> log = {
      "Deposit Held Full Screen Enquiry    1004",
      "Deposit Held Full Screen Enquiry    1003",
      "Deposit Held Full Screen Enquiry    1002",
      "Deposit Held Full Screen Enquiry    1001",
      "Created Deposit Held Report",
      "Printed Above Delivery Docket Report",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
}

// ---- cashvw ----

struct Pay {
  const char* invoice;
  const char* customer;
  int32_t date;
  // Cents as a double, negative for a credit.
  double amount;
};

// Neither the invoice numbers nor the dates run in order here, so the lists show what newest first
// means: the last record in the file comes first. The whole file lists as 12, 503, 1234567, 501.
const std::vector<Pay> kPayments = {
    {"501", "ABBEYCON", 20240305, 4950},
    {"1234567", "NOFILE", 20240201, 10000},
    {"503", "ABBEYCON", 20240312, -9000},  // a credit taken in, today
    {"12", "FORBES", 20240312, 5000},
};

std::string PaymentFile(const std::vector<Pay>& payments = kPayments) {
  std::vector<records::PaymentRecord> recs;
  for (const Pay& p : payments) {
    records::PaymentRecord r;
    r.invoice_no = Number(p.invoice);
    r.customer_code = PadTo(p.customer, 10);
    r.date_paid = p.date;
    r.amount_cents = p.amount;
    recs.push_back(r);
  }
  return records::test::Image(recs);
}

std::string PaymentStart(int n) {
  const Pay& p = kPayments[static_cast<size_t>(n - 1)];
  // A payment stores no customer name, so the names expected from the customer file stand here by
  // position and must be kept in step with kPayments. NOFILE has none, which gives 30 blanks.
  const char* names[] = {"ABBEY CONSTRUCTIONS", "", "ABBEY CONSTRUCTIONS", "FORBES EARTHMOVING"};
  // These parts come to 67 columns, the amount being left to the caller: 11 positions make the 78
  // of the list, and 12 make the 79 of the report.
  return PadTo(p.invoice, 7) + "   " + PadTo(p.customer, 10) + "  " + PadTo(names[n - 1], 30) +
         "  " + DateText(p.date) + "   ";
}
// Whole cents as a money picture of `width` shows them: "-" just before the digits.
std::string Signed(double cents, size_t width) {
  // Takes whole cents that fit 64 bits. NaN, infinities or 1e300 must not be passed, as their
  // conversion to an integer is undefined.
  const int64_t c = static_cast<int64_t>(cents);
  const int64_t a = c < 0 ? -c : c;
  // Works on the amount without its sign, because -50 / 100 is 0 and would lose the minus. The two
  // cent digits are taken one by one to keep a leading zero: 5 cents give "0.05".
  std::string s =
      std::to_string(a / 100) + "." + std::to_string(a % 100 / 10) + std::to_string(a % 10);
  if (c < 0) s = "-" + s;
  // The text must fit the width, or the unsigned subtraction wraps round. With a width of 11,
  // -9000 gives five blanks and "-90.00".
  return std::string(width - s.size(), ' ') + s;
}
std::string PaymentListed(int n) {
  return PaymentStart(n) + Signed(kPayments[static_cast<size_t>(n - 1)].amount, 11);
}

class CashvwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = enquiry_test::FakePickers(t_);
    enquiry_test::WriteCompanyFiles(t_);
    enquiry_test::WriteReportSettings(t_);
    t_.WriteDataFile("payment.dat", PaymentFile());
  }
  e2e::Terminal t_;
  e2e::RunOptions options_;
};

TEST_F(CashvwTest, EverySearchListsItsPaymentsWithTheCustomersName) {
  enquiry_test::Answer(t_, "customer", "ABBEYCON  ");
  const struct {
    const char* what;
    std::string keys;
    // The range 500 to 600 goes by the value of the number, so neither 12 nor 1234567 falls into
    // it. Today is 12 March 2024, the date of 503 and 12. Payment 1234567 of 1 February lies 40
    // days back and misses the 30 days.
    std::vector<int> lines;
  } kCases[] = {
      {"single number", Item(1) + "501<Enter>", {1}},
      {"range", Item(2) + "500<Enter>600<Enter>", {3, 1}},
      {"paid in the last 30 days", Item(3), {4, 3, 1}},
      {"customer", Item(4) + "AB<Enter>", {3, 1}},
      {"today", Item(5), {4, 3}},
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = Search(t_, "cashvw", c.keys, options_);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.what << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps[0];
    EXPECT_EQ(list.Text(1, 26, 31), "Customer Payment History Screen") << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(list.Text(5 + static_cast<int>(i), 2, 78), PaymentListed(c.lines[i])) << c.what;
    }
    EXPECT_EQ(list.Text(5 + static_cast<int>(c.lines.size()), 3, 5), "*****") << c.what;
  }
  EXPECT_EQ(enquiry_test::Picks(t_).at(0), "customer 00002112 MAR 20240013AB        ");
  // The result file holds the history records: the name beside each payment.
  const std::string result = t_.ReadFile("cashvw.001");
  // The file is the one left by the last case, today's two payments, at 59 bytes a record. The
  // first 47 bytes are the number (7), the code (10) and the name (30); the rest of the record is
  // not compared.
  ASSERT_EQ(result.size(), 2u * 59);
  EXPECT_EQ(result.substr(0, 47),
            Number("12") + PadTo("FORBES", 10) + PadTo("FORBES EARTHMOVING", 30));
}

// Names are looked up once per code in a search, whatever order the payments come in,
// and afresh in the next search: a customer renamed, or added, between two searches
// shows its new name.
TEST_F(CashvwTest, NamesOfAlternatingCustomersAreLookedUpAgainInTheNextSearch) {
  std::vector<records::PaymentRecord> recs;
  // The codes alternate, so that a name kept over from the payment before would show beside the
  // wrong customer. NOFILE comes twice to cover a code that is looked up without success.
  const char* kWho[] = {"ABBEYCON", "NOFILE", "ABBEYCON", "FORBES", "NOFILE", "ABBEYCON"};
  for (size_t i = 0; i < std::size(kWho); ++i) {
    records::PaymentRecord r;
    r.invoice_no = Number(std::to_string(600 + i).c_str());
    r.customer_code = PadTo(kWho[i], 10);
    // Today's date, so that the search for today's payments finds all six.
    r.date_paid = 20240312;
    r.amount_cents = 100;
    recs.push_back(r);
  }
  t_.WriteDataFile("payment.dat", records::test::Image(recs));
  // The names beside the payments, newest first, as the list shows them.
  auto names = [&] {
    const e2e::RunResult r = Search(t_, "cashvw", Item(5), options_);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a lambda that returns one.
    EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    std::vector<std::string> out;
    for (int row = 5; row < 5 + static_cast<int>(std::size(kWho)); ++row) {
      // The name begins in column 24: the line starts in column 2, and 7 + 3 + 10 + 2 = 22
      // characters stand before the name.
      out.push_back(std::string(records::TrimRight(r.snaps.at(0).Text(row, 24, 30))));
    }
    return out;
  };
  // The reverse of kWho, with an empty text for NOFILE both times.
  EXPECT_EQ(names(), (std::vector<std::string>{"ABBEY CONSTRUCTIONS", "", "FORBES EARTHMOVING",
                                               "ABBEY CONSTRUCTIONS", "", "ABBEY CONSTRUCTIONS"}));

  records::CustomerRecord abbey, nofile, forbes;
  abbey.name = "ABBEY HOLDINGS";
  nofile.name = "NOW ON FILE";
  forbes.name = "FORBES EARTHMOVING";
  // Replaces the customer file between two runs of the program: ABBEYCON is renamed, NOFILE is
  // added and FORBES keeps its name, while the payments stay as they were.
  e2e::WriteCustomers(t_, {{"ABBEYCON", abbey}, {"FORBES", forbes}, {"NOFILE", nofile}});
  EXPECT_EQ(names(), (std::vector<std::string>{"ABBEY HOLDINGS", "NOW ON FILE",
                                               "FORBES EARTHMOVING", "ABBEY HOLDINGS",
                                               "NOW ON FILE", "ABBEY HOLDINGS"}));
}

TEST_F(CashvwTest, FullViewLeavesNoDigitOfALongerNumberAndTheReportWidensTheAmount) {
  // All four by the range " 12" to "1234567": 12, 503, 1234567, 501.
  const e2e::RunResult r =
      t_.Run("cashvw", e2e::Launch(),
             Item(2) +
                 "12<Enter>1234567<Enter><Down><Enter><Snap><Enter><Snap><Enter><Snap><Esc><Esc>"
                 "<Enter><Enter><Enter><Esc>",
             options_);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // Three <Snap>s in the keys and the one that the run adds.
  ASSERT_EQ(r.snaps.size(), 4u);
  const e2e::Screen& credit = r.snaps[0];
  EXPECT_EQ(credit.Text(12, 3, 10), "Invoice No");
  EXPECT_EQ(credit.Text(12, 30, 7), "503    ");
  EXPECT_EQ(credit.Text(14, 26, 11), "     -90.00");
  EXPECT_EQ(credit.Text(13, 48, 19), "ABBEY CONSTRUCTIONS");
  const e2e::Screen& unknown = r.snaps[1];
  EXPECT_EQ(unknown.Text(12, 30, 7), "1234567");
  EXPECT_EQ(unknown.Text(12, 68, 10), "NOFILE    ");
  EXPECT_EQ(unknown.Text(13, 48, 30), std::string(30, ' '));
  EXPECT_EQ(unknown.Text(17, 53, 18), std::string(18, ' '));
  // Shown right after 1234567 in the same place. The trailing blanks have to be written too, or
  // the field would read 5014567.
  EXPECT_EQ(r.snaps[2].Text(12, 30, 7), "501    ");
  EXPECT_EQ(r.snaps[2].Text(13, 27, 10), "05-03-2024");

  // The report takes in payment 12 as well, though the keys went past it to open 503, and it gives
  // the amount 12 positions where the list has 11.
  const std::vector<std::string> want = {
      "",
      "METRO EQUIPMENT HIRE              PAYMENT DOCKETS                  12 MAR 2024",
      std::string(79, '='),
      "Invoice   Customer                                                      Amount",
      " No.       Code       Customer Name                   Date Paid          Paid",
      std::string(79, '='),
      PaymentStart(4) + Signed(5000, 12),
      PaymentStart(3) + Signed(-9000, 12),
      PaymentStart(2) + Signed(10000, 12),
      PaymentStart(1) + Signed(4950, 12),
      "\r\f",
  };
  EXPECT_EQ(enquiry_test::PrintedLines(t_), want);
  // One entry for each payment opened in full, so 12 is absent, with the number right-justified in
  // seven characters.
  const std::vector<std::string> log = {
      "Payment History Full Screen Enquiry     503", "Payment History Full Screen Enquiry 1234567",
      "Payment History Full Screen Enquiry     501", "Created Payment History Report",
      "Printed Above Payment History Report",
  };
  EXPECT_EQ(enquiry_test::LogTexts(t_), log);
}

TEST_F(CashvwTest, SearchesBesideTerminalsHoldingThePaymentAndCustomerFiles) {
  // A payment being saved (writing, denying writes): the search reads on.
  {
    // Held to the end of this block, so the whole search runs while the other terminal has the
    // file open.
    auto held =
        t_.Hold(t_.DataPath("payment.dat"), platform::Access::kReadWrite, platform::Deny::kWrite);
    const e2e::RunResult r = Search(t_, "cashvw", Item(5), options_);
    ASSERT_EQ(r.status, e2e::kStatusNormal);
    EXPECT_EQ(r.snaps[0].Text(5, 2, 78), PaymentListed(4));
  }
  // The customer index held denying everything: the search waits behind the busy box
  // for the names, holding no other shared file meanwhile.
  e2e::Process p = [&] {
    // Lives inside the lambda and is given up when the lambda returns. Until then the search
    // started below cannot get at the customer index.
    auto held = t_.Hold(t_.DataPath("customer.idx"), platform::Access::kReadWrite,
                        platform::Deny::kReadWrite);
    e2e::Process started =
        t_.Start("cashvw", e2e::Launch(), Item(5) + "<Snap><Esc><Esc><Esc>", options_);
    // The program has to be seen waiting for the index before "payment.dat" is examined. Without
    // this the check could run before the program had opened anything and would prove nothing.
    EXPECT_TRUE(
        e2e::WaitUntil(started, [&] { return started.WaitsFor(t_.DataPath("customer.idx")); }));
    // "payment.dat" is free: no open holds it, so a terminal could take it whole.
    EXPECT_FALSE(e2e::IsHeld(t_.DataPath("payment.dat")));
    // Hands the running program out of the lambda while the hold ends with it, so the waiting
    // search can go on.
    return started;
  }();
  const e2e::RunResult r = p.Wait();
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  // The line includes the customer's name, which shows that the search did read the customer file
  // after its wait.
  EXPECT_EQ(r.snaps[0].Text(5, 2, 78), PaymentListed(4));
}

}  // namespace

// ---- damaged figures ----

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// Figures no counter would store (NaN, infinities, 1e300, counts and cents at the ends of
// 32 bits) are listed, viewed in full and reported, and each program ends normally: a
// money figure that is no number shows "%" in every position of its picture.
TEST(DamagedFiguresTest, EnquiriesListViewAndReportThemAndEndNormally) {
  std::vector<Inv> invoices(kInvoiceLines.begin(), kInvoiceLines.end());
  // One damaged total for each of the four records, used for the invoices here and for the
  // payments further down.
  const double totals[] = {kNaN, kInf, -kInf, 1e300};
  for (size_t i = 0; i < invoices.size(); ++i) {
    invoices[i].total = totals[i];
    // Price and quantity take opposite ends of the 32 bit range, and the ends change over from one
    // record to the next, so both fields meet both extremes.
    invoices[i].price = i % 2 ? kMax32 : kMin32;
    invoices[i].qty = i % 2 ? kMin32 : kMax32;
    invoices[i].days = std::numeric_limits<int16_t>::max();
  }
  std::vector<Dep> deposits(kDeposits.begin(), kDeposits.end());
  for (size_t i = 0; i < deposits.size(); ++i) {
    deposits[i].deposit = i % 2 ? kMax32 : kMin32;
    deposits[i].claimed = i % 2 ? kMin32 : kMax32;
  }
  std::vector<Pay> payments(kPayments.begin(), kPayments.end());
  for (size_t i = 0; i < payments.size(); ++i) payments[i].amount = totals[i];

  // Opens and snaps the four records one after another, then leaves the list and prints the
  // report. Each program's search must therefore list exactly four lines.
  const std::string kViewAllAndReport =
      "<Enter><Snap><Enter><Snap><Enter><Snap><Enter><Snap><Esc><Esc><Enter><Enter><Enter><Esc>";
  const struct {
    const char* program;
    const char* file;
    std::string image;
    std::string keys;
  } kCases[] = {
      {"chrgvw", "invoice.dat", InvoiceFile(invoices),
       Item(2) + "501<Enter>504<Enter>" + kViewAllAndReport},
      {"bondvw", "deposit.dat", DepositFile(deposits), Item(7) + kViewAllAndReport},
      {"cashvw", "payment.dat", PaymentFile(payments),
       Item(2) + "12<Enter>1234567<Enter>" + kViewAllAndReport},
  };
  for (const auto& c : kCases) {
    // A new terminal for each program, so that the report counted below is its own and not mixed
    // with the one before.
    e2e::Terminal t;
    const e2e::RunOptions options = enquiry_test::FakePickers(t);
    enquiry_test::WriteCompanyFiles(t);
    enquiry_test::WriteReportSettings(t);
    t.WriteDataFile(c.file, c.image);
    const e2e::RunResult r = t.Run(c.program, e2e::Launch(), c.keys, options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.program << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 4u) << c.program;
    const std::vector<std::string> printed = enquiry_test::PrintedLines(t);
    // Six heading lines, four records and the closing "\r\f".
    EXPECT_EQ(printed.size(), 11u) << c.program << ::testing::PrintToString(printed);
    // Deposits are kept as 32 bit cents, so even the extreme values are real amounts and no "%" is
    // expected for them.
    if (std::string(c.program) == "bondvw") continue;
    for (int v = 0; v < 4; ++v) {
      // Infinities and 1e300 fill the picture with "%" just as NaN does, so the four views can be
      // checked alike. All 11 positions are compared, to show that no digit is left among the
      // signs.
      EXPECT_EQ(r.snaps[static_cast<size_t>(v)].Text(14, 26, 11), std::string(11, '%'))
          << c.program << " view " << v << "\n" << r.snaps[static_cast<size_t>(v)].ToString();
    }
  }
}

// ---- no date ----

// A deposit taken, or a payment made, on no date (0): the date shows as "--0" in its ten
// positions and every column after it stays where it is, in the list and on paper.
TEST(NoDateTest, ListAndReportKeepTheColumnsAfterTheDate) {
  struct At {
    size_t column;  // counted from 1
    std::string text;
  };
  // In each case the second record is the one without a date. Being the last in the file it is
  // listed first, on row 5, and printed first. The columns on paper are one lower than on the
  // screen, where a line starts in column 2.
  const struct {
    const char* program;
    const char* file;
    std::string image;
    std::string keys;
    std::vector<At> listed;   // list line 1 (row 5)
    std::vector<At> printed;  // the report's first line
  } kCases[] = {
      {"bondvw", "deposit.dat",
       DepositFile({{20240306, "1004", "BRIGGS", "J & M BRIGGS", 3000, 1500, 0},
                    {0, "1005", "BRIGGS", "J & M BRIGGS", 1234, 500, 0}}),
       Item(7),
       {{2, "D1005    BRIGGS     J & M BRIGGS       "},
        {41, "--0        "},
        {52, "   12.34"},
        {60, std::string(12, ' ')},
        {72, "    5.00"}},
       {{1, "D1005    BRIGGS     J & M BRIGGS       "},
        {40, "--0        "},
        {51, "   12.34"},
        {59, std::string(12, ' ')},
        {71, "    5.00"}}},
      {"cashvw", "payment.dat",
       PaymentFile({{"501", "ABBEYCON", 20240305, 4950}, {"505", "ABBEYCON", 0, 4321}}),
       Item(2) + "501<Enter>505<Enter>",
       {{2, "505       ABBEYCON    ABBEY CONSTRUCTIONS           "},
        {54, "  --0          "},
        {69, "      43.21"}},
       {{1, "505       ABBEYCON    ABBEY CONSTRUCTIONS           "},
        {53, "  --0          "},
        {68, "       43.21"}}},
  };
  for (const auto& c : kCases) {
    e2e::Terminal t;
    const e2e::RunOptions options = enquiry_test::FakePickers(t);
    enquiry_test::WriteCompanyFiles(t);
    enquiry_test::WriteReportSettings(t);
    t.WriteDataFile(c.file, c.image);
    const e2e::RunResult r =
        t.Run(c.program, e2e::Launch(), c.keys + "<Snap><Esc><Enter><Enter><Enter><Esc>", options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.program << "\n" << r.screen().ToString();
    const e2e::Screen& list = r.snaps.at(0);
    const std::vector<std::string> printed = enquiry_test::PrintedLines(t);
    // Six heading lines, two records and the closing "\r\f", with the undated record at index 6
    // and the dated one at index 7.
    ASSERT_EQ(printed.size(), 9u) << c.program << ::testing::PrintToString(printed);
    // The line of the record with a date is as long as the one without.
    EXPECT_EQ(printed[6].size(), printed[7].size()) << c.program;
    for (const At& at : c.listed) {
      EXPECT_EQ(list.Text(5, static_cast<int>(at.column), static_cast<int>(at.text.size())),
                at.text)
          << c.program << " list column " << at.column << "\n" << list.ToString();
    }
    for (const At& at : c.printed) {
      // Columns are counted from 1 and substr from 0, hence the subtraction.
      EXPECT_EQ(printed[6].substr(at.column - 1, at.text.size()), at.text)
          << c.program << " printed column " << at.column << "\n" << printed[6];
    }
  }
}
