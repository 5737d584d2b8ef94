// The Project Settings view in the view factory (kinds 41, 42 and 44, opening
// on pages 0, 1 and 4) and behind the project services, through which the
// host's settings calls and the Edit menu's undo reach it.
#include "editor/capi/tvu.h"
#include "editor/kit/chrome_services.h"
#include "editor/project/project_services.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

View* makeView(uint32_t kind) {
  switch (kind) {
    case TVU_VIEW_SETTINGS:
      return new ProjectSettingsView(kPageMain);
    case TVU_VIEW_PACKS:
      return new ProjectSettingsView(kPagePacks);
    case TVU_VIEW_MECHANICS:
      return new ProjectSettingsView(kPageMechanics);
    default:
      return nullptr;
  }
}

ProjectSettingsView* settingsViewOf(View& view) {
  const bool kind = view.kind == TVU_VIEW_SETTINGS || view.kind == TVU_VIEW_PACKS || view.kind == TVU_VIEW_MECHANICS;
  return kind ? dynamic_cast<ProjectSettingsView*>(&view) : nullptr;
}

bool fields(View& view, SettingsViewFields* out) {
  ProjectSettingsView* settings = settingsViewOf(view);
  if (settings == nullptr) return false;
  out->generation = static_cast<uint32_t>(settings->doc.generation);
  out->busy = settings->busy();
  out->scripts = &settings->doc.scripts;
  out->projectName = &settings->projectName;
  out->actions = &settings->actions;
  return true;
}

bool load(View& view, std::string_view text) {
  ProjectSettingsView* settings = settingsViewOf(view);
  return settings != nullptr && settings->load(text.data(), text.size());
}

std::string text(View& view) {
  ProjectSettingsView* settings = settingsViewOf(view);
  if (settings == nullptr) return {};
  // The text goes over the stored file: what other writers stored since is taken in first.
  settings->followJournal();
  return settings->doc.json();
}

bool canUndoStep(View& view, bool redo) {
  ProjectSettingsView* settings = settingsViewOf(view);
  return settings != nullptr && settings->canUndoStep(redo);
}

void undo(View& view, bool redo) {
  if (ProjectSettingsView* settings = settingsViewOf(view)) settings->undo(redo);
}

void edited(View& view) {
  if (ProjectSettingsView* settings = settingsViewOf(view)) settings->edited();
}

void showMechanic(View& view, std::string_view id) {
  if (ProjectSettingsView* settings = settingsViewOf(view)) settings->showMechanic(id);
}

}  // namespace

void registerSettingsViews() {
  putViewMakerInFront<makeView>();
  ProjectServices services = projectServices();
  services.settingsView = fields;
  services.settingsLoad = load;
  services.settingsText = text;
  services.settingsCanUndoStep = canUndoStep;
  services.settingsUndo = undo;
  services.settingsEdited = edited;
  services.settingsShowMechanic = showMechanic;
  setProjectServices(services);
}

}  // namespace tvu::settings
