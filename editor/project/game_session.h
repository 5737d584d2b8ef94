// tvu::game::Session: the core object behind one open project. It holds every
// file of the project in memory (the file map), writes and reads the project
// archive and answers the project-level queries the host asks before saving or
// opening. The preview runner, history, picture, input and sound join it later.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/file_map.h"
#include "editor/project/project_files.h"
#include "editor/project/version_needs.h"
#include "platform/zip/zip_writer.h"

namespace tvu::game {

inline constexpr std::string_view kSettingsFile = "settings.tavloproj";

// Default scene size until a run reads the project settings.
inline constexpr uint32_t kDefaultSceneWidth = 320;
inline constexpr uint32_t kDefaultSceneHeight = 180;

enum RunState : uint32_t { kStopped = 0, kRunning = 1, kPaused = 2, kFailed = 3 };

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sets, replaces or (null bytes) removes one file. Identical bytes change nothing.
  void setFile(std::string_view name, const uint8_t* bytes, uint64_t length);
  // All file names in map order; valid until the next change.
  const std::vector<std::string>& fileNames();
  // The file's bytes (empty and non-null for an empty file), or null.
  const std::vector<uint8_t>* file(std::string_view name) const;
  // A number that changes whenever the file's bytes do (0 for a missing file),
  // so readers that keep what they made of a file know when to read it again.
  uint64_t fileChange(std::string_view name) const;
  ProjectFiles& projectFiles();

  // FNV-1a 64 over every script's name and content in map order.
  uint64_t scriptsHash() const;
  bool codeChanged() const;
  uint32_t flags() const;

  // The entries of a ZIP into the file map, names prefixed; the number added.
  uint32_t addArchive(const char* prefix, const uint8_t* bytes, uint64_t length);
  // The project archive of all files; empty when it cannot be written.
  const std::vector<uint8_t>& archive();
  // The game package is the exporter's; the session makes none.
  const std::vector<uint8_t>& package();
  // The settings with their version stamp; null without "settings.tavloproj".
  const std::string* settingsToWrite();
  const needs::Need& projectNeeds();
  const std::string& newerTavlo();
  const std::vector<std::string>& missingPacks();
  const std::vector<std::string>& missingPackFolders();

  // Identity and files
  uint32_t id;
  FileMap files;
  uint32_t filesGeneration = 1;
  std::map<std::string, uint64_t, std::less<>> fileChanges;  // beside `files`: each file's last change number
  uint64_t fileChangeCounter = 0;                             // the last change number handed out
  std::vector<std::string> fileNameList;
  uint32_t fileNameListGeneration = 0;
  std::vector<uint8_t> output;  // the last archive made
  std::string stampedSettings;
  std::string newerNeed;
  needs::Need needsCache;
  uint32_t needsGeneration = 0;
  std::vector<std::string> missingPackIds;
  std::vector<std::string> missingPackFolders_;
  std::string settingsText;  // "settings.tavloproj" as read at the last run
  std::unique_ptr<ProjectFiles> projectFiles_;
  std::string filesCallText;  // the last text the files calls handed out

  // Runner
  uint32_t state = kStopped;
  uint32_t sceneWidth = kDefaultSceneWidth;
  uint32_t sceneHeight = kDefaultSceneHeight;
  uint64_t scriptsHashAtRun = 0;
  uint32_t frame = 0;           // the last finished tick
  uint32_t generation = 1;      // anything a game view shows
  uint32_t runCounter = 0;
  uint8_t clockStarted = 0;
  double clockBase = 0;
  uint64_t stepsDone = 0;
  double clock = 0;

  // Picking
  std::string pickedValue;
  int32_t shownFrame = -1;      // -1: live
  uint64_t pickedEntity = 0;
  float pickPointX = 0;
  float pickPointY = 0;
  uint8_t pickPointSet = 0;

  // Derived game files
  std::map<std::string, std::vector<std::string>, std::less<>> bankFiles;  // bank name to its sounds' files
  std::set<std::string, std::less<>> archiveFolderFiles;  // names with "/" read from a project archive

  // Console
  uint32_t consoleGeneration = 1;

  // Storage and rates
  double lastStorageFlush = -1;
  float fps = 0;
  double fpsWindowStart = -1;
  uint32_t fpsFrames = 0;

 private:
  // Each entry's packed bytes, kept until its file changes, so a save after a
  // small edit deflates only what changed. Settings are packed from their
  // stamped text, which is kept beside them.
  std::map<std::string, tavlo_zip::PackedEntry, std::less<>> packedFiles_;
  std::string packedSettingsText_;
  std::vector<uint8_t> package_;

  void setBank(std::string_view bank, const uint8_t* bytes, uint64_t length);
  void noteChange(std::string_view name);
  void forgetChange(std::string_view name);
  void computeMissingPacks();
};

// Whether the project archive holds this file.
bool isArchived(const Session& session, std::string_view name);

}  // namespace tvu::game
