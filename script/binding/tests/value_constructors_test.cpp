/*
 * Checks the constructors a script uses to make engine values such as colours, shapes, text,
 * bodies, cameras, buffers and meshes. Each test builds a value by name from positional and
 * keyword arguments, copies its raw bytes out and compares them with an expected record, so byte
 * layouts and defaults are tested together. The helpers at the top split the work: one makes a
 * value that must succeed, one collects the error of a call that must fail, and the rest decode
 * bytes. A late test assigns made values to an entity, to show that the components accept them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/binding/tests/game_fixture.h"
#include "script/binding/tests/native_call_args.h"
#include "script/binding/value_natives.h"

namespace tavlo_script::binding_test {
namespace {

using vm_test::ValueBuilder;

// The result may be null, and the callers check for that before using it.
const EngineObj* engine_object(const Value& value) {
  return static_cast<const EngineObj*>(object_of(value, ObjectKind::engine));
}

// Makes a value that must succeed and checks it carries its constructor's type.
Value make(Game& game, std::string_view name, const CallArgs& args) {
  Value out;
  std::string error;
  EXPECT_TRUE(construct_value(*game.host, name, args, &out, &error)) << name << ": " << error;
  const EngineObj* value = engine_object(out);
  EXPECT_NE(value, nullptr) << name;
  // The check above does not stop the test, so a null must be skipped here or the type comparison
  // would crash.
  if (value) {
    EXPECT_EQ(value->type, game.vm->registry().find(name)) << name;
  }
  return out;
}

// The error of a constructor call that must fail.
std::string refusal(Game& game, std::string_view name, const CallArgs& args) {
  Value out;
  std::string error;
  EXPECT_FALSE(construct_value(*game.host, name, args, &out, &error)) << name;
  return error;
}

// Returns a copy, so the bytes stay usable after later calls make more values. A value that is no
// engine object gives no bytes.
std::vector<std::uint8_t> value_bytes(const Value& value) {
  const EngineObj* object = engine_object(value);
  if (!object) return {};
  return std::vector<std::uint8_t>(object->data(), object->data() + object->length);
}

// On a size mismatch the test is marked failed and a default record is returned, so the copy never
// reads past the value. memcpy also avoids relying on the alignment of the bytes.
template <typename Record>
Record record_of(const Value& value) {
  Record record;
  const std::vector<std::uint8_t> bytes = value_bytes(value);
  EXPECT_EQ(bytes.size(), sizeof record);
  if (bytes.size() == sizeof record) std::memcpy(&record, bytes.data(), sizeof record);
  return record;
}

// Trailing bytes that do not fill a whole float are dropped, so this is meant for values made
// purely of floats.
std::vector<float> floats_of(const Value& value) {
  const std::vector<std::uint8_t> bytes = value_bytes(value);
  std::vector<float> floats(bytes.size() / sizeof(float));
  std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
  return floats;
}

// The record that a shape constructor gives when no argument changes it. Stroke width 1 and 12
// segments are set for every kind, even those that have no use for segments; the other fields keep
// the initial values of TvShapeData.
TvShapeData shape_defaults(TvShapeKind kind) {
  TvShapeData shape;
  shape.kind = kind;
  shape.strokeWidth = 1;
  shape.segments = 12;
  return shape;
}

// A colour fills its missing components with 1 and a vector with 0. The integer vectors cut toward
// zero, so -2.7 becomes -2 and -0.5 becomes 0, but they still store floats, which is why one
// decoder serves all cases. True counts as 1, and a fourth argument to Vector3 is ignored.
TEST(ValueConstructors, ColoursAndVectorsFillMissingComponentsAndIntegerKindsTruncate) {
  Game game("");
  const Value t = ValueBuilder::b(true);
  struct Case {
    std::string_view name;
    std::vector<Value> args;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"Color", {}, {1, 1, 1, 1}},
      {"Color", {ValueBuilder::f(0.5)}, {0.5f, 1, 1, 1}},
      {"Color", {ValueBuilder::i(0), ValueBuilder::f(0.25), t}, {0, 0.25f, 1, 1}},
      {"Vector2i", {ValueBuilder::f(2.7), ValueBuilder::f(-2.7)}, {2, -2}},
      {"Vector2", {ValueBuilder::f(2.7)}, {2.7f, 0}},
      {"Vector3", {ValueBuilder::i(1), ValueBuilder::i(2), ValueBuilder::i(3), ValueBuilder::i(4)}, {1, 2, 3}},
      {"Vector3i", {ValueBuilder::f(9.99)}, {9, 0, 0}},
      {"Vector4", {t, ValueBuilder::f(-1.5)}, {1, -1.5f, 0, 0}},
      {"Vector4i", {ValueBuilder::f(-0.5), ValueBuilder::f(1e3 + 0.75)}, {0, 1000, 0, 0}},
  };
  for (const Case& c : cases) {
    const CallArgs args(c.args);
    EXPECT_EQ(floats_of(make(game, c.name, args)), c.expected) << c.name << " with " << c.args.size();
  }
}

TEST(ValueConstructors, ShapesShareTheirKeywordsAndReadTheirOwnSizesAndPoints) {
  Game game("");
  ValueBuilder v = game.values();

  // No arguments at all must still give a complete, usable record.
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Rect", CallArgs())), shape_defaults(kTvShapeRect));

  TvShapeData rect = shape_defaults(kTvShapeRect);
  // For Rect, width is the size, so its outline needs the separate stroke_width keyword. The
  // height not given stays at its default.
  rect.width = 10;
  rect.strokeWidth = 2;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Rect", CallArgs({}, {{"width", v.i(10)}, {"stroke_width", v.i(2)}}))),
            rect);

  TvShapeData filled = shape_defaults(kTvShapeRect);
  filled.width = 3;
  filled.height = 4;
  // Three colour components are enough: (1, 0, 0) sets red, and the missing alpha is filled with
  // 1. The stroke below works the same way and comes as a list instead of a tuple.
  filled.fillR = filled.fillA = 1;
  filled.pivotX = filled.pivotY = 0.5f;
  filled.strokeB = filled.strokeA = 1;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Rect",
                                        CallArgs({v.i(3), v.i(4)}, {{"fill", v.tuple({v.i(1), v.i(0), v.i(0)})},
                                                                    {"pivot", v.tuple({v.f(0.5), v.f(0.5)})},
                                                                    {"stroke", v.list({v.i(0), v.i(0), v.i(1)})}}))),
            filled);

  // `width` is the outline's width for every shape but Rect; `color` is its colour.
  TvShapeData line = shape_defaults(kTvShapeLine);
  line.strokeWidth = 3;
  // A line has two points even when no coordinate is given; they stay at the initial values.
  line.pointCount = 2;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Line", CallArgs({}, {{"width", v.i(3)}}))), line);
  // The record is reused, so the stroke width of the previous case has to be put back to the
  // default.
  line.strokeWidth = 1;
  line.strokeG = line.strokeA = 1;
  // Positional coordinates win over keywords: x1 stays 1 although x1=99 is passed. x2 and y2 have
  // no positional value and come from their keywords.
  const float line_points[] = {1, 2, 5, 6};
  std::memcpy(line.points, line_points, sizeof line_points);
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Line", CallArgs({v.i(1), v.i(2)}, {{"x2", v.i(5)},
                                                                                  {"y2", v.i(6)},
                                                                                  {"x1", v.i(99)},
                                                                                  {"color", v.tuple({v.i(0), v.i(1), v.i(0)})}}))),
            line);

  TvShapeData triangle = shape_defaults(kTvShapeTriangle);
  triangle.pointCount = 3;
  // The three positional numbers fill x1, y1 and x2, and the keywords give y2 and y3. x3 is not
  // given and becomes 0, so the corners are (0, 0), (4, 0) and (0, 3).
  const float triangle_points[] = {0, 0, 4, 0, 0, 3};
  std::memcpy(triangle.points, triangle_points, sizeof triangle_points);
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Triangle",
                                        CallArgs({v.i(0), v.i(0), v.i(4)}, {{"y3", v.i(3)}, {"y2", v.i(0)}}))),
            triangle);

  // segments keeps the int's low byte; a float is no segment count.
  TvShapeData circle = shape_defaults(kTvShapeCircle);
  // 300 - 256 = 44.
  circle.segments = 44;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Circle", CallArgs({}, {{"segments", v.i(300)}}))), circle);
  // The float 20.0 is ignored, so the count returns to the default of 12.
  circle.segments = 12;
  // For the radius the keyword wins over the positional 5, the reverse of how a line treats its
  // coordinates.
  circle.radius = 7;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Circle", CallArgs({v.i(5)}, {{"radius", v.i(7)}, {"segments", v.f(20.0)}}))),
            circle);

  // At most five points are kept; an odd number rounds the count down.
  TvShapeData polyline = shape_defaults(kTvShapePolyline);
  polyline.closed = 1;
  // Twelve numbers make six points; the sixth is dropped, and the ten numbers of the first five
  // are stored.
  polyline.pointCount = 5;
  for (int i = 0; i < 10; ++i) polyline.points[i] = static_cast<float>(i);
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Polyline",
                                        CallArgs({v.list({v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6),
                                                          v.i(7), v.i(8), v.i(9), v.i(10), v.i(11)})},
                                                 {{"closed", v.i(1)}}))),
            polyline);
  TvShapeData odd = shape_defaults(kTvShapePolyline);
  // Three numbers give 3 / 2 = 1 point, yet the third is still copied into the array, so the
  // expected record must hold it too. The points keyword wins over the positional 7.
  odd.pointCount = 1;
  odd.points[0] = 1;
  odd.points[1] = 2;
  odd.points[2] = 3;
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Polyline",
                                        CallArgs({v.i(7)}, {{"points", v.tuple({v.i(1), v.i(2), v.i(3)})},
                                                            {"closed", v.list({})}}))),
            odd);
  // A positional argument that is no sequence leaves the polyline without points instead of
  // failing.
  EXPECT_EQ(record_of<TvShapeData>(make(game, "Polyline", CallArgs({v.i(7)}))), shape_defaults(kTvShapePolyline));
}

// The value is a fixed record followed directly by the text and one zero byte: 24 + 2 + 1 = 27
// bytes for "hi". The length of the text is therefore known only from the size of the value.
TEST(ValueConstructors, TextHoldsItsRecordTheTextAndANul) {
  Game game("");
  ValueBuilder v = game.values();

  const Value hi = make(game, "Text", CallArgs({v.s("hi")}));
  const std::vector<std::uint8_t> bytes = value_bytes(hi);
  ASSERT_EQ(bytes.size(), 27u);
  TvTextData white;
  // Interning the same text again returns the same id, so the expected font can be looked up after
  // the constructor has already used it.
  white.font = static_cast<std::uint32_t>(game.services.intern("_default"));
  white.r = white.g = white.b = white.a = 1;
  // Ids start at 1, so this shows that a default font is really named and not left unset.
  EXPECT_NE(white.font, 0u);
  EXPECT_EQ(value_bytes(make(game, "Text", CallArgs({v.s("")}))).size(), sizeof(TvTextData) + 1);
  TvTextData record;
  std::memcpy(&record, bytes.data(), sizeof record);
  EXPECT_EQ(record, white);
  // The explicit length keeps the zero byte in the expected string, so the terminator is compared
  // as well.
  EXPECT_EQ(std::string(bytes.begin() + sizeof record, bytes.end()), std::string("hi\0", 3));

  const Value styled = make(game, "Text", CallArgs({}, {{"content", v.s("yo")},
                                                        {"font", v.s("big")},
                                                        {"color", v.tuple({v.i(0), v.i(0), v.i(1)})},
                                                        {"align", v.s("center")}}));
  TvTextData blue;
  blue.font = static_cast<std::uint32_t>(game.services.intern("big"));
  // The colour tuple has no alpha, which is filled with 1.
  blue.b = blue.a = 1;
  blue.align = 1;
  const std::vector<std::uint8_t> styled_bytes = value_bytes(styled);
  ASSERT_EQ(styled_bytes.size(), 27u);
  std::memcpy(&record, styled_bytes.data(), sizeof record);
  EXPECT_EQ(record, blue);
  // The last byte is the terminator and is left out of the comparison.
  EXPECT_EQ(std::string(styled_bytes.begin() + sizeof record, styled_bytes.end() - 1), "yo");

  // Content that is no string is empty; only "right" and "center" align.
  struct Align {
    const char* name;
    std::uint8_t code;
  };
  // The match is case-sensitive: "Right" gives 0, the same as "left".
  for (const Align& align : {Align{"right", 2}, Align{"center", 1}, Align{"left", 0}, Align{"Right", 0}}) {
    const Value made = make(game, "Text", CallArgs({v.i(5)}, {{"align", v.s(align.name)}}));
    EXPECT_EQ(value_bytes(made).size(), sizeof(TvTextData) + 1) << align.name;
    // Reads the raw byte at offset 20, so a change to the layout of TvTextData that moves the
    // alignment must also change this index.
    EXPECT_EQ(value_bytes(made)[20], align.code) << align.name;
  }
}

// Positions and sizes are cut to whole numbers, while movement is stored as fixed point with 16
// fractional bits. Both stop at the 32-bit limits.
TEST(ValueConstructors, GridBodiesDefaultActiveAndSaturateTheirNumbers) {
  Game game("");
  ValueBuilder v = game.values();

  TvBodyData body;
  // The defaults a script gets: present, an 8 by 8 box and every mask bit set.
  body.present = 1;
  body.mask = 0xFFFFFFFFu;
  body.w = body.h = 8;
  EXPECT_EQ(record_of<TvBodyData>(make(game, "GridBody", CallArgs())), body);

  // 1.5 * 65536 = 98304 and -2 * 65536 = -131072. The type "solid" leaves every other field as the
  // default has it.
  body.moveX = 98304;
  body.moveY = -131072;
  EXPECT_EQ(record_of<TvBodyData>(make(game, "GridBody",
                                       CallArgs({}, {{"move", v.tuple({v.f(1.5), v.i(-2)})}, {"type", v.s("solid")}}))),
            body);

  TvBodyData full;
  full.present = 1;
  // 3.9 and -3.9 are both cut toward zero, to 3 and -3.
  full.x = 3;
  full.y = -3;
  // The size may also come as a vec2 in place of a tuple.
  full.w = 16;
  full.h = 4;
  // The mask list names bit numbers: 0 and 2 set 1 + 4.
  full.mask = 0b101;
  full.layer = 44;  // 300's low byte
  EXPECT_EQ(record_of<TvBodyData>(make(game, "GridBody", CallArgs({}, {{"pos", v.tuple({v.f(3.9), v.f(-3.9)})},
                                                                       {"size", Value::vec2(16, 4)},
                                                                       {"mask", v.list({v.i(0), v.i(2)})},
                                                                       {"tag", v.i(300)}}))),
            full);

  // Numbers past the engine's 32-bit ints stop at its limits instead of wrapping.
  TvBodyData far = body;
  // The 1e10 passed for x is well past 2147483647 and stops there.
  far.x = INT32_MAX;
  far.y = INT32_MIN;
  far.w = INT32_MIN;
  // The height of 0.5 is cut to 0 and does not fall back to the default of 8.
  far.h = 0;
  // 1e6 would fit as a whole number, but 1e6 * 65536 does not, so the limit has to apply after
  // scaling. The tag of 3.0 is a float and leaves the layer at its default.
  far.moveX = INT32_MAX;
  far.moveY = INT32_MIN;
  EXPECT_EQ(record_of<TvBodyData>(make(game, "GridBody", CallArgs({}, {{"pos", v.tuple({v.f(1e10), v.f(-1e10)})},
                                                                       {"size", v.tuple({v.f(-1e30), v.f(0.5)})},
                                                                       {"move", v.tuple({v.f(1e6), v.f(-1e6)})},
                                                                       {"tag", v.f(3.0)}}))),
            far);
  // A point of one number is no position.
  EXPECT_EQ(record_of<TvBodyData>(make(game, "GridBody", CallArgs({}, {{"pos", v.tuple({v.i(5)})}}))).x, 0);
}

// A zoom of 1 is supplied by the constructor; the other fields match a plain TvCameraData.
TEST(ValueConstructors, CamerasStartAtZoomOne) {
  Game game("");
  TvCameraData camera;
  camera.zoom = 1;
  EXPECT_EQ(record_of<TvCameraData>(make(game, "Camera", CallArgs())), camera);
  camera.zoom = 2.5f;
  EXPECT_EQ(record_of<TvCameraData>(make(game, "Camera", CallArgs({}, {{"zoom", ValueBuilder::f(2.5)}}))), camera);
}

// A buffer is a header of two 32-bit numbers, the count of stored items and the capacity, followed
// by 4 bytes for each item of capacity. A capacity of 3 therefore takes 8 + 12 = 20 bytes. Zero, a
// missing argument, a float and a bool all give 64, while a negative int is refused.
TEST(ValueConstructors, BuffersTakeAPositiveIntCapacityAndRefuseWhatCannotBeStored) {
  Game game("");
  ValueBuilder v = game.values();
  struct Case {
    std::string_view name;
    Value capacity;
    std::uint32_t expected;
  };
  const Case made[] = {
      {"FloatBuffer", v.i(0), 64},   {"FloatBuffer", v.f(2.5), 64}, {"FloatBuffer", Value{}, 64},
      {"IntBuffer", v.i(3), 3},      {"IntBuffer", v.b(true), 64},  {"FloatBuffer", v.i(1000), 1000},
  };
  for (const Case& c : made) {
    // A nil capacity in the table stands for calling the constructor with no argument at all.
    const CallArgs args(c.capacity.is_nil() ? std::vector<Value>{} : std::vector<Value>{c.capacity});
    const std::vector<std::uint8_t> bytes = value_bytes(make(game, c.name, args));
    ASSERT_EQ(bytes.size(), 8 + 4 * std::size_t{c.expected}) << c.name << " " << c.expected;
    std::uint32_t header[2];
    std::memcpy(header, bytes.data(), sizeof header);
    // A new buffer holds no items yet, whatever its capacity.
    EXPECT_EQ(header[0], 0u);
    EXPECT_EQ(header[1], c.expected);
  }

  struct Refused {
    std::string_view name;
    std::int64_t capacity;
    std::string_view error;
  };
  // Each message about a capacity names its own constructor, while one about memory does not.
  // INT64_MAX also checks that multiplying by the item size cannot overflow into a small number.
  const Refused refused[] = {
      {"FloatBuffer", -1, "FloatBuffer capacity must be positive"},
      {"IntBuffer", INT64_MIN, "IntBuffer capacity must be positive"},
      // 8 + 4 * 2^30 bytes wraps to 8 in 32 bits; the value must not be made that short.
      {"IntBuffer", std::int64_t{1} << 30, "frame budget exhausted"},
      {"FloatBuffer", INT64_MAX, "frame budget exhausted"},
      // Fits a value's size but not one frame's memory.
      {"FloatBuffer", 100'000'000, "frame budget exhausted"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(refusal(game, r.name, CallArgs({v.i(r.capacity)})), r.error) << r.name << " " << r.capacity;
  }
}

// A Mesh value read back: header, vertices and indices.
struct MeshValue {
  std::uint32_t texture = 0, mode = 0;
  std::vector<TvVertex> vertices;
  std::vector<std::int32_t> indices;
};

// Decodes a header of four 32-bit numbers: vertex count, index count, texture and mode. The
// vertices follow, then the indices. A value of the wrong size marks the test failed and gives an
// empty mesh.
MeshValue mesh_of(const Value& value) {
  const std::vector<std::uint8_t> bytes = value_bytes(value);
  MeshValue mesh;
  std::uint32_t header[4] = {};
  EXPECT_GE(bytes.size(), sizeof header);
  if (bytes.size() < sizeof header) return mesh;
  std::memcpy(header, bytes.data(), sizeof header);
  EXPECT_EQ(bytes.size(), sizeof header + header[0] * sizeof(TvVertex) + header[1] * sizeof(std::int32_t));
  // The counts come from the bytes being tested, so they must agree with the real size before
  // anything is resized or copied by them.
  if (bytes.size() != sizeof header + header[0] * sizeof(TvVertex) + header[1] * sizeof(std::int32_t)) return mesh;
  mesh.texture = header[2];
  mesh.mode = header[3];
  mesh.vertices.resize(header[0]);
  mesh.indices.resize(header[1]);
  // An empty vector may hand out a null pointer, which must not be passed to memcpy, hence the
  // checks for zero counts.
  if (header[0]) std::memcpy(mesh.vertices.data(), bytes.data() + sizeof header, header[0] * sizeof(TvVertex));
  if (header[1]) {
    std::memcpy(mesh.indices.data(), bytes.data() + sizeof header + header[0] * sizeof(TvVertex),
                header[1] * sizeof(std::int32_t));
  }
  return mesh;
}

TEST(ValueConstructors, MeshesTakePointsOrWholeVerticesAndIndices) {
  Game game("");
  ValueBuilder v = game.values();

  // Each pair of numbers becomes one vertex with zero texture coordinates and the colour white. As
  // no indices are given, the vertices are numbered in order.
  const MeshValue points = mesh_of(make(
      game, "Mesh", CallArgs({}, {{"points", v.list({v.i(0), v.i(0), v.i(10), v.i(0), v.i(0), v.i(10)})}})));
  const std::vector<TvVertex> white = {
      {0, 0, 0, 0, 1, 1, 1, 1}, {10, 0, 0, 0, 1, 1, 1, 1}, {0, 10, 0, 0, 1, 1, 1, 1}};
  EXPECT_EQ(points.vertices, white);
  EXPECT_EQ(points.indices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(points.mode, 0u);
  EXPECT_EQ(points.texture, 0u);

  // Five numbers make two points and the fifth is dropped. The fill colours every vertex, its
  // alpha included. The mode is a float here and is ignored, so it stays 0.
  const MeshValue five = mesh_of(make(
      game, "Mesh", CallArgs({}, {{"points", v.tuple({v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)})},
                                  {"fill", v.tuple({v.i(1), v.i(0), v.i(0), v.f(0.5)})},
                                  {"mode", v.f(1.0)}})));
  EXPECT_EQ(five.vertices, (std::vector<TvVertex>{{1, 2, 0, 0, 1, 0, 0, 0.5f}, {3, 4, 0, 0, 1, 0, 0, 0.5f}}));
  EXPECT_EQ(five.indices, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(five.mode, 0u);

  // Whole vertices keep their own colours; list indices keep an int's low 32 bits.
  const MeshValue whole = mesh_of(make(
      game, "Mesh",
      CallArgs({}, {{"vertices", v.list({v.i(1), v.i(2), v.f(0.5), v.f(0.25), v.i(0), v.i(1), v.i(0), v.i(1)})},
                    {"points", v.list({v.i(9), v.i(9)})},
                    {"fill", v.tuple({v.i(1), v.i(0), v.i(0)})},
                    {"indices", v.tuple({v.i(2), v.f(1.5), v.i(-1), v.i((std::int64_t{1} << 32) + 7)})},
                    {"mode", v.i(1)}})));
  // One vertex takes eight numbers: position, texture coordinates and colour. When vertices are
  // given, both points and fill are ignored.
  EXPECT_EQ(whole.vertices, (std::vector<TvVertex>{{1, 2, 0.5f, 0.25f, 0, 1, 0, 1}}));
  // The float 1.5 becomes index 0 and is neither cut to 1 nor skipped, so later indices keep their
  // places. 2^32 + 7 keeps its low 32 bits, 7.
  EXPECT_EQ(whole.indices, (std::vector<std::int32_t>{2, 0, -1, 7}));
  EXPECT_EQ(whole.mode, 1u);

  // Buffers give their stored items, not their capacity.
  Value floats = make(game, "FloatBuffer", CallArgs({v.i(8)}));
  Value ints = make(game, "IntBuffer", CallArgs({v.i(8)}));
  // Four floats are two points and two ints are two indices, out of a capacity of eight each.
  // Reading by capacity would give extra vertices and indices.
  const std::uint32_t float_count = 4, int_count = 2;
  const float float_items[] = {5, 6, 7, 8};
  const std::int32_t int_items[] = {1, 0};
  EngineObj* float_buffer = static_cast<EngineObj*>(object_of(floats, ObjectKind::engine));
  EngineObj* int_buffer = static_cast<EngineObj*>(object_of(ints, ObjectKind::engine));
  // The buffers are filled by hand: the item count goes into the first four bytes, and the items
  // start at byte 8, after the capacity, which is left alone.
  std::memcpy(float_buffer->data(), &float_count, 4);
  std::memcpy(float_buffer->data() + 8, float_items, sizeof float_items);
  std::memcpy(int_buffer->data(), &int_count, 4);
  std::memcpy(int_buffer->data() + 8, int_items, sizeof int_items);
  const MeshValue buffered = mesh_of(make(game, "Mesh", CallArgs({}, {{"points", floats}, {"indices", ints}})));
  EXPECT_EQ(buffered.vertices, (std::vector<TvVertex>{{5, 6, 0, 0, 1, 1, 1, 1}, {7, 8, 0, 0, 1, 1, 1, 1}}));
  EXPECT_EQ(buffered.indices, (std::vector<std::int32_t>{1, 0}));

  // Data that is no sequence gives an empty mesh; no data at all is refused.
  const MeshValue empty = mesh_of(make(game, "Mesh", CallArgs({}, {{"points", v.s("0, 0")}})));
  EXPECT_TRUE(empty.vertices.empty());
  EXPECT_TRUE(empty.indices.empty());
  // Points are accepted by keyword only; given positionally they count as no data.
  EXPECT_EQ(refusal(game, "Mesh", CallArgs({v.list({v.i(0), v.i(0)})})), "Mesh needs points= or vertices=");
}

// The layout a constructor writes must be the one the matching component reads, so each value goes
// through set_attr and the world is checked afterwards.
TEST(ValueConstructors, MadeValuesPairWithTheComponentsTheyAreAssignedTo) {
  Game game("");
  ValueBuilder v = game.values();
  const TvEntityId id = game.spawn();
  const EntityId entity = script_entity(id);

  ASSERT_TRUE(game.host->set_attr(entity, "text", make(game, "Text", CallArgs({v.s("score")}))));
  // Assigning splits the value: the characters go to textStrings and the fixed record to texts.
  EXPECT_EQ(game.world().textStrings[id], "score");
  EXPECT_EQ(game.world().texts[id].a, 1.0f);

  ASSERT_TRUE(game.host->set_attr(entity, "body", make(game, "GridBody", CallArgs({}, {{"size", Value::vec2(4, 6)}}))));
  // Bodies and shapes are looked up by the entity's index, while texts, meshes and cameras use the
  // whole id.
  EXPECT_EQ(game.world().bodies[id.index].present, 1);
  EXPECT_EQ(game.world().bodies[id.index].h, 6);

  ASSERT_TRUE(game.host->set_attr(entity, "shape", make(game, "Circle", CallArgs({v.i(5)}))));
  EXPECT_EQ(game.world().shapes[id.index].radius, 5.0f);

  ASSERT_TRUE(game.host->set_attr(
      entity, "mesh", make(game, "Mesh", CallArgs({}, {{"points", v.list({v.i(0), v.i(0), v.i(4), v.i(0), v.i(0), v.i(4)})}}))));
  EXPECT_EQ(game.world().meshes[id].vertices.size(), 3u);
  // The value carries signed indices, and the component stores them as unsigned.
  EXPECT_EQ(game.world().meshes[id].indices, (std::vector<std::uint32_t>{0, 1, 2}));

  ASSERT_TRUE(game.host->set_attr(entity, "camera", make(game, "Camera", CallArgs())));
  EXPECT_EQ(game.world().cameras[id].zoom, 1.0f);
}

// Names are case-sensitive, so "color" is unknown. Sprite, Sound, Music and GridMap must be turned
// down here, as they are not built by construct_value.
TEST(ValueConstructors, OnlyTheValueConstructorsAreKnown) {
  for (std::string_view name : {"Color", "Vector3i", "Text", "Polyline", "GridBody", "IntBuffer", "Mesh"}) {
    EXPECT_TRUE(is_value_constructor(name)) << name;
  }
  for (std::string_view name : {"Sprite", "Sound", "Music", "GridMap", "color", "Vector5", ""}) {
    EXPECT_FALSE(is_value_constructor(name)) << name;
  }
}

}  // namespace
}  // namespace tavlo_script::binding_test
