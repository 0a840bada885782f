// The text screen and the keyboard: a 25x80 buffer of cells (code page 437 byte +
// PC attribute byte), a cursor, the current colour pair, and key reads.
//
// Drawing only changes the buffer; a back end shows it. Two back ends exist: the
// terminal (ncursesw) and the headless one driven by a key script (console_headless.h).
// Rows and columns count from 1, as on the PC screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
};

// A key as the PC keyboard gives it: an ordinary character (scan == 0, ch != 0), or
// an extended key read as 0 then its scan code (ch == 0, scan != 0).
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

inline constexpr Key kKeyEnter{13, 0};
inline constexpr Key kKeyEsc{27, 0};
inline constexpr Key kKeyBackspace{8, 0};
inline constexpr Key kKeyUp{0, 'H'};
inline constexpr Key kKeyDown{0, 'P'};
inline constexpr Key kKeyLeft{0, 'K'};
inline constexpr Key kKeyRight{0, 'M'};
inline constexpr Key kKeyPageUp{0, 'I'};
inline constexpr Key kKeyPageDown{0, 'Q'};
inline constexpr Key kKeyHome{0, 'G'};
inline constexpr Key kKeyEnd{0, 'O'};
inline constexpr Key kKeyInsert{0, 'R'};
inline constexpr Key kKeyDelete{0, 'S'};
inline constexpr Key KeyF(int n) {  // F1..F10
  return Key{0, static_cast<uint8_t>(0x3A + n)};
}

// PC attribute for a colour pair: foreground 0-15 (+16 blinks), background 0-7
// (a higher background number is taken modulo 8).
inline constexpr uint8_t MakeAttribute(int fg, int bg) {
  return static_cast<uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | (fg >= 16 ? 0x80 : 0));
}

class Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Console();
  virtual ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- drawing (the buffer) ----
  void SetColour(int fg, int bg);  // current colour pair for Print and Clear
  void SetAttribute(uint8_t attr);
  uint8_t attribute() const { return attr_; }
  void Locate(int row, int col);  // cursor; out-of-range values are clamped
  int row() const { return row_; }
  int col() const { return col_; }
  void ShowCursor(bool shown);
  bool cursor_shown() const { return cursor_shown_; }
  // Prints bytes at the cursor in the current colours; the cursor moves right. Bytes
  // beyond column 80 are dropped (clipped); the screen never scrolls.
  void Print(std::string_view bytes);
  // Clears the whole screen to blanks in the current colours; cursor to (1, 1).
  void Clear();
  // Scrolls the window (inclusive corners) by one line, up (true) or down (false);
  // the freed line is blanks in `fill_attr`.
  void ScrollWindow(int top, int left, int bottom, int right, bool up, uint8_t fill_attr);

  const Cell& At(int row, int col) const;
  // The row's 80 bytes (code page 437), and the whole screen as UTF-8 text (25 lines,
  // each ending in '\n', trailing blanks kept; 0x00 shown as a blank).
  std::string RowBytes(int row) const;
  std::string ScreenText() const;
  // The attributes, one line per row of 80 two-digit hex bytes separated by nothing.
  std::string ScreenAttributes() const;

  // ---- device ----
  virtual void Beep() = 0;
  // Non-blocking: a key that is already waiting, or nothing. Shows nothing: a screen
  // that drops the keys waiting before its first key wait is seen only at that wait.
  virtual std::optional<Key> PollKey() = 0;
  // Blocks until a key is typed. Shows the buffer first.
  virtual Key WaitKey() = 0;
  // As WaitKey, but gives up after `milliseconds` with nothing.
  virtual std::optional<Key> WaitKeyFor(int milliseconds) = 0;
  // Shows the buffer on the device now.
  virtual void Refresh() = 0;
  // Gives the terminal to a started program / takes it back with a full repaint.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

 protected:
  std::array<std::array<Cell, kCols>, kRows> cells_;
  int row_ = 1;
  int col_ = 1;
  uint8_t attr_ = 0x07;
  bool cursor_shown_ = true;
};

// The console of this program: headless when the environment variable TOKA_KEYS
// names a key script (see console_headless.h), else the terminal.
Console& TheConsole();
// Replaces the program's console (tests). Takes ownership.
void SetConsoleForTest(std::unique_ptr<Console> console);

}  // namespace platform
