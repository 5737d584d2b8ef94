// The house pictures: each sheetW × sheetH characters of its entry, rows from the
// top, "." transparent and "0".."f" a palette role.
#pragma once

namespace tvu {
namespace art {

// Declares the character pictures that the table of house entries points to. The arrays have no
// bound here, so sizeof cannot be used on them and a reader must take the length from the entry:
// hero is 144 × 64, or 9216 characters. Constants at namespace scope are local to their source
// file by default, so the definitions must see these declarations, or say extern themselves, for
// the table to link.
extern const char kHeroPicture[];
extern const char kShipPicture[];
extern const char kSlimePicture[];
extern const char kBatPicture[];
extern const char kBugPicture[];
extern const char kGhostPicture[];
extern const char kBigbatPicture[];
extern const char kBigghostPicture[];
extern const char kCoinPicture[];
extern const char kStarPicture[];
extern const char kGemPicture[];
extern const char kHeartPicture[];
extern const char kPotionPicture[];
extern const char kKeyPicture[];
extern const char kChestPicture[];
extern const char kCrownPicture[];
extern const char kFlagPicture[];
extern const char kCheckpointPicture[];
extern const char kCratePicture[];
extern const char kSwordPicture[];
extern const char kBombPicture[];
extern const char kShotPicture[];
extern const char kSpikePicture[];
extern const char kSpringPicture[];
extern const char kPlatformPicture[];
extern const char kBallPicture[];
extern const char kPiecesPicture[];
extern const char kTowerPicture[];
extern const char kNotePicture[];
extern const char kCropsPicture[];
extern const char kBagPicture[];
extern const char kCanPicture[];
extern const char kSprinklerPicture[];
extern const char kRibbonPicture[];
// An autotile picture, 64 × 64 characters for 16 cells in four columns. Frame 15, which
// recolourHouse counts to find the main roles, must therefore be the tile with neighbours on all
// sides.
extern const char kGroundPicture[];
extern const char kWallPicture[];
extern const char kWallCrackedPicture[];
extern const char kFloorPicture[];
extern const char kTargetPicture[];
extern const char kDoorPicture[];
extern const char kSceneryPicture[];
extern const char kGrassPicture[];
extern const char kFlowersPicture[];
extern const char kPathPicture[];
extern const char kWaterPicture[];
extern const char kTreePicture[];
extern const char kRockPicture[];
extern const char kCavePicture[];
extern const char kSpotPicture[];
extern const char kGatePicture[];
extern const char kSoilPicture[];
extern const char kFarmhousePicture[];
extern const char kStallPicture[];
extern const char kGreenPicture[];
extern const char kCupPicture[];
extern const char kBridgePicture[];
extern const char kSignPicture[];
extern const char kStairsPicture[];
extern const char kShutterPicture[];
extern const char kBricksPicture[];
// One row of characters is 168 long, crossing all six bricks before the next row starts.
extern const char kPaddlePicture[];
extern const char kBigPicture[];
extern const char kHudPicture[];
extern const char kPassivePicture[];
extern const char kButtonsPicture[];
extern const char kPanelPicture[];
extern const char kCardPicture[];
extern const char kIconsPicture[];
extern const char kPuffPicture[];
extern const char kSparklesPicture[];

}  // namespace art
}  // namespace tvu
