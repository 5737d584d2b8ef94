// The pictures of a pack, decoded once when it is added so that views only look
// them up by id. Sizes come from the PNG header first: only small images are
// decoded for a picture, and only the cover candidate is decoded past that,
// within the decoder's own bound.
#include <algorithm>

#include "editor/home/basics/cover_pixels.h"
#include "formats/picture_decode.h"
#include "editor/picture/png_codec.h"
#include "editor/project/asset_facts.h"
#include "editor/settings/pack_library_parts.h"

namespace tvu::packs {
namespace {

uint32_t addPicture(Library& library, int32_t width, int32_t height, std::vector<uint32_t> pixels) {
  Picture picture;
  picture.id = library.nextPicture++;
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(pixels);
  library.pictures.push_back(std::move(picture));
  return library.pictures.back().id;
}

}  // namespace

void makePictures(Library& library, Pack& pack) {
  const Asset* largest = nullptr;
  uint64_t largestArea = 0;
  for (Asset& asset : pack.assets) {
    if (asset.kind != AssetKind::image) continue;
    int32_t width = 0;
    int32_t height = 0;
    if (!assets::pngSize(asset.bytes.data(), asset.bytes.size(), &width, &height) || width < 1 || height < 1) {
      continue;
    }
    // Past the decoder's bound the picture cannot decode, so it cannot be the cover either.
    if (static_cast<uint32_t>(width) > ::kMaxPictureSide || static_cast<uint32_t>(height) > ::kMaxPictureSide) continue;
    if (width <= kMaxPackPictureSide && height <= kMaxPackPictureSide) {
      pixel::Pixels pixels;
      if (!pixel::decodePng(asset.bytes.data(), asset.bytes.size(), &pixels, &width, &height) || !pixels) continue;
      asset.picture = addPicture(library, width, height, std::move(*pixels));
    }
    asset.width = width;
    asset.height = height;
    const uint64_t area = uint64_t(static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
    if (area > largestArea) {
      largest = &asset;
      largestArea = area;
    }
  }
  if (largest != nullptr) pack.cover = addCover(library, largest->bytes);
}

uint32_t addCover(Library& library, const std::vector<uint8_t>& bytes) {
  home::Cover cover;
  if (!home::decodeCover(bytes.data(), bytes.size(), &cover)) return 0;
  return addPicture(library, cover.width, cover.height, std::move(cover.pixels));
}

void dropPicture(Library& library, uint32_t id) {
  if (id == 0) return;
  const auto at = std::lower_bound(library.pictures.begin(), library.pictures.end(), id,
                                   [](const Picture& p, uint32_t wanted) { return p.id < wanted; });
  if (at != library.pictures.end() && at->id == id) library.pictures.erase(at);
}

void dropPictures(Library& library, const Pack& pack) {
  dropPicture(library, pack.cover);
  for (const Asset& asset : pack.assets) dropPicture(library, asset.picture);
}

const TVUPixels* picture(uint32_t id, TVUPixels* out) {
  if (id == 0 || out == nullptr) return nullptr;
  const std::vector<Picture>& pictures = library().pictures;
  const auto at = std::lower_bound(pictures.begin(), pictures.end(), id,
                                   [](const Picture& p, uint32_t wanted) { return p.id < wanted; });
  if (at == pictures.end() || at->id != id) return nullptr;
  out->id = at->id;
  out->generation = at->generation;
  out->width = static_cast<uint32_t>(at->width);
  out->height = static_cast<uint32_t>(at->height);
  out->rgba = at->pixels.empty() ? nullptr : at->pixels.data();
  return out;
}

}  // namespace tvu::packs
