/*
 * Holds one process-wide flag, passed as 1 or 0 to the core each time windowsDark is asked.
 */
#include "shells/linux/app/window/appearance.h"

#include "editor/capi/tvu.h"

namespace tavlo_app {
namespace {

bool gDesktopDark = false;

}  // namespace

void setDesktopDark(bool dark) { gDesktopDark = dark; }

bool desktopDark() { return gDesktopDark; }

bool windowsDark() { return tvu_prefs_dark(gDesktopDark ? 1 : 0); }

}  // namespace tavlo_app
