// Drawing the preview's floating panels: the panels themselves with their
// titles and buttons and the screenshot (volatile layer 4), and the
// render-effects rows clipped to the panel's body (volatile layer 5); and the
// screenshot's pixels that the renderer draws where the panel names them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/panes/preview_view.h"
#include "editor/project/game_session.h"
#include "editor/settings/render_effect_names.h"
#include "editor/sound/sound_drawing.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Turns the targets and rows that the layout pass recorded into drawing commands. drawPanels walks
// the target list for frames and buttons, then walks panelRows for the switches and sliders, so
// both lists must be up to date with the layout. Row positions already include the scroll offset,
// and a clipped layer cuts them at the body's edges. The screenshot goes into the commands as an
// id, and pixels() answers that id with a view of the session's image.
constexpr float kPanelRadius = 12;
constexpr float kTitleLeft = 16;
constexpr float kTitleTop = 8;
constexpr float kShotRadius = 4;
constexpr float kRowLabelLeft = 12;
constexpr float kPercentGap = 10;

// The colour keeps its upper 24 bits, and the low byte, its alpha, is multiplied by kScrimShare.
// With a share of 0.5, alpha 0xFF gives 127.5, which rounds to 128. The cap at 255 keeps a larger
// share from spilling into the colour bits.
uint32_t scrimOf(uint32_t colour) {
  const auto alpha = static_cast<uint32_t>(std::min(255.0f, std::round(static_cast<float>(colour & 0xFF) * kScrimShare)));
  return (colour & 0xFFFFFF00u) | alpha;
}

}  // namespace

// Returns null unless the id is the screenshot's, the capture panel is shown and the session holds
// pixels. The result borrows the session's buffer without copying it, so it holds only as long as
// that buffer is unchanged. The generation follows the session's screenshot count, which tells one
// shot from the next.
const TVUPixels* PreviewView::pixels(uint32_t id) {
  if (id != kScreenshotPixels || captureShown == 0 || !session || session->screenshotPixels.empty()) return nullptr;
  shot.id = kScreenshotPixels;
  shot.generation = session->screenshotCount;
  shot.width = session->screenshotWidth;
  shot.height = session->screenshotHeight;
  shot.rgba = session->screenshotPixels.data();
  return &shot;
}

void PreviewView::drawPanels() {
  if (!panelsShown()) return;
  CommandBuffer& b = volatileLayer(kLayerPanels, 0, nullptr);
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  const Theme& th = *theme;
  const kit::Type bold = kit::labelBold(density());
  const float ascent = p.measure(bold, "Ag").ascent;
  // Target order is paint order. The layout adds a dialog before its buttons, so the panel's
  // background lands beneath them.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != kGroupPanels) continue;
    const uint32_t tag = tagOf(t);
    if (tag == kTagEffectsPanel || tag == kTagCapturePanel) {
      // The scrim covers the game's rectangle alone and must come before the shadow and panel, or
      // it would dim them too.
      if (tag == kTagCapturePanel) b.rect(gameRect[0], gameRect[1], gameRect[2], gameRect[3], 0, scrimOf(th.ground));
      kit::floatingShadow(p, t.x0, t.y0, t.x1, t.y1, kPanelRadius);
      b.rect(t.x0, t.y0, t.x1, t.y1, kPanelRadius, th.overlay);
      b.stroke(t.x0, t.y0, t.x1, t.y1, kPanelRadius, th.hairline);
      p.words(t.x0 + kTitleLeft, t.y0 + kTitleTop + ascent, bold, 0, panelWords(tag), th.text);
      if (tag == kTagCapturePanel && captureRect[2] > captureRect[0]) {
        // The outline sits one unit outside the picture on each side, so the pixels drawn next do
        // not cover it.
        b.stroke(captureRect[0] - 1, captureRect[1] - 1, captureRect[2] + 1, captureRect[3] + 1, kShotRadius,
                 th.hairline);
        b.pixels(captureRect[0], captureRect[1], captureRect[2], captureRect[3], kScreenshotPixels);
      }
    } else if (tag == kTagEffectsClose || tag == kTagCaptureClose) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Close, stateOf(t), true);
    } else if (tag == kTagEffectsSave || tag == kTagCaptureCover) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, panelWords(tag), kit::Icon::None, stateOf(t),
                  false);
    } else if (tag == kTagCaptureSave || tag == kTagCaptureCopy) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, panelWords(tag), kit::Icon::None,
                  stateOf(t), false);
    }
  }
  if (!settingsOpen) return;
  const int32_t panel = targets.find(targetId("preview.view-settings"));
  if (panel < 0) return;
  const Target& pt = targets.targets[panel];
  // The clip is left, top, width and height, unlike the corner pairs used for targets. A body
  // squeezed below zero height becomes an empty clip.
  const float clip[4] = {pt.x0, panelTop, pt.x1 - pt.x0, std::max(panelBottom - panelTop, 0.0f)};
  CommandBuffer& rows = volatileLayer(kLayerPanelRows, 0, clip);
  const kit::Painter rp = kit::painter(rows, *theme, platform, density());
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  float switchW = 0, switchH = 0;
  form::switchSize(density(), &switchW, &switchH);
  const TvRenderEffect* effects = &fx.bloom;
  for (const PanelRow& r : panelRows) {
    // A row scrolled mostly out of sight has no target, yet its visible sliver is still drawn,
    // with a default state.
    const int32_t ti = targets.find(r.id);
    const kit::State state = ti >= 0 ? stateOf(targets.targets[ti]) : kit::State{};
    if (r.kind == kTagEffectSlider) {
      sound::drawSlider(rp, r.x0, r.y0, r.x1, r.y1, effects[r.index].intensity, false, state);
      continue;
    }
    const bool effect = r.kind == kTagEffectSwitch;
    const char* label = effect ? settings::effectName(r.index) : panelWords(kTagEffectsEnable);
    // Bit 1 of the row's flags means disabled. Taking it from the row and not from the target
    // keeps the label faded even when the row has no target.
    const kit::State faded{0, 0, 0, static_cast<uint8_t>(r.flags & 1u), 0};
    rp.words(pt.x0 + kRowLabelLeft, rp.baseline(body, r.y0, r.y1), body, 0, label, kit::faded(th.text, faded));
    // This is the condition under which the layout adds a slider row, so the percentage and the
    // slider appear together.
    if (effect && fx.enabled && effects[r.index].enabled) {
      char text[16];
      std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(effects[r.index].intensity * kPercent)));
      rp.words(r.x0 - kPercentGap, rp.baseline(caption, r.y0, r.y1), caption, TVU_TEXT_END, text, th.textSecondary);
    }
    // Centres the switch in its row on a whole unit: a row from 100 to 128 with a switch 18 high
    // puts it at 105. Bit 4 of the flags is the checked state.
    form::drawSwitch(rp, r.x0, std::round((r.y0 + r.y1 - switchH) / 2), (r.flags & 4u) != 0, state);
  }
}

}  // namespace tvu
