// The page that says what Tavlo Script takes from Python, what it refuses and
// what it does otherwise ("docs/language.md"): each refused construct with one
// example and the diagnostic the checker gives for it, and each difference with
// what Tavlo Script makes of its programs, found by checking and running them,
// so the page says what the checker and the machine say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlo_tool {

struct RefusedConstruct {
  std::string_view title;    // the construct, as a heading
  std::string_view example;  // a small program that uses it
  std::string_view instead;  // what to write instead
};

// The refused constructs the page documents, in its order.
const std::vector<RefusedConstruct>& refused_constructs();

// The whole page.
std::string language_page();

int language_command(const std::vector<std::string>& args);

}  // namespace tavlo_tool
