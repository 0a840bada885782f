// The notes report and the account listing as text lines: their pages, footers and
// totals, line by line.
#include "enquiries/debtvw/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/coding.h"

namespace debtvw {
namespace {

const std::string kRule(79, '=');

// The time is 900 + i, read as hhmm, so note 1 shows 09:01 and note 28 shows 09:28; i should stay
// below 60.
records::NoteRecord Note(int i) {
  records::NoteRecord n;
  n.customer_code = "CARR";
  n.note_date = 20240312;
  n.note_time = static_cast<int16_t>(900 + i);
  n.note_text = "NOTE " + std::to_string(i);
  return n;
}

// The argument goes into the current bucket. With a fixed 100 cents at 90 days, the account owes
// total + 100, so 1000 gives 10.00, 1.00 and 11.00.
records::AccountTotalRecord Account(int i, double total) {
  records::AccountTotalRecord a;
  a.customer_code = "C" + std::to_string(100 + i);
  a.customer_name = "Customer " + std::to_string(i);
  a.current_cents = total;
  a.days90_cents = 100;
  a.total_owing_cents = total + 100;
  return a;
}

// Where each page's header starts (the date line), and how many lines of `kind` each
// page holds.
std::vector<size_t> HeaderLines(const std::vector<std::string>& lines) {
  // A page is recognised by its date line, so the tests must pass exactly this date text to the
  // reports.
  std::vector<size_t> at;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == std::string(68, ' ') + "12 MAR 2024") at.push_back(i);
  }
  return at;
}

TEST(NotesReport, ThirtyNotesAtSixtySixLinesPutTwentyEightOnTheFirstPage) {
  std::vector<records::NoteRecord> notes;
  for (int i = 1; i <= 30; ++i) notes.push_back(Note(i));
  const std::vector<std::string> lines = NotesReport("12 MAR 2024", "METRO HIRE", 66, notes);
  const std::vector<size_t> headers = HeaderLines(lines);
  // Stops the test here if the page count is wrong, because headers[1] is read next.
  ASSERT_EQ(headers.size(), 2u);
  // Header, 28 notes, rule and form feed; then header, 2 notes, rule and form feed.
  EXPECT_EQ(headers[1], 5u + 28 + 2);
  // 10 header lines, 30 notes and two closings of two lines: 44 in all.
  EXPECT_EQ(lines.size(), 2 * 5u + 30 + 2 * 2);
  EXPECT_EQ(lines[1], std::string(35, ' ') + "METRO HIRE");
  EXPECT_EQ(lines[2], kRule);
  EXPECT_EQ(lines[3], "Date       Time       Customer Notes");
  EXPECT_EQ(lines[4], kRule);
  // The text is filled up to 57 characters: 6 + 51 here and 7 + 50 for note 28. The literal is
  // split after \xB3 because the digits of the time would otherwise join the escape.
  EXPECT_EQ(lines[5], "12-03-2024\xB3" "09:01\xB3" "NOTE 1" + std::string(51, ' '));
  EXPECT_EQ(lines[32], "12-03-2024\xB3" "09:28\xB3" "NOTE 28" + std::string(50, ' '));
  EXPECT_EQ(lines[33], kRule);
  EXPECT_EQ(lines[34], "\r\f");
  // The third line from the end is the last note; its text starts at offset 17, after the date,
  // the time and two bars.
  EXPECT_EQ(lines[lines.size() - 3].substr(17, 7), "NOTE 30");
  EXPECT_EQ(lines[lines.size() - 2], kRule);
  EXPECT_EQ(lines.back(), "\r\f");
}

TEST(NotesReport, TimeShownWithLeadingZeros) {
  records::NoteRecord n = Note(0);
  // A time is a plain number, so seven minutes past midnight is stored as 7 and both missing hour
  // digits must be filled in.
  n.note_time = 7;
  EXPECT_EQ(NoteLine(n).substr(0, 17), "12-03-2024\xB3" "00:07\xB3");
  n.note_time = 905;
  EXPECT_EQ(NoteLine(n).substr(11, 5), "09:05");
}

TEST(AccountListing, TwentySevenAccountsAPageAndTotalsOnlyOnTheLast) {
  std::vector<records::AccountTotalRecord> accounts;
  for (int i = 1; i <= 30; ++i) accounts.push_back(Account(i, 1000));
  records::AccountTotalRecord zero = Account(99, 0);
  // Account() has set this total to 100, so it is cleared by hand. The 90 day bucket keeps its 100
  // cents, which would turn the expected 30.00 into 31.00 if the account were added in.
  zero.total_owing_cents = 0;  // owes nothing: passed over
  // Placed fourth, among the accounts of the first page, so it would also upset the page break if
  // it were counted.
  accounts.insert(accounts.begin() + 3, zero);
  const std::vector<std::string> lines =
      AccountListingReport("12 MAR 2024", "METRO HIRE", 66, accounts);
  const std::vector<size_t> headers = HeaderLines(lines);
  ASSERT_EQ(headers.size(), 2u);
  // The limit is 66 - 7 = 59. The counter starts at 6 and reaches 58 after 26 accounts, so a 27th
  // fits and takes it to 60. The second header therefore stands at 5 + 54 + 2 = 61.
  EXPECT_EQ(headers[1], 5u + 27 * 2 + 2);
  EXPECT_EQ(lines[3],
            "Code   Customer Name   Current     30 Days     60 Days     90 Days       Total");
  EXPECT_EQ(lines[5], "C101       Customer 1" + std::string(20, ' '));
  EXPECT_EQ(lines[6], std::string(19, ' ') + "      10.00        0.00        0.00        1.00"
                                             "       11.00");
  EXPECT_EQ(lines[headers[1] - 2], kRule);
  EXPECT_EQ(lines[headers[1] - 1], "\r\f");
  // No totals line on the first page; one at the end.
  size_t totals = 0;
  // The comparison adds 1 for each match and 0 otherwise.
  for (const std::string& l : lines) totals += l.starts_with("Totals =");
  EXPECT_EQ(totals, 1u);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], kRule);
  // 30 accounts of 10.00, 1.00 and 11.00 give 300.00, 30.00 and 330.00.
  EXPECT_EQ(lines[lines.size() - 2], "Totals =" + std::string(11, ' ') +
                                         "     300.00        0.00        0.00       30.00"
                                         "      330.00");
  EXPECT_EQ(lines.back(), "\r\f");
  // 10 header lines, 60 account lines, 2 closing the first page and 3 closing the last: 75.
  EXPECT_EQ(lines.size(), 2 * 5u + 30 * 2 + 2 + 3);
}

// The credit of 30.00 is listed with its sign and taken off: 70.00 - 30.00 = 40.00 current and
// 150.00 - 30.00 = 120.00 in total. The second name is longer than its column and is cut to 30
// characters.
TEST(AccountListing, CreditLowersTheTotalsAndBucketsPrintApart) {
  records::AccountTotalRecord credit;
  credit.customer_code = "BETA";
  credit.customer_name = "Beta Builders";
  credit.current_cents = -3000;
  credit.total_owing_cents = -3000;
  records::AccountTotalRecord carr;
  carr.customer_code = "CARR";
  carr.customer_name = "Carr Constructions Pty Limited and Sons";
  carr.current_cents = 7000;
  carr.days30_cents = 5000;
  carr.days60_cents = 2500;
  carr.days90_cents = 500;
  carr.total_owing_cents = 15000;
  const std::vector<std::string> lines =
      AccountListingReport("12 MAR 2024", "METRO HIRE", 66, {credit, carr});
  const std::vector<std::string> expected = {
      std::string(68, ' ') + "12 MAR 2024",
      std::string(35, ' ') + "METRO HIRE",
      kRule,
      "Code   Customer Name   Current     30 Days     60 Days     90 Days       Total",
      kRule,
      "BETA       Beta Builders                 ",
      std::string(19, ' ') + "     -30.00        0.00        0.00        0.00      -30.00",
      "CARR       Carr Constructions Pty Limited",
      std::string(19, ' ') + "      70.00       50.00       25.00        5.00      150.00",
      kRule,
      "Totals =" + std::string(11, ' ') + "      40.00       50.00       25.00        5.00      120.00",
      "\r\f",
  };
  // Comparing the whole list also catches an extra, missing or misplaced line.
  EXPECT_EQ(lines, expected);
}

// Control bytes in a name or note would command the printer or break a line: they print
// as blanks, and every column stays where it was.
TEST(ReportsOfRecordText, ControlBytesPrintAsBlanks) {
  records::NoteRecord note = Note(1);
  // The length of 21 is given because the text contains a zero byte, where a plain literal would
  // end. Each control byte becomes one blank, so the expected text is 21 characters long too.
  note.note_text = std::string("CALL\x1B(0 \rBACK\n\fNOW\x7F\0!", 21);
  const std::vector<std::string> notes = NotesReport("12 MAR 2024", "METRO\x1BHIRE", 66, {note});
  EXPECT_EQ(notes[1], std::string(35, ' ') + "METRO HIRE");
  EXPECT_EQ(notes[5], "12-03-2024\xB3" "09:01\xB3" +
                          records::PadTo("CALL (0  BACK  NOW  !", records::NoteRecord::kTextWidth));
  EXPECT_EQ(notes.size(), 5u + 1 + 2);

  records::AccountTotalRecord a = Account(1, 1000);
  // Split so that the 1 is not read as a third digit of the \x0C escape; the E in the name below
  // is kept apart for the same reason. The length of 4 takes in the zero byte.
  a.customer_code = std::string("C\x0C" "1\0", 4);
  a.customer_name = "Cust\romer\n\x1B" "E";
  const std::vector<std::string> listing = AccountListingReport("12 MAR 2024", "METRO", 66, {a});
  EXPECT_EQ(listing[5], records::PadTo("C 1", 10) + " " + records::PadTo("Cust omer  E", 30));
  for (const std::string& line : listing) {
    // The form-feed line is the one line meant to carry control bytes.
    if (line == "\r\f") continue;
    for (char c : line) {
      // The cast matters where char is signed: bytes above 127 would be negative and wrongly count
      // as less than 32.
      EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << line;
    }
  }
}

}  // namespace
}  // namespace debtvw
