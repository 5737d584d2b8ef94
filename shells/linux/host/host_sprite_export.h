// A sprite's chosen export (a PNG frame, strip or sheet, or an animated GIF)
// as the sprite view handed it over for saving or copying, and the same bytes
// written under their name into a fresh temporary folder, so that what
// receives the file gets a real file with the right name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu_view.h"

namespace tavlo_host {

// The name an export goes by when it has none, or none that can be used.
inline constexpr const char* kSpriteExportFallbackName = "sprite.png";
// The longest export name taken from the view, in bytes.
inline constexpr std::uint32_t kSpriteExportNameMax = 255;
// The temporary folders are named this followed by a new UUID.
inline constexpr const char* kSpriteExportFolderPrefix = "tavlo-export-";

struct SpriteExportFile {
  std::vector<std::uint8_t> bytes;
  std::string name;
};

class HostSpriteExport {
 public:
  // The export the sprite view handed over; none when nothing was, or the
  // view is no sprite view.
  static std::optional<SpriteExportFile> chosen(TVUViewHandle* view);
  // Writes the bytes into a new "tavlo-export-<UUID>" folder of $TMPDIR (else
  // /tmp) under the name's last path component ("sprite.png" for an empty
  // one, "." or ".."); the file's path, or none when it could not be written.
  static std::optional<std::string> temporaryFile(std::span<const std::uint8_t> data, const std::string& name);
};

}  // namespace tavlo_host
