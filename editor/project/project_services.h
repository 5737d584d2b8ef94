// What the project model uses of the editor subsystems above it (the sound
// editor's bank reader, and later the others). Each member starts as the least
// answer its contract allows, until the subsystem that owns it registers its own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/project_files.h"
#include "editor/project/settings_document.h"

namespace tvu {

class View;

namespace game {
class Session;
}

// What the document helpers read and change of a font view.
struct FontViewFields {
  uint64_t undoCount = 0;  // steps in its undo list
  uint64_t redoCount = 0;
  uint32_t generation = 0;  // the font document's edit generation
  bool stroking = false;    // a pencil or eraser stroke on a glyph is under way
  bool fingerPan = false;   // a finger pans its canvas
  std::map<std::string, std::vector<uint8_t>, std::less<>>* siblings = nullptr;  // other project files by name
  std::vector<std::string>* siblingNames = nullptr;  // the font document's list of them
};

// What the host's calls set and read of a project settings view.
struct SettingsViewFields {
  uint32_t generation = 0;  // the settings document's: moves with every change
  bool busy = false;        // the host holds its copy back (a slider drag, an unreadable file)
  std::vector<std::string>* scripts = nullptr;  // offered as the main script
  std::string* projectName = nullptr;
  std::deque<int32_t>* actions = nullptr;  // for the host, oldest first
};

// One sound of a flattened sound bank: its game file name and WAV bytes.
struct BankSound {
  std::string name;
  std::vector<uint8_t> bytes;
};

struct ProjectServices {
  // A ".soundbank" read into one entry per sound, named `bankName`, "/", the
  // sound's name and ".wav"; empty when the bank does not read.
  std::vector<BankSound> (*flattenBank)(std::string_view bankName, const uint8_t* bytes, uint64_t length);
  // Every rewrite of "settings.tavloproj": loads the stored text (null when
  // there is no file), makes the rewrite's changes and puts the file's new text
  // in `out`. False, with `out` untouched, when the stored text is not empty and
  // does not load, or the edit does not decode or apply. Until the settings
  // library registers its document, rewriteKeptSettings stands in.
  bool (*rewriteSettings)(const std::vector<uint8_t>* stored, const SettingsRewrite& rewrite, std::string* out);
  // The encoded inverse of an encoded settings edit; false when it does not decode.
  bool (*invertSettingsEdit)(std::string_view edit, std::string* inverse);

  // Tilemaps (".tilemap" text). Each is false, or 0, when the text does not load.
  // The tilemap's text with its "image" set to `newBase`, when it was `oldBase`.
  bool (*retargetTilemap)(std::string_view text, std::string_view oldBase, std::string_view newBase,
                          std::string* out);
  // Things named `imageBase`, and things of kinds drawn with it under another name.
  int32_t (*thingsDrawnWith)(std::string_view text, std::string_view imageBase);
  // The tilemap's text with the things and kinds using `oldBase` renamed; false when none does.
  bool (*renameThings)(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out);

  // Credits (".credits.json" records keyed by file id). Each fills `op` with the
  // operation that writes the credits, and is false when there is nothing to write.
  bool (*renameCredit)(game::Session& session, std::string_view id, std::string_view newName, FileOp* op);
  bool (*duplicateCredit)(game::Session& session, std::string_view fromId, std::string_view newId,
                          std::string_view newName, FileOp* op);
  bool (*dropCredits)(game::Session& session, const std::vector<std::string>& ids, FileOp* op);

  // Fonts: a bitmap font rasterised in the default state from a TrueType or
  // OpenType source of type "ttf" or "otf", as its ".font.json" description and
  // ".font.png" atlas; false when the source does not make a font.
  bool (*fontFromSource)(const uint8_t* bytes, uint64_t length, std::string_view type, std::string* description,
                         std::vector<uint8_t>* atlas);

  // Starter art: the settings operation that follows a renamed file in the art record.
  bool (*artRenameOp)(game::Session& session, std::string_view name, std::string_view newName, FileOp* op);

  // The font view (view kind 9). `fontView` is false for a view it does not know.
  bool (*fontView)(View& view, FontViewFields* fields);
  // Undoes (false) or redoes (true) one font edit.
  void (*fontUndo)(View& view, bool redo);
  // After its sibling files changed: the view's document takes their texts and the view refreshes.
  void (*fontEdited)(View& view);

  // The project settings view (view kinds 41, 42 and 44), which undoes through
  // the project files' history. `settingsView` is false for a view it does not know.
  bool (*settingsView)(View& view, SettingsViewFields* fields);
  // The host's settings text into the view's document (which ends a slider drag
  // and the custom size); false when it is not a settings object.
  bool (*settingsLoad)(View& view, std::string_view text);
  // The document's text, as the host copies it into the project.
  std::string (*settingsText)(View& view);
  bool (*settingsCanUndoStep)(View& view, bool redo);
  void (*settingsUndo)(View& view, bool redo);
  // Re-reads its document and rebuilds.
  void (*settingsEdited)(View& view);
  void (*settingsShowMechanic)(View& view, std::string_view name);

  // The code view (view kind 1): takes the project settings text; whether it did.
  bool (*codeSetProjectSettings)(View& view, std::string_view text);

  // Counts one game run toward the review prompt. Until the exporter registers
  // its own, runs are only counted (recordedRuns).
  void (*recordRun)();
  // The pack library's mechanic with this id: true, with the normalised hash of
  // `moduleText` as that mechanic compares it, when the library has one. Until
  // the pack library exists it has none.
  bool (*findMechanic)(std::string_view id, std::string_view moduleText, std::string* normalisedHash);
};

// Registering replaces every member; a null member falls back to its default.
// Main thread only.
void setProjectServices(const ProjectServices& services);
const ProjectServices& projectServices();

// The runs the default recordRun counted.
uint64_t recordedRuns();

// The default bank reader: a bank is a ZIP whose top-level ".wav" entries are its sounds.
std::vector<BankSound> flattenBankEntries(std::string_view bankName, const uint8_t* bytes, uint64_t length);

}  // namespace tvu
