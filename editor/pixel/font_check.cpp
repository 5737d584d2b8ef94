// Checking a TrueType or OpenType file before stb_truetype reads it: the table
// directory, head, hhea, maxp, hmtx, the cmap subtable stb picks, loca and glyf
// (every glyph's contours, flags, points and components) or CFF (its INDEXes
// and DICTs), and name.
#include "editor/pixel/font_check.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace tvu::font {
namespace {

// Walks a font file's tables and refuses it when an offset, count or length leads outside the
// bytes it belongs to. checkFont finds the table directory and proves that the listed tables lie
// inside the file; the helpers rely on that and measure against their own table's end. Outlines
// are then checked through Glyf when loca and glyf are both present, else through checkCff. The
// caller's CheckedFont is filled in after the last check has passed.
constexpr uint32_t kMinFontBytes = 12;
constexpr uint32_t kTableRecordBytes = 16;
constexpr uint32_t kHeadBytes = 54;
constexpr uint32_t kHheaBytes = 36;
constexpr uint32_t kMaxpBytes = 6;
constexpr uint32_t kGlyphHeaderBytes = 10;
// Composite glyphs nest at most this deep; stb follows them by recursion.
constexpr int kMaxCompositeDepth = 16;

// The offset counts from the start of the file, also for a font inside a collection.
struct Table {
  uint64_t offset = 0, length = 0;
};

// Big-endian reads over the caller's bytes, which it does not own. The read methods do not test
// bounds, so a position must be proved to lie inside before it is read.
class Reader {
 public:
  Reader(const uint8_t* data, uint64_t length) : data_(data), length_(length) {}
  // Subtracting instead of adding keeps huge values from wrapping: with 100 bytes, at 90 and count
  // 20 compare 20 with 10 and fail.
  bool has(uint64_t at, uint64_t count) const { return at <= length_ && count <= length_ - at; }
  uint32_t u8(uint64_t at) const { return data_[at]; }
  uint32_t u16(uint64_t at) const { return (uint32_t{data_[at]} << 8) | data_[at + 1]; }
  int32_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }
  uint64_t length() const { return length_; }

 private:
  const uint8_t* data_;
  uint64_t length_;
};

// The first record with the tag wins. The caller must have shown that the directory's records are
// inside the file.
std::optional<Table> findTable(const Reader& r, uint64_t directory, std::string_view tag) {
  const uint32_t count = r.u16(directory + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t record = directory + 12 + uint64_t{kTableRecordBytes} * i;
    bool match = true;
    for (size_t k = 0; k < 4; ++k) match = match && r.u8(record + k) == static_cast<uint8_t>(tag[k]);
    if (match) return Table{r.u32(record + 8), r.u32(record + 12)};
  }
  return std::nullopt;
}

// The cmap subtable stb uses: the last Unicode or Microsoft Unicode record.
bool checkCmap(const Reader& r, const Table& cmap) {
  if (cmap.length < 4) return false;
  const uint32_t count = r.u16(cmap.offset + 2);
  // Four header bytes, then eight for each record; checked before the loop reads them.
  if (4 + uint64_t{8} * count > cmap.length) return false;
  std::optional<uint64_t> chosen;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t record = cmap.offset + 4 + uint64_t{8} * i;
    const uint32_t platform = r.u16(record), encoding = r.u16(record + 2);
    // No break here: a later match replaces an earlier one, to end on the record stb ends on.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = r.u32(record + 4);
  }
  // The record's offset counts from the start of cmap; two bytes must remain for the format
  // number.
  if (!chosen || *chosen + 2 > cmap.length) return false;
  const uint64_t start = cmap.offset + *chosen;
  const uint64_t room = cmap.length - *chosen;  // bytes from the subtable to the table's end
  const uint32_t format = r.u16(start);
  // The subtable states its own length, which bounds the lookup in this format.
  if (format == 0) return room >= 6 && r.u16(start + 2) <= room;
  // A 10-byte header, then one two-byte glyph index for each code counted at byte 8.
  if (format == 6) return room >= 10 && 10 + uint64_t{2} * r.u16(start + 8) <= room;
  // A 16-byte header, then groups of 12 bytes.
  if (format == 12 || format == 13) return room >= 16 && 16 + uint64_t{12} * r.u32(start + 12) <= room;
  if (format != 4 || room < 14) return false;
  const uint64_t segments = r.u16(start + 6) >> 1;
  // Format 4 has a 14-byte header, four arrays of two bytes a segment, and two bytes of padding
  // after the first array: 16 + 8 * segments.
  if (segments == 0 || 16 + 8 * segments > room) return false;
  // The binary search's furthest segment, from the header's own search numbers.
  const uint64_t searchRange = r.u16(start + 8) >> 1;
  const uint32_t entrySelector = r.u16(start + 10);
  const uint64_t rangeShift = r.u16(start + 12) >> 1;
  // Adds up the steps the search takes when it goes right each time. With 5 segments the halved
  // numbers are range 4 and shift 1, the selector 2: 1 + 2 + 1 = 4, the last segment's index.
  uint64_t furthest = rangeShift;
  for (uint32_t k = 1; k <= entrySelector && (searchRange >> k) > 0; ++k) furthest += searchRange >> k;
  if (furthest >= segments) return false;
  for (uint64_t item = 0; item < segments; ++item) {
    const uint64_t last = r.u16(start + 14 + 2 * item);
    const uint64_t first = r.u16(start + 16 + 2 * segments + 2 * item);
    const uint64_t rangeAt = 16 + 6 * segments + 2 * item;  // from the subtable's start
    const uint64_t rangeOffset = r.u16(start + rangeAt);
    // With offset 0 the glyph comes from the segment's delta and no array is read; a segment that
    // ends before it starts matches no code.
    if (rangeOffset == 0 || last < first) continue;
    // The offset counts from its own field. With 2 segments the first field is at 28; an offset of
    // 4 and codes 65 to 90 need 28 + 4 + 50 + 2 = 84 bytes.
    if (rangeAt + rangeOffset + (last - first) * 2 + 2 > room) return false;
  }
  return true;
}

// A simple glyph's end points, instructions, flags and coordinates fit its bytes.
bool checkSimpleGlyph(const Reader& r, uint64_t at, uint64_t end, uint32_t contours) {
  uint64_t p = at + kGlyphHeaderBytes;
  // Two bytes for each contour's end point, plus the two-byte instruction length read further
  // down.
  if (p + 2 * uint64_t{contours} + 2 > end) return false;
  int64_t previous = -1;
  int64_t beforeLast = -1;  // the end point of the contour before the last
  for (uint32_t j = 0; j < contours; ++j) {
    const int64_t point = r.u16(p + 2 * j);
    // End points must strictly grow. Starting from -1 lets the first contour end at point 0.
    if (point <= previous) return false;
    if (j + 1 < contours) beforeLast = point;
    previous = point;
  }
  // Points are numbered from 0 through all contours, so end points 3 and 7 mean 8 points.
  const uint64_t points = static_cast<uint64_t>(previous) + 1;
  p += 2 * uint64_t{contours};
  // Steps over the instruction length and the instructions; the flag loop then tests the new
  // position.
  p += 2 + r.u16(p);
  // All flags come first, then all x bytes, then all y bytes, so the coordinate sizes are summed
  // here and compared with the end once the flags are read.
  uint64_t xBytes = 0, yBytes = 0;
  bool lastOnCurve = true;
  for (uint64_t i = 0; i < points;) {
    if (p >= end) return false;
    const uint32_t flags = r.u8(p++);
    uint64_t repeat = 1;
    // Bit 8 says that a further byte tells how many more points share this flag.
    if (flags & 8) {
      if (p >= end) return false;
      repeat += r.u8(p++);
    }
    // A run may state more points than are left; the surplus has no coordinates to count.
    repeat = std::min(repeat, points - i);
    if (i + repeat == points) lastOnCurve = (flags & 1) != 0;
    // The short bit gives one byte, else the "same as before" bit gives none, else two. Three
    // points with flag 1 take 6 bytes for x and 6 for y.
    xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
    yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
    i += repeat;
  }
  // A last contour of one off-curve point makes the outline decoder read the
  // point after the glyph's last one.
  if (previous - beforeLast == 1 && !lastOnCurve) return false;
  return p + xBytes + yBytes <= end;
}

// Checks TrueType outlines glyph by glyph. check() and checkComposite() call each other to follow
// components, with `state` shared by all the calls.
struct Glyf {
  const Reader& r;
  Table loca, glyf;
  bool longOffsets;
  uint32_t glyphs;
  std::vector<uint8_t> state;  // 0 unchecked, 1 being checked, 2 good

  // Short offsets are stored halved: a stored 100 means byte 200. `index` may equal `glyphs`,
  // since loca has one entry more than there are glyphs.
  uint64_t offsetOf(uint32_t index) const {
    return longOffsets ? r.u32(loca.offset + 4 * uint64_t{index}) : 2 * uint64_t{r.u16(loca.offset + 2 * uint64_t{index})};
  }

  bool check(uint32_t index, int depth) {
    if (index >= glyphs || depth > kMaxCompositeDepth) return false;
    if (state[index] == 2) return true;
    if (state[index] == 1) return false;  // a component that contains itself
    // Marked before the components are followed, so a loop is noticed: if glyph 5 uses 7 and 7
    // uses 5, the second visit to 5 finds 1 and fails.
    state[index] = 1;
    const uint64_t first = offsetOf(index), last = offsetOf(index + 1);
    bool good = first <= last && last <= glyf.length;
    // Equal offsets mean a glyph with no outline, such as a space, which is good as it is.
    if (good && first < last) {
      const uint64_t at = glyf.offset + first, end = glyf.offset + last;
      good = last - first >= kGlyphHeaderBytes;
      // A positive count is a simple glyph and a negative one a composite; hence the signed read.
      // Zero has no contours to check.
      const int32_t contours = good ? r.s16(at) : 0;
      if (good && contours > 0) good = checkSimpleGlyph(r, at, end, static_cast<uint32_t>(contours));
      if (good && contours < 0) good = checkComposite(at + kGlyphHeaderBytes, end, depth);
    }
    state[index] = good ? 2 : 0;
    return good;
  }

  bool checkComposite(uint64_t p, uint64_t end, int depth) {
    for (bool more = true; more;) {
      if (p + 4 > end) return false;
      const uint32_t flags = r.u16(p);
      const uint32_t component = r.u16(p + 2);
      // Bit 1 makes the two arguments two bytes each instead of one.
      p += 4 + ((flags & 1) ? 4 : 2);
      // An optional transform follows: one scale, two scales or a 2 x 2 matrix. Flags 0x29 make a
      // record of 4 + 4 + 2 = 10 bytes with another one after it.
      if (flags & 8) p += 2;
      else if (flags & 0x40) p += 4;
      else if (flags & 0x80) p += 8;
      // The record must fit before its component is followed; check() refuses an index past the
      // last glyph.
      if (p > end || !check(component, depth + 1)) return false;
      more = (flags & 0x20) != 0;
    }
    return true;
  }
};

// A CFF INDEX at `at` inside the table; gives the position just past it.
bool checkIndex(const Reader& r, const Table& cff, uint64_t at, uint64_t* next, uint64_t* firstData = nullptr,
                uint64_t* firstLength = nullptr) {
  const uint64_t end = cff.offset + cff.length;
  if (at + 2 > end) return false;
  const uint64_t count = r.u16(at);
  // An empty INDEX is its two-byte count alone. `firstData` stays untouched, which is how checkCff
  // notices that there is no Top DICT.
  if (count == 0) {
    *next = at + 2;
    return true;
  }
  if (at + 3 > end) return false;
  const uint32_t offSize = r.u8(at + 2);
  if (offSize < 1 || offSize > 4) return false;
  const uint64_t offsets = at + 3;
  // There is one offset more than objects, as the last one marks where the data ends.
  if (offsets + (count + 1) * offSize > end) return false;
  auto offsetAt = [&](uint64_t i) {
    uint64_t value = 0;
    for (uint32_t k = 0; k < offSize; ++k) value = (value << 8) | r.u8(offsets + i * offSize + k);
    return value;
  };
  // This is the byte before the data. An INDEX at 100 with 2 objects and one-byte offsets 1, 5, 9
  // has its offsets at 103, so `data` is 105, the first object starts at 106 with 4 bytes, and the
  // INDEX ends at 114.
  const uint64_t data = offsets + (count + 1) * offSize - 1;  // offsets count from 1
  uint64_t previous = offsetAt(0);
  if (previous != 1) return false;
  for (uint64_t i = 1; i <= count; ++i) {
    const uint64_t offset = offsetAt(i);
    // Equal neighbours are allowed and mean an empty object.
    if (offset < previous) return false;
    previous = offset;
  }
  if (data + previous > end) return false;
  // `firstData` and `firstLength` go together: give both or neither.
  if (firstData != nullptr) {
    *firstData = data + 1;
    *firstLength = offsetAt(1) - 1;
  }
  *next = data + previous;
  return true;
}

// The operands of one DICT operator as stb reads them: its first match, and
// at most its first two operands, which must be integers.
struct DictEntry {
  bool found = false;
  // Operands past `count` stay 0, so callers test `count` before using them.
  int64_t operands[2] = {0, 0};
  int count = 0;
};

// Walks a DICT, checking its encoding, and gives the entry of `op` (two-byte operators as 0x100 | second byte).
bool readDict(const Reader& r, uint64_t at, uint64_t length, uint32_t op, DictEntry* entry) {
  const uint64_t end = at + length;
  // Operands come before their operator, so they gather here until one is met and are then
  // dropped.
  std::vector<int64_t> operands;
  std::vector<bool> real;  // beside each operand: a real number, which stb cannot read as an integer
  for (uint64_t p = at; p < end;) {
    const uint32_t b0 = r.u8(p);
    if (b0 < 22) {
      uint32_t code = b0;
      ++p;
      // Byte 12 announces a two-byte operator: 12 then 6 becomes 0x106, the form of
      // kCharstringType.
      if (b0 == 12) {
        if (p >= end) return false;
        code = 0x100 | r.u8(p++);
      }
      // After the match the walk goes on, so the rest of the DICT is still checked.
      if (code == op && !entry->found) {
        entry->found = true;
        entry->count = static_cast<int>(std::min<size_t>(operands.size(), 2));
        for (int k = 0; k < entry->count; ++k) {
          if (real[static_cast<size_t>(k)]) return false;
          entry->operands[k] = operands[static_cast<size_t>(k)];
        }
      }
      operands.clear();
      real.clear();
    } else if (b0 == 28) {
      if (p + 3 > end) return false;
      operands.push_back(r.s16(p + 1));
      real.push_back(false);
      p += 3;
    } else if (b0 == 29) {
      if (p + 5 > end) return false;
      operands.push_back(static_cast<int32_t>(r.u32(p + 1)));
      real.push_back(false);
      p += 5;
    } else if (b0 == 30) {
      // A real number is packed in half bytes and ends with the first one that is 0xF, in either
      // half of a byte.
      ++p;
      while (p < end && (r.u8(p) & 0x0F) != 0x0F && (r.u8(p) >> 4) != 0x0F) ++p;
      if (p >= end) return false;
      ++p;
      // A 0 holds the place so that later operands keep their positions; `real` keeps it from
      // being used as a value.
      operands.push_back(0);
      real.push_back(true);
    } else if (b0 >= 32 && b0 <= 246) {
      // One byte holds -107 to 107: 139 is 0.
      operands.push_back(int64_t{b0} - 139);
      real.push_back(false);
      ++p;
    } else if (b0 >= 247 && b0 <= 254) {
      if (p + 2 > end) return false;
      // Two bytes hold 108 to 1131 and their negatives: 248, 10 gives 256 + 10 + 108 = 374, and
      // 252, 10 gives -374.
      const int64_t magnitude = (int64_t{b0} - (b0 <= 250 ? 247 : 251)) * 256 + r.u8(p + 1) + 108;
      operands.push_back(b0 <= 250 ? magnitude : -magnitude);
      real.push_back(false);
      p += 2;
    } else {
      // The byte values left over, 22 to 27, 31 and 255, start nothing a DICT may hold.
      return false;
    }
  }
  return true;
}

constexpr uint32_t kCharStrings = 17, kPrivate = 18, kSubrs = 19;
constexpr uint32_t kCharstringType = 0x100 | 6, kFdArray = 0x100 | 36, kFdSelect = 0x100 | 37;

// Gives the number of charstrings, which bounds the glyph indices stb may look up.
bool checkCff(const Reader& r, const Table& cff, uint32_t* charStringCount) {
  if (cff.length < 4) return false;
  // The third byte of the table is the header's size, and the first INDEX starts after it.
  uint64_t p = cff.offset + r.u8(cff.offset + 2);  // past the header
  uint64_t topAt = 0, topLength = 0;
  // The four INDEXes lie back to back, so each start is known once the one before has been walked;
  // `p` carries it along.
  if (!checkIndex(r, cff, p, &p)) return false;                          // Name
  if (!checkIndex(r, cff, p, &p, &topAt, &topLength)) return false;      // Top DICT
  if (topAt == 0 || !checkIndex(r, cff, p, &p)) return false;            // String
  if (!checkIndex(r, cff, p, &p)) return false;                          // Global Subr
  DictEntry charStrings, priv, type, fdArray, fdSelect;
  if (!readDict(r, topAt, topLength, kCharStrings, &charStrings) ||
      !readDict(r, topAt, topLength, kPrivate, &priv) || !readDict(r, topAt, topLength, kCharstringType, &type) ||
      !readDict(r, topAt, topLength, kFdArray, &fdArray) || !readDict(r, topAt, topLength, kFdSelect, &fdSelect)) {
    return false;
  }
  // CID-keyed fonts (FDArray, FDSelect) are refused: their per-glyph dictionaries are not checked.
  if (fdArray.found || fdSelect.found) return false;
  // The type may be left out, but if stated it must be 2.
  if (type.found && (type.count < 1 || type.operands[0] != 2)) return false;
  if (!charStrings.found || charStrings.count < 1) return false;
  const int64_t charStringsOffset = charStrings.operands[0];
  // Offsets in the Top DICT count from the start of the table.
  if (charStringsOffset <= 0 || static_cast<uint64_t>(charStringsOffset) >= cff.length) return false;
  uint64_t ignored = 0;
  const uint64_t charStringsAt = cff.offset + static_cast<uint64_t>(charStringsOffset);
  if (!checkIndex(r, cff, charStringsAt, &ignored)) return false;
  *charStringCount = r.u16(charStringsAt);
  if (!priv.found) return true;
  // The Private operator has two operands: the size first, then the offset.
  if (priv.count < 2) return false;
  const int64_t privateLength = priv.operands[0], privateOffset = priv.operands[1];
  // The signs are tested before the casts, as a negative number would turn into a huge one.
  if (privateLength < 0 || privateOffset < 0 ||
      static_cast<uint64_t>(privateOffset) + static_cast<uint64_t>(privateLength) > cff.length) {
    return false;
  }
  const uint64_t privateAt = cff.offset + static_cast<uint64_t>(privateOffset);
  DictEntry subrs;
  if (!readDict(r, privateAt, static_cast<uint64_t>(privateLength), kSubrs, &subrs)) return false;
  if (!subrs.found) return true;
  if (subrs.count < 1) return false;
  const int64_t subrsOffset = subrs.operands[0];
  // This offset counts from the Private DICT, not the table: Private at 2000 and an operand of 40
  // mean 2040.
  if (subrsOffset < 0 || static_cast<uint64_t>(privateOffset + subrsOffset) >= cff.length) return false;
  return checkIndex(r, cff, privateAt + static_cast<uint64_t>(subrsOffset), &ignored);
}

bool checkName(const Reader& r, const Table& name) {
  if (name.length < 6) return false;
  const uint64_t count = r.u16(name.offset + 2);
  const uint64_t strings = r.u16(name.offset + 4);
  if (6 + 12 * count > name.length) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t record = name.offset + 6 + 12 * i;
    // Strings lie at the storage offset plus the record's own offset. The 64-bit sum cannot wrap.
    if (strings + r.u16(record + 10) + r.u16(record + 8) > name.length) return false;
  }
  return true;
}

}  // namespace

bool checkFont(const uint8_t* data, uint64_t length, CheckedFont* out) {
  // The length limit keeps positions within the 32 bits of the offset given back.
  if (data == nullptr || length < kMinFontBytes || length > UINT32_MAX) return false;
  const Reader r(data, length);
  uint64_t directory = 0;
  if (r.u32(0) == 0x74746366u) {  // "ttcf": the first font of the collection
    // 16 bytes reach the first font's offset, and a collection of no fonts has none to give.
    if (!r.has(0, 16) || r.u32(8) == 0) return false;
    directory = r.u32(12);
    if (!r.has(directory, kMinFontBytes)) return false;
  }
  const uint32_t signature = r.u32(directory);
  if (signature != 0x00010000u && signature != 0x74727565u && signature != 0x4F54544Fu) return false;
  const uint64_t tableCount = r.u16(directory + 4);
  // The records must be inside the file before the loop and findTable read them.
  if (!r.has(directory + 12, kTableRecordBytes * tableCount)) return false;
  for (uint64_t i = 0; i < tableCount; ++i) {
    const uint64_t record = directory + 12 + kTableRecordBytes * i;
    // This covers all the listed tables, so later checks need compare only with a table's own
    // length.
    if (!r.has(r.u32(record + 8), r.u32(record + 12))) return false;
  }
  const auto head = findTable(r, directory, "head"), hhea = findTable(r, directory, "hhea");
  const auto maxp = findTable(r, directory, "maxp"), hmtx = findTable(r, directory, "hmtx");
  const auto cmap = findTable(r, directory, "cmap"), name = findTable(r, directory, "name");
  if (!head || !hhea || !maxp || !hmtx || !cmap || !name) return false;
  if (head->length < kHeadBytes || hhea->length < kHheaBytes || maxp->length < kMaxpBytes) return false;
  const uint32_t locFormat = r.u16(head->offset + 50);
  if (locFormat > 1 || r.u16(head->offset + 18) == 0) return false;  // units per em divides
  const uint32_t glyphs = r.u16(maxp->offset + 4);
  const uint32_t longMetrics = r.u16(hhea->offset + 34);
  if (glyphs == 0 || longMetrics == 0) return false;
  const uint64_t shortMetrics = glyphs > longMetrics ? glyphs - longMetrics : 0;
  // Glyphs past the long metrics store two bytes instead of four: 100 glyphs with 60 long metrics
  // need 240 + 80 = 320 bytes.
  if (4 * uint64_t{longMetrics} + 2 * shortMetrics > hmtx->length) return false;
  if (!checkCmap(r, *cmap) || !checkName(r, *name)) return false;

  uint32_t glyphCount = glyphs;
  const auto loca = findTable(r, directory, "loca"), glyf = findTable(r, directory, "glyf");
  if (loca && glyf) {
    const uint64_t entry = locFormat == 1 ? 4 : 2;
    // One entry more than glyphs, because a glyph ends where the next one starts.
    if ((uint64_t{glyphs} + 1) * entry > loca->length) return false;
    Glyf check{r, *loca, *glyf, locFormat == 1, glyphs, std::vector<uint8_t>(glyphs, 0)};
    for (uint32_t i = 0; i < glyphs; ++i) {
      if (check.offsetOf(i) > check.offsetOf(i + 1)) return false;  // loca only increases
      if (!check.check(i, 0)) return false;
    }
  } else {
    const auto cff = findTable(r, directory, "CFF ");
    uint32_t charStrings = 0;
    if (!cff || !checkCff(r, *cff, &charStrings)) return false;
    // maxp may promise more glyphs than there are charstrings, so the smaller count is the one
    // given out.
    glyphCount = std::min(glyphCount, charStrings);
  }
  out->offset = static_cast<uint32_t>(directory);
  out->glyphCount = static_cast<int32_t>(glyphCount);
  return true;
}

}  // namespace tvu::font
