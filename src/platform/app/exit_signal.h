#pragma once
// Exit on SIGINT and SIGTERM: the handler only sets a flag, which the frame loop polls to
// save and leave normally.  A second signal while the flag is set ends the process at once,
// so a stuck loop can still be interrupted.  (A signal reaches the process, so this flag is
// the one piece of exit state that cannot belong to a runtime; the loop passes it on to its
// runtime's quit flag.)
namespace ch {

void installExitSignals();
bool exitSignalled();

}  // namespace ch
