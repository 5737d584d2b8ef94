// The five shape values `Rect`, `Triangle`, `Circle`, `Line` and `Polyline`: one
// shape record each, every field a kind does not use left 0.
#include <algorithm>

#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

namespace {

constexpr float kDefaultStrokeWidth = 1.0f;
constexpr std::uint64_t kShapeDefaultSegments = 12;
constexpr std::uint64_t kLowByte = 0xFF;
constexpr TvRgba kOpaqueWhite = {1, 1, 1, 1};

// Writes four floats starting at `rgba`, so callers pass the red member and the other three must
// follow it directly in TvShapeData. A colour left out is written as four zeros.
bool colour(PyObject* value, float* rgba) {
  TvRgba read{};
  if (value && !lenientColourArgument(value, &read)) return false;
  std::copy(read.begin(), read.end(), rgba);
  return true;
}

// Fill and stroke (lenient, transparent when left out) and the stroke width.
bool fillAndStroke(PyObject* fill, PyObject* stroke, PyObject* strokeWidth, TvShapeData* shape) {
  // The default goes in first, so both a missing width and None keep it.
  shape->strokeWidth = kDefaultStrokeWidth;
  if (!colour(fill, &shape->fillR) || !colour(stroke, &shape->strokeR)) return false;
  return !strokeWidth || strokeWidth == Py_None || python_binding::float32Argument(strokeWidth, &shape->strokeWidth);
}

// A line's stroke, opaque white unless given, and its width.
bool lineStroke(PyObject* stroke, PyObject* width, TvShapeData* shape) {
  shape->strokeWidth = kDefaultStrokeWidth;
  if (stroke && stroke != Py_None) {
    if (!colour(stroke, &shape->strokeR)) return false;
  } else {
    std::copy(kOpaqueWhite.begin(), kOpaqueWhite.end(), &shape->strokeR);
  }
  return !width || width == Py_None || python_binding::float32Argument(width, &shape->strokeWidth);
}

// Stops at the first value that is no number, with its exception pending. Values already written
// do not matter, since the callers then drop the whole shape.
bool coordinates(PyObject* const* values, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    if (!python_binding::float32Argument(values[i], &out[i])) return false;
  }
  return true;
}

PyObject* made(PyTypeObject* type, const TvShapeData& shape) { return newRecordObject(type, shape); }

// The makers share one plan: parse the arguments, fill a local TvShapeData, and allocate the
// Python object last. Any failure before that just returns null.
PyObject* makeRect(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  // The names must stand in the order of the output pointers in the parse call, and the null ends
  // the list.
  static const char* names[] = {"width", "height", "fill", "stroke", "stroke_width", "pivot", nullptr};
  PyObject* size[2] = {};
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  PyObject* pivot = nullptr;
  // Arguments after `$` can be given by keyword only, so Rect(10, 20, "red") raises TypeError. The
  // parsed pointers are borrowed, and those left out stay null.
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OO|$OOOO:Rect", const_cast<char**>(names), &size[0], &size[1],
                                   &fill, &stroke, &strokeWidth, &pivot)) {
    return nullptr;
  }
  TvShapeData shape;
  shape.kind = kTvShapeRect;
  if (!python_binding::float32Argument(size[0], &shape.width) ||
      !python_binding::float32Argument(size[1], &shape.height) || !fillAndStroke(fill, stroke, strokeWidth, &shape)) {
    return nullptr;
  }
  // Without a pivot, or with None, the record keeps its own default.
  if (pivot && pivot != Py_None && !floatPairArgument(pivot, &shape.pivotX, &shape.pivotY)) return nullptr;
  return made(type, shape);
}

PyObject* makeTriangle(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x1", "y1", "x2", "y2", "x3", "y3", "fill", "stroke", "stroke_width", nullptr};
  PyObject* points[6] = {};
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOOOO|$OOO:Triangle", const_cast<char**>(names), &points[0],
                                   &points[1], &points[2], &points[3], &points[4], &points[5], &fill, &stroke,
                                   &strokeWidth)) {
    return nullptr;
  }
  TvShapeData shape;
  shape.kind = kTvShapeTriangle;
  // Six numbers are stored as x, y pairs in the order given: x1, y1, x2, y2, x3, y3.
  if (!coordinates(points, 6, shape.points) || !fillAndStroke(fill, stroke, strokeWidth, &shape)) return nullptr;
  return made(type, shape);
}

PyObject* makeCircle(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"radius", "fill", "stroke", "stroke_width", "segments", nullptr};
  PyObject* radius = nullptr;
  PyObject* fill = nullptr;
  PyObject* stroke = nullptr;
  PyObject* strokeWidth = nullptr;
  PyObject* segments = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$OOOO:Circle", const_cast<char**>(names), &radius, &fill,
                                   &stroke, &strokeWidth, &segments)) {
    return nullptr;
  }
  TvShapeData shape;
  shape.kind = kTvShapeCircle;
  if (!python_binding::float32Argument(radius, &shape.radius) || !fillAndStroke(fill, stroke, strokeWidth, &shape)) {
    return nullptr;
  }
  std::uint64_t count = kShapeDefaultSegments;
  // None is not treated as left out here, unlike for `stroke_width`; it goes to the converter like
  // any other value.
  if (segments && !lowBitsArgument(segments, &count)) return nullptr;
  // Only the low eight bits fit the record: 300 segments become 44, and 256 become 0.
  shape.segments = static_cast<std::uint8_t>(count & kLowByte);
  return made(type, shape);
}

// The keyword `width` is the stroke's width here, where Rect uses it for the size and calls the
// stroke's `stroke_width`.
PyObject* makeLine(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"x1", "y1", "x2", "y2", "stroke", "width", nullptr};
  PyObject* points[4] = {};
  PyObject* stroke = nullptr;
  PyObject* width = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "OOOO|$OO:Line", const_cast<char**>(names), &points[0],
                                   &points[1], &points[2], &points[3], &stroke, &width)) {
    return nullptr;
  }
  TvShapeData shape;
  shape.kind = kTvShapeLine;
  if (!coordinates(points, 4, shape.points) || !lineStroke(stroke, width, &shape)) return nullptr;
  return made(type, shape);
}

// Takes the points as one flat sequence of numbers, x and y in turn, not as pairs.
PyObject* makePolyline(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"points", "stroke", "width", "closed", "fill", nullptr};
  PyObject* points = nullptr;
  PyObject* stroke = nullptr;
  PyObject* width = nullptr;
  PyObject* closed = nullptr;
  PyObject* fill = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$OOOO:Polyline", const_cast<char**>(names), &points, &stroke,
                                   &width, &closed, &fill)) {
    return nullptr;
  }
  // The PySequence_Fast macros below read the object's memory directly and are valid only for a
  // tuple or list.
  if (!PyTuple_Check(points) && !PyList_Check(points)) {
    PyErr_Format(PyExc_TypeError, "Polyline points must be a tuple or list, not %.100s", Py_TYPE(points)->tp_name);
    return nullptr;
  }
  TvShapeData shape;
  shape.kind = kTvShapePolyline;
  // Halving drops an unpaired last number: seven numbers make three points. Points past
  // kTvShapeMaxPoints are cut off as well, and values dropped either way are not converted, so a
  // wrong type among them raises nothing.
  const Py_ssize_t count = std::min<Py_ssize_t>(PySequence_Fast_GET_SIZE(points) / 2, kTvShapeMaxPoints);
  if (!coordinates(PySequence_Fast_ITEMS(points), static_cast<int>(count * 2), shape.points)) return nullptr;
  shape.pointCount = static_cast<std::uint8_t>(count);
  // The stroke defaults to white as for a line, while a fill left out is transparent.
  if (!lineStroke(stroke, width, &shape) || !colour(fill, &shape.fillR)) return nullptr;
  if (closed) {
    // Any object with a truth value will do, but its `__bool__` may raise, which gives -1.
    const int truth = PyObject_IsTrue(closed);
    if (truth < 0) return nullptr;
    shape.closed = static_cast<std::uint8_t>(truth);
  }
  return made(type, shape);
}

// The order must follow TvShapeKind from kTvShapeRect to kTvShapePolyline, since shapeType uses
// the kind as an index. All five classes hold the same record type; its `kind` tells them apart.
PyTypeObject shapeClasses[] = {
    recordTypeRecord<TvShapeData>("tavlo.Rect", makeRect),
    recordTypeRecord<TvShapeData>("tavlo.Triangle", makeTriangle),
    recordTypeRecord<TvShapeData>("tavlo.Circle", makeCircle),
    recordTypeRecord<TvShapeData>("tavlo.Line", makeLine),
    recordTypeRecord<TvShapeData>("tavlo.Polyline", makePolyline),
};

}  // namespace

// Null has two meanings: for a kind outside the range no exception is set, while a type that could
// not be readied leaves one pending.
PyTypeObject* shapeType(TvShapeKind kind) {
  if (kind < kTvShapeRect || kind > kTvShapePolyline) return nullptr;
  PyTypeObject& type = shapeClasses[kind - kTvShapeRect];
  return tavlo_python::readyStaticType(type) ? &type : nullptr;
}

// Compares the value's type with each class exactly, which is enough because these classes are not
// subclassed. Null or any other object gives null with no exception, so it can serve as a plain
// test. The pointer leads into the object and is valid while that object lives.
const TvShapeData* shapeOf(PyObject* value) {
  for (PyTypeObject& type : shapeClasses) {
    if (const TvShapeData* shape = recordOf<TvShapeData>(value, type)) return shape;
  }
  return nullptr;
}
