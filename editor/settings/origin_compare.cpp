// A project's tracked files against its origin record: changed, new, removed
// or unchanged, side files folded into the file they belong to, and the line
// counts of scripts against their side copies.
#include <algorithm>
#include <array>

#include "editor/settings/origin.h"

namespace tvu::origin {
namespace {

// Sorts a project's files into changed, new, removed and unchanged against the origin record.
// compare gives each tracked name a state by content hash, merges side files such as a font's
// atlas into the file they belong to, then counts script lines and orders the list. currentHash
// spares unchanged files a new hash through the caller's optional HashCache.
struct Partner {
  std::string_view suffix;
  std::string_view partner;
};
// Tried in this order; the first suffix that fits decides.
constexpr std::array<Partner, 4> kPartners = {{
    {".meta.json", ".png"},      // a sprite's metadata belongs to its picture
    {".font.png", ".font.json"},  // a font's atlas and source belong to the font
    {".ttf", ".font.json"},
    {".otf", ".font.json"},
}};

std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A stored hash is reused only when its change number equals the current one and is not 0. A
// change number of 0 thus means a fresh hash on every call.
std::string currentHash(std::string_view name, const std::vector<uint8_t>& bytes, HashCache* cache) {
  if (cache == nullptr || !cache->changeOf) return hashOf(bytes);
  const uint64_t change = cache->changeOf(name);
  auto it = cache->slots.find(name);
  if (it != cache->slots.end() && it->second.change == change && change != 0) return it->second.hash;
  ++cache->hashed;
  std::string h = hashOf(bytes);
  cache->slots[std::string(name)] = HashCache::Slot{change, h};
  return h;
}

}  // namespace

const Change* Changes::find(std::string_view name) const {
  for (const Change& c : list)
    if (c.name == name) return &c;
  return nullptr;
}

Changes compare(const Origin& origin, const FileMap& files, HashCache* cache) {
  Changes out;
  // Without a record the result is empty, rather than a list with every file as new.
  if (!origin.present) return out;

  std::map<std::string, uint8_t, std::less<>> states;
  for (const auto& [name, hash] : origin.files) {
    if (!tracked(name)) continue;
    auto file = files.find(name);
    if (file == files.end())
      states[name] = kRemoved;
    else
      states[name] = currentHash(name, file->second, cache) == hash ? kUnchanged : kChanged;
  }
  for (const auto& [name, bytes] : files)
    if (tracked(name) && origin.hash(name) == nullptr) states[name] = kNew;

  // A side file that differs marks an unchanged partner as changed and then leaves the list. Name
  // order lets this chain: "x.font.meta.json" passes its state to "x.font.png", which comes later
  // and passes it on to "x.font.json".
  for (auto it = states.begin(); it != states.end();) {
    const std::string& name = it->first;
    auto partner = states.end();
    for (const Partner& p : kPartners) {
      if (!endsWith(name, p.suffix)) continue;
      partner = states.find(name.substr(0, name.size() - p.suffix.size()) + std::string(p.partner));
      break;
    }
    // A side file whose partner is in neither the record nor the project keeps a row of its own.
    if (partner == states.end()) {
      ++it;
      continue;
    }
    if (it->second != kUnchanged && partner->second == kUnchanged) partner->second = kChanged;
    it = states.erase(it);
  }

  for (const auto& [name, state] : states) {
    Change c;
    c.name = name;
    c.state = state;
    c.script = endsWith(name, ".py");
    if (c.script) {
      auto file = files.find(name);
      const std::string_view current = file != files.end() ? textOf(file->second) : std::string_view();
      auto side = files.find(baseName(name));
      if (state == kUnchanged) {
        c.added = 0;
        c.removed = 0;
      } else if (state == kNew) {
        // Compared with an empty text, every line counts as added.
        counts(diff("", current), &c.added, &c.removed);
      } else if (side != files.end()) {
        // A removed script is compared with an empty text, so all lines of its side copy count as
        // removed. With no side copy both numbers stay -1.
        counts(diff(textOf(side->second), state == kRemoved ? std::string_view() : current), &c.added, &c.removed);
      }
    }
    ++out.counters[state];
    out.list.push_back(std::move(c));
  }
  // States sort by their enum value, so changed files come first; within a state scripts precede
  // other files, then names decide.
  std::stable_sort(out.list.begin(), out.list.end(), [](const Change& x, const Change& y) {
    if (x.state != y.state) return x.state < y.state;
    if (x.script != y.script) return x.script;
    return x.name < y.name;
  });
  return out;
}

}  // namespace tvu::origin
