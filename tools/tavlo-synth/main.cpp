// tavlo-synth: `info` prints what a synth song holds as the player reads it;
// `render` plays it through the synth music decoder into a WAV file, in the
// blocks the engine pulls.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shells/player/synth/synth_decoder.h"
#include "shells/player/synth/synth_json.h"
#include "engine/float_wav.h"
#include "platform/files/atomic_file.h"

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;
constexpr std::uint32_t kSampleRate = 44100;
constexpr int kBlockFrames = 1470;
constexpr double kMostSeconds = 600.0;
constexpr int kDefaultVoices = kSynthDefaultVoiceLimit;

const char* const kUsage =
    "usage: tavlo-synth info MIDI [--doc JSON] | tavlo-synth render MIDI [--doc JSON] [--voices N] "
    "[--seconds S] [--loop] [--tempo F] --out FILE.wav";

int usage() {
  std::fprintf(stderr, "%s\n", kUsage);
  return kExitUsage;
}

struct Options {
  std::string command;
  std::string midi;
  std::optional<std::string> doc;
  int voices = kDefaultVoices;
  std::optional<double> seconds;
  bool loop = false;
  float tempo = 1.0f;
  std::string out;
};

bool parseDouble(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(value);
}

bool parseInt(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < -kSynthMaxVoices * 1000L || parsed > kSynthMaxVoices * 1000L) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool parseArgs(int argc, char** argv, Options& options) {
  if (argc < 3) return false;
  options.command = argv[1];
  options.midi = argv[2];
  const bool render = options.command == "render";
  if (!render && options.command != "info") return false;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--doc" && hasValue) {
      options.doc = argv[++i];
    } else if (render && arg == "--loop") {
      options.loop = true;
    } else if (render && arg == "--voices" && hasValue) {
      if (!parseInt(argv[++i], options.voices)) return false;
    } else if (render && arg == "--seconds" && hasValue) {
      double seconds = 0.0;
      if (!parseDouble(argv[++i], seconds) || seconds < 0.0 || seconds > kMostSeconds) return false;
      options.seconds = seconds;
    } else if (render && arg == "--tempo" && hasValue) {
      double tempo = 0.0;
      if (!parseDouble(argv[++i], tempo)) return false;
      options.tempo = static_cast<float>(tempo);
    } else if (render && arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else {
      return false;
    }
  }
  return !render || !options.out.empty();
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string number(double value) {
  char text[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3f", value);
  }
  return text;
}

void printInfo(TvSynthDecoder& decoder, const std::string& documentLine) {
  const TvSynthSong& song = decoder.song();
  std::printf("ticks per beat: %d\n", midiEffectiveDivision(song.division));
  std::printf("beats per bar: %d\n", decoder.beatsPerBar());
  std::printf("events: %zu\n", song.events.size());
  std::printf("duration: %.3f\n", static_cast<double>(song.duration));
  std::printf("bpm: %d\n", decoder.bpm());
  if (song.hasGrid) {
    std::printf("grid: %d bpm, %d bars\n", song.writtenBpm, song.bars);
  } else {
    std::printf("grid: none\n");
  }
  std::printf("loop beats: %s\n", number(decoder.sequencer().loopBeats).c_str());
  std::string mono;
  for (int c = 0; c < kSynthChannels; ++c) {
    if (song.monoChannels[c]) mono.append(" ").append(std::to_string(c));
  }
  std::printf("mono channels:%s\n", mono.empty() ? " none" : mono.c_str());
  for (std::size_t p = 0; p < song.programs.size(); ++p) {
    std::printf("program %zu: %s \"%s\"\n", p, synthPatchName(song.programs[p].patch), song.programs[p].name.c_str());
  }
  std::printf("document: %s\n", documentLine.c_str());
}

// Renders as the engine does: the loop flag once a block, then the block.
int render(TvSynthDecoder& decoder, const Options& options) {
  decoder.setTempo(options.tempo);
  const double seconds = options.seconds.value_or(kMostSeconds);
  const auto total = static_cast<std::int64_t>(std::llround(seconds * kSampleRate));
  std::vector<float> samples;
  std::vector<float> block(2 * kBlockFrames);
  std::int64_t frames = 0;
  bool finished = false;
  while (frames < total) {
    decoder.setLoop(options.loop);
    const auto want = static_cast<int>(std::min<std::int64_t>(kBlockFrames, total - frames));
    const int got = decoder.render(block.data(), want);
    if (got <= 0) {
      finished = true;
      break;
    }
    samples.insert(samples.end(), block.begin(), block.begin() + 2 * got);
    frames += got;
  }
  // The one float WAV writer of the headless runs, replaced whole so a failed
  // write leaves an earlier file as it was.
  const std::optional<std::vector<std::uint8_t>> wav = encodeFloatStereoWav(samples);
  if (!wav || !tavlo_files::replaceFileAtomically(options.out.c_str(), *wav)) {
    std::fprintf(stderr, "tavlo-synth: cannot write %s\n", options.out.c_str());
    return kExitBadFile;
  }
  std::printf("frames: %lld\n", static_cast<long long>(frames));
  std::printf("finished: %s\n", finished ? "yes" : "no");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArgs(argc, argv, options)) return usage();

  std::vector<std::uint8_t> midi;
  if (!readFile(options.midi, midi)) {
    std::fprintf(stderr, "tavlo-synth: cannot read %s\n", options.midi.c_str());
    return kExitBadFile;
  }
  std::vector<std::uint8_t> doc;
  std::string documentLine = "none";
  if (options.doc) {
    if (!readFile(*options.doc, doc)) {
      std::fprintf(stderr, "tavlo-synth: cannot read %s\n", options.doc->c_str());
      return kExitBadFile;
    }
    JsonDoc root;
    std::string error;
    if (!JsonReader::read(reinterpret_cast<const char*>(doc.data()), doc.size(), root, &error)) {
      documentLine = "ignored: " + error;
    } else if (root.type != kJsonObject) {
      documentLine = "ignored: the document is not an object";
    } else {
      documentLine = "read";
    }
  }
  TvSynthSong song;
  if (!loadSynthSong(midi.data(), midi.size(), options.doc ? doc.data() : nullptr, doc.size(), song)) {
    std::fprintf(stderr, "tavlo-synth: %s is not a Standard MIDI File\n", options.midi.c_str());
    return kExitBadFile;
  }
  TvSynthDecoder decoder(std::move(song), kSampleRate, options.voices);
  if (options.command == "info") {
    printInfo(decoder, documentLine);
    return 0;
  }
  return render(decoder, options);
}
