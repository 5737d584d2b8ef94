// The tracker decoder over libxmp: playing tick by tick, the row map, beats and seeking.

#include "engine/tracker_decoder.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/music_numbers.h"

namespace {

// Drives libxmp one tracker tick at a time and hands out its 16-bit output as float stereo, while
// counting ticks so that beats, bars and phase can be derived from the count. Construction loads
// the module, starts the player and then walks the order list once to record at which tick each
// row starts. Rendering drains the buffered tick before asking for another, and a rise in libxmp's
// loop count ends playback. Seeks look up a row in that map, move the player and then reset the
// buffered tick and the tick counter together, because the position is computed from both.
constexpr int kDefaultSpeed = 6;
constexpr int kMaxRowsPerOrder = 256;  // bounds the row map at orders times this
constexpr int kMaxSpeedEffect = 31;    // 0x0F parameters above this set the BPM instead
constexpr std::uint8_t kFxSpeed = 0x0F;
constexpr std::uint8_t kFxPositionJump = 0x0B;
constexpr std::uint8_t kFxPatternBreak = 0x0D;
constexpr std::uint8_t kFxBreakToRow = 0x8E;
constexpr std::uint8_t kFxSpeedA = 0x7E;
constexpr std::uint8_t kFxSpeedB = 0xA3;
constexpr int kBytesPerStereoFrame = 4;
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr int kMaxEmptyTicks = 1024;  // ticks in a row without frames before giving up
constexpr double kDefaultBpm = 125.0;
// A tick lasts 2.5 / BPM seconds: at 125 BPM that is 0.02 s, or 882 frames at 44100 Hz.
constexpr double kSecondsPerTickAtOneBpm = 2.5;
constexpr double kMaxLibraryVolume = 100.0;

xmp_context asContext(void* context) { return static_cast<xmp_context>(context); }

}  // namespace

// Each failing exit releases what was acquired up to then and nulls context_, so the destructor
// has nothing left to free. loaded_ is set once the player runs, and the other methods test it
// before calling libxmp.
TvTrackerDecoder::TvTrackerDecoder(const void* bytes, std::size_t length) {
  channelVolume_.fill(1.0f);
  xmp_context context = xmp_create_context();
  if (!context) return;
  context_ = context;
  // libxmp takes the size as a long, so a length that does not fit is refused before the cast.
  if (!bytes || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<long>::max()) ||
      xmp_load_module_from_memory(context, bytes, static_cast<long>(length)) != 0) {
    xmp_free_context(context);
    context_ = nullptr;
    return;
  }
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  if (info.seq_data && info.num_sequences > 0) duration_ = info.seq_data[0].duration / 1000.0f;
  // The clamp keeps channel indices inside the fixed channelVolume_ array.
  if (info.mod) channels_ = std::clamp(info.mod->chn, 0, kMaxChannels);
  // Format 0 asks for signed 16-bit stereo, which is the layout render() reads.
  if (xmp_start_player(context, kSampleRate, 0) != 0) {
    xmp_release_module(context);
    xmp_free_context(context);
    context_ = nullptr;
    channels_ = 0;
    return;
  }
  loaded_ = true;
  buildRowMap();
}

TvTrackerDecoder::~TvTrackerDecoder() {
  if (!context_) return;
  if (loaded_) {
    xmp_end_player(asContext(context_));
    xmp_release_module(asContext(context_));
  }
  xmp_free_context(asContext(context_));
}

// Simulates one pass through the song without playing it. Each row is stored with the tick it
// starts on; speed stays at 1 or more, so the start ticks rise strictly and seekBeat() can search
// them by bisection.
void TvTrackerDecoder::buildRowMap() {
  rows_.clear();
  passTicks_ = 0;
  xmp_module_info info;
  xmp_get_module_info(asContext(context_), &info);
  const xmp_module* module = info.mod;
  if (!module || module->len <= 0) return;
  int speed = module->spd > 0 ? module->spd : kDefaultSpeed;
  const std::size_t limit = static_cast<std::size_t>(module->len) * kMaxRowsPerOrder;
  const int orders = std::min(module->len, XMP_MAX_MOD_LENGTH);

  int order = 0;
  int startRow = 0;
  std::int64_t tick = 0;
  for (;;) {
    // Order entries that name no existing pattern are skipped, and a row offset meant for such an
    // entry is dropped.
    while (order < orders && module->xxo[order] >= module->pat) {
      ++order;
      startRow = 0;
    }
    if (order >= orders || rows_.size() >= limit) break;
    const xmp_pattern* pattern = module->xxp[module->xxo[order]];
    bool jump = false;
    int jumpOrder = 0;
    int jumpRow = 0;
    for (int row = startRow; pattern && row < pattern->rows && rows_.size() < limit; ++row) {
      rows_.push_back({tick, order, row});
      const int* tracks = pattern->index;
      for (int channel = 0; channel < module->chn; ++channel) {
        const int trackNumber = tracks[channel];
        if (trackNumber < 0 || trackNumber >= module->trk) continue;
        const xmp_track* track = module->xxt[trackNumber];
        // A track may be shorter than its pattern; rows past its end hold no event.
        if (!track || row >= track->rows) continue;
        const xmp_event* events = track->event;
        const xmp_event& event = events[row];
        // An event has two effect columns. Both are read in channel order, so the last speed or
        // jump on a row wins.
        for (const auto& [type, param] : {std::pair{event.fxt, event.fxp}, std::pair{event.f2t, event.f2p}}) {
          if (type == kFxSpeed && param >= 1 && param <= kMaxSpeedEffect) {
            speed = param;
          } else if (type == kFxPositionJump) {
            jump = true;
            jumpOrder = param;
            jumpRow = 0;
          } else if (type == kFxPatternBreak) {
            jump = true;
            jumpOrder = order + 1;
            // The parameter holds the row as two decimal digits, one per nibble: 0x16 gives 6 + 1
            // * 10 = row 16.
            jumpRow = (param & 0x0F) + (param >> 4) * 10;
          } else if (type == kFxBreakToRow) {
            jump = true;
            jumpOrder = order + 1;
            jumpRow = param;
          } else if ((type == kFxSpeedA || type == kFxSpeedB) && param != 0) {
            speed = param;
          }
        }
      }
      // Added after the whole row is scanned, so a speed change counts for its own row: with speed
      // 3 set on row 0, row 1 starts at tick 3.
      tick += speed;
      if (jump) break;
    }
    const int nextOrder = jump ? jumpOrder : order + 1;
    // The order therefore grows on every round, which guarantees that the walk terminates.
    if (nextOrder <= order) break;  // a jump back or to itself ends the pass
    order = nextOrder;
    startRow = jump ? jumpRow : 0;
  }
  passTicks_ = tick;
}

// Returns fewer frames than asked once the pass ends, and 0 from then on until a seek clears
// ended_. A tick partly used stays in pcm_ for the next call: with 882-frame ticks, a request for
// 1024 takes 882 frames and then 142 of the following tick.
int TvTrackerDecoder::render(float* out, int frames) {
  if (!loaded_ || ended_ || frames <= 0) return 0;
  xmp_context context = asContext(context_);
  int written = 0;
  int emptyTicks = 0;
  while (written < frames) {
    if (pcmRead_ >= pcmFrames_) {
      if (xmp_play_frame(context) != 0 || emptyTicks >= kMaxEmptyTicks) {
        ended_ = true;
        return written;
      }
      xmp_frame_info frame;
      xmp_get_frame_info(context, &frame);
      // The base is taken from the first tick after a start or seek, so loops counted earlier do
      // not end playback.
      if (loopCountBase_ < 0) {
        loopCountBase_ = frame.loop_count;
      } else if (frame.loop_count > loopCountBase_) {
        ended_ = true;  // this tick already belongs to the next pass
        return written;
      }
      const int count = frame.buffer_size >= kBytesPerStereoFrame ? frame.buffer_size / kBytesPerStereoFrame : 0;
      const auto* samples = static_cast<const std::int16_t*>(frame.buffer);
      pcm_.assign(samples, samples + (samples ? 2 * count : 0));
      pcmFrames_ = samples ? count : 0;
      pcmRead_ = 0;
      ++ticksPlayed_;
      // A tick without frames still counts as played; the run of such ticks is limited so that
      // this loop cannot spin forever.
      emptyTicks = pcmFrames_ == 0 ? emptyTicks + 1 : 0;
      continue;
    }
    const int count = std::min(pcmFrames_ - pcmRead_, frames - written);
    const std::int16_t* from = pcm_.data() + 2 * static_cast<std::size_t>(pcmRead_);
    float* to = out + 2 * static_cast<std::size_t>(written);
    for (int i = 0; i < 2 * count; ++i) to[i] = from[i] * kSampleScale;
    pcmRead_ += count;
    written += count;
  }
  return written;
}

// Leaves ticksPlayed_ alone; the caller must set it to one less than the tick that plays next.
void TvTrackerDecoder::forgetPlayedTick() {
  pcmFrames_ = 0;
  pcmRead_ = 0;
  loopCountBase_ = -1;
  ended_ = false;
}

void TvTrackerDecoder::seekStart() {
  if (!loaded_) return;
  xmp_restart_module(asContext(context_));
  forgetPlayedTick();
  ticksPlayed_ = -1;
}

// Lands on the start of the row that contains the beat's tick. Beats beyond one pass wrap around
// in the map, but the counter keeps the full passes: with 384 ticks per pass, beat 17 is tick 408,
// found at tick 24 of the pass, and ticksPlayed_ becomes 384 + 24 - 1 = 407.
void TvTrackerDecoder::seekBeat(int beat) {
  if (!loaded_ || rows_.empty() || passTicks_ <= 0) return;
  const std::int64_t target = static_cast<std::int64_t>(std::max(beat, 0)) * kTicksPerBeat;
  const std::int64_t inPass = target % passTicks_;
  // Finds the first row starting after the tick; the row before it is the one that contains it.
  const auto after = std::upper_bound(rows_.begin(), rows_.end(), inPass,
                                      [](std::int64_t tick, const RowEntry& entry) { return tick < entry.startTick; });
  const RowEntry& entry = after == rows_.begin() ? rows_.front() : *(after - 1);
  xmp_context context = asContext(context_);
  xmp_set_position(context, entry.order);
  if (entry.row > 0) {
    // libxmp 4.5.0 takes a new order only when it plays the next tick; a row set
    // before that makes it miss the end of the pass (its loop count rises one pass
    // late). One tick, thrown away, lets it take the order first.
    xmp_play_frame(context);
    xmp_set_row(context, entry.row);
  }
  forgetPlayedTick();
  ticksPlayed_ = target - inPass + entry.startTick - 1;
}

void TvTrackerDecoder::seekBar(int bar) {
  // Multiplied as double so that a large bar number cannot overflow int.
  seekBeat(tvToInt32Truncated(static_cast<double>(std::max(bar, 0)) * kBeatsPerBar));
}

// While a tick is buffered, ticksPlayed_ is its index and the share already read is the fraction.
// Without one, the position is the start of the next tick, so a fresh start gives -1 + 1 = 0.
double TvTrackerDecoder::tickPosition() const {
  if (pcmFrames_ > 0) return static_cast<double>(ticksPlayed_) + static_cast<double>(pcmRead_) / pcmFrames_;
  return static_cast<double>(ticksPlayed_) + 1;
}

int TvTrackerDecoder::beat() { return loaded_ ? tvToInt32Truncated(std::trunc(tickPosition() / kTicksPerBeat)) : -1; }

int TvTrackerDecoder::bar() { return loaded_ ? beat() / kBeatsPerBar : -1; }

// The fraction of the current beat that has passed: tick 30 is 1.25 beats, giving 0.25.
float TvTrackerDecoder::phase() {
  if (!loaded_) return 0.0f;
  const double beats = tickPosition() / kTicksPerBeat;
  return static_cast<float>(beats - std::floor(beats));
}

// Counts in the caller's ticks, rounded up. At 125 BPM, normal tempo and tracker tick 12, 12 ticks
// of 0.02 s remain; at 60 per second that is 14.4, so 15. Exactly on a beat, the answer is the
// distance to the following one.
int TvTrackerDecoder::framesToBeat(int ticksPerSecond) {
  if (ticksPerSecond <= 0 || !loaded_) return -1;
  double secondsPerTick = 0.0;
  if (pcmFrames_ > 0) {
    // The buffered tick's real length already reflects BPM and tempo, so no factor is applied
    // here.
    secondsPerTick = static_cast<double>(pcmFrames_) / kSampleRate;
  } else {
    const int current = bpm();
    const double bpmNow = current > 0 ? current : kDefaultBpm;
    const double factor = tempoFactor_ > kTvMusicTimingTempoFloor ? tempoFactor_ : 1.0;
    secondsPerTick = kSecondsPerTickAtOneBpm / bpmNow / factor;
  }
  const double ticksLeft = kTicksPerBeat - std::fmod(tickPosition(), kTicksPerBeat);
  return tvToInt32Truncated(std::ceil(ticksPerSecond * ticksLeft * secondsPerTick));
}

int TvTrackerDecoder::bpm() {
  if (!loaded_) return -1;
  xmp_frame_info frame;
  xmp_get_frame_info(asContext(context_), &frame);
  return frame.bpm;
}

float TvTrackerDecoder::channelVolume(int channel) {
  return channel >= 0 && channel < channels_ ? channelVolume_[channel] : 0.0f;
}

void TvTrackerDecoder::setChannelVolume(int channel, float volume) {
  // NaN is rejected because std::clamp would let it through to the integer conversion below.
  if (!loaded_ || channel < 0 || channel >= channels_ || std::isnan(volume)) return;
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  channelVolume_[channel] = clamped;
  xmp_channel_mute(asContext(context_), channel, clamped <= 0.0f ? 1 : 0);
  // Adding 0.5 rounds to the nearest step of libxmp's 0 to 100 scale: 0.756 becomes 76.
  xmp_channel_vol(asContext(context_), channel, static_cast<int>(clamped * kMaxLibraryVolume + 0.5));
}

void TvTrackerDecoder::setTempo(float factor) {
  if (!loaded_ || std::isnan(factor)) return;
  const float clamped = std::clamp(factor, kTvMusicMinTempo, kTvMusicMaxTempo);
  // libxmp's factor stretches the tick length, so double speed is passed as 0.5. The stored tempo
  // changes only if libxmp accepts the value.
  if (xmp_set_tempo_factor(asContext(context_), 1.0 / clamped) == 0) tempoFactor_ = clamped;
}
