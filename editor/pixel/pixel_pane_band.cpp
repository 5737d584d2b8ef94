// The band under a pixel pane's bar that says why the document is read-only
// (a pack's picture, a file that did not read) with the one button that ends
// it, and the gate that keeps a damaged document from being edited over its
// file until the person chooses "Start Over".
#include <cmath>

#include "editor/capi/tvu_pixel.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Puts a strip with a message and one button across the pane, and narrows input while `damaged` is
// set. Layout registers two targets on kLayerBand and drawing later looks the same two up for its
// geometry, so layout has to come first. The flag links the rest: it decides whether the damaged
// band takes any height, and which commands and activations are refused. Activating the start-over
// target clears it and asks for a new layout.
constexpr float kBandHeight = 32;
constexpr float kBandHeightTouch = 44;
constexpr float kBandButtonInset = 8;
constexpr float kBandButtonInsetTouch = 12;
constexpr float kBandGlyphX = 16;
constexpr float kBandGlyphXTouch = 22;
constexpr float kBandTextGap = 14;
constexpr float kBandTextGapTouch = 18;
constexpr float kButtonGap = 8;

}  // namespace

// The button is sized from its localised label and set against the right edge; the message gets
// what is left, less kButtonGap. With width 400, no touch and a 90 point button, the button spans
// 302 to 392 and the message target ends at 294. The scratch buffer exists just to give the
// painter something to measure with. The returned bottom edge is where the next part of the pane
// can start.
float PixelPane::layoutBand(float top, const char* name, const std::string& words, const char* buttonName,
                            const char* buttonLabel, uint32_t buttonTag) {
  const float band = touch ? kBandHeightTouch : kBandHeight;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float small = kit::sizes(density()).smallButtonHeight;
  const char* label = localised(buttonLabel);
  const float w = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, label, kit::Icon::None, false));
  scratch.destroy();
  const float x1 = width - (touch ? kBandButtonInsetTouch : kBandButtonInset);
  const float y0 = top + (band - small) / 2;
  addTarget(-1, kRoleText, name, words.c_str(), 0, top, x1 - w - kButtonGap, top + band, 0, kLayerBand, 0, 0);
  addTarget(-1, kRoleButton, buttonName, label, x1 - w, y0, x1, y0 + small, kActionPress, kLayerBand, buttonTag, 0);
  return top + band;
}

void PixelPane::drawBand(uint32_t glyph, const std::string& words, const char* buttonLabel, uint32_t buttonTag) {
  const Target* text = nullptr;
  const Target* button = nullptr;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerBand) continue;
    // The button is told by its tag and the message by tag 0, so buttonTag must not be 0 or the
    // message would be taken for the button.
    if (t.data[0] == buttonTag) button = &t;
    else if (t.role == kRoleText && t.data[0] == 0) text = &t;
  }
  if (text == nullptr || button == nullptr) return;
  // The words are part of the key, so a changed message redraws the band even when the layout
  // stays the same.
  uint64_t key = interactionKey(kLayerBand);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, dark);
  hashText(&key, words.c_str());
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerBand, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const float y0 = text->y0;
  const float y1 = text->y1;
  cb.rect(0, y0, width, y1, 0, theme->raised);
  cb.rect(0, y1 - 1, width, y1, 0, theme->separator);
  const float gx = touch ? kBandGlyphXTouch : kBandGlyphX;
  drawGlyph(cb, glyph, gx, (y0 + y1) / 2, kit::sizes(density()).iconSize, theme->textSecondary);
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  // The words stop at the message target's right edge, which layoutBand placed short of the
  // button.
  p.wordsTo(gx + (touch ? kBandTextGapTouch : kBandTextGap), p.baseline(note, y0, y1), note, words.c_str(), text->x1,
            theme->text);
  kit::button(p, button->x0, button->y0, button->x1, button->y1, kit::ButtonKind::Secondary, localised(buttonLabel),
              kit::Icon::None, stateOf(*button), false);
}

float PixelPane::layoutDamaged(float top, const char* namePrefix, const std::string& words) {
  // Reset before the test, so a pane that is no longer damaged reports no band height and its
  // content starts at `top` again.
  bandHeight = 0;
  if (!damaged) return top;
  const std::string prefix(namePrefix);
  const float bottom = layoutBand(top, (prefix + ".damaged").c_str(), words,
                                  (prefix + ".damaged.startOver").c_str(), "Start Over", kTagStartOver);
  bandHeight = bottom - top;
  return bottom;
}

// Tag and label must match those in layoutDamaged: the tag finds the button, and its width was
// measured from that label.
void PixelPane::drawDamaged(const std::string& words) {
  if (damaged) drawBand(kGlyphLocked, words, "Start Over", kTagStartOver);
}

// Returning true without passing the event on swallows it. The flag is not tested here, so that is
// up to the caller.
bool PixelPane::damagedEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_MOVE:
      hoverAt(e.x, e.y);
      return View::event(e);
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY: return navigate(e) || View::event(e);
    case TVU_EVENT_PRESS: {
      const float slop = e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
      const int32_t index = targets.hitAt(e.x, e.y, scrollY, slop);
      const bool control =
          index >= 0 && (targets.targets[index].layer == kLayerBar || targets.targets[index].layer == kLayerBand);
      // A press on the canvas, on another layer or on no target at all ends here, so no editing
      // gesture can begin from it.
      return control ? View::event(e) : true;
    }
    case TVU_EVENT_KEY_DOWN: {
      const int32_t command = chordCommand(e);
      if (command == TVU_PIXEL_ZOOM_IN || command == TVU_PIXEL_ZOOM_OUT || command == TVU_PIXEL_FIT) {
        return pixelCommand(static_cast<uint32_t>(command));
      }
      // A chord that maps to a command other than the three view commands is swallowed, not handed
      // on; a negative value means no chord matched.
      if (command >= 0) return true;
      // Typing, arrows and deletes edit or pick in every pixel view; other keys
      // (focus moves, a press of the focused control, the host's chords) go on.
      const bool editKey = (e.key == TVU_KEY_CHARACTER && !(e.modifiers & TVU_MOD_COMMAND)) ||
                           e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT || e.key == TVU_KEY_UP ||
                           e.key == TVU_KEY_DOWN || e.key == TVU_KEY_BACKSPACE || e.key == TVU_KEY_FORWARD_DELETE;
      return editKey ? true : View::event(e);
    }
    default:
      // Releases, drags, exits: only presses of the bar and the band reached the kit.
      return View::event(e);
  }
}

// Allows the same three view commands as the key handling in damagedEvent; keep the two lists in
// step.
bool PixelPane::commandRefused(uint32_t command) const {
  return damaged && command != TVU_PIXEL_ZOOM_IN && command != TVU_PIXEL_ZOOM_OUT && command != TVU_PIXEL_FIT;
}

// False lets the activation go ahead. Start-over also returns true, because its whole effect
// happens here.
bool PixelPane::activationRefused(const Target& target) {
  if (!damaged) return false;
  switch (target.data[0]) {
    case kTagPaneKind:
    case kTagPaneMore: return false;
    case kTagStartOver:
      damaged = false;
      needsLayout = 1;
      dirty = 1;
      return true;
    default: return true;
  }
}

}  // namespace tvu::pixel
