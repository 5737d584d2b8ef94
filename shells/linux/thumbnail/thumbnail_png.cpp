// PNG encoding into memory by stb_image_write, then a temporary file and a rename.
#include "shells/linux/thumbnail/thumbnail_png.h"

#include <fcntl.h>
#include <unistd.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tavlo_thumbnail {
namespace {

constexpr int kChannels = 4;
constexpr const char* kTemporarySuffix = ".part";
constexpr mode_t kFileMode = 0644;

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

WriteResult failure(const std::string& temporary, int error) {
  ::unlink(temporary.c_str());
  return {false, std::strerror(error)};
}

}  // namespace

WriteResult writeThumbnailPng(const Thumbnail& thumbnail, const std::string& path) {
  std::vector<std::uint8_t> encoded;
  if (!stbi_write_png_to_func(appendBytes, &encoded, thumbnail.width, thumbnail.height, kChannels,
                              thumbnail.rgba.data(), thumbnail.width * kChannels)) {
    return {false, "the picture could not be encoded"};
  }
  const std::string temporary = path + kTemporarySuffix;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return {false, std::strerror(errno)};
  std::size_t done = 0;
  while (done < encoded.size()) {
    const ssize_t wrote = ::write(fd, encoded.data() + done, encoded.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error = wrote < 0 ? errno : EIO;
      ::close(fd);
      return failure(temporary, error);
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0) return failure(temporary, errno);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return failure(temporary, errno);
  return {true, {}};
}

}  // namespace tavlo_thumbnail
