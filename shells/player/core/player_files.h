// The player's files beside its executable: reading a whole file (the game
// package, the saved storage). Saving goes through the atomic replace of
// platform/files, so a failed or interrupted save never leaves a half-written
// "game.sav".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A file's path from its UTF-8 name. On Windows a narrow name is read in the
// system's code page, which would make "José" another name and cannot hold every
// folder's name; this path opens the file by its wide-character name instead, and
// a name that is not UTF-8 is an empty path, which opens nothing.
std::filesystem::path utf8Path(std::string_view path);
// The UTF-8 name of a path, the other way; empty for a Windows name that holds a
// surrogate without its pair.
std::string utf8Name(const std::filesystem::path& path);

// The whole file, `path` in UTF-8; empty when it cannot be opened or read.
std::vector<std::uint8_t> readArchiveFile(const std::string& path);
