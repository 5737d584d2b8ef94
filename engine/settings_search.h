// The text search over a game's "settings.tavloproj" that every engine host
// shares (the player, the headless runner): the object after a key, one value
// after a key, and the render effects built from them. Every search is a
// byte-wise, case-sensitive substring search; whatever is not found keeps its
// default, and nothing here prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render_records.h"

// The effects of a "render" block start off at this strength.
inline constexpr float kDefaultEffectIntensity = 0.5f;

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

// The render effects of a "render" block; nothing without one.
std::optional<TvRenderFX> readRenderEffects(std::string_view settings);
