// Downloads as the host reports them, and installing what arrived: the digests
// and the id are checked before the pack replaces its catalogue record, so a
// refused download never leaves a half-installed pack behind.
#include <cstdio>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/base/sha256.h"
#include "editor/settings/pack_library_parts.h"
#include "editor/settings/pack_words.h"

namespace tvu::packs {
namespace {

constexpr uint64_t kWholePercent = 100;

L10nLiteral offlineWords = l10nLiteral("Couldn't download: you seem to be offline.");
L10nLiteral noAnswerWords = l10nLiteral("Couldn't download: the server didn't answer.");
L10nLiteral damagedWords = l10nLiteral("Couldn't download: the file arrived damaged.");
L10nLiteral notSavedWords = l10nLiteral("Couldn't download: Tavlo couldn't save it.");

const char* failureWords(uint8_t reason) {
  switch (reason) {
    case kFailedNoAnswer: return noAnswerWords.text();
    case kFailedDamaged: return damagedWords.text();
    case kFailedNotSaved: return notSavedWords.text();
    default: return offlineWords.text();
  }
}

// A download report or request concerns a pack that is not installed yet.
Pack* waiting(std::string_view id) {
  Pack* pack = find(id);
  return pack != nullptr && !pack->installed ? pack : nullptr;
}

uint8_t damaged(std::string_view id) {
  failed(id, kFailedDamaged);
  return kFailedDamaged;
}

// The manifest's "id" and "kind", from its object or the first of its array.
bool manifestFacts(const char* manifest, uint32_t length, std::string* id, std::string* kind) {
  sound::Json root;
  if (!sound::parseJson(manifest, length, root)) return false;
  const sound::Json* object = manifestObject(root);
  if (object == nullptr) return false;
  *id = object->str("id", "");
  *kind = manifestKind(*object);
  return true;
}

}  // namespace

PackState state(std::string_view id) {
  const Pack* pack = find(id);
  if (pack == nullptr) return PackState::none;
  return pack->installed ? PackState::installed : pack->state;
}

void requested(std::string_view id) {
  Pack* pack = waiting(id);
  if (pack == nullptr || !pack->remote) return;
  pack->state = PackState::downloading;
  pack->failure = 0;
  pack->done = 0;
  pack->total = pack->size;
  ++library().generation;
}

void progress(std::string_view id, uint64_t done, uint64_t total) {
  Pack* pack = waiting(id);
  if (pack == nullptr) return;
  pack->state = PackState::downloading;
  pack->done = done;
  pack->total = total;
  ++library().generation;
}

void failed(std::string_view id, uint8_t reason) {
  Pack* pack = waiting(id);
  if (pack == nullptr) return;
  pack->state = PackState::failed;
  pack->failure = reason < kFailedNoAnswer ? kFailedOffline : reason;
  ++library().generation;
}

uint8_t install(std::string_view id, const char* manifest, uint32_t manifestLength, const uint8_t* archive,
                uint32_t archiveLength) {
  const Pack* pack = find(id);
  if (pack == nullptr || !pack->remote) return kInstallNotRemote;
  if (manifest == nullptr || archive == nullptr) return damaged(id);
  if (sha256Hex(manifest, manifestLength) != pack->manifestSha256 || sha256Hex(archive, archiveLength) != pack->sha256) {
    return damaged(id);
  }
  std::string manifestId;
  std::string kind;
  // Another id, or a mechanic under the pack's id, would replace something else.
  if (!manifestFacts(manifest, manifestLength, &manifestId, &kind) || manifestId != id || kind != "pack") {
    return damaged(id);
  }
  if (!add(manifest, manifestLength, archive, archiveLength)) return damaged(id);
  const Pack* now = find(id);
  return now != nullptr && now->installed ? 0 : damaged(id);
}

std::string downloadWords(const Pack& pack) {
  if (pack.installed || !pack.remote) return {};
  if (pack.state == PackState::failed) return failureWords(pack.failure);
  if (pack.state == PackState::downloading) {
    if (pack.total == 0) return l10nLookup(l10nHash("Downloading\u2026"), "Downloading\u2026");
    // Wide enough that done x 100 cannot overflow for any byte count.
    const auto percent = static_cast<int64_t>(
        pack.done >= pack.total ? kWholePercent
                                : static_cast<long double>(pack.done) * kWholePercent / static_cast<long double>(pack.total));
    const L10nArg argument{"percent", 1, nullptr, percent};
    return formatted(l10nLookup(l10nHash("Downloading\u2026 {percent}%"), "Downloading\u2026 {percent}%"), &argument,
                     1);
  }
  const std::string size = sizeWords(pack.size);
  const L10nArg argument{"size", 0, size.c_str(), 0};
  return formatted(l10nLookup(l10nHash("Download \u00B7 {size}"), "Download \u00B7 {size}"), &argument, 1);
}

}  // namespace tvu::packs
