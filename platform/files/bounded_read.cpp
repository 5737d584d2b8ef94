// Reading in chunks until the end or the bound, whichever comes first.
#include "platform/files/bounded_read.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tavlo_files {
namespace {
// Refuses a path by its kind and size first, then reads it whole while holding the byte count to
// the limit. `readFileBounded` runs `readableOutcome` before it opens anything, and
// `readInputFile` wraps that read and words a failure through `readFailureText`. The size is
// checked again during the read because the file can grow after the first look.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
}  // namespace

ReadOutcome readableOutcome(const std::filesystem::path& path, std::uint64_t limit, std::uint64_t* size) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before `error`, since a missing path can set the error code as well and would then come
  // out as Unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return ReadOutcome::Missing;
  if (error) return ReadOutcome::Unreadable;
  if (std::filesystem::is_directory(status)) return ReadOutcome::Folder;
  if (!std::filesystem::is_regular_file(status)) return ReadOutcome::NotAFile;
  const std::uint64_t bytes = std::filesystem::file_size(path, error);
  if (error) return ReadOutcome::Unreadable;
  if (bytes > limit) return ReadOutcome::TooLarge;
  if (size != nullptr) *size = bytes;
  return ReadOutcome::Read;
}

ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // A file already past the bound is refused unread; room for the size it has now
  // and one byte more, so growth while it is read shows at once.
  std::uint64_t expected = 0;
  const ReadOutcome before = readableOutcome(path, limit, &expected);
  if (before != ReadOutcome::Read) return before;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadOutcome::Unreadable;
  // For a 10-byte file this is 11: the read gets 10 bytes, meets the end and stops the loop in one
  // pass. If all 11 arrive, the file has grown and the loop goes on in chunks of 64 KiB.
  std::size_t room = static_cast<std::size_t>(std::min(expected, limit)) + 1;
  while (in) {
    const std::size_t start = bytes.size();
    bytes.resize(start + room);
    in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(room));
    // The last read usually falls short, so the zeros that the resize added past the bytes
    // received are cut off.
    bytes.resize(start + static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) {
      bytes.clear();
      return ReadOutcome::TooLarge;
    }
    room = kReadChunk;
  }
  // Reaching the end sets the eof and fail bits, which is the normal way out; only the bad bit
  // means that reading itself broke.
  if (in.bad()) {
    bytes.clear();
    return ReadOutcome::Unreadable;
  }
  return ReadOutcome::Read;
}

std::string readFailureText(const std::filesystem::path& path, ReadOutcome outcome, std::uint64_t limit) {
  switch (outcome) {
    case ReadOutcome::Read: return {};
    case ReadOutcome::Missing: return path.string() + ": no such file";
    case ReadOutcome::Unreadable: return path.string() + ": cannot be read";
    case ReadOutcome::TooLarge: return path.string() + ": larger than " + std::to_string(limit) + " bytes";
    case ReadOutcome::Folder: return path.string() + ": is a folder";
    case ReadOutcome::NotAFile: return path.string() + ": is not a regular file";
  }
  // Reached only by a value outside the enumerators, as the switch returns for each of them.
  return {};
}

std::optional<std::vector<std::uint8_t>> readInputFile(const std::filesystem::path& path, std::string& why,
                                                       std::uint64_t limit) {
  std::vector<std::uint8_t> bytes;
  const ReadOutcome outcome = readFileBounded(path, limit, bytes);
  if (outcome == ReadOutcome::Read) return bytes;
  why = "cannot read " + readFailureText(path, outcome, limit);
  return std::nullopt;
}

}  // namespace tavlo_files
