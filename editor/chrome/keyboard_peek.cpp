// The peek: while the on-screen keyboard folds the panes, a small live picture
// of the running game in a corner of the code pane, away from the caret's line,
// so the person sees the game react while typing. The game is asked through
// its C calls, as everything else the window root asks of it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

// Shows a small picture of the game over the code pane while the keyboard has the preview folded
// away. layoutPeek decides whether there is room and where, leaving the result in peek, peekPane
// and peekScale, and adds a button over it. drawPeek later turns that rectangle into a painted
// ground and the frame's game fields. A peekPane of 0 means no peek, which both drawPeek and
// peekLive test.
L10nLiteral showPreview = l10nLiteral("Show the Preview");

constexpr uint32_t kPeekLayer = 999;
constexpr uint32_t kModePeek = 2;
constexpr float kPeekWidthShare = 0.36f;
constexpr float kPeekHeightShare = 0.45f;
constexpr float kPeekInset = 12;
constexpr float kCaretClearance = 4;
constexpr uint32_t kPeekGround = 0x000000FF;

}  // namespace

// The old place is saved and the fields cleared before any test, so every early way out through
// finish leaves no peek, and the overlay is marked dirty only if something changed.
void Chrome::layoutPeek(int32_t parent) {
  float old[4];
  std::copy(peek, peek + 4, old);
  const uint32_t oldPane = peekPane;
  std::fill(peek, peek + 4, 0.0f);
  peekPane = 0;
  peekScale = 0;
  auto finish = [&] {
    if (peekPane != oldPane || std::memcmp(old, peek, sizeof peek) != 0) top->dirty = 1;
  };
  const TVUGameFrame* picture = game ? tvu_game_frame(game) : nullptr;
  if (!keyboardFolds() || keyboardMode() != kModePeek || !picture || tvu_game_state(game) == 0 ||
      tvu_game_windowed(game) || picture->width == 0 || picture->height == 0) {
    return finish();
  }
  const int32_t f = slotOf(layout_.focused);
  if (f < 0) return finish();
  PaneSlot& code = slots[static_cast<uint32_t>(f)];
  if (!code.placed || code.folded || code.kind != kPaneCode) return finish();
  int32_t preview = -1;
  for (uint32_t i = 0; i < slots.count && preview < 0; ++i) {
    // Only a folded preview calls for a peek, as an open one already shows the game.
    if (slots[i].folded && slots[i].viewKind == TVU_VIEW_PREVIEW) preview = static_cast<int32_t>(i);
  }
  if (preview < 0) return finish();

  const float* C = code.content;
  const float roomW = std::floor(kPeekWidthShare * (C[2] - C[0]));
  const float roomH = std::floor(kPeekHeightShare * (C[3] - C[1]));
  float scale = 0;
  // Full or half size only. A code pane of 1000 by 600 gives about 360 by 270 of room: a 640 by
  // 360 picture is too wide at full size but fits at 320 by 180.
  for (const float s : {1.0f, 0.5f}) {
    if (picture->width * s <= roomW && picture->height * s <= roomH) {
      scale = s;
      break;
    }
  }
  if (scale == 0) return finish();
  const float w = picture->width * scale;
  const float h = picture->height * scale;
  const float right = C[2] - kPeekInset;
  float bottom = C[3] - kPeekInset;
  float topEdge = bottom - h;
  const TVUTextInput* caret = code.view->textInput();
  if (caret && caret->caret_height > 0) {
    const float caretTop = C[1] + caret->caret_y;
    const float caretBottom = caretTop + caret->caret_height;
    // True when the picture's vertical span comes within 4 of the caret's line. Columns are not
    // looked at, so text anywhere along that line stays visible.
    auto nearCaret = [&] { return bottom > caretTop - kCaretClearance && caretBottom + kCaretClearance > topEdge; };
    // The bottom right corner is tried first, then the top right. If the caret's line is near
    // both, there is no peek.
    if (nearCaret()) {
      topEdge = C[1] + kPeekInset;
      bottom = topEdge + h;
      if (nearCaret()) return finish();
    }
  }
  const float rect[4] = {right - w, topEdge, right, bottom};
  std::copy(rect, rect + 4, peek);
  peekPane = slots[static_cast<uint32_t>(preview)].id;
  peekScale = scale;
  // Without a parent the peek is still placed, but takes no presses.
  if (parent >= 0) {
    control(parent, kPeekLayer, kRoleButton, kPartPeek, static_cast<uint32_t>(preview), "chrome.peek",
            showPreview.text(), peek, 0, kActionPress);
  }
  finish();
}

// Stricter than layoutPeek, which turns away only state 0, so a peek can be on show without being
// live.
bool Chrome::peekLive() { return peekPane != 0 && game && tvu_game_state(game) == 1; }

// The game fields are cleared before the early returns, so a frame without a peek does not keep
// the picture of the one before.
void Chrome::drawPeek(ChromeTop& overlay) {
  TVUFrame& f = overlay.frame;
  f.game_handle = 0;
  f.game_generation = 0;
  f.game_x = f.game_y = f.game_w = f.game_h = 0;
  f.game_layer = 0;
  if (peekPane == 0 || !game) return;
  const TVUGameFrame* picture = tvu_game_frame(game);
  if (!picture) return;
  // The key leaves out the picture's generation: a new game picture changes only the frame's
  // fields below, and the border and ground are not painted again for it.
  uint64_t k = kFnvOffsetBasis;
  hashBytes(&k, peek, sizeof peek);
  hashBytes(&k, &overlay.dark, 1);
  const uint64_t interaction = interactionKey(kPeekLayer);
  hashBytes(&k, &interaction, sizeof interaction);
  bool fresh = false;
  CommandBuffer& layer = overlay.retained(kPeekLayer, k, 0, nullptr, &fresh);
  if (fresh) {
    // Two larger on each side than the ground painted over it, which leaves a thin border.
    layer.rect(peek[0] - 2, peek[1] - 2, peek[2] + 2, peek[3] + 2, 6, theme->separator);
    layer.rect(peek[0], peek[1], peek[2], peek[3], 0, kPeekGround);
  }
  f.game_handle = picture->handle;
  f.game_generation = picture->generation;
  f.game_x = peek[0];
  f.game_y = peek[1];
  f.game_w = peek[2] - peek[0];
  f.game_h = peek[3] - peek[1];
  f.game_layer = overlay.frameLayerCount;
}

}  // namespace tvu
