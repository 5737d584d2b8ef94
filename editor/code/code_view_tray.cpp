// The code view's tray, below the code while the window root shows it: in key
// mode the caret pad over a grid of typing keys, in jump mode the file's
// symbols, in find mode the find bar. Its reaction to the host's tray record,
// targets, drawing, events, the keys' variants menu and its activations.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/code/typing_keys.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr float kPadTop = 10;
constexpr float kPadHeight = 60;
constexpr float kPadRadius = 12;
constexpr float kPadTextInset = 14;
constexpr float kKey = 44;
constexpr float kKeyGap = 4;
constexpr float kAfterLineEnd = 8;  // more room after the end-of-line key
constexpr float kWideKeyPadding = 28;
constexpr float kWideKeyMin = 72;
constexpr float kFirstRowBelowPad = 8;
constexpr float kGridBelowFirstRow = 52;
// The pitch is one key plus its gap, 44 + 4, so changing kKey or kKeyGap means changing this too.
constexpr float kGridPitch = 48;
constexpr float kGridInset = 20;  // the width a grid leaves beside its columns
constexpr float kBottomRoom = 4;
constexpr float kLastRowGap = 4;
constexpr float kUndoClearance = 8;
constexpr float kJumpTop = 10;
// The jump button spans 10 to 54 below the tray's top, the same band as the header text that ends
// at kHeaderBottom, so the list starts 6 units under both.
constexpr float kListBelowTray = 60;
constexpr float kTrayRow = 44;
constexpr float kTrayRowInset = 8;
constexpr float kTrayRowRadius = 8;
constexpr float kHeaderBottom = 54;
constexpr float kDotSize = 4;
constexpr float kDotInset = 5;
constexpr uint32_t kMostVariants = 16;
constexpr uint32_t kOpenCommand = 14;
constexpr uint32_t kPadActions = kActionIncrement | kActionDecrement;
constexpr uint32_t kStateChecked = kTargetTogglePresses | kTargetChecked;

L10nLiteral caret_title = l10nLiteral("Caret");
L10nLiteral pad_hint = l10nLiteral("Drag here to move it, like a trackpad");
L10nLiteral jump_label = l10nLiteral("Jump to Symbol\u2026");
L10nLiteral in_this_file = l10nLiteral("In This File");
L10nLiteral no_symbols = l10nLiteral("No functions or names in this file yet.");
L10nLiteral line_value = l10nLiteral("line {line}");

// Tray key targets carry an index into the kTrayLayout table in data[1], and this turns it back
// into the key. An index past the table gives null, which callers must check.
const TVUTypingKey* tray_key(uint32_t index) {
  const TVUTypingKey* keys = nullptr;
  const uint32_t count = typingKeys(kTrayLayout, &keys);
  return index < count ? &keys[index] : nullptr;
}

kit::Density density_of(bool touch) { return touch ? kit::Density::Touch : kit::Density::Regular; }

}  // namespace

// tray.bottom is the y where the code ends and the tray begins. A tray that starts at or below the
// view's lower edge has no room and counts as hidden even while shown is 1.
bool CodeView::tray_visible() const { return tray.shown == 1 && height > tray.bottom; }

// Layout and the press test both take the pad's place from here, so they agree. Outside key mode
// the box comes back empty, and tray_event recognises that by its zero height.
Box CodeView::caret_pad_rect() const {
  if (!tray_visible() || tray_mode() != kTrayKeys) return {};
  return {kMargin, tray.bottom + kPadTop, width - 2 * kMargin, kPadHeight};
}

// Brings the view's state in line with the tray's current mode and visibility. The tray closes the
// find bar only if it opened it: tray_opened_find records that, so a bar that was already up when
// find mode began stays when the mode ends.
void CodeView::trayChanged() {
  markLayout();
  const auto close_tray_find = [&] {
    if (!tray_opened_find) return;
    tray_opened_find = false;
    find.shown = false;
    if (fieldSerial != 0 && find_field >= 0) {
      fieldSerial = 0;  // the host's field over the bar goes with it
      find_field = -1;
    }
  };
  const bool visible = tray_visible();
  if (visible && tray_mode() == kTrayFind) {
    if (!find.shown) {
      ensure_metrics();
      find.open(editor, true);
      tray_opened_find = true;
    }
  } else {
    // Leaving find mode, or a tray hidden or pushed below the view, takes the bar it opened.
    close_tray_find();
  }
  // The symbol list starts from the top again the next time jump mode appears.
  if (!visible || tray_mode() != kTrayJump) symbols_scroll = 0;
  // Drag events are followed by pad_dragging alone, wherever the pointer is, so a tray that
  // disappears in the middle of a drag has to end it here or the caret would go on moving.
  if (!visible) {
    pad_dragging = false;
    pad_motion.end();
  }
}

// Places the tray's targets for the current mode; draw_tray, tray_event and activate_tray then
// work from them. Each target holds its action in data[0] and, for keys and symbols, a table index
// in data[1]. Whatever is not placed here is neither drawn nor hit, so leaving out a key that does
// not fit removes it completely.
void CodeView::layout_tray() {
  if (!tray_visible()) return;
  const kit::Density density = density_of(touch != 0);
  // This painter has no command buffer because it is used just to measure labels.
  const kit::Painter measurer{nullptr, theme, platform, density};
  const kit::Type label_type = kit::type(kit::TypeRole::Label, density);
  const auto place = [&](uint32_t role, const char* id, const char* label, float x, float y, float w, float h,
                         uint32_t action, uint32_t value, uint32_t actions) {
    const int32_t t = targets.add(-1, role, id, label, x, y, x + w, y + h, actions);
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerTray;
    target.data[0] = action;
    target.data[1] = value;
    return t;
  };
  const float top = tray.bottom;
  char id[48];
  if (tray_mode() == kTrayJump) {
    const float w = measurer.measure(label_type, jump_label.text()).width + kWideKeyPadding;
    place(kRoleButton, "code.tray.jump", jump_label.text(), width - kMargin - w, top + kJumpTop, w, kKey,
          kActionTrayJump, 0, kActionPress | kActionFocus);
    // The scroll is clamped on every layout because the symbols or the height may have changed
    // since it was set. With 20 symbols and a list 300 high, the most is 20 * 44 - 300 = 580; a
    // list shorter than its space gives 0.
    const std::vector<Symbol>& all = symbols.all();
    symbols_top = top + kListBelowTray;
    symbols_height = std::max(height - symbols_top, 0.0f);
    const float most = std::max(0.0f, kTrayRow * static_cast<float>(all.size()) - symbols_height);
    symbols_scroll = std::clamp(symbols_scroll, 0.0f, most);
    for (size_t i = 0; i < all.size(); ++i) {
      const float y = symbols_top + kTrayRow * static_cast<float>(i) - symbols_scroll;
      // Only rows that fit whole are placed, with 1 unit of tolerance at each end. At a scroll of
      // 10 the first row would start 10 above the list and is dropped, so it never covers the
      // header.
      if (y < symbols_top - 1 || y + kTrayRow > height + 1) continue;
      std::snprintf(id, sizeof id, "code.tray.symbol.%zu", i);
      const int32_t t = place(kRoleListItem, id, all[i].name.c_str(), kTrayRowInset, y, width - 2 * kTrayRowInset, kTrayRow,
                              kActionTraySymbol, static_cast<uint32_t>(i), kActionPress | kActionFocus);
      // Symbol lines count from 0 and are shown from 1.
      const L10nArg arg{"line", 1, nullptr, all[i].line + 1};
      char value[48];
      l10nFormat(value, sizeof value, line_value.text(), &arg, 1);
      targets.setValue(t, value);
    }
    return;
  }
  if (tray_mode() != kTrayKeys) return;  // find mode: the bar is the view's own

  const TVUTypingKey* keys = nullptr;
  const uint32_t count = typingKeys(kTrayLayout, &keys);
  const Box pad = caret_pad_rect();
  const int32_t caret = place(kRoleSlider, "code.tray.caret", caret_title.text(), pad.x, pad.y, pad.w, pad.h,
                              kActionCaretPad, 0, kPadActions);
  targets.setValue(caret, caret_label(true).c_str());

  // A label 30 wide would give 58 and is raised to the minimum of 72; one 60 wide gives 88.
  const auto wide = [&](const char* label) {
    return std::max(measurer.measure(label_type, label).width + kWideKeyPadding, kWideKeyMin);
  };
  const float row_top = pad.y + pad.h + kFirstRowBelowPad;
  float x = kMargin;
  float row_end = kMargin;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = keys[i].type;
    // The first row takes a range of key types, so it depends on the order of the enum: a new type
    // numbered between these two would land in this row. Keys stand in table order.
    if (type < kKeyWordLeft || type > kKeySelect) continue;
    std::snprintf(id, sizeof id, "code.key.%u", i);
    if (type == kKeySelect) {
      const float w = wide(keys[i].label);
      const int32_t t = place(kRoleCheckbox, id, keys[i].title, x, row_top, w, kKey, kActionTrayKey, i,
                              kActionPress | kActionToggle);
      // The box is checked while caret keys extend the selection. An edit ends that without
      // touching select_mode, which is why select_extends is asked and not the field.
      targets.targets[t].flags = select_extends() ? kStateChecked : uint32_t{kTargetTogglePresses};
      x += w;
    } else {
      place(kRoleButton, id, keys[i].title, x, row_top, kKey, kKey, kActionTrayKey, i, kActionPress | kActionFocus);
      x += kKey;
    }
    // The row's end is noted before the gap is added, so the clearance to undo and redo is
    // measured from the last key's real edge.
    row_end = x;
    x += kKeyGap + (type == kKeyLineEnd ? kAfterLineEnd : 0);
  }
  float right = width - kMargin;
  // Undo and redo are set from the right edge inwards, so the table is walked backwards to keep
  // its order on screen. A key uses up its slot before the fit test, so on a narrow view the one
  // nearest the caret keys goes first.
  for (uint32_t i = count; i-- > 0;) {
    const uint32_t type = keys[i].type;
    if (type != kKeyUndo && type != kKeyRedo) continue;
    const float kx = right - kKey;
    right = kx - kKeyGap;
    if (kx < row_end + kUndoClearance) continue;
    std::snprintf(id, sizeof id, "code.key.%u", i);
    const int32_t t = place(kRoleButton, id, keys[i].title, kx, row_top, kKey, kKey, kActionTrayKey, i,
                            kActionPress | kActionFocus);
    const bool none = type == kKeyUndo ? editor.history.undo_groups.empty() : editor.history.redo_groups.empty();
    if (none) targets.targets[t].flags = kTargetDisabled;
  }

  const float grid_top = row_top + kGridBelowFirstRow;
  // At a width of 390 this is (390 - 20) / 48, or 7 columns. The inner max keeps a negative width
  // from being converted to unsigned, and the outer one keeps the division and remainder below
  // from using zero.
  const uint32_t columns = std::max(1u, static_cast<uint32_t>(std::max((width - kGridInset) / kGridPitch, 0.0f)));
  uint32_t k = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The grid takes every type up to kKeyOutdent, which again rests on the enum's order.
    if (keys[i].type > kKeyOutdent) continue;
    const float kx = kMargin + kGridPitch * static_cast<float>(k % columns);
    const float ky = grid_top + kGridPitch * static_cast<float>(k / columns);
    // Keys count even when they fall below the view, so the row total further down describes the
    // whole grid and not just its visible part.
    k += 1;
    if (ky + kKey > height - kBottomRoom) continue;
    std::snprintf(id, sizeof id, "code.key.%u", i);
    place(kRoleButton, id, keys[i].title, kx, ky, kKey, kKey, kActionTrayKey, i, kActionPress | kActionFocus);
  }
  // The division rounds up: 15 keys in 7 columns make 3 rows, so the cut, copy and paste row
  // starts 3 * 48 + 4 below the grid's top. If that row does not fit, none of it is placed.
  const uint32_t rows = (k + columns - 1) / columns;
  const float last_top = grid_top + kGridPitch * static_cast<float>(rows) + kLastRowGap;
  if (last_top + kKey > height - kBottomRoom) return;
  x = kMargin;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = keys[i].type;
    if (type < kKeyCut || type > kKeyPaste) continue;
    const float w = wide(keys[i].label);
    std::snprintf(id, sizeof id, "code.key.%u", i);
    const int32_t t = place(kRoleButton, id, keys[i].title, x, last_top, w, kKey, kActionTrayKey, i,
                            kActionPress | kActionFocus);
    // Cut and copy need a selection, while paste stays enabled without one.
    if (type != kKeyPaste && !editor.has_selection()) targets.targets[t].flags = kTargetDisabled;
    x += w + kKeyGap;
  }
}

// Paints from the targets that layout_tray placed, so a layout must come first. Find mode draws
// nothing here.
void CodeView::draw_tray(CommandBuffer& out) {
  if (!tray_visible() || tray_mode() == kTrayFind) return;
  const kit::Density density = density_of(touch != 0);
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type label_type = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const kit::Type mono_small = kit::type(kit::TypeRole::MonoSmall, density);
  const kit::Type bold = kit::labelBold(density);
  out.rect(0, tray.bottom, width, height, 0, theme->ground);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The list also holds the view's other targets; the layer picks out the tray's own.
    if (t.layer != kLayerTray) continue;
    kit::State state = stateOf(t);
    switch (t.data[0]) {
      case kActionTrayKey: {
        const TVUTypingKey* key = tray_key(t.data[1]);
        if (!key) break;
        // The select key's state is read at drawing time, so it does not depend on the flag stored
        // at layout.
        if (key->type == kKeySelect) state.selected = select_extends();
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, key->label, kit::Icon::None, state, true);
        if (key->alternative_count > 0) {
          // A 4 unit square with a corner radius of 2 is a round dot, set 5 units in from the
          // key's top right corner.
          out.rect(t.x1 - kDotInset - kDotSize, t.y0 + kDotInset, t.x1 - kDotInset, t.y0 + kDotInset + kDotSize, kDotSize / 2,
                   theme->textTertiary);
        }
        break;
      }
      case kActionCaretPad: {
        // The pressed look comes from pad_dragging because tray_event takes presses on the pad
        // itself and does not hand them to View::event.
        const uint32_t fill = pad_dragging ? theme->fillPressed : state.hovered ? theme->fillHover : theme->fill;
        out.rect(t.x0, t.y0, t.x1, t.y1, kPadRadius, fill);
        out.stroke(t.x0, t.y0, t.x1, t.y1, kPadRadius, pad_dragging ? theme->accentOutline : theme->hairline);
        // The pad's height is split in two: the title is set in 6 to 30 of its 60 units and the
        // hint in 30 to 54.
        const float middle = (t.y0 + t.y1) / 2;
        p.words(t.x0 + kPadTextInset, p.baseline(bold, t.y0 + 6, middle), bold, 0, caret_title.text(), theme->text);
        p.words(t.x0 + kPadTextInset, p.baseline(caption, middle, t.y1 - 6), caption, 0, pad_hint.text(),
                theme->textSecondary);
        p.words(t.x1 - kPadTextInset, p.baseline(mono_small, t.y0, t.y1), mono_small, TVU_TEXT_END,
                caret_label(false).c_str(), theme->textSecondary);
        if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kPadRadius);
        break;
      }
      case kActionTraySymbol: {
        if (state.pressed || state.hovered) {
          out.rect(t.x0, t.y0, t.x1, t.y1, kTrayRowRadius, state.pressed ? theme->fillPressed : theme->fillHover);
        }
        p.words(t.x0 + kTrayRowInset, p.baseline(mono_small, t.y0, t.y1), mono_small, 0, targets.text(t.label),
                theme->text);
        p.words(t.x1 - kTrayRowInset, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_END, targets.text(t.value),
                theme->textSecondary);
        out.line(t.x0 + kTrayRowInset, t.y1 - 0.5f, t.x1 - kTrayRowInset, t.y1 - 0.5f, 1, theme->separator);
        if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kTrayRowRadius);
        break;
      }
      case kActionTrayJump:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None,
                    state, true);
        break;
      default:
        break;
    }
  }
  if (tray_mode() == kTrayJump) {
    const float top = tray.bottom;
    p.words(kMargin, p.baseline(bold, top + kJumpTop, top + kHeaderBottom), bold, 0, in_this_file.text(),
            theme->textSecondary);
    if (symbols.all().empty()) {
      p.words(kMargin, p.baseline(label_type, symbols_top, symbols_top + kTrayRow), label_type, 0, no_symbols.text(),
              theme->textTertiary);
    }
  }
}

// Returns true for events the tray has dealt with. Presses, scrolls and long presses count by
// where they happen, but a drag or release belongs to the pad as long as pad_dragging is set, so
// the finger may leave the pad and keep moving the caret.
bool CodeView::tray_event(const TVUEvent& ev) {
  const bool in_tray = tray_visible() && ev.y >= tray.bottom;
  switch (ev.kind) {
    case TVU_EVENT_PRESS: {
      if (!in_tray) return false;
      const Box pad = caret_pad_rect();
      if (pad.h > 0 && ev.x >= pad.x && ev.x < pad.x + pad.w && ev.y >= pad.y && ev.y < pad.y + pad.h) {
        pad_dragging = true;
        pad_point[0] = ev.x;
        pad_point[1] = ev.y;
        caret_pad(0, 0, 0, ev.time);
        dirty = 1;
        return true;
      }
      ensureLayout();
      const float slop = ev.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
      if (targets.hitAt(ev.x, ev.y, scrollY, slop) >= 0) return View::event(ev);
      // A press on bare tray is still taken, though it does nothing.
      return true;
    }
    case TVU_EVENT_DRAG:
      if (!pad_dragging) return false;
      // Each drag passes on just the distance since the last event, so the point must be updated
      // after the call. A press at x 100 followed by drags to 104 and 110 sends 4, then 6.
      caret_pad(1, ev.x - pad_point[0], ev.y - pad_point[1], ev.time);
      pad_point[0] = ev.x;
      pad_point[1] = ev.y;
      dirty = 1;
      return true;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (!pad_dragging) return false;
      pad_dragging = false;
      caret_pad(2, 0, 0, ev.time);
      dirty = 1;
      return true;
    case TVU_EVENT_SCROLL: {
      if (!in_tray) return false;
      if (tray_mode() != kTrayJump) return true;
      // This is the same limit as in layout_tray, using the list height from the last layout. A
      // negative dy moves further down the list: from 30, a dy of -50 gives 80, if the limit
      // allows it.
      const float most = std::max(0.0f, kTrayRow * static_cast<float>(symbols.all().size()) - symbols_height);
      const float moved = std::clamp(symbols_scroll - ev.dy, 0.0f, most);
      if (moved != symbols_scroll) {
        symbols_scroll = moved;
        markLayout();
      }
      return true;
    }
    case TVU_EVENT_LONG_PRESS: {
      if (!in_tray) return false;
      // The hit test reads the targets, so any pending layout has to be done first.
      ensureLayout();
      const float slop = ev.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
      const int32_t hit = targets.hitAt(ev.x, ev.y, scrollY, slop);
      if (hit < 0) return true;
      const Target& t = targets.targets[hit];
      const TVUTypingKey* key = t.data[0] == kActionTrayKey && t.layer == kLayerTray ? tray_key(t.data[1]) : nullptr;
      if (!key || key->alternative_count < 2) return true;
      TVUMenuItem items[kMostVariants];
      const uint32_t n = std::min(key->alternative_count, kMostVariants);
      // Items are numbered from 1 because menuChosen treats 0 as no choice.
      for (uint32_t i = 0; i < n; ++i) items[i] = TVUMenuItem{i + 1, 0, TVU_MENU_ENABLED, key->alternatives[i].label};
      requestMenu(items, n, t.x0, t.y1);
      // The key's index is stored plus one, which leaves 0 to mean that no variants menu is
      // waiting.
      variants_key = t.data[1] + 1;
      hoveredId = 0;
      pressedId = 0;
      dirty = 1;
      return true;
    }
    default:
      return false;
  }
}

// Types the variant picked in the menu that a long press opened. The remembered key is cleared
// before any test, so a later choice cannot be matched with it. With variants_key 8 and item 2,
// the second alternative of key 7 is typed.
void CodeView::menuChosen(uint32_t item) {
  const uint32_t remembered = variants_key;
  variants_key = 0;
  if (remembered == 0 || item == 0) return;
  const TVUTypingKey* key = tray_key(remembered - 1);
  if (!key || item > key->alternative_count) return;
  typing_key(key->alternatives[item - 1]);
  dirty = 1;
}

// Carries out a tray target's action and returns false if its key or symbol no longer exists.
bool CodeView::activate_tray(const Target& target, uint32_t flags) {
  switch (target.data[0]) {
    case kActionTrayKey: {
      const TVUTypingKey* key = tray_key(target.data[1]);
      if (!key) return false;
      if (key->type >= kKeyCut && key->type <= kKeyPaste) {
        // The command is picked by the type's distance from kKeyCut, so cut, copy and paste must
        // stay consecutive and in this order in the enum.
        static const char* const commands[] = {"edit.cut", "edit.copy", "edit.paste"};
        requestOpen(kOpenCommand, commands[key->type - kKeyCut], "");
        return true;
      }
      typing_key(*key);
      dirty = 1;
      return true;
    }
    case kActionCaretPad: {
      // The pad acts as a slider here: increment moves the caret one line down and decrement one
      // line up. Any other activation is accepted without effect.
      if (!(flags & (kActionIncrement | kActionDecrement))) return true;
      ensure_metrics();
      if (flags & kActionIncrement) {
        editor.move_down(select_extends());
      } else {
        editor.move_up(select_extends());
      }
      dismiss_completions();
      reveal_caret();
      clamp_scroll();
      markLayout();
      changed();
      return true;
    }
    case kActionTraySymbol: {
      const std::vector<Symbol>& all = symbols.all();
      // The index dates from the last layout, and the symbols may have become fewer since.
      if (target.data[1] >= all.size()) return false;
      go_to(all[target.data[1]].line, 0);
      return true;
    }
    case kActionTrayJump:
      open_symbol_picker("");
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::code
