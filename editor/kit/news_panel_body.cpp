// The news panel's body: the open release in full, its help links and the rows
// of the other releases. One routine measures, collects hits and draws, so the
// three always agree.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/kit/kit_words.h"
#include "editor/kit/news_panel.h"
#include "editor/kit/news_panel_metrics.h"

namespace tvu::kit {
namespace news {
namespace {

// Lays out the panel body by moving one cursor, ty, down from the open entry's title through its
// summary, items and links to a row for each other entry. layoutBody advances ty by the same
// amounts whether or not it draws, so a call without drawing yields the height and hit boxes that
// a drawing call uses. The states callback affects only fills, inks and focus rings, not
// positions. badge, badgeWidth and hoverFill sit outside the unnamed namespace because the metrics
// header declares them.
constexpr Type kBadgeType{1, 10};  // semibold
constexpr float kBadgeRoom = 12;
constexpr float kBadgeHalfHeight = 8;
constexpr float kBadgeRadius = 4;
constexpr float kBodyTop = 14;
constexpr float kBadgeGap = 8;
constexpr float kInEnglishGap = 2;
constexpr float kParagraphGap = 8;
constexpr float kSummaryLineGap = 2;
constexpr float kItemLineGap = 3;
constexpr float kItemIndent = 14;
constexpr float kBulletLeft = 2;
constexpr float kBulletSide = 4;
constexpr float kLinksGap = 10;
constexpr float kLinkInset = 4;
constexpr float kLinkIconGap = 6;
constexpr float kRowsGap = 14;
constexpr float kRowInset = 8;
constexpr float kChevronGap = 6;
constexpr float kMetaLineGap = 2;
// Meta lines below a title take their height less this, as the row already has room under the title.
constexpr float kMetaBlockTrim = 4;
constexpr float kBottomRoom = 6;
constexpr uint32_t kParagraphLines = 40;
constexpr uint32_t kMetaLines = 4;

}  // namespace

float footerHeight(const Painter& p) { return sizes(p.density).smallButtonHeight + kFooterRoom; }

// badge draws at this width and layoutBody reserves it, so row text ends before the badge begins.
float badgeWidth(const Painter& p) { return std::ceil(p.measure(kBadgeType, newBadgeWord()).width + kBadgeRoom); }

void badge(const Painter& p, float x, float cy) {
  const float w = badgeWidth(p);
  const float y0 = cy - kBadgeHalfHeight;
  const float y1 = cy + kBadgeHalfHeight;
  p.buffer->rect(x, y0, x + w, y1, kBadgeRadius, p.theme->accentTint);
  p.words(x + w / 2, p.baseline(kBadgeType, y0, y1), kBadgeType, TVU_TEXT_CENTER, newBadgeWord(), p.theme->accentInk);
}

uint32_t hoverFill(const Theme& theme, const State& state) {
  if (state.pressed) return theme.fillHover;
  return state.hovered ? theme.fill : 0;
}

namespace {

// A wrapped paragraph at (x, y); returns its height.
float paragraph(const Painter& p, Type type, float x, float y, const std::string& text, uint32_t colour, bool draw,
                float width, float gap) {
  const std::vector<std::string> lines = wrapLines(p, type, text.c_str(), width, kParagraphLines);
  if (lines.empty()) return 0;
  const TVUTextMetrics box = glyphBox(p, type);
  const float step = box.ascent + box.descent + gap;
  if (draw) {
    for (size_t i = 0; i < lines.size(); ++i) {
      p.wordsTo(x, y + static_cast<float>(i) * step + box.ascent, type, lines[i].c_str(), x + width, colour);
    }
  }
  // The gap falls only between lines, so the last one is taken off: three lines of height 12 with
  // gap 2 give 3 * 14 - 2 = 40.
  return static_cast<float>(lines.size()) * step - gap;
}

}  // namespace
}  // namespace news

float NewsPanel::layoutBody(const Painter& p, float x, float y, float width, std::vector<NewsHit>* out, bool draw,
                            const NewsStateFn& states) const {
  using namespace news;
  // Returns before entries[openIndex] is read, as an empty list has no element to refer to.
  if (entries.empty()) return 0;
  const Theme& t = *p.theme;
  const Sizes& s = sizes(p.density);
  const int d = densityIndex(p.density);
  const auto stateOf = [&](NewsHitKind kind, uint32_t index) { return states ? states(kind, index) : State{}; };
  const auto hit = [&](NewsHitKind kind, uint32_t index, float x0, float y0, float x1, float y1) {
    if (out) out->push_back(NewsHit{kind, index, x0, y0, x1, y1, 1});
  };
  // An out-of-range open falls back to the first entry for this call only. The row loop skips
  // openIndex, not open, so the fallback entry isn't listed a second time.
  const uint32_t openIndex = open < entries.size() ? open : 0;
  const NewsEntry& e = entries[openIndex];
  const float tx = x + kMargin;
  const float textRightEdge = x + width - kMargin;
  float ty = y + kBodyTop;

  const Type headline = type(TypeRole::Headline, p.density);
  const TVUTextMetrics hm = glyphBox(p, headline);
  if (draw) {
    p.words(tx, ty + hm.ascent, headline, 0, e.title.c_str(), t.text);
    if (e.isNew) {
      badge(p, tx + p.measure(headline, e.title.c_str()).width + kBadgeGap, ty + (hm.ascent + hm.descent) / 2);
    }
  }
  ty += hm.ascent + hm.descent;

  const Type caption = type(TypeRole::Caption, p.density);
  if (e.inEnglish) {
    const TVUTextMetrics cm = glyphBox(p, caption);
    ty += kInEnglishGap;
    if (draw) p.words(tx, ty + cm.ascent, caption, 0, inEnglishWord(), t.textTertiary);
    ty += cm.ascent + cm.descent;
  }

  if (!e.summary.empty()) {
    ty += kParagraphGap;
    ty += paragraph(p, labelBold(p.density), tx, ty, e.summary, t.text, draw, width - 2 * kMargin, kSummaryLineGap);
  }

  const Type bodyType = type(TypeRole::Body, p.density);
  const TVUTextMetrics bm = glyphBox(p, bodyType);
  for (const std::string& item : e.items) {
    ty += kParagraphGap;
    if (draw) {
      // Centres the bullet on half the ascent of the item's first line: with an ascent of 12 it
      // spans ty + 4 to ty + 8.
      const float top = ty + bm.ascent / 2 - kBulletSide / 2;
      p.buffer->rect(tx + kBulletLeft, top, tx + kBulletLeft + kBulletSide, top + kBulletSide, 0, t.accent);
    }
    // The indent is taken off the width too, so items wrap at the same right edge as the summary.
    ty += paragraph(p, bodyType, tx + kItemIndent, ty, item, t.textSecondary, draw, width - 2 * kMargin - kItemIndent,
                    kItemLineGap);
  }

  const Type bold = labelBold(p.density);
  if (!e.links.empty()) {
    ty += kLinksGap;
    for (uint32_t i = 0; i < e.links.size(); ++i) {
      const char* title = e.links[i].c_str();
      const float rx0 = tx - kLinkInset;
      // The box hugs icon and title but is capped at the content width: an icon of 16 and a title
      // of 100 give 16 + 6 + 100 = 122, and the inset adds 4 on either side.
      const float rx1 =
          tx + std::min(width - 2 * kMargin, s.iconSize + kLinkIconGap + p.measure(bold, title).width) + kLinkInset;
      const float ry1 = ty + kLinkRowHeight[d];
      hit(NewsHitKind::Link, i, rx0, ty, rx1, ry1);
      if (draw) {
        const State st = stateOf(NewsHitKind::Link, i);
        if (const uint32_t fill = hoverFill(t, st)) p.buffer->rect(rx0, ty, rx1, ry1, kControlRadius, fill);
        drawIcon(*p.buffer, Icon::Help, tx + s.iconSize / 2, (ty + ry1) / 2, s.iconSize, t.accentInk);
        p.wordsTo(tx + s.iconSize + kLinkIconGap, p.baseline(bold, ty, ry1), bold, title, textRightEdge, t.accentInk);
        if (st.focused) focusRing(p, rx0, ty, rx1, ry1, kControlRadius);
      }
      ty = ry1;  // rows touch
    }
  }
  ty += kRowsGap;

  const float rowHeight = kRowHeight[d];
  const float chevronX = textRightEdge - s.iconSize / 2;
  for (uint32_t j = 0; j < entries.size(); ++j) {
    if (j == openIndex) continue;
    const NewsEntry& row = entries[j];
    // Room is kept from the right for the chevron, then for a badge. With textRightEdge 280 and an
    // icon of 16, chevronX is 272 and text ends at 258; a badge of 40 moves that to 212, and the
    // badge then fills 218 to 258.
    const float textRight = chevronX - s.iconSize / 2 - kChevronGap - (row.isNew ? badgeWidth(p) + kChevronGap : 0);
    const std::string meta = row.fixes ? std::string(fixesWord()) : row.summary;
    const std::string sub = meta.empty() ? std::string() : kDotSeparator + meta;
    const float titleWidth = p.measure(bold, row.title.c_str()).width;
    std::vector<std::string> lines;
    float extra = 0;
    // An exact fit stays on the title's line. Otherwise meta wraps below the title, without the
    // separator that sub carries.
    const bool below = !sub.empty() && tx + titleWidth + p.measure(bodyType, sub.c_str()).width > textRight;
    if (below) {
      lines = wrapLines(p, bodyType, meta.c_str(), textRight - tx, kMetaLines);
      // With no lines extra has to stay 0, as the formula would give -4 and shrink the row.
      if (!lines.empty()) {
        // Two lines of height 16 give 2 * (16 + 2) - 4 = 32 of extra height.
        extra = static_cast<float>(lines.size()) * (bm.ascent + bm.descent + kMetaLineGap) - kMetaBlockTrim;
      }
    }
    const float rowTop = ty;
    const float rowBottom = ty + rowHeight + extra;
    const float rx0 = x + kRowInset;
    const float rx1 = x + width - kRowInset;
    if (draw) p.buffer->rect(tx, ty, textRightEdge, ty + 1, 0, t.separator);
    // The index is the position in entries, not among the visible rows: with the second of three
    // entries open, the rows report 0 and 2.
    hit(NewsHitKind::Row, j, rx0, rowTop, rx1, rowBottom);
    if (draw) {
      const State st = stateOf(NewsHitKind::Row, j);
      const uint32_t fill = hoverFill(t, st);
      // Starts one unit down so that the fill leaves the separator uncovered.
      if (fill) p.buffer->rect(rx0, rowTop + 1, rx1, rowBottom, kControlRadius, fill);
      const uint32_t metaColour =
          fill ? inkOn(t.textSecondary, over(fill, t.overlay), kLegibleContrast) : t.textSecondary;
      // Uses rowHeight without extra, so the title stays level with the badge and chevron when
      // meta lines make the row taller.
      const float titleBaseline = p.baseline(bold, rowTop, rowTop + rowHeight);
      p.wordsTo(tx, titleBaseline, bold, row.title.c_str(), textRight, t.text);
      if (row.isNew) badge(p, textRight + kChevronGap, rowTop + rowHeight / 2);
      if (!below) {
        if (!sub.empty()) p.wordsTo(tx + titleWidth, titleBaseline, bodyType, sub.c_str(), textRight, metaColour);
      } else {
        for (size_t i = 0; i < lines.size(); ++i) {
          // The first meta line starts kMetaLineGap plus one body descent below the title's
          // baseline. With ascent 12 and descent 4, the meta baselines lie 18, 36 and 54 below it.
          const float baseline = titleBaseline + bm.descent + kMetaLineGap +
                                 static_cast<float>(i) * (bm.ascent + bm.descent + kMetaLineGap) + bm.ascent;
          p.wordsTo(tx, baseline, bodyType, lines[i].c_str(), textRight, metaColour);
        }
      }
      drawIcon(*p.buffer, Icon::Expand, chevronX, rowTop + rowHeight / 2, s.iconSize, t.textTertiary);
      if (st.focused) focusRing(p, rx0, rowTop, rx1, rowBottom, kControlRadius);
    }
    ty = rowBottom;
  }
  return ty - y + kBottomRoom;
}

}  // namespace tvu::kit
