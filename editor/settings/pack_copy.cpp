// An edited copy of a pack file: the file, or a frame cut out of a pack
// picture, copied to the top of the project with its sidecar, its credit
// record and the rewritten scripts and tilemaps, all in one undoable step.
#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/base/uuids.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"

namespace tvu::credits {
namespace {

constexpr std::string_view kPictureExtension = ".png";
constexpr std::string_view kSidecarExtension = ".meta.json";

L10nLiteral notFromPackWords = l10nLiteral("This file isn't from a pack this project uses.");
L10nLiteral badNameWords = l10nLiteral("A name can't start with a dot or contain / \\ or :.");
L10nLiteral takenWords = l10nLiteral("An asset with this name already exists.");
L10nLiteral outsideWords = l10nLiteral("The frame is outside the image.");
L10nLiteral failedWords = l10nLiteral("The copy couldn't be made.");

// Gives back the empty name that editACopy returns on failure; the message is dropped when the
// caller passed no place for it.
std::string refuse(std::string* error, L10nLiteral& words) {
  if (error != nullptr) *error = words.text();
  return {};
}

// The frame's pixels as a new picture; false when the frame does not lie
// wholly inside the picture. Sums are taken in 64 bits so no frame can wrap
// past the test.
bool cutPicture(const std::vector<uint8_t>& png, const CopyPlan& plan, std::vector<uint8_t>* out) {
  pixel::Pixels pixels;
  int32_t width = 0;
  int32_t height = 0;
  if (!pixel::decodePng(png.data(), png.size(), &pixels, &width, &height) || !pixels) return false;
  // A frame may touch the far edge: in a picture 64 wide, x 48 with w 16 reaches 64 and passes,
  // while x 49 reaches 65 and fails.
  if (plan.w < 1 || plan.h < 1 || plan.x < 0 || plan.y < 0 || int64_t{plan.x} + plan.w > width ||
      int64_t{plan.y} + plan.h > height) {
    return false;
  }
  std::vector<uint32_t> cut(static_cast<size_t>(plan.w) * static_cast<size_t>(plan.h));
  for (int32_t row = 0; row < plan.h; ++row) {
    // Pixels lie row after row. With a picture 10 wide and a frame at x 3, y 2, the frame's row 1
    // starts at (2 + 1) x 10 + 3 = 33.
    const size_t from = static_cast<size_t>(plan.y + row) * static_cast<size_t>(width) + static_cast<size_t>(plan.x);
    std::copy_n(pixels->begin() + static_cast<ptrdiff_t>(from), plan.w,
                cut.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * static_cast<size_t>(plan.w)));
  }
  *out = pixel::encodePng(cut.data(), plan.w, plan.h);
  return !out->empty();
}

// Builds the credit record of the copy. The plan's file must start with the folder and a slash, as
// packOf has made sure: "Forest/tree.png" with folder "Forest" is cut at 7 and leaves "tree.png".
Record copiedRecord(const CopyPlan& plan, const std::string& packId, const std::string& folder, const std::string& id,
                const std::string& name, const std::vector<uint8_t>& bytes) {
  Record r;
  r.id = id;
  r.name = name;
  r.hasFrom = true;
  r.from.kind = "pack";
  r.from.id = packId;
  r.from.file = plan.file.substr(folder.size() + 1);
  if (plan.cut) {
    r.from.hasFrame = true;
    r.from.frame = Frame{plan.x, plan.y, plan.w, plan.h};
  }
  if (const packs::Pack* pack = packs::find(packId)) {
    r.from.title = pack->title;
    r.from.version = pack->version;
    r.from.revision = pack->revision;
    r.author = pack->author.empty() ? pack->provider : pack->author;
    r.licence = pack->licence.empty() ? pack->license : pack->licence;
    r.source = pack->sourceURL;
    r.credit = pack->credit;
  } else {
    // A pack that has left the library is still credited by its id.
    r.from.title = packId;
  }
  // Hashes the bytes as they enter the project, so for a cut frame it is the new picture and not
  // the pack's file.
  r.arrived = hashOf(bytes);
  r.at = now();
  return r;
}

}  // namespace

// Returns the name of the new file, or an empty text with the reason in error. The changes are
// gathered as operations first and committed together at the end, so a refusal on the way leaves
// the project's files as they were.
std::string editACopy(game::Session* session, const CopyPlan& plan, std::string* error) {
  if (error != nullptr) error->clear();
  std::string packId;
  std::string folder;
  const std::vector<uint8_t>* packFile = session != nullptr ? session->file(plan.file) : nullptr;
  if (packFile == nullptr || !packOf(session, plan.file, &packId, &folder)) return refuse(error, notFromPackWords);
  ProjectFiles& files = session->projectFiles();
  files.refresh();
  std::string name = plan.name.empty() ? defaultName(session, plan) : plan.name;
  std::string fileBase;
  std::string fileExt;
  ProjectFiles::splitName(plan.file, &fileBase, &fileExt);
  std::string newBase;
  std::string newExt;
  ProjectFiles::splitName(name, &newBase, &newExt);
  // The copy keeps the extension of its source: "hero" made from a .png becomes "hero.png", and
  // "hero.jpg" becomes "hero.jpg.png". The name is split again because the sidecar's name is built
  // from newBase.
  if (newExt != fileExt) {
    name += fileExt;
    ProjectFiles::splitName(name, &newBase, &newExt);
  }
  // Without a slash the copy lands at the top of the project, where packOf no longer counts it as
  // a pack's file.
  if (name.empty() || name[0] == '.' || name.find_first_of("/:\\") != std::string::npos) {
    return refuse(error, badNameWords);
  }
  // The name must be free both in the running session and in the project's list of files.
  if (session->file(name) != nullptr || files.byName(name) != nullptr) return refuse(error, takenWords);

  std::vector<uint8_t> bytes;
  if (plan.cut) {
    if (!cutPicture(*packFile, plan, &bytes)) return refuse(error, outsideWords);
  } else {
    bytes = *packFile;
  }
  ops::Uuids uuids{files.idState};
  std::vector<FileOp> ops;
  const std::string id = uuids.take();
  // Must come before the next step, which moves the bytes away; the hash would otherwise be taken
  // of an emptied vector. The file and its record share one id.
  Record record = copiedRecord(plan, packId, folder, id, name, bytes);
  ops.push_back({kFileAdd, id, name, {}, std::move(bytes), {}});
  // A cut frame gets no sidecar, because that describes the whole picture. If the sidecar's new
  // name is taken, the existing file stays and the copy goes on without one.
  if (!plan.cut && fileExt == kPictureExtension) {
    const std::string sidecar = fileBase + std::string(kSidecarExtension);
    const std::string newSidecar = newBase + std::string(kSidecarExtension);
    const std::vector<uint8_t>* meta = session->file(sidecar);
    if (meta != nullptr && session->file(newSidecar) == nullptr) {
      ops.push_back({kFileAdd, uuids.take(), newSidecar, {}, *meta, {}});
    }
  }
  // Stores how far the ids have been used, so that a later step doesn't draw the same ones again.
  // If the commit fails, those ids are simply skipped.
  files.idState = uuids.state;
  if (plan.rewrite) {
    // The rewrites join the same list, so scripts and tilemaps change in the one commit that adds
    // the file they point to.
    Rewrites changed = rewrites(*session, plan, name);
    for (FileOp& op : changed.ops) ops.push_back(std::move(op));
  }
  Credits credits = read(*session);
  credits.files.push_back(std::move(record));
  FileOp creditsOp;
  if (writeOp(*session, files, credits, &creditsOp)) ops.push_back(std::move(creditsOp));
  if (!files.commit(ops, "")) return refuse(error, failedWords);
  return name;
}

}  // namespace tvu::credits
