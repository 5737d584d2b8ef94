// The one appearance of every window, view, sheet and popup of the editor: the
// person's choice in Settings, where "Automatic" follows the desktop's colour
// scheme as the shell last read it (light while the desktop says nothing).
#pragma once

namespace tavlo_app {

// The desktop's colour scheme is dark, as its settings portal last said.
void setDesktopDark(bool dark);
bool desktopDark();
// Whether the windows draw dark now.
bool windowsDark();

}  // namespace tavlo_app
