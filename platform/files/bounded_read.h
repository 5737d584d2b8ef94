// Reading a whole input file with a bound on its size, so a file that is (or
// grows while it is read) larger than the caller allows is refused, never held.
// Only regular files are read: a folder, a device or a pipe is refused unopened,
// so neither an endless device nor a pipe nobody writes to holds a reader up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_files {

enum class ReadOutcome : std::uint8_t { Read, Missing, Unreadable, TooLarge, Folder, NotAFile };

// The most a program reads of a file a person names to it (a script, a song, an
// input list, a picture): far more than any such file holds, and little enough to
// hold in memory. Projects and packages are bounded by their own limits.
inline constexpr std::uint64_t kMaxInputFileBytes = std::uint64_t{64} << 20;

// What a read of the file comes to before any of it is read: Missing, Folder,
// NotAFile, TooLarge (past `limit`) or Unreadable, else Read, with its size in
// `size` when asked, for a caller that must know before it starts anything.
ReadOutcome readableOutcome(const std::filesystem::path& path, std::uint64_t limit, std::uint64_t* size = nullptr);

// The whole file in `bytes` when it holds at most `limit` bytes; otherwise
// `bytes` is left empty.
ReadOutcome readFileBounded(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);

// "PATH: why" for an outcome other than Read: the one wording of every reader's refusal.
std::string readFailureText(const std::filesystem::path& path, ReadOutcome outcome, std::uint64_t limit);

// A file a person named on a command line, read whole within `limit`; none, with
// `why` set to "cannot read PATH: why", when it cannot be.
std::optional<std::vector<std::uint8_t>> readInputFile(const std::filesystem::path& path, std::string& why,
                                                       std::uint64_t limit = kMaxInputFileBytes);

}  // namespace tavlo_files
