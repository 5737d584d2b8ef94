// The application's own files (help, catalogues and their manifests, covers,
// runtimes for exports, shipped packs, the General MIDI font): first in the
// installed share folder ("bundle": share/tavlo beside the program's bin
// folder, which the build fills in a build tree), then, for a program run from
// its build folder, in the source tree it was built from, so a development
// build finds the same files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"

namespace tavlo_host {

struct ResourceRoots {
  std::string bundle;      // share/tavlo; empty when the program has none
  std::string repository;  // the source tree's root; empty when unknown
  std::string builtRuntimes;  // the runtimes a development build made (the web runtime); empty when none
};

// Where the build that made the program lies; empty strings where unknown.
struct BuildPlaces {
  std::string buildRoot;      // the build folder, whose bin/ holds the programs
  std::string sourceRoot;     // the source tree the build was made from
  std::string builtRuntimes;  // the runtimes that build made
};

// The roots of a program at `program`: the share/tavlo folder beside its bin
// folder, and the source tree and built runtimes only when the program runs
// from `build`'s own build folder (an installed copy finds its files in its
// bundle alone).
ResourceRoots resourceRootsFor(const std::string& program, const BuildPlaces& build);

class HostResources {
 public:
  // Computed once: the bundle beside the running program, the source tree
  // recorded when the host was built.
  static const ResourceRoots& roots();
  // Replaces both roots (tests build their own).
  static void setRoots(ResourceRoots roots);

  // bundle/name when something is there.
  static std::optional<std::string> inBundle(const std::string& name);
  // The bundle's, else resources/name of the source tree.
  static std::optional<std::string> url(const std::string& name);
  static std::optional<std::string> help() { return url("Help"); }
  // bundle/Runtimes/name, else runtimes/name of the source tree.
  static std::optional<std::string> runtime(const std::string& name);
  // The whole file that `url` finds.
  static std::optional<std::vector<std::uint8_t>> data(const std::string& name);
  // `url` of name + ".json" when it is an array of objects; else empty.
  static std::vector<tvu::sound::Json> manifest(const std::string& name);
  // bundle/Covers/id.png, else the first ".png" by name in covers/id/ of the source tree.
  static std::optional<std::vector<std::uint8_t>> cover(const std::string& id);

  // The source tree's root and its resources folder; empty when unknown.
  static std::string repository();
  static std::string resources();
};

// Whether a resource name stays below the folder it is looked up in: relative,
// with no "." or ".." step. Names that come from a project (pack ids) pass
// through here too, so they never reach outside the resource folders.
bool isResourceName(const std::string& name);

}  // namespace tavlo_host
