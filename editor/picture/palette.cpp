// The built-in palette table, one list in menu order. The "nes" row keeps its
// repeated colour (its 34th and 40th entries) as the row was published.
#include "editor/picture/palette.h"

#include <cstring>
#include <iterator>

namespace tvu::pixel {
namespace {

// The colour tables hold words in the 0xRRGGBBAA layout of blend.h, each with an alpha byte of FF.
// Their lengths come from the initialisers, so a colour can be added or removed without a count to
// correct. The order within a table is what a caller sees through the row's pointer, so moving an
// entry changes the colour found at an index.
constexpr uint32_t kTavlo16[] = {
    0x0A0E0AFF, 0x1F2A24FF, 0x3A5A40FF, 0x6A9A3AFF, 0xB5D432FF, 0xE8EEDAFF,
    0x8E9C82FF, 0x4E5868FF, 0x26325EFF, 0x3F7FD0FF, 0xC8895AFF, 0x7A4E2DFF,
    0xE0562EFF, 0xF5C04AFF, 0xF2C9A0FF, 0x55341FFF,
};

constexpr uint32_t kPico8[] = {
    0x000000FF, 0x1D2B53FF, 0x7E2553FF, 0x008751FF, 0xAB5236FF, 0x5F574FFF,
    0xC2C3C7FF, 0xFFF1E8FF, 0xFF004DFF, 0xFFA300FF, 0xFFEC27FF, 0x00E436FF,
    0x29ADFFFF, 0x83769CFF, 0xFF77A8FF, 0xFFCCAAFF,
};

constexpr uint32_t kSweetie16[] = {
    0x1A1C2CFF, 0x5D275DFF, 0xB13E53FF, 0xEF7D57FF, 0xFFCD75FF, 0xA7F070FF,
    0x38B764FF, 0x257179FF, 0x29366FFF, 0x3B5DC9FF, 0x41A6F6FF, 0x73EFF7FF,
    0xF4F4F4FF, 0x94B0C2FF, 0x566C86FF, 0x333C57FF,
};

constexpr uint32_t kFerrowin32[] = {
    0xBE4A2FFF, 0xD77643FF, 0xEAD4AAFF, 0xE4A672FF, 0xB86F50FF, 0x733E39FF,
    0x3E2731FF, 0xA22633FF, 0xE43B44FF, 0xF77622FF, 0xFEAE34FF, 0xFEE761FF,
    0x63C74DFF, 0x3E8948FF, 0x265C42FF, 0x193C3EFF, 0x124E89FF, 0x0099DBFF,
    0x2CE8F5FF, 0xC0CBDCFF, 0x8B9BB4FF, 0x5A6988FF, 0x3A4466FF, 0x262B44FF,
    0x181425FF, 0xFF0044FF, 0x68386CFF, 0xB55088FF, 0xF6757AFF, 0xE8B796FF,
    0xC28569FF, 0xFFFFFFFF,
};

constexpr uint32_t kResurrect64[] = {
    0x2D1B00FF, 0x4E2400FF, 0x73380DFF, 0xA45A1AFF, 0xCE8236FF, 0xEBB255FF,
    0xF9DB84FF, 0xFFF6C4FF, 0x541601FF, 0x862602FF, 0xBD3A17FF, 0xE45F35FF,
    0xF19156FF, 0xF9C089FF, 0x480C24FF, 0x7E182DFF, 0xB52B3CFF, 0xE1525CFF,
    0xF0867DFF, 0xF9B8A8FF, 0x4C1544FF, 0x7D2A62FF, 0xB0458CFF, 0xD76EAFFF,
    0xEEA1CFFF, 0xF9D1E9FF, 0x2F184CFF, 0x502D7DFF, 0x7949B0FF, 0xA270D7FF,
    0xC89FEEFF, 0xE6CEF9FF, 0x0F1E52FF, 0x1C3482FF, 0x3252B5FF, 0x587ADCFF,
    0x89A8F0FF, 0xBDD2F9FF, 0x032A4CFF, 0x084672FF, 0x126B9CFF, 0x2897C3FF,
    0x59C4E4FF, 0x98E4F2FF, 0x043222FF, 0x075334FF, 0x127F49FF, 0x2AAD62FF,
    0x62D482FF, 0xA3EDA7FF, 0x213407FF, 0x3C540AFF, 0x5F7D15FF, 0x8DAC29FF,
    0xBAD353FF, 0xDCED8FFF, 0x140E02FF, 0x352A1DFF, 0x5F4E3BFF, 0x8F7B63FF,
    0xC0AE98FF, 0xE6DACBFF, 0xF9F3EBFF, 0xFFFFFFFF,
};

// Because of the repeated colour, a search by value cannot tell the 34th entry from the 40th; only
// the index can. Dropping one as a duplicate would change the row's count from 40 to 39.
constexpr uint32_t kNes[] = {
    0x000000FF, 0xFCFCFCFF, 0xBCBCBCFF, 0x7C7C7CFF, 0xA4E4FCFF, 0x3CBCFCFF,
    0x0078F8FF, 0x0000FCFF, 0xB8B8F8FF, 0x6888FCFF, 0x4428BCFF, 0x6844FCFF,
    0xD8B8F8FF, 0x9878F8FF, 0x940084FF, 0xD800CCFF, 0xF8B8F8FF, 0xF878F8FF,
    0xA80020FF, 0xE40058FF, 0xF8A4C0FF, 0xF85898FF, 0xE42C18FF, 0xF83800FF,
    0xFCA044FF, 0xF87858FF, 0xAC7C00FF, 0xFC9838FF, 0xF8B800FF, 0xF8D878FF,
    0x00A800FF, 0x58D854FF, 0x007800FF, 0xB8F8B8FF, 0x00A844FF, 0xB8F8D8FF,
    0x008888FF, 0x00E8D8FF, 0x58F898FF, 0xB8F8B8FF,
};

constexpr uint32_t kC64[] = {
    0x000000FF, 0xFFFFFFFF, 0x883932FF, 0x67B6BDFF, 0x8B3F96FF, 0x55A049FF,
    0x40318DFF, 0xBFCE72FF, 0x8B5429FF, 0x574200FF, 0xB86962FF, 0x505050FF,
    0x787878FF, 0x94E089FF, 0x7869C4FF, 0x9F9F9FFF,
};

constexpr uint32_t kCga[] = {
    0x000000FF, 0x0000AAFF, 0x00AA00FF, 0x00AAAAFF, 0xAA0000FF, 0xAA00AAFF,
    0xAA5500FF, 0xAAAAAAFF, 0x555555FF, 0x5555FFFF, 0x55FF55FF, 0x55FFFFFF,
    0xFF5555FF, 0xFF55FFFF, 0xFFFF55FF, 0xFFFFFFFF,
};

// Only 4 entries, where the longest table has 64: code that walks a palette has to go by the row's
// count and not assume 16.
constexpr uint32_t kGameboy[] = {
    0x0F380FFF, 0x306230FF, 0x8BAC0FFF, 0x9BBC0FFF,
};

constexpr uint32_t kSnes[] = {
    0x000000FF, 0x1D1D1DFF, 0x525252FF, 0x949494FF, 0xD6D6D6FF, 0xFFFFFFFF,
    0xAD2323FF, 0xFF6961FF, 0x2A4BD7FF, 0x7397FFFF, 0x1D9B2DFF, 0x83D359FF,
    0xFFC825FF, 0xFFEE65FF, 0x8126C0FF, 0xC87AFFFF,
};

constexpr uint32_t kGba[] = {
    0x000000FF, 0x202020FF, 0x505050FF, 0x808080FF, 0xB0B0B0FF, 0xF8F8F8FF,
    0xC02020FF, 0xF87060FF, 0x0040D8FF, 0x5098F8FF, 0x009000FF, 0x50D050FF,
    0xE0A000FF, 0xF8E050FF, 0x8000A0FF, 0xC070E0FF,
};

constexpr uint32_t kDs[] = {
    0x000000FF, 0x292929FF, 0x5A5A5AFF, 0x949494FF, 0xC6C6C6FF, 0xFFFFFFFF,
    0xB42828FF, 0xF06C68FF, 0x2048C8FF, 0x6098F0FF, 0x189428FF, 0x70D060FF,
    0xD8A818FF, 0xF8E058FF, 0x7828B0FF, 0xB878E8FF,
};

constexpr uint32_t kGrayscale[] = {
    0x000000FF, 0x111111FF, 0x222222FF, 0x333333FF, 0x444444FF, 0x555555FF,
    0x666666FF, 0x777777FF, 0x888888FF, 0x999999FF, 0xAAAAAAFF, 0xBBBBBBFF,
    0xCCCCCCFF, 0xDDDDDDFF, 0xEEEEEEFF, 0xFFFFFFFF,
};

// Each row joins an id, a name, a pointer to its table and that table's length. The pointer and
// std::size must name the same array: a 4-colour table paired with the size of a 16-colour one
// would be read past its end. Ids have to be distinct, since paletteNamed() stops at the first
// match. The tables have static storage, so the pointers stay valid for the whole program.
constexpr Palette kPalettes[] = {
    {"tavlo16", "Tavlo 16", kTavlo16, static_cast<uint32_t>(std::size(kTavlo16))},
    {"pico8", "PICO-8", kPico8, static_cast<uint32_t>(std::size(kPico8))},
    {"sweetie16", "Sweetie 16", kSweetie16, static_cast<uint32_t>(std::size(kSweetie16))},
    {"ferrowin32", "Ferrowin 32", kFerrowin32, static_cast<uint32_t>(std::size(kFerrowin32))},
    {"resurrect64", "Resurrect 64", kResurrect64, static_cast<uint32_t>(std::size(kResurrect64))},
    {"nes", "NES", kNes, static_cast<uint32_t>(std::size(kNes))},
    {"c64", "C64", kC64, static_cast<uint32_t>(std::size(kC64))},
    {"cga", "CGA", kCga, static_cast<uint32_t>(std::size(kCga))},
    {"gameboy", "Game Boy", kGameboy, static_cast<uint32_t>(std::size(kGameboy))},
    {"snes", "SNES", kSnes, static_cast<uint32_t>(std::size(kSnes))},
    {"gba", "GBA", kGba, static_cast<uint32_t>(std::size(kGba))},
    {"ds", "DS", kDs, static_cast<uint32_t>(std::size(kDs))},
    {"grayscale", "Grayscale", kGrayscale, static_cast<uint32_t>(std::size(kGrayscale))},
};

// A position in kPalettes, counted from 0, and not tied to the id. A row inserted at the top or a
// new menu order moves another palette into this place, so the number must be changed along with
// it.
constexpr uint32_t kFallbackRow = 1;  // "pico8"

}  // namespace

// Gives the table itself, not a copy: the caller must not free it and reads rows 0 to count - 1,
// at present 0 to 12. Pass null for `count` when only the first row's address is wanted.
const Palette* palettes(uint32_t* count) {
  if (count != nullptr) *count = static_cast<uint32_t>(std::size(kPalettes));
  return kPalettes;
}

// Always returns a row, so callers need no failure path. To learn whether the id was known,
// compare it with the returned row's id.
const Palette& paletteNamed(const char* id) {
  // Has to precede the loop, as strcmp must not be given a null pointer.
  if (id == nullptr) return kPalettes[kFallbackRow];
  for (const Palette& row : kPalettes) {
    // The match is exact and case-sensitive: "nes" finds its row, while "NES" matches none and
    // ends at the fallback, as an empty id does.
    if (std::strcmp(row.id, id) == 0) return row;
  }
  return kPalettes[kFallbackRow];
}

}  // namespace tvu::pixel
