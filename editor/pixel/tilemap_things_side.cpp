// The things side panel (the palette grid of looks, "New Kind…", the selection
// summary with its Delete button, the properties panel and the names on the
// map with their counts) and the touch screen's edit capsule over the canvas.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

// Mouse then touch.
constexpr float kEmptyFrom[2] = {74, 92};
// Parts the two buttons of an empty palette, and is added once more below the second in the height
// returned.
constexpr float kThingsSideButtonGap = 8;
constexpr float kCellGap[2] = {4, 6};
constexpr float kNameBand[2] = {14, 16};
constexpr float kAfterKind[2] = {14, 18};
// Has to equal kSelectedAbove plus kCountsTitle: 40 + 22 = 62 and 48 + 28 = 76. Layout puts Delete
// this far down, and drawing goes back up by the other two to find the "Selected" title; changing
// one alone shifts the summary.
constexpr float kSummary[2] = {62, 76};
constexpr float kAfterDelete[2] = {14, 18};
constexpr float kAfterProps[2] = {2, 4};
constexpr float kCountsTitle[2] = {22, 28};
constexpr float kCountRow[2] = {24, 44};
// Kept free under the count rows for the closing line about code, which drawThingsSide sets 10
// below the last row.
constexpr float kCountsFoot[2] = {40, 48};
constexpr float kSelectedAbove[2] = {40, 48};
constexpr float kSummaryLook[2] = {32, 40};
constexpr float kThingsCellRadius = 4;
constexpr float kLookInset = 4;
constexpr float kMaxPaletteScale = 2;
constexpr float kNameFoot = 3;
constexpr float kCountWiden = 4;
constexpr float kAfterNoSprites = 24;
constexpr size_t kCountBytes = 64;
// The edit capsule.
constexpr float kCapsuleTiles = 232;
constexpr float kCapsuleThings = 276;
constexpr float kCapsuleShort = 92;
constexpr float kCapsuleKeep = 16;
constexpr float kCapsuleLeft = 8;
constexpr float kCapsuleTop = 74;
constexpr float kCapsuleBottom = 30;
constexpr float kThingsCapsuleButton = 44;
constexpr float kThingsCapsuleGroupGap = 8;
constexpr float kThingsCapsuleSeparatorInset = 12;
constexpr float kThingsCapsuleGlyph = 18;

// A look scaled to fit a square, at most `cap` times (0: no cap), whole steps from 1 up.
float lookScale(const ThingLook& look, float side, float cap) {
  // The tighter side decides. With a side of 40 and a cap of 2, a look of 16 by 16 goes from 2.5
  // to 2, and one of 16 by 24 from 1.67 to 1. A look of 64 by 64 keeps 0.625, because rounding
  // down would leave nothing to draw.
  float s = std::min(side / static_cast<float>(look.width), side / static_cast<float>(look.height));
  if (cap > 0) s = std::min(s, cap);
  return s >= 1 ? std::floor(s) : s;
}

}  // namespace

// Counts the placed things by name. The map keeps the names sorted, so layout, drawing and
// thingsActivate, which each call this anew, agree on what a row's index means while the document
// stays the same.
std::vector<ThingCount> TilemapView::thingCounts() const {
  std::map<std::string, uint32_t> counts;
  for (const PlacedThing& placed : document.things) {
    // Things lying outside the map aren't counted, so the list can be empty while the document
    // still holds things.
    if (document.inside(placed.row, placed.column)) counts[placed.thing.name] += 1;
  }
  std::vector<ThingCount> list;
  list.reserve(counts.size());
  for (const auto& [name, count] : counts) list.push_back(ThingCount{name, count});
  return list;
}

// Stacks the panel from y downwards and returns where it ends. With no sprites it holds just two
// buttons; otherwise the palette grid, New Kind, the selection's part, the properties and the
// counts follow one another, each starting from the bottom of the one before.
float TilemapView::layoutThingsSide(float x0, float x1, float y) {
  const TilemapDoc& d = document;
  const int t = touch ? 1 : 0;
  const float ctl = kit::sizes(density()).buttonHeight;
  // Comes before everything else, since an empty or filled palette decides which panel is laid out
  // and the cells carry indices into it.
  syncPalette();
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter painter = painterFor(scratch);
  const auto widthOf = [&](kit::ButtonKind kind, const char* label) {
    // Rounded up so the label isn't clipped by a fraction, then held to the panel's width for long
    // translations.
    return std::min(std::ceil(kit::buttonWidth(painter, kind, label, kit::Icon::None, false)), x1 - x0);
  };
  const float newSpriteWidth = widthOf(kit::ButtonKind::Primary, localised("New Sprite\u2026"));
  const float addPackWidth = widthOf(kit::ButtonKind::Secondary, localised("Add an Asset Pack\u2026"));
  const float newKindWidth = widthOf(kit::ButtonKind::Secondary, localised("New Kind\u2026"));
  // The lambda measures through a painter on this buffer, so no width may be asked for past here.
  scratch.destroy();
  if (palette.empty()) {
    // Leaves room above the buttons for the heading and paragraph that drawThingsSide puts there.
    float top = y + kEmptyFrom[t];
    addTarget(-1, kRoleButton, "tilemap.things.newSprite", localised("New Sprite\u2026"), x0, top, x0 + newSpriteWidth,
              top + ctl, kActionPress, tilemap::kLayerSide, tilemap::kTagNewSprite, 0);
    top += ctl + kThingsSideButtonGap;
    addTarget(-1, kRoleButton, "tilemap.things.addPack", localised("Add an Asset Pack\u2026"), x0, top,
              x0 + addPackWidth, top + ctl, kActionPress, tilemap::kLayerSide, tilemap::kTagAddPack, 0);
    // Ends here without setting countsTop; drawThingsSide also returns early for an empty palette,
    // so the old value isn't read.
    return top + ctl + kThingsSideButtonGap;
  }
  const float g = kCellGap[t];
  // Four columns with three gaps: 228 wide with a mouse gives (228 - 12) / 4 = 54, and the cell is
  // 54 + 14 = 68 high with its name band.
  const float w = std::floor((x1 - x0 - 3 * g) / 4);
  const float h = w + kNameBand[t];
  // Whole-number division done before the cast rounds the rows up: 9 entries give (9 + 3) / 4 = 3
  // rows.
  const auto rows = static_cast<float>((palette.size() + 3) / 4);
  const int32_t area = addTarget(-1, kRoleGroup, "tilemap.things", localised("Things"), x0, y, x1,
                                 y + rows * (h + g) + 4, 0, tilemap::kLayerSide, 0, 0);
  for (size_t i = 0; i < palette.size(); ++i) {
    const float cx = x0 + static_cast<float>(i % 4) * (w + g);
    // The division is on whole numbers here as well. Entry 5 lands in column 1 of row 1; with
    // cells of 54 by 68 and gaps of 4 that is 58 across and 72 down.
    const float cy = y + static_cast<float>(i / 4) * (h + g);
    const std::string id = "tilemap.thing." + palette[i].name;
    const int32_t cell = addTarget(area, kRoleRadio, id.c_str(), palette[i].name.c_str(), cx, cy, cx + w, cy + h,
                                   kActionPress, tilemap::kLayerSide, tilemap::kTagPaletteEntry, static_cast<uint32_t>(i));
    // The chosen mark is fixed here by comparing names, and drawThingsSide reads it back from the
    // flags. A new brush therefore shows in the grid only after another layout.
    targets.targets[cell].flags =
        palette[i].name == d.brushName ? (kTargetSelected | kTargetChecked | kTargetTogglePresses) : kTargetTogglePresses;
  }
  float bottom = y + rows * (h + g) + 4;
  addTarget(-1, kRoleButton, "tilemap.things.newKind", localised("New Kind\u2026"), x0, bottom, x0 + newKindWidth,
            bottom + ctl, kActionPress, tilemap::kLayerSide, tilemap::kTagNewKindButton, 0);
  bottom += ctl;
  if (!d.thingSelection.empty()) {
    // Delete is placed first, with the summary's height left free above it; the summary itself has
    // no target and is drawn upwards from this button.
    const float by = bottom + kAfterKind[t] + kSummary[t];
    // Takes the width of New Kind, so the two buttons on the left edge match.
    const float deleteWidth = std::min(newKindWidth, x1 - x0);
    addTarget(-1, kRoleButton, "tilemap.things.delete", localised("Delete"), x0, by, x0 + deleteWidth, by + ctl,
              kActionPress, tilemap::kLayerSide, tilemap::kTagDeleteThings, 0);
    bottom = layoutProps(x0, x1, by + ctl + kAfterDelete[t]) + kAfterProps[t];
  } else {
    // The result isn't used without a selection, so the counts follow New Kind at a fixed
    // distance.
    layoutProps(x0, x1, bottom);
    bottom += kAfterKind[t];
  }
  // Kept for drawThingsSide, which has no other way to know where the "On this map" title goes;
  // layout has to run before drawing.
  countsTop = bottom;
  bottom += kCountsTitle[t];
  const std::vector<ThingCount> counts = thingCounts();
  const float limit = sideRect[3] - kCountsFoot[t];
  for (size_t i = 0; i < counts.size(); ++i) {
    // Rows that would reach into the foot are left out, since the list doesn't scroll here. The
    // total beside the title still includes them.
    if (bottom + kCountRow[t] > limit) break;
    const std::string id = "tilemap.count." + counts[i].name;
    const std::string label =
        tilemap::fitted(filled("Select All \u201C{name}\u201D", {textArg("name", counts[i].name.c_str())}), tilemap::kTextBytes);
    const int32_t row = addTarget(-1, kRoleButton, id.c_str(), label.c_str(), x0, bottom, x1, bottom + kCountRow[t],
                                  kActionPress, tilemap::kLayerSide, tilemap::kTagCountRow, static_cast<uint32_t>(i));
    targets.setValue(row, std::to_string(counts[i].count).c_str());
    bottom += kCountRow[t];
  }
  return bottom;
}

// Draws what layoutThingsSide placed. Controls are found by walking the targets, while titles and
// notes without a target are set from the panel's edges, from countsTop or from a neighbouring
// button.
void TilemapView::drawThingsSide(CommandBuffer& cb) {
  const TilemapDoc& d = document;
  const int t = touch ? 1 : 0;
  const kit::Density dn = density();
  const kit::Painter p = painterFor(cb);
  const kit::Type bold = kit::labelBold(dn);
  const kit::Type label = kit::type(kit::TypeRole::Label, dn);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, dn);
  const float i = tilemap::kInset[t];
  const float left = sideRect[0] + i;
  const float right = sideRect[2] - i;
  const float top = sideRect[1] + i;
  p.words(left, p.baseline(bold, top, top + tilemap::kTitleRow[t]), bold, 0, localised("Things"), theme->textSecondary);
  float y = top + tilemap::kTitleRow[t];
  if (palette.empty()) {
    const float nameTop = y + 4;
    p.words(left, p.baseline(label, nameTop, nameTop + tilemap::kTitleRow[t]), label, 0, localised("No sprites yet"), theme->text);
    paragraph(cb, left, nameTop + tilemap::kTitleRow[t] + kAfterNoSprites, right - left,
              kit::TypeRole::Caption,
              localised("A thing is drawn with one of your sprites, and named after it. Draw one, or add an asset pack."),
              theme->textSecondary, 0);
    // Follows the lower edge of the two buttons, so the closing line sits 12 below whichever
    // reaches further down.
    float last = y;
    for (uint32_t k = 0; k < targets.count; ++k) {
      const Target& tg = targets.targets[k];
      if (tg.data[0] != tilemap::kTagNewSprite && tg.data[0] != tilemap::kTagAddPack) continue;
      const bool primary = tg.data[0] == tilemap::kTagNewSprite;
      kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, primary ? kit::ButtonKind::Primary : kit::ButtonKind::Secondary,
                  targets.text(tg.label), kit::Icon::None, stateOf(tg), false);
      last = std::max(last, tg.y1);
    }
    paragraph(cb, left, last + 12, right - left, kit::TypeRole::Caption,
              localised("The tiles stay paintable on the Tiles layer."), theme->textTertiary, 0);
    return;
  }
  p.words(right, p.baseline(caption, top, top + tilemap::kTitleRow[t]), caption, TVU_TEXT_END, localised("from your sprites"),
          theme->textSecondary);
  for (uint32_t k = 0; k < targets.count; ++k) {
    const Target& tg = targets.targets[k];
    // Targets of the canvas, the capsule and the card share the list, so the layer is checked
    // before the tag is.
    if (tg.layer != tilemap::kLayerSide) continue;
    const kit::State st = stateOf(tg);
    switch (tg.data[0]) {
      case tilemap::kTagPaletteEntry: {
        // The index comes from the last layout; a cell whose entry is gone is skipped and not read
        // past the palette's end.
        if (tg.data[1] >= palette.size()) break;
        const ThingPaletteEntry& entry = palette[tg.data[1]];
        const bool chosen = (tg.flags & kTargetSelected) != 0;
        const float w = tg.x1 - tg.x0;
        // One background at most: the chosen look comes before pressed, and pressed before
        // hovered.
        if (chosen) kit::selected(p, tg.x0, tg.y0, tg.x1, tg.y1, kThingsCellRadius, false, st);
        else if (st.pressed) cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, kThingsCellRadius, theme->fillPressed);
        else if (st.hovered) cb.rect(tg.x0, tg.y0, tg.x1, tg.y1, kThingsCellRadius, theme->fillHover);
        const float side = w - 2 * kLookInset;
        const float sx = tg.x0 + kLookInset;
        const float sy = tg.y0 + kLookInset;
        const uint32_t index = lookOf(entry.name);
        if (index != tilemap::kNoLook && looks[index].ok) {
          const ThingLook& look = looks[index];
          const float s = lookScale(look, side, kMaxPaletteScale);
          const float lw = s * static_cast<float>(look.width);
          const float lh = s * static_cast<float>(look.height);
          // Centred in the square above the name. In a cell 54 wide the square is 46, so a look of
          // 16 by 16 stops at the cap of 2, is drawn 32 wide and stands 7 in from each side.
          const float lx = sx + (side - lw) / 2;
          const float ly = sy + (side - lh) / 2;
          cb.pixels(lx, ly, lx + lw, ly + lh, tilemap::kPictureLookBase + tilemap::kLookVariants * index + tilemap::kLookFull);
        } else {
          dashedRect(cb, theme->textTertiary, sx + kLookInset, sy + kLookInset, sx + side - kLookInset,
                     sy + side - kLookInset);
        }
        kit::cellName(p, caption, (tg.x0 + tg.x1) / 2, tg.y1 - kNameFoot, w - 2, entry.name.c_str(),
                      chosen ? theme->accentInk : theme->textSecondary);
        if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, kThingsCellRadius);
        break;
      }
      case tilemap::kTagNewKindButton:
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, localised("New Kind\u2026"),
                    kit::Icon::None, st, false);
        break;
      case tilemap::kTagDeleteThings: {
        // Works back up from the button, 40 + 22 with a mouse, to the spot where layout left
        // kSummary free.
        const float titleTop = tg.y0 - kSelectedAbove[t] - kCountsTitle[t];
        p.words(left, p.baseline(bold, titleTop, titleTop + kCountsTitle[t]), bold, 0, localised("Selected"),
                theme->textSecondary);
        const float rowTop = titleTop + kCountsTitle[t];
        if (d.thingSelection.size() == 1) {
          const CellPair cell = d.thingSelection[0];
          const TileThing* thing = d.thingAt(cell.first, cell.second);
          const float side = kSummaryLook[t];
          // A selected cell may hold no thing any more; the summary then shows the dashed square
          // and an empty name.
          const uint32_t index = thing ? lookOf(thing->name) : tilemap::kNoLook;
          if (index != tilemap::kNoLook && looks[index].ok) {
            const ThingLook& look = looks[index];
            // No cap here, so small looks grow to fill the square: 8 by 8 in a side of 32 is drawn
            // at 4 times.
            const float s = lookScale(look, side, 0);
            cb.pixels(left, rowTop, left + s * static_cast<float>(look.width), rowTop + s * static_cast<float>(look.height),
                      tilemap::kPictureLookBase + tilemap::kLookVariants * index + tilemap::kLookFull);
          } else {
            dashedRect(cb, theme->textTertiary, left, rowTop, left + side, rowTop + side);
          }
          // Measured from the square and not from the look's drawn width, so the text starts at
          // the same place for narrow and wide looks.
          const float tx = left + side + 8;
          p.wordsTo(tx, p.baseline(label, rowTop, rowTop + side / 2), label, thing ? thing->name.c_str() : "", right,
                    theme->text);
          // Row and column are shown just as the selection holds them, with nothing added.
          const std::string where = tilemap::fitted(filled("row {row} \u00B7 column {column}",
                                                  {numberArg("row", cell.first), numberArg("column", cell.second)}),
                                           tilemap::kRowColumnBytes);
          p.words(tx, p.baseline(caption, rowTop + side / 2, rowTop + side), caption, 0, where.c_str(),
                  theme->textSecondary);
        } else {
          const std::string many = tilemap::fitted(filled("{count} things selected",
                                                 {numberArg("count", static_cast<int64_t>(d.thingSelection.size()))}),
                                          tilemap::kTextBytes);
          p.words(left, p.baseline(label, rowTop, rowTop + kSummaryLook[t]), label, 0, many.c_str(), theme->text);
        }
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, localised("Delete"), kit::Icon::None,
                    st, false);
        break;
      }
      default: break;
    }
  }
  drawProps(cb);
  const std::vector<ThingCount> counts = thingCounts();
  // Sums every name, including those whose rows found no room in layoutThingsSide.
  uint32_t total = 0;
  for (const ThingCount& c : counts) total += c.count;
  p.words(left, p.baseline(bold, countsTop, countsTop + kCountsTitle[t]), bold, 0, localised("On this map"),
          theme->textSecondary);
  std::string howMany;
  if (total == 0) {
    howMany = localised("none yet");
  } else {
    // The count picks the singular or plural form for the language. The lookup hash is made from
    // the singular text, so the two copies of it have to change together.
    const char* format =
        l10nLookupPlural(l10nHash("{count} thing"), "{count} thing", "{count} things", static_cast<int64_t>(total));
    // tavlo-texts: no text: the count's words, looked up above
    howMany = tilemap::fitted(filled(format, {numberArg("count", total)}), kCountBytes);
  }
  p.words(right, p.baseline(caption, countsTop, countsTop + kCountsTitle[t]), caption, TVU_TEXT_END, howMany.c_str(),
          theme->textSecondary);
  // Starts under the title and is pushed down by each row drawn, so the notes below follow the
  // list whatever its length.
  float after = countsTop + kCountsTitle[t];
  for (uint32_t k = 0; k < targets.count; ++k) {
    const Target& tg = targets.targets[k];
    if (tg.data[0] != tilemap::kTagCountRow || tg.layer != tilemap::kLayerSide || tg.data[1] >= counts.size()) continue;
    const kit::State st = stateOf(tg);
    if (st.pressed || st.hovered) {
      // The highlight reaches 4 beyond the target on both sides, while the area that takes the
      // press stays as laid out.
      cb.rect(tg.x0 - kCountWiden, tg.y0, tg.x1 + kCountWiden, tg.y1, kThingsCellRadius,
              st.pressed ? theme->fillPressed : theme->fillHover);
    }
    const float baseline = p.baseline(label, tg.y0, tg.y1);
    const std::string count = std::to_string(counts[tg.data[1]].count);
    // The count is measured first, because the name gets what is left and has to end 8 before it;
    // a long name gives way and the number stays whole.
    const float countWidth = p.measure(label, count.c_str()).width;
    p.wordsTo(tg.x0, baseline, label, counts[tg.data[1]].name.c_str(), tg.x1 - countWidth - 8, theme->text);
    p.words(tg.x1, baseline, label, TVU_TEXT_END, count.c_str(), theme->textSecondary);
    if (st.focused) kit::focusRing(p, tg.x0, tg.y0, tg.x1, tg.y1, kThingsCellRadius);
    after = std::max(after, tg.y1);
  }
  if (total == 0) {
    after += 2;
    // The paragraph's own height is added, since its number of lines depends on the language and
    // the panel's width.
    after += paragraph(cb, left, after, right - left, kit::TypeRole::Caption,
                       localised("Pick a sprite above, then click a cell. One thing a cell; code finds them by name."),
                       theme->textTertiary, 0)
                 .height;
  }
  paragraph(cb, left, after + 10, right - left, kit::TypeRole::Caption,
            localised("Code reads the names: map.things() lists them."), theme->textTertiary, 0);
}

// Lays out the capsule for touch screens and returns the right edge of its last button, or 0 when
// there is none. The rectangle is zeroed before any early return, and drawCapsule takes that empty
// rectangle as its sign to draw nothing.
float TilemapView::layoutCapsule() {
  std::fill(capsuleRect, capsuleRect + 4, 0.0f);
  if (!touch || emptyPane) return 0;
  const TilemapDoc& d = document;
  const float room = canvasArea[2] - canvasArea[0] - kCapsuleKeep;
  float w = d.thingsLayer ? kCapsuleThings : kCapsuleTiles;
  if (w > room) {
    // Falls back to the short form before giving up. On the tiles layer a canvas 260 wide leaves
    // 244, enough for 232; at 240 the 224 left calls for the short 92; at 100 the 84 left holds no
    // capsule.
    if (room < kCapsuleShort) return 0;
    w = kCapsuleShort;
  }
  capsuleRect[0] = canvasArea[0] + kCapsuleLeft;
  capsuleRect[1] = canvasArea[3] - kCapsuleTop;
  capsuleRect[2] = capsuleRect[0] + w;
  // The edges lie 74 and 30 above the canvas bottom, so the capsule is 44 high, as high as its
  // buttons are wide.
  capsuleRect[3] = canvasArea[3] - kCapsuleBottom;
  const int32_t area = addTarget(-1, kRoleGroup, "tilemap.edit", localised("Edit"), capsuleRect[0], capsuleRect[1],
                                 capsuleRect[2], capsuleRect[3], 0, tilemap::kLayerCapsule, 0, 0);
  // Each layer has its own selection and clipboard. On the tiles layer a floating piece counts as
  // a selection too.
  const bool selected = d.thingsLayer ? !d.thingSelection.empty() : (!d.selection.empty() || d.floating);
  const bool clip = d.thingsLayer ? thingClipboard().full : tileClipboard().full;
  struct Button {
    const char* id;
    // Held as a string of its own, so the text lives until addTarget has been given it in the loop
    // below.
    std::string label;
    uint32_t tag;
    bool enabled;
    bool gapBefore;
  };
  std::vector<Button> buttons = {
      {"tilemap.undo", undoTitle(false), tilemap::kTagUndo, !d.undoSteps.empty(), false},
      {"tilemap.redo", undoTitle(true), tilemap::kTagRedo, !d.redoSteps.empty(), false},
  };
  // The short form has just Undo and Redo: 2 + 2 * 44 = 90 fits in its 92. The full tiles form
  // adds a gap of 8 and three buttons, 230 of 232.
  if (w > kCapsuleShort) {
    buttons.push_back({"tilemap.cut", localised("Cut"), tilemap::kTagCut, selected, true});
    buttons.push_back({"tilemap.copy", localised("Copy"), tilemap::kTagCopy, selected, false});
    buttons.push_back({"tilemap.paste", localised("Paste"), tilemap::kTagPaste, clip, false});
    if (d.thingsLayer) buttons.push_back({"tilemap.delete", localised("Delete"), tilemap::kTagDelete, selected, true});
  }
  float x = capsuleRect[0] + 2;
  for (const Button& b : buttons) {
    // The gap is the only mark of a new group that drawCapsule gets, as gapBefore isn't kept on
    // the target.
    if (b.gapBefore) x += kThingsCapsuleGroupGap;
    const int32_t index = addTarget(area, kRoleButton, b.id, b.label.c_str(), x, capsuleRect[1], x + kThingsCapsuleButton,
                                    capsuleRect[3], kActionPress, tilemap::kLayerCapsule, b.tag, 0);
    if (!b.enabled) targets.targets[index].flags = kTargetDisabled;
    x += kThingsCapsuleButton;
  }
  return x;
}

// Draws the capsule from the targets of layoutCapsule and returns the same right edge, or 0
// without a capsule.
float TilemapView::drawCapsule(CommandBuffer& cb) {
  if (capsuleRect[2] <= capsuleRect[0]) return 0;
  const kit::Painter p = painterFor(cb);
  kit::capsule(p, capsuleRect[0], capsuleRect[1], capsuleRect[2], capsuleRect[3]);
  const Target* previous = nullptr;
  float right = 0;
  for (uint32_t k = 0; k < targets.count; ++k) {
    const Target& tg = targets.targets[k];
    // The surrounding group lies on the same layer and spans the whole capsule; left in, it would
    // be drawn as a button and upset the gap test.
    if (tg.layer != tilemap::kLayerCapsule || tg.role == kRoleGroup) continue;
    // Neighbours within a group touch, and groups lie 8 apart, so a limit of 4 tells the two cases
    // apart. The separator goes in the middle of the gap. A smaller kThingsCapsuleGroupGap, of 4
    // or less, would make the lines vanish.
    if (previous != nullptr && tg.x0 - previous->x1 > 4) {
      const float mx = (previous->x1 + tg.x0) / 2;
      cb.line(mx, capsuleRect[1] + kThingsCapsuleSeparatorInset, mx, capsuleRect[3] - kThingsCapsuleSeparatorInset, 1,
              theme->separator);
    }
    previous = &tg;
    const kit::State st = stateOf(tg);
    if (st.pressed) cb.rect(tg.x0 + 2, tg.y0 + 4, tg.x1 - 2, tg.y1 - 4, 8, theme->fillPressed);
    // Undo has no case of its own and keeps this starting value; a new button without a case would
    // show the undo glyph as well.
    uint32_t glyph = kGlyphUndo;
    switch (tg.data[0]) {
      case tilemap::kTagRedo: glyph = kGlyphRedo; break;
      case tilemap::kTagCut: glyph = kGlyphCut; break;
      case tilemap::kTagCopy: glyph = kGlyphCopy; break;
      case tilemap::kTagPaste: glyph = kGlyphPaste; break;
      case tilemap::kTagDelete: glyph = kGlyphTrash; break;
      default: break;
    }
    const bool disabled = (tg.flags & kTargetDisabled) != 0;
    // Delete is red only while it can be pressed; disabled, it takes the plain text colour, and
    // the state then fades either one.
    const uint32_t ink = tg.data[0] == tilemap::kTagDelete && !disabled ? kit::statusColor(*theme, kit::Status::Danger) : theme->text;
    drawGlyph(cb, glyph, (tg.x0 + tg.x1) / 2, (tg.y0 + tg.y1) / 2, kThingsCapsuleGlyph, kit::faded(ink, st));
    if (st.focused) kit::focusRing(p, tg.x0 + 2, tg.y0 + 4, tg.x1 - 2, tg.y1 - 4, 8);
    right = tg.x1;
  }
  return right;
}

}  // namespace tvu::pixel
