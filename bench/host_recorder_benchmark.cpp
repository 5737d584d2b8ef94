// The microphone recorder's pump on the main thread: ten seconds of 48 kHz
// stereo arriving in 2048-frame chunks, pumped once a 60 Hz frame, with the
// main thread stalled for one second in the middle (a modal alert). Manual
// time is the pumps' total; counters: `pump_mean_us`, `pump_max_us` (the
// frame after the stall; targeted under 1 ms) and `queue_peak_s`, the most
// sound that waited (at most 30 s by design). A second case stalls a whole
// minute while a capture thread delivers: `queue_peak_s` stays at 30.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "editor/sound/sound_bank.h"
#include "shells/linux/host/host_recorder.h"

namespace {

using tavlo_host::HostCaptureDevice;

constexpr double kRate = 48000;
constexpr int kChannels = 2;
constexpr std::size_t kChunkFrames = 2048;
constexpr double kFrameSeconds = 1.0 / 60;

// A device whose chunks the benchmark delivers itself.
class HandDevice : public HostCaptureDevice {
 public:
  void start(Deliver given, Opened) override { deliver = std::move(given); }
  void stop() override {}
  Deliver deliver;
};

std::vector<float> chunk() {
  std::vector<float> samples(kChunkFrames * kChannels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>((i % 200)) / 400.0f;
  return samples;
}

void BM_RecorderPumpWithStall(benchmark::State& state) {
  const std::vector<float> samples = chunk();
  double pumpTotal = 0;  // this iteration's
  double pumpAll = 0;
  double pumpMax = 0;
  double queuePeak = 0;
  std::int64_t pumps = 0;
  for (auto _ : state) {
    tvu::sound::SoundBank bank;
    bank.take.begin();
    tavlo_host::HostRecorder recorder;
    auto device = std::make_shared<HandDevice>();
    recorder.start(device, reinterpret_cast<TVUSoundBank*>(&bank));
    double delivered = 0;  // seconds of sound delivered so far
    double elapsed = 0;
    for (int frame = 0; frame < 600; ++frame) {
      elapsed += kFrameSeconds;
      while (delivered + static_cast<double>(kChunkFrames) / kRate <= elapsed) {
        device->deliver(samples, kChannels, kRate);
        delivered += static_cast<double>(kChunkFrames) / kRate;
      }
      queuePeak = std::max(queuePeak, recorder.queuedSeconds());
      const bool stalled = elapsed > 4 && elapsed <= 5;
      if (stalled) continue;
      const auto start = std::chrono::steady_clock::now();
      recorder.pump();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      pumpTotal += seconds;
      pumpMax = std::max(pumpMax, seconds);
      ++pumps;
    }
    state.SetIterationTime(pumpTotal);
    pumpAll += pumpTotal;
    pumpTotal = 0;
  }
  state.counters["pump_mean_us"] = pumps > 0 ? pumpAll / static_cast<double>(pumps) * 1e6 : 0;
  state.counters["pump_max_us"] = pumpMax * 1e6;
  state.counters["queue_peak_s"] = queuePeak;
  state.counters["pumps"] = static_cast<double>(pumps);
}
BENCHMARK(BM_RecorderPumpWithStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecorderMinuteStall(benchmark::State& state) {
  const std::vector<float> samples = chunk();
  double queuePeak = 0;
  for (auto _ : state) {
    tvu::sound::SoundBank bank;
    bank.take.begin();
    tavlo_host::HostRecorder recorder;
    auto device = std::make_shared<HandDevice>();
    recorder.start(device, reinterpret_cast<TVUSoundBank*>(&bank));
    // The capture thread delivers a minute of sound while nothing pumps.
    std::thread capture([&] {
      const auto chunks = static_cast<int>(60 * kRate / kChunkFrames);
      for (int i = 0; i < chunks; ++i) device->deliver(samples, kChannels, kRate);
    });
    capture.join();
    queuePeak = std::max(queuePeak, recorder.queuedSeconds());
    recorder.pump();
  }
  state.counters["queue_peak_s"] = queuePeak;
}
BENCHMARK(BM_RecorderMinuteStall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
