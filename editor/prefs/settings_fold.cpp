// Folding of texts and queries for the settings search, and whether a query is
// long enough to search.
#include <cstring>
#include <iterator>
#include <string_view>

#include "script/values/utf8_form.h"
#include "editor/prefs/settings_search.h"

namespace tvu::prefs {
namespace {

constexpr uint32_t kFullWidthFirst = 0xFF01, kFullWidthLast = 0xFF5E, kFullWidthShift = 0xFEE0;
constexpr uint32_t kIdeographicSpace = 0x3000;
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kLatin1LettersFirst = 0xC0, kLatin1LettersLast = 0xFF;
constexpr uint32_t kLatinExtendedAFirst = 0x100, kLatinExtendedALast = 0x17F;
constexpr uint32_t kHalfWidthFirst = 0xFF61, kHalfWidthLast = 0xFF9F;
constexpr uint32_t kHalfWidthVoicedMark = 0xFF9E, kHalfWidthSemiVoicedMark = 0xFF9F;
constexpr uint32_t kVoicedMark = 0x309B, kSemiVoicedMark = 0x309C;
constexpr uint32_t kKatakanaU = 0x30A6, kKatakanaVu = 0x30F4;
// Every katakana a mark combines with is three bytes of UTF-8.
constexpr uint32_t kKatakanaBytes = 3;

// U+00C0 to U+00FF: the letter each folds to; '*' is "ae", '#' is "ss", '-' stays as it is.
constexpr std::string_view kLatin1Folds = "aaaaaa*ceeeeiiiidnooooo-ouuuuy-#aaaaaa*ceeeeiiiidnooooo-ouuuuy-y";
// U+0100 to U+017F: the base letter of each; '*' is "oe".
constexpr std::string_view kLatinExtendedAFolds =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooo**rrrrrrsssssssstttttt"
    "uuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatin1Folds.size() == kLatin1LettersLast - kLatin1LettersFirst + 1);
static_assert(kLatinExtendedAFolds.size() == kLatinExtendedALast - kLatinExtendedAFirst + 1);

// U+FF61 to U+FF9F: their full-width forms.
constexpr uint16_t kHalfWidthFolds[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, kVoicedMark, kSemiVoicedMark,
};
static_assert(std::size(kHalfWidthFolds) == kHalfWidthLast - kHalfWidthFirst + 1);

// ハ ヒ フ ヘ ホ, which a semi-voiced mark turns into パ ピ プ ペ ポ.
bool takesSemiVoicedMark(uint32_t c) { return c >= 0x30CF && c <= 0x30DB && (c - 0x30CF) % 3 == 0; }

// カ to ト and ハ to ホ: each one's voiced form is the next code point.
bool takesVoicedMark(uint32_t c) {
  if (c >= 0x30AB && c <= 0x30C1) return (c - 0x30AB) % 2 == 0;  // カ キ ク ケ コ サ シ ス セ ソ タ チ
  if (c == 0x30C4 || c == 0x30C6 || c == 0x30C8) return true;    // ツ テ ト
  return takesSemiVoicedMark(c);
}

struct SearchCodePoint {
  uint32_t value;
  uint32_t length;  // bytes read, 1 to 4
};

// Lenient, since it reads whatever a person typed: where the one decoder finds
// no code point, U+FFFD over the bytes it passed. `at` lies inside `text`.
SearchCodePoint readSearchCodePoint(std::string_view text, size_t at) {
  size_t length = 1;
  const uint32_t value = tavlo_script::decode_utf8(text, at, &length);
  return {value == tavlo_script::kNotUtf8 ? kReplacementCharacter : value, static_cast<uint32_t>(length)};
}

void append(std::string& out, std::vector<uint32_t>* offsets, uint32_t from, std::string_view bytes) {
  out.append(bytes);
  if (offsets) offsets->insert(offsets->end(), bytes.size(), from);
}

void appendCodePoint(std::string& out, std::vector<uint32_t>* offsets, uint32_t from, uint32_t c) {
  char bytes[4];
  append(out, offsets, from, std::string_view(bytes, tavlo_script::encode_utf8(c, bytes)));
}

// A sound mark after a katakana that takes it replaces that katakana in place,
// keeping its offsets; true when it did.
bool combineMark(std::string& out, uint32_t mark) {
  if (out.size() < kKatakanaBytes) return false;
  const std::string_view last(out.data() + out.size() - kKatakanaBytes, kKatakanaBytes);
  const SearchCodePoint previous = readSearchCodePoint(last, 0);
  if (previous.length != kKatakanaBytes) return false;
  uint32_t combined = 0;
  if (mark == kHalfWidthVoicedMark) {
    if (takesVoicedMark(previous.value)) combined = previous.value + 1;
    if (previous.value == kKatakanaU) combined = kKatakanaVu;
  } else if (takesSemiVoicedMark(previous.value)) {
    combined = previous.value + 2;
  }
  if (combined == 0) return false;
  char bytes[4];
  tavlo_script::encode_utf8(combined, bytes);
  out.replace(out.size() - kKatakanaBytes, kKatakanaBytes, bytes, kKatakanaBytes);
  return true;
}

void foldCodePoint(std::string& out, std::vector<uint32_t>* offsets, uint32_t from, uint32_t c) {
  if (c >= 'A' && c <= 'Z') return appendCodePoint(out, offsets, from, c + ('a' - 'A'));
  if (c >= kFullWidthFirst && c <= kFullWidthLast) {
    c -= kFullWidthShift;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return appendCodePoint(out, offsets, from, c);
  }
  if (c == kIdeographicSpace) return append(out, offsets, from, " ");
  if (c >= kLatin1LettersFirst && c <= kLatin1LettersLast) {
    const char fold = kLatin1Folds[c - kLatin1LettersFirst];
    if (fold == '*') return append(out, offsets, from, "ae");
    if (fold == '#') return append(out, offsets, from, "ss");
    if (fold == '-') return appendCodePoint(out, offsets, from, c);
    return append(out, offsets, from, std::string_view(&fold, 1));
  }
  if (c >= kLatinExtendedAFirst && c <= kLatinExtendedALast) {
    const char fold = kLatinExtendedAFolds[c - kLatinExtendedAFirst];
    if (fold == '*') return append(out, offsets, from, "oe");
    return append(out, offsets, from, std::string_view(&fold, 1));
  }
  if (c >= kHalfWidthFirst && c <= kHalfWidthLast) {
    if ((c == kHalfWidthVoicedMark || c == kHalfWidthSemiVoicedMark) && combineMark(out, c)) return;
    return appendCodePoint(out, offsets, from, kHalfWidthFolds[c - kHalfWidthFirst]);
  }
  appendCodePoint(out, offsets, from, c);
}

bool isWideScript(uint32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF61 && c <= 0xFFDC);
}

}  // namespace

std::string searchFold(const char* text, std::vector<uint32_t>* offsets) {
  const std::string_view in = text ? std::string_view(text) : std::string_view();
  std::string out;
  out.reserve(in.size());
  if (offsets) {
    offsets->clear();
    offsets->reserve(in.size() + 1);
  }
  for (size_t at = 0; at < in.size();) {
    const SearchCodePoint c = readSearchCodePoint(in, at);
    foldCodePoint(out, offsets, static_cast<uint32_t>(at), c.value);
    at += c.length;
  }
  if (offsets) offsets->push_back(static_cast<uint32_t>(in.size()));
  return out;
}

bool searchReady(const char* query) {
  if (!query) return false;
  const std::string_view in(query);
  uint32_t letters = 0;
  for (size_t at = 0; at < in.size();) {
    const SearchCodePoint c = readSearchCodePoint(in, at);
    at += c.length;
    if (c.value == ' ' || c.value == kIdeographicSpace) continue;
    if (isWideScript(c.value)) return true;
    if (++letters >= 2) return true;
  }
  return false;
}

}  // namespace tvu::prefs
