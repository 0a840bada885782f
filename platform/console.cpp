/*
 * Keeps the grid of character cells that all drawing changes, and chooses the one console the
 * program runs on. Drawing writes cells at the cursor or within a window, and the dump methods
 * read the same cells back as bytes, UTF-8 or hex. TheConsole makes a back end on first use and
 * keeps it in a slot, which a test can fill beforehand.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/console_headless.h"
#include "platform/console_terminal.h"
#include "platform/cp437.h"

namespace platform {
namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

std::unique_ptr<Console>& ConsoleSlot() {
  static std::unique_ptr<Console> console;
  return console;
}

}  // namespace

Console::Console() { Clear(); }
Console::~Console() = default;

void Console::SetColour(int fg, int bg) { attr_ = MakeAttribute(fg, bg); }
void Console::SetAttribute(uint8_t attr) { attr_ = attr; }

void Console::Locate(int row, int col) {
  row_ = Clamp(row, 1, kRows);
  col_ = Clamp(col, 1, kCols);
}

void Console::ShowCursor(bool shown) { cursor_shown_ = shown; }

void Console::Print(std::string_view bytes) {
  for (char c : bytes) {
    // Printing "abc" at column 79 stores two bytes and leaves col_ at 81, so later prints store
    // nothing until Locate or Clear moves the cursor.
    if (col_ > kCols) break;  // clipped: the screen never scrolls
    cells_[row_ - 1][col_ - 1] = Cell{static_cast<uint8_t>(c), attr_};
    ++col_;
  }
}

void Console::Clear() {
  for (auto& line : cells_) line.fill(Cell{' ', attr_});
  row_ = 1;
  col_ = 1;
}

void Console::ScrollWindow(int top, int left, int bottom, int right, bool up, uint8_t fill_attr) {
  top = Clamp(top, 1, kRows);
  bottom = Clamp(bottom, 1, kRows);
  left = Clamp(left, 1, kCols);
  right = Clamp(right, 1, kCols);
  if (top > bottom || left > right) return;
  auto copy_row = [&](int to, int from) {
    for (int c = left; c <= right; ++c) cells_[to - 1][c - 1] = cells_[from - 1][c - 1];
  };
  if (up) {
    // Runs towards the freed row, so each row is read before it is overwritten; the other order
    // would repeat one row through the window.
    for (int r = top; r < bottom; ++r) copy_row(r, r + 1);
  } else {
    for (int r = bottom; r > top; --r) copy_row(r, r - 1);
  }
  // A window one row high copies nothing and is just blanked.
  int freed = up ? bottom : top;
  for (int c = left; c <= right; ++c) cells_[freed - 1][c - 1] = Cell{' ', fill_attr};
}

const Cell& Console::At(int row, int col) const {
  return cells_[Clamp(row, 1, kRows) - 1][Clamp(col, 1, kCols) - 1];
}

std::string Console::RowBytes(int row) const {
  std::string out;
  for (const Cell& cell : cells_[Clamp(row, 1, kRows) - 1]) out += static_cast<char>(cell.ch);
  return out;
}

std::string Console::ScreenText() const {
  std::string out;
  for (const auto& line : cells_) {
    for (const Cell& cell : line) out += Cp437ToUtf8(cell.ch);
    out += '\n';
  }
  return out;
}

std::string Console::ScreenAttributes() const {
  std::string out;
  char hex[3];
  for (const auto& line : cells_) {
    for (const Cell& cell : line) {
      std::snprintf(hex, sizeof hex, "%02X", cell.attr);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

Console& TheConsole() {
  auto& slot = ConsoleSlot();
  if (!slot) {
    const char* keys = std::getenv("TOKA_KEYS");
    // An empty script counts as none. The environment is read only while the slot is empty.
    if (keys != nullptr && *keys != '\0') {
      const char* screen = std::getenv("TOKA_SCREEN");
      slot = MakeHeadlessConsole(keys, screen != nullptr ? screen : "");
    } else {
      slot = MakeTerminalConsole();
    }
  }
  return *slot;
}

// The previous console is destroyed here, so references TheConsole returned earlier dangle.
void SetConsoleForTest(std::unique_ptr<Console> console) { ConsoleSlot() = std::move(console); }

}  // namespace platform
