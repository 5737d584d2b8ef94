// The code view's side of the picker dock: the docking switch, the dock's
// geometry (header, side area, the scrolling room and its colour grid), the
// room's content and scroll, the frame key, and drawing the open picker into
// the dock view.
#include <algorithm>
#include <cmath>

#include "editor/code/code_view.h"
#include "editor/code/picker_dock.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr float kSideTop = 56;
constexpr float kSideBelow = 68;  // header, gaps and the bottom margin
constexpr float kWideDock = 640;
constexpr float kWideShare = 0.3f;
constexpr float kNarrowShare = 0.4f;
constexpr float kWideSideMin = 240;
constexpr float kWideSideMax = 320;
constexpr float kNarrowSideMin = 120;
constexpr float kSwatch = 44;
// A pitch of 52 with swatches of 44 leaves a gap of 8 in both directions.
constexpr float kPitch = 52;
constexpr float kSectionLabel = 24;
constexpr float kSmallestCell = 44;
constexpr float kValueBand = 28;
constexpr float kWordsBand = 24;
constexpr float kNoteBand = 24;
constexpr float kDoneHeight = 44;
constexpr float kDoneRadius = 4;

L10nLiteral custom_words = l10nLiteral("Custom\u2026");
L10nLiteral done_words = l10nLiteral("Done");

// A partly filled row counts as a whole one: 9 items in 4 columns take 3 rows, and no items take
// none. Raising columns to 1 keeps the division defined.
float rows_of(size_t count, int32_t columns) {
  return std::ceil(static_cast<float>(count) / static_cast<float>(std::max(columns, 1)));
}

void hash_float(uint64_t* h, float v) { hashBytes(h, &v, sizeof v); }

}  // namespace

// The scroll starts again from the top left on each real change. Both views are marked because the
// open picker's place depends on the switch; the dock view may not have been made yet.
void CodeView::setPickerDock(bool docked) {
  if (docked == dock_on) return;
  dock_on = docked;
  dock_scroll_x = 0;
  dock_scroll_y = 0;
  markLayout();
  if (dock) dock->markLayout();
}

// Being switched on is not enough: the dock view must exist and have a size, and a picker must be
// open. The dock's geometry goes through this test by way of dock_box.
bool CodeView::picker_docked() const {
  return dock_on && dock && dock->width > 0 && dock->height > 0 && (tile.open || colour.open);
}

// Makes the dock view on first use and keeps ownership, so the returned pointer must not be
// deleted. follow() runs on every request, not just the first.
PickerDock* CodeView::dock_view() {
  if (!dock) dock = std::make_unique<PickerDock>(this);
  dock->follow();
  return dock.get();
}

// The empty box given when nothing is docked passes down through dock_side to dock_room and
// dock_done_rect, which turn empty in turn.
Box CodeView::dock_box() const {
  if (!picker_docked()) return {};
  return {0, 0, dock->width, dock->height};
}

Box CodeView::dock_side() const {
  const Box box = dock_box();
  if (box.w <= 0) return {};
  const float w = box.w;
  // The side area takes a share of the width within limits. A dock 1200 wide gives 360, held to
  // 320; 700 gives 210, raised to 240; 200 is narrow and gives 80, raised to 120. The narrow form
  // has no upper limit.
  const float side = w >= kWideDock ? std::clamp(std::floor(kWideShare * w), kWideSideMin, kWideSideMax)
                                    : std::max(std::floor(kNarrowShare * w), kNarrowSideMin);
  return {w - side - kMargin, kSideTop, side, std::max(box.h - kSideBelow, 0.0f)};
}

Box CodeView::dock_room() const {
  const Box side = dock_side();
  if (side.w <= 0) return {};
  // The room is what is left of the side area, with a margin at each end; the width stops at zero
  // in a very narrow dock.
  return {kMargin, side.y, std::max(side.x - 2 * kMargin, 0.0f), side.h};
}

int32_t CodeView::dock_colour_columns() const {
  // The last swatch in a row needs no gap after it, so one gap is added before dividing. A room
  // 200 wide gives 208 / 52 = 4 columns, which fill it exactly: four swatches of 44 and three gaps
  // of 8.
  return std::max(static_cast<int32_t>(std::floor((dock_room().w + kPitch - kSwatch) / kPitch)), 1);
}

float CodeView::dock_tile_zoom() const {
  const Box room = dock_room();
  const float z = tile_zoom(static_cast<float>(tile.sheet_width), static_cast<float>(tile.sheet_height), room.w,
                            room.h);
  // A grid cell must be at least 44 across, even if the sheet then outgrows the room and has to
  // scroll. For a grid of 16 the floor is 44 / 16 = 2.75, rounded up to 3, so a cell is 48 wide.
  return std::max(z, std::ceil(kSmallestCell / static_cast<float>(std::max(tile.grid, 1))));
}

// Gives a swatch's box with the scroll already applied. With 4 columns, swatch 5 is in row 1,
// column 1, so it lies 52 right of the margin and 24 + 52 below the scrolled top. Used colours
// start after all the palette's rows and a second label, an offset that draw_dock repeats for
// used_top; change both together.
Box CodeView::dock_colour_swatch(bool used, int32_t i) const {
  const Box side = dock_side();
  const int32_t columns = dock_colour_columns();
  float y = side.y - dock_scroll_y + kSectionLabel + static_cast<float>(i / columns) * kPitch;
  if (used) y += rows_of(colour.palette.size(), columns) * kPitch + kSectionLabel;
  return {kMargin + static_cast<float>(i % columns) * kPitch, y, kSwatch, kSwatch};
}

float CodeView::dock_content_w() const {
  if (tile.open) return dock_tile_zoom() * static_cast<float>(tile.sheet_width);
  return dock_room().w;
}

float CodeView::dock_content_h() const {
  if (tile.open) return dock_tile_zoom() * static_cast<float>(tile.sheet_height);
  const int32_t columns = dock_colour_columns();
  float h = rows_of(colour.palette.size(), columns) * kPitch + kSectionLabel;
  if (!colour.used.empty()) h += rows_of(colour.used.size(), columns) * kPitch + kSectionLabel;
  // Each row was counted with the gap below it, so the last gap is taken off. Nine palette colours
  // in 4 columns, with none used, make 3 * 52 + 24 - 8 = 172.
  return h - (kPitch - kSwatch);
}

// Content smaller than the room has a scroll limit of zero, so it stays at the top left.
void CodeView::clamp_dock_scroll() {
  const Box room = dock_room();
  dock_scroll_x = dock_scroll_x < 0 ? 0 : std::min(dock_scroll_x, std::max(dock_content_w() - room.w, 0.0f));
  dock_scroll_y = dock_scroll_y < 0 ? 0 : std::min(dock_scroll_y, std::max(dock_content_h() - room.h, 0.0f));
}

// Returns true whenever a picker is docked, even if the scroll was already at its end and nothing
// moved. The layout is marked only when the clamped position differs from the old one.
bool CodeView::dock_scroll(const TVUEvent& ev) {
  if (!picker_docked()) return false;
  const float x = dock_scroll_x;
  const float y = dock_scroll_y;
  dock_scroll_x -= ev.dx;
  dock_scroll_y -= ev.dy;
  clamp_dock_scroll();
  if (x != dock_scroll_x || y != dock_scroll_y) dock->markLayout();
  return true;
}

// Gathers the state that decides how the dock looks. When draw_dock starts to depend on something
// new, mix it in here as well, or a change to it leaves the key as it was.
uint64_t CodeView::dock_key() const {
  uint64_t h = kFnvOffsetBasis;
  // The tile picker comes first if both are open, the same choice that draw_dock makes.
  const uint8_t shows = dock_box().w <= 0 ? 0 : tile.open ? 1 : static_cast<uint8_t>(colour.open ? 2 : 0);
  hashBytes(&h, &shows, 1);
  hashBytes(&h, &dark, 1);
  hashBytes(&h, &touch, 1);
  // The dock's words are translated, so a change of language has to change the key even when the
  // picker's state does not.
  const uint32_t locale = l10nGeneration();
  hashBytes(&h, &locale, sizeof locale);
  hash_float(&h, dock_scroll_x);
  hash_float(&h, dock_scroll_y);
  if (dock) {
    hash_float(&h, dock->width);
    hash_float(&h, dock->height);
    hashBytes(&h, &dock->dark, 1);
    const uint64_t interaction = dock->interactionKey(tile.open ? kLayerTilePicker : kLayerColourPicker);
    hashBytes(&h, &interaction, sizeof interaction);
  }
  if (tile.open) {
    const int32_t words[] = {static_cast<int32_t>(tile.unit), tile.grid, tile.sheet_width, tile.sheet_height,
                             tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height, tile.hover_column,
                             tile.hover_row};
    hashBytes(&h, words, sizeof words);
    const uint8_t flags[] = {tile.has_rect, tile.stale, tile.computed, tile.dragging};
    hashBytes(&h, flags, sizeof flags);
    hashText(&h, tile.image.c_str());
    hashText(&h, tile.note.c_str());
    hashText(&h, tile.conflict.c_str());
  } else if (colour.open) {
    const uint8_t flags[] = {colour.has_colour, colour.hovering_custom, colour.dragging_opacity};
    hashBytes(&h, flags, sizeof flags);
    const int32_t words[] = {static_cast<int32_t>(colour.colour), colour.selected, colour.hovered};
    hashBytes(&h, words, sizeof words);
    hash_float(&h, colour.opacity);
    hashText(&h, colour.palette_id.c_str());
    hashText(&h, colour.name.c_str());
    hashText(&h, colour.alpha_text.c_str());
    // The palette is hashed in order, so moving a colour changes the key just as replacing one
    // does.
    if (!colour.palette.empty()) hashBytes(&h, colour.palette.data(), colour.palette.size() * sizeof(uint32_t));
    for (const UsedColour& used : colour.used) hashBytes(&h, &used, sizeof used);
  }
  return h;
}

// The button exists only in touch mode and sits on the bottom of the side area; elsewhere the
// empty box makes draw_dock skip it.
Box CodeView::dock_done_rect() const {
  const Box side = dock_side();
  if (!touch || side.w <= 0) return {};
  return {side.x, side.y + side.h - kDoneHeight, side.w, kDoneHeight};
}

// Draws into two layers: the first spans the dock and holds the header, side area and button; the
// second is clipped to the room, so scrolled content cannot run over them. The surface is painted
// before the early return, so a dock with no open picker is still a plain filled area.
void CodeView::draw_dock(PickerDock& d) {
  const float whole[4] = {0, 0, d.width, d.height};
  CommandBuffer& out = d.volatileLayer(1, 0, whole);
  out.rect(0, 0, d.width, d.height, 0, theme->surface);
  const Box box = dock_box();
  if (box.w <= 0) return;
  // The dock's size or the picker's content may have changed since the last scroll event, so the
  // offsets are brought into range before the content below is placed by them.
  clamp_dock_scroll();
  out.line(box.x, kDockedHeader - 0.5f, box.x + box.w, kDockedHeader - 0.5f, 1, theme->separator);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type t4 = kit::type(kit::TypeRole::Label, density);
  const kit::Type t5 = kit::type(kit::TypeRole::Caption, density);
  const kit::Type code{kCodeFont, editor.layout.font_size};
  const Box side = dock_side();
  const Box room = dock_room();
  const float side_right = side.x + side.w;
  const float room_clip[4] = {room.x, room.y, room.w, room.h};

  if (tile.open) {
    draw_tile_header(out, box, kDockedHeader);
    const std::string value = tile_value();
    p.wordsTo(side.x, p.baseline(code, side.y, side.y + kValueBand), code, value.c_str(), side_right,
              tile.has_rect ? theme->text : theme->textSecondary);
    const std::string words = tile_words_now();
    p.wordsTo(side.x, p.baseline(t5, side.y + kValueBand, side.y + kValueBand + kWordsBand), t5, words.c_str(),
              side_right, theme->textSecondary);
    float note_top = side.y + kDockedOpacityTop;
    for (const std::string* note : {&tile.note, &tile.conflict}) {
      // An empty note takes no band, so a conflict without a note moves up into the first place.
      if (note->empty()) continue;
      p.wordsTo(side.x, p.baseline(t5, note_top, note_top + kNoteBand), t5, note->c_str(), side_right,
                theme->warning);
      note_top += kNoteBand;
    }
  } else {
    const float header_base = p.baseline(t4, 0, kDockedHeader);
    p.words(14, header_base, t4, 0, colour_title.text(), theme->text);
    const Box custom = colour_custom_rect();
    const float name_x = 14 + p.measure(t4, colour_title.text()).width + 8;
    // The colour's name ends 8 short of the custom button, or at the dock's margin when that
    // button has no box.
    p.wordsTo(name_x, header_base, code, colour.name.c_str(), custom.w > 0 ? custom.x - 8 : box.w - kMargin,
              theme->textSecondary);
    if (custom.w > 0) {
      p.words(custom.x + custom.w, p.baseline(t5, custom.y, custom.y + custom.h), t5, TVU_TEXT_END,
              custom_words.text(), colour.hovering_custom ? theme->text : theme->textSecondary);
    }
    const std::string value = colour_value();
    p.wordsTo(side.x, p.baseline(code, side.y, side.y + kValueBand), code, value.c_str(), side_right,
              colour.has_colour ? theme->text : theme->textSecondary);
    std::string named = colour_name_now();
    // A name that already contains a '#' is taken to show the code itself, so the hex value is not
    // added a second time.
    if (colour.has_colour && named.find('#') == std::string::npos) named += kDot + colour_hex(colour.colour);
    p.wordsTo(side.x, p.baseline(t5, side.y + kValueBand, side.y + kValueBand + kWordsBand), t5, named.c_str(),
              side_right, theme->textSecondary);
    draw_colour_opacity(out, side.x, side_right);
  }
  const Box done = dock_done_rect();
  if (done.w > 0) {
    out.rect(done.x, done.y, done.x + done.w, done.y + done.h, kDoneRadius, theme->accent);
    p.words(done.x + done.w / 2, p.baseline(t4, done.y, done.y + done.h), t4, TVU_TEXT_CENTER, done_words.text(),
            theme->onAccent);
  }
  CommandBuffer& content = d.volatileLayer(2, 0, room_clip);
  if (tile.open) {
    draw_tile_sheet(content);
  } else {
    const float top = side.y - dock_scroll_y;
    // This is the top of the used section's label, worked out as in dock_colour_swatch. If the two
    // disagreed, the used swatches would be drawn away from their boxes.
    const float used_top = top + kSectionLabel + rows_of(colour.palette.size(), dock_colour_columns()) * kPitch;
    draw_colour_sets(content, kMargin, kMargin + room.w, top, used_top, kSectionLabel);
  }
}

}  // namespace tvu::code
