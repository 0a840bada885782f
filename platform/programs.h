// Starting another program and waiting for it: directly (no shell, so nothing typed
// can become a command), found through PATH, with the launch line as its one argument,
// inheriting the current directory, the environment and the terminal.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Programs {
 public:
  virtual ~Programs() = default;
  // Returns 0 when the program ran (its exit status in *status), kErrNotFound (53)
  // when it could not be found or started.
  virtual int Run(const std::string& program, const std::string& launch_line, int* status) = 0;
};

std::unique_ptr<Programs> MakePosixPrograms();

}  // namespace platform
