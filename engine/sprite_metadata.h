// What the Engine keeps of a picture's ".meta.json" sidecar: the square frame size,
// the picture's size and its named animations. Sprite animations step through them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct TvSpriteClip {
  std::string name;
  float fps = 0;                       // frames per second
  std::vector<std::uint16_t> frames;   // grid tile indices, row by row over the picture
  friend bool operator==(const TvSpriteClip&, const TvSpriteClip&) = default;
};

struct TvSpriteMetadata {
  std::uint16_t gridSize = 0;  // pixels of one square frame
  std::uint16_t width = 0;     // of the picture, in pixels
  std::uint16_t height = 0;
  std::vector<TvSpriteClip> animations;
  friend bool operator==(const TvSpriteMetadata&, const TvSpriteMetadata&) = default;
};

// The Engine's metadata of every picture asked about, by texture handle.
using TvSpriteMetadataMap = std::unordered_map<std::uint32_t, TvSpriteMetadata>;
