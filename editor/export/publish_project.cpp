// What publishing reads of a game: its project id, and its (always empty) record.
#include "editor/base/heap_json.h"
#include "editor/export/publish.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"

namespace tvu::publish {
namespace {

// Finds a game's project id in the JSON of its settings file, and answers the record query with a
// default record.
std::string stringMember(const sound::Json& object, std::string_view key) {
  const sound::Json* member = object.get(key);
  return member != nullptr && member->type == JsonType::String ? member->text : std::string();
}

std::string trimmed(const std::string& text) {
  constexpr std::string_view kBlank = " \t\r\n";
  const size_t from = text.find_first_not_of(kBlank);
  if (from == std::string::npos) return {};
  // For " a1\n" from is 1 and the last kept position is 2, which gives the two characters "a1".
  return text.substr(from, text.find_last_not_of(kBlank) - from + 1);
}

}  // namespace

// With listed false, tvu_publish_project takes its default page branch and reports kNoPage and no
// changes.
Project project(TVUGame*) { return Project{}; }

std::string projectIdOf(TVUGame* game) {
  if (game == nullptr) return {};
  const std::vector<uint8_t>* file = sessionOf(game)->file(game::kSettingsFile);
  sound::Json settings;
  // The null test must stay first, as the parse reads through file.
  if (file == nullptr || !sound::parseJson(reinterpret_cast<const char*>(file->data()), file->size(), settings) ||
      settings.type != JsonType::Object) {
    return {};
  }
  std::string id;
  if (const sound::Json* meta = settings.get("meta"); meta != nullptr && meta->type == JsonType::Object) {
    id = stringMember(*meta, "projectID");
  }
  // The id inside meta wins; the top-level one serves when that is absent, empty or not a string.
  if (id.empty()) id = stringMember(settings, "projectID");
  return trimmed(id);
}

}  // namespace tvu::publish
