/*
 * Checks the box by reading rows and attributes back from a headless console, both for a box that
 * is shown and for one that is not.
 */
#include "frame/progress_box.h"

#include <gtest/gtest.h>

#include "frame/session.h"
#include "platform/console_headless.h"

namespace frame {
namespace {

TEST(BuildingProgressBox, CountsInTheSignedFormAndALongerCountErasedWhole) {
  platform::SetConsoleForTest(platform::MakeScriptConsole(""));
  BuildingProgressBox box(12345);
  EXPECT_EQ(Con().RowBytes(20).substr(36, 8), "BUILDING");
  EXPECT_EQ(Con().RowBytes(21).substr(38, 4), "DATA");
  // With its leading blank the count is six characters, so it starts at column (82 - 6) / 2 = 38
  // and its digits take columns 39 to 43.
  EXPECT_EQ(Con().RowBytes(22).substr(30, 19), "        12345      ");
  EXPECT_EQ(Con().At(22, 38).attr, platform::MakeAttribute(4, 15));
  box.Final(12345);
  EXPECT_EQ(Con().RowBytes(23).substr(30, 19), "        12345      ");
  box.Final(7);
  EXPECT_EQ(Con().RowBytes(23).substr(30, 19), "          7        ");

  // Not shown: nothing drawn.
  platform::SetConsoleForTest(platform::MakeScriptConsole(""));
  BuildingProgressBox hidden(5, false);
  hidden.Final(5);
  EXPECT_EQ(Con().RowBytes(22), std::string(80, ' '));
}

}  // namespace
}  // namespace frame
