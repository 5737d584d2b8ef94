// The store, its timer and its file. Numbers are written in their shortest
// form that reads back to the same double.
#include "shells/linux/host/user_defaults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "editor/base/arena.h"
#include "editor/base/json_escape.h"
#include "editor/base/json_tree.h"
#include "editor/base/operation_text.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/host_json.h"

namespace tavlo_host {
namespace {

// Keeps typed values in a map and mirrors them to a JSON file. The constructor fills the map
// through parseDefaultsJson(); afterwards the getters answer from memory alone, and set() and
// remove() mark the store dirty and leave the writing to a timer. The timer, flush() and the
// destructor all end in writeNow(), which writes the whole map through defaultsJson(). The dirty
// flag is cleared only by a write that succeeded, so a failed one is still owed.
constexpr const char* kBytesKey = "base64";
constexpr const char* kUnreadableSuffix = ".unreadable";
// A defaults file is small; one larger than this is not read.
constexpr std::uint64_t kDefaultsMaxBytes = 64ull * 1024 * 1024;

void quoted(std::string& out, const std::string& text) {
  tvu::writeJsonQuoted(text.data(), text.size(), tvu::JsonEscapeStyle::Compact,
                       [&](const char* bytes, std::uint64_t length) { out.append(bytes, length); });
}

void number(std::string& out, double value) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the result's error code needs no check.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

// Checks the form before decoding: length a multiple of four, at most two "=", and nothing else
// after the first of them. "QUI=" passes and "QU=I" does not; the empty text passes as zero bytes.
bool isBase64(const char* text) {
  std::size_t length = 0;
  std::size_t padding = 0;
  for (const char* c = text; *c != '\0'; ++c, ++length) {
    const bool letter = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
                        *c == '+' || *c == '/';
    if (*c == '=') {
      ++padding;
    } else if (!letter || padding > 0) {
      return false;
    }
  }
  return length % 4 == 0 && padding <= 2;
}

std::optional<DefaultValue> valueOf(const tvu::JsonValue& json) {
  switch (json.type) {
    case tvu::JsonType::Boolean:
      return DefaultValue(json.boolean != 0);
    case tvu::JsonType::Number:
      return DefaultValue(json.number);
    case tvu::JsonType::String:
      return DefaultValue(std::string(json.text));
    case tvu::JsonType::Array: {
      std::vector<std::string> texts;
      for (const tvu::JsonValue* item = json.first; item != nullptr; item = item->next) {
        // One item of another type rejects the whole list, so a caller never gets a shortened one.
        if (item->type != tvu::JsonType::String) return std::nullopt;
        texts.emplace_back(item->text);
      }
      return DefaultValue(std::move(texts));
    }
    case tvu::JsonType::Object: {
      const tvu::JsonValue* encoded = json.get(kBytesKey);
      // Bytes are the only object form, and it has exactly one member; an object with more is not
      // taken for bytes even if "base64" is among them.
      if (json.count != 1 || encoded == nullptr || encoded->type != tvu::JsonType::String || !isBase64(encoded->text)) {
        return std::nullopt;
      }
      return DefaultValue(DefaultBytes{tvu::ops::unbase64(encoded->text)});
    }
    case tvu::JsonType::Null:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::string defaultsJson(const std::map<std::string, DefaultValue>& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ',';
    first = false;
    quoted(out, key);
    out += ':';
    if (const bool* flag = std::get_if<bool>(&value)) {
      out += *flag ? "true" : "false";
    } else if (const double* n = std::get_if<double>(&value)) {
      number(out, *n);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
      quoted(out, *text);
    } else if (const DefaultBytes* bytes = std::get_if<DefaultBytes>(&value)) {
      // Written without escaping, because neither the key nor the Base64 alphabet holds a
      // character that JSON escapes.
      out += "{\"";
      out += kBytesKey;
      out += "\":\"" + tvu::ops::base64(bytes->bytes.data(), bytes->bytes.size()) + "\"}";
    } else if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) {
      out += '[';
      for (std::size_t i = 0; i < texts->size(); ++i) {
        if (i > 0) out += ',';
        quoted(out, (*texts)[i]);
      }
      out += ']';
    }
  }
  return out + "}";
}

std::optional<std::map<std::string, DefaultValue>> parseDefaultsJson(const std::string& text) {
  tvu::Arena arena;
  arena.init(kArenaBlock);
  const tvu::JsonValue* root = tvu::jsonParse(text.data(), static_cast<std::uint32_t>(text.size()), &arena);
  std::optional<std::map<std::string, DefaultValue>> values;
  if (root != nullptr && root->type == tvu::JsonType::Object) {
    values.emplace();
    for (const tvu::JsonValue* member = root->first; member != nullptr; member = member->next) {
      // Each value is judged alone, so one of an unknown form costs only its own key. If a name
      // repeats among the members, the last usable value stays.
      if (auto value = valueOf(*member)) (*values)[member->name] = std::move(*value);
    }
  }
  arena.destroy();
  return values;
}

// A missing file is an ordinary empty start; one that exists but cannot be read or parsed is
// renamed. The last write starts at minus infinity so that the wait worked out in changed() is 0
// for the first change.
UserDefaults::UserDefaults(std::string path, MainLoop& loop)
    : path_(std::move(path)), loop_(loop), lastWrite_(-std::numeric_limits<double>::infinity()) {
  if (!tavlo_files::pathExists(path_)) return;
  const auto bytes = tavlo_files::readWholeFile(path_, kDefaultsMaxBytes);
  if (bytes) {
    if (auto values = parseDefaultsJson(std::string(bytes->begin(), bytes->end()))) {
      values_ = std::move(*values);
      return;
    }
  }
  // Kept for the person (or a later version) to look at; the store starts over.
  const std::string kept = path_ + kUnreadableSuffix;
  // On Linux rename() replaces an existing target, so only the latest unreadable file is kept.
  if (std::rename(path_.c_str(), kept.c_str()) != 0) {
    std::fprintf(stderr, "tavlo: the defaults file %s cannot be read and is left as it is\n", path_.c_str());
  }
}

UserDefaults::~UserDefaults() {
  // The timer's callback holds this object's address, so it must be cancelled before the object
  // goes.
  loop_.cancel(timer_);
  if (dirty_) writeNow();
}

std::vector<std::string> UserDefaults::keys() const {
  std::vector<std::string> all;
  for (const auto& [key, value] : values_) all.push_back(key);
  return all;
}

const DefaultValue* UserDefaults::value(const std::string& key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Answers with a copy, and only for exactly the kind held: a stored number is not converted to a
// truth value or a text.
template <typename T>
static std::optional<T> kindOf(const DefaultValue* value) {
  if (value == nullptr) return std::nullopt;
  if (const T* held = std::get_if<T>(value)) return *held;
  return std::nullopt;
}

std::optional<bool> UserDefaults::boolean(const std::string& key) const { return kindOf<bool>(value(key)); }
std::optional<double> UserDefaults::number(const std::string& key) const { return kindOf<double>(value(key)); }
std::optional<std::string> UserDefaults::text(const std::string& key) const {
  return kindOf<std::string>(value(key));
}
std::optional<std::vector<std::uint8_t>> UserDefaults::bytes(const std::string& key) const {
  if (auto held = kindOf<DefaultBytes>(value(key))) return std::move(held->bytes);
  return std::nullopt;
}
std::optional<std::vector<std::string>> UserDefaults::texts(const std::string& key) const {
  return kindOf<std::vector<std::string>>(value(key));
}

void UserDefaults::set(const std::string& key, DefaultValue value) {
  // JSON has no form for infinities or NaN, so such a number is dropped here and the key keeps its
  // old value.
  if (const double* n = std::get_if<double>(&value); n != nullptr && !std::isfinite(*n)) return;
  const auto it = values_.find(key);
  // Setting an equal value causes no write. The variant compares the kind too, so true and 1.0
  // count as different.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  changed();
}

void UserDefaults::remove(const std::string& key) {
  if (values_.erase(key) != 0) changed();
}

void UserDefaults::changed() {
  dirty_ = true;
  // A timer already waiting will write the whole map, so further changes simply join it.
  if (timer_ != 0 && loop_.isScheduled(timer_)) return;
  // Spaces writes by the interval: after a write at 10.0, a change at 10.1 waits 0.15 seconds, and
  // one at 12.0 waits 0 and is written when the loop next runs the timer.
  const double wait = std::max(0.0, lastWrite_ + kDefaultsWriteInterval - loop_.now());
  timer_ = loop_.after(wait, [this] {
    timer_ = 0;
    if (dirty_) writeNow();
  });
}

// Cancels the waiting timer, as the write happens here instead. With nothing pending the file is
// not touched and the answer is true.
bool UserDefaults::flush() {
  loop_.cancel(timer_);
  timer_ = 0;
  return !dirty_ || writeNow();
}

bool UserDefaults::writeNow() {
  // The time is noted before the outcome is known, so attempts after a failure are spaced out like
  // any others.
  lastWrite_ = loop_.now();
  const std::string text = defaultsJson(values_);
  tavlo_files::makeFolders(tavlo_files::parentOf(path_));
  const bool written = tavlo_files::replaceFileAtomically(
      path_.c_str(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  // A failed write stays pending: the next change or flush tries again.
  dirty_ = !written;
  return written;
}

}  // namespace tavlo_host
