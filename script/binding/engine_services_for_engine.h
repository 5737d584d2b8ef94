/*
 * Lets the script host run against a real Engine through the EngineServices interface. The class
 * holds two references and no other state, so the operations have no setup or order of their own;
 * whatever they change lives in the Engine or the runtime.
 */
#pragma once
// The engine services as a running game has them: each operation forwards to the
// Engine or its delegate, and texts are interned in the owning script runtime.

#include "script/binding/engine_services.h"

// A forward declaration is enough while the class holds only references; the .cpp includes the
// full definitions its method bodies need.
class Engine;

namespace tavlo_script {

class TavloScriptRuntime;

class EngineServicesForEngine : public EngineServices {
 public:
  EngineServicesForEngine(Engine& engine, TavloScriptRuntime& runtime) : engine_(engine), runtime_(runtime) {}

  void screen_size(int* width, int* height) override;
  const TvInputData& input() override;
  void input_kinds(bool* keyboard_mouse, bool* touch) override;
  TvRenderFX& render_effects() override;
  TvNet& net() override;
  void draw_quad(const TvQuad& quad) override;
  void draw_line(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) override;
  std::uint32_t texture(std::string_view name, int* width, int* height) override;
  TvMusicDecoder* music_decoder(TvEntityId entity) override;
  TvMusicInfo* music(std::uint64_t name_id) override;
  bool create_music_decoder(TvEntityId entity, TvMusicInfo* info, TvMusicData* state) override;
  void destroy_music_decoder(TvEntityId entity) override;
  std::vector<TvEntityId> pick_rect(float x, float y, float width, float height) override;
  const WavData* sound(std::uint64_t name_id) override;
  std::uint64_t intern(std::string_view text) override;
  std::string_view resolve(std::uint64_t id) override;
  bool read_asset(std::string_view name, std::vector<std::uint8_t>* bytes) override;
  const TvSpriteMetadata& sprite_metadata(std::uint32_t texture, std::string_view name) override;

 private:
  // Neither object is owned, and a reference cannot be rebound, so both must outlive this adapter.
  Engine& engine_;
  TavloScriptRuntime& runtime_;
};

}  // namespace tavlo_script
