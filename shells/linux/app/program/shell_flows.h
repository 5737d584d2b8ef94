// The application's own window commands and the panes' file flows, put on the
// application's hooks: commands come after the other handlers, and every window
// added gets its choosers, screenshots and sprite exports.
#pragma once

#include <optional>
#include <string>

namespace tavlo_program {

class AppDelegate;
class AppWindowController;

void installShellFlows(AppDelegate& app);

// Converts the window's project as "file.convert" does (for the home window's
// Convert of an open project): the new place, or none when nothing was
// converted or a panel was opened to ask where, whose answer finishes it later.
std::optional<std::string> convertWindowProject(AppDelegate& app, AppWindowController& controller);

}  // namespace tavlo_program
