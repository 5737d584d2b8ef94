// Bounded reads and replace-by-rename writes.
#include "tools/tavlo-run/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace tavlo_run {
namespace {
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
constexpr std::string_view kTemporarySuffix = ".tmp";
}  // namespace

ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return ReadOutcome::Missing;
  if (error || std::filesystem::is_directory(status)) return ReadOutcome::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadOutcome::Unreadable;
  // Room for the size the file has now and one byte more, so growth shows at once.
  const std::uint64_t expected = std::filesystem::file_size(path, error);
  std::size_t room = static_cast<std::size_t>(std::min(error ? 0 : expected, limit)) + 1;
  while (in) {
    const std::size_t start = bytes.size();
    bytes.resize(start + room);
    in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(room));
    bytes.resize(start + static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) {
      bytes.clear();
      return ReadOutcome::TooLarge;
    }
    room = kReadChunk;
  }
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
  }
  return {};
}

ReplacingFile::ReplacingFile(std::filesystem::path path) : path_(std::move(path)) {
  temporary_ = path_;
  temporary_ += kTemporarySuffix;
  out_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!out_) openError_ = path_.string() + ": cannot be written: " + std::strerror(errno);
}

ReplacingFile::~ReplacingFile() {
  if (committed_) return;
  out_.close();
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

std::string ReplacingFile::commit() {
  if (!openError_.empty()) return openError_;
  out_.close();
  if (!out_) return path_.string() + ": cannot be written";
  std::error_code error;
  std::filesystem::rename(temporary_, path_, error);
  if (error) return path_.string() + ": cannot be written: " + error.message();
  committed_ = true;
  return {};
}

std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  ReplacingFile file(path);
  if (!file.openError().empty()) return file.openError();
  file.out().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file.commit();
}

}  // namespace tavlo_run
