// The properties panel over the selected things: rows of keys held by some
// or all of them, adding to all, yes/no switches, renaming and new keys with
// their checks, number fields, retyping that asks before losing a value,
// picking a cell for a reference, references to nothing and the status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/kit/kit_rows.h"
#include "editor/pixel/tests/tilemap_view_fixture.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

using namespace tilemap;
using testing::contains;
using testing::keyEvent;
using testing::layerCommands;
using testing::layerTexts;
using testing::shownMap;
using testing::targetNamed;
using testing::tilesetPng;

// Two chests selected on the things layer, at (1, 1) with the given properties and at (2, 2) with others.
class TilemapProps : public ::testing::Test {
 protected:
  // Both chests are placed before selectAllThings, so both are selected when the panel is first
  // built. They go straight into the document and leave no undo step, so a test can expect exactly
  // one after its own edit.
  void show(std::vector<TileProp> first, std::vector<TileProp> second) {
    const std::vector<uint8_t> png = tilesetPng(16, 16);
    session.setFile("chest.png", png.data(), png.size());
    view = shownMap(6, 6);
    view->attachGame(&session);
    view->document.putThing(1, 1, TileThing{"chest", std::move(first), {}});
    view->document.putThing(2, 2, TileThing{"chest", std::move(second), {}});
    view->setLayer(true);
    view->document.selectAllThings();
    build();
  }
  // Each frame gets a later time than the one before it; the first is built at 2.
  const TVUFrame* build() { return view->buildFrame(++frameTime); }
  // A missing id fails the test but still returns an empty target, so the caller never binds a
  // reference to null. Look a target up again after a build rather than keeping the reference, as
  // a build lays the targets out anew.
  const Target& target(const std::string& id) {
    const Target* t = targetNamed(*view, id.c_str());
    EXPECT_NE(t, nullptr) << id;
    static const Target none{};
    return t ? *t : none;
  }
  // Null both when no thing stands on the cell and when the thing lacks the key.
  const TileProp* prop(int row, int column, const std::string& key) {
    const TileThing* thing = view->document.thingAt(row, column);
    return thing ? thing->prop(key) : nullptr;
  }
  // Builds a new frame first, so the texts show the latest edit; references from target() should
  // be fetched again afterwards.
  std::vector<std::string> sideTexts() { return layerTexts(*build(), tilemap::kLayerSide); }
  // Ends the open host field with the text, as Return does, then lays out again.
  void typeIn(const char* text, uint32_t how = kFieldReturn) {
    // Any message or follow-up field shows only once the frame is built, so the two calls belong
    // together.
    view->fieldEnded(text, how);
    build();
  }
  // startAddProp only asks for the field. The serial is read after that call and must differ after
  // the build, because the build is what opens the field.
  void newKeyField() {
    view->startAddProp();
    const uint32_t serial = view->fieldSerial;
    build();
    ASSERT_NE(view->fieldSerial, serial) << "the new key field opens";
  }

  // Declared before the view so that it is destroyed after it: members go in reverse order, and
  // the view was given the session's address.
  game::Session session;
  std::unique_ptr<TilemapView> view;
  double frameTime = 1;
};

TEST_F(TilemapProps, AddToAllCopiesAKeyToTheThingsWithoutItInOneStep) {
  show({TileProp::ofNumber("coins", "3")}, {});
  const Target& key = target("tilemap.prop.coins.key");
  // One of the two selected chests has the key.
  EXPECT_STREQ(view->targets.text(key.value), "1 of 2");
  EXPECT_TRUE(contains(sideTexts(), "1 of 2"));
  // Looked up again because sideTexts built another frame. Activating a key opens the menu read
  // below.
  view->activate(target("tilemap.prop.coins.key"), 1);
  std::vector<std::string> titles;
  for (uint32_t i = 0; i < view->menuRows.count; ++i) titles.push_back(view->menuRows[i].title);
  EXPECT_TRUE(contains(titles, "Add to All"));
  view->menuChosen(kMenuPropAddToAll);
  ASSERT_NE(prop(2, 2, "coins"), nullptr);
  // The chest that lacked the key gets the value of the one that had it.
  EXPECT_EQ(prop(2, 2, "coins")->text, "3");
  EXPECT_EQ(view->document.undoSteps.size(), 1u);
  EXPECT_EQ(view->undoTitle(false), "Undo Add Property \u201Ccoins\u201D");
}

TEST_F(TilemapProps, MixedYesNoShowsOffAndMixedAndAClickSetsBothToYes) {
  show({TileProp::ofYesNo("open", true)}, {TileProp::ofYesNo("open", false)});
  // Mixed values count as off, so the click that follows turns the property on for both chests
  // instead of flipping each one.
  const Target& value = target("tilemap.prop.open.value");
  EXPECT_EQ(value.flags & kTargetChecked, 0u) << "the switch is off";
  const std::vector<std::string> texts = sideTexts();
  EXPECT_TRUE(contains(texts, "mixed"));
  // The distinct values are also listed, in the order of the things.
  EXPECT_TRUE(contains(texts, "yes, no"));
  view->activate(target("tilemap.prop.open.value"), 1);
  EXPECT_TRUE(prop(1, 1, "open")->yes);
  EXPECT_TRUE(prop(2, 2, "open")->yes);
  // The checked flag belongs to the laid out target, so it changes only with a new frame.
  build();
  EXPECT_NE(target("tilemap.prop.open.value").flags & kTargetChecked, 0u);
}

TEST_F(TilemapProps, RenamingToAReservedKeyReopensTheFieldAndToItselfChangesNothing) {
  show({TileProp::ofNumber("coins", "3")}, {TileProp::ofNumber("coins", "4")});
  view->activate(target("tilemap.prop.coins.key"), 1);
  view->menuChosen(kMenuPropRename);
  EXPECT_EQ(view->editMode, kEditRename);
  // A changed serial is the sign that a field was opened again; an equal one, further down, that
  // none was.
  uint32_t serial = view->fieldSerial;
  typeIn("row");
  EXPECT_TRUE(contains(sideTexts(), "name, row and column are the thing's own: pick another key."));
  EXPECT_NE(view->fieldSerial, serial) << "the rename field reopens";
  // The refused text is put back into the field, so the user can correct it instead of typing it
  // anew.
  EXPECT_STREQ(view->fieldText.data, "row");
  EXPECT_EQ(view->editMode, kEditRename);
  serial = view->fieldSerial;
  // The key's own name is accepted as no change: the field closes, the message goes and no undo
  // step is recorded, although both things already have that key.
  typeIn("coins");
  EXPECT_EQ(view->editMode, kEditNone);
  EXPECT_EQ(view->fieldSerial, serial) << "closed";
  EXPECT_EQ(view->problem, 0);
  EXPECT_TRUE(view->document.undoSteps.empty());

  view->activate(target("tilemap.prop.coins.key"), 1);
  view->menuChosen(kMenuPropRename);
  typeIn("gold");
  EXPECT_NE(prop(2, 2, "gold"), nullptr);
  // The title names the key as it was before the rename.
  EXPECT_EQ(view->undoTitle(false), "Undo Rename Property \u201Ccoins\u201D");
}

TEST_F(TilemapProps, NewKeysAreCheckedAndAGoodOneOpensItsValue) {
  show({TileProp::ofText("note", "hi")}, {});
  // 33 letters is one over the limit of 32. "note" is refused even though only the first chest has
  // it: one holder among the selected things is enough.
  const struct {
    std::string key;
    const char* message;
  } refused[] = {
      {"2x", "A key starts with a letter: letters, digits and _ after it."},
      {std::string(33, 'a'), "A key is 32 characters at most."},
      {"note", "This thing already has this key."},
  };
  for (const auto& r : refused) {
    newKeyField();
    typeIn(r.key.c_str());
    EXPECT_EQ(view->editMode, kEditNewKey) << r.key << ": the field stays for another try";
    EXPECT_STREQ(view->fieldText.data, r.key.c_str());
    EXPECT_TRUE(contains(sideTexts(), r.message)) << r.key;
    // Cancelling ends the refused field, so the next pass starts with a new one.
    typeIn("", kFieldCancelled);
  }
  EXPECT_TRUE(view->document.undoSteps.empty());
  newKeyField();
  // A good key is not the end of the edit: the build inside typeIn opens the value field for the
  // same key.
  typeIn("label");
  EXPECT_EQ(view->editMode, kEditValue) << "the new key's value field opens";
  EXPECT_EQ(view->editKey, "label");
  typeIn("gold inside");
  // The value is written to both selected chests.
  EXPECT_EQ(prop(1, 1, "label")->text, "gold inside");
  EXPECT_EQ(prop(2, 2, "label")->text, "gold inside");
}

TEST_F(TilemapProps, ANumberFieldRefusesWordsAndKeepsTheValueForBlanks) {
  show({TileProp::ofNumber("coins", "3")}, {TileProp::ofNumber("coins", "3")});
  view->activate(target("tilemap.prop.coins.value"), 1);
  EXPECT_EQ(view->editMode, kEditValue);
  // The field has ended with a message and the old value still in place, so the value target is
  // activated again for the next try.
  typeIn("abc");
  EXPECT_TRUE(contains(sideTexts(), "Type a number."));
  EXPECT_EQ(prop(1, 1, "coins")->text, "3");
  view->activate(target("tilemap.prop.coins.value"), 1);
  // Blanks alone mean no change rather than an error, and the earlier message is gone.
  typeIn("   ");
  EXPECT_EQ(prop(1, 1, "coins")->text, "3");
  EXPECT_FALSE(contains(sideTexts(), "Type a number."));
  view->activate(target("tilemap.prop.coins.value"), 1);
  // Blanks around a number are dropped, so the stored text is "12".
  typeIn(" 12 ");
  EXPECT_EQ(prop(2, 2, "coins")->text, "12");
  EXPECT_EQ(view->undoTitle(false), "Undo Set \u201Ccoins\u201D on 2 Things");
}

TEST_F(TilemapProps, RetypingThatLosesAValueAsksFirst) {
  // "hello" cannot become a number but "7" can; a single value that would be lost is enough to
  // make the view ask.
  show({TileProp::ofText("greeting", "hello")}, {TileProp::ofText("greeting", "7")});
  view->activate(target("tilemap.prop.greeting.type"), 1);
  // Type rows have the base id plus the type's own number.
  view->menuChosen(kMenuPropTypeBase + TileProp::kNumber);
  ASSERT_GE(view->menuRows.count, 1u);
  EXPECT_STREQ(view->menuRows[0].title, "Clear the value of \u201Cgreeting\u201D?");
  // The question is a row that cannot be chosen; the answers are keep and clear.
  EXPECT_EQ(view->menuRows[0].flags & TVU_MENU_ENABLED, 0u);
  view->menuChosen(kMenuPropKeep);
  EXPECT_EQ(prop(1, 1, "greeting")->type, TileProp::kText);
  EXPECT_TRUE(view->document.undoSteps.empty());

  // The type is chosen again without activating the type target a second time: the view still
  // knows which key is meant.
  view->menuChosen(kMenuPropTypeBase + TileProp::kNumber);
  view->menuChosen(kMenuPropClearValue);
  EXPECT_EQ(prop(1, 1, "greeting")->type, TileProp::kNumber);
  // Only the value that does not convert is cleared, to 0. Both things change type in one step.
  EXPECT_EQ(prop(1, 1, "greeting")->text, "0");
  EXPECT_EQ(prop(2, 2, "greeting")->text, "7") << "a value that converts keeps it";
  EXPECT_EQ(view->document.undoSteps.size(), 1u);
  EXPECT_EQ(view->undoTitle(false), "Undo Change Type of \u201Cgreeting\u201D");
}

TEST_F(TilemapProps, ThingOrCellPicksACellAndEscapeCancels) {
  show({TileProp::ofText("door", "x")}, {TileProp::ofText("door", "y")});
  view->activate(target("tilemap.prop.door.type"), 1);
  // This type needs a cell, so choosing it starts a pick and changes nothing yet.
  view->menuChosen(kMenuPropTypeBase + TileProp::kCell);
  EXPECT_TRUE(view->picking);
  const std::vector<std::string> status = layerTexts(*build(), tilemap::kLayerStatus);
  EXPECT_TRUE(contains(status, "Click the thing or cell for door \u00B7 Esc cancels"));
  // Escape is reported as handled and ends only the pick; the type stays text.
  EXPECT_TRUE(view->event(keyEvent(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(view->picking);
  EXPECT_EQ(prop(1, 1, "door")->type, TileProp::kText);
  EXPECT_TRUE(view->document.undoSteps.empty());

  view->menuChosen(kMenuPropTypeBase + TileProp::kCell);
  // The press supplies the missing cell: both doors change type and point to row 4, column 5, in
  // one edit.
  view->event(testing::atCell(*view, TVU_EVENT_PRESS, 4, 5));
  EXPECT_FALSE(view->picking);
  EXPECT_EQ(prop(1, 1, "door")->type, TileProp::kCell);
  EXPECT_EQ(prop(2, 2, "door")->row, 4);
  EXPECT_EQ(prop(2, 2, "door")->column, 5);
  EXPECT_EQ(view->undoTitle(false), "Undo Change Type of \u201Cdoor\u201D");
  EXPECT_EQ(view->document.things.size(), 2u) << "the press picked, it placed nothing";
}

TEST_F(TilemapProps, AReferenceToNothingIsShownInTheDangerColour) {
  // Only the first chest refers to (4, 4), so selecting it alone below leaves a single reference
  // to draw.
  show({TileProp::ofCell("target", 4, 4)}, {});
  view->document.putThing(4, 4, TileThing{"lever", {}, {}});
  view->document.selectThing(1, 1, false);
  build();
  const uint32_t danger = kit::statusColor(*view->theme, kit::Status::Danger);
  const auto dangerLines = [&](const TVUFrame& frame) {
    int lines = 0;
    // The comparison adds 1 for each line in the danger colour and 0 for any other command.
    for (const TVUCommand& c : layerCommands(frame, tilemap::kLayerMarks)) lines += c.kind == TVU_CMD_LINE && c.color == danger;
    return lines;
  };
  const TVUFrame* frame = build();
  EXPECT_EQ(dangerLines(*frame), 0) << "the lever stands there";
  view->document.removeThing(4, 4);
  // The lever was removed directly in the document, so the view is told through the generation and
  // a relayout before the next frame is read.
  view->document.viewGeneration += 1;
  view->relayout();
  frame = build();
  EXPECT_GT(dangerLines(*frame), 0) << "the arrow to the empty cell";
  // Reads the commands themselves because the colour is needed along with the text. A command's
  // text is an offset and a length into the layer's shared text.
  int nothing = 0;
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    const TVULayer& layer = frame->layers[i];
    if (layer.id != tilemap::kLayerSide) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& cmd = layer.commands[c];
      if (cmd.kind == TVU_CMD_TEXT && std::string(layer.text + cmd.text_offset, cmd.text_length) == "nothing") {
        nothing += 1;
        EXPECT_EQ(cmd.color, danger);
      }
    }
  }
  EXPECT_EQ(nothing, 1);
  // propText also gives the cell, while the panel draws the word on its own.
  EXPECT_EQ(view->propText(*prop(1, 1, "target")), "nothing 4 \u00B7 4");
}

TEST_F(TilemapProps, WithoutASelectionThePanelHasNoTargets) {
  show({TileProp::ofNumber("coins", "3")}, {});
  view->document.deselectThings();
  view->relayout();
  // The tag in data[0] tells what a target is; the property panel's tags lie in one range from
  // kTagPropKey to kTagPropsNote.
  for (uint32_t i = 0; i < view->targets.count; ++i) {
    const uint32_t tag = view->targets.targets[i].data[0];
    EXPECT_FALSE(tag >= kTagPropKey && tag <= kTagPropsNote) << view->targets.text(view->targets.targets[i].name);
  }
  EXPECT_EQ(targetNamed(*view, "tilemap.props"), nullptr);
  // With nothing selected the panel takes no height.
  EXPECT_EQ(view->propsBottom, view->propsTop);
}

TEST(TilemapPropsLine, LongValuesAreCutOnAWholeCharacter) {
  TilemapView view;
  // Both values are 30 bytes long, so both are over the limit and get cut.
  const std::string ascii(30, 'a');
  // 22 letters, then a two-byte letter across bytes 22 and 23.
  const std::string accented = std::string(22, 'b') + "\u00E9" + "cccccc";
  const TileThing thing{"sign", {TileProp::ofText("text", ascii), TileProp::ofText("more", accented)}, {}};
  // The cut allows 23 bytes: 23 letters of the first value fit. In the second, byte 23 would fall
  // inside the two-byte letter, so the cut moves back to 22 and leaves that letter out.
  EXPECT_EQ(view.propsLine(thing), " \u00B7 text " + std::string(23, 'a') + "\u2026 \u00B7 more " +
                                        std::string(22, 'b') + "\u2026");
}

}  // namespace
}  // namespace tvu::pixel
