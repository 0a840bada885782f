// setbiz, whole program: a company installed on terminals, the owner's details and the
// invoice messages, the kemo6 step, and the refusals; the files read back byte by byte.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/group_journal.h"
#include "platform/staged_save.h"
#include "records/coding.h"
#include "records/test_support.h"
#include "setup/setbiz/tests/company.h"
#include "setup/setbiz/tests/drives.h"
#include "tests/e2e/harness.h"

namespace {

using records::PadTo;

constexpr size_t kTerminalLen = 57;

// Terminal n's record written out by hand.
std::string TerminalBytes(std::string_view name, int n, uint8_t carried_1 = 0,
                          uint8_t carried_2 = 0) {
  return records::test::Bytes(kTerminalLen)
      .Text(0, PadTo(name, 12))
      .Text(12, PadTo("Terminal Node No. " + std::to_string(n), 26))
      .Text(38, "1.1 ")
      .Text(42, "Y")
      .Raw(43, {static_cast<uint8_t>(n), 0})
      .Raw(53, {carried_1, 0, carried_2, 0})
      .str();
}

// The data directory as the operator types it at the directory path, on the drive of
// Shop(t).
constexpr char kTypedData[] = "C:\\DATA";
// ... and as the terminal's files name it.
constexpr char kDosData[] = "C:\\DATA\\";

using setup_test::DirectoryKeys;
using setup_test::Drive;
using setup_test::kOwnerKeys;
using setup_test::kToka;
using setup_test::Shop;
using setup_test::ShopDrive;

// "termin.dat" of an installation, byte for byte: the data directory as a DOS path.
std::string TerminDat(std::string_view dos_dir, std::string_view suffix,
                      std::string_view terminal) {
  return std::string(dos_dir) + "\r\n" + std::string(suffix) + "\r\n" + std::string(terminal) +
         "\r\nACME EQUIPMENT HIRE\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

// Every file under `root` but the harness's own ("run/"), by its path from there, with
// its bytes; a file longer than a megabyte by its length alone.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
  std::map<std::string, std::string> out;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    if (name == "run") it.disable_recursion_pending();
    if (!it->is_regular_file()) continue;
    out[name] = it->file_size() > (1u << 20) ? "length " + std::to_string(it->file_size())
                                             : e2e::ReadBytes(it->path().string());
  }
  return out;
}

TEST(SetbizTest, FirstInstallationWritesTheCompanyAndTheTerminal) {
  e2e::Terminal t;
  const e2e::RunResult r =
      t.Run("setbiz", e2e::SetupLaunch('1'),
            "<Snap>" + DirectoryKeys(kTypedData) + kOwnerKeys + "<Snap>Y", Shop(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  // Box captions sit in the frame's top edge between the joints.
  EXPECT_EQ(r.snaps[0].Text(19, 32, 19), "\u2524 DIRECTORY PATH. \u251c") << r.snaps[0].ToString();
  const e2e::Screen& s = r.snaps[1];
  EXPECT_TRUE(s.Contains(" ADD NEW OWNERS DETAILS ")) << s.ToString();
  EXPECT_EQ(s.Text(5, 19, 6), "SERVER");
  EXPECT_EQ(s.Text(19, 34, 15), "\u2524 DATA ACCEPT \u251c");

  EXPECT_EQ(t.ReadDataFile("terminal.dat"), TerminalBytes("SERVER", 1));
  EXPECT_EQ(t.ReadDataFile("toka.dat"), kToka);
  EXPECT_EQ(t.ReadDataFile("dateinv.dat"), " 3 \r\n");
  EXPECT_EQ(t.ReadDataFile("datemain.dat"), " 3 \r\n");
  EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat(kDosData, "001", "SERVER"));
  EXPECT_EQ(t.ReadFile("toka.bac"), "       0\r\n    0\r\n");
  EXPECT_EQ(t.ReadFile("print.ter"), "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(t.Path("backup")));
  for (const std::string& f : t.ListDataFiles()) EXPECT_EQ(f.find(".prb"), std::string::npos) << f;
}

TEST(SetbizTest, SecondTerminalGetsTheNextRecordAndLeavesTheOwnersDetails) {
  e2e::Terminal t;
  t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1, 5, 9));
  t.WriteDataFile("toka.dat", kToka);
  std::filesystem::create_directory(t.Path("backup"));  // already there: no matter
  const e2e::RunResult r =
      t.Run("setbiz", e2e::SetupLaunch('1'),
            DirectoryKeys(kTypedData) + "<Snap>front desk<Enter><Snap>Y", Shop(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  // The existing company's details are shown, not entered.
  EXPECT_EQ(r.snaps[0].Text(7, 19, 19), "ACME EQUIPMENT HIRE") << r.snaps[0].ToString();
  EXPECT_TRUE(r.snaps[1].Contains(" DATA ACCEPT "));
  EXPECT_EQ(t.ReadDataFile("terminal.dat"),
            TerminalBytes("SERVER", 1, 5, 9) + TerminalBytes("FRONT DESK", 2, 5, 9));
  EXPECT_EQ(t.ReadDataFile("toka.dat"), kToka);
  EXPECT_FALSE(t.DataExists("dateinv.dat"));
  EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat(kDosData, "002", "FRONT DESK"));
}

// An installation's journal `journal` (a path) begun with its voucher `voucher` (a
// name in the terminal's folder) as setbiz on the shop's drive begins it: the voucher
// names the company by the journal's directory's DOS path on that drive. The register's
// step is done, with record 2.
void BeginInstallation(const e2e::Terminal& t, const std::string& journal,
                       const std::string& voucher) {
  ::setenv("TOKA_DRIVE_ROOT", ShopDrive(t).c_str(), 1);
  platform::StagedSave save(journal, t.Path(voucher));
  save.Begin("002");
  save.MarkDone(1, 2);
  ::unsetenv("TOKA_DRIVE_ROOT");
}

// The journal of an installation cut short, left in the company's data directory under
// the key of the folder's voucher, names the record that run made: typed again, the
// installation writes that record again where the terminal's own "termin.dat" vouches
// for it (it names the company and that record), and adds the next one where it does
// not, or where the folder holds no voucher of an installation of this company on this
// suffix for that journal (another folder's, an installation on another suffix from the
// same folder, or one put there by anyone who writes the data directory, even by the name
// an installation on the launch line's suffix had). A voucher without its journal, marked
// as ending (cut short at its very end) or not (an installation typed again over a whole
// one, cut short as it began its journal), reuses the record termin.dat names. The
// folder's journal and voucher are gone afterwards; anything else is left as it was.
TEST(SetbizTest, AnInstallationCutShortReusesItsRecordWhereTheFolderVouchesForIt) {
  const std::string kKey = "0123456789AB";
  const std::string kVoucher = "vsetbiz.001." + kKey;
  const std::string kJournal = "jsetbiz." + kKey;
  // What is left of the installation: its voucher and journal; the voucher marked as
  // ending, its journal gone (killed between the two last acts); the voucher whole, its
  // journal not there (killed as it was begun, typed again over a whole installation);
  // the journal alone.
  enum Left { kBoth, kEnding, kVoucherOnly, kJournalOnly };
  const struct {
    const char* what;
    std::string voucher;  // its name in the folder
    bool termin;
    std::string journal;  // its name in the data directory
    Left left;
    bool reused;
    bool other_company = false;  // the voucher's: another company's on the drive
  } cases[] = {
      {"the folder's voucher and termin.dat name record 2", kVoucher, true, kJournal, kBoth, true},
      {"the voucher marked as ending, its journal gone: termin.dat names record 2", kVoucher,
       true, kJournal, kEnding, true},
      {"the voucher alone, its journal not begun: termin.dat names record 2", kVoucher, true,
       kJournal, kVoucherOnly, true},
      {"no termin.dat", kVoucher, false, kJournal, kBoth, false},
      {"no voucher in the folder", kVoucher, true, kJournal, kJournalOnly, false},
      {"the voucher of an installation on another suffix from the same folder",
       "vsetbiz.002." + kKey, true, kJournal, kBoth, false},
      {"a voucher and journal by the launch line's suffix", "vsetbiz.001", true, "jsetbiz.001",
       kBoth, false},
      {"the voucher of an installation of another company cut short, its journal there",
       kVoucher, true, kJournal, kBoth, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string two = TerminalBytes("SERVER", 1) + TerminalBytes("FRONT DESK", 2);
    t.WriteDataFile("terminal.dat", two);
    t.WriteDataFile("toka.dat", kToka);
    if (c.termin) t.WriteFile("termin.dat", TerminDat(kDosData, "002", "FRONT DESK"));
    const std::string company = c.other_company ? ShopDrive(t) + "/OTHER/" : t.data_dir();
    std::filesystem::create_directories(company);
    BeginInstallation(t, company + c.journal, c.voucher);
    if (c.left == kEnding || c.left == kVoucherOnly) std::filesystem::remove(company + c.journal);
    if (c.left == kEnding) {
      // The magic's last byte, as the installation's end marks it ("TOKAVCHE").
      std::string voucher = t.ReadFile(c.voucher);
      voucher[7] = 'E';
      t.WriteFile(c.voucher, voucher);
    }
    if (c.left == kJournalOnly) std::filesystem::remove(t.Path(c.voucher));
    const std::string journal_before = setup_test::Content(company + c.journal);
    const std::string voucher_before = setup_test::Content(t.Path(c.voucher));

    const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('1'),
                                   DirectoryKeys(kTypedData) + "front desk<Enter>Y", Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(t.ReadDataFile("terminal.dat"),
              c.reused ? two : two + TerminalBytes("FRONT DESK", 3));
    EXPECT_EQ(t.ReadFile("termin.dat"),
              TerminDat(kDosData, c.reused ? "002" : "003", "FRONT DESK"));
    EXPECT_EQ(t.ReadDataFile("toka.dat"), kToka);
    // What is not this installation's stays as it was; of its own, nothing is left.
    const bool own = c.voucher == kVoucher && c.left != kJournalOnly && !c.other_company;
    EXPECT_EQ(setup_test::Content(t.Path(c.voucher)), own ? setup_test::kNoFile : voucher_before);
    EXPECT_EQ(setup_test::Content(company + c.journal), own ? setup_test::kNoFile : journal_before);
    for (const std::string& name : t.ListFiles()) {
      if (name == c.voucher) continue;
      EXPECT_FALSE(name.starts_with("vsetbiz.") || name.starts_with("tfile.")) << name;
    }
    for (const std::string& name : t.ListDataFiles()) {
      if (name == c.journal && !own) continue;
      EXPECT_FALSE(name.starts_with("jsetbiz.")) << name;
    }
    // The record of the terminal installed, as its own folder's saves keep it.
    EXPECT_TRUE(t.DataExists(c.reused ? "tfile.002" : "tfile.003"));
  }
}

// A journal at the name of the folder's own installation that its voucher does not vouch
// for (another installation's, of this company or of another one copied here, put
// there by anyone who writes the data directory) makes setbiz do nothing but name it:
// the box, and every file of the folder and the drive as it was.
TEST(SetbizTest, AJournalAtTheFoldersOwnKeyThatItsVoucherDoesNotVouchForIsNamedAndLeft) {
  const std::string kVoucher = "vsetbiz.001.0123456789AB";
  const std::string kJournal = "jsetbiz.0123456789AB";
  const struct {
    const char* what;
    bool other_company;  // the folder's voucher names another company
  } cases[] = {
      {"the journal of another installation of this company", false},
      {"the folder's voucher of another company, its journal copied here", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string two = TerminalBytes("SERVER", 1) + TerminalBytes("FRONT DESK", 2);
    t.WriteDataFile("terminal.dat", two);
    t.WriteDataFile("toka.dat", kToka);
    t.WriteFile("termin.dat", TerminDat(kDosData, "002", "FRONT DESK"));
    const std::string other = c.other_company ? ShopDrive(t) + "/OTHER/" : t.data_dir();
    std::filesystem::create_directories(other);
    BeginInstallation(t, other + kJournal, kVoucher);
    if (c.other_company) {
      std::filesystem::copy_file(other + kJournal, t.DataPath(kJournal));
    } else {
      // Another installation's, its register marked done, over the folder's own.
      BeginInstallation(t, t.DataPath(kJournal), "vsetbiz.elsewhere");
      std::filesystem::remove(t.Path("vsetbiz.elsewhere"));
    }
    const auto before = FilesUnder(ShopDrive(t));

    const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('1'),
                                   DirectoryKeys(kTypedData) + "front desk<Enter>Y", Shop(t));
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    EXPECT_TRUE(r.screen().Contains("File Damaged:- " + kJournal)) << r.screen().ToString();
    auto after = FilesUnder(ShopDrive(t));
    // The run's claim on the terminal, empty, is new.
    std::erase_if(after,
                  [&](const auto& f) { return !before.contains(f.first) && f.second.empty(); });
    EXPECT_EQ(after, before);
  }
}

// An earlier build's installation cut short after registering the terminal left its
// journal by the suffix it ran under ("jsetbiz.001", header "TOKASAVE", the payload in
// it) and, in that build before the last, the terminal's own files' changes in a record
// keyed by that suffix ("TOKATFL2" in "tfile.001" of the data directory), with a marker
// of that name in its folder. Typed again in this build in that folder, the
// installation stops with the journal (or, its journal gone, the record) named as an
// earlier build's rather than register the terminal a second time; everything is
// left as it was. Another folder installed on the same suffix is no terminal of those:
// it installs the next one and leaves them alone.
TEST(SetbizTest, AnEarlierBuildsInstallationCutShortIsNamedNotInstalledAgain) {
  const auto put = [](std::string* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
  };
  const auto sum = [](const std::string& bytes) {
    return platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  std::string record = "TOKATFL2";
  put(&record, 2, 2);
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::string>{"termin.dat", TerminDat(kDosData, "002", "FRONT DESK")},
        {"toka.bac", "       0\r\n    0\r\n"}}) {
    put(&record, name.size(), 1);
    record += name;
    put(&record, 0, 4);
    put(&record, bytes.size(), 4);
    record.push_back(1);
    record += bytes;
  }
  put(&record, sum(record), 4);
  // The journal as that build wrote it: no payload, the register's step done with
  // record 2.
  std::string journal = "TOKASAVE";
  put(&journal, 0, 4);
  put(&journal, sum(""), 4);
  put(&journal, sum(journal), 4);
  journal += std::string("Y\x01\0\0\x02\0\0\0", 8);
  const struct {
    const char* what;
    bool marker, journal;
    const char* box;  // nullptr: installed as the next terminal
  } cases[] = {
      {"the folder that ran it", true, true, "Journal Of An Earlier Build:- jsetbiz.001"},
      {"the folder that ran it, its journal gone", true, false,
       "Journal Of An Earlier Build:- tfile.001"},
      {"another folder", false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string two = TerminalBytes("SERVER", 1) + TerminalBytes("FRONT DESK", 2);
    t.WriteDataFile("terminal.dat", two);
    t.WriteDataFile("toka.dat", kToka);
    t.WriteDataFile("tfile.001", record);
    if (c.marker) t.WriteFile("tfile.001", "");
    if (c.journal) t.WriteDataFile("jsetbiz.001", journal);
    const auto before = FilesUnder(ShopDrive(t));
    const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('1'),
                                   DirectoryKeys(kTypedData) + "<Snap>front desk<Enter>Y", Shop(t));
    EXPECT_EQ(t.ReadDataFile("tfile.001"), record);
    if (c.journal) {
      EXPECT_EQ(t.ReadDataFile("jsetbiz.001"), journal);
    }
    if (c.box != nullptr) {
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      ASSERT_FALSE(r.snaps.empty());
      EXPECT_TRUE(r.snaps[0].Contains(c.box)) << r.snaps[0].ToString();
      // Every file as it was, but for the run's claim on the terminal.
      auto after = FilesUnder(ShopDrive(t));
      std::erase_if(after,
                    [&](const auto& f) { return !before.contains(f.first) && f.second.empty(); });
      EXPECT_EQ(after, before);
    } else {
      ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
      EXPECT_EQ(t.ReadDataFile("terminal.dat"), two + TerminalBytes("FRONT DESK", 3));
      EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat(kDosData, "003", "FRONT DESK"));
    }
  }
}

TEST(SetbizTest, NothingIsWrittenOnEscModeThreeOrInARootDirectory) {
  const struct {
    const char* what;
    char mode;
    bool root;
    const char* keys;
  } cases[] = {
      {"Esc at the directory path", '1', false, "<Esc>"},
      {"mode 3 ends at once", '3', false, ""},
      {"the root directory", '1', true, "<Snap>x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    e2e::RunOptions o;
    o.env.push_back({"TOKA_DRIVE_ROOT", c.root ? t.dir() : t.dir() + "/drive"});
    const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch(c.mode), c.keys, o);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "tmenu.001"}));
    EXPECT_TRUE(t.ListDataFiles().empty());
    if (c.root) {
      EXPECT_TRUE(r.snaps[0].Contains("This Program Cannot be placed in the ROOT DIRECTORY"))
          << r.snaps[0].ToString();
    }
  }
}

// A directory path that names no directory on the drive is refused and another is asked
// for, in either installation mode: one that is not there, and those off the drive, which
// the terminal's files could name only by this machine's own path (a path of this
// machine elsewhere, a path from a terminal directory off the drive, a link on the drive
// leading away, at the end of the path or on the way). Nothing is written there, and an
// existing "test.dat" is left alone.
TEST(SetbizTest, ADirectoryNotOnTheDriveIsRefusedAndAnotherAskedFor) {
  const struct {
    const char* what;
    bool machine_path;  // the data directory's path of this machine, else `typed`
    const char* typed;
    char mode = '1';
  } cases[] = {
      {"not there", false, "C:\\NOWHERE"},
      {"a path of this machine off the drive", true, ""},
      {"relative, from a terminal directory off the drive", false, "..\\data"},
      {"a link on the drive leading off it", false, "C:\\AWAY"},
      {"a link on the drive leading off it, a new company", false, "C:\\AWAY", '2'},
      {"a link on the way, a new company", false, "C:\\OUT\\DATA", '2'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string drive = t.dir() + "/drive";
    std::filesystem::create_directories(drive + "/GOOD");
    std::filesystem::create_directory_symlink(t.data_dir(), drive + "/AWAY");
    std::filesystem::create_directory_symlink(t.dir() + "/..", drive + "/OUT");
    t.WriteDataFile("test.dat", "keep me");
    const std::string typed = c.machine_path ? t.data_dir() : c.typed;
    const e2e::RunResult r = t.Run(
        "setbiz", e2e::SetupLaunch(c.mode),
        DirectoryKeys(typed) + "<Snap>x" + DirectoryKeys("C:\\GOOD") + kOwnerKeys + "Y", Drive(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    EXPECT_TRUE(r.snaps[0].Contains("\u2502 This Directory Was Not Found  \u2502"))
        << r.snaps[0].ToString();
    EXPECT_EQ(t.ListDataFiles(), std::vector<std::string>{"test.dat"});
    EXPECT_EQ(t.ReadDataFile("test.dat"), "keep me");
    EXPECT_EQ(e2e::ReadBytes(drive + "/GOOD/terminal.dat"), TerminalBytes("SERVER", 1));
    EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat("C:\\GOOD\\", "001", "SERVER"));
  }
}

// A typed DOS path climbs no higher than the drive root: "C:\\..\\X" is the X at the
// root, not the X beside it, even when that one exists too.
TEST(SetbizTest, TypedDotDotStaysUnderTheDriveRoot) {
  e2e::Terminal t;
  const std::string drive = t.dir() + "/drive";
  std::filesystem::create_directories(drive + "/X");
  std::filesystem::create_directories(t.dir() + "/X");  // beside the drive root: out of reach
  const e2e::RunResult r =
      t.Run("setbiz", e2e::SetupLaunch('1'), DirectoryKeys("C:\\..\\X") + kOwnerKeys + "Y",
            Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(e2e::ReadBytes(drive + "/X/terminal.dat"), TerminalBytes("SERVER", 1));
  EXPECT_EQ(e2e::ReadBytes(drive + "/X/toka.dat"), kToka);
  EXPECT_TRUE(std::filesystem::is_empty(t.dir() + "/X"));
  // The terminal's files name it as it was typed, a DOS path.
  EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat("C:\\..\\X\\", "001", "SERVER"));
}

// DOS names match whatever their case: a typed path finds the directories there, and an
// existing "BACKUP" is the terminal's backup directory; no second one is made.
TEST(SetbizTest, ATypedPathFindsItsDirectoriesWhateverTheirCase) {
  e2e::Terminal t;
  const std::string drive = t.dir() + "/drive";
  std::filesystem::create_directories(drive + "/Metro/DATA");
  std::filesystem::create_directory(t.Path("BACKUP"));
  const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('1'),
                                 DirectoryKeys("c:\\metro\\data") + kOwnerKeys + "Y", Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_EQ(e2e::ReadBytes(drive + "/Metro/DATA/terminal.dat"), TerminalBytes("SERVER", 1));
  EXPECT_EQ(e2e::ReadBytes(drive + "/Metro/DATA/toka.dat"), kToka);
  EXPECT_FALSE(std::filesystem::exists(drive + "/metro"));
  EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat("c:\\metro\\data\\", "001", "SERVER"));
  EXPECT_FALSE(std::filesystem::exists(t.Path("backup")));
}

// A directory this user cannot write in is named in a box before anything is written, and
// the form goes back to the directory path with what was typed still there: a terminal is
// never registered without its files.
TEST(SetbizTest, DirectoryThatCannotBeWrittenIsNamedBeforeAnyWrite) {
  const struct {
    const char* what;
    bool terminal_read_only;  // else the data directory
    const char* keys;
  } cases[] = {
      {"terminal directory", true, "Y<Snap>x<Snap><Esc>"},
      {"data directory", false, "<Snap>x<Snap><Esc>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    e2e::OpenToAll(t);
    const std::string read_only = c.terminal_read_only ? t.dir() : t.data_dir();
    ::chmod(read_only.c_str(), 0555);
    e2e::RunOptions o = Shop(t);
    o.as_other_user = true;
    const std::string form = c.terminal_read_only ? kOwnerKeys : "";
    const e2e::RunResult r =
        t.Run("setbiz", e2e::SetupLaunch('1'), DirectoryKeys(kTypedData) + form + c.keys, o);
    ::chmod(read_only.c_str(), 0777);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    const std::string shown = c.terminal_read_only ? t.dir() : kTypedData;
    const e2e::Screen& box = r.snaps[0];
    EXPECT_TRUE(box.Contains("\u2502 Cannot Write In:- " + shown + " \u2502")) << box.ToString();
    EXPECT_TRUE(box.Contains("Press a Key to Continue")) << box.ToString();
    // Back at the directory path, the typed values kept.
    const e2e::Screen& form_again = r.snaps[1];
    EXPECT_EQ(form_again.Text(4, 19, 7), kTypedData) << form_again.ToString();
    if (c.terminal_read_only) {
      EXPECT_EQ(form_again.Text(7, 19, 19), "ACME EQUIPMENT HIRE") << form_again.ToString();
    }
    EXPECT_FALSE(form_again.Contains("Cannot Write In"));
    EXPECT_TRUE(t.ListDataFiles().empty());
    // The terminal's claim is made where the terminal's folder can be written.
    const std::vector<std::string> claimed{"menu.con", "tmenu.001"};
    EXPECT_EQ(t.ListFiles(),
              c.terminal_read_only ? std::vector<std::string>{"menu.con"} : claimed);
  }
}

TEST(SetbizTest, NineHundredAndNinetyNineTerminalsAreRefused) {
  e2e::Terminal t;
  std::string terminals;
  for (int n = 1; n <= 999; ++n) terminals += TerminalBytes(n == 1 ? "SERVER" : "T", n % 250);
  t.WriteDataFile("terminal.dat", terminals);
  t.WriteDataFile("toka.dat", kToka);
  const e2e::RunResult r =
      t.Run("setbiz", e2e::SetupLaunch('1'), DirectoryKeys(kTypedData) + "<Snap>x<Esc>", Shop(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps[0].Contains("This Company has 999 Terminals")) << r.snaps[0].ToString();
  EXPECT_EQ(t.ReadDataFile("terminal.dat"), terminals);
  EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "tmenu.001"}));
}

// An installation with the kemo6 step names the data directory by its DOS path in each
// file it leaves, whatever machine reads them: as typed ("\" for "/", a "\" at its end) in
// line 1 of "termin.dat", line 2 of "kemo1.tmp" and the tail kemo6 is given, which finds
// the company's "menunet.dat" by it; a path of this machine by the DOS path of its
// directory. A directory longer than the tail's 30 characters is named there from the
// terminal's directory.
TEST(SetbizTest, ModeTwoNamesTheDataDirectoryByItsDosPathInEveryFile) {
  const struct {
    const char* what;
    const char* company;  // the data directory, from the drive's root
    const char* typed;    // nullptr: the data directory's path of this machine
    const char* dos;
    const char* in_tail;
  } cases[] = {
      {"a drive letter", "data", "C:\\DATA", "C:\\DATA\\", "C:\\DATA\\"},
      {"\"/\" for \"\\\"", "data", "c:/data", "c:\\data\\", "c:\\data\\"},
      {"from the root, ending in \"\\\"", "data", "\\DATA\\", "\\DATA\\", "\\DATA\\"},
      {"from the terminal's directory", "data", "..\\data", "..\\data\\", "..\\data\\"},
      {"a path of this machine on the drive", "data", nullptr, "\\data\\", "\\data\\"},
      {"longer than the tail holds", "term/ACCOUNTS/COMPANY1/DATAFILES",
       "C:\\TERM\\ACCOUNTS\\COMPANY1\\DATAFILES", "C:\\TERM\\ACCOUNTS\\COMPANY1\\DATAFILES\\",
       "ACCOUNTS\\COMPANY1\\DATAFILES\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string company = ShopDrive(t) + "/" + c.company + "/";
    std::filesystem::create_directories(company);
    e2e::WriteBytes(company + "terminal.dat", TerminalBytes("SERVER", 1));
    e2e::WriteBytes(company + "toka.dat", kToka);
    // The answer to the first terminal's registration, replaced by this one's.
    e2e::WriteBytes(company + "menunet.dat", "001\r\n0\r\n");
    // kemo6 as built, its tail kept.
    const std::string fake = ShopDrive(t) + "/fake";
    std::filesystem::create_directory(fake);
    e2e::WriteBytes(fake + "/kemo6", "#!/bin/sh\nprintf '%s' \"$1\" >" + fake + "/tail\nexec " +
                                         e2e::BinDir() + "/kemo6 \"$1\"\n");
    ::chmod((fake + "/kemo6").c_str(), 0755);
    e2e::RunOptions o = Shop(t);
    o.env.push_back({"PATH", fake});
    const std::string typed = c.typed != nullptr ? c.typed : t.data_dir();
    const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('2', "0007", '2', 'Q'),
                                   DirectoryKeys(typed) + "till two<Enter>Y", o);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(t.ReadFile("termin.dat"), TerminDat(c.dos, "002", "TILL TWO"));
    EXPECT_EQ(t.ReadFile("kemo1.tmp"),
              "ACME EQUIPMENT HIRE\r\n" + std::string(c.dos) + "\r\n002\r\n0\r\n");
    EXPECT_EQ(e2e::ReadBytes(fake + "/tail"),
              "1" + std::string(13, ' ') + "20Q12 MAR 2024" + PadTo(c.in_tail, 30));
    // The stand-in answered in the company's directory with the record count of its
    // terminal register.
    EXPECT_EQ(e2e::ReadBytes(company + "menunet.dat"), "002\r\n0\r\n");
    EXPECT_EQ(e2e::ReadBytes(company + "terminal.dat").size(), 2 * kTerminalLen);
    EXPECT_EQ(t.ReadFile("print.ter"), "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
  }
}

TEST(SetbizTest, ModeTwoWithoutAnAnswerFromKemo6ShowsTheBoxAndWritesNoKemo1Tmp) {
  e2e::Terminal t;
  t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1));
  t.WriteDataFile("toka.dat", kToka);
  // A kemo6 that answers nothing, first on the PATH.
  const std::string fake = t.dir() + "/fake";
  std::filesystem::create_directory(fake);
  e2e::WriteBytes(fake + "/kemo6", "#!/bin/sh\nexit 0\n");
  ::chmod((fake + "/kemo6").c_str(), 0755);
  e2e::RunOptions o = Shop(t);
  o.env.push_back({"PATH", fake});
  const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('2'),
                                 DirectoryKeys(kTypedData) + "till two<Enter>Y<Snap>x", o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps[0].Contains("Terminal Not Registered")) << r.snaps[0].ToString();
  EXPECT_FALSE(t.Exists("kemo1.tmp"));
  // The rest of the save stands.
  EXPECT_EQ(t.ReadDataFile("terminal.dat").size(), 2 * kTerminalLen);
  EXPECT_TRUE(t.Exists("print.ter"));
}

// "\kemo\data\kemo.con" under the drive root, naming the data directory as company 1.
void WriteKemoCon(const e2e::Terminal& t, const std::string& data_dir) {
  std::filesystem::create_directories(t.dir() + "/drive/kemo/data");
  const std::string rec = PadTo("KEMO CO", 30) + PadTo(data_dir, 16) + std::string(8, '\0');
  e2e::WriteBytes(t.dir() + "/drive/kemo/data/kemo.con", rec);
}

TEST(SetbizTest, ModeFiveRewritesTheOwnersDetailsRenamesTheCompanyAndLogs) {
  e2e::Terminal t;
  // The data directory relative to the terminal's, as the other edition writes it.
  WriteKemoCon(t, "..\\data\\");
  t.WriteDataFile("toka.dat", kToka);
  t.WriteFile("termin.dat", "x\r\n001\r\nSERVER\r\n");
  const e2e::RunResult r = t.Run(
      "setbiz", e2e::SetupLaunch('5'),
      // Typing writes over the old name: blanks clear what is left of it.
      "<Down><Down>new trading name   <Enter><Down><Down><Down><Down><Down><Down><Down><Down>"
      "<Down><Down><Down><Down><Snap>Y",
      Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps[0].Contains(" MODIFY OWNERS DETAILS ")) << r.snaps[0].ToString();
  EXPECT_EQ(r.snaps[0].Text(5, 19, 6), "SERVER");
  std::string toka = kToka;
  toka.replace(0, 19, "NEW TRADING NAME");
  EXPECT_EQ(t.ReadDataFile("toka.dat"), toka);
  EXPECT_EQ(t.ReadFile("menu.con").substr(0, 30), PadTo("NEW TRADING NAME", 30));
  const std::string log = t.ReadDataFile("7.log");
  ASSERT_EQ(log.size(), 58u);
  EXPECT_EQ(log.substr(6, 50), PadTo("Changed Owners Details", 50));
}

// The owner's details: the directory path shows the data directory as "kemo.con" names
// it, its DOS path. Back there, Enter on the path the form took (untyped, typed over with
// itself, or typed as another name of the same directory) goes on with what the other
// fields hold, and the save stores it; another path reads that company's details in
// their place.
TEST(SetbizTest, ModeFiveKeepsTypedDetailsAcrossAnEnterOnTheSamePath) {
  std::string other_toka = kToka;
  other_toka.replace(0, 19, "OTHER HIRE");
  const struct {
    const char* what;
    const char* at_path;   // keys at the directory path, once back there
    const char* new_path;  // typed over the path shown, then Enter; "" this machine's path
    const char* trading;   // the trading name shown afterwards
    const char* saved;     // the company whose "toka.dat" the save writes
  } cases[] = {
      {"Enter without typing", "<Enter>", nullptr, "NEW TRADING NAME", "data"},
      {"the same path taken through the editor", "<Right><Enter>", nullptr, "NEW TRADING NAME",
       "data"},
      {"the DOS path typed again", "", "\\DATA\\", "NEW TRADING NAME", "data"},
      {"with a drive letter, in small letters", "", "c:\\data", "NEW TRADING NAME", "data"},
      {"from the terminal's directory", "", "..\\data", "NEW TRADING NAME", "data"},
      {"this machine's path of it", "", "", "NEW TRADING NAME", "data"},
      {"another company's path", "", "\\OTHER", "OTHER HIRE", "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    // The company as the set-up programs install it: on the shop's drive, "kemo.con"
    // naming it by its DOS path.
    const std::string kemo_con = ShopDrive(t) + "/kemo/data/kemo.con";
    std::filesystem::create_directories(std::filesystem::path(kemo_con).parent_path());
    e2e::WriteBytes(kemo_con,
                    PadTo("KEMO CO", 30) + PadTo("\\DATA\\", 16) + std::string(8, '\0'));
    t.WriteDataFile("toka.dat", kToka);
    t.WriteFile("termin.dat", "\\DATA\\\r\n001\r\nSERVER\r\n");
    const std::string other = ShopDrive(t) + "/other/";
    std::filesystem::create_directory(other);
    e2e::WriteBytes(other + "toka.dat", other_toka);
    std::string at_path = c.at_path;
    if (c.new_path != nullptr) {
      // Typed over the path shown, blanks clearing what is left of it.
      const std::string typed = *c.new_path == '\0' ? t.data_dir() : c.new_path;
      at_path = typed + "  <Enter>";
    }
    std::string downs;
    for (int k = 0; k < 14; ++k) downs += "<Down>";
    // Down to the business name, the trading name typed, Up to the directory path.
    const e2e::RunResult r = t.Run(
        "setbiz", e2e::SetupLaunch('5'),
        "<Down><Down>new trading name   <Enter><Up><Up><Up><Snap>" + at_path + "<Snap>" + downs +
            "Y",
        Shop(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_NE(r.snaps[0].Row(19).find(" DIRECTORY PATH. "), std::string::npos)
        << r.snaps[0].ToString();
    EXPECT_EQ(r.snaps[0].Text(4, 19, 10), "\\DATA\\    ") << r.snaps[0].ToString();
    // Entry goes on at the business name with the trading name of the company the path
    // names: the one typed for the same directory.
    const e2e::Screen& s = r.snaps[1];
    EXPECT_NE(s.Row(19).find(" BUSINESS NAME "), std::string::npos) << s.ToString();
    EXPECT_EQ(records::TrimRight(s.Text(7, 19, 30)), c.trading) << s.ToString();
    const bool same = std::string_view(c.saved) == "data";
    std::string toka = same ? kToka : other_toka;
    if (same) toka.replace(0, 19, "NEW TRADING NAME");
    EXPECT_EQ(e2e::ReadBytes(ShopDrive(t) + "/" + c.saved + "/toka.dat"), toka);
    if (!same) {
      EXPECT_EQ(t.ReadDataFile("toka.dat"), kToka);
    }
    EXPECT_EQ(t.ReadFile("menu.con").substr(0, 30), PadTo(c.trading, 30));
  }
}

// The owner's details of either set-up program: Enter without typing is refused with
// a beep on every field and the same field is asked again; Down keeps the stored value;
// setbiz's directory path alone takes Enter as keeping its value. The details saved
// after Down on every field are the stored ones, byte for byte.
TEST(SetupOwnerFormTest, EveryFieldRefusesAnUntypedEnterAndDownKeepsIt) {
  const char kKemo1Dat[] =
      "000012\r\n000345\r\nBOB\r\nBOBS WRECKERS\r\n1 PIT ST\r\nRYDE\r\nNSW\r\n2112\r\n"
      "111\r\n222\r\n333\r\n444\r\nBOB SMITH\r\n99\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  const struct {
    const char* program;
    const char* owner_file;  // in the data directory
    const char* details;
    // From the start to the first field after the directory path.
    const char* first_keys;
    std::vector<const char*> captions;  // the fields from there, in entry order
  } kCases[] = {
      {"setbiz", "toka.dat", kToka, "<Enter>",
       {" BUSINESS NAME ", " TRADING NAME ", " POSTAL ADDRESS ", " SUBURB ", " STATE ",
        " POST CODE ", " BUSINESS ADDRESS ", " SUBURB ", " STATE ", " POST CODE ",
        " 1ST PHONE NUMBER ", " FAX NUMBER NAME ", " A.C.N. NUMBER ", " OWNERS NAME "}},
      {"kemo1", "kemo1.dat", kKemo1Dat, "",
       {" BUSINESS NAME ", " TRADING NAME ", " STREET ADDRESS ", " SUBURB ", " STATE ",
        " POST CODE ", " 1ST PHONE NUMBER ", " 2ND PHONE NUMBER ", " FAX NUMBER NAME ",
        " A.C.N. NUMBER ", " OWNERS NAME ", " DEALERS LICENCE NUMBER "}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.program);
    e2e::Terminal t;
    WriteKemoCon(t, "..\\data\\");
    t.WriteDataFile(c.owner_file, c.details);
    t.WriteFile("termin.dat", "x\r\n001\r\nSERVER\r\n");
    e2e::RunOptions o = Drive(t);
    o.env.push_back({"TOKA_BEEPS", t.Path("beeps")});
    std::string keys = c.first_keys;
    for (size_t k = 0; k < c.captions.size(); ++k) keys += "<Enter><Snap><Down>";
    const e2e::RunResult r = t.Run(c.program, e2e::SetupLaunch('5'), keys + "Y", o);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
    ASSERT_EQ(r.snaps.size(), c.captions.size() + 1);  // and the last screen
    for (size_t k = 0; k < c.captions.size(); ++k) {
      const e2e::Screen& asked = r.snaps[k];
      EXPECT_NE(asked.Row(19).find(c.captions[k]), std::string::npos)
          << k << "\n" << asked.ToString();
      // (kemo1's second phone number is required although its help line says otherwise.)
      EXPECT_NE(asked.Row(25).find("fill in this choice"), std::string::npos)
          << k << "\n" << asked.ToString();
    }
    // One beep for each field's Enter; none for setbiz's directory path.
    const std::string beeps = t.ReadFile("beeps");
    EXPECT_EQ(static_cast<size_t>(std::count(beeps.begin(), beeps.end(), '\n')),
              c.captions.size())
        << beeps;
    EXPECT_EQ(t.ReadDataFile(c.owner_file), c.details);
  }
}

TEST(SetbizTest, ModeSixRewritesTheMessagesKeepingTheFirstFourLines) {
  e2e::Terminal t;
  WriteKemoCon(t, "..\\data\\");
  t.WriteFile("termin.dat", "D\r\n001\r\nSERVER\r\nACME\r\nOLD ONE\r\n\r\n\r\n\r\n\r\n\r\n");
  const e2e::RunResult r = t.Run("setbiz", e2e::SetupLaunch('6'),
                                 "<Enter>Pay within 7 days<Enter><Enter><Enter><Enter><Enter>Y",
                                 Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(t.ReadFile("termin.dat"),
            "D\r\n001\r\nSERVER\r\nACME\r\nOLD ONE\r\nPay within 7 days\r\n\r\n\r\n\r\n\r\n");
  const std::string log = t.ReadDataFile("7.log");
  ASSERT_EQ(log.size(), 58u);
  EXPECT_EQ(log.substr(6, 50), PadTo("Changed Details at Bottom of the Invoice", 50));
  // A missing "termin.dat" is made with its first four lines empty.
  t.Remove("termin.dat");
  t.Run("setbiz", e2e::SetupLaunch('6'), "first<Enter><Enter><Enter><Enter><Enter><Enter>Y",
        Drive(t));
  EXPECT_EQ(t.ReadFile("termin.dat"), "\r\n\r\n\r\n\r\nfirst\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(SetbizTest, MissingKemoConOrABadRecordEndsWithNothingWritten) {
  const struct {
    const char* what;
    bool kemo_con;
    char company;
    const char* shown;
  } cases[] = {
      {"no kemo.con", false, '1', "Cannot Find File:- KEMO.CON"},
      {"record past its end", true, '2', "File Incomplete:- KEMO.CON"},
      {"record 0", true, '0', "File Incomplete:- KEMO.CON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    if (c.kemo_con) WriteKemoCon(t, "..\\data\\");
    const e2e::RunResult r =
        t.Run("setbiz", e2e::SetupLaunch('5', "0007", '2', '0', c.company), "x", Drive(t));
    EXPECT_TRUE(r.screen().Contains(c.shown)) << r.screen().ToString();
    const std::vector<std::string> left =
        c.kemo_con ? std::vector<std::string>{"drive", "menu.con", "tmenu.001"}
                   : std::vector<std::string>{"menu.con", "tmenu.001"};
    EXPECT_EQ(t.ListFiles(), left);
    EXPECT_TRUE(t.ListDataFiles().empty());
  }
}

// Joining a company whose owner's details are missing or cut short: the box names the
// file, and nothing is registered. (One beyond its bound: SetupFileBoundTest.)
TEST(SetbizTest, JoiningACompanyWithoutWholeOwnersDetailsNamesTokaDat) {
  const struct {
    const char* what;
    const char* toka;  // nullptr: no file
    const char* shown;
  } cases[] = {
      {"no toka.dat", nullptr, "Cannot Find File:- TOKA.DAT"},
      {"three lines", "ACME\r\nACME PTY\r\nPO BOX 4\r\n", "File Incomplete:- TOKA.DAT"},
      {"empty", "", "File Incomplete:- TOKA.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1));
    if (c.toka != nullptr) t.WriteDataFile("toka.dat", c.toka);
    const e2e::RunResult r =
        t.Run("setbiz", e2e::SetupLaunch('1'), DirectoryKeys(kTypedData) + "<Snap>x", Shop(t));
    EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
    EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_FALSE(r.screen().Contains("Error")) << r.screen().ToString();
    EXPECT_EQ(t.ReadDataFile("terminal.dat"), TerminalBytes("SERVER", 1));
    EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "tmenu.001"}));
  }
}

constexpr uint64_t kBound = 4096;
constexpr uint64_t kHuge = uint64_t{3} << 30;

// Bytes on the disk behind `path` (0 for a file of holes only).
uint64_t AllocatedBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

// The last `n` bytes of `path`.
std::string LastBytes(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(-static_cast<std::streamoff>(n), std::ios::end);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  return bytes;
}

// While it lives, no file this process or a program it starts writes may grow past
// `bytes` (RLIMIT_FSIZE): a program that tried is stopped (SIGXFSZ) at once.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = std::min<rlim_t>(bytes, old_.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

// `text` made exactly as long as the bound with a last line of filler, which no reader
// takes (each reads its first lines).
std::string AtBound(std::string text) {
  text.resize(kBound, 'x');
  return text;
}

// The small text files the set-up programs read or replace whole, each met at its bound
// (4,096 bytes), one byte beyond it, and 3 GiB long (sparse), under an address space of
// 1 GiB and a file-size limit of a megabyte (so no journal of it can be made). Beyond the
// bound the file is named in the damaged-file box before anything is written: every file
// stays as it was, the planted one still all holes, and no journal is left. At the bound
// the run goes on, and a file it replaces is replaced. "kemo1-1.dat" has no bound: each
// save adds its line at the end, whatever the length, and its group keeps nothing of it.
TEST(SetupFileBoundTest, ASetUpFileBeyondItsBoundIsNamedBeforeAnythingIsWritten) {
  if (const std::string why = e2e::AddressLimitBlocker(); !why.empty()) GTEST_SKIP() << why;
  enum class Company {
    kNew,        // setbiz: no company in the data directory yet
    kExisting,   // setbiz: terminal 1 and the owner's details there
    kKemoCon,    // both: "kemo.con" names the data directory, which holds the owner files
    kKemo1Data,  // kemo1: a "DATA" in the terminal's directory
  };
  const std::string kemo1_owner =
      "bob<Enter>bobs wreckers<Enter>1 pit st<Enter>ryde<Enter>nsw<Enter>2112<Enter>111<Enter>"
      "222<Enter>333<Enter>444<Enter>bob smith<Enter>99<Enter>12<Enter>345<Enter>";
  const std::string kemo1_dat =
      "000012\r\n000345\r\nBOB\r\nBOBS WRECKERS\r\n1 PIT ST\r\nRYDE\r\nNSW\r\n2112\r\n111\r\n"
      "222\r\n333\r\n444\r\nBOB SMITH\r\n99\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  std::string settings = "Y0N";
  for (int k = 0; k < 25; ++k) settings += "Y0";
  const std::string messages = "D\r\n001\r\nSERVER\r\nACME\r\nOLD ONE\r\n\r\n\r\n\r\n\r\n\r\n";
  std::string downs;
  for (int k = 0; k < 15; ++k) downs += "<Down>";
  const std::string join = DirectoryKeys(kTypedData) + "front desk<Enter>Y";
  const std::string mode_two = DirectoryKeys(kTypedData) + "till two<Enter>Y";
  const std::string install = DirectoryKeys(kTypedData) + kOwnerKeys + "Y";
  const std::string kemo1_install = "<Enter>" + kemo1_owner + "Y";
  const struct {
    const char* what;
    const char* program;
    char mode;
    Company company;
    const char* file;  // from the terminal's directory
    std::string valid;  // its lines before the filler, at the bound
    std::string keys;
    std::optional<std::string> replaced;  // what the run at the bound leaves; none: kept
    std::vector<const char*> later = {};   // planted alike, met after `file` by the save
    bool appended = false;                 // a line added at its end, at every length
  } cases[] = {
      {"print.ter", "setbiz", '1', Company::kExisting, "print.ter", "", join,
       "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n"},
      {"termin.dat", "setbiz", '1', Company::kExisting, "termin.dat", "", join,
       TerminDat(kDosData, "002", "FRONT DESK")},
      {"toka.bac", "setbiz", '1', Company::kExisting, "toka.bac", "", join,
       "       0\r\n    0\r\n"},
      {"the first of three in the save's order", "setbiz", '1', Company::kExisting, "termin.dat",
       "", join, TerminDat(kDosData, "002", "FRONT DESK"), {"print.ter", "toka.bac"}},
      {"toka.dat of the company joined", "setbiz", '1', Company::kExisting, "../data/toka.dat",
       kToka, join, std::nullopt},
      {"toka.dat of a new company", "setbiz", '1', Company::kNew, "../data/toka.dat", "",
       install, kToka},
      {"a new company's month marker", "setbiz", '1', Company::kNew, "../data/datemain.dat", "",
       install, " 3 \r\n"},
      {"the hand-off file with kemo6", "setbiz", '2', Company::kExisting, "../data/menunet.dat",
       "", mode_two, "002\r\n0\r\n"},
      {"kemo1.tmp", "setbiz", '2', Company::kExisting, "kemo1.tmp", "", mode_two,
       "ACME EQUIPMENT HIRE\r\nC:\\DATA\\\r\n002\r\n0\r\n"},
      {"toka.dat of the owner's details", "setbiz", '5', Company::kKemoCon, "../data/toka.dat",
       kToka, downs + "Y", kToka},
      {"menu.con renamed by the owner's details", "setbiz", '5', Company::kKemoCon, "menu.con",
       e2e::MenuConRecord("OLD NAME", "X"), downs + "Y",
       AtBound(e2e::MenuConRecord("ACME EQUIPMENT HIRE", "X"))},
      {"termin.dat read by the owner's details", "setbiz", '5', Company::kKemoCon, "termin.dat",
       "x\r\n001\r\nSERVER\r\n", downs + "Y", std::nullopt},
      {"termin.dat of the messages", "setbiz", '6', Company::kKemoCon, "termin.dat", messages,
       "<Enter><Enter><Enter><Enter><Enter><Enter>Y", messages},
      {"kemo1's terminal settings", "kemo1", '1', Company::kKemo1Data, "DATA/kemo1.001", "",
       kemo1_install, "Y\r\n 2 \r\n 66 \r\n" + settings + "\r\n"},
      {"kemo1.dat of an installation", "kemo1", '1', Company::kKemo1Data, "DATA/kemo1.dat", "",
       kemo1_install, kemo1_dat},
      {"kemo1's hand-off file with kemo6", "kemo1", '1', Company::kKemo1Data,
       "DATA/menunet.dat", "", kemo1_install, "001\r\n0\r\n"},
      {"kemo1's kemo1.tmp", "kemo1", '1', Company::kKemo1Data, "kemo1.tmp", "", kemo1_install,
       "BOBS WRECKERS\r\n\\term\\DATA\\\r\n001\r\n0\r\n"},
      {"kemo1.dat of the owner's details", "kemo1", '5', Company::kKemoCon, "../data/kemo1.dat",
       kemo1_dat, downs.substr(0, 12 * 6) + "Y", kemo1_dat},
      {"kemo1-1.dat, appended to", "kemo1", '1', Company::kKemo1Data, "DATA/kemo1-1.dat", "",
       kemo1_install, std::nullopt, {}, true},
  };
  for (const auto& c : cases) {
    for (const uint64_t length : {kBound, kBound + 1, kHuge}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(length) + " bytes");
      e2e::Terminal t;
      e2e::RunOptions o = Shop(t);
      switch (c.company) {
        case Company::kNew:
          break;
        case Company::kExisting:
          t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1));
          t.WriteDataFile("toka.dat", kToka);
          break;
        case Company::kKemoCon:
          WriteKemoCon(t, "..\\data\\");
          t.WriteDataFile("toka.dat", kToka);
          t.WriteDataFile("kemo1.dat", kemo1_dat);
          t.WriteFile("termin.dat", "x\r\n001\r\nSERVER\r\n");
          o = Drive(t);
          break;
        case Company::kKemo1Data:
          std::filesystem::create_directory(t.Path("DATA"));
          break;
      }
      std::vector<std::string> planted = {t.Path(c.file)};
      for (const char* name : c.later) planted.push_back(t.Path(name));
      const std::string at_bound = AtBound(c.valid);
      for (const std::string& path : planted) {
        if (length == kHuge) {
          e2e::WriteHugeFile(path);
        } else {
          e2e::WriteBytes(path, at_bound + std::string(length - kBound, 'x'));
        }
      }
      const std::string root = ShopDrive(t);
      const auto before = FilesUnder(root);
      o.address_space_limit = uint64_t{1} << 30;
      e2e::RunResult r;
      {
        const FileSizeLimit no_big_journal(c.appended ? kHuge + (1u << 20) : 1u << 20);
        r = t.Run(c.program, e2e::SetupLaunch(c.mode), c.keys + "x", o);
      }
      EXPECT_EQ(r.stderr_text.find("bad_alloc"), std::string::npos) << r.stderr_text;
      for (const auto& [name, bytes] : FilesUnder(root)) {
        EXPECT_FALSE(name.ends_with(".jnl")) << name;
      }
      if (length == kBound || c.appended) {
        EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
        for (const e2e::Screen& s : r.snaps) {
          EXPECT_FALSE(s.Contains("File Damaged")) << s.ToString();
        }
        if (c.appended && length == kHuge) {
          EXPECT_EQ(std::filesystem::file_size(t.Path(c.file)), kHuge + 2);
          EXPECT_EQ(LastBytes(t.Path(c.file), 4), std::string(2, '\0') + "\r\n");
          EXPECT_LT(AllocatedBytes(t.Path(c.file)), 1u << 20);
        } else if (c.appended) {
          EXPECT_EQ(e2e::ReadBytes(t.Path(c.file)),
                    at_bound + std::string(length - kBound, 'x') + "\r\n");
        } else {
          EXPECT_EQ(e2e::ReadBytes(t.Path(c.file)), c.replaced.value_or(at_bound));
        }
        continue;
      }
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      std::string name = std::filesystem::path(c.file).filename().string();
      std::transform(name.begin(), name.end(), name.begin(), ::toupper);
      EXPECT_TRUE(r.screen().Contains("File Damaged:- " + name)) << r.screen().ToString();
      EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
      auto after = FilesUnder(root);
      // The run's claim on the terminal, empty, may be new.
      std::erase_if(after, [&](const auto& f) { return !before.contains(f.first) && f.second.empty(); });
      EXPECT_EQ(after, before);
      EXPECT_FALSE(std::filesystem::exists(t.Path("backup")));
      for (const std::string& path : planted) {
        EXPECT_EQ(std::filesystem::file_size(path), length) << path;
        if (length == kHuge) {
          EXPECT_EQ(AllocatedBytes(path), 0u) << path << " still all holes";
        }
      }
    }
  }
}

TEST(SetbizConcurrencyTest, TwoTerminalsInstallingOneNewCompanyGetRecordsOneAndTwo) {
  e2e::Terminal t;
  // Another terminal holds the register for reading, denying writes: both count no
  // terminals at the check and then wait in their save until both have typed "Y".
  auto held = t.Hold(t.DataPath("terminal.dat"), platform::Access::kRead, platform::Deny::kWrite);
  // The one told goes back to the directory path (Enter keeps it), finds the company
  // existing, and names its terminal.
  const std::string keys = DirectoryKeys(kTypedData) + kOwnerKeys + "Y<Snap>x<Enter>two<Enter>Y";
  const size_t after_y = keys.find("Y<Snap>x") + 1;
  e2e::Process a = t.Start("setbiz", e2e::SetupLaunch('1'), keys, Shop(t));
  // The second terminal shares the first one's folder under its own suffix.
  e2e::Process b = t.Start(
      "setbiz", e2e::SetupLaunch('1', "0007", '2', '0', '1', "12 MAR 2024", "002"), keys, Shop(t));
  EXPECT_TRUE(a.WaitForKeysRead(after_y));
  EXPECT_TRUE(b.WaitForKeysRead(after_y));
  held.reset();
  const e2e::RunResult ra = a.Wait();
  const e2e::RunResult rb = b.Wait();
  EXPECT_EQ(ra.status, e2e::kStatusNormal) << ra.screen().ToString();
  EXPECT_EQ(rb.status, e2e::kStatusNormal) << rb.screen().ToString();
  EXPECT_EQ(t.ReadDataFile("terminal.dat"),
            TerminalBytes("SERVER", 1) + TerminalBytes("TWO", 2));
  EXPECT_EQ(t.ReadDataFile("toka.dat"), kToka);
  int told = 0;
  for (const e2e::RunResult* r : {&ra, &rb}) {
    for (const e2e::Screen& s : r->snaps) {
      if (s.Contains("Another Terminal Installed this Company")) ++told;
    }
  }
  EXPECT_EQ(told, 1);
}

}  // namespace
