// The names credits show: a licence identifier as people write it, and the
// name an editable copy of a pack file starts with.
#include <utility>

#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"

namespace tvu::credits {
namespace {

constexpr std::pair<std::string_view, std::string_view> kLicenceNames[] = {
    {"CC0-1.0", "CC0"},          {"CC0", "CC0"},
    {"CC-BY-3.0", "CC BY 3.0"},  {"CC-BY-4.0", "CC BY 4.0"},
    {"OGA-BY-3.0", "OGA-BY 3.0"}, {"OGA-BY-4.0", "OGA-BY 4.0"},
};

}  // namespace

std::string licenceName(std::string_view licence) {
  for (const auto& [id, name] : kLicenceNames) {
    if (licence == id) return std::string(name);
  }
  return std::string(licence);
}

std::string defaultName(game::Session* session, const CopyPlan& plan) {
  const size_t slash = plan.source.rfind('/');
  const std::string_view last =
      slash == std::string::npos ? std::string_view(plan.source) : std::string_view(plan.source).substr(slash + 1);
  std::string stem;
  std::string ext;
  ProjectFiles::splitName(last, &stem, &ext);
  if (session == nullptr) return stem + ext;
  return session->projectFiles().freeName(stem, ext, "");
}

}  // namespace tvu::credits
