// The time line's track geometry, its ticks and the value lane's words.
#include "editor/panes/time_track.h"

#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/panes/frame_words.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Formats into a 256-byte buffer, where the console words grow theirs to fit.
std::string formattedShort(const char* pattern, const L10nArg* arguments, uint32_t count) {
  char text[256];
  l10nFormat(text, sizeof text, pattern, arguments, count);
  return text;
}

// Keeps the track's bottom below its top in a pane too low for it. With a pointer, a bar 30 high,
// a pane height of 50 and no lane, y0 is 42 and the margin alone would put y1 at 40; it becomes
// 66, past the pane's edge.
constexpr float kLeastTrackHeight = 24;

}  // namespace

float timeLaneHeight(bool hasLane, kit::Density density) {
  if (!hasLane) return 0;
  return isTouch(density) ? 60 : 38;
}

void timeTrackRect(float width, float height, float barHeight, kit::Density density, float laneHeight,
                   float rect[4]) {
  const bool touch = isTouch(density);
  rect[0] = touch ? 24 : 16;
  rect[2] = width - rect[0];
  rect[1] = barHeight + (touch ? 16 : 12);
  rect[3] = std::max(height - (touch ? 16 : 10) - laneHeight, rect[1] + kLeastTrackHeight);
}

uint32_t timeFrameAtX(float x, const float rect[4], uint32_t first, uint32_t last) {
  // A track without length (a pane at most twice its margin wide) has no frame
  // under any point: dividing by it gives NaN or infinity.
  if (first >= last || !(rect[2] > rect[0])) return last;
  double t = (static_cast<double>(x) - rect[0]) / (static_cast<double>(rect[2]) - rect[0]);
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  // Adding 0.5 before the floor picks the nearest frame: with 100..400 on a track from x 16 to
  // 316, x 166 gives t 0.5, then 150.5, 150 and frame 250. A t of 1 gives exactly `last`.
  return first + static_cast<uint32_t>(std::floor(static_cast<double>(last - first) * t + 0.5));
}

float timeXOfFrame(uint32_t f, const float rect[4], uint32_t first, uint32_t last) {
  // Also keeps the unsigned last - first below from wrapping and the division from meeting 0.
  if (first >= last) return rect[0];
  const double span = static_cast<double>(last - first);
  return static_cast<float>(rect[0] + (static_cast<double>(f) - first) * (rect[2] - rect[0]) / span);
}

std::vector<uint32_t> timeTicks(uint32_t first, uint32_t last) {
  std::vector<uint32_t> ticks;
  // Rounds `first` up to a multiple of 50: 101 gives 150 / 50 * 50 = 150, while 100 stays 100. In
  // 64 bits neither this sum nor the loop's step wraps near the top of uint32_t, where a 32-bit f
  // could stay <= last for ever.
  uint64_t f = (uint64_t{first} + kTimeTickFrames - 1) / kTimeTickFrames * kTimeTickFrames;
  for (; f <= last; f += kTimeTickFrames) ticks.push_back(static_cast<uint32_t>(f));
  return ticks;
}

std::string laneWords(const kit::Painter& p, const std::vector<uint32_t>& changes, uint32_t first, uint32_t last,
                      float room) {
  const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
  std::string words;
  if (changes.empty()) {
    words = l10nLookup(l10nHash("No change in the frames kept"), "No change in the frames kept");
    return p.measure(caption, words.c_str()).width <= room ? words : std::string();
  }
  const auto count = static_cast<int64_t>(changes.size());
  // back() needs a non-empty list, which the branch above ensures, and is the latest change only
  // if the list ascends.
  const std::string at = frameWords(changes.back());
  // Both ends are kept, hence the + 1 below: 101..400 is 300 frames.
  const L10nArg full[] = {{"count", 1, nullptr, count},
                          {"kept", 1, nullptr, int64_t{last} - first + 1},
                          {"frame", 0, at.c_str(), 0}};
  words = formattedShort(l10nLookup(l10nHash("changed on {count} of the {kept} frames kept · last at {frame}"),
                               "changed on {count} of the {kept} frames kept · last at {frame}"),
                    full, 3);
  if (p.measure(caption, words.c_str()).width <= room) return words;
  const L10nArg shortArg{"count", 1, nullptr, count};
  words = formattedShort(l10nLookupPlural(l10nHash("{count} change kept"), "{count} change kept", "{count} changes kept",
                                     count),
                    &shortArg, 1);
  return p.measure(caption, words.c_str()).width <= room ? words : std::string();
}

}  // namespace tvu
