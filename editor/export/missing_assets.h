// The pictures, sounds and music a game's scripts name that the game does not
// hold, found as the code editor finds them, so that an export can say so
// before the person gives the game away: a game that asks for a missing
// picture plays on without it, and the browser or the Windows player is the
// first to show that something is wrong.
#pragma once

#include <string>
#include <vector>

#include "editor/export/stored_zip.h"
#include "editor/project/asset_facts.h"

namespace tvu::exporter {

struct MissingAsset {
  assets::Kind kind = assets::Kind::Image;
  std::string name;  // as the code writes it
  friend bool operator==(const MissingAsset&, const MissingAsset&) = default;
};

// Each name once, by kind (pictures, sounds, music), in the order the scripts
// first use it, the scripts taken in the entries' order.
std::vector<MissingAsset> missingAssets(const std::vector<Entry>& files);

// The localised warning an export gives for them; empty when nothing is missing.
std::string missingAssetsWarning(const std::vector<MissingAsset>& missing);

}  // namespace tvu::exporter
