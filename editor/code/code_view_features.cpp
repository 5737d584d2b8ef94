// Where the code view meets the features built on it later (completions,
// the signature card, links, warning cards, pickers, the typing bar): until each
// is built its hook answers closed, empty or false and its step does nothing.
#include "editor/code/code_view.h"
#include "editor/prefs/prefs.h"

namespace tvu::code {

bool CodeView::completions_shown() const { return !completion_items.empty(); }
bool CodeView::picker_docked() const { return false; }
bool CodeView::symbol_picker_open() const { return picker_open; }
bool CodeView::typing_bar_shown() const { return false; }
void CodeView::refresh_features(bool trigger, bool typed) {
  refresh_signature(trigger);
  if ((trigger || typed) && (prefs::on(prefs::kRowAutocomplete) || completions_shown())) {
    update_completions();
  } else {
    dismiss_completions();
  }
}
void CodeView::step_features() {}

}  // namespace tvu::code
