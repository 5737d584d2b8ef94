// Making an open project's archive into a finished export: a web build, a
// Windows build or the body of an instant share. The core's exporter decides
// what goes in and which files it needs; the host supplies each of those from
// the application's own files (runtimes, the licence text), the instruments
// cut from the General MIDI font (export_instruments.h) or the installed
// packs, and hands back the archive with its proposed name. Main thread only;
// nothing is kept between builds but the cut instruments in the user's cache.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu_export.h"
#include "shells/linux/host/export_instruments.h"

namespace tavlo_host {

// The failure of a kind the exporter does not make.
inline constexpr const char* kNoExportText = "No export";

struct HostExportBuild {
  std::optional<std::vector<std::uint8_t>> zip;  // the finished archive; absent when the build failed
  std::string fileName;                          // the exporter's proposed name; empty without an exporter
  std::string error;                             // empty on success, else the words to show
  std::string game;                              // the game's title, else the name given; empty on failure
  std::string warning;  // after a build: the files the code names that the game lacks; empty when none
};

// The exporter's calls a build makes, the core's own unless a test watches them.
struct ExporterCalls {
  decltype(&tvu_export_create) create = &tvu_export_create;
  decltype(&tvu_export_destroy) destroy = &tvu_export_destroy;
  decltype(&tvu_export_set_time) setTime = &tvu_export_set_time;
  decltype(&tvu_export_set_name) setName = &tvu_export_set_name;
  decltype(&tvu_export_set_project) setProject = &tvu_export_set_project;
  decltype(&tvu_export_need_count) needCount = &tvu_export_need_count;
  decltype(&tvu_export_need) need = &tvu_export_need;
  decltype(&tvu_export_supply) supply = &tvu_export_supply;
  decltype(&tvu_export_file_name) fileName = &tvu_export_file_name;
  decltype(&tvu_export_build) build = &tvu_export_build;
  decltype(&tvu_export_zip) zip = &tvu_export_zip;
  decltype(&tvu_export_title) title = &tvu_export_title;
  decltype(&tvu_export_error) error = &tvu_export_error;
  decltype(&tvu_export_warning) warning = &tvu_export_warning;
};

class HostExport {
 public:
  using Build = HostExportBuild;

  // `kind` 0 web, 1 Windows, 2 share; `name` the project's title; `date` the
  // moment stamped on the archive's entries; `instruments` where the music's
  // instruments are cut from and kept.
  static Build build(std::uint32_t kind, std::span<const std::uint8_t> project, const std::string& name,
                     std::chrono::system_clock::time_point date, const ExporterCalls& calls = {},
                     const InstrumentPlaces& instruments = instrumentPlaces());
};

}  // namespace tavlo_host
