// Makes view kind 1 (the code view) through the view factory; the views of
// other kinds still come from the maker registered before.
#pragma once

namespace tvu::code {

// Safe to call more than once.
void registerCodeEditor();

}  // namespace tvu::code
