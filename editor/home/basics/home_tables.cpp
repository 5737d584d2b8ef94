// The tables written once each; lookups walk them.
#include "editor/home/basics/home_tables.h"

#include <cstring>
#include <iterator>

#include "editor/base/l10n.h"

namespace tvu::home {
namespace {

// The order matters: sizePresetFor returns an index into this table, Setup::preset holds one, and
// kCustomPreset is the number 13. Setup::json writes the key into the request as "screen".
constexpr SizePreset kPresets[] = {
    {"pico8", "PICO-8", 128, 128},      {"gameboy", "Game Boy", 160, 144},  {"gba", "GBA", 240, 160},
    {"nes", "NES", 256, 240},           {"snes", "SNES", 256, 224},         {"ds", "DS", 256, 192},
    {"default", "Default", 320, 180},   {"psp", "PSP", 480, 272},           {"3ds", "3DS", 400, 240},
    {"vita", "PS Vita", 960, 544},      {"steamdeck", "Steam Deck", 1280, 800}, {"720p", "720p", 1280, 720},
    {"1080p", "1080p", 1920, 1080},     {"custom", "Custom", 0, 0},
};
// 14 entries against 13 + 1. The check is on the count alone, so a new preset needs kCustomPreset
// raised and its row put before "custom".
static_assert(std::size(kPresets) == kCustomPreset + 1, "the custom preset is last");

// Slots without a category are filled with null. The last group uses all five, so no null follows
// its categories, and a sixth would not compile until kMaxGroupCategories grows.
constexpr SnippetGroup kGroups[] = {
    {"first-steps", "First steps", {"lifecycle", "world"}},
    {"sprites-text", "Sprites & text", {"transform", "sprite", "text"}},
    {"shapes-drawing", "Shapes & drawing", {"shape", "draw"}},
    {"motion", "Making it move", {"tween", "animate", "camera"}},
    {"controls-sound", "Controls & sound", {"input", "audio"}},
    {"worlds-memory", "Worlds & memory", {"tilemap", "random", "storage", "hierarchy", "render"}},
};

// The key is matched against the starters file's text; the English is what the localised lookup
// starts from.
struct Words {
  const char* key;
  const char* english;
};

// tavlo-texts: texts at 2 (a starter's verb, through a variable)
constexpr Words kVerbs[] = {
    {"empty", "just main.py"},   {"walk-catch", "walk and catch"}, {"jump", "jump"},
    {"explore", "explore"},      {"fire", "fire"},                 {"one-button", "one button"},
    {"bounce", "bounce"},        {"push", "push"},                 {"tap-grow", "tap and grow"},
    {"tap-beat", "tap the beat"}, {"swap", "swap"},                {"draw-play", "draw and play"},
    {"aim-putt", "aim and putt"}, {"build-defend", "build and defend"}, {"plant-grow", "plant and grow"},
};

// tavlo-texts: texts at 2 (a starter's controls, through a variable)
constexpr Words kControls[] = {{"keys", "Keys"}, {"touch", "Touch"}, {"one-button", "One button"}};

constexpr const char* kIncludeCandidates[] = {"screens", "score", "health", "follow"};

// Taking the table by reference keeps its length in the type, so one function walks both word
// tables without a count.
template <size_t N>
std::string wordsFor(const Words (&table)[N], const std::string& key) {
  for (const Words& w : table) {
    // tavlo-texts: from the word tables above, each marked
    if (key == w.key) return l10nLookup(l10nHash(w.english), w.english);
  }
  return {};
}

}  // namespace

const SizePreset* sizePresets(uint32_t* count) {
  if (count) *count = static_cast<uint32_t>(std::size(kPresets));
  return kPresets;
}

int32_t sizePresetFor(int32_t width, int32_t height) {
  // Stops short of the custom entry, which is reached only by the fallback. 320 x 180 gives 6; 180
  // x 320 gives 13, because a turned screen is not the same size.
  for (int32_t i = 0; i < kCustomPreset; ++i) {
    if (kPresets[i].width == width && kPresets[i].height == height) return i;
  }
  return kCustomPreset;
}

const SnippetGroup* snippetGroups(uint32_t* count) {
  if (count) *count = static_cast<uint32_t>(std::size(kGroups));
  return kGroups;
}

int32_t snippetGroupOf(const char* category) {
  if (!category) return -1;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    // Walks all five slots, so each is checked for null before strcmp reads it. "camera" is found
    // in the fourth group and gives 3; "Camera" gives -1.
    for (const char* c : kGroups[g].categories) {
      if (c && std::strcmp(c, category) == 0) return static_cast<int32_t>(g);
    }
  }
  return -1;
}

std::string verbWords(const std::string& verb) { return wordsFor(kVerbs, verb); }
std::string controlsWords(const std::string& controls) { return wordsFor(kControls, controls); }
std::string goodFirstWords() { return l10nLookup(l10nHash("Good first game"), "Good first game"); }

bool includeCandidate(const std::string& name) {
  for (const char* c : kIncludeCandidates) {
    // An exact comparison: "score" is a candidate, "Score" is not.
    if (name == c) return true;
  }
  return false;
}

}  // namespace tvu::home
