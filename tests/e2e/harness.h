// Whole-program tests: run the real executables headless in a terminal directory of
// their own, with a key script, a fixed clock and a small fixture data directory, and
// read back the exit status, every screen snapshot and the files left behind.
//
//   e2e::Terminal term;                       // a fresh terminal with company 1
//   term.WriteDataFile("customer.dat", bytes);
//   e2e::RunResult r = term.Run("credits", e2e::Launch(), "<Esc>");
//   EXPECT_EQ(r.status, 0);
//   EXPECT_EQ(r.screen().Text(10, 16, 37), "This Will only run under the MENU.EXE");
//
// Key scripts are those of the headless console (platform/console_headless.h):
// characters as themselves, <Enter>, <Esc>, <Up>, <F1>, <Snap>, <Ahead>...</Ahead>, ...
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace e2e {

// Exit statuses the frame gives (frame/run_error_handler.h), and the headless console's
// status for a key script that ran out while the program waited for a key.
inline constexpr int kStatusNormal = 0;
inline constexpr int kStatusUnforeseen = 1;
inline constexpr int kStatusRefused = 2;
inline constexpr int kStatusScriptEnded = 3;

// The folder of the built programs (TOKA_BIN).
std::string BinDir();

// A launch line of 20 characters plus `tail`: user number, scheme digit, company
// record, date text (11 characters) and terminal suffix.
std::string Launch(std::string_view tail = "", std::string_view user = "0007", char scheme = '2',
                   char company = '1', std::string_view date = "12 MAR 2024",
                   std::string_view suffix = "001");
// The 22-character launch line of setbiz and kemo1.
std::string SetupLaunch(char mode = '5', std::string_view user = "0007", char scheme = '2',
                        char pass_through = '0', char company = '1',
                        std::string_view date = "12 MAR 2024", std::string_view suffix = "001");

// One 98-byte record of "menu.con": company name (30) and data directory (60),
// blank-padded, then 8 reserved bytes of 0x00.
std::string MenuConRecord(std::string_view business_name, std::string_view data_directory);

// One screen as the headless console wrote it.
struct Screen {
  std::vector<std::u32string> rows;  // 25 rows of 80 glyphs
  std::vector<std::string> attrs;    // 25 rows of 160 hex digits

  // Row `row` (from 1) as UTF-8, trailing blanks kept.
  std::string Row(int row) const;
  // `width` glyphs of row `row` from column `col` (from 1), as UTF-8.
  std::string Text(int row, int col, int width) const;
  // The PC attribute byte at (row, col); 0 when no attributes were written.
  uint8_t Attr(int row, int col) const;
  bool Contains(std::string_view text) const;
  // The 25 rows as UTF-8 lines, for failure messages.
  std::string ToString() const;
};

// The PC attribute of a colour pair, as the console stores it.
uint8_t Attribute(int fg, int bg);

// What one machine of a shop sees when several machines mount the shop's drive, each at
// a place of its own, each with its terminals' folders on its own disk. A program run on
// it (RunOptions::machine) runs in a mount namespace of its own, made in the child
// between fork and exec and private from the test's: each folder of `binds` is
// bind-mounted at its place there (the drive at this machine's root, a terminal's folder
// where this machine's install keeps it), then an empty read-only file system is
// mounted over each folder of `hidden` (what lies on other machines, and the folders
// the test keeps the drive in), so that the program reaches nothing else of them. The
// test's own process sees the files where it made them. A test that uses it skips
// where MountNamespaceBlocker() names a reason.
struct MachineView {
  std::vector<std::pair<std::string, std::string>> binds;  // (a folder, where it is seen)
  std::vector<std::string> hidden;
};

// Why programs cannot be run on a MachineView here (a mount namespace or its mounts
// refused: not root, or a container that forbids them); empty when they can.
std::string MountNamespaceBlocker();

struct RunOptions {
  std::string clock = "202403121030";                    // TOKA_CLOCK, yyyymmddhhmm
  // Killed after this (status -1, timed_out): only a program that waits for ever takes
  // it, however busy the machine.
  int timeout_ms = 120000;
  // Added to the environment; a PATH is put before the folder of the built programs.
  std::vector<std::pair<std::string, std::string>> env;
  // Run as a user who owns nothing of the test's files ("nobody"), when the tests run as
  // root: file modes then bind as they would for a counter operator. The program and the
  // pickers it may start run from copies in the test's own tree (the build folder may
  // sit where that user cannot enter); the test makes the files it wants usable readable
  // and writable by all, and skips when OtherUserBlocker() names a reason.
  bool as_other_user = false;
  // A PATH among `env` replaces the search path instead of going before the built
  // programs' folder: the programs not in it cannot be started.
  bool path_replaces = false;
  // The most address space the program (and every program it starts) may take, in bytes
  // (RLIMIT_AS, set in the child before it starts); 0: no limit. A test that sets it
  // skips itself where AddressLimitBlocker() names a reason.
  uint64_t address_space_limit = 0;
  // The machine the program runs on (MachineView); none: the files as the test sees them.
  std::optional<MachineView> machine;
  // The program's current directory, where not the terminal's own (a path as `machine`
  // shows it: a terminal folder bind-mounted at its install's place).
  std::string current_dir;
};

// Why a run under an address-space limit cannot be made in this build (AddressSanitizer
// reserves terabytes of address space for its shadow memory, so no program of a
// sanitized build starts under one); empty when it can.
std::string AddressLimitBlocker();

struct RunResult {
  int status = -1;  // the exit status; -1 when killed by a signal or the timeout
  bool timed_out = false;
  std::vector<Screen> snaps;  // every <Snap>, then the final screen
  std::string stderr_text;

  // The last snapshot (the final screen); a blank screen when there is none.
  const Screen& screen() const;
};

class Terminal;

// How the start after a crash reaches what the crash left, for the crash tests run once
// more per way (TOKA_E2E_RECOVERY in the test's environment):
//   kAsLeft       (unset) the files as the crash left them, where they were;
//   kCopied       ("copied") every file of every terminal's tree copied anew, as a
//                 backup restored by a copy that keeps no hard links: each further name
//                 of a file becomes a file of its own;
//   kSecondRoot   ("second_root") every terminal's tree lies on one drive, whose root
//                 each program is given (TOKA_DRIVE_ROOT) and below which "menu.con"
//                 names data directories by DOS paths from the terminal's directory; the
//                 whole drive moves to another root, the first gone, as a second machine
//                 mounting the shop's drive at another point;
//   kNameInodes   ("name_inodes") every program, and the test's own opens, on a file
//                 system that numbers each name apart (TOKA_INODE_PER_NAME=1, as a
//                 network share without the server's inode numbers).
enum class RecoveryWay { kAsLeft, kCopied, kSecondRoot, kNameInodes };
RecoveryWay TheRecoveryWay();

// Puts what a crash left in the way TheRecoveryWay() names, between the crash (a kill,
// or a power-cut state put in place) and the start that recovers; no program may be
// running. With kSecondRoot every Terminal's paths change (the drive moves back and
// forth between two roots): paths taken from a Terminal before the call are stale.
void PrepareRecovery();

// Every file of every Terminal's tree copied anew, whatever TheRecoveryWay() (as kCopied
// does): a backup restored by a copy that keeps no hard links. No program may be running.
void CopyTreesWithoutLinks();

// With kSecondRoot: the root the drive is at now; empty in the other ways.
std::string DriveNow();
// With kSecondRoot: moves the drive back to `root` (a DriveNow() answer) when it is at
// the other one; nothing in the other ways.
void MoveDriveTo(const std::string& root);

// A program running in the background (Terminal::Start).
class Process {
 public:
  Process(Process&&) noexcept;
  Process& operator=(Process&&) = delete;
  ~Process();  // kills the program if it still runs
  bool Running();
  // How many bytes of its key script the program has read so far.
  size_t KeysRead() const;
  // Waits until the program has read its key script up to byte `bytes` (a key there is
  // read once the program asks for the key after it); false when it ends first or after
  // `timeout_ms`. Tests of terminals working at once go on by this, never by a time.
  bool WaitForKeysRead(size_t bytes, int timeout_ms = 120000);
  // Whether the program (not one it started) is waiting now for `path`, which another
  // terminal holds: while it waits it keeps the file open for reading only, with no
  // lock, to see it let go (its opens by the lock protocol are for writing as well).
  // Tests of a program waiting behind a held file go on by this, never by a time.
  bool WaitsFor(const std::string& path) const;
  // Waits for the end (or the timeout) and collects the result.
  RunResult Wait();

 private:
  friend class Terminal;
  Process(pid_t pid, std::string screen_path, std::string stderr_path, std::string keys_path,
          int timeout_ms);
  pid_t pid_ = -1;
  bool reaped_ = false;
  int raw_status_ = 0;
  std::string screen_path_, stderr_path_, keys_path_;
  int64_t deadline_ms_ = 0;
};

// A terminal's current directory and a company data directory, both fresh and removed
// afterwards (set TOKA_E2E_KEEP=1 to keep them). "menu.con" names the data directory as
// company 1 from the start.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The terminal's current directory (absolute, no trailing '/').
  const std::string& dir() const { return dir_; }
  // The data directory (absolute, ending in '/'), as "menu.con" names it.
  const std::string& data_dir() const { return data_dir_; }

  // Files of the terminal's current directory.
  std::string Path(std::string_view name) const;
  void WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;  // empty when missing
  bool Exists(std::string_view name) const;
  void Remove(std::string_view name) const;
  // Names in the current directory, sorted.
  std::vector<std::string> ListFiles() const;

  // Files of the data directory.
  std::string DataPath(std::string_view name) const;
  void WriteDataFile(std::string_view name, std::string_view bytes) const;
  std::string ReadDataFile(std::string_view name) const;
  bool DataExists(std::string_view name) const;
  std::vector<std::string> ListDataFiles() const;

  // Rewrites "menu.con" with one record per data directory (companies 1, 2, ...).
  void WriteMenuCon(const std::vector<std::string>& data_directories) const;

  // Runs `program` from TOKA_BIN with `launch_line` as its one argument and `keys` as
  // its key script, in this terminal's directory, and waits for it.
  RunResult Run(std::string_view program, std::string_view launch_line, std::string_view keys,
                const RunOptions& options = {}) const;
  // As Run, without waiting.
  Process Start(std::string_view program, std::string_view launch_line, std::string_view keys,
                const RunOptions& options = {}) const;

  // Why a run with `as_other_user` cannot be made here; empty when it can. As root the
  // other user must be able to enter the folder that holds the test's tree; not as root
  // the program runs as this user, whom file modes bind as well.
  std::string OtherUserBlocker() const;

  // Opens a file by the shared-file lock protocol from this test process and keeps it
  // open until the result is destroyed: another terminal holding it.
  std::unique_ptr<platform::File> Hold(const std::string& path, platform::Access access,
                                       platform::Deny deny) const;

 private:
  friend void MoveDriveTo(const std::string& root);
  friend void PrepareRecovery();
  friend void CopyTreesWithoutLinks();
  // `dir` as "menu.con" names it: as it is, or (kSecondRoot) a folder of the drive by its
  // DOS path from this terminal's directory.
  std::string MenuConPath(const std::string& dir) const;

  std::string root_, dir_, data_dir_, run_dir_;
  mutable int runs_ = 0;
};

// Whether some open of `path` by the shared-file lock protocol holds it now (a program
// holding the file, or its claim on the terminal). The look takes no lock and no part in
// the protocol, so a program opening or claiming the file at that moment is never
// refused because of it: tests watch the programs' files with this, never with an open
// of their own. False when the file is missing.
bool IsHeld(const std::string& path);

// Waits until `done()` holds; false when `p` ends first (`done()` is looked at once
// more then) or after two minutes, which only a broken program takes. Tests of
// terminals working at once go on by what the programs did, never by a time.
bool WaitUntil(Process& p, const std::function<bool()>& done);

// The texts of user 7's activity log ("7.log" in the data directory), trailing blanks
// dropped, in the order written; a torn last record is not one.
std::vector<std::string> UserLogTexts(const Terminal& t);
// How many of them begin with `prefix`.
int CountLogTexts(const Terminal& t, std::string_view prefix);

// Makes every folder and file of the terminal's test tree usable by any user, for a run
// as another user (RunOptions::as_other_user).
void OpenToAll(const Terminal& t);

// Reads a whole file as bytes; empty when missing.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);
// Makes `path` a sparse file of 3 GiB of zero bytes (it takes no room on disk): a
// damaged file far larger than any program may load.
void WriteHugeFile(const std::string& path);

}  // namespace e2e
