// The few settings the player takes from a game's "settings.tavloproj", found by
// plain text search rather than a JSON parser: the scene size, the script runtime
// and the synthesised music's voice count (the scene size and the render effects
// are the engine hosts' shared search). Every search is a byte-wise, case-sensitive substring
// search; whatever is not found keeps its default, and nothing here prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_records.h"
#include "engine/settings_search.h"

namespace tavlo_zip {
class ZipArchive;
}

inline constexpr std::string_view kSettingsEntryName = "settings.tavloproj";

inline constexpr int kDefaultMusicVoices = 16;
inline constexpr int kMinMusicVoices = 1;
inline constexpr int kMaxMusicVoices = 64;

enum class ScriptRuntimeKind { python = 0, tavloScript = 1 };

// The whole settings entry of the package, or empty when it is missing or unreadable.
std::string readSettingsFile(const tavlo_zip::ZipArchive* archive);

// The bloom pass works at half the scene size in each direction.
TvVector2i bloomSizeFor(TvVector2i sceneSize);

// Tavlo Script only when an "experimental" block names "runtime": "tavlo-script".
ScriptRuntimeKind selectedRuntime(std::string_view settings);

// The music voice count of a "music" block, held to 1..64; 16 without one.
int readMusicVoices(std::string_view settings);

// The longest project id a game's saved data is named by as it stands.
inline constexpr std::size_t kMaxProjectIdBytes = 64;
// What a saved-data name made from an id that cannot stand in a folder's name
// starts with: a character no such plain id holds, so the two kinds never meet.
inline constexpr char kDerivedProjectIdMark = '_';

// The id a game's saved data is named by, from the "projectID" text of the "meta"
// object, which the exporter writes for every game: the id itself when it is at
// most kMaxProjectIdBytes of ASCII letters, digits and "-"; for any other id, since
// it becomes part of a folder's name, kDerivedProjectIdMark and the CRC-32 of its
// text in eight hexadecimal digits, so games with such ids keep apart too. Empty
// when there is no id text.
std::string readProjectId(std::string_view settings);
