// Reading input files with a size bound, and writing whole output files so that a
// reader never sees half of one: the bytes go to a temporary file beside the
// target, which then replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace tavlo_run {

enum class ReadOutcome : std::uint8_t { Read, Missing, Unreadable, TooLarge };

// The whole file when it holds at most `limit` bytes.
ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);

// "PATH: why" for an outcome other than Read.
std::string readFailureText(const std::filesystem::path& path, ReadOutcome outcome, std::uint64_t limit);

// A file written piece by piece into a temporary file beside its target, which
// replaces the target only once it is complete; dropped unfinished, the temporary
// file goes and the target stays as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Empty when the temporary file is open for writing, else why not.
  const std::string& openError() const { return openError_; }
  std::ofstream& out() { return out_; }
  // Closes the file and puts it in place; empty on success, else why the file
  // could not be written.
  std::string commit();

 private:
  std::filesystem::path path_;
  std::filesystem::path temporary_;
  std::ofstream out_;
  std::string openError_;
  bool committed_ = false;
};

// Empty on success, else why the file could not be written.
std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tavlo_run
