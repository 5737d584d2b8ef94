// Importing outside files into a project: the files read whole, pictures the
// core cannot read decoded here, everything fed to one import batch of the
// core, which names, converts and adopts the files as one undoable step and
// reports what it refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "platform/images/decode_rgba.h"

namespace tavlo_host {

struct HostImport {
  struct File {
    std::string name;  // the last path component, extension included
    std::optional<std::vector<std::uint8_t>> data;  // none when the file could not be read
  };
  struct Result {
    std::vector<std::string> added;  // project file names, in the batch's order
    std::string report;              // the refused files; empty when none was refused
    // The alert title of a refused import ("Couldn't Import").
    static std::string title();
  };

  // One file a path, in order. A file that cannot be read, or holds 4 GiB or
  // more, has no data: the batch then reports it.
  static std::vector<File> read(const std::vector<std::string>& paths);
  // Feeds the files to one batch into the game's project; an empty result when
  // the core starts no batch.
  static Result run(const std::vector<File>& files, TVUGame* into);
  static std::optional<tavlo_images::RGBAPicture> decodeRGBA(std::span<const std::uint8_t> bytes) {
    return tavlo_images::decodeRGBA(bytes);
  }
  // The extensions the core accepts, without their dots: "png" … "soundbank".
  static std::vector<std::string> extensions();
};

}  // namespace tavlo_host
