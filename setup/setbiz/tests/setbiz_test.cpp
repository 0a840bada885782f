// setbiz, whole program: a company installed on terminals, the owner's details and the
// invoice messages, the kemo6 step, and the refusals; the files read back byte by byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "records/coding.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using records::PadTo;

constexpr size_t kTerminalLen = 57;

// The fields of a new company, in entry order (business name to owner's name).
const char kOwnerKeys[] =
    "acme hire pty ltd<Enter>acme equipment hire<Enter>po box 4<Enter>ryde<Enter>nsw<Enter>"
    "2112<Enter>1 main st<Enter>ryde<Enter>nsw<Enter>2112<Enter>02 9999 1111<Enter>"
    "02 9999 2222<Enter>123 456 789<Enter>joe bloggs<Enter>";
const char kToka[] =
    "ACME EQUIPMENT HIRE\r\nACME HIRE PTY LTD\r\nPO BOX 4\r\nRYDE\r\nNSW\r\n2112\r\n"
    "02 9999 1111\r\n02 9999 2222\r\n1 MAIN ST\r\nRYDE\r\nNSW\r\n2112\r\n123 456 789\r\n"
    "JOE BLOGGS\r\n";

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

// Keys that replace the directory path with `dir` and accept it.
std::string DirectoryKeys(const std::string& dir) {
  // The first character typed replaces the first one, the rest are typed over; the
  // blanks after it are removed when the path is taken.
  return dir + std::string(11 > dir.size() ? 11 - dir.size() : 0, ' ') + "<Enter>";
}

// A drive of its own in the terminal's directory: the data directory lies off it.
e2e::RunOptions Drive(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", t.dir() + "/drive"});
  return o;
}

// The shop's drive: the folder that holds the terminal's directory ("\term") and the
// data directory ("\data").
std::string ShopDrive(const e2e::Terminal& t) {
  return std::filesystem::path(t.dir()).parent_path().string();
}
e2e::RunOptions Shop(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", ShopDrive(t)});
  return o;
}

// "termin.dat" of an installation, byte for byte: the data directory as a DOS path.
std::string TerminDat(std::string_view dos_dir, std::string_view suffix,
                      std::string_view terminal) {
  return std::string(dos_dir) + "\r\n" + std::string(suffix) + "\r\n" + std::string(terminal) +
         "\r\nACME EQUIPMENT HIRE\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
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
// for: one that is not there, and those off the drive, which the terminal's files could
// name only by this machine's own path (a path of this machine elsewhere, a path from a
// terminal directory off the drive, a link on the drive leading away). Nothing is
// written there, and an existing "test.dat" is left alone.
TEST(SetbizTest, ADirectoryNotOnTheDriveIsRefusedAndAnotherAskedFor) {
  const struct {
    const char* what;
    bool machine_path;  // the data directory's path of this machine, else `typed`
    const char* typed;
  } cases[] = {
      {"not there", false, "C:\\NOWHERE"},
      {"a path of this machine off the drive", true, ""},
      {"relative, from a terminal directory off the drive", false, "..\\data"},
      {"a link on the drive leading off it", false, "C:\\AWAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    const std::string drive = t.dir() + "/drive";
    std::filesystem::create_directories(drive + "/GOOD");
    std::filesystem::create_directory_symlink(t.data_dir(), drive + "/AWAY");
    t.WriteDataFile("test.dat", "keep me");
    const std::string typed = c.machine_path ? t.data_dir() : c.typed;
    const e2e::RunResult r = t.Run(
        "setbiz", e2e::SetupLaunch('1'),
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
// file, and nothing is registered.
TEST(SetbizTest, JoiningACompanyWithoutWholeOwnersDetailsNamesTokaDat) {
  const struct {
    const char* what;
    const char* toka;  // nullptr: no file; "HUGE": 3 GiB, never loaded
    const char* shown;
  } cases[] = {
      {"no toka.dat", nullptr, "Cannot Find File:- TOKA.DAT"},
      {"three lines", "ACME\r\nACME PTY\r\nPO BOX 4\r\n", "File Incomplete:- TOKA.DAT"},
      {"empty", "", "File Incomplete:- TOKA.DAT"},
      {"3 GiB", "HUGE", "File Damaged:- TOKA.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1));
    if (c.toka != nullptr && std::string_view(c.toka) == "HUGE") {
      e2e::WriteHugeFile(t.DataPath("toka.dat"));
    } else if (c.toka != nullptr) {
      t.WriteDataFile("toka.dat", c.toka);
    }
    const e2e::RunResult r =
        t.Run("setbiz", e2e::SetupLaunch('1'), DirectoryKeys(kTypedData) + "<Snap>x", Shop(t));
    EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
    EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_FALSE(r.screen().Contains("Error")) << r.screen().ToString();
    EXPECT_EQ(t.ReadDataFile("terminal.dat"), TerminalBytes("SERVER", 1));
    EXPECT_EQ(t.ListFiles(), (std::vector<std::string>{"menu.con", "tmenu.001"}));
  }
}

// Every file of `dir` with its bytes, a file longer than a megabyte by its length alone.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    out[e.path().filename().string()] = e.file_size() > (1u << 20)
                                            ? "length " + std::to_string(e.file_size())
                                            : e2e::ReadBytes(e.path().string());
  }
  return out;
}

// The files an installation replaces whole, met 3 GiB long (sparse) under an address
// space of 1 GiB: the first in the save's order is named as damaged before anything is
// written, and the program ends on the box; none is loaded, and none is kept whole for
// an undo. A file at the bound is replaced as usual.
TEST(SetbizTest, AnInstallationMeetingASettingsFileBeyondItsBoundNamesItAndWritesNothing) {
  if (const std::string why = e2e::AddressLimitBlocker(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* what;
    bool company_exists;
    std::vector<std::string> huge;  // "data/" for the data directory
    const char* shown;               // nullptr: the installation is saved
    char mode = '1';
  } cases[] = {
      {"print.ter", true, {"print.ter"}, "File Damaged:- PRINT.TER"},
      {"termin.dat", true, {"termin.dat"}, "File Damaged:- TERMIN.DAT"},
      {"toka.bac", true, {"toka.bac"}, "File Damaged:- TOKA.BAC"},
      {"all three", true, {"print.ter", "termin.dat", "toka.bac"}, "File Damaged:- TERMIN.DAT"},
      {"a new company's month marker", false, {"data/datemain.dat"},
       "File Damaged:- DATEMAIN.DAT"},
      {"the other edition's hand-off file", true, {"data/menunet.dat"},
       "File Damaged:- MENUNET.DAT", '2'},
      {"print.ter at its bound", true, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    if (c.company_exists) {
      t.WriteDataFile("terminal.dat", TerminalBytes("SERVER", 1));
      t.WriteDataFile("toka.dat", kToka);
    }
    for (const std::string& name : c.huge) {
      e2e::WriteHugeFile(name.starts_with("data/") ? t.DataPath(name.substr(5)) : t.Path(name));
    }
    if (c.shown == nullptr) t.WriteFile("print.ter", std::string(4096, 'P'));
    const auto data_before = FilesOf(t.data_dir());
    const auto terminal_before = FilesOf(t.dir());
    e2e::RunOptions o = Shop(t);
    o.address_space_limit = uint64_t{1} << 30;
    const std::string form = c.company_exists ? "front desk<Enter>" : kOwnerKeys;
    const e2e::RunResult r =
        t.Run("setbiz", e2e::SetupLaunch(c.mode), DirectoryKeys(kTypedData) + form + "Y<Snap>x", o);
    EXPECT_EQ(r.stderr_text.find("bad_alloc"), std::string::npos) << r.stderr_text;
    ASSERT_FALSE(r.snaps.empty()) << r.screen().ToString() << r.stderr_text;
    if (c.shown == nullptr) {
      EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      EXPECT_EQ(t.ReadFile("print.ter"), "Y\r\n 66 \r\n2Y0Y0Y0Y0Y0Y0\r\n");
      EXPECT_EQ(t.ReadFile("toka.bac"), "       0\r\n    0\r\n");
      continue;
    }
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
    EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
    EXPECT_EQ(FilesOf(t.data_dir()), data_before);
    auto terminal_after = FilesOf(t.dir());
    terminal_after.erase("tmenu.001");  // the terminal's claim, empty
    EXPECT_EQ(terminal_after, terminal_before);
    EXPECT_FALSE(std::filesystem::exists(t.Path("backup")));
    for (const std::string& name : c.huge) {
      const std::string path =
          name.starts_with("data/") ? t.DataPath(name.substr(5)) : t.Path(name);
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_blocks, 0) << name << " still all holes";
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
