// A program in a real 80x25 terminal: a private tmux server runs it, and the test reads
// the pane and types keys, as a person at the terminal would.
//
// A person types the next key once the screen the last one led to is seen, and so must
// a test: menus and many boxes drop the keys typed ahead of them, so a key sent before
// its screen shows may be lost, more often the busier the machine. Press sends a key
// and waits for a text of the screen it leads to; Type sends text into a field, whose
// editor keeps what is typed ahead. No wait is a fixed time: each waits for what the
// screen shows, up to a limit only a broken program reaches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class TmuxSession {
 public:
  // How long a wait for the screen may take: far beyond any screen of a working
  // program, on a machine with every core busy and in the sanitizer build.
  static constexpr int kWaitMs = 60000;

  // True when tmux can be run here.
  static bool Available();

  // Starts `program` from TOKA_BIN with `launch_line` in directory `dir`, under the
  // locale `locale` (LC_ALL; the test's own environment does not decide how the
  // screen is drawn). After the program ends the pane shows "EXIT=<status>" and stays.
  // `term`, when not empty, is the TERM the program gets (else tmux's own).
  TmuxSession(const std::string& dir, std::string_view program, std::string_view launch_line,
              std::string_view locale = "C.UTF-8", std::string_view term = "");
  ~TmuxSession();  // ends the tmux server
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The 25 rows of the pane as UTF-8 (trailing blanks dropped by tmux).
  std::vector<std::string> Capture() const;
  // Row `row` (from 1), padded with blanks to at least 80 characters.
  std::string Row(int row) const;
  // The 25 rows as one text, for failure messages.
  std::string Screen() const;
  // Waits up to `timeout_ms` until some row contains `text`.
  bool WaitFor(std::string_view text, int timeout_ms = kWaitMs) const;
  // Waits up to `timeout_ms` until no row contains `text`.
  bool WaitUntilGone(std::string_view text, int timeout_ms = kWaitMs) const;
  // Where the cursor stands (row and column from 1), and whether it is shown.
  struct Cursor {
    int row = 0;
    int col = 0;
    bool shown = false;
  };
  Cursor CursorNow() const;
  // Waits up to `timeout_ms` until the cursor stands at (row, col); the last seen.
  Cursor WaitForCursor(int row, int col, int timeout_ms = kWaitMs) const;
  // Types one key (a tmux send-keys name: "x", "Enter", "Escape", "Up", ...) and waits
  // until some row contains `then`, a text of the screen the key leads to. False when
  // `then` shows already before the key (the wait would prove nothing) or never comes.
  bool Press(std::string_view key, std::string_view then, int timeout_ms = kWaitMs) const;
  // Types `text` as it is, character by character, into the field that waits for it.
  void Type(std::string_view text) const;
  // Types keys without waiting (tmux send-keys names): only where nothing drops them.
  void SendKeys(std::string_view keys) const;
  // Makes the window `cols` x `rows`, as a person dragging its edge would.
  void Resize(int cols, int rows) const;

 private:
  std::string socket_;
};

}  // namespace e2e
