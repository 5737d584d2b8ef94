// The import batch: kinds by extension, the checks each kind needs, free names,
// one undo step for the whole batch, and the report of refusals.
#include "editor/project/import_batch.h"

#include <array>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/base/uuids.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// One extension, written with its leading dot and in lower case because kindRow compares it with a
// lowered name, and the kind it stands for.
struct KindRow {
  std::string_view ext;
  ImportKind kind;
};

// The array size must equal the number of rows. A spare row would have an empty extension, which
// ends every name, so any non-empty name matching nothing before it would take that row's kind.
constexpr std::array<KindRow, 38> kKinds = {{
    {".font.json", kImportKeep}, {".meta.json", kImportKeep}, {".py", kImportKeep},       {".md", kImportKeep},
    {".tilemap", kImportKeep},   {".soundbank", kImportKeep}, {".png", kImportPng},       {".wav", kImportAudio},
    {".ogg", kImportAudio},      {".mid", kImportAudio},      {".midi", kImportAudio},    {".xm", kImportAudio},
    {".mod", kImportAudio},      {".it", kImportAudio},       {".s3m", kImportAudio},     {".ttf", kImportFont},
    {".otf", kImportFont},       {".jpg", kImportPicture},    {".jpeg", kImportPicture},  {".gif", kImportPicture},
    {".bmp", kImportPicture},    {".tif", kImportPicture},    {".tiff", kImportPicture},  {".heic", kImportPicture},
    {".heif", kImportPicture},   {".webp", kImportPicture},   {".psd", kImportPicture},   {".tga", kImportPicture},
    {".ico", kImportPicture},    {".mp3", kImportConvert},    {".m4a", kImportConvert},   {".aac", kImportConvert},
    {".flac", kImportConvert},   {".aif", kImportConvert},    {".aiff", kImportConvert},  {".opus", kImportConvert},
    {".wma", kImportConvert},    {".caf", kImportConvert},
}};

// What an audio file must start with to be taken: its least size and a signature at an offset.
struct AudioSignature {
  std::string_view ext;
  // Must reach at least offset plus the length of magic, since hasSignature relies on this check
  // alone to keep its comparison inside the bytes.
  uint64_t minSize;
  uint64_t offset;
  // Empty when the size is the only test.
  std::string_view magic;
};

// A module has no signature of its own; its 1084-byte header is the least it can be.
constexpr uint64_t kModHeaderSize = 1084;

// Each extension marked kImportAudio above needs a row here, or hasSignature finds none and the
// file is refused as unreadable.
constexpr std::array<AudioSignature, 8> kAudioSignatures = {{
    {".wav", 12, 8, "WAVE"},
    {".ogg", 4, 0, "OggS"},
    {".mid", 4, 0, "MThd"},
    {".midi", 4, 0, "MThd"},
    {".xm", 16, 0, "Extended Module:"},
    {".it", 4, 0, "IMPM"},
    {".s3m", 48, 44, "SCRM"},
    {".mod", kModHeaderSize, 0, ""},
}};

constexpr std::string_view kFontDescription = ".font.json";
constexpr std::string_view kFontAtlas = ".font.png";
// The highest number tried after a font's name before the import gives up.
constexpr uint32_t kLastFontCopy = 99999;
constexpr uint32_t kReportLineCapacity = 1024;  // 1023 bytes and the terminator

// In these four texts, report() fills {file} and {ext}. The hash of the text itself is the lookup
// key, so rewording one also changes its key.
const char* kUnknownWithExtText = "\u201c{file}\u201d can't be imported: Tavlo doesn't know .{ext} files.";
const char* kUnknownKindText = "\u201c{file}\u201d can't be imported: Tavlo doesn't know this kind of file.";
const char* kUnreadableText = "\u201c{file}\u201d can't be imported: the file couldn't be read.";
const char* kMustConvertText =
    "\u201c{file}\u201d can't be imported: Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI. Convert it to OGG first.";

// Matches the whole suffix without regard to ASCII case: "Hero.FONT.JSON" finds ".font.json",
// while "data.json" finds nothing. The name must be longer than the extension, so a bare ".png"
// has no kind.
const KindRow* kindRow(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const KindRow& row : kKinds) {
    if (lower.size() > row.ext.size() && lower.ends_with(row.ext)) return &row;
  }
  return nullptr;
}

// The caller makes sure that bytes is not null. The size test has to come before both comparisons.
bool hasSignature(std::string_view ext, const uint8_t* bytes, uint64_t length) {
  for (const AudioSignature& signature : kAudioSignatures) {
    if (signature.ext != ext) continue;
    if (length < signature.minSize) return false;
    // A WAV is checked in two places: "RIFF" at the start and, through its row, "WAVE" at offset
    // 8.
    if (ext == ".wav" && std::memcmp(bytes, "RIFF", 4) != 0) return false;
    return signature.magic.empty() ||
           std::memcmp(bytes + signature.offset, signature.magic.data(), signature.magic.size()) == 0;
  }
  return false;
}

// Keeps the name as the person knows it for the report, without the replacements and trimming of
// importFileName.
std::string refusalName(const char* path) {
  if (path == nullptr) return {};
  const std::string_view text(path);
  const size_t slash = text.rfind('/');
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

}  // namespace

ImportKind importKind(std::string_view name) {
  const KindRow* row = kindRow(name);
  return row != nullptr ? row->kind : kImportNone;
}

// Turns a path into a name the project can store: "art/.hero:1.png" becomes "hero-1.png". The
// result is empty for a null path, one ending in a separator, or a name of only dots and spaces.
std::string importFileName(const char* path) {
  if (path == nullptr) return {};
  std::string_view text(path);
  const size_t separator = text.find_last_of("/\\");
  if (separator != std::string_view::npos) text.remove_prefix(separator + 1);
  std::string name(text);
  for (char& c : name) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be replaced as control characters.
    if (c == ':' || static_cast<unsigned char>(c) < 0x20) c = '-';
  }
  const size_t kept = name.find_first_not_of(". ");
  return kept == std::string::npos ? std::string() : name.substr(kept);
}

// Returns the refused result so that a caller can record the reason and leave in one statement.
uint8_t ImportBatch::refuse(const char* path, uint8_t reason) {
  refused.push_back({refusalName(path), reason});
  return kImportRefused;
}

uint8_t ImportBatch::file(const char* path, const uint8_t* bytes, uint64_t length) {
  const std::string name = importFileName(path);
  // Null bytes with length 0 pass as an empty file; only a null with a length counts as a failed
  // read.
  if (bytes == nullptr && length != 0) return refuse(path, kUnreadable);
  const KindRow* row = kindRow(name);
  const ImportKind kind = row != nullptr ? row->kind : kImportNone;
  if (kind == kImportConvert) return refuse(path, kConvert);
  // Nothing is recorded yet: the result asks the caller to decode the picture and hand it to
  // pixels().
  if (kind == kImportPicture) return kImportNeedsPixels;
  // An unknown extension may still be a picture the caller can decode, so it gets the same answer;
  // pixels() refuses it as unknown if no usable pixels come.
  if (kind == kImportNone) return name.empty() ? refuse(path, kUnknown) : uint8_t{kImportNeedsPixels};
  // The extension takes the table's spelling, so "Hero.PNG" is stored as "Hero.png".
  const std::string stored = name.substr(0, name.size() - row->ext.size()) + std::string(row->ext);
  const std::vector<uint8_t> content = bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + length)
                                                        : std::vector<uint8_t>();
  switch (kind) {
    case kImportPng: {
      pixel::Pixels decoded;
      int32_t width = 0;
      int32_t height = 0;
      // Decoding is only a test; the original bytes are what gets stored.
      if (!pixel::decodePng(bytes, length, &decoded, &width, &height)) return refuse(path, kUnreadable);
      break;
    }
    case kImportAudio:
      if (bytes == nullptr || !hasSignature(row->ext, bytes, length)) return refuse(path, kUnreadable);
      break;
    case kImportFont: return importFont(path, stored, row->ext.substr(1), bytes, length);
    default: break;
  }
  return add(stored, content) ? uint8_t{kImportAdded} : refuse(path, kUnreadable);
}

uint8_t ImportBatch::importFont(const char* path, const std::string& stored, std::string_view ext,
                                const uint8_t* bytes, uint64_t length) {
  std::string description;
  std::vector<uint8_t> atlas;
  if (bytes == nullptr || !projectServices().fontFromSource(bytes, length, ext, &description, &atlas)) {
    return refuse(path, kUnreadable);
  }
  if (files == nullptr || files->session == nullptr) return refuse(path, kUnreadable);
  // ext comes without its dot, hence the extra 1: "Pixel.ttf" gives 9 - 3 - 1 = 5 characters,
  // "Pixel".
  const std::string stem = stored.substr(0, stored.size() - ext.size() - 1);
  // Asks for a free description name and cuts the suffix off again; an empty result means no name
  // was found.
  const auto freeBase = [&](const std::string& wanted) {
    const std::string free = files->freeName(wanted, kFontDescription, "");
    return free.empty() ? free : free.substr(0, free.size() - kFontDescription.size());
  };
  const std::string source = "." + std::string(ext);
  std::string base = freeBase(stem);
  // The atlas and the source must be free too, or the description would name another font's files.
  for (uint32_t n = 2; !base.empty(); ++n) {
    const game::Session& session = *files->session;
    if (session.file(base + std::string(kFontAtlas)) == nullptr && session.file(base + source) == nullptr) break;
    // Tries "Pixel 2", "Pixel 3" and so on; past the last number the base becomes empty, which
    // ends the loop.
    base = n <= kLastFontCopy ? freeBase(stem + " " + std::to_string(n)) : std::string();
  }
  if (base.empty()) return refuse(path, kUnreadable);
  if (!add(base + std::string(kFontDescription), std::vector<uint8_t>(description.begin(), description.end()))) {
    return refuse(path, kUnreadable);
  }
  const size_t reported = added.size();
  add(base + std::string(kFontAtlas), atlas);
  add(base + source, std::vector<uint8_t>(bytes, bytes + length));
  // One font counts as one added file, under its description, while ops keeps the operations for
  // the atlas and source too.
  added.resize(reported);
  return kImportAdded;
}

bool ImportBatch::pixels(const char* path, const uint8_t* rgba, int32_t width, int32_t height) {
  const std::string name = importFileName(path);
  if (rgba == nullptr || width < 1 || height < 1 || width > kMaxImportSide || height > kMaxImportSide) {
    // A known picture extension means the decoding failed; any other name got here only as a
    // guess.
    refuse(path, importKind(name) == kImportPicture ? kUnreadable : kUnknown);
    return false;
  }
  // Widened before multiplying, so the product is not formed in 32 bits.
  const size_t count = size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
  std::vector<uint32_t> words(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = rgba + i * 4;
    // Packs as 0xRRGGBBAA whatever the byte order of the machine: 255, 128, 0, 255 becomes
    // 0xFF8000FF.
    words[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  const std::vector<uint8_t> png = pixel::encodePng(words.data(), width, height);
  if (png.empty()) {
    refuse(path, kUnreadable);
    return false;
  }
  const size_t dot = name.rfind('.');
  // Only the last extension is replaced: "a.b.jpg" becomes "a.b.png".
  const std::string stored = (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".png";
  if (!add(stored, png)) {
    refuse(path, kUnreadable);
    return false;
  }
  return true;
}

// Applies the file at once under a free name and keeps its operation for end(). False means
// nothing was added to either list.
bool ImportBatch::add(std::string_view name, const std::vector<uint8_t>& bytes) {
  if (files == nullptr || files->session == nullptr) return false;
  std::string base;
  std::string ext;
  ProjectFiles::splitName(name, &base, &ext);
  const std::string free = files->freeName(base, ext, "");
  if (free.empty()) return false;
  ops::Uuids uuids{files->idState};
  FileOp op{kFileAdd, uuids.take(), free, {}, bytes, {}};
  // Stored back before apply, so an id is not handed out again even when apply fails.
  files->idState = uuids.state;
  if (!files->apply(op)) return false;
  ops.push_back(std::move(op));
  added.push_back(free);
  return true;
}

// Hands all operations over together, which makes the batch one undo step. Further calls adopt
// nothing and just return the count.
uint32_t ImportBatch::end() {
  if (!ended) {
    ended = true;
    if (files != nullptr && !ops.empty()) files->adopt(ops);
    ops.clear();
  }
  return static_cast<uint32_t>(added.size());
}

// One line per refusal in the order they happened, with no trailing line break; empty when nothing
// was refused.
std::string ImportBatch::report() const {
  std::string text;
  for (const Refusal& refusal : refused) {
    const char* format = kUnreadableText;
    std::string ext;
    if (refusal.reason == kConvert) format = kMustConvertText;
    if (refusal.reason == kUnknown) {
      const size_t dot = refusal.name.rfind('.');
      // "notes.xyz" names its extension in the message; "README", ".env" and "notes." have none to
      // name and get the general text.
      const bool hasExt = dot != std::string::npos && dot != 0 && dot + 1 < refusal.name.size();
      format = hasExt ? kUnknownWithExtText : kUnknownKindText;
      if (hasExt) ext = refusal.name.substr(dot + 1);
    }
    const L10nArg arguments[] = {{"file", 0, refusal.name.c_str(), 0}, {"ext", 0, ext.c_str(), 0}};
    char line[kReportLineCapacity];
    l10nFormat(line, sizeof line, l10nLookup(l10nHash(format), format), arguments, 2);
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace tvu
