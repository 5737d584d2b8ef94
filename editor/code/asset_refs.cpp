// Asset names in scripts: literals, the name code gives a file, links from a
// string to the file it names, the uses of a file, asset completion rows and
// their descriptions, colour literals and the asset warnings.
#include "editor/code/asset_refs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "editor/code/api_table.h"
#include "editor/code/navigation.h"
#include "editor/base/l10n.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu::code {
namespace {

using assets::Asset;
using assets::AssetIndex;
using assets::Kind;

// The first match wins in code_name_for_file, so ".font.png" must stay before ".png". Otherwise
// "title.font.png" would give "title.font" instead of "title".
constexpr std::array<std::string_view, 12> kAssetSuffixes = {
    ".font.json", ".font.png", ".tilemap", ".png", ".wav", ".ogg", ".midi", ".mid", ".xm", ".mod", ".it", ".s3m"};
// Kept out of the list above because a bank gives a name prefix ending in "/", not a complete
// asset name.
constexpr std::string_view kBankSuffix = ".soundbank";
// Limits one formatted piece, not a whole row: asset_detail formats the size and the animation
// count separately and joins them.
constexpr uint32_t kDetailBuffer = 64;
constexpr uint32_t kClipDetailBuffer = 96;
constexpr int32_t kColourChannels = 4;
constexpr double kChannelScale = 255.0;

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix. Case matters, so callers pass lowered file names.
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Returns a view into the caller's text. Only spaces and tabs go; line ends stay.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Always returns at least one part: empty text gives one empty part, and "1,,2" gives three with
// an empty middle. Brackets and quotes are not considered, so it suits flat lists only. Callers
// reject empty parts themselves.
std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    parts.push_back(trim_blanks(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
    if (comma == std::string_view::npos) return parts;
    from = comma + 1;
  }
}

// Does no range check; the caller must have made sure the line exists.
const std::string& line_text(const Editor& editor, int32_t line) {
  return editor.buffer.lines[static_cast<size_t>(line)];
}

// The token's text, cut at the line's end.
std::string_view clamped_token_text(const std::string& line, const Token& token) {
  // Both ends are limited to the line's length, so a token from 3 to 9 on a line of 5 bytes gives
  // the last 2 bytes.
  const size_t start = std::min(static_cast<size_t>(std::max(token.start, 0)), line.size());
  const size_t end = std::min(static_cast<size_t>(std::max(token.end, token.start)), line.size());
  return std::string_view(line).substr(start, end - start);
}

// A line the lexer has no entry for gives a shared empty list. A negative line does too, since the
// cast turns it into a huge number.
const std::vector<Token>& tokens_of(const Editor& editor, int32_t line) {
  static const std::vector<Token> none;
  return static_cast<size_t>(line) < editor.lexer.lines.size() ? editor.lexer.lines[static_cast<size_t>(line)].tokens
                                                               : none;
}

// Takes the smaller of the reported length and the text actually in the buffer, so a text too long
// for the capacity comes out shortened and nothing past the buffer is read.
std::string format_text(const char* pattern, std::initializer_list<L10nArg> args, uint32_t capacity) {
  std::vector<char> out(capacity);
  const uint32_t full = l10nFormat(out.data(), capacity, pattern, args.begin(), static_cast<uint32_t>(args.size()));
  return std::string(out.data(), std::min<size_t>(full, std::strlen(out.data())));
}

L10nArg int_arg(const char* name, int64_t value) { return L10nArg{name, 1, nullptr, value}; }
// Keeps a pointer into `value`, which must therefore live until format_text has returned.
L10nArg text_arg(const char* name, const std::string& value) { return L10nArg{name, 0, value.c_str(), 0}; }

// Stops at the first parameter with this source, even when the call passes nothing for it. Null
// means either that there is no such parameter or that it has no argument.
const CallArgument* bound_to_first(const std::vector<CallArgument>& arguments, const Signature& signature,
                                   ValueSource source) {
  for (size_t j = 0; j < signature.params.size(); ++j) {
    if (signature.params[j].source == source) return argument_for(arguments, signature, static_cast<int32_t>(j));
  }
  return nullptr;
}

// Says which part of the image a link points at. A clip the image really has wins over a tile, and
// an empty result means the image as a whole. A tile written "(016, 0, 32, 32)" becomes
// "rect:16,0,32,32".
std::string image_target(const std::vector<CallArgument>& arguments, const Signature& signature, const Asset& image) {
  const std::string clip = argument_literal(arguments, signature, ValueSource::animation);
  if (!clip.empty() && has_clip(image, clip)) return "clip:" + clip;
  const CallArgument* tile = bound_to_first(arguments, signature, ValueSource::tile_rect);
  if (tile == nullptr) return {};
  const std::string_view t = tile->text;
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return {};
  const auto parts = split_commas(t.substr(1, t.size() - 2));
  constexpr size_t kRectParts = 4;
  if (parts.size() != kRectParts) return {};
  std::string out = "rect:";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    // Only plain digits pass, so a variable, a sign, a decimal point or a trailing comma leaves
    // the link without a target.
    if (p.empty() || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    // Drops leading zeros but keeps one digit: for "016" the cut is at 1, and for "000" the search
    // finds nothing, so the limit picks the last zero.
    const size_t first = std::min(p.find_first_not_of('0'), p.size() - 1);
    if (i > 0) out += ',';
    out += p.substr(first);
  }
  return out;
}

// The parameter the call's caret argument fills, or null.
const Param* current_param(const CallContext& context, const Signature& signature) {
  const int32_t p = signature.current(context.positional, context.keyword);
  return p >= 0 && static_cast<size_t>(p) < signature.params.size() ? &signature.params[static_cast<size_t>(p)]
                                                                   : nullptr;
}

// The numbers double as values of Kind, since callers cast them straight to it, and as the kind in
// links and warnings. Reordering Kind would break them all. An animation gives -1 because it is a
// part of an image; callers treat it apart.
int asset_kind_of(ValueSource source) {
  switch (source) {
    case ValueSource::image: return 0;
    case ValueSource::sound: return 1;
    case ValueSource::music: return 2;
    case ValueSource::font: return 3;
    case ValueSource::tilemap: return 4;
    default: return -1;
  }
}

// The engine signature of the call whose "(" stands at the context's paren.
bool callee_signature(const Editor& editor, const CallContext& context, Signature* out) {
  // A call without a receiver is looked up with an empty owner, which is how constructors are
  // stored. The final false skips the search for a help reference, which none of the callers here
  // use.
  const std::string type = context.receiver.empty() ? std::string() : infer_type(editor, context.receiver, context.paren);
  return api_signature(type, context.name, *out, false);
}

std::vector<std::string> names_of(const AssetIndex& assets, Kind kind) {
  std::vector<std::string> names;
  for (const Asset* a : assets.of(kind)) names.push_back(a->name);
  return names;
}

}  // namespace

// Changes A to Z only and leaves other bytes alone, so the result has the same length as the
// input. code_name_for_file relies on this when it tests the lowered copy but cuts the original.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Adds the quotes without escaping anything inside the name.
std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Accepts just a plain literal in single or double quotes, and gives its content. A prefix such as
// f or r fails because the first character must be a quote. An empty literal succeeds with empty
// content.
bool string_literal(std::string_view text, std::string* out) {
  if (text.size() < 2) return false;
  const char q = text.front();
  if ((q != '"' && q != '\'') || text.back() != q) return false;
  constexpr size_t kTripleMinimum = 6;
  // Triple-quoted text starts and ends with the same quote too, so it has to be ruled out
  // explicitly.
  if (text.size() >= kTripleMinimum && text[1] == q && text[2] == q) return false;
  const std::string_view content = text.substr(1, text.size() - 2);
  // Escapes are refused instead of decoded, so the content is always the same as the source bytes.
  // An inner quote of the same sort shows that the text is more than one literal, as in "a" + "b".
  if (content.find('\\') != std::string_view::npos || content.find(q) != std::string_view::npos) return false;
  if (out != nullptr) *out = std::string(content);
  return true;
}

// Turns "hero.PNG" into "hero" and "ui.soundbank" into "ui/" with `bank` set. The name keeps its
// case, as only the suffix test uses the lowered copy. A file with an unknown suffix gives an
// empty name.
std::string code_name_for_file(std::string_view file, bool* bank) {
  if (bank != nullptr) *bank = false;
  const std::string lower = ascii_lower(file);
  if (ends_with(lower, kBankSuffix)) {
    if (bank != nullptr) *bank = true;
    return std::string(file.substr(0, file.size() - kBankSuffix.size())) + "/";
  }
  for (const std::string_view suffix : kAssetSuffixes) {
    if (ends_with(lower, suffix)) return std::string(file.substr(0, file.size() - suffix.size()));
  }
  return {};
}

// Empty means not a plain literal, but also an empty literal; callers treat the two alike.
std::string argument_string(const CallArgument& argument) {
  std::string out;
  if (argument.is_string && string_literal(argument.text, &out)) return out;
  return {};
}

std::string argument_literal(const std::vector<CallArgument>& arguments, const Signature& signature,
                             ValueSource source) {
  const CallArgument* a = bound_to_first(arguments, signature, source);
  return a == nullptr ? std::string() : argument_string(*a);
}

bool has_clip(const Asset& image, std::string_view name) {
  return std::any_of(image.clips.begin(), image.clips.end(), [&](const assets::Clip& c) { return c.name == name; });
}

// Works only for a caret in a string that is directly an argument of the call. The link is
// assembled in a local and moved to `out` at the very end, so a false result leaves `out`
// untouched.
bool asset_link(const Editor& editor, Pos pos, const CallContext& context, const Signature& signature,
                const AssetIndex& assets, AssetLink* out) {
  if (!context.found || !context.in_string || context.nested) return false;
  const Param* p = current_param(context, signature);
  // The line check has to precede line_text, which indexes the buffer without one.
  if (p == nullptr || pos.line < 0 || pos.line >= editor.buffer.line_count()) return false;
  const std::string& line = line_text(editor, pos.line);
  const Token* literal = nullptr;
  for (const Token& t : tokens_of(editor, pos.line)) {
    // The range is half open: a caret on the opening quote counts, one right behind the closing
    // quote does not.
    if (t.kind == TokenKind::string && t.start <= pos.column && pos.column < t.end) {
      literal = &t;
      break;
    }
  }
  std::string name;
  if (literal == nullptr || !string_literal(clamped_token_text(line, *literal), &name) || name.empty()) return false;
  AssetLink link;
  // Covers the quotes as well as the name.
  link.range = {{pos.line, literal->start}, {pos.line, literal->end}};
  const std::vector<CallArgument> arguments = call_arguments(editor, context.paren);
  switch (p->source) {
    case ValueSource::image: {
      const Asset* image = assets.find(Kind::Image, name);
      if (image == nullptr) return false;
      link.kind = 0;
      link.name = image->name;
      link.file = image->file;
      link.target = image_target(arguments, signature, *image);
      break;
    }
    // A clip has no file of its own, so the link opens the image named by the same call and points
    // at the clip. If the image is given by a variable, its name is unknown here and no link can
    // be made.
    case ValueSource::animation: {
      const Asset* image = assets.find(Kind::Image, argument_literal(arguments, signature, ValueSource::image));
      if (image == nullptr || !has_clip(*image, name)) return false;
      link.kind = 0;
      link.name = image->name;
      link.file = image->file;
      link.target = "clip:" + name;
      break;
    }
    case ValueSource::sound: {
      const Asset* sound = assets.find(Kind::Sound, name);
      if (sound == nullptr) return false;
      link.kind = 1;
      link.name = sound->name;
      // A sound outside a bank links to its own file. One inside links to the bank, found from the
      // folder: "sfx/ui/click.wav" gives the file "sfx/ui.soundbank" and the target "sound:click".
      if (sound->bank.empty()) {
        link.file = sound->file;
      } else {
        const size_t slash = sound->file.rfind('/');
        if (slash == std::string::npos) return false;
        link.file = sound->file.substr(0, slash) + std::string(kBankSuffix);
        std::string inner = sound->file.substr(slash + 1);
        if (ends_with(ascii_lower(inner), ".wav")) inner.resize(inner.size() - 4);
        link.target = "sound:" + inner;
      }
      break;
    }
    // A built-in asset, or one without a file, has nothing to open and so gives no link.
    case ValueSource::music:
    case ValueSource::font:
    case ValueSource::tilemap: {
      const int k = asset_kind_of(p->source);
      const Asset* a = assets.find(static_cast<Kind>(k), name);
      if (a == nullptr || a->builtIn || a->file.empty()) return false;
      link.kind = static_cast<uint8_t>(k);
      link.name = a->name;
      link.file = a->file;
      break;
    }
    default:
      return false;
  }
  *out = std::move(link);
  return true;
}

// Finds the script lines that pass this file's asset to the engine. Each script first gets a cheap
// byte search, and only those that mention the name are lexed and have their calls resolved. A
// result holds the script without its extension, the line counted from 0 and the trimmed line.
std::vector<AssetUse> asset_uses(const game::Session& session, std::string_view file) {
  std::vector<AssetUse> uses;
  bool bank = false;
  const std::string name = code_name_for_file(file, &bank);
  if (name.empty()) return uses;
  const std::string lower = ascii_lower(file);
  // Music is what remains once the other suffixes are ruled out, which covers ".ogg" and the
  // module formats. The font test comes before the ".png" test because ".font.png" ends in both.
  ValueSource wanted = ValueSource::music;
  if (bank || ends_with(lower, ".wav")) {
    wanted = ValueSource::sound;
  } else if (ends_with(lower, ".font.json") || ends_with(lower, ".font.png")) {
    wanted = ValueSource::font;
  } else if (ends_with(lower, ".tilemap")) {
    wanted = ValueSource::tilemap;
  } else if (ends_with(lower, ".png")) {
    wanted = ValueSource::image;
  }
  // Searching with the quotes included keeps "hero" from matching a script that only has "hero2".
  // For a bank the bare prefix is searched, since a sound's name follows it.
  const std::string in_double = "\"" + name + "\"";
  const std::string in_single = "'" + name + "'";
  for (const auto& [script, bytes] : session.files) {
    if (!ends_with(ascii_lower(script), ".py") || fileHidden(script)) continue;
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Loses no uses, because string_literal refuses escapes: a name it accepts later must stand in
    // the raw bytes exactly like this.
    const bool mentioned = bank ? raw.find(name) != std::string_view::npos
                                : raw.find(in_double) != std::string_view::npos ||
                                      raw.find(in_single) != std::string_view::npos;
    if (!mentioned) continue;
    Editor editor;
    editor.set_text(raw);
    for (int32_t l = 0; l < editor.buffer.line_count(); ++l) {
      const std::string& line = line_text(editor, l);
      bool used = false;
      for (const Token& t : tokens_of(editor, l)) {
        if (t.kind != TokenKind::string) continue;
        std::string content;
        if (!string_literal(clamped_token_text(line, t), &content)) continue;
        // For a bank the literal must go on after the prefix, so "ui/click" counts and "ui/" alone
        // does not. Other assets need the exact name.
        if (bank ? !(content.size() > name.size() && content.starts_with(name)) : content != name) continue;
        // One column past the token's start puts the caret inside the quotes, which in_string
        // needs.
        const CallContext context = call_context(editor, {l, t.start + 1});
        if (!context.found || !context.in_string || context.nested) continue;
        Signature signature;
        if (!callee_signature(editor, context, &signature)) continue;
        const Param* p = current_param(context, signature);
        // The same word can mean something else: "hero" in Sprite("hero") is an image, but in
        // world.get("hero") it names an entity and is passed over.
        if (p == nullptr || p->source != wanted) continue;
        // One match is enough, so a line that uses the asset twice is still listed once.
        used = true;
        break;
      }
      if (!used) continue;
      // Unlike trim_blanks, this also removes a trailing carriage return, which scripts with CRLF
      // line ends may leave on the line.
      std::string_view trimmed(line);
      while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
      while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\r')) trimmed.remove_suffix(1);
      // Cuts the three characters of ".py", which the filter above has already confirmed.
      uses.push_back({script.substr(0, script.size() - 3), l, std::string(trimmed)});
    }
  }
  return uses;
}

bool asset_source(ValueSource source) {
  return asset_kind_of(source) >= 0 || source == ValueSource::animation;
}

// `image` matters for animations only: their rows are the clips of that one picture, and without a
// known picture there are none.
std::vector<CompletionItem> asset_values(ValueSource source, const AssetIndex& assets, const std::string& image) {
  std::vector<CompletionItem> rows;
  const auto row = [](const std::string& label, std::string hint, uint8_t kind, const std::string& name,
                      const std::string& part) {
    CompletionItem item;
    // Label and inserted text both include the quotes, so an accepted row is a finished literal.
    item.label = item.insert = quoted(label);
    item.kind = CompletionKind::value;
    item.hint = std::move(hint);
    item.asset_kind = kind;
    item.asset_name = name;
    item.asset_part = part;
    return item;
  };
  if (source == ValueSource::animation) {
    const Asset* picture = image.empty() ? nullptr : assets.find(Kind::Image, image);
    if (picture == nullptr) return rows;
    for (const assets::Clip& clip : picture->clips) rows.push_back(row(clip.name, clip_detail(clip), 1, picture->name, clip.name));
    return rows;
  }
  const int k = asset_kind_of(source);
  if (k < 0) return rows;
  const Kind kind = static_cast<Kind>(k);
  // One above the Kind number, so an image is 1. The clip rows above pass the same 1, as their
  // picture is an image.
  const auto kind_byte = static_cast<uint8_t>(k + 1);
  const Asset* built_in = nullptr;
  for (const Asset* a : assets.of(kind)) {
    if (a->builtIn) {
      built_in = a;
      continue;
    }
    // The built-in asset is held back and added after the loop, so the project's own come first.
    // Project fonts show no hint, while the built-in font does.
    rows.push_back(row(a->name, kind == Kind::Font ? std::string() : asset_detail(*a), kind_byte, a->name, {}));
  }
  if (built_in != nullptr) rows.push_back(row(built_in->name, asset_detail(*built_in), kind_byte, built_in->name, {}));
  return rows;
}

// Writes a fixed number of decimals, so 1.5 with precision 2 is "1.50", or "1,50" in German,
// Spanish and French. to_chars ignores the system locale, which is why the comma is put in by
// hand. A number too long for the buffer gives an empty text.
std::string decimal_text(int32_t precision, double value) {
  constexpr size_t kNumberBuffer = 64;
  std::array<char, kNumberBuffer> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision);
  std::string out = result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string();
  const std::string_view code = l10nLocaleCode() == nullptr ? std::string_view() : l10nLocaleCode();
  if (code == "de" || code == "es" || code == "fr") std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

// Gives the short description shown beside an asset, such as "64 × 32 · 3 animations" for an
// image. Missing measurements give an empty text for images and sounds instead of a zero.
std::string asset_detail(const Asset& asset) {
  static L10nLiteral size_text = l10nLiteral("{width} \u00D7 {height}");
  static L10nLiteral grid_text = l10nLiteral("grid {size}");
  static L10nLiteral seconds_text = l10nLiteral("{seconds} s");
  static L10nLiteral built_in_text = l10nLiteral("Built-in");
  static L10nLiteral px_text = l10nLiteral("{size} px");
  static L10nLiteral tiles_text = l10nLiteral("{columns} \u00D7 {rows} tiles");
  switch (asset.kind) {
    case Kind::Image: {
      if (asset.width < 1) return {};
      std::string out =
          format_text(size_text.text(), {int_arg("width", asset.width), int_arg("height", asset.height)}, kDetailBuffer);
      // Animations take precedence over the grid size, so an image with both mentions only the
      // animations.
      if (!asset.clips.empty()) {
        const auto count = static_cast<int64_t>(asset.clips.size());
        const char* pattern =
            l10nLookupPlural(l10nHash("{count} animation"), "{count} animation", "{count} animations", count);
        out += " \u00B7 " + format_text(pattern, {int_arg("count", count)}, kDetailBuffer);
      } else if (asset.gridSize >= 1) {
        out += " \u00B7 " + format_text(grid_text.text(), {int_arg("size", asset.gridSize)}, kDetailBuffer);
      }
      return out;
    }
    case Kind::Sound: {
      if (!(asset.seconds > 0)) return {};
      const std::string seconds = decimal_text(2, asset.seconds);
      return format_text(seconds_text.text(), {text_arg("seconds", seconds)}, kDetailBuffer);
    }
    case Kind::Music: {
      // "mid" is spelled out so that it shows as MIDI; other formats are just put in capitals, as
      // in OGG.
      std::string word = asset.format == "mid" ? std::string("midi") : asset.format;
      for (char& c : word) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      return word;
    }
    case Kind::Font:
      if (asset.builtIn) return built_in_text.text();
      return format_text(px_text.text(), {int_arg("size", asset.fontSize)}, kDetailBuffer);
    case Kind::Tilemap:
      return format_text(tiles_text.text(), {int_arg("columns", asset.columns), int_arg("rows", asset.rows)},
                         kDetailBuffer);
  }
  return {};
}

std::string clip_detail(const assets::Clip& clip) {
  const auto count = static_cast<int64_t>(clip.tiles.size());
  const char* pattern = l10nLookupPlural(l10nHash("{count} frame \u00B7 {fps} fps"), "{count} frame \u00B7 {fps} fps",
                                         "{count} frames \u00B7 {fps} fps", count);
  const double fps = clip.fps;
  // A whole rate is shown without decimals and another with one: 12 gives "12", 7.5 gives "7.5" or
  // "7,5". The string is a named local because text_arg keeps a pointer into it.
  const std::string rate = fps == std::floor(fps) ? std::to_string(static_cast<int64_t>(fps)) : decimal_text(1, fps);
  return format_text(pattern, {int_arg("count", count), text_arg("fps", rate)}, kClipDetailBuffer);
}

// Reads "(r, g, b)" or "Color(r, g, b, a)" written with plain numbers from 0 to 1, and packs it
// with red in the highest byte and alpha in the lowest. "(1, 0.5, 0)" gives 0xFF8000FF. Text that
// doesn't fit this form gives 0.
uint32_t literal_colour(std::string_view text) {
  text = trim_blanks(text);
  if (text.empty()) return 0;
  constexpr std::string_view kColorWord = "Color";
  if (text.size() >= kColorWord.size() && text.starts_with(kColorWord)) {
    text = trim_blanks(text.substr(kColorWord.size()));
    if (text.empty()) return 0;
  }
  if (text.size() < 2 || text.front() != '(' || text.back() != ')' || text.size() == 2) return 0;
  const auto parts = split_commas(text.substr(1, text.size() - 2));
  if (parts.size() > kColourChannels || parts.size() < 3) return 0;
  // Alpha starts at 1, so a colour with three parts is opaque.
  std::array<double, kColourChannels> channel = {0, 0, 0, 1};
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    if (p.empty()) return 0;
    double value = 0;
    const auto result = std::from_chars(p.data(), p.data() + p.size(), value);
    // The number must use up the whole part, which turns away names, sums and keyword arguments.
    // Writing the range test as a negation also rejects NaN.
    if (result.ec != std::errc() || result.ptr != p.data() + p.size() || !(value >= 0 && value <= 1)) return 0;
    channel[i] = value;
  }
  uint32_t colour = 0;
  // Adding 0.5 before the floor rounds to the nearest step: 0.5 becomes 127.5, then 128, which is
  // 0x80.
  for (const double v : channel) colour = (colour << 8) | static_cast<uint32_t>(std::floor(v * kChannelScale + 0.5));
  return colour;
}

// Visits each "(" token, resolves the call it opens and compares the literal arguments with the
// project's assets. Calls the engine table doesn't know are skipped, and so are arguments that are
// not plain literals, since their value can't be read from the text.
std::vector<AssetWarning> asset_warnings(const Editor& editor, const AssetIndex& assets) {
  std::vector<AssetWarning> warnings;
  for (int32_t l = 0; l < editor.buffer.line_count(); ++l) {
    const std::string& line = line_text(editor, l);
    for (const Token& t : tokens_of(editor, l)) {
      if (t.kind != TokenKind::punct || clamped_token_text(line, t).empty() || clamped_token_text(line, t)[0] != '(') continue;
      const CallContext context = call_context(editor, {l, t.start + 1});
      // The context must belong to this very parenthesis. Without the check, a bracket that opens
      // no call could be taken for the call around it, whose arguments would then be reported
      // twice.
      if (!context.found || context.paren != Pos{l, t.start} || context.name.empty()) continue;
      Signature signature;
      if (!callee_signature(editor, context, &signature)) continue;
      const std::vector<CallArgument> arguments = call_arguments(editor, context.paren);
      for (size_t j = 0; j < signature.params.size(); ++j) {
        const CallArgument* a = argument_for(arguments, signature, static_cast<int32_t>(j));
        if (a == nullptr) continue;
        const std::string s = argument_string(*a);
        if (s.empty()) continue;
        AssetWarning w;
        w.kind = kUnknownAsset;
        w.range = {a->start, a->end};
        w.name = s;
        const ValueSource source = signature.params[j].source;
        const int k = asset_kind_of(source);
        if (k >= 0) {
          const Kind kind = static_cast<Kind>(k);
          if (assets.find(kind, s) != nullptr) continue;
          w.asset = static_cast<uint8_t>(k);
          // Suggestions come from the same kind only, so a mistyped sound is never answered with
          // an image name.
          w.suggestion = closest_name(s, names_of(assets, kind));
          const size_t slash = s.find('/');
          // new_kind and new_name say what could be created under this name. For these three kinds
          // that needs a name without a folder; otherwise both stay unset.
          if (kind == Kind::Image || kind == Kind::Font || kind == Kind::Tilemap) {
            if (slash == std::string::npos) {
              w.new_kind = kind == Kind::Image ? "image" : kind == Kind::Font ? "font" : "tilemap";
              w.new_name = s;
            }
          } else if (kind == Kind::Sound && slash != std::string::npos && slash > 0 &&
                     s.find('/', slash + 1) == std::string::npos) {
            // A sound qualifies only as bank and name with a single slash. For "ui/click" the
            // prefix is "ui/", and if no sound starts with it the new bank is "ui". If the bank
            // exists, the warning stays but proposes nothing new.
            const std::string bank = s.substr(0, slash + 1);
            const auto sounds = assets.of(Kind::Sound);
            if (std::none_of(sounds.begin(), sounds.end(), [&](const Asset* a) { return a->name.starts_with(bank); })) {
              w.new_kind = "sound-bank";
              w.new_name = s.substr(0, slash);
            }
          }
          warnings.push_back(std::move(w));
        } else if (source == ValueSource::animation) {
          const CallArgument* image_argument = bound_to_first(arguments, signature, ValueSource::image);
          const std::string image_name = image_argument == nullptr ? std::string() : argument_string(*image_argument);
          const Asset* image = assets.find(Kind::Image, image_name);
          // With an unknown image there are no clips to compare with, so the animation is not
          // judged.
          if (image == nullptr || has_clip(*image, s)) continue;
          w.kind = kUnknownAnimation;
          w.image = image->name;
          std::vector<std::string> clips;
          for (const assets::Clip& c : image->clips) clips.push_back(c.name);
          w.suggestion = closest_name(s, clips);
          warnings.push_back(std::move(w));
        }
      }
      // Runs after the loop because it concerns two arguments together. A literal None counts as
      // not given, and here the values need not be strings.
      const CallArgument* tile = bound_to_first(arguments, signature, ValueSource::tile_rect);
      const CallArgument* clip = bound_to_first(arguments, signature, ValueSource::animation);
      if (tile != nullptr && clip != nullptr && !tile->text.empty() && tile->text != "None" && !clip->text.empty() &&
          clip->text != "None") {
        AssetWarning w;
        w.kind = kTileAndAnimation;
        // Starts with the value alone. For a keyword argument the steps below try to move the
        // start back to the keyword, so that the mark covers animation="run" in full.
        w.range = {clip->start, clip->end};
        if (!clip->keyword.empty()) {
          const std::string& start_line = line_text(editor, clip->start.line);
          const size_t limit = std::min(static_cast<size_t>(clip->start.column) + clip->keyword.size(), start_line.size());
          // Guards the unsigned subtraction below. Searching backwards from there finds the
          // nearest keyword that begins at or before the value; if it isn't on that line, the
          // range stays as it was.
          if (limit >= clip->keyword.size()) {
            const size_t at = start_line.rfind(clip->keyword, limit - clip->keyword.size());
            if (at != std::string::npos) w.range.start.column = static_cast<int32_t>(at);
          }
        }
        warnings.push_back(std::move(w));
      }
    }
  }
  // Warnings arise in parameter order, call by call, which can differ from text order with
  // keywords or nested calls. The stable sort keeps the order found for equal starts.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const AssetWarning& a, const AssetWarning& b) { return a.range.start < b.range.start; });
  return warnings;
}

// Turns the warnings into diagnostics in the same order, marked as not being errors. Sentence and
// English text are made from the same code and detail, so they can't describe different problems.
std::vector<Diagnostic> asset_diagnostics(const Editor& editor, const AssetIndex& assets) {
  std::vector<Diagnostic> out;
  for (const AssetWarning& w : asset_warnings(editor, assets)) {
    Diagnostic d;
    d.range = w.range;
    d.error = false;
    std::string detail;
    if (w.kind == kUnknownAsset) {
      d.code = kAssetUnknownName;
      detail = w.name;
    } else if (w.kind == kUnknownAnimation) {
      d.code = kAssetNoAnimation;
      // Two values have to fit into one detail string, so they are joined as "run|hero", clip
      // first.
      detail = w.name + "|" + w.image;
    } else {
      d.code = kAssetTileAndAnimation;
    }
    d.sentence = diagnostic_sentence(d.code, detail);
    d.english = diagnostic_english(d.code, detail);
    d.suggestion = w.suggestion;
    d.new_kind = w.new_kind;
    d.new_name = w.new_name;
    out.push_back(std::move(d));
  }
  return out;
}

// Tests both the level and the code, so an error is never taken for an asset warning. A new asset
// code must be added here as well as in asset_diagnostics.
bool asset_warning(const Diagnostic& d) {
  return !d.error && (d.code == kAssetUnknownName || d.code == kAssetNoAnimation || d.code == kAssetTileAndAnimation);
}

// Splits at the first colon only, so "enemy:12:4" gives "enemy" and "12:4". A missing colon or an
// empty module fails and leaves the outputs alone, while "enemy:" succeeds with an empty rest.
// Either output may be null.
bool parse_open_target(std::string_view text, std::string* module, std::string* rest) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (module != nullptr) *module = std::string(text.substr(0, colon));
  if (rest != nullptr) *rest = std::string(text.substr(colon + 1));
  return true;
}

}  // namespace tvu::code
