// Hands the sound panes to the view factory (in front of the maker already there)
// and the sound panes' slider to the application settings view. Main thread.
// Also declares the C call that attaches a sound bank to a bank or sound-effect pane.
#pragma once

#include "editor/chrome/tvu.h"

namespace tvu::sound {

void registerSoundPanes();

}  // namespace tvu::sound

extern "C" {
/* Attaches a bank (null detaches; not owned) to a sound-bank or sound-effect
 * pane (view kinds 21 and 20); other views ignore it. */
void tvu_view_set_sound_bank(TVUViewHandle* handle, TVUSoundBank* bank);
}
