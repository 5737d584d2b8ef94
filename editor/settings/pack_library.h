// The process-wide library of asset packs as the editor's views read it: the
// packs it knows with their credits, licences and download state, the mechanic
// modules it holds, and a counter that moves whenever the library changes so
// readers know to look again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::packs {

struct Pack {
  std::string id;
  std::string title;
  std::string version;
  int32_t revision = 1;
  std::string provider;
  std::string license;  // the licence as a text
  std::string author;
  std::string licence;  // an identifier such as "CC-BY-4.0"
  std::string credit;
  bool installed = true;
  bool remote = false;   // offered by the catalogue, downloadable
  uint8_t download = 0;  // kDownloading, kDownloadFailed, or 0
  uint8_t failure = 0;   // the reason of a failed download
  uint64_t bytes = 0;    // the download's size
  uint32_t percent = 0;  // how far a running download is
};

inline constexpr uint8_t kDownloading = 3;
inline constexpr uint8_t kDownloadFailed = 4;

// A mechanic module of the library: its files as a project holds them.
struct Mechanic {
  std::string id;
  std::string title;
  std::vector<std::string> files;
};

struct Library {
  std::vector<Pack> packs;
  std::vector<Mechanic> mechanics;
  uint32_t changes = 0;
};

// Made on first use; main thread only.
Library& library();
// Null when the library does not know the pack.
const Pack* find(std::string_view id);
const Mechanic* findMechanic(std::string_view id);
// Marks a remote pack that is not installed as downloading; others stay as they are.
void requested(std::string_view id);
// "Download · 4.2 MB", "Downloading… 40%" or, after a failure, "Download Failed".
std::string downloadWords(const Pack& pack);

}  // namespace tvu::packs
