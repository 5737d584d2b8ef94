// Line layout: x of columns and columns under x (ASCII, tabs, multi-byte
// clusters), inlays, extra rows, updates that follow a change, and the cache
// of measured clusters.
#include "editor/code/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tvu::code {
namespace {

// Not a multiple of the 9-point advance, so a measured cluster cannot pass for one sized by its
// bytes.
constexpr float kWideWidth = 14;

// Gives 14 points to every cluster of more than one byte and 9 to "0", and
// counts its calls.
struct CountingMeasurer {
  int calls = 0;
  // The platform takes a plain function and a context pointer, so this is static and gets its
  // object back through the context.
  static TVUTextMetrics measure(void* context, uint32_t font, const char* text, uint32_t length, float) {
    auto* self = static_cast<CountingMeasurer*>(context);
    self->calls += 1;
    EXPECT_EQ(font, kCodeFont);
    if (std::string(text, length) == "0") return {9, 11, 4};
    return {length > 1 ? kWideWidth : 9.0f * static_cast<float>(length), 11, 4};
  }
  // The result points at this measurer, which must outlive its use.
  TVUPlatform platform() { return {this, &CountingMeasurer::measure}; }
};

class LayoutTest : public ::testing::Test {
 protected:
  TextBuffer buffer;
  Layout layout;

  void load(const std::string& text) {
    buffer.set_text(text);
    layout.reset(buffer);
  }
  // The path a real edit takes: the buffer changes first and fills in the LineChange, then the
  // layout updates from it. load() measures everything afresh instead.
  void edit(Range range, const std::string& text) {
    LineChange change;
    buffer.replace(range, text, &change);
    layout.update(buffer, change);
  }
  float a() const { return layout.advance; }
};

TEST_F(LayoutTest, FixedMetricsWithoutACallback) {
  layout.set_metrics(13, 18);
  EXPECT_EQ(layout.advance, 7);
  EXPECT_EQ(layout.ascent, 10);
  EXPECT_EQ(layout.descent, 3);
  EXPECT_EQ(layout.line_height, 18);
  // Without a callback a width is the byte count times the advance, 3 * 7.
  EXPECT_EQ(layout.measure("abc"), 21);
}

TEST_F(LayoutTest, AsciiLinesAreOneAdvanceAByte) {
  load("abcdefghij");
  EXPECT_EQ(layout.lines[0].width, 10 * a());
  // Plain ASCII lines keep no table of positions; x comes from multiplying the column by the
  // advance.
  EXPECT_TRUE(layout.lines[0].xs.empty());
  // The nearest column wins and the halfway point goes right, so 2.5 advances give 3 and 2.4 give
  // 2. Points outside the line clamp to column 0 or its length.
  EXPECT_EQ(layout.col_at(buffer, 0, 2.5f * a()), 3);
  EXPECT_EQ(layout.col_at(buffer, 0, 2.4f * a()), 2);
  EXPECT_EQ(layout.col_at(buffer, 0, -50), 0);
  EXPECT_EQ(layout.col_at(buffer, 0, 1e30f), 10);
  EXPECT_EQ(layout.x_of(buffer, {0, 4}), 4 * a());
}

TEST_F(LayoutTest, TabsStopEveryFourAdvances) {
  struct Case {
    std::string line;
    float end;
  };
  // A tab always moves on, even from a stop: "abcd" ends at 4 and its tab at 8. In "abc" with two
  // tabs the first reaches 4 and the second 8.
  for (const Case& c : {Case{"\t", 4}, Case{"a\t", 4}, Case{"abcd\t", 8}, Case{"abc\t\t", 8}, Case{"\tx", 5}}) {
    load(c.line);
    EXPECT_EQ(layout.lines[0].width, c.end * a()) << c.line;
    // One position for each byte and one for the line's end.
    EXPECT_EQ(layout.lines[0].xs.size(), c.line.size() + 1);
  }
  load("a\tb");
  // The tab spans 1 to 4 advances, so its middle is at 2.5.
  EXPECT_EQ(layout.col_at(buffer, 0, 2.4f * a()), 1);  // nearer the tab's start
  EXPECT_EQ(layout.col_at(buffer, 0, 2.6f * a()), 2);
}

TEST_F(LayoutTest, MultiByteClustersShareOneX) {
  load("h\xc3\xa9llo");
  const auto& xs = layout.lines[0].xs;
  ASSERT_EQ(xs.size(), 7u);
  EXPECT_EQ(xs[1], xs[2]);
  EXPECT_EQ(xs[3], xs[1] + 2 * a());  // measured as its two bytes without a callback
  // Walks the line in half-point steps, since column 2 lies inside the two-byte letter and no
  // point may map to it.
  for (float x = 0; x < layout.lines[0].width + a(); x += 0.5f) {
    EXPECT_NE(layout.col_at(buffer, 0, x), 2) << x;
  }
}

TEST_F(LayoutTest, WideClustersAreMeasuredOncePerMetrics) {
  CountingMeasurer measurer;
  const TVUPlatform platform = measurer.platform();
  // Must be in place before set_metrics, which measures "0" to get the advance.
  layout.platform = &platform;
  layout.set_metrics(12, 20);
  EXPECT_EQ(layout.advance, 9);
  EXPECT_EQ(layout.ascent, 11);
  const int after_metrics = measurer.calls;
  load("\xe4\xb8\xad" "a\xe4\xb8\xad\n\xe4\xb8\xad");
  // Three uses of the same cluster cost one call, and the ASCII letter costs none.
  EXPECT_EQ(measurer.calls, after_metrics + 1);
  EXPECT_EQ(layout.lines[0].width, 2 * kWideWidth + 9);
  EXPECT_EQ(layout.x_of(buffer, {0, 4}), kWideWidth + 9);
  // Six points into a 14-point cluster is short of its middle at 7, so the column before it is
  // chosen.
  EXPECT_EQ(layout.col_at(buffer, 0, kWideWidth + 9 + 6), 4);
  layout.set_metrics(12, 20);
  layout.reset(buffer);
  EXPECT_EQ(measurer.calls, after_metrics + 3);  // "0" again, then the cluster once more
  layout.remeasure(buffer);
  // remeasure drops the cached widths too: again one call for "0" and one for the cluster.
  EXPECT_EQ(measurer.calls, after_metrics + 5);
}

TEST_F(LayoutTest, InlaysTakeRoomBeforeTheirColumn) {
  load("abcdefghij");
  // Each pair is a column and a width. The text at that column moves right, while inlay_x still
  // gives the place where the inlay itself starts.
  layout.set_inlays(0, {{5, 30}});
  EXPECT_EQ(layout.x_of(buffer, {0, 5}), layout.base_x(layout.lines[0], 5) + 30);
  EXPECT_EQ(layout.x_of(buffer, {0, 4}), 4 * a());
  EXPECT_EQ(layout.col_at(buffer, 0, 5 * a() + 10), 5);  // on the inlay
  EXPECT_EQ(layout.col_at(buffer, 0, 6 * a() + 30), 6);  // past it
  EXPECT_EQ(layout.inlay_x(buffer, 0, 5), 5 * a());
  // -1 stands for no inlay at that column, and also for a line that does not exist.
  EXPECT_EQ(layout.inlay_x(buffer, 0, 3), -1);
  EXPECT_EQ(layout.inlay_x(buffer, 4, 5), -1);
  EXPECT_EQ(layout.lines[0].width, 10 * a() + 30);
  EXPECT_EQ(layout.max_width(), 10 * a() + 30);

  // Setting inlays replaces the old ones, so the width does not grow by another 30.
  layout.set_inlays(0, {{5, 30}});
  EXPECT_EQ(layout.lines[0].width, 10 * a() + 30);
  layout.set_inlays(0, {{2, 10}, {5, 12}});
  EXPECT_EQ(layout.lines[0].width, 10 * a() + 22);
  // The inlay at column 2 pushes this one right by its 10 points.
  EXPECT_EQ(layout.inlay_x(buffer, 0, 5), 5 * a() + 10);
  EXPECT_EQ(layout.max_width(), 10 * a() + 22);
  layout.set_inlays(3, {{0, 99}});  // out of range: ignored
  EXPECT_EQ(layout.max_width(), 10 * a() + 22);
  // A change to the line rebuilds it without its inlays.
  edit({{0, 0}, {0, 1}}, "");
  EXPECT_TRUE(layout.lines[0].inlays.empty());
  EXPECT_EQ(layout.max_width(), 9 * a());
}

TEST_F(LayoutTest, ExtraRowsBelowLines) {
  load("0\n1\n2\n3\n4\n5\n6\n7");
  const float h = layout.line_height;
  EXPECT_EQ(layout.total_height(1), h);
  layout.set_extra({{2, 40}, {5, 40}});
  EXPECT_EQ(layout.y_of(2), 2 * h);
  EXPECT_EQ(layout.y_of(3), 3 * h + 40);
  EXPECT_EQ(layout.y_of(6), 6 * h + 80);
  EXPECT_EQ(layout.extra_index(3), 1);
  EXPECT_EQ(layout.extra_below(5), 40);
  EXPECT_EQ(layout.extra_below(4), 0);
  EXPECT_EQ(layout.total_height(8), 8 * h + 80);
  EXPECT_EQ(layout.total_height(6), 6 * h + 80);
  struct Case {
    float y;
    int32_t line;
  };
  for (const Case c : {Case{-5, 0}, Case{2 * h + 1, 2}, Case{3 * h + 39, 2}, Case{3 * h + 41, 3},
                       Case{6 * h + 40 + 1, 5}, Case{6 * h + 80 + 1, 6}, Case{1e9f, 7}}) {
    EXPECT_EQ(layout.line_at_y(c.y, 8), c.line) << c.y;
  }
}

TEST_F(LayoutTest, ExtraRowsFollowRemovedAndAddedLines) {
  load("0\n1\n2\n3\n4\n5\n6\n7");
  layout.set_extra({{1, 10}, {3, 20}, {4, 30}, {5, 40}, {6, 50}});
  LineChange change;
  buffer.replace({{3, 0}, {5, 0}}, "", &change);
  ASSERT_EQ(change, (LineChange{3, 3, 1}));
  layout.update(buffer, change);
  EXPECT_EQ(layout.extra, (std::vector<std::pair<int32_t, float>>{{1, 10}, {3, 20}, {4, 50}}));
  // Running totals with a leading 0: 10, then 10 + 20, then 30 + 50.
  EXPECT_EQ(layout.extra_sums, (std::vector<float>{0, 10, 30, 80}));
  EXPECT_EQ(layout.lines.size(), 6u);

  edit({{2, 1}, {2, 1}}, "\n\n");  // two lines after line 2
  EXPECT_EQ(layout.extra, (std::vector<std::pair<int32_t, float>>{{1, 10}, {5, 20}, {6, 50}}));
  EXPECT_EQ(layout.lines.size(), 8u);
}

TEST_F(LayoutTest, WidestLineIsKeptAcrossEdits) {
  load("ab\nabcdef\nabc");
  EXPECT_EQ(layout.max_width(), 6 * a());
  edit({{2, 3}, {2, 3}}, "defgh");
  EXPECT_EQ(layout.max_width(), 8 * a());
  edit({{2, 0}, {2, 8}}, "");
  EXPECT_EQ(layout.max_width(), 6 * a());
  // Removes both upper lines with their breaks. The last line is already empty, so one line of
  // width 0 remains.
  edit({{0, 0}, {2, 0}}, "");
  EXPECT_EQ(layout.max_width(), 0);
  EXPECT_EQ(layout.lines.size(), 1u);
  const int32_t before = layout.generation;
  layout.reset(buffer);
  EXPECT_EQ(layout.generation, before + 1);
}

}  // namespace
}  // namespace tvu::code
