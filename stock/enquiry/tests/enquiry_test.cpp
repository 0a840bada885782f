// enquiry run whole and headless over small category trees: the grid and its keys,
// the product list of a sub category from a search code, the answers written to the
// hand-off files, and what it must never do to the data directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "records/category.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

using records::CategoryRecord;
using records::CodeIndexRecord;
using records::PadTo;
using records::ProductRecord;

// Writes small category, product and index files, runs the whole program on a script of keys, and
// checks the saved screens, the exit status and the hand-off files. The fixture lays down one tree
// before each test, and some tests replace parts of it. Each run through the fixture first resets
// both hand-off files to the empty line, so finding that line afterwards means no answer was
// written there. "<Snap>" saves the screen at that point of the script, and the tests read the
// saved screens by number, from 0. The scripts count on the sorted order of the names, so a new
// category can change what the same keys reach.
constexpr char kAnswer[] = "enqu14-1.001";
constexpr char kLauncherAnswer[] = "menu1-5.001";
constexpr char kEmptyLine[] = "\r\n";

// Main categories can leave file_no at 0, because only a sub category leads to product files.
CategoryRecord Cat(int16_t level, int16_t parent, std::string_view name, int16_t no,
                   int32_t file_no = 0) {
  CategoryRecord c;
  c.level = level;
  c.parent_no = parent;
  c.category_name = PadTo(name, 18);
  c.category_no = no;
  c.file_no = file_no;
  return c;
}

// The list and detail tests read these values back from the screen: 1850 cents shows as 18.50,
// 45000 as 450.00 and 1550 as 15.50. Changing one here means changing the expected rows too.
ProductRecord Part(std::string_view code, std::string_view name, int32_t stock) {
  ProductRecord p;
  p.product_code = PadTo(code, 10);
  p.product_name = name;
  p.product_type = 'H';
  p.hire_price = 1850;
  p.price_per = 'D';
  p.replacement_price = 45000;
  p.stock_available = stock;
  p.stock_controlled = 'Y';
  p.reorder_level = 2;
  p.reorder_qty = 4;
  p.cost_price = 30000;
  p.trade_price = 1200;
  p.retail_price = 1550;
  p.main_category = "COMPACTION";
  p.sub_category = "RAMMERS";
  p.location = "BAY 3";
  return p;
}

// A category copy: the products in the order given (their index entries follow that
// order), then `deleted` entries keyed "DELETED   ".
void WriteCategoryFiles(const e2e::Terminal& t, int n, const std::vector<ProductRecord>& products,
                        int deleted = 0) {
  std::vector<CodeIndexRecord> index;
  // Record numbers count from 1, so the product at position 0 is record 1. An entry's place in the
  // index decides its place in the list, since the list does not sort.
  for (size_t i = 0; i < products.size(); ++i) {
    index.push_back(records::test::Entry(products[i].product_code, static_cast<int32_t>(i + 1)));
  }
  // Deleted entries stand behind the live ones with record number 0, so the list has to end before
  // them.
  for (int i = 0; i < deleted; ++i) index.push_back(records::test::Entry("DELETED", 0));
  t.WriteDataFile(records::CategoryDataFile(n), records::test::Image(products));
  t.WriteDataFile(records::CategoryIndexFile(n), records::test::Image(index));
}

// COMPACTION (2) holds RAMMERS in file 7: SAW, STARTER, STEEL, TAMPER and two deleted
// entries; ACCESS (1) holds LADDERS (file 4, one product) and SCAFFOLD (file 5).
class EnquiryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records are out of name order: the main level has to show ACCESS, COMPACTION, PUMPS.
    // HIDDEN shares parent 2 with RAMMERS but is a level 1 record, so it belongs neither on the
    // main level nor under COMPACTION.
    term_.WriteDataFile(records::kCatDat,
                        records::test::Image(std::vector<CategoryRecord>{
                            Cat(1, 1, "PUMPS", 3), Cat(1, 1, "ACCESS", 1),
                            Cat(2, 2, "RAMMERS", 20, 7), Cat(1, 1, "COMPACTION", 2),
                            Cat(1, 2, "HIDDEN", 9), Cat(2, 1, "SCAFFOLD", 11, 5),
                            Cat(2, 1, "LADDERS", 10, 4)}));
    WriteCategoryFiles(term_, 7,
                       {Part("SAW", "Concrete Saw", 3), Part("STARTER", "Starter Motor", 12),
                        Part("STEEL", "Steel Plate", 0), Part("TAMPER", "Tamper 80kg", 5)},
                       2);
    WriteCategoryFiles(term_, 4, {Part("LADEXT4", "Extension Ladder 4m", 6)});
    WriteCategoryFiles(term_, 5, {Part("SCAFTWR", "Scaffold Tower", 2)});
  }

  // Runs enquiry as its caller does: the hand-off files hold the empty line first.
  e2e::RunResult Run(const std::string& mode, const std::string& keys) {
    // Several tests call this in a loop, and an answer left by the run before would pass for a new
    // one.
    term_.WriteFile(kAnswer, kEmptyLine);
    term_.WriteFile(kLauncherAnswer, kEmptyLine);
    e2e::RunOptions options;
    // The variable names the file in which the run logs its beeps. It is removed before the run so
    // that the count starts from nothing.
    options.env.push_back({"TOKA_BEEPS", term_.Path("beeps.txt")});
    term_.Remove("beeps.txt");
    return term_.Run("enquiry", e2e::Launch(mode), keys, options);
  }

  size_t BeepCount() {
    // The log has one line for each beep, so counting line ends counts the beeps.
    const std::string text = term_.ReadFile("beeps.txt");
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  e2e::Terminal term_;
};

// To the RAMMERS list: COMPACTION is the second main category, RAMMERS its only sub.
std::string ToRammers(const std::string& typed) {
  // Down goes from ACCESS to COMPACTION, the first Enter opens its sub level, the second picks
  // RAMMERS and brings up the search code box, and the last one ends the typed code.
  return "<Down><Enter><Enter>" + typed + "<Enter>";
}

TEST_F(EnquiryTest, MainLevelSortedByNameWithTheCurrentEntryBlinking) {
  // In mode "3" Enter on the main level is already the answer, so one key after the snap ends the
  // run.
  const e2e::RunResult r = Run("3", "<Snap><Enter>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(1, 2, 8), "T.O.K.A.");
  EXPECT_EQ(s.Text(1, 24, 33), "Main & Sub Catagory Search Screen") << s.ToString();
  EXPECT_EQ(s.Text(1, 69, 11), "12 MAR 2024");
  EXPECT_EQ(s.Text(3, 2, 18), "ACCESS            ");
  EXPECT_EQ(s.Text(4, 2, 18), "COMPACTION        ");
  EXPECT_EQ(s.Text(5, 2, 18), "PUMPS             ");
  EXPECT_EQ(s.Text(6, 2, 18), std::string(18, ' '));
  EXPECT_FALSE(s.Contains("HIDDEN"));  // a main category under another parent
  // The current entry has foreground 16, black with the blink bit; the others are 15 on 1.
  EXPECT_EQ(s.Attr(3, 2), e2e::Attribute(16, 7));
  EXPECT_EQ(s.Attr(4, 2), e2e::Attribute(15, 1));
  EXPECT_TRUE(s.Contains("\u2524 MAIN & SUB CATAGORY SEARCH \u251c"));
  EXPECT_TRUE(s.Contains("ENTER to move to next level"));
  EXPECT_EQ(s.Text(25, 19, 44), "Move cursor to select the item & press ENTER");
  EXPECT_EQ(term_.ReadFile(kAnswer), "ACCESS            \r\n");
  EXPECT_EQ(term_.ReadFile(kLauncherAnswer), kEmptyLine);
}

TEST_F(EnquiryTest, ArrowKeysOverTwentyMainCategories) {
  std::vector<CategoryRecord> cats;
  // Written from 20 down to 1, so the order on the screen can only come from sorting. Taking the
  // last two digits of 100 + i gives C05 for 5; without the leading zero C10 would sort before C2.
  for (int i = 20; i >= 1; --i) {
    cats.push_back(Cat(1, 1, "C" + std::to_string(100 + i).substr(1), static_cast<int16_t>(i)));
  }
  term_.WriteDataFile(records::kCatDat, records::test::Image(cats));
  // Four steps down from entry 1 reach entry 5.
  const std::string to5 = "<Down><Down><Down><Down>";
  // Twice to5 and one more Down make entry 10, where Right would reach 23 and so stops at 20. Up
  // from entry 1 wraps to 20, and Right from there wraps to 1. Two Rights from entry 1 go to 14
  // and then 20.
  struct Case {
    std::string keys;
    std::string chosen;
  } cases[] = {
      {to5 + "<Right>", "C18"},     {to5 + to5 + "<Down><Right>", "C20"},
      {"<Up><Right>", "C01"},        {to5 + "<Left>", "C01"},
      {"<Left>", "C20"},             {"<Up>", "C20"},
      {"<Up><Down>", "C01"},         {"<Right><Right><Snap>", "C20"},
  };
  for (const Case& c : cases) {
    const e2e::RunResult r = Run("3", c.keys + "<Enter>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.keys << r.stderr_text;
    EXPECT_EQ(term_.ReadFile(kAnswer), PadTo(c.chosen, 18) + "\r\n") << c.keys;
  }
  // Entries 14 to 20 in the second column.
  const e2e::RunResult r = Run("3", "<Snap><Esc>");
  // Slot 13, counted from 0, starts the second column at column 21 and holds C14. C20 is six rows
  // lower, on row 9, and C13 closes the first column on row 15.
  EXPECT_EQ(r.snaps.at(0).Text(3, 21, 3), "C14") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(9, 21, 3), "C20");
  EXPECT_EQ(r.snaps.at(0).Text(15, 2, 3), "C13");
}

TEST_F(EnquiryTest, EscOnTheMainLevelLeavesTheEmptyLine) {
  for (const char* mode : {"", "1", "2", "3", "4"}) {
    // Into ACCESS, back and out (mode "3" hands back on the main level's Enter).
    const std::string m(mode);
    // In mode "3" Enter would write an answer, so that run only moves the cursor before leaving.
    const e2e::RunResult r = Run(mode, m == "3" ? "<Down><Esc>" : "<Enter><Esc><Esc>");
    EXPECT_EQ(r.status, e2e::kStatusNormal) << mode << r.stderr_text;
    EXPECT_EQ(term_.ReadFile(kAnswer), kEmptyLine) << mode;
    EXPECT_EQ(term_.ReadFile(kLauncherAnswer), kEmptyLine) << mode;
  }
}

TEST_F(EnquiryTest, SubCategoryPairForShelfchk) {
  // Mode "4" answers on the sub level's Enter, with no search code box. The line is the main name
  // and the sub name, each padded to 18 characters, so the caller can split it by position.
  const e2e::RunResult r = Run("4", "<Enter><Snap><Down><Enter>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(3, 2, 18), "LADDERS           ") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Text(4, 2, 18), "SCAFFOLD          ");
  EXPECT_EQ(term_.ReadFile(kAnswer), "ACCESS            SCAFFOLD          \r\n");
}

TEST_F(EnquiryTest, SearchCodePlacesTheListAndThePartGoesBack) {
  // Lower case "sta" has to find STARTER: compared as typed it would be above every code and land
  // on TAMPER. "ZZ" really is above them all and lands on the last entry.
  struct Case {
    std::string typed;   // the search code typed ("" for Enter as the first key)
    std::string moves;   // keys in the list before Enter
    std::string first;   // the code on list row 1
    std::string chosen;  // the code handed back
  } cases[] = {
      {"sta", "", "STARTER   ", "STARTER   "},
      {"ZZ", "", "TAMPER    ", "TAMPER    "},
      {"ZZ", "<Up><Up><Up>", "TAMPER    ", "SAW       "},  // above where it was placed
      {"", "<Down><Down>", "SAW       ", "STEEL     "},
      {"STEEL", "<Down><Down><Down>", "STEEL     ", "TAMPER    "},  // Down beeps on the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " " + c.moves);
    // Of the two final Enters the first opens the detail and the second takes the menu's first
    // item, this part.
    const e2e::RunResult r = Run("2", ToRammers(c.typed) + "<Snap>" + c.moves + "<Enter><Enter>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
    const e2e::Screen& s = r.snaps.at(0);
    EXPECT_EQ(s.Text(5, 2, 10), c.first) << s.ToString();
    EXPECT_EQ(term_.ReadFile(kAnswer), c.chosen + "\r\n");
    EXPECT_FALSE(term_.Exists("p7.001"));  // the temporary index is gone
  }
}

TEST_F(EnquiryTest, ListRowsEndOfFileAndTheProductDetail) {
  // The last Esc leaves the list for the sub level, where the program still waits for a key when
  // the script runs out. That is why the status is the script's end and not a normal one, and why
  // the final screen shows the sub level.
  const e2e::RunResult r = Run("2", ToRammers("") + "<Snap><Down><Enter><Snap><Esc><Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusScriptEnded) << r.stderr_text;
  const e2e::Screen& s = r.snaps.at(0);
  // The saved screens hold Unicode, so the program's code page 437 bar, byte 0xB3, is compared as
  // U+2502.
  const std::string bar = "\u2502";
  EXPECT_EQ(s.Text(1, 28, 26), "Stock Index Search Section") << s.ToString();
  EXPECT_EQ(s.Text(2, 2, 36), "COMPACTION        RAMMERS           ");
  EXPECT_EQ(s.Attr(2, 2), e2e::Attribute(11, 5));
  EXPECT_EQ(s.Text(3, 3, 35), "Code       Product Name            ");
  EXPECT_EQ(s.Row(5), bar + "SAW       " + bar + "Concrete Saw            " + bar + "H" + bar +
                          "    18.50" + bar + "D" + bar + "BAY 3             " + bar +
                          "        3" + bar);
  EXPECT_EQ(s.Text(8, 2, 10), "TAMPER    ");
  // The deleted entries never show: the end of the file follows the last live entry.
  EXPECT_EQ(s.Row(9), bar + " " + std::string(32, '*') + " End of File " +
                          std::string(32, '*') + bar);
  // Below the end marker the rows are empty but keep their vertical rules, here the one at column
  // 12.
  EXPECT_EQ(s.Text(10, 12, 1), bar);
  EXPECT_EQ(s.Text(10, 2, 10), std::string(10, ' '));
  EXPECT_EQ(s.Attr(5, 2), e2e::Attribute(0, 3));  // the cursor row
  EXPECT_EQ(s.Attr(6, 2), e2e::Attribute(15, 1));

  const e2e::Screen& d = r.snaps.at(1);
  EXPECT_EQ(d.Text(6, 3, 6), "Code:-") << d.ToString();
  EXPECT_EQ(d.Text(6, 17, 10), "STARTER   ");
  EXPECT_EQ(d.Text(7, 17, 13), "Starter Motor");
  EXPECT_EQ(d.Text(10, 17, 8), "       2");  // reorder level
  EXPECT_EQ(d.Text(12, 17, 10), "COMPACTION");
  EXPECT_EQ(d.Text(6, 56, 4), "HIRE");
  EXPECT_EQ(d.Text(7, 56, 8), "   18.50");
  EXPECT_EQ(d.Text(8, 56, 8), "DAY     ");
  EXPECT_EQ(d.Text(9, 56, 8), "  450.00");
  EXPECT_EQ(d.Text(10, 56, 8), "      12");
  EXPECT_EQ(d.Text(13, 56, 8), "   15.50");
  // Mode "2" gets the menu that hands the part back; the launcher's menu has other words in this
  // place.
  EXPECT_EQ(d.Text(17, 31, 19), "THIS PART          ");
  EXPECT_EQ(d.Text(18, 31, 19), "RETURN TO ENQUIRY  ");
  EXPECT_EQ(d.Text(25, 18, 47), "Take this Part Back to Invoice or Quote Section");
  // Esc in the menu: the list again at the same place; Esc there: the sub level.
  EXPECT_EQ(r.snaps.at(2).Text(6, 2, 10), "STARTER   ");
  EXPECT_EQ(r.snaps.at(2).Attr(6, 2), e2e::Attribute(0, 3));
  EXPECT_EQ(r.screen().Text(3, 2, 18), "RAMMERS           ") << r.screen().ToString();
  EXPECT_FALSE(term_.Exists("p7.001"));
  EXPECT_EQ(term_.ReadFile(kAnswer), kEmptyLine);
}

TEST_F(EnquiryTest, LauncherGetsOneAndTheCode) {
  // "ST" with blanks is above SAW and not above STARTER, so STARTER is on the first row and Enter
  // opens it.
  const e2e::RunResult r = Run("1", ToRammers("ST") + "<Enter><Snap><Enter>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(17, 31, 19), "PART TO DOCKET     ");
  // The launcher's answer goes to its own file with a "1" before the code, and the file for the
  // other callers must keep its empty line.
  EXPECT_EQ(term_.ReadFile(kLauncherAnswer), "1STARTER   \r\n");
  EXPECT_EQ(term_.ReadFile(kAnswer), kEmptyLine);
}

TEST_F(EnquiryTest, OneLiveEntryShowsWhateverTheCode) {
  for (const char* typed : {"", "A", "ZZ"}) {
    // The keys pick ACCESS and then LADDERS, whose file holds one product. The script stops after
    // leaving the list with the program still running, so the status is not checked, and the
    // assertion on the number of snaps guards the access to the first one.
    const e2e::RunResult r = Run("2", std::string("<Enter><Enter>") + typed + "<Enter><Snap><Esc>");
    ASSERT_GE(r.snaps.size(), 1u) << typed;
    EXPECT_EQ(r.snaps[0].Text(5, 2, 10), "LADEXT4   ") << typed << r.snaps[0].ToString();
    // The end marker stands directly under the single entry, its stars starting at column 3.
    EXPECT_TRUE(r.snaps[0].Text(6, 3, 32) == std::string(32, '*'));
  }
}

TEST_F(EnquiryTest, ListKeysBeepAtTheEnds) {
  // Up on entry 1, Down on the last, Page Up at entry 1, Page Down past the end.
  struct Case {
    // Of four Downs three move and the fourth beeps, because the list has four entries. Page Down
    // overshoots so short a list, so it beeps and leaves the last entry on row 1. Down, Page Down
    // and Page Up together may beep only once and must end at SAW.
    std::string keys;
    size_t beeps;
    std::string row1;
  } cases[] = {
      {"<Up>", 1, "SAW       "},
      {"<Down><Down><Down><Down>", 1, "SAW       "},
      {"<PgUp>", 1, "SAW       "},
      {"<PgDn>", 1, "TAMPER    "},
      {"<Down><PgDn><PgUp>", 1, "SAW       "},
      {"x", 1, "SAW       "},
  };
  for (const Case& c : cases) {
    // The three Escs leave the list, the sub level and the main level, so the run ends normally
    // and the beeps are those of the tested keys.
    const e2e::RunResult r = Run("2", ToRammers("") + c.keys + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.keys << r.stderr_text;
    EXPECT_EQ(BeepCount(), c.beeps) << c.keys;
    EXPECT_EQ(r.snaps.at(0).Text(5, 2, 10), c.row1) << c.keys << r.snaps.at(0).ToString();
  }
}

TEST_F(EnquiryTest, EscInTheSearchCodeBoxGoesBackToTheMainLevel) {
  // The second snap follows a single Esc and must already show ACCESS, a main category: leaving
  // the box skips the sub level. The last Esc then ends the program.
  const e2e::RunResult r = Run("2", "<Down><Enter><Enter><Snap><Esc><Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  const e2e::Screen& box = r.snaps.at(0);
  EXPECT_EQ(box.Text(13, 25, 19), "Insert Search Code?") << box.ToString();
  EXPECT_TRUE(box.Contains("\u2524 PRODUCT SEARCH SECTION \u251c"));
  EXPECT_TRUE(box.Contains("Eg. STA   for STARTER MOTOR"));
  EXPECT_EQ(box.Attr(13, 46), e2e::Attribute(0, 3));
  EXPECT_EQ(r.snaps.at(1).Text(3, 2, 18), "ACCESS            ") << r.snaps.at(1).ToString();
}

TEST_F(EnquiryTest, DuplicateAndHighNamesEachOpenTheirOwnFile) {
  // The two GENERAL entries differ only in number and file, so a lookup by name would open the
  // same file for both. The literal "\x8E" "BERG" is split because B and E are hexadecimal digits
  // and would otherwise be read as part of the escape.
  term_.WriteDataFile(records::kCatDat,
                      records::test::Image(std::vector<CategoryRecord>{
                          Cat(1, 1, "ACCESS", 1), Cat(2, 1, "~SPECIALS", 12, 8),
                          Cat(2, 1, "GENERAL", 10, 4), Cat(2, 1, "GENERAL", 11, 5),
                          Cat(2, 1, "\x8E" "BERG", 13, 7)}));
  WriteCategoryFiles(term_, 8, {Part("SPECIAL1", "Special", 1)});
  // GENERAL, GENERAL, ~SPECIALS, then the code page 437 letter.
  struct Case {
    std::string moves;
    std::string code;
  } cases[] = {{"", "LADEXT4   "}, {"<Down>", "SCAFTWR   "}, {"<Down><Down>", "SPECIAL1  "},
               {"<Up>", "SAW       "}};
  for (const Case& c : cases) {
    // After the moves the Enters pick the sub category, accept an empty search code, open the
    // first product and take the menu's first item. With "<Up>" the cursor wraps from the first
    // entry to the last, whose file 7 begins with SAW.
    const e2e::RunResult r = Run("2", "<Enter><Snap>" + c.moves + "<Enter><Enter><Enter><Enter>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.moves << r.stderr_text;
    const e2e::Screen& s = r.snaps.at(0);
    EXPECT_EQ(s.Text(3, 2, 7), "GENERAL") << s.ToString();
    EXPECT_EQ(s.Text(4, 2, 7), "GENERAL");
    EXPECT_EQ(s.Text(5, 2, 9), "~SPECIALS");
    // Byte 0x8E of code page 437 is the letter U+00C4 on the saved screen.
    EXPECT_EQ(s.Text(6, 2, 5), "\u00c4BERG");
    EXPECT_EQ(term_.ReadFile(kAnswer), c.code + "\r\n") << c.moves;
  }
  // A high name is handed back as it stands.
  Run("4", "<Enter><Down><Down><Enter>");
  EXPECT_EQ(term_.ReadFile(kAnswer), PadTo("ACCESS", 18) + PadTo("~SPECIALS", 18) + "\r\n");
}

TEST_F(EnquiryTest, FiftyThreeEntriesStopOnTheUnforeseenErrorScreen) {
  for (int level : {1, 2}) {
    // For level 1 ACCESS comes on top of the 53, which makes 54 main entries. For level 2 it is
    // the only main entry and the parent of the 53, so the main level opens and Enter on it runs
    // into the limit.
    std::vector<CategoryRecord> cats = {Cat(1, 1, "ACCESS", 1)};
    for (int i = 0; i < 53; ++i) {
      cats.push_back(Cat(static_cast<int16_t>(level), 1, "N" + std::to_string(100 + i),
                         static_cast<int16_t>(i + 2), 4));
    }
    term_.WriteDataFile(records::kCatDat, records::test::Image(cats));
    const e2e::RunResult r = Run("2", level == 1 ? "x" : "<Enter>x");
    EXPECT_EQ(r.status, e2e::kStatusUnforeseen) << level << r.stderr_text;
    // The 9 shown is kErrTooManyCategories.
    EXPECT_TRUE(r.screen().Contains("Report This Number when Contacting  Us:-  9"))
        << r.screen().ToString();
    EXPECT_EQ(term_.ReadFile(kAnswer), kEmptyLine);
  }
  // 52 fit: the last one in the last slot.
  std::vector<CategoryRecord> cats;
  for (int i = 0; i < 52; ++i) {
    cats.push_back(Cat(1, 1, "N" + std::to_string(100 + i), static_cast<int16_t>(i + 2)));
  }
  term_.WriteDataFile(records::kCatDat, records::test::Image(cats));
  // Left on the first entry wraps to the last one. That is entry 52, slot 51 counted from 0, on
  // row 15 and column 59, and its name is "N" and 100 + 51.
  const e2e::RunResult r = Run("3", "<Left><Snap><Enter>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(15, 59, 4), "N151") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(0).Attr(15, 59), e2e::Attribute(16, 7));
  EXPECT_EQ(term_.ReadFile(kAnswer), PadTo("N151", 18) + "\r\n");
}

TEST_F(EnquiryTest, MissingFilesAreNeverCreated) {
  // A sub category whose files are missing is an empty list: back to the sub level.
  term_.WriteDataFile(records::kCatDat,
                      records::test::Image(std::vector<CategoryRecord>{
                          Cat(1, 1, "ACCESS", 1), Cat(2, 1, "GONE", 10, 9),
                          Cat(2, 1, "HALF", 11, 6)}));
  term_.WriteDataFile(records::CategoryIndexFile(6), "");  // an index without its data file
  // Listed before the run and compared after it, so a data file that the program created or
  // removed would show.
  const std::vector<std::string> before = term_.ListDataFiles();
  // Each sub category takes two Enters, one to pick it and one for the empty search code. Both
  // snaps must show GONE in the first slot, which means the sub level is back. The two Escs then
  // leave both levels.
  e2e::RunResult r = Run("2", "<Enter><Enter><Enter><Snap><Down><Enter><Enter><Snap><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(3, 2, 4), "GONE") << r.snaps.at(0).ToString();
  EXPECT_EQ(r.snaps.at(1).Text(3, 2, 4), "GONE") << r.snaps.at(1).ToString();
  EXPECT_EQ(term_.ListDataFiles(), before);
  EXPECT_FALSE(term_.Exists("p9.001"));
  EXPECT_FALSE(term_.Exists("p6.001"));

  // No "cat.dat": empty levels; Enter and the arrows do nothing, Esc leaves.
  e2e::Terminal bare;
  // This terminal is given no data files at all, only the hand-off file with its empty line.
  bare.WriteFile(kAnswer, kEmptyLine);
  // Mode "3" is used because there Enter on an entry would answer at once, so the line left empty
  // shows that Enter on an empty level does nothing.
  r = bare.Run("enquiry", e2e::Launch("3"), "<Enter><Down><Right><Snap><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(3, 2, 18), std::string(18, ' '));
  EXPECT_TRUE(bare.ListDataFiles().empty());
  EXPECT_EQ(bare.ReadFile(kAnswer), kEmptyLine);
}

TEST_F(EnquiryTest, StaleLongerTemporaryIndexIsNotSeen) {
  std::vector<CodeIndexRecord> stale;
  // Thirty entries are far more than the six of the current index, and their record number 1 is
  // valid. If the new copy were written over the old file without emptying it, the old tail would
  // count as live entries.
  for (int i = 0; i < 30; ++i) stale.push_back(records::test::Entry("OLD" + std::to_string(i), 1));
  term_.WriteFile("p7.001", records::test::Image(stale));
  // Page Down goes to the end of the list, where a leftover tail would come into view.
  const e2e::RunResult r = Run("2", ToRammers("") + "<PgDn><Snap><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  EXPECT_EQ(r.snaps.at(0).Text(5, 2, 10), "TAMPER    ") << r.snaps.at(0).ToString();
  EXPECT_FALSE(r.snaps.at(0).Contains("OLD"));
  EXPECT_FALSE(term_.Exists("p7.001"));
}

TEST_F(EnquiryTest, DamagedEntriesReadAsBlankProducts) {
  // Against a data file of one product, 0, -4 and 99 all miss. The good entry comes last, so the
  // damaged ones lie before the last live entry and are listed.
  std::vector<CodeIndexRecord> index = {
      records::test::Entry("AAA", 0), records::test::Entry("BBB", -4),
      records::test::Entry("CCC", 99), records::test::Entry("LADEXT4", 1)};
  term_.WriteDataFile(records::CategoryIndexFile(4), records::test::Image(index));
  const e2e::RunResult r = Run("2", "<Enter><Enter><Enter><Snap><Down><Enter><Snap><Esc><Esc><Esc><Esc>");
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.stderr_text;
  const e2e::Screen& s = r.snaps.at(0);
  EXPECT_EQ(s.Text(5, 2, 10), "AAA       ") << s.ToString();
  // Row 6 is BBB: its product name is blank, although the code of a damaged entry still shows, as
  // AAA does on the row above.
  EXPECT_EQ(s.Text(6, 13, 23), std::string(23, ' '));
  EXPECT_EQ(s.Text(8, 13, 19), "Extension Ladder 4m");
  // The detail takes the code from the product and not from the index, so for BBB even the code is
  // blank.
  EXPECT_EQ(r.snaps.at(1).Text(6, 17, 10), std::string(10, ' ')) << r.snaps.at(1).ToString();
}

}  // namespace
