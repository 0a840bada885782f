// Whoever may write the data folder (or a terminal's) can put a symbolic link, a FIFO
// or the like where a file of the company or the terminal should be. debtvw opens all
// three kinds of file on its first step: the user's log ("7.log", appended to), the
// accounts ("account.tot", read) and its work copy of them ("account.001" in the
// terminal's folder, made anew). Whatever stands at such a name instead of a plain file
// is named in the damaged-file box: nothing is written where a link points, nothing is
// made where a dangling one points, and what was planted is left for a person to see. A
// folder reached through a link is a folder like any other.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "enquiries/debtvw/tests/fixture.h"
#include "records/account_total.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using debtvw_fixture::LogTexts;
using debtvw_fixture::RunDebtvw;

// From the main menu into the list of accounts owing (the log is written, the accounts
// copied on the way), a snapshot, then a key for whatever box stands.
constexpr char kToTheList[] = "<Enter><Snap>x";

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LinkedFileTest, AnythingButAPlainFileAtAFilesNameIsNamedAsDamaged) {
  enum class Place { kData, kTerminal };
  const struct {
    const char* name;
    Place place;
  } files[] = {
      {"7.log", Place::kData},
      {records::kAccountTot, Place::kData},
      {"account.001", Place::kTerminal},
  };
  // What is planted at the name; `outside` holds "victim.txt" and the empty "folder".
  const struct {
    const char* what;
    void (*plant)(const std::string& at, const fs::path& outside);
    fs::file_type stands;
  } kinds[] = {
      {"a link to another user's file",
       [](const std::string& at, const fs::path& outside) {
         fs::create_symlink(outside / "victim.txt", at);
       },
       fs::file_type::symlink},
      {"a link to nothing",
       [](const std::string& at, const fs::path& outside) {
         fs::create_symlink(outside / "made.dat", at);
       },
       fs::file_type::symlink},
      {"a link to a folder",
       [](const std::string& at, const fs::path& outside) {
         fs::create_directory_symlink(outside / "folder", at);
       },
       fs::file_type::symlink},
      {"a FIFO",
       [](const std::string& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); },
       fs::file_type::fifo},
  };
  for (const auto& f : files) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(f.name) + ": " + k.what);
      e2e::Terminal t;
      debtvw_fixture::WriteCompany(t);
      const fs::path outside = fs::path(t.dir()).parent_path() / "outside";
      fs::create_directories(outside / "folder");
      e2e::WriteBytes((outside / "victim.txt").string(), "VICTIM");
      const std::string at = f.place == Place::kData ? t.DataPath(f.name) : t.Path(f.name);
      // A log of the user's own, for the cases where the log is not what is planted.
      if (std::string_view(f.name) != "7.log") t.WriteDataFile("7.log", "");
      const std::string accounts = t.ReadDataFile(records::kAccountTot);
      fs::remove(at);
      k.plant(at, outside);
      const std::vector<std::string> data_before = t.ListDataFiles();

      const e2e::RunResult r = RunDebtvw(t, kToTheList);
      ASSERT_FALSE(r.timed_out) << r.screen().ToString();
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      ASSERT_FALSE(r.snaps.empty());
      EXPECT_TRUE(r.snaps[0].Contains(std::string("File Damaged:- ") + f.name))
          << r.snaps[0].ToString();
      EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
      EXPECT_FALSE(r.snaps[0].Contains("not been foreseen"));

      EXPECT_EQ(fs::symlink_status(at).type(), k.stands) << "left for a person to look at";
      EXPECT_EQ(e2e::ReadBytes((outside / "victim.txt").string()), "VICTIM");
      EXPECT_EQ(Names(outside), (std::vector<std::string>{"folder", "victim.txt"}));
      EXPECT_TRUE(fs::is_empty(outside / "folder"));
      EXPECT_EQ(t.ListDataFiles(), data_before);
      if (std::string_view(f.name) != records::kAccountTot) {
        EXPECT_EQ(t.ReadDataFile(records::kAccountTot), accounts);
      }
    }
  }
}

// The data directory named in "menu.con" may be reached through a link: a link in the
// folders above a file's name is followed as ever.
TEST(LinkedFileTest, ADataDirectoryReachedThroughALinkIsUsedAsEver) {
  e2e::Terminal t;
  debtvw_fixture::WriteCompany(t);
  const std::string real = t.data_dir().substr(0, t.data_dir().size() - 1);
  const std::string linked = fs::path(t.dir()).parent_path() / "company";
  fs::create_directory_symlink(real, linked);
  t.WriteMenuCon({linked + "/"});
  const e2e::RunResult r = RunDebtvw(t, "<Enter><Snap><Esc>Y<Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(6, 2, 4), "CARR") << r.snaps.at(0).ToString();
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Checked Account details for all Customers"});
  EXPECT_TRUE(fs::is_symlink(linked));
}

}  // namespace
