// The main window's origin, which the developer overlays draw from.
#include "core/app_window.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

// The game's window stands at the top-left of its own screen, so the overlays draw from (0, 0)
// whichever decoration is asked for (the headless window has none).
TEST(AppWindow, TheOriginIsTheWindowsTopLeftCorner) {
  platform::Window* window = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
  ASSERT_NE(window, nullptr);
  for (int flags : {0, 1, 2, 3}) {
    int x = -1, y = -1;
    get_window_origin(window, &x, &y, flags);
    EXPECT_EQ(x, 0) << flags;
    EXPECT_EQ(y, 0) << flags;
  }
  int y = -1;
  get_window_origin(window, nullptr, &y, 0);  // one coordinate alone
  EXPECT_EQ(y, 0);
  platform::destroy_window(window);
  platform::free_window(window);
}

}  // namespace
