// The placeholder bar, the reference caption with its remove button, the swap
// note, and the replace-by-picture and art-style cards: their arrangement and
// their drawing into retained layers.
#include <algorithm>
#include <cmath>

#include "editor/assets/art_record.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/picture/palette.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/sheet_card.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"

namespace tvu::pixel {
namespace {

// Sizes in pairs: the name ending in Touch is used when the view's touch flag is set, the other
// one otherwise. Layout and drawing share them, so a change moves the targets and the pictures
// together.
constexpr float kSwapBandHeight = 32;
constexpr float kSwapBandHeightTouch = 44;
constexpr float kBandInset = 8;
constexpr float kBandInsetTouch = 12;
constexpr float kBandIconX = 16;
constexpr float kBandIconXTouch = 22;
constexpr float kSwapBandTextGap = 14;
constexpr float kSwapBandTextGapTouch = 18;
constexpr float kGap = 8;
constexpr float kSwapCardPadding = 20;
constexpr float kSwapCardMargin = 32;
constexpr float kSwapCardTopMin = 16;
constexpr float kReplaceWidth = 560;
constexpr float kReplaceWidthTouch = 600;
constexpr float kStyleWidth = 640;
constexpr float kStyleWidthTouch = 720;
constexpr float kPreviewRow = 112;
constexpr float kPreviewRowTouch = 132;
constexpr float kPreviewGap = 48;
constexpr float kTileGap = 10;
constexpr float kTileGapTouch = 12;
constexpr float kTileMin = 56;
constexpr float kTileMinTouch = 72;
constexpr float kPreviewMax = 100;
constexpr float kPreviewMaxTouch = 120;
constexpr float kTileRadius = 8;
constexpr float kNoteInset = 12;
constexpr uint32_t kReferenceLines = 6;
constexpr uint32_t kNoteLines = 3;
// The backdrop of the style tiles when the project's art record can't be read.
constexpr uint32_t kNoBackdrop = 0x9CC7E8FF;
constexpr uint32_t kPlaceholderBarSeed = 7;

float band(bool touch) { return touch ? kSwapBandHeightTouch : kSwapBandHeight; }

// Shared by the bar's text target and its drawing, so both carry the same title.
std::string placeholderTitle(const std::string& file) {
  return filled("{file} is a placeholder.", {textArg("file", file.c_str())});
}

// The largest whole factor (at least 1) at which the picture fits in the box, else the plain fit.
float previewScale(float box, int32_t w, int32_t h) {
  // A side of zero or less returns 1 before any division. In a box of 104, a 32 × 16 picture would
  // fit 3.25 times and gets 3, which keeps its pixels even; a 200 × 100 picture gets 0.52.
  if (w <= 0 || h <= 0) return 1;
  const float scale = std::min(box / static_cast<float>(w), box / static_cast<float>(h));
  return scale >= 1 ? std::floor(scale) : scale;
}

void checkerBox(CommandBuffer& cb, const Theme& theme, float x0, float y0, float x1, float y1) {
  uint32_t first = 0;
  uint32_t second = 0;
  checkColors(theme, &first, &second);
  // The first colour covers the whole box, so the loops paint just the odd squares over it.
  cb.rect(x0, y0, x1, y1, 4, first);
  constexpr float kSquare = 8;
  for (float y = y0; y < y1; y += kSquare) {
    for (float x = x0; x < x1; x += kSquare) {
      // Column plus row decides the colour, which makes neighbours alternate. A box of 132 holds
      // 16.5 squares a side, so the last one is cut to 4 by the min with the box edge.
      const auto i = static_cast<int32_t>((x - x0) / kSquare) + static_cast<int32_t>((y - y0) / kSquare);
      if (i % 2 == 1) cb.rect(x, y, std::min(x + kSquare, x1), std::min(y + kSquare, y1), 0, second);
    }
  }
  cb.stroke(x0, y0, x1, y1, 4, theme.hairline);
}

}  // namespace

float SpriteView::layoutPlaceholderBar(float top) {
  // This buffer serves to measure text through a painter; nothing in it is shown. It is destroyed
  // once the widths are known.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float small = kit::sizes(density()).smallButtonHeight;
  const char* draw = localised("Draw");
  const char* replace = localised("Replace With\u2026");
  const float drawWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, draw, kit::Icon::Pencil, false));
  const float replaceWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, replace, kit::Icon::None, false));
  scratch.destroy();
  const float b = band(touch);
  const float y0 = top + (b - small) / 2;
  // Laid out from the right edge leftwards: Draw, then Replace, then the words in what is left.
  // With width 800, no touch, and buttons 70 and 120 wide, Draw spans 722 to 792, Replace 594 to
  // 714, and the words end at 586.
  const float drawRight = width - (touch ? kBandInsetTouch : kBandInset);
  const float replaceRight = drawRight - drawWidth - kGap;
  // The target carries both sentences, even where the drawing has room for the title alone.
  const std::string words = placeholderTitle(fileName) + " " + localised("Draw over it, or bring in a picture of yours.");
  addTarget(-1, kRoleText, "sprite.placeholder", words.c_str(), 0, top, replaceRight - replaceWidth - kGap, top + b, 0,
            kLayerBanner, 0, 0);
  addTarget(-1, kRoleButton, "sprite.placeholder.replace", replace, replaceRight - replaceWidth, y0, replaceRight,
            y0 + small, kActionPress, kLayerBanner, kTagReplaceWith, 0);
  addTarget(-1, kRoleButton, "sprite.placeholder.draw", draw, drawRight - drawWidth, y0, drawRight, y0 + small,
            kActionPress, kLayerBanner, kTagDraw, 0);
  // The bottom edge of the bar, from which the caller can go on laying out.
  return top + b;
}

void SpriteView::drawPlaceholderBar() {
  const Target* replace = findTag(kTagReplaceWith, 0);
  const Target* draw = findTag(kTagDraw, 0);
  // The drawing takes its geometry from the targets that layoutPlaceholderBar added. Without them
  // there is no bar to draw.
  if (replace == nullptr || draw == nullptr) return;
  // The key gathers what the bar's look depends on: interaction, layout, width, dark mode and file
  // name. When it matches the retained layer, fresh stays false and the earlier drawing is kept. A
  // new input to the drawing must be mixed in here too, or the bar would go stale.
  uint64_t key = interactionKey(kLayerBanner);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, dark);
  hashText(&key, fileName.c_str());
  mix(&key, kPlaceholderBarSeed);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerBanner, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  // Reverses the centring done in the layout: in a band of 32, a button 24 high starts 4 below the
  // top, so the band starts 4 above the button.
  const float y0 = replace->y0 - (band(touch) - (replace->y1 - replace->y0)) / 2;
  const float y1 = y0 + band(touch);
  float labelRight = replace->x0 - kGap;
  // The words end where their own target ends, which keeps them clear of the Replace button.
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].id == targetId("sprite.placeholder")) labelRight = targets.targets[i].x1;
  }
  cb.rect(0, y0, width, y1, 0, theme->raised);
  cb.rect(0, y1 - 1, width, y1, 0, theme->separator);
  const float ix = touch ? kBandIconXTouch : kBandIconX;
  drawIcon(cb, kit::Icon::Select, ix, (y0 + y1) / 2, kit::sizes(density()).iconSize, theme->textSecondary);
  const kit::Type bold = kit::labelBold(density());
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const std::string title = placeholderTitle(fileName);
  const float x = ix + (touch ? kSwapBandTextGapTouch : kSwapBandTextGap);
  p.wordsTo(x, p.baseline(bold, y0, y1), bold, title.c_str(), labelRight, theme->text);
  const float titleEnd = x + p.measure(bold, title.c_str()).width;
  // The second sentence starts 6 after the title and is drawn when more than 24 remains for it; a
  // shorter scrap would tell the reader nothing.
  if (labelRight - 24 > titleEnd + 6) {
    p.wordsTo(titleEnd + 6, p.baseline(note, y0, y1), note, localised("Draw over it, or bring in a picture of yours."),
              labelRight, theme->textSecondary);
  }
  kit::button(p, replace->x0, replace->y0, replace->x1, replace->y1, kit::ButtonKind::Secondary,
              localised("Replace With\u2026"), kit::Icon::None, stateOf(*replace), false);
  kit::button(p, draw->x0, draw->y0, draw->x1, draw->y1, kit::ButtonKind::Primary, localised("Draw"),
              kit::Icon::Pencil, stateOf(*draw), false);
}

void SpriteView::layoutReference(float x0, float x1, float* y) {
  // y is the running position in the side column. It moves on just when the caption and button are
  // both placed; with no reference, or too little room, it stays as it was.
  if (doc.referenceIndex() < 0) return;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics box = p.measure(note, "Ag");
  const char* caption = localised("The placeholder, to draw over. The game and the export never show it.");
  // The caption's height follows from its wrapped line count, at most kReferenceLines, with 4 of
  // spacing added to each line.
  const auto lines = static_cast<float>(kit::wrapLines(p, note, caption, x1 - x0, kReferenceLines).size());
  const char* remove = localised("Remove Reference");
  // A narrow column limits the button to the column's own width.
  const float w = std::min(x1 - x0, std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, remove, kit::Icon::None, false)));
  scratch.destroy();
  const float small = kit::sizes(density()).smallButtonHeight;
  const float captionHeight = lines * (box.ascent + box.descent + 4);
  // Both parts must fit above the bottom of the side area, with 4 to spare, or neither is added.
  // This avoids a caption without its button.
  if (*y + captionHeight + 4 + small > sideArea[3] - 4) return;
  addTarget(-1, kRoleText, "sprite.reference.caption", caption, x0, *y, x1, *y + captionHeight, 0, kLayerSide, 0, 0);
  const float top = *y + captionHeight + 4;
  addTarget(-1, kRoleButton, "sprite.reference.remove", remove, x0, top, x0 + w, top + small, kActionPress, kLayerSide,
            kTagRemoveReference, 0);
  *y = top + small + 4;
}

void SpriteView::layoutSwapNote() {
  SwapNote& n = swapNote;
  // The old arrangement is cleared first. drawSwapNote takes empty lines to mean that there is no
  // note, so the early return below also hides the previous one.
  n.lines.clear();
  std::fill(n.rect, n.rect + 4, 0.0f);
  n.stacked = false;
  if (n.text.empty() || session == nullptr) return;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  // Undo is offered while the project's change count still equals the mark kept with the note.
  // After a further change the counts differ and the button goes, as an undo could then meet that
  // later change. A mark of zero means no undo.
  const bool undo = projectChangeCount() == n.undoMark && n.undoMark != 0 && session->projectFiles().canUndo();
  const char* undoWord = localised("Undo");
  const float undoWidth = undo ? std::ceil(kit::buttonWidth(p, kit::ButtonKind::Plain, undoWord, kit::Icon::None, false)) + 6 : 0;
  const float small = kit::sizes(density()).smallButtonHeight;
  const float right = canvasArea[2] - kNoteInset;
  float bottom = canvasArea[3] - kNoteInset;
  const float textWidth = p.measure(label, n.text.c_str()).width;
  // The note's lines from `from` to the right edge: one line, two, or stacked over its Undo.
  auto wrapFrom = [&](float from) {
    // The 26 matches the drawing beside an Undo button: 14 before the text, 6 between text and
    // button, and 6 from the button to the edge.
    const float room = right - from - undoWidth - 26;
    n.stacked = false;
    n.lines.clear();
    if (textWidth <= room) {
      n.lines.push_back(n.text);
      return;
    }
    // Text that needs a third line does not fit either: two lines would cut it short.
    n.lines = room > 0 ? kit::wrapLines(p, label, n.text.c_str(), room, 3) : std::vector<std::string>{n.text};
    // Three cases count as too wide: no room left, a third line needed, or a wrapped line that is
    // still wider than the room, as a long unbroken word can be.
    const bool tooWide = room <= 0 || n.lines.size() > 2 || std::any_of(n.lines.begin(), n.lines.end(), [&](const std::string& l) {
      return p.measure(label, l.c_str()).width > room;
    });
    // Without an Undo there is nothing to stack over, so the text is held to two lines.
    if (n.lines.size() > 2) n.lines = kit::wrapLines(p, label, n.text.c_str(), room, 2);
    // Stacking puts Undo below the text, which frees the button's width: the text then gets the
    // full width less 14 on either side, and up to kNoteLines lines.
    if (tooWide && undo) {
      n.stacked = true;
      n.lines = kit::wrapLines(p, label, n.text.c_str(), right - from - 28, kNoteLines);
    }
  };
  // The note hugs the right edge and is as wide as its text and button need, but does not pass the
  // canvas's left inset.
  float left = std::max(canvasArea[0] + kNoteInset, right - undoWidth - textWidth - 26);
  wrapFrom(left);
  // An empty capsule area means there is nothing to avoid. Otherwise the note must move once its
  // left edge comes within 8 of the capsule.
  if (touch && capsuleArea[2] > capsuleArea[0] && capsuleArea[2] > left - 8) {
    // Beside the edit capsule when the note still runs beside its Undo there, else above the capsule.
    left = capsuleArea[2] + 8;
    // The left edge has changed, and with it the room, so the lines must be wrapped again.
    wrapFrom(left);
    if (n.stacked || n.lines.size() > 2 || right - left - undoWidth - 26 <= 0) {
      // Above the capsule the note may start at the canvas's left inset, so it is wrapped once
      // more for the wider room.
      bottom = capsuleArea[1] - 8;
      left = canvasArea[0] + kNoteInset;
      wrapFrom(left);
    }
  }
  const TVUTextMetrics box = p.measure(label, "Ag");
  scratch.destroy();
  const float h = std::ceil(box.ascent + box.descent) + 2;
  const float count = static_cast<float>(std::max<size_t>(1, n.lines.size()));
  const float tall = n.stacked ? 12 + count * h + small + 6 : small + 12 + (count - 1) * h;
  n.rect[0] = left;
  n.rect[1] = bottom - tall;
  n.rect[2] = right;
  n.rect[3] = bottom;
  addTarget(-1, kRoleText, "sprite.swap.note", n.text.c_str(), left, bottom - tall, right, bottom, 0, kLayerSwapNote,
            0, 0);
  if (undo) {
    // Stacked, the button sits 6 above the bottom edge; otherwise it is centred on the note's
    // height.
    const float cy = n.stacked ? bottom - 6 - small / 2 : bottom - tall / 2;
    addTarget(-1, kRoleButton, "sprite.swap.undo", undoWord, right - 6 - undoWidth, cy - small / 2, right - 6,
              cy + small / 2, kActionPress, kLayerSwapNote, kTagSwapUndo, 0);
  }
}

void SpriteView::drawSwapNote() {
  const SwapNote& n = swapNote;
  // Empty lines are how layoutSwapNote says that there is no note.
  if (n.lines.empty()) return;
  const Target* undo = findTag(kTagSwapUndo, 0);
  uint64_t key = interactionKey(kLayerSwapNote);
  mix(&key, laidOutKey);
  hashText(&key, n.text.c_str());
  mix(&key, dark);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerSwapNote, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  // One line gets the capsule shape. Taller notes get a card with a fixed corner radius of 12, its
  // shadow drawn first so that the fill lies over it.
  if (n.lines.size() == 1 && !n.stacked) {
    kit::capsule(p, n.rect[0], n.rect[1], n.rect[2], n.rect[3]);
  } else {
    kit::floatingShadow(p, n.rect[0], n.rect[1], n.rect[2], n.rect[3], 12);
    cb.rect(n.rect[0], n.rect[1], n.rect[2], n.rect[3], 12, theme->overlay);
    cb.stroke(n.rect[0], n.rect[1], n.rect[2], n.rect[3], 12, theme->hairline);
  }
  const TVUTextMetrics box = p.measure(label, "Ag");
  const float h = std::ceil(box.ascent + box.descent) + 2;
  // The text stops 6 before an Undo on the same row. When stacked, or without Undo, it may run to
  // 14 from the right edge.
  const float cut = undo && !n.stacked ? undo->x0 - 6 : n.rect[2] - 14;
  const float linesHeight = static_cast<float>(n.lines.size()) * h;
  // Stacked text starts at the 12 that the layout reserved at the top; otherwise the block of
  // lines is centred in the note.
  float top = n.stacked ? n.rect[1] + 12 : (n.rect[1] + n.rect[3] - linesHeight) / 2;
  for (const std::string& line : n.lines) {
    p.wordsTo(n.rect[0] + 14, top + (h - box.ascent - box.descent) / 2 + box.ascent, label, line.c_str(), cut,
              theme->text);
    top += h;
  }
  if (undo) {
    kit::button(p, undo->x0, undo->y0, undo->x1, undo->y1, kit::ButtonKind::Plain, localised("Undo"), kit::Icon::None,
                stateOf(*undo), false);
  }
}

void SpriteView::layoutReplace() {
  ReplaceSheet& r = replaceSheet;
  // Takes the actions from the targets added so far, so that controls behind the modal card can't
  // be pressed. It must run before the card adds its own targets, or those would lose their
  // actions too.
  for (uint32_t i = 0; i < targets.count; ++i) targets.targets[i].actions = 0;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(density());
  const float cardWidth = std::min(touch ? kReplaceWidthTouch : kReplaceWidth, width - kSwapCardMargin);
  const float x0 = std::floor((width - cardWidth) / 2);
  const float left = x0 + kSwapCardPadding;
  const float right = x0 + cardWidth - kSwapCardPadding;
  const kit::Type title = kit::type(kit::TypeRole::Title, density());
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const TVUTextMetrics titleBox = p.measure(title, "Ag");
  const TVUTextMetrics noteBox = p.measure(note, "Ag");
  const float noteLine = noteBox.ascent + noteBox.descent;
  const std::string heading = filled("Replace {file}", {textArg("file", fileName.c_str())});
  const char* modes[] = {localised("Scale to Fit"), localised("Keep Size")};
  const float labelWidth = p.measure(label, localised("The sizes differ")).width;
  float rects[8] = {};
  // A trial layout at the origin with no set width, used to learn how wide the two segments need
  // to be.
  const float needed = kit::segmentedLayout(p, 0, 0, modes, 2, rects, 0);
  // The modes share a row with their label when both fit with 12 between them. The extra 0.5 keeps
  // a rounding difference from forcing a second row.
  const bool ownRow = needed > right - left - labelWidth - 12 + 0.5f;
  // Both mode notes take a line. Keeping the size of a sheet adds two lines for the warning that
  // drawReplace wraps to at most two.
  const uint32_t notes = r.isSheet && r.keepSize ? 4 : 2;
  // Run twice, so that measuring and placing can't disagree. The first pass starts at 0, adds no
  // targets and yields the card's height. The second starts at the real top, adds the targets and
  // overwrites the baselines stored by the first.
  auto place = [&](float top, bool add) -> float {
    int32_t sheet = -1;
    if (add) {
      // The dialog comes first because its index is the parent of the card's controls. Its top and
      // bottom are read from r.card, which must be filled in before this pass.
      sheet = addTarget(-1, kRoleDialog, "sprite.replace", heading.c_str(), x0, r.card[1], x0 + cardWidth, r.card[3],
                        0, kLayerReplaceSheet, 0, 0);
      targets.targets[sheet].flags |= kTargetModal;
    }
    float y = top + kSwapCardPadding;
    r.titleBaseline = y + titleBox.ascent;
    y += titleBox.ascent + titleBox.descent + 4;
    r.nameBaseline = y + noteBox.ascent;
    y += noteLine + 4 + 12;
    r.previewTop = y;
    r.previewSide = touch ? kPreviewRowTouch : kPreviewRow;
    y += r.previewSide + 4;
    r.captionBaseline = y + noteBox.ascent;
    y += noteLine + 4 + 12;
    r.modeLabelY = y;
    if (ownRow) y += noteLine + 4 + 4;
    r.modeY = y;
    // On its own row the control spans from left to right; beside the label it keeps its natural
    // width and ends at the right edge.
    const float sx = ownRow ? left : right - needed;
    kit::segmentedLayout(p, sx, y, modes, 2, rects, ownRow ? right - left : 0);
    if (add) {
      const char* names[] = {"sprite.replace.fit", "sprite.replace.keep"};
      for (uint32_t k = 0; k < 2; ++k) {
        const float* g = rects + 4 * k;
        const int32_t t = addTarget(sheet, kRoleRadio, names[k], modes[k], g[0], g[1], g[2], g[3], kActionPress,
                                    kLayerReplaceSheet, k == 0 ? kTagReplaceFit : kTagReplaceKeep, 0);
        targets.targets[t].flags |= kTargetTogglePresses;
        // Segment 0 is Scale to Fit and segment 1 Keep Size, so exactly one of them matches
        // keepSize and is marked as chosen.
        if ((k == 1) == r.keepSize) targets.targets[t].flags |= kTargetChecked | kTargetSelected;
      }
    }
    y += s.segmentedHeight + 6;
    r.notesTop = y;
    y += static_cast<float>(notes) * (noteLine + 4) + 12;
    const float control = s.buttonHeight;
    const float applyWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, localised("Replace"), kit::Icon::None, false));
    const float cancelWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, false));
    if (add) {
      addTarget(sheet, kRoleButton, "sprite.replace.apply", localised("Replace"), right - applyWidth, y, right,
                y + control, kActionPress, kLayerReplaceSheet, kTagReplaceApply, 0);
      const float cr = right - applyWidth - kGap;
      addTarget(sheet, kRoleButton, "sprite.replace.cancel", localised("Cancel"), cr - cancelWidth, y, cr, y + control,
                kActionPress, kLayerReplaceSheet, kTagReplaceCancel, 0);
    }
    return y + control + kSwapCardPadding - top;
  };
  const float cardHeight = place(0, false);
  // Centred in the view but at least kSwapCardTopMin from the top: a card of 420 in a height of
  // 700 starts at 140.
  const float top = std::max(kSwapCardTopMin, std::floor((height - cardHeight) / 2));
  r.card[0] = x0;
  r.card[1] = top;
  r.card[2] = x0 + cardWidth;
  r.card[3] = top + cardHeight;
  // The second pass needs the card's rectangle set just above, and leaves the final positions in r
  // for drawReplace.
  place(top, true);
  scratch.destroy();
}

void SpriteView::drawReplace() {
  const ReplaceSheet& r = replaceSheet;
  uint64_t key = interactionKey(kLayerReplaceSheet);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, r.keepSize);
  // The fitted picture can change while its size stays the same. Its generation number in the key
  // makes the card draw again.
  mix(&key, r.fittedGeneration);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerReplaceSheet, key, 0, nullptr, &fresh);
  // The scripts below are searched after this return, so an unchanged card does not read them
  // again.
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const kit::Type bold = kit::labelBold(density());
  const float left = r.card[0] + kSwapCardPadding;
  const float right = r.card[2] - kSwapCardPadding;
  sheetCard(p, dark, width, height, r.card);
  const std::string heading = filled("Replace {file}", {textArg("file", fileName.c_str())});
  p.wordsTo(left, r.titleBaseline, kit::type(kit::TypeRole::Title, density()), heading.c_str(), right, theme->text);

  std::string stem;
  std::string ext;
  ProjectFiles::splitName(fileName, &stem, &ext);
  std::string nameLine = filled("The name stays: the game draws your picture where it drew {file}.",
                                {textArg("file", fileName.c_str())});
  if (session) {
    for (const std::string& script : session->fileNames()) {
      // Looks at top-level Python scripts and passes over names with a folder in them. The length
      // test comes before substr, as a name shorter than three characters would make its start
      // position wrap round.
      if (script.find('/') != std::string::npos || script.size() < 3 || script.substr(script.size() - 3) != ".py") continue;
      const std::vector<uint8_t>* bytes = session->file(script);
      const std::string text(bytes->begin(), bytes->end());
      // The closing quote belongs to the search, so for the stem player a call with player2 does
      // not match. The closing bracket does not, so further arguments may follow. The first script
      // that matches is named, and without a match the general sentence stays.
      if (text.find("Sprite(\"" + stem + "\"") != std::string::npos ||
          text.find("Sprite('" + stem + "'") != std::string::npos) {
        nameLine = filled("The name stays: Sprite(\"{name}\") in {script} draws your picture.",
                          {textArg("name", stem.c_str()), textArg("script", script.c_str())});
        break;
      }
    }
  }
  p.wordsTo(left, r.nameBaseline, note, nameLine.c_str(), right, theme->textSecondary);

  const float side = r.previewSide;
  // Centres the two boxes and the gap between them. In a card 560 wide with boxes of 112, they
  // take 272, so the first starts 144 from the card's left edge and the second 304.
  const float pairLeft = std::floor((left + right - 2 * side - kPreviewGap) / 2);
  const float boxes[2] = {pairLeft, pairLeft + side + kPreviewGap};
  const int32_t sizes[2][2] = {{r.currentWidth, r.currentHeight}, {r.fittedWidth, r.fittedHeight}};
  const uint32_t ids[2] = {kPictureReplaceCurrent, kPictureReplaceFitted};
  for (int k = 0; k < 2; ++k) {
    const float bx = boxes[k];
    checkerBox(cb, *theme, bx, r.previewTop, bx + side, r.previewTop + side);
    // The 8 leaves at least 4 of checkerboard on either side of a picture that fits. In a box of
    // 112, a 32 × 16 picture is drawn at 96 × 48, which starts 8 from the left and 32 from the
    // top.
    const float scale = previewScale(side - 8, sizes[k][0], sizes[k][1]);
    const float w = scale * static_cast<float>(sizes[k][0]);
    const float h = scale * static_cast<float>(sizes[k][1]);
    const float px = bx + (side - w) / 2;
    const float py = r.previewTop + (side - h) / 2;
    cb.pixels(px, py, px + w, py + h, ids[k]);
  }
  drawIcon(cb, kit::Icon::Expand, pairLeft + side + kPreviewGap / 2, r.previewTop + side / 2, 14, theme->textTertiary);
  const std::string nowSize = filled("{file} \u00B7 {width} \u00D7 {height}",
                                     {textArg("file", fileName.c_str()), numberArg("width", r.targetWidth),
                                      numberArg("height", r.targetHeight)});
  const std::string yoursSize = filled("{file} \u00B7 {width} \u00D7 {height}",
                                       {textArg("file", r.pictureName.c_str()), numberArg("width", r.pictureWidth),
                                        numberArg("height", r.pictureHeight)});
  const char* heads[2] = {localised("Now"), localised("Yours")};
  const std::string* tails[2] = {&nowSize, &yoursSize};
  for (int k = 0; k < 2; ++k) {
    const std::string tail = "\u00B7 " + *tails[k];
    const float headWidth = p.measure(bold, heads[k]).width;
    const float total = headWidth + 6 + p.measure(note, tail.c_str()).width;
    // The caption is centred under its box but may not start left of the card's content. At the
    // other side the size text is cut at the right edge.
    const float x = std::max(left, boxes[k] + side / 2 - total / 2);
    p.words(x, r.captionBaseline, bold, 0, heads[k], theme->text);
    p.wordsTo(x + headWidth + 6, r.captionBaseline, note, tail.c_str(), right, theme->textSecondary);
  }

  const TVUTextMetrics labelBox = p.measure(label, "Ag");
  p.words(left, r.modeLabelY + labelBox.ascent + 4, label, 0, localised("The sizes differ"), theme->textSecondary);
  const Target* fit = findTag(kTagReplaceFit, 0);
  const Target* keep = findTag(kTagReplaceKeep, 0);
  if (fit && keep) {
    const char* modes[] = {localised("Scale to Fit"), localised("Keep Size")};
    // The segmented control takes the index of the segment in each state, with -1 for none, so the
    // states of the two separate targets are turned into indices.
    int hovered = -1;
    int pressed = -1;
    int focused = -1;
    const Target* both[2] = {fit, keep};
    for (int k = 0; k < 2; ++k) {
      const kit::State st = stateOf(*both[k]);
      if (st.hovered) hovered = k;
      if (st.pressed) pressed = k;
      if (st.focused) focused = k;
    }
    // The width runs from the first target's left edge to the second's right edge, so the drawn
    // segments cover the areas that react to a press.
    kit::segmented(p, fit->x0, fit->y0, modes, 2, r.keepSize ? 1 : 0, hovered, pressed, false, focused,
                   keep->x1 - fit->x0);
  }
  const std::string fitNote = filled("Scale to Fit: made {width} \u00D7 {height}, nearest neighbour, no blending. The game looks as it does now.",
                                     {numberArg("width", r.targetWidth), numberArg("height", r.targetHeight)});
  const std::string keepNote = filled("Keep Size: {file} becomes {width} \u00D7 {height}, so it is drawn at that size in the game.",
                                      {textArg("file", fileName.c_str()), numberArg("width", r.pictureWidth),
                                       numberArg("height", r.pictureHeight)});
  const TVUTextMetrics noteBox = p.measure(note, "Ag");
  const float line = noteBox.ascent + noteBox.descent + 4;
  float y = r.notesTop + noteBox.ascent;
  // The note of the chosen mode comes first and in the main text colour; the other follows,
  // fainter, so that both results can be compared.
  p.wordsTo(left, y, note, (r.keepSize ? keepNote : fitNote).c_str(), right, theme->text);
  y += line;
  p.wordsTo(left, y, note, (r.keepSize ? fitNote : keepNote).c_str(), right, theme->textTertiary);
  // The same condition gave the card its two extra note lines in layoutReplace. The two must
  // change together, or the warning would run into the buttons.
  if (r.isSheet && r.keepSize) {
    y += line;
    drawIcon(cb, kit::Icon::Warning, left + 7, y - noteBox.ascent / 2, 12, theme->warning);
    const std::string warning = filled("The code cuts {file} in cells: at another size, its frames and looks move.",
                                       {textArg("file", fileName.c_str())});
    for (const std::string& l : kit::wrapLines(p, note, warning.c_str(), right - left - 22, 2)) {
      p.wordsTo(left + 22, y, note, l.c_str(), right, theme->text);
      y += line;
    }
  }
  const Target* apply = findTag(kTagReplaceApply, 0);
  const Target* cancel = findTag(kTagReplaceCancel, 0);
  if (apply && cancel) {
    // The rule lies in the space of 12 that the layout leaves between the notes and the buttons.
    cb.rect(left, apply->y0 - 7, right, apply->y0 - 6, 0, theme->separator);
    kit::button(p, cancel->x0, cancel->y0, cancel->x1, cancel->y1, kit::ButtonKind::Secondary, localised("Cancel"),
                kit::Icon::None, stateOf(*cancel), false);
    kit::button(p, apply->x0, apply->y0, apply->x1, apply->y1, kit::ButtonKind::Primary, localised("Replace"),
                kit::Icon::None, stateOf(*apply), false);
  }
}

void SpriteView::layoutStyle() {
  StyleSheet& st = styleSheet;
  // As in the replace card, this must come before the card's own targets are added, since it takes
  // the actions from those already there.
  for (uint32_t i = 0; i < targets.count; ++i) targets.targets[i].actions = 0;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(density());
  const float cardWidth = std::min(touch ? kStyleWidthTouch : kStyleWidth, width - kSwapCardMargin);
  const float x0 = std::floor((width - cardWidth) / 2);
  const float left = x0 + kSwapCardPadding;
  const float right = x0 + cardWidth - kSwapCardPadding;
  const float inner = right - left;
  const kit::Type title = kit::type(kit::TypeRole::Title, density());
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics titleBox = p.measure(title, "Ag");
  const TVUTextMetrics noteBox = p.measure(note, "Ag");
  const TVUTextMetrics boldBox = p.measure(kit::labelBold(density()), "Ag");
  const float noteLine = noteBox.ascent + noteBox.descent;
  const std::string heading = filled("{file} from Another Style", {textArg("file", fileName.c_str())});
  const float g = touch ? kTileGapTouch : kTileGap;
  auto columns = static_cast<uint32_t>(st.styles.size());
  // Drops columns until the tiles reach their least width. Five styles in an inner width of 228
  // with gaps of 10 would be 37.6 wide, four 49.5 and three 69.3, so with a minimum of 56 there
  // are three columns. In the full 600, five tiles of 112 stay in one row.
  while (columns >= 2 && (inner - static_cast<float>(columns - 1) * g) / static_cast<float>(columns) < (touch ? kTileMinTouch : kTileMin)) {
    --columns;
  }
  // With no styles the count is zero, and the divisions below need at least one column.
  columns = std::max(1u, columns);
  const float tileWidth = std::floor((inner - static_cast<float>(columns - 1) * g) / static_cast<float>(columns));
  // The preview follows the tile's width, less 6 on either side, up to a limit. A tile of 112
  // gives exactly the 100 of kPreviewMax.
  const float preview = std::min(tileWidth - 12, touch ? kPreviewMaxTouch : kPreviewMax);
  const float tileHeight = 6 + preview + 6 + boldBox.ascent + boldBox.descent + 4 + noteLine + 8;
  // Rounds up, so a part-filled last row counts: five styles in three columns make two rows.
  const auto rows = static_cast<uint32_t>((st.styles.size() + columns - 1) / columns);
  const std::string use = filled("Use {style}", {textArg("style", styleDisplayName(st.chosenStyle))});
  // Works like the one in layoutReplace: a first pass for the height, then a second at the final
  // top that adds targets. Between the two, st.card must be set for the dialog's rectangle.
  auto place = [&](float top, bool add) -> float {
    int32_t sheet = -1;
    if (add) {
      sheet = addTarget(-1, kRoleDialog, "sprite.style", heading.c_str(), x0, st.card[1], x0 + cardWidth, st.card[3], 0,
                        kLayerStyleSheet, 0, 0);
      targets.targets[sheet].flags |= kTargetModal;
    }
    float y = top + kSwapCardPadding;
    st.titleBaseline = y + titleBox.ascent;
    y += titleBox.ascent + titleBox.descent + 4;
    st.introBaseline = y + noteBox.ascent;
    y += noteLine + 4 + 4;
    // The line about lost changes takes up space just for an edited file. drawStyle tests the same
    // flag before it uses this baseline.
    if (st.edited) {
      st.secondBaseline = y + noteBox.ascent;
      y += noteLine + 4 + 4;
    }
    y += 8;
    st.tilesTop = y;
    st.tileHeight = tileHeight;
    for (uint32_t i = 0; i < st.styles.size(); ++i) {
      const float tx = left + static_cast<float>(i % columns) * (tileWidth + g);
      const float ty = y + static_cast<float>(i / columns) * (tileHeight + g);
      if (!add) continue;
      const std::string name = std::string("sprite.style.") + art::styleKey(st.styles[i]);
      // The style's index travels with the target as data, and drawStyle uses it to find the style
      // and its preview picture.
      const int32_t t = addTarget(sheet, kRoleRadio, name.c_str(), styleDisplayName(st.styles[i]), tx, ty,
                                  tx + tileWidth, ty + tileHeight, kActionPress, kLayerStyleSheet, kTagStyleChoice, i);
      targets.targets[t].flags |= kTargetTogglePresses;
      if (st.styles[i] == st.chosenStyle) targets.targets[t].flags |= kTargetChecked | kTargetSelected;
      // The generated style's tile also holds a small square button in its lower right corner, 6
      // from both edges. It is a child of the dialog and not of the tile.
      if (st.styles[i] == art::kGenerated) {
        const float b = s.smallButtonHeight;
        addTarget(sheet, kRoleButton, "sprite.style.another", localised("Another"), tx + tileWidth - 6 - b,
                  ty + tileHeight - 6 - b, tx + tileWidth - 6, ty + tileHeight - 6, kActionPress, kLayerStyleSheet,
                  kTagStyleAnother, i);
      }
    }
    // There is one gap fewer than there are rows. The test for zero keeps the unsigned subtraction
    // from wrapping round.
    y += static_cast<float>(rows) * tileHeight + static_cast<float>(rows > 0 ? rows - 1 : 0) * g + 12;
    st.paletteBaseline = y + noteBox.ascent;
    y += noteLine + 4 + 12;
    const float control = s.buttonHeight;
    const float applyWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, use.c_str(), kit::Icon::None, false));
    const float cancelWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, false));
    // The apply label contains the style's name, so its width varies. When both buttons do not fit
    // in one row, apply takes the full width and Cancel goes below it.
    const bool sideBySide = applyWidth + kGap + cancelWidth <= inner;
    float bottom = y + control;
    if (add) {
      const int32_t apply = addTarget(sheet, kRoleButton, "sprite.style.apply", use.c_str(),
                                      sideBySide ? right - applyWidth : left, y, right, y + control, kActionPress,
                                      kLayerStyleSheet, kTagStyleApply, 0);
      // Choosing the style the picture already has would change nothing, so apply is disabled. The
      // generated style is exempt, as another seed can give another picture.
      if (st.chosenStyle == st.currentStyle && st.chosenStyle != art::kGenerated) {
        targets.targets[apply].flags |= kTargetDisabled;
      }
    }
    const float cy = sideBySide ? y : y + control + kGap;
    const float cr = sideBySide ? right - applyWidth - kGap : right;
    if (add) {
      addTarget(sheet, kRoleButton, "sprite.style.cancel", localised("Cancel"), sideBySide ? cr - cancelWidth : left, cy,
                cr, cy + control, kActionPress, kLayerStyleSheet, kTagStyleCancel, 0);
    }
    // Takes the lower of the two buttons, so the card's height is right for one row and for two.
    bottom = std::max(bottom, cy + control);
    return bottom + kSwapCardPadding - top;
  };
  const float cardHeight = place(0, false);
  const float top = std::max(kSwapCardTopMin, std::floor((height - cardHeight) / 2));
  st.card[0] = x0;
  st.card[1] = top;
  st.card[2] = x0 + cardWidth;
  st.card[3] = top + cardHeight;
  place(top, true);
  scratch.destroy();
}

void SpriteView::drawStyle() {
  const StyleSheet& st = styleSheet;
  uint64_t key = interactionKey(kLayerStyleSheet);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  // Choice, seed and preview generation are in the key because tiles, captions and preview
  // pictures depend on them. Anything else the drawing comes to use from the style sheet must be
  // added as well.
  mix(&key, st.chosenStyle);
  mix(&key, st.seed);
  mix(&key, st.previewGeneration);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerStyleSheet, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const kit::Type bold = kit::labelBold(density());
  const float left = st.card[0] + kSwapCardPadding;
  const float right = st.card[2] - kSwapCardPadding;
  sheetCard(p, dark, width, height, st.card);
  const std::string heading = filled("{file} from Another Style", {textArg("file", fileName.c_str())});
  p.wordsTo(left, st.titleBaseline, kit::type(kit::TypeRole::Title, density()), heading.c_str(), right, theme->text);
  const std::string intro = filled("Only {file} is made again. The rest of the project stays as it is.",
                                   {textArg("file", fileName.c_str())});
  p.wordsTo(left, st.introBaseline, note, intro.c_str(), right, theme->textSecondary);
  if (st.edited) {
    const TVUTextMetrics box = p.measure(note, "Ag");
    drawIcon(cb, kit::Icon::Warning, left + 6, st.secondBaseline - box.ascent / 2, 12, theme->warning);
    const std::string edited = filled("{file} has your changes. They will be replaced; Undo brings them back.",
                                      {textArg("file", fileName.c_str())});
    p.wordsTo(left + 18, st.secondBaseline, note, edited.c_str(), right, theme->textSecondary);
  }
  art::Record record;
  // Read once for the whole card. Without a session or a readable record, the tiles use
  // kNoBackdrop and the last line names the default palette.
  const bool hasRecord = session != nullptr && art::readRecord(*session, &record);
  const TVUTextMetrics boldBox = p.measure(bold, "Ag");
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The tiles are found among the view's targets by layer and tag, so they are drawn where the
    // layout put them.
    if (t.layer != kLayerStyleSheet || t.data[0] != kTagStyleChoice) continue;
    const uint32_t index = t.data[1];
    // The index comes from target data, so it is checked against the present list before use.
    if (index >= st.styles.size()) continue;
    const uint32_t style = st.styles[index];
    const kit::State state = stateOf(t);
    const bool chosen = style == st.chosenStyle;
    cb.rect(t.x0, t.y0, t.x1, t.y1, kTileRadius,
            chosen ? theme->accentTint : (state.pressed || state.hovered) ? theme->fillHover : theme->fill);
    cb.stroke(t.x0, t.y0, t.x1, t.y1, kTileRadius, chosen ? theme->accent : theme->hairline);
    const float boxLeft = t.x0 + 6;
    const float boxTop = t.y0 + 6;
    const float boxRight = t.x1 - 6;
    const float preview = std::min(t.x1 - t.x0 - 12, touch ? kPreviewMaxTouch : kPreviewMax);
    uint32_t backdrop = kNoBackdrop;
    if (hasRecord) {
      // One-bit and placeholder art take their backdrop from the default palette, not from the one
      // in the project's record.
      const bool house = style == art::kOneBit || style == art::kPlaceholders;
      const art::RoleTable& table = art::roleTable(house ? art::kDefaultPalette : record.palette.c_str());
      // The mask keeps the index within 0 to 15. The shift makes room for a low byte of FF, so
      // 0x102030 becomes 0x102030FF, the same layout as kNoBackdrop.
      backdrop = table.colours[art::coverBackdrop(record.roles, style) & 15] << 8 | 0xFF;
    }
    cb.rect(boxLeft, boxTop, boxRight, boxTop + preview, 4, backdrop);
    // A whole factor of at least 1, so unlike previewScale this does not shrink a picture. In a
    // box of 100, a 32 × 32 picture gets 92 / 32 rounded down, which is 2, and is drawn at 64. The
    // inner max avoids a division by zero for a picture without a size.
    const float scale = std::max(1.0f, std::floor(std::min((boxRight - boxLeft - 8) / std::max(1, st.roleWidth),
                                                            (preview - 8) / std::max(1, st.roleHeight))));
    const float w = scale * static_cast<float>(st.roleWidth);
    const float h = scale * static_cast<float>(st.roleHeight);
    const float px = (boxLeft + boxRight - w) / 2;
    const float py = boxTop + (preview - h) / 2;
    cb.pixels(px, py, px + w, py + h, kPictureStyleBase + index);
    const float nameBaseline = boxTop + preview + 6 + boldBox.ascent;
    const char* name = styleDisplayName(style);
    p.words(t.x0 + 6, nameBaseline, bold, 0, name, chosen ? theme->accentInk : theme->text);
    if (style == st.currentStyle) {
      const float nx = t.x0 + 6 + p.measure(bold, name).width + 6;
      const float nw = p.measure(bold, localised("Now")).width + 12;
      // The badge for the current style is left out where the name leaves too little room for it;
      // the caption below still says so.
      if (nx + nw < t.x1 - 6) {
        cb.rect(nx, nameBaseline - boldBox.ascent - 2, nx + nw, nameBaseline + boldBox.descent + 2, 6, theme->fill);
        p.words(nx + 6, nameBaseline, bold, 0, localised("Now"), theme->text);
      }
    }
    std::string caption;
    // Being the current style comes first, so a generated picture in use shows this sentence and
    // not its seed.
    if (style == st.currentStyle) {
      caption = localised("The style it has");
    } else {
      switch (style) {
        case 0: caption = localised("The house art"); break;
        case 1: caption = filled("Seed {seed}", {numberArg("seed", st.seed)}); break;
        case 2: caption = localised("Ink and paper"); break;
        case 3: caption = localised("Shapes"); break;
        default: caption = localised("Labelled blocks"); break;
      }
    }
    const TVUTextMetrics noteBox = p.measure(note, "Ag");
    // On the generated tile the caption stops 28 earlier, to leave the corner to the Another
    // button.
    const float captionRight = style == art::kGenerated ? t.x1 - 6 - 28 : t.x1 - 6;
    p.wordsTo(t.x0 + 6, nameBaseline + boldBox.descent + 4 + noteBox.ascent, note, caption.c_str(), captionRight,
              chosen ? theme->accentInk : theme->textSecondary);
    if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kTileRadius);
  }
  // A second pass over the targets, after the tiles. Another lies inside a tile, whose fill would
  // cover it if the tile were drawn later.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerStyleSheet) continue;
    if (t.data[0] == kTagStyleAnother) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Restart, stateOf(t), false);
    } else if (t.data[0] == kTagStyleCancel) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None,
                  stateOf(t), false);
    } else if (t.data[0] == kTagStyleApply) {
      cb.rect(left, t.y0 - 7, right, t.y0 - 6, 0, theme->separator);
      kit::State state = stateOf(t);
      // Must be the same words that layoutStyle measured, as the button's width was set from them.
      const std::string use = filled("Use {style}", {textArg("style", styleDisplayName(st.chosenStyle))});
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, use.c_str(), kit::Icon::None, state, false);
    }
  }
  const Palette& palette = paletteNamed(hasRecord ? record.palette.c_str() : art::kDefaultPalette);
  const std::string paletteLine = filled("Drawn in {palette}, the palette the project's art was made in.",
                                         {textArg("palette", palette.name)});
  p.wordsTo(left, st.paletteBaseline, note, paletteLine.c_str(), right, theme->textSecondary);
}

}  // namespace tvu::pixel
