#pragma once
// The text of a type inference report, as tools print it and tests compare it:
//   passes: 2
//   converged: yes
//   variables: 9 (unboxable 6, unknown 2, conflicting 1, other types 0, unknown parameters 1)
// then one line per entry (see inference_entry_text).

#include <string>

#include "script/front/type_inference.h"

namespace tavlo_script {

// "MODULE:LINE: SCOPE.NAME: KIND: REASON", e.g.
// "game:4: <module>.speed: conflicting: used as both int and float -- a native build monomorphises this".
std::string inference_entry_text(const InferenceEntry& entry);

// The summary lines, then every entry, each line ending in a newline.
std::string inference_report_text(const InferenceReport& report);

}  // namespace tavlo_script
