// Giving a project its id before it is exported.
#include "tools/tavlo-project/export_identity.h"

#include <filesystem>
#include <optional>
#include <span>

#include "editor/capi/scratch_game.h"
#include "editor/capi/tvu.h"
#include "platform/files/atomic_file.h"
#include "shells/linux/host/project_identity.h"

namespace tavlo_project {
namespace {

constexpr const char* kSettingsName = "settings.tavloproj";

std::span<const std::uint8_t> settingsOf(TVUGame* game) {
  std::uint32_t length = 0;
  const std::uint8_t* bytes = tvu_game_file(game, kSettingsName, &length);
  return bytes != nullptr ? std::span<const std::uint8_t>(bytes, length) : std::span<const std::uint8_t>();
}

std::optional<std::vector<std::uint8_t>> archiveOf(TVUGame* game) {
  std::uint32_t length = 0;
  const std::uint8_t* bytes = tvu_game_archive(game, &length);
  if (bytes == nullptr || length == 0) return std::nullopt;
  return std::vector<std::uint8_t>(bytes, bytes + length);
}

// Writes the game, whose settings now hold the id, back where it came from:
// the settings file of a folder, or the whole archive file. A file the person
// took the write permission from is refused by the write itself, whoever runs the tool.
bool writeBack(const std::filesystem::path& project, TVUGame* game) {
  std::error_code error;
  if (std::filesystem::is_directory(project, error)) {
    const std::string settings = (project / kSettingsName).string();
    return tavlo_files::replaceFileAtomically(settings.c_str(), settingsOf(game));
  }
  const std::optional<std::vector<std::uint8_t>> archive = archiveOf(game);
  return archive && tavlo_files::replaceFileAtomically(project.c_str(), *archive);
}

}  // namespace

std::vector<std::uint8_t> identifiedArchive(const std::string& project, std::vector<std::uint8_t> archive) {
  tvu::ScratchGame game;
  if (game.handle == nullptr ||
      tvu_game_add_archive(game.handle, nullptr, archive.data(), static_cast<std::uint32_t>(archive.size())) == 0) {
    return archive;
  }
  const std::vector<std::uint8_t> settings(settingsOf(game.handle).begin(), settingsOf(game.handle).end());
  if (!tavlo_host::projectIdOf(settings).empty()) return archive;
  const auto given = tavlo_host::settingsWithProjectId(settings, tavlo_host::newProjectId());
  if (!given) return archive;
  tvu_game_set_file(game.handle, kSettingsName, given->data(), static_cast<std::uint32_t>(given->size()));
  std::error_code error;
  const std::filesystem::path place = std::filesystem::absolute(project, error).lexically_normal();
  if (!writeBack(place, game.handle)) {
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(place, error);
    const auto derived =
        tavlo_host::settingsWithProjectId(settings, tavlo_host::placeProjectId((error ? place : canonical).string()));
    tvu_game_set_file(game.handle, kSettingsName, derived->data(), static_cast<std::uint32_t>(derived->size()));
  }
  return archiveOf(game.handle).value_or(std::move(archive));
}

}  // namespace tavlo_project
