// A sprite view put on a small project of its own so that its pack and
// starter-art flows can be pictured: a read-only pack picture with its banner
// or edit-a-copy sheet, a placeholder with its bar, the replace and style
// sheets, and the swap note.
#pragma once

#include <memory>
#include <string>

#include "editor/capi/tvu.h"

namespace tvu::game {
class Session;
}

namespace tavlo_view {

// The flows by name: "pack", "copy", "placeholder", "replace", "style", "note".
bool isSpriteFlow(const std::string& name);
// Stages the flow on the view with the picture's PNG (and sidecar text, may be
// empty); the session must outlive the view's use. Null with `err` set on failure.
std::unique_ptr<tvu::game::Session> stageSpriteFlow(const std::string& flow, TVUViewHandle* handle,
                                                    const std::string& png, const std::string& meta,
                                                    std::string* err);

}  // namespace tavlo_view
