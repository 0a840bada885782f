/*
 * Pins the launch lines character by character, since the programs started with them read fields
 * by position. The date text, the part handed back, the terminal suffix and the company record are
 * checked through tables of good and bad values. The last test covers where a pick list opens,
 * using entries held in memory. No test here needs a file or a running program.
 */
#include "outside/kit/launch_lines.h"

#include <gtest/gtest.h>

#include "frame/edit_field.h"
#include "frame/startup.h"
#include "outside/kit/pick_list.h"

namespace outside {
namespace {

TEST(LaunchLines, PlainLineHasTwentyPositions) {
  const std::string line = BuildLaunchLine(7, "1", DateText({2026, 12, 17, 9, 5, 0}), "001");
  EXPECT_EQ(line,
            "0007"
            "2"
            "1"
            "17-Dec-2026"
            "001");
  EXPECT_EQ(line.size(), 20u);
  // A four-digit user number fills its field without leading zeros, and a suffix may hold letters.
  EXPECT_EQ(BuildLaunchLine(1234, "9", "01-Jan-2025", "A7B"),
            "1234"
            "2"
            "9"
            "01-Jan-2025"
            "A7B");
}

// The mode "5" and the "0" stand on either side of the scheme, which moves the company from
// position 6 to position 8.
TEST(LaunchLines, SetupLineHasItsOwnTwentyTwoPositions) {
  const std::string line = BuildSetupLaunchLine(12, '5', "3", "02-Feb-2027", "002");
  // user, mode, scheme, pass-through, company, date, suffix
  EXPECT_EQ(line,
            "0012"
            "5"
            "2"
            "0"
            "3"
            "02-Feb-2027"
            "002");
  EXPECT_EQ(line.size(), 22u);
}

TEST(LaunchLines, DateTextIsElevenCharacters) {
  EXPECT_EQ(DateText({2024, 3, 9, 0, 0, 0}), "09-Mar-2024");
  EXPECT_EQ(DateText({1999, 12, 31, 23, 59, 0}), "31-Dec-1999");
}

TEST(LaunchLines, PartHandedBackByThePartSearch) {
  struct Case {
    std::string answer;
    std::optional<std::string> code;
  } cases[] = {
      {"1LADEXT4   ", "LADEXT4   "},
      {"1LADEXT4", "LADEXT4   "},      // padded to 10
      {"1ABCDEFGHIJK", "ABCDEFGHIJ"},  // never more than 10
      {"", std::nullopt},              // nothing picked
      {"1", std::nullopt},
      {"1          ", std::nullopt},  // a blank code
      {"2LADEXT4", std::nullopt},     // not an answer for the launcher
  };
  for (const Case& c : cases) EXPECT_EQ(PartForDocket(c.answer), c.code) << c.answer;
}

TEST(LaunchLines, TerminalSuffixAndCompany) {
  // The launcher upper-cases its suffix first, as the programs do with the launch line.
  EXPECT_TRUE(frame::ValidTerminalSuffix("001"));
  EXPECT_TRUE(frame::ValidTerminalSuffix(frame::UpperCase("T2a")));
  // Wrong lengths first, then three characters of which one is a slash, a dot or a blank.
  for (const char* bad : {"", "01", "0001", "0/1", "0.1", "0 1"}) {
    EXPECT_FALSE(frame::ValidTerminalSuffix(bad)) << bad;
  }
  EXPECT_TRUE(ValidCompanyRecord("1"));
  EXPECT_TRUE(ValidCompanyRecord("9"));
  for (const char* bad : {"", "0", "10", "A"}) EXPECT_FALSE(ValidCompanyRecord(bad)) << bad;
}

// A program added to or taken from the table must change this number too.
TEST(LaunchLines, SeventeenProgramsOnTheMenu) { EXPECT_EQ(SuitePrograms().size(), 17u); }

TEST(PickList, OpensAtTheFirstCodeNotBelowTheTypedText) {
  const std::vector<PickEntry> entries = {
      {"SAW       ", ""}, {"STARTER   ", ""}, {"STEEL     ", ""}, {"TAMPER    ", ""}};
  // Trailing blanks in the typed text do not count. "STARTERS" sorts after "STARTER" and before
  // "STEEL", so the list opens at 2; "ZZ" is above every code and opens at the last entry, 3.
  struct Case {
    std::string typed;
    size_t at;
  } cases[] = {{"", 0},         {"          ", 0}, {"STA", 1}, {"STA       ", 1}, {"STARTER", 1},
               {"STARTERS", 2}, {"A", 0},          {"ZZ", 3},  {"TAMPER    ", 3}};
  for (const Case& c : cases) EXPECT_EQ(PlaceList(entries, c.typed), c.at) << c.typed;
  // An empty list still gives 0, which is then not the index of an entry.
  EXPECT_EQ(PlaceList({}, "X"), 0u);
}

}  // namespace
}  // namespace outside
