// The sheet in which the person makes a new asset of the project: the core's
// new-asset view in a resizable sheet, the flow drained 30 times a second
// until it creates the asset or the person cancels, and the chooser of a
// TrueType or OpenType file for a bitmap font.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shells/linux/app/sheets/sheet_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

inline constexpr int kNewAssetWidth = 480;
// The sheet stands this much shorter than its parent, up to the tallest height.
inline constexpr int kNewAssetParentMargin = 80;
inline constexpr int kNewAssetTallest = 560;
inline constexpr int kNewAssetMinimumWidth = 440;
inline constexpr int kNewAssetMinimumHeight = 420;
// A font file larger than this is no font to rasterise.
inline constexpr std::uint64_t kLargestFontFile = 64ull << 20;

// The alert for a chosen file the core cannot make a font of.
std::string notAFontMessage(const std::string& file);
// The sheet's height over a parent this high; the tallest without one.
int newAssetHeight(int parentHeight);

class NewAssetSheet : public std::enable_shared_from_this<NewAssetSheet> {
 public:
  // Starts the flow of `kind` ("script", "image:hero", ...); none when the view
  // cannot be shown.
  static std::shared_ptr<NewAssetSheet> make(SheetContext& context, std::shared_ptr<tavlo_host::HostSession> session,
                                             SheetParent parent, const std::string& kind);
  ~NewAssetSheet();

  // Shows the sheet and starts draining the flow.
  void present();
  // Stops the timer, takes the game from the view, hides the sheet and runs `onClose` once.
  void close();
  // One drain of the flow; closes the sheet once it ended.
  void tick();
  // The font chooser, as the view's "font" button asks.
  void chooseFont();
  // A chosen font file: read and handed to the view; an alert names a file it refuses.
  void takeFont(const std::string& path);

  SheetWindow& window() { return *window_; }
  bool polling() const { return timer_ != 0; }

  std::function<void()> onClose;

 private:
  NewAssetSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session);

  SheetContext& context_;
  std::weak_ptr<tavlo_host::HostSession> session_;
  std::unique_ptr<SheetWindow> window_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
  bool closed_ = false;
};

}  // namespace tavlo_sheets
