// The launcher in-process, over fake programs: the lines it starts each kind of program
// with, and the part search handing a part on to a new delivery docket.
#include "outside/menu/launcher.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"
#include "platform/testing.h"

namespace outside {
namespace {

using platform::testing::FakePrograms;
using platform::testing::TestEnv;

constexpr char kBase[] =
    "0007"
    "2"
    "1"
    "17-Dec-2026"
    "001";

std::string Repeat(const std::string& key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += key;
  return s;
}

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() : env_(platform::DateTime{2026, 12, 17, 9, 30, 0}) {}

  // Runs the launcher over `script`, which must leave it with Esc.
  void RunOver(const std::string& script) {
    env_.UseScript(script);
    try {
      RunLauncher(LauncherSettings{});
    } catch (const platform::ProgramEnd& end) {
      FAIL() << "the launcher ended with status " << end.status;
    }
  }

  TestEnv env_;
};

TEST_F(LauncherTest, StartsEachKindOfProgramWithItsLine) {
  env_.programs().on_run = [&](const FakePrograms::Call& call, int* status) {
    if (call.program == "enquiry") {
      EXPECT_EQ(env_.ReadFile("menu1-5.001"), "\r\n");  // the empty line, made first
      env_.WriteFile("menu1-5.001", "1LADEXT4\r\n");    // "PART TO DOCKET"
    }
    *status = 0;
    return 0;
  };
  RunOver("7<Enter>" + Repeat("<Down>", 10) + "<Enter>" +  // enquiry, then dockets
          Repeat("<Down>", 5) + "<Enter><Down><Enter>" +   // setbiz, owner's details
          Repeat("<Up>", 14) + "<Enter>" +                 // credits
          Repeat("<Down>", 14) + "<Enter><Up><Enter>" +    // setbiz, install and register
          "<Esc><Esc>");

  const auto& calls = env_.programs().calls;
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].program, "enquiry");
  EXPECT_EQ(calls[0].launch_line, std::string(kBase) + "1");
  EXPECT_EQ(calls[1].program, "dockets");
  EXPECT_EQ(calls[1].launch_line, std::string(kBase) + "LADEXT4   ");
  EXPECT_EQ(calls[1].launch_line.size(), 30u);
  EXPECT_EQ(calls[2].program, "setbiz");
  EXPECT_EQ(calls[2].launch_line,
            "0007"
            "5"
            "2"
            "0"
            "1"
            "17-Dec-2026"
            "001");
  EXPECT_EQ(calls[3].program, "credits");
  EXPECT_EQ(calls[3].launch_line, kBase);
  EXPECT_EQ(calls[4].program, "setbiz");
  EXPECT_EQ(calls[4].launch_line.substr(4, 1), "2");  // set-up mode 2: kemo6 too
  EXPECT_EQ(env_.ReadFile("menu1-5.001"), "");  // deleted after reading
}

TEST_F(LauncherTest, NothingPickedInThePartSearchStartsNoDocket) {
  RunOver("12<Enter>" + Repeat("<Down>", 10) + "<Enter><Esc><Esc>");
  const auto& calls = env_.programs().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].launch_line,
            "0012"
            "2"
            "1"
            "17-Dec-2026"
            "001"
            "1");
}

TEST_F(LauncherTest, AProgramThatIsNotThereIsReportedAndTheMenuComesBack) {
  env_.programs().on_run = [](const FakePrograms::Call&, int*) { return platform::kErrNotFound; };
  RunOver("7<Enter><Enter>x<Down><Enter>x<Esc><Esc>");
  const auto& calls = env_.programs().calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].program, "dockets");
  EXPECT_EQ(calls[1].program, "credits");  // the menu came back, where it was

  // The script ends while the message waits for its key.
  platform::Console& con = env_.UseScript("7<Enter><Enter>");
  EXPECT_THROW(RunLauncher(LauncherSettings{}), platform::ProgramEnd);
  EXPECT_NE(con.ScreenText().find("The program dockets was not found"), std::string::npos)
      << con.ScreenText();
}

}  // namespace
}  // namespace outside
