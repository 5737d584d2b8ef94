// tavlo-run: runs a game headless from its project folder to its frames, sound and storage.
#include <iostream>
#include <string_view>
#include <vector>

#include "editor/compose/register_editor.h"
#include "engine/music_assets.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/linked_pack_files.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  tavlo_run::RunnerHooks hooks = tavlo_run::scriptRunnerHooks();
  // Linked pack files are found as the editor and the exporter find them.
  hooks.addPackFiles = [](tavlo_run::FileMap& files) {
    tvu::registerEditor();
    tavlo_host::addLinkedPackFiles(files);
  };
  // General MIDI songs play through the installed font, as in the editor and the exports.
  hooks.generalMidiFont = [] { return tavlo_host::HostGame::appResource(kTvGeneralMidiSoundFont); };
  return tavlo_run::runCommandLine(arguments, hooks, std::cerr);
}
