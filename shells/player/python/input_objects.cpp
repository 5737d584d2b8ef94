// The input object tree: `Input`, `Mouse` and its buttons, `Keyboard` and its 256 key
// objects, `Touches` and ten `Touch` objects, `Gamepads` and four `Gamepad` objects
// with 17 buttons each. Objects hold only an index; every read looks at the running
// engine's input record, so a script sees this tick's input during update().
#include "shells/player/python/input_objects.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "platform/python/static_types.h"
#include "script/bridge/input_names.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_classes.h"

using tavlo_python::PyRef;

namespace {

// Serves input to scripts through attribute and subscript hooks on a small tree of long-lived
// objects. startInputObjects makes the tree once and keeps it in file-level pointers; later reads
// hand out new references to those same objects. A hook turns the attribute name into text,
// answers the names it knows, fetching the current engine's record where it needs input values,
// and passes other names to Python's generic lookup. The integer in each object picks its slot in
// the record, while in a touch iterator it is the position reached. startInputObjects has to
// succeed before scripts read the tree, because the hooks take references to the pointers without
// checking them.
struct InputObject {
  PyObject_HEAD
  int index;  // a mouse button, key code, touch, controller, or key-or-pad button slot
};

int indexOf(PyObject* self) { return reinterpret_cast<InputObject*>(self)->index; }

// The text is cached inside the str, so it is valid only as long as `name` is. A null comes back
// with no exception pending, so the caller can still go on to the generic lookup.
const char* nameOf(PyObject* name) {
  if (!PyUnicode_Check(name)) return nullptr;
  const char* text = PyUnicode_AsUTF8(name);
  if (!text) PyErr_Clear();
  return text;
}

// The running engine's input record; null with the exception pending without one.
const TvInputData* record() {
  Engine* engine = python_binding::currentEngine();
  return engine ? &engine->input : nullptr;
}

// Python uses this slot for `del` as well as assignment, so both are refused.
int readOnlyAttribute(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "read-only");
  return -1;
}

// The same refusal for `keyboard["A"] = 1` and for `del keyboard["A"]`.
int readOnlyItem(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "read-only");
  return -1;
}

// Makes a new Vector2 at each read, so a script that changes the result does not change the input
// record.
PyObject* pair(float x, float y) {
  const float values[] = {x, y};
  return newFloatVector(VectorClass::Vector2, values).release();
}

// Runs during static initialization and only fills in fields; the type is made ready later, when
// first needed. A null `get` means generic attribute reads.
PyTypeObject inputTypeRecord(const char* name, getattrofunc get, bool readOnly) {
  PyTypeObject type = tavlo_python::staticTypeRecord(name, sizeof(InputObject));
  type.tp_getattro = get ? get : PyObject_GenericGetAttr;
  type.tp_setattro = readOnly ? readOnlyAttribute : PyObject_GenericSetAttr;
  return type;
}

// A button record's five fields; none for another name.
PyObject* readButton(const TvButtonState& button, const char* text) {
  if (named(text, "down")) return PyBool_FromLong(button.down != 0);
  if (named(text, "pressed")) return PyBool_FromLong(button.pressed != 0);
  if (named(text, "released")) return PyBool_FromLong(button.released != 0);
  if (named(text, "value")) return python_binding::float32Result(button.value).release();
  if (named(text, "frames")) return PyLong_FromLong(button.frames);
  // Null without an exception tells the hook to try the generic lookup.
  return nullptr;
}

// --- the objects, made once ----------------------------------------------------------

constexpr int kKeyButtons = kTvKeySlots;
// Four controllers of 17 buttons make 68 slots, which follow the 256 keys in `buttons`.
constexpr int kPadButtons = kTvGamepads * kTvGamepadButtons;

// These pointers are null until startInputObjects fills them. Each owns a reference that nothing
// here releases, so the objects outlive a single boot.
PyObject* theInput = nullptr;
PyObject* theMouse = nullptr;
PyObject* theKeyboard = nullptr;
PyObject* theTouches = nullptr;
PyObject* theGamepads = nullptr;
PyObject* mouseButtons[kTvMouseButtons] = {};
PyObject* buttons[kKeyButtons + kPadButtons] = {};  // keys by code, then controller p's slot b
PyObject* touches[kTvMaxTouches] = {};
PyObject* gamepads[kTvGamepads] = {};

// A key or controller button: slots below 256 are key codes.
PyObject* readKeyOrPadButton(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  // Fetched before the name is examined, so even reading `__class__` on a button needs a running
  // engine.
  const TvInputData* input = record();
  if (!input) return nullptr;
  const int slot = indexOf(self);
  // Slot 276 is 20 past the keys: 20 / 17 gives controller 1 and 20 % 17 its button 3. For a key
  // slot `pad` is meaningless and goes unused.
  const int pad = (slot - kKeyButtons) / kTvGamepadButtons;
  const TvButtonState& button = slot < kKeyButtons ? input->keys[slot]
                                                   : input->gamepads[pad].buttons[(slot - kKeyButtons) % kTvGamepadButtons];
  if (PyObject* value = readButton(button, text)) return value;
  return PyObject_GenericGetAttr(self, name);
}
PyTypeObject buttonClass = inputTypeRecord("tavlo.Button", readKeyOrPadButton, true);

PyObject* readMouseButton(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  const TvInputData* input = record();
  if (!input) return nullptr;
  const int i = indexOf(self);
  // The press position lives in arrays beside the button records, so it is answered here and not
  // in readButton.
  if (named(text, "start_pos")) return pair(input->pressX[i], input->pressY[i]);
  if (PyObject* value = readButton(input->mouseButtons[i], text)) return value;
  return PyObject_GenericGetAttr(self, name);
}
// Prints under the same name as buttonClass but is a separate type, since its index counts mouse
// buttons and it also has `start_pos`.
PyTypeObject mouseButtonClass = inputTypeRecord("tavlo.Button", readMouseButton, true);

// Without a running engine this yields a default configuration and clears the exception, so
// reading `present` does not raise for that reason.
TvEngineConfig configuration() {
  Engine* engine = python_binding::currentEngine();
  if (!engine) {
    PyErr_Clear();
    return {};
  }
  return engine->delegate ? engine->delegate->getConfig() : TvEngineConfig{};
}

PyObject* readMouse(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  if (named(text, "left")) return Py_NewRef(mouseButtons[0]);
  if (named(text, "right")) return Py_NewRef(mouseButtons[1]);
  if (named(text, "middle")) return Py_NewRef(mouseButtons[2]);
  if (named(text, "present")) return PyBool_FromLong(configuration().keyboardMouse);
  // Names other than these two leave before the record is fetched, so they need no running engine.
  if (!named(text, "pos") && !named(text, "delta")) return PyObject_GenericGetAttr(self, name);
  const TvInputData* input = record();
  if (!input) return nullptr;
  return named(text, "pos") ? pair(input->mouseX, input->mouseY) : pair(input->mouseDX, input->mouseDY);
}
PyTypeObject mouseClass = inputTypeRecord("tavlo.Mouse", readMouse, true);

// The typed text: at most its field's bytes, whatever the length byte says; a bad or
// cut sequence reads as U+FFFD.
PyObject* typedText(const TvInputData& input) {
  const Py_ssize_t length = std::min<Py_ssize_t>(input.textLength, kTvTextBytes);
  return PyUnicode_DecodeUTF8(input.text, length, "replace");
}

// Names the key table holds besides the attribute names.
constexpr std::string_view kPunctuation = "-=[]\\;'`,./";
// A mark's code is this plus its position in kPunctuation, from 72 for "-" to 82 for "/", so the
// order of that string matters.
constexpr int kFirstPunctuationCode = 72;
constexpr int kLetterA = 1;
// Zero comes before one here: "0" is 27, "1" is 28 and "9" is 36.
constexpr int kDigitZero = 27;
constexpr int kDigitOne = 28;

int keyCodeForName(std::string_view name) {
  // Single characters are matched exactly: "A" gives 1, "5" gives 28 + 4 = 32 and ";" gives 72 + 5
  // = 77. A lowercase letter matches none of these and goes on to the name table.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return kLetterA + (c - 'A');
    if (c == '0') return kDigitZero;
    if (c >= '1' && c <= '9') return kDigitOne + (c - '1');
    const std::size_t punctuation = kPunctuation.find(c);
    if (punctuation != std::string_view::npos) return kFirstPunctuationCode + static_cast<int>(punctuation);
  }
  return tavlo_script::key_code_for_name(name);
}

PyObject* readKeyboard(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  if (named(text, "text")) {
    const TvInputData* input = record();
    return input ? typedText(*input) : nullptr;
  }
  // Attribute names only: "A" or "-" are subscripts.
  const int code = text ? tavlo_script::key_code_for_name(text) : 0;
  // Code 0 means no key. Keys come first in `buttons`, so the code is the index.
  if (code > 0) return Py_NewRef(buttons[code]);
  return PyObject_GenericGetAttr(self, name);
}

// An unknown name gives None, not a KeyError, so a script has to test the result before reading
// from it.
PyObject* keyByName(PyObject*, PyObject* key) {
  if (!PyUnicode_Check(key)) {
    PyErr_Format(PyExc_TypeError, "keyboard names are str, not '%s'", Py_TYPE(key)->tp_name);
    return nullptr;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(key, &size);
  // The encoding error stays pending here, unlike in nameOf, because a subscript has no generic
  // lookup to fall back on.
  if (!text) return nullptr;
  // The size is passed along so that a name with a null character inside is compared whole.
  const int code = keyCodeForName(std::string_view(text, static_cast<std::size_t>(size)));
  if (code <= 0) Py_RETURN_NONE;
  return Py_NewRef(buttons[code]);
}

// The empty first slot is the length, so len() does not work on the keyboard.
PyMappingMethods keyboardMapping = {nullptr, keyByName, readOnlyItem};
// The mapping has to be attached before the type is made ready, since that step reads the slots to
// create `__getitem__` and the like.
PyTypeObject keyboardClass = [] {
  PyTypeObject type = inputTypeRecord("tavlo.Keyboard", readKeyboard, true);
  type.tp_as_mapping = &keyboardMapping;
  return type;
}();

// Caps the record's count at the ten touch slots, which keeps the iterator and the subscript
// inside `touches` whatever the record says.
int touchCount(const TvInputData& input) { return std::min<int>(input.touchCount, kTvMaxTouches); }

PyObject* readTouch(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  const bool known = named(text, "id") || named(text, "pos") || named(text, "delta") || named(text, "start_pos") ||
                     named(text, "pressure") || named(text, "started") || named(text, "ended") ||
                     named(text, "frames");
  // Unknown names leave before the record is fetched, so methods and `__class__` can be read
  // without an engine.
  if (!known) return PyObject_GenericGetAttr(self, name);
  const TvInputData* input = record();
  if (!input) return nullptr;
  // The object stands for a slot, not a finger. Kept across ticks, it shows whatever touch is in
  // that slot by then, so a script that follows one finger should compare `id`.
  const TvTouch& touch = input->touches[indexOf(self)];
  if (named(text, "id")) return PyLong_FromLong(touch.id);
  if (named(text, "pos")) return pair(touch.x, touch.y);
  if (named(text, "delta")) return pair(touch.dx, touch.dy);
  if (named(text, "start_pos")) return pair(touch.startX, touch.startY);
  if (named(text, "pressure")) return python_binding::float32Result(touch.pressure).release();
  if (named(text, "started")) return PyBool_FromLong(touch.started != 0);
  if (named(text, "ended")) return PyBool_FromLong(touch.ended != 0);
  // Only `frames` is left at this point. A name added to `known` without a branch of its own would
  // be answered with the frame count.
  return PyLong_FromLong(touch.frames);
}
PyTypeObject touchClass = inputTypeRecord("tavlo.Touch", readTouch, true);

// The iterator keeps its own index, so two loops over the touches do not meet.
PyObject* nextTouch(PyObject* self) {
  const TvInputData* input = record();
  if (!input) return nullptr;
  InputObject* iterator = reinterpret_cast<InputObject*>(self);
  // Null without an exception ends a Python loop. The count is read anew at each step, so a loop
  // stops early if the number of touches drops.
  if (iterator->index >= touchCount(*input)) return nullptr;
  return Py_NewRef(touches[iterator->index++]);
}
PyTypeObject touchIteratorClass = [] {
  PyTypeObject type = inputTypeRecord("tavlo.TouchIterator", nullptr, false);
  type.tp_iter = PyObject_SelfIter;
  type.tp_iternext = nextTouch;
  return type;
}();

PyObject* iterateTouches(PyObject*) {
  // startInputObjects makes no iterator, so this type is readied at its first use.
  if (!tavlo_python::readyStaticType(touchIteratorClass)) return nullptr;
  PyObject* iterator = PyType_GenericAlloc(&touchIteratorClass, 0);
  if (iterator) reinterpret_cast<InputObject*>(iterator)->index = 0;
  return iterator;
}

PyObject* touchAt(PyObject*, PyObject* key) {
  std::int64_t index = 0;
  if (!python_binding::smallIntArgument(key, &index)) return nullptr;
  const TvInputData* input = record();
  if (!input) return nullptr;
  // Checked against the current count, not the ten slots. Negative indexes reach this point
  // unchanged and are refused, so `touches[-1]` is not the last touch.
  if (index < 0 || index >= touchCount(*input)) {
    PyErr_SetString(PyExc_TypeError, "touch index out of range");
    return nullptr;
  }
  return Py_NewRef(touches[index]);
}

PyObject* readTouches(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  // Tells whether the configuration has touch input, not whether a finger is down; `count` tells
  // that.
  if (named(text, "present")) return PyBool_FromLong(configuration().touch);
  if (!named(text, "count")) return PyObject_GenericGetAttr(self, name);
  const TvInputData* input = record();
  return input ? PyLong_FromLong(touchCount(*input)) : nullptr;
}

// A method only: the touches have no length slot, so len() refuses them.
PyObject* touchesLength(PyObject*, PyObject*) {
  const TvInputData* input = record();
  return input ? PyLong_FromLong(touchCount(*input)) : nullptr;
}

PyMethodDef touchesMethods[] = {
    {"__len__", touchesLength, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
PyMappingMethods touchesMapping = {nullptr, touchAt, readOnlyItem};
PyTypeObject touchesClass = [] {
  PyTypeObject type = inputTypeRecord("tavlo.Touches", readTouches, true);
  type.tp_as_mapping = &touchesMapping;
  type.tp_iter = iterateTouches;
  type.tp_methods = touchesMethods;
  return type;
}();

PyObject* readGamepad(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  const int pad = indexOf(self);
  // Button names are resolved first and without the record, so a button object can be fetched with
  // no engine running. Here 0 is a valid slot and a negative number means no button, unlike key
  // codes.
  const int slot = text ? tavlo_script::gamepad_code_for_name(text) : -1;
  // Controller 2, slot 5 is 256 + 2 * 17 + 5 = 295. A slot of 17 or more would land on the next
  // controller's buttons.
  if (slot >= 0) return Py_NewRef(buttons[kKeyButtons + pad * kTvGamepadButtons + slot]);
  if (!named(text, "connected") && !named(text, "left_stick") && !named(text, "right_stick")) {
    return PyObject_GenericGetAttr(self, name);
  }
  const TvInputData* input = record();
  if (!input) return nullptr;
  const TvGamepadState& state = input->gamepads[pad];
  if (named(text, "connected")) return PyBool_FromLong(state.connected != 0);
  if (named(text, "left_stick")) return pair(state.leftX, state.leftY);
  return pair(state.rightX, state.rightY);
}
PyTypeObject gamepadClass = inputTypeRecord("tavlo.Gamepad", readGamepad, true);

PyObject* gamepadAt(PyObject*, PyObject* key) {
  std::int64_t index = 0;
  if (!python_binding::smallIntArgument(key, &index)) return nullptr;
  // Any of the four controllers can be fetched whether or not it is plugged in; `connected` tells.
  // Being out of range is a ValueError here, but a TypeError for touches.
  if (index < 0 || index >= kTvGamepads) {
    PyErr_SetString(PyExc_ValueError, "gamepad index");
    return nullptr;
  }
  return Py_NewRef(gamepads[index]);
}
PyMappingMethods gamepadsMapping = {nullptr, gamepadAt, readOnlyItem};
PyTypeObject gamepadsClass = [] {
  PyTypeObject type = inputTypeRecord("tavlo.Gamepads", nullptr, false);
  type.tp_as_mapping = &gamepadsMapping;
  return type;
}();

// Hands out the shared objects without touching the record, so a script may keep `Input.mouse` in
// a variable and still read fresh values through it.
PyObject* readInput(PyObject* self, PyObject* name) {
  const char* text = nameOf(name);
  if (named(text, "mouse")) return Py_NewRef(theMouse);
  if (named(text, "keyboard")) return Py_NewRef(theKeyboard);
  if (named(text, "touches")) return Py_NewRef(theTouches);
  if (named(text, "gamepads")) return Py_NewRef(theGamepads);
  return PyObject_GenericGetAttr(self, name);
}
PyTypeObject inputClass = inputTypeRecord("tavlo.Input", readInput, false);

// Leaves a filled pointer alone, so calling it again makes no second object. After a failure the
// pointer is still null and a later call can try again.
bool make(PyTypeObject& type, int index, PyObject** out) {
  if (*out) return true;
  if (!tavlo_python::readyStaticType(type)) return false;
  *out = PyType_GenericAlloc(&type, 0);
  if (*out) reinterpret_cast<InputObject*>(*out)->index = index;
  return *out != nullptr;
}

}  // namespace

// Stops at the first failure and returns false; another call keeps what was made and goes on with
// the rest. The loop index becomes the object's slot, so it must run in the order of the record's
// arrays.
bool startInputObjects() {
  for (int i = 0; i < kTvMouseButtons; ++i) {
    if (!make(mouseButtonClass, i, &mouseButtons[i])) return false;
  }
  for (int i = 0; i < kKeyButtons + kPadButtons; ++i) {
    if (!make(buttonClass, i, &buttons[i])) return false;
  }
  for (int i = 0; i < kTvMaxTouches; ++i) {
    if (!make(touchClass, i, &touches[i])) return false;
  }
  for (int i = 0; i < kTvGamepads; ++i) {
    if (!make(gamepadClass, i, &gamepads[i])) return false;
  }
  // `theInput` is made last, so once it is set the whole tree below it exists.
  return make(mouseClass, 0, &theMouse) && make(keyboardClass, 0, &theKeyboard) && make(touchesClass, 0, &theTouches) &&
         make(gamepadsClass, 0, &theGamepads) && make(inputClass, 0, &theInput);
}

// A borrowed pointer, null until startInputObjects has succeeded.
PyObject* inputObject() { return theInput; }

// The class of keys and controller buttons, not of mouse buttons. This getter and the two below
// ready their type on demand, so they also work before startInputObjects.
PyTypeObject* buttonType() { return tavlo_python::readyStaticType(buttonClass) ? &buttonClass : nullptr; }
PyTypeObject* inputType() { return tavlo_python::readyStaticType(inputClass) ? &inputClass : nullptr; }
PyTypeObject* mouseType() { return tavlo_python::readyStaticType(mouseClass) ? &mouseClass : nullptr; }
