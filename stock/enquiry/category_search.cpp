// The two-level category screen: main categories, then the sub categories of one, and
// the search code that opens the product list of a sub category.
#include <algorithm>
#include <string>

#include "frame/edit_field.h"
#include "frame/screen_kit.h"
#include "platform/run_error.h"
#include "records/coding.h"
#include "records/record_file.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {

namespace {

using platform::Key;
using records::CategoryRecord;

constexpr int16_t kMainLevel = 1;
constexpr int16_t kSubLevel = 2;
// Main entries are selected with this parent number, sub entries with the category_no of their
// main entry.
constexpr int16_t kMainParent = 1;

constexpr char kHelpFill[] = "You have to fill in this choice or press <ESC> to exit";

// Runs again for each level shown, because AskSearchCode draws its own text over the same lower
// box.
void DrawFrame(const frame::Session& session) {
  frame::TitleBar("Main & Sub Catagory Search Screen", session.launch.date_text);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(17, 1, 24, 80);
  frame::SetColours(frame::kInputColours);
  frame::DrawBox(19, 20, 23, 59);
  frame::CentreText(19, "\xB4 MAIN & SUB CATAGORY \xC3");
  frame::CentreText(20, "Use the Arrows to pick the choices");
  frame::CentreText(21, "ENTER to move to next level");
  frame::CentreText(22, "ESC to Quit");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, kHelpFill);
}

// Draws all entries in the plain menu colours; the highlight comes later from PickEntry. The
// caller must have limited the list to kMaxSlots.
void DrawGrid(const std::vector<CategoryRecord>& entries) {
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(2, 1, 16, 80);
  frame::SetColours(frame::kInputColours);
  frame::CentreText(2, "\xB4 MAIN & SUB CATAGORY SEARCH \xC3");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                      "Move cursor to select the item & press ENTER");
  frame::SetColours(frame::kMenuColours);
  for (size_t i = 0; i < entries.size(); ++i) {
    frame::Con().Locate(SlotRow(static_cast<int>(i)), SlotColumn(static_cast<int>(i)));
    frame::Con().Print(entries[i].category_name);
  }
}

// current counts from 1 while slots and the vector count from 0, hence the subtractions. The range
// test lets PickEntry call this on an empty level, where current is still 1 and nothing is drawn.
void ShowEntry(const std::vector<CategoryRecord>& entries, int current, frame::ColourPair colours) {
  if (current < 1 || current > static_cast<int>(entries.size())) return;
  frame::SetColours(colours);
  frame::Con().Locate(SlotRow(current - 1), SlotColumn(current - 1));
  frame::Con().Print(entries[static_cast<size_t>(current - 1)].category_name);
}

// The entries of one level, drawn on a fresh frame. More than the grid holds stops the
// program before anything is placed.
std::vector<CategoryRecord> ShowLevel(const SearchContext& ctx, int16_t level, int16_t parent) {
  DrawFrame(ctx.session);
  // The read picks the matching records in file order, and LevelEntries then puts them in name
  // order for the grid.
  std::vector<CategoryRecord> entries =
      LevelEntries(ReadCategories(ctx.session.data_dir, level, parent), level, parent);
  // ReadCategories stops at one record past kMaxSlots, and that extra one is what trips this test.
  if (entries.size() > static_cast<size_t>(kMaxSlots)) {
    platform::RaiseRunError(kErrTooManyCategories);
    entries.resize(kMaxSlots);  // only when the handler goes on
  }
  DrawGrid(entries);
  return entries;
}

enum class Choice { kEsc, kEnter };

// The keys on a level until Enter on an entry or Esc; *current is the entry chosen.
Choice PickEntry(const std::vector<CategoryRecord>& entries, int* current) {
  auto& con = frame::Con();
  const int count = static_cast<int>(entries.size());
  for (;;) {
    // Highlighted before the wait and put back to plain right after it, while *current still names
    // the old slot. Moving the cursor first would leave the old entry highlighted.
    ShowEntry(entries, *current, frame::kMenuCurrentColours);
    const Key key = con.WaitKey();
    ShowEntry(entries, *current, frame::kMenuColours);
    if (key == platform::kKeyEsc) return Choice::kEsc;
    if (key == platform::kKeyEnter) {
      // Enter on an empty level is ignored, so kEnter guarantees that *current is a valid entry
      // and callers may index with current - 1.
      if (count > 0) return Choice::kEnter;
    } else if (key == platform::kKeyUp) {
      *current = CursorUp(*current, count);
    } else if (key == platform::kKeyDown) {
      *current = CursorDown(*current, count);
    } else if (key == platform::kKeyRight) {
      *current = CursorRight(*current, count);
    } else if (key == platform::kKeyLeft) {
      *current = CursorLeft(*current, count);
    } else {
      con.Beep();
    }
  }
}

// The search-code box. False when the operator pressed Esc as the first key.
bool AskSearchCode(std::string* code) {
  auto& con = frame::Con();
  frame::SetColours(frame::kMenuColours);
  frame::DrawBox(12, 24, 14, 56);
  con.Locate(13, 25);
  con.Print("Insert Search Code?");
  frame::SetColours(frame::kInputColours);
  frame::DrawBox(19, 20, 23, 59);
  frame::CentreText(19, "\xB4 PRODUCT SEARCH SECTION \xC3");
  frame::CentreText(20, "Pick the code or first part to search");
  frame::CentreText(21, "Eg. STA   for STARTER MOTOR");
  frame::CentreText(22, "ESC to Return to Choices");
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, kHelpFill);
  frame::SetColours(frame::kInputColours);
  con.Locate(13, 46);
  con.Print(std::string(10, ' '));
  // The first key is taken apart from the edit so that Esc can mean going back. A key that starts
  // typing is handed on to EditField and is not lost.
  const Key key = frame::WaitFirstKey(13, 46);
  if (key == platform::kKeyEsc) return false;
  // Any other first key, such as Enter, leaves the code empty and still returns true, so the
  // search goes ahead with an empty code.
  code->clear();
  if (frame::StartsTyping(key)) {
    frame::SetColours(frame::kInputColours);
    *code = frame::UpperCase(frame::EditField(13, 46, "", key, 10));
  }
  return true;
}

}  // namespace

// Keeps the entries whose decoded level and parent both match, sorted by name. The sort is stable,
// so equal names stay in the order they were read.
std::vector<CategoryRecord> LevelEntries(const std::vector<CategoryRecord>& all, int16_t level,
                                         int16_t parent_no) {
  std::vector<CategoryRecord> out;
  for (const CategoryRecord& rec : all) {
    if (rec.level == level && rec.parent_no == parent_no) out.push_back(rec);
  }
  // std::string compares char by char as unsigned bytes.
  std::stable_sort(out.begin(), out.end(), [](const CategoryRecord& a, const CategoryRecord& b) {
    return a.category_name < b.category_name;
  });
  return out;
}

std::vector<CategoryRecord> ReadCategories(const std::string& data_dir, int16_t level,
                                           int16_t parent_no) {
  std::vector<CategoryRecord> out;
  auto file = records::RecordFile<CategoryRecord>::OpenIfExists(
      data_dir + records::kCatDat, platform::Access::kRead, platform::Deny::kNone);
  // The raw 2-byte fields, as the level's entries are chosen.
  uint8_t fields[4];
  // The level fills bytes 0 and 1 and the parent bytes 2 and 3, to be compared with the first four
  // bytes of each record.
  records::PutInt16(fields, level);
  records::PutInt16(fields + 2, parent_no);
  records::RecordScan<CategoryRecord> scan(file, records::ScanDirection::kForward);
  // The length is given explicitly because these bytes may hold zeros, which would end a C string
  // early.
  scan.Where(0, std::string_view(reinterpret_cast<const char*>(fields), sizeof fields));
  // The size is tested before each read, so at most kMaxSlots + 1 records are collected, enough
  // for ShowLevel to detect an overfull level.
  CategoryRecord rec;
  while (out.size() <= static_cast<size_t>(kMaxSlots) && scan.Next(&rec)) out.push_back(rec);
  return out;
}

// Slots run down a column before moving right: index 0 is at row 3, column 2, and index
// kSlotsPerColumn is at row 3, column 21.
int SlotRow(int index) { return 3 + index % kSlotsPerColumn; }
int SlotColumn(int index) { return 2 + 19 * (index / kSlotsPerColumn); }

// Wraps from the first entry to the last: with 5 entries, 3 goes to 2 and 1 goes to 5. An empty
// list leaves the cursor alone.
int CursorUp(int current, int count) {
  if (count == 0) return current;
  return current <= 1 ? count : current - 1;
}

int CursorDown(int current, int count) {
  if (count == 0) return current;
  return current >= count ? 1 : current + 1;
}

// Moves one column on, stopping at the last entry when the next column is shorter; only from the
// last entry does it wrap. With kSlotsPerColumn + 2 entries, 3 goes to the last and then to 1.
int CursorRight(int current, int count) {
  if (count == 0) return current;
  if (current >= count) return 1;
  return std::min(current + kSlotsPerColumn, count);
}

// Mirror of CursorRight: with kSlotsPerColumn + 2 entries, the last goes to 2, then to 1, then
// back to the last.
int CursorLeft(int current, int count) {
  if (count == 0) return current;
  if (current <= 1) return count;
  return std::max(current - kSlotsPerColumn, 1);
}

// Two nested loops, one per level. Esc on the sub level or in the code box returns to the main
// level, and Esc there returns to the caller with no answer written. In the two category modes a
// choice writes the answer and ends the program.
void CategorySearch(const SearchContext& ctx) {
  for (;;) {  // the main level
    std::vector<CategoryRecord> mains = ShowLevel(ctx, kMainLevel, kMainParent);
    int main_current = 1;
    if (PickEntry(mains, &main_current) == Choice::kEsc) return;
    const CategoryRecord main = mains[static_cast<size_t>(main_current - 1)];
    if (ctx.mode == kModeMainCategory) {
      WriteAnswer(ctx, main.category_name);
      // Throws, so a main category request never reaches the sub level.
      EndAfterAnswer();
    }
    bool back_to_main = false;
    while (!back_to_main) {  // the sub level of `main`
      // Read afresh on each pass, so after a product search the sub level is redrawn with the
      // cursor on its first entry.
      std::vector<CategoryRecord> subs = ShowLevel(ctx, kSubLevel, main.category_no);
      int sub_current = 1;
      if (PickEntry(subs, &sub_current) == Choice::kEsc) break;
      const CategoryRecord sub = subs[static_cast<size_t>(sub_current - 1)];
      if (ctx.mode == kModeSubCategory) {
        // The two names are joined with no separator added.
        WriteAnswer(ctx, main.category_name + sub.category_name);
        EndAfterAnswer();
      }
      std::string code;
      if (!AskSearchCode(&code)) {
        back_to_main = true;  // Esc in the search-code box
        continue;
      }
      // The copy must be built first, as the product list browses it. When it cannot be built, the
      // list is skipped and the sub level shows again.
      if (BuildCategoryIndex(ctx.session, sub.file_no)) {
        StockIndexSearch(ctx, sub.file_no, code, main.category_name, sub.category_name);
      }
    }
  }
}

}  // namespace enquiry
