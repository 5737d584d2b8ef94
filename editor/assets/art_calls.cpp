// The starter-art family of the C interface: a list drawn once, its PNG bytes
// and cover made on first request and kept until the handle is freed.
#include <cstring>
#include <vector>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/capi/tvu.h"

// Serves pictures to C callers through a handle that owns all the memory it hands out. Creating it
// parses the list and draws every image; PNG bytes and the cover are made when first asked for and
// then kept in the handle. Returned image, PNG and cover pointers lead into its strings and
// vectors, so callers never free them and must stop using them once the handle is freed. `pngs`
// runs parallel to `images`, one slot for each index. The calls about styles, seeds and whether a
// list can be filled need no handle.
struct TVUArt {
  std::vector<tvu::art::Role> roles;
  std::vector<tvu::art::Image> images;
  std::vector<std::vector<uint8_t>> pngs;  // one per image, empty until asked for
  std::vector<uint32_t> cover;             // empty until asked for
  bool coverTried = false;
  uint32_t style = 0;
  uint32_t seed = 0;
  std::string palette;
};

namespace {

constexpr const char* kDefaultPalette = "tavlo16";

// The null test comes first because strlen needs a string. The parser's message is dropped, so
// callers learn only that the list failed.
bool readList(const char* text, std::vector<tvu::art::Role>* roles) {
  if (text == nullptr) return false;
  return tvu::art::parseArtList(text, std::strlen(text), roles, nullptr);
}

}  // namespace

extern "C" {

TVUArt* tvu_art_generate(const char* art_list, uint32_t style, const char* palette, uint32_t seed) {
  auto* art = new TVUArt();
  art->style = style;
  art->seed = seed;
  // Copied into the handle because the cover is drawn later, when the caller's string may be gone.
  art->palette = palette != nullptr ? palette : kDefaultPalette;
  if (!readList(art_list, &art->roles) ||
      !tvu::art::generate(art->roles, style, art->palette.c_str(), seed, &art->images)) {
    delete art;
    return nullptr;
  }
  // Sized once here and never again, so encoding one image doesn't move the bytes handed out for
  // another.
  art->pngs.resize(art->images.size());
  return art;
}

uint32_t tvu_art_count(TVUArt* art) { return art != nullptr ? static_cast<uint32_t>(art->images.size()) : 0; }

// On 0 `out` is left as it was. On 1 its strings and pixels are borrowed from the handle.
int tvu_art_image(TVUArt* art, uint32_t index, TVUArtImage* out) {
  if (art == nullptr || out == nullptr || index >= art->images.size()) return 0;
  const tvu::art::Image& image = art->images[index];
  out->role = image.role.c_str();
  out->file = image.file.c_str();
  out->width = image.w;
  out->height = image.h;
  out->pixels = image.rgba.data();
  return 1;
}

const uint8_t* tvu_art_png(TVUArt* art, uint32_t index, int32_t* length) {
  // Zeroed before the checks, so each path that returns null also reports no length.
  if (length != nullptr) *length = 0;
  if (art == nullptr || index >= art->images.size()) return nullptr;
  std::vector<uint8_t>& bytes = art->pngs[index];
  // An empty slot means not encoded yet. An encoding that failed leaves it empty, so the next call
  // tries again.
  if (bytes.empty()) bytes = tvu::art::png(art->images[index]);
  if (bytes.empty()) return nullptr;
  if (length != nullptr) *length = static_cast<int32_t>(bytes.size());
  return bytes.data();
}

const uint32_t* tvu_art_cover(TVUArt* art, int32_t* width, int32_t* height) {
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (art == nullptr) return nullptr;
  // The flag tells a cover that failed from one not asked for yet; unlike a PNG, a failed cover
  // isn't tried again.
  if (!art->coverTried) {
    art->coverTried = true;
    art->cover = tvu::art::cover(art->roles, art->style, art->palette.c_str(), art->seed);
  }
  if (art->cover.empty()) return nullptr;
  if (width != nullptr) *width = tvu::art::kCoverW;
  if (height != nullptr) *height = tvu::art::kCoverH;
  return art->cover.data();
}

// Ends the life of every pointer got from this handle; null is allowed.
void tvu_art_free(TVUArt* art) { delete art; }

// Draws nothing. An unreadable list gives false, just like a list the style cannot fill.
bool tvu_art_can_fill(const char* art_list, uint32_t style) {
  std::vector<tvu::art::Role> roles;
  return readList(art_list, &roles) && tvu::art::canFill(roles, style);
}

const char* tvu_art_style_key(uint32_t index) { return tvu::art::styleKey(index); }
const char* tvu_art_style_name(uint32_t index) { return tvu::art::styleTitle(index); }

uint32_t tvu_art_first_seed(void) {
  uint32_t count = 0;
  return tvu::art::firstSeeds(&count)[0];
}

// Walks the curated seeds and then counts on: 4 gives 10, the last one, 24, gives 51, and 51 gives
// 52. A seed outside the list simply gets one added, so 5 gives 6.
uint32_t tvu_art_next_seed(uint32_t seed) { return tvu::art::nextSeed(seed); }

}  // extern "C"
