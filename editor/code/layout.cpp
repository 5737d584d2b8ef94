// Horizontal line geometry: metrics, measuring, building and updating lines,
// inlays, and the conversions between byte columns and x.
#include "editor/code/layout.h"

#include <algorithm>
#include <cmath>

#include "editor/code/unicode_classes.h"

namespace tvu::code {
namespace {

// Keeps a tab that ends exactly on a stop from jumping a whole stop further
// when float sums land a hair below it.
constexpr float kTabStopSlack = 0.001f;

// Keeps one geometry per buffer line. A line of plain ASCII without tabs stores no positions, and
// column times advance answers for it; a tab or a byte from 0x80 up makes build store an x for
// each byte. Those positions leave inlays out: x_of, inlay_x and col_at add the inlay widths
// themselves, while a line's width includes them. Metrics must be set before lines are built,
// because the advance and the cached cluster widths go into the stored numbers.
bool needs_xs(std::string_view text) {
  for (const char c : text) {
    if (c == '\t' || static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

// Lines already built keep their old positions until they are rebuilt; remeasure does both steps
// in order.
void Layout::set_metrics(float size, float height) {
  font_size = size;
  line_height = height;
  // The cached widths belong to the previous font size.
  widths.clear();
  if (!platform || !platform->measure) return;
  const TVUTextMetrics m = platform->measure(platform->context, kCodeFont, "0", 1, font_size);
  // The advance is used as a divisor in build and col_at, so a width that is not positive must not
  // get through.
  advance = m.width > 0 ? m.width : kFixedAdvance;
  ascent = m.ascent;
  descent = m.descent;
}

float Layout::measure(std::string_view text) const {
  if (!platform || !platform->measure) return static_cast<float>(text.size()) * advance;
  return platform->measure(platform->context, kCodeFont, text.data(), static_cast<uint32_t>(text.size()), font_size)
      .width;
}

Layout::LineGeom Layout::build(std::string_view text) const {
  LineGeom geom;
  if (!needs_xs(text)) {
    geom.width = static_cast<float>(text.size()) * advance;
    return geom;
  }
  // The extra entry holds the x of the line's end.
  geom.xs.resize(text.size() + 1);
  const float stop = kTabStopColumns * advance;
  float x = 0;
  for (size_t c = 0; c < text.size();) {
    const size_t next = next_cluster(text, c);
    float step = advance;
    if (text[c] == '\t') {
      // With an advance of 7 the stops lie 28 apart: a tab at x 14 is 14 wide, and one at x 28
      // goes on to 56.
      step = (std::floor(x / stop + kTabStopSlack) + 1) * stop - x;
    } else if (next - c > 1) {
      const std::string cluster(text.substr(c, next - c));
      // Each distinct cluster is measured through the host once per set of metrics; later
      // occurrences come from the cache.
      const auto known = widths.find(cluster);
      if (known != widths.end()) {
        step = known->second;
      } else {
        step = measure(cluster);
        widths.emplace(cluster, step);
      }
    }
    // Every byte of a cluster gets the cluster's left edge, so a column inside a multi-byte
    // character maps to where the character starts.
    std::fill(geom.xs.begin() + static_cast<std::ptrdiff_t>(c), geom.xs.begin() + static_cast<std::ptrdiff_t>(next), x);
    x += step;
    c = next;
  }
  geom.xs.back() = x;
  geom.width = x;
  return geom;
}

// The new geometries carry no inlays, so these have to be set again afterwards. The extra rows are
// left as they are.
void Layout::reset(const TextBuffer& buffer) {
  generation += 1;
  lines.clear();
  lines.reserve(buffer.lines.size());
  for (const std::string& line : buffer.lines) lines.push_back(build(line));
  max_width_cached = -1;
}

void Layout::remeasure(const TextBuffer& buffer) {
  set_metrics(font_size, line_height);
  reset(buffer);
}

// With a cached maximum of 100, a line going from 80 to 120 raises it to 120, one going from 100
// to 90 invalidates it, and one going from 50 to 60 changes nothing.
void Layout::note_width_change(float old_width, float new_width) {
  if (max_width_cached >= 0 && max_width_cached <= new_width) {
    max_width_cached = new_width;
  } else if (max_width_cached <= old_width) {
    max_width_cached = -1;  // the widest line may have shrunk
  }
}

// The buffer must already hold the edited text, while the geometries still match the text before
// the edit.
void Layout::update(const TextBuffer& buffer, const LineChange& change) {
  const int32_t first = change.first;
  const auto old_count = static_cast<int64_t>(lines.size());
  // One geometry per line is what every reader relies on; a change that does
  // not fit the lines and the buffer is answered with a full rebuild.
  if (first < 0 || change.removed < 1 || change.added < 1 || int64_t{first} + change.removed > old_count ||
      old_count - change.removed + change.added != buffer.line_count()) {
    reset(buffer);
    return;
  }
  if (change.added > change.removed) {
    lines.insert(lines.begin() + first, static_cast<size_t>(change.added - change.removed), LineGeom{});
  } else if (change.added < change.removed) {
    lines.erase(lines.begin() + first, lines.begin() + first + (change.removed - change.added));
  }
  for (int32_t line = first; line < first + change.added; ++line) {
    const float old_width = lines[static_cast<size_t>(line)].width;
    lines[static_cast<size_t>(line)] = build(buffer.lines[static_cast<size_t>(line)]);
    note_width_change(old_width, lines[static_cast<size_t>(line)].width);
  }
  // The erased lines were never reported to note_width_change, and one of them may have been the
  // widest.
  if (change.added < change.removed) max_width_cached = -1;
  if (change.added == change.removed || extra.empty()) return;
  const int32_t shift = change.added - change.removed;
  std::vector<std::pair<int32_t, float>> kept;
  kept.reserve(extra.size());
  // Rows below the change move with their lines, rows on line numbers that remain stay, and rows
  // on the surplus removed lines are dropped. The ascending order that the row searches need is
  // preserved.
  for (const auto& [line, height] : extra) {
    if (line >= first + change.removed) {
      kept.emplace_back(line + shift, height);
    } else if (line < first + change.added) {
      kept.emplace_back(line, height);
    }
  }
  extra = std::move(kept);
  rebuild_extra_sums();
}

float Layout::max_width() {
  if (max_width_cached < 0) {
    max_width_cached = 0;
    for (const LineGeom& geom : lines) max_width_cached = std::max(max_width_cached, geom.width);
  }
  return max_width_cached;
}

float Layout::base_x(const LineGeom& geom, int32_t col) const {
  if (geom.xs.empty()) return static_cast<float>(std::max(col, 0)) * advance;
  const auto last = static_cast<int32_t>(geom.xs.size()) - 1;
  return geom.xs[static_cast<size_t>(std::clamp(col, 0, last))];
}

// With an advance of 7 and an inlay 20 wide at column 3, column 2 lies at 14 and column 3 at 21 +
// 20 = 41.
float Layout::x_of(const TextBuffer& buffer, Pos pos) const {
  const Pos p = buffer.clamp(pos);
  if (static_cast<size_t>(p.line) >= lines.size()) return static_cast<float>(p.column) * advance;
  const LineGeom& geom = lines[static_cast<size_t>(p.line)];
  float x = base_x(geom, p.column);
  for (const Inlay& inlay : geom.inlays) {
    if (inlay.col <= p.column) x += inlay.width;
  }
  return x;
}

// Gives the left edge of the box itself, so only the inlays before it are added.
float Layout::inlay_x(const TextBuffer& buffer, int32_t line, int32_t col) const {
  if (line < 0 || line >= buffer.line_count() || static_cast<size_t>(line) >= lines.size()) return -1;
  const LineGeom& geom = lines[static_cast<size_t>(line)];
  float before = 0;
  for (const Inlay& inlay : geom.inlays) {
    if (inlay.col == col) return base_x(geom, col) + before;
    before += inlay.width;
  }
  return -1;
}

// The inlays must come in ascending column order, because col_at stops at the first one beyond x.
void Layout::set_inlays(int32_t line, const std::vector<Inlay>& inlays) {
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return;
  LineGeom& geom = lines[static_cast<size_t>(line)];
  if (geom.inlays == inlays) return;
  float old_sum = 0;
  float new_sum = 0;
  for (const Inlay& inlay : geom.inlays) old_sum += inlay.width;
  for (const Inlay& inlay : inlays) new_sum += inlay.width;
  const float old_width = geom.width;
  geom.width += new_sum - old_sum;
  geom.inlays = inlays;
  note_width_change(old_width, geom.width);
}

int32_t Layout::col_at(const TextBuffer& buffer, int32_t line, float x) const {
  const Pos p = buffer.clamp({line, 0});
  const std::string& text = buffer.lines[static_cast<size_t>(p.line)];
  const auto length = static_cast<int32_t>(text.size());
  static const LineGeom kPlain{};
  const LineGeom& geom = static_cast<size_t>(p.line) < lines.size() ? lines[static_cast<size_t>(p.line)] : kPlain;
  float sum = 0;
  // An x inside a box gives the box's column. Boxes wholly to the left are summed up, so that the
  // rest can be looked up as if the line had none.
  for (const Inlay& inlay : geom.inlays) {
    const float edge = base_x(geom, inlay.col);
    if (edge + sum > x) break;
    if (x < edge + sum + inlay.width) return std::clamp(inlay.col, 0, length);
    sum += inlay.width;
  }
  const float local = x - sum;
  // Also catches stored positions that do not fit the line's present length, which would be
  // indexed out of range below.
  if (geom.xs.size() != text.size() + 1) {
    const double column = std::round(static_cast<double>(local) / static_cast<double>(advance));
    if (!(column > 0)) return 0;  // also a NaN x
    // Compared as a double before the cast, since a huge x would not fit the integer.
    return column >= length ? length : static_cast<int32_t>(column);
  }
  for (size_t c = 0; c < text.size();) {
    const size_t next = next_cluster(text, c);
    // The left half of a cluster gives its start and the right half the next boundary, so the
    // result never falls inside a cluster.
    if ((geom.xs[c] + geom.xs[next]) / 2 > local) return static_cast<int32_t>(c);
    c = next;
  }
  return length;
}

}  // namespace tvu::code
