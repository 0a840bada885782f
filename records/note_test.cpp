// The account notes: the record against bytes written out by hand, reading one
// customer's notes, and appends that never lose a line.
#include "records/note.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "records/layout_check.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Bytes;
using test::ExpectLayout;

NoteRecord Note(std::string_view code, int32_t date, int16_t time, std::string_view text) {
  NoteRecord n;
  n.customer_code = std::string(code);
  n.note_date = date;
  n.note_time = time;
  n.note_text = std::string(text);
  return n;
}

// Integers are stored low byte first: 20240312 is 0x0134D7B8, written B8 D7 34 01, and 905 is
// 0x0389, written 89 03. The 18 characters of text are padded with 39 blanks to 57.
TEST(NoteLayout, LineTypedAtFivePastNine) {
  const NoteRecord n = Note("ACME", 20240312, 905, "RANG RE INVOICE 17");
  Bytes b(73);
  b.Text(0, "ACME      ")
      .Raw(10, {0xB8, 0xD7, 0x34, 0x01})
      .Raw(14, {0x89, 0x03})
      .Text(16, "RANG RE INVOICE 17" + std::string(39, ' '));
  const NoteRecord back = ExpectLayout(n, b);
  EXPECT_EQ(back.customer_code, "ACME      ");
  EXPECT_EQ(back.note_date, 20240312);
  EXPECT_EQ(back.note_time, 905);
  EXPECT_EQ(back.note_text.size(), 57u);
}

// Two limits at once: a time below 100 is just the minutes, 7, and a text of 57 characters fills
// its field with no padding.
TEST(NoteLayout, SevenMinutesPastMidnight) {
  Bytes b(73);
  b.Text(0, "B2        ").Raw(10, {0x4F, 0xDB, 0x34, 0x01}).Raw(14, {0x07, 0x00})
      .Text(16, std::string(57, 'X'));
  ExpectLayout(Note("B2", 20241231, 7, std::string(57, 'X')), b);
}

class NotesFileTest : public ::testing::Test {
 protected:
  NotesFileTest() { test::InstallTestHandler(); }
  platform::testing::TestEnv env_;
};

TEST_F(NotesFileTest, OneCustomersNotesInFileOrderAndMissingFileNotCreated) {
  EXPECT_TRUE(ReadCustomerNotes("d/", "ACME      ").empty());
  EXPECT_EQ(env_.ReadFile("d/notes.dat"), "");
  EXPECT_TRUE(test::SeenErrors().empty());

  // ACMEX begins with ACME but is another customer, so the whole padded code has to be compared.
  // The four bytes at the end are no whole record and must not come back as a note.
  env_.WriteFile("d/notes.dat",
                 test::Image(std::vector<NoteRecord>{
                     Note("ACME", 20240101, 900, "ONE"), Note("ACMEX", 20240101, 901, "OTHER"),
                     Note("ACME", 20240102, 902, "TWO")}) +
                     "torn");
  const std::vector<NoteRecord> notes = ReadCustomerNotes("d/", "ACME      ");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].note_text.substr(0, 3), "ONE");
  EXPECT_EQ(notes[1].note_text.substr(0, 3), "TWO");
}

TEST_F(NotesFileTest, AppendWritesOverATornTailAndCreatesTheFile) {
  const std::vector<NoteRecord> first = {Note("ACME", 20240312, 905, "A"),
                                         Note("ACME", 20240312, 906, "B")};
  AppendNotes("d/", first);
  EXPECT_EQ(env_.ReadFile("d/notes.dat"), test::Image(first));

  // Two whole records take 146 bytes, so the new one must start at offset 146. Its 73 bytes cover
  // the 30 torn ones completely.
  env_.WriteFile("d/notes.dat", test::Image(first) + std::string(30, 'Z'));  // a torn record
  const std::vector<NoteRecord> second = {Note("ACME", 20240313, 1000, "C")};
  AppendNotes("d/", second);
  EXPECT_EQ(env_.ReadFile("d/notes.dat"), test::Image(first) + test::Image(second));

  AppendNotes("d/", {});  // nothing to append: nothing opened
  EXPECT_EQ(env_.ReadFile("d/notes.dat"), test::Image(first) + test::Image(second));
}

TEST(NotesConcurrency, TwoTerminalsSavingAtOnceKeepBothGroupsInOrder) {
  const test::ScratchDir dir("records_notes");
  const std::string data = dir.prefix();
  constexpr int kSaves = 100;
  EXPECT_TRUE(test::RunTerminals(2, [&](int t) {
    for (int i = 0; i < kSaves; ++i) {
      // The tag names the terminal and its save, such as "1-42", so the reader can tell afterwards
      // who wrote a line and when in that terminal's order.
      const std::string tag = std::to_string(t) + "-" + std::to_string(i);
      AppendNotes(data, {Note("ACME", 20240312, 900, tag + " FIRST"),
                         Note("ACME", 20240312, 901, tag + " SECOND"),
                         Note("ACME", 20240312, 902, tag + " THIRD")});
    }
    return true;
  }));
  test::InstallTestHandler();
  const std::vector<NoteRecord> notes = ReadCustomerNotes(data, "ACME      ");
  ASSERT_EQ(notes.size(), 2u * kSaves * 3);
  int next[2] = {0, 0};
  // Stepping by three holds only if no group was split by the other terminal's lines. Whole groups
  // may alternate in any way.
  for (size_t i = 0; i < notes.size(); i += 3) {
    const std::string tag = notes[i].note_text.substr(0, notes[i].note_text.find(' '));
    // One character is enough for the terminal number because there are only two, 0 and 1.
    const int t = tag[0] - '0';
    ASSERT_TRUE(t == 0 || t == 1) << tag;
    // Each terminal has its own counter, so its saves must appear as 0, 1, 2 and so on, whatever
    // lies between them.
    EXPECT_EQ(tag, std::to_string(t) + "-" + std::to_string(next[t])) << i;
    ++next[t];
    // The lengths 7 and 6 are those of " SECOND" and " THIRD"; cutting there drops the blanks that
    // pad the field.
    EXPECT_EQ(notes[i + 1].note_text.substr(0, tag.size() + 7), tag + " SECOND");
    EXPECT_EQ(notes[i + 2].note_text.substr(0, tag.size() + 6), tag + " THIRD");
  }
  EXPECT_EQ(next[0], kSaves);
  EXPECT_EQ(next[1], kSaves);
}

}  // namespace
}  // namespace records
