/*
 * Composes the displayed version text from a map of build entries, falling back when the map or an
 * entry is missing, and holds this build's own map, filled once from compiled-in constants.
 */
#include "shells/linux/host/host_build.h"

#include "editor/project/version_stamp.h"

#ifndef TAVLO_BUILD_NUMBER
#define TAVLO_BUILD_NUMBER ""
#endif

namespace tavlo_host {

std::string HostBuild::version(const BuildInfo* info) {
  if (info == nullptr) return kUnknownVersion;
  const auto shortVersion = info->find("CFBundleShortVersionString");
  const std::string base = shortVersion != info->end() ? shortVersion->second : kUnknownVersion;
  const auto build = info->find("CFBundleVersion");
  // Without the empty check, a build configured with no number would show as "26.8 ()".
  if (build == info->end() || build->second.empty()) return base;
  return base + " (" + build->second + ")";
}

const BuildInfo& HostBuild::info() {
  static const BuildInfo built{{"CFBundleShortVersionString", tvu::stamp::kWrote},
                               {"CFBundleVersion", TAVLO_BUILD_NUMBER}};
  return built;
}

}  // namespace tavlo_host
