// The shape constructors Rect, Triangle, Circle, Line and Polyline: one reading of
// the keywords every shape shares, then each shape's own size or points.

#include <algorithm>
#include <cstring>

#include "script/binding/engine_host.h"
#include "script/binding/value_items.h"
#include "script/binding/value_natives.h"

namespace tavlo_script {

namespace {

// A shape outlines one pixel wide and rounds a circle with 12 segments unless told otherwise.
constexpr float kDefaultStrokeWidth = 1.0f;
constexpr std::uint8_t kDefaultSegments = 12;
// A point takes two floats, x and then y.
constexpr std::uint32_t kMostPointFloats = kTvShapeMaxPoints * 2;

struct ShapeKind {
  std::string_view name;
  TvShapeKind kind;
};
constexpr ShapeKind kShapeKinds[] = {
    {"Rect", kTvShapeRect}, {"Triangle", kTvShapeTriangle}, {"Circle", kTvShapeCircle},
    {"Line", kTvShapeLine}, {"Polyline", kTvShapePolyline},
};

// The coordinate names of Line and Triangle, in positional order.
constexpr std::string_view kCoordinateNames[] = {"x1", "y1", "x2", "y2", "x3", "y3"};
constexpr std::uint8_t kLinePoints = 2;
constexpr std::uint8_t kTrianglePoints = 3;

// Argument `index` as a number, else the keyword `name`, else 0.
float argument_or_keyword(const NativeArgs& args, std::uint32_t index, std::string_view name) {
  // A positional argument wins over its keyword. Line(1, 2, x2=3, y2=4) takes indexes 0 and 1 by
  // position and 2 and 3 by name.
  if (index < args.positional_count) return float_at(args, index);
  if (const Value* keyword = args.keyword(name)) return static_cast<float>(keyword->as_number());
  return 0.0f;
}

}  // namespace

// Reads the shared keywords into a local shape, lets the switch fill in the kind's own fields,
// then copies the whole into a new engine value. `out` is written only on success.
bool make_shape(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  const ShapeKind* kind = nullptr;
  for (const ShapeKind& candidate : kShapeKinds) {
    if (candidate.name == name) kind = &candidate;
  }
  // An unknown name returns false without writing an error text.
  if (!kind) return false;

  TvShapeData shape;
  shape.kind = kind->kind;
  shape.strokeWidth = kDefaultStrokeWidth;
  shape.segments = kDefaultSegments;
  if (const Value* fill = args.keyword("fill"))
    host.color_from(*fill, &shape.fillR, &shape.fillG, &shape.fillB, &shape.fillA);
  if (const Value* stroke = args.keyword("stroke")) {
    host.color_from(*stroke, &shape.strokeR, &shape.strokeG, &shape.strokeB, &shape.strokeA);
  }
  if (const Value* width = args.keyword("stroke_width")) shape.strokeWidth = static_cast<float>(width->as_number());
  // Writes the same outline colour as "stroke" and is read after it, so "color" wins when both are
  // given.
  if (const Value* colour = args.keyword("color")) {
    host.color_from(*colour, &shape.strokeR, &shape.strokeG, &shape.strokeB, &shape.strokeA);
  }
  // A rectangle's width is its size; every other shape's is its outline's.
  if (const Value* width = args.keyword("width"); width && kind->kind != kTvShapeRect) {
    // Read after "stroke_width", so it wins: a Circle with stroke_width=2 and width=3 gets an
    // outline of 3.
    shape.strokeWidth = static_cast<float>(width->as_number());
  }
  if (const Value* closed = args.keyword("closed")) shape.closed = host.vm().truthy(*closed) ? 1 : 0;
  if (const Value* segments = args.keyword("segments")) {
    // A value that is not an integer is not rounded; it gives the default of 12.
    shape.segments = segments->is_int() ? static_cast<std::uint8_t>(segments->i) : kDefaultSegments;
  }

  switch (kind->kind) {
    case kTvShapeRect: {
      shape.width = float_at(args, 0);
      shape.height = float_at(args, 1);
      // Here the keyword wins over the position, unlike the coordinates of Line and Triangle:
      // Rect(10, 20, width=30) is 30 wide and 20 high.
      if (const Value* width = args.keyword("width")) shape.width = static_cast<float>(width->as_number());
      if (const Value* height = args.keyword("height")) shape.height = static_cast<float>(height->as_number());
      float pivot[2];
      // The pivot is taken only when two numbers could be read; otherwise the shape's own pivot
      // stays and no error is raised.
      if (const Value* keyword = args.keyword("pivot"); keyword && host.numbers_from(*keyword, pivot, 2) == 2) {
        shape.pivotX = pivot[0];
        shape.pivotY = pivot[1];
      }
      break;
    }
    case kTvShapeCircle:
      shape.radius = float_at(args, 0);
      // As with Rect, the keyword replaces the positional value.
      if (const Value* radius = args.keyword("radius")) shape.radius = static_cast<float>(radius->as_number());
      break;
    case kTvShapeLine:
    case kTvShapeTriangle: {
      shape.pointCount = kind->kind == kTvShapeLine ? kLinePoints : kTrianglePoints;
      // A line reads the first four coordinate names and a triangle all six. A coordinate that is
      // not given is 0, not an error.
      for (std::uint32_t i = 0; i < shape.pointCount * 2u; ++i) {
        shape.points[i] = argument_or_keyword(args, i, kCoordinateNames[i]);
      }
      break;
    }
    case kTvShapePolyline: {
      const Value* points = args.keyword("points");
      // The "points" keyword comes before the first positional argument; with neither, an empty
      // Value is read.
      const Value first = points ? *points : args.positional_count > 0 ? args.positional[0] : Value{};
      const Value* items = nullptr;
      std::uint32_t count = 0;
      // Anything that is not a sequence adds no points and raises no error.
      if (sequence_items(first, &items, &count)) {
        // The sequence is flat, x and y in turn, and numbers past the limit are dropped so that
        // they stay within the shape's points.
        const std::uint32_t floats = std::min(count, kMostPointFloats);
        for (std::uint32_t i = 0; i < floats; ++i) shape.points[i] = static_cast<float>(items[i].as_number());
        // Only whole pairs count: five numbers give 5 / 2 = 2 points, and the fifth number is
        // stored but belongs to no point.
        shape.pointCount = static_cast<std::uint8_t>(floats / 2);
      }
      break;
    }
    default: break;
  }

  // The size asked for must match the copy below, which fills the value's data with the whole
  // struct.
  EngineObj* value = new_value(host, name, sizeof shape, error);
  if (!value) return false;
  std::memcpy(value->data(), &shape, sizeof shape);
  *out = Value::object(value);
  return true;
}

}  // namespace tavlo_script
