// The 70 built-in house entries, in table order: name, kind, cell size, frames,
// sprites, columns, autotile flag, sprite names, sheet size and picture (drawn in
// house_pictures.cpp).
#include "editor/assets/house.h"
#include "editor/assets/house_pictures.h"

namespace tvu {
namespace art {

namespace {

// Holds the table of built-in pictures and, ahead of it, one array of sprite names per entry. An
// entry only points at its name array and its picture, so neither length is known to the compiler:
// the sprite count and the sheet size written in the row have to agree with them. houseSheet
// searches the table by name, and roleOfHouseEntry copies a row into a Role, reading as many names
// as the row's sprite count says. A sprite's place in its array is its index in role.cell, so
// reordering names without redrawing the picture mislabels the sprites.
constexpr const char* kHeroSprites[] = {"red-cap", "gold", "lime", "bow", "robot", "frog", "blue-cap", "ranger", "cat"};
constexpr const char* kShipSprites[] = {"ship"};
constexpr const char* kSlimeSprites[] = {"slime"};
constexpr const char* kBatSprites[] = {"bat"};
constexpr const char* kBugSprites[] = {"bug"};
constexpr const char* kGhostSprites[] = {"ghost"};
constexpr const char* kBigbatSprites[] = {"bigbat"};
constexpr const char* kBigghostSprites[] = {"bigghost"};
constexpr const char* kCoinSprites[] = {"coin"};
constexpr const char* kStarSprites[] = {"star"};
constexpr const char* kGemSprites[] = {"gem"};
// Two names, so the row says 2 sprites and the sheet is 2 × 16 = 32 wide. A new name needs a
// higher count and a wider sheet and picture.
constexpr const char* kHeartSprites[] = {"heart", "heart-container"};
constexpr const char* kPotionSprites[] = {"potion"};
constexpr const char* kKeySprites[] = {"key"};
constexpr const char* kChestSprites[] = {"chest"};
constexpr const char* kCrownSprites[] = {"crown"};
constexpr const char* kFlagSprites[] = {"flag"};
constexpr const char* kCheckpointSprites[] = {"checkpoint"};
constexpr const char* kCrateSprites[] = {"crate"};
constexpr const char* kSwordSprites[] = {"sword"};
constexpr const char* kBombSprites[] = {"bomb"};
constexpr const char* kShotSprites[] = {"shot"};
constexpr const char* kSpikeSprites[] = {"spike"};
constexpr const char* kSpringSprites[] = {"spring"};
constexpr const char* kPlatformSprites[] = {"platform"};
constexpr const char* kBallSprites[] = {"ball"};
// The generated item drawer picks material and motion by the role's name, not by these, so the
// coin here does not spin as the coin entry does; each sprite rolls its own material.
constexpr const char* kPiecesSprites[] = {"gem", "heart", "star", "potion", "coin", "acorn"};
constexpr const char* kTowerSprites[] = {"star", "bomb"};
// The order differs from that of the buttons, which start left, right, up, down, so an index into
// one must not be used for the other.
constexpr const char* kNoteSprites[] = {"left", "down", "up", "right"};
constexpr const char* kCropsSprites[] = {"carrot", "corn", "pumpkin"};
// Same names in the same order as the crops, so one index means the same plant in both sheets,
// although crops has five frames and bag has one.
constexpr const char* kBagSprites[] = {"carrot", "corn", "pumpkin"};
constexpr const char* kCanSprites[] = {"can"};
constexpr const char* kSprinklerSprites[] = {"sprinkler"};
constexpr const char* kRibbonSprites[] = {"ribbon"};
constexpr const char* kGroundSprites[] = {"ground"};
constexpr const char* kWallSprites[] = {"wall"};
// recolourHouse compares the entry name with "wall" exactly, so this entry may get any of the six
// remaps, while the plain wall is held to four of them.
constexpr const char* kWallCrackedSprites[] = {"wall-cracked"};
constexpr const char* kFloorSprites[] = {"floor", "floor-cracked"};
constexpr const char* kTargetSprites[] = {"target"};
constexpr const char* kDoorSprites[] = {"door"};
constexpr const char* kScenerySprites[] = {"hill", "cloud", "bush"};
constexpr const char* kGrassSprites[] = {"grass", "grass-2"};
constexpr const char* kFlowersSprites[] = {"flowers"};
constexpr const char* kPathSprites[] = {"path"};
// Each sprite is a block of its own, 4 × 4 cells or 64 × 64 pixels, and the two blocks make the
// sheet 128 wide.
constexpr const char* kWaterSprites[] = {"water", "water-2"};
constexpr const char* kTreeSprites[] = {"tree"};
constexpr const char* kRockSprites[] = {"rock", "rock-cracked"};
constexpr const char* kCaveSprites[] = {"cave"};
constexpr const char* kSpotSprites[] = {"spot"};
constexpr const char* kGateSprites[] = {"gate"};
constexpr const char* kSoilSprites[] = {"soil", "soil-wet"};
constexpr const char* kFarmhouseSprites[] = {"farmhouse"};
constexpr const char* kStallSprites[] = {"stall"};
constexpr const char* kGreenSprites[] = {"green", "mown"};
constexpr const char* kCupSprites[] = {"cup"};
// The entry's own name is the second sprite here, so a sprite that shares its entry's name cannot
// be assumed to have index 0.
constexpr const char* kBridgeSprites[] = {"across", "bridge"};
constexpr const char* kSignSprites[] = {"sign"};
constexpr const char* kStairsSprites[] = {"stairs"};
constexpr const char* kShutterSprites[] = {"shutter"};
// Six bricks of 28 pixels make the sheet 168 wide, and two frames of 10 make it 20 high. Their
// kind, kBrick, makes recolourHouse keep remap 0, so the roles stay as drawn apart from the noise.
constexpr const char* kBricksSprites[] = {"r", "o", "y", "g", "b", "hard"};
constexpr const char* kPaddleSprites[] = {"paddle"};
// drawGeneratedBig looks for the sprite name "slime" to fix the ramp and add eyes. Renaming it
// here would turn the second sprite into a plain blob.
constexpr const char* kBigSprites[] = {"star", "slime", "planet", "gem"};
// The widest row of names: ten cells of 8 pixels in an 80 × 8 sheet, with a single frame.
constexpr const char* kHudSprites[] = {"heart", "heart-empty", "star", "coin", "sword", "shield", "draw", "grow", "key", "bomb"};
constexpr const char* kPassiveSprites[] = {"gauntlet", "clock", "feather", "boots", "magnet", "clover"};
constexpr const char* kButtonsSprites[] = {"left", "right", "up", "down", "jump", "action", "undo"};
constexpr const char* kPanelSprites[] = {"panel"};
constexpr const char* kCardSprites[] = {"hit", "guard", "skill", "back"};
constexpr const char* kIconsSprites[] = {"shield", "swords", "draw", "spark", "bash"};
constexpr const char* kPuffSprites[] = {"puff"};
constexpr const char* kSparklesSprites[] = {"sparkles"};

}  // namespace

// A row must satisfy sheet width = cell width × sprites and height = cell height × frames when
// columns is 0: hero is 9 × 16 = 144 by 4 × 16 = 64. Autotile rows set columns to 4 and fold their
// 16 frames into a 4 × 4 block per sprite. Names must be unique, since the lookup stops at the
// first match. kHouseEntryCount has to change with the rows: too many do not compile, but too few
// leave rows with a null name, which houseSheet would hand to strcmp. houseList returns roles in
// this order.
const HouseEntry kHouseEntries[kHouseEntryCount] = {
    {"hero", kCharacter, 16, 16, 4, 9, 0, false, kHeroSprites, 144, 64, kHeroPicture},
    {"ship", kCharacter, 16, 16, 2, 1, 0, false, kShipSprites, 16, 32, kShipPicture},
    {"slime", kFoe, 16, 16, 2, 1, 0, false, kSlimeSprites, 16, 32, kSlimePicture},
    {"bat", kFoe, 16, 16, 2, 1, 0, false, kBatSprites, 16, 32, kBatPicture},
    {"bug", kFoe, 16, 16, 2, 1, 0, false, kBugSprites, 16, 32, kBugPicture},
    {"ghost", kFoe, 16, 16, 2, 1, 0, false, kGhostSprites, 16, 32, kGhostPicture},
    {"bigbat", kFoe, 32, 32, 3, 1, 0, false, kBigbatSprites, 32, 96, kBigbatPicture},
    {"bigghost", kFoe, 32, 32, 3, 1, 0, false, kBigghostSprites, 32, 96, kBigghostPicture},
    {"coin", kItem, 16, 16, 4, 1, 0, false, kCoinSprites, 16, 64, kCoinPicture},
    {"star", kItem, 16, 16, 1, 1, 0, false, kStarSprites, 16, 16, kStarPicture},
    {"gem", kItem, 16, 16, 1, 1, 0, false, kGemSprites, 16, 16, kGemPicture},
    {"heart", kItem, 16, 16, 1, 2, 0, false, kHeartSprites, 32, 16, kHeartPicture},
    {"potion", kItem, 16, 16, 1, 1, 0, false, kPotionSprites, 16, 16, kPotionPicture},
    {"key", kItem, 16, 16, 1, 1, 0, false, kKeySprites, 16, 16, kKeyPicture},
    {"chest", kItem, 16, 16, 2, 1, 0, false, kChestSprites, 16, 32, kChestPicture},
    {"crown", kItem, 16, 16, 1, 1, 0, false, kCrownSprites, 16, 16, kCrownPicture},
    {"flag", kItem, 16, 16, 2, 1, 0, false, kFlagSprites, 16, 32, kFlagPicture},
    {"checkpoint", kItem, 16, 16, 2, 1, 0, false, kCheckpointSprites, 16, 32, kCheckpointPicture},
    {"crate", kItem, 16, 16, 1, 1, 0, false, kCrateSprites, 16, 16, kCratePicture},
    {"sword", kItem, 16, 16, 1, 1, 0, false, kSwordSprites, 16, 16, kSwordPicture},
    {"bomb", kItem, 16, 16, 3, 1, 0, false, kBombSprites, 16, 48, kBombPicture},
    {"shot", kItem, 16, 16, 1, 1, 0, false, kShotSprites, 16, 16, kShotPicture},
    {"spike", kItem, 16, 16, 1, 1, 0, false, kSpikeSprites, 16, 16, kSpikePicture},
    {"spring", kItem, 16, 16, 2, 1, 0, false, kSpringSprites, 16, 32, kSpringPicture},
    {"platform", kItem, 48, 16, 1, 1, 0, false, kPlatformSprites, 48, 16, kPlatformPicture},
    {"ball", kItem, 8, 8, 1, 1, 0, false, kBallSprites, 8, 8, kBallPicture},
    {"pieces", kItem, 16, 16, 1, 6, 0, false, kPiecesSprites, 96, 16, kPiecesPicture},
    {"tower", kItem, 16, 16, 3, 2, 0, false, kTowerSprites, 32, 48, kTowerPicture},
    {"note", kItem, 16, 16, 2, 4, 0, false, kNoteSprites, 64, 32, kNotePicture},
    {"crops", kItem, 16, 16, 5, 3, 0, false, kCropsSprites, 48, 80, kCropsPicture},
    {"bag", kItem, 16, 16, 1, 3, 0, false, kBagSprites, 48, 16, kBagPicture},
    {"can", kItem, 16, 16, 1, 1, 0, false, kCanSprites, 16, 16, kCanPicture},
    {"sprinkler", kItem, 16, 16, 2, 1, 0, false, kSprinklerSprites, 16, 32, kSprinklerPicture},
    {"ribbon", kItem, 16, 16, 1, 1, 0, false, kRibbonSprites, 16, 16, kRibbonPicture},
    {"ground", kTileset, 16, 16, 16, 1, 4, true, kGroundSprites, 64, 64, kGroundPicture},
    {"wall", kTileset, 16, 16, 16, 1, 4, true, kWallSprites, 64, 64, kWallPicture},
    {"wall-cracked", kTileset, 16, 16, 16, 1, 4, true, kWallCrackedSprites, 64, 64, kWallCrackedPicture},
    {"floor", kTile, 16, 16, 1, 2, 0, false, kFloorSprites, 32, 16, kFloorPicture},
    {"target", kTile, 16, 16, 1, 1, 0, false, kTargetSprites, 16, 16, kTargetPicture},
    {"door", kTile, 16, 16, 1, 1, 0, false, kDoorSprites, 16, 16, kDoorPicture},
    {"scenery", kTile, 16, 16, 1, 3, 0, false, kScenerySprites, 48, 16, kSceneryPicture},
    {"grass", kTile, 16, 16, 1, 2, 0, false, kGrassSprites, 32, 16, kGrassPicture},
    {"flowers", kTile, 16, 16, 1, 1, 0, false, kFlowersSprites, 16, 16, kFlowersPicture},
    {"path", kTileset, 16, 16, 16, 1, 4, true, kPathSprites, 64, 64, kPathPicture},
    {"water", kTileset, 16, 16, 16, 2, 4, true, kWaterSprites, 128, 64, kWaterPicture},
    {"tree", kTile, 16, 16, 1, 1, 0, false, kTreeSprites, 16, 16, kTreePicture},
    {"rock", kTile, 16, 16, 1, 2, 0, false, kRockSprites, 32, 16, kRockPicture},
    {"cave", kTile, 16, 16, 1, 1, 0, false, kCaveSprites, 16, 16, kCavePicture},
    {"spot", kTile, 16, 16, 1, 1, 0, false, kSpotSprites, 16, 16, kSpotPicture},
    {"gate", kTile, 16, 16, 1, 1, 0, false, kGateSprites, 16, 16, kGatePicture},
    {"soil", kTile, 16, 16, 1, 2, 0, false, kSoilSprites, 32, 16, kSoilPicture},
    {"farmhouse", kTile, 32, 32, 1, 1, 0, false, kFarmhouseSprites, 32, 32, kFarmhousePicture},
    {"stall", kTile, 32, 16, 1, 1, 0, false, kStallSprites, 32, 16, kStallPicture},
    {"green", kTile, 16, 16, 1, 2, 0, false, kGreenSprites, 32, 16, kGreenPicture},
    {"cup", kTile, 16, 16, 1, 1, 0, false, kCupSprites, 16, 16, kCupPicture},
    {"bridge", kTile, 16, 16, 1, 2, 0, false, kBridgeSprites, 32, 16, kBridgePicture},
    {"sign", kTile, 16, 16, 1, 1, 0, false, kSignSprites, 16, 16, kSignPicture},
    {"stairs", kTile, 16, 16, 1, 1, 0, false, kStairsSprites, 16, 16, kStairsPicture},
    {"shutter", kTile, 16, 16, 1, 1, 0, false, kShutterSprites, 16, 16, kShutterPicture},
    {"bricks", kBrick, 28, 10, 2, 6, 0, false, kBricksSprites, 168, 20, kBricksPicture},
    {"paddle", kPaddle, 40, 8, 2, 1, 0, false, kPaddleSprites, 40, 16, kPaddlePicture},
    {"big", kBig, 64, 64, 1, 4, 0, false, kBigSprites, 256, 64, kBigPicture},
    {"hud", kUi, 8, 8, 1, 10, 0, false, kHudSprites, 80, 8, kHudPicture},
    {"passive", kUi, 16, 16, 1, 6, 0, false, kPassiveSprites, 96, 16, kPassivePicture},
    {"buttons", kUi, 24, 24, 2, 7, 0, false, kButtonsSprites, 168, 48, kButtonsPicture},
    {"panel", kUi, 16, 16, 2, 1, 0, false, kPanelSprites, 16, 32, kPanelPicture},
    {"card", kUi, 40, 56, 1, 4, 0, false, kCardSprites, 160, 56, kCardPicture},
    {"icons", kUi, 16, 16, 1, 5, 0, false, kIconsSprites, 80, 16, kIconsPicture},
    {"puff", kFx, 16, 16, 4, 1, 0, false, kPuffSprites, 16, 64, kPuffPicture},
    {"sparkles", kFx, 16, 16, 1, 1, 0, false, kSparklesSprites, 16, 16, kSparklesPicture},
};

}  // namespace art
}  // namespace tvu
