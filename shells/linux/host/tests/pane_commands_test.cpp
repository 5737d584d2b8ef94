// The window's edit commands carried out in real panes, the pixel clipboard's
// exchange with the pasteboard, and the menu's enabled and checked states.
#include <gtest/gtest.h>

#include "editor/capi/view_handle.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/sound_bank.h"
#include "platform/images/decode_rgba.h"
#include "shells/linux/host/host_commands.h"
#include "shells/linux/host/tests/picture_bytes.h"
#include "shells/linux/host/tests/project_session.h"

namespace tavlo_host_test {
namespace {

using tavlo_host::HostSession;
using tavlo_host::PixelClipboard;
using tavlo_host::ProcessPasteboard;
using CoreBytes = tavlo_host::CoreBytes;

// The core's pixel clipboard and the count of the last exchange are
// process-wide: each test starts from an empty clipboard and leaves them as found.
class PaneCommands : public ProjectSession {
 protected:
  void SetUp() override {
    ProjectSession::SetUp();
    savedClipboard = tvu::pixel::clipboard();
    savedSeen = PixelClipboard::seenChange();
    tvu::pixel::clipboard() = {};
    PixelClipboard::seenChange() = 0;
  }
  void TearDown() override {
    tvu::pixel::clipboard() = savedClipboard;
    PixelClipboard::seenChange() = savedSeen;
    ProjectSession::TearDown();
  }

  std::optional<HostSession::Pane> pane(std::size_t index) const { return session->panes.at(index); }
  bool command(const std::string& id, std::size_t index) { return session->paneCommand(id, pane(index), board); }
  std::optional<tavlo_images::RGBAPicture> sprite(std::size_t index) const {
    const auto png = CoreBytes::data([this, index](std::uint8_t* buffer, std::uint32_t capacity) {
      return tvu_view_image_png(view(index), buffer, capacity);
    });
    return tavlo_images::decodeRGBA(png);
  }
  static std::size_t opaque(const tavlo_images::RGBAPicture& picture) {
    std::size_t count = 0;
    for (std::size_t at = 3; at < picture.rgba.size(); at += 4) count += picture.rgba[at] != 0 ? 1 : 0;
    return count;
  }
  // Makes the pane's view the focused one, as the window root reports it.
  void focusOn(std::size_t index) {
    for (std::size_t i = 0; i < session->panes.size(); ++i) session->panes[i].info.focused = i == index ? 1 : 0;
  }

  ProcessPasteboard board;
  tvu::pixel::Clipboard savedClipboard;
  std::int64_t savedSeen = 0;
};

TEST_F(PaneCommands, EachPaneKindTakesTheCommandsItUnderstands) {
  open();
  show({{"sprite", "ball.png"}, {"tilemap", "arena.tilemap"}, {"code", "main"}});

  // Delete on a sprite clears the selected pixels.
  const auto before = sprite(0);
  ASSERT_TRUE(before);
  ASSERT_GT(opaque(*before), 0u);
  EXPECT_TRUE(command("edit.select-all", 0));
  EXPECT_NE(tvu_view_pixel_state(view(0)) & TVU_PIXEL_STATE_SELECTION, 0u);
  EXPECT_TRUE(command("edit.delete", 0));
  const auto cleared = sprite(0);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(opaque(*cleared), 0u);
  EXPECT_TRUE(command("edit.undo", 0));
  EXPECT_EQ(opaque(*sprite(0)), opaque(*before));

  // Select all is the tilemap's pixel command too.
  EXPECT_EQ(tvu_view_pixel_state(view(1)) & TVU_PIXEL_STATE_SELECTION, 0u);
  EXPECT_TRUE(command("edit.select-all", 1));
  EXPECT_NE(tvu_view_pixel_state(view(1)) & TVU_PIXEL_STATE_SELECTION, 0u);

  // On code, delete is not taken; select all is the edit action, and copy finds the whole text.
  const std::string text = this->text(2);
  ASSERT_FALSE(text.empty());
  EXPECT_FALSE(command("edit.delete", 2));
  EXPECT_EQ(this->text(2), text);
  EXPECT_TRUE(command("edit.select-all", 2));
  EXPECT_TRUE(command("edit.copy", 2));
  EXPECT_EQ(board.text(), text);
  // A command no pane takes goes back to the caller.
  EXPECT_FALSE(command("file.save", 2));
  EXPECT_TRUE(command("file.export-sprite", 0));
}

TEST_F(PaneCommands, CodeCopiesCutsAndPastesThroughThePasteboard) {
  open();
  show({{"code", "main"}});
  const std::string text = this->text(0);

  // Nothing selected: the pasteboard is not touched.
  EXPECT_TRUE(command("edit.copy", 0));
  EXPECT_TRUE(command("edit.cut", 0));
  EXPECT_EQ(board.changeCount(), 0);
  EXPECT_EQ(this->text(0), text);

  session->typed = false;
  EXPECT_TRUE(command("edit.find", 0));
  EXPECT_TRUE(session->typed);
  session->typed = false;

  ASSERT_TRUE(command("edit.select-all", 0));
  EXPECT_TRUE(command("edit.cut", 0));
  EXPECT_EQ(board.text(), text);
  EXPECT_EQ(this->text(0), "");
  EXPECT_TRUE(session->typed);

  board.setText(std::string("speed = 3\n"));
  session->typed = false;
  EXPECT_TRUE(command("edit.paste", 0));
  EXPECT_EQ(this->text(0), "speed = 3\n");
  EXPECT_TRUE(session->typed);
  // The typing reaches the game's file at the next sync.
  session->syncEdits();
  EXPECT_EQ(file("main.py"), "speed = 3\n");

  // Without a pane, copy and paste are taken and do nothing.
  const std::int64_t count = board.changeCount();
  EXPECT_TRUE(session->paneCommand("edit.copy", std::nullopt, board));
  EXPECT_TRUE(session->paneCommand("edit.paste", std::nullopt, board));
  EXPECT_EQ(board.changeCount(), count);
}

TEST_F(PaneCommands, SoundPanesUndoAndRedoAsKeyPressesAndTheBankFollows) {
  open();
  show({{"sound-bank", ""}});
  const std::string ping = file("ping.wav");
  ASSERT_TRUE(session->importSound(view(0), "ping.wav", CoreBytes::bytes(ping)));
  auto* bank = reinterpret_cast<tvu::sound::SoundBank*>(session->soundBank(view(0)));
  ASSERT_NE(bank, nullptr);
  const std::uint32_t id = bank->selected;
  ASSERT_NE(bank->find(id), nullptr);
  const std::vector<std::uint8_t> original = bank->find(id)->bytes;
  std::vector<std::uint8_t> changed = original;
  changed.back() ^= 0x55;
  ASSERT_TRUE(bank->applyFx(id, changed));
  session->syncEdits();
  // The sounds the bank's file holds; its archive also carries the time it was written.
  const auto inFile = [this] {
    const std::string bytes = file("sounds.soundbank");
    std::vector<std::vector<std::uint8_t>> sounds;
    for (const auto& sound : tvu::sound::flattenBank("sounds", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                     bytes.size())) {
      sounds.push_back(sound.bytes);
    }
    return sounds;
  };
  const auto withFx = inFile();
  ASSERT_EQ(withFx.size(), 1u);

  EXPECT_TRUE(command("edit.undo", 0));
  EXPECT_TRUE(bank->find(id)->bytes == original);
  // The bank's file in the game followed at once.
  EXPECT_TRUE(inFile() != withFx);

  EXPECT_TRUE(command("edit.redo", 0));
  EXPECT_TRUE(bank->find(id)->bytes == changed);
  EXPECT_TRUE(inFile() == withFx);
}

TEST_F(PaneCommands, TheSoundEffectPaneTakesEditUndoAndRedo) {
  open();
  show({{"sound-bank", ""}, {"sfx", ""}}, 1);
  auto* effect = static_cast<tvu::sound::SfxView*>(tvu::viewOf(view(1)));
  ASSERT_NE(effect, nullptr);
  effect->makeSound();
  ASSERT_NE(tvu_chrome_frame(session->chrome(), 1.0), nullptr);
  ASSERT_NE(tvu_view_frame(view(1), 1.0), nullptr);
  auto* bank = reinterpret_cast<tvu::sound::SoundBank*>(session->soundBank(view(1)));
  ASSERT_NE(bank, nullptr);
  const std::uint32_t id = bank->selected;
  const std::uint8_t made = bank->find(id)->recipe.params.waveform;
  effect->chooseTone(made == 3 ? 2 : 3);
  const std::uint8_t edited = bank->find(id)->recipe.params.waveform;
  ASSERT_NE(edited, made);
  focusOn(1);

  EXPECT_TRUE(session->commandState("edit.undo", board).enabled);
  EXPECT_FALSE(session->commandState("edit.redo", board).enabled);
  EXPECT_TRUE(command("edit.undo", 1));
  EXPECT_EQ(bank->find(id)->recipe.params.waveform, made);
  EXPECT_TRUE(session->commandState("edit.redo", board).enabled);
  EXPECT_TRUE(command("edit.redo", 1));
  EXPECT_EQ(bank->find(id)->recipe.params.waveform, edited);
}

TEST_F(PaneCommands, PixelCopiesCrossThePasteboardOnlyWhenSomeoneElseWroteIt) {
  open();
  show({{"sprite", "ball.png"}, {"sprite", "spark.png"}});
  ASSERT_TRUE(command("edit.select-all", 0));
  ASSERT_TRUE(command("edit.copy", 0));
  ASSERT_TRUE(board.hasImage());
  const auto copied = tavlo_images::decodeRGBA(*board.png());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->width, sprite(0)->width);
  const std::int64_t reads = board.pngReads();

  // The pasteboard still holds what was copied: the paste uses the core's own picture.
  ASSERT_TRUE(command("edit.paste", 1));
  EXPECT_EQ(board.pngReads(), reads);
  EXPECT_NE(tvu_view_pixel_state(view(1)) & TVU_PIXEL_STATE_FLOATING, 0u);
  tvu_view_pixel_command(view(1), TVU_PIXEL_CANCEL_FLOATING);

  // Another program wrote text, then a picture of 3 x 2: the paste takes that picture first.
  board.setText(std::string("hello"));
  board.setPNG(CoreBytes::bytes(pngPicture(3, 2)));
  ASSERT_TRUE(command("edit.paste", 0));
  EXPECT_EQ(board.pngReads(), reads + 1);
  const auto clipboard = CoreBytes::data(
      [](std::uint8_t* buffer, std::uint32_t capacity) { return tvu_pixel_clipboard_png(buffer, capacity); });
  const auto taken = tavlo_images::decodeRGBA(clipboard);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->width, 3u);
  EXPECT_EQ(taken->height, 2u);
  EXPECT_EQ(PixelClipboard::seenChange(), board.changeCount());
}

TEST_F(PaneCommands, PasteOnASpriteWithAnEmptyClipboardFollowsThePasteboard) {
  open();
  show({{"sprite", "ball.png"}});
  focusOn(0);
  ASSERT_EQ(tvu_view_pixel_state(view(0)) & TVU_PIXEL_STATE_CLIPBOARD, 0u);
  const auto state = [this] { return session->commandState("edit.paste", board); };
  EXPECT_FALSE(state().enabled);
  board.setPNG(CoreBytes::bytes(pngPicture(4, 4)));
  EXPECT_TRUE(state().enabled);
  board.setText(std::string("words"));
  EXPECT_FALSE(state().enabled);
}

TEST_F(PaneCommands, StatesFollowTheFocusedPaneAndCheckedOnlyTheWindowRoot) {
  open();
  show({{"code", "main"}, {"sprite", "ball.png"}});
  TVUChrome* chrome = session->chrome();
  std::vector<std::string> editIds;
  for (int index = 0; index < tvu_command_count(); ++index) {
    TVUCommandInfo info{};
    if (tvu_command_info(static_cast<std::uint32_t>(index), TVU_PLATFORM_WINDOWS, &info) == 0) continue;
    if (std::string_view(info.name).starts_with("edit.")) editIds.emplace_back(info.name);
  }
  ASSERT_FALSE(editIds.empty());

  // No focused pane: only find-in-project among the edit commands, as the window root allows it.
  focusOn(99);
  for (const std::string& id : editIds) {
    SCOPED_TRACE(id);
    const bool allowed = (tvu_chrome_command_state(chrome, id.c_str()) & 1) != 0;
    EXPECT_EQ(session->commandState(id, board).enabled, id == "edit.find-in-project" && allowed);
  }
  EXPECT_EQ(session->commandState("file.save", board).enabled, (tvu_chrome_command_state(chrome, "file.save") & 1) != 0);

  // Code: undo follows the view's history; delete is never enabled.
  focusOn(0);
  if ((tvu_chrome_command_state(chrome, "edit.undo") & 1) != 0) {
    EXPECT_FALSE(session->commandState("edit.undo", board).enabled);
    tvu_view_paste(view(0), "x", 1);
    EXPECT_TRUE(session->commandState("edit.undo", board).enabled);
  }
  EXPECT_FALSE(session->commandState("edit.delete", board).enabled);

  // Checked is the window root's word whatever pane has focus.
  ASSERT_NE(tvu_chrome_perform(chrome, "pane.maximize"), 0);
  ASSERT_NE(tvu_chrome_command_state(chrome, "pane.maximize") & 2, 0);
  for (const std::size_t focus : {std::size_t{0}, std::size_t{1}, std::size_t{99}}) {
    focusOn(focus);
    EXPECT_TRUE(session->commandState("pane.maximize", board).checked);
    EXPECT_FALSE(session->commandState("edit.copy", board).checked);
  }
}

}  // namespace
}  // namespace tavlo_host_test
