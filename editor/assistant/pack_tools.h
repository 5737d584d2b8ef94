// What the pack tools write about a pack and how they find its link in the
// project settings.
#pragma once

#include <string>
#include <string_view>

#include "editor/settings/pack_library.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::mcp {

// The settings' packs entry with that id, or null.
const settings::PackLink* linkedEntry(const settings::ProjectSettingsDoc& document, std::string_view id);
// {"id","title","version","author","licence","credit" (only when required),
// "credit_required","holds","here","linked","folder" (only when linked)}.
std::string packJson(const packs::Pack& pack, const settings::ProjectSettingsDoc& document);

}  // namespace tvu::mcp
