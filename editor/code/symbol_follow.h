// How the code view brings its symbol index up to date from the editor's
// change log after an edit, and empties the log.
#pragma once

#include "editor/code/editor.h"
#include "editor/code/symbols.h"

namespace tvu::code {

void follow_changes(Editor& editor, SymbolIndex& index);

}  // namespace tvu::code
