// Which linked pack a project file lies in (the folder named by the link's
// alias, or its id without one), and the name an edited copy starts with.
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::credits {

bool packOf(game::Session* session, std::string_view name, std::string* packId, std::string* folder) {
  if (session == nullptr) return false;
  const size_t slash = name.find('/');
  if (slash == std::string_view::npos || slash == 0 || name.find('/', slash + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view inside = name.substr(0, slash);
  const std::vector<uint8_t>* stored = session->file("settings.tavloproj");
  if (stored == nullptr) return false;
  settings::ProjectSettingsDoc doc;
  doc.load(reinterpret_cast<const char*>(stored->data()), stored->size());
  for (const settings::PackLink& link : doc.packs) {
    if (inside != (link.alias.empty() ? link.id : link.alias)) continue;
    if (packId != nullptr) *packId = link.id;
    if (folder != nullptr) *folder = std::string(inside);
    return true;
  }
  return false;
}

std::string defaultName(game::Session* session, const CopyPlan& plan) {
  const size_t slash = plan.file.rfind('/');
  const std::string_view last =
      slash == std::string::npos ? std::string_view(plan.file) : std::string_view(plan.file).substr(slash + 1);
  std::string base;
  std::string ext;
  ProjectFiles::splitName(last, &base, &ext);
  if (session == nullptr) return base + ext;
  return session->projectFiles().freeName(base, ext, "");
}

}  // namespace tvu::credits
