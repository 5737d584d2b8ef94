// The signature card: which call the caret stands in and what it calls (the
// engine's table, the module's own functions, the sibling modules), when the
// card is armed, dismissed and shown, its content, its place and its link.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/api_table.h"
#include "editor/code/code_view.h"
#include "editor/code/help_reference.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/home/library/help_library.h"

namespace tvu::code {
namespace {

L10nLiteral no_preview_text = l10nLiteral("Worked out when the game runs: no preview.");
L10nLiteral default_text = l10nLiteral("default {value}");
L10nLiteral reference_text = l10nLiteral("Reference");
L10nLiteral file_line_text = l10nLiteral("{file}, line {line}");
L10nLiteral parameters_label = l10nLiteral("Parameters");
L10nLiteral parameter_value = l10nLiteral("Parameter {index} of {count}: {name}");

// A function header is read over at most this many lines.
constexpr int32_t kHeaderLines = 8;
// Above this many lines signature_layout shows a window of parameters around the current one
// instead of the whole list.
constexpr size_t kMostCardLines = 3;
constexpr uint32_t kSignatureValueBytes = 256;
constexpr uint32_t kRoleFocusTouch = 1;

// Measures of the card for each input kind. The card's height takes summary_row when there is a
// summary or a link and bottom when there is neither, so the two are not added together.
struct CardSizes {
  float pad, top, param_row, summary_row, bottom, summary_cap, min_width, max_width, link_height;
};
constexpr CardSizes kPointerCard{12, 6, 20, 28, 4, 440, 240, 460, 24};
constexpr CardSizes kTouchCard{14, 8, 24, 38, 6, 560, 300, 600, 34};

// The role numbers are positions in kit::TypeRole. Reordering that enum would change the fonts the
// card is measured in, while draw_signature names its roles and would not follow.
uint32_t role_font(int role, bool touch) {
  return kit::type(static_cast<kit::TypeRole>(role), touch ? kit::Density::Touch : kit::Density::Regular).font;
}

// Strips spaces and tabs only. The result is a copy, so it stays valid after the text behind the
// view is gone.
std::string trimmed_copy(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

std::string formatted(const char *pattern, std::initializer_list<L10nArg> args) {
  char out[kSignatureValueBytes];
  l10nFormat(out, sizeof out, pattern, args.begin(), static_cast<uint32_t>(args.size()));
  return out;
}

// The first line of a docstring among the two lines after `line`, or empty.
std::string docstring_line(const TextBuffer &buffer, int32_t line) {
  for (int32_t l = line + 1; l <= line + 2 && l < buffer.line_count(); ++l) {
    const std::string text = trimmed_copy(buffer.lines[static_cast<size_t>(l)]);
    // Blank lines are skipped, but the first line with text decides: if it does not start with a
    // quote there is no docstring, and the second line is not tried.
    if (text.empty()) continue;
    // Triple quotes must be tried before single ones. Otherwise a line opening with three quotes
    // would match the one-quote opener, find its closing quote at once and give an empty text.
    for (const std::string_view opener : {"\"\"\"", "'''", "\"", "'"}) {
      if (!text.starts_with(opener)) continue;
      const std::string_view rest = std::string_view(text).substr(opener.size());
      // When the closing quotes are on a later line, find gives npos and substr keeps the whole
      // rest of this line.
      return trimmed_copy(rest.substr(0, rest.find(opener)));
    }
    return {};
  }
  return {};
}

// A sibling module's function by name, from its interface rows.
bool sibling_function(const std::vector<ModuleApi> &apis, const std::vector<Symbol> &symbols, std::string_view module,
                      std::string_view name, Signature *out) {
  for (const ModuleApi &api : apis) {
    if (api.name != module) continue;
    for (const CompletionItem &row : api.items) {
      if (row.kind != CompletionKind::function || row.label != name) continue;
      Signature parsed;
      // A row whose detail does not parse is passed over, and the search goes on to later rows.
      if (!parse_signature(row.detail, parsed)) continue;
      parsed.doc = row.doc;
      parsed.module = api.name;
      // The line stays -1 unless a matching symbol is found. The rest of the card's code reads -1
      // as having no source line to show or jump to.
      parsed.line = -1;
      for (const Symbol &s : symbols) {
        if (s.module == module && s.name == name && s.kind == SymbolKind::function) {
          parsed.line = s.line;
          break;
        }
      }
      *out = std::move(parsed);
      return true;
    }
  }
  return false;
}

}  // namespace

// Fills both sibling lists once and then reuses them. Changes to checker.siblings show up here
// only after siblings_scanned has been cleared, because the flag is the sole test.
void CodeView::scan_siblings() {
  if (siblings_scanned) return;
  sibling_symbols.clear();
  sibling_apis.clear();
  for (const auto &[name, text] : checker.siblings) {
    sibling_apis.push_back(module_api(name, text));
    sibling_symbols.push_back(Symbol{name, SymbolKind::module, 0, name});
    for (Symbol s : collect_symbols(text)) {
      if (s.kind != SymbolKind::function && s.kind != SymbolKind::component) continue;
      s.module = name;
      sibling_symbols.push_back(std::move(s));
    }
  }
  siblings_scanned = true;
}

// Finds the signature for a call and writes it to out on success. A plain name is looked up in the
// engine's table first, then in this module, then in the siblings, so an engine function hides a
// local one of the same name.
bool CodeView::resolve_signature(const CallContext &call, Signature *out) const {
  if (!call.found) return false;
  if (!call.receiver.empty()) {
    for (const ModuleApi &api : sibling_apis) {
      // A receiver that names a sibling module settles the matter. If that module lacks the
      // function the result is false, with no attempt to infer a type for the receiver.
      if (api.name == call.receiver) return sibling_function(sibling_apis, sibling_symbols, api.name, call.name, out);
    }
    return api_signature(infer_type(editor, call.receiver, call.paren), call.name, *out, true);
  }
  if (api_signature("", call.name, *out, true)) return true;
  const TextBuffer &buffer = editor.buffer;
  for (const std::vector<Symbol> &row : symbols.rows) {
    for (const Symbol &s : row) {
      if (s.kind != SymbolKind::function || s.name != call.name) continue;
      std::string header;
      int32_t depth = 0;
      bool opened = false;
      int32_t last = s.line;
      // Joins the lines of a header that is broken inside its parentheses. For "def move(x,"
      // followed by "y=(0, 0)):" the depth is 1 after the first line and 0 after the second, where
      // the loop ends.
      for (int32_t l = s.line; l < buffer.line_count() && l < s.line + kHeaderLines; ++l) {
        const std::string &text = buffer.lines[static_cast<size_t>(l)];
        header += text;
        header += ' ';
        last = l;
        for (const char c : text) {
          if (c == '(') {
            opened = true;
            ++depth;
          } else if (c == ')') {
            --depth;
          }
        }
        // Without the opened test a first line that has no parenthesis yet would end the loop, as
        // its depth is already 0.
        if (opened && depth <= 0) break;
      }
      std::string trimmed = trimmed_copy(header);
      // The colon is dropped before parsing, and the second trim removes blanks that stood in
      // front of it.
      if (!trimmed.empty() && trimmed.back() == ':') trimmed.pop_back();
      Signature parsed;
      if (!parse_signature(trimmed_copy(trimmed), parsed)) continue;
      parsed.line = s.line;
      parsed.module = checker.module_name;
      // The search starts after the header's last line, not after s.line, so that a docstring
      // under a header of several lines is found.
      parsed.doc = docstring_line(buffer, last);
      *out = std::move(parsed);
      return true;
    }
  }
  // Siblings are tried in list order, and the first one with a function of this name wins.
  for (const ModuleApi &api : sibling_apis) {
    if (sibling_function(sibling_apis, sibling_symbols, api.name, call.name, out)) return true;
  }
  return false;
}

// Brings the card's state in line with the caret. A trigger arms the card at the present call;
// without one, a card that is not armed stays down. Arming and dismissal are each tied to the
// parenthesis they were made at and lapse once the caret leaves that call.
void CodeView::refresh_signature(bool trigger) {
  const bool was_visible = signature_visible();
  const int32_t old_param = signature_param;
  const bool old_no_preview = signature_no_preview;
  if (signature_armed && !caret_in_call(editor, editor.caret, signature_armed_paren)) signature_armed = false;
  if (signature_dismissed && !caret_in_call(editor, editor.caret, signature_dismissed_paren)) {
    signature_dismissed = false;
  }
  if (!trigger && !signature_armed) {
    signature_resolved = false;
    if (was_visible) dirty = 1;
    return;
  }
  signature_call = call_context(editor, editor.caret);
  signature_no_preview = false;
  if (!signature_call.found) {
    signature_resolved = false;
    signature_armed = false;
  } else {
    // The parenthesis is stored only when arming, so a further trigger while armed keeps the first
    // one. The call being described is read afresh each time and may differ from the one that
    // armed the card.
    if (trigger && !signature_armed) {
      signature_armed = true;
      signature_armed_paren = signature_call.paren;
    }
    // The sibling lists must be filled before resolve_signature, which is const and only reads
    // them.
    scan_siblings();
    signature_resolved = resolve_signature(signature_call, &signature);
    signature_param = signature_resolved ? signature.current(signature_call.positional, signature_call.keyword) : -1;
    // Only a signature without a source line is checked for previews. A parameter of -1 must be
    // ruled out first, as it is used as an index below.
    if (signature_resolved && signature_param >= 0 && signature.line == -1) {
      const Param &p = signature.params[static_cast<size_t>(signature_param)];
      if (asset_source(p.source)) {
        const std::vector<CallArgument> arguments = call_arguments(editor, signature_call.paren);
        // True for an argument that is present, not empty and not a string literal, such as a
        // variable or an expression.
        const auto computed = [](const CallArgument *a) { return a != nullptr && !a->is_string && !a->text.empty(); };
        // For an animation parameter the image arguments of the same call decide, not the
        // animation argument itself: one image given as an expression is enough to rule out the
        // preview.
        if (p.source == ValueSource::animation) {
          for (size_t j = 0; j < signature.params.size(); ++j) {
            if (signature.params[j].source == ValueSource::image &&
                computed(argument_for(arguments, signature, static_cast<int32_t>(j)))) {
              signature_no_preview = true;
            }
          }
        } else if (!signature_call.in_string) {
          signature_no_preview = computed(argument_for(arguments, signature, signature_param));
        }
      }
    }
  }
  // A card that was or is visible gets a new layout even if the parameter is the same, because the
  // call or its text may have changed.
  if (signature_no_preview != old_no_preview || was_visible || signature_visible() || signature_param != old_param) {
    dirty = 1;
    markLayout();
  }
}

// Tells whether the card has something to show, leaving aside whether there is room. A dismissal
// counts only for the parenthesis it was made at, so the card can still show for another call.
bool CodeView::signature_engaged() const {
  return focused && signature_armed && signature_resolved && signature_call.found && !editor.marked &&
         !symbol_picker_open() && !(signature_dismissed && signature_dismissed_paren == signature_call.paren);
}

bool CodeView::signature_visible() const { return signature_engaged() && !tile_crowds_card(); }

// Disarming first makes refresh_signature store the parenthesis of the present call instead of
// keeping an older one. Clearing the dismissal lets a card that was closed here come back.
void CodeView::show_parameters() {
  ensure_metrics();
  signature_dismissed = false;
  signature_armed = false;
  refresh_signature(true);
  dirty = 1;
}

void CodeView::dismiss_signature() {
  signature_dismissed = true;
  signature_dismissed_paren = signature_call.paren;
  dirty = 1;
  markLayout();
}

// Works out the card's texts, line breaks and size. It runs anew for each caller, so placing, hit
// targets and drawing agree as long as the state does not change between them. Only the lookup in
// the reference is kept from call to call.
SignatureLayout CodeView::signature_layout() const {
  SignatureLayout out;
  if (!signature_resolved) return out;
  const CardSizes &k = touch ? kTouchCard : kPointerCard;
  const Layout &code = editor.layout;
  const int32_t current = signature_param;
  if (current >= 0 && static_cast<size_t>(current) < signature.params.size()) {
    const Param &p = signature.params[static_cast<size_t>(current)];
    out.param_name = p.name;
    // The library's generation is part of the key, so the kept lines are fetched again when it
    // changes, even for the same parameter.
    const std::string key = signature.reference + "|" + p.name + "|" + std::to_string(help::library().generation());
    if (key != param_line_key) {
      param_line_key = key;
      param_line_text.clear();
      param_line_second.clear();
      if (!signature.reference.empty())
        reference_param_line(signature.reference, p.name, param_line_text, param_line_second);
    }
    out.param_line = param_line_text;
    out.param_default = param_line_second;
    if (signature_no_preview) out.param_line = no_preview_text.text();
    // The default written in the signature replaces the second text from the reference.
    if (!p.default_text.empty())
      out.param_default = formatted(default_text.text(), {{"value", 0, p.default_text.c_str(), 0}});
  }
  out.summary = signature.doc;
  if (signature.line == -1) {
    if (!signature.reference.empty()) out.link = std::string(reference_text.text()) + " \u203A";
  } else {
    // Lines are counted from 0 inside the editor and from 1 in what the user reads.
    const std::string line = std::to_string(signature.line + 1);
    out.link =
        formatted(file_line_text.text(), {{"file", 0, signature.module.c_str(), 0}, {"line", 0, line.c_str(), 0}}) +
        " \u203A";
  }
  const float text_width = code.measure(signature.text());
  const float param_width = current >= 0 ? code.measure(out.param_name + " " + out.param_default) +
                                               measure_ui(role_font(3, touch != 0), out.param_line) + 16
                                         : 0;
  // The cap keeps a long summary from stretching the card; draw_signature cuts the summary off
  // before the link.
  const float summary_width =
      std::min(measure_ui(role_font(5, touch != 0), out.summary) + measure_ui(role_font(4, touch != 0), out.link) + 24,
               k.summary_cap);
  // On the pointer card a widest part of 300 gives 300 + 24 + 2 = 326, which lies between the
  // limits of 240 and 460.
  out.width = std::clamp(std::max({text_width, param_width, summary_width}) + k.pad * 2 + 2, k.min_width, k.max_width);
  // Fitting the view comes last and outranks the minimum: a view 200 wide gets a card of 192.
  out.width = std::min(out.width, width - 8);
  const float wrap = out.width - k.pad * 2 - 2;
  const float space = code.measure(" ");
  // Breaks the parameters first to last into lines that fit the wrap width. Dots stand for those
  // left out on either side. A comma or the closing parenthesis is part of its parameter's piece,
  // so it cannot wrap alone, and draw_signature relies on it being the last character.
  const auto lines_of = [&](size_t first, size_t last) {
    std::vector<std::vector<SignaturePiece>> lines;
    std::vector<SignaturePiece> pieces;
    const size_t count = signature.params.size();
    if (count == 0) {
      pieces.push_back({signature.name + "()", -1});
    } else {
      pieces.push_back({signature.name + "(", -1});
      if (first > 0) pieces.push_back({"\u2026,", -1});
      for (size_t i = first; i <= last; ++i) {
        pieces.push_back({signature.param_text(i) + (i + 1 == count ? ")" : ","), static_cast<int32_t>(i)});
      }
      if (last + 1 < count) pieces.push_back({"\u2026)", -1});
    }
    float x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const float w = code.measure(pieces[i].text);
      // The first parameter follows the parenthesis directly and later pieces are set off by a
      // space. The drawing loop repeats this rule and the indent of two spaces on wrapped lines,
      // so a change here must be made there too.
      const float start = i == 0 ? 0 : (i == 1 ? x : x + space);
      if (lines.empty() || (start + w > wrap && !lines.back().empty())) {
        if (!lines.empty()) {
          lines.emplace_back();
          x = space * 2 + w;
          lines.back().push_back(std::move(pieces[i]));
          continue;
        }
        lines.emplace_back();
      }
      x = start + w;
      lines.back().push_back(std::move(pieces[i]));
    }
    return lines;
  };
  const size_t count = signature.params.size();
  out.lines = lines_of(0, count == 0 ? 0 : count - 1);
  if (out.lines.size() > kMostCardLines && count > 0) {
    // Starts with the current parameter alone and widens by one to the right and one to the left
    // in turn while three lines suffice. With parameter 5 current the tries run 5 to 6, then 4 to
    // 6, then 4 to 7.
    size_t first = current >= 0 ? static_cast<size_t>(current) : 0;
    size_t last = first;
    bool grew = true;
    while (grew) {
      grew = false;
      if (last + 1 < count && lines_of(first, last + 1).size() <= kMostCardLines) {
        ++last;
        grew = true;
      }
      if (first > 0 && lines_of(first - 1, last).size() <= kMostCardLines) {
        --first;
        grew = true;
      }
    }
    out.lines = lines_of(first, last);
  }
  const bool param_row = !out.param_name.empty() && (!out.param_line.empty() || !out.param_default.empty());
  // An empty name is how draw_signature learns that the row is absent, so it must be cleared
  // whenever the height leaves the row out.
  if (!param_row) out.param_name.clear();
  // On a pointer card with two code lines of 20, a parameter row and a summary this is 28 + 20 +
  // 40 + 6 + 2 = 96.
  out.height = (out.summary.empty() && out.link.empty() ? k.bottom : k.summary_row) + (param_row ? k.param_row : 0) +
               static_cast<float>(out.lines.size()) * code.line_height + k.top + 2;
  return out;
}

// Places the card near the call, or returns an empty box, which callers recognise by its height of
// 0. It asks signature_engaged rather than signature_visible, so the place can be worked out even
// while a tile crowds the card.
Box CodeView::signature_card_rect() const {
  if (!signature_engaged() || width <= 0) return {};
  const SignatureLayout card = signature_layout();
  if (card.lines.empty()) return {};
  const float origin = text_left() - scroll_x;
  // If the callee starts on another line its column means nothing here, so the caret gives the
  // horizontal place.
  const Pos anchor = signature_call.callee_start.line == editor.caret.line ? signature_call.callee_start : editor.caret;
  // The outer max wins, so a card too wide for both margins keeps its left edge at 4.
  const float x =
      std::max(std::min(origin + editor.layout.x_of(editor.buffer, anchor) - 13, width - card.width - 4), 4.0f);
  const float top = line_top_in_view(editor.caret.line);
  float y = top - 4 - card.height;
  if (y < code_top() + 4) y = top + editor.layout.line_height + 4;
  return {x, y, card.width, card.height};
}

Box CodeView::signature_rect() const { return signature_visible() ? signature_card_rect() : Box{}; }

Box CodeView::signature_link_rect() const {
  const Box card = signature_card_rect();
  if (card.h <= 0) return {};
  const SignatureLayout layout = signature_layout();
  if (layout.link.empty()) return {};
  const CardSizes &k = touch ? kTouchCard : kPointerCard;
  // The 12 is 6 on each side of the words. The box reaches 6 into the card's padding, so the words
  // themselves end at the padding's edge.
  const float w = std::min(card.w - 2 * k.pad, measure_ui(role_font(4, touch != 0), layout.link) + 12);
  return {card.x + card.w - k.pad - w + 6, card.y + card.h - 2 - k.link_height, w, k.link_height};
}

// Opens the reference for a signature without a source line and jumps to the definition otherwise.
// Returns false when there was nothing to open.
bool CodeView::open_signature_link() {
  if (!signature_resolved) return false;
  if (signature.line == -1) {
    if (signature.reference.empty()) return false;
    requestOpen(3, signature.reference.c_str(), nullptr);
    markLayout();
    return true;
  }
  NavEntry entry;
  entry.name = signature.name;
  entry.module = signature.module;
  entry.line = signature.line;
  go_to_entry(entry);
  markLayout();
  return true;
}

// Gives the text set as the value of the card's target: the first of three parameters reads as 1
// of 3, and with no current parameter the whole signature is given.
std::string CodeView::signature_value() const {
  if (signature_param < 0 || static_cast<size_t>(signature_param) >= signature.params.size()) return signature.text();
  const std::string name = signature.params[static_cast<size_t>(signature_param)].name;
  return formatted(parameter_value.text(), {{"index", 1, nullptr, signature_param + 1},
                                            {"count", 1, nullptr, static_cast<int64_t>(signature.params.size())},
                                            {"name", 0, name.c_str(), 0}});
}

void CodeView::layout_signature() {
  const Box card = signature_rect();
  if (card.h <= 0) return;
  const int32_t group = targets.add(-1, kRoleGroup, "code.signature", parameters_label.text(), card.x, card.y,
                                    card.x + card.w, card.y + card.h, touch ? kRoleFocusTouch : 0);
  targets.setValue(group, signature_value().c_str());
  targets.targets[group].scrolls = 0;
  targets.targets[group].layer = kLayerCards;
  targets.targets[group].data[0] = kActionSignature;
  const Box link = signature_link_rect();
  if (link.h <= 0) return;
  // The link hangs under the group, so the group has to be added first. Its identifier must stay
  // the same as the one draw_signature looks up for the hover and press state.
  const int32_t t = targets.add(group, kRoleLink, "code.signature.reference", signature_layout().link.c_str(), link.x,
                                link.y, link.x + link.w, link.y + link.h, kActionPress | kActionFocus);
  targets.targets[t].scrolls = 0;
  targets.targets[t].layer = kLayerCards;
  targets.targets[t].data[0] = kActionSignatureLink;
}

}  // namespace tvu::code

namespace tvu::code {

void CodeView::draw_signature(CommandBuffer &out) const {
  const Box card = signature_rect();
  if (card.h <= 0) return;
  const SignatureLayout content = signature_layout();
  const CardSizes &k = touch ? kTouchCard : kPointerCard;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const CodeTheme &ct = code_theme();
  const Layout &code = editor.layout;
  constexpr float kRadius = 12;
  const float right = card.x + card.w;
  const float clip = right - k.pad;
  kit::floatingShadow(p, card.x, card.y, right, card.y + card.h, kRadius);
  out.rect(card.x, card.y, right, card.y + card.h, kRadius, theme->raised);
  out.stroke(card.x, card.y, right, card.y + card.h, kRadius, theme->hairline);
  // Draws one run of code text and returns its full width even when it was cut at the clip edge,
  // so x can end up beyond that edge.
  const auto code_text = [&](float x, float baseline, std::string_view text, uint32_t colour) {
    TVUCommand *c =
        out.textAt(x, baseline, kCodeFont, code.font_size, 0, text.data(), static_cast<uint32_t>(text.size()), colour);
    if (x + code.measure(text) > clip) {
      c->flags = TVU_CLIP_END;
      c->x1 = clip;
    }
    return code.measure(text);
  };
  const float space = code.measure(" ");
  float top = card.y + k.top;
  for (size_t l = 0; l < content.lines.size(); ++l) {
    const float bottom = top + code.line_height;
    // Centres the text in its line: a height of 20 with ascent 12 and descent 4 leaves 4 over, so
    // the baseline is at top + 12 + 2.
    const float baseline = top + code.ascent + (code.line_height - code.ascent - code.descent) / 2;
    float x = card.x + k.pad + (l > 0 ? space * 2 : 0);
    const auto &line = content.lines[l];
    for (size_t i = 0; i < line.size(); ++i) {
      if (i > 0 && !(l == 0 && i == 1)) x += space;
      const SignaturePiece &piece = line[i];
      std::string_view text = piece.text;
      if (piece.param < 0) {
        const size_t paren = text.find('(');
        if (l == 0 && i == 0 && paren != std::string_view::npos) {
          x += code_text(x, baseline, text.substr(0, paren), ct.function);
          x += code_text(x, baseline, text.substr(paren), ct.punct);
        } else {
          x += code_text(x, baseline, text, ct.punct);
        }
        continue;
      }
      // Each parameter piece ends in the comma or parenthesis added by signature_layout, so there
      // is always a last character to split off.
      const std::string_view tail = text.substr(text.size() - 1);
      text.remove_suffix(1);
      // The piece "speed=5," splits into speed, =5 and the comma. A name that starts with a star
      // is kept whole.
      const size_t eq = text.starts_with("*") ? std::string_view::npos : text.find('=');
      const std::string_view name = text.substr(0, eq);
      const std::string_view rest = eq == std::string_view::npos ? std::string_view() : text.substr(eq);
      const bool current = piece.param == signature_param;
      if (current) {
        const float w = code.measure(name);
        out.rect(x - 2, top + 1, x + w + 2, bottom - 1, 3, theme->accentTint);
        out.rect(x - 2, bottom - 3, x + w + 2, bottom - 1, 0, theme->accent);
      }
      x += code_text(x, baseline, name, current ? theme->accentInk : theme->textSecondary);
      x += code_text(x, baseline, rest, current ? theme->accentInk : theme->textTertiary);
      x += code_text(x, baseline, tail, ct.punct);
    }
    top = bottom;
  }
  if (!content.param_name.empty()) {
    const float row_bottom = top + k.param_row;
    const kit::Type small = kit::type(kit::TypeRole::Caption, density);
    const kit::Type body = kit::type(kit::TypeRole::Body, density);
    const float baseline = p.baseline(body, top, row_bottom);
    float x = card.x + k.pad;
    x += code_text(x, baseline, content.param_name, theme->text) + 6;
    if (!content.param_default.empty()) {
      p.wordsTo(x, baseline, small, content.param_default.c_str(), clip, theme->textTertiary);
      x += p.measure(small, content.param_default.c_str()).width + 8;
    }
    // A long name or default may have pushed x past the edge, and then the description is left
    // out.
    if (!content.param_line.empty() && x < clip) {
      p.wordsTo(x, baseline, body, content.param_line.c_str(), clip, theme->textSecondary);
    }
    top = row_bottom;
  }
  // The same test picks k.bottom as the card's last part in signature_layout, so no height is set
  // aside for a separator here.
  if (content.summary.empty() && content.link.empty()) return;
  const float separator = top + 4;
  out.rect(card.x + 1, separator, right - 1, separator + 1, 0, theme->separator);
  const kit::Type summary_type = kit::type(touch ? kit::TypeRole::Body : kit::TypeRole::Caption, density);
  const kit::Type link_type = kit::type(kit::TypeRole::Label, density);
  const Box link = signature_link_rect();
  const float summary_clip = link.h > 0 ? link.x - 6 : clip;
  p.wordsTo(card.x + k.pad, p.baseline(summary_type, separator, separator + k.summary_row - 4), summary_type,
            content.summary.c_str(), summary_clip, theme->textSecondary);
  if (link.h <= 0) return;
  // Before layout_signature has added the link's target the lookup fails, and the link is drawn in
  // its plain state.
  const int32_t t = targets.find(targetId("code.signature.reference"));
  const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
  if (state.hovered || state.pressed || state.focused) {
    out.rect(link.x, link.y + 2, link.x + link.w, link.y + link.h - 2, 6, theme->fill);
  }
  p.words(link.x + 6, p.baseline(link_type, link.y, link.y + link.h), link_type, 0, content.link.c_str(),
          theme->accentInk);
}

}  // namespace tvu::code
