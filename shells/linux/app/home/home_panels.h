// The home flows' open and save panels over the program's file choosers.
// They are application-modal: while one is open no window takes events, so
// the home screen queues no second question over the first.
#pragma once

#include "shells/linux/app/home/home_services.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_app {

// Sets `services.openPanel` and `services.savePanel` to ask `panels`, which
// must outlive them. A panel that cannot be asked (another is open) answers cancel at once.
void useHomePanels(HomeServices& services, Panels& panels);

}  // namespace tavlo_app
