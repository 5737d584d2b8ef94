// The id an exported game names its saved data by, made certain before the
// export: a project without one gets a new one written into its settings, in
// its folder or its archive, so the next export of it carries the same; a
// project that cannot be written is given the id of its place instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo_project {

// The project archive to export: `archive` itself when its settings hold an
// id (or are unreadable, which the exporter reports), else with the id given.
// `project` is the folder or archive file the bytes were read from.
std::vector<std::uint8_t> identifiedArchive(const std::string& project, std::vector<std::uint8_t> archive);

}  // namespace tavlo_project
