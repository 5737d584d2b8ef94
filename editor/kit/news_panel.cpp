// The news panel's frame: its height, the layout that clamps scrolling and
// records hits, and the drawing of the card, header and footer.
#include "editor/kit/news_panel.h"

#include <algorithm>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_words.h"
#include "editor/kit/news_panel_metrics.h"

namespace tvu::kit {
namespace {

// Computes the panel's frame, scroll range and clickable rectangles, then draws from those stored
// results. The layout must run before drawing, and again after a change to the entries, the size
// or the scroll offset, since both drawing routines read the frame, body and hits it wrote. Close
// button and footer stay fixed while the body moves with the scroll offset. One shared body
// routine measures, collects hits and draws, which keeps the three in step.
constexpr float kHeaderCloseInset = 8;
constexpr float kTitleGap = 8;
// Hits may stick out of the body by this much and still count as shown.
constexpr float kBodySlack = 0.5f;
constexpr float kGrabberHalfWidth = 18;
constexpr float kGrabberTop = 6;
constexpr float kGrabberBottom = 11;
constexpr float kGrabberRadius = 2.5f;

}  // namespace

float NewsPanel::height(const Painter& p, float width, float maxHeight) const {
  if (sheet) return maxHeight;
  // A card is only as tall as its content, header and footer together, up to the limit.
  return std::min(maxHeight, bodyHeight(p, width) + news::kHeaderHeight[densityIndex(p.density)] + news::footerHeight(p));
}

float NewsPanel::bodyHeight(const Painter& p, float width) const {
  // Neither collects hits nor draws, so the origin does not matter and no states are needed.
  return layoutBody(p, 0, 0, width, nullptr, false, {});
}

void NewsPanel::layout(const Painter& p, float x, float y, float width, float maxHeight) {
  const int d = densityIndex(p.density);
  const Sizes& s = sizes(p.density);
  hits.clear();
  const float h = height(p, width, maxHeight);
  writeRect(frame, x, y, x + width, y + h);
  const float bodyTop = y + news::kHeaderHeight[d];
  // Keeps the body from getting a negative height when the limit is too small for header and
  // footer.
  const float bodyBottom = std::max(bodyTop, y + h - news::footerHeight(p));
  writeRect(body, x, bodyTop, x + width, bodyBottom);
  contentHeight = bodyHeight(p, width);
  // The furthest offset: content of 500 in a body of 300 allows 200, so a scroll of 250 becomes
  // 200. Content that fits allows none.
  const float most = std::max(0.0f, contentHeight - (bodyBottom - bodyTop));
  scroll = scroll > 0 ? std::min(scroll, most) : 0;  // also takes a NaN offset back to the top

  const float side = news::kCloseSide[d];
  const float cy = y + news::kHeaderHeight[d] / 2;
  hits.push_back(NewsHit{NewsHitKind::Close, 0, x + width - kHeaderCloseInset - side, cy - side / 2, x + width - kHeaderCloseInset,
                         cy + side / 2, 0});
  std::vector<NewsHit> inBody;
  // Shifted up by the offset, so the hits come back in the same coordinates as the frame.
  layoutBody(p, x, bodyTop - scroll, width, &inBody, false, {});
  for (const NewsHit& hit : inBody) {
    // Only elements wholly in view can be clicked; with the body's top at 100, a row starting at
    // 99.6 counts and one at 99 does not.
    if (hit.y0 >= bodyTop - kBodySlack && hit.y1 <= bodyBottom + kBodySlack) hits.push_back(hit);
  }
  // Measured from the bottom of the frame, so the footer buttons stay put while the body scrolls.
  const float top = y + h - news::footerHeight(p) + news::kFooterButtonTop;
  const float bottom = top + s.smallButtonHeight;
  // Plain buttons stand out by their padding so their words line up with the text margin.
  const float padding = buttonPadding(ButtonKind::Plain, p.density, true);
  const float siteWidth = buttonWidth(p, ButtonKind::Plain, releaseNotesWord(), Icon::None, true);
  hits.push_back(
      NewsHit{NewsHitKind::Site, 0, x + news::kMargin - padding, top, x + news::kMargin - padding + siteWidth, bottom, 0});
  if (gotIt) {
    const float gotItWidth = buttonWidth(p, ButtonKind::Plain, gotItWord(), Icon::None, true);
    // Mirrors the left button: the padding reaches past the margin and the word ends on it.
    const float right = x + width - news::kMargin + padding;
    hits.push_back(NewsHit{NewsHitKind::GotIt, 0, right - gotItWidth, top, right, bottom, 0});
  }
}

void NewsPanel::drawFrame(const Painter& p, const NewsStateFn& states) const {
  const Theme& t = *p.theme;
  const int d = densityIndex(p.density);
  const auto [x0, y0, x1, y1] = frame;
  floatingShadow(p, x0, y0, x1, y1, news::kCardRadius);
  p.buffer->rect(x0, y0, x1, y1, news::kCardRadius, t.overlay);
  if (sheet) {
    // Square bottom corners, and the outline's bottom edge below the panel.
    p.buffer->rect(x0, y1 - news::kCardRadius, x1, y1, 0, t.overlay);
    p.buffer->stroke(x0, y0, x1, y1 + news::kCardRadius, news::kCardRadius, t.hairline);
    const float cx = (x0 + x1) / 2;
    p.buffer->rect(cx - kGrabberHalfWidth, y0 + kGrabberTop, cx + kGrabberHalfWidth, y0 + kGrabberBottom,
                   kGrabberRadius, t.textTertiary);
  } else {
    p.buffer->stroke(x0, y0, x1, y1, news::kCardRadius, t.hairline);
  }
  const float header = news::kHeaderHeight[d];
  for (const NewsHit& hit : hits) {
    if (hit.inBody) continue;  // rows and links are drawn with the body
    const State st = states ? states(hit.kind, hit.index) : State{};
    switch (hit.kind) {
      case NewsHitKind::Close: {
        const Type title = type(TypeRole::Title, p.density);
        // Drawn along with the close button because that button's left edge limits how far the
        // title may run.
        p.wordsTo(x0 + news::kMargin, p.baseline(title, y0, y0 + header), title, whatsNewWord(), hit.x0 - kTitleGap, t.text);
        if (const uint32_t fill = news::hoverFill(t, st))
          p.buffer->rect(hit.x0, hit.y0, hit.x1, hit.y1, news::kControlRadius, fill);
        drawIcon(*p.buffer, Icon::Close, (hit.x0 + hit.x1) / 2, (hit.y0 + hit.y1) / 2, sizes(p.density).iconSize,
                 t.textSecondary);
        if (st.focused) focusRing(p, hit.x0, hit.y0, hit.x1, hit.y1, news::kControlRadius);
        break;
      }
      case NewsHitKind::Site:
        button(p, hit.x0, hit.y0, hit.x1, hit.y1, ButtonKind::Plain, releaseNotesWord(), Icon::None, st, true);
        break;
      case NewsHitKind::GotIt:
        button(p, hit.x0, hit.y0, hit.x1, hit.y1, ButtonKind::Plain, gotItWord(), Icon::None, st, true);
        break;
      // Listed so that the switch names every kind; drawBody paints these.
      case NewsHitKind::Row:
      case NewsHitKind::Link:
        break;
    }
  }
  p.buffer->rect(x0, y0 + header - 1, x1, y0 + header, 0, t.separator);
  // The line above the footer appears only when there is more content than the body can show.
  if (contentHeight > body[3] - body[1]) p.buffer->rect(x0, body[3], x1, body[3] + 1, 0, t.separator);
}

void NewsPanel::drawBody(const Painter& p, const NewsStateFn& states) const {
  // Uses the origin, width and offset that the layout used for the hits, so what is drawn lies on
  // the recorded rectangles.
  layoutBody(p, body[0], body[1] - scroll, body[2] - body[0], nullptr, true, states);
}

}  // namespace tvu::kit
