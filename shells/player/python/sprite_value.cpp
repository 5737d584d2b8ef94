// The `Sprite` value: a picture's texture and source rectangle (a tile, or the
// first frame of a named animation, which then starts when the value is attached).
#include <string>

#include "engine/engine.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

using tavlo_python::PyRef;

namespace {

// The animation's first frame as the source rectangle; false with ValueError when
// the picture has no usable metadata or no animation of that name.
bool chooseAnimation(Engine& engine, std::string_view image, std::string_view animation, SpriteValue* sprite) {
  // The caller must have set `record.image` already, as the metadata is looked up by that texture
  // together with the name.
  const TvSpriteMetadata& metadata = engine.getSpriteMetadata(sprite->record.image, image);
  const std::uint32_t frameSize = metadata.gridSize;
  // A frame size of 0 or one wider than the picture leaves no column to count frames in.
  if (metadata.animations.empty() || frameSize == 0 || frameSize > metadata.width) {
    raise(PyExc_ValueError, "No animation metadata for '" + std::string(image) + "'");
    return false;
  }
  // The first clip with the name wins if there are duplicates, and an index equal to the size
  // means none matched.
  std::size_t index = 0;
  while (index < metadata.animations.size() && metadata.animations[index].name != animation) ++index;
  if (index == metadata.animations.size()) {
    raise(PyExc_ValueError, "Animation '" + std::string(animation) + "' not found in '" + std::string(image) + "'");
    return false;
  }
  const TvSpriteClip& clip = metadata.animations[index];
  // A clip without frames shows frame 0.
  const std::uint32_t first = clip.frames.empty() ? 0 : clip.frames.front();
  // At least 1, thanks to the size check above. A partial column at the right edge is not counted:
  // 100 pixels with frames of 32 give 3.
  const std::uint32_t columns = metadata.width / frameSize;
  // Frames are numbered along each row, then down. With 4 columns of 32 pixels, frame 6 is column
  // 2 of row 1, so x is 64 and y is 32. The sprite is first written here, after the last check
  // that can fail.
  sprite->record.sourceX = static_cast<float>(first % columns * frameSize);
  sprite->record.sourceY = static_cast<float>(first / columns * frameSize);
  sprite->record.sourceWidth = sprite->record.sourceHeight = static_cast<float>(frameSize);
  sprite->animationTexture = sprite->record.image;
  sprite->animationIndex = static_cast<std::uint8_t>(index);
  // An owned copy, because `image` is only a view of text held elsewhere.
  sprite->image = std::string(image);
  return true;
}

// Checks the arguments, loads the texture, then picks the source rectangle from the animation, the
// tile or the whole picture. Each failure returns null before a Python object is made, so no
// half-filled Sprite reaches the script.
PyObject* makeSprite(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static constexpr const char* kKnown[] = {"image", "tile", "pivot", "animation", "loop"};
  if (PyTuple_GET_SIZE(args) > 1) return raise(PyExc_TypeError, "expected at most 1 positional argument");
  if (!knownKeywords(keywords, kKnown, "Sprite")) return nullptr;
  PyObject* imageValue = PyTuple_GET_SIZE(args) == 1 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  // Must come before the fallback below, which would otherwise hide the second image.
  if (imageValue && keywordValue(keywords, "image")) {
    return raise(PyExc_TypeError, "image specified both positionally and as keyword");
  }
  if (!imageValue) imageValue = keywordValue(keywords, "image");
  if (!imageValue || imageValue == Py_None) return raise(PyExc_ValueError, "Sprite must have an image");
  std::string_view image;
  if (!textArgumentOf(imageValue, &image)) return nullptr;
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;

  SpriteValue sprite;
  const TvTextureInfo texture = engine->delegate->getTexture(image);
  // A handle of 0 is how the delegate reports a picture it could not load.
  if (texture.handle == 0) return raise(PyExc_ValueError, "Failed to load image '" + std::string(image) + "'");
  sprite.record.image = texture.handle;
  sprite.record.r = sprite.record.g = sprite.record.b = sprite.record.a = 1;

  PyObject* tile = givenKeyword(keywords, "tile");
  PyObject* animation = givenKeyword(keywords, "animation");
  if (tile && animation) return raise(PyExc_TypeError, "cannot specify both tile and animation");
  if (animation) {
    std::string_view name;
    // The `||` matters: chooseAnimation runs only once `name` has been filled, and whichever call
    // fails has its exception passed on.
    if (!textArgumentOf(animation, &name) || !chooseAnimation(*engine, image, name, &sprite)) {
      return nullptr;
    }
    // Looked at only beside an animation; with a tile or the whole picture `loop` has no effect.
    if (PyObject* loop = givenKeyword(keywords, "loop")) {
      // Accepts any object by its truth value. A result below 0 means the object's own truth test
      // raised.
      const int truth = PyObject_IsTrue(loop);
      if (truth < 0) return nullptr;
      sprite.loop = static_cast<std::uint8_t>(truth);
    }
  } else if (tile) {
    // A colour type used simply as four floats, read as x, y, width and height: (16, 0, 32, 32) is
    // a 32 pixel square starting 16 pixels from the left.
    TvRgba rectangle{};
    if (!strictColourArgument(tile, &rectangle)) return nullptr;
    sprite.record.sourceX = rectangle[0];
    sprite.record.sourceY = rectangle[1];
    sprite.record.sourceWidth = rectangle[2];
    sprite.record.sourceHeight = rectangle[3];
  } else {
    sprite.record.sourceWidth = static_cast<float>(texture.width);
    sprite.record.sourceHeight = static_cast<float>(texture.height);
  }
  // Without a pivot the record keeps its default one.
  if (PyObject* pivot = givenKeyword(keywords, "pivot");
      pivot && !floatPairArgument(pivot, &sprite.record.pivotX, &sprite.record.pivotY)) {
    return nullptr;
  }
  return newRecordObject(type, std::move(sprite));
}

PyTypeObject spriteClass = recordTypeRecord<SpriteValue>("tavlo.Sprite", makeSprite);

}  // namespace

PyTypeObject* spriteType() { return tavlo_python::readyStaticType(spriteClass) ? &spriteClass : nullptr; }

const SpriteValue* spriteOf(PyObject* value) { return recordOf<SpriteValue>(value, spriteClass); }

// Wraps a record the engine already holds. Only the record is filled in: the picture's name and
// the animation fields stay at their defaults, so the result carries no animation to start.
PyRef newSpriteValue(const TvSpriteData& record) {
  SpriteValue sprite;
  sprite.record = record;
  return PyRef(newRecordObject(&spriteClass, std::move(sprite)));
}
