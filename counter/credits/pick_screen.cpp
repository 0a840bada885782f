// The return pick screen: the work file's lines in the list window; the operator marks
// each line that comes back (always its whole quantity still out). An already invoiced
// line says it will be credited, and an invoiced hire line shows the hire charges the
// credit invoice will give back.
#include <algorithm>
#include <string>
#include <vector>

#include "counter/credits/credits.h"
#include "counter/credits/hire_charges.h"
#include "counter/credits/menus.h"
#include "frame/list_cursor.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/coding.h"

namespace credits {

namespace {

using platform::Key;

constexpr char kBar = '\xB3';
constexpr std::string_view kTitle = "Credit Parts to Stock Index Screen";
constexpr std::string_view kPickHelp = "Move the cursor to pick then press <ENTER> or <ESC> to quit";
constexpr std::string_view kConfirmHelp = "Press the <Y> key to accept or the <N> key to Abort Record";

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

void ShowHelp(std::string_view text) {
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, text);
}

// Docket numbers are stored right-justified, so this brings the digits to the left of their
// column. A blank number gives an empty string, which the caller pads again.
std::string Leading(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// The 78 characters of a line from column 2.
std::string RowFields(const records::DocketLineRecord& line) {
  // The parts, with the gaps after them, add up to 9 + 11 + 17 + 11 + 10 + 2 + 10 + 8 = 78. A
  // wider field needs the room taken from another, or the row runs into the frame at column 80.
  std::string row = "D" + records::PadTo(Leading(line.doc_no), 7) + " ";
  row += records::PadTo(line.product_code, 10) + " ";
  row += records::PadTo(line.product_name, 23).substr(0, 16) + " ";
  row += records::PadTo(line.job_no, 10) + " ";
  row += frame::FormatCents("#####.##", line.unit_price_cents) + "  ";
  row += std::string(1, line.price_per) + " ";
  row += frame::FormatPicture("########", line.qty_out) + "  ";
  row += frame::FormatPicture("########", line.qty_returned);
  return row;
}

// Each text is 8 characters wide, like the blanks given for an unknown period.
std::string PeriodText(char price_per) {
  switch (price_per) {
    case 'D':
      return "DAY     ";
    case 'W':
      return "WEEK    ";
    case 'M':
      return "MONTH   ";
    case 'H':
      return "HALF DAY";
    default:
      return std::string(8, ' ');
  }
}

// Shows the work file and marks lines in it. lines_ is a copy of the file in the same order, so a
// pick has to change both. List positions count from 1, while indexes into lines_ count from 0.
class PickScreen {
 public:
  explicit PickScreen(frame::Session& session)
      : session_(session), work_path_(session.WorkFile(kWorkFilePrefix)) {}

  // False when there is nothing to show.
  bool Load() {
    lines_ = ReadWorkFile(work_path_);
    // Starts with the last ten lines in the window: 25 lines give a top of 16, and 4 lines give 1.
    // The size is made signed before the 9 comes off, since an unsigned size would wrap round on a
    // short list.
    pos_ = {std::max<int32_t>(1, static_cast<int32_t>(lines_.size()) - 9), 1,
            static_cast<int32_t>(lines_.size())};
    return !lines_.empty();
  }
  void DrawFrame();
  void DrawRow(int r);
  void DrawRows() { frame::DrawListRows([this](int r) { DrawRow(r); }); }
  void Run();

 private:
  void DrawCursorRow();
  // Pick mode until Esc.
  void PickMode();
  void PickLine(size_t n);

  frame::Session& session_;
  std::string work_path_;
  std::vector<records::DocketLineRecord> lines_;
  frame::ListPosition pos_;
};

void PickScreen::DrawFrame() {
  frame::TitleBar(kTitle, session_.launch.date_text);
  frame::SetColours(frame::kHeadingColours);
  for (int row = 2; row <= 3; ++row) PrintAt(row, 1, std::string(80, ' '));
  frame::DrawBox(4, 1, 24, 80);
  PrintAt(2, 2, "Docket   Product                                    Unit  \xDA\xC4> Period");
  PrintAt(3, 2, "  No      Code      Product Name    Jobnumber      Price  \xB3   Qty Out   Qty In");
}

void PickScreen::DrawRow(int r) {
  const int32_t n = pos_.top + r - 1;
  frame::SetColours(frame::kListFrameColours);
  const int row = frame::kListTop + r - 1;
  if (n >= 1 && n <= pos_.count) {
    PrintAt(row, 1, std::string(1, kBar) + RowFields(lines_[static_cast<size_t>(n - 1)]));
  } else if (n == pos_.count + 1) {
    // This row brings its own right bar and fills all 80 columns; the other rows stop at 79 and
    // leave the frame's edge as drawn.
    PrintAt(row, 1,
            std::string(1, kBar) + " " + std::string(32, '*') + " End of File " +
                std::string(32, '*') + kBar);
  } else {
    PrintAt(row, 1, std::string(1, kBar) + std::string(78, ' '));
  }
}

void PickScreen::DrawCursorRow() {
  const int32_t n = pos_.current();
  // The row after the last line holds no record, so no bar is drawn on it.
  if (n < 1 || n > pos_.count) return;
  frame::SetColours(frame::kCurrentLineColours);
  // Starts at column 2 so that the frame's bar keeps its own colours.
  PrintAt(frame::kListTop + pos_.cursor_row - 1, 2, RowFields(lines_[static_cast<size_t>(n - 1)]));
}

void PickScreen::Run() {
  for (;;) {
    // Reads the file afresh on each round, which also puts the window back on the last lines. An
    // empty work file ends the screen.
    if (!Load()) return;
    DrawFrame();
    DrawRows();
    if (pos_.count > 10) {
      frame::SetColours(frame::kMessageColours);
      frame::CentreText(17, " More Records Above Top Line");
    }
    int item = 1;
    const std::string choice = frame::PopupMenu(kPickMenu, item);
    // The text must match the menu's label exactly; any other choice leaves the screen.
    if (choice != " Credit Item Back  ") return;
    ShowHelp(kPickHelp);
    DrawRows();
    PickMode();
  }
}

void PickScreen::PickMode() {
  auto& con = frame::Con();
  for (;;) {
    DrawCursorRow();
    const Key key = con.WaitKey();
    // The list redraws the rows it needs through DrawRow, and the bar is put back at the top of
    // the loop.
    if (frame::MoveListCursor(key, pos_, [this](int r) { DrawRow(r); })) continue;
    if (key == platform::kKeyEsc) return;
    if (key == platform::kKeyEnter) {
      if (pos_.current() >= 1 && pos_.current() <= pos_.count) {
        PickLine(static_cast<size_t>(pos_.current() - 1));
      }
      // The panels of PickLine cover parts of the list, so frame and rows are drawn again whether
      // the line was accepted or not.
      DrawFrame();
      DrawRows();
      ShowHelp(kPickHelp);
      continue;
    }
    DrawRows();
  }
}

void PickScreen::PickLine(size_t n) {
  auto& con = frame::Con();
  // Changes go into a copy, so an "N" leaves the line as it was, including a mark from an earlier
  // pick.
  records::DocketLineRecord line = lines_[n];
  // For a docket's lines the work file's qty_out is already what is still out: of 8 sent and 3
  // returned it holds 5, and all 5 are marked here.
  line.qty_returned = line.qty_out;

  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(15, 20, 22, 60);
  const char* labels[] = {"Code         ", "Product Name ", "Unit Price",
                          "Hire Unit",     "Quantity",      "Returned"};
  for (int i = 0; i < 6; ++i) PrintAt(16 + i, 21, labels[i]);
  frame::SetColours({15, 1});
  PrintAt(16, 35, line.product_code);
  PrintAt(17, 35, line.product_name);
  PrintAt(18, 35, frame::FormatCents("#####.##", line.unit_price_cents));
  PrintAt(19, 35, PeriodText(line.price_per));
  PrintAt(20, 35, frame::FormatPicture("########", line.qty_out));
  PrintAt(21, 35, frame::FormatPicture("########", line.qty_returned));

  frame::SetColours(frame::kMessageColours);
  if (line.closed_flag == 'Y') {
    frame::DrawBox(15, 61, 21, 78);
    PrintAt(16, 62, "Docket item");
    PrintAt(17, 62, "Already Invoiced");
    PrintAt(19, 62, "Will credit item");
    PrintAt(20, 62, "& price back");
    if (line.line_type == 'H') {
      // Lines picked earlier carry their amounts in lines_, so one pool is not given back twice.
      // If another line took all 9000 invoiced, this one comes to 0.
      const HireCharges charges = ComputeHireCharges(session_.data_dir, lines_, n);
      // Stores the amount before discount, because the sums for the other lines of the pool are
      // made before discount too.
      line.return_done_date = static_cast<int32_t>(charges.to_credit());
      frame::SetColours(frame::kMessageColours);
      frame::DrawBox(14, 2, 21, 19);
      PrintAt(15, 3, "Item was Hired");
      PrintAt(16, 3, "Hire Charges");
      const char* figure_labels[] = {"Inv ", "Ret ", "Dis ", "Tot "};
      const int64_t figures[] = {charges.invoiced, charges.credited, charges.discount,
                                 charges.net()};
      for (int i = 0; i < 4; ++i) {
        PrintAt(17 + i, 3, figure_labels[i]);
        PrintAt(17 + i, 7, frame::FormatCents("#########.##", figures[i]));
      }
    }
  }

  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(22, 15, 24, 66);
  frame::CentreText(23, "Credit Line [Y] YES  [N] NO ");
  ShowHelp(kConfirmHelp);
  for (;;) {
    const Key key = con.WaitKey();
    if (key.ch == 'Y' || key.ch == 'y') {
      // The copy in memory feeds the hire charges of the next pick, and the file feeds the next
      // Load and the acceptance. File records count from 1, so index 0 is record 1.
      lines_[n] = line;
      WriteWorkLine(work_path_, static_cast<int32_t>(n + 1), line);
      return;
    }
    if (key.ch == 'N' || key.ch == 'n') return;
    con.Beep();
  }
}

}  // namespace

// With draw_only the list is drawn once and no key is read, which gives ProcessReturn a background
// for its acceptance panels.
void ReturnPickScreen(bool draw_only, frame::Session& session) {
  PickScreen screen(session);
  if (draw_only) {
    if (!screen.Load()) return;
    screen.DrawFrame();
    screen.DrawRows();
    return;
  }
  screen.Run();
}

}  // namespace credits
