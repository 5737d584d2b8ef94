// The sizes one layout of the settings view works with, measured once per layout.
#pragma once

#include "editor/prefs/view/app_settings_view.h"

namespace tvu::prefs {

struct AppSettingsView::Metrics {
  float s0;     // control height
  float s4;     // segmented-control height
  float inset;  // row inset inside a card
  float pad;    // row padding above and below its content
  float L3;     // one line of row text, ascent plus descent
  float asc3;   // ascent of row text
  float X, Y;   // the content column
  float field;  // height of a section entry
};

}  // namespace tvu::prefs
