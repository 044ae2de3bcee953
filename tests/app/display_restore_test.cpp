// Display loss and restore, with fakes in place of the engine's display stack.
#include "app/display_restore.h"
#include "app/win_main.h"
#include "core/grp_input.h"
#include "g3d/g3d_view.h"
#include "g3d/grp3d_device.h"
#include "g3d/texture_file_cache.h"
#include "g3d/texture_file_cache_seams.h"
#include "gfx2d/cddraw.h"
#include "g3d/renderer.h"
#include "g3d/view_zoom.h"
#include "gfx2d/game_fonts.h"
#include "tests/app/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;
int exclusive = 1;
int device_result = 1;

platform::Window* const window = reinterpret_cast<platform::Window*>(0x1000);

class DisplayRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    exclusive = 1;
    device_result = 1;
    window_suspended = 0;
    DisplayStack& s = display_stack();
    s = DisplayStack{};
    s.flush_textures = [] { calls.push_back("flush_textures"); };
    s.free_models = [](std::uint8_t tag) { calls.push_back("free_models " + std::to_string(tag)); };
    s.free_sprites = [](std::uint8_t tag) { calls.push_back("free_sprites " + std::to_string(tag)); };
    s.free_animations = [](std::uint8_t tag) { calls.push_back("free_animations " + std::to_string(tag)); };
    s.release_fonts = [] { calls.push_back("release_fonts"); };
    s.release_renderer = [] { calls.push_back("release_renderer"); };
    s.release_device = [] { calls.push_back("release_device"); };
    s.release_display_device = [] { calls.push_back("release_display_device"); };
    s.init_device = [] {
      calls.push_back("init_device");
      return device_result;
    };
    s.init_renderer = [] { calls.push_back("init_renderer"); };
    s.set_viewport = [] { calls.push_back("set_viewport"); };
    s.select_blit_format = [](int f) { calls.push_back("select_blit_format " + std::to_string(f)); };
    s.reset_input = [] { calls.push_back("reset_input"); };
    s.init_fonts = [] { calls.push_back("init_fonts"); };
    s.minimise_window = [](platform::Window*) { calls.push_back("minimise"); };
    s.restore_window = [](platform::Window*) { calls.push_back("restore_window"); };
    s.acquire_input = [] { calls.push_back("acquire_input"); };
    s.is_exclusive = [] { return exclusive; };
  }
};

const std::vector<std::string> rebuild = {
    "restore_window",  "flush_textures",   "free_models 255",        "free_sprites 255",
    "free_animations 255", "release_fonts", "release_renderer",      "release_device",
    "release_display_device", "init_device", "init_renderer",        "set_viewport",
    "select_blit_format 2", "reset_input",  "init_fonts"};

TEST_F(DisplayRestoreTest, FocusLossSuspendsAndActivationRebuildsInOrder) {
  note_focus_lost();
  EXPECT_TRUE(calls.empty());  // nothing happens until the top of the main loop
  handle_display_events(window);
  EXPECT_EQ(calls, std::vector<std::string>{"minimise"});
  EXPECT_EQ(window_suspended, 1);
  calls.clear();
  note_app_activated();
  handle_display_events(window);
  EXPECT_EQ(calls, rebuild);
  EXPECT_EQ(window_suspended, 0);
}

TEST_F(DisplayRestoreTest, TwoActivationsRebuildOnce) {
  note_focus_lost();
  handle_display_events(window);
  calls.clear();
  note_app_activated();
  note_app_activated();
  handle_display_events(window);
  note_app_activated();
  handle_display_events(window);
  EXPECT_EQ(calls, rebuild);
}

TEST_F(DisplayRestoreTest, ActivationWithoutLossRebuildsNothing) {
  note_app_activated();
  handle_display_events(window);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DisplayRestoreTest, WindowedModeKeepsRunning) {
  exclusive = 0;
  note_focus_lost();
  note_app_activated();
  handle_display_events(window);
  EXPECT_EQ(calls, std::vector<std::string>{"acquire_input"});
  EXPECT_EQ(window_suspended, 0);
}

// A message box inside a frame runs its own loop; events noted there wait for the main loop.
TEST_F(DisplayRestoreTest, EventsDuringAFrameWaitForTheMainLoop) {
  note_focus_lost();
  note_app_activated();
  EXPECT_TRUE(calls.empty());
  handle_display_events(window);
  std::vector<std::string> expected = {"minimise"};
  expected.insert(expected.end(), rebuild.begin(), rebuild.end());
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(window_suspended, 0);
}

TEST_F(DisplayRestoreTest, ADisplayThatCannotBeRebuiltStaysSuspended) {
  note_focus_lost();
  handle_display_events(window);
  device_result = 0;
  note_app_activated();
  handle_display_events(window);
  EXPECT_EQ(window_suspended, 1);
  EXPECT_EQ(calls.back(), "init_device");
  calls.clear();
  device_result = 1;
  note_app_activated();
  handle_display_events(window);
  EXPECT_EQ(window_suspended, 0);
  EXPECT_EQ(calls, rebuild);
}

// The engine's own rebuild on a started game: whatever the view, the render mode, the mouse and
// the fonts were changed to, the rebuilt display comes back with render mode 6, the viewport
// at 640 x 480 with the current view scale, a near plane of 200 and the current far plane, the
// mouse at (10, 10) inside a box of the whole screen, and the fonts at the sizes start-up gave
// them.
TEST(EngineDisplayStack, ARebuildSetsTheDisplayUpWithTheCurrentView) {
  GameHarness game;
  ASSERT_EQ(game.start(), 1);
  DisplayStack& stack = display_stack();
  const DisplayStack kept = stack;
  stack = engine_display_stack();
  const int font_height = font_16.glyph_height();
  view_scale = 7.0f;
  view_far = 9000.0f;
  renderer.set_render_mode(0);
  renderer.set_viewport(0, 0, 320, 240, 1.0f, 50.0f, 60.0f);
  grp_input.set_mouse_pos(300, 200);
  grp_input.set_mouse_rect(0, 0, 100, 100);
  font_16.set_font("x", 40);

  g3d_set_texture_cache_state(0);

  release_display();
  ASSERT_EQ(restore_display(), 1);
  // The display is built again full screen at 640 x 480 in 16 bits, with a hardware 3D device.
  EXPECT_EQ(display_device.full_screen(), 1);
  ASSERT_NE(display_device.get_ddraw(), nullptr);
  const platform::DisplayMode mode = display_device.get_ddraw()->current_mode();
  EXPECT_EQ((std::vector<int>{mode.width, mode.height, mode.bits}), (std::vector<int>{640, 480, 16}));
  EXPECT_EQ(d3d_device.device_type(), DDRAW_DEVICE_HARDWARE_3D);
  EXPECT_EQ((std::vector<int>{d3d_device.width(), d3d_device.height()}), (std::vector<int>{640, 480}));
  EXPECT_EQ(g3d_FileCache_state(), 42u);
  EXPECT_EQ(renderer.render_mode(), 6);
  const G3dView* view = g3d_view_get_current();
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->centre.x, 320.0f);
  EXPECT_FLOAT_EQ(view->centre.y, 240.0f);
  EXPECT_FLOAT_EQ(view->scale, 7.0f);
  EXPECT_FLOAT_EQ(view->centre.near_dist, 200.0f);
  EXPECT_FLOAT_EQ(view->centre.far_dist, 9000.0f);
  EXPECT_EQ(grp_input.mouse_x(), 10);
  EXPECT_EQ(grp_input.mouse_y(), 10);
  // The mouse's box is the whole screen again.
  grp_input.set_mouse_pos(700, 500);
  EXPECT_EQ(grp_input.mouse_x(), 639);
  EXPECT_EQ(grp_input.mouse_y(), 479);
  grp_input.set_mouse_pos(10, 10);
  EXPECT_EQ(font_16.glyph_height(), font_height);

  stack = kept;
  view_scale = 10.0f;
  view_far = 10000.0f;
}

// The engine's own rebuild keeps the texture folder start-up named: the textures numbered 32768
// and up, which ALL_TEX1.IDX of that folder lists, still load after the display came back, as
// the category textures do; nothing is reported missing.
TEST(EngineDisplayStack, ARebuildKeepsTheGamesTextureFolder) {
  GameHarness game;
  ASSERT_EQ(game.start(), 1);
  DisplayStack& stack = display_stack();
  const DisplayStack kept = stack;
  stack = engine_display_stack();
  const std::string folder = g3d_texture_path();
  ASSERT_NE(g3d_FileCache_Get(32768), nullptr);
  release_display();
  ASSERT_EQ(restore_display(), 1);
  EXPECT_EQ(g3d_texture_path(), folder);
  EXPECT_NE(g3d_FileCache_Get(32768), nullptr);
  EXPECT_NE(g3d_FileCache_Get(20001), nullptr);
  stack = kept;
}

}  // namespace
