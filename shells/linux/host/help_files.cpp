// Walking the help folder into the help library.
#include "shells/linux/host/help_files.h"

#include <filesystem>

#include "editor/capi/tvu_global.h"
#include "editor/capi/tvu_help.h"
#include "shells/linux/host/resources/resource_file.h"
#include "shells/linux/host/core_bytes.h"

namespace tavlo_host {
namespace {

HelpSink librarySink() {
  return {[](const std::string& locale) { tvu_help_set_locale(locale.c_str()); },
          [](const std::string& path, std::span<const std::uint8_t> bytes) {
            CoreBytes::with(bytes, [&path](const std::uint8_t* pointer, std::uint32_t count) {
              tvu_help_set_file(path.c_str(), pointer, count);
              return true;
            });
          }};
}

struct HelpState {
  bool loaded = false;
  HelpSink sink = librarySink();
};

HelpState& helpState() {
  static HelpState state;
  return state;
}

}  // namespace

void HelpFiles::setSink(HelpSink sink) {
  helpState() = HelpState{false, std::move(sink)};
}

void HelpFiles::loadOnce(const std::optional<std::string>& folder) {
  HelpState& state = helpState();
  if (state.loaded || !folder) return;
  state.loaded = true;
  // The interface's language, however it was chosen (the saved choice,
  // TAVLO_LOCALE, the system's): the application decides it before the help
  // loads, and the system's languages alone would undo a saved choice.
  state.sink.setLocale(tvu_locale());

  std::error_code error;
  const std::filesystem::path root = std::filesystem::weakly_canonical(*folder, error);
  if (error) return;
  for (std::filesystem::recursive_directory_iterator walk(root, error), end; !error && walk != end;
       walk.increment(error)) {
    const std::filesystem::path& full = walk->path();
    if (full.filename().string().starts_with(".")) continue;
    std::error_code kind;
    if (!std::filesystem::is_regular_file(full, kind)) continue;
    const auto bytes = readResourceFile(full.string());
    if (!bytes) continue;
    state.sink.setFile(full.lexically_relative(root).generic_string(), *bytes);
  }
}

}  // namespace tavlo_host
