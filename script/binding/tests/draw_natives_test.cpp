/*
 * Checks the shapes the draw natives produce, without drawing anything. Drawing sets up a host
 * over a game's VM, but with services that record quads and lines, so a native called by name
 * leaves its output in those lists. The tests compare corners, colours, widths and the order of
 * calls, and clear the record between cases that share a Drawing. Filled shapes and polylines
 * arrive as quads, outlines and plain lines as line calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "script/binding/native_family.h"
#include "script/binding/tests/game_fixture.h"
#include "script/binding/tests/native_call_args.h"
#include "script/binding/value_natives.h"

namespace tavlo_script::binding_test {
namespace {

using vm_test::ValueBuilder;

// One recorded line, with the fields in the order of the draw_line arguments so that expected
// values can be written as plain lists.
struct LineCall {
  float x1, y1, x2, y2, width, r, g, b, a;
  friend bool operator==(const LineCall&, const LineCall&) = default;
};

// GoogleTest finds this by its name and uses it to show a line readably when a comparison fails.
void PrintTo(const LineCall& l, std::ostream* os) {
  *os << "(" << l.x1 << "," << l.y1 << ")->(" << l.x2 << "," << l.y2 << ") w" << l.width << " rgba " << l.r << ","
      << l.g << "," << l.b << "," << l.a;
}

// Keeps what the natives draw, in order, instead of drawing it.
class RecordingServices : public TestServices {
 public:
  using TestServices::TestServices;
  void draw_quad(const TvQuad& quad) override {
    quads.push_back(quad);
    order += 'q';
  }
  void draw_line(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) override {
    lines.push_back({x1, y1, x2, y2, width, r, g, b, a});
    order += 'l';
  }
  std::vector<TvQuad> quads;
  std::vector<LineCall> lines;
  std::string order;  // 'q' per quad and 'l' per line
};

// A host over the game's VM whose drawing is recorded.
struct Drawing {
  // The order of these members matters: the services need the game's engine, and the host needs
  // the game and the services, so each is built after what it refers to.
  Game game{""};
  RecordingServices services{game.engine};
  EngineHost host{game.world(), services, *game.vm, game.module};
  ValueBuilder v = game.values();

  // The error text, empty when the call succeeded.
  std::string draw(std::string_view name, std::vector<Value> positional, const CallArgs::Keywords& keywords = {}) {
    std::string error;
    Value ignored;
    const bool ok =
        call_in_family(host, draw_natives(), name, CallArgs(std::move(positional), keywords), &ignored, &error);
    // A native must report failure and text together: an error text with success, or a failure
    // without one, is itself a test failure.
    EXPECT_EQ(ok, error.empty()) << name;
    return ok ? "" : error;
  }
  // Makes floats only; tests that need integers build them through v.
  std::vector<Value> numbers(std::initializer_list<double> values) {
    std::vector<Value> out;
    for (double value : values) out.push_back(Value::number(value));
    return out;
  }
  void clear() {
    services.quads.clear();
    services.lines.clear();
    services.order.clear();
  }
};

// Builds a quad of one colour with texture coordinates 0. Four corners are expected, and a fifth
// would write past the quad's array.
TvQuad flat(std::initializer_list<std::pair<float, float>> corners, float r, float g, float b, float a) {
  TvQuad quad;
  int i = 0;
  for (const auto& [x, y] : corners) quad.v[i++] = TvVertex{x, y, 0, 0, r, g, b, a};
  return quad;
}

// Compares positions only and allows a small error, for corners that come from rounded arithmetic.
void expect_corners_near(const TvQuad& quad, std::initializer_list<std::pair<float, float>> corners) {
  int i = 0;
  for (const auto& [x, y] : corners) {
    EXPECT_NEAR(quad.v[i].x, x, 1e-4) << "corner " << i;
    EXPECT_NEAR(quad.v[i].y, y, 1e-4) << "corner " << i;
    ++i;
  }
}

// A rectangle without fill or stroke draws nothing, and neither does a fill with alpha 0. A colour
// of three numbers gets alpha 1.
TEST(DrawNatives, RectanglesFillAndOutlineOnlyWithVisibleColours) {
  Drawing d;
  EXPECT_EQ(d.draw("draw.rect", d.numbers({0, 0, 10, 5})), "");
  EXPECT_EQ(d.services.order, "");
  d.draw("draw.rect", d.numbers({0, 0, 10, 5}), {{"fill", d.v.tuple({d.v.i(1), d.v.i(0), d.v.i(0), d.v.i(0)})}});
  EXPECT_EQ(d.services.order, "");

  d.draw("draw.rect", d.numbers({0, 0, 10, 5}), {{"fill", d.v.tuple({d.v.i(1), d.v.i(0), d.v.i(0)})}});
  ASSERT_EQ(d.services.order, "q");
  EXPECT_EQ(d.services.quads[0], flat({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 1, 0, 0, 1));
  d.clear();

  d.draw("draw.rect", d.numbers({1, 2, 10, 5}), {{"stroke", d.v.list({d.v.i(0), d.v.i(1), d.v.i(0)})},
                                                 {"stroke_width", d.v.i(2)}});
  // One line per side, each starting where the last one ended: from (1, 2) across to (11, 2), then
  // (11, 7), (1, 7) and back.
  EXPECT_EQ(d.services.order, "llll");
  EXPECT_EQ(d.services.lines, (std::vector<LineCall>{{1, 2, 11, 2, 2, 0, 1, 0, 1},
                                                      {11, 2, 11, 7, 2, 0, 1, 0, 1},
                                                      {11, 7, 1, 7, 2, 0, 1, 0, 1},
                                                      {1, 7, 1, 2, 2, 0, 1, 0, 1}}));
}

TEST(DrawNatives, CirclesClampTheirSegmentsAndAlternateFillAndOutline) {
  Drawing d;
  const Value white = d.v.tuple({d.v.i(1), d.v.i(1), d.v.i(1)});
  struct Case {
    Value segments;
    std::size_t quads;
  };
  // The count is held between 3 and 128. Left out, or given as a float, it is 12. The last case
  // needs the clamp to come before any narrowing, since the low 32 bits of 2^40 are 0 and would
  // end up as 3.
  for (const Case& c : {Case{d.v.i(2), 3}, Case{d.v.i(1000), 128}, Case{Value{}, 12}, Case{d.v.f(40.0), 12},
                        Case{d.v.i(-5), 3}, Case{d.v.i(std::int64_t{1} << 40), 128}}) {
    d.clear();
    CallArgs::Keywords keywords = {{"fill", white}};
    if (!c.segments.is_nil()) keywords.push_back({"segments", c.segments});
    d.draw("draw.circle", d.numbers({0, 0, 5}), keywords);
    EXPECT_EQ(d.services.quads.size(), c.quads) << d.game.repr(c.segments);
  }

  d.clear();
  d.draw("draw.circle", d.numbers({10, 20, 5}),
         {{"fill", white}, {"stroke", white}, {"segments", d.v.i(4)}, {"stroke_width", d.v.i(3)}});
  // Each segment draws its fill and then its own stretch of outline, rather than all fills first.
  EXPECT_EQ(d.services.order, "qlqlqlql");
  // Each slice is a triangle drawn as a quad, with the centre as first and last corner. With four
  // segments the rim runs (15, 20), (10, 25), (5, 20), (10, 15).
  expect_corners_near(d.services.quads[0], {{10, 20}, {15, 20}, {10, 25}, {10, 20}});
  expect_corners_near(d.services.quads[2], {{10, 20}, {5, 20}, {10, 15}, {10, 20}});
  EXPECT_NEAR(d.services.lines[3].x2, 15, 1e-4);  // the last segment closes the rim
  EXPECT_NEAR(d.services.lines[3].y2, 20, 1e-4);
  EXPECT_EQ(d.services.lines[0].width, 3.0f);
}

// The engine draws quads, so the fourth corner repeats the first. The outline comes after the fill
// and closes back to the start.
TEST(DrawNatives, TrianglesRepeatTheirFirstCornerAndOutlineInOrder) {
  Drawing d;
  const Value blue = d.v.tuple({d.v.i(0), d.v.i(0), d.v.i(1)});
  d.draw("draw.triangle", d.numbers({0, 0, 4, 0, 0, 3}), {{"fill", blue}, {"stroke", blue}});
  EXPECT_EQ(d.services.order, "qlll");
  EXPECT_EQ(d.services.quads[0], flat({{0, 0}, {4, 0}, {0, 3}, {0, 0}}, 0, 0, 1, 1));
  EXPECT_EQ(d.services.lines, (std::vector<LineCall>{{0, 0, 4, 0, 1, 0, 0, 1, 1},
                                                      {4, 0, 0, 3, 1, 0, 0, 1, 1},
                                                      {0, 3, 0, 0, 1, 0, 0, 1, 1}}));
}

// Only color and width count here; fill and stroke_width are ignored. A string is not taken as a
// colour and leaves the line white. Unlike a rectangle's fill, a line with alpha 0 is still drawn.
TEST(DrawNatives, LinesAlwaysDrawInTheirOwnColourAndWidth) {
  Drawing d;
  d.draw("draw.line", d.numbers({0, 0, 10, 0}));
  d.draw("draw.line", d.numbers({0, 0, 10, 0}), {{"color", d.v.s("red")}, {"fill", d.v.tuple({d.v.i(1)})}});
  d.draw("draw.line", d.numbers({1, 2, 3, 4}), {{"color", d.v.tuple({d.v.i(0), d.v.i(1), d.v.i(0), d.v.i(0)})},
                                                {"width", d.v.i(3)},
                                                {"stroke_width", d.v.i(9)}});
  EXPECT_EQ(d.services.order, "lll");
  EXPECT_EQ(d.services.lines, (std::vector<LineCall>{{0, 0, 10, 0, 1, 1, 1, 1, 1},
                                                      {0, 0, 10, 0, 1, 1, 1, 1, 1},
                                                      {1, 2, 3, 4, 3, 0, 1, 0, 0}}));
}

TEST(DrawNatives, PolylinesDrawAQuadPerSegmentWithJoinedEnds) {
  Drawing d;
  // Makes a script list that holds only floats; the tuple case below covers integers.
  auto list = [&d](std::initializer_list<double> values) {
    ListObj* l = d.game.vm->heap().new_list(static_cast<std::uint32_t>(values.size()), false);
    for (double value : values) d.game.vm->heap().list_push(l, Value::number(value));
    return Value::object(l);
  };
  struct Case {
    const char* label;
    Value points;
    CallArgs::Keywords keywords;
    std::size_t quads;
    std::string error;
  };
  // Numbers are taken in pairs as points, and each pair of neighbours gives a quad, so three
  // points give two, or three when closed. Two equal points have no direction and give none. None
  // or a single number draws nothing without an error, while a dict or a string is refused.
  const Case cases[] = {
      {"open", list({0, 0, 10, 0, 10, 10}), {}, 2, ""},
      {"closed", list({0, 0, 10, 0, 10, 10}), {{"closed", d.v.b(true)}}, 3, ""},
      {"an odd float is dropped", list({0, 0, 10, 0, 10}), {}, 1, ""},
      {"one point", list({5, 5}), {}, 0, ""},
      {"too short", list({0, 0, 0, 0}), {}, 0, ""},
      {"tuple", d.v.tuple({d.v.i(0), d.v.i(0), d.v.i(3), d.v.i(4)}), {}, 1, ""},
      {"points read as numbers", d.v.list({Value::vec2(1, 1), d.v.tuple({d.v.i(5), d.v.i(5)})}), {}, 0, ""},
      {"None", Value{}, {}, 0, ""},
      {"a number", d.v.i(5), {}, 0, ""},
      {"a dict", d.v.dict({}), {}, 0, "draw.polyline needs a sequence of numbers"},
      {"a string", d.v.s("0 0 1 1"), {}, 0, "draw.polyline needs a sequence of numbers"},
  };
  for (const Case& c : cases) {
    d.clear();
    EXPECT_EQ(d.draw("draw.polyline", {c.points}, c.keywords), c.error) << c.label;
    EXPECT_EQ(d.services.quads.size(), c.quads) << c.label;
    EXPECT_TRUE(d.services.lines.empty()) << c.label;
  }

  d.clear();
  d.draw("draw.polyline", {list({0, 0, 10, 0})}, {{"width", d.v.i(4)}});
  ASSERT_EQ(d.services.quads.size(), 1u);
  // Half of the width, 2, lies on each side of the line, and the default colour is white.
  EXPECT_EQ(d.services.quads[0], flat({{0, 2}, {0, -2}, {10, -2}, {10, 2}}, 1, 1, 1, 1));

  // At the bend the ends meet on the averaged normal; the free ends keep their own.
  d.clear();
  d.draw("draw.polyline", {list({0, 0, 10, 0, 10, 10})},
         {{"width", d.v.i(2)}, {"color", d.v.tuple({d.v.i(1), d.v.i(0), d.v.i(0)})}});
  ASSERT_EQ(d.services.quads.size(), 2u);
  // The two segments have the normals (0, 1) and (-1, 0), whose average scaled to length 1 is (-h,
  // h). With half the width being 1, the shared corners are (10 - h, h) and (10 + h, -h), and both
  // quads use them, so no gap opens at the bend.
  const float h = std::sqrt(0.5f);
  expect_corners_near(d.services.quads[0], {{0, 1}, {0, -1}, {10 + h, -h}, {10 - h, h}});
  expect_corners_near(d.services.quads[1], {{10 - h, h}, {10 + h, -h}, {11, 10}, {9, 10}});
  EXPECT_EQ(d.services.quads[1].v[0].r, 1.0f);
  EXPECT_EQ(d.services.quads[1].v[0].g, 0.0f);

  // A FloatBuffer gives its stored floats; other engine values are refused.
  std::string error;
  Value buffer;
  ASSERT_TRUE(make_buffer(d.host, "FloatBuffer", CallArgs({d.v.i(8)}), &buffer, &error));
  auto* bytes = static_cast<EngineObj*>(object_of(buffer, ObjectKind::engine))->data();
  // Four floats of a capacity of eight are in use, so the unused slots must not add points.
  const std::uint32_t count = 4;
  const float floats[] = {0, 0, 0, 10};
  std::memcpy(bytes, &count, sizeof count);
  // The items start after the count and the capacity, four bytes each.
  std::memcpy(bytes + 8, floats, sizeof floats);
  d.clear();
  EXPECT_EQ(d.draw("draw.polyline", {buffer}), "");
  ASSERT_EQ(d.services.quads.size(), 1u);
  // With the default width of 1, the edges lie half a unit to either side of the vertical line.
  expect_corners_near(d.services.quads[0], {{-0.5f, 0}, {0.5f, 0}, {0.5f, 10}, {-0.5f, 10}});
  Value colour;
  ASSERT_TRUE(make_color(d.host, CallArgs(), &colour, &error));
  // A colour is an engine value as well, so the native has to check which type it holds and not
  // just that it is one.
  EXPECT_EQ(d.draw("draw.polyline", {colour}), "draw.polyline needs a sequence of numbers");
}

// An unknown name comes back as an error that names it, and nothing is drawn.
TEST(DrawNatives, UnknownDrawNamesAreRefused) {
  Drawing d;
  EXPECT_EQ(d.draw("draw.ellipse", d.numbers({0, 0, 1, 1})), "draw.ellipse is not part of the engine yet");
  EXPECT_EQ(d.services.order, "");
}

}  // namespace
}  // namespace tavlo_script::binding_test
