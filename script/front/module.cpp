/*
 * Supplies the lookups on a compiled Module, such as a code offset's source position, a field
 * type's name or a field's place in its component, and the step that records a diagnostic with its
 * text.
 */
#include "script/front/module.h"

namespace tavlo_script {

LineEntry position_for_offset(const FunctionProto& function, std::uint32_t offset) {
  const LineEntry* found = nullptr;
  for (const LineEntry& entry : function.lines) {
    // Entries at offsets 0, 4 and 9 send offset 6 to the entry at 4: the scan stops at 9, since
    // offsets increase.
    if (entry.offset > offset) break;
    found = &entry;
  }
  if (!found) return LineEntry{0, function.first_line, 1};
  return *found;
}

std::string_view field_type_name(FieldType type) {
  static constexpr std::string_view kNames[kFieldTypeCount] = {
      "int",      "float",   "bool",     "str",     "Entity", "Vector2", "Vector2i",
      "Vector3",  "Vector3i", "Vector4", "Vector4i", "Color",  "list",    "dict",
  };
  auto index = static_cast<std::uint8_t>(type);
  return index < kFieldTypeCount ? kNames[index] : "?";
}

std::uint32_t ComponentDef::field_index(std::uint32_t field_name) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == field_name) return static_cast<std::uint32_t>(i);
  }
  return kNoField;
}

void Module::add_diagnostic(const Diagnostic& diagnostic) {
  Diagnostic owned = diagnostic;
  if (!diagnostic.message.empty()) {
    diagnostic_details.emplace_back(diagnostic.message);
    // The view is taken from the stored copy, so the caller's text may go away afterwards.
    owned.message = diagnostic_details.back();
  }
  diagnostics.push_back(owned);
}

}  // namespace tavlo_script
