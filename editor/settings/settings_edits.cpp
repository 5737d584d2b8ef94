// Settings edits: encoding, applying by compare-and-set, and their registration
// with the project files.
#include "editor/settings/settings_edits.h"

#include "editor/project/project_services.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/tunes.h"

namespace tvu::settings {
namespace {

// Compact text with members sorted, so a value compares equal however the
// file that held it ordered its members.
std::string canonical(std::string_view text) {
  // Empty text means "no value" and stays empty, so it compares equal to a member that isn't
  // there.
  if (text.empty()) return {};
  sound::Json value;
  if (!sound::parseJson(text.data(), text.size(), value)) return {};
  return foundationJson(value, FoundationWriter::Encoder);
}

// An empty path gives the root itself. Null covers both a missing key and a step into something
// that is not an object.
const sound::Json* find(const sound::Json& root, const std::vector<std::string>& path) {
  const sound::Json* at = &root;
  for (const std::string& key : path) {
    if (at->type != JsonType::Object) return nullptr;
    at = at->get(key);
    if (at == nullptr) return nullptr;
  }
  return at;
}

sound::Json* member(sound::Json& object, std::string_view key) {
  for (sound::JsonMember& m : object.members) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

bool applyText(SettingsDocument& doc, std::string_view text) {
  Op op;
  return decodeOp(text, &op) && apply(doc, op);
}

// Decodes first and writes the result only on success, so a malformed edit leaves *inverse
// untouched.
bool invertText(std::string_view text, std::string* inverse) {
  Op op;
  if (!decodeOp(text, &op)) return false;
  *inverse = encodeOp(op.inverse());
  return true;
}

}  // namespace

// The members are filled in order as path, before, after, so passing after first is what swaps the
// two.
Op Op::inverse() const { return Op{path, after, before}; }

// Both values are JSON texts wrapped in strings, which keeps an absent value, "", apart from a
// JSON null, "null". decodeOp relies on this and demands strings for both.
std::string encodeOp(const Op& op) {
  sound::Json edit = jsonObject();
  sound::Json& path = jsonField(edit, "path");
  path.type = JsonType::Array;
  for (const std::string& key : op.path) path.elements.push_back(jsonString(key));
  jsonField(edit, "before") = jsonString(op.before);
  jsonField(edit, "after") = jsonString(op.after);
  return sound::jsonWrite(edit);
}

// Builds the edit in a local and moves it out last, so *out changes only when the whole text is
// valid. The path needs at least one key, and each must be a string.
bool decodeOp(std::string_view text, Op* out) {
  sound::Json edit;
  if (text.empty() || !sound::parseJson(text.data(), text.size(), edit) || edit.type != JsonType::Object) return false;
  const sound::Json* path = edit.get("path");
  const sound::Json* before = edit.get("before");
  const sound::Json* after = edit.get("after");
  if (path == nullptr || path->type != JsonType::Array || path->elements.empty()) return false;
  if (before == nullptr || before->type != JsonType::String || after == nullptr || after->type != JsonType::String) {
    return false;
  }
  Op op;
  for (const sound::Json& key : path->elements) {
    if (key.type != JsonType::String) return false;
    op.path.push_back(key.text);
  }
  op.before = before->text;
  op.after = after->text;
  *out = std::move(op);
  return true;
}

bool apply(SettingsDocument& doc, const Op& op) {
  if (op.path.empty()) return false;
  sound::Json value;
  if (!op.after.empty() && !sound::parseJson(op.after.data(), op.after.size(), value)) return false;
  const sound::Json* current = find(doc.kept, op.path);
  // Both sides go through the same sorted writer, so a stored {"b":1,"a":2} matches a before of
  // {"a":2,"b":1}. An absent member becomes empty text, matching an empty before.
  const std::string now = current != nullptr ? foundationJson(*current, FoundationWriter::Encoder) : std::string();
  if (now != canonical(op.before)) return false;
  sound::Json* parent = &doc.kept;
  // Missing objects on the way are created, unlike a member of another type, which refuses the
  // edit. Nothing is left half made: below a created object each further step is new as well, so
  // no later type check can fail.
  for (size_t i = 0; i + 1 < op.path.size(); ++i) {
    if (parent->type != JsonType::Object) return false;
    sound::Json* next = member(*parent, op.path[i]);
    if (next == nullptr) {
      // Succeeds without touching generation, because the document has not changed.
      if (op.after.empty()) return true;  // nothing there to remove
      next = &jsonField(*parent, op.path[i]);
      *next = jsonObject();
    }
    parent = next;
  }
  if (parent->type != JsonType::Object) return false;
  if (op.after.empty()) {
    jsonRemove(*parent, op.path.back());
  } else {
    value.text.clear();
    jsonField(*parent, op.path.back()) = std::move(value);
  }
  ++doc.generation;
  return true;
}

bool ProjectSettingsDoc::load(const char* text, uint64_t length) { return document.load(text, length); }

const sound::Json* ProjectSettingsDoc::kept(const std::vector<std::string>& path) const {
  return find(document.kept, path);
}

// The old value is written in stored order here; apply brings it to canonical form before
// comparing, so the order doesn't matter.
Op ProjectSettingsDoc::setJson(const std::vector<std::string>& path, std::string_view text) const {
  const sound::Json* current = kept(path);
  return Op{path, current != nullptr ? sound::jsonWrite(*current) : std::string(), std::string(text)};
}

namespace {

// The id alone decides the result. moduleText serves only for the hash, which is written when the
// caller passes somewhere to put it.
bool libraryMechanic(std::string_view id, std::string_view moduleText, std::string* normalisedHash) {
  if (packs::findMechanic(id) == nullptr) return false;
  if (normalisedHash) *normalisedHash = mechanics::moduleHash(moduleText);
  return true;
}

}  // namespace

// Starts from a copy of the current services and replaces just the entries below, so that whatever
// else has been registered stays in place.
void registerSettingsEdits() {
  ProjectServices services = projectServices();
  services.applySettingsEdit = applyText;
  services.invertSettingsEdit = invertText;
  services.findMechanic = libraryMechanic;
  setProjectServices(services);
}

}  // namespace tvu::settings
