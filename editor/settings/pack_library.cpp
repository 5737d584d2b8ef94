// The library itself: lookups, the kinds of files, an archive's files as
// assets, and adding or replacing a pack or mechanic from its manifest and
// archive.
#include <algorithm>
#include <array>
#include <memory>

#include "editor/pack_files/pack_archive.h"
#include "editor/settings/pack_library_parts.h"

namespace tvu::packs {
namespace {

// The suffix must be in lower case, since endsFolded folds the name but not the suffix.
struct Ending {
  std::string_view suffix;
  AssetKind kind;
};

// Tested in order: ".font.png" must win over ".png".
constexpr std::array kEndings = {
    Ending{".font.png", AssetKind::font},  Ending{".font.json", AssetKind::font}, Ending{".ttf", AssetKind::font},
    Ending{".otf", AssetKind::font},       Ending{".png", AssetKind::image},      Ending{".jpg", AssetKind::image},
    Ending{".jpeg", AssetKind::image},     Ending{".wav", AssetKind::sound},      Ending{".ogg", AssetKind::sound},
    Ending{".mod", AssetKind::sound},      Ending{".xm", AssetKind::sound},       Ending{".it", AssetKind::sound},
    Ending{".s3m", AssetKind::sound},      Ending{".mid", AssetKind::sound},      Ending{".midi", AssetKind::sound},
    Ending{".soundbank", AssetKind::sound}, Ending{".tilemap", AssetKind::tilemap},
};

// Files that go along with another asset and are left out of the counts. A font's picture has the
// kind font too, so without this a .font.json and its .font.png would count as two fonts.
constexpr std::array<std::string_view, 2> kCompanionEndings = {".font.png", ".meta.json"};

// Folds A to Z alone and leaves other bytes untouched, whatever the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsFolded(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) { return folded(a) == b; });
}

// Byte order of the titles with A to Z folded; a prefix sorts first.
bool titleBefore(std::string_view a, std::string_view b) {
  // Compared as unsigned bytes so that UTF-8 letters beyond ASCII sort after "z"; where char is
  // signed they would come before "a".
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
  });
}

// Keeps a list in title order, provided it was in order before. With no greater title the entry
// goes at the end, which also covers an empty list.
template <typename Entry>
void insertTitled(std::vector<Entry>& list, Entry entry) {
  // Before the first entry whose title is greater: equal titles keep their arrival order.
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const Entry& other) { return titleBefore(entry.title, other.title); });
  list.insert(at, std::move(entry));
}

// Held through a pointer so that resetLibrary can swap in a fresh library.
std::unique_ptr<Library>& holder() {
  static std::unique_ptr<Library> shared = std::make_unique<Library>();
  return shared;
}

// Adds a pack or replaces the one with the same id. The new record is finished before the old one
// is touched, so a manifest that can't be read changes nothing.
bool addPack(Library& library, const sound::Json& object, const uint8_t* archive, uint32_t archiveLength) {
  Pack pack;
  if (!readPack(object, &pack)) return false;
  // An archive that can't be read doesn't fail the call: the pack is still added, but not as
  // installed. This is why install looks the pack up again after add and tests its installed flag.
  if (archive != nullptr && archiveLength > 0) pack.installed = readArchive(archive, archiveLength, &pack.assets);
  pack.state = pack.installed ? PackState::installed : PackState::none;
  if (pack.installed) makePictures(library, pack);
  const int32_t old = indexOf(pack.id);
  if (old >= 0) {
    const Pack& before = library.packs[static_cast<size_t>(old)];
    // The manifest doesn't decide where a pack is downloaded from, so those facts come from the
    // old record. They are copied before removePack, after which before no longer refers to it.
    pack.remote = before.remote;
    pack.path = before.path;
    pack.manifest = before.manifest;
    pack.sha256 = before.sha256;
    pack.manifestSha256 = before.manifestSha256;
    pack.size = before.size;
    pack.manifestSize = before.manifestSize;
    if (pack.contents.empty()) pack.contents = before.contents;
    // A manifest alone does not end what the catalogue and the downloads know.
    if (!pack.installed && before.remote) {
      // A pack that is downloading or has failed stays so, with its figures; one with no state yet
      // becomes available, because it is remote.
      pack.state = before.state == PackState::none ? PackState::available : before.state;
      pack.failure = before.failure;
      pack.done = before.done;
      pack.total = before.total;
    }
    removePack(library, static_cast<size_t>(old));
  }
  insertTitled(library.packs, std::move(pack));
  return true;
}

// Works like addPack but has no download facts to carry over. An unreadable archive leaves
// hasArchive false and the mechanic is still added.
bool addMechanic(Library& library, const sound::Json& object, const uint8_t* archive, uint32_t archiveLength) {
  Mechanic mechanic;
  if (!readMechanic(object, &mechanic)) return false;
  if (archive != nullptr && archiveLength > 0) mechanic.hasArchive = readArchive(archive, archiveLength, &mechanic.assets);
  if (const Asset* cover = mechanic.asset("cover.png")) mechanic.cover = addCover(library, cover->bytes);
  const auto old = std::find_if(library.mechanics.begin(), library.mechanics.end(),
                                [&](const Mechanic& m) { return m.id == mechanic.id; });
  if (old != library.mechanics.end()) {
    // The picture has to go first, since its reference is read from the record that the next line
    // erases.
    dropPicture(library, old->cover);
    library.mechanics.erase(old);
  }
  insertTitled(library.mechanics, std::move(mechanic));
  return true;
}

}  // namespace

Library& library() { return *holder(); }

// Destroys the old library, so references from library() and pointers from find or findMechanic
// must not be used afterwards. Unlike clear, it also drops the base addresses and starts the
// generation afresh.
void resetLibrary() { holder() = std::make_unique<Library>(); }

// Names must match exactly, case included. The pointer leads into the pack's own list and lasts no
// longer than that list stays unchanged.
const Asset* Pack::asset(std::string_view name) const {
  for (const Asset& each : assets) {
    if (each.name == name) return &each;
  }
  return nullptr;
}

uint32_t Pack::count(AssetKind kind) const {
  return static_cast<uint32_t>(std::count_if(assets.begin(), assets.end(), [&](const Asset& a) {
    return a.kind == kind && !companion(a.name);
  }));
}

const Asset* Mechanic::asset(std::string_view name) const {
  for (const Asset& each : assets) {
    if (each.name == name) return &each;
  }
  return nullptr;
}

// An empty text means that no digest is listed for the file.
std::string Mechanic::hash(std::string_view file) const {
  for (const MechanicDigest& each : sha256) {
    if (each.file == file) return each.hex;
  }
  return {};
}

// Case doesn't matter: "Title.FONT.PNG" is a font. A name with no known ending is a plain file.
AssetKind kindOf(std::string_view name) {
  for (const Ending& ending : kEndings) {
    if (endsFolded(name, ending.suffix)) return ending.kind;
  }
  return AssetKind::file;
}

// The output is emptied first, so after a failure it holds nothing rather than the previous
// assets.
bool readArchive(const uint8_t* bytes, uint32_t length, std::vector<Asset>* out) {
  out->clear();
  std::vector<PackFile> files;
  if (!readPackArchive(bytes, length, &files)) return false;
  out->reserve(files.size());
  for (PackFile& file : files) {
    Asset asset;
    // The kind is worked out from the name, so this must precede the move of the name.
    asset.kind = kindOf(file.name);
    asset.name = std::move(file.name);
    asset.bytes = std::move(file.bytes);
    out->push_back(std::move(asset));
  }
  return true;
}

bool companion(std::string_view name) {
  return std::any_of(kCompanionEndings.begin(), kCompanionEndings.end(),
                     [&](std::string_view suffix) { return endsFolded(name, suffix); });
}

// The pointer leads into the sorted list: adding or removing a pack can move the records, so look
// it up again after such a change.
Pack* find(std::string_view id) {
  const int32_t at = indexOf(id);
  return at < 0 ? nullptr : &library().packs[static_cast<size_t>(at)];
}

int32_t indexOf(std::string_view id) {
  const std::vector<Pack>& packs = library().packs;
  for (size_t i = 0; i < packs.size(); ++i) {
    if (packs[i].id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

Mechanic* findMechanic(std::string_view id) {
  for (Mechanic& mechanic : library().mechanics) {
    if (mechanic.id == id) return &mechanic;
  }
  return nullptr;
}

// Takes a manifest with or without an archive and lets its kind choose the list. Any other kind
// adds nothing and returns false, and the generation rises only when something was added.
bool add(const char* manifest, uint32_t manifestLength, const uint8_t* archive, uint32_t archiveLength) {
  if (manifest == nullptr || manifestLength == 0) return false;
  sound::Json root;
  if (!sound::parseJson(manifest, manifestLength, root)) return false;
  const sound::Json* object = manifestObject(root);
  if (object == nullptr) return false;
  const std::string kind = manifestKind(*object);
  Library& shared = library();
  bool added = false;
  if (kind == "pack") added = addPack(shared, *object, archive, archiveLength);
  if (kind == "mechanic") added = addMechanic(shared, *object, archive, archiveLength);
  if (added) ++shared.generation;
  return added;
}

// Empties the lists in place: the library object and its base addresses stay, and the generation
// goes on counting up instead of starting again.
void clear() {
  Library& shared = library();
  shared.packs.clear();
  shared.mechanics.clear();
  shared.pictures.clear();
  shared.goodCatalogue.clear();
  ++shared.generation;
}

void insertByTitle(std::vector<Pack>& packs, Pack pack) { insertTitled(packs, std::move(pack)); }

void insertByTitle(std::vector<Mechanic>& mechanics, Mechanic mechanic) {
  insertTitled(mechanics, std::move(mechanic));
}

// The pictures are dropped while the record still exists to name them. The index must be valid,
// and later packs move down by one.
void removePack(Library& library, size_t index) {
  dropPictures(library, library.packs[index]);
  library.packs.erase(library.packs.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace tvu::packs
