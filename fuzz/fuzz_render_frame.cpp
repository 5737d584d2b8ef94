// Any bytes as a core frame: layers, commands, text pools and pixel pictures, with
// every count bounded by the bytes. The frame is drawn twice on the recording device,
// offscreen and as a part, so both the build of each layer and its cached reuse run;
// the renderer must neither crash nor read past what the frame holds. Text is shaped
// and rasterised with the interface fonts, as the editor draws it. A game picture
// built from the rest of the bytes (batches past the quads, ranges that wrap,
// textures missing or without pixels) is shown in the frame at a layer the bytes
// choose, and captured by a game painter.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/render/game_painter.h"
#include "shells/linux/render/renderer.h"

namespace {

// Bounds that keep one input's frame small; the bytes decide what lies within them.
constexpr std::size_t kMaxLayers = 16;
constexpr std::size_t kMaxCommands = 64;
constexpr std::size_t kMaxTextBytes = 256;
constexpr std::uint32_t kMaxPictureSide = 8;
constexpr float kMaxFrameSide = 64;
// Raw text commands rarely point inside the pool; a command whose `highlight`
// (always 0 from the core) has this bit clear is moved into it, with a size the
// editor uses, so most text reaches the shaper and the atlas. The others keep
// their raw offsets and sizes for the renderer's own guards.
constexpr std::uint32_t kRawTextBit = 1;
constexpr float kMaxFoldedTextSize = 64;
constexpr std::size_t kMaxGameQuads = 64;
constexpr std::size_t kMaxGameBatches = 16;
constexpr std::uint32_t kMaxGameSide = 64;
constexpr std::uint32_t kMaxGameTextureSide = 8;
constexpr int kMaxCaptureScale = 10;  // past the painter's own bound

// Reads the input front to back; past its end every read gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  T take() {
    T value{};
    const std::size_t n = std::min(sizeof(T), size_ - at_);
    if (n > 0) std::memcpy(&value, data_ + at_, n);
    at_ += n;
    return value;
  }
  std::size_t left() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Moves a text command's run and size into what a core would send.
void foldText(TVUCommand& command, std::size_t poolLength) {
  if (command.kind != TVU_CMD_TEXT || (command.highlight & kRawTextBit) != 0) return;
  const auto pool = static_cast<std::uint32_t>(poolLength);
  command.text_offset %= pool + 1;
  command.text_length %= pool - command.text_offset + 1;
  const float size = std::isfinite(command.radius) ? std::fabs(command.radius) : 0;
  command.radius = std::fmod(size, kMaxFoldedTextSize);
}

// The pinned interface fonts, loaded once for the whole run.
const std::shared_ptr<tavlo_render::FontSet>& interfaceFonts() {
  static const std::shared_ptr<tavlo_render::FontSet> fonts = [] {
    std::string error;
    std::shared_ptr<tavlo_render::FontSet> set = tavlo_render::FontSet::create(false, error);
    if (!set) {
      std::fprintf(stderr, "fuzz_render_frame: %s\n", error.c_str());
      std::abort();
    }
    return set;
  }();
  return fonts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  TVUFrame frame{};
  // Frame sizes stay small so a picture of it is cheap; anything else about it is raw.
  frame.width = static_cast<float>(in.take<std::uint8_t>() % static_cast<int>(kMaxFrameSide));
  frame.height = static_cast<float>(in.take<std::uint8_t>() % static_cast<int>(kMaxFrameSide));
  frame.background = in.take<std::uint32_t>();
  frame.scroll_tick = in.take<double>();
  frame.pixels_per_tick = in.take<double>();
  frame.timeline_x = in.take<float>();
  frame.scroll_y = in.take<float>();
  const double scale = 1 + in.take<std::uint8_t>() % 3;

  std::vector<char> text(std::min<std::size_t>(in.take<std::uint8_t>(), kMaxTextBytes));
  for (char& c : text) c = in.take<char>();

  const std::size_t layerCount = std::min<std::size_t>(in.take<std::uint8_t>(), kMaxLayers);
  std::vector<TVULayer> layers(layerCount);
  std::vector<std::vector<TVUCommand>> commands(layerCount);
  for (std::size_t i = 0; i < layerCount && in.left() > 0; ++i) {
    TVULayer& layer = layers[i];
    layer = in.take<TVULayer>();
    const std::size_t count = std::min<std::size_t>(layer.command_count, std::min(kMaxCommands, in.left() / sizeof(TVUCommand) + 1));
    commands[i].resize(count);
    for (TVUCommand& command : commands[i]) {
      command = in.take<TVUCommand>();
      foldText(command, text.size());
    }
    // The core's promise: the pointers cover what the counts say (a null command list
    // with a count stays possible, the renderer's own guard).
    layer.commands = (layer.flags & 0x80000000u) ? nullptr : commands[i].data();
    layer.command_count = static_cast<std::uint32_t>(count);
    layer.text = text.data();
    layer.text_length = static_cast<std::uint32_t>(text.size());
  }
  frame.layers = layers.data();
  frame.layer_count = static_cast<std::uint32_t>(layers.size());

  const std::uint32_t pictureWidth = 1 + in.take<std::uint8_t>() % kMaxPictureSide;
  const std::uint32_t pictureHeight = 1 + in.take<std::uint8_t>() % kMaxPictureSide;
  std::vector<std::uint32_t> pixels(pictureWidth * pictureHeight);
  for (std::uint32_t& word : pixels) word = in.take<std::uint32_t>();
  const std::uint32_t pictureGeneration = in.take<std::uint32_t>();

  TVUGameFrame game{};
  game.handle = in.take<std::uint8_t>() % 3;
  game.generation = in.take<std::uint8_t>();
  game.width = in.take<std::uint8_t>() % (kMaxGameSide + 1);
  game.height = in.take<std::uint8_t>() % (kMaxGameSide + 1);
  std::vector<TVUGameQuad> quads(std::min<std::size_t>(in.take<std::uint8_t>(), kMaxGameQuads));
  for (TVUGameQuad& quad : quads) quad = in.take<TVUGameQuad>();
  // Raw starts and counts: past the quads and wrapping a u32 alike.
  std::vector<TVUGameBatch> batches(std::min<std::size_t>(in.take<std::uint8_t>(), kMaxGameBatches));
  for (TVUGameBatch& batch : batches) batch = in.take<TVUGameBatch>();
  const std::uint8_t gameFlags = in.take<std::uint8_t>();
  game.quads = (gameFlags & 1) ? nullptr : quads.data();
  game.quad_count = static_cast<std::uint32_t>(quads.size());
  game.batches = (gameFlags & 2) ? nullptr : batches.data();
  game.batch_count = static_cast<std::uint32_t>(batches.size());
  for (float& value : game.view) value = in.take<float>();
  for (float& value : game.projection) value = in.take<float>();
  game.bloom = in.take<float>();
  game.scanlines = in.take<float>();
  game.curvature = in.take<float>();
  game.vignette = in.take<float>();
  game.aberration = in.take<float>();
  for (float& value : game.flash) value = in.take<float>();
  frame.game_handle = in.take<std::uint8_t>() % 2;
  frame.game_x = in.take<float>();
  frame.game_y = in.take<float>();
  frame.game_w = in.take<float>();
  frame.game_h = in.take<float>();
  frame.game_layer = in.take<std::uint8_t>() % (kMaxLayers + 2);
  const std::uint32_t textureSide = in.take<std::uint8_t>() % (kMaxGameTextureSide + 1);
  std::vector<std::uint8_t> texturePixels(static_cast<std::size_t>(textureSide) * textureSide * 4);
  for (std::uint8_t& byte : texturePixels) byte = in.take<std::uint8_t>();
  const std::uint32_t textureGeneration = in.take<std::uint8_t>() % 2;
  const int captureScale = in.take<std::uint8_t>() % (kMaxCaptureScale + 1);
  // Ids 0 mod 3: none; 1 mod 3: the texture without pixels; others: the texture.
  const tavlo_render::GameRenderer::TextureSource gameTexture = [&](std::uint32_t id)
      -> std::optional<TVUGameTexture> {
    if (id % 3 == 0) return std::nullopt;
    return TVUGameTexture{id, textureGeneration, textureSide, textureSide,
                          id % 3 == 1 || texturePixels.empty() ? nullptr : texturePixels.data()};
  };

  tavlo_gpu::RecordingDevice device;
  std::string error;
  std::unique_ptr<tavlo_render::Renderer> renderer =
      tavlo_render::Renderer::create(device, scale, interfaceFonts(), error);
  if (!renderer) std::abort();
  renderer->setPixels([&](std::uint32_t id) -> std::optional<TVUPixels> {
    if (id % 2 == 1) return std::nullopt;
    return TVUPixels{id, pictureGeneration, pictureWidth, pictureHeight, pixels.data()};
  });
  renderer->setGameFrame([&] { return &game; });
  renderer->setGameTexture(gameTexture);
  for (int pass = 0; pass < 2; ++pass) {
    const std::optional<tavlo_render::Picture> picture = renderer->pixels(frame, scale);
    if (picture && picture->bytes.size() != static_cast<std::size_t>(picture->width) * picture->height * 4) {
      std::abort();
    }
    const tavlo_render::Renderer::Part part{renderer.get(), &frame, frame.timeline_x, frame.scroll_y, true};
    tavlo_render::Renderer::pixels(std::span(&part, 1), frame.width, frame.height, scale);
    ++game.generation;
  }
  std::unique_ptr<tavlo_render::GamePainter> painter = tavlo_render::GamePainter::create(device, error);
  if (!painter) std::abort();
  const std::optional<tavlo_render::Picture> captured = painter->capture(game, gameTexture, captureScale);
  if (captured && captured->bytes.size() != static_cast<std::size_t>(captured->width) * captured->height * 4) {
    std::abort();
  }
  return 0;
}
