// The draw namespace: immediate rectangles, circles, triangles, lines and
// polylines, turned into untextured quads and lines for this tick's frame only.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "script/binding/engine_host.h"
#include "script/binding/native_family.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// Turns each draw call of a script into quads and lines that go to the host's services at once.
// Every handler first builds a DrawCall from its arguments. Rectangles, circles and triangles then
// submit their fill followed by their outline, each only if its colour is visible, while lines and
// polylines take a colour and width from other keywords. A polyline becomes one quad per segment,
// with neighbouring quads meeting at shared joint corners. The table at the end ties script names
// to handlers.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
  bool visible() const { return a > 0.0f; }
};
constexpr Colour kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct Point {
  float x = 0, y = 0;
};

constexpr float kDefaultLineWidth = 1.0f;
// Segments count the straight pieces of a rim. The lower bound of 3 is the fewest that enclose an
// area, and the upper one limits how many quads and lines one call can submit.
constexpr std::int64_t kDefaultCircleSegments = 12;
constexpr std::int64_t kFewestCircleSegments = 3;
constexpr std::int64_t kMostCircleSegments = 128;
constexpr float kFullTurn = 6.2831855f;
// Polyline segments and joint directions shorter than this have no direction.
constexpr float kShortestDirection = 0.001f;

// Corners must be given in order around the outline. A triangle is made by passing one corner
// twice, and the texture coordinates stay zero.
TvQuad flat_quad(Point p0, Point p1, Point p2, Point p3, Colour c) {
  TvQuad quad;
  const Point corners[4] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) quad.v[i] = TvVertex{corners[i].x, corners[i].y, 0.0f, 0.0f, c.r, c.g, c.b, c.a};
  return quad;
}

float length(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// The left-hand unit normal of a direction of length `size`.
Point normal_of(Point direction, float size) { return {-direction.y / size, direction.x / size}; }

// The joint normal: the average of two unit normals, normalised unless it nearly vanishes.
Point joint(Point n, Point m) {
  Point average{(n.x + m.x) / 2.0f, (n.y + m.y) / 2.0f};
  // Normals (0, 1) and (-1, 0) average to (-0.5, 0.5) with length 0.707, which scales to (-0.707,
  // 0.707). Opposite normals average to zero, and the size test then avoids dividing by it.
  const float size = length(average);
  if (size > kShortestDirection) average = {average.x / size, average.y / size};
  return average;
}

// What every draw native reads of its call: the first four positional numbers,
// the fill and stroke colours (invisible unless given) and the stroke width.
struct DrawCall {
  // Keeps references to host and arguments, so a DrawCall must not outlive the native call it was
  // built in. A keyword that is not given leaves its default: alpha 0 for the colours, 1 for the
  // width.
  DrawCall(EngineHost& host, const NativeArgs& call) : host(host), args(call) {
    a0 = float_at(args, 0), a1 = float_at(args, 1), a2 = float_at(args, 2), a3 = float_at(args, 3);
    if (const Value* value = args.keyword("fill")) host.color_from(*value, &fill.r, &fill.g, &fill.b, &fill.a);
    if (const Value* value = args.keyword("stroke")) {
      host.color_from(*value, &stroke.r, &stroke.g, &stroke.b, &stroke.a);
    }
    if (const Value* value = args.keyword("stroke_width")) stroke_width = static_cast<float>(value->as_number());
  }

  void quad(const TvQuad& made) const { host.services().draw_quad(made); }
  // Uses stroke_width and therefore suits outlines only; draw.line passes line_width to the
  // services itself.
  void line(Point from, Point to, Colour c) const {
    host.services().draw_line(from.x, from.y, to.x, to.y, stroke_width, c.r, c.g, c.b, c.a);
  }
  // draw.line and draw.polyline: a colour (opaque white) and a width (1) of their own.
  Colour line_colour() const {
    Colour c = kOpaqueWhite;
    if (const Value* value = args.keyword("color")) host.color_from(*value, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  float line_width() const {
    const Value* value = args.keyword("width");
    return value ? static_cast<float>(value->as_number()) : kDefaultLineWidth;
  }

  EngineHost& host;
  const NativeArgs& args;
  float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
  Colour fill, stroke;
  float stroke_width = kDefaultLineWidth;
};

bool draw_rect(EngineHost& host, const NativeArgs& args, Value*, std::string*) {
  const DrawCall call(host, args);
  const float a0 = call.a0, a1 = call.a1, a2 = call.a2, a3 = call.a3;
  // The third and fourth numbers are width and height: 10, 20, 30, 40 gives the corners (10, 20),
  // (40, 20), (40, 60) and (10, 60).
  const Point corners[4] = {{a0, a1}, {a0 + a2, a1}, {a0 + a2, a1 + a3}, {a0, a1 + a3}};
  if (call.fill.visible()) call.quad(flat_quad(corners[0], corners[1], corners[2], corners[3], call.fill));
  if (call.stroke.visible()) {
    // The remainder joins the last corner to the first, which closes the outline.
    for (int i = 0; i < 4; ++i) call.line(corners[i], corners[(i + 1) % 4], call.stroke);
  }
  return true;
}

bool draw_circle(EngineHost& host, const NativeArgs& args, Value*, std::string*) {
  const DrawCall call(host, args);
  std::int64_t segments = kDefaultCircleSegments;
  // Only an int is accepted; a float such as 20.0 leaves the default of 12.
  if (const Value* value = args.keyword("segments"); value && value->is_int()) segments = value->i;
  // Clamping turns 2 into 3 and 500 into 128, and it also keeps a zero from reaching the division
  // for step.
  segments = std::clamp(segments, kFewestCircleSegments, kMostCircleSegments);
  const Point centre{call.a0, call.a1};
  const float radius = call.a2;
  const float step = kFullTurn / static_cast<float>(segments);
  // With 12 segments a step is about 0.5236 radians, or 30 degrees. The last piece asks for
  // rim(segments), a full turn, which meets rim(0) up to float rounding.
  const auto rim = [&](std::int64_t i) {
    const float angle = static_cast<float>(i) * step;
    return Point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  };
  for (std::int64_t i = 0; i < segments; ++i) {
    const Point p0 = rim(i), p1 = rim(i + 1);
    // Each wedge is a triangle sent as a quad, with the centre as both first and last corner.
    if (call.fill.visible()) call.quad(flat_quad(centre, p0, p1, centre, call.fill));
    if (call.stroke.visible()) call.line(p0, p1, call.stroke);
  }
  return true;
}

bool draw_triangle(EngineHost& host, const NativeArgs& args, Value*, std::string*) {
  const DrawCall call(host, args);
  // DrawCall reads just four numbers, so the third corner is fetched from the arguments here.
  const Point p[3] = {{call.a0, call.a1}, {call.a2, call.a3}, {float_at(args, 4), float_at(args, 5)}};
  if (call.fill.visible()) call.quad(flat_quad(p[0], p[1], p[2], p[0], call.fill));
  if (call.stroke.visible()) {
    for (int i = 0; i < 3; ++i) call.line(p[i], p[(i + 1) % 3], call.stroke);
  }
  return true;
}

bool draw_line(EngineHost& host, const NativeArgs& args, Value*, std::string*) {
  const DrawCall call(host, args);
  const Colour c = call.line_colour();
  host.services().draw_line(call.a0, call.a1, call.a2, call.a3, call.line_width(), c.r, c.g, c.b, c.a);
  return true;
}

bool draw_polyline(EngineHost& host, const NativeArgs& args, Value*, std::string* error) {
  const DrawCall call(host, args);
  const Value points_value = args.positional_count > 0 ? args.positional[0] : Value{};
  // Anything that is no object (None, a number) draws nothing and is no mistake.
  if (!points_value.is_ref()) return true;
  std::vector<float> floats;
  const Value* items = nullptr;
  const unsigned char* words = nullptr;
  std::uint32_t count = 0;
  // A sequence is tried before a float buffer. An object that is neither is a mistake and fails
  // the call.
  if (sequence_items(points_value, &items, &count)) {
    floats.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) floats.push_back(static_cast<float>(items[i].as_number()));
  } else if (buffer_words(host.vm(), VM::float_buffer, points_value, &words, &count)) {
    floats.resize(count);
    // The words arrive as raw bytes, so they are copied instead of being read through a float
    // pointer; an empty buffer skips the copy.
    if (count) std::memcpy(floats.data(), words, count * sizeof(float));
  } else {
    *error = "draw.polyline needs a sequence of numbers";
    return false;
  }
  // An odd number at the end is dropped: 5 floats make 2 points.
  const std::size_t point_count = floats.size() / 2;
  if (point_count < 2) return true;
  const auto point = [&floats, point_count](std::size_t i) {
    // Wrapping lets a closed line step from its last point to its first and lets the loop ask for
    // neighbours without range checks.
    const std::size_t at = i % point_count;
    return Point{floats[at * 2], floats[at * 2 + 1]};
  };
  const Colour c = call.line_colour();
  const float half = call.line_width() * 0.5f;
  bool closed = false;
  if (const Value* value = args.keyword("closed")) closed = host.vm().truthy(*value);
  // Three points give 2 segments when open and 3 when closed, the third running from point 2 back
  // to point 0.
  const std::size_t segments = closed ? point_count : point_count - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point a = point(i), b = point(i + 1);
    const Point d{b.x - a.x, b.y - a.y};
    const float size = length(d);
    // Dividing by such a small length would give a meaningless normal, so the segment is left out.
    if (size < kShortestDirection) continue;
    const Point n = normal_of(d, size);
    Point at_a = n, at_b = n;
    // The outer ends of an open line keep the segment's own normal and stay square; without this
    // test the wrapped index would bend them towards the opposite end.
    if (closed || i > 0) {
      // Adding point_count before subtracting keeps the unsigned index from going below zero: with
      // 4 points, the one before 0 is 3.
      const Point previous = point(i + point_count - 1);
      const Point e{a.x - previous.x, a.y - previous.y};
      if (const float e_size = length(e); e_size > kShortestDirection) at_a = joint(n, normal_of(e, e_size));
    }
    if (closed || i + 1 < segments) {
      const Point next = point(i + 2);
      const Point f{next.x - b.x, next.y - b.y};
      if (const float f_size = length(f); f_size > kShortestDirection) at_b = joint(n, normal_of(f, f_size));
    }
    // The corners run around the quad. From (0, 0) to (10, 0) at width 4 the normal is (0, 1) and
    // half is 2, giving (0, 2), (0, -2), (10, -2), (10, 2). Two segments that meet compute the
    // same joint, so their edges coincide.
    call.quad(flat_quad({a.x + at_a.x * half, a.y + at_a.y * half}, {a.x - at_a.x * half, a.y - at_a.y * half},
                        {b.x - at_b.x * half, b.y - at_b.y * half}, {b.x + at_b.x * half, b.y + at_b.y * half}, c));
  }
  return true;
}

constexpr NamedNative<FamilyHandler> kDrawNatives[] = {
    {"draw.rect", draw_rect},         {"draw.circle", draw_circle},     {"draw.triangle", draw_triangle},
    {"draw.line", draw_line},         {"draw.polyline", draw_polyline},
};

}  // namespace

NativeFamily draw_natives() { return kDrawNatives; }

}  // namespace tavlo_script
