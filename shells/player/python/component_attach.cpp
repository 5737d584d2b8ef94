// Attaching sprites, maps, texts, meshes, sounds and music to an entity.
#include "shells/player/python/component_attach.h"

#include "shells/player/python/argument_conversions.h"

namespace {

// Copies component values built by a script into the World's storage for one entity. Sprites lie
// in an array indexed by the entity's slot, while texts, meshes, sounds and music lie in
// containers keyed by the whole id. Sounds and music carry a name that becomes a number only here,
// so those two functions need the Engine and not just its World.
constexpr float kNormalPitch = 1.0f;

}  // namespace

// Animations already running on the entity are left alone, so a caller that replaces a sprite must
// cancel them first, as `assignComponentRow` does.
void attachSprite(World& world, TvEntityId id, const SpriteValue& sprite) {
  world.sprites[id.index] = sprite.record;
  if (sprite.animationTexture == 0) return;
  TvSpriteAnim animation;
  animation.entity = id;
  animation.image = sprite.animationTexture;
  animation.animation = sprite.animationIndex;
  animation.loop = sprite.loop;
  world.addSpriteAnim(animation);
}

void attachMap(World& world, TvEntityId id, const GridMapValue& map) {
  // The header alone, so the cells are copied once.
  TvGridMapData header;
  header.rows = map.rows;
  header.columns = map.columns;
  header.cellWidth = map.cellWidth;
  header.cellHeight = map.cellHeight;
  header.tileset = map.tileset;
  header.wrapX = map.wrapX;
  header.wrapY = map.wrapY;
  std::vector<TvGridCell> cells;
  // Widening to `size_t` before multiplying keeps a large grid from wrapping round to a small
  // count. A 2 x 3 map needs exactly 6 cells; with 5, `cells` stays empty.
  if (map.cells.size() == std::size_t{map.rows} * map.columns) cells = map.cells;
  // setGridMap makes the missing cells empty.
  world.setGridMap(id, header, std::move(cells), {});
}

void attachText(World& world, TvEntityId id, const TextValue& text) {
  world.texts[id] = text.record;
  world.textStrings[id] = text.content;
}

void attachMesh(World& world, TvEntityId id, const MeshValue& mesh) {
  TvMeshData& attached = world.meshes[id];
  attached.texture = mesh.texture;
  attached.mode = mesh.mode;
  attached.vertices = mesh.vertices;
  attached.indices.assign(mesh.indices.begin(), mesh.indices.end());
  attached.visible = 1;
}

void attachSound(Engine& engine, TvEntityId id, const SoundValue& sound) {
  std::uint32_t name = 0;
  if (ScriptRuntime* runtime = engine.scriptRuntime()) {
    name = static_cast<std::uint32_t>(runtime->internString(sound.name));
  }
  TvSoundData& attached = engine.world.sounds[id];
  // Resetting the whole record first drops whatever an earlier sound left in fields that are not
  // set below.
  attached = TvSoundData{};
  attached.sound = name;
  attached.delay = sound.delayFrames;
  attached.loop = sound.loop;
  attached.volume = sound.volume;
  attached.pan = sound.pan;
  attached.pitch = kNormalPitch;
}

bool attachMusic(Engine& engine, TvEntityId id, const MusicValue& music) {
  std::uint32_t name = 0;
  if (!internedName(music.name, &name)) return false;
  TvMusicInfo* info = engine.getMusic(name);
  // Music the engine does not know is no error: nothing is attached, and any music component the
  // entity already had stays.
  if (!info) return true;
  TvMusicData state = engine.createMusicDecoder(id, info);
  state.loop = music.loop;
  state.volume = music.volume;
  state.pan = music.pan;
  engine.world.musics[id] = state;
  return true;
}
