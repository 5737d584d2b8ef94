// The sound editor's pure work, at the sizes its panes meet: a sound effect
// rendered for every committed edit or drag step (each preset, and the longest,
// four-second recipe); each offline effect, and all eight in a row, over ten
// seconds of mono sound; an Ogg Vorbis file of ten minutes decoded at once, as
// the audio pane does when it opens one; and one decoding step of the audio
// pane's budget (three seconds of music) for a dense MIDI song over Debian's
// General MIDI font and for a 32-channel tracker module. A sound bank of 100
// two-second sounds: the host's edit sync after one recipe change (the edit,
// the bank's bytes through the C interface, the game's flattening), as every
// edit makes it and as the first edit after the bank is handed over; and its load.
// The preview voice's mix of one tick's block (1470 frames) on the audio thread:
// idle, playing, and taking 63 queued commands first; and one build of the audio
// pane that decodes a slice of a long tracker module.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/sound/audio_decode.h"
#include "editor/sound/panes/audio_view.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_decode.h"
#include "editor/sound/sound_fx.h"
#include "editor/voice/audition.h"
#include "test-support/ogg_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/tracker_writer.h"

namespace {

using namespace tvu::sound;

constexpr const char* kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr unsigned kPaneBudget = 132300;
constexpr unsigned kTenSeconds = 441000;
constexpr int kLongOggSeconds = 600;
constexpr int kModuleChannels = 32;
constexpr unsigned kBankSounds = 100;
constexpr unsigned kBankSoundSamples = 2 * kSfxSampleRate;

std::vector<uint8_t> readFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (FILE* file = std::fopen(path, "rb")) {
    uint8_t chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
  }
  return bytes;
}

void presetSound(benchmark::State& state) {
  Dice dice(1);
  const SfxParams params = makePreset(static_cast<unsigned>(state.range(0)), dice);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> wav = generateWav(params, 1);
    bytes = wav.size();
    benchmark::DoNotOptimize(wav.data());
  }
  state.counters["seconds"] = static_cast<double>((bytes - 44) / 2) / 44100.0;
}
BENCHMARK(presetSound)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// Every stage at work: a held square with vibrato, arpeggio, repeat, both filters
// sweeping and the phaser, for the full four seconds.
SfxParams fourSecondParams() {
  SfxParams p;
  p.sustainTime = 1.0f;
  p.decayTime = 1.0f;
  p.baseFrequency = 0.4f;
  p.minFrequency = 0.2f;
  p.vibratoDepth = 0.3f;
  p.vibratoSpeed = 0.4f;
  p.arpeggioMod = 0.3f;
  p.arpeggioSpeed = 0.6f;
  p.repeatSpeed = 0.5f;
  p.lpFilterCutoff = 0.6f;
  p.lpFilterSweep = -0.1f;
  p.lpFilterResonance = 0.4f;
  p.hpFilterCutoff = 0.1f;
  p.flangerOffset = 0.2f;
  p.flangerSweep = 0.1f;
  return p;
}

void fourSecondRecipe(benchmark::State& state) {
  const SfxParams p = fourSecondParams();
  for (auto _ : state) {
    const std::vector<uint8_t> wav = generateWav(p, 1);
    if (wav.size() != 44 + 2 * 176400) state.SkipWithError("not four seconds");
    benchmark::DoNotOptimize(wav.data());
  }
}
BENCHMARK(fourSecondRecipe)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& tenSecondsMono() {
  static const std::vector<uint8_t> wav = [] {
    std::vector<float> x(kTenSeconds);
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] = 0.6f * std::sin(static_cast<float>(i) * 0.031f) * std::sin(static_cast<float>(i) * 0.00007f);
    }
    return buildWav16(x.data(), kTenSeconds, 44100, 1);
  }();
  return wav;
}

FxParams panelStarts() {
  FxParams p;
  const float starts[kFxParamCount] = {0.1f, 0.9f, 0.1f, 0.1f, 5.0f, 0.5f, 0.3f, 3.0f, 8.0f, 2.0f};
  for (unsigned i = 0; i < kFxParamCount; ++i) fxParam(p, i) = starts[i];
  return p;
}

void effect(benchmark::State& state) {
  const unsigned fx = static_cast<unsigned>(state.range(0));
  state.SetLabel(fxKey(fx));
  const FxParams params = panelStarts();
  for (auto _ : state) {
    const std::vector<uint8_t> out = applyFx(tenSecondsMono(), fx, params);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(effect)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void allEightEffects(benchmark::State& state) {
  const FxParams params = panelStarts();
  for (auto _ : state) {
    std::vector<uint8_t> wav = tenSecondsMono();
    for (unsigned fx = 0; fx < kFxCount; ++fx) wav = applyFx(wav, fx, params);
    benchmark::DoNotOptimize(wav.data());
  }
}
BENCHMARK(allEightEffects)->Unit(benchmark::kMillisecond);

void tenMinuteOgg(benchmark::State& state) {
  static const std::vector<uint8_t> ogg = tavlo_test::writeOggVorbis(
      tavlo_test::sineSamples(kLongOggSeconds * 44100, 2, 44100, 330.0, 0.4f), 2, 44100);
  for (auto _ : state) {
    Pcm pcm;
    if (!readOgg(ogg.data(), ogg.size(), &pcm)) state.SkipWithError("the Ogg file did not decode");
    benchmark::DoNotOptimize(pcm.samples.data());
  }
  state.counters["MB"] = static_cast<double>(ogg.size()) / 1e6;
}
BENCHMARK(tenMinuteOgg)->Unit(benchmark::kMillisecond)->Iterations(3);

// Notes in every cell of 32 channels, so every channel sounds on every row.
std::vector<uint8_t> denseModule() {
  tavlo_test::XmFixture xm;
  xm.channels = kModuleChannels;
  xm.orders = {0, 0, 0, 0};
  xm.patterns[0].cells.resize(64 * kModuleChannels);
  for (size_t i = 0; i < xm.patterns[0].cells.size(); ++i) {
    xm.patterns[0].cells[i] = {static_cast<uint8_t>(25 + i % 48), 1, 0, 0, 0};
  }
  return tavlo_test::writeXm(xm);
}

// One step at a time; a finished decode starts again outside the timing.
void decodeSteps(benchmark::State& state, const std::string& name, const std::vector<uint8_t>& bytes,
                 const AssetReader& reader) {
  AudioDecode decode;
  if (!decode.start(name, bytes.data(), bytes.size(), reader)) {
    state.SkipWithError(decode.error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!decode.step(kPaneBudget)) {
      state.PauseTiming();
      decode.start(name, bytes.data(), bytes.size(), reader);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kPaneBudget);
}

void midiStep(benchmark::State& state) {
  const std::vector<uint8_t> font = readFile(kGeneralMidiFont);
  if (font.empty()) {
    state.SkipWithError("TimGM6mb.sf2 is not installed (package timgm6mb-soundfont)");
    return;
  }
  const AssetReader reader = [&](const std::string& name, std::vector<uint8_t>& bytes) {
    if (name != "GeneralUser_GS.sf2") return false;
    bytes = font;
    return true;
  };
  decodeSteps(state, "dense.mid", tavlo_test::writeBusySmf(), reader);
}
BENCHMARK(midiStep)->Unit(benchmark::kMillisecond);

void moduleStep(benchmark::State& state) { decodeSteps(state, "dense.xm", denseModule(), {}); }
BENCHMARK(moduleStep)->Unit(benchmark::kMillisecond);

// The bank's saved bytes: one synthesized sound and 99 recorded-like two-second sounds.
std::vector<uint8_t> hundredSoundBank() {
  SoundBank bank;
  Recipe recipe;
  recipe.present = 1;
  recipe.params.sustainTime = 0.6f;
  recipe.params.decayTime = 0.6f;
  bank.add("zap", renderRecipe(recipe), &recipe, kMadeHere);
  std::vector<float> samples(kBankSoundSamples);
  for (unsigned s = 1; s < kBankSounds; ++s) {
    for (unsigned i = 0; i < kBankSoundSamples; ++i) samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i * (s + 1)));
    bank.add("sound", buildWav16(samples.data(), kBankSoundSamples, kSfxSampleRate, 1), nullptr, kRecorded);
  }
  return bank.save();
}

void bankEditSync(benchmark::State& state) {
  const std::vector<uint8_t> bytes = hundredSoundBank();
  TVUSoundBank* handle = tvu_sound_bank_create();
  tvu_sound_bank_set_data(handle, "sfx/bank.soundbank", bytes.data(), static_cast<uint32_t>(bytes.size()));
  SoundBank& bank = *reinterpret_cast<SoundBank*>(handle);
  Recipe recipe = bank.sounds[0].recipe;
  std::vector<uint8_t> buffer;
  auto sync = [&] {
    recipe.params.baseFrequency = recipe.params.baseFrequency == 0.3f ? 0.4f : 0.3f;
    bank.setRecipe(bank.sounds[0].id, recipe);
    buffer.resize(tvu_sound_bank_data(handle, nullptr, 0));
    tvu_sound_bank_data(handle, buffer.data(), static_cast<uint32_t>(buffer.size()));
    const std::vector<tvu::BankSound> files = flattenBank("sfx/bank", buffer.data(), buffer.size());
    benchmark::DoNotOptimize(files.data());
  };
  // The host syncs after every edit; the first sync of a session also takes the
  // memory the later ones reuse, which on this machine's page faults would
  // outweigh a run of a few iterations.
  sync();
  for (auto _ : state) sync();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  tvu_sound_bank_destroy(handle);
}
BENCHMARK(bankEditSync)->Unit(benchmark::kMillisecond);

// The first edit sync after the host hands over a bank: the same steps, with the
// archive's memory and the flattened files taken for the first time.
void bankFirstEditSync(benchmark::State& state) {
  const std::vector<uint8_t> bytes = hundredSoundBank();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    state.PauseTiming();
    TVUSoundBank* handle = tvu_sound_bank_create();
    tvu_sound_bank_set_data(handle, "sfx/bank.soundbank", bytes.data(), static_cast<uint32_t>(bytes.size()));
    SoundBank& bank = *reinterpret_cast<SoundBank*>(handle);
    Recipe recipe = bank.sounds[0].recipe;
    recipe.params.baseFrequency = 0.4f;
    state.ResumeTiming();
    bank.setRecipe(bank.sounds[0].id, recipe);
    buffer.resize(tvu_sound_bank_data(handle, nullptr, 0));
    tvu_sound_bank_data(handle, buffer.data(), static_cast<uint32_t>(buffer.size()));
    const std::vector<tvu::BankSound> files = flattenBank("sfx/bank", buffer.data(), buffer.size());
    benchmark::DoNotOptimize(files.data());
    state.PauseTiming();
    tvu_sound_bank_destroy(handle);
    state.ResumeTiming();
  }
}
BENCHMARK(bankFirstEditSync)->Unit(benchmark::kMillisecond);

void bankLoad(benchmark::State& state) {
  const std::vector<uint8_t> bytes = hundredSoundBank();
  for (auto _ : state) {
    SoundBank bank;
    bank.load(bytes.data(), bytes.size(), "sfx/bank.soundbank");
    benchmark::DoNotOptimize(bank.sounds.data());
  }
}
BENCHMARK(bankLoad)->Unit(benchmark::kMillisecond);

}  // namespace

constexpr uint32_t kTickBlock = 1470;
constexpr uint32_t kQueuedCommands = Audition::kRingSlots - 1;
enum MixCase : int64_t { kIdle = 0, kPlaying = 1, kQueued = 2 };

void auditionMix(benchmark::State& state) {
  const auto mixCase = static_cast<MixCase>(state.range(0));
  auto clip = std::make_shared<Clip>();
  clip->samples.assign(size_t{kClipRate} * 60 * 2, 0.25f);  // a minute
  Audition voice;
  std::vector<float> out(size_t{kTickBlock} * 2, 0.0f);
  if (mixCase == kPlaying) voice.play(clip, 0, 1);
  for (auto _ : state) {
    if (mixCase == kQueued || (mixCase == kPlaying && !voice.playing())) {
      state.PauseTiming();
      for (uint32_t i = 0; i < (mixCase == kQueued ? kQueuedCommands : 1); ++i) voice.play(clip, i, 1);
      state.ResumeTiming();
    }
    voice.mix(out.data(), kTickBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(mixCase == kIdle ? "idle" : mixCase == kPlaying ? "playing" : "63 commands queued");
}
BENCHMARK(auditionMix)->DenseRange(kIdle, kQueued)->Unit(benchmark::kMicrosecond);

// Builds that each decode one slice (three seconds) of a 32-channel module; the
// first build of a file (which starts the decoder) and each new start run untimed.
void audioPaneDecodingBuild(benchmark::State& state) {
  const std::vector<uint8_t> module = denseModule();
  AudioView pane;
  const TVUPlatform platform{nullptr, nullptr};
  pane.init(TVU_VIEW_AUDIO, &platform);
  pane.setSize(800, 600);
  double now = 0;
  const auto restart = [&] {
    pane.set("dense.xm", module.data(), static_cast<unsigned>(module.size()));
    pane.buildFrame(now += 1.0 / 60);
  };
  restart();
  for (auto _ : state) {
    if (!pane.decoding()) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pane.buildFrame(now += 1.0 / 60));
  }
  state.SetItemsProcessed(state.iterations() * AudioView::kDecodeBudget);
}
BENCHMARK(audioPaneDecodingBuild)->Unit(benchmark::kMillisecond);

// One step of a slider drag in the sound-effect pane on a four-second recipe:
// the pointer moves, the pane renders the whole sound again and recomputes its
// peaks and clip (the bank is touched only on release).
void sfxDragStep(benchmark::State& state) {
  SfxView pane;
  const TVUPlatform platform{nullptr, nullptr};
  pane.init(TVU_VIEW_SFX, &platform);
  pane.setSize(800, 900);
  pane.recipe.params = fourSecondParams();
  pane.render();
  pane.buildFrame(1.0 / 60);
  const int32_t at = pane.targets.find(tvu::targetId("sfx.param.baseFrequency"));
  if (at < 0) {
    state.SkipWithError("no pitch slider");
    return;
  }
  const tvu::Target slider = pane.targets.targets[at];
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  e.x = slider.x0 + 20;
  e.y = (slider.y0 + slider.y1) / 2 - pane.scrollY;
  pane.handleEvent(e);
  e.kind = TVU_EVENT_DRAG;
  float step = 0;
  for (auto _ : state) {
    e.x = slider.x0 + 20 + std::fmod(step += 7, slider.x1 - slider.x0 - 40);
    pane.handleEvent(e);
    if (pane.duration < 3.9f) state.SkipWithError("not four seconds");
    benchmark::DoNotOptimize(pane.peaks.data());
  }
}
BENCHMARK(sfxDragStep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
