// When a running game's saves reach its save file. A save after a quiet spell is
// written at once, so a game that ends in any way right after saving keeps it;
// saves that follow within kSaveIntervalMs are gathered into one write at the end
// of that interval, so a game that saves every tick writes a few times a second at
// most. Hosts keep their own clock; only its milliseconds are asked for.
#pragma once

#include <cstdint>

// The least time between two writes of one game's saves.
inline constexpr std::uint64_t kSaveIntervalMs = 250;

class SaveSchedule {
 public:
  // Whether what the game saved should be written at `nowMs`.
  bool due(std::uint64_t nowMs) const { return !written_ || nowMs - lastWriteMs_ >= kSaveIntervalMs; }
  // A write happened at `nowMs`.
  void wrote(std::uint64_t nowMs) {
    written_ = true;
    lastWriteMs_ = nowMs;
  }

 private:
  bool written_ = false;          // nothing written yet: the first save goes at once
  std::uint64_t lastWriteMs_ = 0;  // when the last write happened
};
