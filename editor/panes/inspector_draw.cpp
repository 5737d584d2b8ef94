// Drawing the inspector: the bar (retained layer 1), the tab strip with the
// Values tab's filter and caption (retained layer 5), and the scrolling content
// (retained layer 2): the picked entity's fields, the tunes' sliders and
// switches, or the Values tab's rows.
#include <algorithm>
#include <cmath>

#include "editor/kit/form_widgets.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/text_hash.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/inspector_words.h"
#include "editor/project/game_session.h"
#include "editor/sound/sound_drawing.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Paints the inspector from positions that layout has already stored in targets and members. Each
// frame, build brings the descriptions up to date and then fills up to three retained layers: bar,
// tab strip and content. Each layer has a key hashed from what it shows, and its drawing is
// skipped unless retained reports it fresh. Whatever a drawing method reads must therefore reach
// its key, directly or through layoutHash, or the old picture stays on screen.
constexpr float kFieldIndent = 20;
constexpr float kValueShare = 0.36f;
constexpr float kValueLeast = 90;
constexpr float kChangeRoom = 44;
constexpr float kSeparatorAbove = 6;
constexpr float kTabLift = 2;

// Tells whether a byte is inside a UTF-8 character rather than at its start: such bytes have the
// form 10xxxxxx. In the pair C3 A9, A9 passes and C3 does not.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Drops characters from the middle until the text fits, measuring after each one. "abcdef" is
// tried as "ab…def", then "ab…ef", then "a…ef". If nothing fits, the ellipsis is returned alone,
// even where it is wider than the width given.
std::string middleShortened(const kit::Painter& p, kit::Type type, const std::string& text, float width) {
  if (p.measure(type, text.c_str()).width <= width) return text;
  size_t head = text.size() / 2;
  size_t tail = text.size() - head;  // bytes kept at the end
  while (head > 0 || tail > 0) {
    // Take one character from the longer side, keeping both cuts on character boundaries.
    if (head >= tail && head > 0) {
      // Gives up at least one byte, then goes on until the first byte dropped is the start of a
      // character.
      do --head;
      while (head > 0 && continuation(text[head]));
    } else {
      // The tail is at least 1 here, because the loop ends once both sides are 0, so from cannot
      // pass the end of the text.
      size_t from = text.size() - tail + 1;
      while (from < text.size() && continuation(text[from])) ++from;
      tail = text.size() - from;
    }
    std::string shortened = text.substr(0, head) + kEllipsis + text.substr(text.size() - tail);
    if (p.measure(type, shortened.c_str()).width <= width) return shortened;
  }
  return kEllipsis;
}

// The session is ticked first so that the generation tests see its state after the tick. The
// descriptions come before begin because layoutKey hashes fieldsHash. Without a session both are
// redone on every build.
void InspectorView::build(double now) {
  if (session) session->tick(now);
  if (!session || session->generation != describedGeneration) describe();
  if (!session || session->generation != valuesGeneration) describeValues();
  begin(now);
  uint64_t barKey = kFnvOffsetBasis;
  mix(&barKey, interactionKey(kGroupBar));
  mix(&barKey, layoutHash);
  bool fresh = false;
  CommandBuffer& bar = retained(kLayerBar, barKey, 0, nullptr, &fresh);
  if (fresh) drawBar(bar);
  // The same test guards layoutTabs, so the strip is drawn only when tab targets were laid out.
  if (tabs.size() >= 2) drawTabs();
  drawContent();
  finish();
}

void InspectorView::drawTabs() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, tab);
  mix(&key, interactionKey(kGroupTabs));
  mix(&key, layoutHash);
  // The filter and caption belong to the Values head, which goes into this same layer, so they
  // count only while that tab is open.
  if (tab == kTabValues) {
    hashText(&key, valueFilter.c_str());
    hashText(&key, valuesCaption.c_str());
  }
  bool fresh = false;
  CommandBuffer& b = retained(kLayerTabs, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  const char* labels[3] = {};
  int selected = -1, hovered = -1, pressed = -1, focusedTab = -1;
  const Target* first = nullptr;
  uint32_t count = 0;
  // Reads the strip back from the targets, because layoutTabs stored the fitted labels there. Here
  // count is a position in the strip, while indexOf gives the tab's code; the two differ when a
  // tab in between is not offered.
  for (uint32_t i = 0; i < targets.count && count < 3; ++i) {
    const Target& t = targets.targets[i];
    if (tagOf(t) != kTagTab) continue;
    if (!first) first = &t;
    labels[count] = targets.text(t.label);
    if (indexOf(t) == tab) selected = static_cast<int>(count);
    if (t.id == hoveredId) hovered = static_cast<int>(count);
    if (t.id == pressedId) pressed = static_cast<int>(count);
    if (t.id == focusId) focusedTab = static_cast<int>(count);
    ++count;
  }
  if (first) {
    kit::segmented(p, first->x0, first->y0 - kTabLift, labels, count, selected, hovered, pressed, false, focusedTab,
                   width - 2 * kMargin);
  }
  if (tab == kTabValues) buildValuesHead(p);
}

void InspectorView::drawContent() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, fieldsHash);
  mix(&key, layoutHash);
  if (session) {
    mix(&key, session->pickedEntity);
    mix(&key, shownFrame());
    mix(&key, static_cast<uint8_t>(showsPast()));
  }
  // With a single tab only the entity is shown, and drawEntity draws no hover or press state, so
  // pointer movement need not redraw it.
  if (tabs.size() >= 2) mix(&key, interactionKey(kGroupContent));
  mix(&key, tab);
  mix(&key, valuesKey);
  // Scrolling redraws only the Values tab. The other tabs are drawn at content positions that do
  // not depend on scrollY, in a layer flagged to scroll.
  if (tab == kTabValues) mix(&key, scrollY);
  // The fourth number is a height, held at 0 when the pane is shorter than its bar and tabs:
  // height 50 with scrollTop 70 gives 0, not -20.
  const float clip[4] = {0, scrollTop, width, std::max(height - scrollTop, 0.0f)};
  bool fresh = false;
  CommandBuffer& b = retained(kLayerContent, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  if (tab == kTabMechanics) {
    drawTunes(p);
  } else if (tab == kTabValues) {
    buildValues(p, b);
  } else {
    drawEntity(p);
  }
}

void InspectorView::drawEntity(const kit::Painter& p) {
  const Theme& th = *theme;
  // The size test keeps fieldTops[i] in range below, since describe can replace the fields without
  // a layout having run.
  if (fields.empty() || fieldTops.size() != fields.size()) {
    kit::emptyState(p, 0, scrollTop, width, height, kit::Icon::Inspector, inspector::nothingPicked.text(),
                    inspector::pickHint.text(), nullptr, kit::State{}, nullptr, 0);
    return;
  }
  const kit::Type headline = kit::type(kit::TypeRole::Headline, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const kit::Type mono = kit::type(kit::TypeRole::Mono, density());
  const kit::Type bold = kit::labelBold(density());
  const float right = width - kMargin;
  // The name comes from the label layoutEntity gave this target, so its fallback for nameless
  // entities is not repeated here.
  const int32_t name = targets.find(targetId("inspector.name"));
  if (name >= 0) p.words(kMargin, nameBaseline, headline, 0, targets.text(targets.targets[name].label), th.text);
  const TVUTextMetrics box = p.measure(caption, "Ag");
  // This pitch has to match the one in layoutEntity, lineOf plus kLineGap, because the caption's
  // and note's targets were sized with that one.
  const float captionLine = box.ascent + box.descent + 3;
  for (size_t i = 0; i < entityCaptionLines.size(); ++i) {
    const float y = entityCaptionTop + captionLine * static_cast<float>(i) + box.ascent;
    p.wordsTo(kMargin, y, caption, entityCaptionLines[i].c_str(), right, th.textSecondary);
  }
  // The same heights as kRowTouch and kRowRegular in the layout; change them together or text
  // leaves its targets.
  const float row = touch ? 36.0f : 22.0f;
  // Values start at 36% of the width but not before 90: a width of 300 gives 108, a width of 200
  // gives 90 instead of 72.
  const float valueX = std::max(width * kValueShare, kValueLeast);
  for (size_t i = 0; i < fields.size(); ++i) {
    const game::EntityField& f = fields[i];
    const float y0 = fieldTops[i];
    // A field with a group is a section heading: only the group text is drawn, and its name and
    // value are passed over. The line above it falls inside the gap layout leaves there.
    if (!f.group.empty()) {
      p.buffer->rect(kMargin, y0 - kSeparatorAbove, right, y0 - kSeparatorAbove + 1, 0, th.separator);
      p.words(kMargin, p.baseline(bold, y0, y0 + row), bold, 0, f.group.c_str(), th.textSecondary);
      continue;
    }
    p.words(kFieldIndent, p.baseline(label, y0, y0 + row), label, 0, f.name.c_str(), th.textSecondary);
    // Only a field with a change gives up room for it. With right at 290 and valueX at 108, the
    // value gets 182, or 138 beside a change.
    const float room = right - valueX - (f.change.empty() ? 0 : kChangeRoom);
    const std::string shown = middleShortened(p, mono, f.value, room);
    p.words(valueX, p.baseline(mono, y0, y0 + row), mono, 0, shown.c_str(), th.text);
    if (!f.change.empty()) {
      p.words(right, p.baseline(caption, y0, y0 + row), caption, TVU_TEXT_END, f.change.c_str(),
              f.change == "0" ? th.textTertiary : th.accentInk);
    }
  }
  for (size_t i = 0; i < noteLines.size(); ++i) {
    const float y = noteTop + captionLine * static_cast<float>(i) + box.ascent;
    p.words(kMargin, y, caption, 0, noteLines[i].c_str(), th.textTertiary);
  }
}

// Group titles are placed from groupTops, while the rows are found by walking the targets, so each
// control is drawn exactly where it can be pressed.
void InspectorView::drawTunes(const kit::Painter& p) {
  const Theme& th = *theme;
  const kit::Type bold = kit::labelBold(density());
  const kit::Type small = kit::type(kit::TypeRole::MonoSmall, density());
  const kit::Type mono = kit::type(kit::TypeRole::Mono, density());
  const float h = touch ? 44.0f : 24.0f;
  float switchW = 0, switchH = 0;
  form::switchSize(density(), &switchW, &switchH);
  for (size_t g = 0; g < groupTops.size() && g < tuneGroups.size(); ++g) {
    const float y = groupTops[g];
    p.words(kMargin, p.baseline(bold, y, y + h), bold, 0, tuneGroups[g].title.c_str(), th.textSecondary);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    const uint32_t tag = tagOf(t);
    // The row is checked before it is used as an index into tuneRows and tuneGroups.
    if ((tag != kTagSlider && tag != kTagSwitch) || !tuneRowValid(indexOf(t))) continue;
    const uint32_t row = indexOf(t);
    const mechanics::Tune& tune = tuneGroups[tuneRows[row].group].tunes[tuneRows[row].tune];
    const char* label = tune.label.empty() ? tune.name.c_str() : tune.label.c_str();
    // The label must end 4 before its control, so a switch, which sits at the far right, leaves
    // more room for it than a slider.
    p.wordsTo(kFieldIndent, p.baseline(small, t.y0, t.y1), small, label, t.x0 - 4,
              th.textSecondary);
    // For the row being dragged this is the drag's value, so knob and number follow the pointer
    // before anything is saved.
    const double value = tuneValue(row);
    if (tag == kTagSwitch) {
      // Centred in the row and rounded to a whole position: a row from 100 to 124 with a switch 15
      // high gives 104.5, drawn at 105.
      form::drawSwitch(p, t.x0, std::round((t.y0 + t.y1 - switchH) / 2), value != 0, stateOf(t));
      continue;
    }
    const double span = tune.max - tune.min;
    // A range of 2 to 10 puts the value 4 at 0.25. An empty range gives 0 instead of dividing by
    // zero.
    const auto fraction = static_cast<float>(span > 0 ? (value - tune.min) / span : 0);
    sound::drawSlider(p, t.x0, t.y0, t.x1, t.y1, fraction, false, stateOf(t));
    p.words(width - kMargin, p.baseline(mono, t.y0, t.y1), mono, TVU_TEXT_END,
            mechanics::literal(tune, value).c_str(), th.text);
  }
}

}  // namespace tvu
