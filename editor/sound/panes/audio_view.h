// tvu::sound::AudioView (view kind 22): one audio or music file of the project
// (WAV, Ogg Vorbis, a tracker module or a MIDI file). It decodes the file a
// slice per build, then shows its facts as pills, its waveform (which is also
// the position slider), a play and pause button with the position and length,
// and what the game's music interface reads from files of that kind. It plays
// through the pane base on the session's one preview voice. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/sound/audio_decode.h"
#include "editor/sound/panes/sound_pane.h"

namespace tvu::sound {

// The audio view's margin beside the waveform.
inline constexpr float kSide = 20;

class AudioView final : public SoundPane {
 public:
  static constexpr uint32_t kTagPlay = 43;
  static constexpr uint32_t kTagPosition = 53;
  // Sample frames decoded per build: three seconds of music.
  static constexpr unsigned kDecodeBudget = 132300;
  static constexpr unsigned kPeakCount = 300;

  AudioView() = default;
  ~AudioView() override = default;

  // ---- View and game pane operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t action) override;
  const char* accessName() const override;
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Preview; }

  // Shows another file (null bytes: none); decoding starts at the next build.
  void set(const char* name, const uint8_t* bytes, unsigned length);
  void advanceDecode();
  void finishDecode();
  // Seconds: where the play head is drawn.
  float shownPosition() const;
  void seek(float seconds);
  void togglePlay();
  // The note beside the chip.
  std::string meta() const;
  void waveRect(float out[4]) const;

  bool decoded() const { return request != 0 && done == request && decodeOk; }
  bool decoding() const { return request != 0 && done != request; }
  bool refused() const { return request != 0 && done == request && !decodeOk; }
  float length() const { return decoder.duration; }

  std::string fileName;
  std::vector<uint8_t> fileBytes;
  AudioDecode decoder;
  bool decodeOk = false;
  std::vector<float> peaks;
  std::shared_ptr<Clip> clip;
  float position = 0;  // seconds: where playing starts and the play head rests
  bool dragging = false;
  bool wasPlaying = false;
  uint32_t request = 0;  // number of the last set; 0 before any
  uint32_t done = 0;     // the request whose decoding finished, well or not
  bool started = false;  // the decoder was started for `request`

 private:
  void drawContent(CommandBuffer& buffer);
  void drawDecoded(const kit::Painter& p);
  void drawMoving(CommandBuffer& buffer);
  float playHeadX(float fraction) const;
  // The seconds under a pointer's x across the waveform.
  float secondsAt(float x) const;
};

}  // namespace tvu::sound
