// A terminal installed by setbiz in an empty folder on the shop's drive, then started
// from the launcher there: the launcher runs as the terminal the installation names and
// makes its company list ("menu.con") from it, and the suite's programs run on it at
// once. An installation file that names nothing usable leaves the launcher as it was
// without one; an installation cut short is named, and nothing is made of it until it
// is typed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "setup/setbiz/tests/company.h"
#include "setup/setbiz/tests/drives.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using setup_test::FirstTerminal;
using setup_test::kOwnerKeys;
using setup_test::kToka;
using setup_test::Shop;

std::string Repeat(const std::string& key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key;
  return s;
}

// The data directory typed at setbiz's directory path (over "c:\tokadata"), on the drive
// of Shop(t): the folder that holds the terminal's folder and the data directory.
const char kTyped[] = "C:\\DATA    <Enter>";

// The first screen of chitvw, the program started from the launcher.
constexpr char kChitvwMenu[] = "1.Single Docket Number";

// setbiz's installation, by hand or from the launcher's set-up menu, then the delivery
// docket enquiry from the launcher: it shows its menu, and "menu.con" names the company
// by its data directory's DOS path, as "termin.dat" does, and its trading name.
TEST(NewTerminalTest, AnInstalledFolderGetsItsCompanyListAndTheProgramsRun) {
  const struct {
    const char* what;
    bool existing_company;
    bool from_launcher;
    const char* suffix;  // the terminal's; the launcher is started without one
  } cases[] = {
      {"a second terminal of a company, installed by hand", true, false, "002"},
      {"a new company, installed from the launcher", false, true, "001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    t.Remove("menu.con");  // the terminal's folder is empty
    ASSERT_TRUE(t.ListFiles().empty());
    if (c.existing_company) {
      t.WriteDataFile("terminal.dat", FirstTerminal());
      t.WriteDataFile("toka.dat", kToka);
    }
    const std::string install =
        std::string(kTyped) + (c.existing_company ? "till two<Enter>" : kOwnerKeys) + "Y";
    std::string keys = "7<Enter>";
    int at = 1;  // the launcher's menu item
    if (c.from_launcher) {
      keys += Repeat("<Down>", 15) + "<Enter><Enter>" + install;  // setbiz, mode 1
      at = 16;
    } else {
      const e2e::RunResult setbiz = t.Run("setbiz", e2e::SetupLaunch('1'), install, Shop(t));
      ASSERT_EQ(setbiz.status, e2e::kStatusNormal) << setbiz.screen().ToString();
    }
    keys += Repeat("<Up>", at - 5) + Repeat("<Down>", 5 - at) +
            "<Enter><Snap><Esc><Snap><Esc><Esc>";
    const e2e::RunResult r = t.Run("menu", "", keys, Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    // Each program's last screen is among the snapshots, setbiz's and chitvw's too, and
    // the launcher's menu once chitvw has ended.
    const std::string heading =
        std::string("ACME EQUIPMENT HIRE   User 0007   Terminal ") + c.suffix;
    bool ran = false, shown = false;
    for (const e2e::Screen& s : r.snaps) {
      ran = ran || s.Contains(kChitvwMenu);
      shown = shown || s.Contains(heading);
      EXPECT_FALSE(s.Contains("MENU.CON")) << s.ToString();
    }
    EXPECT_TRUE(ran) << r.screen().ToString();
    EXPECT_TRUE(shown) << r.snaps[r.snaps.size() - 2].ToString();
    EXPECT_TRUE(t.Exists(std::string("tmenu.") + c.suffix));
    EXPECT_EQ(t.ReadFile("termin.dat").substr(0, 10), "C:\\DATA\\\r\n");
    EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("ACME EQUIPMENT HIRE", "C:\\DATA\\"));
    // Written as a group of its own: nothing of its save is left beside it.
    EXPECT_FALSE(t.Exists("menu.con.jnl"));
  }
}

// What an installation leaves in the terminal's folder besides "termin.dat".
constexpr char kTokaBac[] = "       0\r\n    0\r\n";
constexpr char kPrintTer[] = "1\r\n";

// The box of a folder whose installation is not finished.
constexpr char kNotFinished[] = "The installation of this terminal is not finished";

// "termin.dat" written by hand, with the other files of an installation or without some:
// what the launcher makes of it, started in its folder with no company list (or an
// empty one) and left at once. A business name takes no control character.
TEST(NewTerminalTest, WhatTheInstallationNamesDecidesTheCompanyList) {
  const std::string kMissing;  // "menu.con" expected not to be there
  const std::string kTermin = "\\DATA\\\r\n001\r\nSERVER\r\nOLD NAME\r\n";
  const std::string kWhole = e2e::MenuConRecord("ACME EQUIPMENT HIRE", "\\DATA\\");
  const std::string kTokaNamed = "ACME\x01HIRE\tP/L\\WEST\x1A\r\n" +
                                 std::string(kToka).substr(std::string(kToka).find('\n') + 1);
  const struct {
    const char* what;
    std::string termin;    // "termin.dat"; "DIR" a directory there, "LINK" a link to toka.dat
    std::string toka;      // the company's "toka.dat"; "NONE" for none
    std::string menu_con;  // before; "NONE" for none
    std::string expected;  // "menu.con" after; empty for none
    bool not_finished = false;         // the launcher names the installation as cut short
    const char* toka_bac = kTokaBac;   // null for none
    const char* print_ter = kPrintTer;
    const char* planted = nullptr;     // a file put in the folder besides
  } cases[] = {
      {"the trading name from the company's toka.dat", kTermin, kToka, "NONE", kWhole},
      {"no toka.dat: the trading name termin.dat keeps",
       "..\\data\\\r\n001\r\nSERVER\r\nOLD NAME\r\n", "NONE", "NONE",
       e2e::MenuConRecord("OLD NAME", "..\\data\\")},
      {"a backslash added at the end", "c:\\data\r\n001\r\n", kToka, "NONE",
       e2e::MenuConRecord("ACME EQUIPMENT HIRE", "c:\\data\\")},
      {"an empty menu.con is made whole", "\\DATA\\\r\n001\r\n", kToka, "", kWhole},
      {"a company list already there is left", "\\DATA\\\r\n001\r\n", kToka, "x", "x"},
      {"no installation", "NONE", kToka, "NONE", kMissing},
      {"an empty line 1", "\r\n001\r\n", kToka, "NONE", kMissing},
      {"a directory not there", "\\NOWHERE\\\r\n001\r\n", kToka, "NONE", kMissing},
      {"a path of this machine", "PATH\r\n001\r\n", kToka, "NONE", kMissing},
      {"longer than menu.con holds", "\\" + std::string(59, 'D') + "\\\r\n001\r\n", kToka, "NONE",
       kMissing},
      {"a control character", "\\DA\tTA\\\r\n001\r\n", kToka, "NONE", kMissing},
      {"larger than a settings file", "\\DATA\\\r\n" + std::string(5000, 'x'), kToka, "NONE",
       kMissing},
      {"a directory at its name", "DIR", kToka, "NONE", kMissing},
      {"a link at its name", "LINK", kToka, "NONE", kMissing},
      {"no terminal on line 2", "\\DATA\\\r\n0/1\r\n", kToka, "NONE", kMissing},
      // An installation cut short: nothing is made, and the folder is not run.
      {"no print.ter", kTermin, kToka, "NONE", kMissing, true, kTokaBac, nullptr},
      {"an empty print.ter", kTermin, kToka, "NONE", kMissing, true, kTokaBac, ""},
      {"no toka.bac", kTermin, kToka, "NONE", kMissing, true, nullptr},
      {"setbiz's journal vouched for", kTermin, kToka, "NONE", kMissing, true, kTokaBac, kPrintTer,
       "vsetbiz.001.0123456789AB"},
      {"setbiz's journal vouched for, run on another suffix, a company list there", kTermin,
       kToka, "x", "x", true, kTokaBac, kPrintTer, "vsetbiz.002.0123456789AB"},
      {"kemo1's journal vouched for, a company list there", kTermin, kToka, "x", "x", true,
       kTokaBac, kPrintTer, "vkemo1.ABC"},
      // Not an installation's.
      {"a company list there and no print.ter", kTermin, kToka, "x", "x", false, kTokaBac,
       nullptr},
      {"a docket save vouched for", kTermin, kToka, "NONE", kWhole, false, kTokaBac, kPrintTer,
       "vdockets.001"},
      {"a voucher of no terminal", kTermin, kToka, "NONE", kWhole, false, kTokaBac, kPrintTer,
       "vsetbiz.0-1.0123456789AB"},
      // The names of the company list: control characters become blanks; the record's
      // fields stay where they are.
      {"control characters and slashes in toka.dat's trading name", kTermin, kTokaNamed, "NONE",
       e2e::MenuConRecord("ACME HIRE P/L\\WEST", "\\DATA\\")},
      {"control characters in termin.dat's trading name",
       "\\DATA\\\r\n001\r\nSERVER\r\n" + std::string("OLD\0NAME\x1B[2J/\x7F", 14) + "\r\n",
       "NONE", "NONE", e2e::MenuConRecord("OLD NAME [2J/", "\\DATA\\")},
      {"a trading name longer than the field",
       "\\DATA\\\r\n001\r\nSERVER\r\n" + std::string(40, 'N') + "\x01\r\n", "NONE", "NONE",
       e2e::MenuConRecord(std::string(30, 'N'), "\\DATA\\")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    // The directories the refused names would name are there: only the name is at fault.
    fs::create_directory(setup_test::ShopDrive(t) + "/" + std::string(59, 'D'));
    fs::create_directory(setup_test::ShopDrive(t) + "/DA\tTA");
    t.Remove("menu.con");
    if (c.menu_con != "NONE") t.WriteFile("menu.con", c.menu_con);
    if (c.toka != "NONE") t.WriteDataFile("toka.dat", c.toka);
    if (c.termin == "DIR") {
      fs::create_directory(t.Path("termin.dat"));
    } else if (c.termin == "LINK") {
      fs::create_symlink(t.DataPath("toka.dat"), t.Path("termin.dat"));
    } else if (c.termin.starts_with("PATH")) {
      t.WriteFile("termin.dat", t.data_dir() + "\r\n001\r\n");
    } else if (c.termin != "NONE") {
      t.WriteFile("termin.dat", c.termin);
    }
    if (c.toka_bac != nullptr) t.WriteFile("toka.bac", c.toka_bac);
    if (c.print_ter != nullptr) t.WriteFile("print.ter", c.print_ter);
    if (c.planted != nullptr) t.WriteFile(c.planted, "");
    const std::vector<std::string> before = t.ListFiles();
    const e2e::RunResult r = t.Run("menu", "", "<Esc>", Shop(t));
    if (c.not_finished) {
      ASSERT_EQ(r.status, e2e::kStatusRefused) << r.screen().ToString() << r.stderr_text;
      EXPECT_TRUE(r.screen().Contains(kNotFinished)) << r.screen().ToString();
      EXPECT_TRUE(r.screen().Contains("Start setbiz again with the same line, then menu") ||
                  r.screen().Contains("Start kemo1 again with the same line, then menu"))
          << r.screen().ToString();
      EXPECT_NE(r.stderr_text.find(std::string("menu: ") + kNotFinished), std::string::npos)
          << r.stderr_text;
      EXPECT_EQ(t.ListFiles(), before);  // not even the terminal's claim
    } else {
      ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    }
    if (c.expected.empty()) {
      EXPECT_FALSE(t.Exists("menu.con"));
    } else {
      EXPECT_EQ(t.ReadFile("menu.con"), c.expected);
    }
    EXPECT_EQ(t.ListDataFiles(),
              c.toka != "NONE" ? std::vector<std::string>{"toka.dat"} : std::vector<std::string>{});
  }
}

// The launcher killed at each write of its start in an installed folder: what it leaves
// of "menu.con" is nothing, an empty file, or the whole record (a torn one only with its
// journal beside it), and the next start leaves the whole record and nothing else.
TEST(NewTerminalTest, KilledAtAnyWriteTheNextStartMakesTheWholeCompanyList) {
  const std::string whole = e2e::MenuConRecord("ACME EQUIPMENT HIRE", "\\DATA\\");
  int finished_at = 0;
  for (int k = 1; k < 100 && finished_at == 0; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    e2e::Terminal t;
    t.Remove("menu.con");
    t.WriteDataFile("toka.dat", kToka);
    t.WriteFile("termin.dat", "\\DATA\\\r\n001\r\nSERVER\r\nACME EQUIPMENT HIRE\r\n");
    t.WriteFile("toka.bac", kTokaBac);
    t.WriteFile("print.ter", kPrintTer);
    e2e::RunOptions o = Shop(t);
    o.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult killed = t.Run("menu", "001", "<Esc>", o);
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusNormal) {
      finished_at = k;
    } else {
      ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
      const std::string left = t.ReadFile("menu.con");
      EXPECT_TRUE(left.empty() || left == whole || t.Exists("menu.con.jnl")) << left;
    }
    const e2e::RunResult r = t.Run("menu", "001", "<Esc>", Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(t.ReadFile("menu.con"), whole);
    EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "print.ter", "termin.dat",
                                                       "tmenu.001", "toka.bac"}));
  }
  EXPECT_GT(finished_at, 1) << "the launcher never wrote";
}

// The launcher started in an empty folder runs as 001; a second terminal of a company
// installed from its set-up menu makes the folder 002's: the launcher ends on its box as
// setbiz returns, before it makes the company list or starts anything more as 001, and
// started again without a terminal number it runs as 002.
TEST(NewTerminalTest, AnotherTerminalInstalledFromTheLauncherEndsItsRun) {
  e2e::Terminal t;
  t.Remove("menu.con");
  t.WriteDataFile("terminal.dat", FirstTerminal());
  t.WriteDataFile("toka.dat", kToka);
  const std::string keys = "7<Enter>" + Repeat("<Down>", 15) + "<Enter><Enter>" +
                           std::string(kTyped) + "till two<Enter>Y" + "<Snap>x";
  const e2e::RunResult r = t.Run("menu", "", keys, Shop(t));
  ASSERT_EQ(r.status, e2e::kStatusRefused) << r.screen().ToString() << r.stderr_text;
  EXPECT_TRUE(r.screen().Contains("This folder is installed as Terminal 002"))
      << r.screen().ToString();
  EXPECT_EQ(t.ReadFile("termin.dat").substr(0, 15), "C:\\DATA\\\r\n002\r\n");
  EXPECT_FALSE(t.Exists("menu.con"));
  const e2e::RunResult again = t.Run("menu", "", "7<Enter><Snap><Esc><Esc>", Shop(t));
  ASSERT_EQ(again.status, e2e::kStatusNormal) << again.screen().ToString() << again.stderr_text;
  EXPECT_TRUE(again.snaps[0].Contains("ACME EQUIPMENT HIRE   User 0007   Terminal 002"))
      << again.snaps[0].ToString();
  EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("ACME EQUIPMENT HIRE", "C:\\DATA\\"));
}

// A second terminal's installation killed at every write, then the launcher started
// without a terminal number: while the folder shows the installation cut short (its
// changes pending, or "termin.dat" there without "print.ter") the launcher names it, makes
// no company list and runs nothing; typed again, the installation is whole and the
// launcher runs as the terminal it installed. A kill before anything of it reached the
// folder (its pending changes cut short while written) leaves a folder with no
// installation, run as one.
TEST(NewTerminalTest, AnInstallationCutShortIsNamedAndMakesNoCompanyList) {
  const std::string install = std::string(kTyped) + "till two<Enter>Y";
  const std::string kTerminal2 = "ACME EQUIPMENT HIRE   User 0007   Terminal 002";
  const std::string kMenuKeys = "7<Enter><Snap><Esc><Esc>";
  int finished_at = 0, named = 0, named_pending = 0, named_before_print_ter = 0;
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    e2e::Terminal t;
    t.Remove("menu.con");
    t.WriteDataFile("terminal.dat", FirstTerminal());
    t.WriteDataFile("toka.dat", kToka);
    e2e::RunOptions o = Shop(t);
    o.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult killed = t.Run("setbiz", e2e::SetupLaunch('1'), install, o);
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusNormal) {
      finished_at = k;
    } else {
      ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    }
    const std::vector<std::string> left = t.ListFiles();
    const bool pending = std::any_of(left.begin(), left.end(),
                                     [](const std::string& n) { return n.starts_with("tfile."); });
    const bool termin = t.Exists("termin.dat");
    const bool no_print_ter = !t.Exists("print.ter") && !t.Exists("print.ter.jnl");
    const e2e::RunResult r = t.Run("menu", "", kMenuKeys, Shop(t));
    ASSERT_FALSE(r.timed_out);
    if (r.status == e2e::kStatusRefused) {
      EXPECT_TRUE(r.screen().Contains(kNotFinished)) << r.screen().ToString() << r.stderr_text;
      EXPECT_FALSE(t.Exists("menu.con"));
      ++named;
      named_pending += pending && !termin ? 1 : 0;
      named_before_print_ter += termin && no_print_ter && !pending ? 1 : 0;
      const e2e::RunResult again = t.Run("setbiz", e2e::SetupLaunch('1'), install, Shop(t));
      ASSERT_EQ(again.status, e2e::kStatusNormal) << again.screen().ToString() << again.stderr_text;
      const e2e::RunResult then = t.Run("menu", "", kMenuKeys, Shop(t));
      ASSERT_EQ(then.status, e2e::kStatusNormal) << then.screen().ToString() << then.stderr_text;
      EXPECT_TRUE(then.snaps[0].Contains(kTerminal2)) << then.snaps[0].ToString();
      EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("ACME EQUIPMENT HIRE", "C:\\DATA\\"));
      continue;
    }
    EXPECT_FALSE(termin && no_print_ter) << "an installation cut short was run";
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    if (termin) {
      EXPECT_TRUE(r.snaps[0].Contains(kTerminal2)) << r.snaps[0].ToString();
      EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("ACME EQUIPMENT HIRE", "C:\\DATA\\"));
    } else {
      EXPECT_TRUE(r.snaps[0].Contains("User 0007   Terminal 001")) << r.snaps[0].ToString();
      EXPECT_FALSE(t.Exists("menu.con"));
    }
  }
  std::cerr << named << " of " << finished_at - 1 << " kill points named as cut short, "
            << named_pending << " with the installation's changes pending, "
            << named_before_print_ter << " with termin.dat and no print.ter\n";
  EXPECT_GT(finished_at, 1) << "the installation never finished";
  EXPECT_GT(named_pending, 0) << "no kill fell while the installation's changes were pending";
  EXPECT_GT(named_before_print_ter, 0) << "no kill fell between termin.dat and print.ter";
}

// A folder installed as terminal 002: the launcher without a terminal number runs as 002;
// given another terminal's number for the same company it refuses before it writes
// anything, as it would run on that terminal's records; for a company the installation
// does not name, the number given stands.
TEST(NewTerminalTest, TheLauncherRunsAsTheTerminalTheFolderWasInstalledAs) {
  const std::string kTermin2 = "\\DATA\\\r\n002\r\nTILL TWO\r\nACME EQUIPMENT HIRE\r\n";
  const struct {
    const char* what;
    std::string termin;
    const char* given;     // the launcher's command line
    std::string menu_con;  // before; "NONE" for none
    const char* heading;   // on the launcher's menu; null: refused
  } cases[] = {
      {"no terminal number", kTermin2, "", "NONE", "ACME EQUIPMENT HIRE   User 0007   Terminal 002"},
      {"blanks alone", kTermin2, "   ", "NONE", "ACME EQUIPMENT HIRE   User 0007   Terminal 002"},
      {"its own number", kTermin2, "002", "NONE",
       "ACME EQUIPMENT HIRE   User 0007   Terminal 002"},
      {"another terminal's number", kTermin2, "001", "NONE", nullptr},
      {"another terminal's number, the company list naming the directory otherwise", kTermin2,
       "001", e2e::MenuConRecord("ACME", "c:\\data\\"), nullptr},
      {"another terminal's number for another company", kTermin2, "001",
       e2e::MenuConRecord("OTHER HIRE", "\\OTHER\\"), "OTHER HIRE   User 0007   Terminal 001"},
      {"an installation naming no terminal", "\\DATA\\\r\n0/1\r\n", "", "NONE",
       "Company 1 is not set up in MENU.CON   User 0007   Terminal 001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    fs::create_directory(setup_test::ShopDrive(t) + "/OTHER");
    t.Remove("menu.con");
    if (c.menu_con != "NONE") t.WriteFile("menu.con", c.menu_con);
    t.WriteDataFile("toka.dat", kToka);
    t.WriteFile("termin.dat", c.termin);
    t.WriteFile("toka.bac", kTokaBac);
    t.WriteFile("print.ter", kPrintTer);
    const std::vector<std::string> before = t.ListFiles();
    const e2e::RunResult r = t.Run("menu", c.given, "7<Enter><Snap><Esc><Esc>", Shop(t));
    if (c.heading == nullptr) {
      ASSERT_EQ(r.status, e2e::kStatusRefused) << r.screen().ToString() << r.stderr_text;
      EXPECT_TRUE(r.screen().Contains("This folder is installed as Terminal 002"))
          << r.screen().ToString();
      EXPECT_TRUE(r.screen().Contains("Start menu without a terminal number, or menu 002"));
      EXPECT_NE(r.stderr_text.find("menu: This folder is installed as Terminal 002"),
                std::string::npos)
          << r.stderr_text;
      EXPECT_EQ(t.ListFiles(), before);
      continue;
    }
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_TRUE(r.snaps[0].Contains(c.heading)) << r.snaps[0].ToString();
  }
}

}  // namespace
