// The power-cut file system's model of a disk, and the group journal through every
// state a power cut can leave.
#include "platform/power_cut_fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

// Every sector tear in the full sweep (TOKA_POWER_CUT_FULL=1), a sample of them otherwise.
Tears SweepTears() { return FullPowerCutSweep() ? Tears::kEvery : Tears::kSampled; }

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// What a file may hold after a cut at the end of a run: the set over every state.
std::set<std::string> Outcomes(const PowerCutLog& log, const InitialFiles& initial,
                               const std::string& path, Tears tears = Tears::kEvery,
                               int sampled = 64) {
  std::set<std::string> seen;
  for (const CrashState& s : CrashStatesAt(log, log.size(), initial, 1, sampled, tears)) {
    auto it = s.files.find(path);
    seen.insert(it == s.files.end() ? "(untouched)" : it->second ? *it->second : "(none)");
  }
  return seen;
}

TEST(PowerCutFileSystemTest, KeepsOnlyWhatWasFlushedAndLosesTheRestInEveryWay) {
  const std::string sector(600, 'w');
  const std::string o(512, 'o'), n(512, 'n');
  struct Case {
    const char* what;
    std::function<void(FileSystem&)> run;
    const char* path;
    std::set<std::string> outcomes;
    std::string old = "abcd";  // the file "old" before
  };
  const auto write = [](FileSystem& fs, const char* path, Disposition disp, uint64_t at,
                        const std::string& bytes, bool sync) {
    std::unique_ptr<File> f;
    ASSERT_EQ(fs.Open(path, Access::kReadWrite, Deny::kNone, disp, &f), 0);
    ASSERT_EQ(f->WriteAt(at, Bytes(bytes)), 0);
    if (sync) {
      ASSERT_EQ(f->Sync(), 0);
    }
  };
  const Case cases[] = {
      {"a new file, nothing flushed",
       [&](FileSystem& fs) { write(fs, "new", Disposition::kCreateNew, 0, "hello", false); },
       "new", {"(none)", "hello", "", "\0\0\0\0\0"s}},
      {"a new file flushed, its directory not",
       [&](FileSystem& fs) { write(fs, "new", Disposition::kCreateNew, 0, "hello", true); },
       "new", {"(none)", "hello"}},
      {"a new file and its directory flushed",
       [&](FileSystem& fs) {
         write(fs, "new", Disposition::kCreateNew, 0, "hello", true);
         ASSERT_EQ(fs.SyncDirectory("."), 0);
       },
       "new", {"hello"}},
      {"a write in place not flushed",
       [&](FileSystem& fs) { write(fs, "old", Disposition::kOpenExisting, 1, "XY", false); },
       "old", {"abcd", "aXYd"}},
      {"an append across a sector, not flushed",
       [&](FileSystem& fs) {
         write(fs, "old", Disposition::kOpenExisting, 4, sector, false);
       },
       "old",
       {"abcd", "abcd" + sector, "abcd" + sector.substr(0, 508), "abcd" + std::string(600, '\0'),
        // its first sector lost, the second kept: the file as long, a hole of zeros
        "abcd" + std::string(508, '\0') + sector.substr(508)}},
      {"a write in place over three sectors, not flushed: kept, lost, its first sector alone "
       "kept, any one sector lost, or its first two lost",
       [&](FileSystem& fs) {
         write(fs, "old", Disposition::kOpenExisting, 0, n + n + n, false);
       },
       "old", {o + o + o, n + n + n, n + o + o, o + n + n, n + o + n, n + n + o, o + o + n},
       o + o + o},
      {"a removal before its directory's flush, and after",
       [&](FileSystem& fs) { ASSERT_EQ(fs.Remove("old"), 0); }, "old", {"abcd", "(none)"}},
      {"a removal made durable",
       [&](FileSystem& fs) {
         ASSERT_EQ(fs.Remove("old"), 0);
         ASSERT_EQ(fs.SyncDirectory("."), 0);
       },
       "old", {"(none)"}},
      {"a second name shares the bytes of the first",
       [&](FileSystem& fs) {
         ASSERT_EQ(fs.Link("old", "two"), 0);
         write(fs, "old", Disposition::kOpenExisting, 0, "Z", true);
       },
       "two", {"(none)", "Zbcd"}},
      {"an emptying open not flushed",
       [&](FileSystem& fs) { write(fs, "old", Disposition::kCreateTruncate, 0, "n", false); },
       "old", {"abcd", "n", "", "\0"s, "nbcd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<FileSystem> memory = MakeMemoryFileSystem();
    {
      std::unique_ptr<File> f;
      ASSERT_EQ(memory->Open("old", Access::kWrite, Deny::kNone, Disposition::kCreateNew, &f), 0);
      f->WriteAt(0, Bytes(c.old));
    }
    PowerCutFileSystem cut(memory.get());
    c.run(cut);
    const InitialFiles initial = [&](const std::string& path) -> std::optional<std::string> {
      if (path == "old") return c.old;
      return std::nullopt;
    };
    const std::set<std::string> got = Outcomes(cut.log(), initial, c.path);
    // Every outcome listed is possible, and none other.
    EXPECT_EQ(got, c.outcomes);
    // Without every tear tried, a sample of them, among what is possible.
    const std::set<std::string> sampled = Outcomes(cut.log(), initial, c.path, Tears::kSampled);
    EXPECT_TRUE(std::includes(got.begin(), got.end(), sampled.begin(), sampled.end()));
  }
}

// The default sweep, without the mixtures: of each file's last write of several sectors,
// the first sector lost with the rest kept, and one sector between its first and last
// lost; of the writes before it, neither.
TEST(PowerCutFileSystemTest, SampledTearsLoseTheFirstSectorAndOneInTheMiddleOfALastWrite) {
  const std::string o(512, 'o'), n(512, 'n'), e(512, 'e');
  std::unique_ptr<FileSystem> memory = MakeMemoryFileSystem();
  PowerCutFileSystem cut(memory.get());
  std::unique_ptr<File> f;
  ASSERT_EQ(cut.Open("new", Access::kReadWrite, Deny::kNone, Disposition::kCreateNew, &f), 0);
  ASSERT_EQ(f->WriteAt(0, Bytes(e + e + e + e)), 0);
  ASSERT_EQ(f->Sync(), 0);
  ASSERT_EQ(cut.SyncDirectory("."), 0);
  ASSERT_EQ(f->WriteAt(0, Bytes(o + o + o + o)), 0);
  ASSERT_EQ(f->WriteAt(0, Bytes(n + n + n + n)), 0);
  const std::set<std::string> got =
      Outcomes(cut.log(), [](const std::string&) { return std::nullopt; }, "new",
               Tears::kSampled, 0);
  EXPECT_TRUE(got.count(o + n + n + n));
  int middle = 0;
  for (const std::string& m : {n + o + n + n, n + n + o + n}) middle += got.count(m) ? 1 : 0;
  EXPECT_EQ(middle, 1);
  EXPECT_FALSE(got.count(e + o + o + o));
}

TEST(PowerCutFileSystemTest, LogWrittenByAProgramReadsBackTheSame) {
  TempDir dir;
  std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  PowerCutFileSystem cut(posix.get(), dir.File("log"));
  std::unique_ptr<File> f;
  ASSERT_EQ(cut.Open(dir.File("a"), Access::kReadWrite, Deny::kNone, Disposition::kCreateNew, &f), 0);
  ASSERT_EQ(f->WriteAt(3, Bytes("xyz")), 0);
  ASSERT_EQ(f->Truncate(4), 0);
  ASSERT_EQ(f->Sync(), 0);
  ASSERT_EQ(cut.Link(dir.File("a"), dir.File("b")), 0);
  ASSERT_EQ(cut.Remove(dir.File("a")), 0);
  ASSERT_EQ(cut.SyncDirectory(dir.path()), 0);
  const PowerCutLog read = ReadPowerCutLog(dir.File("log"));
  ASSERT_EQ(read.size(), cut.log().size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].kind, cut.log()[i].kind);
    EXPECT_EQ(read[i].handle, cut.log()[i].handle);
    EXPECT_EQ(read[i].at, cut.log()[i].at);
    EXPECT_EQ(read[i].path, cut.log()[i].path);
    EXPECT_EQ(read[i].name, cut.log()[i].name);
    EXPECT_EQ(read[i].bytes, cut.log()[i].bytes);
  }
  const std::vector<CrashState> end =
      CrashStatesAt(read, read.size(), [](const std::string&) { return std::nullopt; });
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].files.at(dir.File("b")), std::optional<std::string>("\0\0\0x"s));
  EXPECT_EQ(end[0].files.at(dir.File("a")), std::nullopt);
}

// A group that changes three files in every way, cut by a power failure before each of
// its operations in every way the disk allows: the next opener finds each state whole,
// as before the group or as after it, and no journal left.
TEST(PowerCutFileSystemTest, GroupIsAllOrNothingAfterEveryPowerCut) {
  InstallRunErrorHandler([](int) { return RunErrorAction::kSkip; });
  const std::map<std::string, std::string> before = {
      {"docket.idx", "IIII"}, {"docket.dat", "0123456789"}, {"account.tot", "AAAABBBBCCCC"}};
  const std::map<std::string, std::string> after = {{"docket.idx", "IIIIJJJJ"},
                                                    {"docket.dat", "01234567xxxxxx"},
                                                    {"account.tot", "AAzzzz"},
                                                    {"new.dat", "made"}};
  PowerCutLog log;
  {
    TestEnv env;
    for (const auto& [path, bytes] : before) env.WriteFile(path, bytes);
    PowerCutFileSystem cut(&env.memory());
    SetFileSystemForTest(&cut);
    {
      Group g = OpenGroup({{"docket.idx", Access::kReadWrite, Deny::kWrite},
                           {"docket.dat", Access::kWrite, Deny::kWrite},
                           {"account.tot", Access::kReadWrite, Deny::kWrite},
                           {"new.dat", Access::kReadWrite, Deny::kWrite,
                            Disposition::kOpenOrCreate}});
      g[0].WriteAt(4, Bytes("JJJJ"));
      g[1].WriteAt(8, Bytes("xxxxxx"));
      g[2].WriteAt(4, Bytes("bbbb"));
      g[2].WriteAt(2, Bytes("zzzz"));
      g[2].Truncate(6);
      g[3].WriteAt(0, Bytes("made"));
    }
    log = cut.log();
  }
  const InitialFiles initial = [&](const std::string& path) -> std::optional<std::string> {
    auto it = before.find(path);
    if (it == before.end()) return std::nullopt;
    return it->second;
  };
  int tried = 0, as_before = 0, as_after = 0;
  for (size_t k = 0; k <= log.size(); ++k) {
    for (const CrashState& state : CrashStatesAt(log, k, initial, 1, 4, SweepTears())) {
      SCOPED_TRACE("cut before operation " + std::to_string(k) + ": " + state.how);
      ++tried;
      TestEnv env;
      for (const auto& [path, bytes] : before) env.WriteFile(path, bytes);
      ASSERT_EQ(ApplyCrashState(env.memory(), state), 0);
      { Group g = OpenGroup({{"docket.idx", Access::kRead, Deny::kNone},
                             {"docket.dat", Access::kRead, Deny::kNone},
                             {"account.tot", Access::kRead, Deny::kNone},
                             {"new.dat", Access::kRead, Deny::kNone}}); }
      std::map<std::string, std::string> now;
      for (const char* name : {"docket.idx", "docket.dat", "account.tot", "new.dat"}) {
        if (env.memory().Exists(name)) now[name] = env.ReadFile(name);
        EXPECT_FALSE(env.memory().Exists(std::string(name) + kJournalSuffix)) << name;
      }
      // A new file the group made may be left empty by a rollback.
      if (now.count("new.dat") && now["new.dat"].empty()) now.erase("new.dat");
      as_before += now == before ? 1 : 0;
      as_after += now == after ? 1 : 0;
      EXPECT_TRUE(now == before || now == after) << [&] {
        std::string text;
        for (const auto& [path, bytes] : now) text += path + "=" + bytes + " ";
        text += "| state: ";
        for (const auto& [path, bytes] : state.files) {
          text += path + "=" + (bytes ? *bytes : "(none)") + " ";
        }
        return text;
      }();
      if (::testing::Test::HasFailure()) break;
    }
    if (::testing::Test::HasFailure()) break;
  }
  InstallRunErrorHandler(nullptr);
  std::cerr << tried << " power-cut states of a group: " << as_before << " as before, "
            << as_after << " as after\n";
  EXPECT_GT(as_before, 0);
  EXPECT_GT(as_after, 0);
}

// A save that writes what the work file holds into a shared file, deletes the work file
// and ends; then the next start, which finishes a save its journal says is half done.
// Whatever a power cut left, the work is afterwards in exactly one place: in the shared
// file, or still in the work file to be saved (never in both, to be saved twice).
TEST(PowerCutFileSystemTest, SavedWorkIsInExactlyOnePlaceAfterEveryPowerCut) {
  InstallRunErrorHandler([](int) { return RunErrorAction::kRetry; });
  const auto next_start = [] {
    StagedSave save("jtest.001", "vtest.001");
    if (!save.Load()) return;
    if (save.Done(0)) RemoveFile("work.001");
    save.End();
  };
  PowerCutLog log;
  {
    TestEnv env;
    env.WriteFile("work.001", "lines");
    PowerCutFileSystem cut(&env.memory());
    SetFileSystemForTest(&cut);
    StagedSave save("jtest.001", "vtest.001");
    save.Begin("payload");
    {
      Group g = OpenStage(save, {{"saved.dat", Access::kReadWrite, Deny::kWrite,
                                  Disposition::kOpenOrCreate}});
      g[0].WriteAt(0, Bytes("lines"));
      save.MarkDone(g, 0);
    }
    RemoveFile("work.001");
    save.End();
    log = cut.log();
  }
  const InitialFiles initial = [](const std::string& path) -> std::optional<std::string> {
    if (path == "work.001") return "lines";
    return std::nullopt;
  };
  int tried = 0;
  for (size_t k = 0; k <= log.size(); ++k) {
    for (const CrashState& state : CrashStatesAt(log, k, initial, 1, 4, SweepTears())) {
      SCOPED_TRACE("cut before operation " + std::to_string(k) + ": " + state.how);
      ++tried;
      TestEnv env;
      env.WriteFile("work.001", "lines");
      ASSERT_EQ(ApplyCrashState(env.memory(), state), 0);
      next_start();
      // Read as the next save reads it: a group left half written is rolled back first.
      SharedFile f;
      SharedFile::TryOpen("saved.dat", Access::kRead, Deny::kNone, Disposition::kOpenExisting, &f);
      f.Close();
      const bool saved = env.ReadFile("saved.dat") == "lines";
      EXPECT_NE(saved, env.memory().Exists("work.001"));
      EXPECT_FALSE(env.memory().Exists("jtest.001"));
      if (::testing::Test::HasFailure()) break;
    }
  }
  InstallRunErrorHandler(nullptr);
  EXPECT_GT(tried, 10);
}

// A file system on which no file can have a second name: groups leave pointers to
// their journals instead.
class NoLinks final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int Link(const std::string&, const std::string&) override { return kErrMedia; }
};

// A line save's group (the product file, then the terminal's own work file) killed at
// every one of its operations, its journal's set-up included, with second names and with
// pointers. The owner's next run takes its work file first and holds it, as its docket
// screen does, then saves a line: it never waits for itself, and the files are as
// before the dead group or as after it.
TEST(PowerCutFileSystemTest, KilledAnywhereInAGroupItsOwnersNextRunNeverWaitsForItself) {
  for (const bool links : {true, false}) {
    SCOPED_TRACE(links ? "second names" : "pointers");
    const std::map<std::string, std::string> before = {{"products.dat", "PPPP"},
                                                       {"work.001", "W1"}};
    const std::map<std::string, std::string> after = {{"products.dat", "PPQQ"},
                                                      {"work.001", "W1W2"}};
    const std::vector<OpenRequest> line_save = {
        {"products.dat", Access::kReadWrite, Deny::kWrite},
        {"work.001", Access::kReadWrite, Deny::kNone}};
    PowerCutLog log;
    {
      TestEnv env;
      for (const auto& [path, bytes] : before) env.WriteFile(path, bytes);
      PowerCutFileSystem cut(&env.memory());
      NoLinks no_links(&cut);
      SetFileSystemForTest(links ? static_cast<FileSystem*>(&cut) : &no_links);
      InstallRunErrorHandler([](int) { return RunErrorAction::kRetry; });
      {
        Group g = OpenGroup(line_save);
        g[0].WriteAt(2, Bytes("QQ"));
        g[1].WriteAt(2, Bytes("W2"));
      }
      log = cut.log();
    }
    const InitialFiles initial = [&](const std::string& path) -> std::optional<std::string> {
      auto it = before.find(path);
      if (it == before.end()) return std::nullopt;
      return it->second;
    };
    for (size_t k = 0; k <= log.size(); ++k) {
      SCOPED_TRACE("killed before operation " + std::to_string(k));
      const CrashState killed = KilledAt(log, k, initial);
      TestEnv env;
      for (const auto& [path, bytes] : before) env.WriteFile(path, bytes);
      ASSERT_EQ(ApplyCrashState(env.memory(), killed), 0);
      int busy = 0;
      InstallRunErrorHandler([&](int error) {
        busy += error == kErrBusy ? 1 : 0;
        return RunErrorAction::kSkip;
      });
      {
        SharedFile screen = SharedFile::Open("work.001", Access::kReadWrite, Deny::kNone);
        ASSERT_TRUE(screen.is_open());
        Group g = OpenGroup(line_save);
        EXPECT_TRUE(g.all_open());
      }
      EXPECT_EQ(busy, 0);
      std::map<std::string, std::string> now;
      for (const auto& [path, bytes] : before) {
        now[path] = env.ReadFile(path);
        EXPECT_FALSE(env.memory().Exists(path + kJournalSuffix)) << path;
      }
      EXPECT_TRUE(now == before || now == after) << now["products.dat"] << " " << now["work.001"];
      if (k == log.size()) {
        EXPECT_EQ(now, after);
      }
      if (::testing::Test::HasFailure()) break;
    }
    InstallRunErrorHandler(nullptr);
  }
}

}  // namespace
}  // namespace platform::testing
