// The component values of the `tavlo` module: plain records that a script builds
// with a constructor and hands to `world.spawn` or assigns to an entity, which copy
// them into the World. Instances have no attributes and never change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component_records.h"
#include "engine/render_records.h"
#include "platform/python/python_api.h"

// `GridMap`: the map component without its things; `cells` holds rows x columns
// cells when built from its arguments, else whatever the tilemap file gave.
using GridMapValue = TvGridMapData;

struct TextValue {
  TvTextData record;
  std::string content;
};

// The sprite record and the animation it starts (texture 0: none).
struct SpriteValue {
  TvSpriteData record;
  std::uint32_t animationTexture = 0;
  std::uint8_t animationIndex = 0;
  std::uint8_t loop = 1;
  std::string image;  // the picture's name, kept when an animation was chosen
};

// Music and sounds keep their name: the engine's data is looked up when the value
// is attached, so a value never holds on to an Engine's records.
struct MusicValue {
  std::string name;
  std::uint8_t loop = 0;
  float volume = 1;
  float pan = 0;
};

struct SoundValue {
  std::string name;
  std::uint32_t delayFrames = 0;
  std::uint8_t loop = 0;
  float volume = 1;
  float pan = 0;
};

struct MeshValue {
  std::vector<TvVertex> vertices;
  std::vector<std::int32_t> indices;
  std::uint32_t texture = 0;
  std::uint8_t mode = kTvMeshTriangles;
};

// The classes, readied on first use; null with the exception pending.
PyTypeObject* gridBodyType();
PyTypeObject* gridMapType();
PyTypeObject* cameraType();
PyTypeObject* textType();
PyTypeObject* spriteType();
PyTypeObject* musicType();
PyTypeObject* soundType();
PyTypeObject* meshType();
// The five shape classes, all holding a shape record.
PyTypeObject* shapeType(TvShapeKind kind);

// The record of a value of that class (exactly), or null for any other object.
const TvBodyData* gridBodyOf(PyObject* value);
const GridMapValue* gridMapOf(PyObject* value);
const TvCameraData* cameraOf(PyObject* value);
const TextValue* textOf(PyObject* value);
const SpriteValue* spriteOf(PyObject* value);
const MusicValue* musicOf(PyObject* value);
const SoundValue* soundOf(PyObject* value);
const MeshValue* meshOf(PyObject* value);
// A shape record of any of the five shape classes, or null.
const TvShapeData* shapeOf(PyObject* value);

// A new `Sprite` holding a copy of an entity's sprite record and no animation.
tavlo_python::PyRef newSpriteValue(const TvSpriteData& record);
