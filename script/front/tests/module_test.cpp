/*
 * Checks small lookups on compiled-module data and the lifetime of diagnostic texts. The tests
 * fill the structures by hand, without parsing or compiling anything, so the expected values
 * follow directly from the literals beside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "script/front/module.h"

namespace tavlo_script {
namespace {

// An entry holds from its offset up to the next entry's, so offset 5 resolves to the entry at 3
// and offset 1000 to the last one. Before the first entry, or with no entries, the answer is the
// function's first line at column 1.
TEST(Module, PositionForOffset) {
  FunctionProto f;
  f.first_line = 7;
  EXPECT_EQ(position_for_offset(f, 5), (LineEntry{0, 7, 1}));

  f.lines = {{3, 8, 5}, {6, 9, 1}, {10, 12, 3}};
  for (std::uint32_t offset = 0; offset < 3; ++offset) {
    EXPECT_EQ(position_for_offset(f, offset), (LineEntry{0, 7, 1})) << offset;
  }
  EXPECT_EQ(position_for_offset(f, 3), (LineEntry{3, 8, 5}));
  EXPECT_EQ(position_for_offset(f, 5), (LineEntry{3, 8, 5}));
  EXPECT_EQ(position_for_offset(f, 6), (LineEntry{6, 9, 1}));
  EXPECT_EQ(position_for_offset(f, 1000), (LineEntry{10, 12, 3}));
}

// Field name 4 occurs twice and the lookup returns the first, index 0; an absent name gives
// kNoField.
TEST(Module, FieldIndexAndTypeNames) {
  ComponentDef component;
  component.fields = {{4, FieldType::integer}, {9, FieldType::number}, {4, FieldType::string}};
  EXPECT_EQ(component.field_index(4), 0u);
  EXPECT_EQ(component.field_index(9), 1u);
  EXPECT_EQ(component.field_index(5), kNoField);

  EXPECT_EQ(field_type_name(FieldType::integer), "int");
  EXPECT_EQ(field_type_name(FieldType::string), "str");
  EXPECT_EQ(field_type_name(FieldType::entity), "Entity");
  EXPECT_EQ(field_type_name(FieldType::vector3i), "Vector3i");
  EXPECT_EQ(field_type_name(FieldType::color), "Color");
  EXPECT_EQ(field_type_name(FieldType::dict), "dict");
  EXPECT_EQ(field_type_name(static_cast<FieldType>(14)), "?");
}

// The inner block overwrites its strings and then destroys them, so a diagnostic that merely
// pointed at them would show "#" or dead memory. Both a long and a short text are tried, since
// short strings usually live inside the string object itself.
TEST(Module, DiagnosticsOwnTheirTexts) {
  Module module;
  {
    std::string detail = "a detail text too long for any small-string buffer";
    std::string short_detail = "x";
    module.add_diagnostic(Diagnostic{DiagnosticCode::too_many_locals, SourceSpan{}, detail, 2});
    module.add_diagnostic(Diagnostic{DiagnosticCode::not_compiled, SourceSpan{}, short_detail, 0});
    module.add_diagnostic(Diagnostic{DiagnosticCode::branch_too_long, SourceSpan{}, {}, 0});
    detail.assign(detail.size(), '#');
    short_detail = "#";
  }
  // A hundred more entries make the storage grow, and the move follows; the earlier texts must
  // survive both.
  for (int i = 0; i < 100; ++i) module.add_diagnostic(Diagnostic{DiagnosticCode::not_compiled, {}, "more", 0});

  Module moved = std::move(module);
  ASSERT_EQ(moved.diagnostics.size(), 103u);
  EXPECT_EQ(moved.diagnostics[0].message, "a detail text too long for any small-string buffer");
  EXPECT_EQ(moved.diagnostics[0].module, 2);
  EXPECT_EQ(moved.diagnostics[1].message, "x");
  EXPECT_TRUE(moved.diagnostics[2].message.empty());
  EXPECT_EQ(moved.diagnostics[102].message, "more");
}

}  // namespace
}  // namespace tavlo_script
