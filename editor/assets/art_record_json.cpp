// The "art" member of "settings.tavloproj": reading it into a Record, writing a
// Record back over what was read, and counting the project's art files by state.
#include <algorithm>
#include <cmath>

#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/assets/house.h"
#include "editor/project/game_session.h"

namespace tvu::art {
namespace {

// Turns the settings' "art" object into a Record and back into text, and answers from a record
// which roles can be drawn and how many files are in each state. Reading keeps a copy of the whole
// object in `kept`; writing starts from that copy, so members this code does not know survive.
// "files" and "from" are rebuilt from the Record's lists instead, so entries the reader skipped
// there are gone after the next write. Seeds pass one filter on reading: missing, non-numeric,
// negative or too large values become 0, and fractions are cut off.
uint32_t seedFrom(const sound::Json* value) {
  if (value == nullptr || value->type != JsonType::Number) return 0;
  const double n = value->number;
  if (!(n >= 0 && n <= kMaxSeed)) return 0;  // NaN falls here too
  return static_cast<uint32_t>(std::trunc(n));
}

bool isObject(const sound::Json* value) { return value != nullptr && value->type == JsonType::Object; }

// Roles for a record that stores none: a file whose base name is a house sheet.
std::vector<Role> rolesFromFiles(const std::vector<Record::FileHash>& files) {
  // Each house sheet is parsed as a list of its own with one element, so a name the parser rejects
  // costs only that role and not the others.
  std::vector<Role> roles;
  for (const Record::FileHash& f : files) {
    const std::string base = f.name.size() > kPngEndingLength ? f.name.substr(0, f.name.size() - kPngEndingLength) : "";
    if (houseSheet(base.c_str()) == nullptr) continue;
    sound::Json element = jsonObject();
    jsonField(element, "role") = jsonString(base);
    sound::Json list;
    list.type = JsonType::Array;
    list.elements.push_back(std::move(element));
    const std::string text = sound::jsonWrite(list);
    std::vector<Role> one;
    if (parseArtList(text.c_str(), text.size(), &one, nullptr) && !one.empty()) roles.push_back(std::move(one.front()));
  }
  // The backdrop is worked out from all the roles together, so it can be set only after the last
  // one is collected.
  const uint8_t backdrop = backdropOf(roles);
  for (Role& r : roles) r.backdrop = backdrop;
  return roles;
}

// Brings a stored art list's "file" members in line with the record's roles.
void followRenames(sound::Json& stored, const std::vector<Role>& roles) {
  // Stored elements and roles are paired by position, and the role name must agree as well before
  // anything is changed. If the stored list was rejected on reading, `roles` is empty and the
  // array stays as it was.
  for (size_t i = 0; i < stored.elements.size() && i < roles.size(); ++i) {
    sound::Json& element = stored.elements[i];
    if (element.type != JsonType::Object) continue;
    const sound::Json* name = element.get("role");
    if (name == nullptr || name->type != JsonType::String || name->text != roles[i].role) continue;
    const std::string usual = roles[i].role + ".png";
    const std::string file = element.str("file", usual);
    if (file == roles[i].file) continue;
    // A file named after its role needs no "file" member: role "hero" with "hero.png" drops it,
    // while "knight.png" is written out.
    if (roles[i].file == usual) {
      jsonRemove(element, "file");
    } else {
      jsonField(element, "file") = jsonString(roles[i].file);
    }
  }
}

// A settings text may name a member twice; the reader takes the first, so the
// writer leaves only that one (a later "from" would otherwise come back once the
// first is removed).
void dropRepeats(sound::Json& object, std::string_view key) {
  bool seen = false;
  // `seen` is captured by reference, so it holds its value even if the algorithm copies the
  // predicate.
  std::erase_if(object.members, [&](const sound::JsonMember& m) {
    if (m.key != key) return false;
    if (!seen) {
      seen = true;
      return false;
    }
    return true;
  });
}

}  // namespace

const std::string* Record::hash(std::string_view file) const {
  for (const FileHash& f : files) {
    if (f.name == file) return &f.hash;
  }
  return nullptr;
}

// `out` is reset first and filled only at the end, so a failed read leaves a fresh record with
// `valid` false and never a half-read one.
bool readRecord(const char* text, size_t length, Record* out) {
  *out = Record{};
  sound::Json root;
  if (text == nullptr || !sound::parseJson(text, length, root) || root.type != JsonType::Object) return false;
  const sound::Json* art = root.get("art");
  if (!isObject(art)) return false;
  const sound::Json* styleText = art->get("style");
  const int style = styleByKey(styleText != nullptr && styleText->type == JsonType::String ? styleText->text.c_str() : "");
  if (style < 0) return false;

  Record record;
  record.valid = true;
  record.kept = *art;
  record.style = static_cast<uint32_t>(style);
  record.seed = seedFrom(art->get("seed"));
  const sound::Json* palette = art->get("palette");
  // A palette that is missing or not a string leaves the default in place.
  if (palette != nullptr && palette->type == JsonType::String) record.palette = palette->text;

  if (const sound::Json* files = art->get("files"); isObject(files)) {
    for (const sound::JsonMember& m : files->members) {
      if (m.value.type == JsonType::String) record.files.push_back({m.key, m.value.text});
    }
    // Members may stand in any order in the text; the stable sort puts them in name order and
    // leaves equal names in the order read.
    std::stable_sort(record.files.begin(), record.files.end(),
                     [](const Record::FileHash& a, const Record::FileHash& b) { return a.name < b.name; });
  }

  const sound::Json* roles = art->get("roles");
  // Any stored array counts, even an empty one. Roles are worked out from the file names only when
  // there is no array at all.
  if (roles != nullptr && roles->type == JsonType::Array) {
    const std::string listText = sound::jsonWrite(*roles);
    std::vector<Role> read;
    // A list the reader rejects leaves the record without roles but valid.
    if (parseArtList(listText.c_str(), listText.size(), &read, nullptr)) record.roles = std::move(read);
  } else {
    record.roles = rolesFromFiles(record.files);
  }

  if (const sound::Json* from = art->get("from"); isObject(from)) {
    for (const sound::JsonMember& m : from->members) {
      if (m.value.type != JsonType::Object) continue;
      const sound::Json* key = m.value.get("style");
      const int fileStyle = styleByKey(key != nullptr && key->type == JsonType::String ? key->text.c_str() : "");
      // An entry with an unknown style is skipped, so styleOf and seedOf give that file the
      // project's values.
      if (fileStyle < 0) continue;
      record.from.push_back({m.key, static_cast<uint32_t>(fileStyle), seedFrom(m.value.get("seed"))});
    }
  }
  *out = std::move(record);
  return true;
}

bool readRecord(const game::Session& session, Record* out) {
  *out = Record{};
  const std::vector<uint8_t>* settings = session.file(kSettingsFile);
  return settings != nullptr && readRecord(reinterpret_cast<const char*>(settings->data()), settings->size(), out);
}

// Starts from the object as read, or from an empty one for a record that was never read. Roles are
// not added when the text had no "roles" array, so roles worked out from file names are worked out
// again on the next read.
std::string writeRecord(const Record& record) {
  sound::Json art = record.kept.type == JsonType::Object ? record.kept : jsonObject();
  for (const std::string_view key : {"style", "seed", "palette", "files", "roles", "from"}) dropRepeats(art, key);
  jsonField(art, "style") = jsonString(styleKey(record.style));
  jsonField(art, "seed") = jsonNumber(record.seed);
  jsonField(art, "palette") = jsonString(record.palette);

  sound::Json files = jsonObject();
  // Sorted again on a copy, since the record's list may have changed after reading and the record
  // itself is const here.
  std::vector<Record::FileHash> sorted = record.files;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Record::FileHash& a, const Record::FileHash& b) { return a.name < b.name; });
  for (const Record::FileHash& f : sorted) files.members.push_back({f.name, jsonString(f.hash)});
  jsonField(art, "files") = std::move(files);

  for (sound::JsonMember& m : art.members) {
    if (m.key == "roles" && m.value.type == JsonType::Array) {
      followRenames(m.value, record.roles);
      break;
    }
  }

  // With no pictures in a style of their own the member is removed, not written as an empty
  // object.
  if (record.from.empty()) {
    jsonRemove(art, "from");
  } else {
    std::vector<FileStyle> entries = record.from;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FileStyle& a, const FileStyle& b) { return a.file < b.file; });
    sound::Json from = jsonObject();
    for (const FileStyle& o : entries) {
      sound::Json value = jsonObject();
      jsonField(value, "style") = jsonString(styleKey(o.style));
      jsonField(value, "seed") = jsonNumber(o.seed);
      from.members.push_back({o.file, std::move(value)});
    }
    jsonField(art, "from") = std::move(from);
  }
  return sound::jsonWrite(art);
}

bool canMake(const Record& record, std::string_view file, uint32_t style) {
  const Role* role = record.role(file);
  return role != nullptr && canFill({*role}, style);
}

bool makeRole(const Record& record, std::string_view file, uint32_t style, uint32_t seed, Image* out) {
  // canMake also proves that the file has a role, which the dereference below relies on.
  if (style >= kStyleCount || !canMake(record, file, style)) return false;
  std::vector<Image> images;
  // One role must yield exactly one image; otherwise `out` is left untouched.
  if (!generate({*record.role(file)}, style, record.palette.c_str(), seed, &images) || images.size() != 1) return false;
  *out = std::move(images.front());
  return true;
}

bool isPlaceholder(const game::Session& session, std::string_view file) {
  Record record;
  // An absent file gives null bytes, which count as missing, so it is not a placeholder.
  return readRecord(session, &record) && isPlaceholder(record, file, session.file(file));
}

Counts counts(const game::Session& session, const Record& record) {
  Counts c;
  for (const Record::FileHash& f : record.files) {
    // Each name comes from the record's own list, so kNotListed cannot occur and the three counts
    // add up to the number of entries in `files`.
    switch (fileState(record, f.name, session.file(f.name))) {
      case kUnchanged: ++c.unchanged; break;
      case kEdited: ++c.edited; break;
      case kMissing: ++c.missing; break;
      default: break;
    }
  }
  return c;
}

}  // namespace tvu::art
