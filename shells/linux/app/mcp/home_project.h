// A project the application's home knows, open or not: how the assistant
// connection lists it and how it is opened.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo_mcp {

// A project's path in the one form the listings compare.
inline std::string standardized(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

struct McpHomeProject {
  enum class Section { Unsaved, Folder, Recents };
  enum class SourceKind { Unsaved, Path };

  // Its project id; its name when the id cannot be read.
  std::string id;
  std::string name;
  // ".tavlo", "folder" or "not saved".
  std::string place;
  Section section = Section::Recents;
  SourceKind sourceKind = SourceKind::Path;
  // "unsaved:" and the entry's id, or the path of the archive or folder.
  std::string source;
  bool reachable = false;
  bool open = false;

  friend bool operator==(const McpHomeProject&, const McpHomeProject&) = default;
};

// "unsaved", "app folder", "recents".
std::string_view sectionText(McpHomeProject::Section section);
// Only the three texts exactly.
std::optional<McpHomeProject::Section> sectionFrom(std::string_view text);

}  // namespace tavlo_mcp
