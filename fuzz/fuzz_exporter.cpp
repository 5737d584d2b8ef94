// Any bytes as a project archive through the exporter: the project is read,
// every file it needs is supplied with stand-in bytes, and the export is built.
// A build that succeeds must give an archive and a game package that read back
// whole, with the entries the exporter reports.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/capi/tvu_export.h"
#include "editor/export/stored_zip.h"
#include "test-support/export_runtime.h"

namespace {

void readsBackWhole(const uint8_t* bytes, uint32_t length, uint32_t entries) {
  std::vector<tvu::exporter::Entry> read;
  if (!tvu::exporter::unzip(bytes, length, &read)) std::abort();
  if (entries != 0 && read.size() != entries) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  // The first byte picks the target; the rest is the project archive.
  const uint32_t kind = size > 0 ? data[0] % 3 : 0;
  TVUExport* exporter = tvu_export_create(kind);
  tvu_export_set_time(exporter, 1700000000);
  const uint8_t* project = size > 0 ? data + 1 : data;
  const uint32_t length = size > 0 ? static_cast<uint32_t>(size - 1) : 0;
  if (tvu_export_set_project(exporter, project, length)) {
    TVUExportNeed need{};
    for (uint32_t i = 0; tvu_export_need(exporter, i, &need); ++i) {
      const std::vector<uint8_t> bytes = tavlo_test::standInRuntime(need.name);
      if (!tvu_export_supply(exporter, need.name, bytes.data(), static_cast<uint32_t>(bytes.size()))) std::abort();
    }
  }
  if (tvu_export_build(exporter)) {
    uint32_t zipLength = 0;
    const uint8_t* zip = tvu_export_zip(exporter, &zipLength);
    readsBackWhole(zip, zipLength, tvu_export_entry_count(exporter));
    uint32_t gameLength = 0;
    const uint8_t* game = tvu_export_game(exporter, &gameLength);
    readsBackWhole(game, gameLength, 0);
    if (std::string(tvu_export_error(exporter)).size() != 0) std::abort();
  } else if (std::string(tvu_export_error(exporter)).empty()) {
    std::abort();  // a failure always has words
  }
  tvu_export_destroy(exporter);
  return 0;
}
