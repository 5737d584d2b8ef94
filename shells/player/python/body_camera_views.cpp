// The `Body` and `CameraComponent` views: a body's move in pixels a tick (kept as
// 16.16 fixed point), and a camera's zoom, shake and flash.
#include <cmath>
#include <cstring>

#include "engine/saturating.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_classes.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

// Used when a call leaves frames out; an explicit None is converted like any other value.
constexpr std::int64_t kDefaultEffectFrames = 8;
// The shake seed's step: a linear congruential generator's multiplier and increment.
constexpr std::uint32_t kSeedMultiplier = 1664525u;
constexpr std::uint32_t kSeedIncrement = 1013904223u;
// Brings three decimals of the intensity into the whole number mixed into the seed.
constexpr float kIntensitySeedScale = 1000.0f;

constexpr const char* kNoCamera = "Entity has no camera attached.";

// The body of a live entity, or slot 0's for the view of an entity without one;
// null, said once a frame, when the view outlived its entity.
TvBodyData* bodyOf(Engine& engine, TvEntityId id) {
  // Index 0 skips the liveness test because it stands for an entity without a body.
  if (id.index != 0 && !engine.world.isAlive(id)) {
    warnGone(engine, "using a component of");
    return nullptr;
  }
  // The pointer is into the engine's own storage, so callers fetch it for each access and do not
  // keep it.
  return id.index < engine.world.bodies.size() ? &engine.world.bodies[id.index] : nullptr;
}

PyObject* readBody(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  if (!text || std::strcmp(text, "move") != 0) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvBodyData* body = bodyOf(*engine, viewEntity(self));
  // An outlived view reads as None with no exception; only the warning tells the script.
  if (!body) Py_RETURN_NONE;
  // Divided in double and then narrowed, so a stored 98304 reads back as 1.5.
  const float move[] = {static_cast<float>(body->moveX / kFixedOne), static_cast<float>(body->moveY / kFixedOne)};
  return newFloatVector(VectorClass::Vector2, move).release();
}

// Halves away from zero, held to the 32 bits the body keeps.
std::int32_t fixedOf(float value) {
  // A move of 40000 would need 2621440000, beyond the largest 32-bit value, so it is held at
  // 2147483647, just under 32768 pixels a tick.
  return tv_saturating::clampRounded<std::int32_t>(value * kFixedOne, [](double v) { return std::round(v); });
}

int writeBody(PyObject* self, PyObject* name, PyObject* value) {
  const char* text = viewAttributeName(name);
  // Python passes a null value for a del statement, so deleting move is refused like setting an
  // unknown name.
  if (!value || !text || std::strcmp(text, "move") != 0) return refuseAttribute(self, name);
  float x = 0;
  float y = 0;
  // Converted before the body is looked up, because converting may run game code and a pointer
  // taken earlier could go stale.
  if (!floatPairArgument(value, &x, &y)) return -1;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  // For an entity that is gone the new move is dropped and the assignment still succeeds.
  if (TvBodyData* body = bodyOf(*engine, viewEntity(self))) {
    body->moveX = fixedOf(x);
    body->moveY = fixedOf(y);
  }
  return 0;
}

PyTypeObject bodyViewClass = viewTypeRecord("tavlo.Body", readBody, writeBody);

// The camera, or null after the warning scripts get for a missing one.
TvCameraData* cameraOrWarn(TvEntityId id, Engine** engineOut = nullptr) {
  Engine* engine = python_binding::currentEngine();
  // Lets the caller tell the two null results apart: no engine means an exception is pending and
  // must be passed on, while an engine without a camera means only a warning was logged.
  if (engineOut) *engineOut = engine;
  if (!engine) return nullptr;
  const auto found = engine->world.cameras.find(id);
  if (found != engine->world.cameras.end()) return &found->second;
  logWarning(*engine, id, kNoCamera);
  return nullptr;
}

bool isCameraName(const char* text) {
  return text && (std::strcmp(text, "zoom") == 0 || std::strcmp(text, "shake") == 0 || std::strcmp(text, "flash") == 0);
}

PyObject* readCamera(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  // Only these three names need a camera, so looking up other attributes never logs the warning.
  if (!isCameraName(text)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = nullptr;
  const TvCameraData* camera = cameraOrWarn(viewEntity(self), &engine);
  if (!camera) {
    if (!engine) return nullptr;
    Py_RETURN_NONE;
  }
  if (std::strcmp(text, "zoom") == 0) return python_binding::float32Result(camera->zoom).release();
  // What is left is shake or flash, which the generic lookup finds in the type's method table.
  return PyObject_GenericGetAttr(self, name);
}

int writeCamera(PyObject* self, PyObject* name, PyObject* value) {
  Engine* engine = nullptr;
  // Checked before the name, so without a camera setting any attribute warns and succeeds without
  // effect.
  if (!cameraOrWarn(viewEntity(self), &engine)) return engine ? 0 : -1;
  const char* text = viewAttributeName(name);
  if (!value || !text || std::strcmp(text, "zoom") != 0) return refuseAttribute(self, name);
  float zoom = 0;
  if (!python_binding::float32Argument(value, &zoom)) return -1;
  // Converting the value may have run game code: the camera is looked up again.
  if (TvCameraData* camera = cameraOrWarn(viewEntity(self))) camera->zoom = zoom;
  return 0;
}

// An effect's frames as given, keeping the low 32 bits the camera counts in.
bool framesArgument(PyObject* value, std::uint32_t* frames) {
  std::int64_t count = kDefaultEffectFrames;
  if (value && !python_binding::smallIntArgument(value, &count)) return false;
  *frames = static_cast<std::uint32_t>(count);
  return true;
}

PyObject* shake(PyObject* self, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"intensity", "frames", nullptr};
  PyObject* intensityValue = nullptr;
  PyObject* framesValue = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|O:shake", const_cast<char**>(names), &intensityValue,
                                   &framesValue)) {
    return nullptr;
  }
  float intensity = 0;
  std::uint32_t frames = 0;
  // Both arguments are converted before the camera is looked up, since that may run game code. Bad
  // arguments therefore raise even when there is no camera.
  if (!python_binding::float32Argument(intensityValue, &intensity) || !framesArgument(framesValue, &frames)) {
    return nullptr;
  }
  Engine* engine = nullptr;
  TvCameraData* camera = cameraOrWarn(viewEntity(self), &engine);
  if (!camera) return engine ? Py_NewRef(Py_None) : nullptr;
  camera->shakeIntensity = intensity;
  camera->shakeFramesLeft = frames;
  // With 0 frames none are left, but the total is still 1, so it is never zero after a call.
  camera->shakeFramesTotal = frames == 0 ? 1 : frames;
  const auto scaled = static_cast<std::uint32_t>(tvToInt32Truncated(intensity * kIntensitySeedScale));
  // Unsigned arithmetic wraps at 32 bits. From a seed of 0, an intensity of 2.5 over 8 frames
  // gives 8 + 2500 + 1013904223 = 1013906731. The old seed feeds the new one, so repeating a call
  // moves the seed on.
  camera->shakeSeed = camera->shakeSeed * kSeedMultiplier + frames + scaled + kSeedIncrement;
  Py_RETURN_NONE;
}

PyObject* flash(PyObject* self, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"color", "frames", nullptr};
  PyObject* colourValue = nullptr;
  PyObject* framesValue = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|O:flash", const_cast<char**>(names), &colourValue,
                                   &framesValue)) {
    return nullptr;
  }
  TvRgba colour{};
  std::uint32_t frames = 0;
  // The lenient form lets None through as a colour of all 0, and three items give an alpha of 1.
  if (!lenientColourArgument(colourValue, &colour) || !framesArgument(framesValue, &frames)) return nullptr;
  Engine* engine = nullptr;
  TvCameraData* camera = cameraOrWarn(viewEntity(self), &engine);
  if (!camera) return engine ? Py_NewRef(Py_None) : nullptr;
  camera->flashR = colour[0];
  camera->flashG = colour[1];
  camera->flashB = colour[2];
  camera->flashA = colour[3];
  camera->flashFramesLeft = frames;
  camera->flashFramesTotal = frames == 0 ? 1 : frames;
  Py_RETURN_NONE;
}

// The flags make Python pass the keywords as a third argument, hence the casts from the wider
// function type. The type keeps a pointer to this table, so it must be static and end with the
// null entry.
PyMethodDef cameraMethods[] = {
    {"shake", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(shake)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"flash", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(flash)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject cameraViewClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.CameraComponent", readCamera, writeCamera);
  // Set before the type is readied, because that is when Python enters the methods into the class.
  type.tp_methods = cameraMethods;
  return type;
}();

}  // namespace

// A view is made from the id alone, and the accessors above find the component afresh each time.
PyRef newBodyView(TvEntityId id) { return newViewObject(bodyViewClass, id); }
PyRef newCameraView(TvEntityId id) { return newViewObject(cameraViewClass, id); }
