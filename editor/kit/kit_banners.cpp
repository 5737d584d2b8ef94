// Status colours, status banners and the Run chip.
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_words.h"

namespace tvu::kit {
namespace {

// Picked by densityIndex, so the two heights must keep that function's order.
constexpr float kBannerHeight[2] = {36, 52};
constexpr float kBannerIndent = 14;
constexpr float kCloseInset = 4;
constexpr float kBannerGap = 12;
constexpr float kChipHalfHeight = 10;
constexpr float kChipRadius = 6;
constexpr float kChipPadding = 7;
constexpr float kChipIconSide = 10;
// The chip's parts follow from its padding: the icon spans 7 to 17 with its centre at 12, and the
// word starts at 21.
constexpr float kChipIconCentre = kChipPadding + kChipIconSide / 2;
constexpr float kChipTextLeft = kChipPadding + kChipIconSide + 4;
constexpr Type kChipType{1, 12};  // semibold

// Regular weight at the label size.
Type messageType(Density density) { return Type{0, type(TypeRole::Label, density).size}; }

Icon statusIcon(Status status) {
  switch (status) {
    case Status::Success:
      return Icon::Success;
    case Status::Warning:
      return Icon::Warning;
    case Status::Danger:
      return Icon::Error;
    // Info leaves the switch and shares the final return with a value that matches no case, so the
    // function yields an icon for whatever it is given.
    case Status::Info:
      break;
  }
  return Icon::Info;
}

}  // namespace

uint32_t statusColor(const Theme& theme, Status status) {
  switch (status) {
    case Status::Success:
      return theme.success;
    case Status::Warning:
      return theme.warning;
    case Status::Danger:
      return theme.danger;
    case Status::Info:
      break;
  }
  return theme.info;
}

float bannerWidth(const Painter& p, const char* message, const char* actionLabel) {
  // The sum repeats the spacing banner() uses, from the left indent to the close button's inset. A
  // change to one must be made in the other, or the message no longer fits the width computed for
  // it. Rounding up keeps a fraction of a unit from cutting the last letter.
  const Sizes& s = sizes(p.density);
  return std::ceil(s.iconSize + kBannerIndent + kBannerGap + p.measure(messageType(p.density), message).width +
                   kBannerGap + buttonWidth(p, ButtonKind::Secondary, actionLabel, Icon::None, true) + kBannerGap +
                   s.buttonHeight + kCloseInset);
}

float bannerHeight(Density density) { return kBannerHeight[densityIndex(density)]; }

void banner(const Painter& p, float x0, float y0, float x1, Status status, const char* message, const char* actionLabel,
            const State& actionState, const State& closeState, float* actionRect, float* closeRect) {
  const Theme& t = *p.theme;
  const Sizes& s = sizes(p.density);
  const float y1 = y0 + bannerHeight(p.density);
  const float cy = (y0 + y1) / 2;
  p.buffer->rect(x0, y0, x1, y1, kBannerRadius, t.raised);
  p.buffer->stroke(x0, y0, x1, y1, kBannerRadius, t.separator);
  drawIcon(*p.buffer, statusIcon(status), x0 + kBannerIndent + s.iconSize / 2, cy, s.iconSize, statusColor(t, status));

  // Layout runs from the right edge inwards: the square close button first, then the action, and
  // the message gets what remains.
  const float cx0 = x1 - kCloseInset - s.buttonHeight;
  const float cx1 = x1 - kCloseInset;
  // The button is drawn without an icon, and the cross is added on top so that it can take the
  // secondary text colour, faded by the button's state.
  button(p, cx0, cy - s.buttonHeight / 2, cx1, cy + s.buttonHeight / 2, ButtonKind::IconOnly, nullptr, Icon::None,
         closeState, false);
  drawIcon(*p.buffer, Icon::Close, (cx0 + cx1) / 2, cy, s.iconSize, faded(t.textSecondary, closeState));
  writeRect(closeRect, cx0, cy - s.buttonHeight / 2, cx1, cy + s.buttonHeight / 2);
  // `right` is the limit for whatever comes next on the left; the action button, if there is one,
  // moves it further in.
  float right = cx0 - kBannerGap;

  if (actionLabel && *actionLabel) {
    const float w = buttonWidth(p, ButtonKind::Secondary, actionLabel, Icon::None, true);
    // The action uses the small button height, while the close button keeps the full one; both are
    // centred on the same line.
    const float ay0 = cy - s.smallButtonHeight / 2;
    const float ay1 = cy + s.smallButtonHeight / 2;
    button(p, right - w, ay0, right, ay1, ButtonKind::Secondary, actionLabel, Icon::None, actionState, true);
    writeRect(actionRect, right - w, ay0, right, ay1);
    right = right - w - kBannerGap;
  } else {
    // With no action the caller still gets a defined, empty rectangle.
    writeRect(actionRect, 0, 0, 0, 0);
  }

  const Type text = messageType(p.density);
  p.wordsTo(x0 + kBannerIndent + s.iconSize + kBannerGap, p.baseline(text, y0, y1), text, message, right, t.text);
}

float runChipWidth(const Painter& p) {
  // A word 20.3 wide gives 20.3 + 21 + 7 = 48.3, rounded up to 49. runChip draws its background at
  // this same width, so space reserved with this function matches the chip.
  return std::ceil(p.measure(kChipType, runWord()).width + kChipTextLeft + kChipPadding);
}

void runChip(const Painter& p, float x, float cy) {
  const Theme& t = *p.theme;
  const float y0 = cy - kChipHalfHeight;
  const float y1 = cy + kChipHalfHeight;
  p.buffer->rect(x, y0, x + runChipWidth(p), y1, kChipRadius, t.accent);
  drawIcon(*p.buffer, Icon::Run, x + kChipIconCentre, cy, kChipIconSide, t.onAccent);
  p.words(x + kChipTextLeft, p.baseline(kChipType, y0, y1), kChipType, 0, runWord(), t.onAccent);
}

}  // namespace tvu::kit
