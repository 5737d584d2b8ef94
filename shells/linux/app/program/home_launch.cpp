/*
 * Provides the steps for bringing up the home window: wrapping desktop calls as its services,
 * opening it with a font set of its own, and optionally hooking its first frame for a picture. The
 * services come first because opening needs them, and the picture hook goes on the opened window.
 * That hook reports through status and then asks the same services to quit.
 */
#include "shells/linux/app/program/home_launch.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "editor/capi/tvu_global.h"
#include "shells/linux/render/png_file.h"

namespace tavlo_program {

// The callbacks keep a reference to desktop, so it must outlive the returned services.
tavlo_app::HomeServices homeServicesOf(DesktopServices& desktop, std::function<void()> quit) {
  tavlo_app::HomeServices services;
  services.quit = std::move(quit);
  services.openLink = [&desktop](const std::string& url) { desktop.openLink(url); };
  services.beep = [&desktop] { desktop.beep(nullptr); };
  services.alert = [&desktop](const std::string& message, const std::string& detail) {
    // With a single button there is nothing to choose, so the result is dropped; ask below returns
    // it.
    desktop.alert(nullptr, message, detail, {tvu_words("OK")});
  };
  services.ask = [&desktop](const std::string& message, const std::string& detail,
                            const std::vector<std::string>& buttons) {
    return desktop.alert(nullptr, message, detail, buttons);
  };
  // Settings comes with the help and settings windows' attachment.
  return services;
}

std::unique_ptr<tavlo_app::HomeWindow> openHomeWindow(tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                                                      tavlo_host::ShellPlaces& places,
                                                      tavlo_host::UserDefaults& defaults,
                                                      tavlo_app::HomeServices& services,
                                                      tavlo_app::HomeProjects& projects, const std::string& dataHome) {
  std::string error;
  auto fonts = tavlo_render::FontSet::create(false, error);
  // Returning here keeps the font error from being overwritten, since the same string is passed on
  // to the window's open().
  if (fonts == nullptr) {
    std::fprintf(stderr, "tavlo: cannot open the home window: %s\n", error.c_str());
    return nullptr;
  }
  auto home = tavlo_app::HomeWindow::open(system, std::move(fonts), loop, places, defaults, services, projects,
                                          dataHome, error);
  if (home == nullptr) std::fprintf(stderr, "tavlo: cannot open the home window: %s\n", error.c_str());
  return home;
}

void prepareHomeScreenshot(tavlo_app::HomeWindow& home, tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                           const std::optional<std::string>& file, bool access, int& status) {
  // Shared, so that copies of the callback see one flag. Frames drawn before the posted quit runs
  // are then ignored, and a failed picture is not tried again.
  auto taken = std::make_shared<bool>(false);
  home.pane().port().beforePresent = [&home, &system, &loop, file, access, &status, taken](int width, int height) {
    if (*taken) return;
    *taken = true;
    // Asking for access fails the run but does not stop it: with a file given too, the picture is
    // still written and status stays 1.
    if (access) {
      std::fputs("tavlo: the home window has no accessibility tree to write; name a project\n", stderr);
      status = 1;
    }
    if (file.has_value()) {
      const auto pixels = system.device().readPixels(tavlo_gpu::kNoHandle, width, height);
      // An empty read skips the write and is reported like a failed one.
      if (pixels.empty() || !tavlo_render::png::write(pixels, width, height, *file)) {
        std::fprintf(stderr, "tavlo: cannot write the picture %s\n", file->c_str());
        status = 1;
      }
    }
    // Reached after failures as well, so the run always ends. Quitting is posted to the loop
    // instead of being called from inside the frame's own callback.
    loop.post([&home] {
      if (home.services().quit) home.services().quit();
    });
  };
}

}  // namespace tavlo_program
