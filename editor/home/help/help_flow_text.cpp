// The help view's text setter: runs broken into pieces and lines (CJK text
// between any two characters, over-long words between characters), fonts for
// bold and code spans, alignment, link targets; contents titles broken at
// friendly places; measurements cached for one layout.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/home/help/help_flow_metrics.h"
#include "editor/home/help/help_view.h"

namespace tvu::help {
namespace {

constexpr size_t kMaxLabelBytes = 200;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr float kLineFactor = 1.55f;
constexpr float kLargeLineFactor = 1.3f;
constexpr float kLargeSize = 17;
constexpr uint32_t kCodeTextFont = 10;
constexpr uint32_t kCodeHeadingFont = 9;
constexpr uint32_t kBoldFont = 1;

// One character of a lenient UTF-8 reading that never fails: its code point and length.
uint32_t decodeAt(std::string_view text, size_t at, uint32_t* length) {
  const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(text[k])); };
  const uint32_t b = byte(at);
  const size_t left = text.size() - at;
  // A lone last byte stands for itself, which leaves at least two bytes for the two-byte case
  // below.
  if (b < 0x80 || left == 1) {
    *length = 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    *length = 2;
    return ((b & 0x1F) << 6) | (byte(at + 1) & 0x3F);
  }
  if ((b & 0xF0) == 0xE0) {
    if (left < 3) {
      *length = 1;
      return b;
    }
    *length = 3;
    return ((b & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
  }
  if (left < 4) {
    *length = 1;
    return b;
  }
  *length = 4;
  return ((b & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
}

// Characters beside which a line may break without a space.
bool wide(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct RunFont {
  uint32_t font;
  float size;
};

// Code wins over bold and is set one point smaller. Bold has no effect in fonts above 3, so
// heading fonts 4 and 5 stay as they are.
RunFont runFont(const HelpView::FlowStyle& style, const Run& run) {
  if ((run.style & Code) != 0) {
    return {style.font == 4 || style.font == 5 ? kCodeHeadingFont : kCodeTextFont, style.size - 1};
  }
  if ((run.style & Bold) != 0 && style.font <= 3) return {kBoldFont, style.size};
  return {style.font, style.size};
}

// A stretch of one run on one line, drawn as a single op. The start and end are byte offsets in
// the run's text; x counts from the line's left edge before alignment.
struct Segment {
  uint32_t run;
  uint32_t start;
  uint32_t end;
  float x;
  float width;
};

}  // namespace

// The factor drops at 17, so line height does not rise evenly with size: 16 gives round(24.8) =
// 25, while 17 gives round(22.1) = 22.
float lineHeightOf(float size) { return std::round(size * (size < kLargeSize ? kLineFactor : kLargeLineFactor)); }

kit::Painter HelpView::measurer() const {
  return kit::Painter{nullptr, theme, platform, touch ? kit::Density::Touch : kit::Density::Regular};
}

void HelpView::textMetrics(uint32_t font, float size, float* ascent, float* descent) const {
  const TVUTextMetrics m = measurer().measure(kit::Type{font, size}, "Ag", 2);
  *ascent = m.ascent;
  *descent = m.descent;
}

float HelpView::measure(uint32_t font, float size, const char* text, uint32_t length) {
  if (length == 0) return 0;
  // The key is the raw bytes of font and size followed by the text, so sizes must match bit for
  // bit. Theme and density are not part of it though the measurer uses them, so cached widths hold
  // only while those stay the same.
  std::string key(8 + length, '\0');
  std::memcpy(key.data(), &font, 4);
  std::memcpy(key.data() + 4, &size, 4);
  std::memcpy(key.data() + 8, text, length);
  if (const auto found = measureCache.find(key); found != measureCache.end()) return found->second;
  const float width = measurer().measure(kit::Type{font, size}, text, length).width;
  measureCache.emplace(std::move(key), width);
  return width;
}

// Returns an offset and not a pointer, because the pool may move as it grows.
uint32_t HelpView::addText(std::string_view text) {
  const auto at = static_cast<uint32_t>(textPool.size());
  textPool += text;
  return at;
}

// The same target added twice gets two indices; callers keep the index they were given.
int32_t HelpView::addLink(std::string_view target) {
  links.emplace_back(target);
  return static_cast<int32_t>(links.size() - 1);
}

int32_t HelpView::addStaticText(uint32_t kind, const char* name, std::string_view text, float x0, float y0, float x1,
                                float y1) {
  std::string label;
  if (text.size() > kMaxLabelBytes) {
    // text[200] exists, as the text is longer than that. The cut steps back over continuation
    // bytes, so no character is split: if a three-byte one starts at byte 199, the label keeps 199
    // bytes and then the ellipsis.
    size_t cut = kMaxLabelBytes;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    label = std::string(text.substr(0, cut)) + std::string(kEllipsis);
  } else {
    label = std::string(text);
  }
  const int32_t at = targets.add(-1, kind, name, label.c_str(), x0, y0, x1, y1, 0);
  targets.targets[at].layer = kContentLayer;
  return at;
}

// Cuts the runs into pieces, fills lines with them, joins neighbours into segments and emits ops
// and link targets line by line. Returns the y below the last line. Even with no runs, one line's
// height is taken.
float HelpView::flowRuns(const FlowStyle& style, const std::vector<Run>& runs, float x0, float x1, float y) {
  // 1. Pieces.
  std::vector<Piece> pieces;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const std::string& text = runs[r].text;
    // Only a run that is exactly one newline forces a break.
    if (text == "\n") {
      pieces.push_back(Piece{r, 0, 0, 0, 0, true});
      continue;
    }
    const RunFont f = runFont(style, runs[r]);
    const float space = measure(f.font, f.size, " ", 1);
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ') {
        // Spaces are not pieces: their width is added to the piece before, even one from an
        // earlier run. Spaces at the start of the text or after a forced break vanish.
        if (!pieces.empty() && !pieces.back().lineBreak) pieces.back().space += space;
        ++i;
        continue;
      }
      uint32_t length = 0;
      const uint32_t c = decodeAt(text, i, &length);
      size_t end = i + length;
      // A wide character is a piece of its own, while others gather up to the next space or wide
      // character. "ab 中c" gives "ab" with a space after it, then "中" and "c" with none.
      if (!wide(c)) {
        while (end < text.size() && text[end] != ' ') {
          uint32_t next = 0;
          if (wide(decodeAt(text, end, &next))) break;
          end += next;
        }
      }
      const auto count = static_cast<uint32_t>(end - i);
      pieces.push_back(Piece{r, static_cast<uint32_t>(i), count, measure(f.font, f.size, text.data() + i, count), 0,
                             false});
      i = end;
    }
  }

  // 2. Vertical metrics.
  float a = 0;
  float d = 0;
  textMetrics(style.font, style.size, &a, &d);
  const float h = lineHeightOf(style.size);
  // The same for all lines, from the style's own font, so code or bold spans do not shift it. With
  // h = 20, a = 11 and d = 3 it is round(3 + 11) = 14.
  const float baseline = std::round((h - (a + d)) / 2 + a);

  // 3. Lines.
  const float room = x1 - x0;
  std::vector<std::vector<Piece>> lines(1);
  float x = 0;
  for (const Piece& piece : pieces) {
    if (piece.lineBreak) {
      lines.emplace_back();
      x = 0;
      continue;
    }
    // The piece's own trailing space is left out of the test, so a word that just fits is not
    // pushed down by the space after it. An empty line is never left for a new one.
    if (!lines.back().empty() && x + piece.width > room) {
      lines.emplace_back();
      x = 0;
    }
    if (piece.width <= room) {
      lines.back().push_back(piece);
      x += piece.width + piece.space;
      continue;
    }
    const Run& run = runs[piece.run];
    const RunFont f = runFont(style, run);
    uint32_t start = piece.start;
    const uint32_t end = piece.start + piece.length;
    // A piece wider than the room is cut between characters. It starts on an empty line, since the
    // test above has just opened one if needed.
    while (start < end) {
      uint32_t stop = start;
      float width = 0;
      while (stop < end) {
        uint32_t length = 0;
        decodeAt(std::string_view(run.text).substr(0, end), stop, &length);
        const float wider = measure(f.font, f.size, run.text.data() + start, stop + length - start);
        // The first character is taken even if it alone is too wide; otherwise start would not
        // advance and the loop would not end.
        if (stop > start && x + wider > room) break;
        stop += length;
        width = wider;
      }
      const bool last = stop >= end;
      // Only the last part keeps the space that followed the whole word.
      lines.back().push_back(Piece{piece.run, start, stop - start, width, last ? piece.space : 0, false});
      x += width;
      if (!last) {
        lines.emplace_back();
        x = 0;
      } else {
        x += piece.space;
      }
      start = stop;
    }
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();

  // 4 and 5. Segments, then ops per line.
  for (const std::vector<Piece>& line : lines) {
    // An empty line between forced breaks keeps its height; those at the end were dropped above,
    // so a closing newline adds none.
    if (line.empty()) {
      y += h;
      continue;
    }
    std::vector<Segment> segments;
    float at = 0;
    float lineWidth = 0;
    for (const Piece& piece : line) {
      // Joins pieces of one run, so the op's bytes include the spaces between the words and the
      // text is drawn in one go.
      if (!segments.empty() && segments.back().run == piece.run && piece.start >= segments.back().end) {
        segments.back().end = piece.start + piece.length;
        segments.back().width = at + piece.width - segments.back().x;
      } else {
        segments.push_back(Segment{piece.run, piece.start, piece.start + piece.length, at, piece.width});
      }
      // Leaves out the space after the last piece, so centring and end alignment go by the visible
      // words. With room 200 and a width of 121, the centred offset is floor(39.5) = 39.
      lineWidth = at + piece.width;
      at += piece.width + piece.space;
    }
    float offset = style.align == 1 ? std::floor((room - lineWidth) / 2) : style.align == 2 ? room - lineWidth : 0;
    offset += x0;
    const float b = y + baseline;
    // Fills behind code spans go in before the line's text ops. Fonts 4 and 5 get no fill.
    if (style.font != 4 && style.font != 5) {
      for (const Segment& s : segments) {
        if ((runs[s.run].style & Code) == 0) continue;
        Op fill;
        fill.shape = Shape::Fill;
        fill.ink = Ink::Fill;
        fill.size = 4;
        fill.x0 = s.x + offset - 3;
        fill.x1 = s.x + offset + s.width + 3;
        fill.y0 = b - a - 1;
        fill.y1 = b + d + 2;
        ops.push_back(fill);
      }
    }
    for (const Segment& s : segments) {
      const Run& run = runs[s.run];
      const RunFont f = runFont(style, run);
      const std::string_view bytes = std::string_view(run.text).substr(s.start, s.end - s.start);
      Op text;
      text.shape = Shape::Text;
      text.font = f.font;
      text.size = f.size;
      text.x0 = s.x + offset;
      text.y0 = b;
      text.x1 = text.x0 + s.width;
      text.textOffset = addText(bytes);
      text.textLength = static_cast<uint32_t>(bytes.size());
      // A run counts as linked only if its index lies in the map and the map holds a view link
      // there; an unresolved link is set in the style's plain ink.
      const bool linked = style.linkMap && run.link >= 0 && static_cast<size_t>(run.link) < style.linkMap->size() &&
                          (*style.linkMap)[static_cast<size_t>(run.link)] >= 0;
      text.link = linked ? (*style.linkMap)[static_cast<size_t>(run.link)] : -1;
      text.ink = linked ? Ink::Link : style.ink;
      ops.push_back(text);
      if ((run.style & Strike) != 0) {
        Op strike;
        strike.shape = Shape::Line;
        strike.ink = style.ink;
        strike.size = 1;
        strike.x0 = text.x0;
        strike.x1 = text.x1;
        strike.y0 = strike.y1 = std::round(b - 0.35f * a);
        ops.push_back(strike);
      }
      if (linked) {
        char name[32];
        // The text op just pushed has made the count larger, so names differ within a layout. A
        // link broken over two lines gets two targets with the same link index.
        std::snprintf(name, sizeof name, "help.link.%zu", ops.size());
        const std::string label(bytes);
        const int32_t t = targets.add(-1, kRoleLink, name, label.c_str(), text.x0, y, text.x1, y + h, kActionPress);
        targets.targets[t].layer = kContentLayer;
        targets.targets[t].data[0] = Link;
        targets.targets[t].data[1] = static_cast<uint32_t>(text.link);
      }
    }
    y += h;
  }
  return y;
}

// Sets plain text as a single run without styles or links, so it wraps just as page text does.
void HelpView::flowWords(std::string_view text, uint32_t font, float size, Ink ink, float x0, float x1, float* y) {
  const std::vector<Run> runs{Run{std::string(text), 0, -1}};
  FlowStyle style;
  style.font = font;
  style.size = size;
  style.ink = ink;
  *y = flowRuns(style, runs, x0, x1, *y);
}

// Each line returned fits the width, unless a single character is wider than it. Blank text comes
// back as one line, so the caller's row always has a line to measure.
std::vector<std::string> HelpView::entryLines(uint32_t font, float size, std::string_view text, float width) {
  size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  if (b == text.size()) return {std::string(text)};
  std::vector<std::string> lines;
  const auto breakAfter = [](uint32_t c) { return c == ' ' || c == '&' || c == '/' || c == 0x30FB || c == 0xFF06; };
  while (b < text.size()) {
    const std::string_view rest = text.substr(b);
    size_t end = text.size();
    // If all that is left fits, it is the last line; otherwise the loop looks for the first
    // character that goes over the width.
    if (measure(font, size, rest.data(), static_cast<uint32_t>(rest.size())) > width) {
      size_t lastBreak = 0;
      size_t lastWide = 0;
      size_t at = b;
      end = 0;
      while (at < text.size()) {
        uint32_t length = 0;
        const uint32_t c = decodeAt(text, at, &length);
        if (measure(font, size, text.data() + b, static_cast<uint32_t>(at + length - b)) > width) {
          // Order of choice: at the space that went over, after the last friendly character,
          // beside the last wide character, and at last between any two. If "Import & export" goes
          // over within "export", the break is after byte 9, and the lines are "Import &" and
          // "export".
          if (c == ' ') {
            end = at;
          } else if (lastBreak > b) {
            end = lastBreak;
          } else if (lastWide > b) {
            end = lastWide;
          } else {
            // When even the first character is too wide it is taken anyway, so each round uses up
            // some text.
            end = at > b ? at : at + length;
          }
          break;
        }
        const size_t next = at + length;
        if (breakAfter(c)) lastBreak = next;
        if (next < text.size()) {
          uint32_t nextLength = 0;
          const uint32_t n = decodeAt(text, next, &nextLength);
          // A break before a space is not noted, as the next line would then start from that
          // space.
          if ((wide(c) || wide(n)) && n != ' ') lastWide = next;
        }
        at = next;
      }
      if (end == 0) end = text.size();
    }
    size_t trimmed = end;
    while (trimmed > b && text[trimmed - 1] == ' ') --trimmed;
    lines.emplace_back(text.substr(b, trimmed - b));
    // Skips the spaces at the break, so the next line starts with a visible character and the loop
    // ends if only spaces are left.
    b = end;
    while (b < text.size() && text[b] == ' ') ++b;
  }
  return lines;
}

}  // namespace tvu::help
