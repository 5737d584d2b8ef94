// The application's own window commands and the panes' file flows, put on the
// application's hooks: commands come after the other handlers, and every window
// added gets its choosers, screenshots and sprite exports.
#pragma once

namespace tavlo_program {

class AppDelegate;

void installShellFlows(AppDelegate& app);

}  // namespace tavlo_program
