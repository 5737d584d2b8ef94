// The home window as the program makes it: its services over the desktop's
// (links, the bell, quitting), and the --screenshot picture of it when the
// program starts without a project.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/home/home_window.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_program {

// The home window's services; `quit` quits the program after saving.
tavlo_app::HomeServices homeServicesOf(DesktopServices& desktop, std::function<void()> quit);

// The hidden home window; null after logging why it cannot open.
std::unique_ptr<tavlo_app::HomeWindow> openHomeWindow(tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                                                      tavlo_host::ShellPlaces& places,
                                                      tavlo_host::UserDefaults& defaults,
                                                      tavlo_app::HomeServices& services,
                                                      tavlo_app::HomeProjects& projects, const std::string& dataHome);

// Writes the home window's first drawn frame to `file` when one is given, then
// quits; `status` becomes 1 when the picture cannot be written, or when an
// accessibility tree was asked for (the home window has none to write).
void prepareHomeScreenshot(tavlo_app::HomeWindow& home, tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                           const std::optional<std::string>& file, bool access, int& status);

}  // namespace tavlo_program
