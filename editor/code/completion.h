// The completion engine: what the caret stands on, which names fit there and
// how they rank, from the edited line's tokens and the fixed engine tables,
// plus what the project's other modules offer. Pure logic: nothing here keeps
// state or draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/editor.h"
#include "editor/code/symbols.h"

namespace tvu::code {

// Name lists are cut to this many rows.
inline constexpr size_t kNameCompletionLimit = 12;

enum class CompletionKind : uint8_t {
  function = 0,
  property = 1,
  module = 2,
  type = 3,
  keyword = 4,
  variable = 5,
  value = 6,
  argument = 7,
};

enum class ContextKind : uint8_t { none = 0, member = 1, name = 2 };

struct CompletionContext {
  ContextKind kind = ContextKind::none;
  std::string type;      // the receiver's engine type (member contexts)
  std::string receiver;  // the dotted receiver before the "." (member contexts)
  std::string prefix;    // the word from its start to the caret
  int32_t line = 0;
  int32_t start = 0;  // the whole word's byte columns; accepting replaces them
  int32_t end = 0;
};

struct CompletionItem {
  std::string label;
  std::string insert;
  CompletionKind kind = CompletionKind::function;
  std::string detail;
  std::string doc;
  int32_t score = 0;
  std::string hint;        // "~ease" asks for an easing preview
  uint8_t asset_kind = 0;  // asset kind + 1; 0 for none
  std::string asset_name;
  std::string asset_part;
};

struct ModuleComponent {
  std::string name;
  std::vector<CompletionItem> fields;
};

struct ModuleApi {
  std::string name;
  std::vector<CompletionItem> items;  // functions, tune() settings, then the other top-level names
  std::vector<ModuleComponent> components;
};

CompletionContext completion_context(const Editor& editor, Pos pos);
// The engine type of a receiver expression; "Entity" when nothing better is known.
std::string infer_type(const Editor& editor, std::string_view expression, Pos line);
std::vector<CompletionItem> completions(const CompletionContext& context, const std::vector<Symbol>& symbols);
ModuleApi module_api(std::string_view name, std::string_view source);
// Whether the context's receiver is the name of one of the modules.
bool names_module(const CompletionContext& context, const std::vector<ModuleApi>& apis);
std::vector<CompletionItem> project_member_completions(const CompletionContext& context,
                                                       const std::vector<ModuleApi>& apis);
std::vector<std::string> completion_member_names(std::string_view type);
std::vector<std::string> completion_top_level_names();

// Word tokens: names (with their colouring roles) and keywords.
bool is_word_token(TokenKind kind);

}  // namespace tvu::code
