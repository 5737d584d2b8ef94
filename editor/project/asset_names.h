// What a project file name says about the file: its asset type by its ending.
#pragma once

namespace tvu {

// Whether `name` ends with `suffix`, the name's letters A to Z folded to lower
// case and the suffix compared as written; false for a null text or a name
// shorter than the suffix.
bool endsWithNoCase(const char* name, const char* suffix);

// The asset type word of a file name by its ending: "script", "image",
// "tilemap", "font", "sounds", "audio", or "" for any other name and null.
const char* fileAssetType(const char* name);

}  // namespace tvu
