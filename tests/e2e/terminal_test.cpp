// The programs in a real 80x25 terminal, as a new user would try them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"

namespace e2e {
namespace {

TEST(TerminalTest, RefusalScreenAndEndAfterAKey) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  for (const char* program : {"credits", "debtvw"}) {
    SCOPED_TRACE(program);
    Terminal term;
    TmuxSession tmux(term.dir(), program, Launch("", "0007", '3'));
    ASSERT_TRUE(tmux.WaitFor("Please Press Any Key")) << tmux.Row(11);
    const std::string launcher = std::string(program) == "debtvw" ? "KEMO" : "MENU";
    EXPECT_EQ(tmux.Row(10).substr(15, 37), "This Will only run under the " + launcher + ".EXE");
    EXPECT_EQ(tmux.Row(11).substr(15, 38), "Please Press Any Key to Return To Dos!");
    EXPECT_EQ(tmux.Row(10).substr(0, 15), std::string(15, ' '));
    EXPECT_TRUE(tmux.Press("x", "EXIT=2")) << tmux.Screen();
  }
}

TEST(TerminalTest, BusyBoxWhileAnotherTerminalRewritesMenuCon) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  // A UTF-8 terminal shows the frame as box-drawing characters; elsewhere it goes out
  // as the terminal's own line-drawing set, which tmux reads back as its letters.
  const struct {
    const char* locale;
    const char* top;
    const char* side;
  } cases[] = {
      {"C.UTF-8", "\u250c\u2500\u2500", "\u2502"},
      {"C", "lqq", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Terminal term;
    auto held =
        term.Hold(term.Path("menu.con"), platform::Access::kReadWrite, platform::Deny::kWrite);
    TmuxSession tmux(term.dir(), "chitvw", Launch(), c.locale);
    ASSERT_TRUE(tmux.WaitFor("Data File Busy")) << tmux.Row(21);
    // The box (20, 32, 23, 49): its frame from column 32, the text centred at 34.
    EXPECT_EQ(tmux.Row(20).find(c.top), 31u) << tmux.Row(20);
    EXPECT_EQ(tmux.Row(21).find(std::string(c.side) + " Data File Busy " + c.side), 31u)
        << tmux.Row(21);
    EXPECT_TRUE(tmux.Row(22).find("Please Wait") != std::string::npos);
    held.reset();
    ASSERT_TRUE(tmux.WaitFor("1.Single Docket Number")) << tmux.Screen();
    EXPECT_TRUE(tmux.Press("Escape", "EXIT=0")) << tmux.Screen();
  }
}

// A window of 80x24 shows the screen's first 23 rows and, on its last row, a notice that
// the screens need 80x25; back at 80x25 the whole screen shows again.
TEST(TerminalTest, SmallWindowShowsANoticeOnItsLastRow) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Terminal term;
  TmuxSession tmux(term.dir(), "chitvw", Launch());
  ASSERT_TRUE(tmux.WaitFor("1.Single Docket Number"));
  const std::string top = tmux.Row(1);
  tmux.Resize(80, 24);
  ASSERT_TRUE(tmux.WaitFor("the screens need 80x25")) << tmux.Row(24);
  EXPECT_EQ(tmux.Row(24).find("Window 80x24: the screens need 80x25"), 0u) << tmux.Row(24);
  EXPECT_EQ(tmux.Row(1), top);
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitUntilGone("the screens need")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), top);
  EXPECT_TRUE(tmux.Press("Escape", "EXIT=0")) << tmux.Screen();
}

// A TERM that curses does not know, or one that cannot place the cursor (a screen drawn
// on it would be one line), is named, with what to set, before anything is drawn; the
// run is refused rather than ended inside the terminal library.
TEST(TerminalTest, UnusableTermSaysWhichVariableAndWhatToSet) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* term;
    const char* says;
  } cases[] = {
      {"no-such-terminal-type", "\"no-such-terminal-type\" in the environment variable TERM"},
      {"dumb", "\"dumb\" in the environment variable TERM cannot move the cursor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    Terminal term;
    TmuxSession tmux(term.dir(), "chitvw", Launch(), "C.UTF-8", c.term);
    ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.Screen();
    const std::string all = tmux.Screen();
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    EXPECT_NE(all.find("TERM=xterm-256color"), std::string::npos) << all;
    EXPECT_EQ(all.find("Error opening terminal"), std::string::npos) << all;
    EXPECT_EQ(all.find("Docket"), std::string::npos) << all;  // nothing of the screens
    EXPECT_NE(all.find("EXIT=2"), std::string::npos) << all;
  }
}

// While a screen waits for the first key of a field, the cursor stands in that field, as
// it does once typing starts.
TEST(TerminalTest, CursorStandsInTheFieldWaitingForItsFirstKey) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Terminal term;
  TmuxSession tmux(term.dir(), "chitvw", Launch());
  ASSERT_TRUE(tmux.WaitFor("1.Single Docket Number"));
  // The single docket number: a field at (17, 36).
  ASSERT_TRUE(tmux.Press("Enter", "Press [ENTER] after")) << tmux.Screen();
  const TmuxSession::Cursor c = tmux.WaitForCursor(17, 36);
  EXPECT_EQ(c.row, 17);
  EXPECT_EQ(c.col, 36);
  EXPECT_TRUE(c.shown);
  // Esc leaves the field for the main menu, which drops keys typed ahead of it: the
  // second Esc waits for it.
  ASSERT_TRUE(tmux.Press("Escape", "To Select a single Delivery Docket")) << tmux.Screen();
  EXPECT_TRUE(tmux.Press("Escape", "EXIT=0")) << tmux.Screen();
}

}  // namespace
}  // namespace e2e
