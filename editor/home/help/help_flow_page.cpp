// The help view's page flow: a document's headings, paragraphs, quotes, list
// items, coloured code, tables, rules and pictures laid out down a column, with
// the page's links resolved once; and the pictures, decoded once and cached.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/home/help/help_flow_metrics.h"
#include "editor/home/help/help_view.h"
#include "editor/picture/png_codec.h"
#include "editor/project/asset_facts.h"

namespace tvu::help {
namespace {

L10nLiteral pictureLabel = l10nLiteral("Picture");

constexpr uint32_t kRoleListItem = 13;
constexpr uint32_t kCodeFont = 7;
constexpr float kCodeIndent = 18;
// Limits on what a single cell can claim for its column, before the 16 of side padding: a long
// sentence asks for at most 360, an unbreakable word for at most 200.
constexpr float kTableMaxNatural = 360;
constexpr float kTableMaxWord = 200;

std::string numbered(const char* format, uint32_t n) {
  char name[40];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// A block with no language is coloured as well. The comparison is exact, so "Python" with a
// capital is set plain.
bool coloured(const std::string& language) {
  return language.empty() || language == "py" || language == "python" || language == "tavlo";
}

// The read-me picture path without its leading "./" pairs, '/' and '.' bytes.
std::string_view strippedPath(std::string_view source) {
  while (!source.empty()) {
    if (source.starts_with("./")) {
      source.remove_prefix(2);
    } else if (source.front() == '/' || source.front() == '.') {
      source.remove_prefix(1);
    } else {
      break;
    }
  }
  return source;
}

}  // namespace

// Sets bytes from..to of one code line. The x comes from measuring the whole line up to the token,
// not from adding up token widths, so skipped spaces still count and errors do not pile up.
void HelpView::codeToken(uint32_t size, float baseline, float bx, float right, std::string_view line, size_t from,
                         size_t to, Ink ink, uint8_t token) {
  const auto c = static_cast<float>(size);
  const float x0 = bx + c + measure(kCodeFont, c, line.data(), static_cast<uint32_t>(from));
  // A token that would start at or past the right inset adds nothing; one that starts before it is
  // clipped at its end.
  if (!(right - c > x0)) return;
  Op op;
  op.font = kCodeFont;
  op.size = c;
  op.flags = TVU_CLIP_END;
  op.ink = ink;
  op.token = token;
  op.x0 = x0;
  op.x1 = right - c;
  op.y0 = baseline;
  op.textOffset = addText(line.substr(from, to - from));
  op.textLength = static_cast<uint32_t>(to - from);
  ops.push_back(op);
}

// Returns the bottom of the box without any gap below; flowPage adds that.
float HelpView::flowCode(const Block& block, float x0, float x1, float y) {
  const bool t = touch != 0;
  const uint32_t size = t ? 14 : 12;
  const auto c = static_cast<float>(size);
  const float q = std::round(c * 1.5f);
  std::vector<std::string_view> lines;
  const std::string_view code = block.code;
  // Splits at each newline and keeps empty lines: "a\n" gives "a" and "", and empty code gives one
  // empty line. The views point into block.code.
  for (size_t start = 0;;) {
    const size_t end = code.find('\n', start);
    lines.push_back(code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float bx = x0 + static_cast<float>(block.level) * kCodeIndent;
  // One text size of padding above and below the lines. At size 12 the pitch is 18, so three lines
  // make 24 + 54 = 78.
  const float bottom = y + 2 * c + static_cast<float>(lines.size()) * q;
  Op ground;
  ground.shape = Shape::Fill;
  ground.ink = Ink::CodeGround;
  ground.size = 8;
  ground.x0 = bx;
  ground.x1 = x1;
  ground.y0 = y;
  ground.y1 = bottom;
  ops.push_back(ground);
  Op edge = ground;
  edge.shape = Shape::Outline;
  edge.ink = Ink::Separator;
  ops.push_back(edge);
  float a = 0;
  float d = 0;
  textMetrics(kCodeFont, c, &a, &d);
  const bool colour = coloured(block.language);
  code::LexState state = code::LexState::normal;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const float baseline = y + c + static_cast<float>(k) * q + std::round((q - (a + d)) / 2 + a);
    if (colour) {
      code::LexedLine lexed = code::lex_line(line, state);
      // The state at a line's end starts the next line, so the lines must be lexed in order and
      // none left out, not even an empty one.
      state = lexed.end_state;
      // Has to run before the loop, which reads each token's kind as its colour.
      code::assign_roles(line, lexed.tokens);
      for (const code::Token& token : lexed.tokens) {
        if (token.kind == code::TokenKind::space) continue;
        codeToken(size, baseline, bx, x1, line, static_cast<size_t>(token.start), static_cast<size_t>(token.end),
                  Ink::CodeToken, static_cast<uint8_t>(token.kind));
      }
    } else if (!line.empty()) {
      codeToken(size, baseline, bx, x1, line, 0, line.size(), Ink::CodeText, 0);
    }
  }
  return bottom;
}

// The number of columns comes from block.align: cells beyond it are ignored and missing ones are
// set as empty. A first pass measures the cells, then widths are shared out, then rows are laid
// out. Returns the table's bottom.
float HelpView::flowTable(const Block& block, const std::vector<int32_t>& linkMap, float x0, float x1, float y) {
  const bool t = touch != 0;
  const size_t columns = block.align.size();
  const float body = kit::type(kit::TypeRole::Body, t ? kit::Density::Touch : kit::Density::Regular).size;
  const float pad = t ? 8 : 6;
  const float z = t ? body - 1 : body;
  // For each column, the width it would like and the least it can do with; 40 and 24 are the
  // floors for narrow or empty columns.
  std::vector<float> most(columns, 40);
  std::vector<float> least(columns, 24);
  for (size_t r = 0; r < block.rows.size(); ++r) {
    for (size_t c = 0; c < columns && c < block.rows[r].size(); ++c) {
      float natural = 0;
      float widest = 0;
      for (const Run& run : block.rows[r][c]) {
        const bool code = (run.style & Code) != 0;
        // Must choose fonts and sizes as runFont does for the cell's style below, or the widths
        // measured here would not fit the words set there.
        const uint32_t font = code ? 10 : (r == 0 || (run.style & Bold) != 0) ? 1 : 0;
        const float size = code ? z - 1 : z;
        natural += measure(font, size, run.text.data(), static_cast<uint32_t>(run.text.size()));
        // Finds the widest word within each run. A word split over two runs is measured in its
        // parts.
        std::string_view rest = run.text;
        while (!rest.empty()) {
          const size_t space = rest.find(' ');
          const std::string_view word = rest.substr(0, space);
          widest = std::max(widest, measure(font, size, word.data(), static_cast<uint32_t>(word.size())));
          if (space == std::string_view::npos) break;
          rest.remove_prefix(space + 1);
        }
      }
      // The 16 is the inset of 8 on either side that the cells get below. A natural width of 500
      // asks for 360 + 16 = 376.
      most[c] = std::max(most[c], std::min(natural, kTableMaxNatural) + 16);
      least[c] = std::max(least[c], std::min(widest, kTableMaxWord) + 16);
    }
  }
  const float room = x1 - x0;
  float sumLeast = 0;
  float sumMost = 0;
  for (size_t c = 0; c < columns; ++c) {
    sumLeast += least[c];
    sumMost += most[c];
  }
  std::vector<float> widths(columns);
  float tableWidth = 0;
  for (size_t c = 0; c < columns; ++c) {
    // With enough room each column gets its wish; with too little, all shrink in proportion to
    // their least widths; between the two, each gets its least and a share of the rest.
    if (room >= sumMost) {
      widths[c] = most[c];
    } else if (room <= sumLeast) {
      widths[c] = std::floor(least[c] * room / sumLeast);
    } else {
      // One unit per column is held back to pay for ceil(). With room 400, least 60 and 80, most
      // 200 and 376, the share is 258 / 436: the columns get 60 + 82 = 142 and 80 + 175 = 255, 397
      // in all. sumMost exceeds sumLeast here, so the divisor is not zero.
      widths[c] = std::ceil(least[c]) + std::floor((most[c] - least[c]) * (room - sumLeast - static_cast<float>(columns)) /
                                                   (sumMost - sumLeast));
    }
    tableWidth += widths[c];
  }
  // The header's fill goes in ahead of the cell text, but its bottom is known only after the first
  // row. An index is kept because the pushes in flowRuns can move the ops.
  const size_t headerFill = ops.size();
  Op fill;
  fill.shape = Shape::Fill;
  fill.ink = Ink::Fill;
  fill.x0 = x0;
  fill.x1 = x0 + tableWidth;
  fill.y0 = y;
  ops.push_back(fill);
  std::vector<float> bottoms;
  float rowTop = y;
  for (size_t r = 0; r < block.rows.size(); ++r) {
    float rowBottom = rowTop + pad;
    float left = x0;
    for (size_t c = 0; c < columns; ++c) {
      FlowStyle style;
      style.font = r == 0 ? 1 : 0;
      style.size = z;
      style.align = block.align[c];
      style.linkMap = &linkMap;
      static const std::vector<Run> kEmpty;
      const std::vector<Run>& cell = c < block.rows[r].size() ? block.rows[r][c] : kEmpty;
      // Each cell starts at the same top and the tallest decides the row. An empty cell still
      // takes one line, so a row of missing cells does not collapse.
      rowBottom = std::max(rowBottom, flowRuns(style, cell, left + 8, left + widths[c] - 8, rowTop + pad));
      left += widths[c];
    }
    rowBottom += pad;
    if (r == 0) ops[headerFill].y1 = rowBottom;
    bottoms.push_back(rowBottom);
    rowTop = rowBottom;
  }
  // The last row gets no line, as the outline closes the table there.
  for (size_t r = 0; r + 1 < bottoms.size(); ++r) {
    Op line;
    line.shape = Shape::Line;
    line.ink = Ink::Separator;
    line.size = 1;
    line.x0 = x0;
    line.x1 = x0 + tableWidth;
    line.y0 = line.y1 = bottoms[r] - 0.5f;
    ops.push_back(line);
  }
  Op outline;
  outline.shape = Shape::Outline;
  outline.ink = Ink::Separator;
  outline.size = 6;
  outline.x0 = x0;
  outline.x1 = x0 + tableWidth;
  outline.y0 = y;
  outline.y1 = rowTop;
  ops.push_back(outline);
  return rowTop;
}

// Lays the blocks down the column from y and leaves y under the last one. Each kind adds its
// drawing ops first and then, once its bottom is known, a static target with its plain text.
void HelpView::flowPage(const Page& shown, float x0, float x1, float* y) {
  const bool t = touch != 0;
  const kit::Density density = t ? kit::Density::Touch : kit::Density::Regular;
  const float body = kit::type(kit::TypeRole::Body, density).size;
  const float small = kit::type(kit::TypeRole::Caption, density).size;
  const float gap = t ? 12 : 10;
  const float bodyLine = lineHeightOf(body);

  // Runs hold indices into doc.links, and this map turns them into indices of the view's links.
  // Each href must push exactly one entry, or the later links would shift to wrong targets; -1
  // leaves a link's words as plain text.
  std::vector<int32_t> linkMap;
  linkMap.reserve(shown.doc.links.size());
  for (const std::string& href : shown.doc.links) {
    std::string target;
    std::string at;
    const int kind = library().resolve(shown.slug, href, target, at);
    if (kind == 2) {
      linkMap.push_back(addLink(href));
    } else if (kind == 1) {
      linkMap.push_back(addLink(at.empty() ? target : target + "#" + at));
    } else {
      linkMap.push_back(-1);
    }
  }

  // Counts all blocks, including those that draw nothing, so a name such as "help.text.7" gives
  // the block's place in the document and no two blocks share one.
  uint32_t number = 0;
  for (const Block& block : shown.doc.blocks) {
    ++number;
    const bool first = number == 1;
    FlowStyle style;
    style.size = body;
    style.linkMap = &linkMap;
    switch (block.kind) {
      case BlockKind::Heading: {
        if (!first) *y += block.level <= 2 ? (t ? 22 : 18) : (t ? 14 : 12);
        // Recorded after the space above is added, so the anchor is at the heading itself. If two
        // headings have the same anchor, the later one wins.
        anchors.insert_or_assign(block.anchor, *y);
        const float top = *y;
        if (block.level == 1) {
          style.font = 5;
          style.size = t ? 26 : 22;
        } else if (block.level == 2) {
          style.font = 4;
          style.size = t ? 20 : 17;
        } else if (block.level == 3) {
          style.font = 4;
          style.size = t ? 17 : 14;
        } else {
          style.font = 1;
        }
        *y = flowRuns(style, block.runs, x0, x1, *y);
        addStaticText(kRoleHeading, numbered("help.heading.%u", number).c_str(), plainText(block.runs), x0, top, x1,
                      *y);
        *y += t ? 8 : 6;
        break;
      }
      case BlockKind::Paragraph:
      case BlockKind::Quote: {
        const bool quote = block.kind == BlockKind::Quote;
        const float top = *y;
        style.ink = quote ? Ink::Secondary : Ink::Text;
        *y = flowRuns(style, block.runs, quote ? x0 + 14 : x0, x1, *y);
        if (quote) {
          Op bar;
          bar.shape = Shape::Fill;
          bar.ink = Ink::Separator;
          bar.size = 1.5f;
          bar.x0 = x0;
          bar.x1 = x0 + 3;
          bar.y0 = top;
          bar.y1 = *y;
          ops.push_back(bar);
        }
        addStaticText(kRoleText, numbered("help.text.%u", number).c_str(), plainText(block.runs), x0, top, x1, *y);
        *y += gap;
        break;
      }
      case BlockKind::ListItem: {
        const float step = t ? 22 : 18;
        const float e = x0 + static_cast<float>(block.level) * step;
        const float top = *y;
        const size_t firstOp = ops.size();
        *y = flowRuns(style, block.runs, e + step, x1, *y);
        // The marker takes the baseline of the item's first text op. Ops before it may be the fill
        // behind a code span, hence the search by shape. An item without text falls back to 14
        // below its top.
        float baseline = top + 14;
        for (size_t k = firstOp; k < ops.size(); ++k) {
          if (ops[k].shape == Shape::Text) {
            baseline = ops[k].y0;
            break;
          }
        }
        const std::string marker = block.ordered ? std::to_string(block.number) + "." : std::string("\xE2\x80\xA2");
        Op mark;
        mark.font = 0;
        mark.size = body;
        mark.ink = Ink::Secondary;
        mark.flags = TVU_TEXT_END;
        mark.x0 = e + step - 6;
        mark.y0 = baseline;
        mark.textOffset = addText(marker);
        mark.textLength = static_cast<uint32_t>(marker.size());
        // The marker is pushed after the item's words, so it does not disturb the search that
        // starts at firstOp.
        ops.push_back(mark);
        if (*y == top) *y += bodyLine;
        addStaticText(kRoleListItem, numbered("help.item.%u", number).c_str(), plainText(block.runs), e, top, x1, *y);
        *y += t ? 6 : 4;
        break;
      }
      case BlockKind::CodeBlock: {
        const float top = *y;
        const float bottom = flowCode(block, x0, x1, *y);
        addStaticText(kRoleText, numbered("help.code.%u", number).c_str(), block.code,
                      x0 + static_cast<float>(block.level) * kCodeIndent, top, x1, bottom);
        *y = bottom + gap + 2;
        break;
      }
      case BlockKind::Table: {
        // A table without columns or rows takes no space, not even the gap.
        if (block.align.empty() || block.rows.empty()) break;
        const float top = *y;
        const float bottom = flowTable(block, linkMap, x0, x1, *y);
        // Cells are joined row by row, as in "A; B; 1; 2; ". addStaticText cuts a long result.
        std::string text;
        for (const std::vector<Cell>& row : block.rows) {
          for (const Cell& cell : row) text += plainText(cell) + "; ";
        }
        addStaticText(kRoleText, numbered("help.table.%u", number).c_str(), text, x0, top, x1, bottom);
        *y = bottom + gap + 2;
        break;
      }
      case BlockKind::Rule: {
        // A rule at the very top of a page is dropped along with its space.
        if (first) break;
        *y += t ? 10 : 8;
        Op rule;
        rule.shape = Shape::Line;
        rule.ink = Ink::Separator;
        rule.size = 1;
        rule.x0 = x0;
        rule.x1 = x1;
        rule.y0 = rule.y1 = *y + 0.5f;
        ops.push_back(rule);
        *y += t ? 14 : 12;
        break;
      }
      case BlockKind::Image: {
        int32_t w = 0;
        int32_t h = 0;
        // An id of 0 means there is no picture to show; the alternative text, or else the source
        // path, is then set in small print.
        const uint32_t id = imageFor(shown, block.src, &w, &h);
        if (id != 0) {
          // Pictures are shown at half their pixel size and shrunk to the column if still too
          // wide. The height has to be scaled before the width is overwritten: 1600 by 900 gives
          // 800 by 450, and in a column of 600 the height becomes 450 * 600 / 800 = 337.5, rounded
          // to 338.
          float width = static_cast<float>(w) / 2;
          float height = static_cast<float>(h) / 2;
          if (width > x1 - x0) {
            height = height * (x1 - x0) / width;
            width = x1 - x0;
          }
          width = std::round(width);
          height = std::round(height);
          Op picture;
          picture.shape = Shape::Picture;
          picture.x0 = x0;
          picture.y0 = *y;
          picture.x1 = x0 + width;
          picture.y1 = *y + height;
          picture.pixels = id;
          ops.push_back(picture);
          addStaticText(kRoleText, numbered("help.image.%u", number).c_str(),
                        block.alt.empty() ? std::string_view(pictureLabel.text()) : std::string_view(block.alt), x0,
                        *y, x0 + width, *y + height);
          *y += height + gap;
        } else {
          flowWords(block.alt.empty() ? block.src : block.alt, kSmallFont, small, Ink::Tertiary, x0, x1, y);
          *y += gap;
        }
        break;
      }
    }
  }
}

// Returns the id of the cached or newly decoded picture, or 0. Width and height are written only
// on success, in pixels.
uint32_t HelpView::imageFor(const Page& shown, std::string_view source, int32_t* width, int32_t* height) {
  // Compares addresses, not contents: the read-me is recognised only if the caller passes the
  // readMe member itself, not a copy.
  const bool fromReadMe = &shown == &readMe;
  // The counter in the key keeps a read-me's pictures apart from those cached under an earlier
  // count, even if the paths are equal.
  const std::string key = fromReadMe ? "readme:" + std::to_string(contentCounter) + ":" + std::string(source)
                                     : std::string(source);
  for (const Picture& picture : pictures) {
    if (picture.key == key) {
      *width = static_cast<int32_t>(picture.pixels.width);
      *height = static_cast<int32_t>(picture.pixels.height);
      return picture.pixels.id;
    }
  }
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  if (fromReadMe) {
    const auto found = readMePictures.find(strippedPath(source));
    if (found != readMePictures.end()) {
      bytes = found->second.data();
      length = found->second.size();
    }
  } else if (const std::string* file = library().image(shown.slug, source)) {
    bytes = reinterpret_cast<const uint8_t*>(file->data());
    length = file->size();
  }
  // A failure is not cached, so the lookup, and the decoding if it got that far, is tried again on
  // the next call.
  if (bytes == nullptr) return 0;
  // The header first: a side larger than any shown picture needs is not decoded,
  // so a hostile file cannot make the cache hold gigabytes.
  int32_t w = 0;
  int32_t h = 0;
  if (!assets::pngSize(bytes, length, &w, &h) || w <= 0 || h <= 0 || w > kMaxReadMeSide || h > kMaxReadMeSide) {
    return 0;
  }
  pixel::Pixels decoded;
  if (!pixel::decodePng(bytes, length, &decoded, &w, &h) || !decoded) return 0;
  Picture picture;
  picture.key = key;
  picture.data = std::move(*decoded);
  // The pixel pointer stays null until the picture is in its final place in the list.
  picture.pixels = TVUPixels{nextPictureId++, 1, static_cast<uint32_t>(w), static_cast<uint32_t>(h), nullptr};
  pictures.push_back(std::move(picture));
  // Each pixel pointer leads into its own picture's data. push_back may move the whole list, so
  // all the pointers are set again and not just the new one.
  for (Picture& p : pictures) p.pixels.rgba = p.data.data();
  *width = w;
  *height = h;
  return pictures.back().pixels.id;
}

}  // namespace tvu::help
