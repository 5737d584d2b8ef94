#pragma once
// One sounding region of one note: where it reads its sample, its envelope, and the
// loop it keeps while its key is held. Rendering reads between points along a
// straight line and never outside [start, end).

#include <cstdint>

#include "platform/soundfont/sampler/low_pass.h"
#include "platform/soundfont/sampler/sf2_regions.h"
#include "platform/soundfont/sampler/volume_envelope.h"

namespace tavlo_soundfont::sampler {

struct Voice {
  Region region;
  int channel = 0;
  int key = 0;          // the key as played (note off finds the voice by it)
  int pitchKey = 0;     // the key its pitch follows
  std::uint64_t age = 0;  // larger is newer
  double position = 0;
  double gain = 0;        // the region's and the velocity's attenuation as a factor
  bool keyDown = false;   // the note is held: a note off has not come
  bool pedalHeld = false; // the note off came while the sustain pedal was down
  VolumeEnvelope envelope;
  LowPass filter;

  bool active() const { return !envelope.finished(); }
  bool loops() const {
    return region.loop == LoopMode::kContinuous || (region.loop == LoopMode::kUntilRelease && !envelope.releasing());
  }
  // Adds frames to interleaved stereo `out`, advancing `step` points a frame, with
  // the envelope and these channel gains; ends the voice at the sample's end.
  void render(const std::int16_t* points, float* out, int frames, double step, float left, float right);
};

}  // namespace tavlo_soundfont::sampler
