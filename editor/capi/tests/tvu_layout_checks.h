/* The interface's record layout, byte for byte: one list of checks that both
 * the C and the C++ compilers run over tvu.h (TVU_LAYOUT_CHECK is defined by
 * the includer as _Static_assert or static_assert). */
#define TVU_LAYOUT_CHECKS \
  TVU_LAYOUT_CHECK(sizeof(TVUCommand) == 56, "size of TVUCommand"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, kind) == 0, "offset of TVUCommand.kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, flags) == 1, "offset of TVUCommand.flags"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, font) == 2, "offset of TVUCommand.font"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, color) == 4, "offset of TVUCommand.color"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, highlight) == 8, "offset of TVUCommand.highlight"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, text_offset) == 12, "offset of TVUCommand.text_offset"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, text_length) == 16, "offset of TVUCommand.text_length"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, t0) == 20, "offset of TVUCommand.t0"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, t1) == 24, "offset of TVUCommand.t1"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, x0) == 28, "offset of TVUCommand.x0"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, x1) == 32, "offset of TVUCommand.x1"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, y0) == 36, "offset of TVUCommand.y0"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, y1) == 40, "offset of TVUCommand.y1"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, radius) == 44, "offset of TVUCommand.radius"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, reserved0) == 48, "offset of TVUCommand.reserved0"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommand, reserved1) == 52, "offset of TVUCommand.reserved1"); \
  TVU_LAYOUT_CHECK(sizeof(TVULayer) == 72, "size of TVULayer"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, id) == 0, "offset of TVULayer.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, generation) == 4, "offset of TVULayer.generation"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, flags) == 8, "offset of TVULayer.flags"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, command_count) == 12, "offset of TVULayer.command_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, origin_tick) == 16, "offset of TVULayer.origin_tick"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, clip_x) == 24, "offset of TVULayer.clip_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, clip_y) == 28, "offset of TVULayer.clip_y"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, clip_w) == 32, "offset of TVULayer.clip_w"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, clip_h) == 36, "offset of TVULayer.clip_h"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, commands) == 40, "offset of TVULayer.commands"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, text) == 48, "offset of TVULayer.text"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, text_length) == 56, "offset of TVULayer.text_length"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, offset_x) == 60, "offset of TVULayer.offset_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayer, offset_y) == 64, "offset of TVULayer.offset_y"); \
  TVU_LAYOUT_CHECK(sizeof(TVUFrame) == 208, "size of TVUFrame"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, layers) == 0, "offset of TVUFrame.layers"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, layer_count) == 8, "offset of TVUFrame.layer_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, cursor) == 12, "offset of TVUFrame.cursor"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, background) == 16, "offset of TVUFrame.background"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, _pad0) == 20, "offset of TVUFrame._pad0"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, scroll_tick) == 24, "offset of TVUFrame.scroll_tick"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, pixels_per_tick) == 32, "offset of TVUFrame.pixels_per_tick"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, timeline_x) == 40, "offset of TVUFrame.timeline_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, scroll_y) == 44, "offset of TVUFrame.scroll_y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, width) == 48, "offset of TVUFrame.width"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, height) == 52, "offset of TVUFrame.height"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, menu_serial) == 56, "offset of TVUFrame.menu_serial"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, menu_count) == 60, "offset of TVUFrame.menu_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, menu_items) == 64, "offset of TVUFrame.menu_items"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, menu_x) == 72, "offset of TVUFrame.menu_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, menu_y) == 76, "offset of TVUFrame.menu_y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_serial) == 80, "offset of TVUFrame.field_serial"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_x) == 84, "offset of TVUFrame.field_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_y) == 88, "offset of TVUFrame.field_y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_w) == 92, "offset of TVUFrame.field_w"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_h) == 96, "offset of TVUFrame.field_h"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_text) == 104, "offset of TVUFrame.field_text"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_label) == 112, "offset of TVUFrame.field_label"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, field_flags) == 120, "offset of TVUFrame.field_flags"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, open_serial) == 124, "offset of TVUFrame.open_serial"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, open_kind) == 128, "offset of TVUFrame.open_kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, _pad1) == 132, "offset of TVUFrame._pad1"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, open_name) == 136, "offset of TVUFrame.open_name"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_handle) == 144, "offset of TVUFrame.game_handle"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_generation) == 148, "offset of TVUFrame.game_generation"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_x) == 152, "offset of TVUFrame.game_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_y) == 156, "offset of TVUFrame.game_y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_w) == 160, "offset of TVUFrame.game_w"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_h) == 164, "offset of TVUFrame.game_h"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_layer) == 168, "offset of TVUFrame.game_layer"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, game_flags) == 172, "offset of TVUFrame.game_flags"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, goto_serial) == 176, "offset of TVUFrame.goto_serial"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, goto_line) == 180, "offset of TVUFrame.goto_line"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, goto_column) == 184, "offset of TVUFrame.goto_column"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, _pad2) == 188, "offset of TVUFrame._pad2"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, goto_module) == 192, "offset of TVUFrame.goto_module"); \
  TVU_LAYOUT_CHECK(offsetof(TVUFrame, open_target) == 200, "offset of TVUFrame.open_target"); \
  TVU_LAYOUT_CHECK(sizeof(TVUMenuItem) == 16, "size of TVUMenuItem"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuItem, id) == 0, "offset of TVUMenuItem.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuItem, depth) == 4, "offset of TVUMenuItem.depth"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuItem, flags) == 6, "offset of TVUMenuItem.flags"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuItem, title) == 8, "offset of TVUMenuItem.title"); \
  TVU_LAYOUT_CHECK(sizeof(TVUPixels) == 24, "size of TVUPixels"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPixels, id) == 0, "offset of TVUPixels.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPixels, generation) == 4, "offset of TVUPixels.generation"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPixels, width) == 8, "offset of TVUPixels.width"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPixels, height) == 12, "offset of TVUPixels.height"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPixels, rgba) == 16, "offset of TVUPixels.rgba"); \
  TVU_LAYOUT_CHECK(sizeof(TVUTextMetrics) == 12, "size of TVUTextMetrics"); \
  TVU_LAYOUT_CHECK(offsetof(TVUTextMetrics, width) == 0, "offset of TVUTextMetrics.width"); \
  TVU_LAYOUT_CHECK(offsetof(TVUTextMetrics, ascent) == 4, "offset of TVUTextMetrics.ascent"); \
  TVU_LAYOUT_CHECK(offsetof(TVUTextMetrics, descent) == 8, "offset of TVUTextMetrics.descent"); \
  TVU_LAYOUT_CHECK(sizeof(TVUPlatform) == 16, "size of TVUPlatform"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPlatform, context) == 0, "offset of TVUPlatform.context"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPlatform, measure) == 8, "offset of TVUPlatform.measure"); \
  TVU_LAYOUT_CHECK(sizeof(TVUEvent) == 64, "size of TVUEvent"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, kind) == 0, "offset of TVUEvent.kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, modifiers) == 4, "offset of TVUEvent.modifiers"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, time) == 8, "offset of TVUEvent.time"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, x) == 16, "offset of TVUEvent.x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, y) == 20, "offset of TVUEvent.y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, dx) == 24, "offset of TVUEvent.dx"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, dy) == 28, "offset of TVUEvent.dy"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, clicks) == 32, "offset of TVUEvent.clicks"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, key) == 36, "offset of TVUEvent.key"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, character) == 40, "offset of TVUEvent.character"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, pointer) == 44, "offset of TVUEvent.pointer"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, pressure) == 48, "offset of TVUEvent.pressure"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, touch_id) == 52, "offset of TVUEvent.touch_id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, physical) == 56, "offset of TVUEvent.physical"); \
  TVU_LAYOUT_CHECK(offsetof(TVUEvent, phase) == 60, "offset of TVUEvent.phase"); \
  TVU_LAYOUT_CHECK(sizeof(TVUAccessNode) == 80, "size of TVUAccessNode"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, id) == 0, "offset of TVUAccessNode.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, parent) == 4, "offset of TVUAccessNode.parent"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, role) == 8, "offset of TVUAccessNode.role"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, state) == 12, "offset of TVUAccessNode.state"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, actions) == 16, "offset of TVUAccessNode.actions"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, depth) == 20, "offset of TVUAccessNode.depth"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, x) == 24, "offset of TVUAccessNode.x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, y) == 28, "offset of TVUAccessNode.y"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, w) == 32, "offset of TVUAccessNode.w"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, h) == 36, "offset of TVUAccessNode.h"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, label) == 40, "offset of TVUAccessNode.label"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, value) == 48, "offset of TVUAccessNode.value"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, key) == 56, "offset of TVUAccessNode.key"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, minimum) == 64, "offset of TVUAccessNode.minimum"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, maximum) == 68, "offset of TVUAccessNode.maximum"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, current) == 72, "offset of TVUAccessNode.current"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAccessNode, step) == 76, "offset of TVUAccessNode.step"); \
  TVU_LAYOUT_CHECK(sizeof(TVUTextInput) == 44, "size of TVUTextInput"); \
  TVU_LAYOUT_CHECK(offsetof(TVUTextInput, caret_x) == 24, "offset of TVUTextInput.caret_x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUTextInput, generation) == 40, "offset of TVUTextInput.generation"); \
  TVU_LAYOUT_CHECK(sizeof(TVUSystemColors) == 32, "size of TVUSystemColors"); \
  TVU_LAYOUT_CHECK(offsetof(TVUSystemColors, on_accent) == 12, "offset of TVUSystemColors.on_accent"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameVertex) == 32, "size of TVUGameVertex"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameQuad) == 128, "size of TVUGameQuad"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameBatch) == 12, "size of TVUGameBatch"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameTexture) == 24, "size of TVUGameTexture"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameTexture, rgba) == 16, "offset of TVUGameTexture.rgba"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameFrame) == 216, "size of TVUGameFrame"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, batch_count) == 20, "offset of TVUGameFrame.batch_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, batches) == 24, "offset of TVUGameFrame.batches"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, quad_count) == 32, "offset of TVUGameFrame.quad_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, quads) == 40, "offset of TVUGameFrame.quads"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, view) == 48, "offset of TVUGameFrame.view"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, projection) == 112, "offset of TVUGameFrame.projection"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, bloom) == 176, "offset of TVUGameFrame.bloom"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, flash) == 196, "offset of TVUGameFrame.flash"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameFrame, _pad1) == 212, "offset of TVUGameFrame._pad1"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGamepad) == 88, "size of TVUGamepad"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGamepad, buttons) == 20, "offset of TVUGamepad.buttons"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGameButtonSeen) == 12, "size of TVUGameButtonSeen"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameButtonSeen, value) == 4, "offset of TVUGameButtonSeen.value"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGameButtonSeen, held) == 8, "offset of TVUGameButtonSeen.held"); \
  TVU_LAYOUT_CHECK(sizeof(TVUGamepadSeen) == 224, "size of TVUGamepadSeen"); \
  TVU_LAYOUT_CHECK(offsetof(TVUGamepadSeen, buttons) == 20, "offset of TVUGamepadSeen.buttons"); \
  TVU_LAYOUT_CHECK(sizeof(TVUArtImage) == 32, "size of TVUArtImage"); \
  TVU_LAYOUT_CHECK(offsetof(TVUArtImage, role) == 0, "offset of TVUArtImage.role"); \
  TVU_LAYOUT_CHECK(offsetof(TVUArtImage, file) == 8, "offset of TVUArtImage.file"); \
  TVU_LAYOUT_CHECK(offsetof(TVUArtImage, width) == 16, "offset of TVUArtImage.width"); \
  TVU_LAYOUT_CHECK(offsetof(TVUArtImage, height) == 20, "offset of TVUArtImage.height"); \
  TVU_LAYOUT_CHECK(offsetof(TVUArtImage, pixels) == 24, "offset of TVUArtImage.pixels"); \
  TVU_LAYOUT_CHECK(sizeof(TVULayoutPane) == 32, "size of TVULayoutPane"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, id) == 0, "offset of TVULayoutPane.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, kind) == 4, "offset of TVULayoutPane.kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, main) == 8, "offset of TVULayoutPane.main"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, focused) == 12, "offset of TVULayoutPane.focused"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, maximized) == 16, "offset of TVULayoutPane.maximized"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, tab_count) == 20, "offset of TVULayoutPane.tab_count"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, shown_tab) == 24, "offset of TVULayoutPane.shown_tab"); \
  TVU_LAYOUT_CHECK(offsetof(TVULayoutPane, locked) == 28, "offset of TVULayoutPane.locked"); \
  TVU_LAYOUT_CHECK(sizeof(TVUCommandInfo) == 64, "size of TVUCommandInfo"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, name) == 0, "offset of TVUCommandInfo.name"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, handler) == 8, "offset of TVUCommandInfo.handler"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, scope) == 12, "offset of TVUCommandInfo.scope"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, title) == 16, "offset of TVUCommandInfo.title"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, note) == 24, "offset of TVUCommandInfo.note"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, availability) == 32, "offset of TVUCommandInfo.availability"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, label) == 40, "offset of TVUCommandInfo.label"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, keys) == 48, "offset of TVUCommandInfo.keys"); \
  TVU_LAYOUT_CHECK(offsetof(TVUCommandInfo, placement) == 56, "offset of TVUCommandInfo.placement"); \
  TVU_LAYOUT_CHECK(sizeof(TVUMenuEntry) == 48, "size of TVUMenuEntry"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, kind) == 0, "offset of TVUMenuEntry.kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, depth) == 4, "offset of TVUMenuEntry.depth"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, shown) == 8, "offset of TVUMenuEntry.shown"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, letter) == 12, "offset of TVUMenuEntry.letter"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, command) == 16, "offset of TVUMenuEntry.command"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, id) == 24, "offset of TVUMenuEntry.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, title) == 32, "offset of TVUMenuEntry.title"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuEntry, keys) == 40, "offset of TVUMenuEntry.keys"); \
  TVU_LAYOUT_CHECK(sizeof(TVUChromePane) == 40, "size of TVUChromePane"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromePane, view_kind) == 8, "offset of TVUChromePane.view_kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromePane, main) == 20, "offset of TVUChromePane.main"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromePane, x) == 24, "offset of TVUChromePane.x"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromePane, height) == 36, "offset of TVUChromePane.height"); \
  TVU_LAYOUT_CHECK(sizeof(TVUChromeAction) == 32, "size of TVUChromeAction"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromeAction, value) == 8, "offset of TVUChromeAction.value"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromeAction, name) == 16, "offset of TVUChromeAction.name"); \
  TVU_LAYOUT_CHECK(offsetof(TVUChromeAction, text) == 24, "offset of TVUChromeAction.text"); \
  TVU_LAYOUT_CHECK(sizeof(TVUMenuBuilt) == 24, "size of TVUMenuBuilt"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuBuilt, kind) == 0, "offset of TVUMenuBuilt.kind"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuBuilt, depth) == 4, "offset of TVUMenuBuilt.depth"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuBuilt, id) == 8, "offset of TVUMenuBuilt.id"); \
  TVU_LAYOUT_CHECK(offsetof(TVUMenuBuilt, title) == 16, "offset of TVUMenuBuilt.title"); \
  TVU_LAYOUT_CHECK(sizeof(TVUAppSettingsAction) == 16, "size of TVUAppSettingsAction"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAppSettingsAction, reserved) == 4, "offset of TVUAppSettingsAction.reserved"); \
  TVU_LAYOUT_CHECK(offsetof(TVUAppSettingsAction, text) == 8, "offset of TVUAppSettingsAction.text"); \
  TVU_LAYOUT_CHECK(sizeof(TVUPackRemote) == 48, "size of TVUPackRemote"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPackRemote, manifest_url) == 8, "offset of TVUPackRemote.manifest_url"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPackRemote, sha256) == 16, "offset of TVUPackRemote.sha256"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPackRemote, manifest_sha256) == 24, "offset of TVUPackRemote.manifest_sha256"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPackRemote, size) == 32, "offset of TVUPackRemote.size"); \
  TVU_LAYOUT_CHECK(offsetof(TVUPackRemote, manifest_size) == 40, "offset of TVUPackRemote.manifest_size");
