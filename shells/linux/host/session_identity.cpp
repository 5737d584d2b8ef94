// A project window's project given an id when it has none.
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/project_identity.h"

namespace tavlo_host {

void HostSession::giveProjectId() {
  const std::vector<std::uint8_t> settings = fileBytes(kSettingsFile).value_or(std::vector<std::uint8_t>());
  if (!projectIdOf(settings).empty()) return;
  // Settings that are no object stay as they are: the export says it cannot read them.
  if (const auto given = settingsWithProjectId(settings, newProjectId())) setFile(kSettingsFile, *given);
}

}  // namespace tavlo_host
