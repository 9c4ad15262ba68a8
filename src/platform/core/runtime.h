#pragma once
// What one run of the game shares across the scenes it plays: the component types and tags
// scene files may name, the per-run services (the preference store, analytics, the social
// network), the target frame rate, the quit flag and the control of game time.
//
// The runner makes one runtime and hands it to every scene it loads; a test or a benchmark
// makes its own.  Nothing here is process-wide, so scenes on different runtimes (two save
// directories, a bot beside a benchmark) run side by side in one process without touching
// each other's progress.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/time_control.h"

namespace ch {

class FrameProfiler;

class Runtime {
 public:
  explicit Runtime(ComponentRegistry types = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The names scene files may use for component types and tags.
  ComponentRegistry& types() { return types_; }
  const ComponentRegistry& types() const { return types_; }

  // The runtime's service of type S, made with S() on first use: an in-memory preference
  // store, analytics that has not been started, and so on.
  template <class S>
  S& service() {
    if (S* s = findService<S>()) return *s;
    return provide(std::make_shared<S>());
  }
  // Gives the runtime its S before anything uses it.  std::logic_error when it has one
  // already: whatever holds the old one (the progress records of a scene) would be left with
  // a service that no longer belongs to the run.
  template <class S>
  S& provide(std::shared_ptr<S> s) {
    if (!s) throw std::invalid_argument("Runtime::provide: no service given");
    auto [it, added] = services_.emplace(std::type_index(typeid(S)), s);
    if (!added)
      throw std::logic_error(std::string("this runtime already has a ") + typeid(S).name() + "; make a new runtime instead");
    // A service that logs (the store, analytics) logs into this run's history.
    if constexpr (requires { s->setLog(&log_); }) s->setLog(&log_);
    return *s;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // This run's development log and its history (platform/core/log.h).
  Log& log() { return log_; }
  const Log& log() const { return log_; }

  // Frames per second the windowed runner paces itself to; 0 or less: as fast as it can.
  int targetFrameRate = 60;
  // Asks the run to end after the current frame (the runner saves and leaves).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Pause, single frames and the time scale of every scene this run plays
  // (platform/core/time_control.h): runtime.timeControl().pause(TimeControl::kMenu).
  TimeControl& timeControl() { return timeControl_; }
  const TimeControl& timeControl() const { return timeControl_; }
  // Measures where each frame's time goes while one is given (the developer windows' graph);
  // nullptr: nothing is measured.  The caller keeps it alive while it is set.
  void setProfiler(FrameProfiler* profiler) { profiler_ = profiler; }
  FrameProfiler* profiler() const { return profiler_; }

 private:
  ComponentRegistry types_;
  Log log_;  // before the services: they may still log while they go
  std::map<std::type_index, std::shared_ptr<void>> services_;
  bool quitRequested_ = false;
  TimeControl timeControl_;
  FrameProfiler* profiler_ = nullptr;
};

}  // namespace ch
