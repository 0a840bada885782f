// Two machines of one shop, setbiz's saves (tests/e2e/two_machines.h): the owner's
// details and the invoice messages, each killed on machine A at every change it makes to
// a file, met first by a program of machine B's terminal that opens the same files, then
// A's terminal started again; and the installations of a terminal on machine A (on an
// existing company, and a new company on the drive), each killed at every change, met by
// B's set-up looking at the company, then typed again on A: the shop is then as one
// installation never cut short leaves it.
#include "tests/e2e/two_machines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "setup/setbiz/tests/company.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::two_machines::ExpectNoBox;
using e2e::two_machines::ExpectNothingLeft;
using e2e::two_machines::Explain;
using e2e::two_machines::kA;
using e2e::two_machines::kB;
using e2e::two_machines::kDataDirOnDrive;
using e2e::two_machines::kSuffix;
using e2e::two_machines::Layout;
using e2e::two_machines::LayoutName;
using e2e::two_machines::Machine;
using e2e::two_machines::SaveKind;
using e2e::two_machines::Shop;
using e2e::two_machines::Start;
using setup_test::kToka;

// The data directory as the other edition's "kemo.con" names it, and as the set-up is
// typed it on either machine: a DOS path from the drive's root.
constexpr char kDataDirDos[] = "\\DATA\\";
constexpr char kDataDirTyped[] = "\\DATA";

std::string SetupLaunch(char mode, Machine m) {
  return e2e::SetupLaunch(mode, "0007", '2', '0', '1', "12 MAR 2024", kSuffix[m]);
}

// "\kemo\data\kemo.con" on the drive, its record 1 naming the company's data directory.
void WriteKemoCon(const Shop& shop) {
  const fs::path kemo_con = fs::path(shop.DriveRoot()) / "kemo" / "data" / "kemo.con";
  fs::create_directories(kemo_con.parent_path());
  e2e::WriteBytes(kemo_con.string(), setup_test::KemoConRecord("ACME", kDataDirDos));
}

// A terminal's "termin.dat", with the invoice message kMessagesModeKeys adds or without it.
const char kMessage[] = "Pay within 7 days";
std::string TerminDat(Machine m, bool new_message) {
  return std::string(kDataDirDos) + "\r\n" + kSuffix[m] + "\r\n" + (m == kA ? "SERVER" : "TILL") +
         "\r\nACME EQUIPMENT HIRE\r\nOLD ONE\r\n" + (new_message ? kMessage : "") +
         "\r\n\r\n\r\n\r\n\r\n";
}

// ---- the saves met by B, then A started again ----

// A's terminal started again: its launcher or debtvw, in turn every two rounds, so that
// each follows each of B's starts coming first.
std::vector<e2e::RunResult> StartAAgain(const Shop& shop, int round) {
  const bool launcher = round / 2 % 2 == 0;
  std::vector<e2e::RunResult> runs{launcher ? shop.Run(kA, "menu", "<Esc>", 0, kSuffix[kA])
                                            : shop.Run(kA, "debtvw", "<Enter><Esc>")};
  EXPECT_EQ(runs.back().status, e2e::kStatusNormal) << Explain(runs.back());
  return runs;
}

const char kDebtvwLog[] = "Checked Account details for all Customers";

// The user's log without what debtvw wrote, on either machine.
std::vector<std::string> LogTextsButDebtvw(const Shop& shop) {
  std::vector<std::string> texts = e2e::UserLogTexts(shop.drive());
  std::erase(texts, kDebtvwLog);
  return texts;
}

// debtvw on B: it logs, so it meets a save's group that holds the log.
const Start kDebtvwOnB{"debtvw", "", "<Enter><Esc>", e2e::kStatusNormal};

// -- the owner's details: "toka.dat" and the log record in a group; the trading name in
// A's "menu.con" follows them by way of A's pending change and record.

const std::string kLogBefore(58, 'L');  // a record of the log already there

void WriteOwnerCompany(const Shop& shop) {
  WriteKemoCon(shop);
  shop.drive().WriteDataFile("toka.dat", kToka);
  shop.drive().WriteDataFile("7.log", kLogBefore);
  shop.Term(kA).WriteFile("termin.dat", TerminDat(kA, false));
}

std::string NewToka() {
  std::string toka = kToka;
  return toka.replace(0, toka.find('\r'), setup_test::kNewTradingName);
}

void CheckOwner(const Shop& shop, const std::vector<e2e::RunResult>&, bool* saved) {
  const std::string toka = shop.drive().ReadDataFile("toka.dat");
  *saved = toka == NewToka();
  if (!*saved) {
    EXPECT_EQ(toka, kToka);
  }
  EXPECT_TRUE(shop.drive().ReadDataFile("7.log").starts_with(kLogBefore));
  std::vector<std::string> log{std::string(50, 'L')};
  if (*saved) log.emplace_back("Changed Owners Details");
  EXPECT_EQ(LogTextsButDebtvw(shop), log);
  EXPECT_EQ(
      shop.Term(kA).ReadFile("menu.con"),
      e2e::MenuConRecord(*saved ? setup_test::kNewTradingName : "Company 1", kDataDirOnDrive));
  EXPECT_EQ(shop.Term(kB).ReadFile("menu.con"), e2e::MenuConRecord("Company 1", kDataDirOnDrive));
  EXPECT_EQ(shop.Term(kA).ReadFile("termin.dat"), TerminDat(kA, false));
}

// -- the invoice messages: the log record in a group; A's "termin.dat" follows it by way
// of A's pending change and record. debtvw on B and B's own messages saved on B (its
// record beside A's in the data directory) meet the group through the log, which the
// save makes.

void WriteMessagesCompany(const Shop& shop) {
  WriteKemoCon(shop);
  shop.drive().WriteDataFile("toka.dat", kToka);
  for (Machine m : {kA, kB}) shop.Term(m).WriteFile("termin.dat", TerminDat(m, false));
}

void CheckMessages(const Shop& shop, const std::vector<e2e::RunResult>&, bool* saved) {
  const std::string a = shop.Term(kA).ReadFile("termin.dat");
  *saved = a == TerminDat(kA, true);
  if (!*saved) {
    EXPECT_EQ(a, TerminDat(kA, false));
  }
  EXPECT_EQ(shop.Term(kB).ReadFile("termin.dat"), TerminDat(kB, true));
  // B's record, and A's where A's save is in the files.
  EXPECT_EQ(LogTextsButDebtvw(shop),
            std::vector<std::string>(*saved ? 2 : 1, "Changed Details at Bottom of the Invoice"));
  EXPECT_EQ(shop.drive().ReadDataFile("toka.dat"), kToka);
}

const SaveKind kKinds[] = {
    {"Owner",
     WriteOwnerCompany,
     {"setbiz", SetupLaunch('5', kA), setup_test::kOwnerModeKeys, e2e::kStatusNormal},
     // debtvw meets the group through the log, setbiz's owner's details on B (left at
     // once) through "toka.dat".
     {kDebtvwOnB, {"setbiz", SetupLaunch('5', kB), "<Esc>", e2e::kStatusNormal}},
     StartAAgain,
     CheckOwner},
    {"Messages",
     WriteMessagesCompany,
     {"setbiz", SetupLaunch('6', kA), setup_test::kMessagesModeKeys, e2e::kStatusNormal},
     {kDebtvwOnB,
      {"setbiz", SetupLaunch('6', kB), setup_test::kMessagesModeKeys, e2e::kStatusNormal}},
     StartAAgain,
     CheckMessages},
};

struct Sweep {
  size_t kind;
  Layout layout;
};

void PrintTo(const Sweep& s, std::ostream* os) {
  *os << kKinds[s.kind].name << " " << LayoutName(s.layout);
}

template <class Param>
std::string SweepName(const ::testing::TestParamInfo<Param>& info) {
  std::ostringstream name;
  PrintTo(info.param, &name);
  std::string s = name.str();
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

class SetupTwoMachinesTest : public ::testing::TestWithParam<Sweep> {};

// A's save killed at its k-th change of a file, for every k of the run; B's starts next,
// the first of them the first to meet what A left; then A's terminal started again.
TEST_P(SetupTwoMachinesTest, KilledOnOneMachineMetFirstByTheOtherThenStartedAgain) {
  if (const std::string why = e2e::MountNamespaceBlocker(); !why.empty()) GTEST_SKIP() << why;
  e2e::two_machines::SweepKilledOnA(kKinds[GetParam().kind], GetParam().layout);
}

std::vector<Sweep> Sweeps() {
  std::vector<Sweep> out;
  for (Layout layout : {Layout::kOwnPaths, Layout::kOneCommonPath}) {
    for (size_t kind = 0; kind < std::size(kKinds); ++kind) out.push_back({kind, layout});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Saves, SetupTwoMachinesTest, ::testing::ValuesIn(Sweeps()),
                         SweepName<Sweep>);

// ---- the installations, typed again ----

// An installation of A's terminal: the company before it, and the keys of setbiz's mode.
struct Installation {
  const char* name;
  char mode;
  std::function<void(const Shop&)> write_company;
  std::string keys;
};

const Installation kInstallations[] = {
    // The company's second terminal, B's the first.
    {"SecondTerminal", '1',
     [](const Shop& shop) {
       shop.drive().WriteDataFile("terminal.dat", setup_test::FirstTerminal());
       shop.drive().WriteDataFile("toka.dat", kToka);
     },
     setup_test::DirectoryKeys(kDataDirTyped) + "front desk<Enter>Y"},
    // A new company in an empty folder of the drive, registered through kemo6.
    {"NewCompany", '2', [](const Shop&) {},
     setup_test::DirectoryKeys(kDataDirTyped) + setup_test::kOwnerKeys + "Y"},
};

struct Retype {
  size_t installation;
  Layout layout;
};

void PrintTo(const Retype& r, std::ostream* os) {
  *os << kInstallations[r.installation].name << " " << LayoutName(r.layout);
}

// Everything of the shop: the drive (but for the folders the harness keeps there), and
// each terminal's folder.
setup_test::Tree TreeOf(const Shop& shop) {
  setup_test::Tree tree = setup_test::TreeOf({{"drive", shop.DriveRoot()}}, {"run", "term"});
  tree.merge(setup_test::TreeOf({{"a", shop.Term(kA).dir()}, {"b", shop.Term(kB).dir()}}));
  return tree;
}

class SetupTwoMachinesRetypeTest : public ::testing::TestWithParam<Retype> {
 protected:
  e2e::RunResult Install(const Shop& shop, int crash_at) const {
    const Installation& i = kInstallations[GetParam().installation];
    return shop.Run(kA, "setbiz", i.keys, crash_at, SetupLaunch(i.mode, kA));
  }
  // B's set-up taking the company's directory (what an installation cut short left
  // there is undone or kept whole first), then leaving.
  static e2e::RunResult MeetOnB(const Shop& shop) {
    return shop.Run(kB, "setbiz", setup_test::DirectoryKeys(kDataDirTyped) + "<Up><Esc>", 0,
                    SetupLaunch('1', kB));
  }
};

// A's installation killed at its k-th change of a file, for every k; B's set-up next,
// the first to meet what A left; then (after A's launcher in every other round) the same
// installation typed again on A: every file and folder of the shop is then as one
// installation never cut short leaves it, and nothing is left beside them.
TEST_P(SetupTwoMachinesRetypeTest, KilledOnOneMachineMetByTheOtherThenTypedAgain) {
  if (const std::string why = e2e::MountNamespaceBlocker(); !why.empty()) GTEST_SKIP() << why;
  const Installation& installation = kInstallations[GetParam().installation];
  setup_test::Tree whole;  // what one installation leaves, B's set-up then looking
  std::string registered;  // "terminal.dat" then
  {
    Shop shop(GetParam().layout);
    installation.write_company(shop);
    const e2e::RunResult r = Install(shop, 0);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << Explain(r);
    ASSERT_EQ(MeetOnB(shop).status, e2e::kStatusNormal);
    whole = TreeOf(shop);
    registered = shop.drive().ReadDataFile("terminal.dat");
  }
  int tried = 0, saved = 0, finished_at = 0;
  for (int k = 1; k < 2000 && finished_at == 0; ++k) {
    const bool launcher = k % 2 == 0;
    SCOPED_TRACE(std::string(installation.name) + " killed on A at change " + std::to_string(k) +
                 (launcher ? "; A's launcher before it is typed again" : ""));
    Shop shop(GetParam().layout);
    installation.write_company(shop);
    const e2e::RunResult killed = Install(shop, k);
    ASSERT_FALSE(killed.timed_out) << Explain(killed);
    if (killed.status == e2e::kStatusNormal) {
      finished_at = k;  // not killed: typed again, it would be another installation
      break;
    }
    ASSERT_EQ(killed.status, -1) << Explain(killed);
    ExpectNoBox(killed, "A's installation");
    ++tried;

    const e2e::RunResult met = MeetOnB(shop);
    ExpectNoBox(met, "B's set-up, the first to meet what A left");
    EXPECT_EQ(met.status, e2e::kStatusNormal) << Explain(met);
    saved += shop.drive().ReadDataFile("terminal.dat") == registered ? 1 : 0;
    if (launcher) {
      // Run as the terminal A's installation names (blanks: no terminal number), or, with
      // the installation cut short, naming it to be typed again.
      const e2e::RunResult menu = shop.Run(kA, "menu", "<Esc>", 0, " ");
      ExpectNoBox(menu, "A's launcher");
      if (!menu.screen().Contains("The installation of this terminal is not finished")) {
        EXPECT_EQ(menu.status, e2e::kStatusNormal) << Explain(menu);
      }
    }
    const e2e::RunResult again = Install(shop, 0);
    ExpectNoBox(again, "A's installation typed again");
    ASSERT_EQ(again.status, e2e::kStatusNormal) << Explain(again);
    setup_test::Tree now = TreeOf(shop);
    // A launcher that ran leaves the claim of the terminal it ran as.
    std::erase_if(now, [&](const auto& entry) {
      return launcher && entry.first.starts_with("a/tmenu.") && entry.second.empty() &&
             whole.count(entry.first) == 0;
    });
    EXPECT_TRUE(now == whole) << setup_test::Differences(now, whole);
    ExpectNothingLeft(shop, "setbiz");
    if (HasFailure()) break;
  }
  std::cerr << ::testing::PrintToString(GetParam()) << ": killed at " << tried
            << " points, each typed again; the company's register saved when B met it after "
            << saved << "\n";
  EXPECT_GT(finished_at, 1) << "the installation never ran whole";
  // Some kills fell before the shared part was saved, and some after.
  EXPECT_GT(saved, 0);
  EXPECT_LT(saved, tried);
}

std::vector<Retype> Retypes() {
  std::vector<Retype> out;
  for (Layout layout : {Layout::kOwnPaths, Layout::kOneCommonPath}) {
    for (size_t i = 0; i < std::size(kInstallations); ++i) out.push_back({i, layout});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Installations, SetupTwoMachinesRetypeTest, ::testing::ValuesIn(Retypes()),
                         SweepName<Retype>);

}  // namespace
