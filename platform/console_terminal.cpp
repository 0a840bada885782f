#define NCURSES_WIDECHAR 1
#include "platform/console_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_headless.h"
#include "platform/cp437.h"
#include "platform/run_error.h"

#if defined(__SANITIZE_ADDRESS__)
// The terminal library keeps what it set up for a terminal type it does not know (a
// failed newterm) and never frees it; the leak checker of the sanitizer build is told
// that this one is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }
#endif

namespace platform {
namespace {

// PC palette number (0-7) to the curses colour of the same hue.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool g_curses_active = false;

void EndCurses() {
  if (g_curses_active && !isendwin()) endwin();
  g_curses_active = false;
}

// Without a UTF-8 locale, the line-drawing characters go out as the terminal's own
// alternate character set; ASCII as itself; anything else as '?'.
chtype NarrowGlyph(uint8_t b) {
  if (b == 0) return ' ';
  if (b >= 0x20 && b < 0x7F) return b;
  switch (b) {
    case 0xB3:
    case 0xBA:
      return ACS_VLINE;
    case 0xC4:
    case 0xCD:
      return ACS_HLINE;
    case 0xDA:
    case 0xD5:
    case 0xD6:
    case 0xC9:
      return ACS_ULCORNER;
    case 0xBF:
    case 0xB8:
    case 0xB7:
    case 0xBB:
      return ACS_URCORNER;
    case 0xC0:
    case 0xD4:
    case 0xD3:
    case 0xC8:
      return ACS_LLCORNER;
    case 0xD9:
    case 0xBE:
    case 0xBD:
    case 0xBC:
      return ACS_LRCORNER;
    case 0xC3:
    case 0xC6:
    case 0xC7:
    case 0xCC:
      return ACS_LTEE;
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB9:
      return ACS_RTEE;
    case 0xC2:
    case 0xD1:
    case 0xD2:
    case 0xCB:
      return ACS_TTEE;
    case 0xC1:
    case 0xCF:
    case 0xD0:
    case 0xCA:
      return ACS_BTEE;
    case 0xC5:
    case 0xD8:
    case 0xD7:
    case 0xCE:
      return ACS_PLUS;
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return ACS_CKBOARD;
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return ACS_BLOCK;
    case 0xF8:
      return ACS_DEGREE;
    case 0xF1:
      return ACS_PLMINUS;
    case 0xFE:
    case 0x07:
    case 0xF9:
    case 0xFA:
      return ACS_BULLET;
    case 0x18:
    case 0x1E:
      return ACS_UARROW;
    case 0x19:
    case 0x1F:
      return ACS_DARROW;
    case 0x1A:
    case 0x10:
      return ACS_RARROW;
    case 0x1B:
    case 0x11:
      return ACS_LARROW;
    case 0xF3:
      return ACS_LEQUAL;
    case 0xF2:
      return ACS_GEQUAL;
    case 0xE3:
      return ACS_PI;
    case 0x9C:
      return ACS_STERLING;
    default:
      return '?';
  }
}

class TerminalConsole final : public Console {
 public:
  // `screen`: the curses screen made for the terminal (newterm).
  explicit TerminalConsole(SCREEN* screen) {
    wide_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    set_term(screen);
    g_curses_active = true;
    std::atexit(EndCurses);
    raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys, not as signals
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    SetUpColours();
    curs_set(1);
    full_ = true;
  }

  ~TerminalConsole() override { EndCurses(); }

  void Beep() override { beep(); }

  // Reads only what is already waiting and shows nothing: a screen that drops the keys
  // typed ahead of it appears at its key wait, after the drop, so no key typed once the
  // screen is seen is lost.
  std::optional<Key> PollKey() override { return ReadKey(0); }

  Key WaitKey() override {
    Refresh();
    for (;;) {
      if (auto k = ReadKey(-1)) return *k;
    }
  }

  std::optional<Key> WaitKeyFor(int milliseconds) override {
    Refresh();
    return ReadKey(milliseconds < 0 ? 0 : milliseconds);
  }

  void Refresh() override {
    if (suspended_) return;
    // A window smaller than the screen shows what fits above a one-line notice on its
    // last row; nothing is drawn past its edges.
    const bool small = LINES < kRows || COLS < kCols;
    int rows = std::max(0, std::min(kRows, small ? LINES - 1 : LINES));
    int cols = std::min(kCols, COLS);
    if (small && (full_ || !notice_shown_)) ShowSmallWindowNotice();
    notice_shown_ = small;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Cell& cell = cells_[r][c];
        Cell& shown = shown_[r][c];
        if (!full_ && cell.ch == shown.ch && cell.attr == shown.attr) continue;
        Draw(r, c, cell);
        shown = cell;
      }
    }
    full_ = false;
    int want = cursor_shown_ ? 1 : 0;
    if (want != cursor_state_) {
      curs_set(want);
      cursor_state_ = want;
    }
    move(std::max(0, std::min(row_, rows) - 1), std::max(0, std::min(col_, cols) - 1));
    refresh();
  }

  void Suspend() override {
    if (suspended_) return;
    endwin();
    suspended_ = true;
  }

  void Resume() override {
    if (!suspended_) return;
    suspended_ = false;
    refresh();  // takes the terminal back into the program's modes
    clearok(curscr, TRUE);
    full_ = true;
    cursor_state_ = -1;
    Refresh();
  }

 private:
  void ShowSmallWindowNotice() {
    const std::string text = "Window " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                             ": the screens need 80x25; enlarge it to see them whole";
    attrset(A_REVERSE);
    mvaddnstr(LINES - 1, 0, text.c_str(), COLS);
    clrtoeol();
    attrset(A_NORMAL);
  }

  void SetUpColours() {
    if (!has_colors()) return;
    start_color();
    colours_ = true;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    bright_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (int fg = 0; fg < 8; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        int pair = PairOf(fg, bg);
        if (pair != 0) init_pair(static_cast<short>(pair), kCursesColour[fg], kCursesColour[bg]);
        if (bright_) {
          init_pair(static_cast<short>(PairOf(fg + 8, bg)),
                    static_cast<short>(kCursesColour[fg] + 8), kCursesColour[bg]);
        }
      }
    }
  }

  // Pair 0 is the terminal's white on black; bright foregrounds have pairs of their own
  // where the terminal has 16 colours.
  int PairOf(int fg, int bg) const {
    if (fg >= 8 && bright_) return 64 + (fg - 8) * 8 + bg;
    return (7 - (fg & 7)) * 8 + bg;
  }

  attr_t AttrOf(uint8_t attr) const {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    attr_t a = A_NORMAL;
    if (colours_) {
      a |= static_cast<attr_t>(COLOR_PAIR(PairOf(fg, bg)));
      if (fg >= 8 && !bright_) a |= A_BOLD;
    } else {
      if (bg != 0) a |= A_REVERSE;
      if (fg >= 8) a |= A_BOLD;
    }
    if (attr & 0x80) a |= A_BLINK;
    return a;
  }

  void Draw(int r, int c, const Cell& cell) {
    attr_t a = AttrOf(cell.attr);
    if (wide_) {
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
      cchar_t cc;
      short pair = static_cast<short>(PAIR_NUMBER(a));
      setcchar(&cc, text, a & ~A_COLOR, pair, nullptr);
      mvadd_wch(r, c, &cc);
    } else {
      mvaddch(r, c, NarrowGlyph(cell.ch) | a);
    }
  }

  std::optional<Key> ReadKey(int timeout_ms) {
    timeout(timeout_ms);
    for (;;) {
      wint_t ch = 0;
      int kind = get_wch(&ch);
      if (kind == ERR) return std::nullopt;
      if (kind == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          clearok(curscr, TRUE);
          full_ = true;
          Refresh();
          if (timeout_ms == 0) return std::nullopt;
          continue;
        }
        if (auto k = FunctionKey(static_cast<int>(ch))) return k;
        if (timeout_ms == 0) return std::nullopt;
        continue;  // a key the suite does not know
      }
      if (ch == 127 || ch == 8) return kKeyBackspace;
      if (ch == '\r' || ch == '\n') return kKeyEnter;
      if (ch < 0x80) return Key{static_cast<uint8_t>(ch), 0};
      return Key{UnicodeToCp437(static_cast<char32_t>(ch)), 0};
    }
  }

  static std::optional<Key> FunctionKey(int code) {
    switch (code) {
      case KEY_UP:
        return kKeyUp;
      case KEY_DOWN:
        return kKeyDown;
      case KEY_LEFT:
        return kKeyLeft;
      case KEY_RIGHT:
        return kKeyRight;
      case KEY_PPAGE:
        return kKeyPageUp;
      case KEY_NPAGE:
        return kKeyPageDown;
      case KEY_HOME:
      case KEY_A1:
        return kKeyHome;
      case KEY_END:
      case KEY_C1:
        return kKeyEnd;
      case KEY_IC:
        return kKeyInsert;
      case KEY_DC:
        return kKeyDelete;
      case KEY_BACKSPACE:
        return kKeyBackspace;
      case KEY_ENTER:
        return kKeyEnter;
      default:
        break;
    }
    for (int n = 1; n <= 10; ++n) {
      if (code == KEY_F(n)) return KeyF(n);
    }
    return std::nullopt;
  }

  std::array<std::array<Cell, kCols>, kRows> shown_;
  bool full_ = true;
  bool wide_ = false;
  bool colours_ = false;
  bool bright_ = false;
  bool suspended_ = false;
  bool notice_shown_ = false;
  int cursor_state_ = -1;
};

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    // No terminal to take: the program runs as if its key script were empty, so the
    // first key wait ends it.
    std::fprintf(stderr, "no terminal (set TOKA_KEYS to run from a key script)\n");
    return MakeScriptConsole("");
  }
  // A terminal type curses does not know would end the program inside curses with a
  // bare "Error opening terminal": say which variable is wrong and what to set, once.
  static bool refused = false;
  if (refused) throw ProgramEnd{kUnknownTerminalStatus};
  std::setlocale(LC_ALL, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    refused = true;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
      std::fprintf(stderr,
                   "The environment variable TERM is not set, so the screen cannot be drawn.\n"
                   "Set TERM to the type of this terminal, for example TERM=xterm-256color "
                   "(or TERM=linux on the console), and start again.\n");
    } else {
      std::fprintf(stderr,
                   "The terminal type \"%s\" in the environment variable TERM is not known on "
                   "this machine.\nSet TERM to the type of this terminal, for example "
                   "TERM=xterm-256color (or TERM=linux on the console), and start again.\n",
                   term);
    }
    throw ProgramEnd{kUnknownTerminalStatus};
  }
  // A type without cursor addressing (TERM=dumb, a printing terminal) would show every
  // screen as one line: refused the same way.
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1) || *cup == '\0') {
    refused = true;
    endwin();
    delscreen(screen);
    std::fprintf(stderr,
                 "The terminal type \"%s\" in the environment variable TERM cannot move the "
                 "cursor, so the screen cannot be drawn.\nSet TERM to the type of this terminal, "
                 "for example TERM=xterm-256color (or TERM=linux on the console), and start "
                 "again.\n",
                 std::getenv("TERM") != nullptr ? std::getenv("TERM") : "");
    throw ProgramEnd{kUnknownTerminalStatus};
  }
  return std::make_unique<TerminalConsole>(screen);
}

}  // namespace platform
