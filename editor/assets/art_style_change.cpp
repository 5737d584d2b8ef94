// A project-wide change of art style or seed: untouched pictures are drawn
// again, edited ones kept, and pictures the new style cannot draw keep their
// old look through a per-file entry.
#include <algorithm>

#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/project/game_session.h"

namespace tvu::art {
namespace {

// Moves a project to another style or seed in two stages. planChange only reads: it sorts the
// recorded files into changed, kept and missing. changeStyle then draws the changed ones, updates
// their hashes and the per-file style entries in the record, and commits pictures and record
// together. needsDrawing serves both stages and compares seeds only for the generated style, so a
// new seed alone leaves files of the other styles as they are.
bool needsDrawing(uint32_t style, uint32_t seed, uint32_t fileStyle, uint32_t fileSeed) {
  return style != fileStyle || (style == kGenerated && seed != fileSeed);
}

}  // namespace

// The record must still hold the project's old style here, because each change notes whether its
// file already differed from it. A file without a role in the record lands in none of the lists.
StylePlan planChange(const game::Session& session, const Record& record, uint32_t style, uint32_t seed) {
  StylePlan plan;
  for (const Record::FileHash& f : record.files) {
    const FileState state = fileState(record, f.name, session.file(f.name));
    if (state == kEdited) {
      plan.kept.push_back(f.name);
      continue;
    }
    if (state == kMissing) {
      plan.missing.push_back(f.name);
      continue;
    }
    const Role* role = record.role(f.name);
    if (role == nullptr) continue;
    const uint32_t current = record.styleOf(f.name);
    if (!needsDrawing(style, seed, current, record.seedOf(f.name))) continue;
    // The picture is untouched, but the new style cannot draw its role, so it joins the edited
    // files in the kept list.
    if (!canFill({*role}, style)) {
      plan.kept.push_back(f.name);
      continue;
    }
    plan.changes.push_back({f.name, current, current != record.style, f.name != role->role + ".png", role->role});
  }
  return plan;
}

bool changeStyle(game::Session& session, uint32_t style, uint32_t seed) {
  Record record;
  if (style >= kStyleCount || !readRecord(session, &record)) return false;
  const uint32_t oldStyle = record.style;
  const uint32_t oldSeed = record.seed;
  // Planned before the record takes the new style and seed, since the plan compares against the
  // old ones.
  const StylePlan plan = planChange(session, record, style, seed);
  record.style = style;
  record.seed = seed;

  std::vector<FileOp> ops;
  for (const StyleChange& change : plan.changes) {
    Image image;
    if (!makeRole(record, change.file, style, seed, &image)) continue;
    std::vector<uint8_t> bytes = png(image);
    if (bytes.empty()) continue;
    // The hash is taken before the bytes are moved into the operation.
    const std::string hash = hashOf(bytes);
    const std::vector<uint8_t>* current = session.file(change.file);
    // A picture that comes out byte for byte the same needs no file operation.
    if (current != nullptr && *current != bytes) {
      FileOp op;
      if (replaceOp(session, change.file, std::move(bytes), &op)) ops.push_back(std::move(op));
    }
    record.setHash(change.file, hash);
  }

  auto planned = [&](const std::string& file) {
    return std::any_of(plan.changes.begin(), plan.changes.end(), [&](const StyleChange& c) { return c.file == file; });
  };
  std::erase_if(record.from, [&](const FileStyle& o) { return planned(o.file); });
  for (const std::string& file : plan.kept) {
    // The kept list also holds edited files; only untouched pictures get an entry.
    if (fileState(record, file, session.file(file)) != kUnchanged) continue;
    const bool hasEntry =
        std::any_of(record.from.begin(), record.from.end(), [&](const FileStyle& o) { return o.file == file; });
    // Without an entry the picture had the old project style: it keeps that look.
    if (!hasEntry) record.from.push_back({file, oldStyle, oldSeed});
  }
  // Runs after the additions above, so that the record keeps only entries that differ from the
  // project. With the project now flat, a flat entry goes even if its seed is different.
  std::erase_if(record.from, [&](const FileStyle& o) { return !needsDrawing(style, seed, o.style, o.seed); });

  if (oldStyle == style && oldSeed == seed && ops.empty()) return false;
  FileOp settings;
  if (!recordOp(session, record, &settings)) return false;
  // The record joins the same commit as the pictures, so hashes and files change together.
  ops.push_back(std::move(settings));
  return session.projectFiles().commit(ops, "");
}

}  // namespace tvu::art
