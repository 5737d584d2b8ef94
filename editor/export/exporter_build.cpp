// The exporter's build: the inner game package, the credits and licence
// entries, and the outer archive of the target's runtime files around them.
#include <optional>
#include <utility>

#include "editor/base/l10n.h"
#include "editor/export/export_forms.h"
#include "editor/export/export_texts.h"
#include "editor/export/exporter.h"
#include "editor/export/missing_assets.h"
#include "editor/settings/credits.h"
#include "engine/settings_search.h"
#include "formats/bank_manifest.h"
#include "platform/zip/zip_archive.h"

namespace {

using tvu::exporter::Entry;
using tvu::exporter::endsWith;

// The web runtime's error names its folder in at most this many bytes.
constexpr uint32_t kWebErrorBytes = 160;
constexpr std::string_view kWebFolder = "WebFull";
// Each name joined to the folder by "/" must equal a runtime need added in setProject, such as
// "WebFull/tavlo.js"; a name with no such need would fail each web build.
constexpr std::string_view kWebFiles[] = {"tavlo.js", "tavlo.wasm", "index.html"};
constexpr std::string_view kWindowsPlayer = "Windows/TavloPlayer.exe";
// The player is cross-built with MinGW-w64 and its C and C++ runtimes linked in:
// SDL2 is the one library beside it.
constexpr std::string_view kWindowsLibraries[] = {"SDL2.dll"};
constexpr std::string_view kWindowsFolder = "Windows/";
constexpr std::string_view kBankExtension = ".soundbank";
constexpr std::string_view kSidecarExtension = ".meta.json";
constexpr std::string_view kGameInstruments = "instruments/";
constexpr size_t kRuleWidth = 60;
constexpr std::string_view kMainScript = "main.py";

const char* localised(const char* english) { return tvu::l10nLookup(tvu::l10nHash(english), english); }

// Shared by the asset list in build() and by packageEntries, so the two agree on these names. The
// project's settings file is held back because a rewritten one takes its place.
bool leftOutOfAssets(std::string_view name) {
  return name == tvu::exporter::kSettingsName || name.starts_with(tvu::exporter::kOriginFolder) ||
         name == tvu::exporter::kCreditsName;
}

std::vector<uint8_t> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A bank's sounds as the game plays them, by the rule every runner shares.
void addBankSounds(const Entry& bank, std::vector<Entry>* out) {
  std::vector<Entry> inside;
  // A bank that cannot be unpacked, or has no manifest, adds nothing and does not stop the build.
  if (!tvu::exporter::unzip(bank.bytes.data(), bank.bytes.size(), &inside)) return;
  const auto entryNamed = [&inside](std::string_view name) -> const Entry* {
    for (const Entry& entry : inside) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  };
  const Entry* manifest = entryNamed(tvu::kBankManifestName);
  if (manifest == nullptr) return;
  const std::string_view text(reinterpret_cast<const char*>(manifest->bytes.data()), manifest->bytes.size());
  // Relies on the caller's check that the name ends in the extension: "sfx/jump.soundbank" gives
  // "sfx/jump".
  const std::string folder = bank.name.substr(0, bank.name.size() - kBankExtension.size());
  for (const tvu::BankManifestSound& sound : tvu::readBankManifest(text)) {
    std::optional<std::string> name = tvu::bankSoundGameFile(folder, sound.name);
    const Entry* wav = entryNamed(sound.file);
    // The test for a missing name has to come first, as the next one reads through the optional. A
    // sound without a name, file or bytes is skipped alone and the rest still go in.
    if (!name || !tavlo_zip::isSafeEntryName(*name) || wav == nullptr || wav->bytes.empty()) continue;
    out->push_back({std::move(*name), wav->bytes});
  }
}

}  // namespace

bool TVUExport::fail(const char* english) {
  error = localised(english);
  return false;
}

// Puts the rewritten settings first, then the project's files, the linked packs and the
// instruments. A pack or instrument that was not supplied is passed over, since those needs are
// not required.
std::vector<Entry> TVUExport::packageEntries(const std::string& settingsText) const {
  std::vector<Entry> entries;
  entries.push_back({std::string(tvu::exporter::kSettingsName), textBytes(settingsText)});
  for (const Entry& file : files) {
    const std::string& n = file.name;
    if (leftOutOfAssets(n) || endsWith(n, ".ttf") || endsWith(n, ".otf")) continue;
    if (endsWith(n, kSidecarExtension) && !tvu::exporter::metaKeepsAnimations(file.bytes.data(), file.bytes.size())) {
      continue;
    }
    if (endsWith(n, kBankExtension)) {
      addBankSounds(file, &entries);
      continue;
    }
    entries.push_back(file);
  }
  for (const tvu::exporter::PackLink& pack : packs) {
    const tvu::exporter::Need* archive = need(pack.id + ".tavlopack");
    if (archive == nullptr || !archive->supplied) continue;
    std::vector<Entry> inside;
    if (!tvu::exporter::unzip(archive->bytes.data(), archive->bytes.size(), &inside)) continue;
    // Files go under the alias, not the id: "ship.png" of a pack with alias "space" becomes
    // "space/ship.png". setProject has already filled an empty alias with the id.
    for (Entry& entry : inside) entries.push_back({pack.alias + "/" + entry.name, std::move(entry.bytes)});
  }
  for (const std::string& instrument : instruments) {
    const tvu::exporter::Need* sound = need(instrument);
    if (sound == nullptr || !sound->supplied) continue;
    // Swaps the folder and keeps the file name: "Instruments-standard/005.sf2" becomes
    // "instruments/005.sf2".
    entries.push_back({std::string(kGameInstruments) + instrument.substr(instrument.find('/') + 1), sound->bytes});
  }
  return entries;
}

std::string TVUExport::creditsText() const {
  tvu::credits::Credits credits;
  std::vector<tvu::credits::FileBytes> named;
  for (const Entry& file : files) {
    if (file.name == tvu::exporter::kCreditsName) {
      credits.read(&file.bytes);
    } else {
      named.emplace_back(file.name, &file.bytes);
    }
  }
  std::vector<std::optional<std::string>> manifests;
  for (const tvu::exporter::PackLink& pack : packs) {
    const tvu::exporter::Need* manifest = need(pack.id + ".json");
    if (manifest != nullptr && manifest->supplied) {
      manifests.emplace_back(std::string(manifest->bytes.begin(), manifest->bytes.end()));
    } else {
      // An empty slot keeps manifests in step with packs, so index i is the same pack in both.
      manifests.emplace_back(std::nullopt);
    }
  }
  return tvu::credits::exportText(tvu::credits::lines(manifests, credits, named), credits.thanks);
}

// Must run after runtimeEntries has succeeded: that is where the licence need is known to exist,
// and it is read here without a null test.
void TVUExport::creditsFiles(const std::string& text) {
  const tvu::exporter::Need* licences = need(tvu::exporter::kLicencesNeed);
  // A copy, because the credits are appended to it; changing the need itself would add them again
  // on each further build.
  std::vector<uint8_t> licenceBytes = licences->bytes;
  if (!text.empty()) {
    const std::string rule(kRuleWidth, '=');
    const std::string appended = "\n\n" + rule + "\nArt and sound in this game\n" + rule + "\n\n" + text;
    licenceBytes.insert(licenceBytes.end(), appended.begin(), appended.end());
  }
  exportEntries.push_back({"licenses.txt", std::move(licenceBytes)});
  if (!text.empty()) {
    exportEntries.push_back(
        {"CREDITS.txt",
         textBytes("Credits\n\nArt and sound in this game, made by others and shared under the licences named:\n\n" +
                 text)});
  }
}

bool TVUExport::isPythonGame() const {
  const std::vector<uint8_t>* settings = settingsBytes();
  const std::string_view settingsText =
      settings != nullptr ? std::string_view(reinterpret_cast<const char*>(settings->data()), settings->size())
                          : std::string_view();
  std::string_view mainSource;
  for (const Entry& file : files) {
    if (file.name != kMainScript) continue;
    mainSource = std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    break;
  }
  return isPythonRuntimeGame(settingsText, mainSource);
}

// Checks all that the target needs before adding the first entry, so a false return leaves
// exportEntries untouched and error set. The supplied checks also make the later reads of
// need(...)->bytes valid, as need returns null for an unknown name.
bool TVUExport::runtimeEntries() {
  auto supplied = [this](std::string_view wanted) {
    const tvu::exporter::Need* found = need(wanted);
    return found != nullptr && found->supplied;
  };
  if (kind == TVU_EXPORT_WINDOWS) {
    // The Windows player carries no Python runtime: a Python game's program would only fail there.
    if (isPythonGame()) return fail(tvu::exporter::kPythonGameForWindows);
    if (!supplied(kWindowsPlayer)) return fail(tvu::exporter::kNoWindowsRuntime);
    for (std::string_view library : kWindowsLibraries) {
      if (!supplied(std::string(kWindowsFolder) + std::string(library))) return fail(tvu::exporter::kNoWindowsRuntime);
    }
    if (!supplied(tvu::exporter::kLicencesNeed)) return fail(tvu::exporter::kNoLicences);
    exportEntries.push_back({exeName, need(kWindowsPlayer)->bytes});
    // Copies the game instead of moving it, because the member is still read back after the build.
    exportEntries.push_back({std::string(tvu::exporter::kGameName), game});
    for (std::string_view library : kWindowsLibraries) {
      exportEntries.push_back({std::string(library), need(std::string(kWindowsFolder) + std::string(library))->bytes});
    }
    return true;
  }
  // The browser runs Tavlo Script alone: a Python game's archive would only fail there.
  if (isPythonGame()) return fail(tvu::exporter::kPythonGameForWeb);
  for (std::string_view file : kWebFiles) {
    if (supplied(std::string(kWebFolder) + "/" + std::string(file))) continue;
    const std::string folder(kWebFolder);
    const tvu::L10nArg arg{"folder", 0, folder.c_str(), 0};
    char words[kWebErrorBytes];
    tvu::l10nFormat(words, sizeof words, localised(tvu::exporter::kNoWebRuntime), &arg, 1);
    error = words;
    return false;
  }
  if (!supplied(tvu::exporter::kLicencesNeed)) return fail(tvu::exporter::kNoLicences);
  for (std::string_view file : kWebFiles) {
    // The folder is dropped on the way out, so "WebFull/index.html" lies at the top of the archive
    // as "index.html".
    exportEntries.push_back({std::string(file), need(std::string(kWebFolder) + "/" + std::string(file))->bytes});
  }
  exportEntries.push_back({std::string(tvu::exporter::kGameName), game});
  return true;
}

// Order matters: packageEntries needs the settings text, runtimeEntries copies the finished game,
// and creditsFiles relies on the checks of runtimeEntries. Old results are cleared first and built
// turns true only at the end, so it can be called again after a failure or a new supply.
bool TVUExport::build() {
  exportEntries.clear();
  game.clear();
  zip.clear();
  error.clear();
  warning.clear();
  built = false;
  if (!loaded) return fail(tvu::exporter::kNoProject);

  std::vector<std::string> assetNames;
  for (const Entry& file : files) {
    if (!leftOutOfAssets(file.name)) assetNames.push_back(file.name);
  }
  const std::vector<uint8_t>* settings = settingsBytes();
  // An empty settings file is treated as none and gets the defaults, instead of failing as
  // unreadable.
  const bool hasSettings = settings != nullptr && !settings->empty();
  std::string settingsText;
  // Passing the member seed moves it on, so ids made in a second build differ from those of the
  // first.
  if (!tvu::exporter::settingsForExport(hasSettings ? reinterpret_cast<const char*>(settings->data()) : nullptr,
                                        hasSettings ? settings->size() : 0, assetNames, &settingsText, &seed)) {
    return fail(tvu::exporter::kSettingsUnreadable);
  }
  const std::vector<Entry> entries = packageEntries(settingsText);
  // Looks at the packaged entries, not the project's files, so sounds unpacked from banks and
  // files from packs are part of the search. A warning does not stop the build.
  warning = tvu::exporter::missingAssetsWarning(tvu::exporter::missingAssets(entries));
  game = tvu::exporter::zipStored(entries, time);
  // The writer refuses what would need ZIP64; an empty package is never a game.
  if (game.empty()) return fail(tvu::exporter::kTooLarge);
  const std::string credits = creditsText();
  if (!runtimeEntries()) {
    // runtimeEntries has set the error already; the game is dropped so that a failed build leaves
    // no package behind.
    exportEntries.clear();
    game.clear();
    return false;
  }
  creditsFiles(credits);
  zip = tvu::exporter::zipStored(exportEntries, time);
  if (zip.empty()) {
    exportEntries.clear();
    game.clear();
    return fail(tvu::exporter::kTooLarge);
  }
  built = true;
  return true;
}
