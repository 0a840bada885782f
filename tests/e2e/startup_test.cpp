// The start-up every program makes: refusal without the launcher, the company's data
// directory from "menu.con", waiting behind a busy "menu.con", and the claims on the
// terminal that the programs and the launcher take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/run_error.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"

namespace e2e {
namespace {

struct Program {
  const char* name;
  bool setup;  // takes the 22-character set-up line
  bool kemo;   // names the other edition's launcher
};

const Program kPrograms[] = {
    {"dockets", false, false},  {"credits", false, false},  {"payment", false, false},
    {"reprint", false, false},  {"sitenr", false, false},   {"setbiz", true, false},
    {"kemo1", true, true},      {"chitvw", false, false},   {"backvw", false, false},
    {"chrgvw", false, false},   {"bondvw", false, false},   {"cashvw", false, false},
    {"debtvw", false, true},    {"enquiry", false, false},  {"gearuse", false, false},
    {"shelfchk", false, false}, {"supplyvw", false, false},
};

bool ShowsRefusal(const Screen& s) {
  return s.Text(10, 16, 28) == "This Will only run under the" &&
         s.Text(11, 16, 38) == "Please Press Any Key to Return To Dos!";
}

// Nothing but "menu.con" in the terminal, nothing in the data directory.
void ExpectNothingWritten(const Terminal& term) {
  EXPECT_EQ(term.ListFiles(), std::vector<std::string>{"menu.con"});
  EXPECT_TRUE(term.ListDataFiles().empty());
}

TEST(StartUpTest, EveryProgramRefusesSchemeThree) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Terminal term;
    const std::string line = p.setup ? SetupLaunch('5', "0007", '3') : Launch("", "0007", '3');
    const RunResult r = term.Run(p.name, line, "x");
    EXPECT_EQ(r.status, kStatusRefused) << r.stderr_text;
    const Screen& s = r.screen();
    EXPECT_EQ(s.Text(10, 16, 37), p.kemo ? "This Will only run under the KEMO.EXE"
                                         : "This Will only run under the MENU.EXE")
        << s.ToString();
    EXPECT_EQ(s.Text(11, 16, 38), "Please Press Any Key to Return To Dos!");
    EXPECT_EQ(s.Text(10, 1, 15), std::string(15, ' '));
    EXPECT_EQ(s.Attr(10, 16), Attribute(7, 0));
    EXPECT_EQ(s.Attr(25, 80), Attribute(7, 0));
    ExpectNothingWritten(term);
  }
}

TEST(StartUpTest, RefusalDropsKeysTypedBeforeIt) {
  Terminal term;
  // The only key was typed before the refusal was on the screen: the program is still
  // waiting for its key when the script runs out.
  const RunResult r = term.Run("credits", Launch("", "0007", '0'), "<Ahead>x</Ahead>");
  EXPECT_EQ(r.status, kStatusScriptEnded);
  EXPECT_TRUE(ShowsRefusal(r.screen()));
}

TEST(StartUpTest, ThirtyCharactersAreRefusedByExactlySeven) {
  std::set<std::string> refused;
  for (const Program& p : kPrograms) {
    Terminal term;
    const RunResult r = term.Run(p.name, Launch("PRODUCT123"), "x");
    ASSERT_FALSE(r.timed_out) << p.name;
    if (ShowsRefusal(r.screen())) {
      EXPECT_EQ(r.status, kStatusRefused) << p.name;
      refused.insert(p.name);
    }
  }
  EXPECT_EQ(refused, (std::set<std::string>{"credits", "debtvw", "payment", "sitenr", "enquiry",
                                            "setbiz", "kemo1"}));
}

TEST(StartUpTest, SchemeOneOrTwoStartsAndLettersAreUpperCased) {
  for (char scheme : {'0', '1', '2', '3', 'A'}) {
    Terminal term;
    const RunResult r = term.Run("gearuse", Launch("", "0007", scheme), "<Esc>");
    const bool accepted = scheme == '1' || scheme == '2';
    EXPECT_EQ(ShowsRefusal(r.screen()), !accepted) << scheme;
    EXPECT_EQ(r.status, accepted ? kStatusNormal : kStatusRefused) << scheme;
  }
  // Leading blanks are dropped before the length is measured; lower case is accepted.
  Terminal term;
  RunResult r = term.Run("credits", "   0007211 jan 2024 abc", "<Esc>");
  EXPECT_EQ(r.status, kStatusNormal) << r.screen().ToString();
  EXPECT_FALSE(ShowsRefusal(r.screen()));
  // A trailing blank counts.
  r = term.Run("credits", "0007211 jan 2024 abc ", "x");
  EXPECT_EQ(r.status, kStatusRefused);
}

TEST(StartUpTest, SuffixThatIsNotLettersOrDigitsIsRefused) {
  for (const char* suffix : {"../", "a b", "*.*"}) {
    Terminal term;
    const RunResult r =
        term.Run("chitvw", Launch("", "0007", '2', '1', "12 MAR 2024", suffix), "x");
    EXPECT_EQ(r.status, kStatusRefused) << suffix;
    EXPECT_TRUE(ShowsRefusal(r.screen())) << suffix;
    ExpectNothingWritten(term);
  }
}

// The data directory problems that stop a start, each on a box naming it.
TEST(StartUpTest, MenuConProblemsAreNamedAndNothingIsWritten) {
  const struct {
    const char* what;
    std::string menu_con;  // empty: no "menu.con"
    char company;
    const char* shown;
  } cases[] = {
      {"missing", "", '1', "MENU.CON was not found"},
      {"record past its end", MenuConRecord("One", "/tmp/"), '2', "Company 2 is not set up"},
      {"torn record", MenuConRecord("One", "/tmp/") + std::string(50, 'x'), '2',
       "Company 2 is not set up"},
      {"empty directory", MenuConRecord("One", ""), '1', "Company 1 has no data directory"},
      {"no such directory", MenuConRecord("One", "/no/such/dir/"), '1',
       "data directory of Company 1 was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal term;
    if (c.menu_con.empty()) {
      term.Remove("menu.con");
    } else {
      term.WriteFile("menu.con", c.menu_con);
    }
    const RunResult r = term.Run("cashvw", Launch("", "0007", '2', c.company), "x");
    EXPECT_EQ(r.status, kStatusRefused);
    EXPECT_TRUE(r.screen().Contains(c.shown)) << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_EQ(term.ListFiles(), c.menu_con.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{"menu.con"});
    EXPECT_TRUE(term.ListDataFiles().empty());
  }
}

TEST(StartUpTest, CompanyNumberThatIsNotADigitIsAnUnforeseenError) {
  for (char company : {'0', 'X'}) {
    Terminal term;
    const RunResult r = term.Run("supplyvw", Launch("", "0007", '2', company), "x");
    EXPECT_EQ(r.status, kStatusUnforeseen) << company;
    const Screen& s = r.screen();
    EXPECT_TRUE(s.Contains("A Problem has occurred that has not been foreseen")) << s.ToString();
    EXPECT_EQ(s.Text(22, 16, 44), "Report This Number when Contacting  Us:-  63");
  }
}

TEST(StartUpTest, DataDirectoryWithBackslashesAndASecondCompany) {
  Terminal term;
  // "..\data\" from the terminal's directory, written the DOS way, as company 2.
  term.WriteMenuCon({"/no/such/dir/", "..\\data\\"});
  const RunResult r = term.Run("backvw", Launch("", "0007", '2', '2'), "<Esc>");
  EXPECT_EQ(r.status, kStatusNormal) << r.screen().ToString();
  EXPECT_FALSE(r.screen().Contains("not found"));
}

TEST(StartUpTest, SetupProgramsDoNotReadMenuCon) {
  Terminal term;
  term.Remove("menu.con");
  const RunResult r = term.Run("kemo1", SetupLaunch('5'), "x");
  EXPECT_FALSE(r.screen().Contains("MENU.CON")) << r.screen().ToString();
  EXPECT_FALSE(ShowsRefusal(r.screen()));
}

TEST(StartUpTest, BusyMenuConIsWaitedForAndTheProgramGoesOnByItself) {
  Terminal term;
  auto held = term.Hold(term.Path("menu.con"), platform::Access::kWrite, platform::Deny::kNone);
  Process p = term.Start("debtvw", Launch(), "<Esc>");
  ASSERT_TRUE(WaitUntil(p, [&] { return p.WaitsFor(term.Path("menu.con")); }))
      << p.Wait().screen().ToString();
  held.reset();
  const RunResult r = p.Wait();
  // The one key went to the program's own main menu: the busy box waited for none.
  EXPECT_EQ(r.status, kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.screen().Contains("1.Full Account Receivable Listing")) << r.screen().ToString();
}

TEST(StartUpTest, ReadersOfMenuConDoNotWaitForOneAnother) {
  Terminal term;
  auto held = term.Hold(term.Path("menu.con"), platform::Access::kRead, platform::Deny::kWrite);
  RunOptions options;
  const RunResult r = term.Run("shelfchk", Launch(), "<Esc>", options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, kStatusNormal);
}

// The programs that keep work files of their own per terminal, and the file a running
// one holds to say so.
const char* const kTerminalClaimers[] = {"dockets", "credits", "payment", "reprint",  "sitenr",
                                         "chitvw",  "backvw",  "chrgvw",  "bondvw",   "cashvw",
                                         "debtvw",  "enquiry", "gearuse", "shelfchk", "supplyvw"};
std::string ClaimFileOf(std::string_view program) {
  return "t" + std::string(program.substr(0, 7)) + ".001";
}

// A second run of a program on a terminal suffix already in use by it, in the same
// directory, is refused with a box naming both, before it reads or writes anything
// of the terminal or the company; another terminal suffix starts beside it.
TEST(StartUpTest, ProgramAlreadyRunningOnTheTerminalRefusesASecondRun) {
  for (const char* program : kTerminalClaimers) {
    SCOPED_TRACE(program);
    Terminal term;
    term.WriteFile("invoi.001", "work of the first window");
    auto first = term.Hold(term.Path(ClaimFileOf(program)), platform::Access::kReadWrite,
                           platform::Deny::kReadWrite);
    RunOptions options;
    const RunResult r = term.Run(program, Launch(), "x", options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, kStatusRefused) << r.stderr_text;
    EXPECT_TRUE(r.screen().Contains("Terminal 001 is in use by " + std::string(program)))
        << r.screen().ToString();
    EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
    std::vector<std::string> files{"invoi.001", "menu.con", ClaimFileOf(program), "tmenu.001"};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(term.ListFiles(), files);
    EXPECT_EQ(term.ReadFile("invoi.001"), "work of the first window");
    EXPECT_TRUE(term.ListDataFiles().empty());
  }
}

namespace fs = std::filesystem;

const char kCustomers[] = "customer records, not a claim";

// What the refusal's box says of a claim that is no claim of this user's.
struct Says {
  std::string problem;
  std::string to_do;
};
Says Damaged(const std::string& claim) {
  return {"File Damaged:- " + claim, "Use Another Terminal Number Until It Is Removed"};
}

// Runs `program` ("menu": the launcher, on terminal 001) over a terminal where `claim`
// stands planted: the start stops at once on a box naming the claim, nothing is made
// or changed in either directory but the terminal's own claim (a program takes it
// before its own), and `stands` still stands at the claim's name, left for a person
// to look at.
void ExpectClaimRefused(const Terminal& term, const std::string& program,
                        const std::string& claim, fs::file_type stands,
                        RunOptions options = {}, const Says& says = {}) {
  const RunResult r = program == "menu" ? term.Run("menu", "001", "x", options)
                                        : term.Run(program, Launch(), "x", options);
  const Says shown = says.problem.empty() ? Damaged(claim) : says;
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, kStatusRefused) << r.stderr_text;
  EXPECT_TRUE(r.screen().Contains(shown.problem)) << r.screen().ToString();
  EXPECT_TRUE(r.screen().Contains(shown.to_do)) << r.screen().ToString();
  EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
  std::vector<std::string> files{"menu.con", claim, "tmenu.001"};
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  EXPECT_EQ(term.ListFiles(), files);
  EXPECT_EQ(term.ListDataFiles(), std::vector<std::string>{"customer.dat"});
  EXPECT_EQ(term.ReadDataFile("customer.dat"), kCustomers);
  EXPECT_EQ(fs::symlink_status(term.Path(claim)).type(), stands);
  if (program == "menu") {
    // The box goes with the screen: the shell keeps why.
    EXPECT_NE(r.stderr_text.find("menu: " + shown.problem + ": " + shown.to_do),
              std::string::npos)
        << r.stderr_text;
  }
}

std::string ClaimOf(const std::string& program) {
  return program == "menu" ? "tmenu.001" : ClaimFileOf(program);
}

// What may stand at a claim's name other than a claim. Each stops the start, of a
// program or of the launcher, before any work or company file is touched.
TEST(StartUpTest, AnythingButAPlainFileAtTheClaimsNameStopsTheStart) {
  const struct {
    const char* what;
    void (*plant)(const Terminal& t, const std::string& claim);
    fs::file_type stands;
  } kinds[] = {
      {"link to a data file",
       [](const Terminal& t, const std::string& c) {
         fs::create_symlink("../data/customer.dat", t.Path(c));
       },
       fs::file_type::symlink},
      {"dangling link",
       [](const Terminal& t, const std::string& c) {
         fs::create_symlink(t.DataPath("made.dat"), t.Path(c));
       },
       fs::file_type::symlink},
      {"link to itself",
       [](const Terminal& t, const std::string& c) { fs::create_symlink(c, t.Path(c)); },
       fs::file_type::symlink},
      {"directory",
       [](const Terminal& t, const std::string& c) { fs::create_directory(t.Path(c)); },
       fs::file_type::directory},
      {"FIFO",
       [](const Terminal& t, const std::string& c) {
         ASSERT_EQ(::mkfifo(t.Path(c).c_str(), 0666), 0);
       },
       fs::file_type::fifo},
      {"second name of a data file",
       [](const Terminal& t, const std::string& c) {
         fs::create_hard_link(t.DataPath("customer.dat"), t.Path(c));
       },
       fs::file_type::regular},
  };
  // Every kind for one program and for the launcher; the link to a data file, which
  // once made a program wait on its own claim for ever, for every program.
  std::vector<std::pair<std::string, size_t>> runs;
  for (size_t k = 0; k < std::size(kinds); ++k) {
    runs.emplace_back("chitvw", k);
    runs.emplace_back("menu", k);
  }
  for (const char* program : kTerminalClaimers) {
    if (std::string_view(program) != "chitvw") runs.emplace_back(program, 0);
  }
  for (const auto& [program, k] : runs) {
    SCOPED_TRACE(program + ": " + kinds[k].what);
    Terminal term;
    term.WriteDataFile("customer.dat", kCustomers);
    kinds[k].plant(term, ClaimOf(program));
    ExpectClaimRefused(term, program, ClaimOf(program), kinds[k].stands);
  }
}

// A plain claim file that this user may not open for writing (another user's, left
// behind) stops the start instead of letting it run without a claim, on a box that says
// so and what to do: the terminal's claim, for a program and for the launcher, and a
// program's own.
TEST(StartUpTest, AClaimThisUserMayNotOpenStopsTheStartAndSaysWhy) {
  const struct {
    std::string program;
    std::string claim;
  } cases[] = {{"dockets", "tdockets.001"}, {"dockets", "tmenu.001"}, {"menu", "tmenu.001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + ": " + c.claim);
    Terminal term;
    if (const std::string why = term.OtherUserBlocker(); !why.empty()) GTEST_SKIP() << why;
    term.WriteDataFile("customer.dat", kCustomers);
    OpenToAll(term);
    term.WriteFile(c.claim, "");
    fs::permissions(term.Path(c.claim),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    RunOptions options;
    options.as_other_user = true;  // as root no file's mode would bind
    ExpectClaimRefused(term, c.program, c.claim, fs::file_type::regular, options,
                       {"No Permission to Open the Claim File " + c.claim,
                        "Have It Removed, or Start with Another Terminal Number"});
  }
}

// A run refused because the terminal is in use, whoever holds it: the box names the
// terminal, not a program, and nothing of the terminal's work is touched.
void ExpectTerminalInUse(const RunResult& r) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, kStatusRefused) << r.stderr_text;
  EXPECT_TRUE(r.screen().Contains("Terminal 001 is in use")) << r.screen().ToString();
  EXPECT_FALSE(r.screen().Contains("in use by"));  // the whole terminal
  EXPECT_TRUE(r.screen().Contains("Start a Second Window with Another Terminal Number"));
}

// Refused starts on terminal 001 while it is in use: a launcher, and programs started
// by hand. None of them leaves a work or hand-off file of the terminal.
void ExpectEveryStrangerRefused(const Terminal& term) {
  const std::vector<std::string> files = term.ListFiles();
  const RunResult launcher = term.Run("menu", "001", "x");
  SCOPED_TRACE("launcher");
  ExpectTerminalInUse(launcher);
  // The box goes with the screen: the shell keeps why.
  EXPECT_NE(launcher.stderr_text.find("menu: Terminal 001 is in use: Start a Second Window"),
            std::string::npos)
      << launcher.stderr_text;
  for (const char* program : {"dockets", "debtvw", "enquiry"}) {
    SCOPED_TRACE(program);
    ExpectTerminalInUse(term.Run(program, Launch(), "x"));
  }
  EXPECT_EQ(term.ListFiles(), files);
}

// The launcher holds its terminal and hands it down: what it starts runs (the program
// chosen, and the picker that program starts in turn), each beside its own claim, while
// anything else started on the suffix, a launcher or a program by hand, is refused; a
// launcher on another suffix starts beside it. The first launcher runs in a real
// terminal, as at a counter.
TEST(StartUpTest, LauncherHoldsItsTerminalForWhatItStarts) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Terminal term;
  TmuxSession first(term.dir(), "menu", "001");
  ASSERT_TRUE(first.WaitFor("USER NUMBER")) << first.Row(10);
  first.Type("7");
  ASSERT_TRUE(first.Press("Enter", "Delivery Dockets"));
  // dockets, the first program of the menu
  ASSERT_TRUE(first.Press("Enter", "Delivery Docket Screen")) << first.Screen();
  ExpectEveryStrangerRefused(term);

  // dockets' category search starts the part search as a picker, on the same terminal.
  ASSERT_TRUE(first.Press("Down", "Search the product catagory sections")) << first.Screen();
  ASSERT_TRUE(first.Press("Enter", "Main & Sub Catagory Search Screen")) << first.Screen();
  ExpectEveryStrangerRefused(term);

  const RunResult beside = term.Run("menu", "002", "<Snap><Esc>");
  EXPECT_EQ(beside.status, kStatusNormal) << beside.stderr_text;
  ASSERT_FALSE(beside.snaps.empty());
  EXPECT_TRUE(beside.snaps[0].Contains("USER NUMBER")) << beside.snaps[0].ToString();

  // The first launcher and what it started were never disturbed: back through the
  // picker to dockets, and out to the launcher's menu.
  ASSERT_TRUE(first.Press("Escape", "Delivery Docket Screen")) << first.Screen();
}

// The other order: a program started by hand holds its terminal as the launcher would,
// and a launcher or another program started on the suffix meanwhile is refused. Once it
// has ended the terminal is free again.
TEST(StartUpTest, ProgramStartedByHandHoldsItsTerminal) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  Terminal term;
  {
    TmuxSession by_hand(term.dir(), "debtvw", Launch());
    ASSERT_TRUE(by_hand.WaitFor("1.Full Account Receivable Listing")) << by_hand.Screen();
    ExpectEveryStrangerRefused(term);
    ASSERT_TRUE(by_hand.Press("Escape", "EXIT=0")) << by_hand.Screen();
  }
  const RunResult launcher = term.Run("menu", "001", "<Snap><Esc>");
  EXPECT_EQ(launcher.status, kStatusNormal) << launcher.stderr_text;
  ASSERT_FALSE(launcher.snaps.empty());
  EXPECT_TRUE(launcher.snaps[0].Contains("USER NUMBER")) << launcher.snaps[0].ToString();
}

}  // namespace
}  // namespace e2e
