// The code view's frame: the fixed plan of layers, with the retained blocks of
// text and gutter placed by their offsets so scrolling only moves them.
#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/base/text_hash.h"

namespace tvu::code {

// Builds one frame of the code view: it first brings state up to date, then draws the lines in
// sight layer by layer. Text and gutter are kept in blocks that are redrawn only when their keys
// change and are otherwise just moved by an offset. The find bar is kept in the same way under the
// key hashed here, so whatever draw_find_bar comes to depend on must join that hash or the bar
// will show stale content. Layers that change often are rebuilt each time. Metrics and inlays must
// be settled before any line is placed.
uint64_t CodeView::find_bar_key() const {
  uint64_t h = kFnvOffsetBasis;
  const uint64_t interaction = interactionKey(kLayerFindBar);
  hashBytes(&h, &interaction, sizeof interaction);
  hashBytes(&h, &width, sizeof width);
  hashBytes(&h, &height, sizeof height);
  hashBytes(&h, &tray.shown, sizeof tray.shown);
  hashBytes(&h, &tray.bottom, sizeof tray.bottom);
  hashBytes(&h, &tray.words[0], sizeof tray.words[0]);
  hashBytes(&h, &find.replace_row, 1);
  hashBytes(&h, &find.options, sizeof find.options);
  hashBytes(&h, &find.current, sizeof find.current);
  const uint64_t count = find.matches.size();
  hashBytes(&h, &count, sizeof count);
  hashBytes(&h, &find_field, sizeof find_field);
  hashBytes(&h, &fieldSerial, sizeof fieldSerial);
  hashText(&h, find.query.c_str());
  hashText(&h, find.replacement.c_str());
  return h;
}

void CodeView::build(double time) {
  ensure_metrics();
  sync_inlays();
  // Time never runs backwards here, even if the host passes an earlier value, so delays and the
  // caret's blink stay consistent.
  now = std::max(time, now);
  step_assets();
  step_features();
  // A pending jump is given up only when it cannot be applied and the checker already names a
  // different module; until a module name is known it keeps waiting.
  if (open_line >= 0 && !apply_open_target() && !checker.module_name.empty() &&
      checker.module_name != open_module) {
    open_line = -1;
  }
  if (tile.open && editor.caret != tile.caret) refresh_tile();
  if (colour.open && editor.caret != colour.caret) refresh_colour();
  if (was_focused && !focused) {
    // Losing focus ends the selection mark and closes what hangs on the caret. The test compares
    // with the last frame, so this runs once per change.
    editor.unmark();
    dismiss_completions();
    close_tile_picker(true);
    close_colour_picker(true);
  } else if (focused && !was_focused) {
    blink_start = now;
  }
  was_focused = focused != 0;
  // Checking waits until kCheckDelay has passed since the last edit, so a burst of typing leads to
  // one check. A hidden diagnostic at the caret is checked without that wait once the completions
  // are closed.
  const bool due = checked_generation != editor.generation && now >= edit_time + kCheckDelay;
  if (due || (caret_diagnostic_hidden && !completions_shown())) run_checker_now();

  if (find.shown) find.refresh(editor);

  blocks_drawn = 0;
  const CodeTheme& ct = code_theme();
  background = ct.background;
  const Layout& layout = editor.layout;
  const int32_t count = editor.buffer.line_count();
  const float top = code_top();
  const float visible = visible_height() - top;
  // The text begins kTopPadding below the top of the content, so that much is taken off before a
  // height is turned into a line; the clamp covers the padding itself.
  const int32_t first = layout.line_at_y(std::max(scroll_y - kTopPadding, 0.0f), count);
  const int32_t last = layout.line_at_y(std::max(scroll_y - kTopPadding + visible, 0.0f), count);
  const float code_clip[4] = {0, top, width, visible};
  const float text_clip[4] = {gutter_width(), top, width - gutter_width(), visible};
  const float gutter_clip[4] = {0, top, gutter_width(), visible};

  draw_under(volatileLayer(kLayerUnder, 0, code_clip), first, last);
  const int32_t first_block = first / kBlockLines;
  const int32_t last_block = last / kBlockLines;
  // Chips and swatches are drawn over the decorations, in the room their inlays keep.
  const auto decorate = [&] {
    CommandBuffer& decor = volatileLayer(kLayerDecor, 0, text_clip);
    draw_decor(decor, first, last);
    draw_tile_chips(decor, first, last);
    draw_colour_swatches(decor, first, last);
  };
  if (first_block > last_block) {
    decorate();
  } else {
    for (int32_t b = first_block; b <= last_block; ++b) {
      // Ids repeat after kBlockIdWrap blocks, so fewer than that many may be in sight at once or
      // two would share a layer.
      const uint32_t id = kLayerTextBlock + static_cast<uint32_t>(b) % kBlockIdWrap;
      bool fresh = false;
      CommandBuffer& buffer = retained(id, text_block_key(b), 0, text_clip, &fresh);
      if (fresh) {
        draw_text_block(b, buffer);
        blocks_drawn += 1;
      }
      // A block is drawn from its own origin and placed here, so scrolling changes only this
      // offset. The gutter's blocks below take the same y but keep x at 0.
      setLayerOffset(id, text_left() - scroll_x, layout.y_of(b * kBlockLines) + top + kTopPadding - scroll_y);
    }
    decorate();
    for (int32_t b = first_block; b <= last_block; ++b) {
      const uint32_t id = kLayerGutterBlock + static_cast<uint32_t>(b) % kBlockIdWrap;
      bool fresh = false;
      CommandBuffer& buffer = retained(id, gutter_block_key(b), 0, gutter_clip, &fresh);
      if (fresh) draw_gutter_block(b, buffer);
      setLayerOffset(id, 0, layout.y_of(b * kBlockLines) + top + kTopPadding - scroll_y);
    }
  }
  if (!changed_lines().empty()) draw_changed_marks(volatileLayer(kLayerChangeBars, 0, gutter_clip), first, last);
  // The lit line may lie past the end after lines were deleted, hence the test against the count.
  if (lit_line >= first && lit_line <= last && lit_line < count) {
    draw_lit_gutter(volatileLayer(kLayerLitLine, 0, gutter_clip));
  }
  if (find.shown) {
    bool fresh = false;
    CommandBuffer& bar = retained(kLayerFindBar, find_bar_key(), 0, nullptr, &fresh);
    if (fresh) draw_find_bar(bar);
  }
  draw_caret(volatileLayer(kLayerCaret, 0, text_clip));
  const bool warning = warning_at_caret() >= 0;
  if (signature_visible() || completions_shown() || link_card.shown || warning) {
    CommandBuffer& cards = volatileLayer(kLayerCards, 0, nullptr);
    draw_signature(cards);
    draw_popup(cards);
    draw_link(cards);
    if (warning) draw_warning(cards);
  }
  if (tile.open && !picker_docked()) draw_tile_picker(volatileLayer(kLayerTilePicker, 0, nullptr));
  if (colour.open && !picker_docked()) draw_colour_picker(volatileLayer(kLayerColourPicker, 0, nullptr));
  // In find mode the find bar's own layer fills the tray's place.
  if (tray_visible() && tray_mode() != kTrayFind) draw_tray(volatileLayer(kLayerTray, 0, nullptr));
  if (picker_open) draw_picker(volatileLayer(kLayerSymbols, 0, nullptr));
  frame.goto_serial = goto_serial;
  // This hands out a pointer into goto_module, so it holds only until that string is changed.
  frame.goto_module = goto_module.c_str();
  frame.goto_line = static_cast<uint32_t>(goto_line);
  frame.goto_column = 0;
}

}  // namespace tvu::code
