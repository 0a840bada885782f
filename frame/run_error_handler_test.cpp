/*
 * Drives the run-error handler with chosen error numbers and checks its answer, the session fields
 * it leaves and the cells it draws on a headless console. Keys come from a script, so a wait that
 * finds no key ends the program with status 3, which lets a test tell a box that waits from one
 * that does not. The busy tests go further and make file opens fail through a test environment,
 * whose clock lists the pauses taken. The file names and error numbers are raised directly or by
 * those failing opens.
 */
#include "frame/run_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "frame/screen_kit.h"
#include "platform/console_headless.h"
#include "platform/shared_file.h"
#include "platform/testing.h"
#include "records/run_errors.h"

namespace frame {
namespace {

using platform::RunErrorAction;
using namespace std::chrono_literals;

// Gives each test a new console and a session reset to its defaults, apart from colour scheme 2.
// Tests that loop over kinds or errors call Start again on each round, so that flags and boxes
// from the round before cannot satisfy a check.
class RunErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& script) {
    platform::SetConsoleForTest(platform::MakeScriptConsole(script));
    TheSession() = Session{};
    TheSession().launch.scheme = 2;
  }
  static std::string Row(int row) { return Con().RowBytes(row); }
  // The text centred on `row`, as CentreText put it there.
  static std::string Centred(int row, std::string_view text) {
    // Columns count from 1 and string positions from 0, hence the - 1. "Data File Busy" has 14
    // characters, so it starts at column (82 - 14) / 2 = 34, position 33.
    return Row(row).substr(static_cast<size_t>(CentreColumn(text.size()) - 1), text.size());
  }
  static uint8_t Attr(int row, int col) { return Con().At(row, col).attr; }
  // Ends the program through the handler; returns the status it ends with.
  static int EndStatus(HandlerKind kind, int error) {
    try {
      HandleRunError(kind, error);
    } catch (const platform::ProgramEnd& end) {
      return end.status;
    }
    // Reached only when the handler returned an answer; no exit status used here is -1, so the
    // comparison in the test then fails.
    return -1;
  }
};

TEST_F(RunErrorHandlerTest, PrinterErrorSetsTheFlagWaitsForAKeyAndSkips) {
  for (int error : {24, 25, 27, 68}) {
    // The x is typed ahead of the box and must not dismiss it; the k is the key that does.
    Start("<Ahead>x</Ahead>k");
    EXPECT_EQ(HandleRunError(HandlerKind::kReference, error), RunErrorAction::kSkip) << error;
    EXPECT_EQ(TheSession().printer_error, -1);
    EXPECT_EQ(Centred(20, error == 68 ? "No Printer Available" : "Printer not responding"),
              error == 68 ? "No Printer Available" : "Printer not responding");
    EXPECT_EQ(Centred(21, "Choose Another Printer"), "Choose Another Printer");
    EXPECT_EQ(Centred(22, "Press any to continue"), "Press any to continue");
    // Position 26 is column 27, the left border; 25 line characters and two corners reach column
    // 53.
    EXPECT_EQ(Row(19).substr(26, 27), "\xDA" + std::string(25, '\xC4') + "\xBF");
    EXPECT_EQ(Attr(19, 27), platform::MakeAttribute(15, 4));
    // The key typed ahead was dropped and the wait took the next one.
    EXPECT_FALSE(Con().PollKey().has_value());
  }
}

TEST_F(RunErrorHandlerTest, PrinterErrorEndsTheProgramWhereItIsUnforeseen) {
  for (HandlerKind kind : {HandlerKind::kReduced, HandlerKind::kKemo1, HandlerKind::kSetbiz}) {
    // With no key in the script a printer box would stop at its wait with status 3, so
    // kExitUnforeseen also shows that no such box came up.
    Start("");
    EXPECT_EQ(EndStatus(kind, 25), kExitUnforeseen);
    EXPECT_EQ(TheSession().unforeseen_error, 25);
    // Still at its starting value: only the printer box sets the flag to -1.
    EXPECT_EQ(TheSession().printer_error, 0);
  }
}

TEST_F(RunErrorHandlerTest, DiskErrorsWaitForAKeyAndRetry) {
  for (HandlerKind kind : {HandlerKind::kReference, HandlerKind::kReduced, HandlerKind::kSetbiz}) {
    Start("k");
    EXPECT_EQ(HandleRunError(kind, 61), RunErrorAction::kRetry);
    EXPECT_EQ(Centred(9, "You Have run out of Space on HARD DRIVE"),
              "You Have run out of Space on HARD DRIVE");
    EXPECT_EQ(Centred(12, "If succesfull power down & Make Some Space"),
              "If succesfull power down & Make Some Space");
    EXPECT_EQ(Attr(8, 17), platform::MakeAttribute(15, 4));
    // The bottom border runs from column 17 to column 63: two corners and 45 line characters.
    EXPECT_EQ(Row(13).substr(16, 47), "\xC0" + std::string(45, '\xC4') + "\xD9");
    Start("k");
    EXPECT_EQ(HandleRunError(kind, 72), RunErrorAction::kRetry);
    EXPECT_EQ(Centred(9, "Can't Find Hard or Floppy Drive or Disk Error"),
              "Can't Find Hard or Floppy Drive or Disk Error");
  }
  // No key in the script: the key wait is where the program stops.
  Start("");
  EXPECT_EQ(EndStatus(HandlerKind::kReference, 71), 3);
}

TEST_F(RunErrorHandlerTest, BusyShowsTheBoxPausesAndRetriesWithoutAKey) {
  Start("");  // a key wait would end the program
  platform::testing::TestEnv env;
  // The backoff is shared by the whole process, so an earlier test could have left it at a longer
  // step.
  platform::TheBusyBackoff().Reset();
  EXPECT_EQ(HandleRunError(HandlerKind::kReference, 70), RunErrorAction::kRetry);
  ASSERT_EQ(env.clock().pauses.size(), 1u);
  // The first step is 1000 microseconds, and a quarter either way gives 750 to 1250.
  EXPECT_GE(env.clock().pauses[0], 750us);
  EXPECT_LE(env.clock().pauses[0], 1250us);
  EXPECT_EQ(Row(21).substr(33, 14), "Data File Busy");  // column 34
  EXPECT_EQ(Centred(22, "Please Wait"), "Please Wait");
  EXPECT_EQ(Row(20).substr(31, 18), "\xDA" + std::string(16, '\xC4') + "\xBF");
  EXPECT_EQ(Attr(21, 33), platform::MakeAttribute(4, 15));
  EXPECT_EQ(Con().attribute(), platform::MakeAttribute(4, 15));  // left current
}

// Each pause lies within a quarter of its step: 1 ms doubling to 50 ms.
void ExpectBackoff(const std::vector<std::chrono::microseconds>& pauses, size_t first,
                   size_t count) {
  // Returns from this helper before the loop can index past the end of the list.
  ASSERT_GE(pauses.size(), first + count);
  std::chrono::microseconds step = 1000us;
  for (size_t i = first; i < first + count; ++i) {
    SCOPED_TRACE(testing::Message() << "pause " << i);
    EXPECT_GE(pauses[i], step - step / 4);
    EXPECT_LE(pauses[i], step + step / 4);
    // The steps run 1, 2, 4, 8, 16, 32; the next doubling, 64, is cut to 50, and so is each one
    // after it.
    step = std::min(step * 2, std::chrono::microseconds(50000));
  }
}

// Follows one list of pauses through four waits. The list is never cleared, so its size grows 15,
// 18, 26, 27, and each check names the position where its own wait begins.
TEST_F(RunErrorHandlerTest, BusyWaitDoublesToItsLongestPauseAndStartsAgainAfterASuccess) {
  platform::testing::TestEnv env;
  // Failing opens reach the busy box and its pause through the installed handler, so it must be in
  // place before the first of them.
  InstallHandleRunError(HandlerKind::kReference);
  platform::TheBusyBackoff().Reset();
  const auto& pauses = env.clock().pauses;

  // A single open held for 15 tries: 1, 2, 4, ... 32, then 50 ms for as long as it takes.
  env.files().FailOpens("a.dat", platform::kErrBusy, 15);
  // The first 15 tries are answered with a retry and one pause each; the sixteenth opens the file.
  auto a = platform::SharedFile::Open("a.dat", platform::Access::kRead, platform::Deny::kNone,
                                      platform::Disposition::kOpenOrCreate);
  EXPECT_TRUE(a.is_open());
  ASSERT_EQ(pauses.size(), 15u);
  ExpectBackoff(pauses, 0, 15);
  EXPECT_EQ(Row(21).substr(33, 14), "Data File Busy");

  // The open went through: the next wait starts from 1 ms again.
  env.files().FailOpens("a.dat", platform::kErrBusy, 3);
  platform::SharedFile::Open("a.dat", platform::Access::kRead, platform::Deny::kNone);
  ASSERT_EQ(pauses.size(), 18u);
  ExpectBackoff(pauses, 15, 3);

  // A group whose second file is held: the first file's opens on each round are not a
  // success of the group, so the pauses keep doubling; the group's open is, so the wait
  // after it starts from 1 ms.
  env.files().FailOpens("b.dat", platform::kErrBusy, 8);
  // Eight failures give 1, 2, 4, 8, 16, 32, 50 and 50 ms. If opening a.dat on each round counted
  // as a success, the pauses would stay near 1 ms and the second would already fall below its
  // range.
  auto group = platform::OpenGroup(
      {{"a.dat", platform::Access::kRead, platform::Deny::kWrite},
       {"b.dat", platform::Access::kRead, platform::Deny::kWrite, platform::Disposition::kOpenOrCreate}});
  EXPECT_TRUE(group[1].is_open());
  group.Release();
  ASSERT_EQ(pauses.size(), 26u);
  ExpectBackoff(pauses, 18, 8);
  // One failure is enough here: its pause must be near 1 ms, where a wait carried on from the
  // group would be near 50.
  env.files().FailOpens("b.dat", platform::kErrBusy, 1);
  platform::SharedFile::Open("b.dat", platform::Access::kRead, platform::Deny::kNone);
  ASSERT_EQ(pauses.size(), 27u);
  ExpectBackoff(pauses, 26, 1);
}

// Takes the first and the tenth pause of 20 separate waits and asks that each set holds more than
// five different values.
TEST(BusyBackoff, PausesVaryFromOneWaitToAnother) {
  platform::BusyBackoff backoff(12345);
  std::set<int64_t> firsts, longest;
  for (int i = 0; i < 20; ++i) {
    backoff.Reset();
    firsts.insert(backoff.NextPause().count());
    for (int k = 0; k < 8; ++k) backoff.NextPause();
    // The tenth pause. The step has been at 50 ms since the seventh, so a quarter either way gives
    // the bounds 37500 and 62500 below.
    longest.insert(backoff.NextPause().count());
  }
  EXPECT_GT(firsts.size(), 5u);
  EXPECT_GT(longest.size(), 5u);
  EXPECT_LE(*longest.rbegin(), 62500);
  EXPECT_GE(*longest.begin(), 37500);
}

TEST_F(RunErrorHandlerTest, Kemo1DrawsInItsSchemeColours) {
  for (int scheme : {1, 2}) {
    // One key serves both calls: the busy box takes none, and the disk box waits for it.
    Start("k");
    TheSession().launch.scheme = static_cast<int16_t>(scheme);
    HandleRunError(HandlerKind::kKemo1, 70);
    // Row 21, column 33 is just inside the busy box's left border, and row 9, column 20 below is
    // inside the disk box, so both read the colours of the box itself.
    EXPECT_EQ(Attr(21, 33),
              scheme == 2 ? platform::MakeAttribute(4, 15) : platform::MakeAttribute(0, 15));
    HandleRunError(HandlerKind::kKemo1, 61);
    EXPECT_EQ(Attr(9, 20),
              scheme == 2 ? platform::MakeAttribute(15, 4) : platform::MakeAttribute(15, 0));
  }
}

TEST_F(RunErrorHandlerTest, FailedDirectoryProbeSkipsWithNoBox) {
  // `probe` says whether this kind and number together count as a failed probe. The session flag
  // is on for every row, so the false rows show that the flag alone does not make an error
  // skippable.
  const struct {
    HandlerKind kind;
    int error;
    bool probe;
  } cases[] = {
      {HandlerKind::kSetbiz, 53, true},     {HandlerKind::kSetbiz, 64, true},
      {HandlerKind::kSetbiz, 76, true},     {HandlerKind::kKemo1, 76, true},
      {HandlerKind::kKemo1, 53, false},     {HandlerKind::kKemo1, 64, false},
      {HandlerKind::kReference, 53, false}, {HandlerKind::kReduced, 76, false},
  };
  for (const auto& c : cases) {
    Start("");
    const std::string blank = Con().ScreenText();
    // Neither the 0 the handler writes nor a fresh answer from a probe, so an untouched field can
    // be told from one that was set.
    TheSession().directory_found = -1;
    TheSession().probing_directory = true;
    if (c.probe) {
      EXPECT_EQ(HandleRunError(c.kind, c.error), RunErrorAction::kSkip) << c.error;
      EXPECT_EQ(TheSession().directory_found, 0);
      // The same text as before the call, so no box was drawn; an empty script also means that
      // nothing waited for a key.
      EXPECT_EQ(Con().ScreenText(), blank);
    } else {
      EXPECT_EQ(EndStatus(c.kind, c.error), kExitUnforeseen) << c.error;
      EXPECT_EQ(TheSession().unforeseen_error, c.error);
      EXPECT_EQ(TheSession().directory_found, -1);
    }
  }
  // Outside a probe a file that is not found is unforeseen in the set-up programs too.
  for (HandlerKind kind : {HandlerKind::kSetbiz, HandlerKind::kKemo1}) {
    Start("");
    TheSession().probing_directory = false;
    TheSession().directory_found = -1;
    // Both kinds skip 76 during a probe, so the flag being off is the only thing that changes the
    // outcome.
    EXPECT_EQ(EndStatus(kind, 76), kExitUnforeseen);
    EXPECT_EQ(TheSession().directory_found, -1);
  }
}

TEST_F(RunErrorHandlerTest, UnforeseenErrorScreen) {
  Start("<Ahead>x</Ahead>k");
  // Ending the program takes no key, so the script's keys are still there for the screen drawn
  // below.
  EXPECT_EQ(EndStatus(HandlerKind::kReference, 63), kExitUnforeseen);
  EXPECT_EQ(TheSession().unforeseen_error, 63);
  // A colour other than plain is made current first, so the check of cell (1, 1) proves that the
  // screen sets its own colours before clearing.
  Con().SetColour(15, 4);
  ShowUnforeseenErrorScreen(63);
  EXPECT_EQ(Centred(10, "A Problem has occurred that has not been foreseen"),
            "A Problem has occurred that has not been foreseen");
  EXPECT_EQ(Centred(12, "The program will now Exit to Menu"), "The program will now Exit to Menu");
  EXPECT_EQ(Centred(14, kContactLine1), kContactLine1);
  EXPECT_EQ(Centred(15, kContactLine2), kContactLine2);
  EXPECT_EQ(Centred(17, "We Would be very interested to discover why."),
            "We Would be very interested to discover why.");
  EXPECT_EQ(Centred(18, kContactLine3), kContactLine3);
  EXPECT_EQ(Row(22).substr(15, 44), "Report This Number when Contacting  Us:-  63");
  EXPECT_EQ(Row(9).substr(13, 53), "\xDA" + std::string(51, '\xC4') + "\xBF");
  EXPECT_EQ(Row(23).substr(13, 53), "\xC0" + std::string(51, '\xC4') + "\xD9");
  EXPECT_EQ(Attr(1, 1), platform::MakeAttribute(7, 0));  // cleared in 7 on 0
  EXPECT_FALSE(Con().PollKey().has_value());             // the typed-ahead key dropped
}

// A file beyond its bound, raised naming it: every handler ends the program, and the
// damaged-file box names the file as the suite names it, where the settings files' box
// stands.
TEST_F(RunErrorHandlerTest, DamagedFileIsNamedInTheDamagedFileBox) {
  for (HandlerKind kind : {HandlerKind::kReference, HandlerKind::kReduced, HandlerKind::kKemo1,
                           HandlerKind::kSetbiz}) {
    Start("k");
    // RaiseOpenError reports through the installed handler, unlike the tests that call
    // HandleRunError directly, so this also covers the path travelling from the open to the
    // session.
    platform::InstallRunErrorHandler([kind](int error) { return HandleRunError(kind, error); });
    try {
      platform::RaiseOpenError(records::kErrFileDamaged, "/data/Co1/customer.sin");
      ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramEnd& end) {
      EXPECT_EQ(end.status, kExitUnforeseen);
    }
    EXPECT_EQ(TheSession().unforeseen_error, records::kErrFileDamaged);
    EXPECT_EQ(TheSession().unforeseen_path, "/data/Co1/customer.sin");
  }
  // Uses the k from the last round's script, which the handler left unread.
  ShowFileProblemScreen(records::kErrFileDamaged, "/data/Co1/customer.sin");
  // The damaged-file branch keeps the letters as they are, while the missing-file branch shows the
  // name passed through UpperCase.
  EXPECT_EQ(Centred(10, "File Damaged:- customer.sin"), "File Damaged:- customer.sin");
  EXPECT_EQ(Centred(13, "Please Press Any Key to Return To Dos!"),
            "Please Press Any Key to Return To Dos!");
  EXPECT_EQ(Row(9).substr(8, 64), "\xDA" + std::string(62, '\xC4') + "\xBF");
  EXPECT_EQ(Attr(10, 10), platform::MakeAttribute(15, 4));
}

}  // namespace
}  // namespace frame
