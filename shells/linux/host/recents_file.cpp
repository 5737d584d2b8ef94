// Keys "bookmark", "name", "lastOpened", "path" required; "locationHint" and
// "documentsRelativePath" left out when there is none (null reads as none).
// "bookmark" is written empty where it would only repeat "path"; files with
// the path's Base64 there read as before.
#include "shells/linux/host/recents_file.h"

#include <algorithm>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "shells/linux/host/host_json.h"

namespace tavlo_host {
namespace {

const std::vector<std::uint8_t> kNoBookmark;

// A text member: the text, or none when absent or null; `ok` turns false for
// a value of another type, or when a required member is missing.
std::optional<std::string> textMember(const tvu::JsonValue& object, const char* key, bool required, bool& ok) {
  const tvu::JsonValue* value = object.get(key);
  if (value == nullptr || (!required && value->type == tvu::JsonType::Null)) {
    if (required) ok = false;
    return std::nullopt;
  }
  if (value->type != tvu::JsonType::String) {
    ok = false;
    return std::nullopt;
  }
  return std::string(value->text);
}

}  // namespace

std::string recentsJson(const std::vector<RecentEntry>& entries) {
  HostJsonWriter json;
  json.beginArray();
  for (const RecentEntry& entry : entries) {
    // A bookmark here is the path's own bytes: written out it would be the
    // path a second time, in Base64. One that names the entry's path is
    // written empty, which every reader resolves from "path".
    const bool namesPath = std::equal(entry.bookmark.begin(), entry.bookmark.end(), entry.path.begin(),
                                      entry.path.end());
    json.beginObject().key("bookmark").bytes(namesPath ? kNoBookmark : entry.bookmark).key("name").text(entry.name);
    json.key("lastOpened").date(entry.lastOpened);
    if (entry.locationHint) json.key("locationHint").text(*entry.locationHint);
    json.key("path").text(entry.path);
    if (entry.documentsRelativePath) json.key("documentsRelativePath").text(*entry.documentsRelativePath);
    json.endObject();
  }
  json.endArray();
  return json.json();
}

std::optional<std::vector<RecentEntry>> parseRecents(std::string_view text) {
  tvu::Arena arena;
  arena.init(kArenaBlock);
  const tvu::JsonValue* root = tvu::jsonParse(text.data(), static_cast<std::uint32_t>(text.size()), &arena);
  bool ok = root != nullptr && root->type == tvu::JsonType::Array;
  std::vector<RecentEntry> entries;
  for (const tvu::JsonValue* item = ok ? root->first : nullptr; item != nullptr && ok; item = item->next) {
    if (item->type != tvu::JsonType::Object) {
      ok = false;
      break;
    }
    RecentEntry entry;
    const auto bookmark = textMember(*item, "bookmark", true, ok);
    const auto name = textMember(*item, "name", true, ok);
    const auto path = textMember(*item, "path", true, ok);
    entry.locationHint = textMember(*item, "locationHint", false, ok);
    entry.documentsRelativePath = textMember(*item, "documentsRelativePath", false, ok);
    const tvu::JsonValue* lastOpened = item->get("lastOpened");
    if (lastOpened == nullptr || lastOpened->type != tvu::JsonType::Number) ok = false;
    if (!ok) break;
    auto bytes = strictBase64(*bookmark);
    if (!bytes) {
      ok = false;
      break;
    }
    entry.bookmark = std::move(*bytes);
    entry.name = *name;
    entry.path = *path;
    entry.lastOpened = lastOpened->number;
    entries.push_back(std::move(entry));
  }
  arena.destroy();
  if (!ok) return std::nullopt;
  return entries;
}

}  // namespace tavlo_host
