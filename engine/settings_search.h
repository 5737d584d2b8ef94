// The text search over a game's "settings.tavloproj" that every engine host
// shares (the player, the headless runner, the editor's game session): the object
// after a key, one value after a key, and the scene size and render effects built
// from them. Every search is a
// byte-wise, case-sensitive substring search; whatever is not found keeps its
// default, and nothing here prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_records.h"
#include "engine/render_records.h"

inline constexpr TvVector2i kDefaultSceneSize{320, 180};
inline constexpr TvVector2i kMinSceneSize{64, 64};
inline constexpr TvVector2i kMaxSceneSize{1920, 1080};

// The effects of a "render" block start off at this strength.
inline constexpr float kDefaultEffectIntensity = 0.5f;

// The integer that begins `text` after white space, as the C library's atoi reads
// one, but saturating at the 32-bit limits instead of overflowing; nothing without a digit.
std::optional<std::int32_t> readLeadingInt(std::string_view text);

// The key between double quotes, as the searches look for it.
std::string quotedSettingsKey(std::string_view key);

// The object written after the quoted key, from its "{" to the "}" that closes it
// (braces inside strings count too); runs to the end when unclosed; empty when the
// key or the brace is missing.
std::string_view findObjectBlock(std::string_view text, std::string_view key);

// true only when the value after the quoted key begins with "true"; any other
// value is false; `fallback` when the key or its colon is missing.
bool readBoolField(std::string_view text, std::string_view key, bool fallback);

// The number after the quoted key, read in the C locale on the same line as the
// colon; `fallback` when there is none.
float readFloatField(std::string_view text, std::string_view key, float fallback);

// The scene size the settings ask for, when they name one inside 64x64 to
// 1920x1080; otherwise nothing, and the default size stays. The "width" and
// "height" keys are looked for in the whole rest of the text after "sceneSize".
std::optional<TvVector2i> readSceneSize(std::string_view settings);

// The render effects of a "render" block; nothing without one.
std::optional<TvRenderFX> readRenderEffects(std::string_view settings);

// The block from the first "{" after the quoted key up to the first "}" after it
// (not the matching one), without that brace; nothing when any is missing.
std::optional<std::string_view> findFlatBlock(std::string_view text, std::string_view key);

inline constexpr std::string_view kTavloScriptRuntimeName = "tavlo-script";

// The runtime an "experimental" block names ("runtime": "NAME", found by the flat
// block's search); nothing when the settings name none.
std::optional<std::string_view> namedScriptRuntime(std::string_view settings);

// Whether a game is written for the player's Python runtime: its settings name
// another runtime than Tavlo Script, or name none while its "main.py" imports the
// `tavlo` module (which Tavlo Script games never do: the names are in scope).
bool isPythonRuntimeGame(std::string_view settings, std::string_view mainSource);

// What a host that runs only Tavlo Script says of such a game, rather than
// reporting Python's syntax as Tavlo Script's errors.
inline constexpr std::string_view kPythonGameRefusal =
    "this game runs on the player's Python runtime; play it with tavlo-player";
