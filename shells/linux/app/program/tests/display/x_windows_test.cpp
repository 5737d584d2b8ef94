// The tests' window lookups meet windows that go while they look (an alert
// answered, a window closed): each such lookup must answer "not there", not
// end the test program.
#include "shells/linux/app/program/tests/display/x_windows.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>

#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace {

TEST(LookingAtWindows, AWindowThatIsGoneIsNotThereAndTheProgramGoesOn) {
  const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
  ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr);
  const Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 40, 30, 0, 0, 0);
  XDestroyWindow(x, gone);
  XSync(x, False);

  // The handler in place before the first lookup, as the program under test
  // would have set it: errors on its own connection still reach it.
  static int theProgramsErrors = 0;
  const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) {
    ++theProgramsErrors;
    return 0;
  });

  EXPECT_EQ(tavlo_program_test::waitForTitled(display, "nothing has this title", true, 0.2), 0U);
  EXPECT_FALSE(tavlo_program_test::windowPicture(display, gone, "", 5.0));
  EXPECT_EQ(theProgramsErrors, 0);

  XWindowAttributes shape{};
  EXPECT_EQ(XGetWindowAttributes(x, gone, &shape), 0);
  XSync(x, False);
  EXPECT_EQ(theProgramsErrors, 1);
  XSetErrorHandler(before);
  XCloseDisplay(x);
}

}  // namespace
