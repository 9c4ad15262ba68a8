#pragma once
// Results in the engine layer (docs/results.md):
//   - bad data throws, naming its place: a scene value (file, object, field), a name no
//     registration knows, an argument no caller may pass (a NaN, a negative range);
//   - a query, or a command whose outcome depends on the world rather than on the caller
//     (no mesh point near, a path that ends short, an inactive object), returns a status the
//     caller looks at, and throws nothing;
//   - services that must never stop the game (the preference store, analytics) report their
//     problems (a list, the development log) and answer queries about their state.
#include <optional>
#include <stdexcept>

namespace ch {

// How a query came out.
enum class QueryStatus {
  Found,    // what was asked for
  Partial,  // the nearest the world allows (a path that ends short of its goal)
  None,     // nothing: no value to read
};

const char* describe(QueryStatus s);

// A query's value and how it came out.  Tests like an optional: true, *, -> and has_value()
// when there is a value (found or partial); value() throws std::logic_error when there is none.
template <class T>
class Query {
 public:
  Query() = default;  // none
  Query(QueryStatus status, const T& value) : status_(status), value_(value) {}
  static Query found(const T& value) { return Query(QueryStatus::Found, value); }
  static Query partial(const T& value) { return Query(QueryStatus::Partial, value); }
  static Query none() { return Query(); }

  QueryStatus status() const { return status_; }
  bool has_value() const { return status_ != QueryStatus::None; }
  explicit operator bool() const { return has_value(); }
  const T& value() const {
    if (!has_value()) throw std::logic_error("query result read although it found nothing");
    return value_;
  }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  operator std::optional<T>() const { return has_value() ? std::optional<T>(value_) : std::nullopt; }

 private:
  QueryStatus status_ = QueryStatus::None;
  T value_{};
};

// How a timed sequence came out of being started.
enum class SequenceStart {
  Running,     // waiting for its next step
  Finished,    // ran to its end in the first step
  NotStarted,  // the component's object is inactive (noted in the development log)
};

}  // namespace ch
