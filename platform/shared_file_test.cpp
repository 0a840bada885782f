#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

class SharedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRunErrorHandler([this](int error) {
      errors.push_back(error);
      if (on_error) on_error(error);
      return answer;
    });
  }
  void TearDown() override { InstallRunErrorHandler(nullptr); }

  testing::TestEnv env;
  std::vector<int> errors;
  RunErrorAction answer = RunErrorAction::kRetry;
  std::function<void(int)> on_error;
};

TEST_F(SharedFileTest, BusyOpenIsRetriedUntilFree) {
  env.WriteFile("docket.dat", "abc");
  env.files().FailOpens("docket.dat", kErrBusy, 2);
  SharedFile f = SharedFile::Open("docket.dat", Access::kRead, Deny::kNone);
  EXPECT_TRUE(f.is_open());
  EXPECT_EQ(errors, (std::vector<int>{kErrBusy, kErrBusy}));
}

TEST_F(SharedFileTest, SkippedOpenLeavesTheFileClosedAndLaterUseIsAnError) {
  answer = RunErrorAction::kSkip;
  SharedFile f = SharedFile::Open("missing.dat", Access::kRead, Deny::kNone);
  EXPECT_FALSE(f.is_open());
  uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_FALSE(f.ReadAt(0, buf));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(errors, (std::vector<int>{kErrNotFound, kErrBadFileNumber}));
}

TEST_F(SharedFileTest, ReadPastTheEndGivesZerosAndDiskFullWriteIsRetried) {
  SharedFile f = SharedFile::Open("x", Access::kReadWrite, Deny::kNone, Disposition::kOpenOrCreate);
  env.files().FailWrites("x", kErrDiskFull, 1);
  const uint8_t data[] = {'a', 'b'};
  f.WriteAt(0, data);
  EXPECT_EQ(errors, (std::vector<int>{kErrDiskFull}));
  uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_FALSE(f.ReadAt(0, buf));
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), (std::vector<uint8_t>{'a', 'b', 0, 0}));
  EXPECT_EQ(f.Size(), 2u);
}

TEST_F(SharedFileTest, GroupReleasesWhatItHoldsWhileBusy) {
  env.WriteFile("a.idx", "");
  env.WriteFile("a.dat", "");
  env.files().FailOpens("a.dat", kErrBusy, 1);
  on_error = [&](int) {
    // While the busy box shows, no file of the group is held.
    std::unique_ptr<File> probe;
    EXPECT_EQ(env.memory().Open("a.idx", Access::kReadWrite, Deny::kReadWrite,
                                Disposition::kOpenExisting, &probe),
              0);
  };
  auto group = OpenGroup({{"a.idx", Access::kReadWrite, Deny::kReadWrite},
                          {"a.dat", Access::kReadWrite, Deny::kReadWrite}});
  ASSERT_EQ(group.size(), 2u);
  EXPECT_TRUE(group[0].is_open() && group[1].is_open());
  EXPECT_EQ(errors, (std::vector<int>{kErrBusy}));
}

// Released data files first, so that a terminal waiting for the group, which takes
// the index first, never takes the index and then finds the data file still held.
TEST_F(SharedFileTest, GroupReleasesInTheReverseOfItsOrder) {
  {
    auto group = OpenGroup({{"a.idx", Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
                            {"a.dat", Access::kReadWrite, Deny::kWrite, Disposition::kOpenOrCreate},
                            {"b.dat", Access::kRead, Deny::kNone, Disposition::kOpenOrCreate}});
    const uint8_t rec[] = {1, 2};
    group[1].WriteAt(0, rec);
  }
  std::vector<std::string> closed;
  for (const std::string& p : env.files().closed()) {
    if (p == "a.idx" || p == "a.dat" || p == "b.dat") closed.push_back(p);
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"b.dat", "a.dat", "a.idx"}));
}

// A copy into a file of a group that writes goes through the group's journal like any
// other write: a group killed after the copy leaves the file as it was.
TEST_F(SharedFileTest, CopyGivesItsCountAndIntoAGroupIsUndoneAfterAKill) {
  struct Killed {};
  env.WriteFile("job.idx", "0123456789");
  env.WriteFile("list.001", "abcdef");
  SharedFile from = SharedFile::Open("job.idx", Access::kRead, Deny::kWrite);
  {
    SharedFile to = SharedFile::Open("list.001", Access::kWrite, Deny::kNone);
    EXPECT_EQ(to.CopyFrom(from, 4, 10, 2), 6u);
  }
  EXPECT_EQ(env.ReadFile("list.001"), "ab456789");
  try {
    Group g = OpenGroup({{"list.001", Access::kReadWrite, Deny::kWrite}});
    EXPECT_EQ(g[0].CopyFrom(from, 0, 10, 0), 10u);
    EXPECT_EQ(g[0].Size(), 10u);  // counting the writes held back
    uint8_t first = 0;
    g[0].ReadAt(0, std::span(&first, 1));  // a read makes them
    EXPECT_EQ(first, '0');
    EXPECT_EQ(env.ReadFile("list.001"), "0123456789");
    throw Killed{};
  } catch (const Killed&) {
  }
  SharedFile reader = SharedFile::Open("list.001", Access::kRead, Deny::kNone);
  EXPECT_EQ(env.ReadFile("list.001"), "ab456789");
  EXPECT_TRUE(errors.empty());
}

// A save that appends after its other writes sizes the file first: the appends join
// the held batch, and what is on disk changes only when the group makes its writes.
TEST_F(SharedFileTest, SizingAMemberCountsItsHeldWritesWithoutMakingThem) {
  env.WriteFile("a.dat", "aaaa");
  env.WriteFile("b.dat", "bb");
  auto put = [](SharedFile& f, uint64_t at, const std::string& text) {
    f.WriteAt(at, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  {
    Group g = OpenGroup({{"a.dat", Access::kReadWrite, Deny::kWrite},
                         {"b.dat", Access::kReadWrite, Deny::kWrite}});
    put(g[0], 0, "AA");
    EXPECT_EQ(g[1].Size(), 2u);
    put(g[1], g[1].Size(), "cc");
    put(g[1], g[1].Size(), "dd");
    put(g[0], 1, "X");
    EXPECT_EQ(g[1].Size(), 6u);
    EXPECT_EQ(g[0].Size(), 4u);
    EXPECT_EQ(env.ReadFile("a.dat"), "aaaa");
    EXPECT_EQ(env.ReadFile("b.dat"), "bb");
  }
  EXPECT_EQ(env.ReadFile("a.dat"), "AXaa");
  EXPECT_EQ(env.ReadFile("b.dat"), "bbccdd");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SharedFileTest, RemovingAMissingFileIsNoError) {
  RemoveFile("never.001");
  EXPECT_TRUE(errors.empty());
  env.WriteFile("work.001", "x");
  RemoveFile("work.001");
  EXPECT_FALSE(FileExists("work.001"));
}

}  // namespace
}  // namespace platform
