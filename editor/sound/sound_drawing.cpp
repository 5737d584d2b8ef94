// The waveform bars and the slider of the sound panes.
#include "editor/sound/sound_drawing.h"

#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"

namespace tvu::sound {
namespace {

// Waveform bars: 2 points wide on a 3-point pitch, at 90 % of the half height.
constexpr float kBarPitch = 3;
constexpr float kBarWidth = 2;
constexpr float kBarRadius = 1;
constexpr float kBarReach = 0.9f;
constexpr float kMinHalfHeight = 1;
// No waveform is drawn wider than this many bars (a third of a very wide view).
constexpr float kMaxBars = 1 << 16;

// Slider: knob radius by density, track and fill half height, centre tick.
constexpr float kKnobRegular = 9;
constexpr float kKnobTouch = 14;
constexpr float kTrackHalf = 2;
constexpr float kTrackRadius = 2;
constexpr float kTickHalfWidth = 0.5f;
constexpr float kTickHalfHeight = 5;
constexpr float kShadowDrop = 1;
constexpr float kPressedRing = 2;

}  // namespace

// Spreads the peaks over as many bars as fit the width, so the same list serves a narrow and a
// wide view.
void drawWaveform(const kit::Painter& p, float x0, float y0, float x1, float y1, const std::vector<float>& peaks,
                  float played, bool dim) {
  const Theme& theme = *p.theme;
  const float mid = (y0 + y1) / 2;
  if (peaks.empty()) {
    p.buffer->line(x0, mid, x1, mid, 1, theme.separator);
    return;
  }
  // The last bar needs no gap after it, so one point is added: 449 points hold 450 / 3 = 150 bars.
  const float across = (x1 - x0 + 1) / kBarPitch;
  // The limit is applied before the cast to keep the value in range. A width below one pitch, even
  // a negative one, still gives one bar, so the divisions by `bars` hold.
  const size_t bars = across >= 1 ? static_cast<size_t>(std::min(across, kMaxBars)) : 1;
  const size_t n = peaks.size();
  for (size_t i = 0; i < bars; ++i) {
    const size_t s = i * n / bars;
    // With 150 peaks on 100 bars, the first bars take peak 0, peaks 1 to 2, then peak 3. With
    // fewer peaks than bars a share could be empty, so each gets at least one peak and neighbours
    // repeat it.
    const size_t e = std::min(std::max((i + 1) * n / bars, s + 1), n);
    float v = 0;
    for (size_t k = s; k < e; ++k) v = std::max(v, peaks[k]);
    // A peak of 0.5 in a view 40 points high reaches 0.5 * 40 / 2 * 0.9 = 9 points each way;
    // silence still shows as a small dot.
    const float h = std::max(kMinHalfHeight, v * (y1 - y0) / 2 * kBarReach);
    const float left = x0 + kBarPitch * static_cast<float>(i);
    // Compared with the bar's start: at 0.5 of four bars the first two are coloured, and at 0 none
    // is.
    const bool isPlayed = played > static_cast<float>(i) / static_cast<float>(bars);
    const uint32_t colour = !dim && isPlayed ? theme.accent : theme.textTertiary;
    p.buffer->rect(left, mid - h, left + kBarWidth, mid + h, kBarRadius, colour);
  }
}

void drawSlider(const kit::Painter& p, float x0, float y0, float x1, float y1, float value, bool centred,
                const kit::State& state) {
  const Theme& theme = *p.theme;
  const float r = p.density == kit::Density::Touch ? kKnobTouch : kKnobRegular;
  const float cy = (y0 + y1) / 2;
  // The track is inset by the knob's radius so that the knob stays between x0 and x1 at both ends.
  const float left = x0 + r;
  const float right = x1 - r;
  // std::clamp would let a NaN through into the coordinates, so it is drawn as 0.
  const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  const float kx = left + (right - left) * v;

  p.buffer->rect(left, cy - kTrackHalf, right, cy + kTrackHalf, kTrackRadius, kit::faded(theme.fillPressed, state));
  const uint32_t fill = kit::faded(state.disabled ? theme.textTertiary : theme.accent, state);
  if (centred) {
    const float mid = (left + right) / 2;
    // The fill runs from the middle to either side, so its ends are put in order; at 0.5 it has no
    // width.
    p.buffer->rect(std::min(kx, mid), cy - kTrackHalf, std::max(kx, mid), cy + kTrackHalf, kTrackRadius, fill);
    p.buffer->rect(mid - kTickHalfWidth, cy - kTickHalfHeight, mid + kTickHalfWidth, cy + kTickHalfHeight, 0,
                   kit::faded(theme.textSecondary, state));
  } else {
    p.buffer->rect(left, cy - kTrackHalf, kx, cy + kTrackHalf, kTrackRadius, fill);
  }
  p.buffer->rect(kx - r, cy - r + kShadowDrop, kx + r, cy + r + kShadowDrop, r, kit::faded(theme.shadow, state));
  const uint32_t face = themeIsDark(theme) ? theme.text : theme.raised;
  p.buffer->rect(kx - r, cy - r, kx + r, cy + r, r, kit::faded(face, state));
  p.buffer->stroke(kx - r, cy - r, kx + r, cy + r, r, kit::faded(theme.hairline, state));
  // The radius grows with the ring's distance, which keeps it concentric with the knob.
  if (state.pressed) {
    // The ring answers the person's own press, so it is never faded.
    p.buffer->stroke(kx - r - kPressedRing, cy - r - kPressedRing, kx + r + kPressedRing, cy + r + kPressedRing,
                     r + kPressedRing, theme.accentOutline);
  }
  if (state.focused) kit::focusRing(p, kx - r, cy - r, kx + r, cy + r, r);
}

}  // namespace tvu::sound
