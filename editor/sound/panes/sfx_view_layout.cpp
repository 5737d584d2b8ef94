// Where the sound-effect pane's controls go: the empty bank, the normal column
// (presets, sound card, tone, quick and advanced sliders) and the compact tray,
// with the pane's layout key, content top and bar height.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/panes/sfx_view_tables.h"

namespace tvu::sound {
namespace {

// Works out where the sound-effect pane's controls sit and records them as targets; nothing is
// painted to the screen here. layout() runs the bar first, since it yields the chip's right limit,
// then ends in one of three arrangements: empty bank, tray or normal column. The row helpers take
// a top y and return where the next row may start, so the order of calls is the order down the
// pane. Results are left in targets, contentHeight, summaryLines and summaryTop. layoutKey()
// hashes the state these arrangements depend on.
L10nLiteral startFrom = l10nLiteral("Start from");
L10nLiteral moreLabel = l10nLiteral("More Like This");
L10nLiteral cardLabel = l10nLiteral("Sound");
L10nLiteral waveLabel = l10nLiteral("Waveform");
L10nLiteral advancedLabel = l10nLiteral("Advanced");
L10nLiteral resetToPresetLabel = l10nLiteral("Reset to Preset");

constexpr float kHeadingHeight = 18;
constexpr float kTileGap = 8;
constexpr float kCardGap = 14;
constexpr float kToneRow = 32;
constexpr float kToneLabelColumn = 80;
constexpr float kAdvancedRow = 32;
constexpr float kAdvancedRight = 260;
constexpr float kAdvancedLeast = 60;
constexpr float kAdvancedTrackLeft = 126;
constexpr float kAdvancedTrackLeast = 166;
constexpr float kAdvancedTrackInset = 92;
constexpr float kQuickTrackLeft = 106;
constexpr float kQuickTrackInset = 28;
constexpr float kLeastTrack = 40;
constexpr uint32_t kNoRecipeLines = 6;
constexpr uint32_t kSummaryLines = 3;
constexpr float kStripLeast = 60;
constexpr float kStripMost = 280;
constexpr float kHostedBarRegular = 36;
constexpr float kHostedBarTouch = 52;
// Targets in this group stay put while the content scrolls; place() compares against it.
constexpr uint32_t kGroupFixed = 6;

float tileWidth(bool touch) { return touch ? 80 : 70; }
float tileHeight(bool touch) { return touch ? 72 : 64; }
float rowHeight(bool touch) { return touch ? 44 : 28; }

}  // namespace

bool SfxView::inTray() const { return tray.shown == 1; }

// A hosted pane has bar heights of its own; otherwise the kit's height for the density applies.
float SfxView::barHeight() const {
  if (hosted()) return touch ? kHostedBarTouch : kHostedBarRegular;
  return kit::sizes(density()).barHeight;
}

// Content starts under the tray only if some pane height is left below it. With tray.bottom at
// 300, a height of 400 gives 300, while a height of 300 gives barSize. layoutTray() makes the same
// comparison before it places scrolling content.
float SfxView::contentTop() const { return inTray() && height > tray.bottom ? tray.bottom : barSize; }

// Folds the values into one running hash in a fixed order. State that newly affects a target's
// place, label or value has to be added here, or a change in it leaves the key the same.
// playingHere() belongs in it because Play and Stop differ in label and in button width.
uint64_t SfxView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  const uint8_t flags[4] = {advancedOpen, hasRecipe, bank != nullptr, playingHere()};
  hashBytes(&h, flags, sizeof flags);
  hashBytes(&h, &soundId, sizeof soundId);
  hashBytes(&h, &recipe.preset, sizeof recipe.preset);
  hashBytes(&h, &recipe.params.waveform, 1);
  hashBytes(&h, &dragParam, sizeof dragParam);
  hashBytes(&h, &tray.shown, 1);
  hashBytes(&h, &tray.top, sizeof tray.top);
  hashBytes(&h, &tray.bottom, sizeof tray.bottom);
  hashBytes(&h, tray.words, sizeof tray.words);
  // Without a bank nothing is added; the bank flag above already tells the two cases apart.
  if (bank != nullptr) {
    hashBytes(&h, &bank->selected, sizeof bank->selected);
    hashBytes(&h, &bank->generation, sizeof bank->generation);
  }
  // The field is a pointer to member, so this reads each parameter out of the recipe. The values
  // count because sliderTarget() stores them in the targets.
  for (unsigned i = 0; i < kSfxParamCount; ++i) {
    const float v = recipe.params.*paramInfo(i).field;
    hashBytes(&h, &v, sizeof v);
  }
  return h;
}

// Adds the target through content(), which makes it scroll, then overrides group and scrolling for
// kGroupFixed. Any other group value leaves it as ordinary content. The tag and index set by
// content() are kept, and the result is an index into targets.targets.
int32_t SfxView::place(uint32_t group, uint32_t role, uint32_t tag, uint32_t index, const char* name,
                       const char* label, float x0, float y0, float x1, float y1, uint32_t actions, uint32_t state) {
  const int32_t at = content(role, tag, index, name, label, x0, y0, x1, y1, actions, state);
  if (group == kGroupFixed) {
    Target& t = targets.targets[at];
    t.layer = kGroupFixed;
    t.scrolls = 0;
  }
  return at;
}

void SfxView::layout() {
  float right = 0;
  layoutBar(&right);
  // layoutNormal() sets this just when the summary wraps, so a count from an earlier pass must be
  // cleared first.
  summaryLines = 0;
  // The painter has no command buffer, so it serves for measuring text and not for drawing.
  const kit::Painter p{nullptr, theme, platform, density()};
  // An attached bank whose selected id is not found gets the empty state. With no bank at all the
  // pane goes on to the full layout.
  if (bank != nullptr && bank->find(bank->selected) == nullptr) {
    pinBar();
    layoutEmpty();
    return;
  }
  const std::string name = soundName();
  float x = hosted() ? 20.0f : 80.0f;
  // The chip follows the kind button if the bar has one; the fixed starts of 20 and 80 are the
  // fallback.
  if (const Target* kindButton = findTag(kTagKind, 0)) x = kindButton->x1 + 6;
  layoutChip(x, name.c_str(), bank != nullptr, right);
  pinBar();
  if (inTray()) {
    layoutTray(p);
  } else {
    layoutNormal(p);
  }
}

// Dereferences bank, so the caller must have checked it. If the bank has sounds and just none is
// selected, no button target is made.
void SfxView::layoutEmpty() {
  contentHeight = height;
  if (!bank->sounds.empty()) return;
  // The empty state is drawn by the kit; measuring it on a scratch buffer finds its button.
  CommandBuffer scratch;
  scratch.init(allocator);
  float button[4] = {};
  const SfxEmptyWords empty = sfxEmptyWords();
  kit::emptyState(kit::painter(scratch, *theme, platform, density()), 0, barSize, width, height, kit::Icon::Add,
                  empty.title, empty.text, empty.make, kit::State{}, button, 0);
  scratch.destroy();
  // The rectangle starts as zeros, so a button that was not laid out has no width and gets no
  // target.
  if (button[2] > button[0]) {
    content(kRoleButton, kTagMake, 0, "sfx.make", empty.make, button[0], button[1], button[2], button[3],
            kActionPress, 0);
  }
}

// Lays the tiles left to right, wrapping at the right margin, and returns the bottom of the last
// row without a gap. Without touch, eight tiles need 8 * 70 + 7 * 8 = 616 between the margins to
// stay in one row.
float SfxView::layoutPresets(const kit::Painter&, float y, uint32_t group) {
  const float w = tileWidth(touch);
  const float h = tileHeight(touch);
  float x = kMargin;
  for (unsigned i = 0; i < kSfxPresetCount; ++i) {
    // The first test keeps a row's first tile where it is even when the pane is narrower than one
    // tile; otherwise an empty row would come before it.
    if (x > kMargin && x + w > width - kMargin) {
      x = kMargin;
      y += h + kTileGap;
    }
    const std::string id = std::string("sfx.preset.") + presetKey(static_cast<int>(i));
    // A recipe with a negative preset matches no tile, so none is marked.
    const bool on = hasRecipe && recipe.preset == static_cast<int32_t>(i);
    const int32_t at = place(group, kRoleRadio, kTagPreset, i, id.c_str(), sfxPresetLabel(i), x, y, x + w, y + h,
                             kActionPress, 0);
    targets.targets[at].flags = on ? 6 : 2;
    x += w + kTileGap;
  }
  return y + h;
}

// Stacks the waveform and the buttons inside a card and returns the card's bottom. With a strip of
// 120 the waveform spans top + 12 to top + 132 and Play starts at top + 142. layoutTray() budgets
// its strip from these same paddings, so a change here must be made there too.
float SfxView::layoutCard(const kit::Painter& p, float top, float strip, uint32_t group) {
  const kit::Sizes& sizes = kit::sizes(density());
  // The card goes first so it is drawn under what it holds; its bottom is known at the end.
  const int32_t card =
      place(group, kRoleGroup, 0, 1, "sfx.card", cardLabel.text(), kMargin, top, width - kMargin, top, 0, 0);
  // Taken after the card is added, so the loop at the end gives the card's children a parent
  // without making the card its own.
  const uint32_t first = targets.count;
  const float left = kMargin + 14;
  const float right = width - kMargin - 14;
  place(group, kRoleGroup, 0, 0, "sfx.wave", waveLabel.text(), left, top + 12, right, top + 12 + strip, 0, 0);
  const bool here = playingHere();
  const char* play = here ? stopLabel.text() : playLabel.text();
  const float playWidth =
      kit::buttonWidth(p, kit::ButtonKind::Primary, play, here ? kit::Icon::Stop : kit::Icon::Run, false);
  const float y = top + 12 + strip + 10;
  place(group, kRoleButton, kTagPlay, 0, "sfx.play", play, left, y, left + playWidth, y + sizes.buttonHeight,
        kActionPress, 0);
  float bottom = y + sizes.buttonHeight;
  if (hasRecipe) {
    const float moreWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, moreLabel.text(), kit::Icon::Restart, false);
    float mx = right - moreWidth;
    float my = y;
    // More Like This shares Play's row while at least 60 is free between them. If Play is 80 wide,
    // it must start 140 or more right of the card's inner left edge; otherwise it drops to a
    // second row and the card grows.
    if (mx - left < playWidth + 60) {
      mx = left;
      my = y + sizes.buttonHeight + 8;
    }
    place(group, kRoleButton, kTagMoreLikeThis, 0, "sfx.more-like-this", moreLabel.text(), mx, my, mx + moreWidth,
          my + sizes.buttonHeight, kActionPress, 0);
    bottom = my + sizes.buttonHeight;
  }
  targets.targets[card].y1 = bottom + 12;
  for (uint32_t i = first; i < targets.count; ++i) targets.targets[i].parent = card;
  return bottom + 12;
}

// Reserves height for the wrapped explanation, at most kNoRecipeLines lines, and returns its
// bottom. An empty wrap result still takes one line, so the target keeps a height.
float SfxView::layoutNoRecipe(const kit::Painter& p, float y) {
  const std::string words = noRecipeWords();
  const kit::Type type = kit::type(kit::TypeRole::Label, density());
  const std::vector<std::string> lines = kit::wrapLines(p, type, words.c_str(), width - 2 * kMargin, kNoRecipeLines);
  const TVUTextMetrics box = p.measure(type, "Ag");
  const float h = static_cast<float>(std::max<size_t>(1, lines.size())) * (box.ascent + box.descent + 2);
  content(kRoleText, kTagNoRecipe, 0, "sfx.no-recipe", words.c_str(), kMargin, y, width - kMargin, y + h, 0, 0);
  return y + h;
}

// Tries four segments first and falls back to a single menu button if they don't fit. Fitting is
// judged on the short words that are shown; the target labels carry the technical name as well, as
// in "word (Square)".
float SfxView::layoutTone(const kit::Painter& p, float y) {
  const char* words[4];
  toneWords(words);
  char labels[4][96];
  const char* shown[4];
  for (unsigned i = 0; i < 4; ++i) {
    std::snprintf(labels[i], sizeof labels[i], "%s (%s)", words[i], sfxToneTechnical(i));
    shown[i] = words[i];
  }
  const float x0 = kMargin + kToneLabelColumn;
  const float x1 = width - kMargin;
  float rects[16];
  const float segH = kit::sizes(density()).segmentHeight;
  const float top = y + (kToneRow - segH) / 2;
  const float needed = kit::segmentedLayout(p, x0, top, shown, 4, rects, x1 - x0);
  // Each segment takes four floats, x0, y0, x1, y1, so index 14 is the last segment's right edge.
  // The half unit allows for rounding.
  if (needed <= x1 - x0 && rects[14] <= x1 + 0.5f) {
    for (unsigned i = 0; i < 4; ++i) {
      const std::string id = "sfx.tone." + std::to_string(i);
      const int32_t at = content(kRoleRadio, kTagTone, i, id.c_str(), labels[i], rects[i * 4], rects[i * 4 + 1],
                                 rects[i * 4 + 2], rects[i * 4 + 3], kActionPress, 0);
      targets.targets[at].flags = i == recipe.params.waveform ? 6 : 2;
    }
  } else {
    // A waveform past the fourth shows the first word, which also keeps the index inside the
    // array.
    const char* current = words[recipe.params.waveform < 4 ? recipe.params.waveform : 0];
    const float w = std::min(x1 - x0, form::menuButtonWidth(p, current));
    const float bh = kit::sizes(density()).buttonHeight;
    const int32_t at = content(kRoleButton, kTagToneMenu, 0, "sfx.tone", toneLabel.text(), x0, y + (kToneRow - bh) / 2,
                               x0 + w, y + (kToneRow + bh) / 2, kActionPress, 0);
    targets.targets[at].flags = 8;
    targets.setValue(at, current);
  }
  return y + kToneRow;
}

// Adds one slider target with its name, value and key step. A disabled parameter still gets its
// value and range.
void SfxView::sliderTarget(unsigned parameter, const char* label, float x0, float y0, float x1, float y1, bool centred) {
  const std::string id = std::string("sfx.param.") + (parameter == kLengthParam ? "length" : paramInfo(parameter).key);
  const int32_t at = content(kRoleSlider, kTagParam, parameter, id.c_str(), label, x0, y0, x1, y1,
                             kActionIncrement | kActionDecrement, 0);
  if (!paramEnabled(parameter)) targets.targets[at].flags = kTargetDisabled;
  const float v = paramValue(parameter);
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", v);
  targets.setValue(at, value);
  if (centred) {
    // Maps 0 to 1 onto -1 to 1, so 0.5 becomes 0 and 0.75 becomes 0.5. The step doubles with the
    // range, so one key press covers the same share of the track as on a plain slider.
    targets.setRange(at, -1, 1, 2 * v - 1, 2 * kKeyStep);
  } else {
    targets.setRange(at, 0, 1, v, kKeyStep);
  }
}

// Returns the width of the widest end word, rounded up, and not a position. Measuring all the rows
// together gives them one value, so their tracks line up.
float SfxView::quickTrackLeft(const kit::Painter& p) const {
  float w = 0;
  const kit::Type type = kit::type(kit::TypeRole::Caption, density());
  for (unsigned i = 0; i < kSfxQuickCount; ++i) {
    w = std::max(w, p.measure(type, l10nText(sfxQuick(i).low)).width);
    w = std::max(w, p.measure(type, l10nText(sfxQuick(i).high)).width);
  }
  return std::ceil(w);
}

// Leaves the end words' width on both sides of the track. With words 40 wide, a pane of 400 gives
// a track from 146 to 332. A pane of 200 would end it at 132, so the least track of 40 moves the
// end to 186.
float SfxView::layoutQuick(const kit::Painter& p, unsigned row, float y) {
  const SfxQuickRow& quick = sfxQuick(row);
  const float w = quickTrackLeft(p);
  const float x0 = w + kQuickTrackLeft;
  const float x1 = std::max(x0 + kLeastTrack, width - kQuickTrackInset - w);
  sliderTarget(quick.parameter, l10nText(quick.label), x0, y, x1, y + rowHeight(touch), quick.centred);
  return y + rowHeight(touch) + 6;
}

// headingGap runs from the heading's top to the first slider's top. A positive rowGap is the
// distance between slider tops; 0 packs the sliders at their own height, 26 or 44 with touch.
float SfxView::layoutGroup(unsigned group, float y, float headingGap, float rowGap) {
  const std::string id = "sfx.group." + std::to_string(group);
  const SfxGroup& g = sfxGroup(group);
  content(kRoleHeading, 0, 0, id.c_str(), l10nText(g.title), kMargin, y, width - kMargin, y + kHeadingHeight, 0, 0);
  y += headingGap;
  // The floor of 166 leaves a track of 40 from its left edge at 126. A pane 240 wide would
  // otherwise end it at 148.
  const float x1 = std::max(kAdvancedTrackLeast, width - kAdvancedTrackInset);
  for (unsigned i = 0; i < g.count; ++i) {
    const SfxItem& item = sfxItem(g.first + i);
    const float h = touch ? rowHeight(true) : rowHeight(false) - 2;
    sliderTarget(item.parameter, l10nText(item.label), kAdvancedTrackLeft, y, x1, y + h, item.centred);
    y += rowGap > 0 ? rowGap : h;
  }
  return y;
}

// Fills the column from the top down. Without a recipe it stops after the card and the
// explanation, since tone and sliders edit a recipe.
void SfxView::layoutNormal(const kit::Painter& p) {
  float y = barSize + 16;
  content(kRoleHeading, 0, 0, "sfx.start", startFrom.text(), kMargin, y, width - kMargin, y + kHeadingHeight, 0, 0);
  y += 26;
  y = layoutPresets(p, y, kGroupContent) + kCardGap;
  y = layoutCard(p, y, kWaveHeight, kGroupContent) + kCardGap;
  if (!hasRecipe) {
    contentHeight = layoutNoRecipe(p, y + 8) + 32;
    return;
  }
  y = layoutTone(p, y) + 6;
  for (unsigned i = 0; i < kSfxQuickCount; ++i) y = layoutQuick(p, i, y);
  y += 6;
  // The advanced row: the disclosure button, "Reset to Preset" while open, and the summary.
  const kit::Sizes& sizes = kit::sizes(density());
  float buttonRight = kAdvancedRight;
  float limit = width - kMargin;
  // Resetting needs a preset to go back to, so a negative preset leaves the button out.
  if (advancedOpen && recipe.preset >= 0) {
    const float rw = kit::buttonWidth(p, kit::ButtonKind::Secondary, resetToPresetLabel.text(), kit::Icon::None, true);
    const float ry = y + (kAdvancedRow - sizes.smallButtonHeight) / 2;
    content(kRoleButton, kTagReset, 0, "sfx.reset", resetToPresetLabel.text(), width - kMargin - rw, ry, width - kMargin,
            ry + sizes.smallButtonHeight, kActionPress, 0);
    limit = width - kMargin - rw - 8;
    // The disclosure button gives way to Reset: a limit of 200 ends it at 200, and a limit of 40
    // is held at 60.
    buttonRight = std::max(kAdvancedLeast, std::min(kAdvancedRight, limit));
  }
  const int32_t advanced = content(kRoleButton, kTagAdvanced, 0, "sfx.advanced", advancedLabel.text(), kMargin, y,
                                   buttonRight, y + kAdvancedRow, advancedOpen ? 17 : 9, 0);
  targets.targets[advanced].flags = advancedOpen ? 24 : 8;
  const kit::Type captionType = kit::type(kit::TypeRole::Caption, density());
  const float summaryWidth = p.measure(captionType, summaryText.text()).width;
  y += kAdvancedRow;
  // The summary stays beside the button if it fits before the limit. With the button ending at 260
  // and a limit of 480, a width of 200 reaches 468 and stays, while 220 reaches 488 and wraps
  // below. summaryTop is written just in the wrapped case, so it means something only while
  // summaryLines is not 0.
  if (buttonRight + 8 + summaryWidth > limit) {
    const std::vector<std::string> lines =
        kit::wrapLines(p, captionType, summaryText.text(), width - 2 * kMargin, kSummaryLines);
    const TVUTextMetrics box = p.measure(captionType, "Ag");
    summaryLines = static_cast<uint32_t>(lines.size());
    summaryTop = y;
    y += static_cast<float>(summaryLines) * (box.ascent + box.descent + 2) + 4;
  }
  if (advancedOpen) {
    for (unsigned g = 0; g < kSfxGroupCount; ++g) y = layoutGroup(g, y + 4, 20, 0);
    y += 8;
  }
  contentHeight = y + 40;
}

// Splits the pane around the tray: the sound card stays fixed above it, and the chosen tab's
// controls scroll below it.
void SfxView::layoutTray(const kit::Painter& p) {
  const kit::Sizes& sizes = kit::sizes(density());
  const float cardEdge = tray.shown == 1 ? tray.top : height;
  // Gives the waveform what is left above the tray. A recipe reserves a second button row, whether
  // or not the card needs it. The 10 is the gap above Play; the 36 covers the card's two paddings
  // of 12 and 12 below the card. With the tray at 400, a bar of 36, buttons of 28 and a recipe,
  // the strip is 400 - 36 - 12 - 36 - 28 - 10 - 36 = 242.
  float strip = cardEdge - barSize - 12 - (hasRecipe ? sizes.buttonHeight + 8 : 0) - sizes.buttonHeight - 10 - 36;
  strip = std::clamp(strip, kStripLeast, kStripMost);
  layoutCard(p, barSize + 12, strip, kGroupFixed);
  // Nothing fits below the tray, so no tab controls are added and there is nothing to scroll.
  if (height <= tray.bottom) {
    contentHeight = height;
    return;
  }
  float y = tray.bottom + 14;
  // The first tray word picks the tab. Tabs 1 to 3 share out the five quick sliders and seven
  // groups with no repeats, so a new quick row or group must be given a tab here. An unknown tab
  // adds no controls when there is a recipe.
  const uint32_t tab = tray.words[0];
  const float row = rowHeight(touch) + 6;
  if (tab == 0) {
    y = layoutPresets(p, y, kGroupContent) + 14;
    // Reset shows here without the advanced section being open. It reuses the normal column's tag
    // and name, which can't clash because one pass runs just one of the two layouts.
    if (hasRecipe && recipe.preset >= 0) {
      const float rw = kit::buttonWidth(p, kit::ButtonKind::Secondary, resetToPresetLabel.text(), kit::Icon::None, false);
      content(kRoleButton, kTagReset, 0, "sfx.reset", resetToPresetLabel.text(), kMargin, y, kMargin + rw,
              y + sizes.buttonHeight, kActionPress, 0);
      y += sizes.buttonHeight + 14;
    } else if (!hasRecipe) {
      y = layoutNoRecipe(p, y) + 14;
    }
  } else if (!hasRecipe) {
    y = layoutNoRecipe(p, y) + 14;
  } else if (tab == 1) {
    y = layoutTone(p, y) + 6;
    y = layoutQuick(p, 2, y);
    y = layoutQuick(p, 3, y);
    y = layoutGroup(0, y, 24, row);
  } else if (tab == 2) {
    y = layoutQuick(p, 0, y);
    y = layoutQuick(p, 1, y);
    y = layoutQuick(p, 4, y);
    for (unsigned g = 1; g <= 3; ++g) y = layoutGroup(g, y, 24, row);
  } else if (tab == 3) {
    for (unsigned g = 4; g <= 6; ++g) y = layoutGroup(g, y, 24, row);
  }
  contentHeight = y + 40;
}

}  // namespace tvu::sound
