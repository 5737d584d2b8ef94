// Lines are matched as a longest common subsequence between the common first
// and last lines; past a table size every middle line counts as changed.
#include "shells/linux/host/kept_bytes.h"

#include <algorithm>
#include <functional>
#include <string>

#include "script/values/utf8_form.h"

namespace tavlo_host {
namespace {

constexpr std::size_t kNoBoundary = static_cast<std::size_t>(-1);
// Counts table cells of four bytes each, so the table takes at most 16 MB.
constexpr std::uint64_t kCellLimit = 4000000;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The shown text, and for each of its offsets that starts a shown character
// the offset in the bytes it was shown from (kNoBoundary inside one).
struct Shown {
  std::string text;
  // Holds one entry more than the text has bytes; the last is the raw size, so an end offset can
  // be looked up like a start.
  std::vector<std::size_t> rawAt;
};

Shown shownOf(std::string_view raw) {
  Shown shown;
  shown.text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t length = 0;
    const std::uint32_t code = tavlo_script::decode_utf8(raw, i, &length);
    // Growing the list marks the previous character's inner bytes as no boundary. Raw 61 E9 62,
    // with E9 taken as one bad byte, shows as five bytes and gives 0, 1, none, none, 2, 3.
    shown.rawAt.resize(shown.text.size() + 1, kNoBoundary);
    shown.rawAt[shown.text.size()] = i;
    if (code == tavlo_script::kNotUtf8) {
      shown.text += kReplacement;
    } else {
      shown.text += raw.substr(i, length);
    }
    // Steps at least one byte, so a reported length of zero cannot loop forever.
    i += std::max<std::size_t>(length, 1);
  }
  shown.rawAt.resize(shown.text.size() + 1, kNoBoundary);
  shown.rawAt[shown.text.size()] = raw.size();
  return shown;
}

// Offsets where each line starts, each line with its "\n", then the end.
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    // A final newline starts no further line: "a\n" gives 0, 2 and "a\nb" gives 0, 2, 3. The line
    // count is therefore the size less one, and zero for empty text.
    if (at + 1 < text.size()) starts.push_back(at + 1);
  }
  if (!text.empty()) starts.push_back(text.size());
  return starts;
}

class KeptOutput {
 public:
  KeptOutput(std::string_view raw, const Shown& shown, std::string_view text)
      : raw_(raw), shown_(shown), text_(text) {}

  // Shown [from, to) is unchanged: its own bytes.
  void same(std::size_t from, std::size_t to) {
    // Both offsets must be character starts or the text's end, since kNoBoundary would index far
    // outside the raw bytes. Line starts qualify because each follows a newline.
    const std::size_t begin = shown_.rawAt[from];
    out_.insert(out_.end(), raw_.begin() + static_cast<std::ptrdiff_t>(begin),
                raw_.begin() + static_cast<std::ptrdiff_t>(shown_.rawAt[to]));
  }
  // Shown [from, to) became text [textFrom, textTo): its unchanged ends keep their bytes.
  void changed(std::size_t from, std::size_t to, std::size_t textFrom, std::size_t textTo) {
    const std::string_view before(shown_.text.data() + from, to - from);
    const std::string_view after(text_.data() + textFrom, textTo - textFrom);
    // The match is by byte and may stop inside a character, so it then backs up to a boundary.
    // U+FFFD edited to U+FFFC shares EF BF, and the head falls from 2 to 0.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    while (head > 0 && shown_.rawAt[from + head] == kNoBoundary) --head;
    // The tail may use only what the head left; otherwise "aa" cut to "a" would count the same
    // byte at both ends.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
      ++tail;
    }
    while (tail > 0 && shown_.rawAt[to - tail] == kNoBoundary) --tail;
    same(from, from + head);
    out_.insert(out_.end(), after.begin() + static_cast<std::ptrdiff_t>(head),
                after.end() - static_cast<std::ptrdiff_t>(tail));
    same(to - tail, to);
  }
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::string_view raw_;
  const Shown& shown_;
  std::string_view text_;
  std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> keptBytes(std::span<const std::uint8_t> shownFrom, std::string_view text) {
  const std::string_view raw(reinterpret_cast<const char*>(shownFrom.data()), shownFrom.size());
  const Shown shown = shownOf(raw);
  if (shown.text == text) return {shownFrom.begin(), shownFrom.end()};

  const std::vector<std::size_t> oldLines = lineStarts(shown.text);
  const std::vector<std::size_t> newLines = lineStarts(text);
  const std::size_t oldCount = oldLines.size() - 1;
  const std::size_t newCount = newLines.size() - 1;
  const auto oldLine = [&](std::size_t i) {
    return std::string_view(shown.text).substr(oldLines[i], oldLines[i + 1] - oldLines[i]);
  };
  const auto newLine = [&](std::size_t i) { return text.substr(newLines[i], newLines[i + 1] - newLines[i]); };

  std::size_t first = 0;
  while (first < oldCount && first < newCount && oldLine(first) == newLine(first)) ++first;
  // Stops short of the lines already matched from the top, so no line is counted in both runs.
  std::size_t last = 0;
  while (last < oldCount - first && last < newCount - first &&
         oldLine(oldCount - 1 - last) == newLine(newCount - 1 - last)) {
    ++last;
  }

  // The middle's matched line pairs, in order.
  std::vector<std::pair<std::size_t, std::size_t>> matched;
  const std::size_t rows = oldCount - first - last;
  const std::size_t columns = newCount - first - last;
  // The extra row and column are a border of zeros. A middle of 1999 by 1999 lines just fits; at
  // 2000 by 2000 no pairs are sought, and the whole middle becomes one changed run.
  if (rows > 0 && columns > 0 && static_cast<std::uint64_t>(rows + 1) * (columns + 1) <= kCellLimit) {
    std::vector<std::uint32_t> table((rows + 1) * (columns + 1), 0);
    const auto cell = [&](std::size_t r, std::size_t c) -> std::uint32_t& { return table[r * (columns + 1) + c]; };
    // Each cell is the longest common subsequence of the lines from r and c onward, so filling
    // runs backwards from the zero border.
    for (std::size_t r = rows; r-- > 0;) {
      for (std::size_t c = columns; c-- > 0;) {
        cell(r, c) = oldLine(first + r) == newLine(first + c) ? cell(r + 1, c + 1) + 1
                                                                : std::max(cell(r + 1, c), cell(r, c + 1));
      }
    }
    // Walks forward through the table, taking equal lines as pairs and otherwise skipping on the
    // side that keeps the longer match; a tie skips the old line.
    for (std::size_t r = 0, c = 0; r < rows && c < columns;) {
      if (oldLine(first + r) == newLine(first + c)) {
        matched.emplace_back(first + r, first + c);
        ++r;
        ++c;
      } else if (cell(r + 1, c) >= cell(r, c + 1)) {
        ++r;
      } else {
        ++c;
      }
    }
  }
  // A closing pair where the common last lines begin, so the loop below also writes the changes
  // after the final real match.
  matched.emplace_back(oldCount - last, newCount - last);

  KeptOutput out(raw, shown, text);
  out.same(0, oldLines[first]);
  std::size_t oldAt = first;
  std::size_t newAt = first;
  for (const auto& [oldMatch, newMatch] : matched) {
    // A gap on either side is a changed run. Lines A B C becoming A X C leave only the closing
    // pair (2, 2), so B is replaced by X here.
    if (oldAt != oldMatch || newAt != newMatch) {
      out.changed(oldLines[oldAt], oldLines[oldMatch], newLines[newAt], newLines[newMatch]);
    }
    // The closing pair stands for no line of its own; the common last lines are copied once, after
    // the loop.
    if (oldMatch < oldCount - last) out.same(oldLines[oldMatch], oldLines[oldMatch + 1]);
    oldAt = oldMatch + 1;
    newAt = newMatch + 1;
  }
  out.same(oldLines[oldCount - last], shown.text.size());
  return out.take();
}

}  // namespace tavlo_host
