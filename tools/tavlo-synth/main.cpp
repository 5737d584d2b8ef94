// tavlo-synth: `info` prints what a synth song holds as the player reads it;
// `render` plays it through the synth music decoder into a WAV file, in the
// blocks the engine pulls.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shells/player/synth/synth_decoder.h"
#include "shells/player/synth/synth_json.h"
#include "engine/float_wav.h"
#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "platform/files/standard_output.h"
#include "platform/files/write_failure.h"

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;
constexpr std::uint32_t kSampleRate = 44100;
// 1470 / 44100 is a thirtieth of a second.
constexpr int kBlockFrames = 1470;
// Both the largest --seconds accepted and the length rendered when none is given, which is what
// ends a looping song.
constexpr double kMostSeconds = 600.0;
constexpr int kDefaultVoices = kSynthDefaultVoiceLimit;

const char* const kUsage =
    "usage: tavlo-synth info MIDI [--doc JSON] | tavlo-synth render MIDI [--doc JSON] [--voices N] "
    "[--seconds S] [--loop] [--tempo F] --out FILE.wav";

// The wrong argument first, then the usage line.
int usage(const std::string& wrong) {
  std::fprintf(stderr, "tavlo-synth: %s\n%s\n", wrong.c_str(), kUsage);
  return kExitUsage;
}

// What parseArgs fills in. The optional fields keep "not given" apart from a given value:
// --seconds 0 renders no frames, while no --seconds renders up to kMostSeconds.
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

// The whole text must be a number: "1.5x" leaves end before the x, and an empty text leaves it at
// the start. strtod also accepts "inf" and "nan", which the last test refuses. The value is
// written even on failure, so callers must check the result first.
bool parseDouble(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(value);
}

// The range is tested while the number is still a long, so the narrowing to int cannot change it;
// a number too large for long comes back as LONG_MAX or LONG_MIN and fails the same test. On
// failure value keeps what it had. Zero and negative counts within the range are passed on to the
// decoder.
bool parseInt(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < -kSynthMaxVoices * 1000L || parsed > kSynthMaxVoices * 1000L) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Empty when the arguments are good, else what is wrong with them, naming the argument.
std::string parseArgs(int argc, char** argv, Options& options) {
  if (argc < 2) return "no command given (info or render)";
  options.command = argv[1];
  const bool render = options.command == "render";
  if (!render && options.command != "info") return "unknown command '" + options.command + "' (info or render)";
  if (argc < 3) return options.command + " needs a MIDI file";
  options.midi = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // The render options count here only under render, so "info MIDI --voices" is reported as an
    // unknown option rather than as one lacking its value.
    const bool takesValue = arg == "--doc" || (render && (arg == "--voices" || arg == "--seconds" ||
                                                          arg == "--tempo" || arg == "--out"));
    // Tested ahead of the branches below, which each read argv[++i] without a check of their own.
    if (takesValue && !hasValue) return arg + " needs a value";
    if (arg == "--doc") {
      options.doc = argv[++i];
    } else if (render && arg == "--loop") {
      options.loop = true;
    } else if (render && arg == "--voices") {
      // The increment has already moved i to the value, so the message below quotes the value and
      // not the option.
      if (!parseInt(argv[++i], options.voices)) {
        return "--voices needs a whole number, not '" + std::string(argv[i]) + "'";
      }
    } else if (render && arg == "--seconds") {
      double seconds = 0.0;
      if (!parseDouble(argv[++i], seconds) || seconds < 0.0 || seconds > kMostSeconds) {
        return "--seconds needs a number from 0 to 600, not '" + std::string(argv[i]) + "'";
      }
      options.seconds = seconds;
    } else if (render && arg == "--tempo") {
      double tempo = 0.0;
      if (!parseDouble(argv[++i], tempo)) return "--tempo needs a number, not '" + std::string(argv[i]) + "'";
      options.tempo = static_cast<float>(tempo);
    } else if (render && arg == "--out") {
      options.out = argv[++i];
    } else {
      // Stray words end up here too, such as a second MIDI file, since only argv[2] is taken by
      // position.
      return "unknown option '" + arg + "'" + (render ? "" : " (info takes --doc only)");
    }
  }
  // Can only be judged after the loop, as options may come in any order.
  if (render && options.out.empty()) return "render needs --out FILE.wav";
  return {};
}

// The whole file, or none after saying why it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = tavlo_files::readInputFile(path, why);
  if (!bytes) std::fprintf(stderr, "tavlo-synth: %s\n", why.c_str());
  return bytes;
}

// Whole values print without decimals and others with three: 6.0 gives "6" and 2.5 gives "2.500".
// Whole values of 1e15 and above also take the three decimals.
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
  // Each channel brings its own leading space, as does " none", so the format has no space after
  // the colon.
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
  // Rounded to the nearest frame: 4 seconds make 176400.
  const auto total = static_cast<std::int64_t>(std::llround(seconds * kSampleRate));
  std::vector<float> samples;
  // Two floats for each stereo frame.
  std::vector<float> block(2 * kBlockFrames);
  std::int64_t frames = 0;
  bool finished = false;
  while (frames < total) {
    decoder.setLoop(options.loop);
    // The last block may be short: 0.05 seconds is 2205 frames, pulled as 1470 and then 735.
    const auto want = static_cast<int>(std::min<std::int64_t>(kBlockFrames, total - frames));
    const int got = decoder.render(block.data(), want);
    // Only a block without frames marks the song as finished. When the time limit ends the loop
    // first, "finished" stays no, even if the song ended on that very frame.
    if (got <= 0) {
      finished = true;
      break;
    }
    // The decoder may give fewer frames than asked, and the rest of the block would then hold old
    // samples, so only the first got frames are taken.
    samples.insert(samples.end(), block.begin(), block.begin() + 2 * got);
    frames += got;
  }
  // The one float WAV writer of the headless runs, replaced whole so a failed
  // write leaves an earlier file as it was.
  const std::optional<std::vector<std::uint8_t>> wav = encodeFloatStereoWav(samples);
  if (!wav) {
    std::fprintf(stderr, "tavlo-synth: cannot write %s: too much sound for one WAV file\n", options.out.c_str());
    return kExitBadFile;
  }
  if (!tavlo_files::replaceFileAtomically(options.out.c_str(), *wav)) {
    std::fprintf(stderr, "tavlo-synth: %s\n", tavlo_files::cannotWriteText(options.out, errno).c_str());
    return kExitBadFile;
  }
  // Printed only once the WAV file is in place, so a failed write leaves standard output empty.
  std::printf("frames: %lld\n", static_cast<long long>(frames));
  std::printf("finished: %s\n", finished ? "yes" : "no");
  return 0;
}

// Does the whole job and returns the exit status: 2 for wrong arguments, 1 for a file that cannot
// be read, used or written. Arguments are judged before any file is opened.
int run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::printf("%s\n", kUsage);
    return 0;
  }
  Options options;
  if (const std::string wrong = parseArgs(argc, argv, options); !wrong.empty()) return usage(wrong);

  const std::optional<std::vector<std::uint8_t>> midi = readFile(options.midi);
  if (!midi) return kExitBadFile;
  std::vector<std::uint8_t> doc;
  std::string documentLine = "none";
  if (options.doc) {
    std::optional<std::vector<std::uint8_t>> read = readFile(*options.doc);
    if (!read) return kExitBadFile;
    doc = std::move(*read);
    // This parse only chooses the wording of the document line that info prints. The loader below
    // gets the raw bytes whatever the outcome, so a malformed document does not end the run, while
    // one that cannot be read does.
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
  if (!loadSynthSong(midi->data(), midi->size(), options.doc ? doc.data() : nullptr, doc.size(), song)) {
    std::fprintf(stderr, "tavlo-synth: %s is not a Standard MIDI File\n", options.midi.c_str());
    return kExitBadFile;
  }
  // The song is moved into the decoder, so from here on it is read through decoder.song().
  TvSynthDecoder decoder(std::move(song), kSampleRate, options.voices);
  if (options.command == "info") {
    printInfo(decoder, documentLine);
    return 0;
  }
  return render(decoder, options);
}

}  // namespace

// The status has to come back through run() for finishStandardOutput to see it; an exit() further
// down would skip that step.
int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  return tavlo_files::finishStandardOutput("tavlo-synth", run(argc, argv), kExitBadFile);
}
