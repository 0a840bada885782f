// A terminal installed by setbiz in an empty folder on the shop's drive, then started
// from the launcher there: the launcher makes its company list ("menu.con") from the
// installation, and the suite's programs run on it at once. An installation file that
// names nothing usable leaves the launcher as it was without one.
#include <gtest/gtest.h>

#include <filesystem>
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
    const char* suffix;  // the terminal's, which the launcher is started with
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
    keys += Repeat("<Up>", at - 5) + Repeat("<Down>", 5 - at) + "<Enter><Snap><Esc><Esc><Esc>";
    const e2e::RunResult r = t.Run("menu", c.suffix, keys, Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    // Each program's last screen is among the snapshots, setbiz's and chitvw's too.
    bool ran = false;
    for (const e2e::Screen& s : r.snaps) {
      ran = ran || s.Contains(kChitvwMenu);
      EXPECT_FALSE(s.Contains("MENU.CON")) << s.ToString();
    }
    EXPECT_TRUE(ran) << r.screen().ToString();
    EXPECT_EQ(t.ReadFile("termin.dat").substr(0, 10), "C:\\DATA\\\r\n");
    EXPECT_EQ(t.ReadFile("menu.con"), e2e::MenuConRecord("ACME EQUIPMENT HIRE", "C:\\DATA\\"));
    // Written as a group of its own: nothing of its save is left beside it.
    EXPECT_FALSE(t.Exists("menu.con.jnl"));
  }
}

// "termin.dat" written by hand: what the launcher makes of it, started in its folder
// with no company list (or an empty one) and left at once.
TEST(NewTerminalTest, WhatTheInstallationNamesDecidesTheCompanyList) {
  const std::string kMissing;  // "menu.con" expected not to be there
  const struct {
    const char* what;
    std::string termin;    // "termin.dat"; "DIR" a directory there, "LINK" a link to toka.dat
    bool company_toka;     // the company's "toka.dat" is there
    std::string menu_con;  // before; "NONE" for none
    std::string expected;  // "menu.con" after; empty for none
  } cases[] = {
      {"the trading name from the company's toka.dat", "\\DATA\\\r\n001\r\nSERVER\r\nOLD NAME\r\n",
       true, "NONE", e2e::MenuConRecord("ACME EQUIPMENT HIRE", "\\DATA\\")},
      {"no toka.dat: the trading name termin.dat keeps",
       "..\\data\\\r\n001\r\nSERVER\r\nOLD NAME\r\n", false, "NONE",
       e2e::MenuConRecord("OLD NAME", "..\\data\\")},
      {"a backslash added at the end", "c:\\data\r\n001\r\n", true, "NONE",
       e2e::MenuConRecord("ACME EQUIPMENT HIRE", "c:\\data\\")},
      {"an empty menu.con is made whole", "\\DATA\\\r\n001\r\n", true, "",
       e2e::MenuConRecord("ACME EQUIPMENT HIRE", "\\DATA\\")},
      {"a company list already there is left", "\\DATA\\\r\n001\r\n", true, "x", "x"},
      {"no installation", "NONE", true, "NONE", kMissing},
      {"an empty line 1", "\r\n001\r\n", true, "NONE", kMissing},
      {"a directory not there", "\\NOWHERE\\\r\n001\r\n", true, "NONE", kMissing},
      {"a path of this machine", "PATH\r\n001\r\n", true, "NONE", kMissing},
      {"longer than menu.con holds", "\\" + std::string(59, 'D') + "\\\r\n", true, "NONE",
       kMissing},
      {"a control character", "\\DA\tTA\\\r\n", true, "NONE", kMissing},
      {"larger than a settings file", "\\DATA\\\r\n" + std::string(5000, 'x'), true, "NONE",
       kMissing},
      {"a directory at its name", "DIR", true, "NONE", kMissing},
      {"a link at its name", "LINK", true, "NONE", kMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    // The directories the refused names would name are there: only the name is at fault.
    fs::create_directory(setup_test::ShopDrive(t) + "/" + std::string(59, 'D'));
    fs::create_directory(setup_test::ShopDrive(t) + "/DA\tTA");
    t.Remove("menu.con");
    if (c.menu_con != "NONE") t.WriteFile("menu.con", c.menu_con);
    if (c.company_toka) t.WriteDataFile("toka.dat", kToka);
    if (c.termin == "DIR") {
      fs::create_directory(t.Path("termin.dat"));
    } else if (c.termin == "LINK") {
      fs::create_symlink(t.DataPath("toka.dat"), t.Path("termin.dat"));
    } else if (c.termin.starts_with("PATH")) {
      t.WriteFile("termin.dat", t.data_dir() + "\r\n001\r\n");
    } else if (c.termin != "NONE") {
      t.WriteFile("termin.dat", c.termin);
    }
    const e2e::RunResult r = t.Run("menu", "001", "<Esc>", Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    if (c.expected.empty()) {
      EXPECT_FALSE(t.Exists("menu.con"));
    } else {
      EXPECT_EQ(t.ReadFile("menu.con"), c.expected);
    }
    EXPECT_EQ(t.ListDataFiles(),
              c.company_toka ? std::vector<std::string>{"toka.dat"} : std::vector<std::string>{});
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
    EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "termin.dat", "tmenu.001"}));
  }
  EXPECT_GT(finished_at, 1) << "the launcher never wrote";
}

}  // namespace
