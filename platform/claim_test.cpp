// Claims (FileSystem::OpenClaim) on the real and the in-memory file systems alike: one
// holder at a time, and nothing taken but a plain file of one name. Links, FIFOs and
// the rest on the real file system are tried whole-program (tests/e2e/startup_test.cpp).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

TEST(ClaimTest, OneHolderAtATimeAndOnlyAPlainFileOfOneName) {
  for (const bool real : {true, false}) {
    SCOPED_TRACE(real ? "real file system" : "in memory");
    testing::TempDir dir;
    const std::unique_ptr<FileSystem> files = real ? MakePosixFileSystem() : MakeMemoryFileSystem();
    const std::string at = real ? dir.path() + "/" : "";

    // Made where nothing stands, empty; held until let go, and meanwhile refused as busy
    // to a second claim and to any plain open.
    std::unique_ptr<File> first, second, reader;
    ASSERT_EQ(files->OpenClaim(at + "tdockets.001", &first), 0);
    EXPECT_EQ(files->OpenClaim(at + "tdockets.001", &second), kErrBusy);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(files->Open(at + "tdockets.001", Access::kRead, Deny::kNone,
                          Disposition::kOpenExisting, &reader),
              kErrBusy);
    first.reset();
    ASSERT_EQ(files->OpenClaim(at + "tdockets.001", &second), 0);
    uint64_t size = 1;
    EXPECT_EQ(second->Size(&size), 0);
    EXPECT_EQ(size, 0u);

    // A further name of a data file and a directory are no claims: refused, not held,
    // and left as they were.
    std::unique_ptr<File> data;
    ASSERT_EQ(files->Open(at + "customer.dat", Access::kReadWrite, Deny::kNone,
                          Disposition::kCreateNew, &data),
              0);
    const uint8_t bytes[] = {'a', 'b', 'c'};
    ASSERT_EQ(data->WriteAt(0, bytes), 0);
    data.reset();
    ASSERT_EQ(files->Link(at + "customer.dat", at + "tchitvw.001"), 0);
    EXPECT_EQ(files->OpenClaim(at + "tchitvw.001", &first), kErrBadFileName);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(files->Open(at + "customer.dat", Access::kReadWrite, Deny::kReadWrite,
                          Disposition::kOpenExisting, &data),
              0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Size(&size), 0);
    EXPECT_EQ(size, 3u);

    ASSERT_EQ(files->MakeDirectory(at + "tbackvw.001"), 0);
    EXPECT_EQ(files->OpenClaim(at + "tbackvw.001", &first), kErrBadFileName);
    EXPECT_TRUE(files->IsDirectory(at + "tbackvw.001"));
  }
}

// A claim handed down is taken up only through an open that holds it: a copy of the
// holder's own open (what a started program is given) goes through, whatever else a
// descriptor named in the environment may be does not, and nothing is taken then.
TEST(ClaimTest, OnlyTheHoldersOwnOpenIsTakenUpAsHandedDown) {
  testing::TempDir dir;
  const std::unique_ptr<FileSystem> files = MakePosixFileSystem();
  const std::string claim_path = dir.path() + "/tmenu.001";
  std::unique_ptr<File> holder, taken;
  ASSERT_EQ(files->OpenClaim(claim_path, &holder), 0);
  HandDownClaim(holder.get());
  const int held = HandedDownDescriptor();
  ASSERT_GE(held, 0);

  ::unsetenv(kClaimVariable);
  EXPECT_EQ(files->InheritClaim(claim_path, &taken), kErrNotFound);  // nothing handed down

  const int other_open = ::open(claim_path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other_open, 0);
  ASSERT_EQ(files->OpenClaim(dir.path() + "/tmenu.002", &taken), 0);
  std::unique_ptr<File> other_terminal = std::move(taken);
  HandDownClaim(other_terminal.get());
  const int other_claim = HandedDownDescriptor();
  HandDownClaim(holder.get());
  const struct {
    const char* what;
    std::string variable;
  } strangers[] = {
      {"an open that another open keeps from the claim", std::to_string(other_open)},
      {"another terminal's claim", std::to_string(other_claim)},
      {"a descriptor that is not open", "999"},
      {"not a number", "3x"},
      {"empty", ""},
  };
  for (const auto& s : strangers) {
    SCOPED_TRACE(s.what);
    ::setenv(kClaimVariable, s.variable.c_str(), 1);
    EXPECT_EQ(files->InheritClaim(claim_path, &taken), kErrNotFound);
    EXPECT_EQ(taken, nullptr);
  }
  ::close(other_open);

  // What a started program is given: a further descriptor of the holder's own open.
  const int given = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
  ASSERT_GE(given, 0);
  ::setenv(kClaimVariable, std::to_string(given).c_str(), 1);
  ASSERT_EQ(files->InheritClaim(claim_path, &taken), 0);
  EXPECT_EQ(std::getenv(kClaimVariable), nullptr);  // passed on only when handed down again
  // Held while either holds it: the holder lets go, and the claim is still taken.
  HandDownClaim(nullptr);
  holder.reset();
  std::unique_ptr<File> stranger;
  EXPECT_EQ(files->OpenClaim(claim_path, &stranger), kErrBusy);
  taken.reset();
  EXPECT_EQ(files->OpenClaim(claim_path, &stranger), 0);
}

}  // namespace
}  // namespace platform
