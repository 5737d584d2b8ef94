// The bank pane's effect panel ("Audio FX"): one of eight offline effects on
// one sound with its parameters, a preview computed again on every change and
// heard on the pane's voice, "Reset" and "Apply" (one undoable replace of the
// sound's bytes), with the panel's layout and its chips and sliders drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/sound/panes/bank_panel_metrics.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/sfx_view_tables.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

// Runs the effect panel on one sound of the bank, from opening it to applying the result. A new
// choice of effect or parameter goes through runFx, which rebuilds the preview's bytes, peaks and
// clip from the sound's own bytes; the bank changes only when applyFxPreview hands those bytes
// over. An empty previewWav means there is nothing to hear or apply, and the layout disables both
// buttons by it. The panel keeps the sound's id, not a pointer, and looks it up at each use. The
// layout writes labels and values into targets, and the drawing reads them back from there.
L10nLiteral normalizeNote = l10nLiteral("Scales peak to maximum volume");
L10nLiteral previewLabel = l10nLiteral("Preview");
L10nLiteral resetLabel = l10nLiteral("Reset");
L10nLiteral applyLabel = l10nLiteral("Apply");

constexpr size_t kChipNameBytes = 40;
constexpr size_t kParamNameBytes = 48;
constexpr float kChipRadius = 10;
constexpr float kFxChipGap = 8;

// Trim start and end, fade-in and fade-out, pitch, reverb room and mix, drive, bits and downsample.
constexpr FxParams kStartingParams{{0, 1, 0.1f, 0.1f, 0, 0.5f, 0.3f, 3, 8, 1}};

// A polyline through `n` points given as x, y offsets in units of s from (cx, cy).
void polyline(CommandBuffer& b, float cx, float cy, float s, const float* points, int n, float w, uint32_t ink) {
  // The points hold x and y in turn, so point i starts at 2 * i, and n points make n - 1 segments.
  // A single point draws nothing.
  for (int i = 0; i + 1 < n; ++i) {
    b.line(cx + points[2 * i] * s, cy + points[2 * i + 1] * s, cx + points[2 * i + 2] * s, cy + points[2 * i + 3] * s,
           w, ink);
  }
}

// A square stroked with a corner radius of half its side comes out as a circle.
void circle(CommandBuffer& b, float cx, float cy, float r, uint32_t ink) { b.stroke(cx - r, cy - r, cx + r, cy + r, r, ink); }

// The little picture of each effect on its chip.
void drawFxPicture(CommandBuffer& b, unsigned fx, float cx, float cy, float s, uint32_t ink) {
  // The width grows with the picture: 1.7 at the scale 1.0625 and 2 at the touch scale 1.25. The
  // shapes below reach at most 6.5 units from the centre, with y growing downwards.
  const float w = 1.6f * s;
  switch (fx) {
    case kFxTrim: {
      circle(b, cx - 3.5f * s, cy + 4 * s, 2.2f * s, ink);
      circle(b, cx + 3.5f * s, cy + 4 * s, 2.2f * s, ink);
      // The blades cross: each starts near one ring and ends above the other.
      const float blade1[] = {-2, 2.2f, 4.5f, -6};
      const float blade2[] = {2, 2.2f, -4.5f, -6};
      polyline(b, cx, cy, s, blade1, 2, w, ink);
      polyline(b, cx, cy, s, blade2, 2, w, ink);
      break;
    }
    case kFxNormalize: {
      const float top[] = {-6, -5.5f, 6, -5.5f};
      polyline(b, cx, cy, s, top, 2, w, ink);
      for (const float x : {-4.5f, -1.5f, 1.5f, 4.5f}) {
        const float bar[] = {x, -3, x, 6};
        polyline(b, cx, cy, s, bar, 2, w, ink);
      }
      break;
    }
    case kFxFadeIn:
    case kFxFadeOut: {
      const float base[] = {-6, 6, 6, 6};
      const float rampIn[] = {-6, 6, 6, -5};
      const float rampOut[] = {-6, -5, 6, 6};
      polyline(b, cx, cy, s, base, 2, w, ink);
      polyline(b, cx, cy, s, fx == kFxFadeIn ? rampIn : rampOut, 2, w, ink);
      break;
    }
    case kFxPitch: {
      circle(b, cx, cy, 6 * s, ink);
      const float needle[] = {0, 0, 3.5f, -3.5f};
      polyline(b, cx, cy, s, needle, 2, w, ink);
      break;
    }
    case kFxReverb: {
      const float xs[] = {-6, -5, -1.5f, 2, 5.5f};
      // From the second bar on the heights fall from 6 to 1, like an echo dying away.
      const float halves[] = {0, 6, 3.5f, 2, 1};
      for (int i = 0; i < 5; ++i) {
        const float echo[] = {xs[i], -halves[i], xs[i], halves[i]};
        polyline(b, cx, cy, s, echo, 2, w, ink);
      }
      break;
    }
    case kFxDistortion: {
      // The flat stretches at -4 and 4 show a wave with its peaks cut off.
      const float wave[] = {-6.5f, 4, -4, -4, -1, -4, 1, 4, 4, 4, 6.5f, -4};
      polyline(b, cx, cy, s, wave, 6, w, ink);
      break;
    }
    // An effect without a case above gets this staircase.
    default: {
      const float steps[] = {-6, 6, -6, 2, -2, 2, -2, -2, 2, -2, 2, -5.5f, 6, -5.5f};
      polyline(b, cx, cy, s, steps, 7, w, ink);
      break;
    }
  }
}

}  // namespace

FxParams BankView::startingFxParams() { return kStartingParams; }

// An unknown id leaves an open panel as it is. closePanel runs before the fields are set because
// it forgets the panel's sound. With chosenFx at -1, runFx fills the waveform with the sound's own
// peaks.
void BankView::openFx(uint32_t id) {
  if (bank == nullptr || bank->find(id) == nullptr) return;
  closePanel();
  stopPlaying();
  panel = 1;
  panelSound = id;
  chosenFx = -1;
  fxParams = startingFxParams();
  runFx();
  focusId = 0;
  setScroll(0);
  markLayout();
}

// All three preview fields are cleared before the first return, so no result of older settings
// outlives a change. The effect starts from the bank's bytes each time, not from the last preview;
// otherwise a moving slider would pile effect upon effect.
void BankView::runFx() {
  previewWav.clear();
  previewPeaks.clear();
  previewClip.reset();
  if (bank == nullptr) return;
  const BankSound* sound = bank->find(panelSound);
  if (sound == nullptr) return;
  // What still sounds was made with the old settings, so it stops; the new preview waits to be
  // started.
  if (playingHere()) stopPlaying();
  // With no effect chosen previewWav stays empty, which disables "Preview" and "Apply", and the
  // box shows the sound itself.
  if (chosenFx < 0) {
    previewPeaks = sound->peaks;
    return;
  }
  previewWav = applyFx(sound->bytes, static_cast<unsigned>(chosenFx), fxParams);
  Pcm pcm;
  if (!readWav(previewWav.data(), previewWav.size(), &pcm) || pcm.channels == 0) return;
  // The samples of all channels are counted together: 88200 of them in stereo are 44100 frames.
  // The channel test above keeps this from dividing by zero.
  const auto frames = static_cast<unsigned>(pcm.samples.size() / pcm.channels);
  previewPeaks = peaksOf(pcm.samples.data(), frames, pcm.channels, kBankPeakCount, true);
  previewClip = makeClip(pcm.samples.data(), frames, pcm.channels, pcm.rate);
}

void BankView::setFxParam(unsigned param, float value) {
  // A value that is no number moves nothing, so the effect never runs on one.
  if (param >= kFxParamCount || std::isnan(value)) return;
  const FxParamInfo& info = fxParamInfo(param);
  const float clamped = std::clamp(value, info.minimum, info.maximum);
  float& current = fxParam(fxParams, param);
  // The comparison comes after the clamp, so dragging or stepping on beyond the end of a range
  // does not compute the effect again.
  if (clamped == current) return;
  current = clamped;
  runFx();
  markLayout();
}

// The track is shorter than the target by a knob radius at each end, so the knob's centre can
// reach both limits. With x0 100, x1 320 and a radius of 10 it runs from 110 to 310; x 160 gives
// 0.25, a quarter of the parameter's range.
void BankView::fxSliderAt(const Target& slider, float x) {
  const float r = panelMetrics(touch).knobRadius;
  const float from = slider.x0 + r;
  const float to = slider.x1 - r;
  // A slider too narrow to leave a track gives the minimum instead of dividing by zero or less.
  const float f = to > from ? std::clamp((x - from) / (to - from), 0.0f, 1.0f) : 0.0f;
  const FxParamInfo& info = fxParamInfo(indexOf(slider));
  setFxParam(indexOf(slider), info.minimum + (info.maximum - info.minimum) * f);
}

void BankView::toggleFxPreview() {
  // The space key also leads here without passing the disabled button, so the test is needed in
  // this place too.
  if (previewWav.empty()) return;
  if (playingHere()) {
    stopPlaying();
  } else {
    play(previewClip, 0);
  }
  markLayout();
}

void BankView::applyFxPreview() {
  if (previewWav.empty() || bank == nullptr) return;
  // closePanel forgets which sound the panel was for, so the id is kept first.
  const uint32_t id = panelSound;
  // The bytes are moved, not copied, and leave the panel before it closes.
  std::vector<uint8_t> bytes = std::move(previewWav);
  closePanel();
  bank->applyFx(id, std::move(bytes));
  bank->select(id);
  markLayout();
}

// Goes down the panel with y as the top of the next block. The bank must hold panelSound, and
// layoutPanel must have added the title already, since its width decides where the sound's name
// goes.
void BankView::layoutFxPanel(const kit::Painter& p, float y) {
  const PanelMetrics& k = panelMetrics(touch);
  const float m = k.margin;
  const kit::Density d = density();
  const BankSound& sound = *bank->find(panelSound);
  if (const Target* title = panelTarget("bank.panel.title")) {
    const float need = p.measure(kit::type(kit::TypeRole::Headline, d), targets.text(title->label)).width + 8 +
                       p.measure(kit::type(kit::TypeRole::Label, d), sound.name.c_str()).width;
    // The title, a gap of 8 and the name must fit the title's box. If they don't, the name gets a
    // line of its own, and nameOnOwnLine tells drawPanel to leave it out of the heading.
    if (need > title->x1 - title->x0) {
      nameOnOwnLine = true;
      content(kRoleText, 0, 0, "bank.fx.sound", sound.name.c_str(), m, y + 4, width - m, y + 24, 0, 0);
      y += 24;
    }
  }
  y += 14;
  float x = m;
  float rowTop = y;
  for (unsigned i = 0; i < kFxCount; ++i) {
    // The first test keeps at least one chip in a row, however narrow the pane. With a width of
    // 340, a margin of 20 and chips 72 wide, chips start at 20, 100 and 180; the fourth would end
    // at 332, past 320, and wraps.
    if (x > m && x + k.chipWidth > width - m) {
      rowTop += k.chipHeight + kFxChipGap;
      x = m;
    }
    char name[kChipNameBytes];
    std::snprintf(name, sizeof name, "bank.fx.%s", fxKey(i));
    const uint32_t state = kTargetTogglePresses | (chosenFx == static_cast<int32_t>(i) ? uint32_t{kTargetChecked} : 0u);
    content(kRoleRadio, kTagFxChip, i, name, l10nText(fxName(i)), x, rowTop, x + k.chipWidth, rowTop + k.chipHeight,
            kActionPress, state);
    x += k.chipWidth + kFxChipGap;
  }
  y = rowTop + k.chipHeight + 14;

  if (chosenFx == kFxNormalize) {
    content(kRoleText, 0, 0, "bank.fx.note", normalizeNote.text(), m, y, width - m, y + 20, 0, 0);
    y += 30;
  } else if (chosenFx >= 0) {
    bool any = false;
    for (unsigned param = 0; param < kFxParamCount; ++param) {
      const FxParamInfo& info = fxParamInfo(param);
      // The loop goes over the parameters of all effects, and the target's index is that common
      // number, so the slider's handlers need no knowledge of the chosen effect.
      if (info.fx != static_cast<unsigned>(chosenFx)) continue;
      any = true;
      char name[kParamNameBytes];
      std::snprintf(name, sizeof name, "bank.fx.param.%s", info.key);
      const float x0 = m + k.labelColumn + 8;
      // Keeps the slider at least 40 wide when the columns leave less room.
      const float x1 = std::max(x0 + 40, width - m - k.valueColumn - 8);
      const int32_t at = content(kRoleSlider, kTagFxParam, param, name, l10nText(info.label), x0, y, x1,
                                 y + k.rowHeight, kActionIncrement | kActionDecrement, 0);
      const float value = fxParam(fxParams, param);
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
      targets.setValue(at, text);
      targets.setRange(at, info.minimum, info.maximum, value, fxStep(info));
      y += k.rowHeight + 6;
    }
    if (any) y += 4;
  }

  content(kRoleGroup, 0, 0, "bank.fx.wave", waveformLabel.text(), m, y, width - m, y + k.waveHeight, 0, 0);
  y += k.waveHeight + 14;

  const bool playing = playingHere();
  const uint32_t noPreview = previewWav.empty() ? uint32_t{kTargetDisabled} : 0u;
  const char* previewText = playing ? stopLabel.text() : previewLabel.text();
  // The width depends on the word and icon shown, so starting or stopping the preview needs a new
  // layout.
  const float wP = kit::buttonWidth(p, kit::ButtonKind::Secondary, previewText,
                                    playing ? kit::Icon::Stop : kit::Icon::Run, false);
  content(kRoleButton, kTagFxPreview, 0, "bank.fx.preview", previewText, m, y, m + wP, y + k.s0, kActionPress,
          noPreview);
  const float wA = kit::buttonWidth(p, kit::ButtonKind::Primary, applyLabel.text(), kit::Icon::None, false);
  const float wR = kit::buttonWidth(p, kit::ButtonKind::Secondary, resetLabel.text(), kit::Icon::None, false);
  const float aX = width - m - wA;
  float resetX = aX - 8 - wR;
  float resetY = y;
  float applyY = y;
  // The buttons share a row while they fit. Take a margin of 16 and widths of 100, 80 and 80: at a
  // pane width of 320 "Preview" ends with its gap at 124, before "Reset" at 136. At 280 "Reset"
  // would start at 96, so it moves to a second row, where "Apply" joins it at the right. A third
  // row is used only if those two collide.
  if (m + wP + 8 > aX - 8 - wR) {
    resetX = m;
    resetY = y + k.s0 + 8;
    applyY = m + wR + 8 <= aX ? resetY : resetY + k.s0 + 8;
  }
  content(kRoleButton, kTagFxReset, 0, "bank.fx.reset", resetLabel.text(), resetX, resetY, resetX + wR,
          resetY + k.s0, kActionPress, 0);
  content(kRoleButton, kTagFxApply, 0, "bank.fx.apply", applyLabel.text(), aX, applyY, aX + wA, applyY + k.s0,
          kActionPress, noPreview);
  // "Apply" is never above the other two buttons, so its bottom edge is the content's end.
  contentHeight = applyY + k.s0 + 16;
}

void BankView::drawFxChip(const kit::Painter& p, const Target& chip) {
  const Theme& th = *theme;
  const kit::State st = stateOf(chip);
  const bool on = (chip.flags & kTargetChecked) != 0;
  // Being chosen outranks being pressed, and that outranks hovering.
  const uint32_t fill = on ? th.accentTint : st.pressed ? th.fillPressed : st.hovered ? th.fillHover : th.raised;
  const uint32_t ink = on ? th.accentInk : th.text;
  p.buffer->rect(chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius, fill);
  p.buffer->stroke(chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius, on ? th.accentOutline : th.hairline);
  const float s = touch ? 1.25f : 1.0625f;
  const float cx = (chip.x0 + chip.x1) / 2;
  // The picture's centre sits above the chip's middle to leave room for the caption: 22.8 down in
  // a chip 60 high.
  drawFxPicture(*p.buffer, indexOf(chip), cx, chip.y0 + 0.38f * (chip.y1 - chip.y0), s, ink);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const char* label = targets.text(chip.label);
  const float w = p.measure(caption, label).width;
  p.words(cx - w / 2, chip.y1 - (touch ? 12.0f : 10.0f), caption, 0, label, ink);
  if (st.focused) kit::focusRing(p, chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius);
}

void BankView::drawFxParam(const kit::Painter& p, const Target& slider) {
  const Theme& th = *theme;
  const PanelMetrics& k = panelMetrics(touch);
  const kit::Density d = density();
  const kit::State st = stateOf(slider);
  const FxParamInfo& info = fxParamInfo(indexOf(slider));
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const char* label = targets.text(slider.label);
  const float labelRight = k.margin + k.labelColumn;
  p.words(labelRight - p.measure(caption, label).width, p.baseline(caption, slider.y0, slider.y1), caption, 0, label,
          kit::faded(th.text, st));
  const float value = fxParam(fxParams, indexOf(slider));
  // Brings the value to 0 to 1: in a range from -12 to 12, 6 gives 0.75. The flag after it is set
  // for ranges that reach below zero.
  drawSlider(p, slider.x0, slider.y0, slider.x1, slider.y1, (value - info.minimum) / (info.maximum - info.minimum),
             info.minimum < 0, st);
  const kit::Type mono = kit::type(kit::TypeRole::MonoSmall, d);
  const char* text = targets.text(slider.value);
  p.words(width - k.margin - p.measure(mono, text).width, p.baseline(mono, slider.y0, slider.y1), mono, 0, text,
          th.textSecondary);
}

}  // namespace tvu::sound
