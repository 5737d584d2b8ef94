// The --screenshot run: the first project window's picture, read back after a
// drawn frame and written as a PNG; with --run its game first runs the asked
// number of ticks. Then the application quits as "app.quit" does.
#pragma once

#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/arguments.h"

namespace tavlo_program {

class ScreenshotRun {
 public:
  // `status` becomes 1 when the picture cannot be written.
  ScreenshotRun(AppDelegate& app, const Arguments& arguments, int& status);
  ScreenshotRun(const ScreenshotRun&) = delete;
  ScreenshotRun& operator=(const ScreenshotRun&) = delete;

  // Whether a running game has run `ticks` ticks, the first of which its start
  // takes, as the exports and tavlo-project count them.
  static bool ranTicks(TVUGame* game, int ticks);

 private:
  void prepare(AppWindowController& controller);
  bool ready(AppWindowController& controller) const;

  AppDelegate& app_;
  const Arguments& arguments_;
  int& status_;
  bool prepared_ = false;
  bool taken_ = false;
};

}  // namespace tavlo_program
