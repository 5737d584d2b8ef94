#pragma once
// The interface every music decoder offers the Engine: pulling interleaved stereo
// float frames while mixing, seeking, and the beat, bar and tempo information that
// scripts read. Implementations: MIDI (midi_decoder.h), tracker modules
// (tracker_decoder.h) and Ogg Vorbis (vorbis_decoder.h).

class TvMusicDecoder {
 public:
  virtual ~TvMusicDecoder() = default;

  // Writes up to frames stereo frames (2 * frames floats) into out and returns how
  // many it wrote; 0 means the music has ended.
  virtual int render(float* out, int frames) = 0;
  virtual void seekStart() = 0;
  virtual int sampleRate() = 0;
  virtual float duration() = 0;  // seconds
  // The Engine's loop flag, passed once per music in every mixed block.
  virtual void setLoop(bool loop) = 0;
  virtual int channelCount() = 0;
  virtual float channelVolume(int channel) = 0;
  virtual void setChannelVolume(int channel, float volume) = 0;
  virtual int beat() = 0;
  virtual int bar() = 0;
  virtual int beatsPerBar() = 0;
  virtual float phase() = 0;  // 0 to 1 through the current beat
  // Game ticks until the next beat at ticksPerSecond ticks a second.
  virtual int framesToBeat(int ticksPerSecond) = 0;
  virtual void seekBeat(int beat) = 0;
  virtual void seekBar(int bar) = 0;
  virtual float tempo() = 0;  // 1 is normal speed
  virtual void setTempo(float factor) = 0;
  virtual int bpm() = 0;  // -1 when the music has no tempo
};
