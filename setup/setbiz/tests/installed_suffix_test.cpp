// A suffix is one terminal's. A terminal added by hand runs setbiz on the launch line's
// suffix 001, which is the company's first terminal's: the installation acts as the
// terminal it installs (002), its record and pending changes that terminal's, and never
// touches 001's. Each is killed at every write with the other working between: terminal
// 001's docket line save, then the installation; the installation, then 001's line save,
// then the installation typed again. Both finish with no box, and 001's line is in its
// work file once, its stock out once.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "setup/setbiz/tests/company.h"
#include "setup/setbiz/tests/drives.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

namespace fs = std::filesystem;
using namespace dockets_company;

// The folder the new terminal is installed in: empty, on the shop's drive beside
// terminal 001's folder and the data directory.
std::string TillDir(const e2e::Terminal& t) { return setup_test::ShopDrive(t) + "/till"; }

e2e::RunOptions InTill(const e2e::Terminal& t) {
  e2e::RunOptions o = setup_test::Shop(t);
  o.current_dir = TillDir(t);
  return o;
}

e2e::RunOptions KilledAt(e2e::RunOptions o, int k) {
  o.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
  return o;
}

// setbiz's installation by hand, as README gives its launch line: suffix 001, the data
// directory typed over "c:\tokadata", the terminal's name, accepted.
const char kInstallKeys[] = "C:\\DATA    <Enter>till two<Enter>Y";

e2e::RunResult Install(const e2e::Terminal& t, int crash_at) {
  const e2e::RunOptions o = InTill(t);
  return t.Run("setbiz", e2e::SetupLaunch('1'), kInstallKeys,
               crash_at > 0 ? KilledAt(o, crash_at) : o);
}

// Terminal 001 of the dockets company with a sale line in hand, and the company's first
// terminal registered; the till's folder empty.
void WriteShop(const e2e::Terminal& t) {
  WriteCompany(t);
  t.WriteDataFile("terminal.dat", setup_test::FirstTerminal());
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));
  fs::create_directory(TillDir(t));
}

void ExpectNoBox(const e2e::RunResult& r, int expected_status, const char* who) {
  EXPECT_FALSE(r.timed_out) << who;
  EXPECT_EQ(r.status, expected_status) << who << "\n" << r.screen().ToString() << r.stderr_text;
  for (const e2e::Screen& s : r.snaps) {
    EXPECT_FALSE(s.Contains("Damaged") || s.Contains("Cannot Find") || s.Contains("Earlier"))
        << who << "\n" << s.ToString();
  }
}

// 001's work file holds the sale line and, where `drill` is true, the hire line once;
// the drill's stock is out for it once. The product files are taken first, as the next
// save of any terminal takes them: a group of the save killed before its first change,
// which no start since has opened, is cleared.
void ExpectTerminal001(const e2e::Terminal& t, bool* drill) {
  std::vector<std::string> paths;
  for (const char* name : {"products.dat", "products.idx", "p1.dat", "p1.idx", "tfile.001"}) {
    paths.push_back(t.DataPath(name));
  }
  e2e::TakeFiles(t, paths);
  const std::vector<std::string> work = Records(t.ReadFile("invoi.001"), kProductLen);
  ASSERT_GE(work.size(), 1u);
  ASSERT_LE(work.size(), 2u);
  EXPECT_EQ(work[0].substr(0, 10), PadTo("BLADE9", 10));
  *drill = work.size() == 2;
  if (*drill) {
    EXPECT_EQ(work[1].substr(0, 10), PadTo("DRILL01", 10));
  }
  const std::string product = ProductRec(t, "products.dat", "DRILL01");
  EXPECT_EQ(I32At(product, 73), *drill ? 5 : 7);
  EXPECT_EQ(ProductRec(t, "p1.dat", "DRILL01"), product);
  EXPECT_FALSE(t.Exists("tfile.001"));
}

// The till is terminal 002, whole: its register record, its "termin.dat", its record in
// the data directory, and nothing of its installation left; its launcher runs.
void ExpectTillInstalled(const e2e::Terminal& t) {
  const std::string register_ = t.ReadDataFile("terminal.dat");
  EXPECT_EQ(register_.size(), 2 * 57u);
  EXPECT_EQ(records::TrimRight(register_.substr(57, 12)), "TILL TWO");
  EXPECT_EQ(e2e::ReadBytes(TillDir(t) + "/termin.dat").substr(0, 19), "C:\\DATA\\\r\n002\r\nTILL");
  EXPECT_TRUE(e2e::ReadBytes(t.DataPath("tfile.002")).starts_with("TOKATFL3"));
  for (const auto& e : fs::directory_iterator(TillDir(t))) {
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(name.starts_with("tfile.") || name.starts_with("vsetbiz.") ||
                 name.ends_with(".jnl"))
        << name;
  }
  for (const std::string& name : t.ListDataFiles()) {
    EXPECT_FALSE(name.starts_with("jsetbiz.") || name.starts_with("jdockets.") ||
                 name.ends_with(".jnl"))
        << name;
  }
  const e2e::RunResult menu = t.Run("menu", "002", "<Esc>", InTill(t));
  ExpectNoBox(menu, e2e::kStatusNormal, "the till's launcher on 002");
}

// 001's line save killed at its k-th write; the till installed by hand on 001 (which
// leaves 001's record as it is); 001 started again.
TEST(InstalledSuffixTest, ALineSaveOf001CutShortThenATerminalInstalledOn001ThenItsNextStart) {
  int finished_at = 0, drills = 0;
  for (int k = 1; k < 100 && finished_at == 0; ++k) {
    SCOPED_TRACE("001's line save killed at write " + std::to_string(k));
    e2e::Terminal t;
    WriteShop(t);
    const e2e::RunResult killed = t.Run("dockets", e2e::Launch(), kEnterTwoDrills, KilledAt({}, k));
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusScriptEnded) {
      finished_at = k;
    } else {
      ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    }
    const std::string record_001 = e2e::ReadBytes(t.DataPath("tfile.001"));
    ExpectNoBox(Install(t, 0), e2e::kStatusNormal, "the installation on 001");
    EXPECT_EQ(e2e::ReadBytes(t.DataPath("tfile.001")), record_001) << "001's record touched";

    const e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", {});
    ExpectNoBox(next, e2e::kStatusScriptEnded, "001's next start");
    bool drill = false;
    ExpectTerminal001(t, &drill);
    drills += drill ? 1 : 0;
    ExpectTillInstalled(t);
    if (HasFailure()) break;
  }
  std::cerr << "001's line save killed at " << finished_at - 1 << " writes, its line saved by "
            << drills << " of them\n";
  EXPECT_GT(finished_at, 5) << "the line save never finished";
  EXPECT_GT(drills, 0) << "no kill fell after the line save committed";
}

// The installation killed at its k-th write; 001 saving a line meanwhile; the
// installation typed again.
TEST(InstalledSuffixTest, AnInstallationOn001CutShortThen001SavesALineThenItIsTypedAgain) {
  int finished_at = 0, registered = 0;
  for (int k = 1; k < 100 && finished_at == 0; ++k) {
    SCOPED_TRACE("the installation killed at write " + std::to_string(k));
    e2e::Terminal t;
    WriteShop(t);
    const e2e::RunResult killed = Install(t, k);
    ASSERT_FALSE(killed.timed_out);
    if (killed.status == e2e::kStatusNormal) {
      finished_at = k;  // not killed: typed again, it would be another installation
      break;
    }
    ASSERT_EQ(killed.status, -1) << killed.screen().ToString() << killed.stderr_text;
    registered += t.ReadDataFile("terminal.dat").size() == 2 * 57u ? 1 : 0;

    const e2e::RunResult line = t.Run("dockets", e2e::Launch(), kEnterTwoDrills, {});
    ExpectNoBox(line, e2e::kStatusScriptEnded, "001's line save");
    ExpectNoBox(Install(t, 0), e2e::kStatusNormal, "the installation typed again");

    const e2e::RunResult next = t.Run("dockets", e2e::Launch(), "", {});
    ExpectNoBox(next, e2e::kStatusScriptEnded, "001's next start");
    bool drill = false;
    ExpectTerminal001(t, &drill);
    EXPECT_TRUE(drill) << "001's line lost";
    ExpectTillInstalled(t);
    if (HasFailure()) break;
  }
  std::cerr << "the installation killed at " << finished_at - 1 << " writes, the register saved by "
            << registered << " of them\n";
  EXPECT_GT(finished_at, 1) << "the installation never finished";
  EXPECT_GT(registered, 0) << "no kill fell after the register's group committed";
}

}  // namespace
