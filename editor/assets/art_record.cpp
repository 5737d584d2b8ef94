// The art record's questions that the starter-art subsystem answers the same
// way wherever the record comes from: a file's state by its content hash,
// placeholders, sheets, fitting a picture to a file's size and replacing it.
#include "editor/assets/art_record.h"

#include <algorithm>

#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "formats/json_cursor.h"
#include "formats/sprite_metadata.h"

namespace tvu::art {
namespace {

// Tells whether a project picture is untouched, edited, missing or placeholder art, and swaps a
// picture for one of the person's own. The state questions compare the file's current bytes with
// the hash in a Record and change nothing. A replacement runs in one line: the old PNG header
// gives the target size, fitPicture scales the pixels to it, pngRgba encodes them, and a single
// commit stores the new bytes.
constexpr size_t kPngHeaderBytes = 24;
constexpr int32_t kMaxReplaceSide = 16384;  // the largest picture an import accepts

// Each byte is widened to 32 unsigned bits before its shift, as a plain byte would become a signed
// int and 0x80 or more would reach its sign bit. Bytes 0, 0, 1, 64 give 320.
uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

bool endsWithPngAnyCase(std::string_view name) {
  if (name.size() < kPngEnding.size()) return false;
  const std::string_view tail = name.substr(name.size() - kPngEnding.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != kPngEnding[i]) return false;
  }
  return true;
}

// The file's style is the placeholder one; it is placeholder art while untouched.
bool drawnAsPlaceholder(const Record& record, std::string_view file) {
  return record.valid && record.styleOf(file) == kPlaceholders;
}

}  // namespace

// The pointer leads into `roles`, so it holds only while that vector is unchanged and the record
// lives.
const Role* Record::role(std::string_view file) const {
  for (const Role& r : roles) {
    if (r.file == file) return &r;
  }
  return nullptr;
}

// An entry in `from` wins over the project's style; a file without one follows the project.
uint32_t Record::styleOf(std::string_view file) const {
  for (const FileStyle& o : from) {
    if (o.file == file) return o.style;
  }
  return style;
}

uint32_t Record::seedOf(std::string_view file) const {
  for (const FileStyle& o : from) {
    if (o.file == file) return o.seed;
  }
  return seed;
}

// Null bytes mean the file is absent. The listing is checked first, so an absent file that the
// record does not name is kNotListed, not kMissing.
FileState fileState(const Record& record, std::string_view file, const std::vector<uint8_t>* bytes) {
  const Record::FileHash* listed = nullptr;
  for (const Record::FileHash& f : record.files) {
    if (f.name == file) listed = &f;
  }
  if (listed == nullptr) return kNotListed;
  if (bytes == nullptr) return kMissing;
  return hashOf(*bytes) == listed->hash ? kUnchanged : kEdited;
}

// The style is compared first, so files in another style are never hashed.
bool isPlaceholder(const Record& record, std::string_view file, const std::vector<uint8_t>* bytes) {
  return drawnAsPlaceholder(record, file) && fileState(record, file, bytes) == kUnchanged;
}

bool isPlaceholder(const Record& record, std::string_view file, FileState state) {
  return drawnAsPlaceholder(record, file) && state == kUnchanged;
}

// A role in the record settles the answer, even when it has one cell; the companion sidecar is
// read only for files without a role.
bool isSheet(const game::Session& session, std::string_view file) {
  Record record;
  if (readRecord(session, &record)) {
    if (const Role* r = record.role(file)) {
      // Sheet size over cell size gives the cells per side: a sheet 64 wide with cells 16 wide has
      // 4 columns. A cell side of zero or less counts as one cell and avoids the division.
      const int32_t columns = r->w > 0 ? r->sheetW() / r->w : 1;
      const int32_t rows = r->h > 0 ? r->sheetH() / r->h : 1;
      return int64_t{columns} * rows > 1;
    }
  }
  if (file.size() < kPngEnding.size()) return false;
  const std::string companion = std::string(file.substr(0, file.size() - kPngEnding.size())) + std::string(kSidecarEnding);
  const std::vector<uint8_t>* bytes = session.file(companion);
  if (bytes == nullptr) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  JsonCursor cursor = JsonCursor::over(text);
  const SpriteMetadata meta = readSpriteMetadata(cursor);
  return !meta.animations.empty() || meta.gridEnabled;
}

std::vector<uint32_t> fitPicture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                                 int32_t targetWidth, int32_t targetHeight, bool keepSize, int32_t* outWidth,
                                 int32_t* outHeight) {
  *outWidth = 0;
  *outHeight = 0;
  if (width <= 0 || height <= 0) return {};
  const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.size() < count) return {};
  // The picture also passes through unscaled when the target is unknown, which callers express as
  // a size of 0.
  if (keepSize || targetWidth <= 0 || targetHeight <= 0 || (width == targetWidth && height == targetHeight)) {
    *outWidth = width;
    *outHeight = height;
    return std::vector<uint32_t>(pixels.begin(), pixels.begin() + static_cast<ptrdiff_t>(count));
  }
  int64_t w = width;
  int64_t h = height;
  if (width > targetWidth || height > targetHeight) {
    int64_t factor = 0;
    // Finds the smallest whole divisor of both sides that makes the picture fit, so pixels are
    // dropped evenly. For 100 × 50 into 30 × 30, 2 leaves it too wide, 3 and 4 do not divide both
    // sides, and 5 gives 20 × 10.
    for (int64_t i = 2; i <= std::max(w, h); ++i) {
      if (w % i == 0 && h % i == 0 && w / i <= targetWidth && h / i <= targetHeight) {
        factor = i;
        break;
      }
    }
    if (factor > 0) {
      w /= factor;
      h /= factor;
    } else if (int64_t{width} * targetHeight < int64_t{height} * targetWidth) {
      h = targetHeight;
      w = std::max<int64_t>(1, int64_t{width} * targetHeight / height);
    } else {
      // No whole factor fits, and the picture is at least as wide in proportion as the target, so
      // the width fills it. 33 × 20 into 32 × 32 becomes 32 × 19; the floor of 1 keeps a very thin
      // picture from vanishing.
      w = targetWidth;
      h = std::max<int64_t>(1, int64_t{height} * targetWidth / width);
    }
  } else {
    // Neither side exceeds the target here, so the factor is at least 1. 16 × 16 into 40 × 32
    // allows 2 both ways and becomes 32 × 32, with 4 empty columns on either side.
    const int64_t factor = std::min(targetWidth / width, targetHeight / height);
    w *= factor;
    h *= factor;
  }
  std::vector<uint32_t> out(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight), 0);
  const int64_t ox = (targetWidth - w) / 2;
  const int64_t oy = (targetHeight - h) / 2;
  for (int64_t row = 0; row < h; ++row) {
    // Rounding down keeps the source row below `height`, because `row` stays below `h`; columns
    // work the same way.
    const int64_t sy = row * height / h;
    for (int64_t column = 0; column < w; ++column) {
      const int64_t sx = column * width / w;
      out[static_cast<size_t>((oy + row) * targetWidth + ox + column)] = pixels[static_cast<size_t>(sy * width + sx)];
    }
  }
  *outWidth = targetWidth;
  *outHeight = targetHeight;
  return out;
}

bool pngHeaderSize(const std::vector<uint8_t>& bytes, int32_t* width, int32_t* height) {
  if (bytes.size() < kPngHeaderBytes || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return false;
  // A PNG's first chunk holds the width at byte 16 and the height at byte 20, both big-endian,
  // hence the minimum of 24 bytes.
  const uint32_t w = bigEndian32(bytes.data() + 16);
  const uint32_t h = bigEndian32(bytes.data() + 20);
  if (w > INT32_MAX || h > INT32_MAX) return false;
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return true;
}

bool replaceWith(game::Session& session, std::string_view file, const std::vector<uint32_t>& pixels, int32_t width,
                 int32_t height, bool keepSize) {
  if (file.find('/') != std::string_view::npos || !endsWithPngAnyCase(file)) return false;
  const std::vector<uint8_t>* old = session.file(file);
  if (old == nullptr) return false;
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  // A size no import could have made counts as unknown, so a damaged header
  // keeps the picture's own size instead of asking for a huge canvas.
  if (!pngHeaderSize(*old, &targetWidth, &targetHeight) || targetWidth < 1 || targetHeight < 1 ||
      targetWidth > kMaxReplaceSide || targetHeight > kMaxReplaceSide) {
    targetWidth = 0;
    targetHeight = 0;
  }
  int32_t w = 0;
  int32_t h = 0;
  const std::vector<uint32_t> fitted = fitPicture(pixels, width, height, targetWidth, targetHeight, keepSize, &w, &h);
  if (fitted.empty()) return false;
  std::vector<uint8_t> bytes = pngRgba(fitted, w, h);
  // A picture that encodes to the bytes already stored makes no commit, and so no empty undo step.
  if (bytes.empty() || bytes == *old) return false;
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName(file);
  if (entry == nullptr) return false;
  // The operation carries the new bytes and the old ones together.
  FileOp op{kFileReplace, entry->id, std::string(file), {}, std::move(bytes), *old};
  return files.commit({op}, "");
}

}  // namespace tvu::art
