// Reads only the first bytes of a refused file: the signature of the picture
// kinds people most often save under a ".png" name, and a PNG's stated size.
#include "editor/pixel/picture_refusal.h"

#include <cstring>

#include "editor/pixel/view_words.h"
#include "formats/picture_decode.h"

namespace tvu::pixel {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The IHDR chunk follows the signature: length and type, then width and height.
constexpr uint64_t kPngWidthAt = 16;
constexpr uint64_t kPngSizeEnd = 24;

bool startsWith(const uint8_t* bytes, uint64_t length, uint64_t at, const char* tag, uint64_t tagLength) {
  return length >= at + tagLength && std::memcmp(bytes + at, tag, tagLength) == 0;
}

// The name of a picture kind that is not PNG, or null when the bytes are none we know.
const char* otherKind(const uint8_t* bytes, uint64_t length) {
  if (startsWith(bytes, length, 0, "GIF87a", 6) || startsWith(bytes, length, 0, "GIF89a", 6)) return "GIF";
  if (startsWith(bytes, length, 0, "\xFF\xD8\xFF", 3)) return "JPEG";
  if (startsWith(bytes, length, 0, "RIFF", 4) && startsWith(bytes, length, 8, "WEBP", 4)) return "WebP";
  if (startsWith(bytes, length, 0, "II*\0", 4) || startsWith(bytes, length, 0, "MM\0*", 4)) return "TIFF";
  if (startsWith(bytes, length, 4, "ftyp", 4)) return "HEIC";
  if (startsWith(bytes, length, 0, "BM", 2)) return "BMP";
  return nullptr;
}

uint32_t bigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

std::string pictureRefusalWords(const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr || length == 0) {
    return localised("This image couldn't be read: the file is empty. Editing it would replace the file.");
  }
  if (length < sizeof kPngSignature || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0) {
    if (const char* kind = otherKind(bytes, length)) {
      return filled("This image couldn't be read: it is a {kind} image, not a PNG. Editing it would replace the "
                    "file.",
                    {textArg("kind", kind)});
    }
    return localised("This image couldn't be read: it is not a PNG image. Editing it would replace the file.");
  }
  if (length >= kPngSizeEnd &&
      (bigEndian(bytes + kPngWidthAt) > kMaxPictureSide || bigEndian(bytes + kPngWidthAt + 4) > kMaxPictureSide)) {
    return filled("This image couldn't be read: it is more than {size} pixels a side. Editing it would replace the "
                  "file.",
                  {numberArg("size", kMaxPictureSide)});
  }
  return localised("This image couldn't be read: the PNG is damaged or cut short. Editing it would replace the file.");
}

}  // namespace tvu::pixel
