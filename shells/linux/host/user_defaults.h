// The user defaults: one JSON file of values of five kinds (truth values,
// numbers, texts, bytes and lists of texts), read once when the store is
// made. Changes are written atomically by a loop timer, at most once every
// kDefaultsWriteInterval, and at flush. A file that does not parse is kept
// beside it as "defaults.json.unreadable" and the store starts empty.
// Loop thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

inline constexpr double kDefaultsWriteInterval = 0.25;

// Bytes are written as {"base64": "…"}.
struct DefaultBytes {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const DefaultBytes&, const DefaultBytes&) = default;
};
using DefaultValue = std::variant<bool, double, std::string, DefaultBytes, std::vector<std::string>>;

class UserDefaults {
 public:
  UserDefaults(std::string path, MainLoop& loop);
  // Writes what is still pending.
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const DefaultValue* value(const std::string& key) const;
  // Every key that holds a value, in byte order.
  std::vector<std::string> keys() const;
  // Each is none when the key is missing or holds another kind.
  std::optional<bool> boolean(const std::string& key) const;
  std::optional<double> number(const std::string& key) const;
  std::optional<std::string> text(const std::string& key) const;
  std::optional<std::vector<std::uint8_t>> bytes(const std::string& key) const;
  std::optional<std::vector<std::string>> texts(const std::string& key) const;

  // A number that is not finite is not stored.
  void set(const std::string& key, DefaultValue value);
  void remove(const std::string& key);
  // Writes pending changes now; true when nothing is left unwritten.
  bool flush();

  const std::string& path() const { return path_; }

 private:
  void changed();
  bool writeNow();

  std::string path_;
  MainLoop& loop_;
  std::map<std::string, DefaultValue> values_;
  bool dirty_ = false;
  double lastWrite_;
  MainLoop::TimerId timer_ = 0;
};

// The JSON text of the values, keys in byte order, and back; none when the
// text is not a JSON object. A member of any other form is left out.
std::string defaultsJson(const std::map<std::string, DefaultValue>& values);
std::optional<std::map<std::string, DefaultValue>> parseDefaultsJson(const std::string& text);

}  // namespace tavlo_host
