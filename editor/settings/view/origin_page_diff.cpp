// Page 3's diff of one script against its side copy under ".origin/": the mode
// control, the lines side by side or inline on their panels with bands for
// removed and added lines, and the footnote.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/view/origin_page.h"
#include "editor/settings/view/origin_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Turns one changed script into positioned items: the mode control and name on top, then the
// compared lines on tinted panels, then a footnote. The old text comes from the session's side
// copy and the new text from the session's current file; their diff is folded and laid out either
// in two columns or in one. Rows are one line high in both modes, so a panel's height is known
// from the row count before its rows are placed. Nothing is drawn here; the control's two buttons
// are added as targets and the rest is put as items.
constexpr const char* kMinus = "\u2212";
constexpr const char* kFoldMark = "\u22EF ";
constexpr uint32_t kDiffNoteLines = 16;

// Each tab becomes four spaces wherever it stands, not a jump to the next tab stop: "a\tb" gives
// a, four spaces, b.
std::string shownText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\t')
      out += "    ";
    else
      out += c;
  }
  return out;
}

// A file that isn't there reads as empty text, so the diff needs no case of its own for it.
std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

// Returns the y of the bottom edge, not a height; layoutOrigin compares it with the bottom of its
// list.
float ProjectSettingsView::layoutOriginDiff(const kit::Painter& p, const origin::Change& shown, float left, float top,
                                            float right) {
  const kit::Type bold = kit::labelBold(density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  const float area = right - left;
  // Until a mode is chosen the width decides: 620 gives side by side, 619 gives inline. After a
  // choice the width no longer matters.
  const bool sideMode = modeChosen ? !inlineChosen : area >= kSideBySideWidth;
  float y = top;

  // The mode control at the right end of the script's line.
  const char* labels[2] = {sideBySideWords(), inlineWords()};
  // Four floats for each segment: left, top, right, bottom. They are laid out from x 0, because
  // the control's width has to be known before it can be set against the right edge; controlLeft
  // is added afterwards.
  float rects[8] = {};
  const float controlWidth = kit::segmentedLayout(p, 0, y, labels, 2, rects, area);
  const float controlLeft = right - controlWidth;
  const char* ids[2] = {"settings.origin.side", "settings.origin.inline"};
  float controlBottom = y;
  for (uint32_t i = 0; i < 2; ++i) {
    // Segment 0 is side by side and segment 1 inline. In side mode i = 0 gives false != true, so
    // it is chosen, and i = 1 gives true != true, so it isn't.
    const bool chosen = (i == 1) != sideMode;
    add(kRoleButton, kTypeOriginMode, i, ids[i], labels[i], controlLeft + rects[i * 4], rects[i * 4 + 1],
        controlLeft + rects[i * 4 + 2], rects[i * 4 + 3], chosen ? uint32_t{kTargetSelected} : 0u, kLayerContent);
    controlBottom = std::max(controlBottom, rects[i * 4 + 3]);
  }
  // A long name is cut off kCaptionGap before the control instead of running into it.
  const float nameRight = std::min(controlLeft - kCaptionGap, left + std::ceil(p.measure(bold, shown.name.c_str()).width));
  putItem(kItemBold, left, y, nameRight, controlBottom, shown.name);
  const float captionLeft = nameRight + kCaptionGap;
  if (captionLeft < controlLeft - kCaptionRoom)
    putItem(kItemSmall, captionLeft, y, controlLeft - kCaptionGap, controlBottom,
            sideMode ? sideBySideCaption() : inlineCaption());
  y = controlBottom + kRowGap;

  // The texts: the side copy is the original.
  const std::vector<uint8_t>* side = session != nullptr ? session->file(origin::baseName(shown.name)) : nullptr;
  // A new script has no original, so a missing copy is expected there. For other states, going on
  // without the copy would show the whole script as added, so a note takes the place of the diff.
  if (side == nullptr && shown.state != origin::kNew)
    return wrapped(p, kItemLine, kit::type(TypeRole::Body, density()), originalNotKeptWords(),
                   "settings.origin.notKept", left, y, right, kDiffNoteLines);
  const std::string oldText = shown.state == origin::kNew ? std::string() : textOf(side);
  // A removed script compares against empty text, so its lines come out as removed, just as a new
  // script's come out as added.
  const std::string newText =
      shown.state == origin::kRemoved || session == nullptr ? std::string() : textOf(session->file(shown.name));
  const std::vector<origin::Line> lines = origin::folded(origin::diff(oldText, newText), kDiffContext);

  const float line = lineHeight(p, mono);
  const float numberWidth = std::ceil(p.measure(mono, "0000").width) + kNumberPad;
  const float signWidth = std::ceil(p.measure(mono, "+").width) + kSignPad;
  // Keeps the theme colour's top three bytes and replaces the low one: 0x80808099 becomes
  // 0x808080FF. That can't be mistaken for the small values kInkText, kInkSuccess and kInkDanger.
  const uint32_t numberInk = (theme->textTertiary & 0xFFFFFF00u) | kInkOwn;
  const auto number = [&](int32_t n, float x, float rowTop) {
    // Line number 0 means the line doesn't exist on that side, so its place stays blank.
    if (n != 0)
      putItem(kItemCodeColour, x, rowTop, x + numberWidth, rowTop + line, std::to_string(n), 0, numberInk);
  };
  // A folded row has no line number of its own; the callers pass the number of hidden lines, which
  // it carries in its left or old line field.
  const auto folding = [&](int32_t count, float x, float x1, float rowTop) {
    putItem(kItemCodeColour, x, rowTop, x1, rowTop + line, kFoldMark + unchangedLinesWords(count), 0, numberInk);
  };
  // One side of a row: its band, number, sign and text.
  const auto half = [&](uint8_t kind, int32_t n, const std::string& text, float x0, float x1, float rowTop) {
    if (kind != origin::kSame)
      putItem(kItemTint, x0, rowTop, x1, rowTop + line, "", 0, kind == origin::kAddedLine ? kTintAdded : kTintRemoved);
    float x = x0 + kPanelPad;
    number(n, x, rowTop);
    x += numberWidth;
    if (kind == origin::kRemovedLine) putItem(kItemCodeColour, x, rowTop, x + signWidth, rowTop + line, kMinus, 0, kInkDanger);
    if (kind == origin::kAddedLine) putItem(kItemCodeColour, x, rowTop, x + signWidth, rowTop + line, "+", 0, kInkSuccess);
    // The sign's width is skipped even when there is no sign, so unchanged and changed lines start
    // their text at the same x.
    x += signWidth;
    putItem(kItemCodeColour, x, rowTop, x1 - kPanelPad, rowTop + line, shownText(text), 0, kInkText);
  };

  if (sideMode) {
    const std::vector<origin::SideRow> rows = origin::sideBySide(lines);
    // Rounded down so that both columns are equally wide: an area of 621 gives (621 - 12) / 2 =
    // 304.5, so 304, and one unit stays free at the right.
    const float column = std::floor((area - kColumnGap) / 2);
    const float leftEnd = left + column;
    const float rightStart = leftEnd + kColumnGap;
    const float rightEnd = rightStart + column;
    const float panelBottom = y + 2 * kPanelPad + line * static_cast<float>(rows.size());
    putItem(kItemTint, left, y, leftEnd, panelBottom, "", 0, kTintPanel);
    putItem(kItemTint, rightStart, y, rightEnd, panelBottom, "", 0, kTintPanel);
    float rowTop = y + kPanelPad;
    for (const origin::SideRow& r : rows) {
      if (r.kind == origin::kSideFold) {
        folding(r.leftLine, left + kPanelPad, leftEnd - kPanelPad, rowTop);
        // The same count goes on both panels, since a fold hides the same unchanged lines on
        // either side.
        folding(r.leftLine, rightStart + kPanelPad, rightEnd - kPanelPad, rowTop);
      } else if (r.kind == origin::kSideSame) {
        half(origin::kSame, r.leftLine, r.leftText, left, leftEnd, rowTop);
        half(origin::kSame, r.rightLine, r.rightText, rightStart, rightEnd, rowTop);
      } else {
        // A changed row may have a line on one side alone. The other half is left empty but the
        // row still takes its height, which keeps the two panels in step.
        if (r.leftLine != 0) half(origin::kRemovedLine, r.leftLine, r.leftText, left, leftEnd, rowTop);
        if (r.rightLine != 0) half(origin::kAddedLine, r.rightLine, r.rightText, rightStart, rightEnd, rowTop);
      }
      rowTop += line;
    }
    y = panelBottom;
  } else {
    const float panelBottom = y + 2 * kPanelPad + line * static_cast<float>(lines.size());
    putItem(kItemTint, left, y, right, panelBottom, "", 0, kTintPanel);
    float rowTop = y + kPanelPad;
    for (const origin::Line& l : lines) {
      // Inline rows have two number columns, old then new, before the sign. A fold starts at the
      // text column too, so it lines up with the code around it.
      const float textLeft = left + kPanelPad + 2 * numberWidth + signWidth;
      if (l.kind == origin::kFold) {
        folding(l.oldLine, textLeft, right - kPanelPad, rowTop);
      } else {
        if (l.kind != origin::kSame)
          putItem(kItemTint, left, rowTop, right, rowTop + line, "", 0,
                  l.kind == origin::kAddedLine ? kTintAdded : kTintRemoved);
        // An unchanged line shows both numbers; for the others, number() leaves out the one that
        // is 0.
        number(l.oldLine, left + kPanelPad, rowTop);
        number(l.newLine, left + kPanelPad + numberWidth, rowTop);
        const float signLeft = left + kPanelPad + 2 * numberWidth;
        if (l.kind == origin::kRemovedLine)
          putItem(kItemCodeColour, signLeft, rowTop, textLeft, rowTop + line, kMinus, 0, kInkDanger);
        if (l.kind == origin::kAddedLine)
          putItem(kItemCodeColour, signLeft, rowTop, textLeft, rowTop + line, "+", 0, kInkSuccess);
        putItem(kItemCodeColour, textLeft, rowTop, right - kPanelPad, rowTop + line, shownText(l.text), 0, kInkText);
      }
      rowTop += line;
    }
    y = panelBottom;
  }
  y += kFootnoteGap;
  const std::string note = originFootnote();
  return wrapped(p, kItemSmall, caption, note.c_str(), "settings.origin.footnote", left, y, right, kDiffNoteLines);
}

}  // namespace tvu::settings
