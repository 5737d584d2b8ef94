// Reading and writing the version stamp, and the comparison of version texts,
// which is the script front end's one rule.
#include "editor/project/version_stamp.h"

#include <string_view>

#include "editor/project/version_needs.h"
#include "script/front/name_tables.h"

namespace tvu::stamp {
namespace {

// These three keys are the stored format: `read` looks them up and `apply` writes them, so
// changing one makes stamps already in projects unreadable.
constexpr std::string_view kStampKey = "tavlo";
constexpr std::string_view kNeedsKey = "needs";
constexpr std::string_view kWroteKey = "wrote";

bool newer(const std::string& a, const std::string& b) { return tavlo_script::compare_versions(a, b) > 0; }

// A missing member and one that is not a string both come back as "", so a stamp with "needs": 3
// reads as naming no need.
std::string stringMember(const sound::Json& object, std::string_view key) {
  const sound::Json* value = object.get(key);
  return value != nullptr && value->type == JsonType::String ? value->text : std::string();
}

// After a false result `root` may still hold a parsed value of another type, such as an array, so
// callers use it only after true.
bool parseObject(const char* text, uint64_t length, sound::Json& root) {
  if (text == nullptr || length == 0) return false;
  return sound::parseJson(text, length, root) && root.type == JsonType::Object;
}

}  // namespace

int compareVersions(const char* a, const char* b) {
  return tavlo_script::compare_versions(a != nullptr ? std::string_view(a) : std::string_view(),
                                        b != nullptr ? std::string_view(b) : std::string_view());
}

Stamp read(const char* text, uint64_t length) {
  Stamp result;
  sound::Json root;
  if (!parseObject(text, length, root)) return result;
  const sound::Json* stamp = root.get(kStampKey);
  if (stamp == nullptr || stamp->type != JsonType::Object) return result;
  // Set before the members are looked at: a stamp of {} is found yet has empty texts, which is why
  // `newerNeeded` tests `needs` as well.
  result.found = true;
  result.wrote = stringMember(*stamp, kWroteKey);
  result.needs = stringMember(*stamp, kNeedsKey);
  return result;
}

// The stamped need can go down as well as up. With a floor of 1.0, `reads` 1.4 and `projectNeeds`
// 1.2, an old need of 1.3 drops to 1.2, while an old need of 1.6 stays.
bool apply(sound::Json& root, const std::string& projectNeeds, const std::string& wrote, const std::string& reads) {
  if (root.type != JsonType::Object) return false;
  const sound::Json* old = root.get(kStampKey);
  std::string oldWrote;
  std::string oldNeeds;
  // The texts are copied out because `old` points into `root`, whose stamp is replaced further
  // down.
  if (old != nullptr && old->type == JsonType::Object) {
    oldWrote = stringMember(*old, kWroteKey);
    oldNeeds = stringMember(*old, kNeedsKey);
  }
  std::string newNeeds = needs::floor();
  if (newer(projectNeeds, newNeeds)) newNeeds = projectNeeds;
  // A need stamped by a newer editor that this one does not know stays: this
  // editor cannot tell whether the project still uses what raised it.
  if (newer(oldNeeds, reads) && newer(oldNeeds, newNeeds)) newNeeds = oldNeeds;
  // False means `root` was not touched, which lets `stamped` hand back the given text. The null
  // test makes sure an absent stamp is written whatever the texts are.
  if (old != nullptr && oldWrote == wrote && oldNeeds == newNeeds) return false;

  // Built from an empty object, so the new stamp holds just these two members and nothing else
  // from the old one.
  sound::Json stamp = jsonObject();
  jsonField(stamp, kNeedsKey) = jsonString(newNeeds);
  jsonField(stamp, kWroteKey) = jsonString(wrote);
  jsonField(root, kStampKey) = std::move(stamp);
  return true;
}

bool apply(sound::Json& root, const std::string& projectNeeds) {
  return apply(root, projectNeeds, kWrote, needs::reads());
}

std::string stamped(const char* text, uint64_t length, const std::string& projectNeeds) {
  const std::string given = text != nullptr ? std::string(text, length) : std::string();
  sound::Json root;
  if (!parseObject(text, length, root)) return given;
  // Only a changed root goes through the JSON writer, whose layout may differ from that of the
  // given text.
  if (!apply(root, projectNeeds)) return given;
  return foundationJson(root, FoundationWriter::Encoder);
}

std::string newerNeeded(const char* text, uint64_t length) {
  const Stamp stamp = read(text, length);
  // The comparison is strict: a need equal to what this build reads gives "".
  if (stamp.found && !stamp.needs.empty() && newer(stamp.needs, needs::reads())) return stamp.needs;
  return std::string();
}

}  // namespace tvu::stamp
