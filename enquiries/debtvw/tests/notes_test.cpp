// The account notes run whole and headless: the box and its paging, lines added and
// saved (the bytes of "notes.dat" against records written by hand), what is refused,
// the notes report, and two terminals saving at once.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "enquiries/debtvw/tests/fixture.h"
#include "records/note.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/power_cut.h"

namespace {

using debtvw_fixture::BeepCount;
using debtvw_fixture::LogTexts;
using debtvw_fixture::Note;
using debtvw_fixture::RunDebtvw;
using records::NoteRecord;

const std::string kBar = "\u2502";

// From the main menu to CARR's notes (menu 2, item 5).
const std::string kToNotes = "<Enter><Down><Enter><Up><Enter>";
// The notes menu's items from item 1 (the menu comes back on the item chosen last).
const std::string kAdd = "<Down><Down><Enter>";
// Out of the notes, the account menu, the list and the program.
const std::string kLeave = "<Esc><Esc><Esc>Y<Esc>";

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override { debtvw_fixture::WriteCompany(term_); }

  std::vector<NoteRecord> Stored() {
    return e2e::DecodeAll<NoteRecord>(term_.ReadDataFile(records::kNotesDat));
  }
  // Twenty notes of CARR ("N1" .. "N20") among two of another customer.
  void WriteTwentyNotes() {
    std::vector<NoteRecord> notes = {Note("DUNN", 20240101, 800, "OTHER")};
    for (int i = 1; i <= 20; ++i) {
      notes.push_back(Note("CARR", 20240200 + i, static_cast<int16_t>(1000 + i), "N" + std::to_string(i)));
    }
    notes.push_back(Note("DUNN", 20240102, 800, "OTHER"));
    term_.WriteDataFile(records::kNotesDat, records::test::Image(notes));
  }

  e2e::Terminal term_;
};

TEST_F(NotesTest, NoNotesThenNineLinesFromRowThreeSaved) {
  std::string keys = kToNotes + "<Snap>" + "<Down><Down><Down><Enter>" +  // Print Report: beep
                     "<Up><Up><Enter>" +                                   // Page Down: beep
                     "<Down><Enter>";                                      // Add Notes
  for (int i = 1; i <= 9; ++i) keys += "line " + std::to_string(i) + "<Enter>";
  keys += "<Snap>Y<Snap>" + std::string("<Esc><Esc>Y<Esc>");
  const e2e::RunResult r = RunDebtvw(term_, keys, "0007");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& empty = r.snaps.at(0);
  EXPECT_TRUE(empty.Contains("\u2524  CUSTOMER ACCOUNT NOTES  \u251c")) << empty.ToString();
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(empty.Text(row, 4, 74), std::string(74, ' '));
  EXPECT_EQ(empty.Text(19, 57, 22), "Page up Notes         ");
  EXPECT_EQ(BeepCount(term_), 2u);

  const e2e::Screen& typed = r.snaps.at(1);
  EXPECT_EQ(typed.Text(3, 4, 23), "12-03-2024" + kBar + "10:30" + kBar + "LINE 1") << typed.ToString();
  EXPECT_EQ(typed.Text(11, 21, 6), "LINE 9");
  EXPECT_TRUE(typed.Contains("\u2524 DATA ACCEPT \u251c"));
  EXPECT_EQ(typed.Text(21, 60, 16), "Save These Notes");
  EXPECT_EQ(typed.Text(22, 64, 10), "YES or NO ");

  std::vector<NoteRecord> expected;
  for (int i = 1; i <= 9; ++i) expected.push_back(Note("CARR", 20240312, 1030, "LINE " + std::to_string(i)));
  // The bytes of each record as its table lays them out.
  std::string by_hand;
  for (int i = 1; i <= 9; ++i) {
    records::test::Bytes b(73);
    b.Text(0, "CARR      ").Raw(10, {0xB8, 0xD7, 0x34, 0x01}).Raw(14, {0x06, 0x04});
    b.Text(16, "LINE " + std::to_string(i) + std::string(51, ' '));
    by_hand += b.str();
  }
  EXPECT_EQ(term_.ReadDataFile(records::kNotesDat), by_hand);
  EXPECT_EQ(LogTexts(term_), (std::vector<std::string>{
                                 "Checked Account details for all Customers",
                                 "Viewed Account Notes For Customer CARR",
                                 "Added Account Notes For Customer CARR"}));
}

TEST_F(NotesTest, PagingThroughTwentyNotes) {
  WriteTwentyNotes();
  const std::string keys = kToNotes + "<Snap>" + "<Enter><Snap><Enter><Snap><Enter><Snap>" +
                           "<Down><Enter><Enter><Snap><Esc>" + kLeave.substr(5);
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  auto shown = [](const e2e::Screen& s) {
    std::vector<std::string> out;
    for (int row = 3; row <= 11; ++row) {
      const std::string text = s.Text(row, 21, 3);
      if (text != "   ") out.push_back(text.substr(0, text.find(' ')));
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(r.snaps.at(0)), (V{"N19", "N20"})) << r.snaps.at(0).ToString();
  EXPECT_EQ(shown(r.snaps.at(1)), (V{"N10", "N11", "N12", "N13", "N14", "N15", "N16", "N17", "N18"}));
  EXPECT_EQ(shown(r.snaps.at(2)), (V{"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}));
  EXPECT_EQ(shown(r.snaps.at(3)), (V{"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}));
  // Page Down from 1: 10..18; again: 19 and 20; again from 19: a beep, note 20 alone.
  EXPECT_EQ(BeepCount(term_), 1u);
  EXPECT_EQ(r.snaps.at(0).Text(3, 4, 17), "19-02-2024" + kBar + "10:19" + kBar);
}

TEST_F(NotesTest, PageDownFromNineteenShowsTwentyAlone) {
  WriteTwentyNotes();
  const e2e::RunResult r = RunDebtvw(term_, kToNotes + "<Down><Enter><Snap>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(3, 21, 3), "N20") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(4, 4, 74), std::string(74, ' '));
  EXPECT_EQ(BeepCount(term_), 1u);
}

TEST_F(NotesTest, TimesAreStoredAsHoursAndMinutes) {
  struct Case {
    std::string clock;
    int16_t stored;
    std::string shown;
  } cases[] = {{"202403120905", 905, "09:05"}, {"202403120007", 7, "00:07"}};
  for (const Case& c : cases) {
    term_.Remove("x");
    term_.WriteDataFile(records::kNotesDat, "");
    e2e::RunOptions options;
    options.clock = c.clock;
    const e2e::RunResult r =
        term_.Run("debtvw", e2e::Launch(), kToNotes + kAdd + "x<Enter><Snap><Esc>Y" + "<Esc><Esc>Y<Esc>", options);
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.clock << r.stderr_text << r.screen().ToString();
    EXPECT_EQ(r.snaps.at(0).Text(3, 15, 5), c.shown) << r.snaps.at(0).ToString();
    const std::vector<NoteRecord> notes = Stored();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note_time, c.stored);
  }
}

TEST_F(NotesTest, NoThenYesSavesBothGroupsInOrder) {
  term_.WriteDataFile(records::kNotesDat,
                      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")}));
  // One note: additions start on row 4. "N" keeps the lines; a second addition from the
  // same row, then "Y".
  const std::string keys = kToNotes + kAdd + "first<Enter>second<Enter><Esc>N" + "<Enter>" +
                           "third<Enter><Esc>Y" + "<Esc><Esc>Y<Esc>";
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const std::vector<NoteRecord> notes = Stored();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].note_text.substr(0, 3), "OLD");
  EXPECT_EQ(notes[1].note_text.substr(0, 5), "FIRST");
  EXPECT_EQ(notes[2].note_text.substr(0, 6), "SECOND");
  EXPECT_EQ(notes[3].note_text.substr(0, 5), "THIRD");
}

TEST_F(NotesTest, LinesKeptByNoArePrintedButNotShownAndEscDropsThem) {
  term_.WriteDataFile(records::kNotesDat,
                      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")}));
  // "N": the line stays in the work copy; Page Down shows only the stored note; the
  // report prints both; Esc leaves without saving.
  const std::string keys = kToNotes + kAdd + "unsaved<Enter><Esc>N" + "<Up><Enter><Snap>" +
                           "<Down><Down><Enter><Enter><Down><Enter>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(3, 21, 3), "OLD") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(4, 21, 7), "       ");
  const std::string printed = term_.ReadFile("lpt1.txt");
  EXPECT_NE(printed.find("OLD"), std::string::npos) << printed;
  EXPECT_NE(printed.find("UNSAVED"), std::string::npos) << printed;
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(NotesTest, EmptyLinesAreRefusedAndAnErasedLineSavesNothing) {
  // Enter, a blank and a cursor key as the first key of a line: each beeps and keeps
  // the row. Then a line typed and erased (Enter beeps), Esc: the question is still
  // asked; "Y" appends nothing and logs no addition.
  const std::string keys = kToNotes + kAdd + "<Enter> <Left>" + "ab<BS><BS><Enter><Esc>" +
                           "<Snap>Y" + "<Esc><Esc>Y<Esc>";
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(BeepCount(term_), 4u);
  EXPECT_TRUE(r.snaps.at(0).Contains("Save These Notes")) << r.snaps.at(0).ToString();
  EXPECT_FALSE(term_.DataExists(records::kNotesDat));  // neither written nor created
  EXPECT_EQ(LogTexts(term_), (std::vector<std::string>{"Checked Account details for all Customers",
                                                       "Viewed Account Notes For Customer CARR"}));
}

TEST_F(NotesTest, TornTailIsWrittenOverAndViewingCreatesNothing) {
  // Viewing without "notes.dat": nothing created.
  RunDebtvw(term_, kToNotes + kLeave);
  EXPECT_FALSE(term_.DataExists(records::kNotesDat));

  const std::string old = records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")});
  term_.WriteDataFile(records::kNotesDat, old + std::string(20, 'T'));
  const e2e::RunResult r = RunDebtvw(term_, kToNotes + kAdd + "new<Enter><Esc>Y<Esc><Esc>Y<Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(term_.ReadDataFile(records::kNotesDat),
            old + records::test::Encoded(Note("CARR", 20240312, 1030, "NEW")));
}

// Killed at each change a save of two lines makes: the next start finds both lines and
// one log record of the addition, or neither; never a part, a record of zeros or a
// second record.
TEST(NotesCrashTest, KilledAtEveryWriteOfASaveTheLinesAndTheirLogAreThereOnceOrNotAtAll) {
  const std::string old =
      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")});
  const std::string saved = old + records::test::Image(std::vector<NoteRecord>{
                                      Note("CARR", 20240312, 1030, "FIRST"),
                                      Note("CARR", 20240312, 1030, "SECOND")});
  const std::string keys = kToNotes + kAdd + "first<Enter>second<Enter><Esc>Y" + "<Esc><Esc>Y<Esc>";
  int finished_at = 0, found_saved = 0;
  for (int k = 1; k < 200 && finished_at == 0; ++k) {
    SCOPED_TRACE("killed at change " + std::to_string(k));
    e2e::Terminal t;
    debtvw_fixture::WriteCompany(t);
    t.WriteDataFile(records::kNotesDat, old);
    const e2e::RunResult r = RunDebtvw(t, keys, "0007", k);
    ASSERT_FALSE(r.timed_out);
    if (r.status == e2e::kStatusNormal) {
      finished_at = k;
    } else {
      ASSERT_EQ(r.status, -1) << r.screen().ToString() << r.stderr_text;
    }
    e2e::PrepareRecovery();
    // The next start, as far as the notes.
    const e2e::RunResult next = RunDebtvw(t, kToNotes + "<Snap>" + kLeave);
    ASSERT_EQ(next.status, e2e::kStatusNormal) << next.screen().ToString() << next.stderr_text;
    const std::string notes = t.ReadDataFile(records::kNotesDat);
    EXPECT_TRUE(notes == old || notes == saved);
    found_saved += notes == saved ? 1 : 0;
    EXPECT_EQ(e2e::CountLogTexts(t, "Added Account Notes"), notes == saved ? 1 : 0);
    // The box opens on the last note but one.
    const e2e::Screen& shown = next.snaps.at(0);
    EXPECT_EQ(shown.Text(3, 21, 6), notes == saved ? "FIRST " : "OLD   ") << shown.ToString();
    EXPECT_EQ(shown.Text(4, 21, 6), notes == saved ? "SECOND" : "      ") << shown.ToString();
    for (const std::string& name : t.ListDataFiles()) {
      EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
    }
    if (::testing::Test::HasFailure()) return;
  }
  std::cerr << "a save of two notes: " << finished_at - 1 << " kill points, saved after "
            << found_saved - 1 << " of them\n";
  EXPECT_GT(finished_at, 3);
  EXPECT_GT(found_saved, 1);
}

// A save of two lines run once, then each state a power cut before any of its changes
// can leave, started again: the lines and their log record once or not at all.
TEST(NotesCrashTest, PowerCutAtEveryChangeOfASaveLeavesTheLinesAndTheirLogOnceOrNotAtAll) {
  const std::string old =
      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")});
  const std::string saved = old + records::test::Image(std::vector<NoteRecord>{
                                      Note("CARR", 20240312, 1030, "FIRST"),
                                      Note("CARR", 20240312, 1030, "SECOND")});
  e2e::Terminal t;
  debtvw_fixture::WriteCompany(t);
  t.WriteDataFile(records::kNotesDat, old);
  e2e::PowerCutSweep sweep(t);
  e2e::RunOptions options;
  options.env.push_back({"LPT1", t.Path("lpt1.txt")});
  const e2e::RunResult r = sweep.Record(
      "debtvw", e2e::Launch(),
      kToNotes + kAdd + "first<Enter>second<Enter><Esc>Y" + "<Esc><Esc>Y<Esc>", options);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  ASSERT_EQ(t.ReadDataFile(records::kNotesDat), saved);
  const size_t first = sweep.FirstOn("notes.dat.jnl");
  int recovered = 0;
  const int tried = sweep.ForEachState(
      first < sweep.operations() ? first : 0, sweep.operations(), 12,
      [&](const platform::testing::CrashState& state) {
        const e2e::RunResult next = RunDebtvw(t, kToNotes + "<Snap>" + kLeave);
        ASSERT_EQ(next.status, e2e::kStatusNormal) << state.how << next.screen().ToString();
        const std::string notes = t.ReadDataFile(records::kNotesDat);
        EXPECT_TRUE(notes == old || notes == saved) << state.how;
        EXPECT_EQ(e2e::CountLogTexts(t, "Added Account Notes"), notes == saved ? 1 : 0)
            << state.how;
        EXPECT_EQ(next.snaps.at(0).Text(3, 21, 6), notes == saved ? "FIRST " : "OLD   ")
            << state.how;
      },
      &recovered);
  std::cerr << "power cuts of a notes save: " << tried << " states tried, " << recovered
            << " recovered (" << sweep.operations() << " changes)\n";
  EXPECT_EQ(recovered, tried);
  EXPECT_GT(tried, 0);
}

TEST_F(NotesTest, ARecordOfZerosIsNotShownAsANote) {
  const std::string old =
      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240101, 900, "OLD")});
  const std::string next =
      records::test::Image(std::vector<NoteRecord>{Note("CARR", 20240102, 900, "NEXT")});
  term_.WriteDataFile(records::kNotesDat, old + std::string(NoteRecord::kLength, '\0') + next);
  const e2e::RunResult r = RunDebtvw(term_, kToNotes + "<Snap>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(3, 21, 3), "OLD") << s.ToString();
  EXPECT_EQ(s.Text(4, 21, 4), "NEXT") << s.ToString();
  EXPECT_EQ(s.Text(5, 4, 74), std::string(74, ' ')) << s.ToString();
}

// A note of no date (0) shows "--0" in the date's ten positions: the time and the text
// keep their columns on the screen and in the report.
TEST_F(NotesTest, NoteOfNoDateKeepsItsTimeAndTextInTheirColumns) {
  term_.WriteDataFile(records::kNotesDat,
                      records::test::Image(std::vector<NoteRecord>{
                          Note("CARR", 0, 900, "UNDATED"), Note("CARR", 20240102, 905, "DATED")}));
  // The notes, then "Print Report", the 1st printer, "FINISHED NOTES".
  const std::string keys =
      kToNotes + "<Snap><Down><Down><Down><Enter><Enter><Down><Enter>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(3, 4, 24), "--0       " + kBar + "09:00" + kBar + "UNDATED") << s.ToString();
  EXPECT_EQ(s.Text(4, 4, 22), "02-01-2024" + kBar + "09:05" + kBar + "DATED");
  const std::string printed = term_.ReadFile("lpt1.txt");
  const std::string bar = "\xB3";  // the same bar in code page 437
  EXPECT_NE(printed.find("\r\n--0       " + bar + "09:00" + bar + "UNDATED"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\r\n02-01-2024" + bar + "09:05" + bar + "DATED"), std::string::npos)
      << printed;
}

TEST_F(NotesTest, ReportPrintsThisCustomersNotesAndNotAStaleSpool) {
  WriteTwentyNotes();
  term_.WriteFile("notes-7.001", "ANOTHER CUSTOMER'S NOTES\r\n");  // left by an earlier run
  // "Print Report", the 1st printer, "FINISHED NOTES".
  const std::string keys = kToNotes + "<Down><Down><Down><Enter><Snap><Enter><Snap><Down><Enter>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(24, 56, 23), "\u2524CHOOSE REPORT PRINTER\u251c") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(19, 57, 22), "1st PRINTER           ");
  EXPECT_EQ(r.snaps.at(1).Text(20, 57, 22), "REPRINT NOTES         ") << r.snaps.at(1).ToString();
  const std::string printed = term_.ReadFile("lpt1.txt");
  EXPECT_EQ(printed.find("ANOTHER"), std::string::npos);
  EXPECT_NE(printed.find("Date       Time       Customer Notes"), std::string::npos) << printed;
  EXPECT_NE(printed.find("N20"), std::string::npos);
  EXPECT_EQ(printed.find("OTHER"), std::string::npos);
  EXPECT_FALSE(term_.Exists("notes-7.001"));  // the finish deletes the spool
  EXPECT_EQ(LogTexts(term_).size(), 2u);      // no log record for the report
}

TEST_F(NotesTest, ReportGoesStraightToTheDefaultPortWhenNotAsked) {
  WriteTwentyNotes();
  debtvw_fixture::WritePrintTer(term_, 66, "2Y0Y0Y0Y0Y0Y0YYN2");  // 16 "N", 17 "2"
  // Straight to LPT2; "REPRINT NOTES" then shows the printer menu: the 3rd printer.
  const std::string keys = kToNotes + "<Down><Down><Down><Enter><Snap><Enter><Snap><Down><Down><Enter>" +
                           "<Down><Enter>" + kLeave;
  const e2e::RunResult r = RunDebtvw(term_, keys);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  EXPECT_EQ(r.snaps.at(0).Text(20, 57, 13), "REPRINT NOTES") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(1).Text(19, 57, 11), "1st PRINTER") << r.snaps.at(1).ToString();
  EXPECT_FALSE(term_.ReadFile("lpt2.txt").empty());
  EXPECT_EQ(term_.ReadFile("lpt3.txt"), term_.ReadFile("lpt2.txt"));
  EXPECT_TRUE(term_.ReadFile("lpt1.txt").empty());
}

TEST(NotesConcurrencyTest, TwoTerminalsSavingForOneCustomerKeepBothGroups) {
  e2e::Terminal shared;
  debtvw_fixture::WriteCompany(shared);
  e2e::Terminal other;
  other.WriteMenuCon({shared.data_dir()});
  other.WriteFile("print.ter", shared.ReadFile("print.ter"));
  std::string a_keys = kToNotes + kAdd, b_keys = kToNotes + kAdd;
  for (int i = 1; i <= 5; ++i) {
    a_keys += "a" + std::to_string(i) + "<Enter>";
    b_keys += "b" + std::to_string(i) + "<Enter>";
  }
  a_keys += "<Esc>Y<Esc><Esc>Y<Esc>";
  b_keys += "<Esc>Y<Esc><Esc>Y<Esc>";
  e2e::Process a = shared.Start("debtvw", e2e::Launch(), a_keys);
  e2e::Process b = other.Start("debtvw", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"), b_keys);
  EXPECT_EQ(a.Wait().status, e2e::kStatusNormal);
  EXPECT_EQ(b.Wait().status, e2e::kStatusNormal);
  const std::vector<NoteRecord> notes = e2e::DecodeAll<NoteRecord>(shared.ReadDataFile(records::kNotesDat));
  ASSERT_EQ(notes.size(), 10u);
  // Each group whole and in its own order.
  for (size_t start : {0u, 5u}) {
    const char who = notes[start].note_text[0];
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(notes[start + i].note_text.substr(0, 2), std::string(1, who) + std::to_string(i + 1));
    }
  }
  EXPECT_NE(notes[0].note_text[0], notes[5].note_text[0]);
}

// Both reports break pages at any page length: at 12 lines each note of the notes report,
// and each account of the listing (whose first page holds only its heading), is on a page
// of its own.
TEST(DebtvwSettingsTest, ShortPagesBreakBeforeEveryNoteAndEveryAccount) {
  const auto page_ends = [](const std::string& printed) {
    size_t n = 0;
    for (size_t at = printed.find("\r\f\r\n"); at != std::string::npos;
         at = printed.find("\r\f\r\n", at + 1)) {
      ++n;
    }
    return n;
  };
  e2e::Terminal t;
  debtvw_fixture::WriteCompany(t);
  std::vector<NoteRecord> notes;
  for (int i = 1; i <= 5; ++i)
    notes.push_back(Note("CARR", 20240200 + i, 1000, "N" + std::to_string(i)));
  t.WriteDataFile(records::kNotesDat, records::test::Image(notes));
  debtvw_fixture::WritePrintTer(t, 12, "2Y0Y0Y0Y0Y0Y0YYY");
  // The notes report on the 1st printer, finished; out of the notes and the account.
  e2e::RunResult r =
      RunDebtvw(t, kToNotes + "<Down><Down><Down><Enter><Enter><Down><Enter>" + kLeave);
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  std::string printed = t.ReadFile("lpt1.txt");
  EXPECT_EQ(page_ends(printed), 5u) << printed;
  EXPECT_NE(printed.find("N5"), std::string::npos);
  t.Remove("lpt1.txt");
  // The listing of the company's three accounts owing, finished.
  r = RunDebtvw(t, "<Down><Enter><Enter><Down><Enter><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text << r.screen().ToString();
  printed = t.ReadFile("lpt1.txt");
  EXPECT_EQ(page_ends(printed), 1u + 3) << printed;
  EXPECT_NE(printed.find("Totals ="), std::string::npos);
}

// Printer settings or owner details the reports cannot use end the program on the
// settings-file box before a spool is made, for the notes report and the listing alike;
// a file far larger than any settings file is never loaded.
TEST(DebtvwSettingsTest, BadSettingsAreNamedInABoxBeforeAReport) {
  const std::string kNotesReport = kToNotes + "<Down><Down><Down><Enter><Snap><Enter>";
  const std::string kListingReport = "<Down><Enter><Snap><Enter>";
  const struct {
    const char* what;
    int page_length;     // written to print.ter unless a file is made huge
    const char* huge;    // "print.ter", "toka.dat" or nullptr
    const char* shown;
  } cases[] = {
      {"page length past 32 bits' end", 2147483647, nullptr, "File Incomplete:- print.ter"},
      {"page length 0", 0, nullptr, "File Incomplete:- print.ter"},
      {"3 GiB print.ter", 66, "print.ter", "File Damaged:- print.ter"},
      {"3 GiB toka.dat", 66, "toka.dat", "File Damaged:- toka.dat"},
  };
  for (const std::string* keys : {&kNotesReport, &kListingReport}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (keys == &kNotesReport ? " (notes)" : " (listing)"));
      e2e::Terminal t;
      debtvw_fixture::WriteCompany(t);
      t.WriteDataFile(records::kNotesDat, records::test::Image(std::vector<NoteRecord>{
                                              Note("CARR", 20240201, 1000, "N1")}));
      debtvw_fixture::WritePrintTer(t, c.page_length, "2Y0Y0Y0Y0Y0Y0YYY");
      if (c.huge != nullptr && std::string_view(c.huge) == "print.ter") {
        e2e::WriteHugeFile(t.Path("print.ter"));
      } else if (c.huge != nullptr) {
        e2e::WriteHugeFile(t.DataPath("toka.dat"));
      }
      const e2e::RunResult r = RunDebtvw(t, *keys);
      EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << r.stderr_text << r.screen().ToString();
      ASSERT_FALSE(r.snaps.empty());
      EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].ToString();
      EXPECT_TRUE(r.snaps[0].Contains("Please Press Any Key to Return To Dos!"));
      EXPECT_FALSE(r.snaps[0].Contains("CHOOSE REPORT PRINTER")) << r.snaps[0].ToString();
      EXPECT_TRUE(t.ReadFile("lpt1.txt").empty());
    }
  }
}

}  // namespace
