#include "shells/linux/app/program/home_launch.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "shells/linux/render/png_file.h"

namespace tavlo_program {

tavlo_app::HomeServices homeServicesOf(DesktopServices& desktop, std::function<void()> quit) {
  tavlo_app::HomeServices services;
  services.quit = std::move(quit);
  services.openLink = [&desktop](const std::string& url) { desktop.openLink(url); };
  services.beep = [&desktop] { desktop.beep(nullptr); };
  // The Open panels and the settings window are not in this shell yet: the bell says so.
  auto missing = [&desktop](const char* what) {
    return [&desktop, what] {
      std::fprintf(stderr, "Tavlo shell: %s is not in this shell yet\n", what);
      desktop.beep(nullptr);
    };
  };
  services.showOpenPanel = missing("the Open panel");
  services.showOpenFolderPanel = missing("the Open Folder panel");
  services.showSettings = [missing](const std::string&) { missing("the settings window")(); };
  return services;
}

std::unique_ptr<tavlo_app::HomeWindow> openHomeWindow(tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                                                      tavlo_host::ShellPlaces& places,
                                                      tavlo_host::UserDefaults& defaults,
                                                      tavlo_app::HomeServices& services) {
  std::string error;
  auto fonts = tavlo_render::FontSet::create(false, error);
  if (fonts == nullptr) {
    std::fprintf(stderr, "tavlo: cannot open the home window: %s\n", error.c_str());
    return nullptr;
  }
  auto home = tavlo_app::HomeWindow::open(system, std::move(fonts), loop, places, defaults, services, error);
  if (home == nullptr) std::fprintf(stderr, "tavlo: cannot open the home window: %s\n", error.c_str());
  return home;
}

void prepareHomeScreenshot(tavlo_app::HomeWindow& home, tavlo_gpu::WindowSystem& system, tavlo_host::MainLoop& loop,
                           const std::string& file, int& status) {
  auto taken = std::make_shared<bool>(false);
  home.pane().port().beforePresent = [&home, &system, &loop, file, &status, taken](int width, int height) {
    if (*taken) return;
    *taken = true;
    const auto pixels = system.device().readPixels(tavlo_gpu::kNoHandle, width, height);
    if (pixels.empty() || !tavlo_render::png::write(pixels, width, height, file)) {
      std::fprintf(stderr, "tavlo: cannot write the picture %s\n", file.c_str());
      status = 1;
    }
    loop.post([&home] {
      if (home.services().quit) home.services().quit();
    });
  };
}

}  // namespace tavlo_program
