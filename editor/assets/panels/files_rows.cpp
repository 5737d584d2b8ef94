// The files panel's rows: the Read Me row, the scripts, the mechanics with their
// versions, the assets tagged with their art and pack state, and one section per
// linked pack or top-level folder, or a download row for a pack not yet here.
#include <algorithm>
#include <string_view>

#include "editor/assets/art_record.h"
#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/panel_shared.h"
#include "editor/window/project_session.h"
#include "editor/base/heap_json.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/base/parallel_jobs.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/mechanic_text.h"
#include "script/bridge/mechanics.h"

namespace tvu {
namespace {

L10nLiteral scriptsTitle = l10nLiteral("Scripts");
L10nLiteral mechanicsTitle = l10nLiteral("Mechanics");
L10nLiteral assetsTitle = l10nLiteral("Assets");
L10nLiteral placeholderTag = l10nLiteral("Placeholder");
L10nLiteral changedTag = l10nLiteral("Changed");
L10nLiteral hookBefore = l10nLiteral("before");
L10nLiteral hookAfter = l10nLiteral("after");
L10nLiteral noAnswer = l10nLiteral("No answer \u00B7 Try Again");
L10nLiteral damaged = l10nLiteral("Damaged \u00B7 Try Again");
L10nLiteral notSaved = l10nLiteral("Not saved \u00B7 Try Again");
L10nLiteral offline = l10nLiteral("Offline \u00B7 Try Again");

constexpr std::string_view kSeparator = " \u00B7 ";
// The prefix keeps a folder's section apart from the fixed ones. A folder called "assets" gets the
// key "pack:assets", so collapsing it leaves the Assets section open.
constexpr std::string_view kPackSection = "pack:";
// A newly attached project's sheets are all hashed on its first list: a few
// threads share them, more would take the cores the rest of the editor runs on.
constexpr unsigned kMaxArtHashThreads = 4;

constexpr uint8_t kIconScript = 26;
constexpr uint8_t kIconImage = 3;
constexpr uint8_t kIconTilemap = 15;
constexpr uint8_t kIconAudio = 34;
constexpr uint8_t kIconFont = 27;
constexpr uint8_t kIconReadMe = 27;
constexpr uint8_t kIconDownload = 23;

struct LinkedPack {
  std::string id;
  std::string title;
};

struct MechanicEntry {
  std::string id;
  std::string module;
  std::string version;
  // This holds the translated word shown in the tag, not the setting's value, while base holds the
  // hash that the module's text is compared with.
  std::string hooks;
  std::string base;
  std::vector<std::string> files;  // the module file first, then the library's
};

uint8_t iconOf(const std::string& name) {
  const std::string_view type = fileAssetType(name.c_str());
  if (type == "image") return kIconImage;
  if (type == "tilemap") return kIconTilemap;
  if (type == "audio" || type == "sounds") return kIconAudio;
  if (type == "font") return kIconFont;
  // Types without an icon of their own share the script icon.
  return kIconScript;
}

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Results are appended, and both lists are left untouched when the settings file is absent,
// unreadable or not an object. The panel then shows the project without linked packs or mechanics.
// Single bad entries are skipped without losing the rest.
void readSettings(game::Session& session, std::vector<LinkedPack>* packs, std::vector<MechanicEntry>* mechanics) {
  const std::vector<uint8_t>* bytes = session.file(game::kSettingsFile);
  if (bytes == nullptr) return;
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root) ||
      root.type != JsonType::Object) {
    return;
  }
  if (const sound::Json* list = root.get("packs"); list && list->type == JsonType::Array) {
    for (const sound::Json& each : list->elements) {
      if (each.type != JsonType::Object) continue;
      LinkedPack pack{each.str("id", ""), each.str("title", "")};
      if (pack.id.empty()) continue;
      if (pack.title.empty()) pack.title = pack.id;
      packs->push_back(std::move(pack));
    }
  }
  if (const sound::Json* list = root.get("mechanics"); list && list->type == JsonType::Array) {
    for (const sound::Json& each : list->elements) {
      if (each.type != JsonType::Object) continue;
      MechanicEntry entry{each.str("id", ""), each.str("module", ""), each.str("version", ""), "", each.str("base", ""),
                          {}};
      if (entry.id.empty() || entry.module.empty()) continue;
      if (const sound::Json* hooks = each.get("hooks"); hooks && hooks->type == JsonType::Object) {
        const std::string update = hooks->str("update", "");
        if (update == "early") entry.hooks = hookBefore.text();
        if (update == "late") entry.hooks = hookAfter.text();
      }
      // The module file must come first: list() checks the front file for changes. The library's
      // files follow, without repeating any already present, so no file gets two rows. A mechanic
      // the library does not know keeps its module file alone.
      entry.files.push_back(entry.module + std::string(kScriptExtension));
      if (const packs::Mechanic* known = packs::findMechanic(entry.id)) {
        for (const std::string& file : known->files) {
          if (std::find(entry.files.begin(), entry.files.end(), file) == entry.files.end()) entry.files.push_back(file);
        }
      }
      mechanics->push_back(std::move(entry));
    }
  }
}

const char* failureWords(uint8_t reason) {
  switch (reason) {
    case packs::kFailedNoAnswer:
      return noAnswer.text();
    case packs::kFailedDamaged:
      return damaged.text();
    case packs::kFailedNotSaved:
      return notSaved.text();
    default:
      return offline.text();
  }
}

}  // namespace

// The rows are rebuilt from nothing in the order they are shown. Mechanic files are gathered first
// so that the script and asset sections can leave them out. Pointers and references into rows from
// before the call are dead afterwards.
void FilesView::list() {
  rows.clear();
  readMes.clear();
  packCount = packs::library().generation;
  localeGeneration = l10nGeneration();
  stale = false;
  if (!session) {
    filesGeneration = 0;
    markLayout();
    return;
  }
  filesGeneration = session->filesGeneration;
  const std::vector<std::string> names = session->fileNames();  // a copy: refreshing below may change the list
  std::vector<LinkedPack> linked;
  std::vector<MechanicEntry> mechanics;
  readSettings(*session, &linked, &mechanics);
  std::vector<std::string> mechanicFiles;
  for (const MechanicEntry& entry : mechanics) mechanicFiles.insert(mechanicFiles.end(), entry.files.begin(), entry.files.end());
  const auto isMechanicFile = [&](const std::string& name) {
    return std::find(mechanicFiles.begin(), mechanicFiles.end(), name) != mechanicFiles.end();
  };
  // Each header opens a new section number, and files take the number of the row before them. With
  // a Read Me row in section 0, Scripts becomes 1; without one it is 0. The result tells whether
  // the section is open, so the caller skips its files when it is shut.
  const auto addHeader = [&](const std::string& key, const std::string& title) {
    Row header;
    header.kind = kHeaderRow;
    header.section = rows.empty() ? 0 : rows.back().section + 1;
    header.key = key;
    header.label = title;
    rows.push_back(std::move(header));
    return !isCollapsed(key);
  };
  // The reference returned is good until the next row is added, as that can move the vector's
  // contents. Callers finish one row before adding another.
  const auto addFile = [&](const std::string& name, const std::string& label) -> Row& {
    Row row;
    row.section = rows.empty() ? 0 : rows.back().section;
    row.key = name;
    row.label = label;
    row.icon = iconOf(name);
    rows.push_back(std::move(row));
    return rows.back();
  };

  readMes = readMeFiles(names);
  if (!readMes.empty()) {
    // One row stands for every language's read-me, and its key is the file picked for the editor's
    // current language.
    Row& row = addFile(readMeFor(readMes, l10nLocaleCode()), readMeTitle.text());
    row.icon = kIconReadMe;
    row.readMe = true;
  }

  if (addHeader("scripts", scriptsTitle.text())) {
    for (const std::string& name : names) {
      if (name.find('/') != std::string::npos || fileHidden(name)) continue;
      if (std::string_view(fileAssetType(name.c_str())) != "script" || readMeFile(name, nullptr)) continue;
      if (!isMechanicFile(name)) addFile(name, name);
    }
  }

  // The empty test must come first, because addHeader() adds its row as soon as it is called. A
  // project without mechanics would otherwise show an empty section.
  if (!mechanics.empty() && addHeader("mechanics", mechanicsTitle.text())) {
    for (const MechanicEntry& entry : mechanics) {
      for (const std::string& file : entry.files) {
        const std::vector<uint8_t>* bytes = session->file(file);
        // A file the mechanic names but the project does not hold gets no row.
        if (!bytes) continue;
        Row& row = addFile(file, file);
        row.mechanic = entry.id;
        row.tag = entry.version;
        if (!entry.hooks.empty()) row.tag += std::string(kSeparator) + entry.hooks;
        const packs::Mechanic* known = packs::findMechanic(entry.id);
        // The comparison needs a recorded hash and the library's own entry, and it covers the
        // module file alone. A changed module shows Changed in place of its version and hook
        // words.
        if (file == entry.files.front() && !entry.base.empty() && known != nullptr) {
          if (mechanics::normalisedHash(*known, textOf(*bytes)) != entry.base) {
            row.changed = true;
            row.tag = changedTag.text();
          }
        }
      }
    }
  }

  const credits::Credits credited = credits::read(*session);
  ProjectFiles& files = session->projectFiles();
  files.refresh();
  art::Record record;
  const bool haveArt = art::readRecord(*session, &record) && record.valid;

  if (addHeader("assets", assetsTitle.text())) {
    // The art states not kept from an earlier list are found first, hashing the
    // files together on a few threads, and the rows built after in name order.
    struct Asset {
      // The pointers lead into names, the local copy, which stays unchanged until list() returns.
      const std::string* name = nullptr;
      const std::vector<uint8_t>* bytes = nullptr;
      bool art = false;  // a role in the art record
      const std::string* listed = nullptr;
      uint64_t change = 0;
      uint32_t style = 0;
      bool kept = false;  // the state below is the one kept from an earlier list
      uint8_t state = art::kNotListed;  // an art::FileState, as rows keep it
      bool placeholder = false;
    };
    std::vector<Asset> assets;
    std::vector<size_t> unknown;  // the assets whose art state is hashed anew
    for (const std::string& name : names) {
      if (name.find('/') != std::string::npos || fileHidden(name)) continue;
      if (std::string_view(fileAssetType(name.c_str())) == "script" || isMechanicFile(name)) continue;
      Asset asset;
      asset.name = &name;
      asset.bytes = session->file(name);
      // An asset without a role in the art record keeps the default state and is never hashed.
      if (haveArt && record.role(name)) {
        asset.art = true;
        asset.listed = record.hash(name);
        asset.change = session->fileChange(name);
        asset.style = record.styleOf(name);
        const auto seen = artSeen.find(name);
        // A kept state is used when the change number, the recorded hash and the style all match.
        // An asset with no recorded hash fails the first test, so its state is worked out on each
        // list and is not stored below.
        if (asset.listed && seen != artSeen.end() && seen->second.change == asset.change &&
            seen->second.hash == *asset.listed && seen->second.style == asset.style) {
          asset.kept = true;
          asset.state = seen->second.state;
          asset.placeholder = seen->second.placeholder;
        } else {
          // Indexes are collected rather than pointers because assets is still growing. If assets
          // 1 and 4 are unknown the list is {1, 4}, and job 1 then fills in assets[4].
          unknown.push_back(assets.size());
        }
      }
      assets.push_back(asset);
    }
    // Only the record and each file's own bytes are read here, and each result
    // goes to its own asset.
    runParallelJobs(unknown.size(), kMaxArtHashThreads, [&](size_t i) {
      Asset& asset = assets[unknown[i]];
      const art::FileState state = art::fileState(record, *asset.name, asset.bytes);
      asset.state = state;
      asset.placeholder = art::isPlaceholder(record, *asset.name, state);
    });

    for (const Asset& asset : assets) {
      const std::string& name = *asset.name;
      const std::vector<uint8_t>* bytes = asset.bytes;
      Row& row = addFile(name, name);
      if (asset.art) {
        row.artState = asset.state;
        row.placeholder = asset.placeholder;
        // The map is written here, after the jobs have ended, since inserting into it from several
        // threads at once would be a data race.
        if (!asset.kept && asset.listed) {
          artSeen[name] = ArtSeen{asset.change, *asset.listed, asset.style, asset.state, asset.placeholder};
        }
        if (row.placeholder) row.tag = placeholderTag.text();
      }
      const ProjectFiles::Entry* entry = files.byName(name);
      const credits::Record* credit = entry ? credited.byId(entry->id) : nullptr;
      if (!credit) continue;
      // A source with neither an id nor a title counts as none. One with just a title marks the
      // row as credited but leaves its pack empty, so the row's menu offers the credits without
      // Show in Pack.
      if (credit->hasFrom && (!credit->from.id.empty() || !credit->from.title.empty())) {
        row.credited = true;
        row.pack = credit->from.id;
        row.changed = credits::changed(*credit, bytes);
        if (!row.placeholder) {
          const packs::Pack* pack = packs::find(credit->from.id);
          row.tag = pack                         ? pack->title
                    : !credit->from.title.empty() ? credit->from.title
                                                  : credit->from.id;
          if (row.changed) row.tag += std::string(kSeparator) + changedTag.text();
        }
      } else if (!credit->contains.empty()) {
        row.credited = true;
      }
    }
  }

  // States are dropped once their file is gone. This looks at the session and not at the rows, so
  // shutting the Assets section keeps what was worked out and opening it again need not hash
  // everything.
  std::erase_if(artSeen, [&](const auto& seen) { return !session->file(seen.first); });

  // Linked packs come first in the settings' order and with their titles. Folders that match no
  // linked id follow in the order their files appear, titled by the folder's name. Names that
  // start with a slash or a dot open no section.
  std::vector<LinkedPack> candidates = linked;
  for (const std::string& name : names) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos || slash == 0 || name.front() == '.') continue;
    const std::string folder = name.substr(0, slash);
    const auto same = [&](const LinkedPack& p) { return p.id == folder; };
    if (std::find_if(candidates.begin(), candidates.end(), same) == candidates.end()) candidates.push_back({folder, folder});
  }
  for (const LinkedPack& candidate : candidates) {
    // The slash belongs to the prefix, so "forest2/tree.png" is not taken for a file of "forest".
    const std::string prefix = candidate.id + "/";
    std::vector<const std::string*> inside;
    for (const std::string& name : names) {
      if (name.starts_with(prefix) && !fileHidden(name)) inside.push_back(&name);
    }
    const std::string key = std::string(kPackSection) + candidate.id;
    if (!inside.empty()) {
      if (!addHeader(key, candidate.title)) continue;
      for (const std::string* name : inside) {
        // The key keeps the full name, which opening and the menus need, while the label drops the
        // folder: "forest/tree.png" is shown as "tree.png".
        Row& row = addFile(*name, name->substr(prefix.size()));
        std::string packId;
        std::string folder;
        // The pack comes from the credits and not from the folder's name. A file they place in no
        // pack keeps an empty one, which disables its pack items in the menu.
        if (credits::packOf(session, *name, &packId, &folder)) row.pack = packId;
      }
      continue;
    }
    const packs::Pack* pack = packs::find(candidate.id);
    // Without files inside, a section appears just for a known remote pack that is not installed.
    // The test comes before the header is added, so other linked packs leave no empty section
    // behind.
    if (!pack || pack->installed || !pack->remote) continue;
    if (!addHeader(key, candidate.title)) continue;
    Row& row = addFile(std::string(kDownloadKey) + candidate.id,
                       pack->state == packs::PackState::failed ? failureWords(pack->failure) : packs::downloadWords(*pack));
    row.icon = kIconDownload;
  }
  markLayout();
}

// The first match wins, over headers as well as files. The pointer is good until the next list(),
// so a caller that may cause one copies the row first.
const FilesView::Row* FilesView::rowOf(const std::string& key) const {
  for (const Row& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The keys are kept across lists, so a section that vanishes and comes back is still shut.
bool FilesView::isCollapsed(const std::string& key) const {
  return std::find(collapsed.begin(), collapsed.end(), key) != collapsed.end();
}

}  // namespace tvu
