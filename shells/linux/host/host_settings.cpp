/*
 * Moves project data both ways between a settings pane and a session. Loading pushes the settings
 * bytes, script list and title into the pane; syncing reads the document back, and the caller's
 * generation number is the only state kept between calls.
 */
#include "shells/linux/host/host_settings.h"

#include <string>

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
void HostSettings::load(TVUViewHandle* pane, HostSession& session) {
  const auto settings = session.fileBytes(kSettingsFile);
  const bool filled = settings && !settings->empty() &&
                      CoreBytes::with(*settings, [pane](const std::uint8_t* bytes, std::uint32_t count) {
                        return tvu_view_set_project_settings(pane, bytes, count);
                      }).has_value();
  // Absent settings, empty ones and a hand-over that gave no value all end here, with a null
  // pointer and a zero count.
  if (!filled) tvu_view_set_project_settings(pane, nullptr, 0);
  std::string scripts;
  for (const std::string& name : session.scriptNames()) {
    if (!scripts.empty()) scripts += '\n';
    scripts += name;
  }
  tvu_view_set_project_scripts(pane, scripts.c_str());
  tvu_view_set_project_name(pane, session.title.c_str());
}

void HostSettings::sync(TVUViewHandle* pane, HostSession* session, std::uint32_t& generation) {
  if (session == nullptr || tvu_view_pixel_busy(pane)) return;
  const std::uint32_t now = tvu_view_document_generation(pane);
  if (now == generation) return;
  // Recorded only past the early returns, so a change made while the pane is busy is still picked
  // up by a later sync.
  generation = now;
  // The call copies the text only when it fits whole, with no closing zero.
  const std::vector<std::uint8_t> settings = CoreBytes::data([pane](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_view_project_settings(pane, reinterpret_cast<char*>(buffer), capacity);
  });
  session->setSettings(settings);
}

}  // namespace tavlo_host
