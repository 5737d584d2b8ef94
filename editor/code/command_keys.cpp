// Looks a command up in the window's command table and formats its first chord.
#include "editor/code/command_keys.h"

#include <algorithm>

#include "editor/chrome/model/command_table.h"

namespace tvu::code {

std::string command_keys(const char* command, uint32_t platform) {
  const int index = commandFind(command);
  if (index < 0) return {};
  const CommandRow& row = commandAt(static_cast<uint32_t>(index));
  Array<char> keys{};
  commandKeysText(row.platforms[std::min(platform, kPlatformCount - 1)].keys, platform, true, keys);
  std::string out = keys.count > 0 ? std::string(keys.data, keys.count) : std::string();
  keys.destroy();
  return out;
}

}  // namespace tvu::code
