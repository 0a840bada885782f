#include <gtest/gtest.h>

#include "platform/testing.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/run_errors.h"
#include "records/test_support.h"

namespace records {
namespace {

TEST(PrinterSettings, DefaultFileReadsBack) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  WriteDefaultPrintTer();
  EXPECT_EQ(env.ReadFile("print.ter"), "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
  const PrinterSettings s = ReadPrinterSettings();
  EXPECT_TRUE(s.letterhead());
  EXPECT_EQ(s.page_length, 66);
  EXPECT_TRUE(s.two_docket_copies());
  EXPECT_TRUE(s.ForDocument(DocumentKind::kReceipts).ask);
  EXPECT_EQ(s.ForDocument(DocumentKind::kReceipts).default_lpt, "0");
  // The default string has 13 characters: the account-notes pair reads empty.
  EXPECT_TRUE(s.ForDocument(DocumentKind::kAccountNotes).ask);
  EXPECT_EQ(s.ForDocument(DocumentKind::kAccountNotes).default_lpt, "");
  EXPECT_TRUE(test::SeenErrors().empty());
}

TEST(PrinterSettings, ItemsAndPositions) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  // Lower-case "y" is not "Y"; items may also be separated by commas; leading blanks go.
  env.WriteFile("print.ter", "y\r\n  60,1N2Y3N\r\n");
  PrinterSettings s = ReadPrinterSettings();
  EXPECT_FALSE(s.letterhead());
  EXPECT_EQ(s.page_length, 60);
  EXPECT_EQ(s.print_options, "1N2Y3N");
  EXPECT_FALSE(s.two_docket_copies());
  EXPECT_FALSE(s.ForDocument(DocumentKind::kDocketsAndInvoices).ask);
  EXPECT_EQ(s.ForDocument(DocumentKind::kDocketsAndInvoices).default_lpt, "2");
  EXPECT_TRUE(s.ForDocument(DocumentKind::kReturns).ask);
  EXPECT_FALSE(s.ForDocument(DocumentKind::kReports).ask);  // "N" at 6, nothing at 7
  EXPECT_EQ(s.ForDocument(DocumentKind::kReports).default_lpt, "");
  EXPECT_TRUE(s.ForDocument(DocumentKind::kPurchaseOrders).ask);
  EXPECT_EQ(s.Option(0), "");
  EXPECT_TRUE(test::SeenErrors().empty());

  // A missing file is the handler's (and stops the program there).
  test::SeenErrors().clear();
  ReadPrinterSettings("nowhere/print.ter");
  EXPECT_EQ(test::SeenErrors(), std::vector<int>{platform::kErrNotFound});
}

OwnerDetailsFile Owner() {
  OwnerDetailsFile o;
  o.lines = {"HIRE CO",     "HIRE CO PTY LTD", "PO BOX 1",  "SPRINGFIELD", "",    "2000",
             "02 1111",     "02 2222",         "1 MAIN ST", "SPRINGFIELD", "NSW", "2000",
             "123 456 789", "J. OWNER"};
  return o;
}

TEST(OwnerDetails, WrittenTrimmedAndReadBack) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  OwnerDetailsFile o = Owner();
  o.lines[1] = "HIRE CO PTY LTD   ";
  WriteOwnerDetails("d/", o);
  const std::string text = env.ReadFile("d/toka.dat");
  EXPECT_EQ(text.substr(0, 26), "HIRE CO\r\nHIRE CO PTY LTD\r\n");
  // Extra lines are ignored; blanks inside lines are kept.
  env.WriteFile("d/toka.dat", text + "EXTRA\r\n");
  const OwnerDetailsFile back = ReadOwnerDetails("d/");
  EXPECT_EQ(back.line(2), "HIRE CO PTY LTD");
  EXPECT_EQ(back.line(14), "J. OWNER");
  EXPECT_TRUE(test::SeenErrors().empty());

  // Fewer than 14 lines is an error the program cannot go on from.
  env.WriteFile("d/toka.dat", "HIRE CO\r\nX\r\n");
  ReadOwnerDetails("d/");
  EXPECT_EQ(test::SeenErrors(), std::vector<int>{kErrInputPastEnd});
}

TEST(OwnerDetails, LetterheadLines) {
  OwnerDetailsFile o = Owner();
  o.lines[0] = std::string(30, 'T');  // a trading name of 30 characters
  o.lines[6] = "02 1111   ";
  const auto lines = LetterheadLines(o);
  EXPECT_EQ(lines[0], std::string(30, 'T'));
  EXPECT_EQ(lines[1], std::string(34, '*'));
  EXPECT_EQ(lines[2], "PO BOX 1");
  EXPECT_EQ(lines[3], "SPRINGFIELD");
  EXPECT_EQ(lines[4], "     2000");  // an empty state still leaves the five blanks
  EXPECT_EQ(lines[5], "Ph:- 02 1111     Fax:- 02 2222");
  EXPECT_EQ(lines[6], "ACN No. 123 456 789");
  EXPECT_EQ(lines[7], std::string(79, '='));
}

}  // namespace
}  // namespace records
