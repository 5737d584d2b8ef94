// Stand-ins for the credits of pack material until the project settings carry
// the linked packs and ".credits.json" its records: the links are those handed
// to setLinkedPacks, the places are quoted file names in top-level scripts, a
// copy is the file (or its frame) with its sidecar as one project change
// without a credits record or rewritten lines, and notes are only recorded.
#include <algorithm>
#include <map>

#include "editor/base/l10n.h"
#include "editor/base/uuids.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"

namespace tvu::credits {
namespace {

constexpr std::string_view kScriptEnding = ".py";
constexpr std::string_view kPngEnding = ".png";
constexpr std::string_view kSidecarEnding = ".meta.json";
constexpr const char* kFallbackCopyName = "copy.png";

const char* words(const char* english) { return l10nLookup(l10nHash(english), english); }

// Built on first use and keyed by session id, so each session sees only its own packs.
std::map<uint32_t, std::vector<LinkedPack>>& links() {
  static std::map<uint32_t, std::vector<LinkedPack>> linked;
  return linked;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string extensionOf(std::string_view name) {
  std::string stem;
  std::string ext;
  ProjectFiles::splitName(name, &stem, &ext);
  return ext;
}

std::string stemOf(std::string_view name) {
  std::string stem;
  std::string ext;
  ProjectFiles::splitName(name, &stem, &ext);
  return stem;
}

// Each quoted string of the line whose text is `from` or `fromStem`, rewritten to `to` or `toStem`.
bool rewriteLine(std::string_view line, const std::string& from, const std::string& fromStem, const std::string& to,
                 const std::string& toStem, std::string* out) {
  // Tells the caller whether any string matched. `out` receives the whole line in either case.
  bool found = false;
  out->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char q = line[i];
    if (q != '"' && q != '\'') {
      out->push_back(q);
      ++i;
      continue;
    }
    // The string ends at the next quote of the same kind, so the other kind counts as ordinary
    // text: in "it's" the apostrophe is part of the inner text.
    const size_t close = line.find(q, i + 1);
    // A quote without a partner opens no string; the rest of the line is copied as it stands.
    if (close == std::string_view::npos) {
      out->append(line.substr(i));
      break;
    }
    const std::string_view inner = line.substr(i + 1, close - i - 1);
    out->push_back(q);
    // The whole inner text has to match, not a part of it. With `from` a/b.png and `to` c.png,
    // load("a/b.png") becomes load("c.png"), while "a/b.png.bak" stays. The stem branch requires a
    // non-empty stem, or each "" in the line would match.
    if (inner == from) {
      out->append(to);
      found = true;
    } else if (!fromStem.empty() && inner == fromStem) {
      out->append(toStem);
      found = true;
    } else {
      out->append(inner);
    }
    out->push_back(q);
    i = close + 1;
  }
  return found;
}

}  // namespace

// Replaces the session's earlier list instead of adding to it; a null session is ignored.
void setLinkedPacks(const game::Session* session, const std::vector<LinkedPack>& packs) {
  if (session != nullptr) links()[session->id] = packs;
}

// Hands out the one shared list by reference, so callers can read and clear what noteContains
// recorded.
std::vector<NoteCall>& noteCalls() {
  static std::vector<NoteCall> calls;
  return calls;
}

bool packOf(game::Session* session, std::string_view file, std::string* packId, std::string* folder) {
  if (session == nullptr) return false;
  const size_t slash = file.find('/');
  // Accepts exactly one slash with a folder name before it: "space/ship.png" passes, while
  // "ship.png", "/ship.png" and "a/b/c.png" don't.
  if (slash == std::string_view::npos || slash == 0 || file.find('/', slash + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view inside = file.substr(0, slash);
  const auto found = links().find(session->id);
  if (found == links().end()) return false;
  for (const LinkedPack& pack : found->second) {
    // An alias takes the place of the id as folder name, so a pack with an alias is no longer
    // found under its id.
    if (inside == (pack.alias.empty() ? pack.id : pack.alias)) {
      *packId = pack.id;
      *folder = std::string(inside);
      return true;
    }
  }
  return false;
}

// Only computes the lines a copy would affect, before and after; no script is changed.
std::vector<Place> places(game::Session* session, const CopyPlan& plan) {
  std::vector<Place> result;
  if (session == nullptr || plan.source.empty()) return result;
  // The replacement text needs some name, so an empty default falls back to kFallbackCopyName.
  std::string copy = plan.name.empty() ? defaultName(session, plan) : plan.name;
  if (copy.empty()) copy = kFallbackCopyName;
  const std::string fromStem = stemOf(plan.source);
  const std::string toStem = stemOf(copy);
  for (const std::string& name : session->fileNames()) {
    // Leaves scripts inside folders and dot files out of the search.
    if (name.find('/') != std::string::npos || name.empty() || name[0] == '.' || !endsWith(name, kScriptEnding)) {
      continue;
    }
    const std::vector<uint8_t>* bytes = session->file(name);
    if (bytes == nullptr) continue;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    uint32_t number = 1;
    size_t start = 0;
    // Allows start to equal the size, so the empty line after a final newline is visited too. For
    // "a\nb" the first line ends at 1, the second starts at 2 as number 2, and its end at 3 leaves
    // the loop.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(start, end - start);
      std::string rewritten;
      if (rewriteLine(line, plan.source, fromStem, copy, toStem, &rewritten)) {
        result.push_back({name, number, std::string(line), rewritten});
      }
      if (end == text.size()) break;
      start = end + 1;
      ++number;
    }
  }
  return result;
}

// Returns the name of the new file, or an empty string with the reason in `error`. The checks all
// come before the commit, so a refusal leaves the project's files as they were.
std::string editACopy(game::Session* session, const CopyPlan& plan, std::string* error) {
  error->clear();
  std::string packId;
  std::string folder;
  const std::vector<uint8_t>* source = session ? session->file(plan.source) : nullptr;
  if (source == nullptr || !packOf(session, plan.source, &packId, &folder)) {
    *error = words("This file isn't from a pack this project uses.");
    return {};
  }
  std::string name = plan.name.empty() ? defaultName(session, plan) : plan.name;
  const std::string ext = extensionOf(plan.source);
  // Keeps the copy in the source's format by appending the ending where it differs: "hero.jpg" for
  // a .png source becomes "hero.jpg.png". The sidecar code below relies on the name having this
  // ending.
  if (!name.empty() && extensionOf(name) != ext) name += ext;
  if (name.empty() || name[0] == '.' || name.find_first_of("/:\\") != std::string::npos) {
    *error = words("A name can't start with a dot or contain / \\ or :.");
    return {};
  }
  if (session->file(name) != nullptr) {
    *error = words("An asset with this name already exists.");
    return {};
  }
  std::vector<uint8_t> bytes = *source;
  // For a frame the bytes are replaced by a new PNG of just that rectangle; otherwise the file is
  // copied byte for byte.
  if (plan.part == 1) {
    pixel::Pixels pixels;
    int32_t width = 0;
    int32_t height = 0;
    const Frame& f = plan.frame;
    const bool decoded = pixel::decodePng(source->data(), source->size(), &pixels, &width, &height);
    // The sums are made in 64 bits because x + width can pass the 32-bit limit: 2147483647 + 1
    // would overflow and could slip under the image width.
    if (!decoded || f.width < 1 || f.height < 1 || f.x < 0 || f.y < 0 || int64_t{f.x} + f.width > width ||
        int64_t{f.y} + f.height > height) {
      *error = words("The frame is outside the image.");
      return {};
    }
    std::vector<uint32_t> cut(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    for (int32_t y = 0; y < f.height; ++y) {
      // Copies one row at a time from the wide image into the tightly packed cut. With an image 64
      // wide and a 16 wide frame at x 16, y 8, row 2 is read from (8 + 2) * 64 + 16 = 656 and
      // written at 2 * 16 = 32.
      std::copy_n(pixels->begin() + static_cast<ptrdiff_t>(int64_t{f.y + y} * width + f.x), f.width,
                  cut.begin() + static_cast<ptrdiff_t>(int64_t{y} * f.width));
    }
    bytes = pixel::encodePng(cut.data(), f.width, f.height);
  }
  ProjectFiles& files = session->projectFiles();
  ops::Uuids uuids{files.idState};
  std::vector<FileOp> ops;
  ops.push_back({kFileAdd, uuids.take(), name, {}, std::move(bytes), {}});
  // Only a whole PNG brings its sidecar along; a cut frame goes without one.
  if (plan.part == 0 && ext == kPngEnding) {
    // Swaps the ending, so "space/ship.png" leads to "space/ship.meta.json".
    const std::string sidecar = plan.source.substr(0, plan.source.size() - kPngEnding.size()) + std::string(kSidecarEnding);
    const std::string newSidecar = name.substr(0, name.size() - kPngEnding.size()) + std::string(kSidecarEnding);
    const std::vector<uint8_t>* meta = session->file(sidecar);
    // A sidecar already present under the new name is left alone, and the image is still copied.
    if (meta != nullptr && session->file(newSidecar) == nullptr) {
      ops.push_back({kFileAdd, uuids.take(), newSidecar, {}, *meta, {}});
    }
  }
  // Stored before the commit, so the ids taken here aren't handed out again even if it fails.
  files.idState = uuids.state;
  if (!files.commit(ops, "")) {
    *error = words("The copy couldn't be made.");
    return {};
  }
  return name;
}

// Appends to noteCalls() and touches no project file. True means the call was recorded.
bool noteContains(game::Session* session, std::string_view file, const Source& source) {
  if (session == nullptr || file == ".credits.json") return false;
  noteCalls().push_back({session->id, std::string(file), source});
  return true;
}

}  // namespace tvu::credits
