/*
 * Blocks three stop signals on construction and puts the caller's earlier mask back on
 * destruction.
 */
#include "platform/signals.h"

#include <signal.h>

#include <cstring>

namespace platform {

static_assert(sizeof(sigset_t) <= 128, "SignalHold keeps a sigset_t");

SignalHold::SignalHold() {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGHUP);
  sigaddset(&block, SIGINT);
  sigaddset(&block, SIGTERM);
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  std::memcpy(saved_, &old, sizeof old);
}

SignalHold::~SignalHold() {
  sigset_t old;
  std::memcpy(&old, saved_, sizeof old);
  // Restoring the whole mask, rather than unblocking three signals, keeps them blocked when a
  // nested hold ends inside an outer one.
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace platform
