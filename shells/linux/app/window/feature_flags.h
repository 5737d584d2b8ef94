// The build's optional features: whether each is built in and whether the
// interface offers it. Fixed when the editor is built; code that depends on
// one is compiled against its value. The editor core gates its commands and
// help pages by the same names (its `tvu_flags` text), which must agree.
#pragma once

namespace tavlo_app::TavloFlags {

inline constexpr bool release = true;
// Networked features are built in but not offered (help marked "net" is hidden).
inline constexpr bool net = true;
inline constexpr bool netVisible = false;
// The home window's starter projects.
inline constexpr bool starters = true;
inline constexpr bool startersVisible = true;
// The mechanics of the project settings.
inline constexpr bool mechanics = true;
inline constexpr bool mechanicsVisible = true;
// The assistant connection.
inline constexpr bool mcp = true;
inline constexpr bool mcpVisible = true;
// Projects kept as folders.
inline constexpr bool folderProjects = true;
inline constexpr bool folderProjectsVisible = true;
// The account, sign-in and publishing: not in this build, so the publish sheet never opens.
inline constexpr bool account = false;
inline constexpr bool accountVisible = false;
// Stepping the time line from one value change to the next.
inline constexpr bool debuggerValues = false;
inline constexpr bool debuggerValuesVisible = false;

}  // namespace tavlo_app::TavloFlags
