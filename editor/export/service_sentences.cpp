/*
 * Builds each sentence that names a web address once, on first use, and hands out the same object
 * from then on. The address is joined in before the constructor hashes the text, so the lookup key
 * covers the finished sentence. Changing a word or an address therefore changes the key, and the
 * translation tables must follow.
 */
#include "editor/export/service_sentences.h"

#include <utility>

#include "editor/base/l10n.h"
#include "editor/export/service_addresses.h"

namespace tvu::services {

// The hash reads english_, not the moved-from parameter, so english_ must stay declared before
// hash_ in the class.
Sentence::Sentence(std::string english) : english_(std::move(english)), hash_(l10nHash(english_.c_str())) {}

// tavlo-texts: from the service sentences, listed at run time
const char* Sentence::text() const { return l10nLookup(hash_, english_.c_str()); }

const Sentence& webBuildReady() {
  static const Sentence sentence("Your web build is ready. To put it online, see " + std::string(kExportingGuide) + ".");
  return sentence;
}

const Sentence& webBuildDescription() {
  static const Sentence sentence("The game as a web page, for any website: your own, a game jam's, " +
                                 std::string(kGameHostingSite) + ".");
  return sentence;
}

const Sentence& shareDescription() {
  static const Sentence sentence("Tavlo puts your game on " + std::string(kShareHost) +
                                 " and gives you a link. Anyone with it can play in their browser for 7 days.");
  return sentence;
}

const Sentence& shareInsteadWords() {
  // The escape is the single angle mark between menu names; it is part of the hashed text.
  static const Sentence sentence("Share \u203A Share Link puts it on " + std::string(kShareHost) +
                                 " for 7 days: a link to play, nothing to download.");
  return sentence;
}

const Sentence& pageLead() {
  static const Sentence sentence("A page on " + std::string(kPageSite) + " where anyone can play it.");
  return sentence;
}

const Sentence& youngerFooter() {
  static const Sentence sentence("A web build plays on any website: your own, a game jam's, " +
                                 std::string(kGameHostingSite) + ".");
  return sentence;
}

}  // namespace tvu::services
