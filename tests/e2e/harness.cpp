/*
 * Runs a built program as a child process in a temporary directory tree, feeds it scripted keys,
 * and gathers its exit status, screen snapshots and error text for the test to check. A Terminal
 * owns the tree and starts programs; a Process polls one child against a deadline and kills its
 * whole process group at the end. Living Terminals stand in one shared list, so that the recovery
 * way chosen by an environment variable can copy or move all their trees between runs. Work that
 * needs root, such as private mounts, is done in the child before it changes user.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/sharing.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The steady clock keeps deadlines right when the machine's wall clock is changed during a run.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The lead byte gives the sequence length. A byte below 0xC0, or a sequence that would run past
// the end, becomes one code point of the byte's own value, so each pass moves forward and odd
// input never throws.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (len == 1 || i + static_cast<size_t>(len) > s.size()) {
      out += static_cast<char32_t>(b);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 94
    // 80 that is 2, then 0x94, then 0x2500.
    char32_t cp = b & (0x3F >> (len - 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) out += platform::Utf8(cp);
  return out;
}

// Snapshots: 25 text rows, optionally 25 attribute rows, then a line "----".
std::vector<Screen> ParseSnapshots(const std::string& text) {
  std::vector<Screen> snaps;
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  // A snapshot counts once its closing line is read, so lines left over from a program killed
  // while writing are dropped. With fewer than 26 lines the attributes stay empty, and lines after
  // the fiftieth are ignored.
  while (std::getline(in, line)) {
    if (line != "----") {
      lines.push_back(line);
      continue;
    }
    Screen screen;
    for (size_t i = 0; i < lines.size() && i < 25; ++i) screen.rows.push_back(DecodeUtf8(lines[i]));
    for (size_t i = 25; i < lines.size() && i < 50; ++i) screen.attrs.push_back(lines[i]);
    snaps.push_back(std::move(screen));
    lines.clear();
  }
  return snaps;
}

// Cuts as well as pads, so the result is exactly `width` bytes and the fields after it keep their
// place in a launch line or record.
std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

constexpr uid_t kOtherUser = 65534;  // "nobody"

// Drops root for the other user; false when that cannot be done.
bool BecomeOtherUser() {
  // The user id goes last: setgroups and setgid need the privilege that setuid gives up.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
}

// The pickers a program may start, copied beside it for a run as another user.
constexpr const char* kPickers[] = {"customer", "products", "sitenr", "users"};

// mkdtemp writes the chosen name over the X's, so `pattern` is the finished path, open to its
// owner alone. A TMPDIR of 30 characters or more is passed over for /tmp, which bounds the length
// of the paths built below it.
std::string TempRoot() {
  std::string base = "/tmp";
  if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t != '\0' && std::strlen(t) < 30) {
    base = t;
  }
  std::string pattern = base + "/toka-e2e-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The Terminals that exist now: what PrepareRecovery copies or moves.
std::vector<Terminal*>& Terminals() {
  // Made at first use, so it is ready even for a Terminal constructed during static
  // initialization.
  static std::vector<Terminal*> all;
  return all;
}

// With kSecondRoot, the drive every Terminal's tree lies on: its two roots, and the one
// it is at now.
struct Drive {
  std::string first, second, now;
  int trees = 0;  // Terminals made on it so far, for their folders' names
};

Drive& TheDrive() {
  // Never deleted, so the exit handler below can still read the drive's present root.
  static Drive* drive = [] {
    auto* d = new Drive;
    d->first = TempRoot();
    ::chmod(d->first.c_str(), 0755);
    // Just a name for now: the folder comes into being when MoveDriveTo renames the first root, so
    // the two never exist together.
    d->second = d->first + "-second";
    d->now = d->first;
    std::atexit([] {
      std::error_code ec;
      fs::remove(TheDrive().now, ec);  // only when every Terminal has gone
    });
    return d;
  }();
  return *drive;
}

// `path` with its beginning `from` (a root) replaced by `to`.
void Rebase(std::string* path, const std::string& from, const std::string& to) {
  // The character after the root must be a slash or the end. Otherwise "/tmp/a" would also match
  // "/tmp/a-second/data", and the second root is named in just that way.
  if (path->compare(0, from.size(), from) == 0 &&
      (path->size() == from.size() || (*path)[from.size()] == '/')) {
    path->replace(0, from.size(), to);
  }
}

// Every file below `dir` made anew from its bytes and mode: a further name of a file
// becomes a file of its own.
void CopyWithoutLinks(const std::string& dir) {
  // The names are gathered before anything changes, because the loop below removes and creates
  // entries in the very folders the iterator walks.
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && !e.is_symlink()) files.push_back(e.path());
  }
  for (const fs::path& file : files) {
    const std::string bytes = ReadBytes(file.string());
    const fs::perms mode = fs::status(file).permissions();
    // Removing the name first is what breaks a hard link: writing over the file would change the
    // same inode for its other names too. The mode is read beforehand, as it goes with the old
    // file.
    fs::remove(file);
    WriteBytes(file.string(), bytes);
    fs::permissions(file, mode);
  }
}

// In the child, between fork and exec: a mount namespace of the machine's own (see
// MachineView). What fails is said on `err` (the run's stderr file); false then.
bool EnterMachine(const MachineView& view, int err) {
  const auto fail = [err](const std::string& what) {
    const std::string text = what + ": " + std::strerror(errno) + "\n";
    if (err >= 0) {
      const ssize_t written = ::write(err, text.data(), text.size());
      static_cast<void>(written);  // nothing more to say where the saying fails
    }
    return false;
  };
  if (::unshare(CLONE_NEWNS) != 0) return fail("unshare(CLONE_NEWNS)");
  // Nothing mounted here reaches the test's namespace, nor anything of it this one.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return fail("making the mount tree private");
  }
  // Binds come before the hiding, since a folder covered first would also cover any bind source
  // lying inside it.
  for (const auto& [folder, place] : view.binds) {
    if (::mount(folder.c_str(), place.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
      return fail("bind-mounting " + folder + " at " + place);
    }
  }
  // An empty read-only tmpfs leaves the folder present but with nothing in it, and nothing can be
  // created there.
  for (const std::string& folder : view.hidden) {
    if (::mount("none", folder.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=4k,mode=0555") != 0) {
      return fail("hiding " + folder);
    }
  }
  return true;
}

}  // namespace

std::string MountNamespaceBlocker() {
  // The trial runs once per test process and later calls get the same answer. An empty string
  // means that the mounts worked.
  static const std::string reason = []() -> std::string {
    // A namespace of its own, as a run on a MachineView makes: a folder bind-mounted at
    // another and a third hidden.
    const std::string dir = TempRoot();
    const std::string places[] = {dir + "/folder", dir + "/place", dir + "/hidden"};
    for (const std::string& place : places) fs::create_directory(place);
    MachineView view;
    view.binds.emplace_back(places[0], places[1]);
    view.hidden.push_back(places[2]);
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(pipe_fds[0]);
      ::close(pipe_fds[1]);
      return "fork failed";
    }
    if (pid == 0) {
      ::close(pipe_fds[0]);
      ::_exit(EnterMachine(view, pipe_fds[1]) ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buffer[512];
    // Reads until end-of-file, which comes when the child's end closes at its exit. Reading before
    // waitpid also means a child with much to say cannot block on a full pipe while the parent
    // waits for it.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    // EnterMachine ends its message with a newline, which would break the sentence built below.
    if (!said.empty() && said.back() == '\n') said.pop_back();
    return "programs cannot run in a mount namespace of their own here (" +
           (said.empty() ? std::string("the check did not finish") : said) + ")";
  }();
  return reason;
}

// With kNameInodes the test's own opens (another terminal taking the files, TakeFiles)
// go through the same file system as the programs': set before the first of them.
const bool kTestOpensPerName = [] {
  // The value is true either way; the initializer runs for its setenv. Programs do not inherit
  // this setting, because Start drops TOKA_ variables and adds its own.
  const char* text = std::getenv("TOKA_E2E_RECOVERY");
  if (text != nullptr && std::string_view(text) == "name_inodes") {
    ::setenv("TOKA_INODE_PER_NAME", "1", 1);
  }
  return true;
}();

// The environment is read once, so the way cannot change between Terminals. An unset or empty
// variable means the files stay as left; an unknown name throws, so that a misspelling does not
// quietly test the default.
RecoveryWay TheRecoveryWay() {
  static const RecoveryWay way = [] {
    const char* text = std::getenv("TOKA_E2E_RECOVERY");
    const std::string_view name = text != nullptr ? text : "";
    if (name.empty()) return RecoveryWay::kAsLeft;
    if (name == "copied") return RecoveryWay::kCopied;
    if (name == "second_root") return RecoveryWay::kSecondRoot;
    if (name == "name_inodes") return RecoveryWay::kNameInodes;
    throw std::runtime_error("TOKA_E2E_RECOVERY names no way: " + std::string(name));
  }();
  return way;
}

std::string DriveNow() {
  return TheRecoveryWay() == RecoveryWay::kSecondRoot ? TheDrive().now : std::string();
}

// Renames the root folder and then rewrites the paths of every living Terminal. Strings a test
// copied earlier, and the paths inside a Process already started, still name the old root, so move
// the drive only between runs.
void MoveDriveTo(const std::string& root) {
  if (TheRecoveryWay() != RecoveryWay::kSecondRoot) return;
  Drive& drive = TheDrive();
  if (root == drive.now) return;
  if (::rename(drive.now.c_str(), root.c_str()) != 0) {
    throw std::runtime_error("cannot move the drive " + drive.now + " to " + root + ": " +
                             std::strerror(errno));
  }
  for (Terminal* t : Terminals()) {
    for (std::string* path : {&t->root_, &t->dir_, &t->data_dir_, &t->run_dir_}) {
      Rebase(path, drive.now, root);
    }
  }
  drive.now = root;
}

void CopyTreesWithoutLinks() {
  for (Terminal* t : Terminals()) CopyWithoutLinks(t->root_);
}

void PrepareRecovery() {
  switch (TheRecoveryWay()) {
    case RecoveryWay::kAsLeft:
    case RecoveryWay::kNameInodes:  // every program runs on that file system anyway
      return;
    case RecoveryWay::kCopied:
      CopyTreesWithoutLinks();
      return;
    case RecoveryWay::kSecondRoot: {
      const Drive& drive = TheDrive();
      // Successive recoveries go back and forth: first to second, then second to first.
      MoveDriveTo(drive.now == drive.first ? drive.second : drive.first);
      return;
    }
  }
}

// A nonempty TOKA_BIN wins over the folder compiled in.
std::string BinDir() {
  if (const char* bin = std::getenv("TOKA_BIN"); bin != nullptr && *bin != '\0') return bin;
  return TOKA_BIN;
}

// The date is padded or cut to 11 characters so that the suffix and tail start at a fixed distance
// from it; an eight-character date gets three spaces. The user is not padded, so its length shifts
// everything after it.
std::string Launch(std::string_view tail, std::string_view user, char scheme, char company,
                   std::string_view date, std::string_view suffix) {
  std::string line(user);
  line += scheme;
  line += company;
  line += Padded(date, 11);
  line += suffix;
  line += tail;
  return line;
}

// Differs from Launch in the mode character straight after the user, the extra character between
// scheme and company, and the lack of a tail.
std::string SetupLaunch(char mode, std::string_view user, char scheme, char pass_through,
                        char company, std::string_view date, std::string_view suffix) {
  std::string line(user);
  line += mode;
  line += scheme;
  line += pass_through;
  line += company;
  line += Padded(date, 11);
  line += suffix;
  return line;
}

// A record is 30 + 60 + 8 = 98 bytes. Longer names or directories are cut, which keeps the next
// record in step.
std::string MenuConRecord(std::string_view business_name, std::string_view data_directory) {
  return Padded(business_name, 30) + Padded(data_directory, 60) + std::string(8, '\0');
}

uint8_t Attribute(int fg, int bg) { return platform::MakeAttribute(fg, bg); }

std::string Screen::Row(int row) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return EncodeUtf8(rows[static_cast<size_t>(row - 1)]);
}

// Columns count code points, not bytes, so a line-drawing character takes one column. The start is
// checked because substr throws beyond the end, while a width reaching past the row just gives a
// shorter text.
std::string Screen::Text(int row, int col, int width) const {
  if (row < 1 || row > static_cast<int>(rows.size()) || col < 1) return {};
  const std::u32string& r = rows[static_cast<size_t>(row - 1)];
  const auto from = static_cast<size_t>(col - 1);
  if (from >= r.size()) return {};
  return EncodeUtf8(std::u32string_view(r).substr(from, static_cast<size_t>(width)));
}

// Each cell is two hex digits: column 3 reads the characters at offsets 4 and 5, and "1F" there
// gives 31. Zero is returned for a place off the screen and also when no attributes were saved.
uint8_t Screen::Attr(int row, int col) const {
  if (row < 1 || row > static_cast<int>(attrs.size()) || col < 1 || col > 80) return 0;
  const std::string& line = attrs[static_cast<size_t>(row - 1)];
  const auto at = static_cast<size_t>(col - 1) * 2;
  if (at + 2 > line.size()) return 0;
  unsigned value = 0;
  std::from_chars(line.data() + at, line.data() + at + 2, value, 16);
  return static_cast<uint8_t>(value);
}

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool Screen::Contains(std::string_view text) const {
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Screen::ToString() const {
  std::string out;
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) out += Row(row) + "\n";
  return out;
}

// A run without snapshots yields a blank 25 by 80 screen, so a test can search or print it without
// a check of its own.
const Screen& RunResult::screen() const {
  static const Screen kBlank{std::vector<std::u32string>(25, std::u32string(80, U' ')), {}};
  return snaps.empty() ? kBlank : snaps.back();
}

// The time allowed runs from here, just after the fork, and not from the call to Wait.
Process::Process(pid_t pid, std::string screen_path, std::string stderr_path, std::string keys_path,
                 int timeout_ms)
    : pid_(pid),
      screen_path_(std::move(screen_path)),
      stderr_path_(std::move(stderr_path)),
      keys_path_(std::move(keys_path)),
      deadline_ms_(NowMs() + timeout_ms) {}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_),
      reaped_(other.reaped_),
      raw_status_(other.raw_status_),
      screen_path_(std::move(other.screen_path_)),
      stderr_path_(std::move(other.stderr_path_)),
      keys_path_(std::move(other.keys_path_)),
      deadline_ms_(other.deadline_ms_) {
  // Marks the source as owning no child; otherwise both destructors would kill the same process
  // group.
  other.pid_ = -1;
}

Process::~Process() {
  // The negative pid signals the whole group, so helpers the program started go too. The wait that
  // follows collects the child and leaves no zombie.
  if (pid_ > 0 && !reaped_) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, &raw_status_, 0);
  }
}

// Asking also reaps: waitpid hands out an exit status just once, so it is kept in raw_status_, and
// reaped_ stops later calls from waiting again for a pid the system may have reused.
bool Process::Running() {
  if (pid_ <= 0 || reaped_) return false;
  if (::waitpid(pid_, &raw_status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

size_t Process::KeysRead() const {
  // The headless console keeps the offset of the next key to read beside the script.
  const std::string pos = ReadBytes(keys_path_ + ".pos");
  // Stays 0 while the position file is missing or empty, as before the program's first read.
  size_t offset = 0;
  std::from_chars(pos.data(), pos.data() + pos.size(), offset);
  return offset;
}

// The offset is looked at before the process, so a program that has already read enough and ended
// still counts as success.
bool Process::WaitForKeysRead(size_t bytes, int timeout_ms) {
  const int64_t give_up = NowMs() + timeout_ms;
  while (KeysRead() < bytes) {
    if (!Running() || NowMs() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True when the process has this very file open for reading only. Files are matched by device and
// inode, so the name used to open it does not matter.
bool Process::WaitsFor(const std::string& path) const {
  struct stat file;
  if (pid_ <= 0 || reaped_ || ::stat(path.c_str(), &file) != 0) return false;
  const std::string fds = "/proc/" + std::to_string(pid_) + "/fd";
  std::error_code ec;
  // With the error code, a process that has just gone gives an empty walk when its folder cannot
  // be opened.
  for (const auto& entry : fs::directory_iterator(fds, ec)) {
    struct stat open;
    if (::stat(entry.path().c_str(), &open) != 0 || open.st_dev != file.st_dev ||
        open.st_ino != file.st_ino) {
      continue;
    }
    // "flags:" in the open's fdinfo, in octal.
    std::istringstream info(ReadBytes("/proc/" + std::to_string(pid_) + "/fdinfo/" +
                                      entry.path().filename().string()));
    std::string field;
    unsigned flags = 0;
    while (info >> field) {
      if (field == "flags:" && info >> std::oct >> flags) {
        // The access mode is the low two bits: octal 0100000 is read-only and counts, 0100002 is
        // read-write and does not.
        if ((flags & O_ACCMODE) == O_RDONLY) return true;
        break;
      }
    }
  }
  return false;
}

RunResult Process::Wait() {
  RunResult result;
  while (Running()) {
    if (NowMs() > deadline_ms_) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &raw_status_, 0);
      reaped_ = true;
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(-pid_, SIGKILL);  // anything the program left running in its group
  // A run that timed out or died by a signal has no exit code, so the status keeps its initial
  // value.
  if (!result.timed_out && WIFEXITED(raw_status_)) result.status = WEXITSTATUS(raw_status_);
  // Read after the program has ended, so snapshots finished before a timeout are still returned.
  result.snaps = ParseSnapshots(ReadBytes(screen_path_));
  result.stderr_text = ReadBytes(stderr_path_);
  return result;
}

// Changes what exists at the moment of the call, so call it after the fixture files are written;
// later files get the modes they are created with.
void OpenToAll(const Terminal& t) {
  const fs::path root = fs::path(t.dir()).parent_path();
  ::chmod(root.c_str(), 0777);
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
  }
}

Terminal::Terminal() {
  if (TheRecoveryWay() == RecoveryWay::kSecondRoot) {
    Drive& drive = TheDrive();
    root_ = drive.now + "/t" + std::to_string(++drive.trees);
    fs::create_directory(root_);
    ::chmod(root_.c_str(), 0700);
  } else {
    root_ = TempRoot();
  }
  // The list holds this object's address, which MoveDriveTo later writes through; the destructor
  // takes it out again.
  Terminals().push_back(this);
  dir_ = root_ + "/term";
  // Ends with a slash, unlike the other two, because DataPath appends a name directly.
  data_dir_ = root_ + "/data/";
  run_dir_ = root_ + "/run";
  fs::create_directory(dir_);
  fs::create_directory(data_dir_);
  fs::create_directory(run_dir_);
  WriteMenuCon({data_dir_});
}

Terminal::~Terminal() {
  // Leaves the list before the tree goes, so that a later recovery does not walk or rename paths
  // for it.
  std::erase(Terminals(), this);
  const char* keep = std::getenv("TOKA_E2E_KEEP");
  if (keep != nullptr && std::string_view(keep) == "1") return;
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string Terminal::Path(std::string_view name) const { return dir_ + "/" + std::string(name); }
void Terminal::WriteFile(std::string_view name, std::string_view bytes) const {
  WriteBytes(Path(name), bytes);
}
std::string Terminal::ReadFile(std::string_view name) const { return ReadBytes(Path(name)); }
bool Terminal::Exists(std::string_view name) const { return fs::exists(Path(name)); }
void Terminal::Remove(std::string_view name) const {
  std::error_code ec;
  fs::remove(Path(name), ec);
}

// Directory iteration has no set order; sorting lets tests compare whole lists. Subfolders are
// named too but not entered.
static std::vector<std::string> ListOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Terminal::ListFiles() const { return ListOf(dir_); }
std::vector<std::string> Terminal::ListDataFiles() const { return ListOf(data_dir_); }

std::string Terminal::DataPath(std::string_view name) const {
  return data_dir_ + std::string(name);
}
void Terminal::WriteDataFile(std::string_view name, std::string_view bytes) const {
  WriteBytes(DataPath(name), bytes);
}
std::string Terminal::ReadDataFile(std::string_view name) const {
  return ReadBytes(DataPath(name));
}
bool Terminal::DataExists(std::string_view name) const { return fs::exists(DataPath(name)); }

// Companies are numbered from 1 in the order of the directories, so the second entry is "Company
// 2".
void Terminal::WriteMenuCon(const std::vector<std::string>& data_directories) const {
  std::string bytes;
  int n = 0;
  for (const std::string& d : data_directories) {
    bytes += MenuConRecord("Company " + std::to_string(++n), MenuConPath(d));
  }
  WriteFile("menu.con", bytes);
}

std::string Terminal::MenuConPath(const std::string& dir) const {
  if (TheRecoveryWay() != RecoveryWay::kSecondRoot) return dir;
  // A folder on the drive, as DOS names it from this terminal's directory: "..\DATA\".
  const std::string& drive = TheDrive().now;
  if (dir.compare(0, drive.size() + 1, drive + "/") != 0) return dir;
  // A relative path stays right when the drive moves to its other root, since the terminal's
  // folder and the data folder move together; an absolute one written into the file would go
  // stale.
  std::string out = fs::path(dir).lexically_relative(dir_).string();
  for (char& c : out) {
    c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!out.empty() && out.back() != '\\') out += '\\';
  return out;
}

RunResult Terminal::Run(std::string_view program, std::string_view launch_line,
                        std::string_view keys, const RunOptions& options) const {
  return Start(program, launch_line, keys, options).Wait();
}

Process Terminal::Start(std::string_view program, std::string_view launch_line,
                        std::string_view keys, const RunOptions& options) const {
  // The number gives each run its own key, screen and error files, so two programs started at the
  // same time do not share them.
  const int run = ++runs_;
  const std::string keys_path = run_dir_ + "/keys-" + std::to_string(run);
  const std::string screen_path = run_dir_ + "/screen-" + std::to_string(run);
  const std::string stderr_path = run_dir_ + "/stderr-" + std::to_string(run);
  WriteBytes(keys_path, keys);

  // Everything the child needs is made before the fork. Another user runs copies from
  // the test's tree: the build folder may be closed to that user.
  const bool other_user = options.as_other_user && ::geteuid() == 0;
  // When the test is not root, the wish for another user has no effect and the program runs as the
  // test's own user.
  std::string bin_dir = BinDir();
  if (other_user) {
    bin_dir = root_ + "/bin";
    fs::create_directory(bin_dir);
    ::chmod(bin_dir.c_str(), 0755);
    std::vector<std::string> names{std::string(program)};
    for (const char* picker : kPickers) names.emplace_back(picker);
    for (const std::string& name : names) {
      const fs::path from = fs::path(BinDir()) / name;
      // A file that was not built is skipped here; if it is the program itself, execve fails later
      // and the status is 127.
      if (!fs::exists(from)) continue;
      const fs::path to = fs::path(bin_dir) / name;
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      ::chmod(to.c_str(), 0755);
    }
  }
  const std::string path = bin_dir + "/" + std::string(program);
  const std::string arg0(program);
  const std::string arg1(launch_line);
  std::vector<std::string> env;
  std::string old_path;
  // The caller's own TOKA_ and LPT settings are held back so that they cannot change a run; PATH
  // is set aside to be rebuilt below.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("PATH=")) {
      old_path = std::string(v.substr(5));
      continue;
    }
    if (v.starts_with("TOKA_") || v.starts_with("LPT1=") || v.starts_with("LPT2=") ||
        v.starts_with("LPT3=")) {
      continue;
    }
    env.emplace_back(v);
  }
  // A PATH among the options comes first, so a test can put a stand-in program of its
  // own before the built ones.
  std::string path_first;
  for (const auto& [name, value] : options.env) {
    if (name == "PATH") path_first = value + ":";
  }
  if (options.path_replaces) {
    // Takes off the colon added above, since an empty PATH entry would mean the current directory.
    // Without a PATH option the variable is set but empty.
    env.push_back("PATH=" + path_first.substr(0, path_first.empty() ? 0 : path_first.size() - 1));
  } else {
    env.push_back("PATH=" + path_first + bin_dir + (old_path.empty() ? "" : ":" + old_path));
  }
  env.push_back("TOKA_KEYS=" + keys_path);
  env.push_back("TOKA_SCREEN=" + screen_path);
  env.push_back("TOKA_SCREEN_ATTRS=1");
  env.push_back("TOKA_CLOCK=" + options.clock);
  // The ways a recovery is tried: the drive's root where the test gives none, or the
  // file system that numbers each name apart.
  const auto given = [&](std::string_view name) {
    return std::any_of(options.env.begin(), options.env.end(),
                       [&](const auto& e) { return e.first == name; });
  };
  // The default is added only when the test gives none, so the name does not stand twice in the
  // child's environment.
  if (TheRecoveryWay() == RecoveryWay::kSecondRoot && !given("TOKA_DRIVE_ROOT")) {
    env.push_back("TOKA_DRIVE_ROOT=" + TheDrive().now);
  }
  if (TheRecoveryWay() == RecoveryWay::kNameInodes && !given("TOKA_INODE_PER_NAME")) {
    env.push_back("TOKA_INODE_PER_NAME=1");
  }
  for (const auto& [name, value] : options.env) {
    if (name != "PATH") env.push_back(name + "=" + value);
  }
  // These pointers reach into the strings of `env`, which must not change or grow from here until
  // the exec.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The whole launch line is a single argument, so its padding spaces arrive intact.
  char* argv[] = {const_cast<char*>(arg0.c_str()), const_cast<char*>(arg1.c_str()), nullptr};

  const std::string current_dir = options.current_dir.empty() ? dir_ : options.current_dir;

  // Parent and child both call setpgid, so the group exists before the program starts and before
  // the parent can signal it, whichever side runs first.
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    const int err = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Mounting needs root, so it comes before the change of user, and chdir comes after both so
    // that it resolves in the new view with that user's rights. A failed step exits with 126, a
    // failed exec with 127. _exit skips the parent's exit handlers, one of which removes the
    // drive.
    if (options.machine && !EnterMachine(*options.machine, err)) ::_exit(126);
    if (other_user && !BecomeOtherUser()) ::_exit(126);
    if (options.address_space_limit != 0) {
      const rlimit limit{options.address_space_limit, options.address_space_limit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    if (::chdir(current_dir.c_str()) != 0) ::_exit(126);
    if (in >= 0) ::dup2(in, 0);
    // Standard output goes to the same file, so stderr_text holds both streams.
    if (err >= 0) {
      ::dup2(err, 1);
      ::dup2(err, 2);
    }
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  return Process(pid, screen_path, stderr_path, keys_path, options.timeout_ms);
}

// AddressSanitizer reserves a vast range of addresses for its shadow memory, which RLIMIT_AS would
// refuse. GCC announces it by a macro and Clang by __has_feature, which is tested in a nested #if
// because other preprocessors cannot parse the call.
std::string AddressLimitBlocker() {
#if defined(__SANITIZE_ADDRESS__)
  return "AddressSanitizer cannot run under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return "AddressSanitizer cannot run under an address-space limit";
#endif
#endif
  return {};
}

// Tries it in a child, because giving up root cannot be undone. The parent folder is tested and
// not the tree itself, whose mode OpenToAll can change. Without root the answer is empty, since
// Start then changes no user.
std::string Terminal::OtherUserBlocker() const {
  if (::geteuid() != 0) return {};
  const std::string parent = fs::path(root_).parent_path().string();
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    // Exit codes 2 and 3 tell the parent which step failed. After setuid the real user id is
    // changed as well, and that is the one access() checks.
    if (!BecomeOtherUser()) ::_exit(2);
    ::_exit(::access(parent.c_str(), X_OK) == 0 ? 0 : 3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the check as user nobody did not finish";
  switch (WEXITSTATUS(status)) {
    case 0:
      return {};
    case 2:
      return "cannot become user nobody (uid 65534) to run as another user";
    default:
      return "user nobody cannot enter " + parent +
             ", where the test's files are made; set TMPDIR to a folder all users can enter";
  }
}

// Creates the file if it is missing and hands the open to the caller. One file system object
// serves all calls; a refused open throws with its error number.
std::unique_ptr<platform::File> Terminal::Hold(const std::string& path, platform::Access access,
                                               platform::Deny deny) const {
  static std::unique_ptr<platform::FileSystem> files = platform::MakePosixFileSystem();
  std::unique_ptr<platform::File> file;
  const int error = files->Open(path, access, deny, platform::Disposition::kOpenOrCreate, &file);
  if (error != 0) throw std::runtime_error("cannot hold " + path + ": " + std::to_string(error));
  return file;
}

bool IsHeld(const std::string& path) {
  // Opened for reading only, without following a link or waiting on a FIFO; no lock is
  // taken on this open, and its close drops none of anyone's (the protocol's locks
  // belong to the opens that took them).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A missing file or a symbolic link cannot be opened this way and counts as not held.
  if (fd < 0) return false;
  const bool held = !platform::sharing::NoOpenHoldsMarkers(fd);
  ::close(fd);
  return held;
}

bool WaitUntil(Process& p, const std::function<bool()>& done) {
  const int64_t give_up = NowMs() + 120000;
  while (!done()) {
    // Asks once more after the program has ended, because it may have met the condition between
    // the last check and its exit.
    if (!p.Running()) return done();
    if (NowMs() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<std::string> UserLogTexts(const Terminal& t) {
  constexpr size_t kRecord = 58, kText = 6, kWidth = 50;
  const std::string log = t.ReadDataFile("7.log");
  std::vector<std::string> out;
  // A record is 58 bytes with its text at bytes 6 to 55, so the second text starts at 64. An
  // incomplete record at the end is left out.
  for (size_t off = 0; off + kRecord <= log.size(); off += kRecord) {
    std::string text = log.substr(off + kText, kWidth);
    // For a text of spaces alone the search gives npos, and adding 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

int CountLogTexts(const Terminal& t, std::string_view prefix) {
  int n = 0;
  // rfind from position 0 can match only at the start, so a text with the prefix further in does
  // not count.
  for (const std::string& text : UserLogTexts(t)) n += text.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// A missing file reads as an empty one, which lets the polling code ask before the program has
// created its files.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteHugeFile(const std::string& path) {
  WriteBytes(path, "");
  // The size is 3221225472 bytes, above the signed 32-bit limit of 2147483647. The cast comes
  // before the shift because 3 << 30 does not fit an int. Growing the file by resizing writes no
  // data, so it takes little disk space where sparse files are supported.
  std::filesystem::resize_file(path, uint64_t{3} << 30);
}

}  // namespace e2e
