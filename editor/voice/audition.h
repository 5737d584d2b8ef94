// tvu::sound::Audition: the editor's one preview voice. Every place that lets the
// person listen (the sound panes, the code editor, the project settings) plays
// through the game session's voice, and a new sound anywhere replaces the last.
//
// Two threads and no lock. The main thread calls play, stop, playing, position and
// the readers of the last play; it sends commands through a ring of 64 slots and
// keeps every clip it sent alive until the audio thread has provably moved past it.
// The audio thread calls only mix, which takes the commands and adds the clip into
// the output: it never allocates, never frees and never waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "editor/voice/clip.h"

namespace tvu::sound {

class Audition {
 public:
  // Commands that can wait at a time is one less: a full ring keeps one slot free.
  static constexpr uint32_t kRingSlots = 64;

  Audition();
  ~Audition();
  Audition(const Audition&) = delete;
  Audition& operator=(const Audition&) = delete;

  // Main thread. Plays `clip` from `startFrame`, replacing whatever plays; `voice`
  // is the caller's own tag, read back through lastVoice. Returns the play id, or 0
  // when nothing was queued: an empty clip or a start at or past its end (both
  // also stop the voice), or a full ring.
  uint32_t play(std::shared_ptr<const Clip> clip, uint32_t startFrame, uint32_t voice);
  // Main thread. Stops the last play; playing() is false at once, even when the ring
  // is full and the audio thread plays the old clip to its end.
  void stop();
  // Main thread: the last play is queued or sounding.
  bool playing() const;
  // Main thread: the frame the last play has reached (its start until the audio
  // thread takes it; possibly one block old), 0 after stop or before any play.
  uint32_t position() const;
  // Main thread: drops the held clips the audio thread has moved past.
  void release();
  // Main thread: the tag and the clip of the last play (the clip stays after stop).
  uint32_t lastVoice() const { return lastVoiceNumber; }
  const std::shared_ptr<const Clip>& lastClip() const { return lastPlayedClip; }
  // Main thread: the id of the last play that ended or was replaced, as the audio
  // thread last published it.
  uint32_t lastFinished() const { return finishedId.load(std::memory_order_acquire); }

  // Audio thread only: adds the voice, at full level and without clamping, into
  // `frames` interleaved stereo frames of `out`.
  void mix(float* out, uint32_t frames);

 private:
  struct Slot {
    const Clip* clip;  // not owning; null for a stop
    uint32_t id;
    uint32_t startFrame;
  };
  // Each index is written by one thread only and counts slots modulo kRingSlots.
  struct Ring {
    Slot slots[kRingSlots];
    std::atomic<uint64_t> writeIndex;  // main thread
    std::atomic<uint64_t> readIndex;   // audio thread
  };
  struct Held {
    uint32_t id;
    std::shared_ptr<const Clip> clip;  // null for a stop
  };

  bool ringFull() const;
  void send(const Clip* clip, uint32_t id, uint32_t startFrame);

  std::unique_ptr<Ring> ring;

  // Main thread only.
  std::deque<Held> held;  // every command sent, oldest first, until the audio thread passed it
  std::shared_ptr<const Clip> lastPlayedClip;
  uint32_t idCounter = 0;        // the last play id handed out; ids start at 1
  uint32_t lastVoiceNumber = 0;  // the voice given with the last play
  uint32_t lastId = 0;           // the last play's id; 0 after stop or before any play
  uint32_t lastStart = 0;        // the last play's start frame

  // Audio thread only.
  const Clip* current = nullptr;  // the clip playing now
  uint32_t playFrame = 0;         // next frame of `current` to play
  uint32_t currentId = 0;         // 0 when nothing plays

  // Written by the audio thread, read by the main thread. takenId is stored last,
  // with release ordering, so a reader that sees a play taken also sees its position.
  std::atomic<uint32_t> takenId{0};        // the id of the last command taken
  std::atomic<uint32_t> finishedId{0};     // the id of the last play that ended or was replaced
  std::atomic<uint32_t> shownPosition{0};  // playFrame as published
};

}  // namespace tvu::sound
