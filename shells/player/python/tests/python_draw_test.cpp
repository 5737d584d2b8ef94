// Immediate drawing in Python games: the quads each `draw` call queues for the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

struct Corner {
  float x, y;
};

constexpr float kTolerance = 1e-5f;

// Compares just the corners given, in order from the first, so a case may list fewer than the quad
// has. It must not list more, as the index would run past quad.v.
void expectCorners(const TvQuad& quad, const std::vector<Corner>& corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(quad.v[i].x, corners[i].x, kTolerance) << "corner " << i;
    EXPECT_NEAR(quad.v[i].y, corners[i].y, kTolerance) << "corner " << i;
  }
}

// The comparison is exact, which works because the cases use colour values such as 0.5 and 1 that
// a float holds exactly. Texture coordinates must be zero too.
bool allColoured(const TvQuad& quad, float r, float g, float b, float a) {
  for (const TvVertex& v : quad.v) {
    if (v.r != r || v.g != g || v.b != b || v.a != a || v.u != 0 || v.v != 0) return false;
  }
  return true;
}

struct DrawCase {
  const char* name;
  // Placed after four spaces of indentation in start(), so a statement of several lines has to
  // indent its second and later lines itself.
  const char* statement;  // run in the game's start
  std::size_t quads;
  // Called only once the number of quads has matched, so it may index up to that number without
  // checking.
  std::function<void(const std::vector<TvQuad>&)> check;
};

// For cases where the count says it all; an empty std::function would throw when called.
void noCheck(const std::vector<TvQuad>&) {}

// A circle makes one quad per segment for its fill and one for its stroke: 24 quads with both
// means 12 segments by default. A request for 10**9 segments is cut to 1024.
const DrawCase kDrawCases[] = {
    {"CircleWedgesEachFollowedByTheirLine", "draw.circle(5, 5, 10, fill=(1, 0, 0), stroke=Color(0, 1, 0, 1))", 24,
     [](const std::vector<TvQuad>& quads) {
       // Wedges are at even positions and their rim lines at odd ones, so the loop advances by
       // two.
       for (std::size_t i = 0; i < quads.size(); i += 2) {
         EXPECT_TRUE(allColoured(quads[i], 1, 0, 0, 1)) << i;
         EXPECT_TRUE(allColoured(quads[i + 1], 0, 1, 0, 1)) << i;
         // The wedge runs from the centre to two points of the rim and back.
         expectCorners(quads[i], {{5, 5}});
         // The fourth vertex returns to the centre, which makes the quad a triangle.
         EXPECT_EQ(quads[i].v[3].x, 5.0f);
       }
       expectCorners(quads[0], {{5, 5}, {15, 5}});
     }},
    {"CircleWithoutSegmentsDrawsNothing", "draw.circle(0, 0, 10, fill=(1, 0, 0), segments=0)", 0, noCheck},
    {"CircleStrokeAloneIsLines", "draw.circle(0, 0, 10, stroke=(0, 1, 0), segments=3)", 3,
     [](const std::vector<TvQuad>& quads) { EXPECT_TRUE(allColoured(quads[0], 0, 1, 0, 1)); }},
    {"CircleSegmentsAreBounded", "draw.circle(0, 0, 10, stroke=(0, 1, 0), segments=10**9)", 1024, noCheck},
    {"RectStrokeAloneIsFourLines", "draw.rect(0, 0, 10, 5, stroke=(0, 0, 1, 1))", 4,
     [](const std::vector<TvQuad>& quads) {
       // The top side runs from (0, 0) to (10, 0) with width 1, so it reaches half a pixel to
       // either side: y = 0.5 and y = -0.5.
       expectCorners(quads[0], {{0, 0.5f}, {0, -0.5f}, {10, -0.5f}, {10, 0.5f}});
       // Right side, then bottom, then left, each one pixel wide.
       expectCorners(quads[1], {{9.5f, 0}, {10.5f, 0}, {10.5f, 5}, {9.5f, 5}});
       expectCorners(quads[3], {{0.5f, 5}, {-0.5f, 5}, {-0.5f, 0}, {0.5f, 0}});
       for (const TvQuad& quad : quads) EXPECT_TRUE(allColoured(quad, 0, 0, 1, 1));
     }},
    {"RectFillThenStroke", "draw.rect(1, 2, 3, 4, fill=(1, 1, 1, 0.5), stroke=(1, 0, 0, 1), stroke_width=2)", 5,
     [](const std::vector<TvQuad>& quads) {
       // The fill is queued first and the four sides follow, 1 + 4 = 5 quads.
       expectCorners(quads[0], {{1, 2}, {4, 2}, {4, 6}, {1, 6}});
       EXPECT_TRUE(allColoured(quads[0], 1, 1, 1, 0.5f));
       // With a stroke width of 2 the top side at y = 2 spans y = 3 to y = 1.
       expectCorners(quads[1], {{1, 3}, {1, 1}});
     }},
    {"RectWithoutColoursDrawsNothing", "draw.rect(0, 0, 10, 10)", 0, noCheck},
    {"TriangleFillRepeatsTheThirdCorner", "draw.triangle(0, 0, 10, 0, 0, 10, fill=(1, 0, 0, 1))", 1,
     [](const std::vector<TvQuad>& quads) { expectCorners(quads[0], {{0, 0}, {10, 0}, {0, 10}, {0, 10}}); }},
    {"LineDefaultsToTransparentAndStillQueues", "draw.line(0, 0, 10, 0)", 1,
     [](const std::vector<TvQuad>& quads) {
       EXPECT_TRUE(allColoured(quads[0], 0, 0, 0, 0));
       expectCorners(quads[0], {{0, 0.5f}, {0, -0.5f}, {10, -0.5f}, {10, 0.5f}});
     }},
    {"OpenTwoPointPolylineIsSquareToItsSegment", "draw.polyline((0, 0, 10, 0), color=(1, 1, 1, 1), width=4)", 1,
     [](const std::vector<TvQuad>& quads) { expectCorners(quads[0], {{0, 2}, {0, -2}, {10, -2}, {10, 2}}); }},
    {"ClosedSquareJoinsOnAveragedNormals",
     "b = FloatBuffer(0)\n"
     "    for n in (0, 0, 10, 0, 10, 10, 0, 10):\n"
     "        b.append(n)\n"
     "    draw.polyline(b, color=(1, 1, 1, 1), closed=True)",
     4,
     [](const std::vector<TvQuad>& quads) {
       // The half width 0.5 is laid along the unit diagonal, whose x and y parts are each
       // sqrt(0.5), giving about 0.354. The joined normal is not lengthened at the corner.
       const float h = 0.5f * std::sqrt(0.5f);
       // Every corner sits on the diagonal between its two sides.
       expectCorners(quads[0], {{h, h}, {-h, -h}, {10 + h, -h}, {10 - h, h}});
       // The closing side ends on the same two points where the first side begins, so the outline
       // has no gap.
       expectCorners(quads[3], {{h, 10 - h}, {-h, 10 + h}, {-h, -h}, {h, h}});
     }},
    {"PolylineOfOnePointOrRepeatedPointsDrawsNothing",
     "draw.polyline([1, 2, 3], color=(1, 1, 1))\n    draw.polyline([4, 4, 4, 4], color=(1, 1, 1))", 0, noCheck},
};

class DrawTest : public PythonPlayerTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, QueuesTheFramesQuads) {
  const DrawCase& c = GetParam();
  std::unique_ptr<Player> player =
      startGame({{"main.py", std::string("from tavlo import *\ndef start():\n    ") + c.statement + "\n"}});
  // The tick runs start(), and the quads are inspected before another tick begins a new frame.
  tick(*player);
  const Engine& engine = *player->engine();
  ASSERT_FALSE(engine.hasError) << engine.error.message;
  // Must stop the test on a mismatch, since the check that follows indexes the list.
  ASSERT_EQ(engine.queuedQuads().size(), c.quads);
  c.check(engine.queuedQuads());
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Draw, DrawTest, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(PythonPlayerTest, DrawRefusesWhatItCannotRead) {
  // The colour of a line has to be passed by keyword, as a fifth positional argument is refused.
  const std::vector<ShowCase> cases = {
      {"draw.polyline('abc')", "TypeError: polyline points must be a FloatBuffer, tuple or list, not str"},
      {"draw.rect(0, 0, 1)", "TypeError: rect() missing required argument 'height' (pos 4)"},
      {"draw.rect(0, 0, 1, 1, fill=5)", "TypeError: object of type 'int' has no len()"},
      {"draw.line(0, 0, 1, 1, (1, 1, 1))", "TypeError: line() takes at most 4 positional arguments (5 given)"},
      {"type(draw)()", "TypeError: cannot create 'tavlo.draw' instances"},
  };
  std::unique_ptr<Player> player = startGame({{"main.py", showGame("from tavlo import *\n", cases)}});
  expectShown(tick(*player).out, cases);
  // A refused call must raise before it queues anything, so no partial shape is left in the frame.
  EXPECT_TRUE(player->engine()->queuedQuads().empty());
}

}  // namespace
}  // namespace python_test
