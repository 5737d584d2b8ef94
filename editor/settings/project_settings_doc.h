// tvu::settings::ProjectSettingsDoc: "settings.tavloproj" in memory. It holds
// the values the editor lets a person change, with their defaults, keeps the
// whole object it read so every key it does not model survives, and writes one
// byte-stable text back. Its settings change only through compare-and-set
// edits, which it applies, commits into an undo history and inverts. It never
// touches files: callers hand it text and take text back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/settings/render_effect_names.h"
#include "editor/settings/settings_op.h"

namespace tvu::settings {

inline constexpr int32_t kDefaultSceneWidth = 320;
inline constexpr int32_t kDefaultSceneHeight = 180;
inline constexpr double kDefaultIntensity = 0.5;
inline constexpr const char* kDefaultPalette = "pico8";
inline constexpr const char* kDefaultMainScript = "main.py";
// Steps kept for undo; the oldest goes first.
inline constexpr size_t kSettingsUndoLimit = 200;
// packIndex and mechanicIndex when no link has the id.
inline constexpr uint32_t kNoLink = 0xFFFFFFFFu;

struct EffectSetting {
  bool on = false;
  double intensity = kDefaultIntensity;  // 0 to 1
};

// A linked asset pack. `json` is what gets written back; the texts are views
// of it for look-ups, each empty when absent or not a string.
struct PackLink {
  std::string id;
  std::string title;
  std::string version;
  std::string alias;
  sound::Json json;
};

struct MechanicLink {
  std::string id;
  std::string module;  // the entry's "module", else the id
  sound::Json json;
};

// The edits one commit applied, in order.
using SettingsStep = std::vector<Op>;

struct ProjectSettingsDoc {
  std::string title;    // "title"
  std::string creator;  // "creator"
  int32_t width = kDefaultSceneWidth;  // "sceneSize"
  int32_t height = kDefaultSceneHeight;
  bool effectsOn = true;  // "render" {"enabled"}
  std::array<EffectSetting, kEffectCount> effects{};
  std::string defaultPalette = kDefaultPalette;
  std::string mainScript = kDefaultMainScript;  // "player" {"main" {"name"}}
  std::vector<PackLink> packs;
  std::vector<MechanicLink> mechanics;
  std::vector<std::string> scripts;  // offered as entry scripts; not in the file, survives load
  sound::Json keptJson = jsonObject();  // the object last read or edited: every key the document does not model
  std::string runtime;                  // "experimental" {"runtime"} as read; never written
  bool loaded = false;                  // the last load found a JSON object
  std::vector<SettingsStep> undoSteps;
  std::vector<SettingsStep> redoSteps;
  int32_t generation = 1;  // +1 on every load and on every edit that applies

  // Defaults first, keeping `scripts`, with an empty history; false for text
  // that is absent, empty, not JSON or not an object, leaving the defaults.
  bool load(const char* text, uint64_t length);
  // The file's text: pretty JSON, keys of every object in byte order.
  std::string json() const;
  // FNV-1a 64 of json().
  uint64_t hash() const;
  // The text member an edit field names (title, creator, defaultPalette,
  // mainScript); null for any other field.
  const std::string* textField(Field field) const;
  std::string* textField(Field field);
  // Position of the first link with exactly this id, or kNoLink.
  uint32_t packIndex(std::string_view id) const;
  uint32_t mechanicIndex(std::string_view id) const;
  // The kept value at a path of member names; null for an empty path, a
  // missing step or a step through something that is no object.
  const sound::Json* kept(const std::vector<std::string>& path) const;

  // Edits made against the current values; the document does not change.
  Op setText(Field field, std::string_view value) const;
  Op setSize(int32_t newWidth, int32_t newHeight) const;  // not clamped
  Op setFlag(Field field, uint32_t index, bool on) const;
  Op setAmount(uint32_t index, double value) const;  // limited to 0..1; a non-finite value changes nothing
  Op removePack(std::string_view id) const;
  Op insertPack(std::string_view id, std::string_view linkJson) const;  // appends
  Op removeMechanic(std::string_view id) const;
  Op insertMechanic(std::string_view id, std::string_view linkJson) const;
  // An empty text removes the value.
  Op setJson(const std::vector<std::string>& path, std::string_view valueJson) const;

  // The compare-and-set: true, with `generation` moved, when the edit fits the
  // current values; otherwise nothing changes.
  bool apply(const Op& op);
  // Applies the edits that change something, in order, up to the first that
  // does not apply; the applied ones become one undo step. False when none applied.
  bool commit(const std::vector<Op>& ops);
  // False when there is no step; an edit of the step that no longer applies is passed over.
  bool undo();
  bool redo();
};

// Puts onto `theirs` every setting that `mine` changed from `base`, each one
// alone (a text, the size, a switch, an intensity, the pack list, the mechanic
// list, a kept top-level value); the rest stays as `theirs` has it. So a writer
// that rewrote the file since `base` keeps its changes, and where both changed
// one setting, `mine` wins for that setting only.
void keepOwnEdits(const ProjectSettingsDoc& base, const ProjectSettingsDoc& mine, ProjectSettingsDoc& theirs);

// The game's title in parsed settings: "title", or, in a project written when
// the key was "name", that old key while there is no "title".
inline constexpr std::string_view kOldTitleKey = "name";
std::string gameTitle(const sound::Json& settings);

// Limits a typed scene size: width to 64..1920, height to 64..1080, each
// then rounded down to an even number.
void clampSceneSize(int32_t* width, int32_t* height);
// The aspect ratio words of the well-known sizes ("16:9"); empty for others.
std::string aspectWords(int32_t width, int32_t height);

}  // namespace tvu::settings
