// Holding off the signals that would stop a program in the middle of a rewrite.
#pragma once

namespace platform {

// While it lives, hang-up, interrupt and termination signals are blocked for this
// process; they are delivered (and act as usual) once it is gone. For the short
// stretches in which a program rewrites shared files in place. Nesting is allowed.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  unsigned char saved_[128];  // the signal mask before (a sigset_t)
};

}  // namespace platform
