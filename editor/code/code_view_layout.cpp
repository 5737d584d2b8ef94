// The code view's hit targets: the document itself, with its value text, the
// find bar's controls and the close buttons of the error rows.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "editor/code/code_view.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Bytes of each formatted part of the value text, and of the whole.
constexpr uint32_t kValuePartBytes = 64;
constexpr uint32_t kValueBytes = 192;

L10nLiteral code_label = l10nLiteral("Code");
L10nLiteral hide_message = l10nLiteral("Hide Message");
L10nLiteral value_format = l10nLiteral("{file}, {lines}, {problems}");

std::string counted(const char* singular, const char* plural, size_t count) {
  const char* format = l10nLookupPlural(l10nHash(singular), singular, plural, static_cast<int64_t>(count));
  const L10nArg arg{"count", 1, nullptr, static_cast<int64_t>(count)};
  char out[kValuePartBytes];
  l10nFormat(out, sizeof out, format, &arg, 1);
  return out;
}

bool overlaps(const Box& a, const Box& b) {
  return b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

std::string CodeView::document_value() const {
  const std::string lines =
      counted("{count} line", "{count} lines", static_cast<size_t>(editor.buffer.line_count()));
  const std::string problems = counted("{count} problem", "{count} problems", diagnostics.size());
  const L10nArg args[] = {{"file", 0, checker.module_name.c_str(), 0},
                          {"lines", 0, lines.c_str(), 0},
                          {"problems", 0, problems.c_str(), 0}};
  char out[kValueBytes];
  l10nFormat(out, sizeof out, value_format.text(), args, 3);
  return out;
}

void CodeView::layout() {
  ensure_metrics();
  clamp_scroll();
  const float top = code_top();
  const float visible = visible_height();
  const int32_t text = targets.add(-1, kRoleDocument, "code.text", code_label.text(), 0, top, width, visible, 0);
  targets.setValue(text, document_value().c_str());
  targets.targets[text].flags = focused ? kFlagFocused : 0;
  targets.targets[text].scrolls = 0;
  targets.targets[text].layer = 0;

  if (find.shown) layout_find_bar();
  // The frame lays out before it builds: the chips must be current for their buttons.
  sync_inlays();
  layout_tile_targets();
  layout_colour_targets();

  // Close buttons under the popup, its pane, the signature card or a picker are not offered.
  const Box covers[] = {completion_rect(), completion_doc_rect(), signature_rect(), tile_picker_rect(),
                        colour_picker_rect()};
  const auto covered = [&](const Box& r) {
    return std::any_of(std::begin(covers), std::end(covers), [&](const Box& c) { return overlaps(r, c); });
  };
  int32_t last_line = -1;
  char id[48];
  char value[16];
  for (const Diagnostic& d : diagnostics) {
    const int32_t line = d.range.start.line;
    if (!d.error || line == last_line) continue;
    const Box r = diagnostic_close_rect(line);
    if (r.h <= 0) continue;
    last_line = line;
    if (r.y + r.h <= top || r.y >= visible || covered(r)) continue;
    std::snprintf(id, sizeof id, "code.error.%d.close", line);
    if (targets.find(targetId(id)) >= 0) continue;
    const int32_t t = targets.add(-1, kRoleButton, id, hide_message.text(), r.x, r.y, r.x + r.w, r.y + r.h,
                                  kActionPress | kActionFocus);
    std::snprintf(value, sizeof value, "%d", line);
    targets.setValue(t, value);
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerDecor;
    target.data[0] = kActionCloseErrorRow;
    target.data[1] = static_cast<uint32_t>(line);
  }
  layout_signature();
  card_warning = warning_at_caret();
  layout_warning();
  layout_popup();
  if (picker_open) layout_picker();
  layout_tray();
}

}  // namespace tvu::code
