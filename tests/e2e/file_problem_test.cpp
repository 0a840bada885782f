// A file the program needs, missing or in a shape it cannot open, is named in a box
// instead of the unforeseen-error screen with its bare number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/coding.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// "\kemo\data\kemo.con" under the drive root, its record 1 naming `data_dir`.
void WriteKemoCon(const Terminal& t, const std::string& data_dir) {
  std::filesystem::create_directories(t.dir() + "/drive/kemo/data");
  WriteBytes(t.dir() + "/drive/kemo/data/kemo.con",
             records::PadTo("KEMO CO", 30) + records::PadTo(data_dir, 16) + std::string(8, '\0'));
}

TEST(FileProblemTest, TheFileOrFolderIsNamedInABox) {
  const struct {
    const char* what;
    const char* program;
    bool setup;
    const char* kemo_con_dir;  // setbiz mode 5 only
    const char* folder_as_file;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"a folder where the docket file should be", "chitvw", false, nullptr, "docket.dat",
       "<Enter>1<Enter><Snap>x", "A Directory Stands Where This File Should Be:- DOCKET.DAT"},
      {"the other edition's data directory is not there", "setbiz", true, "C:\\NOPE\\", nullptr,
       "<Snap>x", "Cannot Find Directory:- "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t;
    if (c.folder_as_file != nullptr) std::filesystem::create_directory(t.DataPath(c.folder_as_file));
    RunOptions o;
    if (c.kemo_con_dir != nullptr) {
      WriteKemoCon(t, c.kemo_con_dir);
      o.env.push_back({"TOKA_DRIVE_ROOT", t.dir() + "/drive"});
    }
    const RunResult r =
        t.Run(c.program, c.setup ? SetupLaunch('5') : Launch(), c.keys, o);
    EXPECT_EQ(r.status, kStatusUnforeseen) << r.screen().ToString() << r.stderr_text;
    ASSERT_FALSE(r.snaps.empty());
    const Screen& box = r.snaps[0];
    EXPECT_TRUE(box.Contains(c.shown)) << box.ToString();
    EXPECT_TRUE(box.Contains("Please Press Any Key to Return To Dos!")) << box.ToString();
    EXPECT_FALSE(box.Contains("not been foreseen")) << box.ToString();
  }
}

}  // namespace
}  // namespace e2e
