// The game family's file-map and project calls: each checks its arguments and
// forwards to the session.
#include "editor/project/game_handle.h"

using tvu::sessionOf;
using tvu::game::ArchiveSnapshot;
using tvu::game::Session;

namespace {

// Byte lists cross the interface with 32-bit lengths; the archive writer never
// makes a larger one, and no file of a project may be one.
const uint8_t* bytesOut(const std::vector<uint8_t>& bytes, uint32_t* length) {
  if (length) *length = static_cast<uint32_t>(bytes.size());
  // An empty file still answers a non-null pointer.
  static const uint8_t kNoBytes = 0;
  return bytes.empty() ? &kNoBytes : bytes.data();
}

// The counterpart of bytesOut() for something that does not exist: a null pointer and length 0.
// Callers tell a missing file from an empty one by the pointer, not by the length.
const uint8_t* none(uint32_t* length) {
  if (length) *length = 0;
  return nullptr;
}

// Bounds-checked access for the calls that take an index. The pointer leads into the list's own
// string, so it lasts no longer than that string stays unchanged.
const char* listed(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].c_str();
}

}  // namespace

extern "C" {

// The caller owns the session behind the handle and gives it up through tvu_game_destroy().
TVUGame* tvu_game_create(void) {
  return tvu::handleOf(new Session());
}

void tvu_game_destroy(TVUGame* game) { delete sessionOf(game); }

int tvu_game_add_archive(TVUGame* game, const char* prefix, const uint8_t* bytes, uint32_t length) {
  if (!game) return 0;
  return static_cast<int>(sessionOf(game)->addArchive(prefix, bytes, length));
}

void tvu_game_set_file(TVUGame* game, const char* name, const uint8_t* bytes, uint32_t length) {
  if (!game || !name) return;
  sessionOf(game)->setFile(name, bytes, length);
}

int tvu_game_file_count(TVUGame* game) {
  if (!game) return 0;
  return static_cast<int>(sessionOf(game)->files.size());
}

const char* tvu_game_file_name(TVUGame* game, int index) {
  if (!game) return nullptr;
  return listed(sessionOf(game)->fileNames(), index);
}

// Null when the game has no file of that name; an existing empty file gives a non-null pointer and
// length 0. The bytes are not copied, so they stay the session's and must not be freed by the
// caller.
const uint8_t* tvu_game_file(TVUGame* game, const char* name, uint32_t* length) {
  if (!game || !name) return none(length);
  const std::vector<uint8_t>* bytes = sessionOf(game)->file(name);
  return bytes ? bytesOut(*bytes, length) : none(length);
}

int tvu_game_file_archived(TVUGame* game, const char* name) {
  if (!game || !name) return 0;
  const tvu::game::Session& session = *sessionOf(game);
  // Both conditions count: a name that isArchived() accepts still answers 0 when the session has
  // no such file.
  return session.file(name) != nullptr && tvu::game::isArchived(session, name) ? 1 : 0;
}

const uint8_t* tvu_game_archive(TVUGame* game, uint32_t* length) {
  if (!game) return none(length);
  const std::vector<uint8_t>& archive = sessionOf(game)->archive();
  // Unlike a single file, an archive with no bytes is reported as null, so here null covers both a
  // null game and an empty result. The package call follows the same rule.
  return archive.empty() ? none(length) : bytesOut(archive, length);
}

TVUArchiveSnapshot* tvu_game_archive_snapshot(TVUGame* game) {
  if (!game) return nullptr;
  // release() passes ownership from the smart pointer to the caller, who must end it with
  // tvu_archive_snapshot_destroy().
  return reinterpret_cast<TVUArchiveSnapshot*>(sessionOf(game)->archiveSnapshot(true).release());
}

// Hands the archive to the sink piece by piece, so the caller need not supply one buffer for the
// whole. It works on the snapshot alone and takes no game handle.
int tvu_archive_snapshot_write(TVUArchiveSnapshot* snapshot,
                               int (*sink)(void* context, const uint8_t* bytes, uint32_t length), void* context) {
  if (!snapshot || !sink) return 0;
  // No piece reaches 4 GiB: the archive writer refuses an entry that large.
  return tvu::game::writeSnapshot(*reinterpret_cast<ArchiveSnapshot*>(snapshot),
                                  [sink, context](std::span<const uint8_t> piece) {
                                    // Translates the C convention for the writer: a nonzero result
                                    // from the sink becomes true and zero becomes false. The
                                    // context is passed through untouched.
                                    return sink(context, piece.data(), static_cast<uint32_t>(piece.size())) != 0;
                                  })
             ? 1
             : 0;
}

// Only reads the snapshot; the caller still owns it afterwards and still has to destroy it.
void tvu_game_keep_packed(TVUGame* game, const TVUArchiveSnapshot* snapshot) {
  if (!game || !snapshot) return;
  sessionOf(game)->keepPacked(*reinterpret_cast<const ArchiveSnapshot*>(snapshot));
}

// A null snapshot is fine here, since deleting a null pointer does nothing.
void tvu_archive_snapshot_destroy(TVUArchiveSnapshot* snapshot) { delete reinterpret_cast<ArchiveSnapshot*>(snapshot); }

const uint8_t* tvu_game_package(TVUGame* game, uint32_t* length) {
  if (!game) return none(length);
  const std::vector<uint8_t>& package = sessionOf(game)->package();
  return package.empty() ? none(length) : bytesOut(package, length);
}

const uint8_t* tvu_game_settings_to_write(TVUGame* game, uint32_t* length) {
  if (!game) return none(length);
  const std::string* settings = sessionOf(game)->settingsToWrite();
  // Null says there are no settings to write. Settings that are an empty string still give a
  // non-null pointer, because c_str() never returns null, with length 0. The length leaves out the
  // terminator.
  if (!settings) return none(length);
  if (length) *length = static_cast<uint32_t>(settings->size());
  return reinterpret_cast<const uint8_t*>(settings->c_str());
}

const char* tvu_game_newer_tavlo(TVUGame* game) {
  if (!game) return nullptr;
  const std::string& newer = sessionOf(game)->newerTavlo();
  // Turns the session's empty string into null, so a caller needs to test just the pointer.
  return newer.empty() ? nullptr : newer.c_str();
}

int tvu_game_missing_pack_count(TVUGame* game) {
  if (!game) return 0;
  return static_cast<int>(sessionOf(game)->missingPacks().size());
}

const char* tvu_game_missing_pack(TVUGame* game, int index) {
  if (!game) return nullptr;
  return listed(sessionOf(game)->missingPacks(), index);
}

const char* tvu_game_missing_pack_folder(TVUGame* game, int index) {
  if (!game) return nullptr;
  // Checked against the folder list itself, not against the count of missing packs.
  return listed(sessionOf(game)->missingPackFolders(), index);
}

}  // extern "C"
