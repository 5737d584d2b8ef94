// Client names for display. The raw id stays the key everywhere else; only
// the person's view of it is cleaned.
#include "editor/assistant/client_names.h"

#include <cstdint>

#include "editor/base/l10n.h"
#include "script/values/utf8_form.h"

namespace tvu::mcp {
namespace {

const char* anAiApp() { return l10nLookup(l10nHash("An AI app"), "An AI app"); }

// Line breaks, other controls, and the marks that turn the direction of the
// text around it.
bool hidden(uint32_t point) {
  if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return true;
  if (point == 0x200E || point == 0x200F) return true;
  if (point >= 0x202A && point <= 0x202E) return true;
  return point >= 0x2066 && point <= 0x2069;
}

// The shown id, or the words for a client that gave none.
std::string shownOrDefault(std::string_view id) {
  std::string shown = shownClientId(id);
  return shown.empty() ? std::string(anAiApp()) : shown;
}

}  // namespace

std::string shownClientId(std::string_view id) {
  std::string shown;
  size_t i = 0;
  while (i < id.size()) {
    size_t length = 1;
    const uint32_t point = tavlo_script::decode_utf8(id, i, &length);
    if (length == 0) length = 1;
    // Bytes that are no character are dropped too: they could hide one.
    const bool keep = point != tavlo_script::kNotUtf8 && !hidden(point);
    if (keep) {
      if (shown.size() + length > kClientWordsBytes) break;
      shown.append(id.substr(i, length));
    }
    i += length;
  }
  return shown;
}

std::string clientName(std::string_view id) {
  if (id.size() >= 6) {
    bool claude = true;
    for (size_t i = 0; i < 6; ++i) {
      char c = id[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      claude = claude && c == "claude"[i];
    }
    if (claude) return "Claude";
  }
  return shownOrDefault(id);
}

std::string clientApp(std::string_view id) {
  if (id == "claude-ai") return "Claude Desktop";
  if (id == "claude-code") return "Claude Code";
  return shownOrDefault(id);
}

}  // namespace tvu::mcp
