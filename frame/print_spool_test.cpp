/*
 * Drives the printer chooser from end to end against a scripted console, then checks what it left
 * behind. The fixture supplies a directory with a spool file, printers found through environment
 * variables and a session that logs; a test maps its ports, scripts the keys and calls PrintSpool
 * or PrintSpoolFile. The evidence is the bytes in the port files, the size of the log and the
 * screens kept at each wait for a key. A script has to follow the order in which menus and error
 * boxes appear. A separate table checks the centring arithmetic.
 */
#include "frame/print_spool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "frame/activity_log.h"
#include "frame/kit_test_console.h"
#include "frame/popup_menu.h"
#include "frame/printer_menus.h"
#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "platform/env.h"
#include "platform/printers.h"
#include "platform/testing.h"

namespace frame {
namespace {

namespace fs = std::filesystem;

constexpr ChooserMenus kPrint({
    .local = "local",
    .network1 = "lpt2",
    .network2 = "lpt3",
    .finish = "finish",
});
// The receipt's own menus: numbered printers and a finish menu that reprints first.
constexpr auto kNumberedItems = NumberedPrinterItems(20, 30);
constexpr MenuItem kReceiptFinishItems[] = {
    {20, 25, "REPRINT RECEIPT               ", "reprint"},
    {21, 25, "FINISHED RECEIPT              ", "finished"},
};
// Each box runs one row and one column outside its labels: the 30-character receipt finish labels
// on rows 20 and 21 fill columns 25 to 54, inside (19,24)-(22,55).
constexpr MenuDef kMenus[] = {
    {5, kNumberedItems, {19, 29, 23, 52}},
    kPrint.Printer(),
    kPrint.Finish(),
    {9, kReceiptFinishItems, {19, 24, 22, 55}},
};
constexpr std::string_view kReceiptCaption = "\xB4  CHOOSE RECEIPT PRINTER   \xC3";

// Holds an empty line, a form feed within a line and an ended last line. As every line already
// ends in CR LF, the copy sent equals these bytes and can be compared with them directly.
constexpr char kSpool[] = "HEADING\r\n\r\nline two\r\n\r\f\r\nlast\r\n";

using platform::testing::ReadBytes;

// A spool file, the printer ports mapped through the environment as an installation
// maps them, the reference handler and a user number that logs.
class PrintSpoolFileTest : public ::testing::Test {
 protected:
  // The environment and the session outlive a test, so both are reset here. Tests map their ports
  // after this has run, which works only if a mapping is looked up when a port is opened.
  void SetUp() override {
    spool_ = dir_.File("inv.001");
    WriteSpool(kSpool);
    ::unsetenv("LPT1");
    ::unsetenv("LPT2");
    ::unsetenv("LPT3");
    ::setenv("TOKA_PRINTER_TIMEOUT_MS", "2000", 1);
    printers_ = platform::MakeEnvPrinters();
    platform::SetPrintersForTest(printers_.get());
    InstallMenuTable(kMenus);
    InstallHandleRunError(HandlerKind::kReference);
    Session& s = TheSession();
    s.launch.user_no = 7;
    s.data_dir = dir_.path() + "/";
    s.printer_error = 0;
  }
  // Withdraws the borrowed pointer before the fixture's destructor frees printers_.
  void TearDown() override { platform::SetPrintersForTest(nullptr); }
  // Binary mode keeps CR LF as written; the temporary stream closes at the end of the statement,
  // so the file is complete before it is read.
  void WriteSpool(const std::string& text) { std::ofstream(spool_, std::ios::binary) << text; }
  std::string Port(const char* name) { return dir_.File(name); }
  // Records are 58 bytes long, so 116 bytes count as 2; a log that was never written counts as 0.
  int LogRecords() { return static_cast<int>(ReadBytes(dir_.File("7.log")).size() / 58); }
  bool SawOnRow(const KitTestConsole& con, int row, const std::string& text) {
    // Searches every wait, not just the last, because a later menu may have replaced the box or
    // caption sought.
    for (const auto& screen : con.screens_at_wait) {
      if (KitTestConsole::TextIn(screen, row, 1, 80).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  platform::testing::TempDir dir_;
  std::string spool_;
  std::unique_ptr<platform::Printers> printers_;
};

TEST_F(PrintSpoolFileTest, FailingPrinterThenAnotherGetsTheWholeSpoolOnce) {
  ::setenv("LPT1", "|false", 1);
  const std::string lpt2 = Port("lpt2.txt");
  ::setenv("LPT2", lpt2.c_str(), 1);
  // LPT1 (fails), a key for the box, LPT2, Esc in the finish menu (shown again), Finish.
  KitTestConsole& con = UseKitTestConsole("<Enter> <Down><Enter><Esc><Enter>");
  PrintSpoolFile(spool_, {true, "0"}, "Printed Above Delivery Docket &/or Invoice");
  EXPECT_TRUE(SawOnRow(con, 20, "Printer not responding"));
  EXPECT_TRUE(SawOnRow(con, 24, std::string(kChooseReportPrinter)));
  EXPECT_EQ(ReadBytes(lpt2), std::string("\r\n") + kSpool);
  // SendSpool clears the flag as it reports the failure; left set, it would make the attempt on
  // LPT2 skip its writes and fail too.
  EXPECT_EQ(TheSession().printer_error, 0);
  EXPECT_EQ(LogRecords(), 1);
  EXPECT_EQ(con.screens_at_wait.size(), 6u);  // each key of the script was asked for once
}

// Up from the highlighted first item wraps to the third, which is how one key reaches LPT3.
TEST_F(PrintSpoolFileTest, UnmappedPortSaysNoPrinterAvailable) {
  const std::string lpt2 = Port("lpt2.txt");
  ::setenv("LPT2", lpt2.c_str(), 1);
  // LPT3 is not mapped: the box, then LPT2, then Finish.
  KitTestConsole& con = UseKitTestConsole("<Up><Enter> <Down><Enter><Enter>");
  PrintSpoolFile(spool_, {true, "0"}, "Printed Above Reprint");
  EXPECT_TRUE(SawOnRow(con, 20, "No Printer Available"));
  EXPECT_EQ(ReadBytes(lpt2), std::string("\r\n") + kSpool);
  EXPECT_EQ(LogRecords(), 1);
}

// Redo turns the menu on although `ask` is false, so the second copy can go to another port; each
// copy that goes through adds its own log record.
TEST_F(PrintSpoolFileTest, DefaultPortWithoutMenuThenRedoAsks) {
  const std::string lpt1 = Port("lpt1.txt");
  const std::string lpt3 = Port("lpt3.txt");
  ::setenv("LPT1", lpt1.c_str(), 1);
  ::setenv("LPT3", lpt3.c_str(), 1);
  // No printer menu at first; the finish menu: Redo; the printer menu: LPT3; Finish.
  KitTestConsole& con = UseKitTestConsole("<Down><Enter><Up><Enter><Enter>");
  PrintSpoolFile(spool_, {false, "1"}, "Printed Above Reprint");
  EXPECT_EQ(ReadBytes(lpt1), std::string("\r\n") + kSpool);
  EXPECT_EQ(ReadBytes(lpt3), std::string("\r\n") + kSpool);
  EXPECT_EQ(LogRecords(), 2);
  // The first key was asked for by the finish menu, not by a printer menu.
  EXPECT_EQ(KitTestConsole::TextIn(con.screens_at_wait[0], 21, 31, 19), "Finish This Print  ");
}

// "0" is not a port, so the first Enter answers the printer menu (LPT1) and the second the finish
// menu.
TEST_F(PrintSpoolFileTest, DefaultPortOutsideOneToThreeShowsTheMenu) {
  const std::string lpt1 = Port("lpt1.txt");
  ::setenv("LPT1", lpt1.c_str(), 1);
  UseKitTestConsole("<Enter><Enter>");
  PrintSpoolFile(spool_, {false, "0"}, "Printed Above Reprint");
  EXPECT_EQ(ReadBytes(lpt1), std::string("\r\n") + kSpool);
}

// Esc gives port 0, which leaves the attempt loop before SendSpool can open the port, so not even
// an empty port file appears. The finish menu still needs its Enter.
TEST_F(PrintSpoolFileTest, EscInThePrinterMenuPrintsAndLogsNothing) {
  const std::string lpt1 = Port("lpt1.txt");
  ::setenv("LPT1", lpt1.c_str(), 1);
  UseKitTestConsole("<Esc><Enter>");
  PrintSpoolFile(spool_, {true, "1"}, "Printed Above Reprint");
  EXPECT_FALSE(fs::exists(lpt1));
  EXPECT_EQ(LogRecords(), 0);
  EXPECT_TRUE(fs::exists(spool_));  // the caller deletes it
}

// The probe is written before the first line is read, so an empty spool still makes a successful
// job, and success is what triggers the log record.
TEST_F(PrintSpoolFileTest, EmptySpoolSendsOnlyTheProbeAndStillLogs) {
  WriteSpool("");
  const std::string lpt1 = Port("lpt1.txt");
  ::setenv("LPT1", lpt1.c_str(), 1);
  UseKitTestConsole("<Enter><Enter>");
  PrintSpoolFile(spool_, {true, "1"}, "Printed Above Reprint");
  EXPECT_EQ(ReadBytes(lpt1), "\r\n");
  EXPECT_EQ(LogRecords(), 1);
}

TEST_F(PrintSpoolFileTest, UserZeroLogsNothing) {
  TheSession().launch.user_no = 0;
  const std::string lpt1 = Port("lpt1.txt");
  ::setenv("LPT1", lpt1.c_str(), 1);
  UseKitTestConsole("<Enter>");
  PrintSpoolFile(spool_, {false, "1"}, "Printed Above Reprint");
  EXPECT_EQ(LogRecords(), 0);
}

// PrintSteps holds views, so the text behind `log_text` must last until PrintSpool returns; the
// tests pass literals.
PrintSteps ReceiptSteps(std::string_view log_text) {
  PrintSteps steps;
  steps.caption = kReceiptCaption;
  steps.printer_menu = 5;
  steps.finish_menu = 9;
  steps.port_keys = kNumberedPortKeys;
  steps.log_text = log_text;
  steps.log_before_every_attempt = true;
  return steps;
}

TEST_F(PrintSpoolFileTest, NumberedPrintersLogBeforeEveryAttemptAndKeepTheSpool) {
  ::setenv("LPT1", "|false", 1);
  const std::string lpt2 = Port("lpt2.txt");
  ::setenv("LPT2", lpt2.c_str(), 1);
  // 1st PRINTER (fails; a key for its box), 2nd PRINTER, REPRINT, 2nd PRINTER, FINISHED.
  KitTestConsole& con = UseKitTestConsole("<Enter> <Down><Enter><Enter><Down><Enter><Down><Enter>");
  PrintSpool(spool_, {true, "1"}, ReceiptSteps("Receipt printed for $70:00 for ACME"));
  EXPECT_TRUE(SawOnRow(con, 24, std::string(kReceiptCaption)));
  EXPECT_TRUE(SawOnRow(con, 20, "1st PRINTER"));
  // Two copies in one file: opening the port again adds to what the first job wrote.
  EXPECT_EQ(ReadBytes(lpt2), std::string("\r\n") + kSpool + "\r\n" + kSpool);
  // The failed attempt logged too.
  EXPECT_EQ(LogRecords(), 3);
  EXPECT_TRUE(fs::exists(spool_));
  EXPECT_EQ(TheSession().printer_error, 0);
}

// Even with logging before every attempt, the check for port 0 comes first, so Esc leaves no
// record.
TEST_F(PrintSpoolFileTest, NumberedPrintersEscLogsNothing) {
  UseKitTestConsole("<Esc><Down><Enter>");
  PrintSpool(spool_, {true, "1"}, ReceiptSteps("Receipt printed for $70:00 for ACME"));
  EXPECT_EQ(LogRecords(), 0);
}

TEST_F(PrintSpoolFileTest, DefaultPortThenFinishDeletesTheSpoolWhenAskedWithNoLog) {
  const std::string lpt3 = Port("lpt3.txt");
  ::setenv("LPT3", lpt3.c_str(), 1);
  PrintSteps steps;
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the C of
  // CHOOSE would join \xB4.
  steps.caption =
      "\xB4"
      "CHOOSE REPORT PRINTER"
      "\xC3";
  steps.caption_column = 56;
  steps.delete_spool_on_finish = true;
  KitTestConsole& con = UseKitTestConsole("<Enter>");
  PrintSpool(spool_, {false, "3"}, steps);
  EXPECT_EQ(ReadBytes(lpt3), std::string("\r\n") + kSpool);
  // 23 characters: the 21 of the caption's words and one at each end, starting at
  // `caption_column`.
  EXPECT_EQ(KitTestConsole::TextIn(con.screens_at_wait[0], 24, 56, 23),
            "\xB4"
            "CHOOSE REPORT PRINTER"
            "\xC3");
  EXPECT_FALSE(fs::exists(spool_));
  EXPECT_FALSE(fs::exists(dir_.File("7.log")));
}

TEST(PrintCentredLineTest, CentresOnTheEightyColumnPage) {
  struct Case {
    size_t length;
    int column;
  } cases[] = {{0, 41}, {1, 40}, {5, 38}, {7, 38}, {9, 36}, {30, 26}, {22, 30}, {80, 1}};
  // Halves go to the even column: length 5 gives 38.5 and 7 gives 37.5, both 38, while 9 gives
  // 36.5 and so 36. Length 80 starts in column 1 with no blanks.
  for (const Case& c : cases) {
    EXPECT_EQ(CentreColumn(c.length), c.column) << c.length;
    const std::string text(c.length, 'x');
    std::string channel = "before\r\n";
    PrintCentredLine(channel, text);
    EXPECT_EQ(channel,
              "before\r\n" + std::string(static_cast<size_t>(c.column - 1), ' ') + text + "\r\n")
        << c.length;
  }
}

}  // namespace
}  // namespace frame
