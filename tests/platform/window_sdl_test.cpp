// The SDL window on SDL's dummy video driver, which places a window at the centre of its
// desktop as a window manager does: the game still reads its window at the top-left of its own
// 640 x 480 screen, the origin the debug panels draw from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl/window_sdl.h"
#include "platform/window.h"

namespace {

// A window of the SDL backend on SDL's dummy video driver, and the backend and drivers put back
// as they were once the test is done.
struct DummySdlWindow {
  DummySdlWindow() {
    const char* backend = std::getenv("QORV_BACKEND");
    saved_backend = backend ? backend : "";
    setenv("QORV_BACKEND", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    window = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
  }
  ~DummySdlWindow() {
    if (window) platform::free_window(window);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    setenv("QORV_BACKEND", saved_backend.c_str(), 1);
  }
  std::string saved_backend;
  platform::Window* window = nullptr;
};

TEST(SdlWindow, StandsAtTheGameScreensOriginWhereverTheDesktopPutsIt) {
  DummySdlWindow dummy;
  platform::Window* window = dummy.window;
  if (!window) GTEST_SKIP() << "no offscreen SDL video: " << platform::window_error();
  {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(shown ? "shown" : "hidden");
      if (shown) platform::show_window(window, platform::ShowCommand::Show);
      const platform::WindowRect r = platform::get_window_rect(window);
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right, 640);
      EXPECT_EQ(r.bottom, 480);
    }
  }
}

// The system pointer put at a place of the window with no relative motion (as a tablet, a remote
// desktop, a virtual machine or xdotool's mousemove puts it) places the game's mouse there: the
// event pump hands the motion to the mouse, which reads it as the place on the game's screen.
TEST(SdlWindow, ThePointerPutOnTheWindowPlacesTheGamesMouseThere) {
  DummySdlWindow dummy;
  platform::Window* window = dummy.window;
  if (!window) GTEST_SKIP() << "no offscreen SDL video: " << platform::window_error();
  {
    platform::show_window(window, platform::ShowCommand::Show);
    ASSERT_TRUE(platform::input_open());
    ASSERT_TRUE(platform::open_mouse());
    ASSERT_TRUE(platform::acquire_device(platform::InputDevice::Mouse));
    const struct {
      int x, y;
    } places[] = {{300, 200}, {20, 460}, {639, 0}};
    for (const auto& p : places) {
      SDL_WarpMouseInWindow(platform::sdl_window(window), p.x, p.y);
      platform::peek_message();  // the event pump
      platform::MouseState m;
      ASSERT_TRUE(platform::read_mouse(m));
      EXPECT_TRUE(m.placed) << p.x << "," << p.y;
      EXPECT_EQ(m.x, p.x);
      EXPECT_EQ(m.y, p.y);
    }
    platform::input_close();
  }
}

// The game puts its cursor somewhere (a camera drag puts it back where the drag began, the shop
// jumps it to its button): the system pointer goes there too, so the next motion of the pointer
// moves the cursor on from its new place and not from where the pointer had been.
TEST(SdlWindow, APlaceTheGameGivesItsCursorIsWhereThePointersNextMotionCountsFrom) {
  DummySdlWindow dummy;
  platform::Window* window = dummy.window;
  if (!window) GTEST_SKIP() << "no offscreen SDL video: " << platform::window_error();
  {
    platform::show_window(window, platform::ShowCommand::Show);
    ASSERT_TRUE(platform::input_open());
    ASSERT_TRUE(platform::open_mouse());
    ASSERT_TRUE(platform::acquire_device(platform::InputDevice::Mouse));
    platform::MouseState m;
    SDL_Event motion{};  // the player's pointer over the window, as a desktop's driver reports it
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(platform::sdl_window(window));
    motion.motion.x = 300;
    motion.motion.y = 200;
    SDL_PushEvent(&motion);
    platform::peek_message();
    ASSERT_TRUE(platform::read_mouse(m));
    ASSERT_EQ(m.x, 300);
    platform::place_pointer(100, 120);  // the game puts its cursor back
    platform::peek_message();
    ASSERT_TRUE(platform::read_mouse(m));
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 120);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 100) << "the system pointer went with the cursor: its next motion counts from there";
    EXPECT_EQ(y, 120);
    platform::input_close();
  }
}

}  // namespace
