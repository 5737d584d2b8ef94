// Drawing the things layer: each thing with its look (faint on the tiles
// layer, a dashed outline when its look is missing), the marks over them
// (property badges, reference arrows, names, the selection, floating targets,
// the marquee and the refused cell), the hover preview and the status text.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/kit/kit_rows.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

// Three units are drawn out of every six, so dash and gap come out equally long.
constexpr float kDashOn = 3;
constexpr float kThingDashPitch = 6;
constexpr float kMissingInset = 1.5f;
// Compared with the cell's width at the current zoom: below 28 a thing without a look shows only
// its dashed outline and no name inside it.
constexpr float kNamedCellWidth = 28;
constexpr float kNameClip = 2;
// Alphas count out of 0xFF: 0x66 is 40 percent, 0x99 is 60, 0x40 is 25, 0x26 is 15 and 0xE6 is 90.
constexpr uint32_t kFaintOutlineAlpha = 0x66;
constexpr uint32_t kPickAlpha = 0x99;
constexpr uint32_t kPickHoverAlpha = 0x40;
constexpr uint32_t kMarqueeAlpha = 0x26;
constexpr uint32_t kChipAlpha = 0xE6;
constexpr float kBadgeShare = 0.18f;
constexpr float kBadgeMin = 4;
constexpr float kBadgeMax = 6;
constexpr float kBadgeInset = 2;
constexpr float kChipHeight = 16;
constexpr float kChipPad = 10;
constexpr float kChipLift = 2;
constexpr float kThingChipRadius = 4;
constexpr float kBlockedChipDrop = 20;
constexpr float kRefusedChipKeep = 60;

// A dashed line along one side, dashes cut at its end.
void dashes(CommandBuffer& cb, float x0, float y0, float x1, float y1, uint32_t colour) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  // A side of no length would divide by zero below.
  if (length <= 0) return;
  const float ux = (x1 - x0) / length;
  const float uy = (y1 - y0) / length;
  // On a side 14 long the dashes run 0 to 3, 6 to 9 and 12 to 14, the last one shortened by the
  // min.
  for (float at = 0; at < length; at += kThingDashPitch) {
    const float to = std::min(at + kDashOn, length);
    cb.line(x0 + ux * at, y0 + uy * at, x0 + ux * to, y0 + uy * to, 1, colour);
  }
}

}  // namespace

// The four sides are walked round in one direction, each starting where the one before ended. The
// pattern restarts on each side, so a dash leaves every corner whatever the lengths are.
void TilemapView::dashedRect(CommandBuffer& cb, uint32_t colour, float x0, float y0, float x1, float y1) {
  dashes(cb, x0, y0, x1, y0, colour);
  dashes(cb, x1, y0, x1, y1, colour);
  dashes(cb, x1, y1, x0, y1, colour);
  dashes(cb, x0, y1, x0, y0, colour);
}

// x is the chip's centre and y the line it stands above, usually a cell's top edge. With y at 100
// the chip covers 82 to 98: 16 high, lifted by 2. Callers that want it below a cell pass a y
// further down.
void TilemapView::nameChip(CommandBuffer& cb, float x, float y, const char* text, bool selected) {
  const kit::Painter p = painterFor(cb);
  const kit::Type type = kit::type(kit::TypeRole::Caption, density());
  const float w = p.measure(type, text).width + kChipPad;
  // Only the box is floored to a whole position; the text is centred on the floored box, so the
  // two stay aligned. With x 50 and w 37 the left edge goes from 31.5 to 31.
  const float x0 = std::floor(x - w / 2);
  const float y0 = y - kChipLift - kChipHeight;
  const float y1 = y - kChipLift;
  if (selected) {
    cb.rect(x0, y0, x0 + w, y1, kThingChipRadius, theme->accent);
  } else {
    cb.rect(x0, y0, x0 + w, y1, kThingChipRadius, withAlpha(theme->overlay, kChipAlpha));
    cb.stroke(x0, y0, x0 + w, y1, kThingChipRadius, theme->hairline);
  }
  p.words(x0 + w / 2, p.baseline(type, y0, y1), type, TVU_TEXT_CENTER, text, selected ? theme->onAccent : theme->text);
}

// Positions count from the map's top left corner, without the view's origin, which drawThingsHover
// adds itself. What is drawn last lies on top: placed things, then those being dragged, then the
// floating ones.
void TilemapView::drawThings(CommandBuffer& cb, float cw, float ch) {
  const TilemapDoc& d = document;
  const uint32_t variant = d.thingsLayer ? tilemap::kLookFull : tilemap::kLookFaint;
  // A drag does not touch the document before thingsEnd calls moveThings, so the list still holds
  // the old cells. While this is true the selected things are skipped in the main pass and drawn
  // again, shifted by moveDelta. Floating things have a list and position of their own and need no
  // shift.
  const bool moving = thingDrag == tilemap::kGestureThingMove && !d.thingsFloating && (moveDelta[0] != 0 || moveDelta[1] != 0);
  const kit::Painter p = painterFor(cb);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const auto one = [&](int32_t row, int32_t column, const TileThing& thing, uint32_t v) {
    // Dragged and floating things can hang over the map's edge; those are not drawn here, but
    // drawThingMarks still outlines their cells.
    if (!d.inside(row, column)) return;
    const float x = static_cast<float>(column) * cw;
    const float y = static_cast<float>(row) * ch;
    const uint32_t index = lookOf(thing.name);
    if (index != tilemap::kNoLook && looks[index].ok) {
      const ThingLook& look = looks[index];
      // The picture keeps the look's own size times the zoom, so one larger than a cell spreads
      // right and down from the cell's top left corner. Each look owns kLookVariants picture
      // numbers in a row, and v chooses among them.
      cb.pixels(x, y, x + static_cast<float>(look.width) * zoom, y + static_cast<float>(look.height) * zoom,
                tilemap::kPictureLookBase + tilemap::kLookVariants * index + v);
      return;
    }
    const uint32_t ink = withAlpha(theme->textSecondary, v == tilemap::kLookFaint ? kFaintOutlineAlpha : 0xFF);
    dashedRect(cb, ink, x + kMissingInset, y + kMissingInset, x + cw - kMissingInset, y + ch - kMissingInset);
    if (cw >= kNamedCellWidth && d.thingsLayer) {
      const float baseline = p.baseline(caption, y, y + ch);
      // A name that fits between the clips is centred; a longer one starts at the left clip, so
      // its beginning is what stays readable. A cell 28 wide leaves 24 for the name.
      if (p.measure(caption, thing.name.c_str()).width <= cw - 2 * kNameClip) {
        p.words(x + cw / 2, baseline, caption, TVU_TEXT_CENTER, thing.name.c_str(), ink);
      } else {
        p.wordsTo(x + kNameClip, baseline, caption, thing.name.c_str(), x + cw - kNameClip, ink);
      }
    }
  };
  // The list is ordered by row, then column, so a tall look is overlapped by the things in the
  // rows below it.
  for (const PlacedThing& placed : d.things) {
    if (moving && d.thingSelected(placed.row, placed.column)) continue;
    one(placed.row, placed.column, placed.thing, variant);
  }
  if (moving) {
    for (const CellPair& cell : d.thingSelection) {
      if (const TileThing* thing = d.thingAt(cell.first, cell.second)) {
        one(cell.first + moveDelta[0], cell.second + moveDelta[1], *thing, tilemap::kLookFull);
      }
    }
  }
  if (d.thingsFloating) {
    for (const PlacedThing& f : d.floatThings) {
      one(d.floatThingsRow + f.row, d.floatThingsColumn + f.column, f.thing, tilemap::kLookFull);
    }
  }
}

// Drawn in stacking order, so the marks that matter most at the moment, such as the refused cell,
// end up on top. The marks belong to the things layer alone.
void TilemapView::drawThingMarks(CommandBuffer& cb, float cw, float ch) {
  const TilemapDoc& d = document;
  if (!d.thingsLayer) return;
  const uint32_t danger = kit::statusColor(*theme, kit::Status::Danger);
  // Unlike in drawThings this is true from the press on, before the pointer has left its cell. The
  // shift is then still zero, but the names of a selection of several things already disappear.
  const bool moving = thingDrag == tilemap::kGestureThingMove && !d.thingsFloating;
  // A positive grow pushes the outline outwards and a negative one pulls it in. Cells outside the
  // map are accepted, which the danger outlines below rely on.
  const auto cellRect = [&](int32_t row, int32_t column, float grow, uint32_t colour) {
    const float x = static_cast<float>(column) * cw;
    const float y = static_cast<float>(row) * ch;
    cb.stroke(x - grow, y - grow, x + cw + grow, y + ch + grow, 0, colour);
  };
  // A cell 16 wide would give 2.88 and gets 4, one of 30 gets 5.4, and one of 40 would give 7.2
  // and gets 6.
  const float e = std::clamp(kBadgeShare * cw, kBadgeMin, kBadgeMax);
  for (const PlacedThing& placed : d.things) {
    if (!d.inside(placed.row, placed.column)) continue;
    if (picking) cellRect(placed.row, placed.column, -0.5f, withAlpha(theme->accent, kPickAlpha));
    if (!placed.thing.props.empty()) {
      const float x1 = static_cast<float>(placed.column + 1) * cw - kBadgeInset;
      const float y0 = static_cast<float>(placed.row) * ch + kBadgeInset;
      cb.rect(x1 - e, y0, x1, y0 + e, e / 2, theme->accent);
      cb.stroke(x1 - e, y0, x1, y0 + e, e / 2, theme->ground);
    }
  }
  // Links go away once a drag has shifted the things, because the document still has them at their
  // old cells. A press without movement keeps them.
  if (!moving || (moveDelta[0] == 0 && moveDelta[1] == 0)) drawLinks(cb, cw, ch);
  if (d.showNames) {
    for (const PlacedThing& placed : d.things) {
      if (!d.inside(placed.row, placed.column) || d.thingSelected(placed.row, placed.column)) continue;
      nameChip(cb, (static_cast<float>(placed.column) + 0.5f) * cw, static_cast<float>(placed.row) * ch,
               placed.thing.name.c_str(), false);
    }
  }
  for (const CellPair& cell : d.thingSelection) {
    const TileThing* thing = d.thingAt(cell.first, cell.second);
    if (thing == nullptr) continue;
    const int32_t row = cell.first + (moving ? moveDelta[0] : 0);
    const int32_t column = cell.second + (moving ? moveDelta[1] : 0);
    const TileThing* blocker = d.inside(row, column) ? d.thingAt(row, column) : nullptr;
    // A selected thing in the target cell moves away in the same drag and blocks nothing: with
    // columns 3 and 4 selected and a shift of one, the thing at 3 may go to 4. Without a shift
    // each thing finds itself here, and this clears that too.
    if (blocker != nullptr && d.thingSelected(row, column)) blocker = nullptr;
    const uint32_t colour = !d.inside(row, column) || blocker != nullptr ? danger : theme->accent;
    cellRect(row, column, 1, colour);
    cellRect(row, column, 0, colour);
    const float cx = (static_cast<float>(column) + 0.5f) * cw;
    if (blocker != nullptr) {
      // nameChip draws above its y, so the drop of 20 puts the chip 2 to 18 below the cell's
      // bottom edge, clear of the cell itself.
      const std::string text = tilemap::fitted(filled("holds {name}", {textArg("name", blocker->name.c_str())}), tilemap::kTextBytes);
      nameChip(cb, cx, static_cast<float>(row + 1) * ch + kBlockedChipDrop, text.c_str(), false);
    } else if (!moving || d.thingSelection.size() == 1) {
      // When several things are dragged only their outlines follow; a single one keeps its name.
      nameChip(cb, cx, static_cast<float>(row) * ch, thing->name.c_str(), true);
    }
  }
  if (d.thingsFloating) {
    for (const PlacedThing& f : d.floatThings) {
      const int32_t row = d.floatThingsRow + f.row;
      const int32_t column = d.floatThingsColumn + f.column;
      // Here any placed thing blocks, selected or not, because dropping a float does not move the
      // placed things out of the way.
      const bool free = d.inside(row, column) && d.thingAt(row, column) == nullptr;
      cellRect(row, column, 0, free ? theme->accent : danger);
    }
  }
  if (thingDrag == tilemap::kGestureMarquee && !marquee.empty()) {
    const float x0 = static_cast<float>(marquee.column0) * cw;
    const float y0 = static_cast<float>(marquee.row0) * ch;
    // The marquee's last row and column are part of it, hence the added one: columns 2 to 4 in
    // cells 16 wide reach from 32 to 80.
    const float x1 = static_cast<float>(marquee.column1 + 1) * cw;
    const float y1 = static_cast<float>(marquee.row1 + 1) * ch;
    cb.rect(x0, y0, x1, y1, 0, withAlpha(theme->accent, kMarqueeAlpha));
    cb.stroke(x0, y0, x1, y1, 0, theme->accent);
  }
  // Only both values at -1 mean that nothing was refused. A single -1 is a real position just
  // outside the map, so the test must not be turned into an "and".
  if (refusedCell[0] != -1 || refusedCell[1] != -1) {
    const int32_t row = refusedCell[0];
    const int32_t column = refusedCell[1];
    const bool inside = d.inside(row, column);
    if (inside) {
      cellRect(row, column, 1, danger);
      cellRect(row, column, 0, danger);
    }
    const TileThing* holder = inside ? d.thingAt(row, column) : nullptr;
    const std::string text =
        holder ? tilemap::fitted(filled("row {row} \u00B7 column {column} holds {name}",
                               {numberArg("row", row), numberArg("column", column), textArg("name", holder->name.c_str())}),
                        tilemap::kRowColumnBytes)
               : std::string(localised("outside the map"));
    const float w = static_cast<float>(d.columns) * cw;
    const float h = static_cast<float>(d.rows) * ch;
    // The chip's centre stays 60 away from the map's sides: in column 0 with cells 16 wide it
    // moves from 8 to 60. On a map narrower than 120 the two limits cross and the right one wins;
    // std::clamp does not allow crossed limits.
    const float x = std::min(w - kRefusedChipKeep, std::max(kRefusedChipKeep, (static_cast<float>(column) + 0.5f) * cw));
    // A row above or below the map is drawn as the nearest row inside it, and the chip goes under
    // that row.
    const float y = std::min(h - ch, std::max(0.0f, static_cast<float>(row) * ch)) + ch + kBlockedChipDrop;
    nameChip(cb, x, y, text.c_str(), false);
  }
}

void TilemapView::drawThingsHover() {
  const TilemapDoc& d = document;
  if (!hovering || pointerKind == TVU_POINTER_TOUCH) return;
  if (thingDrag == tilemap::kGestureMarquee || thingDrag == tilemap::kGestureThingMove) return;
  // Must come before the divisions below.
  if (d.cellWidth <= 0 || d.cellHeight <= 0) return;
  const int32_t column = hoverPixel[0] / d.cellWidth;
  const int32_t row = hoverPixel[1] / d.cellHeight;
  // Integer division rounds towards zero, so pixel -3 in cells 16 wide would pass as column 0.
  // That is why the pixels' signs are tested as well as the cell.
  if (hoverPixel[0] < 0 || hoverPixel[1] < 0 || !d.inside(row, column)) return;
  float clip[4];
  canvasClip(clip);
  CommandBuffer& cb = volatileLayer(kLayerHover, 0, clip);
  const float cw = static_cast<float>(d.cellWidth) * zoom;
  const float ch = static_cast<float>(d.cellHeight) * zoom;
  const float x = origin[0] + static_cast<float>(column) * cw;
  const float y = origin[1] + static_cast<float>(row) * ch;
  const TileThing* thing = d.thingAt(row, column);
  // While picking, the tool does not matter: no brush preview appears, and the name is shown even
  // where the names are already on.
  if (picking) {
    cb.rect(x, y, x + cw, y + ch, 0, withAlpha(theme->accent, kPickHoverAlpha));
    cb.stroke(x - 1, y - 1, x + cw + 1, y + ch + 1, 0, theme->accent);
    cb.stroke(x, y, x + cw, y + ch, 0, theme->accent);
    if (thing != nullptr) nameChip(cb, x + cw / 2, y, thing->name.c_str(), false);
    return;
  }
  {
    // The brush is previewed only where a click would change the cell. Over a thing of the same
    // name the neutral outline is used instead. A brush without a usable look still gets the
    // accent outline.
    if (d.tool == kToolPencil && !d.brushName.empty() && !d.thingsFloating &&
        (thing == nullptr || thing->name != d.brushName)) {
      const uint32_t index = lookOf(d.brushName);
      if (index != tilemap::kNoLook && looks[index].ok) {
        const ThingLook& look = looks[index];
        cb.pixels(x, y, x + static_cast<float>(look.width) * zoom, y + static_cast<float>(look.height) * zoom,
                  tilemap::kPictureLookBase + tilemap::kLookVariants * index + tilemap::kLookGhost);
      }
      cb.stroke(x, y, x + cw, y + ch, 0, theme->accent);
    } else if (zoom >= 2) {
      cb.stroke(x - 1, y - 1, x + cw + 1, y + ch + 1, 0, theme->ground);
      cb.stroke(x, y, x + cw, y + ch, 0, theme->text);
    }
  }
  // Selected things and, with the names on, all others get their chip from drawThingMarks; a
  // second one would cover it.
  if (thing != nullptr && !d.thingSelected(row, column) && !d.showNames) {
    nameChip(cb, x + cw / 2, y, thing->name.c_str(), false);
  }
}

std::string TilemapView::thingsStatusText(int32_t row, int32_t column) const {
  const TilemapDoc& d = document;
  const TileThing* thing = d.inside(row, column) ? d.thingAt(row, column) : nullptr;
  std::string text;
  if (thing != nullptr) {
    text = filled("column {column} \u00B7 row {row} \u00B7 {name}",
                  {numberArg("column", column), numberArg("row", row), textArg("name", thing->name.c_str())});
    // The cut comes before the properties are added, so a long name can't use up their room.
    text = tilemap::fitted(text, tilemap::kTextBytes) + propsLine(*thing);
  } else if (d.inside(row, column) && d.tool == kToolPencil && !d.brushName.empty()) {
    text = tilemap::fitted(filled("column {column} \u00B7 row {row} \u00B7 empty \u00B7 click to place {name}",
                         {numberArg("column", column), numberArg("row", row), textArg("name", d.brushName.c_str())}),
                  tilemap::kTextBytes);
  } else {
    text = filled("column {column} \u00B7 row {row} \u00B7 empty", {numberArg("column", column), numberArg("row", row)});
  }
  return text;
}

}  // namespace tvu::pixel
