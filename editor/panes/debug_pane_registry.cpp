// The debug panes by view kind.
#include "editor/panes/debug_pane_registry.h"

#include "editor/panes/console_view.h"
#include "editor/panes/outliner_view.h"
#include "editor/panes/time_view.h"

namespace tvu {

// Creates the pane with new and passes ownership to the caller; a null result tells the caller
// that the kind is not handled here.
View* makeDebugPane(uint32_t kind) {
  switch (kind) {
    case TVU_VIEW_CONSOLE:
      return new ConsoleView();
    case TVU_VIEW_TIMELINE:
      return new TimeView();
    case TVU_VIEW_OUTLINER:
      return new OutlinerView();
    default:
      return nullptr;
  }
}

}  // namespace tvu
