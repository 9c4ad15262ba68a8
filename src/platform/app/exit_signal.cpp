#include "platform/app/exit_signal.h"

#include <atomic>
#include <csignal>

namespace ch {

namespace {

std::atomic<bool> gExitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onExitSignal(int sig) {
  if (gExitSignalled.load()) {
    // The loop did not get to leave after the first request: stop now.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gExitSignalled.store(true);
}

}  // namespace

void installExitSignals() {
  struct sigaction sa {};
  sa.sa_handler = onExitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

bool exitSignalled() { return gExitSignalled.load(); }

}  // namespace ch
