// The assistant's views in the view factory.
#pragma once

namespace tvu::mcp {

// Puts the maker of the ask sheet (kind 81) and the Assistant pane (kind 82) in
// front of the view factory's chain. Main thread; once is enough.
void registerAssistantViews();

}  // namespace tvu::mcp
