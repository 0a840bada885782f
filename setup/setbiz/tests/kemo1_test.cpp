// kemo1, whole program: the other edition's installation, owner's details and messages.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/staged_save.h"
#include "records/coding.h"
#include "setup/setbiz/tests/company.h"
#include "setup/setbiz/tests/drives.h"
#include "tests/e2e/harness.h"

namespace {

using records::PadTo;

using setup_test::Drive;
using setup_test::Shop;
using setup_test::ShopDrive;

// kemo6 as built, first on the PATH of `o` behind a script that keeps the tail it is
// given; returns the file the tail is kept in.
std::string KeepKemo6Tail(const e2e::Terminal& t, e2e::RunOptions* o) {
  const std::string fake = ShopDrive(t) + "/fake";
  std::filesystem::create_directory(fake);
  e2e::WriteBytes(fake + "/kemo6", "#!/bin/sh\nprintf '%s' \"$1\" >" + fake + "/tail\nexec " +
                                       e2e::BinDir() + "/kemo6 \"$1\"\n");
  ::chmod((fake + "/kemo6").c_str(), 0755);
  o->env.push_back({"PATH", fake});
  return fake + "/tail";
}

// The 58-character tail kemo6 is given: the scheme and first-installation digits, the
// pass-through character "0", the date and the data directory's DOS path.
std::string Kemo6Tail(std::string_view digits, std::string_view dos_dir) {
  return "1" + std::string(13, ' ') + std::string(digits) + "012 MAR 2024" + PadTo(dos_dir, 30);
}

// Business name to dealer's licence: the postcode refused once, then accepted.
const char kOwner[] =
    "bob<Enter>bobs wreckers<Enter>1 pit st<Enter>ryde<Enter>nsw<Enter>21a2<Enter><Snap>x"
    "2112<Enter>111<Enter>222<Enter>333<Enter>444<Enter>bob smith<Enter>99<Enter>";

std::string OwnerFile(std::string_view full, std::string_view single) {
  return std::string(full) + "\r\n" + std::string(single) +
         "\r\nBOB\r\nBOBS WRECKERS\r\n1 PIT ST\r\nRYDE\r\nNSW\r\n2112\r\n111\r\n222\r\n333\r\n444\r\n"
         "BOB SMITH\r\n99\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

TEST(Kemo1Test, FirstInstallationInTheProgramsDataDirectory) {
  e2e::Terminal t;
  std::filesystem::create_directory(t.Path("DATA"));
  e2e::RunOptions o = Shop(t);
  const std::string tail = KeepKemo6Tail(t, &o);
  // The colour menu opens on the launch line's scheme (colour); Up picks mono.
  const e2e::RunResult r =
      t.Run("kemo1", e2e::SetupLaunch('1'),
            "<Snap><Up><Enter>" + std::string(kOwner) + "12<Enter><Snap>345<Enter><Snap>Y", o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  EXPECT_TRUE(r.snaps[0].Contains("2.Colour System for COLOUR")) << r.snaps[0].ToString();
  EXPECT_TRUE(r.snaps[1].Contains("Postcode Needs 4 Numbers")) << r.snaps[1].ToString();
  // The help box's caption sits in its top edge between the frame joints.
  EXPECT_TRUE(r.snaps[1].Contains("\u2524 POST CODE \u251c")) << r.snaps[1].ToString();
  // A book number accepted shows as it is kept: six digits.
  EXPECT_EQ(r.snaps[2].Text(7, 74, 6), "000012") << r.snaps[2].ToString();
  EXPECT_EQ(r.snaps[3].Text(19, 34, 15), "\u2524 DATA ACCEPT \u251c") << r.snaps[3].ToString();
  const std::string data = t.dir() + "/DATA/";
  EXPECT_EQ(e2e::ReadBytes(data + "kemo1.dat"), OwnerFile("000012", "000345"));
  EXPECT_EQ(e2e::ReadBytes(data + "kemo1-1.dat"), "\r\n");
  EXPECT_EQ(e2e::ReadBytes(data + "kemo1.001"),
            "Y\r\n 1 \r\n 66 \r\nY0N" + [] {
              std::string s;
              for (int k = 0; k < 25; ++k) s += "Y0";
              return s;
            }() + "\r\n");
  // kemo6, given the data directory as the program's directory on the drive + "\DATA\",
  // answered there, and kemo1.tmp holds its answer with that directory.
  EXPECT_EQ(e2e::ReadBytes(tail), Kemo6Tail("11", "\\term\\DATA\\"));
  EXPECT_EQ(e2e::ReadBytes(data + "menunet.dat"), "001\r\n0\r\n");
  EXPECT_EQ(t.ReadFile("kemo1.tmp"), "BOBS WRECKERS\r\n\\term\\DATA\\\r\n001\r\n0\r\n");
  EXPECT_FALSE(t.Exists("print.ter"));
}

// No data directory can be named: mode 1 without its "DATA", or either mode in a
// terminal directory off the drive (its DOS path names it on no machine). The box, and
// nothing written.
TEST(Kemo1Test, AnInstallationWithoutADataDirectoryOnTheDriveEnds) {
  const struct {
    const char* what;
    char mode;
    bool on_drive;
    bool data;  // a "DATA" in the terminal's directory
  } cases[] = {
      {"mode 1 without DATA", '1', true, false},
      {"mode 1 off the drive", '1', false, true},
      {"mode 2 off the drive", '2', false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    if (c.data) std::filesystem::create_directory(t.Path("DATA"));
    const e2e::RunResult r =
        t.Run("kemo1", e2e::SetupLaunch(c.mode), "x", c.on_drive ? Shop(t) : Drive(t));
    EXPECT_EQ(r.status, e2e::kStatusNormal);
    EXPECT_TRUE(r.screen().Contains(" This Directory Was Not Found  ")) << r.screen().ToString();
    std::vector<std::string> left = {"menu.con", "tmenu.001"};
    if (c.data) left.insert(left.begin(), "DATA");
    EXPECT_EQ(t.ListFiles(), left);
    if (c.data) {
      EXPECT_TRUE(std::filesystem::is_empty(t.Path("DATA")));
    }
  }
}

// N at the accept box goes back to the directory name, which Enter keeps.
TEST(Kemo1Test, ModeTwoMakesTheNamedDirectoryAndRefusesOtherNames) {
  e2e::Terminal t;
  std::filesystem::create_directory(t.Path("OLD"));
  e2e::RunOptions o = Shop(t);
  const std::string tail = KeepKemo6Tail(t, &o);
  const e2e::RunResult r =
      t.Run("kemo1", e2e::SetupLaunch('2'),
            std::string(kOwner) + "7<Enter>8<Enter>old<Enter><Snap>x..<Enter>A/B<Enter>" +
                "\\X<Enter>new 1<Enter>N<Enter>Y",
            o);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_TRUE(r.snaps[1].Contains(" This Directory Already Exists ")) << r.snaps[1].ToString();
  EXPECT_TRUE(std::filesystem::is_directory(t.Path("NEW1/backup")));
  EXPECT_EQ(t.ReadFile("NEW1/kemo1.dat"), OwnerFile("000007", "000008"));
  EXPECT_TRUE(t.Exists("NEW1/kemo1.001"));
  // The data directory is the current one as DOS shows it, without its drive, + "\" +
  // the name + "\".
  EXPECT_EQ(e2e::ReadBytes(tail), Kemo6Tail("20", "\\term\\NEW1\\"));
  EXPECT_EQ(t.ReadFile("NEW1/menunet.dat"), "001\r\n0\r\n");
  EXPECT_EQ(t.ReadFile("kemo1.tmp"), "BOBS WRECKERS\r\n\\term\\NEW1\\\r\n001\r\n0\r\n");
}

// DOS names match whatever their case: a directory "exist" or "Mixed" is the one typed
// as EXIST or MIXED, and refused; mode 1 takes a "data" directory as its DATA.
TEST(Kemo1Test, AnExistingDirectoryIsFoundWhateverItsCase) {
  e2e::Terminal t;
  std::filesystem::create_directory(t.Path("exist"));
  std::filesystem::create_directory(t.Path("Mixed"));
  e2e::RunResult r = t.Run("kemo1", e2e::SetupLaunch('2'),
                           std::string(kOwner) + "7<Enter>8<Enter>exist<Enter><Snap>x" +
                               "MIXED<Enter><Snap>xnew2<Enter>Y",
                           Shop(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  ASSERT_EQ(r.snaps.size(), 4u);  // kOwner's postcode refusal first, the last screen last
  for (size_t i : {1u, 2u}) {
    EXPECT_TRUE(r.snaps[i].Contains(" This Directory Already Exists ")) << r.snaps[i].ToString();
  }
  EXPECT_FALSE(std::filesystem::exists(t.Path("EXIST")));
  EXPECT_FALSE(std::filesystem::exists(t.Path("MIXED")));
  EXPECT_TRUE(std::filesystem::is_empty(t.Path("exist")));
  EXPECT_EQ(t.ReadFile("NEW2/kemo1.dat"), OwnerFile("000007", "000008"));

  e2e::Terminal first;
  std::filesystem::create_directory(first.Path("data"));
  r = first.Run("kemo1", e2e::SetupLaunch('1'),
                "<Enter>" + std::string(kOwner) + "12<Enter>345<Enter>Y", Shop(first));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  EXPECT_EQ(first.ReadFile("data/kemo1.dat"), OwnerFile("000012", "000345"));
  EXPECT_FALSE(std::filesystem::exists(first.Path("DATA")));
  // Named "\term\DATA\" as DOS names it, and found so by kemo6.
  EXPECT_EQ(first.ReadFile("data/menunet.dat"), "001\r\n0\r\n");
  EXPECT_EQ(first.ReadFile("kemo1.tmp"), "BOBS WRECKERS\r\n\\term\\DATA\\\r\n001\r\n0\r\n");
}

// Mode 2 makes the company's folder in the current one at the save: a current folder
// this user cannot write in is named at the folder's name, before the form is saved, and
// what was typed stays on the screen.
TEST(Kemo1Test, ModeTwoInAFolderThatCannotBeWrittenIsNamedAtTheDirectoryName) {
  e2e::Terminal t;
  e2e::OpenToAll(t);
  ::chmod(t.dir().c_str(), 0555);
  e2e::RunOptions o = Shop(t);
  o.as_other_user = true;
  const e2e::RunResult r = t.Run(
      "kemo1", e2e::SetupLaunch('2'), std::string(kOwner) + "7<Enter>8<Enter>new1<Enter><Snap>x<Snap>", o);
  ::chmod(t.dir().c_str(), 0777);
  EXPECT_EQ(r.status, e2e::kStatusScriptEnded) << r.screen().ToString() << r.stderr_text;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[1].Contains("Cannot Write In:- " + t.dir())) << r.snaps[1].ToString();
  EXPECT_EQ(r.snaps[2].Text(5, 22, 3), "BOB") << r.snaps[2].ToString();
  EXPECT_FALSE(r.snaps[2].Contains("Cannot Write In"));
  EXPECT_FALSE(r.snaps[2].Contains("DATA ACCEPT"));
  EXPECT_EQ(t.ListFiles(), std::vector<std::string>{"menu.con"});
}

// An installation journal of terminal 001 ("jkemo1.001") put into the company folder
// `dir` by an installation in the folder `installing` (its voucher there): well-formed,
// begun with an empty payload and, with `marked`, its first stage marked done. The
// terminal's own folder vouches for none of it.
void PlantInstallationJournal(const std::string& dir, const std::string& installing, bool marked) {
  platform::InstallRunErrorHandler([](int) { return platform::RunErrorAction::kSkip; });
  platform::StagedSave journal(dir + "/jkemo1.001", installing + "/vkemo1.001");
  journal.Begin({});
  if (marked) journal.MarkDone(1);
  platform::InstallRunErrorHandler(nullptr);
  platform::ForgetJournalRootsForTest();
}

const std::vector<std::pair<std::string, std::string>> kFinishedCompany = {
    {"backup", ""},
    {"kemo1.dat", OwnerFile("000012", "000345")},
    {"kemo1-1.dat", "\r\n"},
    {"kemo1.001", "Y\r\n"}};

// Mode 2 takes a folder of the name typed only where an installation made it and left no
// finished company there: its empty "backup" folder, and nothing but the installation's
// own files (here an owner file a save cut short made empty, and a journal name beside
// it). A finished company, or a folder holding anything else, exists already: nothing
// in it is touched, byte for byte, though an installation journal of this terminal was
// put there by another installation.
TEST(Kemo1Test, ModeTwoTakesOnlyAFolderThatAnInstallationMadeAndDidNotFinish) {
  namespace fs = std::filesystem;
  enum class Planted { kNone, kEmpty, kMarked };  // an installation journal (above)
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // below NEW1; "" a folder
    bool taken;
    Planted planted = Planted::kNone;
  } cases[] = {
      {"its backup folder alone", {{"backup", ""}}, true},
      {"an owner file made empty", {{"backup", ""}, {"kemo1.dat", ""}, {"kemo1-1.dat", ""}},
       true},
      {"a finished company", kFinishedCompany, false},
      {"a finished company, an empty installation journal planted", kFinishedCompany, false,
       Planted::kEmpty},
      {"a finished company, a planted installation journal with its step done",
       kFinishedCompany, false, Planted::kMarked},
      {"an owner file and no journal", {{"backup", ""}, {"kemo1.dat", OwnerFile("1", "2")}},
       false},
      {"another file", {{"backup", ""}, {"notes.txt", "x"}}, false},
      {"a file in its backup folder", {{"backup", ""}, {"backup/old.dat", "x"}}, false},
      {"no backup folder", {{"kemo1.dat", ""}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    e2e::Terminal elsewhere;  // another terminal's folder
    fs::create_directory(t.Path("NEW1"));
    for (const auto& [name, bytes] : c.files) {
      if (name == "backup") {
        fs::create_directory(t.Path("NEW1/backup"));
      } else {
        t.WriteFile("NEW1/" + name, bytes);
      }
    }
    if (c.planted != Planted::kNone) {
      PlantInstallationJournal(t.Path("NEW1"), elsewhere.dir(), c.planted == Planted::kMarked);
    }
    const setup_test::Tree left = setup_test::TreeOf({{"NEW1", t.Path("NEW1")}}, {});
    const e2e::RunResult r =
        t.Run("kemo1", e2e::SetupLaunch('2'),
              std::string(kOwner) + "7<Enter>8<Enter>new1<Enter><Snap>Y", Shop(t));
    ASSERT_GE(r.snaps.size(), 3u);
    if (c.taken) {
      EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
      EXPECT_TRUE(r.snaps[1].Contains("DATA ACCEPT")) << r.snaps[1].ToString();
      EXPECT_EQ(t.ReadFile("NEW1/kemo1.dat"), OwnerFile("000007", "000008"));
      EXPECT_EQ(t.ReadFile("NEW1/kemo1-1.dat"), "\r\n");
      EXPECT_TRUE(t.Exists("NEW1/kemo1.001"));
      EXPECT_FALSE(t.Exists("NEW1/jkemo1.001"));  // the installation's journal, ended
    } else {
      EXPECT_TRUE(r.snaps[1].Contains(" This Directory Already Exists "))
          << r.snaps[1].ToString();
      EXPECT_EQ(setup_test::TreeOf({{"NEW1", t.Path("NEW1")}}, {}), left);
      EXPECT_FALSE(t.Exists("kemo1.tmp"));
    }
  }
}

// A company folder is taken only on the drive: a name that is a link leading off it
// (here to a folder that holds what a new company's installation makes first, an empty
// "backup") is no folder of the installation's, whatever the mode. Mode 2 says the name
// exists and takes another; mode 1 finds no data directory. Nothing is made or changed
// where the link leads.
TEST(Kemo1Test, ALinkLeadingOffTheDriveIsNeverTakenAsTheCompanysFolder) {
  namespace fs = std::filesystem;
  // The keys go on as a save would, where a folder were taken: the box's key is Y.
  const struct {
    const char* what;
    char mode;
    const char* link;  // in the terminal's directory
    std::string keys;
    const char* box;
  } cases[] = {
      {"mode 2, the name typed", '2', "NEW1",
       std::string(kOwner) + "7<Enter>8<Enter>new1<Enter><Snap>Ynew2<Enter>Y",
       " This Directory Already Exists "},
      {"mode 2, the name typed in another case", '2', "new1",
       std::string(kOwner) + "7<Enter>8<Enter>NEW1<Enter><Snap>Ynew2<Enter>Y",
       " This Directory Already Exists "},
      {"mode 1, its DATA", '1', "DATA", "<Snap>Y" + std::string(kOwner) + "12<Enter>345<Enter>Y",
       " This Directory Was Not Found  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    e2e::Terminal elsewhere;  // a tree of its own: off the terminal's drive
    const std::string away = elsewhere.dir() + "/away";
    fs::create_directories(away + "/backup");
    fs::create_directory_symlink(away, t.Path(c.link));
    const setup_test::Tree before = setup_test::TreeOf({{"away", away}}, {});
    const e2e::RunResult r = t.Run("kemo1", e2e::SetupLaunch(c.mode), c.keys, Shop(t));
    EXPECT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(setup_test::TreeOf({{"away", away}}, {}), before);
    ASSERT_GE(r.snaps.size(), c.mode == '2' ? 2u : 1u);
    const e2e::Screen& shown = r.snaps[c.mode == '2' ? 1 : 0];
    EXPECT_TRUE(shown.Contains(c.box)) << shown.ToString();
    if (c.mode == '2') {
      // The installation goes on in the folder it makes for the next name.
      EXPECT_EQ(t.ReadFile("NEW2/kemo1.dat"), OwnerFile("000007", "000008"));
      EXPECT_EQ(t.ReadFile("kemo1.tmp"), "BOBS WRECKERS\r\n\\term\\NEW2\\\r\n001\r\n0\r\n");
    } else {
      EXPECT_FALSE(t.Exists("kemo1.tmp"));
    }
  }
}

void WriteKemoCon(const e2e::Terminal& t) {
  std::filesystem::create_directories(t.dir() + "/drive/kemo/data");
  e2e::WriteBytes(t.dir() + "/drive/kemo/data/kemo.con",
                  PadTo("OLD NAME", 30) + PadTo("..\\data\\", 16) + std::string(8, '\0'));
}

TEST(Kemo1Test, ModesFiveAndSixRewriteTheOwnerFileRenameAndLog) {
  e2e::Terminal t;
  WriteKemoCon(t);
  t.WriteDataFile("kemo1.dat", OwnerFile("000012", "000345"));
  // Mode 5: Down keeps each field; the trading name is typed anew.
  e2e::RunResult r = t.Run("kemo1", e2e::SetupLaunch('5'),
                           "<Down>new name     <Enter><Down><Down><Down><Down><Down><Down>"
                           "<Down><Down><Down><Down>Y",
                           Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  std::string owner = OwnerFile("000012", "000345");
  owner.replace(owner.find("BOBS WRECKERS"), 13, "NEW NAME");
  EXPECT_EQ(t.ReadDataFile("kemo1.dat"), owner);
  EXPECT_EQ(e2e::ReadBytes(t.dir() + "/drive/kemo/data/kemo.con").substr(0, 30),
            PadTo("NEW NAME", 30));
  EXPECT_FALSE(t.DataExists("kemo1-1.dat"));
  // Mode 6: the messages go into lines 15 to 20.
  r = t.Run("kemo1", e2e::SetupLaunch('6'),
            "Cash only<Enter><Enter><Enter><Enter><Enter><Enter>Y", Drive(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString();
  owner.replace(owner.find("99\r\n") + 4, 2, "Cash only\r\n");
  EXPECT_EQ(t.ReadDataFile("kemo1.dat"), owner);
  EXPECT_EQ(t.ReadDataFile("kemo1-1.dat"), "\r\n");
  const std::string log = t.ReadDataFile("7.log");
  ASSERT_EQ(log.size(), 2 * 58u);
  EXPECT_EQ(log.substr(6, 50), PadTo("Changed Owners Details", 50));
  EXPECT_EQ(log.substr(58 + 6, 50), PadTo("Changed Details at Bottom of the Invoice", 50));
}

}  // namespace
