// A device that draws nothing and writes down every call: creations, uploads, passes,
// state changes and draws, one line each. It can refuse the creations of one kind,
// to show what a renderer does when the GPU runs short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/gpu_device.h"

namespace tavlo_gpu {

class RecordingDevice final : public Device {
 public:
  // Kinds a test can refuse: "buffer", "texture", "target", "pipeline".
  void refuse(std::string kind) { refused_ = std::move(kind); }

  // The calls so far, each as one line that starts with the call's name.
  const std::vector<std::string>& log() const { return log_; }
  // Lines that start with `prefix`.
  std::size_t count(std::string_view prefix) const;
  void clearLog() { log_.clear(); }
  // Buffers, textures, targets and pipelines made and not yet destroyed.
  std::size_t live() const { return live_; }

  std::string name() const override { return "recording device"; }
  int maxTextureSize() const override { return kMaxTextureSize; }

  Handle createBuffer(std::size_t bytes, const void* data) override;
  void updateBuffer(Handle buffer, std::size_t offset, const void* data, std::size_t bytes) override;
  void destroyBuffer(Handle buffer) override;
  Handle createTexture(TextureFormat format, int width, int height) override;
  void uploadTexture(Handle texture, PixelRect region, const void* data) override;
  void destroyTexture(Handle texture) override;
  Handle createTarget(int width, int height) override;
  void destroyTarget(Handle target) override;
  Handle createPipeline(const PipelineDescription& description, std::string& error) override;
  void destroyPipeline(Handle pipeline) override;
  void beginPass(const PassDescription& pass) override;
  void setPipeline(Handle pipeline) override;
  void setViewport(PixelRect rect) override;
  void setScissor(PixelRect rect) override;
  void setUniforms(const float* vec4s, int vec4Count) override;
  void setTexture(int unit, Handle texture) override;
  void drawInstancedStrips(Handle buffer, std::size_t offset, std::uint32_t instances) override;
  void drawIndexed(Handle vertices, Handle indices, std::uint32_t firstIndex, std::uint32_t indexCount) override;
  void drawFullScreenStrip() override;
  void endPass() override;
  std::vector<std::uint8_t> readPixels(Handle target, int width, int height) override;

  static constexpr int kMaxTextureSize = 16384;

 private:
  Handle make(const std::string& kind, const std::string& line);
  void destroy(const std::string& line);

  std::vector<std::string> log_;
  std::string refused_;
  Handle last_ = kNoHandle;
  std::size_t live_ = 0;
};

}  // namespace tavlo_gpu
