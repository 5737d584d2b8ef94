// Preparing a headless run, running it and writing what it made.
#include "tools/tavlo-run/run_project.h"

#include <array>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio_format.h"
#include "engine/float_wav.h"
#include "engine/settings_search.h"
#include "engine/storage_format.h"
#include "engine/utf8_cut.h"
#include "editor/code/sentences/diagnostic_sentences.h"
#include "platform/files/folder_moves.h"
#include "shells/player/core/player_settings.h"
#include "shells/player/synth/synth_music_kind.h"
#include "tools/tavlo-run/file_io.h"
#include "tools/tavlo-run/input_script.h"
#include "tools/tavlo-run/project_files.h"
#include "tools/tavlo-run/run_loop.h"
#include "tools/tavlo-run/runner_delegate.h"

namespace tavlo_run {
namespace {

// A WAV file's sizes are 32-bit; this leaves room for its headers.
constexpr std::uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - 0x1000;
constexpr std::uint64_t kMaxAudioTicks = kMaxWavDataBytes / (kAudioBlockSamples * sizeof(float));

std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The input file's lines; false after saying why it cannot be used.
bool readInput(const std::string& path, InputScript& script, std::ostream& diagnostics) {
  std::vector<std::uint8_t> bytes;
  const ReadOutcome read = readFileBounded(path, kMaxInputFileBytes, bytes);
  if (read != ReadOutcome::Read) {
    diagnostics << "tavlo-run: " << readFailureText(path, read, kMaxInputFileBytes) << "\n";
    return false;
  }
  InputParse parse = parseInputScript(asText(bytes));
  if (!parse.ok) {
    diagnostics << "tavlo-run: " << path << ":" << parse.line << ": " << parse.reason << "\n";
    return false;
  }
  script = std::move(parse.script);
  return true;
}

// The storage a run starts from, and where it is written; false after saying why not.
bool prepareStorage(const RunArguments& arguments, const FileMap& files, RunnerDelegateSetup& setup,
                    std::ostream& diagnostics) {
  if (!arguments.storage) {
    if (const auto saved = files.find(kStorageFileName); saved != files.end()) setup.savedStorage = asText(saved->second);
    return true;
  }
  const std::filesystem::path folder = *arguments.storage;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    diagnostics << "tavlo-run: --storage " << folder.string() << " is not a folder\n";
    return false;
  }
  const std::filesystem::path file = folder / kStorageFileName;
  std::vector<std::uint8_t> bytes;
  const ReadOutcome read = readFileBounded(file, kMaxInputFileBytes, bytes);
  if (read != ReadOutcome::Read && read != ReadOutcome::Missing) {
    diagnostics << "tavlo-run: " << readFailureText(file, read, kMaxInputFileBytes) << "\n";
    return false;
  }
  setup.savedStorage = asText(bytes);
  setup.storageFile = file;
  // Storage the engine cannot read whole would be written back without what it
  // could not read: the file is kept aside first, and the game starts from what was read.
  TvStorageMap readable;
  if (!parse_storage_json(setup.savedStorage, readable)) {
    const std::filesystem::path aside = folder / kDamagedStorageFileName;
    if (!tavlo_files::moveWithoutReplacing(file.string(), aside.string())) {
      diagnostics << "tavlo-run: " << file.string() << " is damaged, and it cannot be kept aside as "
                  << aside.string() << ": move one of them away first\n";
      return false;
    }
    diagnostics << "tavlo-run: " << file.string() << " is damaged: it is kept as " << aside.string()
                << ", and the game starts from what could be read of it\n";
  }
  return true;
}

// Opens (and so empties) an output file before anything runs, so that a path that
// cannot be written is found before the game starts.
bool openOutput(const std::string& path, std::optional<ReplacingFile>& out, std::ostream& diagnostics) {
  out.emplace(path);
  if (out->openError().empty()) return true;
  diagnostics << "tavlo-run: " << out->openError() << "\n";
  return false;
}

// The compile errors in the words the code view uses, one a line ("FILE line
// L, column C: " and the sentence); the first tick reports the first error in
// the same words.
void reportCompileErrors(CompiledScripts& scripts, std::ostream& out) {
  constexpr std::string_view kPlaceEnd = ": ";
  std::string_view text = scripts.errorText;
  while (!text.empty()) {
    const size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    const size_t column = line.find(", column ");
    const size_t placeEnd = column == std::string_view::npos ? column : line.find(kPlaceEnd, column);
    if (placeEnd == std::string_view::npos) {
      out << tvu::code::diagnostic_sentence_of_message(line, true) << "\n";
      continue;
    }
    out << line.substr(0, placeEnd + kPlaceEnd.size())
        << tvu::code::diagnostic_sentence_of_message(line.substr(placeEnd + kPlaceEnd.size()), true) << "\n";
  }
  tvCopyUtf8Cut(scripts.error.message, tvu::code::diagnostic_sentence_of_message(scripts.error.message, true));
}

}  // namespace

int runProject(const RunArguments& arguments, const RunnerHooks& hooks, std::ostream& diagnostics) {
  ProjectLoad project = loadProject(arguments.project);
  if (!project.ok) {
    diagnostics << "tavlo-run: " << project.error << "\n";
    return kExitBadRun;
  }
  if (hooks.addPackFiles) hooks.addPackFiles(project.files);
  const std::string settings = settingsText(project.files);
  if (isPythonRuntimeGame(settings, fileText(project.files, "main.py"))) {
    diagnostics << "tavlo-run: " << kPythonGameRefusal << "\n";
    return kExitPythonGame;
  }
  InputScript inputScript;
  if (arguments.input && !readInput(*arguments.input, inputScript, diagnostics)) return kExitBadRun;

  RunnerDelegateSetup setup;
  setup.sceneSize = readSceneSize(settings).value_or(kDefaultSceneSize);
  setup.generalMidiFont = hooks.generalMidiFont;
  if (!prepareStorage(arguments, project.files, setup, diagnostics)) return kExitBadRun;

  if (arguments.audio && std::uint64_t{arguments.ticks} > kMaxAudioTicks) {
    diagnostics << "tavlo-run: --audio holds at most " << kMaxAudioTicks << " ticks of sound in one WAV file\n";
    return kExitBadRun;
  }
  // Both outputs take their targets' places only when the run has ended, so a
  // run that fails leaves earlier outputs as they were.
  std::optional<ReplacingFile> frames;
  std::optional<ReplacingFile> audio;
  if (arguments.frames && !openOutput(*arguments.frames, frames, diagnostics)) return kExitBadRun;
  if (arguments.audio && !openOutput(*arguments.audio, audio, diagnostics)) return kExitBadRun;
  if (audio) {
    // The sound goes behind room for the header, written once the length is known.
    const std::array<char, kFloatWavHeaderBytes> headerRoom{};
    audio->out().write(headerRoom.data(), headerRoom.size());
  }

  CompiledScripts scripts = hooks.compile(scriptSourcesOf(project.files), settings);
  if (!scripts.runtime) reportCompileErrors(scripts, diagnostics);
  if (scripts.runtime && hooks.limitTicks) hooks.limitTicks(*scripts.runtime, arguments.tickLimit);
  for (const std::string& warning : scripts.warnings) diagnostics << "warning: " << warning << "\n";

  RunnerDelegate delegate(project.files, std::move(setup), diagnostics);
  InputPlayer input(inputScript, delegate.getConfig().sceneSize);
  int exitCode = kExitCompleted;
  {
    Engine engine(&delegate);
    if (const std::optional<TvRenderFX> effects = readRenderEffects(settings)) engine.renderFX = *effects;
    // The players' own music kind, so a game with a synthesised song runs here as it plays there.
    engine.addMusicKind(synthMusicKind(readMusicVoices(settings)));
    if (scripts.runtime) {
      engine.setScriptRuntime(scripts.runtime.get());
    } else {
      engine.hasCompileError = true;
      engine.compileError = scripts.error;
    }
    const TickOutputs outputs{frames ? &frames->out() : nullptr, audio ? &audio->out() : nullptr};
    exitCode = runTicks(engine, input, arguments.ticks, outputs, runtimeTextResolver(engine), diagnostics);
  }

  if (frames) {
    const std::string error = frames->commit();
    if (!error.empty()) {
      diagnostics << "tavlo-run: " << error << "\n";
      exitCode = kExitBadRun;
    }
  }
  if (audio) {
    // Sound whose writing failed gets no header, and a header that cannot be written
    // spoils the file: putting it in place says why either failed.
    std::string error;
    if (!audio->failed()) {
      const std::uint64_t sampleBytes = audio->size() - kFloatWavHeaderBytes;
      const auto header = floatStereoWavHeader(sampleBytes / sizeof(float));
      if (!header) {
        error = *arguments.audio + ": too much sound for one WAV file";
      } else {
        audio->writeAt(0, *header);
      }
    }
    if (error.empty()) error = audio->commit();
    if (!error.empty()) {
      diagnostics << "tavlo-run: " << error << "\n";
      exitCode = kExitBadRun;
    }
  }
  if (!delegate.storageWritten()) exitCode = kExitBadRun;
  return exitCode;
}

int runCommandLine(std::span<const std::string_view> arguments, const RunnerHooks& hooks, std::ostream& diagnostics) {
  const ParsedArguments parsed = parseRunArguments(arguments);
  if (!parsed.arguments) {
    diagnostics << "tavlo-run: " << parsed.error << "\n" << kUsage << "\n";
    return kExitBadRun;
  }
  return runProject(*parsed.arguments, hooks, diagnostics);
}

}  // namespace tavlo_run
