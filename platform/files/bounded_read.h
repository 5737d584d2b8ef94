// Reading a whole input file with a bound on its size, so a file that is (or
// grows while it is read) larger than the caller allows is refused, never held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavlo_files {

enum class ReadOutcome : std::uint8_t { Read, Missing, Unreadable, TooLarge };

// The whole file in `bytes` when it holds at most `limit` bytes; otherwise
// `bytes` is left empty.
ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);

// "PATH: why" for an outcome other than Read: the one wording of every reader's refusal.
std::string readFailureText(const std::filesystem::path& path, ReadOutcome outcome, std::uint64_t limit);

}  // namespace tavlo_files
