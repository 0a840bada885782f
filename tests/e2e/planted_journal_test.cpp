// A journal or journal pointer found beside a file is a file any terminal can write:
// what it says is checked like any record. One that names files not provably of its
// group, or whose undo records cannot be applied, is named in a box and left where it
// is; nothing it names is written, cut or removed, and the program never waits on
// itself or on another terminal's work file. Each planted journal below is one a
// rollback would act on but for the one fault its row names (its other names are
// there, its undo records would change something that is checked).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/group_journal.h"
#include "platform/shared_file.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}
void PutSum(std::string* out) {
  Put(out, platform::JournalChecksum(reinterpret_cast<const uint8_t*>(out->data()), out->size()),
      4);
}

// The top bits of a member's name length: the file was there before the group; a bit
// no journal of this build sets.
constexpr uint16_t kExisted = 0x4000;
constexpr uint16_t kReserved = 0x8000;
constexpr char kId[] = "0123456789abcdef";

struct Member {
  std::string name;  // "D" + path in the data directory, "T" + in the terminal's folder
  uint64_t original_length;
  uint16_t bits = kExisted;
};
struct Undo {
  uint32_t member;
  uint64_t offset;
  std::string bytes;
};

// A whole journal as a group writes it.
std::string Journal(const std::vector<Member>& members, const std::vector<Undo>& undo,
                    const char* magic = "TOKAJNL4", const std::string& id = kId) {
  std::string j = magic + id;
  Put(&j, members.size(), 4);
  for (const Member& m : members) {
    Put(&j, m.name.size() | m.bits, 2);
    j += m.name;
    Put(&j, m.original_length, 8);
  }
  PutSum(&j);
  for (const Undo& u : undo) {
    std::string head;
    Put(&head, u.member, 4);
    Put(&head, u.offset, 8);
    Put(&head, u.bytes.size(), 4);
    j += head + u.bytes;
    Put(&j,
        platform::UndoRecordChecksum(reinterpret_cast<const uint8_t*>(head.data()),
                                     reinterpret_cast<const uint8_t*>(u.bytes.data()),
                                     u.bytes.size()),
        4);
  }
  return j;
}

// A journal as its group's commit leaves it: its magic zeroed.
std::string Spoilt(std::string journal) { return journal.replace(0, 8, 8, '\0'); }

// A hot journal of another group than kId's.
std::string OtherGroupsJournal() {
  return Journal({{"Dother.dat", 5}}, {{0, 0, "OWNED"}}, "TOKAJNL4", "fedcba9876543210");
}

// A pointer of group kId naming its journal.
std::string Pointer(const std::string& journal_name, const char* magic = "TOKAJPT2") {
  std::string p = std::string(magic) + kId;
  Put(&p, journal_name.size(), 2);
  p += journal_name;
  PutSum(&p);
  return p;
}

// `journal` at the ".jnl" name of each of `paths`.
void Beside(const std::vector<std::string>& paths, const std::string& journal) {
  for (const std::string& p : paths) WriteBytes(p + ".jnl", journal);
}

std::string Canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

constexpr char kDockets[] = "D-LINES-AS-THEY-STAND";  // 21 bytes

std::string Changed() {
  std::string changed = kDockets;
  return changed.replace(0, 7, "CHANGED");
}

// Where a row plants: the test tree's top folder (outside the drive's company and the
// terminal), and a file there.
struct Outside {
  std::string dir;
  std::string victim;  // holds "VICTIM"
  std::string x;       // x.dat there, holding "XDATA"
};

struct Killed {};

TEST(PlantedJournalTest, OnlyWhatProvablyBelongsToTheGroupIsTouched) {
  // Named in the box and left (as damaged, or as an earlier build's journal, which only
  // that build undoes); undone; or (spoilt) the name found deleted.
  enum class Expect { kDamaged, kEarlierBuild, kRolledBack, kSpoiltGone };
  struct Case {
    const char* what;
    std::function<void(const Terminal&, const Outside&)> plant;
    Expect expect;
    // Checked after the run, beside the files every row checks.
    std::function<void(const Terminal&, const Outside&)> also = nullptr;
    // The name found and named in the box: beside docket.dat, or (in_terminal) beside
    // "menu.con", which every program opens first.
    bool in_terminal = false;
    // A file of the terminal's folder another running terminal holds for the whole run.
    const char* held = nullptr;
  };
  const auto x_stays = [](const Terminal&, const Outside& o) {
    EXPECT_EQ(ReadBytes(o.x), "XDATA");
    EXPECT_TRUE(fs::exists(o.x + ".jnl"));
  };
  const auto other_stays = [](const Terminal& t, const Outside&) {
    EXPECT_EQ(t.ReadDataFile("other.dat"), "OTHER");
    EXPECT_TRUE(t.DataExists("other.dat.jnl"));
  };
  const Case cases[] = {
      // Pointers.
      {"a pointer naming a journal in the terminal's folder",
       [](const Terminal& t, const Outside&) {
         t.WriteFile("x.dat", "XDATA");
         t.WriteFile("x.dat.jnl", Journal({{"Tx.dat", 5}, {"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         t.WriteDataFile("docket.dat.jnl", Pointer("Tx.dat.jnl"));
       },
       Expect::kDamaged,
       [](const Terminal& t, const Outside&) {
         EXPECT_EQ(t.ReadFile("x.dat"), "XDATA");
         EXPECT_TRUE(t.Exists("x.dat.jnl"));
       }},
      {"a pointer naming a journal outside the company by its absolute path",
       [](const Terminal& t, const Outside& o) {
         Beside({o.x}, Journal({{"D" + o.x, 5}, {"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         t.WriteDataFile("docket.dat.jnl", Pointer("D" + o.x + ".jnl"));
       },
       Expect::kDamaged, x_stays},
      {"a pointer climbing with .. to a journal planted outside the drive",
       [](const Terminal& t, const Outside& o) {
         Beside({o.x}, Journal({{"D../x.dat", 5}, {"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         t.WriteDataFile("docket.dat.jnl", Pointer("D../x.dat.jnl"));
       },
       Expect::kDamaged, x_stays},
      // A pointer the file system cannot look at is named itself, not the data file.
      {"a pointer to a name too long for the file system",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Pointer("D" + std::string(300, 'x') + ".jnl"));
       },
       Expect::kDamaged},
      // Members that lie outside the journal's places, or are not plainly what they name.
      {"members outside the company by absolute paths, given bytes back and made",
       [](const Terminal& t, const Outside& o) {
         WriteBytes(o.victim + ".empty", "");
         const std::string j =
             Journal({{"Ddocket.dat", 21}, {"D" + o.victim, 6}, {"D" + o.victim + ".empty", 0, 0}},
                     {{1, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), o.victim, o.victim + ".empty"}, j);
       },
       Expect::kDamaged,
       [](const Terminal&, const Outside& o) { EXPECT_TRUE(fs::exists(o.victim + ".empty")); }},
      {"a member in the other company's directory, by a path with ..",
       [](const Terminal& t, const Outside& o) {
         const std::string j =
             Journal({{"Ddocket.dat", 21}, {"D../other/docket.dat", 21}}, {{1, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), o.dir + "/other/docket.dat"}, j);
       },
       Expect::kDamaged},
      {"a drive member that is not the set-up's registered file",
       [](const Terminal& t, const Outside& o) {
         const std::string drive = DriveNow().empty() ? "/" : DriveNow();
         const std::string j = Journal(
             {{"Ddocket.dat", 21}, {"R" + fs::relative(o.victim, Canonical(drive)).string(), 6}},
             {{1, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), o.victim}, j);
       },
       Expect::kDamaged},
      {"a member whose name holds a NUL",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("notes.dat", "");
         const std::string j =
             Journal({{"Ddocket.dat", 21}, {"Dnotes.dat" + std::string(1, '\0') + "x", 0, 0}}, {});
         Beside({t.DataPath("docket.dat"), t.DataPath("notes.dat")}, j);
       },
       Expect::kDamaged,
       [](const Terminal& t, const Outside&) { EXPECT_TRUE(t.DataExists("notes.dat")); }},
      {"a journal that names itself as a member",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{"Ddocket.dat", 21}, {"Ddocket.dat.jnl", 0, 0}}, {}));
       },
       Expect::kDamaged},
      {"a journal whose second name under a member's own name is a member",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{"Ddocket.dat", 21}, {"Dcopy.dat", 0, 0}}, {}));
         fs::create_hard_link(t.DataPath("docket.dat.jnl"), t.DataPath("copy.dat"));
         fs::create_hard_link(t.DataPath("docket.dat.jnl"), t.DataPath("copy.dat.jnl"));
       },
       Expect::kDamaged,
       [](const Terminal& t, const Outside&) { EXPECT_TRUE(t.DataExists("copy.dat")); }},
      {"one file as two members",
       [](const Terminal& t, const Outside&) {
         fs::create_hard_link(t.DataPath("docket.dat"), t.DataPath("docket2.dat"));
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{"Ddocket.dat", 21}, {"Ddocket2.dat", 21}}, {{1, 0, "OWNED"}}));
         fs::create_hard_link(t.DataPath("docket.dat.jnl"), t.DataPath("docket2.dat.jnl"));
       },
       Expect::kDamaged},
      {"a member that is a symbolic link",
       [](const Terminal& t, const Outside& o) {
         fs::create_symlink(o.victim, t.DataPath("link.dat"));
         const std::string j = Journal({{"Ddocket.dat", 21}, {"Dlink.dat", 6}}, {{1, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), t.DataPath("link.dat")}, j);
       },
       Expect::kDamaged},
      // Undo records that cannot be applied.
      {"an undo record at byte 2^63 - 8",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{"Ddocket.dat", 21}},
                                                   {{0, (uint64_t{1} << 63) - 8, "OWNEDXYZ"}}));
       },
       Expect::kDamaged},
      {"an undo record for a member out of range",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{"Ddocket.dat", 21}}, {{0, 0, "OWNED"}, {3, 0, "OWNED"}}));
       },
       Expect::kDamaged},
      // Names of a journal that are not where its group made them.
      {"the journal's own name is a symbolic link",
       [](const Terminal& t, const Outside& o) {
         WriteBytes(o.dir + "/elsewhere.jnl", Journal({{"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         fs::create_symlink(o.dir + "/elsewhere.jnl", t.DataPath("docket.dat.jnl"));
       },
       Expect::kDamaged},
      {"a second name of a journal planted beside a file outside the drive",
       [](const Terminal& t, const Outside& o) {
         Beside({o.x}, Journal({{"D../x.dat", 5}, {"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         fs::create_hard_link(o.x + ".jnl", t.DataPath("docket.dat.jnl"));
       },
       Expect::kDamaged, x_stays},
      // A group lies in one kind of place: the shop's shared files, or one terminal's.
      {"a journal naming a file of the data directory and one of the terminal's folder",
       [](const Terminal& t, const Outside&) {
         t.WriteFile("notes.txt", "");
         const std::string j =
             Journal({{"Ddocket.dat", 21}, {"Tnotes.txt", 0, 0}}, {{0, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), t.Path("notes.txt")}, j);
       },
       Expect::kDamaged,
       [](const Terminal& t, const Outside&) { EXPECT_TRUE(t.Exists("notes.txt")); }},
      // Another terminal holds its work file for its whole run: a journal naming it is
      // no reason to wait.
      {"another running terminal's work file as a member",
       [](const Terminal& t, const Outside&) {
         t.WriteFile("invoi.002", "WORK");
         const std::string j = Journal(
             {{"Tmenu.con", t.ReadFile("menu.con").size()}, {"Tinvoi.002", 4}}, {{1, 0, "LOST"}});
         Beside({t.Path("menu.con"), t.Path("invoi.002")}, j);
       },
       Expect::kDamaged,
       [](const Terminal& t, const Outside&) { EXPECT_EQ(t.ReadFile("invoi.002"), "WORK"); }, true,
       "invoi.002"},
      // What no journal of this build writes.
      {"a member's name length with the reserved bit",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("other.dat", "OTHER");
         const std::string j = Journal(
             {{"Ddocket.dat", 21}, {"Dother.dat", 5, kExisted | kReserved}}, {{1, 0, "OWNED"}});
         Beside({t.DataPath("docket.dat"), t.DataPath("other.dat")}, j);
       },
       Expect::kDamaged, other_stays},
      {"a journal with a magic no build writes",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}, "TOKAJNL5"));
       },
       Expect::kDamaged},
      {"a journal of the first build",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{Canonical(t.DataPath("docket.dat")), 21}},
                                                   {{0, 0, "OWNED"}}, "TOKAJNL1"));
       },
       Expect::kEarlierBuild},
      {"a journal of an earlier build naming files by absolute paths",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{Canonical(t.DataPath("docket.dat")), 21}},
                                                   {{0, 0, "OWNED"}}, "TOKAJNL2"));
       },
       Expect::kEarlierBuild},
      {"a journal of an earlier build naming files by place",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}, "TOKAJNL3"));
       },
       Expect::kEarlierBuild},
      {"a pointer of an earlier build",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("other.dat", "OTHER");
         t.WriteDataFile("other.dat.jnl",
                         Journal({{"Dother.dat", 5}, {"Ddocket.dat", 21}}, {{0, 0, "OWNED"}}));
         t.WriteDataFile("docket.dat.jnl", Pointer("Dother.dat.jnl", "TOKAJPT1"));
       },
       Expect::kEarlierBuild, other_stays},
      {"a pointer naming a journal of an earlier build",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("other.dat", "OTHER");
         t.WriteDataFile("other.dat.jnl", Journal({{"Dother.dat", 5}, {"Ddocket.dat", 21}},
                                                  {{0, 0, "OWNED"}}, "TOKAJNL3"));
         t.WriteDataFile("docket.dat.jnl", Pointer("Dother.dat.jnl"));
       },
       Expect::kEarlierBuild, other_stays},
      // A spoilt journal found protects nothing: the name found goes, with the names
      // that provably hold it, and nothing else.
      {"a spoilt journal naming a file beside which another group's journal stands",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("other.dat", "OTHER");
         t.WriteDataFile("other.dat.jnl", OtherGroupsJournal());
         t.WriteDataFile("docket.dat.jnl",
                         Spoilt(Journal({{"Ddocket.dat", 21}, {"Dother.dat", 5}}, {})));
       },
       Expect::kSpoiltGone,
       [](const Terminal& t, const Outside&) {
         EXPECT_EQ(t.ReadDataFile("other.dat.jnl"), OtherGroupsJournal());
         EXPECT_EQ(t.ReadDataFile("other.dat"), "OTHER");
       }},
      {"a spoilt journal naming a file outside the drive with a copy of it beside",
       [](const Terminal& t, const Outside& o) {
         Beside({t.DataPath("docket.dat"), o.x},
                Spoilt(Journal({{"Ddocket.dat", 21}, {"D../x.dat", 5}}, {})));
       },
       Expect::kSpoiltGone, x_stays},
      // A hot group as written is undone, also where its second name became a copy (a
      // backup restored by a tool that keeps no links).
      {"a hot journal (rolled back)",
       [](const Terminal& t, const Outside&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{"Ddocket.dat", 21}}, {{0, 0, "D-LINES"}}));
         t.WriteDataFile("docket.dat", Changed() + "APPENDED");
       },
       Expect::kRolledBack},
      {"a hot group whose second name is a copy (rolled back)",
       [](const Terminal& t, const Outside&) {
         const std::string j = Journal({{"Dother.dat", 5}, {"Ddocket.dat", 21}},
                                       {{0, 0, "OTHER"}, {1, 0, "D-LINES"}});
         Beside({t.DataPath("other.dat"), t.DataPath("docket.dat")}, j);
         t.WriteDataFile("other.dat", "NEWER+MORE");
         t.WriteDataFile("docket.dat", Changed());
       },
       Expect::kRolledBack,
       [](const Terminal& t, const Outside&) {
         EXPECT_EQ(t.ReadDataFile("other.dat"), "OTHER");
         EXPECT_FALSE(t.DataExists("other.dat.jnl"));
       }},
      // The group itself, killed half way, leaves what this table plants.
      {"a hot journal of the group itself (rolled back)",
       [](const Terminal& t, const Outside&) {
         platform::SetJournalRoots(
             {t.data_dir(), t.dir(), DriveNow().empty() ? "/" : DriveNow(), {}});
         try {
           platform::Group g = platform::OpenGroup(
               {{t.DataPath("docket.dat"), platform::Access::kReadWrite, platform::Deny::kWrite},
                {t.DataPath("new.dat"), platform::Access::kReadWrite, platform::Deny::kWrite,
                 platform::Disposition::kOpenOrCreate}});
           const std::string changed = Changed() + "APPENDED";
           g[0].WriteAt(0, {reinterpret_cast<const uint8_t*>(changed.data()), changed.size()});
           g[1].WriteAt(0, {reinterpret_cast<const uint8_t*>("made"), 4});
           throw Killed{};
         } catch (const Killed&) {
         }
         platform::ForgetJournalRootsForTest();
         const std::string j = t.ReadDataFile("docket.dat.jnl");
         ASSERT_GT(j.size(), 24u);
         const std::string header =
             Journal({{"Ddocket.dat", 21}, {"Dnew.dat", 0, 0}}, {}, "TOKAJNL4", j.substr(8, 16));
         EXPECT_EQ(j.substr(0, header.size()), header);
         EXPECT_EQ(t.ReadDataFile("new.dat"), "made");
       },
       Expect::kRolledBack,
       [](const Terminal& t, const Outside&) {
         EXPECT_FALSE(t.DataExists("new.dat"));
         EXPECT_FALSE(t.DataExists("new.dat.jnl"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t;
    Outside o;
    o.dir = Canonical(fs::path(t.dir()).parent_path().string());
    o.victim = o.dir + "/victim.txt";
    o.x = o.dir + "/x.dat";
    WriteBytes(o.victim, "VICTIM");
    WriteBytes(o.x, "XDATA");
    fs::create_directories(o.dir + "/other");
    WriteBytes(o.dir + "/other/docket.dat", kDockets);
    t.WriteDataFile("docket.dat", kDockets);
    c.plant(t, o);
    const char* found = c.in_terminal ? "menu.con.jnl" : "docket.dat.jnl";
    const std::string found_path = c.in_terminal ? t.Path(found) : t.DataPath(found);
    const std::string planted = ReadBytes(found_path);
    std::unique_ptr<platform::File> work;
    if (c.held != nullptr) {
      work = t.Hold(t.Path(c.held), platform::Access::kReadWrite, platform::Deny::kReadWrite);
    }

    const RunResult r = t.Run("chitvw", Launch(), "<Enter>1<Enter><Snap>x");
    work.reset();
    if (r.timed_out) {
      ADD_FAILURE() << "waited for ever\n" << r.screen().ToString();
      continue;
    }
    EXPECT_EQ(ReadBytes(o.victim), "VICTIM");
    EXPECT_EQ(ReadBytes(o.dir + "/other/docket.dat"), kDockets);
    EXPECT_EQ(t.ReadDataFile("docket.dat"), kDockets);
    if (c.expect == Expect::kDamaged || c.expect == Expect::kEarlierBuild) {
      EXPECT_EQ(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      ASSERT_FALSE(r.snaps.empty());
      const bool earlier = c.expect == Expect::kEarlierBuild;
      EXPECT_TRUE(r.snaps[0].Contains(
          (earlier ? "Journal Of An Earlier Build:- " : "File Damaged:- ") + std::string(found)))
          << r.snaps[0].ToString();
      EXPECT_NE(r.snaps[0].Contains("File Damaged"), earlier) << r.snaps[0].ToString();
      EXPECT_FALSE(r.snaps[0].Contains("not been foreseen")) << r.snaps[0].ToString();
      EXPECT_EQ(ReadBytes(found_path), planted) << "left for a person to look at";
    } else {
      EXPECT_NE(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      EXPECT_FALSE(t.DataExists(found));
    }
    if (c.also) c.also(t, o);
  }
}

// Across users: whoever may write only the data folder plants a journal there naming
// an empty file of the terminal's user, in a folder only that user may write, as a
// file the group made. The terminal's program (run as that user) names the journal in
// the box, and the file stays.
TEST(PlantedJournalTest, APlantedJournalRemovesNoFileOfTheTerminalsUser) {
  Terminal t;
  if (const std::string why = t.OtherUserBlocker(); !why.empty()) GTEST_SKIP() << why;
  t.WriteDataFile("docket.dat", kDockets);
  t.WriteFile("notes.txt", "");
  OpenToAll(t);
  // The terminal's folder and its files are the terminal user's alone.
  constexpr uid_t kNobody = 65534;
  for (const auto& e : fs::recursive_directory_iterator(t.dir())) {
    ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chown(t.dir().c_str(), kNobody, kNobody), 0);
  fs::permissions(t.dir(), fs::perms::owner_all);
  // By its place in the terminal's folder (in a group of the data directory's files,
  // first or after), or by its absolute path.
  for (const std::string& journal :
       {Journal({{"Ddocket.dat", 21}, {"Tnotes.txt", 0, 0}}, {}),
        Journal({{"Tnotes.txt", 0, 0}, {"Ddocket.dat", 21}}, {}),
        Journal({{"Ddocket.dat", 21}, {"D" + Canonical(t.Path("notes.txt")), 0, 0}}, {})}) {
    t.WriteDataFile("docket.dat.jnl", journal);
    fs::permissions(t.DataPath("docket.dat.jnl"), fs::perms::all & ~fs::perms::owner_exec &
                                                      ~fs::perms::group_exec &
                                                      ~fs::perms::others_exec);
    RunOptions o;
    o.as_other_user = true;
    const RunResult r = t.Run("chitvw", Launch(), "<Enter>1<Enter><Snap>x", o);
    ASSERT_FALSE(r.timed_out) << r.screen().ToString();
    EXPECT_EQ(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_TRUE(r.snaps[0].Contains("File Damaged:- docket.dat.jnl")) << r.snaps[0].ToString();
    EXPECT_TRUE(fs::exists(t.Path("notes.txt")));
    EXPECT_EQ(t.ReadDataFile("docket.dat"), kDockets);
    EXPECT_EQ(t.ReadDataFile("docket.dat.jnl"), journal);
  }
}

}  // namespace
}  // namespace e2e
