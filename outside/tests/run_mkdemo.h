// Runs the built mkdemo with its two directories (and the drive root, when one is given)
// and returns its exit status; or registers a demo terminal with it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace outside::test {

inline int RunMkdemo(const std::string& data_dir, const std::string& terminal_dir,
                     const std::string& drive_root = "") {
  const std::string program = std::string(TOKA_BIN) + "/mkdemo";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Quiet: the tests read the files, not the message.
    ::freopen("/dev/null", "w", stdout);
    if (drive_root.empty()) {
      ::execl(program.c_str(), "mkdemo", data_dir.c_str(), terminal_dir.c_str(),
              static_cast<char*>(nullptr));
    } else {
      ::execl(program.c_str(), "mkdemo", data_dir.c_str(), terminal_dir.c_str(), drive_root.c_str(),
              static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// `mkdemo --register <data-dir> <suffix>`, as scripts/demo runs it before the launcher.
inline int RegisterWithMkdemo(const std::string& data_dir, const std::string& suffix) {
  const std::string program = std::string(TOKA_BIN) + "/mkdemo";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(program.c_str(), "mkdemo", "--register", data_dir.c_str(), suffix.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace outside::test
