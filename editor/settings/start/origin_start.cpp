// A template's files made into a new project: settings, origin record, side
// copies, then starter art and the requested mechanics folded into one undo step.
#include "editor/settings/start/origin_start.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/assets/art_request.h"
#include "editor/base/heap_json.h"
#include "editor/home/basics/project_settings.h"
#include "editor/settings/mechanic_add.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/origin.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::origin {
namespace {

constexpr const char* kSettingsName = "settings.tavloproj";

void storeText(game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The host's origin object, or false when it is given and not acceptable.
bool parseOrigin(const char* origin, bool* wanted, sound::Json* out) {
  *wanted = origin != nullptr && origin[0] != '\0';
  if (!*wanted) return true;
  if (!sound::parseJson(origin, std::strlen(origin), *out) || out->type != JsonType::Object) return false;
  const sound::Json* kind = out->get("kind");
  return kind != nullptr && kind->type == JsonType::String && validKind(kind->text);
}

// The origin record for the settings and the names of stale side copies.
sound::Json recordOf(const game::Session& session, sound::Json host, const char* at,
                     std::vector<std::string>* stale) {
  host.text.clear();
  jsonRemove(host, "at");
  jsonRemove(host, "files");
  if (at != nullptr && at[0] != '\0') jsonField(host, "at") = jsonString(home::dateFor266(at));
  sound::Json files = jsonObject();
  for (const auto& [name, bytes] : session.files) {
    if (isOriginFile(name))
      stale->push_back(name);
    else if (tracked(name))
      files.members.push_back(sound::JsonMember{name, jsonString(hashOf(bytes))});
  }
  jsonField(host, "files") = std::move(files);
  return host;
}

// The request as an object; false for none or anything else.
bool parsedRequest(const char* request, sound::Json* root) {
  return request != nullptr && sound::parseJson(request, std::strlen(request), *root) && root->type == JsonType::Object;
}

// The name typed for the project becomes the game's title. A starter's own
// title, under the older key, gives way to it in its place.
std::string titled(const std::string& settings, const char* request) {
  sound::Json asked;
  if (!parsedRequest(request, &asked)) return settings;
  const sound::Json* name = asked.get("name");
  if (name == nullptr || name->type != JsonType::String || name->text.empty()) return settings;
  sound::Json root;
  if (!sound::parseJson(settings.data(), settings.size(), root) || root.type != JsonType::Object) return settings;
  root.text.clear();
  const auto old = std::find_if(root.members.begin(), root.members.end(),
                                [](const sound::JsonMember& m) { return m.key == settings::kOldTitleKey; });
  if (old != root.members.end() && root.get("title") == nullptr) {
    old->key = "title";
    old->value = jsonString(name->text);
  } else {
    jsonRemove(root, settings::kOldTitleKey);
    jsonField(root, "title") = jsonString(name->text);
  }
  return sound::jsonWrite(root);
}

// The non-empty texts of the request's "include" array, in order.
std::vector<std::string> includedMechanics(const char* request) {
  std::vector<std::string> names;
  sound::Json root;
  if (!parsedRequest(request, &root)) return names;
  const sound::Json* include = root.get("include");
  if (include == nullptr || include->type != JsonType::Array) return names;
  for (const sound::Json& e : include->elements)
    if (e.type == JsonType::String && !e.text.empty()) names.push_back(e.text);
  return names;
}

}  // namespace

bool start(game::Session& session, const char* request, const char* projectId, const char* at, const char* origin) {
  bool wanted = false;
  sound::Json host;
  if (!parseOrigin(origin, &wanted, &host)) return false;
  art::Request art;
  if (!art::readRequest(request, &art)) return false;

  const std::vector<uint8_t>* old = session.file(kSettingsName);
  std::string settings = titled(
      home::projectSettings(old != nullptr ? reinterpret_cast<const char*>(old->data()) : nullptr,
                            old != nullptr ? old->size() : 0, request, projectId, at),
      request);
  if (wanted) {
    sound::Json root;
    // projectSettings always writes an object; anything else would be its fault.
    if (!sound::parseJson(settings.data(), settings.size(), root) || root.type != JsonType::Object) return false;
    std::vector<std::string> stale;
    sound::Json record = recordOf(session, std::move(host), at, &stale);
    root.text.clear();
    sound::Json& meta = jsonField(root, "meta");
    if (meta.type != JsonType::Object) meta = jsonObject();
    meta.text.clear();
    jsonField(meta, "origin") = std::move(record);
    settings = sound::jsonWrite(root);

    for (const std::string& name : stale) session.setFile(name, nullptr, 0);
    std::vector<std::string> scripts;
    for (const auto& [name, bytes] : session.files)
      if (isScript(name)) scripts.push_back(name);
    for (const std::string& name : scripts) {
      const std::vector<uint8_t> bytes = *session.file(name);
      session.setFile(baseName(name), bytes.data(), bytes.size());
    }
  }
  storeText(session, kSettingsName, settings);

  ProjectFiles& history = session.projectFiles();
  history.refresh();
  const size_t first = history.undoSteps.size();
  if (art.valid) art::apply(session, art, at);
  // A mechanic that cannot be added leaves the project as made so far: the
  // project still starts, as the template and its art are sound.
  const std::vector<std::string> mechanics = includedMechanics(request);
  if (!mechanics.empty()) mechanics::include(session, mechanics, nullptr);
  history.fold(first);
  return true;
}

}  // namespace tvu::origin
