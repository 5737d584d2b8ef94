// The last listing of a cloud-drive projects folder, kept in the user
// defaults so that the home window can show it at the next start before the
// cloud drive answers. The value is the bytes of a JSON object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {

struct HostFolderMemory {
  static constexpr const char* key = "tavlo.folder.iCloud";

  struct Recalled {
    std::string url;
    std::vector<HostFolder::Project> projects;
  };

  UserDefaults& defaults;

  // None when nothing is kept, when it does not decode (a missing key or one
  // of another type anywhere) or when its folder path is empty; what does not
  // decode stays until the next remember or forget.
  std::optional<Recalled> recall() const;
  void remember(const std::string& folder, const std::vector<HostFolder::Project>& projects);
  void forget();
};

// The JSON of a listing and back, as the value holds it.
std::string folderMemoryJson(const std::string& folder, const std::vector<HostFolder::Project>& projects);
std::optional<HostFolderMemory::Recalled> parseFolderMemory(std::string_view json);

}  // namespace tavlo_host
