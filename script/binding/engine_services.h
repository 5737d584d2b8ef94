#pragma once
// What the engine host asks of the Engine beyond the World: configuration, input,
// render settings, drawing, textures, sounds and music, picking, interned texts,
// asset bytes and sprite metadata. The runtime supplies the implementation that
// forwards to a real Engine; tests supply their own.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component_records.h"
#include "engine/engine_records.h"
#include "engine/entity_id.h"
#include "engine/input_record.h"
#include "engine/music_assets.h"
#include "engine/net.h"
#include "engine/render_records.h"
#include "engine/sprite_metadata.h"
#include "engine/wav_data.h"

class TvMusicDecoder;

namespace tavlo_script {

class EngineServices {
 public:
  virtual ~EngineServices() = default;

  // The game's logical screen in pixels; both pointers are required.
  virtual void screen_size(int* width, int* height) = 0;
  // This tick's completed input record.
  virtual const TvInputData& input() = 0;
  // Whether a pointer device and a touch screen are present.
  virtual void input_kinds(bool* keyboard_mouse, bool* touch) = 0;
  // The post-effect settings the render natives change.
  virtual TvRenderFX& render_effects() = 0;
  // The networking front.
  virtual TvNet& net() = 0;
  virtual void draw_quad(const TvQuad& quad) = 0;
  virtual void draw_line(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                         float a) = 0;
  // A picture's texture handle (0 when there is none); the size is written where the pointer is not null.
  virtual std::uint32_t texture(std::string_view name, int* width, int* height) = 0;
  // The entity's music decoder, or null.
  virtual TvMusicDecoder* music_decoder(TvEntityId entity) = 0;
  // The music file of an interned name; its kind is none when there is no such asset.
  virtual TvMusicInfo* music(std::uint64_t name_id) = 0;
  // Makes the entity's decoder for the file and writes the entity's new music record.
  virtual bool create_music_decoder(TvEntityId entity, TvMusicInfo* info, TvMusicData* state) = 0;
  virtual void destroy_music_decoder(TvEntityId entity) = 0;
  // The entities drawn inside a rectangle given by its origin and size, topmost first.
  virtual std::vector<TvEntityId> pick_rect(float x, float y, float width, float height) = 0;
  // The sound of an interned name; a missing one has no samples.
  virtual const WavData* sound(std::uint64_t name_id) = 0;
  // The id of a text (equal texts share one; 0 is no text) and its text back.
  virtual std::uint64_t intern(std::string_view text) = 0;
  virtual std::string_view resolve(std::uint64_t id) = 0;
  // A whole asset by file name; false, leaving `bytes` alone, when it is missing or empty.
  virtual bool read_asset(std::string_view name, std::vector<std::uint8_t>* bytes) = 0;
  // The sidecar metadata of a picture, read once per texture.
  virtual const TvSpriteMetadata& sprite_metadata(std::uint32_t texture, std::string_view name) = 0;
};

}  // namespace tavlo_script
