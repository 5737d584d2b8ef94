// The measures the bank pane's effect and recording panels share, by density,
// and the few words and types both the panels' layout and drawing use.
#pragma once

#include "editor/base/l10n.h"
#include "editor/kit/kit_painter.h"
#include "editor/sound/sound_fx.h"

namespace tvu::sound {

// A hint line's height under the panels' controls, and their waveform's label.
inline constexpr float kHintLine = 18;
inline L10nLiteral waveformLabel = l10nLiteral("Waveform");

struct PanelMetrics {
  float margin;
  float chipWidth;
  float chipHeight;
  float labelColumn;
  float valueColumn;
  float rowHeight;
  float waveHeight;    // the effect panel's waveform box
  float recordSide;    // the record button's diameter
  float s0;            // the kit's control height
  float s1;            // the kit's button height
  float knobRadius;    // of a parameter slider
  float timerSize;     // points of the recording timer
};

inline constexpr PanelMetrics kPanelPointer{16, 72, 56, 80, 36, 28, 64, 64, 28, 22, 9, 20};
inline constexpr PanelMetrics kPanelTouch{20, 80, 64, 96, 44, 44, 72, 72, 44, 36, 14, 24};

inline const PanelMetrics& panelMetrics(bool touch) { return touch ? kPanelTouch : kPanelPointer; }

// A key or accessibility step of an effect parameter: whole units on wide ranges.
inline float fxStep(const FxParamInfo& info) { return info.maximum - info.minimum > 2 ? 1.0f : 0.05f; }

// The recording timer's type: the small mono face at a larger size.
inline kit::Type timerType(kit::Density d) {
  return {kit::type(kit::TypeRole::MonoSmall, d).font, d == kit::Density::Touch ? kPanelTouch.timerSize
                                                                                : kPanelPointer.timerSize};
}

// The take's play button draws these shorter words.
const char* takePlayWord();
const char* takeStopWord();

}  // namespace tvu::sound
