// The entity world of one running game: entity slots and handles, the parent and
// child hierarchy with depth and inherited visibility, names, world positions, the
// builtin and script components, timed changes, the game's persistent storage and
// the per-tick log. The Engine owns one; the editor copies it after every tick.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component_records.h"
#include "engine/component_store.h"
#include "engine/engine_records.h"
#include "engine/entity_id.h"
#include "engine/entity_query.h"
#include "engine/near_grid_scratch.h"
#include "engine/physics_records.h"
#include "engine/sprite_metadata.h"
#include "engine/storage_format.h"
#include "engine/tween_records.h"

// One slot of the entity table. A link with index 0 is absent; children form a
// doubly linked list in insertion order.
struct TvEntitySlot {
  TvEntityId self;  // index 0 while the slot is free; the generation stays
  TvEntityId parent;
  TvEntityId firstChild;
  TvEntityId prevSibling;
  TvEntityId nextSibling;
  friend bool operator==(const TvEntitySlot&, const TvEntitySlot&) = default;
};

// Per-entity flags: the low byte is the hierarchy depth (wrapping past 255).
inline constexpr std::uint16_t kTvFlagDepthMask = 0x00FF;
inline constexpr std::uint16_t kTvFlagVisible = 0x0100;       // the entity's own flag
inline constexpr std::uint16_t kTvFlagWorldVisible = 0x0200;  // its own flag and its parent's world visibility
inline constexpr std::uint16_t kTvFreshEntityFlags = kTvFlagVisible | kTvFlagWorldVisible;

struct TvTransform {
  float x = 0, y = 0;
  float sx = 0, sy = 0;
  float rotation = 0;  // degrees
  friend bool operator==(const TvTransform&, const TvTransform&) = default;
};

enum TVLogLevel : std::uint32_t {
  kTvLogScript = 0,   // the scripts' own log call
  kTvLogInfo = 1,     // not produced by the engine
  kTvLogWarning = 2,  // the bridge's warnings
  kTvLogError = 3,    // errors reported against an entity
};

struct TvLogLine {
  std::uint32_t number = 0;  // rises across ticks; never reset
  TVLogLevel level = kTvLogScript;
  TvEntityId entity;         // index 0 for none
  std::string message;
  // The script location when the line was logged (interned ids); zero when no script ran.
  std::uint64_t file = 0;
  std::uint64_t function = 0;
  std::uint32_t line = 0;
  friend bool operator==(const TvLogLine&, const TvLogLine&) = default;
};

// Turns a component name into its key; the Engine installs one that asks the script runtime.
struct TvComponentKeyResolver {
  std::uint64_t (*resolve)(void* context, std::string_view name) = nullptr;
  void* context = nullptr;
  friend bool operator==(const TvComponentKeyResolver&, const TvComponentKeyResolver&) = default;
};

class World;
// Decides whether an entity the near query found is listed; `context` is the caller's.
using TvNearFilter = bool (*)(const World& world, TvEntityId id, const void* context);

// What a parent edit did; the bridge passes the text of a refusal on to the script.
enum class TvParentOutcome { Done, DeadChild, DeadParent, OwnAncestor };
const char* tvParentOutcomeText(TvParentOutcome outcome);

inline constexpr std::uint32_t kTvInitialWorldCapacity = 16;

class World {
 public:
  World();
  ~World();
  // A copy carries every member except the two scratch objects: the destination keeps
  // its own body grid, and its near grid is marked not built. Nothing is shared.
  World(const World& other);
  World& operator=(const World& other);
  World(World&& other) noexcept;
  World& operator=(World&& other) noexcept;

  // Entities -----------------------------------------------------------------
  // Takes the first free slot, growing the table when every usable slot is taken.
  TvEntityId spawn(std::uint8_t layer);
  // Detaches the entity and frees it with its whole subtree; ignores an index at or
  // above capacity and a free slot, and does not compare generations.
  void destroy(TvEntityId id);
  // In use, same index and same generation.
  bool isAlive(TvEntityId id) const;

  // Hierarchy ----------------------------------------------------------------
  // Appends child after parent's last child. Refused, changing nothing, for a dead child,
  // a dead parent, or a parent that is the child itself or inside its subtree.
  TvParentOutcome setParent(TvEntityId child, TvEntityId parent);
  void unsetParent(TvEntityId id);
  void _unsetParent(TvEntityId id);
  TvEntityId parentOf(TvEntityId id) const;
  std::vector<TvEntityId> childrenOf(TvEntityId id) const;
  std::uint32_t numberOfChildrenOf(TvEntityId id) const;
  // Depth-first pre-order successor of current inside root's subtree; index 0 at the end.
  TvEntityId _dfsNext(TvEntityId current, TvEntityId root) const;
  std::uint8_t depthOf(TvEntityId id) const { return static_cast<std::uint8_t>(flags[id.index] & kTvFlagDepthMask); }

  // Visibility (by index only) -------------------------------------------------
  void setVisible(TvEntityId id, bool visible);
  bool isVisible(TvEntityId id) const { return (flags[id.index] & kTvFlagVisible) != 0; }
  bool isWorldVisible(TvEntityId id) const { return (flags[id.index] & kTvFlagWorldVisible) != 0; }

  // Names --------------------------------------------------------------------
  // An empty name removes the entity's name. Names need not be unique.
  void setEntityName(TvEntityId id, std::string_view name);
  std::string entityName(TvEntityId id) const;
  // The first entity in slot order with exactly this name; index 0 when none.
  TvEntityId getEntityNamed(std::string_view name) const;

  // The entity's origin in world space: through every ancestor's scale, rotation and position.
  void worldPosition(TvEntityId id, float* outX, float* outY) const;

  // Components and queries ---------------------------------------------------
  // The script component record of a name: keyed through the installed resolver, else
  // by the component key hash (both give the same key); null when none is declared.
  TvComponentRecord* schema(std::string_view name);
  const TvComponentRecord* schema(std::string_view name) const;
  bool entityHasComponent(TvEntityId id, std::uint64_t key) const;
  // The presence test of one builtin bit; false for any other value.
  bool entityHasBuiltinComp(TvEntityId id, std::uint32_t bit) const;
  bool entityMatchesQuery(TvEntityId id, const TvEntityQuery& query) const;
  // Every matching entity in ascending index order (out is emptied first).
  void queryAll(const TvEntityQuery& query, std::vector<TvEntityId>& out) const;
  // Which way queryAll takes for this query now.
  TvQueryEvaluation queryEvaluation(const TvEntityQuery& query) const;
  // The first matching entity in use with an index above cursor's; index 0 when none.
  TvEntityId queryIterNext(const TvEntityQuery& query, TvEntityId cursor) const;
  // The next matching entity of root's subtree in depth-first pre-order after cursor
  // (cursor 0: from root itself with includeSelf, else from its first child). Root
  // comes back only with includeSelf.
  TvEntityId queryDescendantIterNext(const TvEntityQuery& query, TvEntityId root, TvEntityId cursor,
                                     bool includeSelf) const;
  // The component name a mistyped name most likely meant, or "".
  std::string nearMissComponent(std::string_view name) const;

  // Log ----------------------------------------------------------------------
  // Appends a line numbered by logCounter, with the current script location.
  void log(TVLogLevel level, std::string_view message, TvEntityId entity);
  void clearLog() { log_.clear(); }
  const std::vector<TvLogLine>& logLines() const { return log_; }

  // Persistent storage -------------------------------------------------------
  // The storage natives' setter: stores the value and marks the storage changed.
  // A float that is not finite is refused with a message and changes nothing.
  bool storageSave(std::string_view key, TvStoredValue value, std::string* error);
  // Remove one key or every key; both mark the storage changed.
  void storageDelete(std::string_view key);
  void storageClear();

  // Timed changes (run by the Engine before the scripts of every tick) ----------
  // The float the property drives, or null: colours are the text's when the entity has
  // a text and no sprite, else the sprite's; zoom needs a camera.
  float* tweenTarget(TvEntityId id, TvTweenProp prop);
  // A tween without delay starts at once and replaces the property's running tweens.
  void addTween(const TvTween& tween);
  // Cancels the property's animation and ends its other running tweens: removed at once,
  // or with `keep` marked cancelled so an update in progress keeps its place.
  void beginTween(const TvTween& tween, bool keep);
  void cancelTween(TvEntityId id, TvTweenProp prop);
  void cancelTweens(TvEntityId id);
  void updateTweens(float dt);
  // Ends the property's tweens and replaces its animation, if any.
  void addAnimation(const TvAnimation& animation);
  void cancelAnimation(TvEntityId id, TvTweenProp prop);
  void cancelAnimations(TvEntityId id);
  void updateAnimations(float dt);
  void addSpriteAnim(const TvSpriteAnim& anim);
  // The running tweens and animations; they change only through the calls above,
  // which keep the per-slot marks.
  const std::vector<TvTween>& tweens() const { return tweens_; }
  const std::vector<TvAnimation>& animations() const { return animations_; }
  // The entity's first sprite animation, or null.
  TvSpriteAnim* findSpriteAnim(TvEntityId id);
  void cancelSpriteAnims(TvEntityId id);
  void updateSpriteAnims(float dt, const TvSpriteMetadataMap& metadata);

  // Near query ---------------------------------------------------------------
  // Fills out with the entities matching the query whose world position lies within
  // radius of (x, y), nearest first, equal distances by index. A negative or NaN radius
  // or a point that is not finite finds nothing.
  void near(double x, double y, double radius, const TvEntityQuery& query, std::vector<TvEntityId>& out);
  // The same with any test of the entities found (every one with a null filter).
  void near(double x, double y, double radius, TvNearFilter filter, const void* context,
            std::vector<TvEntityId>& out);
  // Every position may have changed: the next query rebuilds the grid.
  void nearInvalidate() { nearScratch->built = 0; }
  // The entity and its subtree moved: later queries look them up where they are now.
  void nearMoved(TvEntityId id);
  void _nearBuild();

  // Physics ------------------------------------------------------------------
  // One step of every body under an active map, appending the tick's hits; marks the
  // near grid not built.
  void processBodies(GridMapCollisions* collisions);
  // Gives the entity a map from a header, its cells and its things, keeping exactly
  // rows x columns cells (missing ones empty). The map is active. False for a dead entity.
  bool setGridMap(TvEntityId id, const TvGridMapData& header, std::vector<TvGridCell> cells,
                  std::vector<TvGridMapThing> things);

  bool slotInUse(std::uint32_t index) const { return index < capacity && slots[index].self.index != 0; }
  // Bytes the per-slot timed marks hold, for estimates of a copy's memory.
  std::size_t timedMarksCapacity() const { return timedMarks_.capacity(); }

  // State, in the World's member order. Per-slot arrays always hold capacity entries
  // and are indexed by entity index.
  std::uint32_t liveCount = 0;
  std::uint32_t capacity = kTvInitialWorldCapacity;
  std::uint32_t nextFree = 1;    // every slot in [1, nextFree) is in use
  std::uint32_t logCounter = 0;  // number of the next log line
 private:
  std::vector<TvLogLine> log_;
 public:
  std::vector<TvEntitySlot> slots;
  std::vector<TvTransform> transforms;
  std::vector<TvSpriteData> sprites;
  std::vector<TvShapeData> shapes;
  std::vector<TvBodyData> bodies;
  std::vector<std::uint8_t> layers;  // draw layer of each entity
  std::vector<std::uint16_t> flags;
  std::map<std::uint64_t, TvComponentRecord> components;  // script components by key
  TvComponentKeyResolver componentKeyResolver;
  std::map<TvEntityId, std::string> names;
  std::map<TvEntityId, TvGridMapData> maps;
  std::unique_ptr<TvBodyGridScratch> bodyScratch;
  std::unique_ptr<TvNearGridScratch> nearScratch;
  std::map<TvEntityId, TvCameraData> cameras;
  std::map<TvEntityId, TvSoundData> sounds;
  std::map<TvEntityId, TvMusicData> musics;
  std::map<TvEntityId, TvTextData> texts;
  std::map<TvEntityId, TvMeshData> meshes;
  std::map<TvEntityId, std::string> textStrings;
  std::vector<TvSpriteAnim> spriteAnims;
  TvStorageMap storage;
  std::uint8_t storageDirty = 0;  // the scripts changed the storage since it was last written

 private:
  void copyStateFrom(const World& other);
  void moveStateFrom(World& other);
  void grow();
  // Frees one slot whose children are already gone.
  void freeSlot(TvEntityId id);
  // Recomputes depth and world visibility of root's descendants from root's own.
  void refreshSubtree(TvEntityId root);
  // Whether `candidate` is `ancestor` or lies in its subtree.
  bool inSubtree(TvEntityId candidate, TvEntityId ancestor) const;
  // Whether the slot's entity may have entries in the list the mark stands for.
  static constexpr std::uint8_t kTweenMark = 1;
  static constexpr std::uint8_t kAnimationMark = 2;
  bool mayHaveTimed(TvEntityId id, std::uint8_t mark) const {
    return id.index >= timedMarks_.size() || (timedMarks_[id.index] & mark) != 0;
  }
  void markTimed(TvEntityId id, std::uint8_t mark) {
    if (id.index < timedMarks_.size()) timedMarks_[id.index] |= mark;
  }

  // Per slot: which of the tween and animation lists may hold an entry of the slot's
  // entity. addTween and addAnimation set the marks and spawn clears them, so a crowd
  // given a tween each does not walk the whole list once per entity. Entries pushed
  // straight onto the lists are not marked: replacing them needs these two to add them.
  std::vector<std::uint8_t> timedMarks_;
  std::vector<TvTween> tweens_;
  std::vector<TvAnimation> animations_;
};
