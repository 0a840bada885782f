// Claims (FileSystem::OpenClaim) on the real and the in-memory file systems alike: one
// holder at a time, and nothing taken but a plain file of one name. Links, FIFOs and
// the rest on the real file system are tried whole-program (tests/e2e/startup_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace platform
