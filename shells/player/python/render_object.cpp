// `render.enabled` and the effects `bloom`, `scanlines`, `curvature`, `vignette` and
// `aberration`, each with `enabled` and `intensity`.
#include "shells/player/python/render_object.h"

#include <cstdint>

#include "platform/python/static_types.h"
#include "shells/player/python/number_conversions.h"

namespace {

// An effect object holds only which effect it is.
struct RenderEffectObject {
  // The object head must stay first, because CPython's PyObject pointer is cast to this struct and
  // back.
  PyObject_HEAD
  std::uint8_t effect;
};

// In the order of the engine's post-effect settings.
constexpr const char* kEffectNames[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
constexpr int kEffectCount = sizeof kEffectNames / sizeof kEffectNames[0];
constexpr const char* kMasterSwitch = "enabled";
constexpr const char* kIntensity = "intensity";

// A name that is not a str simply does not match; no exception is set, so callers can fall through
// to the generic lookup.
bool unicodeNamed(PyObject* name, const char* text) {
  return PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, text) == 0;
}

int effectIndex(PyObject* name) {
  for (int i = 0; i < kEffectCount; ++i) {
    if (unicodeNamed(name, kEffectNames[i])) return i;
  }
  return -1;
}

// The pointers must stand in the order of kEffectNames, as the same index picks from both. The
// index is not checked here: it comes from effectIndex or from an object's `effect`, both below
// kEffectCount.
TvRenderEffect& effectOf(TvRenderFX& fx, int index) {
  TvRenderEffect* effects[kEffectCount] = {&fx.bloom, &fx.scanlines, &fx.curvature, &fx.vignette, &fx.aberration};
  return *effects[index];
}

// Declared ahead because renderGetAttribute needs it, while the array behind it follows the types.
PyObject* effectObject(int index);

// The truth value of an assigned object as a flag; -1 with the exception pending.
int flagOf(PyObject* value) {
  // CPython deletes an attribute by setting it to null, which PyObject_IsTrue cannot take.
  if (!value) {
    PyErr_SetString(PyExc_AttributeError, "cannot delete a render setting");
    return -1;
  }
  return PyObject_IsTrue(value);
}

// Names other than `enabled` and `intensity` take the generic route before the engine is asked
// for, so things like `__class__` need no engine.
PyObject* effectGetAttribute(PyObject* self, PyObject* name) {
  const bool enabled = unicodeNamed(name, kMasterSwitch);
  if (!enabled && !unicodeNamed(name, kIntensity)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvRenderEffect& effect = effectOf(engine->renderFX, reinterpret_cast<RenderEffectObject*>(self)->effect);
  return enabled ? PyBool_FromLong(effect.enabled) : python_binding::float32Result(effect.intensity).release();
}

// Converts the value first and touches the engine's settings last, so a refused value leaves the
// setting unchanged. The intensity is stored as converted, with no range applied here.
int effectSetAttribute(PyObject* self, PyObject* name, PyObject* value) {
  const bool enabled = unicodeNamed(name, kMasterSwitch);
  if (!enabled && !unicodeNamed(name, kIntensity)) return PyObject_GenericSetAttr(self, name, value);
  // Checked here for both names, since the intensity path does not pass through flagOf.
  if (!value) {
    PyErr_SetString(PyExc_AttributeError, "cannot delete a render setting");
    return -1;
  }
  std::uint8_t flag = 0;
  float intensity = 0;
  if (enabled) {
    // Taking the truth value can run a script's own `__bool__`, which may raise; hence the engine
    // is looked up afterwards.
    const int truth = flagOf(value);
    if (truth < 0) return -1;
    flag = static_cast<std::uint8_t>(truth);
  } else if (!python_binding::float32Argument(value, &intensity)) {
    return -1;
  }
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  TvRenderEffect& effect = effectOf(engine->renderFX, reinterpret_cast<RenderEffectObject*>(self)->effect);
  if (enabled) {
    effect.enabled = flag;
  } else {
    effect.intensity = intensity;
  }
  return 0;
}

PyObject* renderGetAttribute(PyObject* self, PyObject* name) {
  // The array keeps its own reference to the effect, so the caller gets an extra one. Effect names
  // are answered without an engine.
  if (const int index = effectIndex(name); index >= 0) return Py_XNewRef(effectObject(index));
  if (!unicodeNamed(name, kMasterSwitch)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  return engine ? PyBool_FromLong(engine->renderFX.enabled) : nullptr;
}

int renderSetAttribute(PyObject* self, PyObject* name, PyObject* value) {
  // The effect objects are fixed: `render.bloom = True` and `del render.bloom` both raise
  // ValueError, while `render.bloom.enabled = True` goes through effectSetAttribute.
  if (effectIndex(name) >= 0) {
    PyErr_SetString(PyExc_ValueError, "read-only; set .enabled / .intensity");
    return -1;
  }
  if (!unicodeNamed(name, kMasterSwitch)) return PyObject_GenericSetAttr(self, name, value);
  const int truth = flagOf(value);
  if (truth < 0) return -1;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  engine->renderFX.enabled = static_cast<std::uint8_t>(truth);
  return 0;
}

// Both attribute slots are replaced, so the two settings need no entries in the type's dict and
// other names are passed on by hand.
PyTypeObject effectType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.RenderEffect", sizeof(RenderEffectObject));
  type.tp_getattro = effectGetAttribute;
  type.tp_setattro = effectSetAttribute;
  return type;
}();

PyTypeObject renderType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Render", sizeof(PyObject));
  type.tp_getattro = renderGetAttribute;
  type.tp_setattro = renderSetAttribute;
  return type;
}();

// One static object per effect, made with the singleton.
PyObject* effects[kEffectCount] = {};

PyObject* effectObject(int index) { return effects[index]; }

}  // namespace

// Can be called again after a failure: `instance` is still null then, and effects already made
// stay in the array and are skipped by the loop. Both types are readied before anything is
// allocated from them.
PyObject* renderObject() {
  static PyObject* instance = nullptr;
  if (instance) return instance;
  if (!tavlo_python::readyStaticType(effectType) || !tavlo_python::readyStaticType(renderType)) return nullptr;
  for (int i = 0; i < kEffectCount; ++i) {
    if (effects[i]) continue;
    PyObject* effect = PyType_GenericAlloc(&effectType, 0);
    if (!effect) return nullptr;
    // The index becomes the object's identity, and effectOf later uses it to find the settings: 0
    // is bloom, 4 is aberration.
    reinterpret_cast<RenderEffectObject*>(effect)->effect = static_cast<std::uint8_t>(i);
    effects[i] = effect;
  }
  instance = PyType_GenericAlloc(&renderType, 0);
  return instance;
}
