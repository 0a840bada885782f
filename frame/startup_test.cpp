#include "frame/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "frame/program_rules.h"
#include "frame/run_error_handler.h"
#include "platform/console_headless.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace frame {
namespace {

// A launch line of `length` characters: user 0007, the scheme digit, company 1, the
// date, suffix 001, then a tail of X.
std::string Line(size_t length, char scheme = '2') {
  std::string line = std::string("0007") + scheme + "112 MAR 2024001";
  line.resize(length, 'X');
  return line;
}
// A set-up launch line: user 0007, mode 5, the scheme digit at 6, pass-through P,
// company 1, the date, suffix 001.
std::string SetupLine(size_t length, char scheme = '2') {
  std::string line = std::string("00075") + scheme + "P112 MAR 2024001";
  line.resize(length, 'X');
  return line;
}

// The accepted lengths of every program, as the launcher and the pickers send them.
const std::map<std::string, std::set<size_t>> kAccepted = {
    {"dockets", {20, 30}},  {"credits", {20}},     {"payment", {20, 31}}, {"reprint", {20, 30}},
    {"sitenr", {20, 41}},   {"setbiz", {22}},      {"kemo1", {22}},       {"chitvw", {20, 30}},
    {"backvw", {20, 30}},   {"chrgvw", {20, 30}},  {"bondvw", {20, 30}},  {"cashvw", {20, 30}},
    {"debtvw", {20, 21}},   {"enquiry", {20, 21}}, {"gearuse", {20, 30}}, {"shelfchk", {20, 30}},
    {"supplyvw", {20, 30}},
};

TEST(LaunchLineTest, EveryProgramAcceptsExactlyItsLengths) {
  ASSERT_EQ(AllProgramRules().size(), kAccepted.size());
  for (const ProgramRules& rules : AllProgramRules()) {
    const auto want = kAccepted.find(std::string(rules.name));
    ASSERT_NE(want, kAccepted.end()) << rules.name;
    for (size_t length = 0; length <= 45; ++length) {
      const std::string line = rules.setup_launch_line ? SetupLine(length) : Line(length);
      LaunchLine parsed;
      const LaunchCheck check = ParseLaunchLine(rules, line, &parsed);
      if (want->second.count(length)) {
        EXPECT_EQ(check, LaunchCheck::kAccepted) << rules.name << " " << length;
      } else {
        EXPECT_EQ(check, LaunchCheck::kBadLength) << rules.name << " " << length;
      }
    }
  }
}

TEST(LaunchLineTest, ThirtyCharactersAreRefusedByExactlyTheseSeven) {
  std::set<std::string> refused;
  for (const ProgramRules& rules : AllProgramRules()) {
    LaunchLine parsed;
    if (ParseLaunchLine(rules, Line(30), &parsed) != LaunchCheck::kAccepted) {
      refused.insert(std::string(rules.name));
    }
  }
  EXPECT_EQ(refused, (std::set<std::string>{"credits", "debtvw", "payment", "sitenr", "enquiry",
                                            "setbiz", "kemo1"}));
}

TEST(LaunchLineTest, OnlySchemeOneOrTwoIsAccepted) {
  for (const ProgramRules& rules : AllProgramRules()) {
    const size_t length = rules.setup_launch_line ? 22 : 20;
    for (char scheme : {'0', '1', '2', '3', '9', 'A', ' '}) {
      const std::string line =
          rules.setup_launch_line ? SetupLine(length, scheme) : Line(length, scheme);
      LaunchLine parsed;
      const LaunchCheck want =
          scheme == '1' || scheme == '2' ? LaunchCheck::kAccepted : LaunchCheck::kBadScheme;
      EXPECT_EQ(ParseLaunchLine(rules, line, &parsed), want) << rules.name << " '" << scheme << "'";
    }
  }
  // The set-up line's scheme is at position 6: a 3 at position 5 is its mode.
  LaunchLine parsed;
  EXPECT_EQ(ParseLaunchLine(kSetbizRules,
                            "00073"
                            "1P112 MAR 2024001",
                            &parsed),
            LaunchCheck::kAccepted);
  EXPECT_EQ(parsed.setup_mode, "3");
  EXPECT_EQ(ParseLaunchLine(kSetbizRules,
                            "00071"
                            "3P112 MAR 2024001",
                            &parsed),
            LaunchCheck::kBadScheme);
}

TEST(LaunchLineTest, FieldsByPosition) {
  LaunchLine l;
  ASSERT_EQ(ParseLaunchLine(kSitenrRules, "0012231 JAN 1999A0B21CUST001   JOB7      ", &l),
            LaunchCheck::kAccepted);
  EXPECT_EQ(l.user_no, 12);
  EXPECT_EQ(l.scheme, 2);
  EXPECT_EQ(l.menu_con_record, "3");
  EXPECT_EQ(l.date_text, "1 JAN 1999A");
  EXPECT_EQ(l.terminal_suffix, "0B2");
  EXPECT_EQ(l.tail, "1CUST001   JOB7      ");

  ASSERT_EQ(ParseLaunchLine(kDocketsRules, Line(20), &l), LaunchCheck::kAccepted);
  EXPECT_EQ(l.tail, "");  // a shorter accepted line leaves the tail empty

  ASSERT_EQ(ParseLaunchLine(kKemo1Rules, "12346178 FEB 2001 X9Z", &l), LaunchCheck::kBadLength);
  ASSERT_EQ(ParseLaunchLine(kKemo1Rules, "123461788 FEB 2001 X9Z", &l), LaunchCheck::kAccepted);
  EXPECT_EQ(l.user_no, 1234);
  EXPECT_EQ(l.setup_mode, "6");
  EXPECT_EQ(l.scheme, 1);
  EXPECT_EQ(l.pass_through_char, "7");
  EXPECT_EQ(l.menu_con_record, "8");
  EXPECT_EQ(l.date_text, "8 FEB 2001 ");
  EXPECT_EQ(l.terminal_suffix, "X9Z");
}

TEST(LaunchLineTest, UserNumberIsTheNumericValueOfItsFourCharacters) {
  const struct {
    const char* user;
    int16_t value;
    const char* text;
  } cases[] = {{"0007", 7, "0007"},  {"1234", 1234, "1234"}, {"12AB", 12, "0012"},
               {"ABCD", 0, "0000"},  {"1.50", 2, "0002"},    {"2.50", 2, "0002"},
               {"-012", -12, "-012"}};
  for (const auto& c : cases) {
    LaunchLine l;
    ASSERT_EQ(ParseLaunchLine(kDocketsRules, std::string(c.user) + "2112 MAR 2024001", &l),
              LaunchCheck::kAccepted)
        << c.user;
    EXPECT_EQ(l.user_no, c.value) << c.user;
    EXPECT_EQ(UserNoText(l.user_no), c.text) << c.user;
  }
}

TEST(LaunchLineTest, CommandTailIsNormalisedBeforeItIsMeasured) {
  char prog[] = "dockets";
  char a1[] = "0007";
  char a2[] = "21";
  char a3[] = "12";
  char a4[] = "mar";
  char a5[] = "2024abc";
  char* argv[] = {prog, a1, a2, a3, a4, a5};
  // The launcher's blanks between words come back as single blanks.
  EXPECT_EQ(CommandTail(6, argv), "0007 21 12 mar 2024abc");

  EXPECT_EQ(NormaliseLaunchLine("   00072112 mar 2024abc  "), "00072112 MAR 2024ABC  ");
  EXPECT_EQ(NormaliseLaunchLine(""), "");

  // Leading blanks do not count towards the length.
  LaunchLine l;
  EXPECT_EQ(ParseLaunchLine(kCreditsRules, NormaliseLaunchLine("  00072112 mar 2024abc"), &l),
            LaunchCheck::kAccepted);
  EXPECT_EQ(l.date_text, "12 MAR 2024");
  EXPECT_EQ(l.terminal_suffix, "ABC");
  // Trailing blanks do.
  EXPECT_EQ(ParseLaunchLine(kCreditsRules, NormaliseLaunchLine("00072112 mar 2024abc "), &l),
            LaunchCheck::kBadLength);
}

TEST(LaunchLineTest, TerminalSuffixMustBeThreeLettersOrDigits) {
  for (const char* suffix : {"001", "A1Z", "ZZZ"}) {
    LaunchLine l;
    EXPECT_EQ(ParseLaunchLine(kDocketsRules, std::string("0007211 JAN 2024 ") + suffix, &l),
              LaunchCheck::kAccepted)
        << suffix;
  }
  for (const char* suffix : {"0/1", "..1", "0 1", "00*",
                             "\x82"
                             "01"}) {
    LaunchLine l;
    EXPECT_EQ(ParseLaunchLine(kDocketsRules, std::string("0007211 JAN 2024 ") + suffix, &l),
              LaunchCheck::kBadSuffix)
        << suffix;
  }
}

}  // namespace
}  // namespace frame

// ---- the data directory from "menu.con", read from a real terminal directory ----

namespace frame {
namespace {

class ReadDataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(root_.File("data").c_str(), 0755), 0);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(root_.path());
    platform::SetConsoleForTest(platform::MakeScriptConsole(""));  // any key wait ends
    TheSession() = Session{};
    InstallHandleRunError(HandlerKind::kReference);
  }
  void TearDown() override { std::filesystem::current_path(old_dir_); }
  void WriteMenuCon(const std::string& bytes) {
    std::ofstream(root_.File("menu.con"), std::ios::binary) << bytes;
  }
  static std::string Record(std::string_view dir) {
    std::string r = "Demo Hire";
    r.resize(30, ' ');
    r += dir;
    r.resize(90, ' ');
    r.resize(98, '\0');
    return r;
  }
  platform::testing::TempDir root_;
  std::filesystem::path old_dir_;
};

TEST_F(ReadDataDirectoryTest, TrailingBlanksGoAndBackslashesReadAsSlashes) {
  // Company 3 fills the 60-character field to its last character.
  const std::string full = "data/" + std::string(54, 'x') + "/";
  ASSERT_EQ(full.size(), 60u);
  ASSERT_EQ(::mkdir(root_.File(full).c_str(), 0755), 0);
  WriteMenuCon(Record("/nowhere/") + Record("data\\") + Record(full));
  EXPECT_EQ(ReadDataDirectory("2"), "data/");
  EXPECT_EQ(ReadDataDirectory("3"), full);
}

// A DOS path names the data directory from the drive root, as each terminal of a shop
// reaches the drive (whatever the case of its names, and no higher than the root); a
// path of this machine is taken as it is.
TEST_F(ReadDataDirectoryTest, DosPathsAreReadFromTheDriveRootAndAPathOfThisMachineAsItIs) {
  ::setenv("TOKA_DRIVE_ROOT", root_.path().c_str(), 1);
  WriteMenuCon(Record("C:\\DATA\\") + Record("\\data\\") + Record("c:\\..\\..\\Data\\") +
               Record(root_.File("data") + "/"));
  for (const char* company : {"1", "2", "3", "4"}) {
    EXPECT_EQ(DirectoryPrefix(ReadDataDirectory(company)), root_.File("data") + "/") << company;
  }
  ::unsetenv("TOKA_DRIVE_ROOT");
}

// A clock whose first pause lets the holding process go and waits until it has ended: the
// test goes on by what the program does, not by how long anything takes.
class LetGoClock final : public platform::Clock {
 public:
  LetGoClock(int let_go, pid_t holder) : let_go_(let_go), holder_(holder) {}
  platform::DateTime Now() override { return {2024, 3, 12, 10, 30, 0}; }
  void Pause(std::chrono::microseconds) override { Paused(); }
  void PauseUntilLetGo(std::chrono::microseconds, const std::string&, const std::string&) override {
    Paused();
  }
  int pauses = 0;

 private:
  void Paused() {
    if (pauses++ > 0) return;
    (void)!::write(let_go_, "x", 1);
    int status = 0;
    ::waitpid(holder_, &status, 0);
  }
  int let_go_;
  pid_t holder_;
};

// Another terminal (a second process) rewrites "menu.con": this one shows the busy box,
// waits without a key, and goes on by itself once the file is free.
TEST_F(ReadDataDirectoryTest, BusyMenuConWaitsBehindTheBoxUntilReleased) {
  WriteMenuCon(Record("data/"));
  int ready[2];
  int let_go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(let_go), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    auto files = platform::MakePosixFileSystem();
    std::unique_ptr<platform::File> file;
    const int error = files->Open("menu.con", platform::Access::kWrite, platform::Deny::kNone,
                                  platform::Disposition::kOpenExisting, &file);
    const char byte = error == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    char go = 0;
    (void)!::read(let_go[0], &go, 1);  // held until the reader has paused behind the box
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  LetGoClock clock(let_go[1], holder);
  platform::SetClockForTest(&clock);
  EXPECT_EQ(ReadDataDirectory("1"), "data/");
  platform::SetClockForTest(nullptr);
  EXPECT_GE(clock.pauses, 1);  // it waited for the holder before it read
  for (int fd : {ready[0], ready[1], let_go[0], let_go[1]}) ::close(fd);

  const platform::Console& con = Con();
  EXPECT_EQ(con.RowBytes(21).substr(33, 14), "Data File Busy");
  EXPECT_EQ(con.RowBytes(22).substr(35, 11), "Please Wait");  // column 36
  EXPECT_EQ(con.At(21, 34).attr, platform::MakeAttribute(4, 15));
  EXPECT_EQ(con.At(20, 32).attr, platform::MakeAttribute(4, 15));
  EXPECT_EQ(con.RowBytes(23).substr(31, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
}

}  // namespace
}  // namespace frame
