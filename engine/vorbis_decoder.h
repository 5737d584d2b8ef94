#pragma once
// Plays Ogg Vorbis music through libvorbisfile, the reference decoder, which is made
// for files from anywhere. A stream at another rate is converted to 44100 frames a
// second as it plays, and a mono stream feeds both sides. Ogg files carry no beats:
// the beat functions answer -1 and seeking by beat does nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/music_decoder.h"

struct OggVorbis_File;
struct SRC_STATE_tag;

class TvVorbisDecoder final : public TvMusicDecoder {
 public:
  static constexpr int kSampleRate = 44100;

  // Copies the bytes; the decoder stays without stream when they are not Ogg Vorbis.
  TvVorbisDecoder(const void* bytes, std::size_t length);
  ~TvVorbisDecoder() override;
  TvVorbisDecoder(const TvVorbisDecoder&) = delete;
  TvVorbisDecoder& operator=(const TvVorbisDecoder&) = delete;

  bool opened() const { return opened_; }

  // The file's bytes and the reading position of the library's callbacks.
  struct MemorySource {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
  };

  // Opens a stream over the source's bytes through libvorbisfile's callbacks;
  // false when they are not Ogg Vorbis. The caller clears an opened stream
  // (ov_clear) while the source still lives.
  static bool openMemory(MemorySource& source, OggVorbis_File* stream);

  int render(float* out, int frames) override;
  void seekStart() override;
  int sampleRate() override { return kSampleRate; }
  float duration() override;
  void setLoop(bool) override {}
  int channelCount() override { return 0; }
  float channelVolume(int) override { return 1.0f; }
  void setChannelVolume(int, float) override {}
  int beat() override { return -1; }
  int bar() override { return -1; }
  int beatsPerBar() override { return -1; }
  float phase() override { return 0.0f; }
  int framesToBeat(int) override { return -1; }
  void seekBeat(int) override {}
  void seekBar(int) override {}
  float tempo() override { return 1.0f; }
  void setTempo(float) override {}
  int bpm() override { return -1; }

 private:
  int decodeStereo(float* out, int frames);
  void close();

  MemorySource source_;
  std::unique_ptr<OggVorbis_File> stream_;
  bool opened_ = false;
  SRC_STATE_tag* resampler_ = nullptr;  // none when the stream is at 44100
  double resampleRatio_ = 1.0;
  std::vector<float> pending_;   // decoded stereo frames the resampler has not taken yet
  std::size_t pendingRead_ = 0;  // frames of pending_ already taken
  bool inputEnded_ = false;
};
