// A journal or journal pointer found beside a data file is a file any terminal can
// write: what it says is checked like any record. One that names files not provably of
// its group, or whose undo records cannot be applied, is named in a box and left where
// it is; nothing it names is written, cut or removed, and the program never waits on
// itself.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/group_journal.h"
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

struct Member {
  std::string path;
  uint64_t original_length;
  bool unnamed = false;
};
struct Undo {
  uint32_t member;
  uint64_t offset;
  std::string bytes;
};

// A whole journal as a group writes it: today's kind (members named by place, "D" the
// data directory, "T" the terminal's) or, by default, the earlier kind (absolute paths).
std::string Journal(const std::vector<Member>& members, const std::vector<Undo>& undo,
                    const char* magic = "TOKAJNL2") {
  std::string j = magic;
  j += std::string("0123456789abcdef");  // the group's id
  Put(&j, members.size(), 4);
  for (const Member& m : members) {
    Put(&j, m.path.size() | (m.unnamed ? 0x8000 : 0), 2);
    j += m.path;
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

std::string Journal3(const std::vector<Member>& members, const std::vector<Undo>& undo) {
  return Journal(members, undo, "TOKAJNL3");
}

// A pointer naming a journal: by absolute path (the earlier kind) or by place.
std::string Pointer(const std::string& journal_path, const char* magic = "TOKAJPT1") {
  std::string p = magic;
  p += std::string("0123456789abcdef");
  Put(&p, journal_path.size(), 2);
  p += journal_path;
  PutSum(&p);
  return p;
}

std::string Canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

constexpr char kDockets[] = "D-LINES-AS-THEY-STAND";

TEST(PlantedJournalTest, OnlyWhatProvablyBelongsToTheGroupIsTouched) {
  enum class Expect { kDamaged, kRolledBack };
  struct Case {
    const char* what;
    // Writes the planted files; `docket` is the canonical path of docket.dat, `victim`
    // a file outside the company's directories, `other` the other company's docket.dat.
    std::function<void(const Terminal&, const std::string& docket, const std::string& victim,
                       const std::string& other)>
        plant;
    Expect expect;
    // Files of the company, checked after the run.
    std::function<void(const Terminal&)> also = nullptr;
    // Another running terminal's work file, held for the whole run.
    bool work_file_held = false;
  };
  const Case cases[] = {
      {"a pointer naming a file outside the company",
       [](const Terminal& t, const std::string&, const std::string& victim, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Pointer(victim));
       },
       Expect::kDamaged},
      {"a pointer naming a journal by a path with ..",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Pointer(t.data_dir() + "../data/x.jnl"));
       },
       Expect::kDamaged},
      {"an unnamed member outside the company given bytes back",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {victim, 5, true}}, {{1, 0, "OWNED"}}));
       },
       Expect::kDamaged},
      {"an unnamed member outside the company that the group made",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{docket, 21}, {victim, 0, true}}, {}));
       },
       Expect::kDamaged},
      {"a member in the other company's directory given bytes back",
       [](const Terminal& t, const std::string& docket, const std::string&,
          const std::string& other) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {other, 21, true}}, {{1, 0, "OWNED"}}));
       },
       Expect::kDamaged},
      {"a member by a relative path with ..",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {"../victim.txt", 0, true}}, {}));
       },
       Expect::kDamaged},
      {"a member whose path holds a NUL",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {victim + std::string(1, '\0') + "x", 0, true}},
                                 {}));
       },
       Expect::kDamaged},
      {"a journal that names itself as a member",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{docket, 21}, {docket + ".jnl", 0}}, {}));
       },
       Expect::kDamaged},
      {"one file as two members",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         fs::create_hard_link(docket, t.DataPath("docket2.dat"));
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {Canonical(t.DataPath("docket2.dat")), 21}}, {}));
         fs::create_hard_link(t.DataPath("docket.dat.jnl"), t.DataPath("docket2.dat.jnl"));
       },
       Expect::kDamaged},
      {"a member that is a symbolic link",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         fs::create_symlink(victim, t.DataPath("link.dat"));
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {Canonical(t.DataPath("") ) + "/link.dat", 0, true}},
                                 {}));
       },
       Expect::kDamaged},
      {"an undo record at byte 2^63 - 8",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}}, {{0, (uint64_t{1} << 63) - 8, "OWNEDXYZ"}}));
       },
       Expect::kDamaged},
      {"an undo record for a member out of range",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Journal({{docket, 21}}, {{3, 0, "OWNED"}}));
       },
       Expect::kDamaged},
      {"the journal's own name is a symbolic link",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         fs::path parent = fs::path(victim).parent_path();
         const std::string target = (parent / "elsewhere.jnl").string();
         WriteBytes(target, Journal({{docket, 21}}, {{0, 0, "OWNED"}}));
         fs::create_symlink(target, t.DataPath("docket.dat.jnl"));
       },
       Expect::kDamaged},
      // Whatever a planted journal names, nothing but the company's own files can be
      // touched: not an empty file elsewhere, nor one of the terminal's folder that is no
      // save journal, nor a file beside a journal planted outside the drive.
      {"an empty file outside the drive, as a file the group made",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         WriteBytes(victim + ".empty", "");
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {victim + ".empty", 0, true}}, {}));
       },
       Expect::kDamaged,
       [](const Terminal& t) {
         const std::string outside = fs::path(t.dir()).parent_path().string();
         EXPECT_TRUE(fs::exists(Canonical(outside + "/victim.txt.empty")));
       }},
      {"an empty file of the terminal's folder that is no save journal, as a file made",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteFile("notes.txt", "");
         t.WriteDataFile("docket.dat.jnl", Journal3({{"Ddocket.dat", 21}, {"Tnotes.txt", 0, true}}, {}));
       },
       Expect::kDamaged, [](const Terminal& t) { EXPECT_TRUE(t.Exists("notes.txt")); }},
      {"an empty file of the terminal's folder by its absolute path, as a file made",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteFile("notes.txt", "");
         t.WriteDataFile("docket.dat.jnl",
                         Journal({{docket, 21}, {Canonical(t.Path("notes.txt")), 0, true}}, {}));
       },
       Expect::kDamaged, [](const Terminal& t) { EXPECT_TRUE(t.Exists("notes.txt")); }},
      {"a second name of a journal planted beside a file outside the drive",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         const std::string x = fs::path(victim).parent_path().string() + "/x.dat";
         WriteBytes(x, "XDATA");
         WriteBytes(x + ".jnl", Journal({{x, 5}, {docket, 21}}, {{0, 0, "OWNED"}}));
         fs::create_hard_link(x + ".jnl", t.DataPath("docket.dat.jnl"));
       },
       Expect::kDamaged,
       [](const Terminal& t) {
         const std::string x = fs::path(t.dir()).parent_path().string() + "/x.dat";
         EXPECT_EQ(ReadBytes(x), "XDATA");
         EXPECT_TRUE(fs::exists(x + ".jnl"));
       }},
      {"a pointer to a journal planted beside a file outside the drive",
       [](const Terminal& t, const std::string& docket, const std::string& victim,
          const std::string&) {
         const std::string x = fs::path(victim).parent_path().string() + "/x.dat";
         WriteBytes(x, "XDATA");
         WriteBytes(x + ".jnl", Journal({{x, 5}, {docket, 21}}, {{0, 0, "OWNED"}}));
         t.WriteDataFile("docket.dat.jnl", Pointer(x + ".jnl"));
       },
       Expect::kDamaged,
       [](const Terminal& t) {
         const std::string x = fs::path(t.dir()).parent_path().string() + "/x.dat";
         EXPECT_EQ(ReadBytes(x), "XDATA");
         EXPECT_TRUE(fs::exists(x + ".jnl"));
       }},
      {"a terminal file whose writer's place lies outside the drive, a copy of the journal "
       "beside it",
       [](const Terminal& t, const std::string&, const std::string& victim, const std::string&) {
         const std::string x = fs::path(victim).parent_path().string() + "/x.dat";
         WriteBytes(x, "XDATA");
         const std::string j = Journal3({{"Ddocket.dat", 21}, {"Ttermin.dat\x1f" + x, 5}},
                                        {{1, 0, "OWNED"}});
         WriteBytes(x + ".jnl", j);
         t.WriteDataFile("docket.dat.jnl", j);
       },
       Expect::kDamaged,
       [](const Terminal& t) {
         const std::string x = fs::path(t.dir()).parent_path().string() + "/x.dat";
         EXPECT_EQ(ReadBytes(x), "XDATA");
         EXPECT_TRUE(fs::exists(x + ".jnl"));
       }},
      {"a pointer by place that climbs out of the data directory",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Pointer("D../x.dat.jnl", "TOKAJPT2"));
       },
       Expect::kDamaged},
      // Another terminal holds its work file for its whole run: a journal naming it is
      // no reason to wait.
      {"another running terminal's work file, as a file the group made",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Journal3({{"Ddocket.dat", 21}, {"Tinvoi.002", 0, true}}, {}));
       },
       Expect::kDamaged, [](const Terminal& t) { EXPECT_EQ(t.ReadFile("invoi.002"), "WORK"); },
       true},
      {"another running terminal's work file, as a member with its journal name",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         const std::string j = Journal3({{"Ddocket.dat", 21}, {"Tinvoi.002", 4}}, {{1, 0, "LOST"}});
         t.WriteDataFile("docket.dat.jnl", j);
         t.WriteFile("invoi.002.jnl", j);
       },
       Expect::kDamaged, [](const Terminal& t) { EXPECT_EQ(t.ReadFile("invoi.002"), "WORK"); },
       true},
      // A pointer the file system cannot look at is named itself, not the data file.
      {"a pointer by place to a name too long for the file system",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Pointer("D" + std::string(300, 'x') + ".jnl", "TOKAJPT2"));
       },
       Expect::kDamaged},
      {"a pointer by path to a name too long for the file system",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl",
                         Pointer(Canonical(t.DataPath("")) + "/" + std::string(300, 'x') + ".jnl"));
       },
       Expect::kDamaged},
      // A journal of today's kind, and one whose second name became a copy (a backup
      // restored by a tool that keeps no links), are undone as written.
      {"a hot journal of today's kind (rolled back)",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat.jnl", Journal3({{"Ddocket.dat", 21}}, {{0, 0, "D-LINES"}}));
         std::string changed = kDockets;
         changed.replace(0, 7, "CHANGED");
         t.WriteDataFile("docket.dat", changed + "APPENDED");
       },
       Expect::kRolledBack},
      {"a hot group whose second name is a copy (rolled back)",
       [](const Terminal& t, const std::string&, const std::string&, const std::string&) {
         const std::string j = Journal3({{"Dother.dat", 5}, {"Ddocket.dat", 21}},
                                        {{0, 0, "OTHER"}, {1, 0, "D-LINES"}});
         t.WriteDataFile("other.dat.jnl", j);
         t.WriteDataFile("docket.dat.jnl", j);
         t.WriteDataFile("other.dat", "NEWER+MORE");
         std::string changed = kDockets;
         changed.replace(0, 7, "CHANGED");
         t.WriteDataFile("docket.dat", changed);
       },
       Expect::kRolledBack,
       [](const Terminal& t) {
         EXPECT_EQ(t.ReadDataFile("other.dat"), "OTHER");
         EXPECT_FALSE(t.DataExists("other.dat.jnl"));
       }},
      // The test's own journal is read rightly: a group cut short, as written, is undone.
      {"a hot journal of the group itself (rolled back)",
       [](const Terminal& t, const std::string& docket, const std::string&, const std::string&) {
         t.WriteDataFile("docket.dat", std::string(kDockets) + "APPENDED");
         t.WriteDataFile("docket.dat.jnl", Journal({{docket, 21}}, {{0, 0, "D-LINES"}}));
         std::string changed = kDockets;
         changed.replace(0, 7, "CHANGED");
         t.WriteDataFile("docket.dat", changed + "APPENDED");
       },
       Expect::kRolledBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t;
    const std::string outside = fs::path(t.dir()).parent_path().string();
    const std::string victim = Canonical(outside + "/victim.txt");
    WriteBytes(victim, "VICTIM");
    fs::create_directories(outside + "/other");
    WriteBytes(outside + "/other/docket.dat", kDockets);
    t.WriteDataFile("docket.dat", kDockets);
    const std::string docket = Canonical(t.DataPath("docket.dat"));
    c.plant(t, docket, victim, Canonical(outside + "/other/docket.dat"));
    const std::string planted = t.ReadDataFile("docket.dat.jnl");
    std::unique_ptr<platform::File> work;
    if (c.work_file_held) {
      t.WriteFile("invoi.002", "WORK");
      work = t.Hold(t.Path("invoi.002"), platform::Access::kReadWrite, platform::Deny::kReadWrite);
    }

    RunOptions o;
    const RunResult r = t.Run("chitvw", Launch(), "<Enter>1<Enter><Snap>x", o);
    work.reset();
    ASSERT_FALSE(r.timed_out) << r.screen().ToString();
    EXPECT_EQ(ReadBytes(victim), "VICTIM");
    EXPECT_EQ(ReadBytes(outside + "/other/docket.dat"), kDockets);
    if (c.expect == Expect::kDamaged) {
      EXPECT_EQ(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      ASSERT_FALSE(r.snaps.empty());
      EXPECT_TRUE(r.snaps[0].Contains("File Damaged:- docket.dat.jnl")) << r.snaps[0].ToString();
      EXPECT_FALSE(r.snaps[0].Contains("not been foreseen")) << r.snaps[0].ToString();
      EXPECT_EQ(t.ReadDataFile("docket.dat"), kDockets);
      EXPECT_EQ(t.ReadDataFile("docket.dat.jnl"), planted) << "left for a person to look at";
    } else {
      EXPECT_NE(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
      EXPECT_EQ(t.ReadDataFile("docket.dat"), kDockets);
      EXPECT_FALSE(t.DataExists("docket.dat.jnl"));
    }
    if (c.also) c.also(t);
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
  for (const std::string& journal :
       {Journal3({{"Ddocket.dat", 21}, {"Tnotes.txt", 0, true}}, {}),
        Journal({{Canonical(t.DataPath("docket.dat")), 21},
                 {fs::path(t.dir()).string() + "/notes.txt", 0, true}},
                {})}) {
    t.WriteDataFile("docket.dat.jnl", journal);
    fs::permissions(t.DataPath("docket.dat.jnl"), fs::perms::all & ~fs::perms::owner_exec &
                                                      ~fs::perms::group_exec & ~fs::perms::others_exec);
    RunOptions o;
    o.as_other_user = true;
    const RunResult r = t.Run("chitvw", Launch(), "<Enter>1<Enter><Snap>x", o);
    ASSERT_FALSE(r.timed_out) << r.screen().ToString();
    EXPECT_EQ(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_TRUE(r.snaps[0].Contains("File Damaged:- docket.dat.jnl")) << r.snaps[0].ToString();
    EXPECT_TRUE(fs::exists(t.Path("notes.txt")));
    EXPECT_EQ(t.ReadDataFile("docket.dat"), kDockets);
  }
}

}  // namespace
}  // namespace e2e
