// The sound editor's preview voice as the game session meets it: built and
// destroyed with the session, and mixed into the host's sound on the audio thread
// after the game. Until the sound editor's own voice takes this place, it plays
// nothing: `mix` leaves the buffer as it is.
#pragma once

#include <cstdint>

namespace tvu::sound {

class Audition {
 public:
  // Audio thread: adds the voice's current clip into `frames` interleaved stereo
  // frames of `out`. Takes no lock and allocates nothing.
  void mix(float* out, uint32_t frames);
};

}  // namespace tvu::sound
