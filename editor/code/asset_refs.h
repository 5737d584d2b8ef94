// What the code editor knows about asset names written in scripts: the name
// code uses for a project file, how a plain string literal reads, which asset a
// string in a call stands for, where the scripts use a file, the values an
// asset parameter offers with their short descriptions, colour literals, and
// the warnings for names the project does not hold. Free functions, no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/call_analysis.h"
#include "editor/code/completion.h"
#include "editor/code/diagnostics.h"
#include "editor/code/editor.h"
#include "editor/code/signature.h"
#include "editor/project/asset_index.h"

namespace tvu::game {
class Session;
}

namespace tvu::code {

struct AssetLink {
  uint8_t kind = 0;  // 0 image, 1 sound, 2 music, 3 font, 4 tilemap
  std::string name;
  std::string file;    // the file to open; a bank's file for a sound inside it
  std::string target;  // "clip:NAME", "rect:x,y,w,h", "sound:NAME" or empty
  Range range;         // the literal, quotes included
};

struct AssetUse {
  std::string module;  // the script's file name less ".py"
  int32_t line = 0;
  std::string text;  // the line, trimmed

  friend bool operator==(const AssetUse&, const AssetUse&) = default;
};

enum AssetWarningKind : uint8_t { kUnknownAsset = 0, kUnknownAnimation = 1, kTileAndAnimation = 2 };

struct AssetWarning {
  uint8_t kind = kUnknownAsset;
  uint8_t asset = 0;  // for an unknown asset: the assets::Kind its parameter takes
  Range range;
  std::string name;
  std::string image;  // the image whose animations were searched
  std::string suggestion;
  std::string new_kind;  // "image", "sound-bank", "font", "tilemap" or empty
  std::string new_name;
};

// The content of a plain one-line literal: no triple quotes, no backslash, no inner quote of its own kind.
bool string_literal(std::string_view text, std::string* out);
// "Hero.PNG" → "Hero", "sfx.soundbank" → "sfx/" with `bank` set; empty for a file that is no asset.
std::string code_name_for_file(std::string_view file, bool* bank);
bool asset_link(const Editor& editor, Pos pos, const CallContext& context, const Signature& signature,
                const assets::AssetIndex& assets, AssetLink* out);
// At most one use per line, in the session's file order; hidden scripts are skipped.
std::vector<AssetUse> asset_uses(const game::Session& session, std::string_view file);
bool asset_source(ValueSource source);
std::vector<CompletionItem> asset_values(ValueSource source, const assets::AssetIndex& assets,
                                         const std::string& image);
std::string asset_detail(const assets::Asset& asset);
std::string clip_detail(const assets::Clip& clip);
// 0xRRGGBBAA; 0 when the text is no colour literal.
uint32_t literal_colour(std::string_view text);
std::vector<AssetWarning> asset_warnings(const Editor& editor, const assets::AssetIndex& assets);
std::vector<Diagnostic> asset_diagnostics(const Editor& editor, const assets::AssetIndex& assets);
// Whether a diagnostic is one asset_diagnostics makes.
bool asset_warning(const Diagnostic& d);
bool parse_open_target(std::string_view text, std::string* module, std::string* rest);

std::string ascii_lower(std::string_view text);
std::string quoted(std::string_view name);
std::string argument_string(const CallArgument& argument);
std::string argument_literal(const std::vector<CallArgument>& arguments, const Signature& signature,
                             ValueSource source);
bool has_clip(const assets::Asset& image, std::string_view name);
// The value with `precision` decimals, locale-free; "," in place of "." for de, es and fr.
std::string decimal_text(int32_t precision, double value);

}  // namespace tvu::code
