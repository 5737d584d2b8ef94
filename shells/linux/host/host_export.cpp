// Driving the core's exporter and supplying the files it needs.
#include "shells/linux/host/host_export.h"

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/export_instruments.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/resource_file.h"

namespace tavlo_host {
namespace {

// Runtimes lie under the application's runtimes folder by their path; every
// other file is a resource by its plain name, else an installed pack's file.
std::optional<std::string> neededFile(const TVUExportNeed& need) {
  const std::string name = need.name;
  if (need.group == 0) return HostResources::runtime(name);
  if (auto found = HostResources::url(name)) return found;
  return HostPacks::url(name);
}

// Supplies every need the host can find; the words of a failure that stops the
// export (instruments wanted with no font to take them from), else empty.
std::string supplyNeeds(const ExporterCalls& calls, TVUExport* exporter, const InstrumentPlaces& places) {
  ExportInstruments instruments(places);
  const std::uint32_t count = calls.needCount(exporter);
  for (std::uint32_t i = 0; i < count; ++i) {
    TVUExportNeed need{};
    if (!calls.need(exporter, i, &need) || need.name == nullptr) continue;
    // The need's name is copied first: the exporter's text lasts only until its next call.
    const std::string name = need.name;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (ExportInstruments::isInstrument(name)) {
      bytes = instruments.bytes(name);
      if (!instruments.error().empty()) return instruments.error();
    } else if (const auto path = neededFile(need)) {
      // A file a 32-bit count cannot hand over is not read, so it is not supplied.
      bytes = readResourceFile(*path);
    }
    if (!bytes) continue;
    CoreBytes::with(*bytes, [&calls, exporter, &name](const std::uint8_t* data, std::uint32_t length) {
      return calls.supply(exporter, name.c_str(), data, length);
    });
  }
  return {};
}

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

HostExportBuild HostExport::build(std::uint32_t kind, std::span<const std::uint8_t> project, const std::string& name,
                                  std::chrono::system_clock::time_point date, const ExporterCalls& calls,
                                  const InstrumentPlaces& instruments) {
  Build result;
  TVUExport* exporter = calls.create(kind);
  if (exporter == nullptr) {
    result.error = kNoExportText;
    return result;
  }
  // duration_cast truncates toward zero, as the entries' stamps are whole seconds.
  calls.setTime(exporter, std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count());
  calls.setName(exporter, name.c_str());
  // An archive too large to hand over counts as one the exporter cannot read;
  // its build then says why.
  const bool read = CoreBytes::with(project, [&calls, exporter](const std::uint8_t* bytes, std::uint32_t length) {
                      return calls.setProject(exporter, bytes, length);
                    }).value_or(false);
  const std::string unsupplied = read ? supplyNeeds(calls, exporter, instruments) : std::string();
  // Read before building, so a failed build still names its file.
  result.fileName = textOrEmpty(calls.fileName(exporter));
  if (!unsupplied.empty()) {
    result.error = unsupplied;
    calls.destroy(exporter);
    return result;
  }
  std::uint32_t length = 0;
  const std::uint8_t* zip = calls.build(exporter) ? calls.zip(exporter, &length) : nullptr;
  if (zip != nullptr) {
    const std::string title = textOrEmpty(calls.title(exporter));
    result.zip.emplace(zip, zip + length);
    result.game = title.empty() ? name : title;
    result.warning = textOrEmpty(calls.warning(exporter));
  } else {
    result.error = textOrEmpty(calls.error(exporter));
  }
  calls.destroy(exporter);
  return result;
}

}  // namespace tavlo_host
