#include "strict_json.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace psr::app {
namespace {

using json = nlohmann::json;

// What happens to a value as it is read: kept whole, kept as a container on
// the way to a kept path, or read and dropped.
enum class Mode { Whole, Way, Skip };

// Builds the text's value from the parser's events (nlohmann's public SAX
// interface) and stops at the first key that a kept object repeats. One
// pass, so that its time grows with the text alone.
class StrictReader {
 public:
  StrictReader(json& root, const JsonKept& kept) : root_(root), kept_(kept) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool b) { return Add(b); }
  bool number_integer(json::number_integer_t x) { return Add(x); }
  bool number_unsigned(json::number_unsigned_t x) { return Add(x); }
  bool number_float(json::number_float_t x, const std::string&) { return Add(x); }
  bool string(std::string& text) { return Add(std::move(text)); }
  bool binary(json::binary_t& bytes) { return Add(json::binary(std::move(bytes))); }
  bool start_object(std::size_t) { return Enter(json::object(), true); }
  bool start_array(std::size_t) { return Enter(json::array(), false); }
  bool end_object() { return Leave(); }
  bool end_array() { return Leave(); }
  bool key(std::string& key) {
    Frame& top = frames_.back();
    if (top.mode == Mode::Skip) return true;
    if (!top.keys.insert(key).second) {
      fault_ = JsonFault{JsonFault::Kind::RepeatedKey, "", Place(), key};
      return false;
    }
    top.child = top.mode == Mode::Whole ? Mode::Whole : ModeOf(top.path.empty() ? key : top.path + "." + key);
    top.child_path = top.path.empty() ? key : top.path + "." + key;
    top.key = std::move(key);
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&, const json::exception& error) {
    // nlohmann's exception 406: a number out of the double range.
    constexpr int kNumberOverflow = 406;
    fault_ = JsonFault{JsonFault::Kind::Syntax, error.what(), {}, "", byte, error.id == kNumberOverflow};
    return false;
  }

  const std::optional<JsonFault>& Fault() const { return fault_; }

 private:
  struct Frame {
    json* value;  // the object or array being filled; nullptr when dropped
    bool is_object;
    Mode mode;
    std::string path;  // the keys down to it, joined by '.', for a container on the way
    std::set<std::string> keys;
    std::string key;  // the last key read in an object
    Mode child = Mode::Whole;
    std::string child_path;
    std::size_t elements = 0;  // the values begun in an array
  };

  Mode ModeOf(const std::string& path) const {
    Mode mode = Mode::Skip;
    for (const std::string& k : *kept_.paths) {
      if (path == k || path.starts_with(k + ".")) return Mode::Whole;
      if (k.starts_with(path + ".")) mode = Mode::Way;
    }
    return mode;
  }

  // The mode of the value that begins where the parser is, and its path.
  std::pair<Mode, std::string> Next() {
    if (frames_.empty()) return {kept_.paths ? Mode::Way : Mode::Whole, ""};
    Frame& top = frames_.back();
    if (!top.is_object) {
      ++top.elements;
      return {top.mode == Mode::Whole ? Mode::Whole : Mode::Skip, ""};
    }
    return {top.mode == Mode::Skip ? Mode::Skip : top.child, top.child_path};
  }

  // Puts the value where the parser is: the root, the array's next element
  // or the object's member of the last key. An open container is always the
  // last value of its own container, so the pointers held stay valid.
  json* Put(json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = frames_.back();
    if (!top.is_object) {
      top.value->push_back(std::move(value));
      return &top.value->back();
    }
    json& member = (*top.value)[top.key];
    member = std::move(value);
    return &member;
  }
  // Counts a value kept; false, with the fault, past the limit.
  bool Keep() {
    if (++values_ <= kept_.max_values) return true;
    fault_ = JsonFault{JsonFault::Kind::TooManyValues, "", Place(), ""};
    return false;
  }
  bool Add(json value) {
    if (Next().first == Mode::Skip) return true;
    if (!Keep()) return false;
    Put(std::move(value));
    return true;
  }
  bool Enter(json container, bool is_object) {
    auto [mode, path] = Next();
    if (mode != Mode::Skip && !Keep()) return false;
    json* value = mode == Mode::Skip ? nullptr : Put(std::move(container));
    // An array on the way is kept without its elements.
    if (mode == Mode::Way && !is_object) mode = Mode::Skip;
    frames_.push_back({value, is_object, mode, std::move(path), {}, {}, Mode::Whole, {}, 0});
    return true;
  }
  bool Leave() {
    frames_.pop_back();
    return true;
  }
  // The place of the object being filled: each key and array index above it.
  JsonPlace Place() const {
    JsonPlace place;
    for (std::size_t k = 0; k + 1 < frames_.size(); ++k) {
      const Frame& f = frames_[k];
      if (f.is_object)
        place.emplace_back(f.key);
      else
        place.emplace_back(f.elements - 1);
    }
    return place;
  }

  json& root_;
  const JsonKept& kept_;
  std::size_t values_ = 0;
  std::vector<Frame> frames_;
  std::optional<JsonFault> fault_;
};

}  // namespace

int JsonNesting(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (in_string) {
      if (c == '\\')
        ++k;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::variant<json, JsonFault> ReadStrictJson(std::string_view text, const JsonKept& kept) {
  try {
    json root;
    StrictReader reader(root, kept);
    json::sax_parse(text, &reader);
    if (reader.Fault()) return *reader.Fault();
    return root;
  } catch (const std::exception& e) {
    return JsonFault{JsonFault::Kind::Syntax, e.what(), {}, ""};
  }
}

}  // namespace psr::app
