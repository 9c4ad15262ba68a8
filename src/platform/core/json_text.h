#pragma once
// Reading JSON text strictly, for every file the game reads (scenes, prefabs, animators,
// effects, input scripts and replays, the saved progress):
//   - a syntax error, or a number too large for its type, names the line and column;
//   - a key written twice in one object is an error naming the object's place in the
//     document, rather than a silently dropped value;
//   - nesting deeper than a limit is an error, so no file can drive the recursive walks over
//     a document (copying, printing, comparing) deep enough to exhaust the stack.
// The cost is linear in the text: the document is built directly from the parser's events.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ch {

// Deeper than any data file needs (a scene object under 100 levels of children is 200).
inline constexpr std::size_t kJsonMaxDepth = 256;

// what(): the fault and its place, without a file name ("line 2, column 18: ...").
class JsonTextError : public std::runtime_error {
 public:
  // Syntax: not JSON at all; NumberRange: a number too large for its type; the others are
  // JSON, but unusable.
  enum class Kind { Syntax, NumberRange, Duplicate, TooDeep };
  JsonTextError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
  Kind kind;
};

namespace json_text {
// "line L, column C" of a byte offset (both counted from 1).
std::string placeOf(std::string_view text, std::size_t offset);
// The byte offset at which the nesting of `text` first goes deeper than `maxDepth`.
std::size_t deepestOpening(std::string_view text, std::size_t maxDepth);
// The library's message without its "[json.exception...] " prefix.
std::string libraryMessage(const std::exception& e);
}  // namespace json_text

template <class BasicJson>
class StrictJsonBuilder {
 public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  explicit StrictJsonBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(number_integer_t v) { return put(v); }
  bool number_unsigned(number_unsigned_t v) { return put(v); }
  bool number_float(number_float_t v, const string_t&) { return put(v); }
  bool string(string_t& v) { return put(std::move(v)); }
  bool binary(binary_t&) { return true; }  // JSON text has no binary values
  bool start_object(std::size_t) { return open(BasicJson::object()); }
  bool start_array(std::size_t) { return open(BasicJson::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(string_t& k) {
    Level& top = stack_.back();
    if (top.node->contains(k)) {
      std::string at = pointerToTop();
      fault_ = Fault::Duplicate;
      message_ =
          "key '" + std::string(k) + "' is written twice in the object at " + (at.empty() ? std::string("the top level") : at);
      return false;
    }
    top.key = k;
    top.slot = &(*top.node)[k];
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    fault_ = Fault::Syntax;
    offset_ = position >= token.size() ? position - token.size() : 0;
    message_ = json_text::libraryMessage(e);
    // The library's syntax errors say where they are; its number overflows do not.
    placed_ = dynamic_cast<const nlohmann::detail::parse_error*>(&e) != nullptr;
    return false;
  }

  enum class Fault { None, Syntax, Duplicate, TooDeep };
  Fault fault() const { return fault_; }
  const std::string& message() const { return message_; }
  std::size_t offset() const { return offset_; }
  bool placed() const { return placed_; }
  BasicJson& result() { return root_; }

 private:
  struct Level {
    BasicJson* node;
    BasicJson* slot = nullptr;  // objects: the value of the last key read
    std::string key;
  };

  BasicJson* place(BasicJson&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Level& top = stack_.back();
    if (top.node->is_array()) {
      top.node->push_back(std::move(v));
      return &top.node->back();
    }
    *top.slot = std::move(v);
    return top.slot;
  }
  template <class V>
  bool put(V&& v) {
    place(BasicJson(std::forward<V>(v)));
    return true;
  }
  bool open(BasicJson&& container) {
    if (stack_.size() >= maxDepth_) {
      fault_ = Fault::TooDeep;
      return false;
    }
    stack_.push_back(Level{place(std::move(container)), nullptr, {}});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  // The place of the innermost open container, as a JSON pointer.
  std::string pointerToTop() const {
    std::string p;
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i)
      p += "/" + (stack_[i].node->is_array() ? std::to_string(stack_[i].node->size() - 1) : stack_[i].key);
    return p;
  }

  std::size_t maxDepth_;
  BasicJson root_;
  std::vector<Level> stack_;
  Fault fault_ = Fault::None;
  std::string message_;
  std::size_t offset_ = 0;
  bool placed_ = false;
};

// Parses `text` as described at the top; throws JsonTextError.
template <class BasicJson = nlohmann::json>
BasicJson parseStrictJson(std::string_view text, std::size_t maxDepth = kJsonMaxDepth) {
  StrictJsonBuilder<BasicJson> builder(maxDepth);
  bool ok = BasicJson::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  using Fault = typename StrictJsonBuilder<BasicJson>::Fault;
  if (ok && builder.fault() == Fault::None) return std::move(builder.result());
  switch (builder.fault()) {
    case Fault::Duplicate:
      throw JsonTextError(JsonTextError::Kind::Duplicate, builder.message() + "; only one value can count");
    case Fault::TooDeep:
      throw JsonTextError(JsonTextError::Kind::TooDeep, json_text::placeOf(text, json_text::deepestOpening(text, maxDepth)) +
                                                            ": lists and objects are nested more than " +
                                                            std::to_string(maxDepth) + " deep");
    default: {
      const std::string& m = builder.message();
      if (builder.placed()) throw JsonTextError(JsonTextError::Kind::Syntax, m);
      throw JsonTextError(JsonTextError::Kind::NumberRange, json_text::placeOf(text, builder.offset()) + ": " + m);
    }
  }
}

}  // namespace ch
