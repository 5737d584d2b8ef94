// The recording device's lines: "name argument ...", numbers in decimal.
#include "platform/gpu/testing/recording_device.h"

#include <cstdio>

namespace tavlo_gpu {
namespace {

// Turns buffer, texture, target, pipeline, pass and draw calls into lines of text that a test can
// compare or count, without touching a GPU. Creations go through make and destructions through
// destroy, which between them keep the handle counter and the number of live objects; the other
// calls just append to the same log, so its order is the order of the calls. Contents of buffers
// and textures are not recorded, only sizes and places.
std::string rectText(PixelRect r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
         std::to_string(r.height);
}

}  // namespace

std::size_t RecordingDevice::count(std::string_view prefix) const {
  std::size_t n = 0;
  for (const std::string& line : log_) {
    // substr stops at the line's end, so a line shorter than the prefix simply differs. The match
    // ignores word ends: "draw" counts all three kinds of draw, and "setTexture 1" also counts
    // unit 10.
    if (std::string_view(line).substr(0, prefix.size()) == prefix) ++n;
  }
  return n;
}

// One counter serves all kinds: a first buffer gets 1 and a texture after it 2, logged as
// "createBuffer 64 -> 1". A number is therefore not shared between kinds, though the interface
// would allow it.
Handle RecordingDevice::make(const std::string& kind, const std::string& line) {
  // A refusal is logged but leaves both counters alone, so the next creation that succeeds gets
  // the number this one would have had.
  if (kind == refused_) {
    log_.push_back(line + " refused");
    return kNoHandle;
  }
  const Handle handle = ++last_;
  ++live_;
  log_.push_back(line + " -> " + std::to_string(handle));
  return handle;
}

void RecordingDevice::destroy(const std::string& line) {
  // The count is unsigned; without the test, a destruction too many would wrap it round to a huge
  // number.
  if (live_ > 0) --live_;
  log_.push_back(line);
}

Handle RecordingDevice::createBuffer(std::size_t bytes, const void*) {
  return make("buffer", "createBuffer " + std::to_string(bytes));
}

void RecordingDevice::updateBuffer(Handle buffer, std::size_t offset, const void*, std::size_t bytes) {
  log_.push_back("updateBuffer " + std::to_string(buffer) + " " + std::to_string(offset) + " " +
                 std::to_string(bytes));
}

void RecordingDevice::destroyBuffer(Handle buffer) { destroy("destroyBuffer " + std::to_string(buffer)); }

Handle RecordingDevice::createTexture(TextureFormat format, int width, int height) {
  // The last branch takes whatever is neither r8 nor rgbaBytes, so a format added to the enum
  // needs its own branch or it is logged as rgba8.
  return make("texture", std::string("createTexture ") + (format == TextureFormat::r8          ? "r8 "
                                                      : format == TextureFormat::rgbaBytes ? "rgbaBytes "
                                                                                           : "rgba8 ") +
                             std::to_string(width) + "x" + std::to_string(height));
}

void RecordingDevice::uploadTexture(Handle texture, PixelRect region, const void*) {
  log_.push_back("uploadTexture " + std::to_string(texture) + " " + rectText(region));
}

void RecordingDevice::destroyTexture(Handle texture) { destroy("destroyTexture " + std::to_string(texture)); }

Handle RecordingDevice::createTarget(int width, int height) {
  return make("target", "createTarget " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingDevice::destroyTarget(Handle target) { destroy("destroyTarget " + std::to_string(target)); }

Handle RecordingDevice::createPipeline(const PipelineDescription& description, std::string& error) {
  const Handle handle = make("pipeline", "createPipeline " + description.name);
  // make only answers a handle, so the reason is filled in here; on success `error` keeps what it
  // held. The shader sources are not looked at, so a broken shader still gets a pipeline.
  if (handle == kNoHandle) error = "refused by the recording device";
  return handle;
}

void RecordingDevice::destroyPipeline(Handle pipeline) { destroy("destroyPipeline " + std::to_string(pipeline)); }

void RecordingDevice::beginPass(const PassDescription& pass) {
  // Three fixed decimals give equal colours equal text: opaque green reads "0.000 1.000 0.000
  // 1.000". A pass that keeps its target logs "keep" and leaves the colour out.
  char colour[64];
  std::snprintf(colour, sizeof colour, "%.3f %.3f %.3f %.3f", pass.clearColor[0], pass.clearColor[1],
                pass.clearColor[2], pass.clearColor[3]);
  log_.push_back("beginPass " + std::to_string(pass.target) + " " + std::to_string(pass.width) + "x" +
                 std::to_string(pass.height) + (pass.clear ? std::string(" clear ") + colour : " keep"));
}

void RecordingDevice::setPipeline(Handle pipeline) { log_.push_back("setPipeline " + std::to_string(pipeline)); }
void RecordingDevice::setViewport(PixelRect rect) { log_.push_back("setViewport " + rectText(rect)); }
void RecordingDevice::setScissor(PixelRect rect) { log_.push_back("setScissor " + rectText(rect)); }

void RecordingDevice::setUniforms(const float* vec4s, int vec4Count) {
  std::string line = "setUniforms";
  char number[32];
  // Four floats make one vec4, so `vec4s` must hold vec4Count * 4 of them. %g drops trailing
  // zeros, giving "setUniforms 1 0.5 0 2", and keeps six significant digits, so values that differ
  // only beyond those look alike.
  for (int i = 0; i < vec4Count * 4; ++i) {
    std::snprintf(number, sizeof number, " %g", static_cast<double>(vec4s[i]));
    line += number;
  }
  log_.push_back(line);
}

void RecordingDevice::setTexture(int unit, Handle texture) {
  log_.push_back("setTexture " + std::to_string(unit) + " " + std::to_string(texture));
}

void RecordingDevice::drawInstancedStrips(Handle buffer, std::size_t offset, std::uint32_t instances) {
  log_.push_back("drawInstancedStrips " + std::to_string(buffer) + " " + std::to_string(offset) + " " +
                 std::to_string(instances));
}

void RecordingDevice::drawIndexed(Handle vertices, Handle indices, std::uint32_t firstIndex,
                                  std::uint32_t indexCount) {
  log_.push_back("drawIndexed " + std::to_string(vertices) + " " + std::to_string(indices) + " " +
                 std::to_string(firstIndex) + " " + std::to_string(indexCount));
}

void RecordingDevice::drawFullScreenStrip() { log_.push_back("drawFullScreenStrip"); }
void RecordingDevice::endPass() { log_.push_back("endPass"); }

std::vector<std::uint8_t> RecordingDevice::readPixels(Handle target, int width, int height) {
  log_.push_back("readPixels " + std::to_string(target) + " " + std::to_string(width) + "x" +
                 std::to_string(height));
  // The call is already in the log by now, so even a read that answers nothing can be counted.
  // Negative sizes must stop here, as the casts below would make them enormous.
  if (width <= 0 || height <= 0) return {};
  // Every byte is zero, alpha included, whatever was cleared or drawn before; 4x3 gives 48 bytes.
  // Widening before the multiplication keeps large sizes from overflowing int.
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

}  // namespace tavlo_gpu
