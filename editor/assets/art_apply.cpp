// Applying a starter-art request: pictures with the sidecars that cut their
// sheets, credits and the settings' records committed together, so one undo
// takes the whole start back.
#include <algorithm>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_request.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"
#include "editor/settings/settings_edits.h"

namespace tvu::art {
namespace {

// Turns a valid request into one list of file operations and commits it in a single call at the
// very end. The pictures are drawn first; each becomes an add or a replace whose id also keys its
// credits record, and the sidecars, credits and settings join the same list. The hashes gathered
// on the way go into the settings' "art" value and, for a project that has an origin, into the
// origin's file list as well. Each failure before the commit returns false with nothing committed,
// so a new step that can fail belongs before it.
struct Written {
  std::string file;
  std::string hash;
};

// Fills the record with this id, or appends one when there is none, so applying again updates a
// picture's credit and doesn't list it twice. `id` must be the id used by the picture's file
// operation.
void credit(credits::Credits& all, const std::string& id, const Role& role, const Image& image, const Request& request,
            const std::string& hash, const std::string& at) {
  credits::Record* record = all.byId(id);
  if (record == nullptr) {
    all.files.emplace_back();
    record = &all.files.back();
    record->id = id;
  }
  record->name = image.file;
  credits::Source source;
  source.kind = "house";
  source.id = kHousePack.id;
  source.title = kHousePack.title;
  // Names the house picture the role is based on, which can differ from the file written: a role
  // saved as hero.png but based on the house's ship gets "ship.png" here.
  source.file = role.house != nullptr ? std::string(role.house->name) + ".png" : image.file;
  source.revision = 1;
  source.extra = jsonObject();
  jsonField(source.extra, "style") = jsonString(styleKey(request.style));
  // The seed is kept for the generated style alone, because the other drawers don't take one.
  if (request.style == kGenerated) jsonField(source.extra, "seed") = jsonNumber(request.seed);
  record->hasFrom = true;
  record->from = std::move(source);
  record->author = kHousePack.author;
  record->licence = kHousePack.licence;
  // An existing record may describe an earlier picture under the same id, so its old source,
  // credit and duplicate notes are emptied.
  record->source.clear();
  record->credit.clear();
  record->duplicatedFrom.clear();
  record->arrived = hash;
  record->at = at;
}

}  // namespace

bool apply(game::Session& session, const Request& request, const char* at) {
  if (!request.valid) return false;
  std::vector<Image> images;
  // The loop below pairs images[i] with request.roles[i], so the two lists must be equally long.
  if (!generate(request.roles, request.style, request.palette.c_str(), request.seed, &images) || images.empty() ||
      images.size() != request.roles.size()) {
    return false;
  }
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  credits::Credits allCredits = credits::read(session);
  // One stamp serves all the records of this request; a null or empty `at` means the current time.
  const std::string stamp = at != nullptr && *at != '\0' ? std::string(at) : credits::now();

  std::vector<FileOp> ops;
  std::vector<Written> written;
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    std::vector<uint8_t> bytes = png(image);
    if (bytes.empty()) return false;
    // The hash is taken here because the bytes are moved into the operation below.
    const std::string hash = hashOf(bytes);
    written.push_back({image.file, hash});
    FileOp op;
    const ProjectFiles::Entry* entry = files.byName(image.file);
    const std::vector<uint8_t>* current = session.file(image.file);
    // A replace needs both the project's entry, for its id, and the current bytes, which it
    // carries beside the new ones. With either of them absent the picture is added under an id
    // made from its name.
    if (entry != nullptr && current != nullptr) {
      op = FileOp{kFileReplace, entry->id, image.file, {}, std::move(bytes), *current};
    } else {
      op = FileOp{kFileAdd, nameUuid(image.file), image.file, {}, std::move(bytes), {}};
    }
    // Reads op.id, so it has to run before the operation is moved into the list.
    credit(allCredits, op.id, request.roles[i], image, request, hash, stamp);
    ops.push_back(std::move(op));
  }
  // A sheet of several cells comes with the sidecar that cuts it, or a script
  // naming the picture draws every character of the sheet as one. One the
  // project already has is its own and stays. A template's origin tracks the
  // sidecars made here with the pictures, so a new project shows no change.
  std::vector<Written> sidecars;
  for (const Role& role : request.roles) {
    // One sprite of one frame has nothing to cut; one sprite of four frames makes four cells and
    // goes on.
    if (role.sprites * role.frames < 2) continue;
    const std::string name = sidecarName(role.file);
    const std::string text = sidecarOf(role);
    if (name.empty() || text.empty() || files.byName(name) != nullptr || session.file(name) != nullptr) continue;
    std::vector<uint8_t> bytes(text.begin(), text.end());
    sidecars.push_back({name, hashOf(bytes)});
    ops.push_back(FileOp{kFileAdd, nameUuid(name), name, {}, std::move(bytes), {}});
  }
  FileOp creditsOp;
  if (credits::writeOp(session, files, allCredits, &creditsOp)) ops.push_back(std::move(creditsOp));
  // Sorted by name, so the order of the roles in the request doesn't show in the recorded hashes.
  std::stable_sort(written.begin(), written.end(), [](const Written& a, const Written& b) { return a.file < b.file; });

  const std::vector<uint8_t>* settingsBytes = session.file(kSettingsFile);
  settings::ProjectSettingsDoc doc;
  if (settingsBytes == nullptr || !doc.load(reinterpret_cast<const char*>(settingsBytes->data()), settingsBytes->size())) {
    return false;
  }
  sound::Json art = jsonObject();
  jsonField(art, "style") = jsonString(styleKey(request.style));
  jsonField(art, "seed") = jsonNumber(request.seed);
  jsonField(art, "palette") = jsonString(request.palette);
  sound::Json hashes = jsonObject();
  for (const Written& w : written) hashes.members.push_back({w.file, jsonString(w.hash)});
  jsonField(art, "files") = std::move(hashes);
  sound::Json roles;
  // Role text that doesn't parse to an array only leaves "roles" out of the record; the pictures
  // are still applied.
  if (sound::parseJson(request.rolesText.data(), request.rolesText.size(), roles) && roles.type == JsonType::Array) {
    jsonField(art, "roles") = std::move(roles);
  }
  ops.push_back(settingsOp(settings::encodeOp(doc.setJson({"art"}, sound::jsonWrite(art)))));

  const sound::Json* origin = doc.kept({"meta", "origin"});
  if (origin != nullptr && origin->type == JsonType::Object) {
    const sound::Json* had = doc.kept({"meta", "origin", "files"});
    // Starts from the hashes already there, so files this request doesn't write keep theirs.
    sound::Json originFiles = had != nullptr && had->type == JsonType::Object ? *had : jsonObject();
    originFiles.text.clear();
    for (const Written& w : written) jsonField(originFiles, w.file) = jsonString(w.hash);
    for (const Written& w : sidecars) jsonField(originFiles, w.file) = jsonString(w.hash);
    std::stable_sort(originFiles.members.begin(), originFiles.members.end(),
                     [](const sound::JsonMember& a, const sound::JsonMember& b) { return a.key < b.key; });
    ops.push_back(settingsOp(settings::encodeOp(doc.setJson({"meta", "origin", "files"}, sound::jsonWrite(originFiles)))));
  }
  return files.commit(ops, "");
}

}  // namespace tvu::art
