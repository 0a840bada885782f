// The pickers and the launcher run whole, headless, over the demo company: what the
// pickers list and hand back in "cust8-1." + suffix, and what the launcher shows and
// starts.
#include <gtest/gtest.h>

#include <string>

#include "outside/tests/run_mkdemo.h"
#include "tests/e2e/harness.h"

namespace {

constexpr char kHandOff[] = "cust8-1.001";
constexpr char kEmptyLine[] = "\r\n";

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The demo company in the terminal's data directory; mkdemo writes "menu.con" anew.
    ASSERT_EQ(outside::test::RunMkdemo(term_.data_dir(), term_.dir()), 0);
  }

  // Runs a picker the way the suite does: the hand-off file holds an empty line first.
  e2e::RunResult Pick(const std::string& program, const std::string& tail,
                      const std::string& keys) {
    term_.WriteFile(kHandOff, kEmptyLine);
    return term_.Run(program, e2e::Launch(tail), keys);
  }

  e2e::Terminal term_;
};

TEST_F(PickerTest, ProductsOpensAtTheTypedCodeAndHandsBackTenCharacters) {
  // From dockets: " " + the typed code, 10 characters with its blanks.
  const e2e::RunResult r = Pick("products", " LAD       ", "<Snap><Down><Enter>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 1u);
  const e2e::Screen& first = r.snaps[0];
  EXPECT_EQ(first.Text(1, 32, 17), "Product Pick List") << first.ToString();
  EXPECT_EQ(first.Text(5, 2, 10), "LADEXT4   ") << first.ToString();
  EXPECT_EQ(first.Text(6, 2, 10), "LADEXT6   ");
  EXPECT_EQ(first.Attr(5, 2), e2e::Attribute(0, 3));  // the current line
  EXPECT_FALSE(first.Contains("SAWOLD"));             // a deleted product
  EXPECT_EQ(term_.ReadFile(kHandOff), "LADEXT6   \r\n");
}

TEST_F(PickerTest, ProductsFromAnEnquiryProgramAndTheListEnds) {
  // "3" + the typed code; a code after every product opens at the last one.
  e2e::RunResult r = Pick("products", "3ZZZ", "<Snap><Enter>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(r.snaps[0].Text(5, 2, 10), "TRIMMER   ") << r.snaps[0].ToString();
  EXPECT_TRUE(r.snaps[0].Contains("End of File"));
  EXPECT_EQ(term_.ReadFile(kHandOff), "TRIMMER   \r\n");

  // Nothing typed: the first product; Page Down moves a window on, Page Up back.
  r = Pick("products", "3", "<PgDn><PgDn><PgUp><Snap><Enter>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(term_.ReadFile(kHandOff).substr(0, 10), r.snaps[0].Text(5, 2, 10).substr(0, 10))
      << r.snaps[0].ToString();
}

TEST_F(PickerTest, EscLeavesTheEmptyLine) {
  for (const char* program : {"products", "customer", "users"}) {
    const e2e::RunResult r = Pick(program, "3", "<Esc>");
    EXPECT_EQ(r.status, 0) << program << r.stderr_text;
    EXPECT_EQ(term_.ReadFile(kHandOff), kEmptyLine) << program;
  }
}

TEST_F(PickerTest, CustomerListsTheCustomersInCodeOrder) {
  const e2e::RunResult r = Pick("customer", " FOR", "<Snap><Up><Up><Enter>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const e2e::Screen& s = r.snaps[0];
  EXPECT_EQ(s.Text(5, 2, 10), "FORBES    ") << s.ToString();
  EXPECT_EQ(s.Text(5, 14, 18), "FORBES EARTHMOVING");
  EXPECT_EQ(s.Text(6, 2, 10), "GREENWAY  ");
  EXPECT_FALSE(s.Contains("GONEBUST"));  // a deleted customer
  EXPECT_EQ(term_.ReadFile(kHandOff), "DUNNE     \r\n");

  // From the start: the code beginning with a digit sorts first.
  const e2e::RunResult all = Pick("customer", "3", "<Enter>");
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(term_.ReadFile(kHandOff), "1STCHOICE \r\n");
}

TEST_F(PickerTest, UsersHandsBackTheNumberTyped) {
  const e2e::RunResult r = Pick("users", "3", "x<BS>12<Enter>");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(term_.ReadFile(kHandOff), "0012\r\n");
}

TEST_F(PickerTest, PickerRefusesALineWithoutTheLauncher) {
  const e2e::RunResult r = term_.Run("customer", "0007321-DEC-2024001", "x");
  EXPECT_EQ(r.status, e2e::kStatusRefused);
  EXPECT_EQ(r.screen().Text(10, 16, 37), "This Will only run under the MENU.EXE");
}

TEST_F(PickerTest, LauncherShowsTheSeventeenPrograms) {
  // User 7; Esc leaves the programs for the user number, Esc there ends the launcher.
  const e2e::RunResult r = term_.Run("menu", "001", "7<Enter><Snap><Esc><Snap><Esc>");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 2u) << r.stderr_text;
  const e2e::Screen& menu = r.snaps[0];
  EXPECT_TRUE(menu.Contains("METRO EQUIPMENT HIRE")) << menu.ToString();
  EXPECT_TRUE(menu.Contains("User 0007"));
  const char* programs[] = {"dockets",  "credits",  "payment", "reprint", "chitvw",  "backvw",
                            "chrgvw",   "bondvw",   "cashvw",  "debtvw",  "enquiry", "gearuse",
                            "shelfchk", "supplyvw", "sitenr",  "setbiz",  "kemo1"};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(menu.Text(5 + i, 24, 9).substr(0, std::string(programs[i]).size()), programs[i])
        << menu.ToString();
  }
  // The date as every program shows it from its launch line: in capitals.
  EXPECT_EQ(menu.Text(1, 69, 11), "12-MAR-2024");
  EXPECT_TRUE(r.snaps[1].Contains("USER NUMBER")) << r.snaps[1].ToString();
  EXPECT_EQ(r.snaps[1].Text(1, 69, 11), "12-MAR-2024");
}

TEST_F(PickerTest, LauncherRefusesABadTerminalSuffix) {
  const e2e::RunResult r = term_.Run("menu", "0/1", "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderr_text.find("usage: menu"), std::string::npos);
}

TEST_F(PickerTest, LauncherEndsOnABadKeyScriptAsThePickersDo) {
  // A key script the headless console refuses ends the launcher with the programs'
  // status, not with an abort.
  const e2e::RunResult menu = term_.Run("menu", "001", "<Entr>");
  const e2e::RunResult picker = Pick("customer", "3", "<Entr>");
  EXPECT_GT(picker.status, 0);
  EXPECT_EQ(menu.status, picker.status) << menu.stderr_text;
}

}  // namespace
