// Pictures of kept frames: drawn by the host's renderer hook, attached to the
// tool result as PNG images.
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

// The automatic scale doubles games up to this size.
constexpr uint32_t kDoubledWidth = 480;
constexpr uint32_t kDoubledHeight = 360;
// A larger scale asked for is lowered to this without an error, so 9 is drawn as 4.
constexpr int64_t kMaxScale = 4;

}  // namespace

// On success the pixels and their size are filled in and why is left alone. On failure it is the
// reverse: why tells the reason, and pixels, width and height keep what they held.
bool Server::picture(game::Session& from, uint32_t frame, int64_t scale, std::vector<uint32_t>& pixels,
                     uint32_t& width, uint32_t& height, std::string& why) {
  if (!rendererHook) {
    why = "this Tavlo draws no pictures here: read the world instead";
    return false;
  }
  game::Session::Picture shot;
  if (!from.pictureAt(frame, &shot)) {
    why = "frame " + std::to_string(frame) + " isn't kept";
    return false;
  }
  const uint64_t w = shot.frame.width;
  const uint64_t h = shot.frame.height;
  if (w == 0 || h == 0) {
    why = "the game has no size";
    return false;
  }
  // A scale of 0 or less picks one automatically: 320 by 180 is doubled to 640 by 360, while a 640
  // by 360 game stays at 1. The loop then lowers the scale until the picture fits
  // kMaxPicturePixels, but stops at 1, so a game too large even then is drawn at its own size.
  int64_t n = scale <= 0 ? (w <= kDoubledWidth && h <= kDoubledHeight ? 2 : 1) : std::min(scale, kMaxScale);
  while (n >= 2 && w * h * uint64_t(n * n) > kMaxPicturePixels) --n;
  const uint64_t outW = w * uint64_t(n);
  const uint64_t outH = h * uint64_t(n);
  // The renderer writes four bytes a pixel at the scaled size, so the buffer is sized from outW
  // and outH and not from the game's own size.
  std::vector<uint8_t> rgba(outW * outH * 4, 0);
  const TextureLookup textures = [&from](uint32_t id) { return from.texture(id); };
  if (!rendererHook(shot.frame, textures, static_cast<int32_t>(n), rgba.data())) {
    why = "the picture couldn't be drawn";
    return false;
  }
  pixels.resize(outW * outH);
  for (uint64_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Packs the bytes with red highest and alpha lowest: 255, 128, 0 becomes 0xFF8000FF. Alpha is
    // set to full whatever the renderer wrote, so the picture is opaque.
    pixels[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | 0xFFu;
  }
  width = static_cast<uint32_t>(outW);
  height = static_cast<uint32_t>(outH);
  return true;
}

std::string Server::attach(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, uint32_t frame,
                           std::string_view source) {
  const std::vector<uint8_t> png =
      pixel::encodePng(pixels.data(), static_cast<int32_t>(width), static_cast<int32_t>(height));
  images.emplace_back(png.begin(), png.end());
  std::string out = "{";
  addNumber(out, "frame", frame);
  addText(out, "source", source);
  addNumber(out, "width", width);
  addNumber(out, "height", height);
  // The number is read after the picture was added, so it counts from 1: the first picture in
  // images is 1.
  addNumber(out, "image", double(images.size()));
  return closeObject(out);
}

}  // namespace tvu::mcp
