// The animated GIF writer: the colour table, the pixel-to-index mapping with
// its nearest-colour cache, the LZW coder and the file's blocks.
#include "editor/pixel/gif_encode.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tvu::pixel {
namespace {

// Turns RGBA frames into the bytes of a looping GIF. One pass over all frames builds the shared
// colour table; a second maps pixels to table indices and LZW-codes each frame straight into the
// output. The table must be finished first, because its size fixes the header and the minimum code
// size, and it settles whether index 0 means transparent. The mapper's cache carries over between
// frames, while the dictionary is only reused storage that is cleared before each frame.
constexpr uint32_t kOpaqueFrom = 128;  // alpha at or above this is opaque
constexpr size_t kColoursWithTransparency = 255;
constexpr size_t kColoursWithout = 256;
constexpr int32_t kMinDelay = 2;
constexpr int32_t kMaxCodeWidth = 12;
constexpr uint32_t kLastCode = 4095;
constexpr size_t kSubBlock = 255;
// The LZW dictionary: open addressing, four times the largest number of codes.
constexpr uint32_t kDictionaryBits = 14;
constexpr uint32_t kDictionarySize = 1u << kDictionaryBits;
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

bool opaque(uint32_t word) { return (word & 0xFFu) >= kOpaqueFrom; }

struct Colour {
  uint32_t rgb;
  uint64_t count;
  size_t first;  // order of first meeting
};

// The global table: the transparent entry first when there is one, then the kept colours.
struct Table {
  std::vector<uint32_t> rgb;
  bool transparent = false;
  int32_t bits = 1;  // n: the table holds 2^n entries
};

Table makeTable(const std::vector<std::vector<uint32_t>>& frames, size_t words) {
  Table table;
  std::vector<Colour> colours;
  std::unordered_map<uint32_t, size_t> slots;
  for (const std::vector<uint32_t>& frame : frames) {
    const size_t n = std::min(words, frame.size());
    uint32_t lastRgb = 0;
    size_t lastSlot = SIZE_MAX;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t word = frame[i];
      if (!opaque(word)) {
        table.transparent = true;
        continue;
      }
      const uint32_t rgb = word >> 8;
      // A run of equal pixels skips the hash lookup. Slots are positions in colours, which stay
      // valid because sorting starts only after counting ends.
      if (lastSlot == SIZE_MAX || rgb != lastRgb) {
        const auto [at, added] = slots.try_emplace(rgb, colours.size());
        if (added) colours.push_back(Colour{rgb, 0, colours.size()});
        lastRgb = rgb;
        lastSlot = at->second;
      }
      colours[lastSlot].count += 1;
    }
  }
  // The transparent entry takes one of the 256 indices a byte can hold, leaving 255 for colours.
  const size_t limit = table.transparent ? kColoursWithTransparency : kColoursWithout;
  if (colours.size() > limit) {
    // Stability settles equal counts in favour of the colour met first, so the same frames give
    // the same table.
    std::stable_sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.count > b.count; });
    colours.resize(limit);
    std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.first < b.first; });
  }
  // The placeholder must go in first, since the mapper returns 0 for every see-through pixel.
  if (table.transparent) table.rgb.push_back(0);
  for (const Colour& c : colours) table.rgb.push_back(c.rgb);
  while ((size_t{1} << table.bits) < table.rgb.size()) table.bits += 1;
  return table;
}

// Colour to table index, with a dropped colour answered by its nearest kept one.
class Mapper {
 public:
  // Skipping a transparent index 0 keeps opaque black from matching the placeholder's rgb of 0.
  // The table is held by reference and must outlive the mapper.
  explicit Mapper(const Table& table) : table_(table), firstColour_(table.transparent ? 1 : 0) {
    for (size_t i = firstColour_; i < table.rgb.size(); ++i) known_.emplace(table.rgb[i], static_cast<uint8_t>(i));
  }

  uint8_t index(uint32_t word) {
    // Relies on makeTable having scanned the same pixels: one see-through pixel there reserves
    // index 0.
    if (!opaque(word)) return 0;
    const uint32_t rgb = word >> 8;
    if (haveLast_ && rgb == lastRgb_) return lastIndex_;
    const auto found = known_.find(rgb);
    const uint8_t answer = found != known_.end() ? found->second : nearest(rgb);
    if (found == known_.end()) known_.emplace(rgb, answer);
    haveLast_ = true;
    lastRgb_ = rgb;
    lastIndex_ = answer;
    return answer;
  }

 private:
  // Smallest squared RGB distance, ties going to the lower index. Reached only for dropped
  // colours, so the table is full by then.
  uint8_t nearest(uint32_t rgb) const {
    const auto channel = [](uint32_t c, int shift) { return static_cast<int32_t>((c >> shift) & 0xFFu); };
    int64_t best = INT64_MAX;
    size_t bestIndex = 0;
    for (size_t i = firstColour_; i < table_.rgb.size(); ++i) {
      const uint32_t c = table_.rgb[i];
      const int64_t dr = channel(rgb, 16) - channel(c, 16);
      const int64_t dg = channel(rgb, 8) - channel(c, 8);
      const int64_t db = channel(rgb, 0) - channel(c, 0);
      const int64_t d = dr * dr + dg * dg + db * db;
      if (d < best) {
        best = d;
        bestIndex = i;
      }
    }
    return static_cast<uint8_t>(bestIndex);
  }

  const Table& table_;
  size_t firstColour_;
  std::unordered_map<uint32_t, uint8_t> known_;
  bool haveLast_ = false;
  uint32_t lastRgb_ = 0;
  uint8_t lastIndex_ = 0;
};

// Codes packed least significant bit first into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<uint8_t>* out) : out_(out) {}

  void put(uint32_t code, int32_t width) {
    // At most 7 bits wait here between calls, so a 12-bit code has ample room. Codes 4, 1 and 6 at
    // width 3 build up 0x18C: byte 0x8C goes out and one bit stays pending.
    bits_ |= uint64_t{code} << pending_;
    pending_ += width;
    while (pending_ >= 8) {
      byte(static_cast<uint8_t>(bits_ & 0xFFu));
      bits_ >>= 8;
      pending_ -= 8;
    }
  }

  // The last partial byte padded with zero bits, the rest of the block and the end of the data.
  void finish() {
    if (pending_ > 0) byte(static_cast<uint8_t>(bits_ & 0xFFu));
    bits_ = 0;
    pending_ = 0;
    flush();
    out_->push_back(0);
  }

 private:
  void byte(uint8_t b) {
    block_[count_++] = b;
    if (count_ == kSubBlock) flush();
  }

  void flush() {
    if (count_ == 0) return;
    out_->push_back(static_cast<uint8_t>(count_));
    out_->insert(out_->end(), block_, block_ + count_);
    count_ = 0;
  }

  std::vector<uint8_t>* out_;
  uint64_t bits_ = 0;
  int32_t pending_ = 0;
  uint8_t block_[kSubBlock] = {};
  size_t count_ = 0;
};

// Pairs (code, next index) to codes.
class Dictionary {
 public:
  Dictionary() : keys_(kDictionarySize, kEmpty), codes_(kDictionarySize, 0) {}

  // Old codes may stay, since they are read only where a key is present.
  void clear() { std::fill(keys_.begin(), keys_.end(), kEmpty); }

  // The slot of the pair: holding it, or the empty slot where it would go.
  uint32_t slot(uint32_t key) const {
    // The top 14 bits of the wrapped product pick the start, then probing steps on linearly. It
    // ends because fewer than 4096 entries ever share the 16384 slots.
    uint32_t at = (key * 2654435761u) >> (32 - kDictionaryBits);
    while (keys_[at] != kEmpty && keys_[at] != key) at = (at + 1) & (kDictionarySize - 1);
    return at;
  }
  bool holds(uint32_t at) const { return keys_[at] != kEmpty; }
  uint32_t code(uint32_t at) const { return codes_[at]; }
  void set(uint32_t at, uint32_t key, uint32_t code) {
    keys_[at] = key;
    codes_[at] = static_cast<uint16_t>(code);
  }

 private:
  std::vector<uint32_t> keys_;
  std::vector<uint16_t> codes_;
};

// Greedy matching: current is the code of the longest known string so far, written only when the
// next index would extend it to an unknown one. Indices must not be empty; gifEncode ensures that
// by requiring sides of at least 1.
void lzw(const std::vector<uint8_t>& indices, int32_t minimumCodeSize, Dictionary* dictionary,
         std::vector<uint8_t>* out) {
  const uint32_t clearCode = 1u << minimumCodeSize;
  const uint32_t endCode = clearCode + 1;
  const uint32_t firstFree = clearCode + 2;
  int32_t width = minimumCodeSize + 1;
  uint32_t next = firstFree;
  dictionary->clear();
  CodeWriter writer(out);
  writer.put(clearCode, width);
  uint32_t current = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint32_t k = indices[i];
    // Codes stay at or below 4095, so the key is at most 1048575 and cannot equal kEmpty.
    const uint32_t key = current * 256 + k;
    const uint32_t at = dictionary->slot(key);
    if (dictionary->holds(at)) {
      current = dictionary->code(at);
      continue;
    }
    writer.put(current, width);
    const uint32_t assigned = next++;
    dictionary->set(at, key, assigned);
    // A decoder adds its entries one code later, so the width grows only once the code just
    // assigned no longer fits. With a minimum size of 2, assigning 6 and 7 keeps width 3, and
    // assigning 8 raises it to 4.
    if (assigned >= (1u << width) && width < kMaxCodeWidth) width += 1;
    // The dictionary is full: the clear code still goes out at 12 bits, and only then does the
    // width reset. Index k starts the new string.
    if (assigned == kLastCode) {
      writer.put(clearCode, width);
      dictionary->clear();
      width = minimumCodeSize + 1;
      next = firstFree;
    }
    current = k;
  }
  writer.put(current, width);
  // A decoder has added the entry for the last code by now and widened when
  // that filled the width: the end code goes at the width it reads with.
  if (next == (1u << width) && width < kMaxCodeWidth) width += 1;
  writer.put(endCode, width);
  writer.finish();
}

void put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value & 0xFFu));
  out->push_back(static_cast<uint8_t>((value >> 8) & 0xFFu));
}

void putText(std::vector<uint8_t>* out, const char* text) {
  out->insert(out->end(), text, text + std::strlen(text));
}

}  // namespace

int32_t gifDelay(int32_t fps) {
  const int32_t f = fps < 2 ? 1 : fps;
  // 100 / f rounded to nearest in integers: 12 fps gives 212 / 24 = 8, and 60 fps gives 260 / 120
  // = 2.
  const int32_t d = (f + 200) / (2 * f);
  return d < 3 ? kMinDelay : d;
}

std::vector<uint8_t> gifEncode(const std::vector<std::vector<uint32_t>>& frames, int32_t width, int32_t height,
                               int32_t fps) {
  std::vector<uint8_t> out;
  if (width < 1 || height < 1 || width > kGifMaxSide || height > kGifMaxSide || frames.empty()) return out;
  const size_t words = static_cast<size_t>(width) * static_cast<size_t>(height);
  const Table table = makeTable(frames, words);
  const int32_t n = table.bits;
  // GIF wants at least 2 here, even for a two-colour table where n is 1.
  const int32_t minimumCodeSize = std::max(2, n);
  const auto w = static_cast<uint32_t>(width);
  const auto h = static_cast<uint32_t>(height);

  putText(&out, "GIF89a");
  put16(&out, w);
  put16(&out, h);
  out.push_back(static_cast<uint8_t>(0x80 | ((n - 1) << 4) | (n - 1)));
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
  for (size_t i = 0; i < (size_t{1} << n); ++i) {
    const uint32_t rgb = i < table.rgb.size() ? table.rgb[i] : 0;
    out.push_back(static_cast<uint8_t>(rgb >> 16));
    out.push_back(static_cast<uint8_t>(rgb >> 8));
    out.push_back(static_cast<uint8_t>(rgb));
  }
  out.insert(out.end(), {0x21, 0xFF, 0x0B});
  putText(&out, "NETSCAPE2.0");
  out.insert(out.end(), {0x03, 0x01, 0x00, 0x00, 0x00});

  const auto delay = static_cast<uint32_t>(gifDelay(fps));
  Mapper mapper(table);
  Dictionary dictionary;
  std::vector<uint8_t> indices(words);
  for (const std::vector<uint32_t>& frame : frames) {
    const size_t have = std::min(words, frame.size());
    for (size_t i = 0; i < have; ++i) indices[i] = mapper.index(frame[i]);
    // The buffer is shared by all frames, so without this a short frame would show the previous
    // one's tail.
    std::fill(indices.begin() + static_cast<std::ptrdiff_t>(have), indices.end(), uint8_t{0});
    // 0x08 clears the frame's area before the next one is drawn, so see-through pixels do not
    // reveal the previous frame. The low bit turns on the transparent index, the 0 written right
    // after the delay.
    out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<uint8_t>(0x08 | (table.transparent ? 0x01 : 0x00))});
    put16(&out, delay);
    out.insert(out.end(), {0x00, 0x00});
    out.push_back(0x2C);
    put16(&out, 0);
    put16(&out, 0);
    put16(&out, w);
    put16(&out, h);
    out.push_back(0x00);
    out.push_back(static_cast<uint8_t>(minimumCodeSize));
    lzw(indices, minimumCodeSize, &dictionary, &out);
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace tvu::pixel
