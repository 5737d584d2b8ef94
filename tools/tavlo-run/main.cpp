// tavlo-run: runs a game headless from its project folder to its frames, sound and storage.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/music_assets.h"
#include "platform/files/standard_output.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/pack_placement.h"
#include "shells/linux/host/resources/pack_places.h"
#include "tools/tavlo-run/run_arguments.h"
#include "tools/tavlo-run/run_loop.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

namespace {

int run(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << tavlo_run::kUsage << "\n";
    return 0;
  }
  tavlo_run::RunnerHooks hooks = tavlo_run::scriptRunnerHooks();
  // Linked pack files are found as the editor and the exporter find them.
  hooks.addPackFiles = [](tavlo_run::FileMap& files) {
    tavlo_host::addLinkedPackFiles(files, tavlo_host::userPacksFolder(tavlo_host::xdgPlaces()));
  };
  // General MIDI songs play through the installed font, as in the editor and the exports;
  // it is looked for once, when a song first needs it.
  std::optional<std::optional<std::vector<std::uint8_t>>> font;
  hooks.generalMidiFont = [&font]() -> const std::vector<std::uint8_t>* {
    if (!font) font = tavlo_host::HostResources::data(kTvGeneralMidiSoundFont);
    return *font ? &**font : nullptr;
  };
  return tavlo_run::runCommandLine(arguments, hooks, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  return tavlo_files::finishStandardOutput("tavlo-run", run(argc, argv), tavlo_run::kExitBadRun);
}
