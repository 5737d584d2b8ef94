// The file chip in a sound pane's own bar: a pill naming the file, with a dot
// when a bank is attached, and a note beside it cut off before "More".
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/sound/panes/sound_pane.h"

namespace tvu::sound {
namespace {

constexpr float kChipPadding = 8;      // after the label
constexpr float kChipInsetBank = 20;   // before the label, room for the dot
constexpr float kChipInsetPlain = 8;
constexpr float kChipHeightRegular = 22;
constexpr float kChipHeightTouch = 32;
constexpr float kChipGap = 6;          // to the next bar item, and to the note
constexpr float kNoteMargin = 8;       // the note ends this far before "More" or the edge
constexpr float kDotLeft = 8;
constexpr float kDotSize = 7;

}  // namespace

float SoundPane::layoutChip(float x, const char* label, bool isButton, float limit) {
  const kit::Painter p{nullptr, theme, platform, density()};
  const float w = p.measure(kit::type(kit::TypeRole::Label, density()), label).width;
  const float chipWidth = w + kChipPadding + (bank != nullptr ? kChipInsetBank : kChipInsetPlain);
  if (x + chipWidth > limit) return x;
  const float h = touch ? kChipHeightTouch : kChipHeightRegular;
  const float y = std::floor((barSize - h) / 2);
  const int32_t at = isButton ? targets.add(-1, kRoleButton, "pane.chip", label, x, y, x + chipWidth, y + h, kActionPress)
                              : targets.add(-1, kRoleText, "pane.chip", label, x, y, x + chipWidth, y + h, 0);
  Target& t = targets.targets[at];
  setTag(t, kGroupBar, kTagChip, 0);
  t.scrolls = 0;
  return x + chipWidth + kChipGap;
}

void SoundPane::drawChip(const kit::Painter& p, const char* label, const char* note) {
  const Target* chip = findTag(kTagChip, 0);
  if (chip == nullptr) return;
  const Theme& th = *p.theme;
  const kit::State state = stateOf(*chip);
  const float radius = (chip->y1 - chip->y0) / 2;
  const uint32_t ground = state.pressed ? th.fillPressed : state.hovered ? th.fillHover : th.fill;
  p.buffer->rect(chip->x0, chip->y0, chip->x1, chip->y1, radius, ground);
  const float cy = (chip->y0 + chip->y1) / 2;
  if (bank != nullptr) {
    p.buffer->rect(chip->x0 + kDotLeft, cy - kDotSize / 2, chip->x0 + kDotLeft + kDotSize, cy + kDotSize / 2,
                   kDotSize / 2, th.info);
  }
  const kit::Type labelType = kit::type(kit::TypeRole::Label, p.density);
  const float textX = chip->x0 + (bank != nullptr ? kChipInsetBank : kChipInsetPlain);
  p.words(textX, p.baseline(labelType, chip->y0, chip->y1), labelType, 0, label, th.text);
  if (state.focused) kit::focusRing(p, chip->x0, chip->y0, chip->x1, chip->y1, radius);
  if (note == nullptr || *note == 0) return;
  const Target* more = findTag(kTagMore, 0);
  const float right = (more != nullptr ? more->x0 : width) - kNoteMargin;
  const kit::Type noteType = kit::type(kit::TypeRole::Caption, p.density);
  p.wordsTo(chip->x1 + kChipGap, p.baseline(noteType, 0, barSize), noteType, note, right, th.textSecondary);
}

}  // namespace tvu::sound
