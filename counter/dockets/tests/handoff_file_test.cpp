// The customer picker's hand-off file as dockets reads it back: one short line, and
// anything larger a damaged file that is named in a box and never loaded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "counter/dockets/tests/company.h"
#include "tests/e2e/harness.h"

namespace {

using namespace dockets_company;
namespace fs = std::filesystem;

// Every file of a directory with its bytes; one of more than a MiB (a sparse file) by
// its size alone.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    files[name] = e.file_size() > (1u << 20) ? "size " + std::to_string(e.file_size())
                                             : e2e::ReadBytes(e.path().string());
  }
  return files;
}

bool AnySnapContains(const e2e::RunResult& r, std::string_view text) {
  for (const e2e::Screen& s : r.snaps) {
    if (s.Contains(text)) return true;
  }
  return false;
}

// The address space of the programs this test process starts is limited to `bytes`
// while it lives (they inherit it at their start).
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t bytes) {
    ok_ = ::getrlimit(RLIMIT_AS, &old_) == 0;
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = ok_ && ::setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (ok_) ::setrlimit(RLIMIT_AS, &old_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
};

// A customer picker that leaves the hand-off file at 3 GiB of zeros (sparse), read by
// dockets under a 1 GiB address-space limit: the box names the file and the run ends;
// nothing is written, the docket stays in its work file and the file is left as found.
TEST(DocketHandOffFileTest, HandOffFileOfThreeGigabytesIsNamedAsDamagedAndNothingIsWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer, whose "
                  "shadow memory alone is larger";
#endif
  e2e::Terminal t;
  WriteCompany(t);
  const std::string work = WorkLine(P("DRILL01"), 'H', 4500, 2);
  t.WriteFile("invoi.001", work);
  const std::string pickers = t.dir() + "/pickers";
  fs::create_directory(pickers);
  std::ofstream(pickers + "/customer") << "#!/bin/sh\ntruncate -s 3G cust8-1.001\n";
  fs::permissions(pickers + "/customer", fs::perms::owner_all);
  e2e::RunOptions options = Printer(t);
  options.env.push_back({"PATH", pickers});
  const std::map<std::string, std::string> data_before = Contents(t.data_dir());

  e2e::RunResult r;
  {
    AddressSpaceLimit limit(rlim_t{1} << 30);
    ASSERT_TRUE(limit.ok());
    r = t.Run("dockets", e2e::Launch(), "<Esc>ACCT<Enter><Snap><Enter>", options);
  }
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
  EXPECT_TRUE(AnySnapContains(r, "File Damaged:- cust8-1.001")) << r.screen().ToString();
  EXPECT_EQ(r.stderr_text.find("bad_alloc"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(Contents(t.data_dir()), data_before);
  EXPECT_EQ(t.ReadFile("invoi.001"), work);
  EXPECT_EQ(fs::file_size(t.Path("cust8-1.001")), uint64_t{3} << 30);
  for (const std::string& name : t.ListDataFiles()) {
    EXPECT_NE(name.rfind("jdockets", 0), 0u) << name;  // no save begun
  }
}

}  // namespace
