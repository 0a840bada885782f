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

// A whole journal of the current kind, as a group writes it.
std::string Journal(const std::vector<Member>& members, const std::vector<Undo>& undo) {
  std::string j = "TOKAJNL2";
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

std::string Pointer(const std::string& journal_path) {
  std::string p = "TOKAJPT1";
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

    RunOptions o;
    const RunResult r = t.Run("chitvw", Launch(), "<Enter>1<Enter><Snap>x", o);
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
  }
}

}  // namespace
}  // namespace e2e
