#include "platform/assets/json_file.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "platform/assets/scene_load_error.h"

namespace ch {

namespace {

// Follows the parser's events to know where it is, as a JSON pointer, when a key repeats.
class DuplicateKeyWatch {
 public:
  bool event(nlohmann::json::parse_event_t e, const nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (e) {
      case E::object_start:
        frames_.push_back({true, {}, {}, 0});
        break;
      case E::array_start:
        frames_.push_back({false, {}, {}, 0});
        break;
      case E::key: {
        Frame& f = frames_.back();
        std::string k = parsed.get<std::string>();
        if (!f.keys.insert(k).second && !duplicate_) {
          std::string at = pointer();
          duplicate_ = "key '" + k + "' is written twice in the object at " + (at.empty() ? std::string("the top level") : at);
        }
        f.key = k;
        break;
      }
      case E::object_end:
      case E::array_end:
        frames_.pop_back();
        elementDone();
        break;
      case E::value:
        elementDone();
        break;
    }
    return true;
  }
  const std::optional<std::string>& duplicate() const { return duplicate_; }

 private:
  struct Frame {
    bool object;
    std::set<std::string> keys;
    std::string key;
    size_t index;
  };
  void elementDone() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
  }
  std::string pointer() const {
    std::string p;
    for (size_t i = 0; i + 1 < frames_.size(); ++i)
      p += "/" + (frames_[i].object ? frames_[i].key : std::to_string(frames_[i].index));
    return p;
  }
  std::vector<Frame> frames_;
  std::optional<std::string> duplicate_;
};

}  // namespace

nlohmann::json parseJsonText(const std::string& text, const std::string& shown) {
  DuplicateKeyWatch watch;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text, [&](int, nlohmann::json::parse_event_t e, nlohmann::json& parsed) {
      return watch.event(e, parsed);
    });
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors carry "line L, column C"; a number too large for a double comes as an
    // out-of-range error.  Drop the library's internal prefix from both.
    std::string what = e.what();
    size_t close = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos) what = what.substr(close + 2);
    throw SceneLoadError(shown + ": bad JSON: " + what);
  }
  if (watch.duplicate())
    throw SceneLoadError(shown + ": " + *watch.duplicate() + "; only one value can count");
  return doc;
}

nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& shown) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw SceneLoadError(shown + ": no such file (" + file.string() + ")");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneLoadError(shown + ": cannot be read (" + file.string() + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str(), shown);
}

}  // namespace ch
