// Input files are read with platform/files' bounded read; output files are
// written whole so that a reader never sees half of one: the bytes go to a temporary file beside the
// target, which then replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <span>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"

namespace tavlo_run {

using tavlo_files::ReadOutcome;
using tavlo_files::readFailureText;
using tavlo_files::readFileBounded;

// An output file written piece by piece through a stream, which replaces its
// target only once it is complete (through the one atomic replace); dropped
// unfinished, the temporary file goes and the target stays as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Empty when the temporary file is open for writing, else why not.
  const std::string& openError() const { return openError_; }
  std::ostream& out() { return out_; }
  // Bytes written through out() so far.
  std::uint64_t size();
  // Writes over bytes already written (a header whose sizes come last).
  bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Whether a write into it has failed, so it will not be put in place.
  bool failed() const { return !out_.good(); }
  // Puts the file in place; empty on success, else why the file could not be
  // written ("PATH: cannot be written: the disk is full").
  std::string commit();

 private:
  // Collects out()'s bytes and hands them to the file in large writes.
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(tavlo_files::ReplacingFile& file);
    bool flush();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

   private:
    tavlo_files::ReplacingFile& file_;
    std::vector<char> room_;
  };

  std::filesystem::path path_;
  tavlo_files::ReplacingFile file_;
  Buffer buffer_;
  std::ostream out_;
  std::string openError_;
};

// Empty on success, else why the file could not be written.
std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tavlo_run
