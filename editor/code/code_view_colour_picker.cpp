// The colour picker's state: opening it at a colour literal, following the
// literal as the text changes, writing picks over it as one undo step, taking
// them all back on cancel, the host's colour panel and the picker's keys.
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/base/l10n.h"
#include "editor/picture/palette.h"
#include "editor/prefs/prefs.h"
#include "editor/project/asset_names.h"

namespace tvu::code {
namespace {

// Atomic, so the flag can be set on one thread and read on another.
std::atomic<bool> g_colour_panel{false};

constexpr size_t kMaxUsedColours = 16;
constexpr int32_t kSwatchesPerRow = kColourSwatchesPerRow;
constexpr uint32_t kOpenColourPanel = 19;
L10nLiteral pick_label = l10nLiteral("Pick a colour");
// A key press counts as plain when none of these four bits is set.
constexpr uint32_t kNoModifier = TVU_MOD_SHIFT | TVU_MOD_CONTROL | TVU_MOD_OPTION | TVU_MOD_COMMAND;

// The swatch index an arrow moves to over a palette grid followed by a used grid.
int32_t move_selection(int32_t selected, int32_t palette, int32_t used, uint32_t key) {
  const int32_t total = palette + used;
  if (total == 0) return selected;
  // With nothing selected yet, any arrow lands on the first swatch.
  if (selected < 0) return 0;
  if (key == TVU_KEY_LEFT) return std::max(selected - 1, 0);
  if (key == TVU_KEY_RIGHT) return std::min(selected + 1, total - 1);
  const bool in_palette = selected < palette;
  const int32_t base = in_palette ? 0 : palette;
  const int32_t n = in_palette ? palette : used;
  const int32_t i = selected - base;
  const int32_t d = key == TVU_KEY_UP ? -kSwatchesPerRow : kSwatchesPerRow;
  if (i + d >= 0 && i + d < n) return base + i + d;
  // Down towards a short last row stops at its last swatch. With 8 to a row and 12 swatches, 6
  // would go to 14, which is in the row of 11, so it lands on 11.
  if (i + d >= n && (i + d) / kSwatchesPerRow == (n - 1) / kSwatchesPerRow) return base + n - 1;
  const int32_t column = i % kSwatchesPerRow;
  // Down off the palette enters the first used row in the same column, or at the last used swatch
  // if there are fewer.
  if (d > 0 && in_palette && used > 0) return palette + std::min(column, used - 1);
  // Up from the first used row goes back to the palette's last row. With 8 to a row, 12 palette
  // colours and column 4, that is 8 + 4 = 12, held to 11.
  if (d < 0 && !in_palette && i < kSwatchesPerRow && palette > 0) {
    const int32_t last_row = (palette - 1) / kSwatchesPerRow;
    return std::min(last_row * kSwatchesPerRow + column, palette - 1);
  }
  return selected;
}

}  // namespace

void set_colour_panel(bool present) { g_colour_panel.exchange(present); }
bool colour_panel() { return g_colour_panel.load(); }

bool CodeView::colour_picker_open() const { return colour.open; }

bool CodeView::open_colour_swatch(int32_t line, int32_t column) {
  // Brings the swatch list up to date before the position is looked up in it; only an exact line
  // and column match opens the picker.
  sync_inlays();
  const bool found = std::any_of(colour_swatch_list.begin(), colour_swatch_list.end(),
                                 [&](const ColourSwatch& s) { return s.line == line && s.column == column; });
  if (!found) return false;
  if (line < 0 || line >= editor.buffer.line_count()) return false;
  const std::string_view text = editor.buffer.lines[static_cast<size_t>(line)];
  const size_t paren = text.find('(', static_cast<size_t>(column));
  if (paren == std::string_view::npos) return false;
  // Puts the caret just inside the bracket, because open_colour_picker finds its literal from the
  // caret.
  editor.set_caret({line, static_cast<int32_t>(paren) + 1}, false);
  return open_colour_picker(false);
}

bool CodeView::open_colour_picker(bool keys) {
  ensure_metrics();
  ColourPlace place;
  if (!colour_place(editor.caret, &place)) return false;
  if (colour.open) {
    // Asking again at the same literal keeps the picker's state, including what cancel needs. Key
    // control can be switched on this way but not off.
    if (place.open == colour.opening) {
      colour.keys = colour.keys || keys;
      dirty = 1;
      return true;
    }
    // Going to another literal clears only the flag, so picks already written to the previous one
    // stay in the text.
    colour.open = false;
  }
  close_tile_picker(true);
  dismiss_completions();
  colour = ColourPicker{};
  colour.open = true;
  colour.keys = keys;
  colour.caret = editor.caret;
  colour.opening = place.open;
  // The text and generation are taken before any pick is written; close_colour_picker puts this
  // text back when the undo cannot be done.
  colour.writes.opening_text = place.text;
  colour.name = place.name;
  colour.writes.generation_at_open = editor.generation;
  // The project's default palette, as its settings name it.
  if (session != nullptr) assets.sync(session);
  colour.palette_id = assets.paletteId.empty() ? std::string(newasset::kDefaultPaletteId) : assets.paletteId;
  const pixel::Palette& palette = pixel::paletteNamed(colour.palette_id.c_str());
  colour.palette.assign(palette.colours, palette.colours + palette.count);
  count_colours(editor.text(), &colour.used);
  // Colours of the sibling texts are added to the same list as this text's, and sorting must come
  // before the cut so that the tail of the sorted order is what goes.
  for (const auto& sibling : checker.siblings) count_colours(sibling.second, &colour.used);
  sort_used(&colour.used);
  if (colour.used.size() > kMaxUsedColours) colour.used.resize(kMaxUsedColours);
  refresh_colour();
  // refresh_colour can close the picker again, so the flag is tested here and is also the result.
  if (colour.open && colour.has_colour) colour.selected = colour_swatch_of(colour.colour);
  dirty = 1;
  markLayout();
  return colour.open;
}

// Finds the literal again from the caret and reads its values. A caret that is no longer in the
// literal the picker opened on closes the picker and leaves the text as it is.
void CodeView::refresh_colour() {
  if (!colour.open) return;
  dirty = 1;
  markLayout();
  ColourPlace place;
  if (!colour_place(editor.caret, &place) || place.open != colour.opening) {
    colour.open = false;
    return;
  }
  colour.caret = editor.caret;
  colour.range_start = place.range.start;
  // A place with no text yet is read as an empty pair of brackets, which means no colour and full
  // opacity.
  const ColourTuple tuple = parse_colour_tuple(place.text.empty() ? std::string_view("()") : place.text);
  if (!tuple.ok) return;  // half typed: the last good values stay
  if (tuple.empty) {
    colour.has_colour = false;
    colour.alpha_text = "1";
    colour.opacity = 1;
  } else {
    colour.has_colour = true;
    colour.colour = tuple.rgba();
    colour.alpha_text = tuple.alpha_text;
    // Only a literal with four parts carries its own opacity; with three it counts as opaque.
    colour.opacity = tuple.count == 4 ? tuple.a : 1;
  }
}

// Replaces the whole literal, found from the remembered caret and not the editor's present one. It
// writes nothing if that place no longer belongs to the literal the picker opened on.
bool CodeView::write_colour(uint32_t rgba, std::string_view alpha_text) {
  if (!colour.open) return false;
  ColourPlace place;
  if (!colour_place(colour.caret, &place) || place.open != colour.opening) return false;
  pick_write(colour.writes, place.range, place.text, format_colour(rgba, alpha_text));
  // The new text may be shorter, so the old column could fall outside it. The caret goes just
  // inside the start, and is remembered, before after_edit runs, since refresh_colour closes the
  // picker when the caret is elsewhere.
  editor.set_caret({place.range.start.line, place.range.start.column + 1}, false);
  colour.caret = editor.caret;
  after_edit(false);
  return true;
}

// One index runs over the palette and then the used colours: with 16 in the palette, 18 is used
// colour 2. The literal keeps its own opacity, whatever the swatch.
bool CodeView::pick_colour_at(int32_t index) {
  const auto palette = static_cast<int32_t>(colour.palette.size());
  const auto total = palette + static_cast<int32_t>(colour.used.size());
  if (!colour.open || index < 0 || index >= total) return false;
  colour.selected = index;
  const std::string alpha = colour.has_colour ? colour.alpha_text : std::string("1");
  const uint32_t rgba = index < palette ? colour.palette[static_cast<size_t>(index)]
                                        : colour.used[static_cast<size_t>(index - palette)].colour;
  return write_colour(rgba, alpha);
}

bool CodeView::pick_palette_colour(int32_t index) {
  // Checked against the palette alone, so an index past its end cannot spill over into the used
  // colours.
  if (index < 0 || index >= static_cast<int32_t>(colour.palette.size())) return false;
  return pick_colour_at(index);
}

bool CodeView::pick_used_colour(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(colour.used.size())) return false;
  return pick_colour_at(static_cast<int32_t>(colour.palette.size()) + index);
}

bool CodeView::set_colour_opacity(float level) {
  if (!colour.open || !colour.has_colour) return false;
  const std::string text = format_level(std::clamp(level, 0.0f, 1.0f));
  // Levels are compared as written text, so a change too small to show makes no edit.
  if (text == colour.alpha_text) return true;
  return write_colour(colour.colour, text);
}

// The palette is searched first, so a colour in both grids selects its palette swatch. No match
// gives -1.
int32_t CodeView::colour_swatch_of(uint32_t rgba) const {
  for (size_t i = 0; i < colour.palette.size(); ++i) {
    if (same_colour(colour.palette[i], rgba)) return static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < colour.used.size(); ++i) {
    if (same_colour(colour.used[i].colour, rgba)) return static_cast<int32_t>(colour.palette.size() + i);
  }
  return -1;
}

void CodeView::close_colour_picker(bool keep) {
  if (!colour.open) return;
  dirty = 1;
  markLayout();
  if (!keep && colour.writes.wrote) {
    // When the undo cannot be done, the opening text is written back over the literal, provided it
    // is still found and differs.
    if (!pick_undo(colour.writes)) {
      ColourPlace place;
      if (colour_place(colour.caret, &place) && place.open == colour.opening &&
          place.text != colour.writes.opening_text) {
        editor.pick_range(place.range, colour.writes.opening_text, true);
      }
    }
    // Closed before after_edit, so that a refresh_colour reached from there returns at once.
    colour.open = false;
    after_edit(false);
    return;
  }
  colour.open = false;
}

bool CodeView::ask_colour_panel() {
  if (!colour.open || !colour_panel()) return false;
  uint32_t rgba = 0xFFFFFFFFu;
  // The alpha sits in the lowest byte, so the colour's own is masked off and the literal's opacity
  // put in.
  if (colour.has_colour) rgba = (colour.colour & 0xFFFFFF00u) | level_byte(colour.opacity);
  char name[16];
  std::snprintf(name, sizeof name, "#%02X%02X%02X%02X", rgba >> 24, (rgba >> 16) & 0xFFu, (rgba >> 8) & 0xFFu,
                rgba & 0xFFu);
  requestOpen(kOpenColourPanel, name, "");
  // The serial ties the panel's later answers to this request; colour_panel_chose and
  // colour_panel_cancelled refuse any other.
  colour.panel_request = openSerial;
  return true;
}

bool CodeView::colour_panel_chose(uint32_t request, uint32_t rgba, bool final) {
  if (request == 0 || !colour.open || request != colour.panel_request) return false;
  std::string alpha = colour.has_colour ? colour.alpha_text : std::string("1");
  const uint8_t written = level_byte(colour.has_colour ? colour.opacity : 1.0f);
  // Alpha is taken only from a final choice, and only if its byte differs from the current one.
  // Otherwise the written text stays, as 0.5 has no exact byte: 128 / 255 is about 0.502.
  if (final && (rgba & 0xFFu) != written) alpha = format_level(static_cast<float>(rgba & 0xFFu) / 255.0f);
  colour.selected = colour_swatch_of(rgba);
  return write_colour(rgba, alpha);
}

bool CodeView::colour_panel_cancelled(uint32_t request) {
  if (request == 0 || !colour.open || request != colour.panel_request) return false;
  // Only forgets the request, so later answers to it are refused. The picker stays open and
  // colours already written remain.
  colour.panel_request = 0;
  return true;
}

std::string CodeView::colour_value() const {
  return colour.has_colour ? format_colour(colour.colour, colour.alpha_text) : std::string("( … )");
}

// A hovered swatch is named before the literal's own colour, and with neither the label asks for a
// pick. A colour with no palette name is shown as hex.
std::string CodeView::colour_name_now() const {
  const auto total = static_cast<int32_t>(colour.palette.size() + colour.used.size());
  const auto palette = static_cast<int32_t>(colour.palette.size());
  uint32_t named = 0;
  if (colour.hovered >= 0 && colour.hovered < total) {
    named = colour.hovered < palette ? colour.palette[static_cast<size_t>(colour.hovered)]
                                     : colour.used[static_cast<size_t>(colour.hovered - palette)].colour;
  } else if (colour.has_colour) {
    named = colour.colour;
  } else {
    return pick_label.text();
  }
  for (size_t i = 0; i < colour.palette.size(); ++i) {
    if (!same_colour(colour.palette[i], named)) continue;
    std::string name = palette_colour_name(colour.palette_id, static_cast<int>(i));
    if (!name.empty()) return name;
    break;
  }
  return colour_hex(named);
}

// Returns false for keys it leaves to the caller. Escape cancels with any modifier held, while
// Return and the arrows must be plain.
bool CodeView::colour_key(const TVUEvent& event) {
  if (!colour.open) return false;
  const bool plain = (event.modifiers & kNoModifier) == 0;
  switch (event.key) {
    case TVU_KEY_ESCAPE:
      close_colour_picker(false);
      return true;
    case TVU_KEY_RETURN:
      if (!plain) return false;
      close_colour_picker(true);
      return true;
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      // The arrows belong to the picker only when it was opened for key use.
      if (!plain || !colour.keys) return false;
      const int32_t to = move_selection(colour.selected, static_cast<int32_t>(colour.palette.size()),
                                        static_cast<int32_t>(colour.used.size()), event.key);
      // Each move writes its colour at once. With no swatches the selection can stay at -1, and
      // the key is still used up.
      if (to >= 0) pick_colour_at(to);
      return true;
    }
    default:
      return false;
  }
}

void CodeView::colour_after_edit(bool typed_paren) {
  if (colour.open) {
    refresh_colour();
    return;
  }
  // The picker opens by itself only after a typed bracket, with autocomplete on and no tile picker
  // open.
  if (!typed_paren || tile_picker_open() || !prefs::on(prefs::kRowAutocomplete)) return;
  ColourPlace place;
  if (!colour_place(editor.caret, &place) || !place.named) return;
  const ColourTuple tuple = parse_colour_tuple(place.text.empty() ? std::string_view("()") : place.text);
  // Brackets that already hold values do not bring the picker up.
  if (tuple.ok && tuple.empty) open_colour_picker(false);
}

}  // namespace tvu::code
