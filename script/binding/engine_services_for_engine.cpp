// The engine services of a running game, forwarding to the Engine and its delegate.

#include "script/binding/engine_services_for_engine.h"


#include "engine/engine.h"
#include "script/binding/script_runtime.h"

namespace tavlo_script {

// Carries the script host's engine requests to the Engine, to its delegate or, for interned texts,
// to the script runtime. The adapter caches nothing: screen size, input kinds and the scene size
// for picking come from a configuration fetched on each call. Input, render effects and networking
// are handed out by reference, so a change made to the effects lands in the Engine's own settings.
void EngineServicesForEngine::screen_size(int* width, int* height) {
  const TvEngineConfig config = engine_.delegate->getConfig();
  *width = config.sceneSize.x;
  *height = config.sceneSize.y;
}

const TvInputData& EngineServicesForEngine::input() { return engine_.input; }

void EngineServicesForEngine::input_kinds(bool* keyboard_mouse, bool* touch) {
  const TvEngineConfig config = engine_.delegate->getConfig();
  *keyboard_mouse = config.keyboardMouse;
  *touch = config.touch;
}

TvRenderFX& EngineServicesForEngine::render_effects() { return engine_.renderFX; }

TvNet& EngineServicesForEngine::net() { return engine_.net; }

void EngineServicesForEngine::draw_quad(const TvQuad& quad) { engine_.drawImmediate(quad); }

void EngineServicesForEngine::draw_line(float x1, float y1, float x2, float y2, float width, float r, float g,
                                        float b, float a) {
  engine_.drawImmediateLine(x1, y1, x2, y2, width, r, g, b, a);
}

std::uint32_t EngineServicesForEngine::texture(std::string_view name, int* width, int* height) {
  const TvTextureInfo info = engine_.delegate->getTexture(name);
  // Either size pointer may be null, for a caller that needs just the handle.
  if (width) *width = static_cast<int>(info.width);
  if (height) *height = static_cast<int>(info.height);
  return info.handle;
}

TvMusicDecoder* EngineServicesForEngine::music_decoder(TvEntityId entity) { return engine_.getMusicDecoder(entity); }

TvMusicInfo* EngineServicesForEngine::music(std::uint64_t name_id) { return engine_.getMusic(name_id); }

bool EngineServicesForEngine::create_music_decoder(TvEntityId entity, TvMusicInfo* info, TvMusicData* state) {
  *state = engine_.createMusicDecoder(entity, info);
  // True says only that the record was written. The host detects a decoder that could not be made
  // by comparing that record with an all-zero one.
  return true;
}

void EngineServicesForEngine::destroy_music_decoder(TvEntityId entity) { engine_.destroyMusicDecoder(entity); }

std::vector<TvEntityId> EngineServicesForEngine::pick_rect(float x, float y, float width, float height) {
  const TvEngineConfig config = engine_.delegate->getConfig();
  return engine_.pickRect(engine_.world, TvVector2{x, y}, TvVector2{width, height}, config.sceneSize);
}

const WavData* EngineServicesForEngine::sound(std::uint64_t name_id) { return engine_.getSound(name_id); }

std::uint64_t EngineServicesForEngine::intern(std::string_view text) { return runtime_.internString(text); }

std::string_view EngineServicesForEngine::resolve(std::uint64_t id) { return runtime_.resolveString(id); }

bool EngineServicesForEngine::read_asset(std::string_view name, std::vector<std::uint8_t>* bytes) {
  std::size_t length = 0;
  const std::uint8_t* block = engine_.delegate->readAsset(name, &length);
  // With no block there is nothing to close, so this return comes before the close below.
  if (!block) return false;
  const bool filled = length > 0;
  if (filled) bytes->assign(block, block + length);
  // The bytes are copied before the block goes back to the delegate, because the pointer must not
  // be used afterwards. An empty asset's block is closed too: with length 0 the caller's vector
  // stays as it was and the answer is false.
  engine_.delegate->closeAsset(block);
  return filled;
}

const TvSpriteMetadata& EngineServicesForEngine::sprite_metadata(std::uint32_t texture, std::string_view name) {
  return engine_.getSpriteMetadata(texture, name);
}

}  // namespace tavlo_script
