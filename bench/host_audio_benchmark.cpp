// The game's sound callback as SDL's audio thread calls it: one 2048-frame
// block pulled from a running game (a looping sound and a General MIDI song)
// straight into the device's buffer. The callback must allocate nothing; the
// bytes allocated per block are reported, and any at all fail the case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/allocation_count.h"
#include "editor/compose/register_editor.h"
#include "platform/devices/audio_output.h"
#include "shells/linux/host/game_sound.h"
#include "shells/linux/host/host_game.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr std::uint32_t kBlockFrames = tavlo_devices::kOutputFrames;
constexpr double kTickSeconds = 1.0 / 30;
// About how many device blocks one game tick's sound fills.
constexpr double kTicksPerBlock = kBlockFrames / (44100.0 * kTickSeconds);

std::vector<std::uint8_t> soundingGame() {
  tavlo_test::SmfTrack track;
  track.noteOn(0, 0, 60, 100).noteOn(0, 0, 64, 100).noteOn(0, 0, 67, 100).noteOff(480 * 600, 0, 60).endOfTrack();
  return tavlo_test::ZipWriter()
      .add("main.py",
           "def start():\n"
           "    world.spawn(sound=Sound('tone', loop=True))\n"
           "    world.spawn(music=Music('theme'))\n")
      .add(tavlo_test::ZipWriterEntry{"tone.wav", tavlo_test::writeWavInts(std::vector<std::int64_t>(4410, 12000))})
      .add(tavlo_test::ZipWriterEntry{"theme.mid", tavlo_test::writeSmf(480, {track})})
      .add(tavlo_test::ZipWriterEntry{"GeneralUser_GS.sf2", tavlo_test::writeSf2({})})
      .finish();
}

void BM_SoundCallbackBlock(benchmark::State& state) {
  static const bool wired = (tvu::registerEditor(), true);
  benchmark::DoNotOptimize(wired);
  const auto game = tavlo_host::HostGame::fromProject(soundingGame());
  if (game == nullptr) {
    state.SkipWithError("the game could not be made");
    return;
  }
  TVUGame* handle = game->game();
  tvu_game_run(handle);
  double clock = 0;
  tvu_game_tick(handle, clock);
  tavlo_host::SoundFeed feed{handle, tvu_game_audio_pull};
  std::vector<float> stream(2 * std::size_t{kBlockFrames});
  double owedTicks = 0;
  std::size_t allocated = 0;
  std::size_t sounding = 0;  // blocks that carried the game's sound, not silence
  for (auto _ : state) {
    state.PauseTiming();
    // The game keeps ahead of the device as its main thread would.
    for (owedTicks += kTicksPerBlock; owedTicks >= 1; owedTicks -= 1) tvu_game_tick(handle, clock += kTickSeconds);
    const std::size_t before = tavlo_bench::allocatedBytes();
    state.ResumeTiming();
    tavlo_host::gameSoundCallback(&feed, reinterpret_cast<Uint8*>(stream.data()),
                                  static_cast<int>(stream.size() * sizeof(float)));
    benchmark::DoNotOptimize(stream.data());
    state.PauseTiming();
    allocated += tavlo_bench::allocatedBytes() - before;
    sounding += std::any_of(stream.begin(), stream.end(), [](float sample) { return sample != 0.0f; }) ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["allocated_bytes_per_block"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
  state.counters["sounding_share"] = benchmark::Counter(static_cast<double>(sounding), benchmark::Counter::kAvgIterations);
  if (allocated != 0) state.SkipWithError("the sound callback allocated");
}
BENCHMARK(BM_SoundCallbackBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
