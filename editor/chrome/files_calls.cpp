// The files and import families: thin wrappers over the project file list and
// import batches of a game session.
#include <cstdio>
#include <cstring>

#include "editor/project/game_handle.h"
#include "editor/base/l10n.h"
#include "editor/project/import_batch.h"

using tvu::sessionOf;

namespace {

constexpr int kCanUndo = 1 << 0;
constexpr int kCanRedo = 1 << 1;
constexpr const char* kImportTypes =
    ".png,.jpg,.jpeg,.gif,.bmp,.tif,.tiff,.heic,.heif,.webp,.wav,.ogg,.mid,.midi,.mod,.xm,.it,.s3m,.ttf,.otf,.py,"
    ".md,.tilemap,.soundbank";
const char* kImportTitle = "Couldn't Import";

tvu::ProjectFiles* filesOf(TVUGame* game) { return game ? &sessionOf(game)->projectFiles() : nullptr; }
tvu::ImportBatch* batchOf(TVUImport* batch) { return reinterpret_cast<tvu::ImportBatch*>(batch); }

// Shared lookup for the deleted-file calls. A null game and an index outside the trash both answer
// null, so those calls need no range check of their own.
const tvu::FileOp* trashed(TVUGame* game, int index) {
  tvu::ProjectFiles* files = filesOf(game);
  if (!files || index < 0 || static_cast<size_t>(index) >= files->trash.size()) return nullptr;
  return &files->trash[static_cast<size_t>(index)];
}

}  // namespace

extern "C" {

// The text is kept in the session, so the pointer holds only until the next call on the same game
// rewrites it. The file list is refreshed first, so the name is checked against the current files.
// An empty answer also covers a null or unknown name, and a null new name is treated as an empty
// one.
const char* tvu_files_rename_refusal(TVUGame* game, const char* name, const char* new_name) {
  if (!game) return "";
  std::string& text = sessionOf(game)->filesCallText;
  text.clear();
  tvu::ProjectFiles* files = filesOf(game);
  files->refresh();
  if (name && files->byName(name)) text = files->renameRefusal(name, new_name ? new_name : "");
  return text.c_str();
}

int tvu_files_rename(TVUGame* game, const char* name, const char* new_name) {
  if (!game || !name || !new_name) return 0;
  return filesOf(game)->renameFile(name, new_name) ? 1 : 0;
}

// Returns the full length of the new name even when the buffer is too small: a 12-byte name with a
// capacity of 8 stores 7 bytes and the terminator and returns 12. A null buffer is allowed, but
// the duplicate is still made, so calling once for the length and again for the text would
// duplicate twice.
int tvu_files_duplicate(TVUGame* game, const char* name, char* buffer, uint32_t capacity) {
  const std::string copy = game && name ? filesOf(game)->duplicateFile(name) : std::string();
  if (buffer && capacity > 0) std::snprintf(buffer, capacity, "%s", copy.c_str());
  return static_cast<int>(copy.size());
}

int tvu_files_delete(TVUGame* game, const char* name) {
  if (!game || !name) return 0;
  return filesOf(game)->deleteFile(name) ? 1 : 0;
}

int tvu_files_undo(TVUGame* game) { return game && filesOf(game)->undo() ? 1 : 0; }

int tvu_files_redo(TVUGame* game) { return game && filesOf(game)->redo() ? 1 : 0; }

// Combines two bits: 1 for undo, 2 for redo, 3 when both are possible.
int tvu_files_edit_state(TVUGame* game) {
  if (!game) return 0;
  const tvu::ProjectFiles* files = filesOf(game);
  return (files->canUndo() ? kCanUndo : 0) | (files->canRedo() ? kCanRedo : 0);
}

int tvu_files_deleted_count(TVUGame* game) { return game ? static_cast<int>(filesOf(game)->trash.size()) : 0; }

const char* tvu_files_deleted_name(TVUGame* game, int index) {
  const tvu::FileOp* op = trashed(game, index);
  return op ? op->name.c_str() : nullptr;
}

// Null means there is no such entry, while a deleted file that was empty answers a non-null
// pointer with length 0. The bytes belong to the trash entry and go away with it, for instance in
// tvu_files_deleted_clear().
const uint8_t* tvu_files_deleted_bytes(TVUGame* game, int index, uint32_t* length) {
  static const uint8_t kNoBytes = 0;
  const tvu::FileOp* op = trashed(game, index);
  if (length) *length = op ? static_cast<uint32_t>(op->bytes.size()) : 0;
  if (!op) return nullptr;
  return op->bytes.empty() ? &kNoBytes : op->bytes.data();
}

void tvu_files_deleted_clear(TVUGame* game) {
  if (game) filesOf(game)->trash.clear();
}

// The caller owns the batch and hands it back through tvu_import_free(). It points at the game's
// file list instead of copying it, so the game has to outlive the batch.
TVUImport* tvu_import_begin(TVUGame* game) {
  if (!game) return nullptr;
  auto* batch = new tvu::ImportBatch();
  batch->files = filesOf(game);
  return reinterpret_cast<TVUImport*>(batch);
}

int tvu_import_file(TVUImport* handle, const char* name, const uint8_t* bytes, uint32_t length) {
  tvu::ImportBatch* batch = batchOf(handle);
  // A batch that has ended takes no more files; tvu_import_pixels() applies the same rule but
  // answers 0.
  if (!batch || batch->ended) return tvu::kImportRefused;
  return batch->file(name, bytes, length);
}

int tvu_import_pixels(TVUImport* handle, const char* name, const uint8_t* rgba, int width, int height) {
  tvu::ImportBatch* batch = batchOf(handle);
  if (!batch || batch->ended) return 0;
  return batch->pixels(name, rgba, width, height) ? 1 : 0;
}

int tvu_import_end(TVUImport* handle) {
  tvu::ImportBatch* batch = batchOf(handle);
  return batch ? static_cast<int>(batch->end()) : 0;
}

const char* tvu_import_added(TVUImport* handle, int index) {
  tvu::ImportBatch* batch = batchOf(handle);
  if (!batch || index < 0 || static_cast<size_t>(index) >= batch->added.size()) return nullptr;
  return batch->added[static_cast<size_t>(index)].c_str();
}

const char* tvu_import_report(TVUImport* handle) {
  tvu::ImportBatch* batch = batchOf(handle);
  if (!batch) return "";
  // Stored on the batch so that the returned pointer outlives this call; the next report or
  // freeing the batch invalidates it.
  batch->reportText = batch->report();
  return batch->reportText.c_str();
}

const char* tvu_import_title(void) { return tvu::l10nLookup(tvu::l10nHash(kImportTitle), kImportTitle); }

void tvu_import_free(TVUImport* handle) {
  tvu::ImportBatch* batch = batchOf(handle);
  if (!batch) return;
  // Ends the batch even if the caller already did so through tvu_import_end(), so end() has to
  // bear a second call.
  batch->end();
  delete batch;
}

const char* tvu_import_types(void) { return kImportTypes; }

}  // extern "C"
