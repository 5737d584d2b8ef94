// The process-wide library of borrowed content: asset packs and mechanic
// modules read from their manifests and ".tavlopack" archives, their pictures
// and covers, the catalogue's download facts and each pack's download state.
// Views compare its generation counter to learn that it changed. Which file
// holds which group of functions:
//   pack_library.cpp    the library, lookups, an archive's assets, adding and
//                       replacing entries
//   pack_manifest.cpp   reading pack and mechanic manifests
//   pack_pictures.cpp   the pictures and covers of a pack or mechanic
//   pack_catalogue.cpp  catalogues and the base address
//   pack_downloads.cpp  download state, installing and the download words
//   pack_words.cpp      summary, licence line, sizes, credits and link entry
//   pack_game_files.cpp the game's copies of linked packs
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu_view.h"

namespace tvu::game {
class Session;
}

namespace tvu::packs {

enum class AssetKind : uint8_t { image = 0, sound = 1, font = 2, tilemap = 3, file = 4 };
inline constexpr uint32_t kAssetKindCount = 5;

enum class PackState : uint8_t { none = 0, installed = 1, available = 2, downloading = 3, failed = 4 };

// Why a download failed, as the host and `install` report it.
inline constexpr uint8_t kFailedOffline = 1;
inline constexpr uint8_t kFailedNoAnswer = 2;
inline constexpr uint8_t kFailedDamaged = 3;
inline constexpr uint8_t kFailedNotSaved = 4;

// `install` results besides 0 (installed) and kFailedDamaged.
inline constexpr uint8_t kInstallNotRemote = 5;

// Pictures are made only for images this small; larger ones keep their size.
inline constexpr int32_t kMaxPackPictureSide = 2048;

// One decoded picture of a pack or mechanic.
struct Picture {
  uint32_t id = 0;          // at least 1, never reused
  uint32_t generation = 1;  // pack pictures never change
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};

// One file of a pack or mechanic archive.
struct Asset {
  std::string name;  // the entry's name with its folders
  AssetKind kind = AssetKind::file;
  std::vector<uint8_t> bytes;
  uint32_t picture = 0;  // 0: none
  int32_t width = 0;     // 0 until the file is read as a picture
  int32_t height = 0;
};

struct Pack {
  std::string id;  // non-empty, a safe file name without "/"
  std::string title;
  std::string version;
  std::string description;
  std::string provider;
  std::string license;  // short name, such as "CC0"
  std::string sourceURL;
  std::string author;
  std::string licence;  // identifier, such as "CC0-1.0"
  std::string credit;   // word for word as the licence asks
  std::string category;
  bool creditRequired = false;
  int32_t revision = 1;
  bool installed = false;  // the archive was read
  // What the catalogue and the downloads keep.
  bool remote = false;
  std::string path;      // archive path under the packs base address
  std::string manifest;  // manifest path under the packs base address
  std::string sha256;
  std::string manifestSha256;
  uint64_t size = 0;
  uint64_t manifestSize = 0;
  std::string contents;  // the catalogue's words for what the pack holds
  PackState state = PackState::none;
  uint8_t failure = 0;  // kept while the state is failed
  uint64_t done = 0;    // bytes downloaded so far
  uint64_t total = 0;   // bytes expected
  std::vector<Asset> assets;  // sorted by name
  uint32_t cover = 0;         // picture id; 0: none

  const Asset* asset(std::string_view name) const;
  // Assets of that kind that are not companions of another file.
  uint32_t count(AssetKind kind) const;
};

struct MechanicFunction {
  std::string name;
  std::string signature;
  std::string doc;
};

struct MechanicSetting {
  std::string name;
  std::string kind;  // "number" unless the manifest says otherwise
  std::string label;
  double min = 0;
  double max = 1;
  double step = 1;
  double defaultValue = 0;
};

struct MechanicComponent {
  std::string name;
  std::vector<std::string> fields;
};

struct MechanicDigest {
  std::string file;
  std::string hex;
};

struct Mechanic {
  std::string id;
  std::string title;
  std::string version;
  std::string description;
  std::string category;
  std::string module;  // its file is module + ".py"
  std::string engine;
  std::string licence;
  std::string author;
  std::string credit;
  uint32_t cover = 0;  // made from the archive's "cover.png"
  std::vector<MechanicFunction> functions;
  std::vector<MechanicSetting> settings;
  int32_t testFrames = 0;  // 0: the demo decides
  int32_t revision = 1;
  int32_t language = 1;
  std::vector<std::string> files;  // what the mechanic adds to a project
  std::vector<std::string> requiresMechanics;
  std::vector<std::string> requiresPacks;
  std::vector<std::string> requiresGame;
  std::string hooks;  // compact JSON
  std::string gate;
  std::vector<std::string> uses;
  std::vector<MechanicComponent> components;
  std::string interface;  // compact JSON
  std::string wire;       // compact JSON
  std::string example;
  std::vector<MechanicDigest> sha256;  // in manifest order
  bool hasArchive = false;
  std::vector<Asset> assets;  // sorted by name; no pictures

  const Asset* asset(std::string_view name) const;
  // The manifest's digest for the file, or "".
  std::string hash(std::string_view file) const;
};

struct Library {
  std::vector<Pack> packs;          // title order
  std::vector<Mechanic> mechanics;  // title order
  std::string catalogueBase;        // from the last catalogue with a "base"
  std::string hostBase;             // set by the host
  std::string goodCatalogue;        // the last valid fetched catalogue
  std::string remoteUrl;            // handed out by the last remote-facts call
  std::string remoteManifestUrl;
  std::string remoteSha256;
  std::string remoteManifestSha256;
  std::string baseText;             // handed out by the last base-address call
  std::vector<Picture> pictures;    // ascending ids
  uint32_t nextPicture = 1;
  uint32_t generation = 1;
};

// Made on first use and kept until the process ends.
Library& library();
// A fresh library, counters and base addresses included: for tests.
void resetLibrary();

// Adds or replaces a pack or mechanic from its manifest and, when given, its
// archive; false, leaving the library as it was, for a refused manifest.
bool add(const char* manifest, uint32_t manifestLength, const uint8_t* archive, uint32_t archiveLength);
// Drops every entry, picture and the good catalogue; the base addresses, the
// remote addresses and the picture counter stay.
void clear();
Pack* find(std::string_view id);
int32_t indexOf(std::string_view id);
Mechanic* findMechanic(std::string_view id);

AssetKind kindOf(std::string_view name);
// A font's atlas or a picture's sidecar, which is not counted on its own.
bool companion(std::string_view name);

// Fills the record; null for id 0 or an unknown id. The pixels stay valid
// until the picture is removed.
const TVUPixels* picture(uint32_t id, TVUPixels* out);

// Catalogues: the count of entries applied, 0 when the text is invalid.
uint32_t catalogue(const char* text, uint32_t length);
uint32_t fetchedCatalogue(const char* text, uint32_t length);
// The base address with a final "/", or "" when none is known.
std::string baseUrl();

PackState state(std::string_view id);
void requested(std::string_view id);
void progress(std::string_view id, uint64_t done, uint64_t total);
void failed(std::string_view id, uint8_t reason);
// 0 installed, kFailedDamaged refused (and recorded), kInstallNotRemote.
uint8_t install(std::string_view id, const char* manifest, uint32_t manifestLength, const uint8_t* archive,
                uint32_t archiveLength);
// "Download · 4.2 MB", "Downloading… 40%" or a failure's words; "" for an
// installed pack or one the catalogue does not offer.
std::string downloadWords(const Pack& pack);

// Copies the files of every linked, installed pack into the game and takes
// away what it placed for links that are gone; the files written plus removed.
uint32_t syncGame(game::Session& session);

}  // namespace tvu::packs
