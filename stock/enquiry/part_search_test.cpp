// The rules of the category grid and the product list that need no screen: the order
// of a level, the arrow keys with their wraps, and where a search code places the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/coding.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {
namespace {

using records::CategoryRecord;

// Builds category records in memory and calls the level, grid, arrow key and list placing
// functions directly, with no file, session or terminal involved. Cat pads the name to 18 bytes,
// and Names trims it again so that expectations can be written plainly. The grid, arrow and
// placing tests run tables of cases and print the case with each expectation, so a failing row
// names itself.
CategoryRecord Cat(int16_t level, int16_t parent, std::string_view name, int16_t no,
                   int32_t file_no = 0) {
  CategoryRecord c;
  c.level = level;
  c.parent_no = parent;
  c.category_name = records::PadTo(name, 18);
  c.category_no = no;
  c.file_no = file_no;
  return c;
}

std::vector<std::string> Names(const std::vector<CategoryRecord>& recs) {
  std::vector<std::string> out;
  for (const auto& r : recs) out.push_back(std::string(records::TrimRight(r.category_name)));
  return out;
}

TEST(LevelEntries, SortedByNameAndFilteredByLevelAndParent) {
  // The records are out of name order, and HIDDEN is a level 1 record with parent 2: a filter on
  // the level alone would let it into the first result.
  const std::vector<CategoryRecord> all = {
      Cat(1, 1, "PUMPS", 3),      Cat(1, 1, "ACCESS", 1),   Cat(2, 1, "LADDERS", 10, 4),
      Cat(1, 1, "COMPACTION", 2), Cat(1, 2, "HIDDEN", 9),  // a main category under 2
      Cat(2, 3, "SUBMERSIBLE", 11, 5),
  };
  EXPECT_EQ(Names(LevelEntries(all, 1, 1)),
            (std::vector<std::string>{"ACCESS", "COMPACTION", "PUMPS"}));
  EXPECT_EQ(Names(LevelEntries(all, 2, 1)), std::vector<std::string>{"LADDERS"});
  EXPECT_EQ(Names(LevelEntries(all, 2, 3)), std::vector<std::string>{"SUBMERSIBLE"});
  EXPECT_TRUE(LevelEntries(all, 2, 7).empty());
}

TEST(LevelEntries, DuplicateAndHighNamesEachKeepTheirOwnNumbers) {
  // "~", "{" and a code page 437 letter sort above "zzz...", trailing blanks count
  // ("AB" before "AB!" would be wrong if padding were ignored: blank < "!").
  const std::vector<CategoryRecord> all = {
      Cat(1, 1, "~SPECIALS", 1, 0), Cat(1, 1, "TOOLS", 2, 0),      Cat(1, 1, "TOOLS", 3, 0),
      Cat(1, 1, "\x8E" "BERG", 4, 0), Cat(1, 1, "{OLD}", 5, 0),    Cat(1, 1, "AB!", 6, 0),
      Cat(1, 1, "AB", 7, 0),        Cat(1, 1, std::string(18, 'z'), 8, 0),
  };
  // A blank (0x20) sorts below "!" (0x21), so 7 comes before 6. The two TOOLS keep their file
  // order, 2 then 3, and "z", "{", "~" and byte 0x8E follow; a signed comparison would put 0x8E
  // first.
  const std::vector<CategoryRecord> level = LevelEntries(all, 1, 1);
  std::vector<int> numbers;
  for (const auto& r : level) numbers.push_back(r.category_no);
  EXPECT_EQ(numbers, (std::vector<int>{7, 6, 2, 3, 8, 5, 1, 4}));
}

TEST(CategoryGrid, SlotsFillFourColumnsOfThirteen) {
  struct Case {
    // Slot 13 opens the second column, 19 places on from column 2, and slot 51 is the thirteenth
    // row of the fourth.
    int index, row, column;
  } cases[] = {{0, 3, 2}, {12, 15, 2}, {13, 3, 21}, {26, 3, 40}, {39, 3, 59}, {51, 15, 59}};
  for (const Case& c : cases) {
    EXPECT_EQ(SlotRow(c.index), c.row) << c.index;
    EXPECT_EQ(SlotColumn(c.index), c.column) << c.index;
  }
}

TEST(CategoryGrid, ArrowKeysWrapAsTheCounterExpects) {
  struct Case {
    int (*move)(int, int);
    const char* name;
    // Left and Right step by 13, so 5 goes to 18. A step that would overshoot stops at the end (10
    // goes to 20), and only from the end itself does it wrap. An empty level still answers 1.
    int from, count, to;
  } cases[] = {
      {CursorRight, "right", 5, 20, 18}, {CursorRight, "right", 10, 20, 20},
      {CursorRight, "right", 20, 20, 1}, {CursorLeft, "left", 5, 20, 1},
      {CursorLeft, "left", 1, 20, 20},   {CursorLeft, "left", 18, 20, 5},
      {CursorUp, "up", 1, 20, 20},       {CursorUp, "up", 7, 20, 6},
      {CursorDown, "down", 20, 20, 1},   {CursorDown, "down", 7, 20, 8},
      {CursorRight, "right", 1, 1, 1},   {CursorLeft, "left", 1, 1, 1},
      {CursorRight, "right", 1, 0, 1},   {CursorDown, "down", 1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.move(c.from, c.count), c.to) << c.name << " from " << c.from << " of " << c.count;
  }
}

TEST(PlaceList, FirstCodeNotBelowTheSearchCodeElseTheLast) {
  const std::vector<std::string> codes = {"SAW       ", "STARTER   ", "STEEL     ", "TAMPER    "};
  // "STE" padded with blanks is above STARTER but not above STEEL, hence entry 3.
  struct Case {
    const char* search;
    int32_t count, first;
  } cases[] = {
      {"STA", 4, 2},    {"ZZ", 4, 4},  {"", 4, 1},        {"          ", 4, 1},
      {"A", 4, 1},      {"STEEL", 4, 3}, {"TAMPER", 4, 4}, {"STE", 4, 3},
      {"ZZ", 1, 1},     {"STA", 1, 1},  // one live entry: it whatever the code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceList(codes, c.count, c.search), c.first) << "'" << c.search << "'";
  }
}

}  // namespace
}  // namespace enquiry
