// Bounded reads, and output files written through the atomic replace.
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
// What the output stream collects before it writes to the file: small enough that
// a full disk stops a run within its first ticks, not at its end.
constexpr std::size_t kWriteChunk = std::size_t{1} << 13;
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

ReplacingFile::Buffer::Buffer(tavlo_files::ReplacingFile& file) : file_(file), room_(kWriteChunk) {
  setp(room_.data(), room_.data() + room_.size());
}

bool ReplacingFile::Buffer::flush() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  setp(room_.data(), room_.data() + room_.size());
  if (pending == 0) return true;
  return file_.write({reinterpret_cast<const std::uint8_t*>(room_.data()), pending});
}

ReplacingFile::Buffer::int_type ReplacingFile::Buffer::overflow(int_type c) {
  if (!flush()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize ReplacingFile::Buffer::xsputn(const char* data, std::streamsize count) {
  // Large pieces (a tick's sound block) go straight to the file.
  if (count < static_cast<std::streamsize>(room_.size())) return std::streambuf::xsputn(data, count);
  if (!flush()) return 0;
  return file_.write({reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(count)}) ? count : 0;
}

int ReplacingFile::Buffer::sync() { return flush() ? 0 : -1; }

ReplacingFile::ReplacingFile(const std::filesystem::path& path)
    : path_(path), file_(path.c_str()), buffer_(file_), out_(&buffer_) {
  if (!file_.isOpen()) {
    openError_ = path_.string() + ": cannot be written: " + std::strerror(errno);
    out_.setstate(std::ios::badbit);
  }
}

std::uint64_t ReplacingFile::size() {
  if (!buffer_.flush()) out_.setstate(std::ios::badbit);
  return file_.size();
}

bool ReplacingFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (!buffer_.flush()) out_.setstate(std::ios::badbit);
  return out_.good() && file_.writeAt(offset, bytes);
}

std::string ReplacingFile::commit() {
  if (!openError_.empty()) return openError_;
  if (!buffer_.flush()) out_.setstate(std::ios::badbit);
  if (!out_.good() || !file_.commit()) return path_.string() + ": cannot be written";
  return {};
}

std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (tavlo_files::replaceFileAtomically(path.c_str(), bytes)) return {};
  return path.string() + ": cannot be written";
}

}  // namespace tavlo_run
