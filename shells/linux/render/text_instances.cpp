// Glyph instances of text commands: the text is shaped as the font set measures it,
// placed at its pen point, and each inked glyph takes its cell of the atlas.
#include <cmath>
#include <limits>

#include "shells/linux/render/renderer.h"

namespace tavlo_render {
namespace {

// An atlas key holds the size in bits 0 to 15, the font or fallback number from bit 16, and the
// substitute flag in bit 40. The two limits keep the size within 16 bits and a fallback number
// within 24.
constexpr std::uint64_t kLargestSizeKey = 65535;
constexpr std::uint32_t kLargestFallbackNumber = 0xFFFFFF;
constexpr int kKeyFontShift = 16;
constexpr std::uint64_t kSubstitutedBit = std::uint64_t{1} << 40;

// Rounds to the nearest step, so close sizes share cells: at 16 steps a point, 13 and 13.02 both
// give 208.
std::uint64_t sizeKeyOf(float size) {
  const double steps = std::round(static_cast<double>(size) * kSizeKeySteps);
  // The clamp keeps a huge size from spilling into the font bits: 4096 points would be 65536 steps
  // and becomes 65535. Negative sizes become 0.
  return steps >= static_cast<double>(kLargestSizeKey) ? kLargestSizeKey : static_cast<std::uint64_t>(std::max(steps, 0.0));
}

}  // namespace

// Numbers substitute faces from 1 in order of first use and remembers them by PostScript name, so
// a face keeps its number and its cells can be found again.
std::uint32_t Renderer::fallbackNumber(const tavlo_fonts::Face& face) {
  const auto found = fallbackNumbers_.find(face.postScriptName());
  if (found != fallbackNumbers_.end()) return found->second;
  const std::size_t count = fallbackNumbers_.size();
  // Once the numbers up to 0xFFFFFE are taken, later faces get 0xFFFFFF, which still fits the key.
  const auto number = count < kLargestFallbackNumber - 1 ? static_cast<std::uint32_t>(count + 1) : kLargestFallbackNumber;
  fallbackNumbers_.emplace(face.postScriptName(), number);
  return number;
}

void Renderer::buildLayer(const TVULayer& layer) {
  TextAppender* text = drawsText && fonts_ != nullptr ? this : nullptr;
  const std::uint32_t generation = atlas_->generation();
  buildInstances(layer, scratch_, scratchKeys_, text);
  // An unchanged generation means that no reset happened and the cells noted in this pass still
  // stand. After a reset the earlier instances point at cells that are gone, so the layer is built
  // again from its start.
  if (atlas_->generation() == generation) return;
  // A second reset would strand this pass's glyphs too: a full atlas now leaves glyphs out.
  atlas_->allowReset(false);
  buildInstances(layer, scratch_, scratchKeys_, text);
  // Turned on again so that a later layer can reset a full atlas.
  atlas_->allowReset(true);
}

void Renderer::appendText(const TVUCommand& command, const TVULayer& layer, std::vector<Instance>& instances,
                          std::vector<std::uint32_t>& keys) {
  if (layer.text == nullptr || command.text_length == 0) return;
  // A run reaching past the pool would read bytes that are not the layer's.
  if (command.text_offset > layer.text_length || command.text_length > layer.text_length - command.text_offset) return;
  if (!std::isfinite(command.x0) || !std::isfinite(command.y0)) return;
  // A text command carries its font size in radius. The shaped result goes into line_, which the
  // next call overwrites.
  const Font& requested = fonts_->line(layer.text + command.text_offset, command.text_length, command.font,
                                       command.radius, line_);
  const float width = line_.width;
  float x = command.x0;
  // With x0 at 100 and a width of 40, centring starts the text at 80 and end alignment at 60.
  if (command.flags & TVU_TEXT_CENTER) x -= width / 2;
  if (command.flags & TVU_TEXT_END) x -= width;
  const bool cut = command.flags & TVU_CLIP_END;
  const float penX = std::round(x);
  const float penY = std::round(command.y0);
  for (const tavlo_fonts::ShapedRun& run : line_.runs) {
    const Font font = fonts_->runFont(requested, run);
    const std::uint64_t sizeKey = sizeKeyOf(font.size);
    // The flag keeps the two numberings apart: fallback number 1 and requested font 1 would
    // otherwise give the same key at the same size.
    const std::uint64_t part = font == requested
                                   ? sizeKey | std::uint64_t{command.font} << kKeyFontShift
                                   : sizeKey | std::uint64_t{fallbackNumber(*font.face)} << kKeyFontShift | kSubstitutedBit;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      const AtlasGlyph* entry = atlas_->glyph(run.glyphs[i], font, part);
      // The entry is null when a full atlas leaves the glyph out, and empty for a glyph without
      // ink such as a space.
      if (entry == nullptr || entry->empty()) continue;
      Instance instance{};
      instance.anchors[0] = command.t0;
      instance.anchors[1] = command.t0;
      const float left = penX + run.x[i];
      instance.offsets[0] = left + entry->rect[0];
      instance.offsets[1] = left + entry->rect[2];
      instance.offsets[2] = penY + entry->rect[1];
      instance.offsets[3] = penY + entry->rect[3];
      colorOf(command.color, instance.color);
      for (int k = 0; k < 4; ++k) instance.uv[k] = entry->uv[k];
      instance.params[0] = cut ? kShaderGlyphCut : kShaderGlyph;
      if (cut) {
        instance.params[2] = command.t1;
        instance.params[3] = command.x1;
      }
      // Checked before either push, so a glyph dropped for a NaN anchor or cut leaves instances
      // and keys the same length.
      if (!allFinite(instance)) continue;
      instances.push_back(instance);
      // Key 0 says that the glyph needs no picture, so it joins whatever batch is open.
      keys.push_back(0);
    }
  }
}

}  // namespace tavlo_render
