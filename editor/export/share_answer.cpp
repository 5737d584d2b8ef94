// Reading the share service's answer into a result code and the game's link,
// and the words for each code.
#include <cstring>
#include <limits>

#include "editor/export/service_addresses.h"
#include "editor/export/service_sentences.h"
#include "editor/export/share.h"
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/base/l10n.h"

namespace tvu::share {
namespace {

constexpr uint64_t kAnswerArenaBlock = 4096;
constexpr size_t kKeyLength = 12;
constexpr std::string_view kShareSuffix = "/share";
constexpr uint32_t kWordsCapacity = 256;

// Capital A to F are refused, so a key has a single accepted spelling.
bool isKeyDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string host() { return std::string(services::kShareHost); }

}  // namespace

// Checks both parts before joining them, since the key comes from the service's answer. Any doubt
// gives an empty string, which readAnswer() turns into kFailed.
std::string linkFor(const char* base, const char* key) {
  if (base == nullptr || key == nullptr) return {};
  const std::string_view k(key);
  if (k.size() != kKeyLength) return {};
  for (const char c : k) {
    if (!isKeyDigit(c)) return {};
  }
  const std::string_view b(base);
  // The base must be longer than the suffix, so "/share" alone is refused, as is a base with a
  // slash after it.
  if (b.size() <= kShareSuffix.size() || !b.ends_with(kShareSuffix)) return {};
  const std::string_view prefix = b.substr(0, b.size() - kShareSuffix.size());
  if (!prefix.starts_with("https://") && !prefix.starts_with("http://")) return {};
  return std::string(prefix) + "/" + std::string(k) + "/";
}

// Sorts by status first and reads the body only for a 2xx answer. The link is cleared at the
// start, so every result but kShared leaves it empty.
uint32_t readAnswer(const char* base, int32_t status, const uint8_t* answer, uint64_t length, std::string* link) {
  if (link != nullptr) link->clear();
  // A status of 0 or below means no HTTP answer arrived.
  if (status < 1) return kUnreachable;
  switch (status) {
    case 400: return kBadRequest;
    case 403: return kRefused;
    case 413: return kTooLarge;
    case 429: return kTooMany;
    default: break;
  }
  if (status < 200 || status > 299 || answer == nullptr || length == 0) return kFailed;
  // The parser takes a 32-bit length; a longer body would be cut by the cast below.
  if (length > std::numeric_limits<uint32_t>::max()) return kFailed;
  Arena arena;
  arena.init(kAnswerArenaBlock);
  // Declared outside the parse so that the link is an owned string by the time the arena, and the
  // tree parsed into it, is destroyed.
  std::string made;
  const JsonValue* root = jsonParse(reinterpret_cast<const char*>(answer), static_cast<uint32_t>(length), &arena);
  if (root != nullptr && root->type == JsonType::Object) {
    const JsonValue* key = root->get("key");
    // A missing key or one that isn't text is passed as null, which linkFor() answers with an
    // empty string.
    made = linkFor(base, key != nullptr && key->type == JsonType::String ? key->text : nullptr);
  }
  arena.destroy();
  if (made.empty()) return kFailed;
  if (link != nullptr) *link = std::move(made);
  return kShared;
}

const char* words(uint32_t code, int32_t status) {
  static L10nLiteral tooLarge =
      l10nLiteral("This game is too large to share: 20 MB at most. Smaller or fewer assets bring it under.");
  static L10nLiteral tooMany = l10nLiteral("Too many shares in a minute. Wait a moment, then try again.");
  static L10nLiteral unavailable = l10nLiteral("Instant Share isn't available in this build of Tavlo.");
  static const services::Sentence unreachable("Tavlo couldn't reach " + host() + ". Check your connection, then try again.");
  static const services::Sentence refused(host() + " didn't accept this copy of Tavlo. Update Tavlo, then try again.");
  static const services::Sentence badRequest(host() + " couldn't read this game. Try sharing it again.");
  // The placeholder stays in the hashed text, so one translation serves every status; the number
  // is filled in only after the lookup.
  static const services::Sentence failed(host() + " answered with an error ({status}). Try again later.");
  switch (code) {
    case kShared: return "";
    case kUnreachable: return unreachable.text();
    case kTooLarge: return tooLarge.text();
    case kRefused: return refused.text();
    case kTooMany: return tooMany.text();
    case kBadRequest: return badRequest.text();
    case kUnavailable: return unavailable.text();
    // Takes kFailed and any code not listed above.
    default: {
      // One buffer per thread, so a text another thread asked for is never overwritten under its reader.
      thread_local char formatted[kWordsCapacity];
      // The name must match the {status} placeholder in the sentence and its translations.
      const L10nArg argument{"status", 1, nullptr, status};
      l10nFormat(formatted, sizeof formatted, failed.text(), &argument, 1);
      return formatted;
    }
  }
}

}  // namespace tvu::share
