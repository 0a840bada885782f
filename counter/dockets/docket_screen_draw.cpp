// Drawing of the docket entry screen: title bar, headings, the list of docket lines
// in the list window, and the product panel.
#include <string>

#include "counter/dockets/docket_screen.h"
#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "records/coding.h"

namespace dockets {

namespace {

constexpr char kBar = '\xB3';  // the frame's vertical line

// The product panel's values stand from column 35 to column 59, inside its right frame.
constexpr size_t kPanelValueWidth = 25;

// Prints in the colours already current, so the caller sets them first. The padding overwrites
// what a longer earlier value left in the row.
void PrintPanelValue(int row, std::string_view text) {
  frame::Con().Locate(row, 35);
  frame::Con().Print(records::PadTo(text, kPanelValueWidth));
}

// Fills the row exactly: 1 + 1 + 32 + 13 + 32 + 1 = 80 characters, so it draws both sides of the
// frame itself.
std::string EndLine() {
  return std::string(1, kBar) + " " + std::string(32, '*') + " End of File " +
         std::string(32, '*') + kBar;
}

}  // namespace

void DrawDocketScreen(const frame::Session& session) {
  auto& con = frame::Con();
  frame::TitleBar(kDocketScreenTitle, session.launch.date_text);
  frame::SetColours(frame::kHeadingColours);
  for (int row = 2; row <= 3; ++row) {
    con.Locate(row, 1);
    con.Print(std::string(80, ' '));
  }
  con.Locate(2, 35);
  con.Print("Sale  Replace   Unit");
  con.Locate(3, 2);
  con.Print("Code       Product Name          Type   Price    Price Per    Qty    Unit Cost");
  frame::SetColours(frame::kListFrameColours);
  frame::DrawBox(4, 1, 24, 80);
}

// The fields and their single spaces add up to 78, and the heading texts are placed over these
// columns, so a changed width must be changed there too. A price of 1250 and a quantity of 3 end
// the row with 37.50.
std::string ListRowFields(const records::DocketWorkLine& line) {
  const records::ProductRecord& p = line.product;
  const char type = line.line_type();
  const int64_t replace = type == 'S' ? 0 : p.replacement_price;
  const int64_t total = int64_t{line.unit_price_cents()} * line.quantity();
  std::string row;
  row += records::PadTo(p.product_code, 10) + " ";
  row += records::PadTo(p.product_name, 23) + " ";
  row += std::string(1, type) + " ";
  row += frame::FormatCents("#####.##", replace) + " ";
  row += frame::FormatCents("#####.##", line.unit_price_cents()) + " ";
  row += std::string(1, p.price_per) + " ";
  row += frame::FormatPicture("########", line.quantity()) + " ";
  row += frame::FormatCents("#########.##", total);
  return row;
}

void ShowListRow(EntryScreen& screen, int r) {
  auto& con = frame::Con();
  // With top 1 and three lines, rows 1 to 3 show lines, row 4 the end line and the others are
  // blank. An empty docket has its end line on row 1.
  const int32_t n = screen.top + r - 1;
  frame::SetColours(frame::kListFrameColours);
  con.Locate(frame::kListTop + r - 1, 1);
  if (n >= 1 && n <= screen.line_count) {
    // The bar and 78 characters stop at column 79, leaving the frame's right side in column 80 as
    // DrawBox made it.
    con.Print(std::string(1, kBar) + ListRowFields(ReadWorkLine(screen.work, n)));
  } else if (n == screen.line_count + 1) {
    con.Print(EndLine());
  } else {
    con.Print(std::string(1, kBar) + std::string(78, ' '));
  }
}

void ShowListRows(EntryScreen& screen) {
  for (int r = 1; r <= frame::kListLines; ++r) ShowListRow(screen, r);
}

void ShowCurrentRow(EntryScreen& screen) {
  const int32_t n = screen.top + screen.cursor_row - 1;
  // Nothing is highlighted on an empty docket or when the cursor stands past the last line.
  if (n < 1 || n > screen.line_count) return;
  auto& con = frame::Con();
  frame::SetColours(frame::kCurrentLineColours);
  con.Locate(frame::kListTop + screen.cursor_row - 1, 2);
  con.Print(ListRowFields(ReadWorkLine(screen.work, n)));
}

void RedrawScreenAndList(EntryScreen& screen) {
  // Counted before the rows are drawn, since ShowListRow uses the count to place the end line. The
  // top line is left as it is; the caller moves it beforehand if needed.
  screen.line_count = CountWorkLines(screen.work);
  DrawDocketScreen(screen.session);
  ShowListRows(screen);
}

void ShowHelp(std::string_view text) {
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, text);
}

// Box and labels only: the labels fill rows 17 to 21 from column 21, and the values go in
// separately from column 35.
void DrawProductPanel() {
  auto& con = frame::Con();
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(16, 20, 22, 60);
  const char* labels[] = {"Code         ", "Product Name ", "Unit Price", "Hire Unit", "Quantity"};
  for (int i = 0; i < 5; ++i) {
    con.Locate(17 + i, 21);
    con.Print(labels[i]);
  }
}

void ShowPanelValues(const records::DocketWorkLine& line) {
  frame::SetColours(frame::kPanelColours);
  PrintPanelValue(17, line.product.product_code);
  PrintPanelValue(18, line.product.product_name);
  PrintPanelValue(19, frame::FormatCents("#####.##", line.unit_price_cents()));
  switch (line.product.price_per) {
    case 'D':
      PrintPanelValue(20, "DAY     ");
      break;
    case 'H':
      PrintPanelValue(20, "HALF DAY");
      break;
    // Any other code prints blanks, which also clears a DAY or HALF DAY shown for an earlier line.
    default:
      PrintPanelValue(20, "");
      break;
  }
  PrintPanelValue(21, frame::FormatPicture("########", line.quantity()));
}

void ShowPanelField(int row, std::string_view text, size_t width) {
  std::string shown(text);
  if (shown.size() < width) shown.resize(width, ' ');
  frame::SetColours(frame::kPanelColours);
  // The whole row is cleared before the field is printed over it; the other order would wipe the
  // field. For "12.50" and a width of 8, eight columns end in the input colours and the remaining
  // 17 in the panel's. The input colours stay current on return.
  PrintPanelValue(row, "");
  frame::SetColours(frame::kInputColours);
  frame::Con().Locate(row, 35);
  frame::Con().Print(shown);
}

}  // namespace dockets
