// A stand-in for the pack library until the content library fills it from the
// installed packs and the catalogue: the packs are those a caller puts in.
#include "editor/settings/pack_library.h"

#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/settings/pack_words.h"

namespace tvu::packs {

Library& library() {
  static Library shared;
  return shared;
}

const Pack* find(std::string_view id) {
  for (const Pack& pack : library().packs) {
    if (pack.id == id) return &pack;
  }
  return nullptr;
}

const Mechanic* findMechanic(std::string_view id) {
  for (const Mechanic& mechanic : library().mechanics) {
    if (mechanic.id == id) return &mechanic;
  }
  return nullptr;
}

void requested(std::string_view id) {
  for (Pack& pack : library().packs) {
    if (pack.id != id || pack.installed || !pack.remote || pack.download == kDownloading) continue;
    pack.download = kDownloading;
    pack.percent = 0;
    ++library().changes;
  }
}

std::string downloadWords(const Pack& pack) {
  if (pack.download == kDownloadFailed) return l10nLookup(l10nHash("Download Failed"), "Download Failed");
  char words[64];
  if (pack.download == kDownloading) {
    std::snprintf(words, sizeof words, "%s %u%%", l10nLookup(l10nHash("Downloading\u2026"), "Downloading\u2026"),
                  pack.percent);
    return words;
  }
  std::snprintf(words, sizeof words, "%s \u00B7 %s", l10nLookup(l10nHash("Download"), "Download"),
                sizeWords(pack.bytes).c_str());
  return words;
}

}  // namespace tvu::packs
