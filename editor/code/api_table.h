// What the code editor knows of the engine interface without running
// anything: the table of callable entries with their signatures, references
// and value sources; the member tables of the engine types; the top-level rows
// of name completion; the fixed value lists. All of it is constant data, built
// once on first use (safe against concurrent first calls) and read-only after.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/signature.h"

namespace tvu::code {

inline constexpr size_t kApiRowCount = 43;
inline constexpr size_t kApiTypeCount = 24;
inline constexpr size_t kCompletionGlobalCount = 25;

// One stored row: owner, name, signature text, reference, value sources.
struct ApiRow {
  std::string_view owner;
  std::string_view name;
  std::string_view signature;
  std::string_view reference;
  std::string_view sources;
};

struct ApiEntry {
  std::string owner;  // empty for a constructor
  Signature signature;
  std::string reference;  // as stored
  std::string doc;        // English; empty when none
};

enum class MemberKind : uint8_t { method = 0, property = 1 };

struct ApiMember {
  std::string_view name;
  MemberKind kind;
  std::string_view insert;  // the name, or the name and "(" or "()" for a method
  std::string_view doc;     // English, often empty
};

struct ApiType {
  std::string_view name;
  std::vector<ApiMember> members;
};

// A top-level row of name completion; kind is the completion kind (2 module, 3 type, 4 keyword).
struct CompletionGlobal {
  std::string_view name;
  uint8_t kind;
  std::string_view insert;
  std::string_view doc;  // English
};

// The raw rows, in table order; `count` receives their number.
const ApiRow* api_signature_rows(size_t* count);
const std::vector<ApiEntry>& init_api_table();
const std::vector<ApiType>& api_types();
// The member table of a type, or null.
const ApiType* api_type_named(std::string_view name);
const std::vector<CompletionGlobal>& completion_globals();

// The entry with exactly this owner and name, with its doc in the interface
// language and, when asked, its help reference; false when there is none.
bool api_signature(std::string_view owner, std::string_view name, Signature& out, bool with_reference);

const std::vector<std::string>& align_values();
const std::vector<std::string>& easing_names();
const std::vector<std::string>& tween_properties();
const std::vector<std::string>& builtin_components();

// An English text of the tables in the interface language.
std::string localised_doc(std::string_view english);

}  // namespace tvu::code
