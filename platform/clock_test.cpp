#include "platform/clock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

TEST(ClockTest, TokaClockFixesTheTimeOnlyWhenWellFormed) {
  ::setenv("TOKA_CLOCK", "202402291805", 1);
  DateTime t = MakeSystemClock()->Now();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour, 18);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 0);
  // Any other text leaves the system clock running (it is not that evening any more).
  for (const char* bad : {"2024022918", "20240229180x", "2024022918050"}) {
    ::setenv("TOKA_CLOCK", bad, 1);
    EXPECT_GT(MakeSystemClock()->Now().year, 2024) << bad;
  }
  ::unsetenv("TOKA_CLOCK");
}

void WriteAndClose(const std::string& path) { std::ofstream(path) << "x"; }

// Waits until this process holds `file` open for reading only: the pause watches for the
// holder's close from then on (it keeps such an open while it waits, made once its watch
// is set). The holder acts after this, however long the pause took to begin; after two
// minutes it acts anyway, and the test fails on the pause running out.
void WaitForThePause(const std::string& file) {
  struct stat want;
  ASSERT_EQ(::stat(file.c_str(), &want), 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < give_up) {
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
      struct stat open;
      if (::stat(e.path().c_str(), &open) != 0 || open.st_ino != want.st_ino ||
          open.st_dev != want.st_dev) {
        continue;
      }
      std::ifstream info("/proc/self/fdinfo/" + e.path().filename().string());
      std::string field;
      unsigned flags = 0;
      while (info >> field) {
        if (field == "flags:" && info >> std::oct >> flags) break;
      }
      if ((flags & O_ACCMODE) == O_RDONLY) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The busy wait's pause ends once the file's journal is deleted and then the file is
// closed after writing (the holder committed and let go); a close before that, or
// another file's journal going, leaves it running.
TEST(ClockTest, PauseUntilLetGoEndsWhenTheJournalGoesAndThenTheFileIsClosed) {
  testing::TempDir dir;
  const std::string file = dir.File("docket.idx");
  const std::string journal = file + ".jnl";
  for (const std::string& p : {file, journal, dir.File("docket.dat.jnl")}) WriteAndClose(p);
  std::atomic<bool> let_go{false};
  std::thread holder([&] {
    WaitForThePause(file);
    WriteAndClose(file);                            // still held by its group: no end
    std::remove(dir.File("docket.dat.jnl").c_str());  // another file's journal
    std::remove(journal.c_str());                   // the commit
    let_go = true;
    WriteAndClose(file);                            // let go
  });
  const auto start = std::chrono::steady_clock::now();
  MakeFixedClock({})->PauseUntilLetGo(std::chrono::minutes(3), file, journal);
  const auto waited = std::chrono::steady_clock::now() - start;
  holder.join();
  EXPECT_TRUE(let_go);
  EXPECT_LT(waited, std::chrono::minutes(3));  // ended by the holder, not run out
}

// A holder that only reads (no journal) lets go by closing: the pause ends then. The
// close of another opener while it still holds the file leaves the pause running.
TEST(ClockTest, PauseUntilLetGoEndsWhenAReaderHoldingTheFileClosesIt) {
  testing::TempDir dir;
  const std::string file = dir.File("customer.dat");
  WriteAndClose(file);
  std::unique_ptr<FileSystem> fs = MakePosixFileSystem();
  std::unique_ptr<File> reader;
  ASSERT_EQ(fs->Open(file, Access::kRead, Deny::kWrite, Disposition::kOpenExisting, &reader), 0);
  std::atomic<bool> let_go{false};
  std::thread holder([&] {
    WaitForThePause(file);
    std::unique_ptr<File> refused;
    EXPECT_EQ(fs->Open(file, Access::kReadWrite, Deny::kWrite, Disposition::kOpenExisting,
                       &refused),
              kErrBusy);  // opened, refused, closed: no end
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    let_go = true;
    reader.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  MakeFixedClock({})->PauseUntilLetGo(std::chrono::minutes(3), file, file + ".jnl");
  const auto waited = std::chrono::steady_clock::now() - start;
  holder.join();
  EXPECT_TRUE(let_go);
  EXPECT_LT(waited, std::chrono::minutes(3));  // ended by the holder, not run out
}

}  // namespace
}  // namespace platform
