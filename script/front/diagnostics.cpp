/*
 * Turns a diagnostic code into its fixed English text and its severity. The text comes from a
 * table indexed by the code's number, the severity from a switch that names the warnings and
 * treats the rest as errors. The header's overloads for raw numbers cast to the enum and land
 * here, so both functions also have to answer for numbers that no enumerator has.
 */
#include "script/front/diagnostics.h"

namespace tavlo_script {

namespace {

// The position is the code: "unrecognised escape sequence" stands at index 3 because
// unrecognised_escape is 3. An entry inserted in the middle would shift the text of every later
// code, so a new one goes at the end, together with its enumerator and a larger
// kDiagnosticCodeCount. Too many entries fail to compile, but too few leave empty texts at the end
// without an error. Neighbouring literals with no comma between them form one entry, as in the
// text for no_exceptions.
constexpr std::string_view kMessages[kDiagnosticCodeCount] = {
    "no diagnostic",
    "unterminated string literal",
    "unterminated triple-quoted string",
    "unrecognised escape sequence",
    "invalid character",
    "invalid number literal",
    "integer literal out of range",
    "indentation does not match any enclosing block",
    "tabs may not be used for indentation",
    "closing bracket with no opening bracket",
    "bracket is never closed",
    "stray backslash",
    "unexpected token",
    "expected an expression",
    "expected a name",
    "expected ':'",
    "expected an indented block",
    "expected end of line",
    "cannot assign to this expression",
    "duplicate parameter name",
    "a component field needs a type annotation",
    "a component body may only declare fields",
    "this construct is not supported in Tavlo Script",
    "*args and **kwargs parameters are not supported in Tavlo Script",
    "*args and **kwargs at a call site are not supported in Tavlo Script",
    "name is not defined",
    "'return' outside a function",
    "'break' outside a loop",
    "'continue' outside a loop",
    "a component with this name is already declared",
    "duplicate field in this component",
    "this type cannot be a component field",
    "module is not available in Tavlo Script",
    "'global' has no effect at module level",
    "name is assigned before its 'global' declaration",
    "imports are unnecessary in Tavlo Script: every module in the project is already in scope",
    "module has no such member",
    "a module body cannot read a sibling that runs after it",
    "function needs more than 256 local variables",
    "module needs more than 65536 constants",
    "a branch spans more code than the format can encode",
    "call has more than 255 arguments",
    "expression nests too deeply",
    "this construct is not compiled yet",
    "malformed f-string",
    "Tavlo Script has no exceptions: use e.has(Component) to test for a component, and check a value "
    "rather than catching a failure",
    "tune() only marks a setting: one name at the top of a file, outside any def, like SPEED: tune(1, 6) = 2",
    "tune() takes the lowest and the highest value, and step= if you want one, like tune(1, 6) or "
    "tune(0.5, 6, step=0.5); with nothing inside, tune() is an on/off switch",
    "in tune(low, high) the first number must be smaller than the second",
    "this setting needs a step above 0 and no bigger than its range, and step= when its numbers aren't "
    "whole, like tune(0.1, 2, step=0.1)",
    "a setting needs a number written out, between its tune() limits, like SPEED: tune(1, 6) = 2",
    "a tune() switch is either True or False",
    "this name is a setting: change its value on its tune() line, not here",
    "a mechanic's top level can't use another file: use it inside a def, which runs once every file has "
    "loaded",
    "a mechanic's storage keys are written out and start with its own name, like \"score.best\"",
    "a mechanic can't use this part of the engine",
    "a mechanic shouldn't print: its lines would fill the game's console. Use assert to report a mistake",
    "this function has no parameter of that name",
    "this function is given more values than it has parameters",
    "this call leaves out a parameter that has no default, which gets None",
    "this parameter is given twice, by position and by name",
    "this name is a module of the project: here it hides the module",
    "this needs a newer Tavlo",
};

}  // namespace

std::string_view default_message(DiagnosticCode code) {
  auto index = static_cast<std::uint16_t>(code);
  // The index is unsigned, so one upper bound is enough: 62 is the last code with a text and 63
  // already gets the fallback. Both returns view string literals, so the caller may keep the
  // result for as long as it likes.
  if (index >= kDiagnosticCodeCount) return "unknown diagnostic";
  return kMessages[index];
}

Severity severity(DiagnosticCode code) {
  switch (code) {
    case DiagnosticCode::unrecognised_escape:
    case DiagnosticCode::global_at_module_level:
    case DiagnosticCode::unnecessary_import:
    case DiagnosticCode::mechanic_prints:
    case DiagnosticCode::missing_parameter:
    case DiagnosticCode::parameter_given_twice:
    case DiagnosticCode::module_name_hidden:
      return Severity::warning;
    // A code added to the enum is an error until it is listed above. The code none and numbers
    // past the end of the list also come out as errors.
    default:
      return Severity::error;
  }
}

}  // namespace tavlo_script
