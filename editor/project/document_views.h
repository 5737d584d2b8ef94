// The uniform answers a host gets from the views that keep their own documents
// (the font view and the project settings view): undo and redo, edit state,
// generation, busy and sibling files; and the calls through which the host
// feeds the project settings view and reads it back. Every function answers
// false, 0 or nothing for a null view or a view of another kind.
#pragma once

#include <cstdint>

namespace tvu {

class View;

// Action 0 undoes, 1 redoes one step of the view's document.
bool documentEdit(View* view, uint32_t action);
// Bit 0: an undo is possible; bit 1: a redo is.
uint32_t documentEditState(View* view);
// Gives a font view another project file's bytes, or takes them away (null bytes).
bool documentSibling(View* view, const char* name, const uint8_t* bytes, uint64_t length);
bool documentGeneration(View* view, uint32_t* generation);
// True while a gesture is under way that a save or a sync must wait for.
bool documentBusy(View* view);

// The project settings view (a code view takes the settings text too).
bool settingsViewLoad(View* view, const uint8_t* bytes, uint64_t length);
void settingsViewSetScripts(View* view, const char* text);
void settingsViewShowMechanic(View* view, const char* name);
void settingsViewSetProjectName(View* view, const char* name);
// The settings text's length; copied, without a terminator, only when it fits whole.
uint32_t settingsViewText(View* view, char* buffer, uint32_t capacity);
// The oldest action the view asks the host for (1: close me), or 0.
int32_t settingsViewAction(View* view);

}  // namespace tvu
