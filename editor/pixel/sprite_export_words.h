// The export sheet's fixed texts: the kinds as shown, the hint, the copy note,
// the save button's word per host platform and the GIF delay in seconds.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::pixel {

struct ExportKindWords {
  const char* title;
  const char* subtitle;
  const char* word;  // completes the target name "sprite.export.%s"
};

// tavlo-texts: texts at 1, 2 (the export cards' title and subtitle, through a variable)
inline constexpr ExportKindWords kExportKinds[] = {
    {"Frame", "PNG \u00B7 one frame", "frame"},
    {"Sheet", "PNG \u00B7 the whole image", "sheet"},
    {"Strip", "PNG \u00B7 frames in a row", "strip"},
    {"Animated GIF", "Loops at the animation's speed", "gif"},
};

inline constexpr const char* kExportHint =
    "Frame, Strip and Animated GIF need an animation: make one in the strip under the canvas.";
inline constexpr const char* kExportCopyNote = "A pasted GIF keeps one frame in most apps: save it instead.";

// "Save…" on the Mac and Windows, "Share…" on the iPad, "Download" on the web (English; look it up to show it).
const char* exportSaveLabel(uint32_t platform);
// Hundredths as seconds with two decimals: a comma for "de", "es" and "fr", else a full stop.
std::string exportSeconds(int32_t hundredths, const char* locale);

// The export scales, their labels and the line height of the export card.
inline constexpr int32_t kScales[] = {1, 2, 4, 8};
inline constexpr const char* kScaleLabels[] = {"1\u00D7", "2\u00D7", "4\u00D7", "8\u00D7"};
inline constexpr float kExportLine = 18;

}  // namespace tvu::pixel
