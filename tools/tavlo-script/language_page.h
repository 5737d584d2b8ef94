// The page that says what Tavlo Script takes from Python and what it refuses
// ("docs/language.md"): each refused construct with one example and the
// diagnostic the checker gives for it, found by checking the example, so the
// page says what the checker says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/front/diagnostics.h"

namespace tavlo_tool {

struct RefusedConstruct {
  std::string_view title;    // the construct, as a heading
  std::string_view example;  // a small program that uses it
  std::string_view instead;  // what to write instead
};

// The refused constructs the page documents, in its order.
const std::vector<RefusedConstruct>& refused_constructs();

// The first error the checker gives for a program, with its detail; code none when it gives none.
tavlo_script::Diagnostic first_error(std::string_view source, std::string* detail);

// The whole page.
std::string language_page();

int language_command(const std::vector<std::string>& args);

}  // namespace tavlo_tool
