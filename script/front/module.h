#pragma once
// One compiled Tavlo Script package: constants, names, function prototypes, components,
// settings. A Module owns every text it refers to, so it outlives the symbol table,
// arena and sources it was compiled from. It is built once, then only read.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/constant.h"
#include "script/front/diagnostics.h"

namespace tavlo_script {

// A line-table entry covers the code from its offset up to the next entry's offset.
struct LineEntry {
  std::uint32_t offset = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  bool operator==(const LineEntry&) const = default;
};

struct FunctionProto {
  std::uint32_t name = 0;          // names index: def name, "<lambda>" or the module name
  std::uint32_t module = 0;        // names index of the holding module's name
  std::uint8_t param_count = 0;    // parameters occupy local slots 0 .. param_count - 1
  std::uint8_t local_count = 0;    // named locals, then temporaries
  std::uint16_t max_stack = 1;     // deepest operand stack the code reaches
  std::vector<std::uint8_t> code;  // the bytecode (see opcodes.h)
  std::vector<LineEntry> lines;    // increasing offsets
  std::vector<std::uint32_t> local_names;  // names index per local slot; "<temp>" for temporaries
  std::uint32_t first_line = 1;    // line of the def or lambda; 1 for a module body

  bool operator==(const FunctionProto&) const = default;
};

// The position of the code at `offset`: the last line entry at or below it, or
// {0, first_line, 1} when there is none.
LineEntry position_for_offset(const FunctionProto& function, std::uint32_t offset);

enum class FieldType : std::uint8_t {
  integer = 0,
  number = 1,
  boolean = 2,
  string = 3,
  entity = 4,
  vector2 = 5,
  vector2i = 6,
  vector3 = 7,
  vector3i = 8,
  vector4 = 9,
  vector4i = 10,
  color = 11,
  list = 12,
  dict = 13,
};

inline constexpr std::uint8_t kFieldTypeCount = 14;

// "int", "float", "bool", "str", "Entity", "Vector2", ... "dict"; "?" past the end.
std::string_view field_type_name(FieldType type);

struct ComponentFieldDef {
  std::uint32_t name = 0;                       // names index
  FieldType type = FieldType::integer;
  FieldType element_type = FieldType::integer;  // list item or dict value type
  FieldType key_type = FieldType::string;       // dict key type

  bool operator==(const ComponentFieldDef&) const = default;
};

inline constexpr std::uint32_t kNoField = 0xFFFFFFFFu;

struct ComponentDef {
  std::uint32_t name = 0;                  // names index
  std::vector<ComponentFieldDef> fields;   // declaration order; the field operand indexes this

  // Position of the first field named `name` (a names index), or kNoField.
  std::uint32_t field_index(std::uint32_t name) const;

  bool operator==(const ComponentDef&) const = default;
};

enum class SettingKind : std::uint8_t { number = 0, toggle = 1 };

struct ModuleSetting {
  std::uint32_t name = 0;  // names index of the dotted global name
  SettingKind kind = SettingKind::number;
  double low = 0.0;        // a switch stores 0 and 1
  double high = 0.0;

  bool operator==(const ModuleSetting&) const = default;
};

struct Module {
  std::vector<Constant> constants;   // at most kMaxConstants reachable by load_const
  std::vector<std::string> names;    // every text the code names, each once
  std::vector<FunctionProto> functions;  // a body precedes the functions nested in it
  std::vector<ComponentDef> components;  // declared first, then implied ones
  std::uint32_t entry_function = 0;
  std::vector<std::uint32_t> module_bodies;  // function index of each body, package order
  std::vector<ModuleSetting> settings;
  std::uint64_t stamp = 0;
  // Set by compile_package, whose code never copies a for loop's iterator off the
  // operand stack, so the VM may hand a finished loop's iterator memory back at
  // once. Modules made any other way run without that.
  bool loops_own_iterators = false;
  std::vector<Diagnostic> diagnostics;  // details point into diagnostic_details

  // Owns the detail texts of `diagnostics`. A deque never moves its elements, so the
  // views stay valid as it grows and when the Module is moved.
  std::deque<std::string> diagnostic_details;

  Module() = default;
  Module(Module&&) = default;
  Module& operator=(Module&&) = default;
  // Copies would point their diagnostics at the original's texts.
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Records a diagnostic, copying its detail text into the module.
  void add_diagnostic(const Diagnostic& diagnostic);
};

}  // namespace tavlo_script
