// Pinning the loaded Mesa libraries with RTLD_NODELETE.

#include "platform/gpu/driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace tavlo_gpu {
namespace {

bool isMesaLibrary(const std::string& path) {
  for (const char* part : {"/dri/", "libGLX_mesa.so", "libEGL_mesa.so", "libglapi.so", "libgallium"}) {
    if (path.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void pinDriverLibraries() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name != nullptr && isMesaLibrary(info->dlpi_name)) {
          static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &paths);
  // Opening an object already loaded, with NODELETE, only marks it; the handle is never closed.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace tavlo_gpu
