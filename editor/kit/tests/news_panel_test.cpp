// The news panel's layout, hits, scrolling and drawing, and the update note.
#include "editor/kit/news_panel.h"

#include <algorithm>
#include <string>

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::kit {
namespace {

// Checks the news panel through the numbers it leaves behind: hit rectangles, heights and recorded
// draw commands, at 7 points a byte. The body is laid out by layoutBody, which can collect hits,
// draw, or only measure; layout puts a header of 52 and a footer of 46 around it, clamps the
// scroll and fills the hit list. drawFrame and drawBody take no geometry, so layout has to run
// before them. Draw commands gather in the fixture's buffer, which a test clears before it
// searches for the output of a later call.
class NewsPanels : public testing::KitTest {};

// Twelve words of 8 letters wrap onto three lines of the 339 points a row's
// text has in a 400-point panel.
std::string longSummary() {
  // Five words and their spaces are 44 bytes, 308 points; a sixth makes 53 bytes, 371, which is
  // over 339. The lines therefore hold 5, 5 and 2 words.
  std::string text;
  for (int i = 0; i < 12; ++i) text += std::string(i ? " " : "") + "aaaaaaaa";
  return text;
}

// The tests address these entries by index: 0 is open by default and has two links, 1 has a
// one-line summary, 2 a wrapping one, and 3 has the same long summary but is marked as fixes.
// Reordering them breaks the expected heights and hits.
NewsPanel releases() {
  NewsPanel panel;
  NewsEntry open;
  open.title = "2.0";
  open.summary = "Sounds and music.";
  open.items = {"A sound editor.", "Music tracks."};
  open.links = {"Making sounds", "Music"};
  open.isNew = true;
  NewsEntry shortRow;
  shortRow.title = "1.2";
  shortRow.summary = "Short";
  NewsEntry longRow;
  longRow.title = "1.1";
  longRow.summary = longSummary();
  NewsEntry fixes;
  fixes.title = "1.0.1";
  fixes.summary = longSummary();
  fixes.fixes = true;
  panel.entries = {open, shortRow, longRow, fixes};
  return panel;
}

std::vector<NewsHit> bodyHits(const NewsPanel& panel, const Painter& p, float width) {
  std::vector<NewsHit> hits;
  // Laid out from 0, 0 and without drawing, so the y values are offsets into the content, with
  // neither header nor scroll in them.
  panel.layoutBody(p, 0, 0, width, &hits, false, {});
  return hits;
}

// The result points into the given vector, so it must not be used after that vector is destroyed
// or refilled, as a new layout does with panel.hits.
const NewsHit* findHit(const std::vector<NewsHit>& hits, NewsHitKind kind, uint32_t index) {
  for (const NewsHit& h : hits) {
    if (h.kind == kind && h.index == index) return &h;
  }
  return nullptr;
}

TEST_F(NewsPanels, NewsPanelWithoutEntries) {
  NewsPanel panel;
  EXPECT_EQ(panel.bodyHeight(fixed(), 400), 0);
  panel.layout(fixed(), 0, 0, 400, 600);
  ASSERT_EQ(panel.hits.size(), 2u);
  EXPECT_EQ(panel.hits[0].kind, NewsHitKind::Close);
  EXPECT_EQ(panel.hits[1].kind, NewsHitKind::Site);
  EXPECT_EQ(panel.frame[3], 52 + 22 + 24);  // header and footer only
  panel.gotIt = true;
  panel.layout(fixed(), 0, 0, 400, 600);
  // The extra hit is appended, so Close and Site keep their places 0 and 1.
  ASSERT_EQ(panel.hits.size(), 3u);
  EXPECT_EQ(panel.hits[2].kind, NewsHitKind::GotIt);
  // "Got It" ends 8 past the text margin; the site link starts 8 before it.
  EXPECT_EQ(panel.hits[2].x1, 400 - 20 + 8);
  EXPECT_EQ(panel.hits[1].x0, 12);
  // The arrow is three bytes, so the label counts 21 bytes: 147 points plus 8 of padding on each
  // side, ending at 175.
  EXPECT_EQ(panel.hits[1].x1, 12 + std::string("All Release Notes \u2197").size() * 7 + 16);
  EXPECT_EQ(panel.hits[1].y0, 52 + 12);
  EXPECT_EQ(panel.hits[0].x0, 400 - 8 - 28);
  EXPECT_EQ(panel.hits[0].y0, 26 - 14);
  for (const NewsHit& h : panel.hits) EXPECT_EQ(h.inBody, 0);
}

TEST_F(NewsPanels, NewsRowsPlaceTheirSummary) {
  NewsPanel panel = releases();
  for (const Density density : {Density::Regular, Density::Touch}) {
    const std::vector<NewsHit> hits = bodyHits(panel, fixed(density), 400);
    const NewsHit* shortRow = findHit(hits, NewsHitKind::Row, 1);
    ASSERT_NE(shortRow, nullptr);
    // Touch density raises a one-line row from 34 to 44 points.
    EXPECT_EQ(shortRow->y1 - shortRow->y0, density == Density::Touch ? 44 : 34);
    EXPECT_EQ(shortRow->x0, 8);
    EXPECT_EQ(shortRow->x1, 392);
    EXPECT_EQ(shortRow->inBody, 1);
  }
  const std::vector<NewsHit> hits = bodyHits(panel, fixed(), 400);
  const NewsHit* longRow = findHit(hits, NewsHitKind::Row, 2);
  ASSERT_NE(longRow, nullptr);
  // Three summary lines under the title make 34 + 36 - 4 = 66 points.
  EXPECT_EQ(longRow->y1 - longRow->y0, 34 + 3 * 12 - 4);
  EXPECT_EQ(findHit(hits, NewsHitKind::Row, 3)->y1 - findHit(hits, NewsHitKind::Row, 3)->y0, 34);  // "Fixes"
  EXPECT_EQ(findHit(hits, NewsHitKind::Row, 0), nullptr);  // the open entry is not listed

  panel.layoutBody(fixed(), 0, 0, 400, nullptr, true, {});
  // Title and summary are separate text commands; the dot belongs to the summary's.
  EXPECT_NE(findText(" \u00b7 Short"), nullptr);
  EXPECT_NE(findText(" \u00b7 Fixes"), nullptr);
  // The first wrapped line, five words long.
  EXPECT_NE(findText("aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa aaaaaaaa"), nullptr);
  for (const TVUCommand* t : texts()) {
    EXPECT_EQ(textOf(*t).find(" \u00b7 aaaa"), std::string::npos) << "a wrapped summary has no dot";
  }
}

TEST_F(NewsPanels, NewsOpenEntryOutOfRange) {
  NewsPanel panel = releases();
  // An index past the last entry falls back to entry 0: it is left out of the rows, its links are
  // present and its title is drawn in the headline font.
  panel.open = 9;
  const std::vector<NewsHit> hits = bodyHits(panel, fixed(), 400);
  EXPECT_EQ(findHit(hits, NewsHitKind::Row, 0), nullptr);
  EXPECT_NE(findHit(hits, NewsHitKind::Row, 1), nullptr);
  EXPECT_NE(findHit(hits, NewsHitKind::Row, 3), nullptr);
  EXPECT_NE(findHit(hits, NewsHitKind::Link, 1), nullptr);
  panel.layoutBody(fixed(), 0, 0, 400, nullptr, true, {});
  ASSERT_NE(findText("2.0"), nullptr);
  EXPECT_EQ(findText("2.0")->font, type(TypeRole::Headline, Density::Regular).font);

  panel.open = 1;
  const std::vector<NewsHit> other = bodyHits(panel, fixed(), 400);
  // A row's hit index is the entry's index, not its place in the list, so with entry 1 open the
  // rows are 0, 2 and 3.
  EXPECT_NE(findHit(other, NewsHitKind::Row, 0), nullptr);
  EXPECT_EQ(findHit(other, NewsHitKind::Row, 1), nullptr);
  EXPECT_EQ(findHit(other, NewsHitKind::Link, 0), nullptr);  // entry 1 has no links
}

TEST_F(NewsPanels, NewsScrollIsClampedAndHidesCutHits) {
  NewsPanel panel = releases();
  const float content = panel.bodyHeight(fixed(), 400);
  const float visible = 100;
  // Header and footer take 98 of the 198 points, which leaves exactly 100 for the body.
  const float maxHeight = 52 + visible + 46;
  ASSERT_GT(content, visible);

  panel.scroll = -20;
  panel.layout(fixed(), 0, 0, 400, maxHeight);
  // The clamped value is written back to the panel, so later calls start from it.
  EXPECT_EQ(panel.scroll, 0);
  EXPECT_EQ(panel.frame[3], maxHeight);
  EXPECT_EQ(panel.body[1], 52);
  EXPECT_EQ(panel.body[3], 152);
  EXPECT_EQ(panel.contentHeight, content);

  panel.scroll = 1e6f;
  panel.layout(fixed(), 0, 0, 400, maxHeight);
  EXPECT_EQ(panel.scroll, content - visible);
  EXPECT_NE(findHit(panel.hits, NewsHitKind::Row, 3), nullptr);  // the last row is back
  // A body hit that would cross an edge of the visible part, 52 to 152, is dropped whole rather
  // than trimmed.
  for (const NewsHit& h : panel.hits) {
    if (h.inBody) {
      EXPECT_GE(h.y0, 52);
      EXPECT_LE(h.y1, 152);
    }
  }

  // The first link's top one point above the body: absent; the second link stays.
  const std::vector<NewsHit> all = bodyHits(panel, fixed(), 400);
  const NewsHit* link = findHit(all, NewsHitKind::Link, 0);
  ASSERT_NE(link, nullptr);
  // This puts the first link's top at 52 - 1 = 51, under the header.
  panel.scroll = link->y0 + 1;
  panel.layout(fixed(), 0, 0, 400, maxHeight);
  EXPECT_EQ(findHit(panel.hits, NewsHitKind::Link, 0), nullptr);
  const NewsHit* second = findHit(panel.hits, NewsHitKind::Link, 1);
  ASSERT_NE(second, nullptr);
  // From content to panel coordinates: add the header's 52, subtract the scroll.
  EXPECT_EQ(second->y0, 52 + findHit(all, NewsHitKind::Link, 1)->y0 - panel.scroll);
}

TEST_F(NewsPanels, NewsHeightAndSheet) {
  NewsPanel panel = releases();
  const float content = panel.bodyHeight(fixed(), 400);
  // The height follows the content until the limit cuts it off; a sheet takes the whole limit even
  // when its content is shorter.
  EXPECT_EQ(panel.height(fixed(), 400, 2000), content + 52 + 46);
  EXPECT_EQ(panel.height(fixed(), 400, 120), 120);
  panel.sheet = true;
  EXPECT_EQ(panel.height(fixed(), 400, 2000), 2000);

  panel.layout(fixed(), 0, 0, 400, 2000);
  panel.drawFrame(fixed(), {});
  const Theme& t = storedLightTheme();
  const auto grabber = rectsIn(t.textTertiary);
  ASSERT_EQ(grabber.size(), 1u);
  EXPECT_EQ(grabber[0]->x0, 182);
  EXPECT_EQ(grabber[0]->y1, 11);
  // The sheet's outline ends 16 points below the panel's bottom at 2000, so its lower edge lies
  // outside the panel.
  bool outlineBelow = false;
  for (const TVUCommand* r : rectsIn(t.hairline)) outlineBelow |= outlined(*r) && r->y1 == 2016;
  EXPECT_TRUE(outlineBelow);
  // The whole content fits: no footer divider, only the header's.
  ASSERT_EQ(rectsIn(t.separator).size(), 1u);
  // The divider is the last point of the 52-point header.
  EXPECT_EQ(rectsIn(t.separator)[0]->y0, 51);
}

TEST_F(NewsPanels, NewsDrawingAsksStatesAndMeasuresAlike) {
  NewsPanel panel = releases();
  panel.gotIt = true;
  panel.layout(fixed(), 0, 0, 400, 200);
  std::vector<std::pair<NewsHitKind, uint32_t>> asked;
  const NewsStateFn states = [&](NewsHitKind kind, uint32_t index) {
    asked.emplace_back(kind, index);
    // Only row 1 reports a state, hovered and focused at once, so one fill and a focus ring can be
    // traced to it.
    return kind == NewsHitKind::Row && index == 1 ? State{1, 0, 0, 0, 1} : State{};
  };
  const float drawn = panel.layoutBody(fixed(), 0, 0, 400, nullptr, true, states);
  // Drawing and measuring must return the same height, or the scroll range would not match what is
  // drawn. Without drawing, an empty state function is enough.
  EXPECT_EQ(drawn, panel.layoutBody(fixed(), 0, 0, 400, nullptr, false, {}));
  EXPECT_EQ(asked.size(), 2u + 3u);  // two links and three rows
  const Theme& t = storedLightTheme();
  EXPECT_EQ(rectsIn(t.fill).size(), 1u);  // the hovered row
  EXPECT_TRUE(anyFocusRing(t.accent));
  const TVUCommand* meta = findText(" \u00b7 Short");
  ASSERT_NE(meta, nullptr);
  // The hover fill is translucent, so it is first laid over the panel's colour to get the
  // background the text really stands on.
  EXPECT_GE(contrastRatio(meta->color, over(t.fill, t.overlay)), 4.5f);

  // Without clearing, the body's commands and state requests from above would be counted with the
  // frame's.
  buffer.clear();
  asked.clear();
  panel.drawFrame(fixed(), states);
  EXPECT_EQ(asked.size(), 3u);  // close, site and got-it: the body's hits are drawn with the body
  EXPECT_NE(findText("What's New"), nullptr);
  EXPECT_NE(findText("All Release Notes \u2197"), nullptr);
  EXPECT_NE(findText("Got It"), nullptr);
  EXPECT_EQ(rectsIn(t.separator).size(), 2u);  // header and footer dividers: the body scrolls

  buffer.clear();
  panel.drawBody(fixed(), {});
  ASSERT_NE(findText("2.0"), nullptr);
  // The scroll is still 0, so the open title sits 14 + 8 below the body's top, at 74.
  EXPECT_EQ(findText("2.0")->y0, 52 + 14 + 8);
  EXPECT_NE(findText("NEW"), nullptr);
}

TEST_F(NewsPanels, NewsNoteIsAFloatingBanner) {
  const float w = newsNoteWidth(fixed(), "Updated", "See");
  // The terms run from left to right and make 191: 49 is "Updated" at 7 points a byte, 21 + 24 is
  // "See" with its padding, and 28 is the close button.
  EXPECT_EQ(w, 15 + 14 + 12 + 49 + 12 + (21 + 24) + 12 + 28 + 4);
  float action[4];
  float close[4];
  // Both rectangles are filled in by the call. With the note at x 10, close ends at 197 and starts
  // at 169, so the action ends at 157.
  newsNote(fixed(), 10, 20, "Updated", "See", State{}, State{}, action, close);
  EXPECT_EQ(close[2], 10 + w - 4);
  EXPECT_EQ(action[2], close[0] - 12);
  ASSERT_NE(findText("Updated"), nullptr);
  EXPECT_EQ(findText("Updated")->flags, 0);           // the whole message fits
  EXPECT_EQ(at(4).color, storedLightTheme().raised);  // the banner over its shadow
}

}  // namespace
}  // namespace tvu::kit
