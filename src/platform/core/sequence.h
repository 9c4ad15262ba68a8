#pragma once
// Timed sequences: C++20 coroutines that wait for the next frame or for seconds of game time.
//
//   ch::Sequence zoneup() {
//     ring->grow();
//     co_await ch::waitSeconds(3.f);
//     ...
//   }
//
// A started sequence runs at once up to its first wait.  The scene resumes it after the
// frame steps of a later frame.  All sequences of a component end when its object is
// deactivated.
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

namespace ch {

enum class WaitKind { None, NextFrame, Seconds, PhysicsStep };

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitPhysicsStep {};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(float s) { return {s}; }
// Resumes after the next physics step (and its reports).
inline WaitPhysicsStep waitPhysicsStep() { return {}; }

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0.f;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitPhysicsStep) {
      wait = WaitKind::PhysicsStep;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs up to the next wait; rethrows what the body threw.
  void resume() {
    if (done()) return;
    h_.promise().wait = WaitKind::None;
    h_.resume();
    if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, nullptr));
  }
  WaitKind waitKind() const { return h_ ? h_.promise().wait : WaitKind::None; }
  float waitSecondsValue() const { return h_ ? h_.promise().seconds : 0.f; }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_{};
};

}  // namespace ch
