// Font samples for the code view's asset previews: the description and atlas
// loaded as the font editor loads them (no source font), the text drawn with the
// font editor's own drawing.
#include "editor/pixel/font_sampler.h"

#include "editor/code/code_view.h"
#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_raster.h"

namespace tvu::font {
namespace {

bool sampleFont(const std::vector<uint8_t>& json, const std::vector<uint8_t>& png, std::string_view text,
                code::FontSample* out) {
  FontDoc doc;
  if (!doc.load(reinterpret_cast<const char*>(json.data()), json.size(), png.data(), png.size(), nullptr, 0,
                nullptr)) {
    return false;
  }
  if (doc.state.imageWidth < 1 || doc.state.imageHeight < 1 || !doc.state.pixels || doc.state.pixels->empty()) return false;
  const std::string sample(text);
  out->drawn = drawText(doc.state, sample.c_str(), &out->pixels, &out->width, &out->height);
  return true;
}

}  // namespace

void registerFontSampler() { code::setFontSampler(sampleFont); }

}  // namespace tvu::font
