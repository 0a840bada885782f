// credits, whole program: the main menu, the docket section, the lines a docket still
// has out, the pick screen and its hire charges, and the money section's customer pick.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "counter/credits/tests/company.h"
#include "platform/files.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using credits_test::DocketLine;
using records::DocketLineRecord;

constexpr char kWorkFile[] = "credits.001";
// Main menu item 1: the docket section.
constexpr char kDocketSection[] = "<Enter>";
// The pick screen's menu left, both sections and the main menu left.
constexpr char kLeaveAll[] = "<Esc><Esc><Esc>";

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override { credits_test::WriteCompany(term_); }

  e2e::RunResult Run(const std::string& keys, e2e::RunOptions options = {}) {
    return term_.Run("credits", e2e::Launch(), keys, options);
  }
  std::vector<DocketLineRecord> WorkLines() {
    return e2e::DecodeAll<DocketLineRecord>(term_.ReadFile(kWorkFile));
  }

  e2e::Terminal term_;
};

// Docket 253: three lines, the middle one fully returned earlier; dockets 25 and 2530
// beside it, which a wrong lookup would find.
void WriteDocket253(const e2e::Terminal& t) {
  credits_test::WriteDockets(t, {
                                    DocketLine("25", "ACCT", "DRILL", 'H', 4000, 9),
                                    DocketLine("253", "ACCT", "DRILL", 'H', 4000, 4, 1),
                                    DocketLine("253", "ACCT", "GENSET", 'H', 9000, 2, 2, 'Y'),
                                    DocketLine("253", "ACCT", "PAINT", 'S', 2000, 3),
                                    DocketLine("2530", "ACCT", "BLADE", 'S', 1500, 8),
                                });
}

TEST_F(CreditsTest, DocketNumberCopiesOnlyTheLinesWithGoodsStillOut) {
  WriteDocket253(term_);
  // The script ends on the pick screen's menu, with the work file as copied.
  const e2e::RunResult r = Run(std::string(kDocketSection) + "253<Enter>");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded) << r.screen().ToString();
  const std::vector<DocketLineRecord> work = WorkLines();
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0].doc_no, "    253");
  EXPECT_EQ(work[0].product_code, "DRILL     ");
  EXPECT_EQ(work[0].qty_out, 3);
  EXPECT_EQ(work[0].qty_returned, 0);
  EXPECT_EQ(work[1].product_code, "PAINT     ");
  EXPECT_EQ(work[1].qty_out, 3);
  // Everything else as on the docket.
  DocketLineRecord expected = DocketLine("253", "ACCT", "DRILL", 'H', 4000, 3);
  EXPECT_EQ(records::test::Encoded(work[0]), records::test::Encoded(expected));

  const e2e::Screen& s = r.screen();
  EXPECT_EQ(s.Text(1, 24, 34), "Credit Parts to Stock Index Screen") << s.ToString();
  EXPECT_EQ(s.Row(5),
            "\u2502D253     DRILL      HAMMER DRILL WIT" + std::string(12, ' ') +
                "   40.00  D        3         0\u2502");
  EXPECT_EQ(s.Text(6, 2, 40), "D253     PAINT      PAINT 4 LITRE       ");
  EXPECT_TRUE(s.Row(7).find(" End of File ") != std::string::npos);
}

TEST_F(CreditsTest, ALineReturnedBeyondWhatWentOutIsNotOffered) {
  credits_test::WriteDockets(term_, {
                                        DocketLine("300", "ACCT", "DRILL", 'H', 4000, 2, 3, 'Y'),
                                        DocketLine("300", "ACCT", "PAINT", 'S', 2000, 1),
                                    });
  const e2e::RunResult r = Run(std::string(kDocketSection) + "300<Enter>");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded);
  const std::vector<DocketLineRecord> work = WorkLines();
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0].product_code, "PAINT     ");
}

TEST_F(CreditsTest, DocketNotInTheIndexOrBadIndexEntryDrawsNoPickScreen) {
  WriteDocket253(term_);
  // An index entry that points past the end of "docket.dat".
  std::string idx = term_.ReadDataFile("docket.idx");
  records::NumberIndexRecord bad;
  bad.number = "   9000";
  bad.first_record = 99;
  idx += records::test::Encoded(bad);
  term_.WriteDataFile("docket.idx", idx);
  for (const char* number : {"254", "9000"}) {
    const e2e::RunResult r =
        Run(std::string(kDocketSection) + number + "<Enter><Snap><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << number;
    EXPECT_EQ(r.snaps.at(0).Text(1, 28, 25), "Credit Back Parts Section") << number;
    EXPECT_FALSE(term_.Exists(kWorkFile)) << number;
  }
}

TEST_F(CreditsTest, NumberEntryRefusesLettersAndRedrawsOnANonDigitFirstKey) {
  WriteDocket253(term_);
  const e2e::RunResult r = Run(std::string(kDocketSection) +
                               "2A3<Enter><Snap>x<Snap>2 3<Enter><Snap>253<Enter>");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded);
  ASSERT_EQ(r.snaps.size(), 4u);
  const e2e::Screen& refused = r.snaps[0];
  EXPECT_EQ(refused.Text(23, 28, 27), "\u2524      Numbers Only       \u251c") << refused.ToString();
  EXPECT_EQ(refused.Attr(23, 30), e2e::Attribute(15, 4));
  // The entry waits again, blank.
  EXPECT_EQ(refused.Text(17, 37, 7), "       ");
  // A first key that is not a digit draws the section again, message gone.
  EXPECT_FALSE(r.snaps[1].Contains("Numbers Only")) << r.snaps[1].ToString();
  EXPECT_TRUE(r.snaps[2].Contains("Numbers Only"));
  // Then 253 is found.
  EXPECT_EQ(WorkLines().size(), 2u);
}

TEST_F(CreditsTest, EscLeavesTheSectionAndTheMainMenuReopensOnTheItemLastUsed) {
  const e2e::RunResult r = Run("<Down><Enter><Snap><Esc><Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[0].Text(1, 23, 36), "Return Parts Back into Stock Section");
  const e2e::Screen& menu = r.snaps[1];
  EXPECT_EQ(menu.Text(20, 29, 23), "Credit Amt to Customer ") << menu.ToString();
  EXPECT_EQ(menu.Attr(20, 29), e2e::Attribute(16, 7));
  EXPECT_EQ(menu.Attr(19, 29), e2e::Attribute(15, 1));
}

// ---- the pick list ----

void WriteLongDocket(const e2e::Terminal& t, int lines) {
  std::vector<DocketLineRecord> docket;
  for (int i = 1; i <= lines; ++i) docket.push_back(DocketLine("41", "ACCT", "PAINT", 'S', 100 * i, i));
  credits_test::WriteDockets(t, docket);
}

// A return takes back lines of one docket, and its work file holds at most as many lines
// as a docket holds: a docket of more lines is a damaged "docket.dat", named in the
// damaged-file box before any work file is made; one at the bound is listed.
TEST_F(CreditsTest, ADocketOfMoreLinesThanADocketHoldsIsDamaged) {
  WriteLongDocket(term_, records::kMostDocketLines + 1);
  const std::string dockets = term_.ReadDataFile(records::kDocketDat);
  e2e::RunResult r = Run(std::string(kDocketSection) + "41<Enter>x");
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString();
  EXPECT_TRUE(r.screen().Contains("File Damaged:- docket.dat")) << r.screen().ToString();
  EXPECT_FALSE(term_.Exists(kWorkFile));
  EXPECT_TRUE(term_.ReadDataFile(records::kDocketDat) == dockets);

  WriteLongDocket(term_, records::kMostDocketLines);
  r = Run(std::string(kDocketSection) + "41<Enter><Snap>");
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_TRUE(r.snaps[0].Contains(" More Records Above Top Line")) << r.snaps[0].ToString();
  EXPECT_EQ(WorkLines().size(), static_cast<size_t>(records::kMostDocketLines));
}

TEST_F(CreditsTest, PickListOpensOnItsLastTenLines) {
  WriteLongDocket(term_, 25);
  // The list as it opens; then pick mode, the cursor up from row 1.
  const e2e::RunResult r = Run(std::string(kDocketSection) + "41<Enter><Snap><Enter><Up><Snap>");
  ASSERT_EQ(r.snaps.size(), 3u);
  const e2e::Screen& s = r.snaps[0];
  EXPECT_EQ(s.Text(5, 50, 8), "   16.00") << s.ToString();
  EXPECT_EQ(s.Text(14, 50, 8), "   25.00");
  EXPECT_TRUE(s.Row(15).find(" End of File ") != std::string::npos);
  EXPECT_EQ(s.Text(17, 27, 28), " More Records Above Top Line");
  EXPECT_EQ(s.Attr(17, 27), e2e::Attribute(15, 4));
  const e2e::Screen& up = r.snaps[1];
  EXPECT_EQ(up.Text(5, 50, 8), "   15.00") << up.ToString();
  EXPECT_EQ(up.Text(6, 50, 8), "   16.00");
  EXPECT_EQ(up.Attr(5, 2), e2e::Attribute(0, 3));  // the cursor line

  WriteLongDocket(term_, 3);
  const e2e::RunResult small = Run(std::string(kDocketSection) + "41<Enter><Snap>");
  const e2e::Screen& s3 = small.snaps[0];
  EXPECT_EQ(s3.Text(5, 50, 8), "    1.00") << s3.ToString();
  EXPECT_EQ(s3.Text(7, 50, 8), "    3.00");
  EXPECT_TRUE(s3.Row(8).find(" End of File ") != std::string::npos);
  EXPECT_FALSE(s3.Contains("More Records"));
  EXPECT_EQ(s3.Text(2, 2, 68),
            "Docket   Product                                    Unit  \u250c\u2500> Period");
}

// ---- marking lines and the hire charges ----

// Docket 500 for DISC10 (10 %): a hire line of DRILL (discountable) at 40.00, invoiced
// twice (40.00 and 25.00) and credited once (-40.00) by return 7; a sale line invoiced.
// Lines of other dockets, prices, jobs and products that must not count surround them.
void WriteInvoicedDocket(const e2e::Terminal& t) {
  using credits_test::InvoiceLine;
  using credits_test::ReturnLine;
  credits_test::WriteDockets(t, {
                                    DocketLine("500", "DISC10", "DRILL", 'H', 4000, 2, 0, 'Y'),
                                    DocketLine("500", "DISC10", "PAINT", 'S', 2000, 3, 0, 'Y'),
                                    DocketLine("500", "DISC10", "GENSET", 'H', 9000, 1, 0, 'Y'),
                                    DocketLine("500", "DISC10", "DRILL", 'H', 4000, 1, 0, 'Y'),
                                });
  t.WriteDataFile("returns.dat",
                  records::test::Image(std::vector<DocketLineRecord>{
                      ReturnLine("7", "500", "DRILL", 4000, 1),
                      ReturnLine("8", "501", "DRILL", 4000, 1),     // another docket
                      ReturnLine("9", "500", "DRILL", 4500, 1),     // another price
                      ReturnLine("10", "500", "GENSET", 9000, 1),   // another product
                  }));
  t.WriteDataFile("invoice.dat",
                  records::test::Image(std::vector<records::InvoiceLineRecord>{
                      InvoiceLine("1", 'D', "500", "DRILL", 4000, 4000),
                      InvoiceLine("1", 'D', "500", "PAINT", 2000, 6000),
                      InvoiceLine("2", 'D', "501", "DRILL", 4000, 1111),
                      InvoiceLine("2", 'D', "500", "DRILL", 4000, 2500),
                      InvoiceLine("3", 'R', "7", "DRILL", 4000, -4000),
                      InvoiceLine("3", 'R', "8", "DRILL", 4000, -2222),
                      InvoiceLine("4", 'D', "500", "DRILL", 4500, 3333),
                      InvoiceLine("4", 'D', "500", "DRILL", 4000, 4444, "JOB1"),
                      InvoiceLine("5", 'R', "9", "DRILL", 4500, -5555),
                      InvoiceLine("5", 'R', "10", "GENSET", 9000, -6666),
                      InvoiceLine("5", 'D', "500", "GENSET", 9000, 7777),
                  }));
}

TEST_F(CreditsTest, InvoicedHireLineShowsAndKeepsItsHireCharges) {
  WriteInvoicedDocket(term_);
  const e2e::RunResult r = Run(std::string(kDocketSection) + "500<Enter><Enter><Enter><Snap>Y");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded);
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(15, 3, 14), "Item was Hired") << s.ToString();
  EXPECT_EQ(s.Text(17, 3, 16), "Inv        65.00");
  EXPECT_EQ(s.Text(18, 3, 16), "Ret       -40.00");
  EXPECT_EQ(s.Text(19, 3, 16), "Dis         2.50");
  EXPECT_EQ(s.Text(20, 3, 16), "Tot        22.50");
  EXPECT_EQ(s.Text(17, 62, 16), "Already Invoiced");
  EXPECT_EQ(s.Text(21, 35, 8), "       2");
  EXPECT_EQ(s.Text(23, 27, 28), "Credit Line [Y] YES  [N] NO ");
  const std::vector<DocketLineRecord> work = WorkLines();
  ASSERT_EQ(work.size(), 4u);
  EXPECT_EQ(work[0].qty_returned, 2);
  EXPECT_EQ(work[0].return_done_date, 2500);
  EXPECT_EQ(work[1].qty_returned, 0);
}

TEST_F(CreditsTest, InvoicedSaleLineShowsNoHireChargesAndNLeavesTheLine) {
  WriteInvoicedDocket(term_);
  const e2e::RunResult r =
      Run(std::string(kDocketSection) + "500<Enter><Enter><Down><Enter><Snap>N");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded);
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(17, 62, 16), "Already Invoiced") << s.ToString();
  EXPECT_FALSE(s.Contains("Item was Hired"));
  for (const DocketLineRecord& w : WorkLines()) EXPECT_EQ(w.qty_returned, 0);
}

TEST_F(CreditsTest, TwoMarkedLinesOfOnePoolCreditItOnce) {
  WriteInvoicedDocket(term_);
  // Both DRILL lines marked, the first one twice.
  const e2e::RunResult r =
      Run(std::string(kDocketSection) +
          "500<Enter><Enter><Enter>Y<Down><Down><Down><Enter><Snap>Y<Up><Up><Up><Enter>Y");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded);
  EXPECT_EQ(r.snaps.at(0).Text(20, 3, 16), "Tot         0.00") << r.snaps[0].ToString();
  const std::vector<DocketLineRecord> work = WorkLines();
  ASSERT_EQ(work.size(), 4u);
  EXPECT_EQ(work[3].qty_returned, 1);
  EXPECT_EQ(work[3].return_done_date, 0);
  // Confirmed again, the first line still holds what is left after the other one.
  EXPECT_EQ(work[0].qty_returned, 2);
  EXPECT_EQ(work[0].return_done_date, 2500);
}

// ---- the money section ----

TEST_F(CreditsTest, MoneySectionStartsThePickerAtTheTypedCode) {
  // A stand-in picker that keeps its launch line and picks nothing.
  const std::string bin = term_.Path("picker-bin");
  ::mkdir(bin.c_str(), 0755);
  e2e::WriteBytes(bin + "/customer",
                  "#!/bin/sh\nprintf '%s' \"$1\" > launch.txt\nprintf '\\r\\n' > cust8-1.001\n");
  ::chmod((bin + "/customer").c_str(), 0755);
  e2e::RunOptions options;
  options.env.push_back({"PATH", bin});
  const e2e::RunResult r = Run("<Down><Enter>b<Enter><Snap><Esc><Esc>", options);
  ASSERT_EQ(r.status, e2e::kStatusNormal);
  EXPECT_EQ(term_.ReadFile("launch.txt"), "00002112 MAR 20240013B         ");
  // Nothing picked: the section again, the work file empty.
  EXPECT_EQ(r.snaps.at(0).Text(1, 23, 36), "Return Parts Back into Stock Section");
  EXPECT_FALSE(term_.Exists("cust8-1.001"));
}

// ---- another terminal ----

TEST_F(CreditsTest, WaitsWhileAnotherTerminalHoldsTheDocketFiles) {
  WriteDocket253(term_);
  e2e::Process p = [&] {
    // Another terminal accepting a docket holds "docket.dat" denying writes.
    auto held = term_.Hold(term_.DataPath("docket.dat"), platform::Access::kWrite,
                           platform::Deny::kWrite);
    e2e::Process started = term_.Start("credits", e2e::Launch(),
                                       std::string(kDocketSection) + "253<Enter><Snap><Esc>" + kLeaveAll);
    EXPECT_TRUE(e2e::WaitUntil(
        started, [&] { return started.WaitsFor(term_.DataPath("docket.dat")); }));
    return started;
  }();
  const e2e::RunResult r = p.Wait();
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(5, 2, 13), "D253     DRIL");
}

}  // namespace
