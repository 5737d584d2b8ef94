// Wrapping, shortening and regrouping text to fit a width.
#include "editor/kit/kit_text_fit.h"

#include <algorithm>
#include <cstring>

#include "editor/kit/kit_shared.h"
#include "editor/base/l10n.h"

namespace tvu::kit {
namespace {

// Fits text into widths by measuring candidates through the painter. The base is a greedy wrap
// that reports byte ranges of the untouched source; wrapLines turns these into strings and has the
// shortening routine finish the last line, while cellName draws them directly. dotLines works on
// its own, joining whole parts for as long as they fit. Offsets and lengths are bytes, so cuts
// have to respect UTF-8 characters.
constexpr char kEllipsis[] = "\u2026";
constexpr uint32_t kEllipsisBytes = sizeof kEllipsis - 1;
// Without the closing zero that sizeof counts: a space, the two-byte dot and a space make 4.
constexpr uint32_t kDotBytes = sizeof kDotSeparator - 1;
// The buffer in which wrapLines shortens its last line.
constexpr uint32_t kShortenedLineCapacity = 512;
constexpr uint32_t kCellNameLines = 2;

// Bytes of the form 10xxxxxx continue a UTF-8 character: in "é", C3 A9, only A9 matches.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

float widthOf(const Painter& p, Type type, const char* text, uint32_t length) {
  return p.measure(type, text, length).width;
}

}  // namespace

// Both arrays need room for maxLines entries. An empty text gives one line of length zero, a null
// text none, and whatever lies beyond the last allowed line is dropped.
uint32_t wrap(const Painter& p, Type type, const char* text, float width, uint32_t* starts, uint32_t* lengths,
              uint32_t maxLines) {
  if (!text || maxLines == 0) return 0;
  const auto n = static_cast<uint32_t>(std::strlen(text));
  uint32_t count = 0;
  const auto emit = [&](uint32_t from, uint32_t to) {
    starts[count] = from;
    lengths[count] = to - from;
    ++count;
  };
  const auto skipSpaces = [&](uint32_t at) {
    while (at < n && text[at] == ' ') ++at;
    return at;
  };
  uint32_t start = 0;
  uint32_t lastEnd = 0;
  uint32_t pos = 0;
  bool hasWord = false;
  while (pos < n) {
    pos = skipSpaces(pos);
    if (pos >= n) break;
    if (text[pos] == '\n') {
      emit(start, pos);  // keeps the spaces before the break
      ++pos;
      start = pos;
      // Also makes lastEnd, which still points into the finished line, unusable until a new word
      // sets it.
      hasWord = false;
      if (count == maxLines) return maxLines;
      continue;
    }
    const uint32_t wordEnd = l10nWordEnd(text, pos);
    // Without hasWord, a word wider than the width would be sent to a new line forever; the first
    // word of a line is accepted at whatever width.
    if (widthOf(p, type, text + start, wordEnd - start) > width && hasWord) {
      emit(start, lastEnd);
      pos = skipSpaces(lastEnd);  // the overflowing word is measured again on the new line
      start = pos;
      hasWord = false;
    } else {
      lastEnd = wordEnd;
      pos = wordEnd;
      hasWord = true;
    }
    // Leaving here keeps the final emit from writing past the caller's arrays.
    if (count == maxLines) return maxLines;
  }
  emit(start, n);
  return count;
}

std::vector<std::string> wrapLines(const Painter& p, Type type, const char* text, float width, uint32_t maxLines) {
  std::vector<std::string> lines;
  if (!text || !*text || maxLines == 0) return lines;
  maxLines = std::min(maxLines, kWrapLinesLimit);
  uint32_t starts[kWrapLinesLimit];
  uint32_t lengths[kWrapLinesLimit];
  // Wraps to the full limit, not to maxLines, so that a count above maxLines reveals text left
  // over.
  const uint32_t count = wrap(p, type, text, width, starts, lengths, kWrapLinesLimit);
  const uint32_t kept = std::min(count, maxLines);
  for (uint32_t i = 0; i < kept; ++i) lines.emplace_back(text + starts[i], lengths[i]);
  if (kept == 0) return lines;
  // Sixteen lines may be the whole text or only its start; the byte after the last line tells
  // which.
  const bool textGoesOn = count == kWrapLinesLimit && text[starts[count - 1] + lengths[count - 1]] != '\0';
  if (count > maxLines || textGoesOn) {
    char shortened[kShortenedLineCapacity];
    // Starts at the last kept line but runs to the end of the text, so the shortened line can fill
    // the width beyond its old break.
    lines.back() = ellipsized(p, type, text + starts[kept - 1], width, shortened, kShortenedLineCapacity);
  }
  return lines;
}

// The result points into the caller's buffer, or at a constant empty string when the capacity is
// zero.
const char* ellipsized(const Painter& p, Type type, const char* text, float width, char* buffer, uint32_t capacity) {
  if (capacity == 0) return "";
  const char* source = text ? text : "";
  const auto length = static_cast<uint32_t>(std::strlen(source));
  const uint32_t copied = std::min(length, capacity - 1);
  std::memcpy(buffer, source, copied);
  buffer[copied] = '\0';
  // A copy cut to the buffer is never handed back: it lost the end without saying so.
  if (copied == length && widthOf(p, type, buffer, copied) <= width) return buffer;
  const auto writeEllipsisOnly = [&] {
    if (kEllipsisBytes + 1 <= capacity) {
      std::memcpy(buffer, kEllipsis, kEllipsisBytes + 1);
    } else {
      buffer[0] = '\0';  // not even one whole "…" fits the buffer
    }
    return buffer;
  };
  if (length == 0) return writeEllipsisOnly();
  // Tries ever shorter prefixes, each measured together with its ellipsis, so the first that fits
  // is the longest. Stepping back over continuation bytes drops a character whole: "aé" goes from
  // 3 bytes straight to 1.
  uint32_t cut = length;
  while (cut > 0) {
    --cut;
    while (cut > 0 && isContinuationByte(source[cut])) --cut;
    uint32_t keep = cut;
    while (keep > 0 && source[keep - 1] == ' ') --keep;
    // A prefix too long for the buffer is passed over, not cut: 512 bytes allow at most 508 before
    // the ellipsis and the closing zero.
    if (keep + kEllipsisBytes + 1 <= capacity) {
      std::memcpy(buffer, source, keep);
      std::memcpy(buffer + keep, kEllipsis, kEllipsisBytes + 1);
      if (widthOf(p, type, buffer, keep + kEllipsisBytes) <= width) return buffer;
    }
  }
  // Not even the ellipsis fits the width here, yet it is still returned so that something shows.
  return writeEllipsisOnly();
}

std::vector<std::string> dotLines(const Painter& p, Type type, const char* text, float width) {
  const char* source = text ? text : "";
  std::vector<std::string> lines;
  if (p.measure(type, source).width <= width) {
    lines.emplace_back(source);
    return lines;
  }
  const char* part = source;
  for (;;) {
    const char* next = std::strstr(part, kDotSeparator);
    const std::string piece(part, next ? static_cast<size_t>(next - part) : std::strlen(part));
    if (!lines.empty()) {
      // With parts 40 wide, a separator of 10 and a width of 100, two parts join at 90 and the
      // third, which would make 140, starts a line. A part too wide by itself stays whole on its
      // own line.
      std::string joined = lines.back() + kDotSeparator + piece;
      if (widthOf(p, type, joined.data(), static_cast<uint32_t>(joined.size())) <= width) {
        lines.back() = std::move(joined);
      } else {
        lines.push_back(piece);
      }
    } else {
      lines.push_back(piece);
    }
    if (!next) break;
    part = next + kDotBytes;
  }
  return lines;
}

uint32_t cellName(const Painter& p, Type type, float cx, float y, float width, const char* name, uint32_t colour) {
  if (p.measure(type, name).width <= width) {
    p.words(cx, y, type, TVU_TEXT_CENTER, name, colour);
    return 1;
  }
  uint32_t starts[kCellNameLines];
  uint32_t lengths[kCellNameLines];
  const uint32_t n = wrap(p, type, name, width, starts, lengths, kCellNameLines);
  const TVUTextMetrics box = glyphBox(p, type);
  for (uint32_t i = 0; i < n; ++i) {
    if (lengths[i] == 0) continue;
    // Lines stack upwards from y: with ascent 10 and descent 3, the first of two sits at y - 14.
    const float baseline = y - static_cast<float>(n - 1 - i) * (box.ascent + box.descent + 1);
    p.buffer->textAt(cx, baseline, type.font, type.size, TVU_TEXT_CENTER, name + starts[i], lengths[i], colour);
  }
  return n;
}

}  // namespace tvu::kit
