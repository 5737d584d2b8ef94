// Game pictures made by hand for the game renderer's tests: textures of given pixels,
// quads in game pixels under an orthographic projection with y downwards, batches
// over them, and a frame that points into its own storage.
#pragma once

#include <array>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/render/game_renderer.h"

namespace tavlo_render_test {

class GameFixture {
 public:
  // A width x height game with handle 1, generation 1, an identity view and a
  // projection from game pixels (y downwards) to the whole scene.
  GameFixture(std::uint32_t width, std::uint32_t height) {
    frame.handle = 1;
    frame.generation = 1;
    frame.width = width;
    frame.height = height;
    for (int i = 0; i < 4; ++i) frame.view[i * 5] = 1;
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    frame.projection[0] = 2 / w;
    frame.projection[5] = -2 / h;
    frame.projection[10] = 1;
    frame.projection[12] = -1;
    frame.projection[13] = 1;
    frame.projection[15] = 1;
  }

  // A texture of R, G, B, A bytes, rows top first.
  void texture(std::uint32_t id, std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba,
               std::uint32_t generation = 1) {
    pixels_.push_back(std::move(rgba));
    textures_[id] = {id, generation, width, height, pixels_.back().data()};
  }
  // A texture of one colour.
  void solid(std::uint32_t id, std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba,
             std::uint32_t generation = 1) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < width * height; ++i) bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    texture(id, width, height, std::move(bytes), generation);
  }

  // A quad from (x0, y0) to (x1, y1) in game pixels showing the whole texture.
  void quad(float x0, float y0, float x1, float y1, float alpha = 1) {
    TVUGameQuad q{};
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (int i = 0; i < 4; ++i) q.v[i] = {corners[i][0], corners[i][1], corners[i][2], corners[i][3], 1, 1, 1, alpha};
    quads_.push_back(q);
    refresh();
  }
  // The alpha of every vertex of quad `index`.
  void quadAlpha(std::size_t index, float alpha) {
    for (TVUGameVertex& vertex : quads_.at(index).v) vertex.a = alpha;
  }
  // Quads over the whole scene.
  void cover(std::uint32_t count = 1) {
    for (std::uint32_t i = 0; i < count; ++i) quad(0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height));
  }
  void batch(std::uint32_t texture, std::uint32_t start, std::uint32_t count) {
    batches_.push_back({texture, start, count});
    refresh();
  }

  tavlo_render::GameRenderer::TextureSource source() const {
    return [this](std::uint32_t id) -> std::optional<TVUGameTexture> {
      const auto found = textures_.find(id);
      if (found == textures_.end()) return std::nullopt;
      return found->second;
    };
  }

  TVUGameFrame frame{};

 private:
  void refresh() {
    frame.quads = quads_.empty() ? nullptr : quads_.data();
    frame.quad_count = static_cast<std::uint32_t>(quads_.size());
    frame.batches = batches_.empty() ? nullptr : batches_.data();
    frame.batch_count = static_cast<std::uint32_t>(batches_.size());
  }

  std::vector<TVUGameQuad> quads_;
  std::vector<TVUGameBatch> batches_;
  std::deque<std::vector<std::uint8_t>> pixels_;
  std::map<std::uint32_t, TVUGameTexture> textures_;
};

}  // namespace tavlo_render_test
