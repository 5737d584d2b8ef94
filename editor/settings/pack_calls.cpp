// The packs family of the C interface: thin calls of the library. A null id
// does nothing and answers 0 (5 for an install).
#include "editor/capi/tvu_packs.h"

#include "editor/project/game_handle.h"
#include "editor/settings/pack_library.h"

// The host reads these fields by offset: six 8-byte words.
static_assert(sizeof(TVUPackRemote) == 48);
// The host receives these values as plain numbers, so a mismatch between the C header and the
// library must stop the build.
static_assert(TVU_PACK_DOWNLOADING == static_cast<int>(tvu::packs::PackState::downloading));
static_assert(TVU_PACK_NOT_REMOTE == tvu::packs::kInstallNotRemote);

namespace {

using tvu::packs::library;

// An index past the end gives null. The pointer belongs to the record in the shared library, so it
// must not be kept across calls that change the lists.
const char* idAt(uint32_t index, bool mechanics) {
  const tvu::packs::Library& shared = library();
  if (mechanics) return index < shared.mechanics.size() ? shared.mechanics[index].id.c_str() : nullptr;
  return index < shared.packs.size() ? shared.packs[index].id.c_str() : nullptr;
}

}  // namespace

extern "C" {

bool tvu_packs_add(const char* manifest, uint32_t manifest_length, const uint8_t* archive, uint32_t archive_length) {
  return tvu::packs::add(manifest, manifest_length, archive, archive_length);
}

void tvu_packs_clear(void) { tvu::packs::clear(); }

uint32_t tvu_packs_count(void) { return static_cast<uint32_t>(library().packs.size()); }

const char* tvu_packs_id(uint32_t index) { return idAt(index, false); }

uint32_t tvu_mechanics_count(void) { return static_cast<uint32_t>(library().mechanics.size()); }

const char* tvu_mechanics_id(uint32_t index) { return idAt(index, true); }

// A null game answers 0 without reaching the library.
uint32_t tvu_packs_sync_game(TVUGame* game) {
  return game != nullptr ? tvu::packs::syncGame(*tvu::sessionOf(game)) : 0;
}

uint32_t tvu_packs_catalogue(const char* text, uint32_t length) { return tvu::packs::catalogue(text, length); }

uint32_t tvu_packs_catalogue_fetched(const char* text, uint32_t length) {
  return tvu::packs::fetchedCatalogue(text, length);
}

// Hands out the library's own text without a copy, so the pointer lasts only until that text is
// replaced. With no good catalogue the answer is null, and the length is still written, as 0.
const char* tvu_packs_catalogue_good(uint32_t* length) {
  const std::string& good = library().goodCatalogue;
  if (length != nullptr) *length = static_cast<uint32_t>(good.size());
  return good.empty() ? nullptr : good.c_str();
}

// A null base is stored as an empty one. The generation goes up on every call, even when the base
// stays the same.
void tvu_packs_set_base(const char* base) {
  library().hostBase = base != nullptr ? base : "";
  ++library().generation;
}

const char* tvu_packs_base(void) {
  // Kept in the library because the caller gets a bare pointer, which has to outlive this
  // function. The next call overwrites the text.
  library().baseText = tvu::packs::baseUrl();
  return library().baseText.c_str();
}

uint8_t tvu_packs_state(const char* id) {
  return id != nullptr ? static_cast<uint8_t>(tvu::packs::state(id)) : 0;
}

uint8_t tvu_packs_failure(const char* id) {
  // The reason is reported only while the pack is in the failed state; in other states the answer
  // is 0.
  if (id == nullptr || tvu::packs::state(id) != tvu::packs::PackState::failed) return 0;
  return tvu::packs::find(id)->failure;
}

// Answers 0 and leaves the output untouched for a null argument, an unknown id or a pack that is
// not remote. On success the four strings live in fields shared by all packs, so the host must
// copy them before it asks about another pack.
int tvu_packs_remote(const char* id, TVUPackRemote* out) {
  const tvu::packs::Pack* pack = id != nullptr ? tvu::packs::find(id) : nullptr;
  if (pack == nullptr || !pack->remote || out == nullptr) return 0;
  tvu::packs::Library& shared = library();
  // Paths are relative to the base; without a base they stand alone.
  const std::string base = tvu::packs::baseUrl();
  // Plain joining with no separator added, so any slash between the two has to come from the base
  // or the path.
  shared.remoteUrl = base + pack->path;
  shared.remoteManifestUrl = base + pack->manifest;
  out->url = shared.remoteUrl.c_str();
  out->manifest_url = shared.remoteManifestUrl.c_str();
  // Copies: a catalogue may replace the pack record before the host reads them.
  shared.remoteSha256 = pack->sha256;
  shared.remoteManifestSha256 = pack->manifestSha256;
  out->sha256 = shared.remoteSha256.c_str();
  out->manifest_sha256 = shared.remoteManifestSha256.c_str();
  out->size = pack->size;
  out->manifest_size = pack->manifestSize;
  return 1;
}

void tvu_packs_download_progress(const char* id, uint64_t done, uint64_t total) {
  if (id != nullptr) tvu::packs::progress(id, done, total);
}

void tvu_packs_download_failed(const char* id, uint8_t reason) {
  if (id != nullptr) tvu::packs::failed(id, reason);
}

uint32_t tvu_packs_install(const char* id, const char* manifest, uint32_t manifest_length, const uint8_t* archive,
                           uint32_t archive_length) {
  // A null id gets the same answer as a pack that is not remote, so the host needs no extra case
  // for it.
  if (id == nullptr) return tvu::packs::kInstallNotRemote;
  return tvu::packs::install(id, manifest, manifest_length, archive, archive_length);
}

}  // extern "C"
