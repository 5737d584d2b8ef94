// Whole art lists turned into coloured sheets, their PNG bytes and content
// hashes, and the cover scene drawn from the same list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/assets/art_role.h"

namespace tvu {
namespace art {

struct Image {
  std::string role;
  std::string file;
  int32_t w = 0, h = 0;
  Indexed indexed;
  std::vector<uint32_t> rgba;  // 0xRRGGBBAA a pixel, rows from the top; 0 is transparent
};

bool generateIndexed(const Role& role, uint32_t style, const char* palette, uint32_t seed, Indexed* out);
// All or nothing: on false `out` is empty.
bool generate(const std::vector<Role>& roles, uint32_t style, const char* palette, uint32_t seed, std::vector<Image>* out);

// 8-bit RGBA PNG; always the same bytes for the same picture. Empty when the
// encoder finds no memory or the size is negative.
std::vector<uint8_t> pngRgba(const std::vector<uint32_t>& rgba, int w, int h);
std::vector<uint8_t> png(const Image& image);
// "sha256:" and 64 lower-case hex digits.
std::string hashOf(const std::vector<uint8_t>& bytes);

// The ".meta.json" that cuts the role's sheet into its square frames and names
// each sprite's frames as an animation (when it has several), so a script can
// show one character of a sheet of several; empty for frames that are not square.
std::string sidecarOf(const Role& role);
// "NAME.meta.json" for "NAME.png"; empty for any other name.
std::string sidecarName(std::string_view file);

// The project's settings file, and the endings of a picture and of its sidecar.
inline constexpr std::string_view kSettingsFile = "settings.tavloproj";
inline constexpr std::string_view kPngEnding = ".png";
inline constexpr size_t kPngEndingLength = 4;
inline constexpr std::string_view kSidecarEnding = ".meta.json";

inline constexpr int32_t kCoverW = 320;
inline constexpr int32_t kCoverH = 180;

// What a cover's figures stand on: a scene of their own (sky, stars, ground), or
// the black screen a game made from the list starts on, for a starter's
// thumbnail that must show what its game shows.
enum class CoverGround : uint8_t { Scene, GameScreen };

// 320 × 180 words 0xRRGGBBAA; empty when the style cannot fill the list or a role fails.
std::vector<uint32_t> cover(const std::vector<Role>& roles, uint32_t style, const char* palette, uint32_t seed,
                            CoverGround ground = CoverGround::Scene);
// The palette role a cover (and the sprite editor's style previews) stand on.
uint8_t coverBackdrop(const std::vector<Role>& roles, uint32_t style);

// One line per starter list, style and seed that can be generated: a hash over
// every sheet's file name and PNG, then the cover's PNG.
std::string goldenText(const char* text, size_t length);

}  // namespace art
}  // namespace tvu
