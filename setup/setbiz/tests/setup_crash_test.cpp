// The set-up programs switched off at every write of each of their saves: the settings
// files, the company names and the activity log, as the next opener finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

using records::PadTo;

e2e::RunOptions Drive(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", t.dir() + "/drive"});
  return o;
}

// The drive's folder of "kemo.con", the company names every terminal shares.
std::string KemoData(const e2e::Terminal& t) { return t.dir() + "/drive/kemo/data"; }

void WriteKemoCon(const e2e::Terminal& t) {
  std::filesystem::create_directories(KemoData(t));
  e2e::WriteBytes(KemoData(t) + "/kemo.con",
                  PadTo("OLD NAME", 30) + PadTo("..\\data\\", 16) + std::string(8, '\0'));
}

const char kToka[] =
    "ACME EQUIPMENT HIRE\r\nACME HIRE PTY LTD\r\nPO BOX 4\r\nRYDE\r\nNSW\r\n2112\r\n"
    "02 9999 1111\r\n02 9999 2222\r\n1 MAIN ST\r\nRYDE\r\nNSW\r\n2112\r\n123 456 789\r\n"
    "JOE BLOGGS\r\n";

const char kKemo1[] =
    "000012\r\n000345\r\nBOB\r\nBOBS WRECKERS\r\n1 PIT ST\r\nRYDE\r\nNSW\r\n2112\r\n111\r\n"
    "222\r\n333\r\n444\r\nBOB SMITH\r\n99\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// One save of a set-up program: the company it starts from, the keys that make the
// save, and the files the save changes (all of them together as they were, or all as
// the save leaves them).
struct SaveKind {
  const char* name;
  const char* program;
  char mode;
  std::function<void(const e2e::Terminal&)> company;
  std::string keys;
  std::function<std::vector<std::string>(const e2e::Terminal&)> files;
};

const SaveKind kSaves[] = {
    {"owner's details", "setbiz", '5',
     [](const e2e::Terminal& t) {
       WriteKemoCon(t);
       t.WriteDataFile("toka.dat", kToka);
       t.WriteDataFile("7.log", std::string(58, 'L'));
       t.WriteFile("termin.dat", "x\r\n001\r\nSERVER\r\n");
     },
     "<Down><Down>new trading name   <Enter><Down><Down><Down><Down><Down><Down><Down><Down>"
     "<Down><Down><Down><Down>Y",
     [](const e2e::Terminal& t) -> std::vector<std::string> {
       return {t.DataPath("toka.dat"), t.Path("menu.con"), t.DataPath("7.log")};
     }},
    {"invoice messages", "setbiz", '6',
     [](const e2e::Terminal& t) {
       WriteKemoCon(t);
       t.WriteFile("termin.dat", "D\r\n001\r\nSERVER\r\nACME\r\nOLD ONE\r\n\r\n\r\n\r\n\r\n\r\n");
     },
     "<Enter>Pay within 7 days<Enter><Enter><Enter><Enter><Enter>Y",
     [](const e2e::Terminal& t) -> std::vector<std::string> {
       return {t.Path("termin.dat"), t.DataPath("7.log")};
     }},
    {"other edition's owner's details", "kemo1", '5',
     [](const e2e::Terminal& t) {
       WriteKemoCon(t);
       t.WriteDataFile("kemo1.dat", kKemo1);
     },
     "<Down>new name     <Enter><Down><Down><Down><Down><Down><Down>"
     "<Down><Down><Down><Down>Y",
     [](const e2e::Terminal& t) -> std::vector<std::string> {
       return {t.DataPath("kemo1.dat"), KemoData(t) + "/kemo.con", t.DataPath("7.log")};
     }},
    {"other edition's invoice messages", "kemo1", '6',
     [](const e2e::Terminal& t) {
       WriteKemoCon(t);
       t.WriteDataFile("kemo1.dat", kKemo1);
       t.WriteDataFile("kemo1-1.dat", "\r\n");
     },
     "Cash only<Enter><Enter><Enter><Enter><Enter><Enter>Y",
     [](const e2e::Terminal& t) -> std::vector<std::string> {
       return {t.DataPath("kemo1.dat"), t.DataPath("kemo1-1.dat"), t.DataPath("7.log")};
     }},
};

std::vector<std::string> Contents(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const std::string& p : paths) out.push_back(e2e::ReadBytes(p));
  return out;
}

std::vector<std::string> JournalsUnder(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".jnl") found.push_back(name);
  }
  return found;
}

// `files` as they would be in terminal `t`: the data directory they name is its own.
std::vector<std::string> Here(std::vector<std::string> files, const std::string& data_dir,
                              const e2e::Terminal& t) {
  for (std::string& bytes : files) {
    for (size_t at = bytes.find(data_dir); at != std::string::npos;
         at = bytes.find(data_dir, at + t.data_dir().size())) {
      bytes.replace(at, data_dir.size(), t.data_dir());
    }
  }
  return files;
}

// Killed at its k-th change of a file, for every k of the save: each file as it was or
// as the save leaves it, the files of one save together (the company name agreeing
// with the owner's details, the log record there exactly when the save is).
TEST(SetupCrashTest, EachSaveKilledAtEveryWriteLeavesItsFilesAllBeforeOrAllAfter) {
  for (const SaveKind& kind : kSaves) {
    SCOPED_TRACE(kind.name);
    std::vector<std::string> before_first, after_first;
    std::string first_data_dir;  // "menu.con" names it: another terminal names its own
    {
      e2e::Terminal t;
      first_data_dir = t.data_dir();
      kind.company(t);
      before_first = Contents(kind.files(t));
      const e2e::RunResult r =
          t.Run(kind.program, e2e::SetupLaunch(kind.mode), kind.keys, Drive(t));
      ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
      after_first = Contents(kind.files(t));
      ASSERT_NE(before_first, after_first);
      ASSERT_EQ(after_first.back().size(), before_first.back().size() + 58) << "one log record";
    }
    int finished_at = 0, kept_before = 0, left_after = 0;
    for (int k = 1; k < 100 && finished_at == 0; ++k) {
      SCOPED_TRACE("killed at write " + std::to_string(k));
      e2e::Terminal t;
      kind.company(t);
      e2e::RunOptions crash = Drive(t);
      crash.env.push_back({"TOKA_CRASH_AT_WRITE", std::to_string(k)});
      const e2e::RunResult r = t.Run(kind.program, e2e::SetupLaunch(kind.mode), kind.keys, crash);
      ASSERT_FALSE(r.timed_out);
      if (r.status == e2e::kStatusNormal) {
        finished_at = k;
      } else {
        ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;
      }
      e2e::PrepareRecovery();
      e2e::TakeFiles(t, kind.files(t), t.dir() + "/drive", {KemoData(t) + "/kemo.con"});
      const std::vector<std::string> now = Contents(kind.files(t));
      const std::vector<std::string> before = Here(before_first, first_data_dir, t);
      const std::vector<std::string> after = Here(after_first, first_data_dir, t);
      for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_TRUE(now[i] == before[i] || now[i] == after[i])
            << kind.files(t)[i] << "\nnow:    " << now[i] << "\nbefore: " << before[i]
            << "\nafter:  " << after[i];
      }
      EXPECT_TRUE(now == before || now == after) << "the files of one save part before, part after";
      kept_before += now == before ? 1 : 0;
      left_after += now == after ? 1 : 0;
      EXPECT_TRUE(JournalsUnder(t.dir()).empty());
      EXPECT_TRUE(JournalsUnder(t.data_dir()).empty());
      if (::testing::Test::HasFailure()) return;
    }
    std::cerr << kind.name << ": " << finished_at - 1 << " kill points, " << kept_before
              << " as before, " << left_after - 1 << " as after\n";
    EXPECT_GT(finished_at, 1) << "the save never finished";
    EXPECT_GT(left_after, 1) << "no kill fell after the commit";
  }
}

// Each save cut off by a power failure before any of its operations, every state the
// disk can be left in (the drive's "kemo.con" with the terminal's and the company's
// files), then read as the next opener reads it: the same invariant as a kill.
TEST(SetupPowerCutTest, EachSaveCutOffAtAnyOperationLeavesItsFilesAllBeforeOrAllAfter) {
  for (const SaveKind& kind : kSaves) {
    SCOPED_TRACE(kind.name);
    e2e::Terminal t;
    kind.company(t);
    const std::vector<std::string> files = kind.files(t);
    const std::vector<std::string> before = Contents(files);
    e2e::PowerCutSweep sweep(t, {KemoData(t)});
    const e2e::RunResult r =
        sweep.Record(kind.program, e2e::SetupLaunch(kind.mode), kind.keys, Drive(t));
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
    const std::vector<std::string> after = Contents(files);
    ASSERT_NE(before, after);
    for (size_t i = 0; i < files.size(); ++i) {
      if (before[i] == after[i]) continue;
      const std::string name = std::filesystem::path(files[i]).filename().string();
      EXPECT_LT(sweep.FirstOn("/" + name), sweep.operations()) << name << " changed unrecorded";
    }
    int recovered = 0;
    const int tried = sweep.ForEachState(
        0, sweep.operations(), 40,
        [&](const platform::testing::CrashState& state) {
          const std::vector<std::string> here = kind.files(t);  // where the drive is now
          e2e::TakeFiles(t, here, t.dir() + "/drive", {KemoData(t) + "/kemo.con"});
          const std::vector<std::string> now = Contents(here);
          for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_TRUE(now[i] == before[i] || now[i] == after[i])
                << here[i] << " " << now[i].size() << " " << before[i].size() << " "
                << after[i].size();
          }
          EXPECT_TRUE(now == before || now == after) << state.how;
          EXPECT_TRUE(JournalsUnder(t.dir()).empty()) << state.how;
          EXPECT_TRUE(JournalsUnder(t.data_dir()).empty()) << state.how;
        },
        &recovered);
    std::cerr << kind.name << ": " << tried << " power-cut states tried, " << recovered
              << " recovered\n";
    EXPECT_EQ(recovered, tried);
    EXPECT_GT(tried, 0);
  }
}

}  // namespace
