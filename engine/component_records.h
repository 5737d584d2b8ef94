// The nine builtin components an entity can carry, as the World stores them: the
// sprite, body and shape in dense per-slot arrays, the others in ordered maps keyed
// by entity. Bits name them to queries and to the script bridge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render_records.h"

// Builtin component bits, shared with the script bridge.
enum TvBuiltinBit : std::uint32_t {
  kTvBuiltinSprite = 1,
  kTvBuiltinBody = 2,
  kTvBuiltinCamera = 4,
  kTvBuiltinSound = 8,
  kTvBuiltinMusic = 16,
  kTvBuiltinMap = 32,
  kTvBuiltinText = 64,
  kTvBuiltinShape = 128,
  kTvBuiltinMesh = 256,
};

// Present while image is not 0.
struct TvSpriteData {
  std::uint32_t image = 0;  // texture handle
  float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;  // pixels of the picture; also the drawn size
  float pivotX = 0, pivotY = 0;  // the point of the rectangle that sits on the entity's origin
  float r = 0, g = 0, b = 0, a = 0;
  std::uint8_t flipX = 0;
  std::uint8_t flipY = 0;
  std::uint8_t padding[2] = {};
  friend bool operator==(const TvSpriteData&, const TvSpriteData&) = default;
};
static_assert(sizeof(TvSpriteData) == 48);

// Alignment values of a text.
enum TvTextAlign : std::uint8_t { kTvAlignLeft = 0, kTvAlignCenter = 1, kTvAlignRight = 2 };

// The shown string is the entity's entry in the World's text strings.
struct TvTextData {
  std::uint32_t font = 0;  // name id of a bitmap font
  float r = 0, g = 0, b = 0, a = 0;
  std::uint8_t align = 0;  // 1 center, 2 right, anything else left
  std::uint8_t padding[3] = {};
  friend bool operator==(const TvTextData&, const TvTextData&) = default;
};
static_assert(sizeof(TvTextData) == 24);

struct TvCameraData {
  float zoom = 0;
  float shakeIntensity = 0;
  std::uint32_t shakeFramesLeft = 0;
  std::uint32_t shakeFramesTotal = 0;
  std::uint32_t shakeSeed = 0;  // the shake's random state, advanced once per shaking tick
  float flashR = 0, flashG = 0, flashB = 0, flashA = 0;
  std::uint32_t flashFramesLeft = 0;
  std::uint32_t flashFramesTotal = 0;
  friend bool operator==(const TvCameraData&, const TvCameraData&) = default;
};
static_assert(sizeof(TvCameraData) == 44);

struct TvSoundData {
  std::uint32_t sound = 0;     // name id of the sound asset
  std::uint32_t position = 0;  // frames already played
  std::uint32_t delay = 0;     // frames still to wait before starting
  std::uint8_t loop = 0;
  std::uint8_t finished = 0;
  std::uint8_t padding[2] = {};
  float volume = 0;
  float pan = 0;    // -1 left to +1 right
  float pitch = 0;  // 0 or less counts as 1
  float fraction = 0;  // the fractional part of the read position, 0 to 1
  friend bool operator==(const TvSoundData&, const TvSoundData&) = default;
};
static_assert(sizeof(TvSoundData) == 32);

// The entity's music decoder lives in the Engine.
struct TvMusicData {
  std::uint32_t music = 0;     // low half of the music's name id
  std::uint32_t position = 0;  // frames
  std::uint8_t loop = 0;
  std::uint8_t finished = 0;
  std::uint8_t padding[2] = {};
  float volume = 0;
  float pan = 0;
  friend bool operator==(const TvMusicData&, const TvMusicData&) = default;
};
static_assert(sizeof(TvMusicData) == 20);

// An axis-aligned integer rectangle moving in its map's local pixel space.
struct TvBodyData {
  std::uint8_t present = 0;  // not 0 when the entity has a body
  std::uint8_t layer = 0;    // collision layer (scripts: tag); counts modulo 32
  std::uint8_t padding[2] = {};
  std::uint32_t mask = 0;    // bit n: collides with cells and bodies of layer n
  std::int32_t x = 0, y = 0;  // top-left corner
  std::int32_t w = 0, h = 0;
  std::int32_t moveX = 0, moveY = 0;    // 16.16 fixed-point pixels per tick
  std::int32_t carryX = 0, carryY = 0;  // sub-pixel remainders, 0 to 65535
  friend bool operator==(const TvBodyData&, const TvBodyData&) = default;
};
static_assert(sizeof(TvBodyData) == 40);

struct TvGridCell {
  std::uint8_t kind = 0;   // 0 empty, any other value solid
  std::uint8_t layer = 0;  // collision layer (scripts: tag)
  std::uint16_t tile = 0;  // low byte the tile's row, high byte its column in the tileset
  friend bool operator==(const TvGridCell&, const TvGridCell&) = default;
};
static_assert(sizeof(TvGridCell) == 4);

enum TvThingPropertyKind : std::uint8_t {
  kTvThingText = 0,
  kTvThingNumber = 1,
  kTvThingBool = 2,
  kTvThingPair = 3,
};

struct TvThingProperty {
  std::string name;
  std::uint8_t kind = kTvThingText;
  std::string text;             // kind text
  double number = 0;            // kind number
  std::uint8_t isInteger = 0;   // kind number: it was written as an integer
  std::uint8_t flag = 0;        // kind bool
  std::int32_t pair[2] = {};    // kind pair
  friend bool operator==(const TvThingProperty&, const TvThingProperty&) = default;
};

// A named thing placed on a map cell.
struct TvGridMapThing {
  std::string name;
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::vector<TvThingProperty> properties;
  friend bool operator==(const TvGridMapThing&, const TvGridMapThing&) = default;
};

// The map component: a grid of cells cut from one tileset picture.
struct TvGridMapData {
  std::uint16_t rows = 0;
  std::uint16_t columns = 0;
  std::uint16_t cellWidth = 0;   // pixels
  std::uint16_t cellHeight = 0;
  std::uint32_t tileset = 0;     // texture handle; 0 draws nothing
  std::uint8_t wrapX = 0;        // 1: the map wraps around on x
  std::uint8_t wrapY = 0;
  std::vector<TvGridCell> cells;  // rows x columns, row by row
  std::vector<TvGridMapThing> things;
  std::uint8_t active = 0;       // the map takes part in physics only when 1
  friend bool operator==(const TvGridMapData&, const TvGridMapData&) = default;
};

enum TvShapeKind : std::uint8_t {
  kTvShapeNone = 0,
  kTvShapeRect = 1,
  kTvShapeTriangle = 2,
  kTvShapeCircle = 3,
  kTvShapeLine = 4,
  kTvShapePolyline = 5,
};

inline constexpr int kTvShapeMaxPoints = 5;

// Present while kind is not 0.
struct TvShapeData {
  std::uint8_t kind = kTvShapeNone;
  std::uint8_t padding0[3] = {};
  float width = 0, height = 0;  // rectangle
  float radius = 0;             // circle
  float pivotX = 0, pivotY = 0;  // rectangle
  float fillR = 0, fillG = 0, fillB = 0, fillA = 0;
  float strokeR = 0, strokeG = 0, strokeB = 0, strokeA = 0;
  float strokeWidth = 0;
  std::uint8_t segments = 0;    // circle; 0 means 12
  std::uint8_t closed = 0;      // polyline
  std::uint8_t pointCount = 0;  // polyline, 2 to 5
  std::uint8_t padding1 = 0;
  float points[kTvShapeMaxPoints * 2] = {};  // x0, y0, x1, y1, ...
  friend bool operator==(const TvShapeData&, const TvShapeData&) = default;
};
static_assert(sizeof(TvShapeData) == 104);

enum TvMeshMode : std::uint8_t { kTvMeshTriangles = 0, kTvMeshQuads = 1 };

struct TvMeshData {
  std::uint32_t texture = 0;  // 0 means the white texture
  std::uint8_t mode = kTvMeshTriangles;  // 1 quads (four indices a primitive), else triangles
  std::vector<TvVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::uint8_t visible = 0;   // drawn only when 1 and there is an index
  friend bool operator==(const TvMeshData&, const TvMeshData&) = default;
};
