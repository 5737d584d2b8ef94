// The exporter's C calls over TVUExport.
#include "editor/capi/tvu_export.h"
#include "editor/export/exporter.h"

namespace {

// Gives C callers a handle-based way to make an exporter, feed it a project, a name and files,
// build, and read the result. A null handle is accepted throughout and answered with false, zero,
// empty text or a null pointer. The zip, the entries, the game and the warning are held back until
// the exporter's built flag is set, while the error and the names can be read at any stage. Texts
// and bytes handed out point into the exporter's own members, so they end with the handle at the
// latest.
const char* textOf(TVUExport* exporter, const std::string TVUExport::*field) {
  return exporter != nullptr ? (exporter->*field).c_str() : "";
}

// The length is optional and narrowed to 32 bits. For an empty vector data() may or may not be
// null, so the length tells emptiness, not the pointer.
const uint8_t* handedOut(const std::vector<uint8_t>& bytes, uint32_t* length) {
  if (length != nullptr) *length = static_cast<uint32_t>(bytes.size());
  return bytes.data();
}

const uint8_t* nothing(uint32_t* length) {
  if (length != nullptr) *length = 0;
  return nullptr;
}

}  // namespace

extern "C" {

// Null is returned for a kind past TVU_EXPORT_SHARE. Otherwise the caller owns the handle until
// tvu_export_destroy.
TVUExport* tvu_export_create(uint32_t kind) {
  if (kind > TVU_EXPORT_SHARE) return nullptr;
  return new TVUExport(kind);
}

void tvu_export_destroy(TVUExport* exporter) { delete exporter; }

void tvu_export_set_time(TVUExport* exporter, int64_t seconds) {
  if (exporter != nullptr) exporter->setTime(seconds);
}

bool tvu_export_set_project(TVUExport* exporter, const uint8_t* bytes, uint32_t length) {
  return exporter != nullptr && exporter->setProject(bytes, length);
}

void tvu_export_set_name(TVUExport* exporter, const char* name) {
  if (exporter != nullptr) exporter->setName(name);
}

uint32_t tvu_export_need_count(TVUExport* exporter) {
  return exporter != nullptr ? static_cast<uint32_t>(exporter->needs.size()) : 0;
}

bool tvu_export_need(TVUExport* exporter, uint32_t index, TVUExportNeed* out) {
  // On failure out keeps whatever it held. With three needs, indexes 0 to 2 pass.
  if (exporter == nullptr || out == nullptr || index >= exporter->needs.size()) return false;
  const tvu::exporter::Need& need = exporter->needs[index];
  out->group = need.group;
  out->required = need.required ? 1 : 0;
  out->supplied = need.supplied ? 1 : 0;
  out->name = need.name.c_str();
  return true;
}

bool tvu_export_supply(TVUExport* exporter, const char* name, const uint8_t* bytes, uint32_t length) {
  return exporter != nullptr && name != nullptr && exporter->supply(name, bytes, length);
}

bool tvu_export_build(TVUExport* exporter) { return exporter != nullptr && exporter->build(); }

const char* tvu_export_error(TVUExport* exporter) { return textOf(exporter, &TVUExport::error); }
const char* tvu_export_warning(TVUExport* exporter) {
  // Gated on built, unlike the error text, which must stay readable after a build that failed.
  return exporter != nullptr && exporter->built ? exporter->warning.c_str() : "";
}
const char* tvu_export_title(TVUExport* exporter) { return textOf(exporter, &TVUExport::title); }
const char* tvu_export_exe_name(TVUExport* exporter) { return textOf(exporter, &TVUExport::exeName); }
const char* tvu_export_file_name(TVUExport* exporter) { return textOf(exporter, &TVUExport::fileName); }

const uint8_t* tvu_export_zip(TVUExport* exporter, uint32_t* length) {
  if (exporter == nullptr || !exporter->built) return nothing(length);
  return handedOut(exporter->zip, length);
}

uint32_t tvu_export_entry_count(TVUExport* exporter) {
  return exporter != nullptr && exporter->built ? static_cast<uint32_t>(exporter->exportEntries.size()) : 0;
}

const char* tvu_export_entry_name(TVUExport* exporter, uint32_t index) {
  if (exporter == nullptr || !exporter->built || index >= exporter->exportEntries.size()) return nullptr;
  return exporter->exportEntries[index].name.c_str();
}

const uint8_t* tvu_export_entry(TVUExport* exporter, uint32_t index, uint32_t* length) {
  // A bad index and an entry without bytes both report length 0, so check the index against
  // tvu_export_entry_count to tell them apart.
  if (exporter == nullptr || !exporter->built || index >= exporter->exportEntries.size()) return nothing(length);
  return handedOut(exporter->exportEntries[index].bytes, length);
}

const uint8_t* tvu_export_game(TVUExport* exporter, uint32_t* length) {
  if (exporter == nullptr || !exporter->built) return nothing(length);
  return handedOut(exporter->game, length);
}

}  // extern "C"
