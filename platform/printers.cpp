/*
 * Opens printer ports from environment variables and sends jobs to a file or device, or to a shell
 * command's standard input. Opening looks the port up afresh each time and hands back an object
 * that owns the descriptor and, for a command, the child process. Writes go through one loop that
 * bounds each wait for a slow device. For a command, a successful write only means the pipe took
 * the bytes; whether the job worked is known when the port is closed, which ends the command's
 * input and collects its exit status.
 */
#include "platform/printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/run_error.h"

extern char** environ;

namespace platform {
namespace {

// How long a printer may refuse to take more bytes before the write is given up as a
// time-out; TOKA_PRINTER_TIMEOUT_MS shortens it for tests.
int TimeoutMs() {
  // The whole text must be a positive number that fits an int: "200" gives 200, while "2s", "0"
  // and "-1" fall back to 5000.
  const char* text = std::getenv("TOKA_PRINTER_TIMEOUT_MS");
  int ms = 0;
  if (text != nullptr) {
    std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), ms);
    if (ec == std::errc() && end == s.data() + s.size() && ms > 0) return ms;
  }
  return 5000;
}

// Writes everything to a non-blocking descriptor, waiting at most the time-out for the
// device to take each part. A closed pipe raises no signal: the job just fails.
int WriteAll(int fd, std::string_view bytes) {
  // With SIGPIPE blocked in this thread, a write to a closed pipe returns EPIPE instead of ending
  // the program. The signal stays pending, so it must be taken off before the old mask is
  // restored, or it would be delivered then.
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  int result = 0;
  size_t done = 0;
  while (done < bytes.size() && result == 0) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p = {fd, POLLOUT, 0};
      // Each wait gets the full time-out again, so a slow device that keeps taking bytes may run
      // far past it in total. An interrupted wait leaves `result` at 0 and the write is tried
      // again.
      int ready = ::poll(&p, 1, TimeoutMs());
      if (ready == 0) result = kErrDeviceTimeout;
      if (ready < 0 && errno != EINTR) result = kErrDeviceFault;
    } else {
      if (errno == EPIPE) {
        struct timespec zero = {0, 0};
        sigtimedwait(&pipe_set, nullptr, &zero);  // drops the pending SIGPIPE
      }
      result = kErrDeviceFault;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  return result;
}

class FilePort final : public PrinterPort {
 public:
  explicit FilePort(int fd) : fd_(fd) {}
  ~FilePort() override { Close(); }
  int Write(std::string_view bytes) override {
    return fd_ < 0 ? kErrDeviceFault : WriteAll(fd_, bytes);
  }
  int Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return 0;
  }

 private:
  int fd_;
};

class CommandPort final : public PrinterPort {
 public:
  CommandPort(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
  ~CommandPort() override { Close(); }

  int Write(std::string_view bytes) override {
    if (fd_ < 0) return kErrDeviceFault;
    int err = WriteAll(fd_, bytes);
    if (err == kErrDeviceTimeout) stalled_ = true;
    return err;
  }

  // Waits for the command to take the whole job and finish; one that does not finish
  // within the time-out (or that already stalled) is stopped.
  int Close() override {
    // Closing the pipe comes before the wait: a command that reads to the end of its input would
    // otherwise not finish.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return 0;
    int status = 0;
    int result = 0;
    int waited = 0;
    // `waited` adds up the 10 ms sleeps, not clock time: a limit of 25 allows three of them. After
    // a stall the limit is 0, so a command still running at the first check is killed at once.
    const int limit = stalled_ ? 0 : TimeoutMs();
    for (;;) {
      pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (r < 0 && errno != EINTR) {
        result = kErrDeviceFault;
        break;
      }
      // The negative pid names the process group made in OpenCommand, so the shell's children in
      // it die too. The blocking wait then reaps the shell.
      if (waited >= limit) {
        ::kill(-pid_, SIGKILL);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        result = kErrDeviceTimeout;
        break;
      }
      struct timespec tick = {0, 10 * 1000 * 1000};
      nanosleep(&tick, nullptr);
      waited += 10;
    }
    // Forgotten once waited for, so the destructor's Close after an explicit one returns 0 and
    // cannot signal a later process with the same pid.
    pid_ = -1;
    if (result == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) result = kErrDeviceFault;
    return result;
  }

 private:
  int fd_;
  pid_t pid_;
  bool stalled_ = false;
};

int OpenCommand(const std::string& command, std::unique_ptr<PrinterPort>* out) {
  int fds[2];
  // Close-on-exec keeps the pipe's write end out of the command, which would otherwise hold its
  // own input open and never see its end. The copy made on descriptor 0 stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return kErrDeviceFault;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // What the command says would land on the operator's screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);  // so that a stalled job can be stopped whole
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string sh = "/bin/sh", dash_c = "-c", cmd = command;
  char* argv[] = {sh.data(), dash_c.data(), cmd.data(), nullptr};
  pid_t pid = 0;
  // Success means only that the shell started. A command it cannot find shows up later, as a
  // failed write or a non-zero exit status in Close.
  int err = posix_spawn(&pid, sh.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return kErrDeviceFault;
  }
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  *out = std::make_unique<CommandPort>(fds[1], pid);
  return 0;
}

class EnvPrinters final : public Printers {
 public:
  int Open(int port, std::unique_ptr<PrinterPort>* out) override {
    out->reset();
    if (port < 1 || port > 3) return kErrNoPrinter;
    std::string name = "LPT" + std::to_string(port);
    const char* mapping = std::getenv(name.c_str());
    if (mapping == nullptr || *mapping == '\0') return kErrNoPrinter;
    std::string target = mapping;
    // "|lpr -s" runs "lpr -s" through the shell; a value without the bar is a path.
    if (target[0] == '|') return OpenCommand(target.substr(1), out);
    // Non-blocking also applies to the open itself: a named pipe with no reader fails with ENXIO,
    // reported as no printer, instead of hanging. Since a missing file is created, ENOENT usually
    // points to a missing directory.
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
      return (errno == ENOENT || errno == ENXIO || errno == ENODEV) ? kErrNoPrinter
                                                                    : kErrDeviceFault;
    }
    *out = std::make_unique<FilePort>(fd);
    return 0;
  }
};

}  // namespace

std::unique_ptr<Printers> MakeEnvPrinters() { return std::make_unique<EnvPrinters>(); }

}  // namespace platform
