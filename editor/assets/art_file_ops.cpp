// Art file operations: redrawing one picture in another style, and the record's
// own settings operation for a renamed art file or a new tiles picture.
#include <algorithm>

#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/assets/house.h"
#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "editor/settings/settings_edits.h"

namespace tvu::art {
namespace {

// Builds the file operations that keep the settings' "art" record in step with the picture files.
// Each change reads the record from the session, edits it in memory and hands it to recordOp,
// which encodes the whole record as one settings operation. useStyle commits its result itself,
// picture and record together; renameOp and addTilesOp only fill `out`, and committing is left to
// the caller. The record's file hashes are kept in name order, so code that adds or renames one
// has to sort again.
constexpr std::string_view kRoleCharacters = "abcdefghijklmnopqrstuvwxyz0123456789-_";

void sortFiles(Record& record) {
  std::stable_sort(record.files.begin(), record.files.end(),
                   [](const Record::FileHash& a, const Record::FileHash& b) { return a.name < b.name; });
}

// The kept "roles" array, or one built from the record's roles.
sound::Json rolesArray(const Record& record) {
  if (record.kept.type == JsonType::Object) {
    const sound::Json* kept = record.kept.get("roles");
    if (kept != nullptr && kept->type == JsonType::Array) return *kept;
  }
  sound::Json roles;
  roles.type = JsonType::Array;
  for (const Role& r : record.roles) {
    sound::Json element = jsonObject();
    jsonField(element, "role") = jsonString(r.role);
    // The file is written only when it differs from the name the list reader fills in by itself:
    // role "door" with door.png needs just its role.
    if (r.file != r.role + ".png") jsonField(element, "file") = jsonString(r.file);
    roles.elements.push_back(std::move(element));
  }
  return roles;
}

// Fields can be set on an object only, so any other kept value is replaced by a new object first.
void keepRoles(Record& record, sound::Json roles) {
  if (record.kept.type != JsonType::Object) record.kept = jsonObject();
  jsonField(record.kept, "roles") = std::move(roles);
}

// Cuts the last four characters without looking at them, so it expects a picture's name:
// "door.png" gives "door". A name of four characters or fewer comes back whole.
std::string baseOf(std::string_view file) {
  return std::string(file.size() > kPngEndingLength ? file.substr(0, file.size() - kPngEndingLength) : file);
}

bool artRename(game::Session& session, std::string_view oldName, std::string_view newName, FileOp* out) {
  return renameOp(session, oldName, newName, out);
}

}  // namespace

// Changing a known file's hash leaves the order alone; only a new file needs the sort.
void Record::setHash(std::string_view file, std::string_view hash) {
  for (FileHash& f : files) {
    if (f.name == file) {
      f.hash = std::string(hash);
      return;
    }
  }
  files.push_back({std::string(file), std::string(hash)});
  sortFiles(*this);
}

// Works only for a file that has both a project entry and current bytes. The operation carries the
// old bytes beside the new; nothing is committed here.
bool replaceOp(game::Session& session, std::string_view file, std::vector<uint8_t> bytes, FileOp* out) {
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName(file);
  const std::vector<uint8_t>* current = session.file(file);
  if (entry == nullptr || current == nullptr) return false;
  *out = FileOp{kFileReplace, entry->id, std::string(file), {}, std::move(bytes), *current};
  return true;
}

// Replaces the whole "art" value, so `record` must be complete and not just the changed part.
// False when the settings are absent or don't load.
bool recordOp(const game::Session& session, const Record& record, FileOp* out) {
  const std::vector<uint8_t>* bytes = session.file(kSettingsFile);
  settings::ProjectSettingsDoc doc;
  if (bytes == nullptr || !doc.load(reinterpret_cast<const char*>(bytes->data()), bytes->size())) return false;
  *out = settingsOp(settings::encodeOp(doc.setJson({"art"}, writeRecord(record))));
  return true;
}

bool useStyle(game::Session& session, std::string_view file, uint32_t style, uint32_t seed) {
  Record record;
  if (!readRecord(session, &record)) return false;
  Image image;
  if (!makeRole(record, file, style, seed, &image)) return false;
  std::vector<uint8_t> bytes = png(image);
  const std::vector<uint8_t>* current = session.file(file);
  // A redraw that gives the very same bytes counts as no change: it returns false, and the record
  // keeps its old style for the file.
  if (current == nullptr || bytes.empty() || bytes == *current) return false;
  // Must come before the bytes are moved into the replace operation.
  const std::string hash = hashOf(bytes);
  FileOp replace;
  if (!replaceOp(session, file, std::move(bytes), &replace)) return false;
  record.setHash(file, hash);
  // The old entry goes first, so a file has at most one style of its own, and none once it matches
  // the record again.
  std::erase_if(record.from, [&](const FileStyle& o) { return o.file == file; });
  // The seed counts only for the generated style. With a record of pixel and seed 4, a picture
  // redrawn as pixel with seed 10 gets no entry, while a flat one does.
  if (style != record.style || (style == kGenerated && seed != record.seed)) {
    record.from.push_back({std::string(file), style, seed});
  }
  FileOp settings;
  if (!recordOp(session, record, &settings)) return false;
  // One commit for both, so the picture and its recorded hash change together.
  return session.projectFiles().commit({std::move(replace), std::move(settings)}, "");
}

// False when the record has no hash under the old name. Otherwise the name is changed in the
// hashes, the roles and the per-file styles, which all refer to a picture by its file name.
bool renameOp(const game::Session& session, std::string_view oldName, std::string_view newName, FileOp* out) {
  Record record;
  if (!readRecord(session, &record) || record.hash(oldName) == nullptr) return false;
  for (Record::FileHash& f : record.files) {
    if (f.name == oldName) f.name = std::string(newName);
  }
  sortFiles(record);
  for (Role& r : record.roles) {
    if (r.file == oldName) r.file = std::string(newName);
  }
  for (FileStyle& o : record.from) {
    if (o.file == oldName) o.file = std::string(newName);
  }
  const sound::Json* stored = record.kept.type == JsonType::Object ? record.kept.get("roles") : nullptr;
  // Runs after the roles were renamed, so an array built here already has the new name: role
  // "door" moved to gate.png is written with both its role and its file.
  if (stored == nullptr || stored->type != JsonType::Array) keepRoles(record, rolesArray(record));
  return recordOp(session, record, out);
}

bool addTilesOp(const game::Session& session, std::string_view file, std::string_view hash, uint32_t style, uint32_t seed,
                std::string_view palette, FileOp* out) {
  Record record;
  // With no record to read, a new one starts from the caller's style, seed and palette, with pixel
  // for an unknown style. An existing record keeps its own, and those three arguments are ignored.
  if (!readRecord(session, &record)) {
    record = Record{};
    record.valid = true;
    record.style = style < kStyleCount ? style : kPixel;
    record.seed = seed;
    record.palette = palette.empty() ? std::string("tavlo16") : std::string(palette);
    record.kept = jsonObject();
  }
  sound::Json roles = rolesArray(record);
  // Looks in the JSON array, not in record.roles, because the array is what gets the new entry and
  // is written back.
  auto taken = [&](const std::string& name) {
    for (const sound::Json& e : roles.elements) {
      const sound::Json* role = e.type == JsonType::Object ? e.get("role") : nullptr;
      if (role != nullptr && role->type == JsonType::String && role->text == name) return true;
    }
    return false;
  };
  auto usable = [&](const std::string& name) {
    return !name.empty() && name.find_first_not_of(kRoleCharacters) == std::string::npos && !taken(name);
  };
  std::string name = baseOf(file);
  if (!usable(name)) {
    name = kTilesSet;
    // The plain set name is tried first and then numbered from 2: tavlo-tiles, tavlo-tiles2,
    // tavlo-tiles3. The array is finite, so a free name is always reached.
    for (uint32_t n = 2; !usable(name); ++n) name = std::string(kTilesSet) + std::to_string(n);
  }
  const std::string entryText = tilesEntry(name, std::string(file));
  sound::Json entry;
  if (!sound::parseJson(entryText.data(), entryText.size(), entry)) return false;
  entry.text.clear();
  roles.elements.push_back(std::move(entry));
  const std::string listText = sound::jsonWrite(roles);
  std::vector<Role> parsed;
  // The extended list goes through the reader before the record takes it. A 65th role, or a file
  // another role already uses, is refused here and `out` stays untouched.
  if (!parseArtList(listText.c_str(), listText.size(), &parsed, nullptr)) return false;
  keepRoles(record, std::move(roles));
  record.roles = std::move(parsed);
  record.setHash(file, hash);
  return recordOp(session, record, out);
}

void registerArtServices() {
  // Takes the current services and changes one slot, so whatever else is registered stays.
  ProjectServices services = projectServices();
  services.artRenameOp = artRename;
  setProjectServices(services);
}

}  // namespace tvu::art
