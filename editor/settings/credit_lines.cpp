// Credit lines: the linked packs' credits and the records of ".credits.json"
// merged into one line per credited work, and the credits text that exports
// carry and the Project Settings view shows.
#include <algorithm>

#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/licence_addresses.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::credits {
namespace {

constexpr std::string_view kSettingsFile = "settings.tavloproj";

// Looked up by exact match. An id that is not listed here is shown as it stands, so a new licence
// works without a row but keeps its raw id in the credit.
constexpr std::pair<std::string_view, std::string_view> kLicenceNames[] = {
    {"CC0-1.0", "CC0"},           {"CC0", "CC0"},
    {"CC-BY-3.0", "CC BY 3.0"},   {"CC-BY-4.0", "CC BY 4.0"},
    {"OGA-BY-3.0", "OGA-BY 3.0"}, {"OGA-BY-4.0", "OGA-BY 4.0"},
};

// An unknown licence gives an empty view, and `exportText` then leaves out the "Licence:" line.
std::string_view licenceAddress(std::string_view id) {
  for (const auto& [licence, address] : kLicenceAddresses) {
    if (licence == id) return address;
  }
  return {};
}

// The pointer goes into `all` and is valid only until the next line is appended, so callers use it
// at once and do not keep it.
Line* lineWithId(std::vector<Line>& all, std::string_view id) {
  for (Line& line : all) {
    if (line.id == id) return &line;
  }
  return nullptr;
}

// Adds the line of one linked pack. A manifest that does not parse adds nothing and leaves the
// other packs' lines as they are.
void addPackLine(std::vector<Line>& all, const std::string& manifest) {
  sound::Json root;
  if (!sound::parseJson(manifest.data(), manifest.size(), root)) return;
  // The pack may be the root itself or the first element of a root array; further elements are not
  // read.
  const sound::Json& pack = root.type == JsonType::Array && !root.elements.empty() ? root.elements[0] : root;
  Line line;
  line.id = "pack:" + pack.str("id", "");
  line.title = pack.str("title", "");
  const sound::Json* author = pack.get("author");
  line.author = author != nullptr && author->type == JsonType::String ? author->text : pack.str("provider", "");
  // A line needs someone to credit, and the first manifest with a given id wins over later ones.
  if (line.author.empty() || lineWithId(all, line.id) != nullptr) return;
  // Two spellings, two meanings: "licence" is the id that `exportText` looks an address up by,
  // while "license" below is the short name that goes into a composed credit.
  line.licence = pack.str("licence", "");
  line.credit = pack.str("credit", "");
  if (line.credit.empty()) {
    line.credit = line.title + " by " + line.author;
    // A pack names its licence's short name itself; a record only has the id.
    const std::string license = pack.str("license", "");
    if (!license.empty()) line.credit += ", " + license;
  }
  line.sourceURL = pack.str("sourceURL", "");
  line.linked = true;
  all.push_back(std::move(line));
}

// What a source line takes from its surroundings: a whole file's credit comes from its record, a
// part's from the part itself. The members are references, so a Given must not outlive the call it
// is built for.
struct Given {
  const std::string& author;
  const std::string& licence;
  const std::string& credit;
  const std::string& sourceURL;
  const std::string& fallbackId;
  bool changed;
};

// Adds one source or folds it into a line that is already there. A source with neither author nor
// credit is dropped, since there would be nothing to print.
void addSourceLine(std::vector<Line>& all, const Source& source, const Given& given) {
  if (given.author.empty() && given.credit.empty()) return;
  // A source of kind "pack" and id "forest" becomes "pack:forest", the same id `addPackLine`
  // makes, so a borrowed file joins its linked pack's line. Sources without an id share the file's
  // own fallback id and so merge per file.
  const std::string id = source.id.empty() ? given.fallbackId : source.kind + ":" + source.id;
  if (Line* existing = lineWithId(all, id)) {
    // Merging keeps the first line's texts and only carries the flag over: one changed file marks
    // the whole work as changed, and a later unchanged file does not clear it.
    existing->changed = existing->changed || given.changed;
    return;
  }
  Line line;
  line.id = id;
  line.title = source.title.empty() ? source.id : source.title;
  line.author = given.author;
  line.licence = given.licence;
  line.credit = given.credit;
  line.sourceURL = given.sourceURL;
  if (line.credit.empty()) {
    line.credit = line.title + " by " + line.author;
    // A record holds only the licence id, so the readable name is looked up: title "Tiles", author
    // "Ann" and "CC-BY-4.0" give "Tiles by Ann, CC BY 4.0".
    if (!line.licence.empty()) line.credit += ", " + licenceName(line.licence);
  }
  line.changed = given.changed;
  all.push_back(std::move(line));
}

// Puts a library pack into the JSON form that `addPackLine` reads, so `lines` has a single way in
// for packs. The keys here must match the ones read there.
std::string packManifest(const packs::Pack& pack) {
  std::string text = "{";
  const std::pair<const char*, const std::string*> members[] = {
      {"id", &pack.id},           {"title", &pack.title},     {"author", &pack.author},
      {"provider", &pack.provider}, {"licence", &pack.licence}, {"license", &pack.license},
      {"credit", &pack.credit},   {"sourceURL", &pack.sourceURL},
  };
  for (const auto& [key, value] : members) {
    // The text starts as "{", so its size is 1 only before the first member, which gets no comma.
    if (text.size() > 1) text.push_back(',');
    text += sound::jsonQuote(key) + ":" + sound::jsonQuote(*value);
  }
  return text + "}";
}

}  // namespace

// Takes the credits by value and returns them extended, so the caller's own stay as they were.
// Settings that are empty, do not parse or lack "art" with an object "files" add nothing.
Credits withStarterArt(Credits credits, std::string_view settingsText) {
  sound::Json root;
  if (settingsText.empty() || !sound::parseJson(settingsText.data(), settingsText.size(), root)) return credits;
  const sound::Json* art = root.type == JsonType::Object ? root.get("art") : nullptr;
  const sound::Json* files = art != nullptr && art->type == JsonType::Object ? art->get("files") : nullptr;
  if (files == nullptr || files->type != JsonType::Object) return credits;
  for (const sound::JsonMember& file : files->members) {
    const std::string& name = file.key;
    const sound::Json& hash = file.value;
    // Only a record with `hasFrom` blocks the addition; a file known just for its parts still gets
    // a starter record. Records added by this loop are searched too, so a repeated name is added
    // once.
    const bool recorded = std::any_of(credits.files.begin(), credits.files.end(),
                                      [&](const Record& record) { return record.name == name && record.hasFrom; });
    if (recorded || hash.type != JsonType::String) continue;
    Record record;
    record.name = name;
    record.hasFrom = true;
    // Kind and id are the same text, so every starter picture gets the line id "house:house" and
    // they all merge into one credit.
    record.from.kind = kHouseArt.id;
    record.from.id = kHouseArt.id;
    record.from.title = kHouseArt.title;
    record.from.file = name;
    record.author = kHouseArt.author;
    record.licence = kHouseArt.licence;
    // The settings store each picture's hash under its name; kept as the arrival hash, it lets
    // `changed` tell whether the picture was edited.
    record.arrived = hash.text;
    credits.files.push_back(std::move(record));
  }
  return credits;
}

std::string licenceName(std::string_view id) {
  for (const auto& [licence, name] : kLicenceNames) {
    if (licence == id) return std::string(name);
  }
  return std::string(id);
}

// Matches by prefix, so the version does not matter: "CC-BY-3.0" and "CC-BY-4.0" both need a
// credit, "CC0-1.0" does not.
bool creditRequired(std::string_view id) { return id.starts_with("CC-BY-") || id.starts_with("OGA-BY-"); }

std::vector<Line> lines(const std::vector<std::optional<std::string>>& manifests, const Credits& credits,
                        const std::vector<FileBytes>& files) {
  std::vector<Line> all;
  // Packs go first, so that a record's source with the same id folds into the pack's line and the
  // pack's own credit text is the one kept.
  for (const std::optional<std::string>& manifest : manifests) {
    if (manifest) addPackLine(all, *manifest);
  }
  std::string_view settingsText;
  for (const FileBytes& file : files) {
    if (file.first == kSettingsFile && file.second != nullptr) {
      settingsText = {reinterpret_cast<const char*>(file.second->data()), file.second->size()};
      break;
    }
  }
  // The loop binds to a member of the returned Credits, which keeps that temporary alive until the
  // loop ends.
  for (const Record& record : withStarterArt(credits, settingsText).files) {
    const std::vector<uint8_t>* bytes = nullptr;
    for (const FileBytes& file : files) {
      if (file.first == record.name) {
        bytes = file.second;
        break;
      }
    }
    // A record whose file is not in `files`, or has no bytes there, gives no credit, so leftovers
    // of removed files do not show.
    if (bytes == nullptr) continue;
    const std::string fallbackId = "file:" + record.name;
    if (record.hasFrom) {
      addSourceLine(all, record.from,
                    {record.author, record.licence, record.credit, record.source, fallbackId, changed(record, bytes)});
    }
    const std::string noAddress;
    for (const Source& part : record.contains) {
      // A cut or stamp is never the work as it arrived.
      addSourceLine(all, part, {part.author, part.licence, part.credit, noAddress, fallbackId, true});
    }
  }
  return all;
}

// Gathers what `lines` needs from the session: manifests of the linked packs, file bytes and
// credit records. A link whose pack the library does not find is left out.
std::vector<Line> projectLines(game::Session& session) {
  settings::ProjectSettingsDoc doc;
  const std::vector<uint8_t>* stored = session.file(kSettingsFile);
  if (stored != nullptr) doc.load(reinterpret_cast<const char*>(stored->data()), stored->size());
  std::vector<std::optional<std::string>> manifests;
  for (const settings::PackLink& link : doc.packs) {
    if (const packs::Pack* pack = packs::find(link.id)) manifests.emplace_back(packManifest(*pack));
  }
  std::vector<FileBytes> files;
  for (const std::string& name : session.fileNames()) {
    // Names with a "/" are files inside a pack's folder; those are credited through the pack's
    // link, not one by one.
    if (name.find('/') == std::string::npos) files.emplace_back(name, session.file(name));
  }
  Credits credits = read(session);
  ProjectFiles& list = session.projectFiles();
  list.refresh();
  // Records are keyed by file id but `lines` matches them by name, so each takes its file's
  // present name first. An id that is not listed keeps the stored name.
  for (Record& record : credits.files) {
    if (const ProjectFiles::Entry* entry = list.byId(record.id)) record.name = entry->name;
  }
  return lines(manifests, credits, files);
}

std::string projectText(game::Session& session) { return exportText(projectLines(session), read(session).thanks); }

// Each work is "- " and its credit, with the source and licence addresses indented by two spaces
// below. No lines and no thanks give an empty text.
std::string exportText(const std::vector<Line>& all, std::string_view thanks) {
  std::string text;
  for (const Line& line : all) {
    text += "- " + line.credit;
    if (line.changed) text += ", changed";
    text += "\n";
    if (!line.sourceURL.empty()) text += "  " + line.sourceURL + "\n";
    if (const std::string_view address = licenceAddress(line.licence); !address.empty()) {
      text += "  Licence: " + std::string(address) + "\n";
    }
  }
  if (!thanks.empty()) {
    // The blank line only separates; with no credits above, the text starts with "Thanks".
    if (!text.empty()) text += "\n";
    text += "Thanks\n\n" + std::string(thanks) + "\n";
  }
  return text;
}

}  // namespace tvu::credits
