// The `GridBody`, `Camera` and `Text` values.
#include <cmath>

#include "engine/saturating.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

namespace {

// A mask item names one of the 32 collision tags.
constexpr std::uint64_t kTagBits = 31;
constexpr std::uint64_t kTagByte = 0xFF;
constexpr float kDefaultZoom = 1.0f;
constexpr const char* kDefaultFont = "_default";

// 16.16 fixed point, rounded half away from zero in double precision.
std::int32_t fixed16(float value) {
  // For 1.5 this is 98304, and adding 0.5 before truncation leaves 98304. For 0.00001 it is about
  // 0.655, which becomes 1, and -0.00001 becomes -1. Values too large for 32 bits saturate in the
  // conversion.
  const double scaled = static_cast<double>(value) * kFixedOne;
  return tvToInt32Truncated(value >= 0 ? scaled + 0.5 : scaled - 0.5);
}

PyObject* makeGridBody(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"pos", "size", "move", "tag", "mask", nullptr};
  PyObject* pos = nullptr;
  PyObject* size = nullptr;
  PyObject* move = nullptr;
  PyObject* tag = nullptr;
  PyObject* mask = nullptr;
  // The five objects are borrowed from the call's arguments, so the early returns below have
  // nothing to release.
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|OOOOO:GridBody", const_cast<char**>(names), &pos, &size, &move,
                                   &tag, &mask)) {
    return nullptr;
  }
  TvBodyData body;
  body.present = 1;
  // None counts as not given, here and for size and move, and leaves the record's default in
  // place.
  if (pos && pos != Py_None && !intPairArgument(pos, &body.x, &body.y)) return nullptr;
  if (size && size != Py_None && !intPairArgument(size, &body.w, &body.h)) return nullptr;
  if (move && move != Py_None) {
    float x = 0;
    float y = 0;
    if (!floatPairArgument(move, &x, &y)) return nullptr;
    body.moveX = fixed16(x);
    body.moveY = fixed16(y);
  }
  // Any other tag or mask is ignored, as games written for the first players expect.
  if (tag && PyLong_Check(tag)) {
    std::uint64_t bits = 0;
    if (!lowBitsArgument(tag, &bits)) return nullptr;
    // Only the low byte is kept, so a tag of 257 becomes 1.
    body.layer = static_cast<std::uint8_t>(bits & kTagByte);
  }
  // An empty tuple leaves the default mask. Inside a tuple each item must be an int, and one that
  // is not raises TypeError, although a mask of another type is passed over.
  if (mask && PyTuple_Check(mask)) {
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mask); ++i) {
      std::uint64_t bits = 0;
      if (!lowBitsArgument(PyTuple_GET_ITEM(mask, i), &bits)) return nullptr;
      // The low five bits choose the bit, so 33 sets bit 1 and -1 sets bit 31. Repeated tags
      // change nothing.
      body.mask |= 1u << (bits & kTagBits);
    }
  }
  return newRecordObject(type, body);
}

// Arguments are accepted and ignored: every camera value starts at the default zoom.
PyObject* makeCamera(PyTypeObject* type, PyObject*, PyObject*) {
  TvCameraData camera;
  camera.zoom = kDefaultZoom;
  return newRecordObject(type, camera);
}

PyObject* makeText(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static constexpr const char* kKnown[] = {"content", "font", "color", "align"};
  if (PyTuple_GET_SIZE(args) > 1) {
    PyErr_SetString(PyExc_TypeError, "expected at most 1 positional argument");
    return nullptr;
  }
  if (!knownKeywords(keywords, kKnown, "Text")) return nullptr;
  PyObject* content = PyTuple_GET_SIZE(args) == 1 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  // Looks at the keyword's presence, not its value, so Text("a", content=None) is refused too.
  if (content && keywordValue(keywords, "content")) {
    PyErr_SetString(PyExc_TypeError, "content specified both positionally and as keyword");
    return nullptr;
  }
  if (!content) content = keywordValue(keywords, "content");
  TextValue text;
  std::string_view view;
  if (content && content != Py_None) {
    if (!textArgumentOf(content, &view)) return nullptr;
    // Copied because the view points into the str's own bytes, which may go away before the record
    // does.
    text.content = std::string(view);
  }
  std::string_view font = kDefaultFont;
  // The view stays good until the font is interned below, since the call's keywords hold the str.
  if (PyObject* given = givenKeyword(keywords, "font"); given && !textArgumentOf(given, &font)) return nullptr;
  TvRgba colour = {1, 1, 1, 1};
  if (PyObject* given = givenKeyword(keywords, "color"); given && !strictColourArgument(given, &colour)) return nullptr;
  text.record.r = colour[0];
  text.record.g = colour[1];
  text.record.b = colour[2];
  text.record.a = colour[3];
  if (PyObject* given = givenKeyword(keywords, "align")) {
    std::string_view align;
    if (!textArgumentOf(given, &align)) return nullptr;
    // Matching is exact and an unknown word raises nothing, so "Right" aligns left just as "left"
    // does.
    text.record.align = align == "right" ? kTvAlignRight : align == "center" ? kTvAlignCenter : kTvAlignLeft;
  }
  // Done after all the other checks, so a refused call interns no name. The default font needs
  // interning as well, so no Text can be made without a running engine and script runtime.
  if (!internedName(font, &text.record.font)) return nullptr;
  return newRecordObject(type, std::move(text));
}

PyTypeObject bodyClass = recordTypeRecord<TvBodyData>("tavlo.GridBody", makeGridBody);
PyTypeObject cameraClass = recordTypeRecord<TvCameraData>("tavlo.Camera", makeCamera);
PyTypeObject textClass = recordTypeRecord<TextValue>("tavlo.Text", makeText);

PyTypeObject* ready(PyTypeObject& type) { return tavlo_python::readyStaticType(type) ? &type : nullptr; }

}  // namespace

PyTypeObject* gridBodyType() { return ready(bodyClass); }
PyTypeObject* cameraType() { return ready(cameraClass); }
PyTypeObject* textType() { return ready(textClass); }

const TvBodyData* gridBodyOf(PyObject* value) { return recordOf<TvBodyData>(value, bodyClass); }
const TvCameraData* cameraOf(PyObject* value) { return recordOf<TvCameraData>(value, cameraClass); }
const TextValue* textOf(PyObject* value) { return recordOf<TextValue>(value, textClass); }
