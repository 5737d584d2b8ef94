// The tile-grid physics step's output (what the collision hooks receive) and its
// scratch: each map's grid of bodies and what each body's last move found and did,
// which the World owns and no copy carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/component_records.h"
#include "engine/entity_id.h"

struct TvTileHit {
  TvEntityId entity;  // the body
  std::uint32_t row = 0;     // wrapped into the map
  std::uint32_t column = 0;
  std::uint32_t layer = 0;
  friend bool operator==(const TvTileHit&, const TvTileHit&) = default;
};

struct TvBodyHit {
  TvEntityId entity;  // the moving body
  TvEntityId other;
  friend bool operator==(const TvBodyHit&, const TvBodyHit&) = default;
};

// One tick's hits; the Engine passes it in empty.
struct GridMapCollisions {
  std::vector<TvTileHit> tileHits;
  std::vector<TvBodyHit> bodyHits;
};

// A half-open rectangle, [left, right) by [top, bottom), in 64 bits so that no
// position or size a script gives can overflow it.
struct TvBodyRect {
  std::int64_t left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const TvBodyRect&, const TvBodyRect&) = default;
};

// A solid cell one body may run into, at its unwrapped place.
struct TvTileCandidate {
  TvBodyRect box;
  std::uint32_t row = 0, column = 0, layer = 0;  // wrapped into the map
  friend bool operator==(const TvTileCandidate&, const TvTileCandidate&) = default;
};

// One body as the body grid keeps it, so that a query reads no other memory.
struct TvBodyGridEntry {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  TvEntityId id;
  std::uint32_t ordinal = 0;   // its place in the map's child list
  std::uint32_t layerBit = 0;  // 1 << (layer % 32)
  friend bool operator==(const TvBodyGridEntry&, const TvBodyGridEntry&) = default;
};

// One body as a grid cell keeps it: only what a query tests, so that a crowd's cells
// stay few cache lines. The rest of the body is in the map's placements.
struct TvBodyGridSpot {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint32_t ordinal = 0;  // its place in the map's child list
};

// A uniform grid of one map's bodies. Each body is kept once, in the cell of its
// top-left corner; a query looks as far up and left of a rectangle as the widest and
// tallest body reaches. Every cell remembers when its bodies last changed, so that a
// body can tell whether what its last query found still stands.
struct TvBodyGrid {
  std::int32_t cellSize = 32;
  std::int32_t originX = 0, originY = 0;
  std::int32_t columns = 1, rows = 1;
  std::int64_t reachX = 0, reachY = 0;  // the largest w and h inserted since the reset
  std::vector<std::vector<TvBodyGridSpot>> cells;  // only grows
  std::vector<std::uint32_t> usedCells;  // cells that received a body since the last reset
  std::vector<std::uint64_t> cellChanged;  // per cell: the change count of its last insert or remove
  std::uint64_t resetAt = 0;               // the change count of the last reset
};

// What one body's last move saw and recorded, kept when the move left the body as it
// found it. While the body starts from the same state, meets the same cells and no
// body near it changed, the move would do the same again: a crowd at rest replays its
// hits instead of searching.
struct TvBodyMoveMemo {
  std::uint64_t seen = 0;  // the change count when the move searched; 0: no memo
  TvBodyData before;       // the body as the move found and left it
  // Ranges in the map's memo lists of the step that recorded the move.
  std::uint32_t tileFrom = 0, tileCount = 0;
  std::uint32_t tileHitFrom = 0, tileHitCount = 0;
  std::uint32_t bodyHitFrom = 0, bodyHitCount = 0;
};

// The tile candidates and hits of every memo of one step, which memos refer to by range.
struct TvBodyMemoLists {
  std::vector<TvTileCandidate> tiles;
  std::vector<TvTileHit> tileHits;
  std::vector<TvBodyHit> bodyHits;
};

// The map header values a move reads.
struct TvBodyMapShape {
  std::uint16_t rows = 0, columns = 0, cellWidth = 0, cellHeight = 0;
  std::uint8_t wrapX = 0, wrapY = 0;
  friend bool operator==(const TvBodyMapShape&, const TvBodyMapShape&) = default;
};

// One map's physics memory, kept from one step to the next and checked against the
// World at the start of each: scripts, copies and moves may change anything between.
struct TvBodyMapMemory {
  TvEntityId map;
  std::uint64_t visited = 0;  // the last step that stepped this map
  TvBodyMapShape shape;
  // The map's child list in order, and which children are bodies.
  std::vector<TvEntityId> children;
  std::vector<std::uint8_t> isBody;
  std::vector<TvBodyGridEntry> placed;  // per child: the body as the grid holds it
  std::vector<TvBodyMoveMemo> memos;    // per child
  TvBodyGrid grid;
  // Memos that saw a change count below this are void: the grid was rebuilt since.
  std::uint64_t validFrom = 1;
  TvBodyMemoLists lists[2];  // the last step's, and the running step's
  int current = 0;           // which of the two the running step writes
};

// The physics step's scratch, owned by the World.
struct TvBodyGridScratch {
  std::vector<TvBodyMapMemory> maps;  // maps stepped by the last step
  std::uint64_t steps = 0;            // steps run
  std::uint64_t changes = 1;          // grid changes made, counting up from 1
  // Ordinals of the bodies collected by queries: the first foundCount entries (the
  // vector only grows).
  std::vector<std::uint32_t> found;
  std::size_t foundCount = 0;
  // One bit per ordinal, set and cleared again by a sort: a crowd's few
  // found bodies come out in order by scanning a few words instead of sorting.
  std::vector<std::uint64_t> foundBits;
};
