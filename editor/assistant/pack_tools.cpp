// The pack and credit tools: the library's packs found and read, one linked
// to the project, one of its files copied in with its credit record, and the
// credits the game owes, each write one change of the client.
#include "editor/assistant/pack_tools.h"

#include <string>
#include <string_view>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/base/uuids.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/pack_words.h"

namespace tvu::mcp {
namespace {

// Indexed by the number of an asset's kind in read_pack, so the order here has to follow that
// enumeration; adding or moving a word shifts what clients are told.
constexpr const char* kKindWords[] = {"image", "sound", "font", "tilemap"};

// Changes only A to Z and leaves other bytes alone, so UTF-8 text stays intact but accented
// capitals don't match their small forms.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The listing, the stored credit record and the linked pack rows all take the author from here, so
// they agree on the provider as the fallback.
std::string authorOf(const packs::Pack& pack) { return pack.author.empty() ? pack.provider : pack.author; }
std::string licenceOf(const packs::Pack& pack) { return pack.licence.empty() ? pack.license : pack.licence; }

// Hands back the parsed document and, through `text`, the exact text it was parsed from. A project
// without a settings file gives an empty text, and the document is loaded from that.
settings::ProjectSettingsDoc settingsOf(game::Session& work, std::string* text) {
  const std::vector<uint8_t>* file = work.file(game::kSettingsFile);
  *text = file ? std::string(textOf(*file)) : std::string();
  settings::ProjectSettingsDoc doc;
  doc.load(text->data(), text->size());
  return doc;
}

std::string noPack(bool& refusedFlag, std::string_view id) {
  return refused(refusedFlag, std::string("no such pack: ").append(id), "list_packs says which there are");
}

}  // namespace

// The pointer leads into `document.packs`, so it holds only while that document lives and its list
// is unchanged; add_pack looks the link up again after its edit.
const settings::PackLink* linkedEntry(const settings::ProjectSettingsDoc& document, std::string_view id) {
  const uint32_t at = document.packIndex(id);
  return at == settings::kNoLink ? nullptr : &document.packs[at];
}

// The pack's own facts come from the library, but "linked" and "folder" come from the document
// passed in. A link with id "forest" and no alias gives folder "forest"; with alias "trees" it
// gives "trees".
std::string packJson(const packs::Pack& pack, const settings::ProjectSettingsDoc& document) {
  std::string out = "{";
  addText(out, "id", pack.id);
  addText(out, "title", pack.title);
  addText(out, "version", pack.version);
  addText(out, "author", authorOf(pack));
  addText(out, "licence", licenceOf(pack));
  if (pack.creditRequired) addText(out, "credit", pack.credit);
  addFlag(out, "credit_required", pack.creditRequired);
  addText(out, "holds", packs::summary(pack));
  addFlag(out, "here", pack.installed);
  const settings::PackLink* link = linkedEntry(document, pack.id);
  addFlag(out, "linked", link != nullptr);
  if (link) addText(out, "folder", link->alias.empty() ? link->id : link->alias);
  return closeObject(out);
}

constexpr std::string_view kCreditNotKept =
    "this project is a folder, which keeps no .credits.json: a copied file's credit lasts only until the project "
    "closes; saved as a .tavlo file, the project keeps it";

// Picks the branch by tool name. The settings are parsed once before the branches, and the writing
// branches build their whole change in memory before the single commit, so a refusal up to then
// leaves the project's files as they were.
std::string Server::packs(std::string_view tool, game::Session& work, const JsonValue* arguments, bool& refusedFlag) {
  // A draft works on a copy of the person's project: where the project lives is the person's session's.
  const auto keepsCredits = [this](const game::Session& on) {
    // With no session on the server, the one passed in answers for itself.
    return (session != nullptr ? session->keepsSideFiles : on.keepsSideFiles) != 0;
  };
  std::string settingsText;
  settings::ProjectSettingsDoc document = settingsOf(work, &settingsText);

  if (tool == "list_packs") {
    // A missing query becomes empty text, which lists every pack.
    const std::string query = lowerAscii(textValue(arguments, "query").value_or(std::string_view()));
    std::vector<std::string> rows;
    for (const packs::Pack& pack : packs::library().packs) {
      // The query is matched as one piece of text, not word by word: "pixel font" misses a pack
      // that only says "font pixel". The joining spaces keep the end of one field from running
      // into the start of the next.
      const std::string searched =
          lowerAscii(pack.id + " " + pack.title + " " + pack.description + " " + pack.category);
      if (query.empty() || searched.find(query) != std::string::npos) rows.push_back(packJson(pack, document));
    }
    std::string answer = "{";
    addRaw(answer, "packs", arrayJson(rows));
    return closeObject(answer);
  }

  if (tool == "read_pack" || tool == "add_pack") {
    const std::string_view id = textValue(arguments, "id").value_or(std::string_view());
    const packs::Pack* pack = packs::find(id);
    if (!pack) return noPack(refusedFlag, id);
    if (tool == "read_pack") {
      std::vector<std::string> files;
      for (const packs::Asset& asset : pack->assets) {
        // Companions get no row, so the list can be shorter than the pack's assets.
        if (packs::companion(asset.name)) continue;
        const auto kind = static_cast<size_t>(asset.kind);
        std::string row = "{";
        addText(row, "file", asset.name);
        // The bounds check keeps a kind added later from reading past the table: with four words,
        // kind 3 is "tilemap" and kind 4 is "other".
        addText(row, "kind", kind < std::size(kKindWords) ? kKindWords[kind] : "other");
        addNumber(row, "bytes", static_cast<double>(asset.bytes.size()));
        // Zero width stands for an asset without picture measurements, so both sides are left out.
        if (asset.width != 0) {
          addNumber(row, "width", asset.width);
          addNumber(row, "height", asset.height);
        }
        files.push_back(closeObject(row));
      }
      std::string answer = "{";
      addRaw(answer, "pack", packJson(*pack, document));
      addRaw(answer, "files", arrayJson(files));
      return closeObject(answer);
    }
    std::string answer = "{";
    addText(answer, "pack", pack->id);
    // Written before the outcome is known because both successful answers share it; a refusal
    // drops this text.
    addFlag(answer, "linked", true);
    // Linking twice is no error: the second call commits nothing.
    if (linkedEntry(document, pack->id)) {
      addFlag(answer, "changed", false);
      return closeObject(answer);
    }
    // A copy, so nothing after the commit and the sync has to read through `pack`.
    const std::string packId = pack->id;
    if (!document.apply(document.insertPack(packId, packs::refJson(*pack)))) {
      return refused(refusedFlag, "the pack couldn't be linked", "");
    }
    const std::string text = document.json();
    FileOp op;
    op.type = kFileReplace;
    op.name = std::string(game::kSettingsFile);
    op.bytes.assign(text.begin(), text.end());
    // The old bytes are the text the document was parsed from, not the document's own form of it,
    // which may be laid out differently.
    op.oldBytes.assign(settingsText.begin(), settingsText.end());
    if (!commit(&work, {std::move(op)}, 0, false)) return refused(refusedFlag, "the pack couldn't be linked", "");
    // Comes after the commit, so a link that was refused never reaches the game.
    packs::syncGame(work);
    const settings::PackLink* link = linkedEntry(document, packId);
    addFlag(answer, "changed", true);
    addText(answer, "folder", link && !link->alias.empty() ? link->alias : packId);
    return closeObject(answer);
  }

  if (tool == "copy_from_pack") {
    const std::string_view packArg = textValue(arguments, "pack").value_or(std::string_view());
    const packs::Pack* pack = packs::find(packArg);
    if (!pack) return noPack(refusedFlag, packArg);
    const std::string file(textValue(arguments, "file").value_or(std::string_view()));
    const packs::Asset* asset = pack->asset(file);
    if (!asset) return refused(refusedFlag, "the pack has no " + file, "read_pack lists its files");
    const std::string_view given = textValue(arguments, "name").value_or(std::string_view());
    // An empty name counts as none given, and the pack's file name is used.
    const std::string name = given.empty() ? file : std::string(given);
    // A copy never replaces a file: taking "coin.png" twice is refused the second time unless
    // another name is given.
    if (!fileNameOk(name) || work.file(name)) {
      return refused(refusedFlag, "the project can't take the name " + name, "give another with name");
    }
    ProjectFiles& files = work.projectFiles();
    files.refresh();
    // The generator works on a copy of the id state. Storing it back is what keeps the next file
    // from getting the same id; if a later step refuses, an id is merely skipped.
    ops::Uuids uuids{files.idState};
    FileOp add{kFileAdd, uuids.take(), name, {}, asset->bytes, {}};
    files.idState = uuids.state;

    credits::Credits all = credits::read(work);
    credits::Record record;
    // The record carries the new file's id, which read_credits looks up before trusting the name.
    record.id = add.id;
    record.name = name;
    record.hasFrom = true;
    record.from.kind = "pack";
    record.from.id = pack->id;
    record.from.title = pack->title;
    record.from.version = pack->version;
    record.from.revision = pack->revision;
    record.from.file = asset->name;
    // Author, licence and credit are copied into the record, so they stay as they were at the time
    // of copying, while linked packs are read from the library each time.
    record.author = authorOf(*pack);
    record.licence = licenceOf(*pack);
    record.source = pack->sourceURL;
    record.credit = pack->credit;
    record.arrived = credits::hashOf(asset->bytes);
    record.at = credits::now();
    all.files.push_back(std::move(record));
    FileOp creditsOp;
    // Built before the commit, so a record that can't be written stops the file from being added
    // too.
    if (!credits::writeOp(work, files, all, &creditsOp)) return refused(refusedFlag, "the file couldn't be copied", "");
    const std::string version =
        versionOf(std::string_view(reinterpret_cast<const char*>(asset->bytes.data()), asset->bytes.size()));
    const std::string from = pack->id + "/" + asset->name;
    const std::string credit = pack->credit;
    if (!commit(&work, {std::move(add), std::move(creditsOp)}, 0, false)) {
      return refused(refusedFlag, "the file couldn't be copied", "");
    }
    std::string answer = "{";
    addText(answer, "file", name);
    addText(answer, "version", version);
    addText(answer, "from", from);
    addText(answer, "credit", credit);
    // "credit_kept" appears only when false; its absence means the project keeps the record.
    if (!keepsCredits(work)) {
      addFlag(answer, "credit_kept", false);
      addText(answer, "note", std::string(kCreditNotKept));
    }
    return closeObject(answer);
  }

  if (tool == "read_credits") {
    std::vector<std::string> rows;
    for (const settings::PackLink& link : document.packs) {
      std::string row = "{";
      addText(row, "kind", "linked_pack");
      addText(row, "pack", link.id);
      // A linked pack the library doesn't hold still gets a row, with only its kind and id.
      if (const packs::Pack* pack = packs::find(link.id)) {
        addText(row, "author", authorOf(*pack));
        addText(row, "licence", licenceOf(*pack));
        addText(row, "credit", pack->credit);
        addFlag(row, "credit_required", pack->creditRequired);
      }
      rows.push_back(closeObject(row));
    }
    ProjectFiles& files = work.projectFiles();
    files.refresh();
    const std::vector<uint8_t>* settings = work.file(game::kSettingsFile);
    const std::string_view settingsText =
        settings != nullptr ? std::string_view(reinterpret_cast<const char*>(settings->data()), settings->size())
                            : std::string_view();
    const bool kept = keepsCredits(work);
    // A folder's starter art is credited through its settings, as the export credits it.
    for (const credits::Record& record : credits::withStarterArt(credits::read(work), settingsText).files) {
      // A file copied as "coin.png" and now called "gem.png" is found by id and listed as
      // "gem.png". Records without an id can only be found by name.
      const ProjectFiles::Entry* entry = record.id.empty() ? files.byName(record.name) : files.byId(record.id);
      // When no entry is found, the recorded name stands in and the row stays, with "in_project"
      // telling whether the file is there.
      const std::string name = entry ? entry->name : record.name;
      const std::vector<uint8_t>* bytes = work.file(name);
      std::string row = "{";
      addText(row, "kind", "copied_file");
      addText(row, "file", name);
      // Empty for a record that came from somewhere other than a pack.
      addText(row, "pack", record.hasFrom && record.from.kind == "pack" ? record.from.id : std::string());
      addText(row, "author", record.author);
      addText(row, "licence", record.licence);
      addText(row, "credit", record.credit);
      addFlag(row, "changed", credits::changed(record, bytes));
      addFlag(row, "in_project", bytes != nullptr);
      // Only the settings outlast the project in a folder: a pack file's record does not.
      if (!kept && !record.id.empty()) addFlag(row, "kept", false);
      rows.push_back(closeObject(row));
    }
    std::string answer = "{";
    addRaw(answer, "credits", arrayJson(rows));
    if (!kept) addText(answer, "note", std::string(kCreditNotKept));
    return closeObject(answer);
  }

  // Reached only when the name matches none of the branches above.
  return refused(refusedFlag, std::string("no such tool: ").append(tool), "");
}

}  // namespace tvu::mcp
