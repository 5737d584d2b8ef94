// The code panels of a mechanic's page: numbered lines coloured by the code
// editor's lexer and colour roles, long lines wrapped under their indent and a
// token too wide for the room cut at a character boundary.
#include <algorithm>
#include <cmath>

#include "editor/code/lexer.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

constexpr float kGutterPad = 16;
constexpr float kPanelInset = 10;
constexpr int32_t kWrapIndent = 4;  // character widths beyond a continued line's own indent
constexpr uint32_t kPanelTint = 4;  // the outlined tint

// The end of the longest prefix of `text` no wider than `room`, on a UTF-8 character boundary; at least one character.
size_t fitting(const kit::Painter& p, kit::Type type, std::string_view text, float room) {
  size_t end = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = at + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string piece(text.substr(0, next));
    if (end > 0 && p.measure(type, piece.c_str()).width > room) break;
    end = next;
    at = next;
  }
  return end;
}

}  // namespace

float ProjectSettingsView::codePanel(const kit::Painter& p, const std::string& text, uint32_t maxLines, float left,
                                     float top, float right) {
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  const TVUTextMetrics m = p.measure(mono, "Ag");
  const float line = std::ceil(m.ascent + m.descent + 2);
  const float charWidth = std::max(1.0f, p.measure(mono, "0").width);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < maxLines) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(std::string_view(text).substr(start));
      break;
    }
    lines.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  const size_t panelItem = items.size();
  putItem(kItemTint, left, top, right, top, "", 0, kPanelTint);
  const std::string widest = std::to_string(lines.size());
  const float gutter = std::ceil(p.measure(mono, widest.c_str()).width) + kGutterPad;
  const float textLeft = left + kPanelInset + gutter;
  const float textRight = right - kPanelInset;
  const float middle = (textLeft + textRight) / 2;
  float y = top + kPanelInset;
  code::LexState state = code::LexState::normal;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view source = lines[n];
    code::LexedLine lexed = code::lex_line(source, state);
    state = lexed.end_state;
    code::assign_roles(source, lexed.tokens);
    const std::string number = std::to_string(n + 1);
    const float numberWidth = std::ceil(p.measure(mono, number.c_str()).width);
    putItem(kItemCodeColour, textLeft - kGutterPad / 2 - numberWidth, y, textLeft - kGutterPad / 2, y + line, number, 0,
            kPanelTint);
    // Where a continued row starts: under the line's own indent, unless that passes the middle.
    int32_t indent = 0;
    while (indent < static_cast<int32_t>(source.size()) && (source[indent] == ' ' || source[indent] == '\t')) ++indent;
    float continued = textLeft + static_cast<float>(indent + kWrapIndent) * charWidth;
    if (continued > middle) continued = textLeft + kWrapIndent * charWidth;
    float x = textLeft;
    for (const code::Token& token : lexed.tokens) {
      std::string_view rest = source.substr(static_cast<size_t>(token.start), static_cast<size_t>(token.end - token.start));
      while (!rest.empty()) {
        const std::string piece(rest);
        const float width = p.measure(mono, piece.c_str()).width;
        if (x + width <= textRight) {
          if (token.kind != code::TokenKind::space) {
            putItem(kItemToken, x, y, x + width, y + line, piece, 0, static_cast<uint32_t>(token.kind));
          }
          x += width;
          break;
        }
        if (x > continued) {
          // The token goes to the next row whole when it fits there.
          y += line;
          x = continued;
          if (token.kind == code::TokenKind::space) break;
          continue;
        }
        const size_t cut = fitting(p, mono, rest, textRight - x);
        const std::string head(rest.substr(0, cut));
        if (token.kind != code::TokenKind::space) {
          putItem(kItemToken, x, y, textRight, y + line, head, 0, static_cast<uint32_t>(token.kind));
        }
        rest.remove_prefix(cut);
        y += line;
        x = continued;
      }
    }
    y += line;
  }
  y += kPanelInset;
  items[panelItem].bottom = y;
  add(kRoleText, 0, 0, ("code." + std::to_string(panelItem)).c_str(), text.c_str(), left, top, right, y, 0,
      kLayerContent);
  return y;
}

}  // namespace tvu::settings
