// What the asset panels' files share: the words a files-list target carries,
// the expand and collapse actions of a disclosure, the row keys and file
// endings they read, and the measures that follow the view's density.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/base/l10n.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

// What a files-list target is: its first data word.
inline constexpr uint32_t kTagHeader = 1;
inline constexpr uint32_t kTagRow = 2;
inline constexpr uint32_t kTagAddMechanic = 4;
// The accessibility actions of a disclosure.
inline constexpr uint32_t kActionExpand = 8;
inline constexpr uint32_t kActionCollapse = 16;

// The key of a row that downloads a pack, before the pack's id.
inline constexpr std::string_view kDownloadKey = "download:";
inline constexpr std::string_view kScriptExtension = ".py";
inline L10nLiteral readMeTitle = l10nLiteral("Read Me");

inline kit::Density densityOf(const View& v) { return v.touch ? kit::Density::Touch : kit::Density::Regular; }
inline float pick(const View& v, float touchValue, float pointerValue) { return v.touch ? touchValue : pointerValue; }

}  // namespace tvu
