// Files that are read whole have a bound, checked from their length before a byte is
// read: a file beyond it is named in the "File Damaged:- " box, nothing is written, and
// the program ends as after every damaged-file box. The programs run under an address
// space of 1 GiB with a 3 GiB (sparse) file, so that one that tried to load the file
// would die of it; files read in blocks instead need no bound and run on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "outside/tests/run_mkdemo.h"
#include "records/coding.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kOneGiB = uint64_t{1} << 30;
constexpr uint64_t kHuge = uint64_t{3} << 30;

// Every file of `dir` with its bytes; `planted` by its length alone (it may be huge).
std::map<std::string, std::string> Contents(const std::string& dir, const std::string& planted) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    out[name] = name == planted ? "length " + std::to_string(e.file_size())
                                : ReadBytes(e.path().string());
  }
  return out;
}

// Bytes on the disk behind `path` (0 for a file of holes only).
uint64_t AllocatedBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

// The demo company's files, written once, copied into `t` (its own "menu.con" kept).
void CopyDemoCompany(const Terminal& demo, const Terminal& t) {
  for (const auto& e : fs::directory_iterator(demo.data_dir())) {
    fs::copy_file(e.path(), t.DataPath(e.path().filename().string()));
  }
  for (const auto& e : fs::directory_iterator(demo.dir())) {
    const std::string name = e.path().filename().string();
    if (name != "menu.con") fs::copy_file(e.path(), t.Path(name));
  }
}

std::string JobLaunch(char mode, std::string_view customer, std::string_view job) {
  return Launch(std::string(1, mode) + records::PadTo(customer, 10) + records::PadTo(job, 10));
}

TEST(FileBoundTest, AFileBeyondItsBoundIsNamedAndNothingIsWritten) {
  if (const std::string why = AddressLimitBlocker(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* what;
    const char* program;
    std::string launch;
    const char* keys;
    const char* file;
    bool in_data_dir;
    uint64_t length;  // of zero bytes, made sparse
    const char* shown;  // the box, or the screen of a program that runs on
    int status;
  } cases[] = {
      // Letter start files: at most 256 slots of 5 bytes (a torn last slot kept).
      {"the customer picker's letter start file", "customer", Launch("3FOR"), "x", "customer.sin",
       true, kHuge, "File Damaged:- customer.sin", kStatusUnforeseen},
      {"the letter start file one byte over its bound", "customer", Launch("3FOR"), "x",
       "customer.sin", true, 256 * 5 + 5, "File Damaged:- customer.sin", kStatusUnforeseen},
      {"the letter start file at its bound", "customer", Launch("3FOR"), "<Snap><Esc>",
       "customer.sin", true, 256 * 5 + 4, "Customer & Supplier Pick List", kStatusNormal},
      {"the product picker's letter start file", "products", Launch(" LAD       "), "x",
       "products.sin", true, kHuge, "File Damaged:- products.sin", kStatusUnforeseen},
      {"sitenr's customer list", "sitenr", JobLaunch('0', "ABBEYCON", "A"), "x", "customer.sin",
       true, kHuge, "File Damaged:- customer.sin", kStatusUnforeseen},
      {"the job letter file at a job number look-up", "sitenr", JobLaunch('1', "NEWCO", ""),
       "q7<Enter>x", "sitenr.jo1", true, kHuge, "File Damaged:- sitenr.jo1", kStatusUnforeseen},
      // The docket work file: at most 100,000 lines of 198 bytes.
      {"dockets' work file", "dockets", Launch(), "x", "invoi.001", false, kHuge,
       "File Damaged:- invoi.001", kStatusUnforeseen},
      {"dockets' work file one line over its bound", "dockets", Launch(), "x", "invoi.001", false,
       uint64_t{100001} * 198, "File Damaged:- invoi.001", kStatusUnforeseen},
      {"dockets' work file at its bound", "dockets", Launch(), "<Snap>", "invoi.001", false,
       uint64_t{100000} * 198 + 197, "Delivery Docket Screen", kStatusScriptEnded},
      // A save's journal: its payload at most 64 MiB and its marks; one beyond is never read.
      {"dockets' save journal", "dockets", Launch(), "x", "jdockets.001", true, kHuge,
       "File Damaged:- jdockets.001", kStatusUnforeseen},
      {"payment's save journal", "payment", Launch(), "x", "jpayment.001", true, kHuge,
       "File Damaged:- jpayment.001", kStatusUnforeseen},
      // Read in blocks, never whole: no bound. Each is long enough that loading it would
      // take more than the limit (a category index of 256 MiB some 1.1 GiB decoded, the
      // category table of 1 GiB some 4 GiB); a longer one only takes longer to read.
      {"a category's index, copied and listed in blocks", "enquiry", Launch(),
       "<Enter><Enter><Enter><Snap><Esc><Esc><Esc>", "p1.idx", true, kOneGiB / 4,
       "Stock Index Search Section", kStatusNormal},
      {"the category table, read in blocks", "enquiry", Launch(), "<Snap><Esc>", "cat.dat", true,
       kOneGiB, "Main & Sub Catagory Search Screen", kStatusNormal},
  };
  Terminal demo;
  ASSERT_EQ(outside::test::RunMkdemo(demo.data_dir(), demo.dir()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t;
    CopyDemoCompany(demo, t);
    const std::string path = c.in_data_dir ? t.DataPath(c.file) : t.Path(c.file);
    WriteBytes(path, "");
    fs::resize_file(path, c.length);
    t.WriteFile("cust8-1.001", "\r\n");  // the caller's empty line, for the pickers
    const auto data_before = Contents(t.data_dir(), c.file);
    const auto terminal_before = Contents(t.dir(), c.file);

    RunOptions o;
    o.address_space_limit = kOneGiB;
    const RunResult r = t.Run(c.program, c.launch, c.keys, o);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, c.status) << r.screen().ToString() << r.stderr_text;
    EXPECT_EQ(r.stderr_text.find("bad_alloc"), std::string::npos) << r.stderr_text;
    if (std::string_view(c.shown).starts_with("File Damaged")) {
      EXPECT_TRUE(r.screen().Contains(c.shown)) << r.screen().ToString();
      EXPECT_TRUE(r.screen().Contains("Please Press Any Key to Return To Dos!"));
      // Nothing written: every file as it was, the planted one still all holes, and no
      // work file left behind.
      EXPECT_EQ(Contents(t.data_dir(), c.file), data_before);
      auto terminal_after = Contents(t.dir(), c.file);
      // The run's claim on the terminal and a list it began empty may be new.
      std::erase_if(terminal_after, [&](const auto& f) {
        return terminal_before.count(f.first) == 0 && f.second.empty();
      });
      EXPECT_EQ(terminal_after, terminal_before);
      EXPECT_EQ(AllocatedBytes(path), 0u);
    } else {
      ASSERT_FALSE(r.snaps.empty());
      EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
      EXPECT_FALSE(r.snaps[0].Contains("File Damaged"));
    }
    EXPECT_EQ(fs::file_size(path), c.length);
  }
}

}  // namespace
}  // namespace e2e
