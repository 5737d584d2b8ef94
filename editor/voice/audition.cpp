// The preview voice: the main thread's commands and the audio thread's mix.
#include "editor/voice/audition.h"

#include <utility>

namespace tvu::sound {

Audition::Audition() : ring(std::make_unique<Ring>()) {
  for (Slot& slot : ring->slots) slot = Slot{nullptr, 0, 0};
  ring->writeIndex.store(0, std::memory_order_relaxed);
  ring->readIndex.store(0, std::memory_order_relaxed);
}

Audition::~Audition() = default;

// The acquire load pairs with the release store in mix, so a slot counts as free only once mix has
// copied it out. With read at 0 and write at 63, (63 + 1) % 64 is 0 and the ring is full.
bool Audition::ringFull() const {
  const uint64_t write = ring->writeIndex.load(std::memory_order_relaxed);
  return (write + 1) % kRingSlots == ring->readIndex.load(std::memory_order_acquire);
}

// The caller must have found room with ringFull first. The slot is filled before the release store
// of writeIndex, which is what lets mix see it.
void Audition::send(const Clip* clip, uint32_t id, uint32_t startFrame) {
  const uint64_t write = ring->writeIndex.load(std::memory_order_relaxed);
  ring->slots[write] = Slot{clip, id, startFrame};
  ring->writeIndex.store((write + 1) % kRingSlots, std::memory_order_release);
}

uint32_t Audition::play(std::shared_ptr<const Clip> clip, uint32_t startFrame, uint32_t voice) {
  release();
  if (!clip || startFrame >= clip->frames()) {
    stop();
    return 0;
  }
  // A refused play still uses up its id; release needs ids only to rise, not to be consecutive.
  const uint32_t id = ++idCounter;
  if (ringFull()) return 0;
  send(clip.get(), id, startFrame);
  lastPlayedClip = clip;
  // The parameter keeps the clip alive between send and this push, even if mix has already taken
  // the command.
  held.push_back(Held{id, std::move(clip)});
  lastId = id;
  lastStart = startFrame;
  lastVoiceNumber = voice;
  return id;
}

void Audition::stop() {
  release();
  if (lastId == 0) return;
  const uint32_t id = ++idCounter;
  if (!ringFull()) {
    // The stop carries its own id so that taking it moves takenId past the play, and release can
    // then drop that clip.
    send(nullptr, id, 0);
    held.push_back(Held{id, nullptr});
  }
  lastId = 0;
}

void Audition::release() {
  // The entry whose id equals takenId is what the audio thread plays (or last
  // played): it stays until a later command is taken.
  const uint32_t taken = takenId.load(std::memory_order_acquire);
  while (!held.empty() && held.front().id < taken) held.pop_front();
}

bool Audition::playing() const {
  return lastId != 0 && finishedId.load(std::memory_order_acquire) != lastId;
}

uint32_t Audition::position() const {
  if (lastId == 0) return 0;
  // Until mix takes the play, shownPosition still belongs to an earlier command.
  if (takenId.load(std::memory_order_acquire) < lastId) return lastStart;
  return shownPosition.load(std::memory_order_acquire);
}

void Audition::mix(float* out, uint32_t frames) {
  uint64_t read = ring->readIndex.load(std::memory_order_relaxed);
  while (read != ring->writeIndex.load(std::memory_order_acquire)) {
    // Copied before readIndex moves on, because the main thread may then overwrite the slot.
    const Slot slot = ring->slots[read];
    read = (read + 1) % kRingSlots;
    ring->readIndex.store(read, std::memory_order_release);
    // A play replaced before its end counts as finished.
    if (current != nullptr && currentId != 0) finishedId.store(currentId, std::memory_order_release);
    current = slot.clip;
    currentId = slot.clip != nullptr ? slot.id : 0;
    playFrame = slot.startFrame;
    shownPosition.store(playFrame, std::memory_order_release);
    // From here release may free the previous clip, so current must already point elsewhere.
    takenId.store(slot.id, std::memory_order_release);
  }
  if (current == nullptr) return;

  const size_t length = current->frames();
  // The test keeps the unsigned subtraction from wrapping.
  const size_t left = playFrame < length ? length - playFrame : 0;
  const uint32_t count = left < frames ? static_cast<uint32_t>(left) : frames;
  if (count > 0) {
    const float* from = current->samples.data() + size_t{playFrame} * 2;
    for (size_t i = 0; i < size_t{count} * 2; ++i) out[i] += from[i];
    playFrame += count;
  }
  shownPosition.store(playFrame, std::memory_order_release);
  if (playFrame >= length) {
    finishedId.store(currentId, std::memory_order_release);
    current = nullptr;
    currentId = 0;
  }
}

}  // namespace tvu::sound
