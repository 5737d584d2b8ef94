// Safe names and lower-casing. Lower-casing uses the C.UTF-8 locale's case
// table (glibc's own, the same on every machine) through a locale object of
// its own, so the process's locale is never touched.
#include "shells/linux/host/file_names.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tavlo_host {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The code point of the UTF-8 sequence at `at`, and its length; length 0 when no valid sequence starts there.
std::uint32_t decodeAt(std::string_view text, std::size_t at, std::size_t* length) {
  // Through unsigned char, bytes from 0x80 up stay 128 to 255 where plain char is signed, so the
  // comparisons and masks below hold.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t count = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  }
  // The lead byte tells the length and gives the top bits; each later byte adds six. For C3 A9,
  // 0xC3 leaves 3, and (3 << 6) | 0x29 is 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    count = 2;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4;
    point = lead & 0x07;
  } else {
    *length = 0;
    return 0;
  }
  // A sequence cut off by the end of the text is refused here, before the loop would read past the
  // view.
  if (at + count > text.size()) {
    *length = 0;
    return 0;
  }
  for (std::size_t i = 1; i < count; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      *length = 0;
      return 0;
    }
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  *length = count;
  return point;
}

void encode(std::uint32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// Made once, on first use, and kept for the life of the process. It is null when the locale cannot
// be made, which lowerName checks for.
locale_t caseTable() {
  static const locale_t table = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return table;
}

}  // namespace

std::string fileName(std::string_view stem) {
  std::string name(stem);
  for (char& c : name) {
    if (c == '/' || c == ':') c = '-';
  }
  // Repeats until a pass trims nothing: "  .hidden " becomes "hidden" in the first and the second
  // ends the loop. Dots at the end stay, and a name of dots and spaces alone ends up empty.
  for (;;) {
    std::size_t start = 0;
    while (start < name.size() && (name[start] == '.' || isSpace(name[start]))) ++start;
    std::size_t end = name.size();
    while (end > start && isSpace(name[end - 1])) --end;
    if (start == 0 && end == name.size()) break;
    name = name.substr(start, end - start);
  }
  if (name.empty()) return tvu_words("My Game");
  return name;
}

std::string lowerName(std::string_view name) {
  const locale_t table = caseTable();
  std::string out;
  out.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    std::size_t length = 0;
    const std::uint32_t point = decodeAt(name, at, &length);
    // A byte that starts no sequence is copied and only that one byte is passed, so decoding picks
    // up again at the very next one.
    if (length == 0) {
      out += name[at++];
      continue;
    }
    std::uint32_t lower = point;
    // ASCII letters need no table, so they are lowered even when the locale could not be made;
    // other letters then stay as they are.
    if (point < 0x80) {
      if (point >= 'A' && point <= 'Z') lower = point + ('a' - 'A');
    } else if (table != static_cast<locale_t>(nullptr)) {
      lower = static_cast<std::uint32_t>(::towlower_l(static_cast<wint_t>(point), table));
    }
    encode(lower, out);
    // Advances by the length read, not the length written, since a lower-case form can take a
    // different number of bytes.
    at += length;
  }
  return out;
}

}  // namespace tavlo_host
