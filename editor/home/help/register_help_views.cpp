// The help views' registration with the window's libraries.
#include "editor/home/help/register_help_views.h"

#include "editor/home/help/help_view.h"
#include "editor/kit/chrome_services.h"
#include "editor/window/pane_services.h"

namespace tvu::help {
namespace {

// Answers null for every other kind, so this maker claims only help views.
View* makeHelpView(uint32_t kind) { return kind == TVU_VIEW_HELP ? new HelpView() : nullptr; }

HelpView* helpViewOf(View& view) { return view.kind == TVU_VIEW_HELP ? dynamic_cast<HelpView*>(&view) : nullptr; }

void openHelp(View& view, const char* target) {
  // A null target becomes the empty one, and a view of another kind is left alone.
  if (HelpView* help = helpViewOf(view)) help->open(target ? target : "");
}

void showHelpReadMe(View& view, const uint8_t* bytes, uint32_t length, game::Session* game) {
  HelpView* help = helpViewOf(view);
  if (help && bytes) help->showReadMe(std::string_view(reinterpret_cast<const char*>(bytes), length), game);
}

}  // namespace

void registerHelpViews() {
  // Starts from the services already set and writes them back with three entries changed; starting
  // from an empty PaneServices would drop what other registrations had put there.
  PaneServices panes = paneServices();
  panes.helpOpen = openHelp;
  panes.helpShowReadMe = showHelpReadMe;
  panes.readMeName = readMeName;
  setPaneServices(panes);
  putViewMakerInFront<makeHelpView>();
}

}  // namespace tvu::help
