#pragma once
// The fixed list of script diagnostics, their English texts and severities.

#include <cstdint>
#include <string_view>

#include "script/front/source_span.h"

namespace tavlo_script {

enum class DiagnosticCode : std::uint16_t {
  none = 0,
  unterminated_string = 1,
  unterminated_triple_string = 2,
  unrecognised_escape = 3,
  invalid_character = 4,
  invalid_number = 5,
  integer_out_of_range = 6,
  indentation_mismatch = 7,
  tab_indentation = 8,
  unmatched_closing_bracket = 9,
  unclosed_bracket = 10,
  stray_backslash = 11,
  unexpected_token = 12,
  expected_expression = 13,
  expected_name = 14,
  expected_colon = 15,
  expected_indented_block = 16,
  expected_end_of_line = 17,
  invalid_assignment_target = 18,
  duplicate_parameter = 19,
  component_field_needs_annotation = 20,
  component_body_fields_only = 21,
  unsupported_construct = 22,
  unsupported_star_parameters = 23,
  unsupported_star_arguments = 24,
  undefined_name = 25,
  return_outside_function = 26,
  break_outside_loop = 27,
  continue_outside_loop = 28,
  duplicate_component = 29,
  duplicate_component_field = 30,
  invalid_component_field_type = 31,
  module_not_available = 32,
  global_at_module_level = 33,
  assigned_before_global = 34,
  unnecessary_import = 35,
  no_such_module_member = 36,
  reads_later_sibling = 37,
  too_many_locals = 38,
  too_many_constants = 39,
  branch_too_long = 40,
  too_many_arguments = 41,
  nesting_too_deep = 42,
  not_compiled = 43,
  malformed_fstring = 44,
  no_exceptions = 45,
  tune_misplaced = 46,
  tune_bad_arguments = 47,
  tune_bounds_order = 48,
  tune_bad_step = 49,
  setting_needs_number = 50,
  tune_switch_value = 51,
  setting_assigned = 52,
  mechanic_top_level_use = 53,
  mechanic_storage_key = 54,
  mechanic_forbidden_engine = 55,
  mechanic_prints = 56,
  no_such_parameter = 57,
  too_many_positional = 58,
  missing_parameter = 59,
  parameter_given_twice = 60,
  module_name_hidden = 61,
  needs_newer_version = 62,
};

inline constexpr std::uint16_t kDiagnosticCodeCount = 63;

enum class Severity : std::uint8_t { error = 0, warning = 1 };

// One finding. The message is the variable detail only and is not owned: it points
// into the source text, a fixed text or a symbol table that outlives the record.
struct Diagnostic {
  DiagnosticCode code = DiagnosticCode::none;
  SourceSpan span;
  std::string_view message;
  std::uint16_t module = 0;
};

// The code's fixed English text; "unknown diagnostic" past the end of the list.
std::string_view default_message(DiagnosticCode code);
Severity severity(DiagnosticCode code);

inline std::string_view default_message(std::uint16_t code) {
  return default_message(static_cast<DiagnosticCode>(code));
}
inline Severity severity(std::uint16_t code) { return severity(static_cast<DiagnosticCode>(code)); }

}  // namespace tavlo_script
