// The product list of one sub category: 19 rows over the temporary index from the
// entry the search code placed it at, and the product detail with the hand-back menu.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/edit_field.h"
#include "frame/list_cursor.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"
#include "records/product.h"
#include "records/record_file.h"
#include "stock/enquiry/menus.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {

namespace {

using platform::Access;
using platform::Deny;
using platform::Key;
using records::CodeIndexRecord;
using records::PadTo;
using records::ProductRecord;

// Shows the products of one sub category and lets the operator hand one back. StockIndexSearch
// opens a ProductList over the temporary index, counts its live entries, places the list and runs
// the key loop. Rows are read as they are drawn: the index entry gives a record number, and the
// category's data file gives the product. Load has to run before Place and Browse, which both rely
// on its count. Enter opens the detail, whose menu leads back to the list or writes the answer and
// ends the program.
constexpr char kBar = '\xB3';
// Screen columns, counted from 1, of the vertical rules. They must agree with the widths in
// RowFields: the code fills columns 2 to 11, so its bar falls on 12, and the name with its blank
// fills 13 to 36, so the next falls on 37.
constexpr int kJunctions[] = {12, 37, 39, 49, 51, 70};

std::string Text(std::string_view field, size_t width) { return PadTo(field, width); }

// Amounts are whole cents: 1850 prints as "   18.50". This picture and the one in Count are both 8
// characters wide, which the row layout depends on.
std::string Money(int64_t cents) { return frame::FormatCents("#####.##", cents); }
std::string Count(int64_t n) { return frame::FormatPicture("########", static_cast<double>(n)); }

// Holds both files open for as long as the list is shown. The context is kept by reference, so it
// must outlive the list.
class ProductList {
 public:
  ProductList(const SearchContext& ctx, int32_t file_no, std::string_view main_name,
              std::string_view sub_name)
      : ctx_(ctx), main_name_(main_name), sub_name_(sub_name) {
    temp_path_ = TemporaryIndexName(ctx.session, file_no);
    index_ = platform::SharedFile::Open(temp_path_, Access::kRead, Deny::kNone);
    // The category copy is read denying nothing: counter terminals keep moving its
    // stock while the list is on the screen.
    records::OpenIfExists(ctx.session.DataFile(records::CategoryDataFile(file_no)),
                          Access::kRead, Deny::kNone, &data_);
  }

  // The temporary index is deleted on every way out of the list.
  ~ProductList() {
    // The index is closed before it is removed, because some systems refuse to delete a file that
    // is still open.
    index_.Close();
    data_.Close();
    platform::RemoveFile(temp_path_);
  }

  // Entries up to the last live one. Only the entries of the rows drawn are read.
  int32_t Load() {
    // The count is taken once and bounds every later access to the entries. Four live entries
    // followed by two deleted ones give 4.
    count_ = records::CountLiveIndexEntries(index_, CodeIndexRecord::kLength);
    return count_;
  }

  // The entry at which `search_code` places the list (PlaceList's rule), read from the
  // index in blocks.
  int32_t Place(std::string_view search_code) {
    if (frame::IsBlank(search_code) || count_ <= 1) return 1;
    // Padding makes the key as long as a stored code, so that a short search such as "STE"
    // compares as "STE" and blanks.
    const std::string key = PadTo(search_code, records::kCodeWidth);
    records::BlockScan scan(index_, CodeIndexRecord::kLength, records::ScanDirection::kForward);
    int32_t n = 0;
    while (const uint8_t* e = scan.Next(&n)) {
      // The last live entry is not compared, since it is the answer when none before it qualifies.
      // With 4 entries "ZZ" passes over 1 to 3, stops here at 4 and returns 4; the deleted entries
      // behind are not considered.
      if (n > count_ - 1) break;
      if (!(std::string_view(reinterpret_cast<const char*>(e), records::kCodeWidth) < key)) return n;
    }
    return count_;
  }

  // Until Esc; an answer ends the program.
  // The operator can move above the entry where the search placed the list.
  void Browse(int32_t first) {
    // Drawing a row reads the position, so it has to be set before the first DrawScreen.
    pos_ = {.top = first, .cursor_row = 1, .count = count_};
    DrawScreen();
    auto& con = frame::Con();
    for (;;) {
      // The highlight is taken off as soon as a key arrives, while the position still names the
      // old row; after a move that row could no longer be found from it.
      ShowCursorRow(frame::kCurrentLineColours);
      const Key key = con.WaitKey();
      ShowCursorRow(frame::kListFrameColours);
      if (key == platform::kKeyEsc) return;
      if (frame::MoveListCursor(key, pos_, [this](int r) { ShowRow(r); })) continue;
      if (key == platform::kKeyEnter) {
        // Detail returns only when nothing was handed back. Its box has covered the list, so the
        // whole screen is drawn again, at the unchanged position.
        Detail(pos_.current());
        DrawScreen();
      } else {
        con.Beep();
      }
    }
  }

 private:
  // The entry shown on list row r (1 to 19).
  int32_t EntryAt(int r) const { return pos_.top + r - 1; }

  // An entry outside 1 to count_ gives a default product without reading either file.
  ProductRecord Product(int32_t entry) {
    ProductRecord p;
    // A damaged entry (record number 0, negative or past the end) reads as a blank
    // product.
    if (entry >= 1 && entry <= count_) records::ReadRecord(data_, Entry(entry).record_no, &p);
    return p;
  }

  CodeIndexRecord Entry(int32_t entry) {
    CodeIndexRecord e;
    records::ReadRecord(index_, entry, &e);
    return e;
  }

  // The code comes from the index and the other fields from the product, so a damaged entry still
  // shows its own code beside blank fields. The row is 78 characters, columns 2 to 79, which
  // leaves both frame edges alone.
  std::string RowFields(int32_t entry) {
    const ProductRecord p = Product(entry);
    std::string row;
    row += Text(Entry(entry).code, 10) + kBar;
    row += Text(p.product_name, 23) + " " + kBar;
    row += std::string(1, p.product_type) + kBar;
    row += " " + Money(p.hire_price) + kBar;
    row += std::string(1, p.price_per) + kBar;
    row += Text(p.location, 18) + kBar;
    row += " " + Count(p.stock_available);
    return row;
  }

  void ShowRow(int r) {
    auto& con = frame::Con();
    // The top entry can be the last one: with 4 entries and the top at 4, row 1 shows entry 4, row
    // 2 the end marker and the others only the rules.
    const int32_t n = EntryAt(r);
    frame::SetColours(frame::kListFrameColours);
    con.Locate(frame::kListTop + r - 1, 1);
    if (n >= 1 && n <= count_) {
      con.Print(std::string(1, kBar) + RowFields(n));
    } else if (n == count_ + 1) {
      // This line is 80 characters long and so writes the right edge itself, while the other kinds
      // of row stop at column 79.
      con.Print(std::string(1, kBar) + " " + std::string(32, '*') + " End of File " +
                std::string(32, '*') + kBar);
    } else {
      std::string blank(79, ' ');
      blank[0] = kBar;
      // The rule columns count from 1 and the string from 0, hence the minus one.
      for (int col : kJunctions) blank[static_cast<size_t>(col - 1)] = kBar;
      con.Print(blank);
    }
  }

  void ShowCursorRow(frame::ColourPair colours) {
    // The end marker and the empty rows are not highlighted.
    const int32_t n = pos_.current();
    if (n < 1 || n > count_) return;
    frame::SetColours(colours);
    frame::Con().Locate(frame::kListTop + pos_.cursor_row - 1, 2);
    frame::Con().Print(RowFields(n));
  }

  void DrawScreen() {
    auto& con = frame::Con();
    frame::TitleBar("Stock Index Search Section", ctx_.session.launch.date_text);
    con.Locate(2, 1);
    con.Print(std::string(38, ' '));
    con.Locate(2, 2);
    con.Print(Text(main_name_, 18) + Text(sub_name_, 18));
    frame::SetColours(frame::kListFrameColours);
    con.Locate(2, 39);
    con.Print(std::string(42, ' '));
    con.Locate(3, 1);
    con.Print(std::string(80, ' '));
    frame::DrawBox(4, 1, 24, 80);
    // The junctions overwrite the top and bottom edges, so the box has to be drawn first.
    for (int col : kJunctions) {
      con.Locate(4, col);
      con.Print("\xC2");
      con.Locate(24, col);
      con.Print("\xC1");
    }
    // The type and period columns are one character wide, too narrow for a heading. Their headings
    // stand a line higher, with corners at columns 38 and 50 leading down to them.
    con.Locate(2, 38);
    con.Print("\xDA\xC4>Type     \xDA\xC4> Period Hire");
    con.Locate(3, 3);
    con.Print("Code       Product Name            \xB3    Price  \xB3  Location             Qty");
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "Move the cursor to pick then press <ENTER> or <ESC> to quit");
    frame::DrawListRows([this](int r) { ShowRow(r); });
  }

  void Detail(int32_t entry) {
    const ProductRecord p = Product(entry);
    auto& con = frame::Con();
    frame::SetColours(frame::kPanelColours);
    frame::DrawBox(5, 2, 15, 79);
    for (int col : {16, 40, 55}) {
      con.Locate(5, col);
      con.Print("\xC2");
      for (int row = 6; row <= 14; ++row) {
        con.Locate(row, col);
        con.Print("\xB3");
      }
      con.Locate(15, col);
      con.Print("\xC1");
    }
    static constexpr const char* kLeftLabels[] = {
        "Code:-",        "Product Name", "Manufact Code", "Supplier Code", "Reorder Level",
        "Reorder Qty",   "Catagory",     "Sub Catagory",  "Location"};
    static constexpr const char* kRightLabels[] = {
        "Hire or Sell", "Hire Price",  "Period Hire", "Replace Price",
        "Quantity",     "Cost Price",  "Trade Price", "Retail Price"};
    for (int i = 0; i < 9; ++i) {
      con.Locate(6 + i, 3);
      con.Print(kLeftLabels[i]);
    }
    for (int i = 0; i < 8; ++i) {
      con.Locate(6 + i, 41);
      con.Print(kRightLabels[i]);
    }
    // Values pair with labels by position, entry i on row 6 + i. A new field needs both arrays,
    // both loop limits and a free row: the nine on the left already fill rows 6 to 14 of the box.
    const std::string left[] = {
        Text(p.product_code, 10),  Text(p.product_name, 23), Text(p.manufacturer_code, 20),
        Text(p.supplier_code, 10), Count(p.reorder_level),   Count(p.reorder_qty),
        Text(p.main_category, 18), Text(p.sub_category, 18), Text(p.location, 18)};
    const std::string right[] = {TypeText(p.product_type), Money(p.hire_price),
                                 PeriodText(p.price_per),  Money(p.replacement_price),
                                 Count(p.stock_available), Money(p.cost_price),
                                 Money(p.trade_price),     Money(p.retail_price)};
    frame::SetColours(frame::kMenuColours);
    for (int i = 0; i < 9; ++i) {
      con.Locate(6 + i, 17);
      con.Print(left[i]);
    }
    for (int i = 0; i < 8; ++i) {
      con.Locate(6 + i, 56);
      con.Print(right[i]);
    }
    const int menu = ctx_.mode == kModeLauncher ? kDocketMenu : kPartMenu;
    int item = 1;
    const std::string choice = frame::PopupMenu(menu, item);
    // Only item 1 hands the part back; Esc or the other item returns to the list.
    if (frame::IsMenuEsc(choice) || item != 1) return;
    const std::string code = Text(p.product_code, records::kCodeWidth);
    // For STARTER the launcher gets "1STARTER   " and the other callers "STARTER   ".
    WriteAnswer(ctx_, ctx_.mode == kModeLauncher ? "1" + code : code);
    // EndAfterAnswer does not return, so the cleanup is done here and not left to the destructor.
    index_.Close();
    data_.Close();
    platform::RemoveFile(temp_path_);
    EndAfterAnswer();
  }

  static std::string TypeText(char type) {
    switch (type) {
      case 'H': return "HIRE";
      case 'S': return "SELL";
      case 'B': return "HIRE or SELL";
      default: return "";
    }
  }

  // Each text is 8 characters, an unknown letter giving blanks, so the coloured field keeps its
  // width.
  static std::string PeriodText(char per) {
    switch (per) {
      case 'D': return "DAY     ";
      case 'W': return "WEEK    ";
      case 'M': return "MONTH   ";
      case 'H': return "HALF DAY";
      default: return std::string(8, ' ');
    }
  }

  const SearchContext& ctx_;
  std::string main_name_, sub_name_;
  std::string temp_path_;
  platform::SharedFile index_;
  platform::SharedFile data_;
  int32_t count_ = 0;
  frame::ListPosition pos_;
};

}  // namespace

// Place applies this same rule to the index file without calling this function, so a change to the
// rule has to be made in both. The loop reads the first count - 1 codes; with a count of 1 it does
// not run and the answer is 1.
int32_t PlaceList(const std::vector<std::string>& codes, int32_t count,
                  std::string_view search_code) {
  if (frame::IsBlank(search_code)) return 1;
  const std::string key = PadTo(search_code, records::kCodeWidth);
  for (int32_t n = 1; n <= count - 1; ++n) {
    if (!(PadTo(codes[static_cast<size_t>(n - 1)], records::kCodeWidth) < key)) return n;
  }
  return count;
}

void StockIndexSearch(const SearchContext& ctx, int32_t file_no, std::string_view search_code,
                      std::string_view main_name, std::string_view sub_name) {
  // The list's destructor also runs on the early return below, so the temporary index is removed
  // even when no list was shown.
  ProductList list(ctx, file_no, main_name, sub_name);
  // A sub category without live entries goes back to the category screen at once.
  if (list.Load() == 0) return;
  list.Browse(list.Place(search_code));
}

}  // namespace enquiry
