// The registered project services, and the defaults that stand in until the
// owning subsystems register theirs.
#include "editor/project/project_services.h"

#include <optional>
#include <span>

#include "platform/zip/zip_archive.h"

namespace tvu {
namespace {

constexpr std::string_view kWavExtension = ".wav";

bool noSettingsInverse(std::string_view, std::string*) { return false; }

// Serves both retargetTilemap and renameThings, which share this signature; on false the output
// string has not been written.
bool noTilemapEdit(std::string_view, std::string_view, std::string_view, std::string*) { return false; }
int32_t noThings(std::string_view, std::string_view) { return 0; }
bool noCreditRename(game::Session&, std::string_view, std::string_view, FileOp*) { return false; }
bool noCreditCopy(game::Session&, std::string_view, std::string_view, std::string_view, FileOp*) { return false; }
bool noCreditDrop(game::Session&, const std::vector<std::string>&, FileOp*) { return false; }

bool noFont(const uint8_t*, uint64_t, std::string_view, std::string*, std::vector<uint8_t>*) { return false; }

// Raised only by countRun, so the total stops growing once another recordRun is registered;
// changing the services does not reset it.
uint64_t runsRecorded = 0;
void countRun() { ++runsRecorded; }
bool noPackMechanic(std::string_view, std::string_view, std::string*) { return false; }
bool noFontView(View&, FontViewFields*) { return false; }
bool noSettingsView(View&, SettingsViewFields*) { return false; }
bool noSettingsLoad(View&, std::string_view) { return false; }
std::string noSettingsText(View&) { return {}; }
void noViewUndo(View&, bool) {}
void noViewEdited(View&) {}
bool noUndoStep(View&, bool) { return false; }
void noMechanic(View&, std::string_view) {}
bool noCodeSettings(View&, std::string_view) { return false; }

// Works on a copy, so the registrant's own struct keeps its nulls. Each member of ProjectServices
// needs a line here: one left out would stay null and crash at its first call.
ProjectServices withDefaults(ProjectServices services) {
  if (services.flattenBank == nullptr) services.flattenBank = flattenBankEntries;
  if (services.rewriteSettings == nullptr) services.rewriteSettings = rewriteKeptSettings;
  if (services.invertSettingsEdit == nullptr) services.invertSettingsEdit = noSettingsInverse;
  if (services.retargetTilemap == nullptr) services.retargetTilemap = noTilemapEdit;
  if (services.thingsDrawnWith == nullptr) services.thingsDrawnWith = noThings;
  if (services.renameThings == nullptr) services.renameThings = noTilemapEdit;
  if (services.renameCredit == nullptr) services.renameCredit = noCreditRename;
  if (services.duplicateCredit == nullptr) services.duplicateCredit = noCreditCopy;
  if (services.dropCredits == nullptr) services.dropCredits = noCreditDrop;
  if (services.fontFromSource == nullptr) services.fontFromSource = noFont;
  if (services.artRenameOp == nullptr) services.artRenameOp = noCreditRename;
  if (services.recordRun == nullptr) services.recordRun = countRun;
  if (services.findMechanic == nullptr) services.findMechanic = noPackMechanic;
  if (services.fontView == nullptr) services.fontView = noFontView;
  if (services.fontUndo == nullptr) services.fontUndo = noViewUndo;
  if (services.fontEdited == nullptr) services.fontEdited = noViewEdited;
  if (services.settingsView == nullptr) services.settingsView = noSettingsView;
  if (services.settingsLoad == nullptr) services.settingsLoad = noSettingsLoad;
  if (services.settingsText == nullptr) services.settingsText = noSettingsText;
  if (services.settingsCanUndoStep == nullptr) services.settingsCanUndoStep = noUndoStep;
  if (services.settingsUndo == nullptr) services.settingsUndo = noViewUndo;
  if (services.settingsEdited == nullptr) services.settingsEdited = noViewEdited;
  if (services.settingsShowMechanic == nullptr) services.settingsShowMechanic = noMechanic;
  if (services.codeSetProjectSettings == nullptr) services.codeSetProjectSettings = noCodeSettings;
  return services;
}

ProjectServices registered = withDefaults({});

}  // namespace

// Nothing is merged with the earlier table: registering a struct with just fontView set puts the
// other members back to their defaults. To change one member, copy projectServices(), set it and
// register the copy.
void setProjectServices(const ProjectServices& services) { registered = withDefaults(services); }

// Refers to the live table, so a reference held across setProjectServices sees the new members.
const ProjectServices& projectServices() { return registered; }

uint64_t recordedRuns() { return runsRecorded; }

std::vector<BankSound> flattenBankEntries(std::string_view bankName, const uint8_t* bytes, uint64_t length) {
  std::vector<BankSound> sounds;
  if (bytes == nullptr) return sounds;
  const std::optional<tavlo_zip::ZipArchive> bank = tavlo_zip::ZipArchive::open(std::span<const uint8_t>(bytes, length));
  if (!bank) return sounds;
  for (const tavlo_zip::ZipEntry& entry : bank->entries()) {
    // The suffix match is case-sensitive. For a bank named "fx", "kick.wav" becomes "fx/kick.wav",
    // while "drums/kick.wav" and "kick.WAV" are passed over.
    if (entry.name.find('/') != std::string::npos || !entry.name.ends_with(kWavExtension)) continue;
    if (entry.name.size() == kWavExtension.size()) continue;  // a sound needs a name
    std::optional<std::vector<uint8_t>> wav = bank->read(entry);
    // An unreadable entry costs only that sound; the others are still returned.
    if (!wav) continue;
    sounds.push_back({std::string(bankName) + "/" + entry.name, std::move(*wav)});
  }
  return sounds;
}

}  // namespace tvu
