// Any bytes as a layout text and as the two workspaces texts: reading never
// fails badly, and whatever reads writes a text that reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/window/workspaces.h"

namespace {

// Takes the length from count, so the array needs no terminator and a zero byte inside it is kept.
std::string text(const tvu::Array<char>& out) { return std::string(out.data, out.count); }

// Runs encode on a fresh array and returns its bytes as a string. The copy is made before destroy,
// so the result outlives the array.
template <typename Encode>
std::string encoded(Encode&& encode) {
  tvu::Array<char> out;
  out.init(nullptr);
  encode(out);
  std::string result = text(out);
  out.destroy();
  return result;
}

// A refused decode must leave the layout encoding exactly as it did after init. An accepted one is
// compared from its first encoding on, not with the input, which may spell the same layout
// differently.
void checkLayout(const char* bytes, uint32_t size) {
  tvu::Layout layout;
  layout.init(nullptr);
  const std::string before = encoded([&](tvu::Array<char>& out) { layout.encode(out); });
  if (!layout.decode(bytes, size)) {
    if (encoded([&](tvu::Array<char>& out) { layout.encode(out); }) != before) std::abort();
    layout.destroy();
    return;
  }
  // Whatever was read has to stay within the pane limit, and focused has to name a pane that
  // exists.
  if (layout.paneCount() > tvu::kLayoutPanesMax || !layout.pane(layout.focused)) std::abort();
  const std::string once = encoded([&](tvu::Array<char>& out) { layout.encode(out); });
  tvu::Layout again;
  again.init(nullptr);
  if (!again.decode(once.data(), static_cast<uint32_t>(once.size()))) std::abort();
  if (encoded([&](tvu::Array<char>& out) { again.encode(out); }) != once) std::abort();
  again.destroy();
  layout.destroy();
}

// The project flag picks one encode and decode pair and keeps to it throughout, so a project text
// is never read back as preferences.
void checkWorkspaces(const char* bytes, uint32_t size, bool project) {
  tvu::Workspaces spaces;
  spaces.init(nullptr);
  auto encode = [&](tvu::Workspaces& w) {
    return encoded([&](tvu::Array<char>& out) { project ? w.encodeProject(out) : w.encodePreferences(out); });
  };
  const std::string before = encode(spaces);
  const bool read = project ? spaces.decodeProject(bytes, size) : spaces.decodePreferences(bytes, size);
  const std::string after = encode(spaces);
  // Same rule as for a layout: a failed read changes nothing that this encoding shows.
  if (!read && after != before) std::abort();
  if (read) {
    tvu::Workspaces again;
    again.init(nullptr);
    const bool reread = project ? again.decodeProject(after.data(), static_cast<uint32_t>(after.size()))
                                : again.decodePreferences(after.data(), static_cast<uint32_t>(after.size()));
    // The reread runs on a newly initialized object, so nothing left from the first read can hide
    // a value missing from the text.
    if (!reread || encode(again) != after) std::abort();
    again.destroy();
  }
  spaces.destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const auto length = static_cast<uint32_t>(size);
  // Each check builds and destroys its own objects, so the three readings of the same bytes don't
  // affect one another through them.
  checkLayout(bytes, length);
  checkWorkspaces(bytes, length, true);
  checkWorkspaces(bytes, length, false);
  return 0;
}
