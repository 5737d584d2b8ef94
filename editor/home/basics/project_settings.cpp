// The settings rewrite of a new project: "meta" and "experimental" made
// objects, the request's size and palette taken when valid, and the version stamp.
#include "editor/home/basics/project_settings.h"

#include <cstring>

#include "editor/base/heap_json.h"
#include "editor/picture/palette.h"
#include "editor/project/version_stamp.h"
#include "engine/settings_search.h"

namespace tvu::home {
namespace {

// "YYYY-MM-DDTHH:MM:SSZ" is 20 bytes.
constexpr size_t kShortestStamp = 20;
constexpr size_t kTimeSeparatorAt = 10;

sound::Json& objectMember(sound::Json& object, std::string_view key) {
  sound::Json& m = jsonField(object, key);
  if (m.type != JsonType::Object) m = jsonObject();
  return m;
}

// The request's scene size is taken only where the settings document and the
// engine can hold it; anything else would be stored but played at the default size.
bool sceneSizeFits(double width, double height) {
  return width >= kMinSceneSize.x && width <= kMaxSceneSize.x && height >= kMinSceneSize.y &&
         height <= kMaxSceneSize.y;
}

void applyRequest(const sound::Json& req, sound::Json& root) {
  if (const sound::Json* size = req.get("sceneSize")) {
    const double width = size->type == JsonType::Object ? size->num("width", 0) : 0;
    const double height = size->type == JsonType::Object ? size->num("height", 0) : 0;
    if (sceneSizeFits(width, height)) {
      sound::Json value = jsonObject();
      jsonField(value, "height") = jsonNumber(height);
      jsonField(value, "width") = jsonNumber(width);
      jsonField(root, "sceneSize") = std::move(value);
    }
  }
  const sound::Json* palette = req.get("palette");
  if (palette && palette->type == JsonType::String && !palette->text.empty() &&
      std::strcmp(pixel::paletteNamed(palette->text.c_str()).id, palette->text.c_str()) == 0) {
    jsonField(root, "defaultPalette") = jsonString(palette->text);
  }
}

}  // namespace

std::string dateFor266(const char* text) {
  std::string t = text ? text : "";
  if (t.size() >= kShortestStamp && t.back() == 'Z' && t.find('.') == std::string::npos &&
      t[kTimeSeparatorAt] == 'T') {
    t.insert(t.size() - 1, ".000");
  }
  return t;
}

std::string projectSettings(const char* settings, uint64_t length, const char* request, const char* projectID,
                            const char* createdAt) {
  const std::string time = dateFor266(createdAt);
  sound::Json root;
  if (!settings || length == 0 || !sound::parseJson(settings, length, root) || root.type != JsonType::Object) {
    root = jsonObject();
  }
  sound::Json& meta = objectMember(root, "meta");
  if (projectID && *projectID) jsonField(meta, "projectID") = jsonString(projectID);
  if (!time.empty()) {
    jsonField(meta, "createdAt") = jsonString(time);
    jsonField(meta, "modifiedAt") = jsonString(time);
  }
  jsonField(meta, "revision") = jsonNumber(1);
  sound::Json req;
  if (request && *request && sound::parseJson(request, std::strlen(request), req) && req.type == JsonType::Object) {
    applyRequest(req, root);
  }
  jsonField(objectMember(root, "experimental"), "runtime") = jsonString("tavlo-script");
  stamp::apply(root, "");
  return sound::jsonWrite(root);
}

}  // namespace tvu::home
