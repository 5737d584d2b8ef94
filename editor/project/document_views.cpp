// The document helpers over the font and project settings views, reached
// through the project services their libraries register.
#include "editor/project/document_views.h"

#include <cstring>
#include <string_view>

#include "editor/kit/view.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// Gives a host one way to work with font and settings views, whose documents stay in the views
// themselves. Each call tests the view's kind, which also stops null, before handing the view to
// the registered project services. Field structs filled by those services carry counts, flags and
// pointers into the document. After changing sibling files, scripts or the project name through
// such pointers, the code tells the services that the view was edited.
constexpr uint32_t kUndo = 0;
constexpr uint32_t kRedo = 1;
constexpr uint32_t kCanUndo = 1u << 0;
constexpr uint32_t kCanRedo = 1u << 1;

bool isFontView(const View* view) { return view != nullptr && view->kind == TVU_VIEW_FONT; }

// Settings, packs and mechanics views all go through the same settings services.
bool isSettingsView(const View* view) {
  return view != nullptr &&
         (view->kind == TVU_VIEW_SETTINGS || view->kind == TVU_VIEW_PACKS || view->kind == TVU_VIEW_MECHANICS);
}

// Callers may rely on the fields only when this returns true.
bool fontFields(View* view, FontViewFields* fields) {
  return isFontView(view) && projectServices().fontView(*view, fields);
}

bool settingsFields(View* view, SettingsViewFields* fields) {
  return isSettingsView(view) && projectServices().settingsView(*view, fields);
}

std::string_view textOrEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

bool documentEdit(View* view, uint32_t action) {
  // Without this test any other number would be taken for an undo below.
  if (action != kUndo && action != kRedo) return false;
  const bool redo = action == kRedo;
  const ProjectServices& services = projectServices();
  FontViewFields font;
  if (fontFields(view, &font)) {
    // With no step left the answer is false and the service is not called.
    if ((redo ? font.redoCount : font.undoCount) == 0) return false;
    services.fontUndo(*view, redo);
    return true;
  }
  if (isSettingsView(view) && services.settingsCanUndoStep(*view, redo)) {
    services.settingsUndo(*view, redo);
    return true;
  }
  return false;
}

uint32_t documentEditState(View* view) {
  FontViewFields font;
  // Three undo steps and no redo give 1; steps in both directions give 3.
  if (fontFields(view, &font)) return (font.undoCount != 0 ? kCanUndo : 0) | (font.redoCount != 0 ? kCanRedo : 0);
  if (!isSettingsView(view)) return 0;
  const ProjectServices& services = projectServices();
  return (services.settingsCanUndoStep(*view, false) ? kCanUndo : 0) |
         (services.settingsCanUndoStep(*view, true) ? kCanRedo : 0);
}

bool documentSibling(View* view, const char* name, const uint8_t* bytes, uint64_t length) {
  FontViewFields font;
  // Both containers are needed, because the name list is rebuilt from the map below.
  if (name == nullptr || !fontFields(view, &font) || font.siblings == nullptr || font.siblingNames == nullptr) {
    return false;
  }
  // Non-null bytes with length 0 store an empty file; only null bytes remove one. Removing an
  // unknown name still succeeds.
  if (bytes != nullptr) {
    (*font.siblings)[name] = std::vector<uint8_t>(bytes, bytes + length);
  } else if (const auto found = font.siblings->find(name); found != font.siblings->end()) {
    font.siblings->erase(found);
  }
  // Rebuilding the whole list keeps it in the map's order and free of names that were just
  // removed.
  font.siblingNames->clear();
  for (const auto& [sibling, contents] : *font.siblings) font.siblingNames->push_back(sibling);
  projectServices().fontEdited(*view);
  return true;
}

bool documentGeneration(View* view, uint32_t* generation) {
  uint32_t value = 0;
  FontViewFields font;
  SettingsViewFields settings;
  if (fontFields(view, &font)) {
    value = font.generation;
  } else if (settingsFields(view, &settings)) {
    value = settings.generation;
  } else {
    return false;
  }
  // With a null pointer the call only tells whether the view has a generation.
  if (generation != nullptr) *generation = value;
  return true;
}

bool documentBusy(View* view) {
  FontViewFields font;
  if (fontFields(view, &font)) return font.stroking || font.fingerPan;
  SettingsViewFields settings;
  return settingsFields(view, &settings) && settings.busy;
}

bool settingsViewLoad(View* view, const uint8_t* bytes, uint64_t length) {
  if (view == nullptr) return false;
  // For null bytes the given length is ignored and the view receives empty text.
  const char* text = bytes ? reinterpret_cast<const char*>(bytes) : "";
  const uint64_t size = bytes ? length : 0;
  // A code view must branch off here, since settingsFields refuses its kind.
  if (view->kind == TVU_VIEW_CODE) return projectServices().codeSetProjectSettings(*view, std::string_view(text, size));
  SettingsViewFields settings;
  if (!settingsFields(view, &settings)) return false;
  return projectServices().settingsLoad(*view, std::string_view(text, size));
}

void settingsViewSetScripts(View* view, const char* text) {
  SettingsViewFields settings;
  if (!settingsFields(view, &settings) || settings.scripts == nullptr) return;
  settings.scripts->clear();
  std::string_view rest = textOrEmpty(text);
  // Splits at line feeds and drops empty pieces: "a\n\nb" stores "a" and "b".
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view piece = rest.substr(0, end);
    if (!piece.empty()) settings.scripts->emplace_back(piece);
    // The last piece must end the loop here: npos + 1 wraps to 0, so remove_prefix would take
    // nothing and the loop would never finish.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  projectServices().settingsEdited(*view);
}

void settingsViewShowMechanic(View* view, const char* name) {
  // A null name reaches the service as an empty one.
  if (isSettingsView(view)) projectServices().settingsShowMechanic(*view, textOrEmpty(name));
}

void settingsViewSetProjectName(View* view, const char* name) {
  SettingsViewFields settings;
  if (!settingsFields(view, &settings) || settings.projectName == nullptr) return;
  *settings.projectName = textOrEmpty(name);
  projectServices().settingsEdited(*view);
}

uint32_t settingsViewText(View* view, char* buffer, uint32_t capacity) {
  SettingsViewFields settings;
  if (!settingsFields(view, &settings)) return 0;
  const std::string text = projectServices().settingsText(*view);
  const uint32_t length = static_cast<uint32_t>(text.size());
  // The length is returned even when nothing is copied, so a host can ask with a null buffer
  // first. Ten bytes of text with a capacity of 8 return 10 and leave the buffer untouched.
  if (buffer != nullptr && length >= 1 && length <= capacity) std::memcpy(buffer, text.data(), length);
  return length;
}

int32_t settingsViewAction(View* view) {
  SettingsViewFields settings;
  if (!settingsFields(view, &settings) || settings.actions == nullptr || settings.actions->empty()) return 0;
  // The action is copied out before pop_front destroys it. Each call consumes one, so a host can
  // call until it gets 0.
  const int32_t action = settings.actions->front();
  settings.actions->pop_front();
  return action;
}

}  // namespace tvu
