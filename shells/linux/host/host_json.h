// The one writer of the JSON the host keeps for itself (the recent projects,
// the remembered projects-folder listing, the unsaved projects' sidecars):
// compact, "/" written "\/", dates as seconds since 2001, bytes as Base64,
// as those files have always been written; and the strict Base64 reading
// that goes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shells/linux/host/host_date.h"

namespace tavlo_host {

// The block size of the arenas the host's JSON files are read into.
inline constexpr std::uint64_t kArenaBlock = 64 * 1024;

// Appends values; the caller opens and closes the containers and names the
// members, and the writer puts in the commas.
class HostJsonWriter {
 public:
  HostJsonWriter& beginObject();
  HostJsonWriter& endObject();
  HostJsonWriter& beginArray();
  HostJsonWriter& endArray();
  // The member's name; the value written next belongs to it.
  HostJsonWriter& key(std::string_view name);
  HostJsonWriter& text(std::string_view value);
  HostJsonWriter& boolean(bool value);
  // The shortest form that reads back to the same number; null when not finite.
  HostJsonWriter& number(double value);
  HostJsonWriter& date(HostDate value) { return number(value); }
  HostJsonWriter& bytes(const std::vector<std::uint8_t>& value);

  const std::string& json() const { return out_; }

 private:
  void separate();

  std::string out_;
  bool first_ = true;  // nothing written yet in the innermost container
};

// The bytes of standard Base64 with its padding; none when the text is not
// exactly that (a length that is no multiple of four, a foreign character,
// padding in the middle).
std::optional<std::vector<std::uint8_t>> strictBase64(std::string_view text);

}  // namespace tavlo_host
