// The player's files beside its executable: reading a whole file (the game
// package, the saved storage). Saving goes through the atomic replace of
// platform/files, so a failed or interrupted save never leaves a half-written
// "game.sav".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file; empty when it cannot be opened or read.
std::vector<std::uint8_t> readArchiveFile(const std::string& path);
