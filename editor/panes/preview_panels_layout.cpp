// The preview's floating panels laid out: the render-effects panel hanging at
// the pane's top right, with rows that scroll inside it when the pane is short
// and hit targets only for rows enough in sight, and the capture panel centred
// over the game with the screenshot and its three buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/panes/preview_view.h"
#include "editor/panes/preview_words.h"
#include "editor/project/game_session.h"
#include "editor/settings/render_effect_names.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Computes where both panels and their contents go and registers them as targets for input and
// drawing. layoutEffects sizes the panel from its rows, limits it to the space available, settles
// the scroll offset, and only then places the rows, since their positions depend on that offset.
// It also fills panelRows, panelTop and panelBottom, which the drawing code reads. layoutCapture
// works from the screenshot's proportions and the buttons' measured widths, and leaves the
// picture's place in captureRect. sameForPanel and panelWords are shared with the input and
// drawing code so that they agree with what is laid out here.
constexpr float kPadding = 12;
constexpr float kPanelRowRegular = 28, kPanelRowTouch = 44;
constexpr float kSliderRegular = 22, kSliderTouch = 44;
constexpr float kGapRegular = 2, kGapTouch = 4;
constexpr float kWidestRegular = 300, kWidestTouch = 340;
constexpr float kEdge = 8;
constexpr float kHeaderExtra = 16;
constexpr float kFooterAbove = 8, kFooterBelow = 12;
constexpr uint32_t kSaveLines = 2;
constexpr float kHalfVisible = 0.5f;
constexpr float kExcessLeast = 0.5f;
// The capture panel.
constexpr float kCaptureSide = 24;
constexpr float kCaptureWidest = 420, kCaptureWidestTouch = 460;
constexpr float kCaptureInset = 16;
constexpr float kPictureShare = 0.45f;
constexpr float kPictureLeast = 80;
constexpr float kButtonGap = 8;
constexpr float kTitleGap = 12;
constexpr uint32_t kPanelNameCapacity = 64;

L10nLiteral effectsTitle = l10nLiteral("Render Effects");
L10nLiteral enableEffects = l10nLiteral("Enable Effects");
L10nLiteral saveDefault = l10nLiteral("Save as Project Default");
L10nLiteral captureTitle = l10nLiteral("Capture complete");
L10nLiteral saveShot = l10nLiteral("Save\u2026");
L10nLiteral copyShot = l10nLiteral("Copy");
L10nLiteral coverShot = l10nLiteral("Set as Game Cover");

}  // namespace

// Equal for the panel: the same switches and the same whole percents.
bool sameForPanel(const TvRenderFX& a, const TvRenderFX& b) {
  if (a.enabled != b.enabled) return false;
  const TvRenderEffect* x = &a.bloom;
  const TvRenderEffect* y = &b.bloom;
  for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
    if (x[i].enabled != y[i].enabled) return false;
    // Compares what the panel displays: 0.504 and 0.498 both show as 50% and count as equal, so
    // such a difference does not enable Save.
    if (std::lround(x[i].intensity * kPercent) != std::lround(y[i].intensity * kPercent)) return false;
  }
  return true;
}

// The layout measures the capture buttons with these words and the drawing code paints the same
// ones, so their widths match. A tag not listed gets the close label.
const char* panelWords(uint32_t which) {
  switch (which) {
    case PreviewView::kTagEffectsPanel: return effectsTitle.text();
    case PreviewView::kTagEffectsEnable: return enableEffects.text();
    case PreviewView::kTagEffectsSave: return saveDefault.text();
    case PreviewView::kTagCapturePanel: return captureTitle.text();
    case PreviewView::kTagCaptureSave: return saveShot.text();
    case PreviewView::kTagCaptureCopy: return copyShot.text();
    case PreviewView::kTagCaptureCover: return coverShot.text();
    default: return preview::closeLabel.text();
  }
}

bool PreviewView::panelsShown() const { return settingsOpen || captureShown != 0; }

// Works from the outside in: width, header, footer, the rows' full height, the panel's height, the
// scroll offset, and then the targets. The footer must be known before the body, because the body
// gets what the header and footer leave.
void PreviewView::layoutEffects() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(density());
  const float r = touch ? kPanelRowTouch : kPanelRowRegular;
  const float q = touch ? kSliderTouch : kSliderRegular;
  const float g = touch ? kGapTouch : kGapRegular;
  float switchW = 0, switchH = 0;
  form::switchSize(density(), &switchW, &switchH);

  // Keeps 8 units free on both sides. A regular pane 800 wide gives a panel from 492 to 792, while
  // one 280 wide narrows the panel to 264.
  const float pw = std::min(width - 2 * kEdge, touch ? kWidestTouch : kWidestRegular);
  const float right = width - kEdge;
  const float left = right - pw;
  const float y0 = barSize + kEdge;
  const float header = s.smallButtonHeight + kHeaderExtra;
  // The button's height depends on its words at this width, so a longer translation can make the
  // footer taller and the body shorter.
  const float buttonH = kit::buttonHeight(p, kit::ButtonKind::Primary, saveDefault.text(), pw - 2 * kPadding,
                                          kSaveLines, false);
  const float footer = buttonH + kFooterAbove + kFooterBelow;
  const TvRenderEffect* effects = &fx.bloom;
  float content = 2 * g + r;
  for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
    // Must add up what the row calls below lay out, or the scroll range would be wrong. At regular
    // sizes the start is 2 * 2 + 28 = 32, and each effect adds 30, or 52 when its slider shows.
    content += r + g + (fx.enabled && effects[i].enabled ? q : 0);
  }
  float lowest = height - kEdge;
  // While the game is paused the panel must also end above the strip, with the same edge gap.
  if (runState() == game::kPaused) {
    float strip[4];
    stripRect(strip);
    lowest = std::min(lowest, strip[1] - kEdge);
  }
  const float available = lowest - y0;
  // The panel is as tall as its content unless space runs out, but keeps room for one row even if
  // that exceeds the space. With header 40, footer 50, content 300 and 250 available, it is 250
  // high, its body 160, and 140 is left to scroll.
  const float ph = std::min(std::max(header + footer + r, available), header + content + footer);
  panelTop = y0 + header;
  panelBottom = y0 + ph - footer;
  const float excess = content - (panelBottom - panelTop);
  // A scroll in motion keeps its offset and range, since clamping them here would cut into the
  // movement.
  if (!scroller.moving()) {
    if (excess > kExcessLeast) {
      // The rows scroll inside a fixed panel, so the height is stated as the pane's own plus the
      // excess; the difference between the two is then just what the rows can travel.
      contentHeight = height + excess;
      scrollY = std::clamp(scrollY, 0.0f, excess);
    } else {
      scrollY = 0;
    }
  }

  const float panel[4] = {left, y0, right, y0 + ph};
  // Added first, because its index is the parent of the targets that follow and it has to be
  // painted before them.
  const int32_t dialog = addTarget(-1, kRoleDialog, "preview.view-settings", effectsTitle.text(), panel, 0,
                                   kGroupPanels, kTagEffectsPanel);
  const float c = s.smallButtonHeight;
  const float close[4] = {right - kEdge - c, y0 + kEdge, right - kEdge, y0 + kEdge + c};
  addTarget(dialog, kRoleButton, "preview.view-settings.close", preview::closeLabel.text(), close, kActionPress,
            kGroupPanels, kTagEffectsClose);

  // Rows begin one gap below the header, moved up by the scroll offset, so y can start above the
  // body.
  float y = panelTop + g - scrollY;
  char name[kPanelNameCapacity];
  // Lays out one row at y and moves y down by its height; the gap after an effect is added by the
  // caller. In flags, 1 means disabled, 2 that a press toggles, and 4 checked.
  const auto row = [&](uint32_t kind, uint32_t index, float height, const char* targetName, const char* label,
                       uint32_t flags) {
    PanelRow pr;
    pr.kind = kind;
    pr.index = index;
    pr.flags = flags;
    pr.id = targetId(targetName);
    // A slider takes the full padded width, but a switch row's rectangle covers just the switch,
    // so a press on the label does not hit it.
    pr.x0 = kind == kTagEffectSlider ? left + kPadding : right - kPadding - switchW;
    pr.x1 = right - kPadding;
    pr.y0 = y;
    pr.y1 = y + height;
    // The hit rectangle is cut to the body, so a row under the header or footer cannot take
    // presses meant for them.
    const float top = std::max(pr.y0, panelTop);
    const float bottom = std::min(pr.y1, panelBottom);
    const bool disabledSwitch = kind == kTagEffectSwitch && (flags & 1u);
    // A live row needs the smaller of the minimum target size and its own height in sight. With a
    // minimum of 24, a 28 high row showing 20 gets no target. A disabled switch needs only half a
    // unit, as it takes no press.
    const float need = disabledSwitch ? kHalfVisible : std::min(targets.minSize, height);
    if (bottom - top >= need) {
      const float rect[4] = {pr.x0, top, pr.x1, bottom};
      const bool slider = kind == kTagEffectSlider;
      const int32_t t = addTarget(dialog, slider ? kRoleSlider : kRoleCheckbox, targetName, label, rect,
                                  slider ? kActionIncrement | kActionDecrement : kActionPress | kActionToggle,
                                  kGroupPanels, kind);
      Target& target = targets.targets[t];
      target.data[1] = index;
      target.flags |= (flags & 1u ? uint32_t{kTargetDisabled} : 0u) | (flags & 2u ? uint32_t{kTargetTogglePresses} : 0u) |
                      (flags & 4u ? uint32_t{kTargetChecked} : 0u);
      if (slider) {
        // Rounded in the same way as the drawn percentage, so the target's value and the text on
        // screen agree.
        const auto percent = static_cast<float>(std::lround(effects[index].intensity * kPercent));
        targets.setRange(t, 0, kPercent, percent, 1);
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
        targets.setValue(t, text);
      }
    }
    // Recorded whether or not a target was made, because the drawing code clips partly hidden rows
    // itself.
    panelRows.push_back(pr);
    y += height;
  };
  row(kTagEffectsEnable, 0, r, "preview.effects", enableEffects.text(), 2u | (fx.enabled ? 4u : 0u));
  for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
    const bool on = effects[i].enabled;
    std::snprintf(name, sizeof name, "preview.effect.%s", settings::effectKey(i));
    // An effect keeps its checked mark while effects are off as a whole; the row is merely
    // disabled.
    row(kTagEffectSwitch, i, r, name, settings::effectName(i), (fx.enabled ? 0u : 1u) | 2u | (on ? 4u : 0u));
    // Same condition as in the height sum above; the two have to change together.
    if (fx.enabled && on) {
      std::snprintf(name, sizeof name, "preview.effect.%s.intensity", settings::effectKey(i));
      row(kTagEffectSlider, i, q, name, settings::effectName(i), 0);
    }
    y += g;
  }

  // Placed from the body's bottom edge and not from y, so the button stays put while the rows
  // scroll.
  const float save[4] = {left + kPadding, panelBottom + kFooterAbove, right - kPadding,
                         panelBottom + kFooterAbove + buttonH};
  const int32_t t = addTarget(dialog, kRoleButton, "preview.view-settings.save", saveDefault.text(), save,
                              kActionPress, kGroupPanels, kTagEffectsSave);
  // The same comparison guards the save action in activatePanel, so the button is disabled exactly
  // when a save would do nothing.
  if (sameForPanel(fx, session->projectRenderFX())) targets.targets[t].flags |= kTargetDisabled;
}

// Fits the picture first, then decides between a row and a stack of buttons, because both feed the
// panel's height, which in turn decides where it is centred.
void PreviewView::layoutCapture() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(density());
  // The 24 units are shared by both sides, leaving 12 on each when the pane is the limit.
  const float w = std::min(width - kCaptureSide, touch ? kCaptureWidestTouch : kCaptureWidest);
  const float inner = w - 2 * kCaptureInset;
  const auto sw = static_cast<float>(session->screenshotWidth);
  const auto sh = static_cast<float>(session->screenshotHeight);
  // The picture may take 45% of the height below the bar, but its limit does not drop under 80. A
  // pane 640 high with a bar of 40 allows 270.
  const float most = std::max((height - barSize) * kPictureShare, kPictureLeast);
  float pictureW = inner;
  float pictureH = inner * sh / sw;
  // Fitted by width first, then by height if too tall, keeping the proportions. With 388 inside
  // and a 1600 by 1200 shot, the height would be 291; a limit of 270 makes it 360 by 270.
  if (pictureH > most) {
    pictureH = most;
    pictureW = sw * most / sh;
  }
  const uint32_t tags[3] = {kTagCaptureSave, kTagCaptureCopy, kTagCaptureCover};
  const char* names[3] = {"preview.screenshot.save", "preview.screenshot.copy", "preview.screenshot.cover"};
  const kit::ButtonKind kinds[3] = {kit::ButtonKind::Secondary, kit::ButtonKind::Secondary, kit::ButtonKind::Primary};
  float widths[3];
  float together = 2 * kButtonGap;
  for (int i = 0; i < 3; ++i) {
    // Rounded up so that a fraction of a unit is not lost from the room for the words.
    widths[i] = std::ceil(kit::buttonWidth(p, kinds[i], panelWords(tags[i]), kit::Icon::None, false));
    together += widths[i];
  }
  const float c = s.buttonHeight;
  // Widths of 80, 70 and 150 with two gaps make 316, which fits a row of 388. If longer words push
  // the sum past the inner width, the buttons are stacked at full width instead.
  const bool stacked = together > inner;
  const float block = stacked ? 3 * c + 2 * kButtonGap : c;
  const TVUTextMetrics title = p.measure(kit::type(kit::TypeRole::Headline, density()), "Ag");
  const float titleLine = title.ascent + title.descent;
  const float ph = kCaptureInset + titleLine + kTitleGap + pictureH + kCaptureInset + block + kCaptureInset;
  const float x0 = std::floor((width - w) / 2);
  // Centred in the space below the bar: height 640, bar 40 and a panel of 400 give 140. A panel
  // too tall for that space stays 8 below the bar and runs over at the bottom, which keeps its
  // title and close button in view.
  const float y0 = std::max(barSize + kEdge, std::floor((height - barSize - ph) / 2 + barSize));
  // Position and size are floored separately so that the picture lies on whole units. These
  // corners are what drawPanels uses for the outline and the pixels.
  captureRect[0] = std::floor(x0 + (w - pictureW) / 2);
  captureRect[1] = std::floor(y0 + kCaptureInset + titleLine + kTitleGap);
  captureRect[2] = captureRect[0] + std::floor(pictureW);
  captureRect[3] = captureRect[1] + std::floor(pictureH);

  const float panel[4] = {x0, y0, x0 + w, y0 + ph};
  const int32_t dialog =
      addTarget(-1, kRoleDialog, "preview.screenshot", captureTitle.text(), panel, 0, kGroupPanels, kTagCapturePanel);
  // Modal, in line with panelEvent, which swallows presses outside this panel.
  targets.targets[dialog].flags |= kTargetModal;
  const float cs = s.smallButtonHeight;
  const float close[4] = {x0 + w - kEdge - cs, y0 + kEdge, x0 + w - kEdge, y0 + kEdge + cs};
  addTarget(dialog, kRoleButton, "preview.screenshot.close", preview::closeLabel.text(), close, kActionPress,
            kGroupPanels, kTagCaptureClose);
  const float bottom = y0 + ph - kCaptureInset;
  const float innerLeft = x0 + kCaptureInset, innerRight = x0 + w - kCaptureInset;
  // Starting the row's whole width left of the inner right edge makes the last button end exactly
  // on that edge.
  float x = innerRight - (together - 0);
  for (int i = 0; i < 3; ++i) {
    float r[4];
    if (stacked) {
      // The stack runs downwards and ends at the bottom inset. With buttons 32 high the block is
      // 112, and the tops lie 112, 72 and 32 above the bottom.
      const float top = bottom - block + static_cast<float>(i) * (c + kButtonGap);
      r[0] = innerLeft;
      r[1] = top;
      r[2] = innerRight;
      r[3] = top + c;
    } else {
      r[0] = x;
      r[1] = bottom - c;
      r[2] = x + widths[i];
      r[3] = bottom;
      x += widths[i] + kButtonGap;
    }
    // The tag is what links a button to its action in activatePanel and its style in drawPanels,
    // so names, tags and kinds must keep the same order.
    addTarget(dialog, kRoleButton, names[i], panelWords(tags[i]), r, kActionPress, kGroupPanels, tags[i]);
  }
}

}  // namespace tvu
