/*
 * Lets tests run the script binding against an Engine they own and can inspect. Most calls pass
 * straight through to the engine or its delegate, with small conversions where the two interfaces
 * differ. The exceptions are the text ids, which live in a list here, and two records of what the
 * binding asked for: the decoders it destroyed and the number of rectangle picks.
 */
#pragma once
// EngineServices for the binding's tests: every operation forwards to a real
// Engine and its delegate, and texts are interned into a list of the services' own
// (ids from 1).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "script/binding/engine_services.h"

namespace tavlo_script::binding_test {

// Holds only a reference to the engine, which must outlive this object.
class TestServices : public EngineServices {
 public:
  explicit TestServices(Engine& engine) : engine_(engine) {}

  // The configuration is fetched anew at each call. Both pointers must be valid here, unlike those
  // of texture.
  void screen_size(int* width, int* height) override {
    const TvEngineConfig config = engine_.delegate->getConfig();
    *width = config.sceneSize.x;
    *height = config.sceneSize.y;
  }
  const TvInputData& input() override { return engine_.input; }
  void input_kinds(bool* keyboard_mouse, bool* touch) override {
    const TvEngineConfig config = engine_.delegate->getConfig();
    *keyboard_mouse = config.keyboardMouse;
    *touch = config.touch;
  }
  TvRenderFX& render_effects() override { return engine_.renderFX; }
  TvNet& net() override { return engine_.net; }
  void draw_quad(const TvQuad& quad) override { engine_.drawImmediate(quad); }
  void draw_line(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) override {
    engine_.drawImmediateLine(x1, y1, x2, y2, width, r, g, b, a);
  }
  // Either size pointer may be null when the caller wants only the handle.
  std::uint32_t texture(std::string_view name, int* width, int* height) override {
    const TvTextureInfo info = engine_.delegate->getTexture(name);
    if (width) *width = static_cast<int>(info.width);
    if (height) *height = static_cast<int>(info.height);
    return info.handle;
  }
  TvMusicDecoder* music_decoder(TvEntityId entity) override { return engine_.getMusicDecoder(entity); }
  TvMusicInfo* music(std::uint64_t name_id) override { return engine_.getMusic(name_id); }
  // Success is reported whatever the engine returned; the result is in *state, which is
  // overwritten.
  bool create_music_decoder(TvEntityId entity, TvMusicInfo* info, TvMusicData* state) override {
    *state = engine_.createMusicDecoder(entity, info);
    return true;
  }
  void destroy_music_decoder(TvEntityId entity) override {
    // Recorded before the engine is called, so the list counts requests, whether or not the entity
    // had a decoder.
    destroyed_decoders.push_back(entity);
    engine_.destroyMusicDecoder(entity);
  }
  std::vector<TvEntityId> pick_rect(float x, float y, float width, float height) override {
    ++picks;
    return engine_.pickRect(engine_.world, {x, y}, {width, height}, engine_.delegate->getConfig().sceneSize);
  }
  const WavData* sound(std::uint64_t name_id) override { return engine_.getSound(name_id); }
  // An id is the text's index plus one, which leaves 0 free to mean no text. Nothing is ever
  // removed, so ids stay stable and the same text always gives the same id: "a", "b", "a" give 1,
  // 2, 1.
  std::uint64_t intern(std::string_view text) override {
    auto found = std::find(strings_.begin(), strings_.end(), text);
    if (found != strings_.end()) return static_cast<std::uint64_t>(found - strings_.begin()) + 1;
    strings_.emplace_back(text);
    return strings_.size();
  }
  // An id of 0 or one not handed out yet gives an empty view. The view borrows from strings_, so
  // use it before interning a new text.
  std::string_view resolve(std::uint64_t id) override {
    return id == 0 || id > strings_.size() ? std::string_view() : std::string_view(strings_[id - 1]);
  }
  // A missing asset and an empty one both give false and leave *bytes untouched.
  bool read_asset(std::string_view name, std::vector<std::uint8_t>* bytes) override {
    std::size_t length = 0;
    const std::uint8_t* block = engine_.delegate->readAsset(name, &length);
    if (!block) return false;
    if (length > 0) bytes->assign(block, block + length);
    // Every block that was obtained must be closed, including an empty one, so this comes before
    // the length decides the result.
    engine_.delegate->closeAsset(block);
    return length > 0;
  }
  const TvSpriteMetadata& sprite_metadata(std::uint32_t texture, std::string_view name) override {
    return engine_.getSpriteMetadata(texture, name);
  }

  std::vector<TvEntityId> destroyed_decoders;  // every entity whose music decoder was destroyed
  int picks = 0;                               // rectangles asked of the Engine

 private:
  Engine& engine_;
  std::vector<std::string> strings_;
};

}  // namespace tavlo_script::binding_test
