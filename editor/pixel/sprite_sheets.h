// The state of the sprite view's pack and starter-art flows: what it knows of a
// pack picture and its edit-a-copy sheet, of a placeholder picture, the swap
// note that says what a replacement did, and the replace-by-picture and
// art-style sheets; with the one-shot requests the project's file panel parks
// for the next sprite view that opens a file, and the note that follows pack
// pixels through the clipboard. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/settings/credits.h"

namespace tvu::pixel {

struct PackInfo {
  bool fromPack = false;
  std::string packId;
  std::string folder;
  std::string title;
  std::string author;
  std::string licence;
  std::string credit;
  uint32_t packKey = 0;  // 0 reads again
};

struct CopySheet {
  bool open = false;
  bool frameOffered = false;
  uint8_t copyFrame = 0;  // 1 the chosen frame, 0 the whole picture
  credits::Frame frame;
  std::string name;
  bool rewrite = true;
  std::vector<credits::Place> places;
  std::string error;
  // Where layoutCopy placed the card and what is drawn without a target of its own.
  float card[4] = {0, 0, 0, 0};
  float titleBaseline = 0;
  float introBaseline = 0;
  float placesTop = 0;
  float creditTop = 0;
  float buttonsTop = 0;
  float segmentedWidth = 0;
  float copyLabelY = 0;
};

struct PlaceholderInfo {
  bool isPlaceholder = false;
  bool hasRole = false;
  int32_t roleWidth = 0;
  int32_t roleHeight = 0;
  uint32_t placeholderKey = 0;  // 0 reads again
};

struct SwapNote {
  std::string text;
  uint64_t undoMark = 0;  // the project's change count when shown; 0 offers no Undo
  std::vector<std::string> lines;
  float rect[4] = {0, 0, 0, 0};
  bool stacked = false;
};

struct ReplaceSheet {
  bool open = false;
  std::string pictureName;
  std::vector<uint32_t> picture;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  bool keepSize = false;
  bool isSheet = false;
  std::vector<uint32_t> current;
  int32_t currentWidth = 0;
  int32_t currentHeight = 0;
  std::vector<uint32_t> fitted;
  int32_t fittedWidth = 0;
  int32_t fittedHeight = 0;
  uint32_t fittedGeneration = 0;
  float card[4] = {0, 0, 0, 0};
  float titleBaseline = 0;
  float nameBaseline = 0;
  float captionBaseline = 0;
  float previewTop = 0;
  float previewSide = 0;
  float modeY = 0;
  float modeLabelY = 0;
  float notesTop = 0;
};

struct StyleSheet {
  bool open = false;
  uint32_t currentStyle = 0;
  uint32_t chosenStyle = 0;
  uint32_t seed = 0;
  bool edited = false;
  std::vector<uint32_t> styles;
  std::vector<std::vector<uint32_t>> previews;
  int32_t roleWidth = 0;
  int32_t roleHeight = 0;
  uint32_t previewGeneration = 1;
  float card[4] = {0, 0, 0, 0};
  float titleBaseline = 0;
  float introBaseline = 0;
  float secondBaseline = 0;
  float tilesTop = 0;
  float tileHeight = 0;
  float paletteBaseline = 0;
};

// Pack pixels on the clipboard, so a paste into a project picture can credit them.
struct PackClipNote {
  bool set = false;
  uint64_t clipHash = 0;
  credits::Source source;
};

// A file the project's file panel asked a view to act on, with the project window's session.
struct AskedAction {
  uint32_t session = 0;
  std::string name;
  bool empty() const { return name.empty(); }
  void clear() {
    session = 0;
    name.clear();
  }
};

AskedAction& askedCopyName();
AskedAction& askedDrawName();
AskedAction& askedReplaceName();
AskedAction& askedStyleName();
PackClipNote& packClipNote();

// 0 for an empty pixel clipboard; else FNV-1a 64 over its size and words.
uint64_t clipboardHash();

// Art styles' names as the sheets show them ("Placeholders" past the fourth).
const char* styleDisplayName(uint32_t style);

}  // namespace tvu::pixel
