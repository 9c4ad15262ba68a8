// Ctrl-C and SIGTERM only ask the loop to leave; the loop saves and ends normally.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/app/exit_signal.h"

namespace {

TEST(ExitSignal, SignalOnlyRequestsTheExit) {
  ch::installExitSignals();
  EXPECT_FALSE(ch::exitSignalled());
  std::raise(SIGTERM);
  EXPECT_TRUE(ch::exitSignalled());
}

}  // namespace
