// A program in a real 80x25 terminal: a private tmux server runs it, and the test reads
// the pane and types keys, as a person at the terminal would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class TmuxSession {
 public:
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
  // Waits up to `timeout_ms` until some row contains `text`.
  bool WaitFor(std::string_view text, int timeout_ms = 5000) const;
  // Where the cursor stands (row and column from 1), and whether it is shown.
  struct Cursor {
    int row = 0;
    int col = 0;
    bool shown = false;
  };
  Cursor CursorNow() const;
  // Types keys (tmux send-keys names: "x", "Enter", "Escape", "Up", ...).
  void SendKeys(std::string_view keys) const;
  // Makes the window `cols` x `rows`, as a person dragging its edge would.
  void Resize(int cols, int rows) const;

 private:
  std::string socket_;
};

}  // namespace e2e
