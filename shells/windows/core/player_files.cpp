// Whole-file reads and atomic replacement with stdio and POSIX.
#include "shells/windows/core/player_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Reads a whole file into memory chunk by chunk, and saves one by writing a sibling temporary
// file, forcing it to disk and only then renaming it onto the target. The save carries its
// failures as errno numbers, which one helper turns into text for the caller.
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kReadChunk = 64 * 1024;

bool fail(std::string* reason, int error) {
  if (reason) *reason = std::strerror(error);
  return false;
}

}  // namespace

std::vector<std::uint8_t> readArchiveFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  std::uint8_t chunk[kReadChunk];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // A read error midway drops what was already collected, so the caller gets the whole file or
  // nothing. An empty file gives the same result as a failure.
  if (failed) bytes.clear();
  return bytes;
}

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
  const std::string temporary = path + std::string(kTemporarySuffix);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return fail(reason, errno);
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    error = errno != 0 ? errno : EIO;
  } else if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) {
    error = errno;
  }
  // Closing can fail too. The first error is kept, and the rename below runs only when there is
  // none.
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    std::remove(temporary.c_str());
    return fail(reason, error);
  }
  return true;
}
