// The provider's steps: read the cover, check its size before decoding, decode to
// RGBA and shrink it to fit.
#include "shells/linux/thumbnail/cover_thumbnail.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "shells/linux/thumbnail/archive_entry.h"
#include "shells/linux/thumbnail/downscale.h"

namespace tavlo_thumbnail {

// Turns an archive into a small RGBA picture. A path is opened as a byte source, the cover entry
// is read from it, and its dimensions are checked, decoded and fitted before the pixels are
// averaged down; a failed step gives nullopt. The fit needs sides of at least 1, since it divides
// by them: 300x100 in 128 scales by 0.4267 to 128x43.
FittedSize fitWithin(int width, int height, int size) {
  const double scale = std::min({static_cast<double>(size) / width, static_cast<double>(size) / height, 1.0});
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

std::optional<Thumbnail> thumbnailOfArchive(const ByteSource& source, int size) {
  if (size < 1) return std::nullopt;
  const auto cover = ArchiveEntry::read(kCoverEntryName, source, kMaxEntryBytes);
  if (!cover || cover->empty() || cover->size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(cover->size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(cover->data(), length, &width, &height, &channels)) return std::nullopt;
  // This bounds the decoded buffer to 8192 x 8192 x 4 bytes, 256 MiB.
  if (width < 1 || height < 1 || width > kMaxCoverSide || height > kMaxCoverSide) return std::nullopt;
  // `channels` receives the file's own count, not the four requested, so the span below is sized
  // with kChannels.
  stbi_uc* pixels = stbi_load_from_memory(cover->data(), length, &width, &height, &channels, kChannels);
  if (!pixels) return std::nullopt;
  const std::span<const std::uint8_t> rgba(pixels, static_cast<std::size_t>(width) * height * kChannels);
  const FittedSize fitted = fitWithin(width, height, size);
  Thumbnail thumbnail;
  thumbnail.width = fitted.width;
  thumbnail.height = fitted.height;
  thumbnail.rgba = downscaleArea(rgba, width, height, fitted.width, fitted.height);
  // `rgba` only views `pixels`, so they are freed after the averaging has finished.
  stbi_image_free(pixels);
  return thumbnail;
}

std::optional<Thumbnail> coverThumbnail(const std::string& path, int size) {
  const auto file = openFileSource(path);
  if (!file) return std::nullopt;
  return thumbnailOfArchive(file->source, size);
}

}  // namespace tavlo_thumbnail
