// The store of projects that have no place yet: one archive and one JSON
// sidecar ({"id", "name"}) per project in the application folder's "Unsaved",
// so that a project made from the home screen survives quitting and crashes
// until it is saved for real or discarded. Elsewhere such a project is named
// by "unsaved:" and its id. No index, no cache: every listing reads the folder.
//
// A project whose file cannot be written is kept here too, as its window's
// version, until a write to its file succeeds: its sidecar adds "place" (the
// archive or project folder it belongs to), "base" (the digest of what that
// place held when the window last read or wrote it), so that opening it again
// later still notices a change another program made there, and "folder"
// (true for a project folder's), so that it never comes back as an archive.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shells/linux/host/host_date.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_host {

struct UnsavedPlaces {
  inline static const std::string_view referencePrefix = "unsaved:";
  // The name of a project whose sidecar names none; the same in every language.
  inline static const char* const defaultName = "My Game";

  struct Entry {
    std::string id;
    std::string name;
    std::string file;  // the ".tavlo"
    HostDate modified = kDistantPastDate;
    std::string place;  // the archive a kept version belongs to; empty for a project without a place
    std::string base;   // the digest of that place as the window knew it; empty when unknown
    bool folder = false;  // the place is a project folder
  };

  // The application folder the store lies in.
  std::string appFolder;

  // "Unsaved" in the application folder, created when missing (failures ignored).
  std::string folder() const;
  // The safe id followed by the extension (".tavlo" or ".json").
  std::string file(std::string_view id, std::string_view extension) const;
  // The sidecar, then the archive, each written atomically; false when either
  // fails, and an archive whose sidecar failed is not written.
  bool write(const Bytes& archive, std::string_view id, std::string_view name) const;
  // The same for the version of the project at `place` (a project folder
  // when `folder`) that could not be written there; its id is recoveryId(place).
  bool keep(std::span<const std::uint8_t> archive, std::string_view place, std::string_view name,
            std::string_view base, bool folder) const;
  // Both files; a file already gone is no failure.
  void remove(std::string_view id) const;
  // Every archive with a sidecar holding a text "id", newest first; equal
  // dates in name order.
  std::vector<Entry> entries() const;
  // The entry of an "unsaved:" reference; none for another text.
  std::optional<Entry> lookup(std::string_view reference) const;
  // The kept version of the archive at `place` (as given, not resolved); none when there is none.
  std::optional<Entry> keptFor(std::string_view place) const;
  // The id a kept version of the archive at `place` is stored under: one per place.
  static std::string recoveryId(std::string_view place);
};

// The id with every character but letters, marks and digits of any script,
// "-" and "_" made "_"; "untitled" when that leaves nothing.
std::string safeUnsavedId(std::string_view id);

}  // namespace tavlo_host
