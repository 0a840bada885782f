#include "frame/handoff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame/kit_test_console.h"
#include "frame/run_error_handler.h"
#include "platform/env.h"
#include "platform/power_cut_fs.h"
#include "platform/run_error.h"
#include "platform/testing.h"
#include "records/text_file.h"

namespace frame {
namespace {

namespace fs = std::filesystem;

using platform::testing::ReadBytes;

// A terminal's current directory with a small test picker on PATH. The picker records
// how many arguments it got and the launch line, then answers through the hand-off file
// named by the suffix in positions 18-20, as the pickers do. What it answers is read
// from "answer" in the current directory: a missing file leaves the empty line, the
// word DELETE removes the hand-off file, the word LINK puts a link to "elsewhere" (a
// file it writes "C1234" in) in its place.
class HandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = dir_.path();
    fs::create_directory(dir / "bin");
    const fs::path picker = dir / "bin" / "testpick";
    std::ofstream(picker) << "#!/bin/sh\n"
                             "printf '%s' \"$#\" > argc\n"
                             "printf '%s' \"$1\" > launch\n"
                             "f=cust8-1.$(printf '%s' \"$1\" | cut -c18-20)\n"
                             "if [ -f answer ]; then\n"
                             "  if [ \"$(cat answer)\" = DELETE ]; then rm -f \"$f\";\n"
                             "  elif [ \"$(cat answer)\" = LINK ]; then\n"
                             "    rm -f \"$f\"; printf 'C1234\\r\\n' > elsewhere; ln -s elsewhere \"$f\";\n"
                             "  else cat answer > \"$f\"; fi\n"
                             "fi\n";
    fs::permissions(picker, fs::perms::owner_all);
    old_cwd_ = fs::current_path();
    fs::current_path(dir);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", ((dir / "bin").string() + ":" + old_path_).c_str(), 1);
    platform::InstallRunErrorHandler(
        [](int) -> platform::RunErrorAction { throw platform::ProgramEnd{1}; });
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    fs::current_path(old_cwd_);
  }
  void Answer(const std::string& bytes) {
    std::ofstream(dir_.File("answer"), std::ios::binary) << bytes;
  }

  platform::testing::TempDir dir_;
  fs::path old_cwd_;
  std::string old_path_;
};

// dockets asking the customer picker for what was typed: base, " ", the typed code.
constexpr const char* kLaunch = "000721 9 MAR 2001001 AB        ";

TEST_F(HandOffTest, RoundTripKeepsEveryBlank) {
  KitTestConsole& con = UseKitTestConsole("");
  Answer("C1234   \r\nsecond line\r\n");
  const std::string answer = RunPicker("testpick", kLaunch, "cust8-1.001");
  EXPECT_EQ(answer, "C1234   ");  // only the line end is stripped
  EXPECT_EQ(ReadBytes("argc"), "1");
  EXPECT_EQ(ReadBytes("launch"), kLaunch);
  EXPECT_FALSE(fs::exists("cust8-1.001"));
  EXPECT_EQ(con.suspends, 1);
  EXPECT_EQ(con.resumes, 1);
  EXPECT_EQ(AnswerPadded(answer, 10), "C1234     ");
}

TEST_F(HandOffTest, AnswerWithOnlyLineFeed) {
  UseKitTestConsole("");
  Answer("PROD-12\n");
  EXPECT_EQ(RunPicker("testpick", kLaunch, "cust8-1.001"), "PROD-12");
}

TEST_F(HandOffTest, NothingPicked) {
  UseKitTestConsole("");
  // The picker ends without writing (Esc in it): the empty line is left.
  EXPECT_EQ(RunPicker("testpick", kLaunch, "cust8-1.001"), "");
  EXPECT_FALSE(fs::exists("cust8-1.001"));
  // The picker deleted the hand-off file.
  Answer("DELETE");
  EXPECT_EQ(RunPicker("testpick", kLaunch, "cust8-1.001"), "");
  // An empty file with no line at all.
  Answer("");
  EXPECT_EQ(RunPicker("testpick", kLaunch, "cust8-1.001"), "");
}

TEST_F(HandOffTest, OldAnswerIsOverwrittenBeforeThePickerRuns) {
  UseKitTestConsole("");
  std::ofstream("cust8-1.001") << "STALE     \r\n";
  EXPECT_EQ(RunPicker("testpick", kLaunch, "cust8-1.001"), "");
}

// A picker that cannot be started is not "nothing picked" (which would ask again for
// ever): the box names it and the run ends.
TEST_F(HandOffTest, MissingPickerNamesItselfAndEndsTheRun) {
  UseKitTestConsole("<Enter>");
  bool ended = false;
  try {
    RunPicker("no-such-picker-here", kLaunch, "cust8-1.001");
  } catch (const platform::ProgramEnd& end) {
    ended = true;
    EXPECT_EQ(end.status, kExitUnforeseen);
  }
  EXPECT_TRUE(ended);
  EXPECT_NE(Con().ScreenText().find("Cannot Start Program:- no-such-picker-here"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("cust8-1.001"));
}

// A hand-off file is one short plain file: one up to kHandOffLimit bytes is read, one
// larger, or a link in its place, is damaged and named in a box that ends the run, and
// is left where it is, unread.
TEST_F(HandOffTest, FileLargerThanAHandOffFileIsNamedAsDamaged) {
  const std::string line = "C1234\r\n";
  const struct {
    const char* what;
    std::string bytes;
    bool damaged;
  } kCases[] = {
      {"at the bound", line + std::string(kHandOffLimit - line.size(), ' '), false},
      {"one byte over", line + std::string(kHandOffLimit + 1 - line.size(), ' '), true},
      {"one long line", std::string(5000, 'A'), true},
      {"a link to a file", "LINK", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    UseKitTestConsole("<Enter>");
    Answer(c.bytes);
    bool ended = false;
    std::string answer;
    try {
      answer = RunPicker("testpick", kLaunch, "cust8-1.001");
    } catch (const platform::ProgramEnd& end) {
      ended = true;
      EXPECT_EQ(end.status, kExitUnforeseen);
    }
    EXPECT_EQ(ended, c.damaged);
    if (c.damaged) {
      EXPECT_NE(Con().ScreenText().find("File Damaged:- cust8-1.001"), std::string::npos)
          << Con().ScreenText();
      EXPECT_NE(Con().ScreenText().find("Your Work is Kept for the Next Start"), std::string::npos);
      if (c.bytes == "LINK") {
        EXPECT_TRUE(fs::is_symlink("cust8-1.001"));
        EXPECT_EQ(ReadBytes("elsewhere"), line);
        fs::remove("cust8-1.001");
      } else {
        EXPECT_EQ(ReadBytes("cust8-1.001"), c.bytes);
      }
    } else {
      EXPECT_EQ(answer, "C1234");
      EXPECT_FALSE(fs::exists("cust8-1.001"));
    }
  }
}

// Both sides of the exchange write the hand-off file as a work file of the terminal's
// own: no journal, no flush (a run that only picks writes nothing durable).
TEST(HandOffFilesTest, WrittenWithoutJournalOrFlush) {
  platform::InstallRunErrorHandler([](int) -> platform::RunErrorAction {
    throw platform::ProgramEnd{1};
  });
  platform::testing::TestEnv env;
  platform::testing::PowerCutFileSystem cut(&env.memory());
  platform::SetFileSystemForTest(&cut);
  records::WriteWorkFile("cust8-1.001", "\r\n");  // the caller's empty line
  WriteHandOffAnswer("cust8-1.001", "CASHZ");
  EXPECT_EQ(env.ReadFile("cust8-1.001"), "CASHZ\r\n");
  for (const platform::testing::PowerCutOp& op : cut.log()) {
    EXPECT_NE(op.kind, platform::testing::PowerCutOp::kSync);
    EXPECT_NE(op.kind, platform::testing::PowerCutOp::kSyncDirectory);
    EXPECT_EQ(op.path.find(".jnl"), std::string::npos) << op.path;
  }
  platform::InstallRunErrorHandler(nullptr);
}

TEST(HandOffShapingTest, AnswersAsTheCallersKeepThem) {
  EXPECT_EQ(AnswerPadded("ABC123", 10), "ABC123    ");  // customer code
  EXPECT_EQ(AnswerPadded("JOB1      CUST", 20), "JOB1      CUST      ");
  EXPECT_EQ(AnswerPadded("", 10), "          ");
  EXPECT_EQ(AnswerFirst("P-100     ", 13), "P-100     ");  // product, 13
  EXPECT_EQ(AnswerFirst("P-100     XYZW", 13), "P-100     XYZ");
  EXPECT_EQ(AnswerFirst("P-100     XYZW", 10), "P-100     ");
}

TEST(HandOffShapingTest, LaunchBaseFromTheCallersLine) {
  Session session;
  session.launch.menu_con_record = "1";
  session.launch.date_text = " 9 MAR 2001";
  session.launch.terminal_suffix = "001";
  EXPECT_EQ(PickerLaunchBase(session, "0007"), "000721 9 MAR 2001001");
  EXPECT_EQ(PickerLaunchBase(session, "0000").size(), 20u);
}

}  // namespace
}  // namespace frame
