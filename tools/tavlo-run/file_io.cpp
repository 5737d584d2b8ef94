// Output files written through the atomic replace.
#include "tools/tavlo-run/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/files/write_failure.h"
#include <system_error>
#include <utility>

namespace tavlo_run {
namespace {
// What the output stream collects before it writes to the file: small enough that
// a full disk stops a run within its first ticks, not at its end.
constexpr std::size_t kWriteChunk = std::size_t{1} << 13;
}  // namespace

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
    openError_ = path_.string() + ": cannot be written: " + tavlo_files::writeFailureReason(file_.openError());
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
  // Committed even after a failed write, so the temporary file goes and errno says why.
  const bool committed = file_.commit();
  if (out_.good() && committed) return {};
  return path_.string() + ": cannot be written: " + tavlo_files::writeFailureReason(errno);
}

std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (tavlo_files::replaceFileAtomically(path.c_str(), bytes)) return {};
  return path.string() + ": cannot be written: " + tavlo_files::writeFailureReason(errno);
}

}  // namespace tavlo_run
