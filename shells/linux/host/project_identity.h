// A project's identity, "meta"."projectID" of its settings: what an exported
// game names its saved data by, so one project keeps one id from export to
// export and two projects never share one. Every new project gets a random
// id; a project found without one gets it written into its settings, or, where
// nothing can be written, an id made from its place on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_host {

// A new project id: a random version-4 UUID in upper case.
std::string newProjectId();

// The settings' "meta"."projectID" when it is a non-empty text; empty otherwise.
std::string projectIdOf(std::span<const std::uint8_t> settings);

// The settings with "meta"."projectID" set to `id`, every other member kept;
// empty settings count as an empty object. None when they are not a JSON object.
std::optional<std::vector<std::uint8_t>> settingsWithProjectId(std::span<const std::uint8_t> settings,
                                                               const std::string& id);

// The id of a project that cannot be written: a UUID-shaped text made from the
// project's absolute place, the same for every export from there.
std::string placeProjectId(const std::string& place);

}  // namespace tavlo_host
