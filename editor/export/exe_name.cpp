// The Windows program name of a game title: characters a file name may hold,
// trimmed, bounded, and never a reserved device name.
#include <array>

#include "editor/export/export_texts.h"

namespace tvu::exporter {
namespace {

struct Range {
  uint32_t first;
  uint32_t last;
};

// Punctuation, symbols, private use and the like, dropped from names.
constexpr Range kDropped[] = {
    {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2190, 0x245F}, {0x2500, 0x2775}, {0x2794, 0x2BFF},
    {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0xE000, 0xF8FF},
    {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF}, {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFFF}, {0x1F000, 0x1FAFF}, {0xF0000, 0x10FFFF},
};
// Latin-1 ordinals, superscripts, micro and fractions.
constexpr std::array<uint32_t, 9> kKeptLatin = {0xAA, 0xB2, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBD, 0xBE};
constexpr std::array<std::string_view, 22> kDevices = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

bool kept(uint32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
  }
  for (const uint32_t latin : kKeptLatin) {
    if (c == latin) return true;
  }
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  for (const Range& range : kDropped) {
    if (c >= range.first && c <= range.last) return false;
  }
  return true;
}

// Decodes one character without validation: a stray byte stands for itself.
size_t decode(std::string_view text, size_t at, uint32_t* c) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t extra = 0;
  uint32_t value = lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  }
  size_t used = 1;
  for (; used <= extra && at + used < text.size(); ++used) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + used]) & 0x3F);
  }
  *c = value;
  return used;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool isDevice(std::string_view name) {
  for (const std::string_view device : kDevices) {
    if (name.size() != device.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
      same = c == device[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

std::string sanitizedExeName(std::string_view title) {
  std::string name;
  for (size_t at = 0; at < title.size();) {
    uint32_t c = 0;
    const size_t length = decode(title, at, &c);
    if (kept(c)) name.append(title.substr(at, length));
    at += length;
  }
  std::string_view result = trimmed(name);
  // A long title would make a file name past what the host allows; cut on a
  // character boundary, never inside one.
  if (result.size() > kMaxExeNameBytes) {
    size_t cut = kMaxExeNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) --cut;
    result = trimmed(result.substr(0, cut));
  }
  if (result.empty()) return "TavloGame";
  std::string out(result);
  if (isDevice(out)) out += " Game";
  return out;
}

}  // namespace tvu::exporter
