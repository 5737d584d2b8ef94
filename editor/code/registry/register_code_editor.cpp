// Registers the code view's maker with the view factory, in front of the maker
// already there, and the code view's operations the window root asks for.
#include "editor/code/registry/register_code_editor.h"

#include "editor/window/pane_services.h"
#include "editor/code/code_view.h"
#include "editor/code/picker_dock.h"
#include "editor/code/typing_keys.h"
#include "editor/kit/chrome_services.h"

namespace tvu::code {
namespace {

// Connects code views to the rest of the editor: a maker for the view factory, and a table of pane
// services that forward to CodeView methods. Most services take a plain View and cast it without a
// check, so they must be given only views of the code view kind. The lambdas capture nothing; the
// state they work on stays in the view. make_view answers null for other kinds, and a view it does
// make is a new object handed to the caller.
View* make_view(uint32_t kind) { return kind == kCodeViewKind ? new CodeView() : nullptr; }

// The window root only calls these on views it made as kind 1.
CodeView& code(View& view) { return static_cast<CodeView&>(view); }

void registerPaneServices() {
  // Starts from a copy of the table in place, so entries that are not assigned below keep their
  // present value when it is stored again.
  PaneServices services = paneServices();
  services.setText = [](View& v, std::string_view text) { code(v).set_text(text); };
  services.replaceText = [](View& v, std::string_view text) { code(v).replace_text(text); };
  services.text = [](View& v) { return code(v).text(); };
  services.setModuleName = [](View& v, std::string_view name) { code(v).set_module_name(name); };
  services.moduleName = [](View& v) { return code(v).checker.module_name; };
  services.setLitLine = [](View& v, int32_t line) { code(v).set_lit_line(line); };
  services.setFindQuery = [](View& v, std::string_view text) { code(v).set_find_query(text); };
  services.setFindReplacement = [](View& v, std::string_view text) { code(v).set_find_replacement(text); };
  services.codeNameForFile = code_name_for_file;
  services.assetUses = [](game::Session& session, std::string_view file) {
    std::vector<tvu::AssetUse> rows;
    // The rows are rebuilt field by field, since the service answers with tvu::AssetUse and not
    // this namespace's own type. The strings are moved, so each use is spent afterwards.
    for (AssetUse& use : asset_uses(session, file)) rows.push_back({std::move(use.module), use.line, std::move(use.text)});
    return rows;
  };
  services.replaceTextBy = [](View& v, std::string_view text, std::string_view label) {
    return static_cast<uint32_t>(code(v).replace_text_by(text, label));
  };
  services.changedLines = [](View& v) { return static_cast<uint32_t>(code(v).changed_lines().size()); };
  services.clearChangedLines = [](View& v) { code(v).clear_changed_lines(); };
  services.followText = [](View& v, View& source) { code(v).follow_text(code(source)); };
  services.paste = [](View& v, std::string_view text) { code(v).paste(text); };
  services.editAction = [](View& v, uint32_t action) { return code(v).edit_action(action); };
  services.editState = [](View& v) { return code(v).edit_state(); };
  services.goTo = [](View& v, int64_t line, int64_t column) { code(v).go_to(line, column); };
  services.setSibling = [](View& v, std::string_view name, const std::string_view* text) {
    // A null text becomes an empty view plus a true flag. That keeps "no text" apart from a
    // sibling whose text is merely empty, for which the flag is false.
    code(v).set_sibling(name, text ? *text : std::string_view(), text == nullptr);
  };
  services.wakeTime = [](View& v) { return code(v).wake_time(); };
  services.selectedText = [](View& v) { return code(v).editor.selected_text(); };
  services.typingKeys = [](uint32_t set, uint32_t* count) {
    // typingKeys returns the count and hands out the first key through a pointer; the service does
    // it the other way round. `count` is written without a check, so it must not be null.
    const TVUTypingKey* first = nullptr;
    *count = typingKeys(set, &first);
    return first;
  };
  services.typingKeyboardKey = typingKeyboardKey;
  services.typingKey = [](View& v, const TVUTypingKey& key) { return code(v).typing_key(key); };
  services.caretPad = [](View& v, uint32_t phase, float dx, float dy, double time) {
    return code(v).caret_pad(phase, dx, dy, time);
  };
  services.setPickerDock = [](View& v, bool docked) { code(v).setPickerDock(docked); };
  // The dock belongs to the code view, so the caller must not delete it or keep it longer than
  // that view.
  services.pickerDock = [](View& v) -> View* { return code(v).dock_view(); };
  services.caretLabel = [](View& v, bool long_form) { return code(v).caret_label(long_form); };
  services.colourChosen = [](View& v, uint32_t request, uint32_t rgba, bool final) {
    return code(v).colour_panel_chose(request, rgba, final);
  };
  services.colourCancelled = [](View& v, uint32_t request) { code(v).colour_panel_cancelled(request); };
  services.setColourPanel = set_colour_panel;
  // Until this call the assignments above have changed only the local copy.
  setPaneServices(services);
}

}  // namespace

// The services go in first, so they are in place before the factory can make a code view through
// this maker.
void registerCodeEditor() {
  registerPaneServices();
  putViewMakerInFront<make_view>();
}

}  // namespace tvu::code
