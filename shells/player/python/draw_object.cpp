// The `draw` singleton: immediate rectangles, triangles, circles, lines and
// polylines, queued as untextured quads and lines for the current frame only.
#include "shells/player/python/draw_object.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/number_buffers.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// Turns Python drawing calls into quads and lines queued on the current engine. Each function
// parses its arguments, converts all of them, and only then fetches the engine and queues, so a
// bad argument raises without leaving half a shape behind. Closed shapes share one fill and stroke
// parser and skip a paint whose alpha is not above zero, while lines and polylines are queued
// whatever their alpha. Polylines are built as one quad per segment, with neighbouring quads
// sharing their corners at the joints.
constexpr float kDefaultWidth = 1.0f;
constexpr std::int64_t kDefaultSegments = 12;
// Each segment is a quad and a line: 10**9 of them would exhaust memory.
constexpr std::int64_t kMostSegments = 1024;
constexpr float kFullTurn = 6.2831855f;
// Polyline segments and joint directions shorter than this have no direction.
constexpr float kShortestDirection = 0.001f;

struct Point {
  float x = 0, y = 0;
};

// The default is fully transparent, which is how an omitted fill or stroke comes to draw nothing.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
  bool shown() const { return a > 0; }
};

bool colourOf(PyObject* value, Colour* colour) {
  TvRgba rgba{};
  // A null value means the keyword was left out: the conversion is skipped and the zeroed `rgba`
  // becomes the colour.
  if (value && !lenientColourArgument(value, &rgba)) return false;
  *colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

// Stops at the first value that fails, leaving the rest of `out` unwritten, so callers must drop
// the whole array on false. `out` needs room for `count` floats.
bool floats(PyObject* const* values, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    if (!python_binding::float32Argument(values[i], &out[i])) return false;
  }
  return true;
}

bool widthOf(PyObject* value, float* width) {
  *width = kDefaultWidth;
  // The default is already stored at this point, so an omitted width succeeds with 1.0.
  return !value || python_binding::float32Argument(value, width);
}

// The corners must run round the outline, not in zigzag order. Texture coordinates stay 0 because
// these quads carry only colour.
void quad(Engine& engine, const Point (&corners)[4], Colour c) {
  TvQuad made;
  for (int i = 0; i < 4; ++i) made.v[i] = TvVertex{corners[i].x, corners[i].y, 0, 0, c.r, c.g, c.b, c.a};
  engine.drawImmediate(made);
}

void line(Engine& engine, Point from, Point to, float width, Colour c) {
  engine.drawImmediateLine(from.x, from.y, to.x, to.y, width, c.r, c.g, c.b, c.a);
}

// The fill and stroke keywords the closed shapes share.
struct Paint {
  Colour fill, stroke;
  float strokeWidth = kDefaultWidth;
};

bool paintOf(PyObject* fill, PyObject* stroke, PyObject* strokeWidth, Paint* paint) {
  // Stops at the first failure, so a later conversion does not run while an exception is already
  // pending.
  return colourOf(fill, &paint->fill) && colourOf(stroke, &paint->stroke) && widthOf(strokeWidth, &paint->strokeWidth);
}

PyObject* drawLine(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x1", "y1", "x2", "y2", "color", "width", nullptr};
  PyObject* ends[4] = {};
  PyObject* colourValue = nullptr;
  PyObject* widthValue = nullptr;
  // The `$` makes `color` and `width` keyword-only, and `|` makes them optional; a pointer still
  // null afterwards means the argument was not given.
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOO|$OO:line", const_cast<char**>(names), &ends[0], &ends[1],
                                   &ends[2], &ends[3], &colourValue, &widthValue)) {
    return nullptr;
  }
  float at[4];
  Colour colour;
  float width = 0;
  if (!floats(ends, 4, at) || !colourOf(colourValue, &colour) || !widthOf(widthValue, &width)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // Queued whatever the colour's alpha.
  line(*engine, {at[0], at[1]}, {at[2], at[3]}, width, colour);
  Py_RETURN_NONE;
}

PyObject* drawRect(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x", "y", "width", "height", "fill", "stroke", "stroke_width", nullptr};
  PyObject* box[4] = {};
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOO|$OOO:rect", const_cast<char**>(names), &box[0], &box[1],
                                   &box[2], &box[3], &fill, &stroke, &strokeWidth)) {
    return nullptr;
  }
  float at[4];
  Paint paint;
  if (!floats(box, 4, at) || !paintOf(fill, stroke, strokeWidth, &paint)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // The box is turned into edges: x 10, y 20, width 30, height 40 gives right 40 and bottom 60. A
  // negative size is accepted and extends to the left or upwards in coordinates.
  const float x = at[0], y = at[1], right = at[0] + at[2], bottom = at[1] + at[3];
  const Point corners[4] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
  if (paint.fill.shown()) quad(*engine, corners, paint.fill);
  if (paint.stroke.shown()) {
    // The remainder closes the outline: for i = 3 the end is corner 0, so the fourth line returns
    // to the start.
    for (int i = 0; i < 4; ++i) line(*engine, corners[i], corners[(i + 1) % 4], paint.strokeWidth, paint.stroke);
  }
  Py_RETURN_NONE;
}

PyObject* drawTriangle(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x1", "y1", "x2", "y2", "x3", "y3", "fill", "stroke", "stroke_width", nullptr};
  PyObject* coordinates[6] = {};
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOOOO|$OOO:triangle", const_cast<char**>(names),
                                   &coordinates[0], &coordinates[1], &coordinates[2], &coordinates[3],
                                   &coordinates[4], &coordinates[5], &fill, &stroke, &strokeWidth)) {
    return nullptr;
  }
  float at[6];
  Paint paint;
  if (!floats(coordinates, 6, at) || !paintOf(fill, stroke, strokeWidth, &paint)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const Point p[3] = {{at[0], at[1]}, {at[2], at[3]}, {at[4], at[5]}};
  // The fill's fourth corner repeats the third.
  if (paint.fill.shown()) quad(*engine, {p[0], p[1], p[2], p[2]}, paint.fill);
  if (paint.stroke.shown()) {
    for (int i = 0; i < 3; ++i) line(*engine, p[i], p[(i + 1) % 3], paint.strokeWidth, paint.stroke);
  }
  Py_RETURN_NONE;
}

PyObject* drawCircle(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x", "y", "radius", "fill", "stroke", "stroke_width", "segments", nullptr};
  PyObject* circle[3] = {};
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  PyObject* segmentsValue = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOO|$OOOO:circle", const_cast<char**>(names), &circle[0],
                                   &circle[1], &circle[2], &fill, &stroke, &strokeWidth, &segmentsValue)) {
    return nullptr;
  }
  float at[3];
  Paint paint;
  std::int64_t segments = kDefaultSegments;
  if (!floats(circle, 3, at) || !paintOf(fill, stroke, strokeWidth, &paint)) return nullptr;
  if (segmentsValue && !python_binding::smallIntArgument(segmentsValue, &segments)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // Zero or a negative count is accepted and draws nothing, and it never reaches the division by
  // `segments` in `rim`.
  if (segments <= 0) Py_RETURN_NONE;
  // A larger request is lowered without an error: 5000 segments are drawn as 1024.
  segments = std::min(segments, kMostSegments);
  const Point centre{at[0], at[1]};
  const float radius = at[2];
  // Point i of the rim, measured from the positive x direction. With 12 segments, i = 3 gives an
  // angle of about 1.571, a quarter turn, so the point lies one radius from the centre along y.
  // For i = `segments` the angle is the full turn, which brings the last slice back to the first
  // point.
  const auto rim = [&](std::int64_t i) {
    const float angle = static_cast<float>(i) * kFullTurn / static_cast<float>(segments);
    return Point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  };
  for (std::int64_t i = 0; i < segments; ++i) {
    const Point from = rim(i), to = rim(i + 1);
    // Each slice is a triangle stored as a quad, with the centre repeated as the fourth corner.
    if (paint.fill.shown()) quad(*engine, {centre, from, to, centre}, paint.fill);
    if (paint.stroke.shown()) line(*engine, from, to, paint.strokeWidth, paint.stroke);
  }
  Py_RETURN_NONE;
}

float lengthOf(Point p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// Turns the direction by a quarter and scales it to length 1: d = (3, 4) with size 5 gives (-0.8,
// 0.6). Callers must first rule out a tiny `size`, since it is the divisor.
Point leftNormal(Point d, float size) { return {-d.y / size, d.x / size}; }

// The mean of two unit normals, made unit again unless it nearly vanishes.
Point joint(Point n, Point m) {
  // For a right-angle bend, normals (0, 1) and (-1, 0) have the mean (-0.5, 0.5) of length about
  // 0.707, which is scaled to (-0.707, 0.707). Opposite normals cancel out, and scaling that
  // remnant would divide by nearly zero, so it is returned as it is.
  Point mean{(n.x + m.x) / 2.0f, (n.y + m.y) / 2.0f};
  const float size = lengthOf(mean);
  if (size > kShortestDirection) mean = {mean.x / size, mean.y / size};
  return mean;
}

// The normal at `at`, joined with the direction from `from` to `to` when it has one.
Point joined(Point n, Point from, Point to) {
  const Point d{to.x - from.x, to.y - from.y};
  const float size = lengthOf(d);
  // A neighbouring segment too short to have a direction contributes nothing, and the segment
  // keeps its own square end there.
  return size > kShortestDirection ? joint(n, leftNormal(d, size)) : n;
}

// A `FloatBuffer`'s items or a tuple's or list's numbers.
bool polylineFloats(PyObject* value, std::vector<float>* out) {
  std::span<const float> items;
  if (floatBufferItems(value, &items)) {
    out->assign(items.begin(), items.end());
    return true;
  }
  // The PySequence_Fast macros below read the object's storage directly, which is valid only for a
  // tuple or a list.
  if (!PyTuple_Check(value) && !PyList_Check(value)) {
    PyErr_Format(PyExc_TypeError, "polyline points must be a FloatBuffer, tuple or list, not %.100s",
                 Py_TYPE(value)->tp_name);
    return false;
  }
  out->resize(static_cast<std::size_t>(PySequence_Fast_GET_SIZE(value)));
  return floats(PySequence_Fast_ITEMS(value), static_cast<int>(out->size()), out->data());
}

PyObject* drawPolyline(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"points", "color", "width", "closed", nullptr};
  PyObject* pointsValue = nullptr;
  PyObject* colourValue = nullptr;
  PyObject* widthValue = nullptr;
  PyObject* closedValue = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$OOO:polyline", const_cast<char**>(names), &pointsValue,
                                   &colourValue, &widthValue, &closedValue)) {
    return nullptr;
  }
  std::vector<float> values;
  Colour colour;
  float width = 0;
  if (!polylineFloats(pointsValue, &values) || !colourOf(colourValue, &colour) || !widthOf(widthValue, &width)) {
    return nullptr;
  }
  const int closedTruth = closedValue ? PyObject_IsTrue(closedValue) : 0;
  // The truth test can run a script's own `__bool__`, and -1 means that it raised.
  if (closedTruth < 0) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // Values are read as x, y pairs and a leftover one is ignored: 7 numbers make 3 points.
  const std::size_t n = values.size() / 2;
  if (n <= 1) Py_RETURN_NONE;
  const bool closed = closedTruth != 0;
  // Indices wrap round, so a closed line can ask for the point after the last one; with 4 points,
  // `point(4)` is point 0.
  const auto point = [&](std::size_t i) { return Point{values[i % n * 2], values[i % n * 2 + 1]}; };
  const float half = width * 0.5f;
  // Four points make 3 segments when open and 4 when closed, the extra one running from the last
  // point back to the first.
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point start = point(i), end = point(i + 1);
    const Point d{end.x - start.x, end.y - start.y};
    const float size = lengthOf(d);
    // Repeated or almost equal points have no usable direction, and dividing by their distance
    // would spoil the normal.
    if (size < kShortestDirection) continue;
    const Point normal = leftNormal(d, size);
    // Adding n before subtracting 1 keeps the unsigned index from going below zero: for i = 0 and
    // n = 4 it gives 3, the last point. An open line's first point has no predecessor, so it keeps
    // the plain normal.
    const Point atStart = closed || i > 0 ? joined(normal, point(i + n - 1), start) : normal;
    // The same joint is worked out from both sides: this segment's end and the next one's start
    // average the same two normals, so the quads meet without a gap.
    const Point atEnd = closed || i + 1 < segments ? joined(normal, end, point(i + 2)) : normal;
    // From (0, 0) to (10, 0) with width 4, half is 2 and the normal (0, 1), giving the corners (0,
    // 2), (0, -2), (10, -2) and (10, 2). Both minus corners sit next to each other so that the
    // outline does not cross itself.
    quad(*engine,
         {{start.x + half * atStart.x, start.y + half * atStart.y},
          {start.x - half * atStart.x, start.y - half * atStart.y},
          {end.x - half * atEnd.x, end.y - half * atEnd.y},
          {end.x + half * atEnd.x, end.y + half * atEnd.y}},
         colour);
  }
  Py_RETURN_NONE;
}

template <PyObject* (*Function)(PyObject*, PyObject*, PyObject*)>
PyCFunction keywordFunction() {
  // The step through `void (*)()` is the usual way to store a three-argument function in the
  // table's pointer type without a cast warning. Entries made this way need METH_KEYWORDS, or
  // Python would call them with too few arguments.
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Function));
}

PyMethodDef drawMethods[] = {
    {"line", keywordFunction<drawLine>(), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"polyline", keywordFunction<drawPolyline>(), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"rect", keywordFunction<drawRect>(), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"triangle", keywordFunction<drawTriangle>(), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"circle", keywordFunction<drawCircle>(), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The object needs no fields beyond the Python header, because each call fetches the current
// engine anew.
PyTypeObject drawType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.draw", sizeof(PyObject));
  type.tp_methods = drawMethods;
  return type;
}();

}  // namespace

PyObject* drawObject() {
  // The pointer is static so that it survives between calls, and it is passed by address so that
  // the helper can fill it in.
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(drawType, &instance);
}
