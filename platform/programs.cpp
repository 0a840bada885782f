#include "platform/programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/group_journal.h"
#include "platform/run_error.h"

extern char** environ;

namespace platform {
namespace {

class PosixPrograms final : public Programs {
 public:
  int Run(const std::string& program, const std::string& launch_line, int* status) override {
    *status = 0;
    if (program.empty()) return kErrNotFound;
    // What this terminal's groups wrote is in the files before the program reads them.
    if (int err = SettleHeldWrites()) return err;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The started program gets the keyboard signals back (the caller ignores them while
    // it waits, as it does when it runs in raw mode).
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::string name = program;
    std::string line = launch_line;
    char* argv[] = {name.data(), line.data(), nullptr};

    struct sigaction ignore = {}, old_int = {}, old_quit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);

    pid_t pid = 0;
    // glibc reports a failed exec here, so a program that is not found starts nothing.
    int err = posix_spawnp(&pid, name.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    int result = kErrNotFound;
    if (err == 0) {
      int wstatus = 0;
      while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(wstatus)) {
        *status = WEXITSTATUS(wstatus);
      } else if (WIFSIGNALED(wstatus)) {
        *status = 128 + WTERMSIG(wstatus);
      }
      result = 0;
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return result;
  }
};

}  // namespace

std::unique_ptr<Programs> MakePosixPrograms() { return std::make_unique<PosixPrograms>(); }

}  // namespace platform
