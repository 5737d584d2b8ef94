// Where decoded pictures become GPU textures: the player's program uploads them
// to OpenGL, tests record them. The core never includes a GL header.
#pragma once

#include <cstdint>

class TextureUploader {
 public:
  // A new texture of width x height RGBA pixels (row by row from the top) with
  // nearest filtering and clamped edges; answers its GPU name.
  virtual std::uint32_t upload(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) = 0;
  virtual void release(std::uint32_t gpuTexture) = 0;

 protected:
  ~TextureUploader() = default;
};
