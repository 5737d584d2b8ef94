// Bringing outside files into a project in one undoable step: each file is
// taken as it is, checked, handed back to the host to decode as a picture,
// rasterised as a font, or refused with a reason for the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/project_files.h"

namespace tvu {

enum ImportKind : uint8_t {
  kImportNone = 0,
  kImportKeep = 1,
  kImportPng = 2,
  kImportPicture = 3,
  kImportAudio = 4,
  kImportFont = 5,
  kImportConvert = 6,
};

enum ImportResult : uint8_t { kImportAdded = 1, kImportNeedsPixels = 2, kImportRefused = 3 };

// Host pixels for an import are held to the largest picture the player decodes.
inline constexpr int32_t kMaxImportSide = 8192;

ImportKind importKind(std::string_view name);
// The file name an imported path gets; empty for a null path.
std::string importFileName(const char* path);

struct ImportBatch {
  enum Reason : uint8_t { kUnknown = 1, kUnreadable = 2, kConvert = 3 };
  struct Refusal {
    std::string name;
    uint8_t reason = 0;
  };

  ProjectFiles* files = nullptr;  // borrowed
  std::vector<FileOp> ops;
  std::vector<std::string> added;
  std::vector<Refusal> refused;
  bool ended = false;
  std::string reportText;

  uint8_t file(const char* path, const uint8_t* bytes, uint64_t length);
  bool pixels(const char* path, const uint8_t* rgba, int32_t width, int32_t height);
  bool add(std::string_view name, const std::vector<uint8_t>& bytes);
  uint32_t end();
  std::string report() const;

 private:
  uint8_t refuse(const char* path, uint8_t reason);
  uint8_t importFont(const char* path, const std::string& stored, std::string_view ext, const uint8_t* bytes,
                     uint64_t length);
};

}  // namespace tvu
