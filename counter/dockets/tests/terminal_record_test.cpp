// What a terminal leaves in the data directory for its own later use is input: its
// record ("tfile." + suffix there) can be written by anyone who writes the data
// directory. Planted or changed, it makes nothing in the terminal's own folder: only
// the changes the folder itself keeps pending are made, only when the record holds
// their id, and only within what the terminal's saves write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "counter/dockets/tests/company.h"
#include "platform/group_journal.h"
#include "tests/e2e/harness.h"

namespace {

using namespace dockets_company;
namespace fs = std::filesystem;

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}
uint64_t Get(const std::string& in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}
// The checksum at the end made right again for what precedes it.
void Reseal(std::string* bytes) {
  bytes->resize(bytes->size() - 4);
  Put(bytes, platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), 4);
}

struct Change {
  std::string name;
  uint64_t offset;
  std::string bytes;
  bool ends;
};
std::string Changes(const std::vector<Change>& changes) {
  std::string out;
  Put(&out, changes.size(), 2);
  for (const Change& c : changes) {
    Put(&out, c.name.size(), 1);
    out += c.name;
    Put(&out, c.offset, 4);
    Put(&out, c.bytes.size(), 4);
    out.push_back(c.ends ? 1 : 0);
    out += c.bytes;
  }
  return out;
}
// A record as an earlier build wrote it, the changes in it, its checksum right: a save's
// ("TOKATFL1"), or an installation's ("TOKATFL2").
std::string ChangesRecord(const std::vector<Change>& changes, std::string_view magic = "TOKATFL1") {
  std::string r = std::string(magic) + Changes(changes) + "0000";
  Reseal(&r);
  return r;
}

constexpr char kTermin[] = "\\DATA\\\r\n001\r\nCOUNTER\r\n";

// A terminal of the dockets company with a docket line in hand and its set-up files.
void WriteTerminal(const e2e::Terminal& t) {
  WriteCompany(t);
  t.WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));
  t.WriteFile("termin.dat", kTermin);
  t.WriteFile("toka.bac", "       0\r\n    0\r\n");
}

// Every file of the terminal's folder but its pending changes, the runs' claims
// ("t" + program + ".001"), screens and printouts.
std::vector<std::pair<std::string, std::string>> OwnFiles(const e2e::Terminal& t) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(t.dir())) {
    const std::string name = e.path().filename().string();
    if ((name.starts_with("t") && name.ends_with(".001")) || !e.is_regular_file() ||
        name.ends_with(".out") || name.ends_with(".txt")) {
      continue;
    }
    files.emplace_back(name, t.ReadFile(name));
  }
  std::sort(files.begin(), files.end());
  return files;
}

e2e::RunResult StartChitvw(const e2e::Terminal& t) { return t.Run("chitvw", e2e::Launch(), "<Snap>x"); }

void ExpectBoxNaming(const e2e::RunResult& r, const std::string& name) {
  ASSERT_FALSE(r.timed_out) << r.screen().ToString();
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_TRUE(r.snaps[0].Contains(name)) << r.snaps[0].ToString();
}

// Planted in the data directory with their checksums right, records of an earlier
// build's kind (changes in the record) write nothing of the terminal's and are named in
// the box: as an earlier build's where no save of it could have left more, as damaged
// where they reach beyond what the terminal's saves write; a record of this build's kind
// only marks a save, and with nothing pending in the terminal's folder marks none;
// anything but a plain file at the record's name is named.
TEST(TerminalRecordTest, APlantedRecordMakesNothingInTheTerminalsFolder) {
  std::vector<Change> many;
  for (uint64_t i = 0; i < 45000; ++i) many.push_back({"toka.bac", i % 16, "Z", false});
  std::string mark = "TOKATFL3" + std::string(16, 'K') + "0000";
  Reseal(&mark);
  const struct {
    const char* what;
    std::function<void(const e2e::Terminal&)> plant;
    const char* box;  // nullptr: the start runs on
  } cases[] = {
      {"a far offset",
       [](const e2e::Terminal& t) {
         t.WriteDataFile("tfile.001", ChangesRecord({{"termin.dat", 0xFFFFFFF0u, "X", true}}));
       },
       "File Damaged:- tfile.001"},
      {"menu.con's data directory",
       [](const e2e::Terminal& t) {
         t.WriteDataFile("tfile.001",
                         ChangesRecord({{"menu.con", 30, PadTo("\\ELSEWHERE\\", 60), false}}));
       },
       "File Damaged:- tfile.001"},
      {"a work-file line",
       [](const e2e::Terminal& t) { t.WriteDataFile("tfile.001", ChangesRecord({{"invoi.001", 0, "", true}})); },
       "Journal Of An Earlier Build:- tfile.001"},
      {"a file the terminal lacks",
       [](const e2e::Terminal& t) {
         t.WriteDataFile("tfile.001", ChangesRecord({{"kemo1.tmp", 0, "MADE", true}}));
       },
       "Journal Of An Earlier Build:- tfile.001"},
      {"part of a work-file line",
       [](const e2e::Terminal& t) { t.WriteDataFile("tfile.001", ChangesRecord({{"invoi.001", 5, "XYZ", false}})); },
       "File Damaged:- tfile.001"},
      {"45,000 changes", [&](const e2e::Terminal& t) { t.WriteDataFile("tfile.001", ChangesRecord(many)); },
       "File Damaged:- tfile.001"},
      {"a record of this build", [&](const e2e::Terminal& t) { t.WriteDataFile("tfile.001", mark); },
       nullptr},
      {"a link to nowhere",
       [](const e2e::Terminal& t) { fs::create_symlink(t.Path("nowhere"), t.DataPath("tfile.001")); },
       "File Damaged:- tfile.001"},
      {"a folder", [](const e2e::Terminal& t) { fs::create_directory(t.DataPath("tfile.001")); },
       "A Directory Stands Where This File Should Be:- TFILE.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    WriteTerminal(t);
    const auto before = OwnFiles(t);
    c.plant(t);
    const e2e::RunResult r = StartChitvw(t);
    if (c.box != nullptr) {
      ExpectBoxNaming(r, c.box);
    } else {
      EXPECT_NE(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    }
    EXPECT_EQ(OwnFiles(t), before);
    EXPECT_FALSE(t.Exists("tfile.001"));
    EXPECT_FALSE(fs::exists(t.Path("nowhere")));
  }
}

// The record an earlier build's save left when it was cut short after its commit, as that
// build wrote it: named in the box as an earlier build's at every start of the terminal
// (a program, the launcher), and left with the terminal's folder as it was, the
// installation's marker in it ("tfile.001", empty) too, so that the build that wrote it
// can still make it. The installation's record is named alike on a terminal of the
// company that shares its launch suffix and holds no marker.
TEST(TerminalRecordTest, ARecordOfAnEarlierBuildIsNamedAndLeft) {
  const std::string second_line = WorkLine(P("DRILL01"), 'H', 4500, 2);
  const std::string termin = "\\DATA\\\r\n002\r\nCOUNTER\r\n";
  const auto installation = [termin](const e2e::Terminal&) {
    return ChangesRecord({{"termin.dat", 0, termin, true}, {"toka.bac", 0, "       0\r\n    0\r\n", true}},
                         "TOKATFL2");
  };
  const struct {
    const char* what;
    std::function<std::string(const e2e::Terminal&)> record;
    bool marked;  // the folder holds the installation's marker
  } cases[] = {
      {"a docket line saved",
       [&](const e2e::Terminal&) {
         return ChangesRecord({{"invoi.001", second_line.size(), second_line, false}});
       },
       false},
      {"a docket accepted, its work file cut",
       [](const e2e::Terminal&) { return ChangesRecord({{"invoi.001", 0, "", true}}); }, false},
      {"the owner's details, menu.con's business name",
       [](const e2e::Terminal& t) {
         std::string menu = t.ReadFile("menu.con");
         menu.replace(0, 14, "NEW TRADE NAME");
         return ChangesRecord({{"menu.con", 0, menu, true}});
       },
       false},
      {"an installation, in the folder it marked", installation, true},
      {"an installation, met by the terminal on its launch suffix", installation, false},
  };
  for (const auto& c : cases) {
    for (const char* program : {"chitvw", "dockets", "menu"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + program);
      e2e::Terminal t;
      WriteTerminal(t);
      if (c.marked) t.WriteFile("tfile.001", "");
      const std::string record = c.record(t);
      t.WriteDataFile("tfile.001", record);
      const auto before = OwnFiles(t);
      const e2e::RunResult r = std::string(program) == "menu"
                                   ? t.Run("menu", "001", "<Snap>x")
                                   : t.Run(program, e2e::Launch(), "<Snap>x", Printer(t));
      ExpectBoxNaming(r, "Journal Of An Earlier Build:- tfile.001");
      EXPECT_EQ(OwnFiles(t), before);
      EXPECT_EQ(t.Exists("tfile.001"), c.marked);
      EXPECT_EQ(t.ReadFile("tfile.001"), "");
      EXPECT_EQ(t.ReadDataFile("tfile.001"), record);
    }
  }
}

// The pending changes a line save killed after its commit left: the magic, id, company
// and record before, up to the change count; then the changes.
struct Pending {
  std::string head;
  std::string changes;
};
Pending Split(const std::string& bytes) {
  size_t at = 8 + 16;
  at += 2 + Get(bytes, at, 2);
  const uint64_t before = Get(bytes, at, 2);
  at += 2 + (before == 0xFFFF ? 0 : before);
  return {bytes.substr(0, at), bytes.substr(at, bytes.size() - 4 - at)};
}

// The terminal's pending changes with `changes` in place of its own, the checksum made
// right.
void PendWith(const e2e::Terminal& t, const std::vector<Change>& changes) {
  std::string bytes = Split(t.ReadFile("tfile.001")).head + Changes(changes) + "0000";
  Reseal(&bytes);
  t.WriteFile("tfile.001", bytes);
}

// A line save killed at its first write after the commit: the stock is out, the line is
// pending in the terminal's folder and the record holds its id.
int KillPointAfterTheCommit() {
  for (int k = 1; k < 100; ++k) {
    e2e::Terminal t;
    WriteTerminal(t);
    e2e::RunOptions crash;
    crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
    const e2e::RunResult r = t.Run("dockets", e2e::Launch(), kEnterTwoDrills, crash);
    if (r.status != -1) return 0;
    bool committed = true;
    for (const auto& e : fs::directory_iterator(t.data_dir())) {
      committed = committed && !e.path().string().ends_with(".jnl");
    }
    if (committed && t.Exists("tfile.001") && I32At(ProductRec(t, "products.dat", "DRILL01"), 73) == 5 &&
        Records(t.ReadFile("invoi.001"), kProductLen).size() == 1) {
      return k;
    }
  }
  return 0;
}

void KillAt(const e2e::Terminal& t, int k) {
  WriteTerminal(t);
  e2e::RunOptions crash;
  crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
  ASSERT_EQ(t.Run("dockets", e2e::Launch(), kEnterTwoDrills, crash).status, -1);
}

// The genuine record and pending changes of a save killed after its commit: the next
// start makes the line. The record's id changed (its checksum made right), or pending
// changes reaching beyond what the terminal's saves write: nothing is made, the box names
// the file, and both are left for a person to look at.
TEST(TerminalRecordTest, OnlyTheTerminalsOwnPendingChangesAreMadeAndOnlyWithinItsSaves) {
  const int k = KillPointAfterTheCommit();
  ASSERT_GT(k, 0) << "no kill left the line pending after the commit";
  {
    SCOPED_TRACE("as the save left them");
    e2e::Terminal t;
    KillAt(t, k);
    const e2e::RunResult r = StartChitvw(t);
    EXPECT_NE(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(Records(t.ReadFile("invoi.001"), kProductLen).size(), 2u);
    EXPECT_FALSE(t.Exists("tfile.001"));
    EXPECT_TRUE(t.DataExists("tfile.001")) << "the record stays for the next save";
  }
  const struct {
    const char* what;
    std::function<void(const e2e::Terminal&)> change;
  } cases[] = {
      {"the record's id changed",
       [](const e2e::Terminal& t) {
         std::string record = t.ReadDataFile("tfile.001");
         record[10] ^= 0x55;
         Reseal(&record);
         t.WriteDataFile("tfile.001", record);
       }},
      {"a far offset",
       [](const e2e::Terminal& t) {
         PendWith(t, {{"termin.dat", 0xFFFFFFF0u, "X", true}});
       }},
      {"menu.con's data directory",
       [](const e2e::Terminal& t) {
         std::string menu = t.ReadFile("menu.con");
         menu.replace(30, 11, "\\ELSEWHERE\\");
         PendWith(t, {{"menu.con", 0, menu, true}});
       }},
      {"part of a work-file line",
       [](const e2e::Terminal& t) {
         PendWith(t, {{"invoi.001", 5, "XYZ", false}});
       }},
      {"a file of no save",
       [](const e2e::Terminal& t) {
         PendWith(t, {{"../victim.txt", 0, "OWNED", true}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Terminal t;
    KillAt(t, k);
    c.change(t);
    const auto before = OwnFiles(t);
    const std::string pending = t.ReadFile("tfile.001");
    const std::string record = t.ReadDataFile("tfile.001");
    const e2e::RunResult r = StartChitvw(t);
    ExpectBoxNaming(r, "File Damaged:- tfile.001");
    EXPECT_EQ(OwnFiles(t), before);
    EXPECT_FALSE(fs::exists(fs::path(t.dir()).parent_path() / "victim.txt"));
    EXPECT_EQ(t.ReadFile("tfile.001"), pending);
    EXPECT_EQ(t.ReadDataFile("tfile.001"), record);
  }
}

}  // namespace
