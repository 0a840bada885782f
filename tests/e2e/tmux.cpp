/*
 * Runs a program in a detached tmux server and reads back what its pane shows. The constructor
 * starts the server under a socket name of its own, which is the only state kept; the session's
 * later calls reach that server by running tmux again with the same name. Waits poll the captured
 * rows until a condition holds or time runs out, and Press joins a check, a key and such a wait.
 * The destructor ends the server.
 */
#include "tests/e2e/tmux.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// Runs tmux with `args` directly (no shell); returns its standard output.
std::string RunTmux(const std::vector<std::string>& args, int* status = nullptr) {
  int out[2];
  if (::pipe(out) != 0) return {};
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  copy.insert(copy.begin(), "tmux");
  // argv points into the strings of copy, so copy must not change from here until the exec.
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execvp("tmux", argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent's write end is closed by now, without which read would never see the end of the
  // output. Reading to the end before waitpid keeps a child that writes more than the pipe holds
  // from blocking for good.
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  // -1 stands for an end by signal; a tmux that could not be executed gives the child's 127.
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

std::string Quote(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      // A quote cannot stand inside single quotes, so the string is closed, an escaped quote added
      // and the string reopened: a'b becomes 'a'\''b'.
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

}  // namespace

bool TmuxSession::Available() {
  // Stays -1, and so not available, when RunTmux returns early without a pipe.
  int status = -1;
  RunTmux({"-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::string& dir, std::string_view program,
                         std::string_view launch_line, std::string_view locale,
                         std::string_view term) {
  socket_ = "toka-e2e-" + std::to_string(::getpid()) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  // The pane runs a shell line made only of our own paths and the quoted launch line.
  const std::string term_setting = term.empty() ? "" : " TERM=" + Quote(term);
  // The settings before the program hold for it alone. The semicolon lets EXIT= show whatever the
  // status, and the sleep keeps the pane open to be read.
  const std::string command = "cd " + Quote(dir) + " && LC_ALL=" + Quote(locale) + term_setting +
                              " PATH=" + Quote(BinDir()) + ":\"$PATH\" " + Quote(program) + " " +
                              Quote(launch_line) + "; echo EXIT=$?; sleep 600";
  // The empty configuration file keeps a user's own tmux settings out of the test.
  RunTmux({"-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "/bin/sh",
           "-c", command});
}

TmuxSession::~TmuxSession() { RunTmux({"-L", socket_, "kill-server"}); }

std::vector<std::string> TmuxSession::Capture() const {
  const std::string text = RunTmux({"-L", socket_, "capture-pane", "-p"});
  std::vector<std::string> rows;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  // Callers can index 25 rows whatever came back: a window of 24 rows, or a failed capture, is
  // filled up with empty ones.
  rows.resize(25);
  return rows;
}

std::string TmuxSession::Row(int row) const {
  const std::vector<std::string> rows = Capture();
  if (row < 1 || row > 25) return {};
  std::string r = rows[static_cast<size_t>(row - 1)];
  // The length is in bytes: a row of ten box-drawing characters, three bytes each, gets 50 blanks
  // and so is 60 columns wide.
  if (r.size() < 80) r.resize(80, ' ');
  return r;
}

std::string TmuxSession::Screen() const {
  std::string all;
  for (const std::string& row : Capture()) all += row + "\n";
  return all;
}

namespace {

bool Shows(const std::vector<std::string>& rows, std::string_view text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Asks `done` every 20 ms until it holds or `timeout_ms` have gone by.
template <typename Done>
bool Until(int timeout_ms, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The condition is asked before the clock is read, so it is tried at least once even with a
    // timeout of 0.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

bool TmuxSession::WaitFor(std::string_view text, int timeout_ms) const {
  return Until(timeout_ms, [&] { return Shows(Capture(), text); });
}

bool TmuxSession::WaitUntilGone(std::string_view text, int timeout_ms) const {
  return Until(timeout_ms, [&] { return !Shows(Capture(), text); });
}

bool TmuxSession::Press(std::string_view key, std::string_view then, int timeout_ms) const {
  if (Shows(Capture(), then)) return false;
  SendKeys(key);
  return WaitFor(then, timeout_ms);
}

void TmuxSession::Type(std::string_view text) const {
  if (text.empty()) return;
  // With -l the text is sent literally: "Enter" arrives as five letters, not as the key.
  RunTmux({"-L", socket_, "send-keys", "-t", "0", "-l", std::string(text)});
}

TmuxSession::Cursor TmuxSession::CursorNow() const {
  const std::string text =
      RunTmux({"-L", socket_, "display-message", "-p", "-t", "0",
               "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  Cursor c;
  int y = -1, x = -1, flag = 0;
  if (std::sscanf(text.c_str(), "%d %d %d", &y, &x, &flag) == 3) {
    // tmux counts from 0, the tests from 1. An answer that does not parse leaves row and column 0,
    // which no real position equals.
    c.row = y + 1;
    c.col = x + 1;
    c.shown = flag != 0;
  }
  return c;
}

TmuxSession::Cursor TmuxSession::WaitForCursor(int row, int col, int timeout_ms) const {
  Cursor c;
  Until(timeout_ms, [&] {
    c = CursorNow();
    return c.row == row && c.col == col;
  });
  return c;
}

void TmuxSession::SendKeys(std::string_view keys) const {
  RunTmux({"-L", socket_, "send-keys", "-t", "0", std::string(keys)});
}

void TmuxSession::Resize(int cols, int rows) const {
  RunTmux({"-L", socket_, "resize-window", "-t", "0", "-x", std::to_string(cols), "-y",
           std::to_string(rows)});
}

}  // namespace e2e
