// The home model's list and cover bookkeeping.
#include "editor/home/basics/home_model.h"

#include <algorithm>

#include "editor/home/basics/cover_pixels.h"

namespace tvu::home {
namespace {

// Names are compared as the person's projects are listed: A-Z folded, other bytes as they are.
bool sameFolded(const std::string& a, const std::string& b) {
  // Folding swaps one byte for one byte, so texts of different lengths cannot match, and the loop
  // may index both by the same i.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Bounds freeName's search, so it ends even in a list full of numbered names.
constexpr int kMaxNameSuffix = 9999;

}  // namespace

bool starterShown(const char*) { return true; }

namespace {

// FNV-1a over the bytes and their count: tells a picture set again from a changed one.
uint64_t pictureKey(const uint8_t* bytes, uint64_t length) {
  uint64_t hash = 14695981039346656037ull;
  for (uint64_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  // The low bit is forced on so that no picture gets key 0, which setCover and Item read as "no
  // picture".
  return (hash ^ length) * 1099511628211ull | 1;
}

}  // namespace

void Model::clear(uint32_t list) {
  if (list >= kListCount) return;
  for (const Item& item : lists[list]) {
    // Noted before the items go, for setCover to take back. The pixels stay in `covers`; only the
    // id and key are stored here.
    if (item.cover != 0) cleared[list][item.id] = Kept{item.cover, item.coverKey};
  }
  lists[list].clear();
  ++generation;
}

void Model::add(uint32_t list, const TVUHomeItem& item) {
  if (list >= kListCount || !item.id) return;
  if (list == TVU_HOME_STARTERS && !starterShown(item.id)) return;
  Item made;
  made.id = item.id;
  made.title = item.title ? item.title : item.id;
  made.caption = item.caption ? item.caption : "";
  made.group = item.group ? item.group : "";
  made.flags = item.flags;
  std::vector<Item>& items = lists[list];
  const auto same = [&](const Item& i) { return i.id == made.id; };
  const auto last = std::find_if(items.rbegin(), items.rend(), same);
  // `made` starts without a cover, so the old item's id and key are carried over; otherwise a mere
  // title change would take the card's picture away.
  if (last != items.rend()) {
    made.cover = last->cover;
    made.coverKey = last->coverKey;
  }
  // A known id is overwritten where it stands, which keeps the list's order; a new id goes to the
  // end.
  const auto first = std::find_if(items.begin(), items.end(), same);
  if (first != items.end()) {
    *first = std::move(made);
  } else {
    items.push_back(std::move(made));
  }
  ++generation;
}

// The pointer leads into the `covers` vector, so it holds only until a cover is appended or
// dropped.
Cover* Model::coverAt(uint32_t id) {
  if (id == 0) return nullptr;
  for (Cover& c : covers) {
    if (static_cast<uint32_t>(c.id) == id) return &c;
  }
  return nullptr;
}

uint32_t Model::putCover(uint32_t id, Cover decoded) {
  if (Cover* existing = coverAt(id)) {
    existing->width = decoded.width;
    existing->height = decoded.height;
    existing->pixels = std::move(decoded.pixels);
    ++existing->revision;
    return id;
  }
  // The counter only moves forward, so a dropped cover's id does not come back for another picture
  // while something still holds it.
  decoded.id = static_cast<int32_t>(nextCover++);
  decoded.revision = 1;
  covers.push_back(std::move(decoded));
  return static_cast<uint32_t>(covers.back().id);
}

void Model::setCover(uint32_t list, const char* id, const uint8_t* png, uint64_t length) {
  if (list >= kListCount || !id) return;
  std::vector<Item>& items = lists[list];
  const auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.id == id; });
  if (it == items.end()) return;
  const uint64_t key = png != nullptr ? pictureKey(png, length) : 0;
  const auto kept = cleared[list].find(it->id);
  // The cover is looked up again because dropCovers may have removed it since the clear; then the
  // picture is decoded as if new.
  if (key != 0 && kept != cleared[list].end() && kept->second.key == key && coverAt(kept->second.cover) != nullptr) {
    it->cover = kept->second.cover;
    it->coverKey = key;
    // An entry is used once. Left here, it would mislead: the item goes red, then blue in place
    // under the same cover id, then red again, and the old red key would match a cover that now
    // holds blue pixels.
    cleared[list].erase(kept);
    ++generation;
    return;
  }
  Cover decoded;
  // An item that has a cover gets it replaced under the same id. A refilled one starts at 0 and
  // gets a new id, leaving its former cover untouched. A failed decode only unlinks the cover,
  // which stays in `covers` until dropCovers.
  it->cover = decodeCover(png, length, &decoded) ? putCover(it->cover, std::move(decoded)) : 0;
  it->coverKey = it->cover != 0 ? key : 0;
  ++generation;
}

void Model::forgetCleared() {
  for (auto& kept : cleared) kept.clear();
}

void Model::setAppIcon(const uint8_t* png, uint64_t length) {
  Cover decoded;
  if (!decodeAppIcon(png, length, &decoded)) {
    // Must run before appIcon is zeroed, since the id is what finds the cover.
    if (appIcon != 0) dropCovers({appIcon});
    appIcon = 0;
  } else {
    appIcon = putCover(appIcon, std::move(decoded));
  }
  ++generation;
}

void Model::dropCovers(const std::vector<uint32_t>& ids) {
  std::erase_if(covers, [&](const Cover& c) {
    return std::find(ids.begin(), ids.end(), static_cast<uint32_t>(c.id)) != ids.end();
  });
}

uint32_t Model::addCover(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
  Cover c;
  c.width = width;
  c.height = height;
  c.pixels = std::move(pixels);
  return putCover(0, std::move(c));
}

const Cover* Model::cover(uint32_t id) const { return const_cast<Model*>(this)->coverAt(id); }

const Item* Model::find(uint32_t list, const char* id) const {
  if (list >= kListCount || !id) return nullptr;
  for (const Item& i : lists[list]) {
    if (i.id == id) return &i;
  }
  return nullptr;
}

const Item* Model::unsaved() const {
  for (const Item& i : lists[TVU_HOME_PROJECTS]) {
    if (i.flags & kItemUnsaved) return &i;
  }
  return nullptr;
}

const Starter* Model::starter(const std::string& id) const {
  for (const Starter& s : starters) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

std::string Model::freeName(const std::string& base) const {
  const auto taken = [&](const std::string& name) {
    for (const Item& i : lists[TVU_HOME_PROJECTS]) {
      if ((i.flags & kItemOwn) && sameFolded(i.title, name)) return true;
    }
    return false;
  };
  std::string candidate = base;
  // Each number is added to `base`, not to the last candidate. With own projects "my game" and "My
  // Game 2", the base "My Game" fails, " 2" fails and "My Game 3" is returned.
  for (int n = 2; taken(candidate) && n <= kMaxNameSuffix; ++n) candidate = base + " " + std::to_string(n);
  return candidate;
}

}  // namespace tvu::home
