// Catalogues: the packs that ship with the application or that a packs server
// offers, checked whole before any of it is applied, and the base address
// that the download addresses hang from.
#include <algorithm>

#include "editor/project/version_stamp.h"
#include "editor/settings/pack_library_parts.h"
#include "editor/pack_files/pack_names.h"
#include "editor/settings/saturating_int.h"

namespace tvu::packs {
namespace {

constexpr std::string_view kSchemes[] = {"http://", "https://"};
// A SHA-256 value as hex: 32 bytes at two digits each.
constexpr size_t kDigestLength = 64;
// Looked up by the kind number that also indexes counts in readFacts, so a reordered key would
// file its number under another kind.
constexpr std::string_view kContentKeys[kAssetKindCount] = {"images", "sounds", "fonts", "tilemaps", "files"};

bool isTrue(const sound::Json& object, std::string_view key) {
  const sound::Json* value = member(object, key, JsonType::Boolean);
  return value != nullptr && value->boolean != 0;
}

bool nonEmptyText(const sound::Json& object, std::string_view key) {
  const sound::Json* value = member(object, key, JsonType::String);
  return value != nullptr && !value->text.empty();
}

// Zero fails as well as a missing or non-numeric value, so a download with no stated size refuses
// the catalogue.
bool positiveNumber(const sound::Json& object, std::string_view key) {
  const sound::Json* value = member(object, key, JsonType::Number);
  return value != nullptr && value->number > 0;
}

// Upper-case digits are refused: install compares this text directly with the digest it computes,
// with no folding of case.
bool digest(const sound::Json& object, std::string_view key) {
  const sound::Json* value = member(object, key, JsonType::String);
  return value != nullptr && value->text.size() == kDigestLength &&
         std::all_of(value->text.begin(), value->text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Checks one entry for what apply takes for granted. A bundled entry needs just a good id and a
// well-formed "requires"; one to be downloaded must also give the path, size and digest of both
// its archive and its manifest.
bool validEntry(const sound::Json& entry) {
  if (entry.type != JsonType::Object) return false;
  const sound::Json* id = member(entry, "id", JsonType::String);
  // The host names the downloaded files by the id, so it must be a safe name.
  if (id == nullptr || id->text.find('/') != std::string::npos || !isSafePackName(id->text)) return false;
  // "requires" and its "app" may both be absent, but when present they must be usable by
  // newerApplication. The version has to start with a digit: "2.1" passes, while "v2.1" makes the
  // whole catalogue invalid.
  if (const sound::Json* needs = entry.get("requires")) {
    if (needs->type != JsonType::Object) return false;
    if (const sound::Json* app = needs->get("app")) {
      if (app->type != JsonType::String || app->text.empty() || app->text.front() < '0' || app->text.front() > '9') {
        return false;
      }
    }
  }
  if (isTrue(entry, "bundled")) return true;
  return nonEmptyText(entry, "path") && nonEmptyText(entry, "manifest") && positiveNumber(entry, "size") &&
         positiveNumber(entry, "manifestSize") && digest(entry, "sha256") && digest(entry, "manifestSha256");
}

// The parsed catalogue when the whole of it is valid.
bool validCatalogue(const char* text, uint32_t length, sound::Json* root) {
  if (text == nullptr || length == 0 || !sound::parseJson(text, length, *root)) return false;
  if (root->type != JsonType::Object) return false;
  // A missing list is an error, but an empty one is valid: the test of the entries then holds for
  // none, and apply runs with nothing to add.
  const sound::Json* packs = member(*root, "packs", JsonType::Array);
  if (packs == nullptr) return false;
  if (const sound::Json* base = root->get("base")) {
    if (base->type != JsonType::String) return false;
    const std::string& address = base->text;
    if (!address.empty() && std::none_of(std::begin(kSchemes), std::end(kSchemes),
                                         [&](std::string_view scheme) { return address.starts_with(scheme); })) {
      return false;
    }
  }
  return std::all_of(packs->elements.begin(), packs->elements.end(), validEntry);
}

// Overwrites the download facts of a new or an existing pack. A key the entry lacks becomes an
// empty text or 0 rather than keeping the old value.
void readFacts(const sound::Json& entry, Pack* pack) {
  pack->remote = !isTrue(entry, "bundled");
  pack->path = entry.str("path", "");
  pack->manifest = entry.str("manifest", "");
  pack->sha256 = entry.str("sha256", "");
  pack->manifestSha256 = entry.str("manifestSha256", "");
  pack->size = settings::saturatingUint64(entry.num("size", 0));
  pack->manifestSize = settings::saturatingUint64(entry.num("manifestSize", 0));
  uint32_t counts[kAssetKindCount] = {};
  if (const sound::Json* contents = member(entry, "contents", JsonType::Object)) {
    for (uint32_t kind = 0; kind < kAssetKindCount; ++kind) {
      // Negative counts are raised to 0 before the cast; otherwise -1 would turn into 4294967295.
      counts[kind] = static_cast<uint32_t>(std::max(0, settings::finiteInt32(contents->num(kContentKeys[kind], 0))));
    }
  }
  pack->contents = countWords(counts);
}

// Builds a complete record for a pack that is not installed. The id is read first because it
// stands in for a missing title, and the entry's "author" fills both provider and author.
Pack fromEntry(const sound::Json& entry) {
  Pack pack;
  pack.id = entry.str("id", "");
  pack.title = entry.str("title", pack.id);
  pack.version = entry.str("version", "1.0");
  pack.revision = settings::finiteInt32(entry.num("revision", 1));
  pack.description = entry.str("description", "");
  pack.provider = entry.str("author", "");
  pack.author = pack.provider;
  pack.license = entry.str("license", "");
  pack.licence = entry.str("licence", "");
  pack.credit = entry.str("credit", "");
  pack.category = entry.str("category", "");
  pack.sourceURL = entry.str("source", "");
  pack.creditRequired = isTrue(entry, "creditRequired");
  readFacts(entry, &pack);
  pack.state = PackState::available;
  return pack;
}

// An entry without a required version suits any application. An equal version is accepted too,
// since the comparison must be above 0 to skip the entry.
bool newerApplication(const sound::Json& entry) {
  const sound::Json* needs = member(entry, "requires", JsonType::Object);
  const sound::Json* app = needs != nullptr ? member(*needs, "app", JsonType::String) : nullptr;
  return app != nullptr && !app->text.empty() && stamp::compareVersions(app->text.c_str(), stamp::kWrote) > 0;
}

// Merges a catalogue into the library. The root must have passed validCatalogue, because the
// "packs" list is used here without a null test.
uint32_t apply(const sound::Json& root) {
  Library& shared = library();
  if (const sound::Json* base = member(root, "base", JsonType::String); base != nullptr && !base->text.empty()) {
    shared.catalogueBase = base->text;
    if (shared.catalogueBase.back() != '/') shared.catalogueBase += '/';
  }
  uint32_t applied = 0;
  for (const sound::Json& entry : root.get("packs")->elements) {
    if (newerApplication(entry)) continue;
    const std::string id = entry.str("id", "");
    const bool remote = !isTrue(entry, "bundled");
    const int32_t at = indexOf(id);
    if (at >= 0) {
      Pack& old = shared.packs[static_cast<size_t>(at)];
      // A pack still waiting to be downloaded is replaced whole, as its title may have changed and
      // with it its place in the sorted list. The new record is built and the download's progress
      // copied before removePack, which ends the life of old.
      if (!old.installed && old.remote && remote) {
        Pack pack = fromEntry(entry);
        if (old.state == PackState::downloading || old.state == PackState::failed) {
          pack.state = old.state;
          pack.failure = old.failure;
          pack.done = old.done;
          pack.total = old.total;
        }
        removePack(shared, static_cast<size_t>(at));
        insertByTitle(shared.packs, std::move(pack));
      } else {
        // Otherwise the record keeps its title, credits and place, and just the download facts are
        // renewed. The next test sees the remote flag written here, so an uninstalled pack that
        // turned from bundled to remote becomes available.
        readFacts(entry, &old);
        if (!old.installed && old.remote && old.state != PackState::downloading) old.state = PackState::available;
      }
    } else if (remote) {
      // A bundled entry the library doesn't hold adds no record, since there is nothing to
      // download.
      insertByTitle(shared.packs, fromEntry(entry));
    }
    // Counts the entries that were not skipped for their version, including a bundled one that
    // changed nothing.
    ++applied;
  }
  ++shared.generation;
  return applied;
}

}  // namespace

// The result is 0 both for a refused catalogue and for a valid one with no entry to apply.
uint32_t catalogue(const char* text, uint32_t length) {
  sound::Json root;
  return validCatalogue(text, length, &root) ? apply(root) : 0;
}

uint32_t fetchedCatalogue(const char* text, uint32_t length) {
  sound::Json root;
  if (!validCatalogue(text, length, &root)) return 0;
  // The raw text is kept only after it proves valid, so a refused answer leaves the last good
  // catalogue in place.
  library().goodCatalogue.assign(text, length);
  return apply(root);
}

// The host's base wins over the catalogue's. The result ends in a slash, or is empty when neither
// is set.
std::string baseUrl() {
  const Library& shared = library();
  std::string base = shared.hostBase.empty() ? shared.catalogueBase : shared.hostBase;
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

}  // namespace tvu::packs
