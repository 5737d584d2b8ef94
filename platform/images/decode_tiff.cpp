// TIFF through libtiff's RGBA reader, read from memory. That reader hands
// associated (premultiplied) alpha whatever the file stored, so pictures with
// an alpha sample are made straight again. Messages of the library go nowhere:
// a picture that does not decode is simply none.
#include <tiffio.h>

#include <bit>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "platform/images/picture_decoders.h"
#include "platform/images/straight_alpha.h"

namespace tavlo_images {
namespace {

struct Source {
  std::span<const std::uint8_t> bytes;
  toff_t at = 0;
};

tmsize_t readFrom(thandle_t handle, void* buffer, tmsize_t size) {
  auto* source = static_cast<Source*>(handle);
  if (size < 0 || source->at >= source->bytes.size()) return 0;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), source->bytes.size() - source->at);
  std::memcpy(buffer, source->bytes.data() + source->at, count);
  source->at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekIn(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<Source*>(handle);
  const toff_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? source->bytes.size() : 0;
  const toff_t target = base + offset;
  if (target < base && whence != SEEK_SET) return static_cast<toff_t>(-1);
  source->at = target;
  return target;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<Source*>(handle)->bytes.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace

std::optional<RGBAPicture> decodeTIFF(std::span<const std::uint8_t> bytes) {
  Source source{bytes};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
  std::unique_ptr<TIFF, Closer> tiff(TIFFClientOpenExt("picture", "rm", &source, readFrom, refuseWrite, seekIn,
                                                       closeNothing, sizeOf, mapNothing, unmapNothing, options));
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) return std::nullopt;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1 || !fitsDecodedSize(width, height)) {
    return std::nullopt;
  }
  RGBAPicture picture;
  picture.width = width;
  picture.height = height;
  // The reader fills the picture's own memory with one 32-bit word a pixel
  // (operator new aligns it for words); each word is then laid out as bytes.
  picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  auto* words = reinterpret_cast<std::uint32_t*>(picture.rgba.data());
  if (TIFFReadRGBAImageOriented(tiff.get(), width, height, words, ORIENTATION_TOPLEFT, 0) != 1) return std::nullopt;
  // On a little-endian machine a word already lies as R, G, B, A.
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, picture.rgba.data() + at, 4);
      picture.rgba[at] = static_cast<std::uint8_t>(TIFFGetR(pixel));
      picture.rgba[at + 1] = static_cast<std::uint8_t>(TIFFGetG(pixel));
      picture.rgba[at + 2] = static_cast<std::uint8_t>(TIFFGetB(pixel));
      picture.rgba[at + 3] = static_cast<std::uint8_t>(TIFFGetA(pixel));
    }
  }
  std::uint16_t extraCount = 0;
  std::uint16_t* extraKinds = nullptr;
  if (TIFFGetField(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount > 0) {
    unpremultiply(picture.rgba);
  }
  return picture;
}

}  // namespace tavlo_images
