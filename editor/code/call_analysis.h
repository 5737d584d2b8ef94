// Call analysis from the edited text's tokens alone: the call around a
// position, the caret's argument and keyword, what has been typed, whether a
// position is still inside a call, a call's arguments, the values that fit a
// parameter and how suggestions inside a call rank; and the entity and
// component names that modules pass to world.spawn(.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/completion.h"
#include "editor/code/editor.h"
#include "editor/code/signature.h"

namespace tvu::code {

// The backward walk looks at the caret's line and this many above; forward walks span this many lines.
inline constexpr int32_t kCallLinesAbove = 50;
inline constexpr int32_t kCallLinesForward = 50;

struct CallContext {
  bool found = false;
  std::string callee;    // words and dots as written, without spaces
  std::string receiver;  // the callee up to its last "."
  std::string name;      // the callee after its last "."
  Pos callee_start;
  Pos paren;
  int32_t argument = 0;    // top-level commas between the "(" and the caret
  int32_t positional = 0;  // earlier arguments that are neither empty nor keyword arguments
  std::string keyword;     // the caret's argument's keyword when it reads name=
  std::vector<std::string> used_keywords;
  bool in_string = false;
  bool nested = false;  // an unclosed list, dict, tuple or grouping stands before the caret
  std::string typed;
  Range typed_range;
};

struct CallArgument {
  int32_t index = -1;  // among the positional arguments; -1 for a keyword argument
  std::string keyword;
  Pos start;
  Pos end;
  std::string text;
  bool is_string = false;
  std::string string_value;
};

struct EntityName {
  std::string name;
  std::string file;
  int32_t line = 0;

  friend bool operator==(const EntityName&, const EntityName&) = default;
};

CallContext call_context(const Editor& editor, Pos pos);
bool caret_in_call(const Editor& editor, Pos caret, Pos paren);
std::vector<CallArgument> call_arguments(const Editor& editor, Pos paren);
const CallArgument* argument_for(const std::vector<CallArgument>& arguments, const Signature& signature,
                                 int32_t parameter);
std::vector<CompletionItem> parameter_values(const Signature& signature, int32_t parameter,
                                             const std::vector<EntityName>& entity_names,
                                             const std::vector<std::string>& components);
std::vector<CompletionItem> call_completions(const CallContext& context, const Signature& signature,
                                             const std::vector<CompletionItem>& values);
std::vector<EntityName> spawned_names(std::string_view text, std::string_view file);
std::vector<std::string> spawned_components(std::string_view text);

}  // namespace tvu::code
