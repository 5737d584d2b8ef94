#pragma once
// A fixed-format text listing of compiled functions, for developers and tests.

#include <cstdint>
#include <string>

#include "script/front/module.h"

namespace tavlo_script {

// One function: a header line "name/params  locals=L stack=S", then one line per
// instruction ("%4zu  " offset, name, operand text). Never reads past the code or the
// tables: bad indexes print markers such as "<bad name>" and "<bad const>", a bad
// opcode or truncated operand ends the listing with a marker line.
// "<bad function>\n" for an index past the functions.
std::string disassemble(const Module& module, std::uint32_t function);

// Every function in order, each followed by an empty line.
std::string disassemble(const Module& module);

}  // namespace tavlo_script
