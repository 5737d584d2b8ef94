// TVUExport: a project archive made into a finished web, Windows or share
// export, in memory. The host hands in the project, reads the list of files it
// needs from the application (runtime, licence text, pack files, instruments),
// supplies each one it finds, builds, and reads back the inner game package
// "game.tavlo", the outer archive and the error words of a failed build.
//
// Which file holds what:
//   exporter.cpp        reading the project, the needed files, the names
//   exporter_build.cpp  the game package, the credits entries, the outer archive
//   exporter_calls.cpp  the tvu_export_ C calls
// Main thread only; one exporter is used by one caller at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu_export.h"
#include "editor/export/stored_zip.h"

namespace tvu::exporter {

// The needs' groups.
enum NeedGroup : uint32_t { kGroupRuntime = 0, kGroupSupport = 1 };

struct Need {
  uint32_t group = kGroupRuntime;
  bool required = false;
  bool supplied = false;
  std::string name;
  std::vector<uint8_t> bytes;
};

struct PackLink {
  std::string id;
  std::string alias;  // the folder the pack's files go under in the game
};

inline constexpr std::string_view kSettingsName = "settings.tavloproj";
inline constexpr std::string_view kCreditsName = ".credits.json";
inline constexpr std::string_view kOriginFolder = ".origin/";
inline constexpr std::string_view kLicencesNeed = "export-licenses.txt";
inline constexpr std::string_view kGameName = "game.tavlo";
inline constexpr std::string_view kInstrumentsFolder = "Instruments-standard/";

// The English words of the exporter's failures, looked up in the locale when stored.
inline constexpr const char* kNoProject = "No project to export";
inline constexpr const char* kSettingsUnreadable = "settings.tavloproj is not readable";
inline constexpr const char* kNoWindowsRuntime = "Windows runtime not found";
inline constexpr const char* kPythonGameForWindows =
    "Windows builds play Tavlo Script games only; this game runs on the Python runtime.";
inline constexpr const char* kNoWebRuntime = "Web runtime not found ({folder})";
inline constexpr const char* kNoLicences = "licenses.txt not found in the app";
inline constexpr const char* kTooLarge = "This game is too large to export.";
inline constexpr const char* kPythonGameForWeb =
    "Web builds play Tavlo Script games only; this game runs on the Python runtime.";

}  // namespace tvu::exporter

struct TVUExport {
  uint32_t kind = TVU_EXPORT_WEB;  // web or Windows: a share is made as a web export
  int64_t time = 0;                // stamped on every entry
  uint64_t seed = 0;               // random state of the project ids the export settings make
  bool loaded = false;
  std::vector<tvu::exporter::Entry> files;  // the project archive's entries
  std::vector<tvu::exporter::Need> needs;
  std::string title;
  std::string exeName;
  std::string fileName;
  std::string error;
  std::string warning;  // what the code names that the game lacks; empty when nothing
  std::string name;
  std::vector<tvu::exporter::PackLink> packs;
  std::vector<std::string> instruments;
  std::vector<tvu::exporter::Entry> exportEntries;
  std::vector<uint8_t> game;
  std::vector<uint8_t> zip;
  bool built = false;

  explicit TVUExport(uint32_t madeKind);

  bool setProject(const uint8_t* bytes, uint64_t length);
  void setName(const char* text);
  void setTime(int64_t seconds);
  tvu::exporter::Need* need(std::string_view wanted);
  const tvu::exporter::Need* need(std::string_view wanted) const;
  bool supply(std::string_view wanted, const uint8_t* bytes, uint64_t length);
  bool build();

 private:
  void addNeed(uint32_t group, bool required, std::string needName);
  void makeNames();
  bool fail(const char* english);
  // The settings file's bytes, or null when the project has none.
  const std::vector<uint8_t>* settingsBytes() const;
  std::vector<tvu::exporter::Entry> packageEntries(const std::string& settingsText) const;
  std::string creditsText() const;
  void creditsFiles(const std::string& text);
  // The game is written for the player's Python runtime (the engine hosts' own rule).
  bool isPythonGame() const;
  bool runtimeEntries();
};
