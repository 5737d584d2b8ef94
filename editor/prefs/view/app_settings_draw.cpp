// Drawing the settings view into five retained layers: the frame, the section
// list, the page (its items, then the controls of its targets), the top bar and
// the confirmation. Every key holds the number of layouts, so a new layout
// redraws everything; besides, each layer keys only on what it shows, so a
// hover or press redraws only its own zone's layer and scrolling none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/text_hash.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

using kit::TypeRole;

// These ids name retained layers only. Items use their own numbering (0 page, 1 top bar, 2
// confirmation), and targets carry a zone, so the three sets must not be mixed.
enum Layer : uint32_t { kLayerFrame = 1, kLayerList = 2, kLayerPage = 3, kLayerTopBar = 4, kLayerConfirm = 5 };

// The page layer keys on the light's strength in this many steps.
constexpr float kLightSteps = 32;
// Shared by the card and the confirmation panel. The squaring rectangles in the frame and the top
// bar are offset by this same value, so they follow it when it changes.
constexpr float kCardRadius = 16;
constexpr float kGroupRadius = 12;
constexpr float kBoxRadius = 10;
constexpr float kMarkRadius = 3;
constexpr float kChevronSize = 10;
constexpr float kChevronInset = 16;
// Colours keep their alpha in the low byte: 0x66 is 102 of 255, a black dim of 40%.
constexpr uint32_t kCardDim = 0x00000066;
constexpr uint32_t kPanelDimDark = 0x00000080;
constexpr uint32_t kPanelDimLight = 0x00000059;
// 0x26 is 38 of 255, so a tinted chip carries about 15% of its hue.
constexpr uint32_t kChipAlpha = 0x26;
// Used in drawItem as the corner radius of the outlined chip.
constexpr float kChipPad = 6;
constexpr float kLegible = 4.5f;
// The clear button's cross on a 16-unit box.
constexpr float kCrossScale = 0.625f;

// Replaces the alpha and leaves the other three bytes alone: 0x11223344 with 0x26 gives
// 0x11223326.
uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFF); }
// Multiplies the alpha the colour already has, so a translucent theme colour stays translucent at
// full scale. An alpha of 128 at scale 0.5 becomes 64, and scales outside 0 to 1 are clamped.
uint32_t scaledAlpha(uint32_t colour, float scale) {
  return withAlpha(colour, static_cast<uint32_t>(std::lround((colour & 0xFF) * std::clamp(scale, 0.0f, 1.0f))));
}

// Hashes the raw bytes of the value, so pass plain values without padding. A string or a pointer
// would hash its address or its internals rather than what it shows.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace

// Settles the layout and the clock before any layer is drawn, since all layers read the items and
// targets the layout leaves behind and key on its count. The frame goes first and the confirmation
// last, because its dim covers the whole view.
void AppSettingsView::build(double frameTime) {
  if (accountMoved()) {
    // The old targets and content height are dropped first, so that nothing measured before the
    // change carries over into the new layout.
    targets.clear();
    contentHeight = 0;
    layout();
  }
  now = frameTime;
  // A negative litStart means the light has not begun, so its time runs from the first frame built
  // with the row lit. Clearing litRow leaves litStart as it is; lighting another row needs it
  // negative again to get the full duration.
  if (!litRow.empty()) {
    if (litStart < 0) litStart = now;
    if (now - litStart >= kLitEnd) litRow.clear();
  }
  drawFrameLayer();
  if (sidebarWidth > 0) drawListLayer();
  drawPageLayer();
  if (headerHeight > 0) drawTopBarLayer();
  if (confirm != kConfirmNone) drawConfirmLayer();
}

// Nothing in the frame reacts to the pointer, so no interaction enters the key. The frame's edges
// are read below but not keyed: they rely on the layout count changing whenever they move.
void AppSettingsView::drawFrameLayer() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, layouts);
  mix(&key, width);
  mix(&key, height);
  mix(&key, sidebarWidth);
  mix(&key, headerHeight);
  mix(&key, card);
  bool fresh = false;
  // When the key matches, the commands recorded earlier still stand and nothing may be added to
  // the buffer, hence the early return here and in the other layers.
  CommandBuffer& buffer = retained(kLayerFrame, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& t = *theme;
  const float radius = card ? kCardRadius : 0;
  // Dim, shadow, surface in this order: the surface has to cover the part of the shadow that falls
  // inside the card.
  if (card) {
    buffer.rect(0, 0, width, height, 0, kCardDim);
    kit::floatingShadow(p, frameLeft, frameTop, frameRight, frameBottom, kCardRadius);
  }
  buffer.rect(frameLeft, frameTop, frameRight, frameBottom, radius, t.surface);
  if (sidebarWidth > 0) {
    const float top = frameTop + headerHeight;
    const float right = frameLeft + sidebarWidth;
    // This rounds all four corners; the rectangles below then square off those that do not lie on
    // the card's own corners.
    buffer.rect(frameLeft, top, right, frameBottom, radius, t.ground);
    if (card) {
      // Only the list's outer corners follow the card; the rest is square.
      buffer.rect(frameLeft + kCardRadius, top, right, frameBottom, 0, t.ground);
      // With a header the list starts below the card's top edge, so its upper left corner must be
      // square too. Without one, that corner is the card's corner and stays round.
      if (headerHeight > 0) buffer.rect(frameLeft, top, right, top + kCardRadius, 0, t.ground);
    }
    // The separator takes the last unit of the list's own width, so the page beside it loses
    // nothing.
    buffer.rect(right - 1, top, right, frameBottom, 0, t.separator);
  }
  // Stroked last, otherwise the fills above would cover the inner half of the outline.
  if (card) buffer.stroke(frameLeft, frameTop, frameRight, frameBottom, kCardRadius, t.hairline);
}

// Draws the search field and the section rows. The results and their counts are not mixed into the
// key here, so a change to them has to arrive with a new layout to be seen.
void AppSettingsView::drawListLayer() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, layouts);
  mix(&key, interactionKey(kZoneList));
  mix(&key, section);
  bool fresh = false;
  // The clip is left, top, width and height, not four edges. With frameTop 20, frameBottom 620 and
  // a header of 50 it starts at 70 and is 550 high.
  const float clip[4] = {frameLeft, frameTop + headerHeight, sidebarWidth, frameBottom - frameTop - headerHeight};
  CommandBuffer& buffer = retained(kLayerList, key, 0, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const bool isSearching = searching();
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kZoneList) continue;
    // Handled before the rows because only a row's data[1] is a section number; the code below
    // compares it with the current section and with each hit.
    if (t.data[0] == kActSearchField || t.data[0] == kActClearSearch) {
      drawSearchField(p, t);
      continue;
    }
    kit::State state = stateOf(t);
    // During a search no row is shown as selected, not even the current section.
    state.selected = t.data[1] == section && !isSearching;
    const char* label = targets.text(t.label);
    uint32_t hits = 0;
    if (isSearching) {
      // Counts the hits that fall in this row's section. Results in sections 2, 2 and 5 put a 2 on
      // row 2 and a 1 on row 5, while the other rows take the dimmed path below.
      for (const SearchHit& hit : results) hits += hit.section == t.data[1] ? 1 : 0;
    }
    if (isSearching && hits == 0) {
      // listRow is given no text colour, so it draws an empty row for the hover and press shading
      // and the label is then written over it in the secondary colour.
      kit::listRow(p, t.x0, t.y0, t.x1, t.y1, "", kit::Icon::None, false, state);
      const kit::Type t4 = role(TypeRole::Label);
      p.wordsTo(t.x0 + (touch ? 12 : 8), p.baseline(t4, t.y0, t.y1), t4, label, t.x1 - 8, th.textSecondary);
      continue;
    }
    kit::listRow(p, t.x0, t.y0, t.x1, t.y1, label, kit::Icon::None, false, state);
    if (isSearching) {
      char count[kPercentBytes];
      std::snprintf(count, sizeof count, "%u", hits);
      const kit::Type t5 = role(TypeRole::Caption);
      p.words(t.x1 - 10, p.baseline(t5, t.y0, t.y1), t5, TVU_TEXT_END, count, th.textSecondary);
    }
  }
}

// The scroll flag lets the layer move without being recorded again, so the scroll offset must stay
// out of the key. Setting values read while drawing are not keyed either; a changed value shows
// once a new layout is made.
void AppSettingsView::drawPageLayer() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, layouts);
  mix(&key, interactionKey(kZonePage));
  mix(&key, dragRow);
  mix(&key, selected);
  // Rounding up keeps the faintest light apart from none: a strength of 0.5 gives step 16, 0.01
  // gives step 1, and only 0 gives step 0. A fade thus redraws the page once per step rather than
  // on every frame.
  const auto light = static_cast<uint32_t>(std::ceil(litAlpha() * kLightSteps));
  mix(&key, light);
  bool fresh = false;
  const float clip[4] = {pageLeft, pageTop, pageRight - pageLeft, pageBottom - pageTop};
  CommandBuffer& buffer = retained(kLayerPage, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  // Items are painted in list order, so a card has to stand in the list before the text that lies
  // on it. Controls follow in a second pass and end up above all items.
  for (const Item& item : items) {
    if (item.layer == 0) drawItem(p, item);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].layer == kZonePage) drawControl(p, targets.targets[i]);
  }
}

void AppSettingsView::drawTopBarLayer() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, layouts);
  mix(&key, interactionKey(kZoneTopBar));
  const bool scrolled = scrollY > 0;
  mix(&key, scrolled);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerTopBar, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const float bottom = frameTop + headerHeight;
  // Rounded on all corners first, then squared from one radius down, which leaves only the top
  // corners round. This needs a header taller than the radius.
  buffer.rect(frameLeft, frameTop, frameRight, bottom, card ? kCardRadius : 0, th.surface);
  if (card) buffer.rect(frameLeft, frameTop + kCardRadius, frameRight, bottom, 0, th.surface);
  buffer.rect(frameLeft, bottom - 1, frameRight, bottom, 0, th.separator);
  for (const Item& item : items) {
    if (item.layer != 1) continue;
    const kit::Type type = role(item.kind == kItemTitle ? TypeRole::Title : TypeRole::Caption);
    p.wordsTo(item.x0, item.y0, type, item.text.c_str(), item.x1, item.kind == kItemTitle ? th.text : th.textSecondary);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kZoneTopBar) continue;
    // The Done button takes its words from here and not from its target's label.
    const bool done = t.data[0] == kActDone;
    kit::button(p, t.x0, t.y0, t.x1, t.y1, done ? kit::ButtonKind::Primary : kit::ButtonKind::Plain,
                done ? localised("Done") : targets.text(t.label), kit::Icon::None, stateOf(t), false);
  }
}

// Width and height are in the key because the dim fills the whole view, not just the panel. Which
// confirmation is open is not keyed and relies on the layout count.
void AppSettingsView::drawConfirmLayer() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, layouts);
  mix(&key, interactionKey(kZoneConfirm));
  mix(&key, width);
  mix(&key, height);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerConfirm, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const kit::Type t3 = role(TypeRole::Body);
  for (const Item& item : items) {
    if (item.layer != 2) continue;
    switch (item.kind) {
      // The panel item also paints the dim over the view, so it must come before the panel's other
      // items, and a second one would darken the view twice.
      case kItemPanel:
        buffer.rect(0, 0, width, height, 0, dark ? kPanelDimDark : kPanelDimLight);
        kit::floatingShadow(p, item.x0, item.y0, item.x1, item.y1, kCardRadius);
        buffer.rect(item.x0, item.y0, item.x1, item.y1, kCardRadius, th.overlay);
        buffer.stroke(item.x0, item.y0, item.x1, item.y1, kCardRadius, th.hairline);
        break;
      case kItemTitle:
        p.wordsTo(item.x0, item.y0, role(TypeRole::Title), item.text.c_str(), item.x1, th.text);
        break;
      // With flag 1 set, the text up to and including its first colon is written bold as a
      // lead-in, and the rest follows on the same baseline.
      case kItemBody: {
        size_t leadIn = 0;
        if (item.flags & 1) {
          const size_t colon = item.text.find(':');
          // The full-width colon takes three bytes in UTF-8, the plain one a single byte. A failed
          // find yields the largest size_t, so min picks whichever colon exists. "Note: text" has
          // its colon at 4, which gives a lead-in of 5 bytes.
          const size_t wide = item.text.find("\uFF1A");
          const size_t first = std::min(colon, wide);
          if (first != std::string::npos) leadIn = first + (first == wide ? 3 : 1);
        }
        float x = item.x0;
        if (leadIn > 0) {
          // The bold font is taken at the body size, so both parts of the line match in height.
          const kit::Type bold{kit::labelBold(density()).font, t3.size};
          p.wordsTo(x, item.y0, bold, item.text.c_str(), static_cast<uint32_t>(leadIn), item.x1, th.text);
          x += p.measure(bold, item.text.c_str(), static_cast<uint32_t>(leadIn)).width;
        }
        p.wordsTo(x, item.y0, t3, item.text.c_str() + leadIn, static_cast<uint32_t>(item.text.size() - leadIn), item.x1,
                  th.textSecondary);
        break;
      }
      default:
        drawItem(p, item);
        break;
    }
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kZoneConfirm) continue;
    const kit::State state = stateOf(t);
    const char* label = targets.text(t.label);
    if (t.data[0] == kActCancelConfirm) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::None, state, false);
    } else if (t.data[0] == kActConfirmOk && confirm == kConfirmDelete) {
      // The account's deletion: a solid danger box, shaded as the kit shades its destructive buttons.
      uint32_t fill = th.danger;
      // Pressed wins over hovered. The tint is laid over the solid danger colour, and the
      // resulting fill is also what the label's ink is chosen against.
      if (state.pressed)
        fill = over(th.dangerTintPressed, th.danger);
      else if (state.hovered)
        fill = over(th.dangerTintHover, th.danger);
      buffer.rect(t.x0, t.y0, t.x1, t.y1, 8, kit::faded(fill, state));
      const kit::Type bold = kit::labelBold(density());
      p.words((t.x0 + t.x1) / 2, p.baseline(bold, t.y0, t.y1), bold, TVU_TEXT_CENTER, label,
              inkOn(th.onAccent, fill, kLegible));
      // The box is drawn by hand here instead of through kit::button, so the focus ring has to be
      // added by hand as well.
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, 8);
    } else if (t.data[0] == kActConfirmOk) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1,
                  confirmDestructive ? kit::ButtonKind::Destructive : kit::ButtonKind::Primary, label, kit::Icon::None,
                  state, false);
    }
  }
}

// Writes one line in runs, with a tinted, underlined box behind the marked ones. Marks are a flat
// list of start and end byte offsets, in rising order: {2, 5} in a 10-byte text gives a plain run
// 0 to 2, a marked run 2 to 5 and a plain run 5 to 10. Offsets must fall between whole UTF-8
// characters, since each run is measured and drawn by itself.
void AppSettingsView::drawMarked(const kit::Painter& p, const Item& item, kit::Type type, uint32_t colour) {
  const Theme& th = *theme;
  const char* text = item.text.c_str();
  const auto length = static_cast<uint32_t>(item.text.size());
  // A right edge of 0 means the line has no limit.
  const float right = item.x1 > 0 ? item.x1 : 1e9f;
  // One sample measured for the whole line gives every mark the same height, whatever letters it
  // holds.
  const TVUTextMetrics box = p.measure(type, "Ag");
  uint32_t at = 0;
  float x = item.x0;
  // Draws from the current offset up to the given one, then moves both the offset and the pen, so
  // runs must be requested from left to right.
  const auto run = [&](uint32_t to, bool marked) {
    // An empty run draws nothing. Past the right edge only the offset advances, so that later
    // marks are still compared with the right place.
    if (to <= at || x >= right) {
      at = std::max(at, to);
      return;
    }
    const float w = p.measure(type, text + at, to - at).width;
    // The tint and underline go down before the words, which would otherwise be covered.
    if (marked) {
      p.buffer->rect(x - 1, item.y0 - box.ascent, x + w + 1, item.y0 + box.descent, kMarkRadius, th.accentTint);
      p.buffer->line(x - 1, item.y0 + box.descent, x + w + 1, item.y0 + box.descent, 1.5f,
                     scaledAlpha(th.accent, 0.5f));
    }
    p.wordsTo(x, item.y0, type, text + at, to - at, right, marked ? th.text : colour);
    x += w;
    at = to;
  };
  // An unpaired last offset is ignored.
  for (size_t i = 0; i + 1 < item.marks.size(); i += 2) {
    // Offsets are cut to the text's length, so a mark reaching past the end cannot make a run read
    // beyond it.
    const uint32_t from = std::min(item.marks[i], length);
    const uint32_t to = std::min(item.marks[i + 1], length);
    // A mark that starts inside the previous one is dropped whole: after {2, 5}, the mark {4, 7}
    // is skipped and bytes 5 to 7 are written plain.
    if (from < at) continue;
    run(from, false);
    run(to, true);
  }
  run(length, false);
}

// Serves the page and, through its default case, the confirmation. The flags field has a meaning
// of its own for each kind: alignment for placed text, weight for labels, colour for icons, style
// for chips.
void AppSettingsView::drawItem(const kit::Painter& p, const Item& item) {
  const Theme& th = *theme;
  CommandBuffer& buffer = *p.buffer;
  // Aligned text uses x0 as its anchor and ignores x1. Other text is limited at x1, or runs free
  // when x1 is 0.
  const auto placed = [&](kit::Type type, uint32_t colour) {
    if (item.flags & (TVU_TEXT_END | TVU_TEXT_CENTER)) {
      p.words(item.x0, item.y0, type, item.flags, item.text.c_str(), colour);
    } else if (item.x1 > 0) {
      p.wordsTo(item.x0, item.y0, type, item.text.c_str(), item.x1, colour);
    } else {
      p.words(item.x0, item.y0, type, 0, item.text.c_str(), colour);
    }
  };
  // Indexed by the item's tone; a line whose tone is 4 or more falls back to the secondary colour.
  const uint32_t tones[] = {th.textSecondary, th.text, th.danger, th.warning};
  switch (item.kind) {
    case kItemCard:
      buffer.rect(item.x0, item.y0, item.x1, item.y1, kGroupRadius, th.raised);
      break;
    case kItemHeading:
      p.wordsTo(item.x0, item.y0, kit::labelBold(density()), item.text.c_str(), item.x1, th.textSecondary);
      break;
    case kItemTitle:
      p.wordsTo(item.x0, item.y0, role(TypeRole::Title), item.text.c_str(), item.x1, th.text);
      break;
    case kItemLabel: {
      const kit::Type type = (item.flags & 1) ? kit::labelBold(density()) : role(TypeRole::Body);
      if (item.marks.empty())
        p.wordsTo(item.x0, item.y0, type, item.text.c_str(), item.x1, th.text);
      else
        drawMarked(p, item, type, th.text);
      break;
    }
    case kItemLine: {
      const uint32_t colour = tones[item.tone < 4 ? item.tone : 0];
      if (item.marks.empty())
        placed(role(TypeRole::Caption), colour);
      else
        drawMarked(p, item, role(TypeRole::Caption), colour);
      break;
    }
    case kItemValue:
      placed(role(TypeRole::Body), th.textSecondary);
      break;
    case kItemSeparator:
      // The line is one unit high from y0; the item's y1 plays no part.
      buffer.rect(item.x0, item.y0, item.x1, item.y0 + 1, 0, item.flags == 1 ? th.textSecondary : th.separator);
      break;
    // The whole control is drawn from its item, and the segments' targets only supply hover, press
    // and focus. That is why drawControl draws nothing for a segment.
    case kItemSegmented: {
      const uint32_t row = item.arg;
      const RowDef& r = rowAt(row);
      const std::vector<std::string> labels = displayChoices(row);
      // These pointers lead into the strings of labels, which must stay alive and unchanged until
      // segmented() returns.
      std::vector<const char*> pointers;
      for (const std::string& l : labels) pointers.push_back(l.c_str());
      // A row without a setting gets -1, which as an unsigned number matches no ordinary choice,
      // so no segment is chosen.
      const int32_t present = r.pref >= 0 ? value(static_cast<uint32_t>(r.pref)) : -1;
      int chosen = -1;
      int hovered = -1;
      int pressed = -1;
      int focusedAt = -1;
      for (uint32_t i = 0; i < pointers.size(); ++i) {
        // The order table maps a shown position to a stored value. With {2, 0, 1} and a stored 0,
        // the second segment is chosen. The table needs an entry for each label.
        if ((r.order ? r.order[i] : i) == static_cast<uint32_t>(present)) chosen = static_cast<int>(i);
      }
      for (uint32_t i = 0; i < targets.count; ++i) {
        const Target& t = targets.targets[i];
        // A segment's data[1] holds row * 16 + position: 83 is position 3 of row 5. More than 16
        // segments would spill into the next row's numbers.
        if (t.data[0] != kActSegment || t.data[1] / 16 != row) continue;
        const int at = static_cast<int>(t.data[1] % 16);
        const kit::State s = stateOf(t);
        if (s.hovered) hovered = at;
        if (s.pressed && pressedInside) pressed = at;
        if (s.focused) focusedAt = at;
      }
      kit::segmented(p, item.x0, item.y0, pointers.data(), static_cast<uint32_t>(pointers.size()), chosen, hovered,
                     pressed, false, focusedAt, 0);
      break;
    }
    case kItemBody:
      placed(role(TypeRole::Body), item.tone == 0 ? th.textSecondary : th.text);
      break;
    case kItemIcon: {
      const uint32_t colour = item.flags == 1   ? th.textSecondary
                              : item.flags == 2 ? th.success
                              : item.flags == 3 ? th.warning
                                                : th.text;
      // The size comes from the box's width alone, and the icon is centred in both directions.
      kit::drawIcon(buffer, static_cast<kit::Icon>(item.arg), (item.x0 + item.x1) / 2, (item.y0 + item.y1) / 2,
                    item.x1 - item.x0, colour);
      break;
    }
    case kItemMono:
      p.wordsTo(item.x0, item.y0, role(TypeRole::Mono), item.text.c_str(), item.x1, th.text);
      break;
    case kItemChip: {
      const kit::Type t5 = role(TypeRole::Caption);
      uint32_t ink = th.success;
      switch (item.flags) {
        case 0:
          buffer.stroke(item.x0, item.y0, item.x1, item.y1, kChipPad, th.success);
          break;
        case 1:
          buffer.rect(item.x0, item.y0, item.x1, item.y1, (item.y1 - item.y0) / 2, th.accentTint);
          ink = th.accentInk;
          break;
        default: {
          // Beyond the outlined and the pill-shaped chip, 2 is neutral, 3 warning and 4 danger;
          // other values take the secondary tint.
          const uint32_t base = item.flags == 2   ? th.fill
                                : item.flags == 3 ? withAlpha(th.warning, kChipAlpha)
                                : item.flags == 4 ? withAlpha(th.danger, kChipAlpha)
                                                  : withAlpha(th.textSecondary, kChipAlpha);
          const uint32_t hue = item.flags == 2   ? th.text
                               : item.flags == 3 ? th.warning
                               : item.flags == 4 ? th.danger
                                                 : th.textSecondary;
          buffer.rect(item.x0, item.y0, item.x1, item.y1, 4, base);
          // The tint is see-through, so the ink is chosen against the colour it makes over the
          // raised card the chip stands on.
          ink = inkOn(hue, over(base, th.raised), kLegible);
          break;
        }
      }
      p.words((item.x0 + item.x1) / 2, p.baseline(t5, item.y0, item.y1), t5, TVU_TEXT_CENTER, item.text.c_str(), ink);
      break;
    }
    case kItemBox:
      buffer.rect(item.x0, item.y0, item.x1, item.y1, kBoxRadius, th.raised);
      buffer.stroke(item.x0, item.y0, item.x1, item.y1, kBoxRadius, th.separator);
      break;
    case kItemHighlight: {
      // Flag 1 marks a search hit: the rectangle comes from the item, while hover and press come
      // from the target with the same hit number. Without the flag, this is the fading light on a
      // row.
      if (item.flags == 1) {
        for (uint32_t i = 0; i < targets.count; ++i) {
          const Target& t = targets.targets[i];
          if (t.data[0] != kActHit || t.data[1] != item.arg) continue;
          const kit::State s = stateOf(t);
          if (s.pressed)
            buffer.rect(item.x0, item.y0, item.x1, item.y1, 0, th.fillPressed);
          else if (s.hovered)
            buffer.rect(item.x0, item.y0, item.x1, item.y1, 0, th.fillHover);
        }
        // The selection is signed, so a negative value matches no ordinary hit number. Two strokes
        // half a unit apart thicken the outline, the inner one fainter.
        if (static_cast<int32_t>(item.arg) == selected) {
          buffer.stroke(item.x0 + 1, item.y0 + 1, item.x1 - 1, item.y1 - 1, 0, th.accent);
          buffer.stroke(item.x0 + 1.5f, item.y0 + 1.5f, item.x1 - 1.5f, item.y1 - 1.5f, 0,
                        scaledAlpha(th.accent, 0.5f));
        }
        break;
      }
      // The current strength scales all three parts: at 0.5 the fill has 22.5% of its tint's
      // alpha, the outer stroke 50% and the inner one 25%.
      const float a = litAlpha();
      if (a <= 0) break;
      buffer.rect(item.x0, item.y0, item.x1, item.y1, 0, scaledAlpha(th.accentTint, 0.45f * a));
      buffer.stroke(item.x0, item.y0, item.x1, item.y1, 0, scaledAlpha(th.accent, a));
      buffer.stroke(item.x0 + 0.5f, item.y0 + 0.5f, item.x1 - 0.5f, item.y1 - 0.5f, 0,
                    scaledAlpha(th.accent, 0.5f * a));
      break;
    }
    case kItemBadge: {
      buffer.rect(item.x0, item.y0, item.x1, item.y1, (item.y1 - item.y0) / 2, th.accent);
      const kit::Type bold = kit::labelBold(density());
      p.words((item.x0 + item.x1) / 2, p.baseline(bold, item.y0, item.y1), bold, TVU_TEXT_CENTER, item.text.c_str(),
              th.onAccent);
      break;
    }
    default:
      break;
  }
}

void AppSettingsView::drawSearchField(const kit::Painter& p, const Target& t) {
  const Theme& th = *theme;
  if (t.data[0] == kActClearSearch) {
    const kit::State s = stateOf(t);
    // The cross is laid out on a 16-unit grid and scaled to 10 units, so its arms run from 2.5 to
    // 7.5 inside the box.
    const float side = 16 * kCrossScale;
    const float left = (t.x0 + t.x1) / 2 - side / 2;
    const float top = (t.y0 + t.y1) / 2 - side / 2;
    const uint32_t colour = s.hovered ? th.text : th.textTertiary;
    p.buffer->line(left + 4 * kCrossScale, top + 4 * kCrossScale, left + 12 * kCrossScale, top + 12 * kCrossScale, 1.5f,
                   colour);
    p.buffer->line(left + 12 * kCrossScale, top + 4 * kCrossScale, left + 4 * kCrossScale, top + 12 * kCrossScale, 1.5f,
                   colour);
    return;
  }
  kit::State s = stateOf(t);
  // While the field is open, the query and the placeholder are both left out below, and this layer
  // shows only the box.
  s.selected = fieldOpen;
  // The kit's field has a height of its own: it stands centred in the target.
  const float fieldHeight = kit::sizes(density()).fieldHeight;
  // Rounded down to a whole unit: a target from 10 to 45 with a field 28 high gives 13.5, drawn at
  // 13.
  const float top = std::floor((t.y0 + t.y1 - fieldHeight) / 2);
  kit::textField(p, t.x0, top, t.x1, fieldOpen ? "" : query.c_str(), fieldOpen ? "" : localised("Search"), nullptr, s);
  if (query.empty() && !fieldOpen && !touch) {
    // The shortcut hint follows hostPlatform, not the platform handed to the painter.
    const bool symbols = hostPlatform == kPlatformMac || hostPlatform == kPlatformIPad;
    const kit::Type t5 = role(TypeRole::Caption);
    p.words(t.x1 - 8, p.baseline(t5, top, top + fieldHeight), t5, TVU_TEXT_END, symbols ? "\u2318F" : "Ctrl+F",
            th.textTertiary);
  }
}

// Chooses the drawing by the target's action. The meaning of data[1] depends on that action, so
// read it only inside the matching case.
void AppSettingsView::drawControl(const kit::Painter& p, const Target& t) {
  const kit::State state = stateOf(t);
  const char* label = targets.text(t.label);
  const Theme& th = *theme;
  switch (t.data[0]) {
    case kActNone:
    case kActSegment:
      break;
    case kActBack:
    case kActLink:
    case kActClearAll:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, label, kit::Icon::None, state, false);
      break;
    case kActSection:
      kit::listRow(p, t.x0, t.y0, t.x1, t.y1, label, kit::Icon::None, false, state);
      kit::drawIcon(*p.buffer, kit::Icon::Expand, t.x1 - kChevronInset, (t.y0 + t.y1) / 2, kChevronSize,
                    th.textTertiary);
      break;
    // The switch's position comes from the target's flag, not from the setting itself, so the
    // target must be renewed when the setting changes.
    case kActSwitch:
    case kActNews:
      form::drawSwitch(p, t.x0, t.y0, (t.flags & kTargetChecked) != 0, state);
      break;
    case kActMenu:
      form::drawMenuButton(p, t.x0, t.y0, t.x1, t.y1, targets.text(t.value), state);
      break;
    case kActMinus:
    case kActPlus:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, t.data[0] == kActMinus ? "\u2212" : "+",
                  kit::Icon::None, state, true);
      break;
    // The setting counts from 0 to 100 and the slider wants a fraction: 35 becomes 0.35. A row
    // without a setting stands at 0.
    case kActSlider: {
      const RowDef& r = rowAt(t.data[1]);
      const float fraction = r.pref >= 0 ? static_cast<float>(value(static_cast<uint32_t>(r.pref))) / 100 : 0;
      settingsServices().drawSlider(p, t.x0, t.y0, t.x1, t.y1, fraction, false, state);
      break;
    }
    case kActForget:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Forget"), kit::Icon::None, state,
                  false);
      break;
    case kActSearchField:
    case kActClearSearch:
      drawSearchField(p, t);
      break;
    // Only the chevron is drawn here. The hit's hover and press shading belongs to its highlight
    // item, which is painted with the items and so lies beneath the controls.
    case kActHit:
      kit::drawIcon(*p.buffer, kit::Icon::Expand, t.x1 - kChevronInset, (t.y0 + t.y1) / 2, kChevronSize,
                    th.textTertiary);
      break;
    case kActSignOutDevice:
      // The label names the device for the accessibility tree; the button shows the action alone.
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Sign Out\u2026"), kit::Icon::None,
                  state, false);
      break;
    case kActGameMenu:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, label, kit::Icon::More, state, false);
      break;
    default: {
      // This is a range test on the action values, so their order matters: an action placed
      // between kActSignIn and kActKeep turns destructive when its data[1] is 1. Outside that
      // range data[1] does not affect the style.
      const bool destructive = t.data[0] >= kActSignIn && t.data[0] <= kActKeep && t.data[1] == 1;
      kit::button(p, t.x0, t.y0, t.x1, t.y1, destructive ? kit::ButtonKind::Destructive : kit::ButtonKind::Secondary,
                  label, kit::Icon::None, state, false);
      break;
    }
  }
}

}  // namespace tvu::prefs
