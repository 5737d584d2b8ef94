// The guide pane's layout: the location line, the title, the step rows with the
// current step's text and buttons, the done box after the last step, the
// footer, and the scrolling that keeps the current step in view.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/base/l10n.h"
#include "editor/home/guide/guide_view.h"
#include "editor/home/library/help_library.h"
#include "editor/kit/kit_buttons.h"

namespace tvu {
namespace {

// The bytes \xC2\xB7 are the UTF-8 form of the middle dot. The words in braces are slot names that
// must match the argument names layout() passes.
L10nLiteral whereWords = l10nLiteral("GUIDE \xC2\xB7 STEP {step} OF {count}");
L10nLiteral stepsLabel = l10nLiteral("Steps");
L10nLiteral previousLabel = l10nLiteral("Previous");
L10nLiteral nextLabel = l10nLiteral("Next");
L10nLiteral closeLabel = l10nLiteral("Close");
L10nLiteral footerWords = l10nLiteral("A step is done when you do it.");
L10nLiteral guideDone = l10nLiteral("Guide done");
L10nLiteral reachedEnd = l10nLiteral("You reached the end.");
L10nLiteral stillOpen = l10nLiteral("{step} is still open.");
L10nLiteral stepWord = l10nLiteral("Step {n}");
// The singular form is also the key doneWords() hashes to look up both plural forms, so rewording
// it changes which translation is found.
constexpr const char* kDidOne = "You did {count} step.";
constexpr const char* kDidAll = "You did all {count} steps.";

constexpr uint32_t kWhereBytes = 128;  // 127 bytes and the NUL
constexpr uint32_t kDoneBytes = 512;
// Pages flowed here carry this slug, so a "#step-3" link in their text becomes "guide#step-3", the
// prefix that guideStepLink() and activate() test for. Change them together.
constexpr const char* kGuideSlug = "guide";
constexpr uint32_t kRegularFont = 0;
constexpr uint32_t kSemiboldFont = 1;
constexpr uint32_t kTitleFont = 4;
constexpr uint32_t kFooterFont = 3;
// The rows and the highlight reach this far past the text margins on both sides.
constexpr float kRowOutset = 6;
constexpr float kButtonGap = 8;
constexpr float kRevealMargin = 8;

// The pane's metrics, desktop or touch.
struct Metrics {
  float margin, whereTop, whereSize, titleSize, titleGap, rowHeight, textX, titleInset, buttonsGap, listGap;
  float boxInset, boxTop, badge, headingGap;
};

// The values fill Metrics by position, so a field added or moved there must be added or moved in
// both lists. Desktop rows are 4 taller than the kit's row height; touch rows take it as it is.
Metrics metricsFor(bool touch, const kit::Sizes& sizes) {
  if (touch) return {20, 16, 12, 20, 12, sizes.rowHeight, 52, 8, 14, 8, 12, 10, 8, 4};
  return {16, 14, 10, 17, 10, 4 + sizes.rowHeight, 44, 6, 12, 6, 10, 8, 7, 3};
}

}  // namespace

// Layout only measures with this painter, hence the null first argument.
kit::Painter GuideView::guideMeasurer() const {
  return kit::Painter{nullptr, theme, platform, touch ? kit::Density::Touch : kit::Density::Regular};
}

// One pass from top to bottom, with y as the running position that each flow call moves down. The
// lookup of the project's guide comes first because it can replace the steps, the done marks and
// the current step that the rest of the pass reads.
void GuideView::layout() {
  lookForProjectGuide();
  layoutGeneration = help::library().generation();
  ops.clear();
  textPool.clear();
  links.clear();
  anchors.clear();
  measureCache.clear();
  barHeight = 0;
  // Zero stands for no badge; layoutDoneLine() sets a radius only when no step is left open.
  badgeRadius = 0;

  const kit::Painter p = guideMeasurer();
  const kit::Sizes& sizes = kit::sizes(p.density);
  const Metrics mt = metricsFor(touch != 0, sizes);
  const float m = mt.margin;
  const float right = width - m;
  const float tx = mt.textX;
  const kit::Type body = kit::type(kit::TypeRole::Body, p.density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
  // Returns an index, not a reference, because later additions can move the array and the caller
  // may still patch the target. The action lands in data[0], which activate() switches on.
  const auto add = [&](int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0,
                       float x1, float y1, uint32_t actions, uint32_t action) {
    const int32_t at = targets.add(parent, role, name, label, x0, y0, x1, y1, actions);
    Target& t = targets.targets[at];
    t.layer = kContentLayer;
    t.data[0] = action;
    return at;
  };

  float y = mt.whereTop;
  char where[kWhereBytes];
  // Steps count from 0 inside and from 1 on screen: current 0 of 4 steps reads STEP 1 OF 4.
  const std::string stepText = std::to_string(current + 1);
  const std::string countText = std::to_string(steps.size());
  const L10nArg whereArgs[] = {{"step", 0, stepText.c_str(), 0}, {"count", 0, countText.c_str(), 0}};
  l10nFormat(where, kWhereBytes, whereWords.text(), whereArgs, 2);
  add(-1, kRoleText, "guide.where", where, m, y, right, y + 16, 0, 0);
  flowWords(where, kSemiboldFont, mt.whereSize, help::Ink::Tertiary, m, right, &y);

  const float titleTop = y;
  flowWords(title, kTitleFont, mt.titleSize, help::Ink::Text, m, right, &y);
  // Added after the title is flowed, since only then is the bottom of a wrapped title known.
  add(-1, kRoleHeading, "guide.title", title.c_str(), m, titleTop, right, y, 0, 0);
  y += mt.titleGap;

  // The list must exist before its rows, which name it as their parent, so it starts with no
  // height and gets its bottom after the loop.
  const int32_t list = add(-1, kRoleList, "guide.steps", stepsLabel.text(), m - kRowOutset, y, right + kRowOutset, y,
                           0, 0);
  float ascent = 0;
  float descent = 0;
  {
    const TVUTextMetrics metrics = p.measure(kit::Type{kSemiboldFont, body.size}, "Ag", 2);
    ascent = metrics.ascent;
    descent = metrics.descent;
    // Without a measuring function the line metrics take fixed values, so titles still get a
    // baseline.
    if (platform.measure == nullptr) {
      ascent = 8;
      descent = 2;
    }
  }
  for (uint32_t w = 0; w < steps.size(); ++w) {
    const Step& step = steps[w];
    const bool isCurrent = w == current;
    // A mark missing from doneSteps counts as open, the same rule firstStepLeft() follows.
    const bool done = w < doneSteps.size() && doneSteps[w];
    const float rowTop = y;
    const uint32_t font = isCurrent ? kSemiboldFont : body.font;
    const help::Ink ink = isCurrent || done ? help::Ink::Text : help::Ink::Secondary;
    // Remembers where the current row's fill goes in ops. Its bottom is set once the text and
    // buttons are placed; an index survives the growth of ops, a pointer would not.
    size_t highlight = ops.size();
    if (isCurrent) {
      Op fill;
      fill.shape = Shape::Fill;
      fill.ink = help::Ink::Fill;
      fill.size = 12;
      fill.x0 = m - kRowOutset;
      fill.y0 = rowTop;
      fill.x1 = right + kRowOutset;
      fill.y1 = rowTop;
      ops.push_back(fill);
    }
    float row = mt.rowHeight;
    const float titleWidth = measure(font, body.size, step.title.data(), static_cast<uint32_t>(step.title.size()));
    if (titleWidth <= right - tx) {
      Op text;
      text.shape = Shape::Text;
      text.ink = ink;
      text.font = font;
      text.size = body.size;
      text.x0 = tx;
      // Centres ascent and descent together in the row. With rowTop 100, row 28, ascent 8 and
      // descent 2 the baseline is 117, so the text spans 109 to 119 with 9 free on either side.
      text.y0 = std::round(rowTop + (row + ascent - descent) / 2);
      text.x1 = tx + titleWidth;
      text.textOffset = addText(step.title);
      text.textLength = static_cast<uint32_t>(step.title.size());
      ops.push_back(text);
    } else {
      float wrapped = rowTop + mt.titleInset;
      flowWords(step.title, font, body.size, ink, tx, right, &wrapped);
      // A wrapped title grows the row but never shrinks it below the normal height. With an inset
      // of 6 and 40 of flowed text the row is 52 high.
      row = std::max(mt.rowHeight, wrapped - rowTop + mt.titleInset);
    }
    const std::string rowName = "guide.step." + std::to_string(w);
    const int32_t rowAt = add(list, kRoleListItem, rowName.c_str(), step.title.c_str(), m - kRowOutset, rowTop,
                              right + kRowOutset, rowTop + row, kActionPress, StepRow);
    targets.targets[rowAt].data[1] = w;
    targets.targets[rowAt].flags = kTargetTogglePresses | (done ? kTargetChecked : 0u) |
                                   (isCurrent ? kTargetSelected : 0u);
    y = rowTop + row;
    if (!isCurrent) continue;

    y += 2;
    help::Page page;
    page.slug = kGuideSlug;
    page.doc = step.doc;
    flowPage(page, tx, right, &y);
    // The box needs the last step to be both current and done. Earlier steps may still be open;
    // layoutDoneLine() words the box accordingly.
    if (w + 1 == steps.size() && done) y = layoutDoneLine(tx, right, y);

    const bool last = w + 1 == steps.size();
    const char* primaryLabel = last ? closeLabel.text() : nextLabel.text();
    const float previousWidth =
        kit::buttonWidth(p, kit::ButtonKind::Secondary, previousLabel.text(), kit::Icon::None, false);
    const float primaryWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, primaryLabel, kit::Icon::None, false);
    const float h = sizes.buttonHeight;
    // A button that would pass the right edge moves left, but not beyond the margin, and is then
    // cut to fit. With margin 16, right 284 and x 44, a width of 250 gives 34 to 284, and a width
    // of 280 gives 16 to 284.
    const auto place = [&](float x, float w0) {
      float x0 = x;
      if (x0 + w0 > right) x0 = std::max(m, right - w0);
      return std::pair<float, float>{x0, std::min(x0 + w0, right)};
    };
    const auto [px0, px1] = place(tx, previousWidth);
    const int32_t previousAt =
        add(-1, kRoleButton, "guide.previous", previousLabel.text(), px0, y, px1, y + h, kActionPress, Previous);
    // Previous stays in place on the first step, so the button beside it does not shift between
    // steps.
    if (current == 0) targets.targets[previousAt].flags |= kTargetDisabled;
    float primaryTop = y;
    float qx0 = px1 + kButtonGap;
    float qx1 = qx0 + primaryWidth;
    // Both buttons share a line only if they fit from the text edge. Widths 80 and 90 from 44 end
    // at 222 with the gap, so a right edge of 214 sends the second button to its own line.
    if (tx + previousWidth + kButtonGap + primaryWidth > right) {
      primaryTop = y + h + kButtonGap;
      const auto [x0, x1] = place(tx, primaryWidth);
      qx0 = x0;
      qx1 = x1;
    }
    add(-1, kRoleButton, last ? "guide.close" : "guide.next", primaryLabel, qx0, primaryTop, qx1, primaryTop + h,
        kActionPress, last ? Close : Next);
    buttonsTop = y;
    buttonsBottom = y + h;
    y = primaryTop + h + mt.buttonsGap;
    // The block runs from the row's top to below its buttons. reveal() scrolls by it, so it must
    // be set before that call.
    blockTop = rowTop;
    blockBottom = y;
    if (highlight < ops.size()) ops[highlight].y1 = y;
    y += 6;
  }
  targets.targets[list].y1 = y;
  y += mt.listGap;
  flowWords(footerWords.text(), kFooterFont, caption.size, help::Ink::Tertiary, m, right, &y);
  contentHeight = m + y;
  reveal();
}

// Returns the y where the buttons may start. The fill and outline are pushed first without a
// bottom, the heading and words are flowed inside them, and both bottoms are patched at the end.
float GuideView::layoutDoneLine(float x0, float x1, float y) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const Metrics mt = metricsFor(touch != 0, kit::sizes(density));
  const kit::Type body = kit::type(kit::TypeRole::Body, density);
  const bool allDone = firstStepLeft() < 0;
  const float p = mt.boxInset;
  const float r = mt.badge;
  const size_t box = ops.size();
  Op fill;
  fill.shape = Shape::Fill;
  fill.ink = help::Ink::Tint;
  fill.size = 8;
  fill.x0 = x0;
  fill.y0 = y + 2;
  fill.x1 = x1;
  ops.push_back(fill);
  Op outline = fill;
  outline.shape = Shape::Outline;
  outline.ink = help::Ink::Separator;
  ops.push_back(outline);

  const float t = y + 2 + mt.boxTop;
  const float tl = x0 + p;
  float bottom = t;
  const char* heading = allDone ? guideDone.text() : reachedEnd.text();
  // With every step done the heading leaves room for the badge: on desktop, radius 7 moves it 20
  // to the right. The badge is then centred on the heading's full height, even if it wraps.
  flowWords(heading, kSemiboldFont, body.size, help::Ink::Text, allDone ? tl + 2 * r + 6 : tl, x1 - p, &bottom);
  const int32_t at = targets.add(-1, kRoleHeading, "guide.done", heading, x0, t, x1, bottom, 0);
  targets.targets[at].layer = kContentLayer;
  if (allDone) {
    badgeX = tl + r;
    badgeY = (t + bottom) / 2;
    badgeRadius = r;
  }
  float end = bottom + mt.headingGap;
  help::Page words;
  words.slug = kGuideSlug;
  words.doc = help::parse(doneWords());
  flowPage(words, tl, x1 - p, &end);
  const float boxBottom = end - p + mt.boxTop;
  ops[box].y1 = boxBottom;
  ops[box + 1].y1 = boxBottom;
  return boxBottom + p;
}

// The result is help markup for help::parse(). If steps 3 and 4 are open, only the first is named,
// as "[Step 3](#step-3) is still open.", and the guide's closing words are held back until none is
// left.
std::string GuideView::doneWords() {
  char out[kDoneBytes];
  const int32_t open = firstStepLeft();
  if (open >= 0) {
    const std::string n = std::to_string(open + 1);
    char step[kDoneBytes];
    const L10nArg numberArg[] = {{"n", 1, nullptr, open + 1}};
    l10nFormat(step, kDoneBytes, stepWord.text(), numberArg, 1);
    const std::string link = "[" + std::string(step) + "](#step-" + n + ")";
    const L10nArg stepArg[] = {{"step", 0, link.c_str(), 0}};
    l10nFormat(out, kDoneBytes, stillOpen.text(), stepArg, 1);
    return out;
  }
  const auto count = static_cast<int64_t>(steps.size());
  const char* format = l10nLookupPlural(l10nHash(kDidOne), kDidOne, kDidAll, count);
  const L10nArg countArg[] = {{"count", 1, nullptr, count}};
  l10nFormat(out, kDoneBytes, format, countArg, 1);
  std::string words = out;
  if (!next.empty()) words += " " + next;
  return words;
}

// Scrolls only when the current step changed or has just become done, so other layouts leave the
// person's scroll position alone. The first call with a usable height only records the state.
void GuideView::reveal() {
  if (height <= 0 || current >= steps.size()) return;
  const bool done = current < doneSteps.size() && doneSteps[current];
  if (revealedStep >= 0) {
    const float s = scrollY;
    const float h = height;
    if (static_cast<int32_t>(current) != revealedStep) {
      const float top = blockTop - kRevealMargin;
      const float bottom = blockBottom + kRevealMargin;
      if (bottom > s + h) {
        // Shows the whole block if it fits, otherwise its top. With height 300 and top 400, a
        // bottom of 600 scrolls to 300, while a bottom of 900 scrolls to 400 and not 600.
        setScroll(std::min(bottom - h, top));
      } else if (s > top) {
        setScroll(top);
      }
    } else if (done && !revealedDone) {
      // On the last step the done box has just pushed the buttons down, so here the buttons, not
      // the whole block, are kept in view.
      if (buttonsBottom + kRevealMargin > s + h) {
        setScroll(buttonsBottom + kRevealMargin - h);
      } else if (s > buttonsTop - kRevealMargin) {
        setScroll(buttonsTop - kRevealMargin);
      }
    }
  }
  revealedStep = static_cast<int32_t>(current);
  revealedDone = done;
}

uint32_t guideStepLink(std::string_view link) {
  constexpr std::string_view kStepLink = "guide#step-";
  if (!link.starts_with(kStepLink)) return 0;
  const std::string_view digits = link.substr(kStepLink.size());
  // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
  if (digits.empty() || digits.size() > 9) return 0;
  uint32_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

}  // namespace tvu
