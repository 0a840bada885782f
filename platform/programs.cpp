#include "platform/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"

extern char** environ;

namespace platform {
namespace {

// The claim handed down to one program started: the descriptor to copy to
// kClaimDescriptor in it, and the environment entry naming it.
struct HandedDown {
  const std::string variable_prefix = std::string(kClaimVariable) + "=";
  std::string variable = variable_prefix + std::to_string(kClaimDescriptor);
  int spare = -1;

  HandedDown() = default;
  ~HandedDown() {
    if (spare >= 0) ::close(spare);
  }
  HandedDown(const HandedDown&) = delete;
  HandedDown& operator=(const HandedDown&) = delete;

  // The descriptor to copy into the program; -1 when nothing is handed down. A claim
  // that sits at kClaimDescriptor already is copied from a spare descriptor: a copy of
  // a descriptor onto itself would keep its close-on-exec mark.
  int Source() {
    const int fd = HandedDownDescriptor();
    if (fd != kClaimDescriptor) return fd;
    spare = ::fcntl(fd, F_DUPFD_CLOEXEC, kClaimDescriptor + 1);
    return spare;
  }
};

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

    // The program runs on this terminal as part of this run: it is given the open of
    // the terminal's claim that this run holds (HandDownClaim), at kClaimDescriptor and
    // named in the environment. No other claim variable goes with it: one this run was
    // started with names nothing in the program.
    HandedDown claim;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (!std::string_view(*e).starts_with(claim.variable_prefix)) env.push_back(*e);
    }
    if (const int from = claim.Source(); from >= 0 &&
        posix_spawn_file_actions_adddup2(&actions, from, kClaimDescriptor) == 0) {
      env.push_back(claim.variable.data());
    }
    env.push_back(nullptr);

    struct sigaction ignore = {}, old_int = {}, old_quit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);

    pid_t pid = 0;
    // glibc reports a failed exec here, so a program that is not found starts nothing.
    int err = posix_spawnp(&pid, name.c_str(), &actions, &attr, argv, env.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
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
