// Stand-in for the project settings document's edits until the settings library
// owns them: a compare-and-set of one JSON value at a key path of
// "settings.tavloproj", as text for the project files' settings operations
// (so they commit and undo), and the document that makes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/project/settings_document.h"

namespace tvu::settings {

// Sets the value at `path` to `after` when it is `before`; an empty text is an
// absent value (before: none there; after: the member is removed).
struct Op {
  std::vector<std::string> path;
  std::string before;  // compact JSON
  std::string after;

  Op inverse() const;
};

std::string encodeOp(const Op& op);
// False for text that is no encoded edit.
bool decodeOp(std::string_view text, Op* out);
// False, changing nothing, when the value at the path is not `before` or a step
// of the path is no object.
bool apply(SettingsDocument& doc, const Op& op);

struct ProjectSettingsDoc {
  SettingsDocument document;

  // False when the text is not a JSON object.
  bool load(const char* text, uint64_t length);
  // The value at the key path, or null.
  const sound::Json* kept(const std::vector<std::string>& path) const;
  // The edit that sets the value at the path to the JSON text.
  Op setJson(const std::vector<std::string>& path, std::string_view text) const;
  // Members in sorted key order.
  std::string json() const { return document.json(); }
};

// Makes the project files apply and undo settings operations with these edits.
void registerSettingsEdits();

}  // namespace tvu::settings
