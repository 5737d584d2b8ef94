// Script modules of the kind people write, for the code editor's benchmarks:
// components, hooks, functions with docstrings, comments, strings and numbers.
#pragma once

#include <string>

namespace tavlo_bench {

// `lines` lines of typical game code, blocks of it numbered apart.
std::string typical_module(int lines);

}  // namespace tavlo_bench
