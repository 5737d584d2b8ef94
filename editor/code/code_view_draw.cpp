// Drawing the code view: the keys of its retained 32-line blocks and what each
// layer holds (text, gutter, change bars, lit line, underlay, decorations, caret).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/text_hash.h"

namespace tvu::code {
namespace {

constexpr float kMinimumContrast = 4.5f;
constexpr float kNumberRight = 32;
constexpr float kDotLeft = 5;
constexpr float kDotRight = 11;
constexpr float kDotRadius = 3;
constexpr float kBarLeft = 40;
constexpr float kBarRight = 43;
constexpr float kBarRadius = 1.5f;
constexpr uint32_t kDarkBar = 0x7FA8FFFF;
constexpr uint32_t kLightBar = 0x2F62D6FF;
// Colours are packed with red in the top byte and alpha in the lowest. Each band is its bar's
// colour with alpha 1A, about a tenth, so a change to a bar's colour should be made to its band
// too.
constexpr uint32_t kDarkBand = 0x7FA8FF1A;
constexpr uint32_t kLightBand = 0x2F62D61A;
constexpr float kLitBarWidth = 2;
constexpr float kSquiggleStep = 2.5f;
constexpr float kSquiggleAmplitude = 1.2f;
constexpr float kSquiggleWidth = 1.2f;
constexpr float kMaxUnderline = 3;
constexpr float kRowInsetLeft = 4;
constexpr float kRowPadRight = 8;
constexpr float kRowInsetY = 2;
constexpr float kRowRadius = 4;
constexpr float kRowTextLeft = 2;
constexpr float kRowBaselineDrop = 4.5f;
constexpr float kCaretWidth = 2;
constexpr float kCaretInsetGap = 4;  // between the caret and the glyph box
constexpr float kClauseRadius = 2;
constexpr float kMatchRadius = 2;
constexpr float kCloseSize = 24;
constexpr float kTouchCloseSize = 44;
constexpr float kCloseRightGap = 8;

// 8-bit luma below half: 299 R + 587 G + 114 B under 128 000.
bool dark_background(uint32_t rgba) {
  const uint32_t r = rgba >> 24;
  const uint32_t g = (rgba >> 16) & 0xFF;
  const uint32_t b = (rgba >> 8) & 0xFF;
  return 299 * r + 587 * g + 114 * b < 128000;
}

// Hashes the value's raw bytes, so pass plain numbers: padding inside a struct could make equal
// values hash differently.
template <typename T>
void mix(uint64_t& h, const T& value) {
  hashBytes(&h, &value, sizeof value);
}

// The caret may stand before the anchor when a selection was made backwards, while the range tests
// here need start before end.
Range ordered(Pos a, Pos b) { return a < b ? Range{a, b} : Range{b, a}; }

// Columns [from, to) of `r` on `line`, or false when the range misses the line.
bool columns_on(Range r, int32_t line, int32_t length, int32_t& from, int32_t& to) {
  if (line < r.start.line || line > r.end.line) return false;
  from = line == r.start.line ? r.start.column : 0;
  to = line == r.end.line ? r.end.column : length;
  return true;
}

}  // namespace

// Lays one colour over another by the upper one's alpha and returns an opaque result; the lower
// one's alpha is ignored. FFFFFF80 over black gives 808080FF, since 255 * 128 / 255 is 128.
uint32_t blend_colour(uint32_t over, uint32_t under) {
  const double a = static_cast<double>(over & 0xFF) / 255.0;
  uint32_t out = 0xFF;
  // The shifts 24, 16 and 8 visit red, green and blue; the alpha byte was set beforehand.
  for (int shift = 24; shift >= 8; shift -= 8) {
    const double u = static_cast<double>((under >> shift) & 0xFF);
    const double o = static_cast<double>((over >> shift) & 0xFF);
    out |= static_cast<uint32_t>(std::lround(u * (1 - a) + o * a)) << shift;
  }
  return out;
}

// Only the line where an error starts counts, even if its range runs on. draw_under tints that
// same line, and draw_text_block needs to know the ground its text lies on.
bool CodeView::error_starts_on(int32_t line) const {
  for (const Diagnostic& d : diagnostics) {
    if (d.error && d.range.start.line == line) return true;
  }
  return false;
}

// Hashes what draw_text_block draws from, so an unchanged key means that a retained block can be
// kept. Whatever new state affects the text must be mixed in here, or old drawing stays on screen.
// The scroll position is left out because the block is drawn relative to its own top.
uint64_t CodeView::text_block_key(int32_t block) const {
  const Layout& layout = editor.layout;
  const int32_t first = block * kBlockLines;
  const int32_t end = block_end(block);
  uint64_t h = kFnvOffsetBasis;
  mix(h, block);
  mix(h, code_theme().id);
  mix(h, layout.advance);
  mix(h, layout.font_size);
  mix(h, layout.line_height);
  mix(h, layout.ascent);
  const float top = layout.y_of(first);
  for (int32_t line = first; line < end; ++line) {
    const std::string& text = editor.buffer.lines[static_cast<size_t>(line)];
    // The length goes in before the bytes so that moving a line break changes the key: \"ab\",
    // \"c\" and \"a\", \"bc\" hold the same letters.
    mix(h, static_cast<uint64_t>(text.size()));
    hashBytes(&h, text.data(), text.size());
    for (const Token& t : editor.lexer.lines[static_cast<size_t>(line)].tokens) {
      mix(h, static_cast<uint8_t>(t.kind));
      mix(h, t.start);
    }
    // Inlays push the text after them sideways, so their columns and widths matter as much as the
    // text does.
    for (const Layout::Inlay& inlay : layout.lines[static_cast<size_t>(line)].inlays) {
      mix(h, inlay.col);
      mix(h, inlay.width);
    }
    // Offsets are taken from the block's first line, so room added above the block moves it as a
    // whole without changing the key. The first line's own offset is zero and is skipped.
    if (line != first) mix(h, layout.y_of(line) - top);
  }
  if (editor.has_selection()) {
    const Range s = ordered(editor.anchor, editor.caret);
    // A selection counts only for the blocks it touches; the others keep their keys while it grows
    // or moves.
    if (s.start.line < end && s.end.line >= first) {
      mix(h, s.start.line);
      mix(h, s.start.column);
      mix(h, s.end.line);
      mix(h, s.end.column);
    }
  }
  for (const Diagnostic& d : diagnostics) {
    // Errors matter to text only through the tinted line behind them, which enters the contrast
    // test. Warnings leave that ground alone and are left out.
    if (d.error && d.range.start.line >= first && d.range.start.line < end) mix(h, d.range.start.line);
  }
  if (find.shown) {
    for (const Range& m : find.matches) {
      if (m.start.line >= end || m.end.line < first) continue;
      mix(h, m.start.line);
      mix(h, m.start.column);
      mix(h, m.end.line);
      mix(h, m.end.column);
    }
  }
  return h;
}

// Draws each line in three cuts: tokens are joined into runs of one colour, emit splits a run
// where matches or a hard-to-read selection need the text colour, and each segment is split again
// at inlays. All y values start from the top of the block's first line.
void CodeView::draw_text_block(int32_t block, CommandBuffer& out) const {
  const Layout& layout = editor.layout;
  const CodeTheme& ct = code_theme();
  const int32_t first = block * kBlockLines;
  const int32_t end = block_end(block);
  const float top = layout.y_of(first);
  const bool selecting = editor.has_selection();
  const Range selection = ordered(editor.anchor, editor.caret);
  for (int32_t line = first; line < end; ++line) {
    const std::string& text = editor.buffer.lines[static_cast<size_t>(line)];
    if (text.empty()) continue;
    // Centres the glyph box in the line. With a line height of 20, ascent 12 and descent 4, the
    // baseline is 2 + 12 = 14 below the line's top.
    const float baseline =
        (layout.line_height - layout.ascent - layout.descent) / 2 + layout.ascent + layout.y_of(line) - top;
    int32_t sel_from = 0;
    int32_t sel_to = 0;
    const bool has_sel =
        selecting && columns_on(selection, line, static_cast<int32_t>(text.size()), sel_from, sel_to) &&
        sel_to > sel_from;
    const bool error_line = error_starts_on(line);
    const std::vector<Layout::Inlay>& inlays = layout.lines[static_cast<size_t>(line)].inlays;
    // The find matches on this line, as column ranges.
    std::vector<std::pair<int32_t, int32_t>> found;
    if (find.shown) {
      for (const Range& m : find.matches) {
        int32_t from = 0;
        int32_t to = 0;
        if (columns_on(m, line, static_cast<int32_t>(text.size()), from, to)) found.emplace_back(from, to);
      }
    }

    // Draws columns [start, stop) of the current line. It reads the line's selection, matches and
    // inlays from the enclosing loop, so it must be called while that line is being handled.
    auto emit = [&](int32_t start, int32_t stop, uint32_t colour, bool comment) {
      bool low_contrast = false;
      // The contrast is worked out only for a run that overlaps the selection and is not in the
      // plain text colour already, since there would be nothing to switch to.
      if (colour != ct.text && has_sel && sel_from < stop && sel_to > start) {
        // The ground is built up in the order it is painted: background, error tint, then
        // selection. The background is made opaque first so that the blends rest on a solid
        // colour.
        uint32_t ground = ct.background | 0xFF;
        if (error_line) ground = blend_colour(ct.error_line, ground);
        const uint32_t sel_ground = blend_colour(ct.selection, ground);
        low_contrast = contrastRatio(blend_colour(colour, sel_ground), sel_ground) < kMinimumContrast;
      }
      // The ranges drawn in the text colour: the matches, and the selection when it is hard to read on.
      std::vector<std::pair<int32_t, int32_t>> plain = found;
      if (low_contrast) plain.emplace_back(sel_from, sel_to);
      int32_t pos = start;
      while (pos < stop) {
        int32_t seg_end = stop;
        uint32_t seg_colour = colour;
        if (colour != ct.text && !plain.empty()) {
          // covered is the furthest end among the ranges over pos, or -1 when there is none;
          // next_start is the nearest range start still ahead. A run 0 to 10 with a match at 3 to
          // 5 comes out as 0 to 3 in its own colour, 3 to 5 in the text colour, and 5 to 10 in its
          // own again. Both ends lie beyond pos, so the loop always moves on.
          int32_t covered = -1;
          int32_t next_start = stop;
          for (const auto& [from, to] : plain) {
            if (from <= pos && pos < to) covered = std::max(covered, to);
            if (from > pos) next_start = std::min(next_start, from);
          }
          if (covered >= 0) {
            seg_end = std::min(stop, covered);
            seg_colour = ct.text;
          } else {
            seg_end = next_start;
          }
        }
        // Pieces split at every inlay inside the segment.
        int32_t piece = pos;
        for (const Layout::Inlay& inlay : inlays) {
          // Only an inlay strictly inside the segment splits it. The inlays must be in ascending
          // column order, because one that comes after a later column has been passed is skipped.
          if (inlay.col <= piece || inlay.col >= seg_end) continue;
          out.textAt(layout.x_of(editor.buffer, {line, piece}), baseline, kCodeFont + (comment ? ct.italic_comments : 0),
                     layout.font_size, 0, text.data() + piece, static_cast<uint32_t>(inlay.col - piece), seg_colour);
          // The next piece asks x_of for its own start, so the text after an inlay is placed by
          // the layout and not by the width of the text before it.
          piece = inlay.col;
        }
        out.textAt(layout.x_of(editor.buffer, {line, piece}), baseline, kCodeFont + (comment ? ct.italic_comments : 0),
                   layout.font_size, 0, text.data() + piece, static_cast<uint32_t>(seg_end - piece), seg_colour);
        pos = seg_end;
      }
    };

    bool open = false;
    int32_t run_start = 0;
    int32_t run_end = 0;
    uint32_t run_colour = 0;
    bool run_comment = false;
    // Neighbouring tokens with the same colour and comment state become one run, which saves draw
    // commands. Spaces between them are included because run_end jumps to the end of the next
    // token; spaces at the end of a line are not drawn.
    for (const Token& t : editor.lexer.lines[static_cast<size_t>(line)].tokens) {
      if (t.kind == TokenKind::space) {
        const std::string_view bytes(text.data() + t.start, static_cast<size_t>(t.end - t.start));
        // A tab ends the run, so the text after it starts at the layout's x instead of wherever
        // the font would put it.
        if (open && bytes.find('\t') != std::string_view::npos) {
          emit(run_start, run_end, run_colour, run_comment);
          open = false;
        }
        continue;
      }
      const uint32_t colour = ct.color(t.kind);
      const bool comment = t.kind == TokenKind::comment;
      if (open && colour == run_colour && comment == run_comment) {
        run_end = t.end;
        continue;
      }
      if (open) emit(run_start, run_end, run_colour, run_comment);
      open = true;
      run_start = t.start;
      run_end = t.end;
      run_colour = colour;
      run_comment = comment;
    }
    // The loop draws a run only when something ends it, so the line's last run is still waiting
    // here.
    if (open) emit(run_start, run_end, run_colour, run_comment);
  }
}

// Does for the gutter what text_block_key does for the text: it holds what draw_gutter_block draws
// from, and a new input there needs a place here.
uint64_t CodeView::gutter_block_key(int32_t block) const {
  const Layout& layout = editor.layout;
  const int32_t first = block * kBlockLines;
  const int32_t end = block_end(block);
  uint64_t h = kFnvOffsetBasis;
  mix(h, block);
  mix(h, code_theme().id);
  // The last block can be short, so adding or removing lines at the end of the buffer has to
  // change its key.
  mix(h, end);
  mix(h, layout.line_height);
  mix(h, layout.ascent);
  mix(h, layout.font_size);
  mix(h, gutter_extra());
  // The caret's line gets a brighter number, but only with focus. Using -1 for a caret elsewhere
  // means that moving it changes only the blocks it leaves and enters.
  const int32_t caret_line =
      focused && editor.caret.line >= first && editor.caret.line < end ? editor.caret.line : -1;
  mix(h, caret_line);
  const float top = layout.y_of(first);
  for (int32_t line = first + 1; line < end; ++line) mix(h, layout.y_of(line) - top);
  // Extra room below the other lines shows in the offsets of the lines after them. The block's
  // last line has no follower here, yet its room adds to the height of the background.
  mix(h, layout.extra_below(end - 1));
  for (const Diagnostic& d : diagnostics) {
    if (d.range.start.line < first || d.range.start.line >= end) continue;
    mix(h, d.range.start.line);
    mix(h, static_cast<uint8_t>(d.error));
  }
  return h;
}

void CodeView::draw_gutter_block(int32_t block, CommandBuffer& out) const {
  const Layout& layout = editor.layout;
  const CodeTheme& ct = code_theme();
  const int32_t first = block * kBlockLines;
  const int32_t end = block_end(block);
  const float top = layout.y_of(first);
  const float h = layout.line_height;
  // The background reaches past the last line's extra room, so no gap opens before the next block.
  const float bottom = layout.y_of(end - 1) - top + h + layout.extra_below(end - 1);
  out.rect(0, block == 0 ? -kTopPadding : 0, gutter_width(), bottom, 0, ct.background);
  char number[16];
  for (int32_t line = first; line < end; ++line) {
    const float y = layout.y_of(line) - top;
    const float baseline = (h - layout.ascent - layout.descent) / 2 + layout.ascent + y;
    const int length = std::snprintf(number, sizeof number, "%d", line + 1);
    const uint32_t colour = focused && line == editor.caret.line ? ct.text : ct.line_number;
    out.textAt(kNumberRight + gutter_extra(), baseline, kCodeFont, layout.font_size, TVU_TEXT_END, number,
               static_cast<uint32_t>(length), colour);
  }
  // Each diagnostic puts its dot on its start line, so several on one line share a place and the
  // last in the list shows on top.
  for (const Diagnostic& d : diagnostics) {
    const int32_t line = d.range.start.line;
    if (line < first || line >= end) continue;
    const float c = layout.y_of(line) - top + h / 2;
    out.rect(kDotLeft, c - kDotRadius, kDotRight, c + kDotRadius, kDotRadius, d.error ? theme->danger : theme->warning);
  }
}

// Unlike the blocks, the marks are placed in view coordinates, so they depend on the scroll. first
// and last are both included.
void CodeView::draw_changed_marks(CommandBuffer& out, int32_t first, int32_t last) const {
  const float h = editor.layout.line_height;
  const uint32_t colour = dark_background(code_theme().background) ? kDarkBar : kLightBar;
  for (int32_t line : changed_lines()) {
    if (line < first || line > last) continue;
    const float top = line_top_in_view(line);
    out.rect(kBarLeft + gutter_extra(), top + 1, kBarRight + gutter_extra(), top + h - 1, kBarRadius, colour);
  }
}

// Takes lit_line as it is: the range test in draw_under is not repeated here, so the caller has to
// decide whether there is a lit line in view.
void CodeView::draw_lit_gutter(CommandBuffer& out) const {
  const float top = line_top_in_view(lit_line);
  const float h = editor.layout.line_height;
  out.rect(0, top, gutter_width(), top + h, 0, theme->accentTint);
  out.rect(0, top, kLitBarWidth, top + h, 0, theme->accent);
}

// Paints from the widest to the most specific, each over the one before: current line, changed
// lines, lit line, error lines, find matches, and last either the marked clause or the selection.
// Changing the order changes which tint ends up on top.
void CodeView::draw_under(CommandBuffer& out, int32_t first, int32_t last) const {
  const Layout& layout = editor.layout;
  const CodeTheme& ct = code_theme();
  const float h = layout.line_height;
  // x_of measures from the start of the text; adding this shift turns the result into a view
  // position.
  const float shift = text_left() - scroll_x;
  if (!editor.has_selection() && focused) {
    const float top = line_top_in_view(editor.caret.line);
    out.rect(0, top, width, top + h, 0, ct.current_line);
  }
  const uint32_t band = dark_background(ct.background) ? kDarkBand : kLightBand;
  for (int32_t line : changed_lines()) {
    if (line < first || line > last) continue;
    const float top = line_top_in_view(line);
    out.rect(0, top, width, top + h, 0, band);
  }
  // The extra test against the line count keeps out a lit line that the buffer no longer has.
  if (lit_line >= first && lit_line <= last && lit_line < editor.buffer.line_count()) {
    const float top = line_top_in_view(lit_line);
    out.rect(0, top, width, top + h, 0, theme->accentTint);
  }
  // Remembers the last tinted line, so that several errors on it do not lay a translucent tint
  // down repeatedly. Only the previous line is kept, so this works for errors that follow one
  // another in the list.
  int32_t tinted = -1;
  for (const Diagnostic& d : diagnostics) {
    const int32_t line = d.range.start.line;
    if (!d.error || line == tinted || line < first || line > last) continue;
    tinted = line;
    const float top = line_top_in_view(line);
    // The tint also covers the room below the line, where draw_decor puts the error's sentence.
    out.rect(0, top, width, top + h + layout.extra_below(line), 0, ct.error_line);
  }
  if (find.shown) {
    for (size_t i = 0; i < find.matches.size(); ++i) {
      const Range& m = find.matches[i];
      if (m.start.line < first || m.start.line > last) continue;
      const float top = line_top_in_view(m.start.line);
      const uint32_t colour = static_cast<int32_t>(i) == find.current ? ct.current_match : ct.find_match;
      out.rect(layout.x_of(editor.buffer, m.start) + shift, top + 1, layout.x_of(editor.buffer, m.end) + shift,
               top + h - 1, kMatchRadius, colour);
    }
  }
  // While text is marked, only its current clause is highlighted, and the return below keeps the
  // ordinary selection from being painted as well.
  if (editor.marked) {
    const Range clause = editor.marked_selection();
    if (clause.start != clause.end) {
      const Range c = ordered(clause.start, clause.end);
      for (int32_t line = std::max(c.start.line, first); line <= std::min(c.end.line, last); ++line) {
        const float top = line_top_in_view(line);
        const float x0 = line == c.start.line ? layout.x_of(editor.buffer, c.start) : 0;
        const float x1 = line == c.end.line ? layout.x_of(editor.buffer, c.end)
                                            : layout.lines[static_cast<size_t>(line)].width;
        out.rect(x0 + shift, top + 1, x1 + shift, top + h - 1, kClauseRadius, theme->accentTint);
      }
    }
    return;
  }
  if (!editor.has_selection()) return;
  const Range s = ordered(editor.anchor, editor.caret);
  for (int32_t line = std::max(s.start.line, first); line <= std::min(s.end.line, last); ++line) {
    const float top = line_top_in_view(line);
    const float line_width = layout.lines[static_cast<size_t>(line)].width;
    const float x0 = line == s.start.line ? layout.x_of(editor.buffer, s.start) : 0;
    // The right edge has three cases. The last line stops at the selection's end. The first of
    // several runs half a character past its text, to show that the line break is included. A line
    // in between fills the view: with the shift added, width + scroll_x becomes width + text_left,
    // beyond the right edge.
    float x1 = 0;
    if (line == s.end.line) {
      x1 = layout.x_of(editor.buffer, s.end);
    } else if (line == s.start.line) {
      x1 = line_width + layout.advance / 2;
    } else {
      x1 = std::max(line_width, width + scroll_x);
    }
    out.rect(x0 + shift, top, x1 + shift, top + h, 0, ct.selection);
  }
}

// Draws the squiggles first, then the error sentences, then the underlines of marked text. Lines
// first to last are included, and positions are in view coordinates.
void CodeView::draw_decor(CommandBuffer& out, int32_t first, int32_t last) const {
  const Layout& layout = editor.layout;
  const float h = layout.line_height;
  const float shift = text_left() - scroll_x;
  const float baseline_offset = (h - layout.ascent - layout.descent) / 2 + layout.ascent;
  // The distance from a line's top to its underlines. The descent is capped at 3, so a large font
  // does not push them far down: with the baseline at 14 and a descent of 4, this is 3 + 14 + 1 =
  // 18.
  const float u = std::min(layout.descent, kMaxUnderline) + baseline_offset + 1;
  for (const Diagnostic& d : diagnostics) {
    const Range r = d.range;
    for (int32_t line = std::max(r.start.line, first); line <= std::min(r.end.line, last); ++line) {
      const float x0 = (line == r.start.line ? layout.x_of(editor.buffer, r.start) : 0) + shift;
      const float x1 = (line == r.end.line ? layout.x_of(editor.buffer, r.end)
                                           : layout.lines[static_cast<size_t>(line)].width) +
                       shift;
      // An empty range, or an empty line within a longer one, has no width and gets no squiggle.
      if (x1 <= x0) continue;
      const float top = line_top_in_view(line);
      const uint32_t colour = d.error ? theme->danger : theme->warning;
      float x = x0;
      bool down = true;
      while (x < x1) {
        // The last step is cut at the range's end, so a width of 6 is drawn as 2.5, 2.5 and 1.
        // Flipping down after each step makes the next piece start at the height where this one
        // ended.
        const float next = std::min(x + kSquiggleStep, x1);
        const float ya = top + u + (down ? kSquiggleAmplitude : -kSquiggleAmplitude);
        const float yb = top + u + (down ? -kSquiggleAmplitude : kSquiggleAmplitude);
        out.line(x, ya, next, yb, kSquiggleWidth, colour);
        x = next;
        down = !down;
      }
    }
  }

  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter painter = kit::painter(out, *theme, platform, density);
  const kit::Type type = kit::type(kit::TypeRole::Body, density);
  int32_t drawn = -1;
  for (const Diagnostic& d : diagnostics) {
    const int32_t line = d.range.start.line;
    // Only the first error with room below its line gets a sentence; later ones next to it in the
    // list are skipped, as they would be written over it.
    if (!d.error || line == drawn || line < first || line > last) continue;
    const float r = layout.extra_below(line);
    // The layout decides whether a sentence has a row. No extra room means there is nothing to
    // draw, and drawn stays unset for this line.
    if (r <= 0) continue;
    drawn = line;
    const int32_t indent = editor.lexer.lines[static_cast<size_t>(line)].indent;
    // The sentence starts under the line's indent and scrolls sideways with the code, while the
    // close icon is placed from the view's right edge.
    const float ex = layout.x_of(editor.buffer, {line, indent}) + shift;
    const float row_top = line_top_in_view(line) + h;
    const float text_width = painter.measure(type, d.sentence.c_str()).width;
    out.rect(ex - kRowInsetLeft, row_top + kRowInsetY, ex + text_width + kRowPadRight, row_top + r - kRowInsetY,
             kRowRadius, theme->dangerTint);
    painter.words(ex + kRowTextLeft, row_top + r / 2 + kRowBaselineDrop, type, 0, d.sentence.c_str(), theme->text);
    const Box close = diagnostic_close_rect(line);
    kit::drawIcon(out, kit::Icon::Close, close.x + close.w / 2, close.y + close.h / 2, kit::sizes(density).iconSize,
                  theme->textSecondary);
  }

  if (editor.marked) {
    const Range m = ordered(editor.marked_start, editor.marked_end);
    const CodeTheme& ct = code_theme();
    for (int32_t line = std::max(m.start.line, first); line <= std::min(m.end.line, last); ++line) {
      const float top = line_top_in_view(line);
      const float x0 = (line == m.start.line ? layout.x_of(editor.buffer, m.start) : 0) + shift;
      const float x1 = (line == m.end.line ? layout.x_of(editor.buffer, m.end)
                                           : layout.lines[static_cast<size_t>(line)].width) +
                       shift;
      // The underline is drawn in by 1 at both ends, so it stays apart from whatever is next to
      // it.
      out.line(x0 + 1, top + u, x1 - 1, top + u, 1, ct.text);
    }
    const Range clause = editor.marked_selection();
    // The clause gets a thicker accent line over the thin one, but only when it lies within a
    // single line.
    if (clause.start != clause.end && clause.start.line == clause.end.line) {
      const Range c = ordered(clause.start, clause.end);
      const float top = line_top_in_view(c.start.line);
      out.line(layout.x_of(editor.buffer, c.start) + shift + 1, top + u, layout.x_of(editor.buffer, c.end) + shift - 1,
               top + u, 2, theme->accent);
    }
  }
}

// The caret is hidden without focus, during a selection and while text is marked, since draw_under
// and draw_decor show the position in other ways then.
void CodeView::draw_caret(CommandBuffer& out) const {
  if (!focused || editor.has_selection() || editor.marked) return;
  // The blink repeats every second: the caret shows until kBlinkHalf into it and is hidden for the
  // rest. Setting blink_start to the present makes it solid again at once. A blink_start later
  // than now counts as zero time passed, so the caret shows.
  const double t = std::max(now - blink_start, 0.0);
  if (t > kBlinkHalf && t - std::floor(t) >= kBlinkHalf) return;
  const Box c = caret_rect();
  // Besides the top and bottom of the view, this drops a caret that sideways scrolling has moved
  // under the gutter.
  if (c.y + c.h < code_top() || c.y > visible_height() || c.x < gutter_width()) return;
  const Layout& layout = editor.layout;
  // Shortens the caret to the glyph box plus a gap of 4. A height of 24 with ascent 12 and descent
  // 4 gives an inset of 2 at each end; in a tighter line it stops at zero, so the caret is never
  // taller than its box.
  const float inset = std::max((c.h - layout.ascent - layout.descent - kCaretInsetGap) / 2, 0.0f);
  out.rect(c.x, c.y + inset, c.x + kCaretWidth, c.y + c.h - inset, 1, code_theme().caret);
}

// Gives an empty box when the line has no sentence row. The button is centred on the row's height
// and may be taller than it: in touch mode a row of 30 gives (30 - 44) / 2 = -7, so the box
// reaches 7 above and 7 below the row.
Box CodeView::diagnostic_close_rect(int32_t line) const {
  const float r = editor.layout.extra_below(line);
  if (r <= 0) return {};
  const float s = touch ? kTouchCloseSize : kCloseSize;
  return {width - kCloseRightGap - s, line_top_in_view(line) + editor.layout.line_height + (r - s) / 2, s, s};
}

}  // namespace tvu::code
