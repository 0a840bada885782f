/*
 * Checks the headless console through its public interface: scripts are fed in, keys are read
 * back, and the end of a script is recognised by the ProgramEnd it throws. Tests on an in-memory
 * script need no set-up, while those on script files depend on an environment variable that a
 * console sets in this very process, so their fixture clears it around each test. The last tests
 * use a console with nothing to type as a plain screen buffer, and check the code page tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/console_headless.h"
#include "platform/cp437.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

// Uses up a key if one is left and then returns -1, so a script with unread keys fails the
// comparison with 3.
int EndStatus(Console& c) {
  try {
    c.WaitKey();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

TEST(HeadlessConsoleTest, ScriptTypesCharactersAndNamedKeys) {
  // The line end between the names types nothing. The number 200 is typed as that byte without
  // conversion, while the é goes through the code page and arrives as 0x82.
  auto c = MakeScriptConsole("ab<Enter><esc>\n<Up><PgDn><F1><F10><BS><lt><#200><Del>é");
  const Key expected[] = {{'a', 0},     {'b', 0},   kKeyEnter, kKeyEsc,       kKeyUp,
                          kKeyPageDown, KeyF(1),    KeyF(10),  kKeyBackspace, {'<', 0},
                          {200, 0},     kKeyDelete, {0x82, 0}};
  for (const Key& k : expected) EXPECT_EQ(c->WaitKey(), k);
  EXPECT_EQ(EndStatus(*c), 3);
}

TEST(HeadlessConsoleTest, UnknownNameIsRefused) {
  EXPECT_THROW(MakeScriptConsole("<Entr>"), ProgramEnd);
}

TEST(HeadlessConsoleTest, KeysAreTypedOnlyWhenAskedUnlessAhead) {
  auto c = MakeScriptConsole("x<Ahead>yz</Ahead>w");
  // The next token is the plain x, so the poll finds nothing and leaves it in place.
  EXPECT_FALSE(c->PollKey());  // a discard of waiting keys drops nothing from the script
  EXPECT_EQ(c->WaitKey(), (Key{'x', 0}));
  // The typed-ahead keys are waiting, so a discard drops them.
  while (c->PollKey()) {
  }
  EXPECT_EQ(c->WaitKey(), (Key{'w', 0}));
  EXPECT_EQ(EndStatus(*c), 3);
}

TEST(HeadlessConsoleTest, IdleEndsOnlyATimedWait) {
  auto c = MakeScriptConsole("<Idle>a<Idle>b");
  EXPECT_EQ(c->WaitKeyFor(100), std::nullopt);
  EXPECT_EQ(c->WaitKeyFor(100), (Key{'a', 0}));
  // The untimed wait steps over the second Idle and takes the b behind it.
  EXPECT_EQ(c->WaitKey(), (Key{'b', 0}));
}

class ScriptFileTest : public ::testing::Test {
 protected:
  // Leftovers from another test would make a new console read on instead of starting at the top,
  // or add attribute lines to its snapshots.
  void SetUp() override {
    ::unsetenv("TOKA_KEYS_CONTINUE");
    ::unsetenv("TOKA_SCREEN_ATTRS");
  }
  void TearDown() override { ::unsetenv("TOKA_KEYS_CONTINUE"); }
  std::string Script(const std::string& text) {
    std::string path = dir_.File("keys");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is used.
    std::ofstream(path) << text;
    return path;
  }
  testing::TempDir dir_;
};

TEST_F(ScriptFileTest, StartedProgramReadsOnAndCallerContinuesAfterIt) {
  std::string keys = Script("ab<Enter>cd");
  auto caller = MakeHeadlessConsole(keys, "");
  EXPECT_EQ(caller->WaitKey(), (Key{'a', 0}));
  {
    // What a started program does: a console of its own over the same script.
    auto child = MakeHeadlessConsole(keys, "");
    // The caller saved offset 1 after its a, and the child starts there. After Enter, which fills
    // bytes 2 to 8, the child saves 9, where the caller then finds the c.
    EXPECT_EQ(child->WaitKey(), (Key{'b', 0}));
    EXPECT_EQ(child->WaitKey(), kKeyEnter);
  }
  EXPECT_EQ(caller->WaitKey(), (Key{'c', 0}));
  EXPECT_EQ(caller->WaitKey(), (Key{'d', 0}));
  EXPECT_EQ(EndStatus(*caller), 3);
}

TEST_F(ScriptFileTest, ANewRunStartsTheScriptAgain) {
  std::string keys = Script("ab");
  {
    auto first = MakeHeadlessConsole(keys, "");
    EXPECT_EQ(first->WaitKey(), (Key{'a', 0}));
  }
  ::unsetenv("TOKA_KEYS_CONTINUE");  // a fresh program, not one started by the first
  // The position file still holds 1 from the first console; with the variable cleared, the
  // constructor resets it.
  auto again = MakeHeadlessConsole(keys, "");
  EXPECT_EQ(again->WaitKey(), (Key{'a', 0}));
}

TEST_F(ScriptFileTest, SnapAndEndWriteTheScreen) {
  std::string screen = dir_.File("screen");
  ::setenv("TOKA_SCREEN_ATTRS", "1", 1);
  {
    auto c = MakeHeadlessConsole(Script("<Snap>x"), screen);
    c->SetColour(15, 4);
    c->Locate(2, 79);
    // Three glyphs from column 79 on: the third would need column 81 and is cut off, so the
    // expected row has two.
    c->Print("\xDA\xC4\xBF");
    EXPECT_EQ(c->WaitKey(), (Key{'x', 0}));
    WriteFinalScreen(*c);
  }
  // The snapshot is taken when the program waits for its key, so it shows the box.
  std::string snap;
  for (int r = 1; r <= 25; ++r) {
    snap += r == 2 ? std::string(78, ' ') + "┌─\n" : std::string(80, ' ') + "\n";
  }
  for (int r = 1; r <= 25; ++r) {
    // Colour 15 on 4 gives the attribute byte 4F; untouched cells keep 07.
    for (int col = 1; col <= 80; ++col) snap += (r == 2 && col >= 79) ? "4F" : "07";
    snap += "\n";
  }
  snap += "----\n";
  // <Snap>, then the end of the program; the destructor adds no third copy.
  EXPECT_EQ(testing::ReadBytes(screen), snap + snap);
}

TEST(ConsoleTest, PrintClipsAtColumn80WithoutScrolling) {
  auto c = MakeScriptConsole("");
  c->Locate(25, 75);
  // Columns 75 to 80 take A to F, and the other four letters are dropped. The next print must
  // neither wrap to row 1 nor overwrite the F.
  c->Print("ABCDEFGHIJ");
  EXPECT_EQ(c->RowBytes(25), std::string(74, ' ') + "ABCDEF");
  EXPECT_EQ(c->RowBytes(24), std::string(80, ' '));
  c->Print("more");
  EXPECT_EQ(c->RowBytes(1), std::string(80, ' '));
  EXPECT_EQ(c->RowBytes(25), std::string(74, ' ') + "ABCDEF");
}

TEST(ConsoleTest, ScrollWindowLeavesTheOutsideUntouched) {
  auto c = MakeScriptConsole("");
  for (int r = 1; r <= 25; ++r) {
    c->Locate(r, 1);
    // Row 1 is filled with A and row 25 with Y, so each letter tells which row a cell came from.
    c->Print(std::string(80, static_cast<char>('A' + r - 1)));
  }
  auto before = [](int r) { return std::string(1, static_cast<char>('A' + r - 1)); };
  // The window covers 78 columns, 2 to 79. Moving up brings the F of row 6 into row 5 and blanks
  // row 23 with attribute 0; moving down afterwards brings the F back to row 6 and blanks row 5.
  c->ScrollWindow(5, 2, 23, 79, /*up=*/true, 0x00);
  for (int r = 1; r <= 25; ++r) {
    std::string row = c->RowBytes(r);
    EXPECT_EQ(row.substr(0, 1), before(r)) << r;
    EXPECT_EQ(row.substr(79, 1), before(r)) << r;
    if (r < 5 || r > 23) {
      EXPECT_EQ(row, std::string(80, before(r)[0])) << r;
    }
  }
  EXPECT_EQ(c->RowBytes(5).substr(1, 78), std::string(78, 'F'));
  EXPECT_EQ(c->RowBytes(23).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(c->At(23, 40).attr, 0x00);
  c->ScrollWindow(5, 2, 23, 79, /*up=*/false, 0x00);
  EXPECT_EQ(c->RowBytes(5).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(c->RowBytes(6).substr(1, 78), std::string(78, 'F'));
  EXPECT_EQ(c->RowBytes(4), std::string(80, 'D'));
}

TEST(Cp437Test, GlyphsRoundTrip) {
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(Cp437ToUtf8(0xC4), "─");
  EXPECT_EQ(Cp437ToUtf8(0x0D), "♪");
  // Byte 0 is left out because it shows as a space, a glyph that has to map back to 0x20.
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), '?');
}

}  // namespace
}  // namespace platform
