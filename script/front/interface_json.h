#pragma once
// A module interface as JSON text with a fixed layout, member order and number
// format, so that one interface always gives the same bytes:
//   {
//     "doc": "...",
//     "functions": [
//       {"name": "...", "signature": "...", "doc": "..."}
//     ],
//     "components": [
//       {"name": "...", "fields": {"hp": "int"}}
//     ],
//     "settings": [
//       {"name": "...", "kind": "number", "min": 1, "max": 6, "step": 1, "default": 2, "label": "..."}
//     ],
//     "storage": ["..."],
//     "uses": ["..."]
//   }
// The output is always valid JSON: non-finite numbers are written null, control
// bytes are escaped, and every byte that is not part of well-formed UTF-8 is written
// as U+FFFD, the replacement character.

#include <string>

#include "script/front/module_interface.h"

namespace tavlo_script {

std::string interface_json(const ModuleInterface& interface);

}  // namespace tavlo_script
