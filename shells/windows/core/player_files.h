// The player's files beside its executable: reading a whole file (the game
// package, the saved storage) and replacing one atomically, so a failed or
// interrupted save never leaves a half-written "game.sav".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The whole file; empty when it cannot be opened or read.
std::vector<std::uint8_t> readArchiveFile(const std::string& path);

// Writes the bytes to a temporary file beside `path`, flushes them to disk and
// renames it over `path`. On failure the old file stays, the temporary one is
// removed, and `reason` says what went wrong.
bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string* reason);
