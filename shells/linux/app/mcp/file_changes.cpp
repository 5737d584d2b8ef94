// The files an assistant's operation changed, from the project's files before and after it.
#include "shells/linux/app/mcp/project_window.h"

namespace tavlo_mcp {

ChangedFiles fileChanges(const ProjectFiles& before, const ProjectFiles& after) {
  ChangedFiles changed;
  for (const auto& [file, bytes] : after) {
    const auto old = before.find(file);
    if (old == before.end() || old->second != bytes) changed[file] = bytes;
  }
  for (const auto& [file, bytes] : before) {
    if (!after.contains(file)) changed[file] = std::nullopt;
  }
  return changed;
}

}  // namespace tavlo_mcp
