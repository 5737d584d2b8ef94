// The `TextComponent` view (alignment, colour, content, font) and the `Animation`
// view of the entity's sprite animation, found again at each read.
#include <cstring>
#include <string>
#include <string_view>

#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/vector_classes.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

// Indexed by the stored alignment number: reading turns the number into a word and writing
// searches for the word to get the number. The order must therefore follow the constants from
// kTvAlignLeft to kTvAlignRight.
constexpr const char* kAlignNames[] = {"left", "center", "right"};

bool isTextName(const char* text) {
  return named(text, "align") || named(text, "color") || named(text, "content") || named(text, "font");
}

// The text component, or null after the warning scripts get for a missing one.
TvTextData* textOrWarn(Engine& engine, TvEntityId id) {
  // The pointer returned leads into the world's own table, so callers use it briefly and look it
  // up again after converting a value.
  const auto found = engine.world.texts.find(id);
  if (found != engine.world.texts.end()) return &found->second;
  logWarning(engine, id, "Entity has no text attached.");
  return nullptr;
}

PyObject* readText(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  // Names outside the four take Python's ordinary lookup, which needs neither an engine nor a text
  // component.
  if (!isTextName(text)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  const TvEntityId id = viewEntity(self);
  const TvTextData* component = textOrWarn(*engine, id);
  // A missing component is no exception: the script gets the warning and reads None.
  if (!component) Py_RETURN_NONE;
  if (named(text, "align")) {
    // An alignment number past the last name reads as "left", which keeps the array index in
    // range.
    const std::uint8_t align = component->align <= kTvAlignRight ? component->align : std::uint8_t{kTvAlignLeft};
    return PyUnicode_FromString(kAlignNames[align]);
  }
  if (named(text, "color")) {
    const float colour[] = {component->r, component->g, component->b, component->a};
    return newFloatVector(VectorClass::Color, colour).release();
  }
  if (named(text, "content")) {
    // The content is kept in a separate map under the entity's id, so a component can exist
    // without an entry there; it then reads as an empty string.
    const auto content = engine->world.textStrings.find(id);
    return python_binding::engineText(content == engine->world.textStrings.end() ? "" : content->second).release();
  }
  ScriptRuntime* runtime = engine->scriptRuntime();
  // The component holds the font as a number, which the runtime turns back into text. Without a
  // runtime or a match the font reads as an empty string.
  const char* font = runtime ? runtime->resolveString(component->font) : nullptr;
  return python_binding::engineText(font ? font : "").release();
}

int writeText(PyObject* self, PyObject* name, PyObject* value) {
  const char* text = viewAttributeName(name);
  // Python deletes an attribute by passing a null value, so `del` is refused here together with
  // unknown names.
  if (!value || !isTextName(text)) return refuseAttribute(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  const TvEntityId id = viewEntity(self);
  // This check comes before any conversion, so with no component even a value of the wrong type
  // only warns. Returning 0 tells Python that the assignment succeeded.
  if (!textOrWarn(*engine, id)) return 0;
  if (named(text, "color")) {
    TvRgba colour{};
    if (!strictColourArgument(value, &colour)) return -1;
    // Looked up only after the conversion, so no pointer into the table is held across that call.
    // If the component is gone by then, the assignment warns and changes nothing.
    if (TvTextData* component = textOrWarn(*engine, id)) {
      component->r = colour[0];
      component->g = colour[1];
      component->b = colour[2];
      component->a = colour[3];
    }
    return 0;
  }
  std::string_view given;
  if (!textArgumentOf(value, &given)) return -1;
  if (named(text, "content")) {
    // The view is copied into a string of its own because the map keeps it after this call. An
    // entity with no entry yet gains one.
    engine->world.textStrings[id] = std::string(given);
    return 0;
  }
  if (named(text, "font")) {
    std::uint32_t font = 0;
    if (!internedName(given, &font)) return -1;
    if (TvTextData* component = textOrWarn(*engine, id)) component->font = font;
    return 0;
  }
  // The match is exact, so "Left" finds nothing and falls through to the error below.
  for (std::uint8_t align = kTvAlignLeft; align <= kTvAlignRight; ++align) {
    if (given != kAlignNames[align]) continue;
    if (TvTextData* component = textOrWarn(*engine, id)) component->align = align;
    return 0;
  }
  // An unknown word is logged, not raised: the script carries on and the old alignment stays.
  logError(*engine, id, "align must be 'left', 'center', or 'right'");
  return 0;
}

PyTypeObject textViewClass = viewTypeRecord("tavlo.TextComponent", readText, writeText);

// The animation's name in its picture's metadata, or None when any of them is missing.
PyObject* animationName(Engine& engine, const TvSpriteAnim* animation) {
  if (!animation) Py_RETURN_NONE;
  const TvSpriteMetadata* metadata = engine.cachedSpriteMetadata(animation->image);
  // The index must be below the number of animations: with three of them, index 3 gives None.
  if (!metadata || animation->animation >= metadata->animations.size()) Py_RETURN_NONE;
  return python_binding::engineText(metadata->animations[animation->animation].name).release();
}

PyObject* readAnimation(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  const bool known = named(text, "finished") || named(text, "frame") || named(text, "name") || named(text, "playing");
  if (!known) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // Without an animation the view still answers: `finished` is True, `playing` is False, `frame`
  // is 0 and `name` is None.
  const TvSpriteAnim* animation = engine->world.findSpriteAnim(viewEntity(self));
  if (named(text, "finished")) return PyBool_FromLong(!animation || animation->finished != 0);
  if (named(text, "frame")) return PyLong_FromLong(animation ? animation->frame : 0);
  if (named(text, "playing")) return PyBool_FromLong(animation && animation->finished == 0);
  return animationName(*engine, animation);
}

PyTypeObject animationClass = viewTypeRecord("tavlo.Animation", readAnimation, refuseAssignment);

}  // namespace

PyRef newTextView(TvEntityId id) { return newViewObject(textViewClass, id); }
PyRef newAnimationView(TvEntityId id) { return newViewObject(animationClass, id); }
