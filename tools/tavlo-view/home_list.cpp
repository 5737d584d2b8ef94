// Filling the home view from a home list, as a host fills it.
#include "tools/tavlo-view/home_list.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "platform/files/bounded_read.h"

namespace tavlo_view {
namespace {

namespace fs = std::filesystem;
using tvu::sound::Json;

// A list, a starters file or a picture larger than this is no fixture a person wrote.
constexpr uint64_t kMostListBytes = 16u << 20;
// readItem passes one less than this as the limit, so sections 0 to 3 are accepted and 4 is
// refused.
constexpr uint32_t kSectionCount = 4;  // projects, games, snippets, starters

// The file a path of the list names: beside the list, else in the catalogue folder.
fs::path resolve(const fs::path& folder, const std::string& catalogue, const std::string& name) {
  const fs::path given(name);
  if (given.is_absolute()) return given;
  const fs::path beside = folder / given;
  // When the file is in neither place the path beside the list is returned, so the read error that
  // follows names that one.
  if (fs::exists(beside) || catalogue.empty()) return beside;
  const fs::path shipped = fs::path(catalogue) / given;
  return fs::exists(shipped) ? shipped : beside;
}

// Writes its own line to `err` on failure, so callers only have to return false.
bool readNamed(const fs::path& path, std::vector<uint8_t>* bytes, std::string* err) {
  const tavlo_files::ReadOutcome outcome = tavlo_files::readFileBounded(path, kMostListBytes, *bytes);
  if (outcome == tavlo_files::ReadOutcome::Read) return true;
  *err += "tavlo-view: cannot read " + tavlo_files::readFailureText(path, outcome, kMostListBytes) + "\n";
  return false;
}

// A member that must be a text when present; `*ok` turns false when it is something else.
std::string textOf(const Json& object, const char* key, bool* ok) {
  // A missing member and a null one both give an empty text. `ok` is never set back to true, so a
  // run of calls can share one flag that is tested once at the end.
  const Json* v = object.get(key);
  if (!v || v->type == tvu::JsonType::Null) return {};
  if (v->type != tvu::JsonType::String) *ok = false;
  return v->text;
}

// A member that must be a whole number from 0 to `most` when present.
uint32_t wholeOf(const Json& object, const char* key, uint32_t most, bool* ok) {
  const Json* v = object.get(key);
  if (!v) return 0;
  // A null is refused here, unlike in textOf, because it is not a number. The range is checked
  // before the cast below: with `most` at 3, the values -1, 4 and 2.5 all fail.
  if (v->type != tvu::JsonType::Number || v->number < 0 || v->number > most || std::floor(v->number) != v->number) {
    *ok = false;
    return 0;
  }
  return static_cast<uint32_t>(v->number);
}

// Owns the texts whose pointers are later lent to a TVUHomeItem. `hasTitle` keeps an absent title,
// handed on as null, apart from an empty one.
struct ListItem {
  uint32_t section = 0;
  std::string id, title, caption, group, cover;
  uint32_t flags = 0;
  bool hasTitle = false;
};

bool readItem(const Json& e, ListItem* item) {
  if (e.type != tvu::JsonType::Object) return false;
  // wholeOf would let a missing section pass as 0, so its presence is demanded here.
  bool ok = e.get("section") != nullptr;
  item->section = wholeOf(e, "section", kSectionCount - 1, &ok);
  item->id = textOf(e, "id", &ok);
  item->hasTitle = e.get("title") && e.get("title")->type == tvu::JsonType::String;
  item->title = textOf(e, "title", &ok);
  item->caption = textOf(e, "caption", &ok);
  item->group = textOf(e, "group", &ok);
  item->flags = wholeOf(e, "flags", UINT32_MAX, &ok);
  item->cover = textOf(e, "cover", &ok);
  // The id may not be empty, since the cover calls find an item by its section and id.
  return ok && !item->id.empty();
}

}  // namespace

bool loadHomeList(const std::string& path, const std::string& catalogue, TVUViewHandle* view, std::string* err) {
  const std::string notAList = "tavlo-view: " + path + " is not a home list\n";
  std::vector<uint8_t> bytes;
  Json root;
  // The tests run left to right: the parser sees only bytes that were read, and the root's type is
  // looked at only after a successful parse. All three failures give the same message.
  if (tavlo_files::readFileBounded(path, kMostListBytes, bytes) != tavlo_files::ReadOutcome::Read ||
      !tvu::sound::parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root) ||
      root.type != tvu::JsonType::Object) {
    *err += notAList;
    return false;
  }
  // The whole list is checked before the view is touched, so a bad one changes nothing.
  const Json* items = root.get("items");
  bool ok = items != nullptr && items->type == tvu::JsonType::Array;
  std::vector<ListItem> read;
  // Testing `ok` first ends the loop at the first bad item, and also keeps a null `items` from
  // being followed when the member is missing.
  for (size_t i = 0; ok && i < items->elements.size(); ++i) {
    ListItem item;
    ok = readItem(items->elements[i], &item);
    read.push_back(std::move(item));
  }
  const std::string starters = textOf(root, "starters", &ok);
  const std::string appIcon = textOf(root, "appIcon", &ok);
  const Json* storage = root.get("storageLine");
  if (storage && storage->type != tvu::JsonType::Boolean) ok = false;
  const Json* converted = root.get("converted");
  if (converted && converted->type != tvu::JsonType::Object) ok = false;
  uint32_t convertedKind = 0;
  std::string convertedPath, convertedMade, convertedFrom;
  // With `ok` still true, `converted` is known to be an object, so its members can be looked up.
  if (ok && converted) {
    convertedKind = wholeOf(*converted, "kind", 2, &ok);
    convertedPath = textOf(*converted, "path", &ok);
    convertedMade = textOf(*converted, "made", &ok);
    convertedFrom = textOf(*converted, "from", &ok);
  }
  if (!ok) {
    *err += notAList;
    return false;
  }

  const fs::path folder = fs::path(path).parent_path();
  // The list's own form has been accepted by now, but the files it names are read as the loop
  // reaches them. An unreadable cover therefore returns false with this item and the earlier ones
  // already in the view.
  for (const ListItem& item : read) {
    // The record only borrows the item's texts, so `item` must stay alive and unchanged until the
    // call returns.
    const TVUHomeItem record{item.id.c_str(), item.hasTitle ? item.title.c_str() : nullptr, item.caption.c_str(),
                             item.group.c_str(), item.flags};
    tvu_home_add(view, item.section, &record);
    if (item.cover.empty()) continue;
    const fs::path cover = resolve(folder, catalogue, item.cover);
    std::vector<uint8_t> png;
    if (!readNamed(cover, &png, err)) return false;
    tvu_home_set_cover(view, item.section, item.id.c_str(), png.data(), png.size());
    // The view is asked afterwards whether the cover is there, and a missing one is taken to mean
    // that the bytes were not a usable picture.
    if (!tvu_home_has_cover(view, item.section, item.id.c_str())) {
      *err += "tavlo-view: " + cover.string() + " is not a PNG picture\n";
      return false;
    }
  }
  if (!starters.empty()) {
    const fs::path file = resolve(folder, catalogue, starters);
    std::vector<uint8_t> text;
    if (!readNamed(file, &text, err)) return false;
    // A result of 0 counts as a refusal.
    if (tvu_home_set_starters(view, reinterpret_cast<const char*>(text.data()), text.size()) == 0) {
      *err += "tavlo-view: " + file.string() + " is not a starters list\n";
      return false;
    }
  }
  if (!appIcon.empty()) {
    const fs::path icon = resolve(folder, catalogue, appIcon);
    std::vector<uint8_t> png;
    if (!readNamed(icon, &png, err)) return false;
    tvu_home_set_app_icon(view, png.data(), png.size());
    // The icon can be checked only on a HomeView; for another kind of view the cast gives null and
    // the check is passed over.
    const auto* home = dynamic_cast<const tvu::home::HomeView*>(tvu::viewOf(view));
    if (home && home->model.appIcon == 0) {
      *err += "tavlo-view: " + icon.string() + " is not a PNG picture\n";
      return false;
    }
  }
  // Tests that the member was given, not its value, so an explicit false reaches the view as well.
  if (storage) tvu_home_set_storage_line(view, storage->boolean);
  if (converted) {
    tvu_home_show_converted(view, convertedKind, convertedPath.c_str(), convertedMade.c_str(),
                            convertedFrom.c_str());
  }
  return true;
}

}  // namespace tavlo_view
