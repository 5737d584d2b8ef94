// Reading input files with a size bound, and writing whole output files so that a
// reader never sees half of one: the bytes go to a temporary file beside the
// target, which then replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tavlo_run {

enum class ReadOutcome : std::uint8_t { Read, Missing, Unreadable, TooLarge };

// The whole file when it holds at most `limit` bytes.
ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);

// "PATH: why" for an outcome other than Read.
std::string readFailureText(const std::filesystem::path& path, ReadOutcome outcome, std::uint64_t limit);

// Empty on success, else why the file could not be written.
std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tavlo_run
