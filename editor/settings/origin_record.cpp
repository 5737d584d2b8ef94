// The origin record's naming rules, the content hash and the reading of
// "meta"."origin" from a settings file.
#include <array>

#include "editor/base/sha256.h"
#include "editor/settings/origin.h"

namespace tvu::origin {
namespace {

// Decides which files an origin record covers, names their side copies, hashes contents and reads
// the record itself. The two read overloads form a chain: the one for raw text parses it and hands
// the root to the one for parsed settings. Both reset the output first, so a failed read leaves an
// Origin with present false.
constexpr std::string_view kOriginFolder = ".origin/";
constexpr std::string_view kSideSuffix = ".txt";
constexpr std::array<std::string_view, 5> kKinds = {"starter", "sample", "snippet", "lesson", "remix"};
// Files of every project that say nothing about what the person made.
constexpr std::array<std::string_view, 3> kUntracked = {"settings.tavloproj", "cover.png", "storage.json"};

// A missing field and one of another type both read as empty.
std::string stringField(const sound::Json& object, std::string_view key) {
  const sound::Json* v = object.get(key);
  return v != nullptr && v->type == JsonType::String ? v->text : std::string();
}

}  // namespace

bool validKind(std::string_view kind) {
  for (std::string_view k : kKinds)
    if (k == kind) return true;
  return false;
}

// Names with a slash or a leading dot are refused, which also keeps the side copies under
// ".origin/" out of the comparison.
bool tracked(std::string_view name) {
  if (name.empty() || name[0] == '.' || name.find('/') != std::string_view::npos) return false;
  for (std::string_view n : kUntracked)
    if (n == name) return false;
  return true;
}

bool isScript(std::string_view name) { return tracked(name) && endsWith(name, ".py"); }

bool isOriginFile(std::string_view name) { return name.substr(0, kOriginFolder.size()) == kOriginFolder; }

std::string baseName(std::string_view script) {
  std::string out(kOriginFolder);
  out.append(script);
  out.append(kSideSuffix);
  return out;
}

// Undoes baseName: ".origin/main.py.txt" has 19 characters, and taking off 8 in front and 4 behind
// leaves the 7 of "main.py". A script in a deeper folder gives an empty result.
std::string scriptOfBase(std::string_view name) {
  if (!isOriginFile(name) || !endsWith(name, ".py.txt")) return {};
  std::string_view script = name.substr(kOriginFolder.size(), name.size() - kOriginFolder.size() - kSideSuffix.size());
  if (script.find('/') != std::string_view::npos) return {};
  return std::string(script);
}

// A null pointer is hashed as zero bytes, whatever the length says. An empty vector may have null
// data, so an empty file still gets a proper hash.
std::string hashOf(const uint8_t* bytes, uint64_t length) {
  static constexpr uint8_t kNone = 0;
  return "sha256:" + sha256Hex(bytes != nullptr ? bytes : &kNone, bytes != nullptr ? length : 0);
}

std::string hashOf(const std::vector<uint8_t>& bytes) { return hashOf(bytes.data(), bytes.size()); }

// The first entry wins if a name is stored twice. The pointer leads into files and holds only
// until that list changes.
const std::string* Origin::hash(std::string_view name) const {
  for (const auto& [n, h] : files)
    if (n == name) return &h;
  return nullptr;
}

bool read(const sound::Json& settingsRoot, Origin* out) {
  *out = Origin();
  const sound::Json* meta = settingsRoot.type == JsonType::Object ? settingsRoot.get("meta") : nullptr;
  if (meta == nullptr || meta->type != JsonType::Object) return false;
  const sound::Json* record = meta->get("origin");
  if (record == nullptr || record->type != JsonType::Object) return false;
  std::string kind = stringField(*record, "kind");
  // The kind is the only field a record must have; the others may be empty.
  if (kind.empty()) return false;
  out->present = true;
  out->kind = std::move(kind);
  out->id = stringField(*record, "id");
  out->title = stringField(*record, "title");
  out->version = stringField(*record, "version");
  out->licence = stringField(*record, "licence");
  out->at = stringField(*record, "at");
  out->author = stringField(*record, "author");
  out->page = stringField(*record, "page");
  const sound::Json* files = record->get("files");
  // Entries whose value is not a string are dropped, so compare later reports such a file as new
  // if the project has it.
  if (files != nullptr && files->type == JsonType::Object)
    for (const sound::JsonMember& m : files->members)
      if (m.value.type == JsonType::String) out->files.emplace_back(m.key, m.value.text);
  return true;
}

bool read(const char* text, unsigned length, Origin* out) {
  *out = Origin();
  if (text == nullptr || length == 0) return false;
  sound::Json root;
  if (!sound::parseJson(text, length, root)) return false;
  return read(root, out);
}

}  // namespace tvu::origin
