// Asset types of project file names.
#include "editor/project/asset_names.h"

#include <cstring>

namespace tvu {
namespace {

struct Ending {
  const char* suffix;
  const char* type;
};

// ".font.json" is tested before anything that a plain ".json" could match.
constexpr Ending kEndings[] = {
    {".py", "script"},      {".md", "script"},      {".font.json", "font"}, {".png", "image"},  {".jpg", "image"},
    {".jpeg", "image"},     {".tilemap", "tilemap"}, {".soundbank", "sounds"}, {".wav", "audio"}, {".ogg", "audio"},
    {".mp3", "audio"},      {".mod", "audio"},      {".xm", "audio"},       {".it", "audio"},   {".s3m", "audio"},
    {".mid", "audio"},      {".midi", "audio"},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool endsWithNoCase(const char* name, const char* suffix) {
  if (!name || !suffix) return false;
  const size_t nameLength = std::strlen(name);
  const size_t suffixLength = std::strlen(suffix);
  if (nameLength < suffixLength) return false;
  const char* tail = name + nameLength - suffixLength;
  for (size_t i = 0; i < suffixLength; ++i)
    if (lowerAscii(tail[i]) != suffix[i]) return false;
  return true;
}

const char* fileAssetType(const char* name) {
  for (const Ending& each : kEndings)
    if (endsWithNoCase(name, each.suffix)) return each.type;
  return "";
}

}  // namespace tvu
