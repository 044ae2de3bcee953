// The display device on the software driver, shaped by the tests' driver set-up.
#include "gfx2d/cddraw.h"
#include "core/log.h"
#include "tests/fixtures/temp_folder.h"

#include "platform/display.h"
#include "platform/automation.h"
#include "platform/display_seams.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace {

// A headless window for the display to show in.
struct TestWindow {
  TestWindow() : window(platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480)) {}
  ~TestWindow() { platform::free_window(window); }
  platform::Window* window;
};

// "所選擇之顯示模式不支援"
const char* const mode_unsupported =
    "\xa9\xd2\xbf\xef\xbe\xdc\xa4\xa7\xc5\xe3\xa5\xdc\xbc\xd2\xa6\xa1\xa4\xa3\xa4\xe4\xb4\xa9";

class DisplayDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QORV_BACKEND", "headless", 1);  // the recorded message boxes
    platform::reset_display_config();
    platform::clear_recorded_boxes();
  }
  void TearDown() override { dd.release(); }

  TestWindow test_window;
  platform::Window* const main_window = test_window.window;

  platform::DisplayDriverSetup driver(bool primary, int id, bool has_3d, bool windowed) {
    platform::DisplayDriverSetup d;
    d.desc.has_guid = !primary;
    d.desc.guid.bytes[0] = std::uint8_t(id);
    d.desc.name = "driver" + std::to_string(id);
    d.desc.description = std::string(100, 'd');
    d.caps.has_3d = has_3d;
    d.caps.can_render_windowed = windowed;
    return d;
  }

  int init(int mode, int device_type = DDRAW_DEVICE_HARDWARE_3D) {
    dd.enum_Ddraw_driver();
    return dd.Init(main_window, 0, mode, device_type, 640, 480, 16);
  }

  cDDRAW dd;
};

TEST_F(DisplayDeviceTest, FullScreenInit) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  EXPECT_EQ(dd.is_exclusive(), 1);
  EXPECT_EQ(dd.cooperative_level(), 0x13u);
  EXPECT_EQ(dd.full_screen(), 1);
  EXPECT_EQ(dd.hardware_3d(), 1);
  ASSERT_NE(dd.get_surface(DDRAW_PRIMARY_SURFACE), nullptr);
  ASSERT_NE(dd.get_surface(DDRAW_BACK_SURFACE), nullptr);
  EXPECT_EQ(dd.get_surface(DDRAW_THIRD_SURFACE), nullptr);
  EXPECT_EQ(dd.get_pixel_format(), 2);
  EXPECT_EQ(dd.get_display_bpp(), 16);
  int pitch = 0, height = 0;
  dd.get_back_size(&pitch, &height);
  EXPECT_EQ(pitch, 1280);
  EXPECT_EQ(height, 480);
  dd.get_back_size(nullptr, nullptr);  // a caller may ask for neither
  DdrawInfo info;
  dd.get_info(&info);
  EXPECT_EQ(info.window, main_window);
  EXPECT_EQ(info.driver_count, 1);
  EXPECT_EQ(info.vid_mem_total, 32u << 20);
  EXPECT_STREQ(info.name[0], "software");
  EXPECT_EQ(info.present_source.right, 640);
  EXPECT_EQ(info.present_dest.bottom, 480);
  EXPECT_EQ(dd.get_total_vmem(), 32u << 20);
  EXPECT_LT(dd.get_free_vmem(), 32u << 20);  // the flipping chain sits in video memory
}

// The free texture memory, the texture budget of start-up, is what the screen's surfaces leave
// of the video memory, asked anew each time.
TEST_F(DisplayDeviceTest, FreeTextureMemoryIsWhatTheSurfacesLeave) {
  constexpr std::uint32_t total = 32u << 20, screen = 640 * 480 * 2;
  const struct {
    int mode;
    std::uint32_t free;
  } cases[] = {
      {DDRAW_FULL_SCREEN, total - 2 * screen},  // the flipping chain
      {DDRAW_WINDOWED, total - screen},         // the back surface; the screen is the desktop's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    dd.release();
    ASSERT_EQ(init(c.mode), 1);
    EXPECT_EQ(dd.get_total_tmem(), total);
    EXPECT_EQ(dd.get_free_tmem(), c.free);
    auto texture = dd.get_ddraw()->create_offscreen(256, 256, platform::SurfaceMemory::Video);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(dd.get_free_tmem(), c.free - 256 * 256 * 2);
  }
}

// The blitter writes rows in blocks of 64 bytes; rows on cache lines keep those stores whole.
TEST_F(DisplayDeviceTest, BackBufferRowsStartOnCacheLines) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::LockedPixels px;
  ASSERT_EQ(dd.get_surface(DDRAW_BACK_SURFACE)->lock(px), platform::DisplayResult::Ok);
  for (int y = 0; y < px.height; ++y)
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(px.pixels + y * (px.pitch / 2)) % 64, 0u) << "row " << y;
  dd.get_surface(DDRAW_BACK_SURFACE)->unlock();
}

// Either path records the pitch and the rows of both screen surfaces as they were made, padded
// rows included: a caller that writes into a surface by these figures fills it row for row.
TEST_F(DisplayDeviceTest, BothScreenSurfacesSizesAreRecordedOnEitherPath) {
  const struct {
    int mode, padding;
  } cases[] = {{DDRAW_FULL_SCREEN, 0}, {DDRAW_WINDOWED, 0}, {DDRAW_FULL_SCREEN, 96}, {DDRAW_WINDOWED, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " padded " + std::to_string(c.padding));
    platform::reset_display_config();
    platform::display_config().pitch_padding = c.padding;
    ASSERT_EQ(init(c.mode), 1);
    const struct {
      void (cDDRAW::*size)(int*, int*);
      int surface;
    } sizes[] = {{&cDDRAW::get_primary_size, DDRAW_PRIMARY_SURFACE}, {&cDDRAW::get_back_size, DDRAW_BACK_SURFACE}};
    for (const auto& s : sizes) {
      int pitch = 0, height = 0;
      (dd.*s.size)(&pitch, &height);
      EXPECT_EQ(pitch, dd.get_surface(s.surface)->pitch()) << s.surface;
      EXPECT_GE(pitch, 1280 + c.padding) << s.surface;
      EXPECT_EQ(height, 480) << s.surface;
      (dd.*s.size)(nullptr, nullptr);  // a caller may ask for neither
    }
    dd.release();
  }
}

TEST_F(DisplayDeviceTest, WindowedInitKeepsAWindow) {
  ASSERT_EQ(init(DDRAW_WINDOWED), 1);
  EXPECT_EQ(dd.is_exclusive(), 0);
  EXPECT_EQ(dd.cooperative_level(), 0x08u);
  EXPECT_EQ(dd.hardware_3d(), 1);
  EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE)->memory(), platform::SurfaceMemory::Video);
}

TEST_F(DisplayDeviceTest, WindowedOnADriverThatCannotOpensFullScreen) {
  platform::display_config().drivers = {driver(true, 0, true, false)};
  ASSERT_EQ(init(DDRAW_WINDOWED), 1);
  EXPECT_EQ(dd.cooperative_level(), 0x13u);
  EXPECT_EQ(dd.full_screen(), 1);
}

TEST_F(DisplayDeviceTest, HardwareDeviceOnADriverWithout3d) {
  platform::display_config().drivers = {driver(true, 0, false, true)};
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  EXPECT_EQ(dd.hardware_3d(), 0);
}

TEST_F(DisplayDeviceTest, WindowedBackSurfaceFallsBackToSystemMemory) {
  platform::display_config().video_memory = 100000;
  ASSERT_EQ(init(DDRAW_WINDOWED), 1);
  EXPECT_EQ(dd.hardware_3d(), 0);
  EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE)->memory(), platform::SurfaceMemory::System);
}

// Without any back surface the device cannot be used: Init fails with its message.
TEST_F(DisplayDeviceTest, WindowedInitWithoutABackSurfaceFails) {
  platform::display_config().video_memory = 100000;
  platform::display_config().fail_offscreen = true;
  EXPECT_EQ(init(DDRAW_WINDOWED), 0);
  EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE), nullptr);
  EXPECT_EQ(dd.get_surface(DDRAW_PRIMARY_SURFACE), nullptr);
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  EXPECT_EQ(platform::recorded_boxes()[0].text,
            "cDDRAW::Init(...) create_main_draw_surface(..).. \xa5\xa2\xb1\xd1");
  EXPECT_EQ(dd.present(), 0);
  EXPECT_EQ(dd.fill_rect(0, 0, 8, 8, 0), platform::DisplayResult::Failed);
}

// A display whose screen surfaces cannot all be made fails Init with its box and keeps neither
// the device nor a surface half made.
TEST_F(DisplayDeviceTest, ScreenSurfacesThatCannotBeMadeFailInitAndKeepNothing) {
  const struct {
    const char* what;
    int mode;
    std::uint32_t video_memory;
    bool fail_clipper;
  } cases[] = {
      {"no video memory for the screen", DDRAW_FULL_SCREEN, 100000, false},
      {"the screen but no back buffer", DDRAW_FULL_SCREEN, 1000000, false},
      {"no clipper for the window", DDRAW_WINDOWED, 32u << 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dd.release();
    platform::clear_recorded_boxes();
    platform::display_config().video_memory = c.video_memory;
    platform::display_config().fail_clipper = c.fail_clipper;
    EXPECT_EQ(init(c.mode), 0);
    ASSERT_EQ(platform::recorded_boxes().size(), 1u);
    EXPECT_EQ(platform::recorded_boxes()[0].text,
              "cDDRAW::Init(...) create_main_draw_surface(..).. \xa5\xa2\xb1\xd1");
    EXPECT_EQ(dd.get_ddraw(), nullptr);
    EXPECT_EQ(dd.get_surface(DDRAW_PRIMARY_SURFACE), nullptr);
    EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE), nullptr);
    EXPECT_EQ(dd.present(), 0);
  }
}

TEST_F(DisplayDeviceTest, UnlistedModeFailsBeforeAnyCooperativeLevel) {
  platform::display_config().modes = {{640, 480, 32}, {800, 600, 16}};
  EXPECT_EQ(init(DDRAW_FULL_SCREEN), 0);
  EXPECT_EQ(dd.cooperative_level(), 0u);
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  EXPECT_EQ(platform::recorded_boxes()[0].text, mode_unsupported);
  EXPECT_EQ(platform::recorded_boxes()[0].caption, "\xbf\xf9\xbb\x7e");
  // A plain OK box: no icon.
  EXPECT_EQ(platform::recorded_boxes()[0].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(platform::recorded_boxes()[0].icon, platform::BoxIcon::None);
}

// A refused cooperative level fails the start in either mode, with the box that names it.
TEST_F(DisplayDeviceTest, CooperativeLevelIsRecordedEvenWhenRefused) {
  const struct {
    int mode, exclusive;
  } cases[] = {{DDRAW_FULL_SCREEN, 1}, {DDRAW_WINDOWED, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    platform::clear_recorded_boxes();
    dd.release();
    platform::display_config().fail_cooperative_level = true;
    EXPECT_EQ(init(c.mode), 0);
    EXPECT_EQ(dd.is_exclusive(), c.exclusive);
    EXPECT_EQ(dd.get_ddraw(), nullptr);
    ASSERT_EQ(platform::recorded_boxes().size(), 1u);
    // "cDDRAW::Init(...) DDSetCooper(..).. 失敗"
    EXPECT_EQ(platform::recorded_boxes()[0].text, "cDDRAW::Init(...) DDSetCooper(..).. \xa5\xa2\xb1\xd1");
  }
}

// A full-screen mode the display refuses fails the start with the box that names it, and the
// display object is let go.
TEST_F(DisplayDeviceTest, AModeTheDisplayRefusesFailsWithItsBox) {
  platform::display_config().fail_display_mode = true;
  EXPECT_EQ(init(DDRAW_FULL_SCREEN), 0);
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  // "cDDRAW::Init(...) DDSetMode(..).. 失敗"
  EXPECT_EQ(platform::recorded_boxes()[0].text, "cDDRAW::Init(...) DDSetMode(..).. \xa5\xa2\xb1\xd1");
  EXPECT_EQ(dd.get_ddraw(), nullptr);
  EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE), nullptr);
}

TEST_F(DisplayDeviceTest, TableKeepsTheFirstFourDrivers) {
  auto& drivers = platform::display_config().drivers;
  drivers = {driver(false, 1, false, true), driver(true, 0, true, true), driver(false, 2, true, false),
             driver(false, 3, false, false), driver(false, 4, true, true)};
  for (std::size_t i = 0; i < drivers.size(); ++i) drivers[i].desc.description[0] = char('A' + i);
  ASSERT_EQ(dd.enum_Ddraw_driver(), 1);
  EXPECT_EQ(dd.driver_count(), 4);
  EXPECT_EQ(dd.selected_driver(), 1);  // the primary driver
  EXPECT_EQ(dd.driver(3).name, std::string("driver3"));
  EXPECT_EQ(std::strlen(dd.driver(0).description), 63u);
  DdrawInfo info;
  dd.get_info(&info);
  EXPECT_EQ(info.last_3d_driver, 2);
  // Each row of the copy is the driver's own, whole and cut as the table holds it.
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(info.name[i], dd.driver(i).name) << i;
    EXPECT_STREQ(info.description[i], dd.driver(i).description) << i;
  }
  // A second enumeration finds the table full.
  ASSERT_EQ(dd.enum_Ddraw_driver(), 1);
  EXPECT_EQ(dd.driver_count(), 4);
  // Opening a driver by its GUID.
  ASSERT_EQ(dd.Init(main_window, 2, DDRAW_FULL_SCREEN, DDRAW_DEVICE_HARDWARE_3D, 640, 480, 16), 1);
  EXPECT_EQ(dd.selected_driver(), 2);
}

// The record flags each driver that draws 3D with 1 and names the last of them; with none, or
// only the first, row 0.
TEST_F(DisplayDeviceTest, RecordTellsTheDriversWith3d) {
  const struct {
    bool has_3d[3];
    int last_3d;
  } cases[] = {
      {{false, false, false}, 0},
      {{true, false, false}, 0},
      {{false, true, false}, 1},
      {{true, false, true}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.has_3d[0] << c.has_3d[1] << c.has_3d[2]);
    dd.release();
    platform::display_config().drivers = {driver(true, 0, c.has_3d[0], true), driver(false, 1, c.has_3d[1], true),
                                          driver(false, 2, c.has_3d[2], true)};
    ASSERT_EQ(dd.enum_Ddraw_driver(), 1);
    DdrawInfo info;
    dd.get_info(&info);
    EXPECT_EQ(info.driver_count, 3);
    EXPECT_EQ(info.last_3d_driver, c.last_3d);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(info.has_3d[i], c.has_3d[i] ? 1 : 0) << i;
  }
}

TEST_F(DisplayDeviceTest, FailedEnumerationIsShown) {
  platform::display_config().fail_enumeration = true;
  EXPECT_EQ(dd.enum_Ddraw_driver(), 0);
  ASSERT_EQ(platform::recorded_boxes().size(), 1u);
  EXPECT_EQ(platform::recorded_boxes()[0].text, "cDDRAW::enum_Ddraw_driver(...)\xa5\xa2\xb1\xd1");
  EXPECT_EQ(platform::recorded_boxes()[0].icon, platform::BoxIcon::None);
}

// Init on a device still set up releases it first, which forgets the driver table.
TEST_F(DisplayDeviceTest, InitWithoutReleaseFails) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  EXPECT_EQ(dd.Init(main_window, 0, DDRAW_FULL_SCREEN, 2, 640, 480, 16), 0);
  EXPECT_EQ(dd.driver_count(), 0);
  EXPECT_EQ(dd.Init(main_window, 7, DDRAW_WINDOWED, 2, 640, 480, 16), 0);
}

// A driver index outside the table fails quietly, however far out it points: no driver row is
// read for it, not even for the windowed or 3D test that comes before the index check.
TEST_F(DisplayDeviceTest, ADriverOutsideTheTableFailsWithoutAMessage) {
  for (int index : {-1, 1, ddraw_max_drivers, 1 << 24, INT_MIN, INT_MAX}) {
    dd.release();
    dd.enum_Ddraw_driver();
    ASSERT_EQ(dd.driver_count(), 1);
    EXPECT_EQ(dd.Init(main_window, index, DDRAW_WINDOWED, DDRAW_DEVICE_HARDWARE_3D, 640, 480, 16), 0) << index;
  }
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST_F(DisplayDeviceTest, PresentRectangles) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  struct Case {
    int dx, dy;
    platform::Rect source, want_source, want_dest;
  } cases[] = {
      {0, 0, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},
      {0, 0, {0, 0, 640, 100}, {0, 0, 640, 480}, {0, 0, 640, 480}},
      {0, 0, {0, 0, 320, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},  // the bottom alone reaches
      {5, 0, {0, 0, 639, 479}, {0, 0, 639, 479}, {5, 0, 644, 479}},  // one short of both: kept
      {10, 20, {0, 0, 320, 240}, {0, 0, 320, 240}, {10, 20, 330, 260}},
  };
  for (const Case& c : cases) {
    dd.set_present_rect(c.dx, c.dy, c.source);
    DdrawInfo info;
    dd.get_info(&info);
    EXPECT_EQ(info.present_source.right, c.want_source.right);
    EXPECT_EQ(info.present_source.bottom, c.want_source.bottom);
    EXPECT_EQ(info.present_dest.left, c.want_dest.left);
    EXPECT_EQ(info.present_dest.right, c.want_dest.right);
    EXPECT_EQ(info.present_dest.bottom, c.want_dest.bottom);
  }
}

void paint_back(cDDRAW& dd, std::uint16_t seed) {
  platform::LockedPixels px;
  ASSERT_EQ(dd.get_surface(DDRAW_BACK_SURFACE)->lock(px), platform::DisplayResult::Ok);
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) px.pixels[y * (px.pitch / 2) + x] = std::uint16_t(seed + x * 7 + y * 13);
  dd.get_surface(DDRAW_BACK_SURFACE)->unlock();
}

TEST_F(DisplayDeviceTest, PresentShowsTheBackSurface) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  paint_back(dd, 5);
  int before = platform::presented_frame_count();
  ASSERT_EQ(dd.present(), 1);
  EXPECT_EQ(platform::presented_frame_count(), before + 1);
  auto frame = platform::last_presented_frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->pixels[std::size_t(3 * 640 + 2)], std::uint16_t(5 + 2 * 7 + 3 * 13));
}

TEST_F(DisplayDeviceTest, PresentRestoresLostSurfaces) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::inject_surface_loss();
  EXPECT_EQ(dd.present(), 1);
  EXPECT_FALSE(dd.get_surface(DDRAW_PRIMARY_SURFACE)->is_lost());
  EXPECT_FALSE(dd.get_surface(DDRAW_BACK_SURFACE)->is_lost());
}

// A blit that keeps failing is tried a few times, reported once, and present returns.
TEST_F(DisplayDeviceTest, PresentGivesUpOnALastingFailure) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::display_config().fail_blits = 1000;
  EXPECT_EQ(dd.present(), 0);
  EXPECT_EQ(dd.present(), 0);
  EXPECT_GT(platform::display_config().fail_blits, 990);
  platform::display_config().fail_blits = 0;
  EXPECT_EQ(dd.present(), 1);
}

// A lasting failure is reported in debug.txt once, and again only after a frame got through.
TEST_F(DisplayDeviceTest, ALastingPresentFailureIsReportedOnce) {
  const fixtures::TempFolder logs(true);  // where debug.txt is written
  set_error_log_switch(1);
  const auto reports = [&] {
    const std::string log = logs.read("debug.txt");
    int n = 0;
    for (std::size_t at = log.find("cDDRAW::present("); at != std::string::npos; at = log.find("cDDRAW::present(", at + 1))
      ++n;
    return n;
  };
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::display_config().fail_blits = 1000;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(dd.present(), 0);
  EXPECT_EQ(reports(), 1);
  platform::display_config().fail_blits = 0;
  EXPECT_EQ(dd.present(), 1);
  platform::display_config().fail_blits = 1000;
  EXPECT_EQ(dd.present(), 0);
  EXPECT_EQ(reports(), 2);
  platform::display_config().fail_blits = 0;
}

// A display still busy with the last frame is asked four times before the frame is dropped.
TEST_F(DisplayDeviceTest, PresentAsksABusyDisplayFourTimes) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  const struct {
    int busy;
    int shown;
  } cases[] = {{3, 1}, {4, 0}};
  for (const auto& c : cases) {
    const int before = platform::presented_frame_count();
    platform::display_config().busy_blits = c.busy;
    EXPECT_EQ(dd.present(), c.shown) << c.busy;
    EXPECT_EQ(platform::presented_frame_count(), before + c.shown) << c.busy;
    EXPECT_EQ(platform::display_config().busy_blits, 0) << c.busy;
  }
  EXPECT_EQ(dd.present(), 1);
}

TEST_F(DisplayDeviceTest, FillsAndColourMatching) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::Surface* back = dd.get_surface(DDRAW_BACK_SURFACE);
  EXPECT_EQ(dd.fill_rect(10, 10, 5, 5, 0x1234), platform::DisplayResult::Ok);
  EXPECT_EQ(dd.fill_rect(630, 10, 50, 5, 0x1234), platform::DisplayResult::Failed);
  platform::LockedPixels px;
  back->lock(px);
  px.pixels[0] = 0x0042;
  back->unlock();
  EXPECT_EQ(dd.match_colour(back, 0x00FFFFFF), 0xFFFFu);
  EXPECT_EQ(dd.match_colour(back, 0x000000FF), 0xF800u);
  EXPECT_EQ(dd.match_colour(back, 0x0000FF00), 0x07E0u);
  back->lock(px);
  EXPECT_EQ(px.pixels[0], 0x0042);  // the probe pixel is put back
  EXPECT_EQ(px.pixels[10 * 640 + 12], 0x1234);
  back->unlock();
  dd.fill_surface(back, 0x00FF0000);
  back->lock(px);
  EXPECT_EQ(px.pixels[479 * 640 + 639], 0x001F);
  back->unlock();
}

TEST_F(DisplayDeviceTest, PixelFormatClasses) {
  struct Case {
    platform::PixelMasks masks;
    int want;
  } cases[] = {
      {{0xF800, 0x07C0, 0x003F, 16}, 1},
      {{0xF800, 0x07E0, 0x001F, 16}, 2},
      {{0xFC00, 0x03E0, 0x001F, 16}, 3},
      {platform::masks_rgb555, 0},
      {{0xF800, 0x07E0, 0x003F, 16}, 0},
  };
  for (const Case& c : cases) {
    platform::display_config().masks = c.masks;
    ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
    EXPECT_EQ(dd.get_pixel_format(), c.want) << std::hex << c.masks.red << ' ' << c.masks.green;
    dd.release();
  }
}

// A surface that cannot be locked gives no pixel value.
TEST_F(DisplayDeviceTest, MatchColourOnALostSurfaceIsMinusOne) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  platform::inject_surface_loss();
  EXPECT_EQ(dd.match_colour(dd.get_surface(DDRAW_BACK_SURFACE), 0x00FFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(dd.match_colour(dd.get_surface(DDRAW_BACK_SURFACE), 0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(dd.match_colour(nullptr, 0x00FFFFFF), 0xFFFFFFFFu);  // no surface at all: the same answer
}

TEST_F(DisplayDeviceTest, ReleaseForgetsEverything) {
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);
  dd.release();
  EXPECT_EQ(dd.get_ddraw(), nullptr);
  EXPECT_EQ(dd.get_surface(DDRAW_BACK_SURFACE), nullptr);
  EXPECT_EQ(dd.get_surface(DDRAW_PRIMARY_SURFACE), nullptr);
  EXPECT_EQ(dd.get_pixel_format(), 0) << "no screen, no pixel format";
  EXPECT_EQ(dd.driver_count(), 0);
  EXPECT_EQ(dd.initialised(), 0);
  EXPECT_EQ(dd.release_surfaces(), 0);
  ASSERT_EQ(init(DDRAW_FULL_SCREEN), 1);  // enumerated and initialised again
}

// QORV_SHOTS writes each shown frame that differs from the last one shown, named by the number
// of the frame tick that showed it, into a folder it makes when missing.
TEST(HeadlessShots, WritesChangedFramesAsPng) {
  namespace fs = std::filesystem;
  setenv("QORV_BACKEND", "headless", 1);
  fs::path top = fs::temp_directory_path() / ("qorv_shots_" + std::to_string(std::random_device{}()));
  fs::remove_all(top);
  fs::path dir = top / "frames";
  setenv("QORV_SHOTS", dir.c_str(), 1);
  std::string error;
  ASSERT_TRUE(platform::init_automation(error)) << error;
  platform::reset_display_config();
  TestWindow test_window;
  platform::Window* main_window = test_window.window;
  cDDRAW dd;
  dd.enum_Ddraw_driver();
  ASSERT_EQ(dd.Init(main_window, 0, DDRAW_FULL_SCREEN, 2, 640, 480, 16), 1);
  int first = platform::count_frame();
  paint_back(dd, 1);
  dd.present();
  platform::count_frame();
  dd.present();
  platform::count_frame();
  paint_back(dd, 2);
  dd.present();
  dd.release();
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  char a[16], b[16];
  std::snprintf(a, sizeof a, "%06d.png", first);
  std::snprintf(b, sizeof b, "%06d.png", first + 2);
  EXPECT_EQ(names, (std::set<std::string>{a, b}));
  std::ifstream png(dir / b, std::ios::binary);
  unsigned char head[24] = {};
  png.read(reinterpret_cast<char*>(head), 24);
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);  // IHDR width
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 480);
  fs::remove_all(top);
}

// Released, the device forgets the driver it had chosen along with the table: the record names
// no driver until the drivers are found again.
TEST_F(DisplayDeviceTest, ReleaseForgetsTheChosenDriver) {
  platform::display_config().drivers = {driver(false, 1, false, true), driver(true, 0, true, true),
                                         driver(false, 2, true, true)};
  ASSERT_EQ(dd.enum_Ddraw_driver(), 1);
  ASSERT_EQ(dd.Init(main_window, 2, DDRAW_FULL_SCREEN, DDRAW_DEVICE_HARDWARE_3D, 640, 480, 16), 1);
  ASSERT_EQ(dd.selected_driver(), 2);
  dd.release();
  EXPECT_EQ(dd.selected_driver(), 0);
  DdrawInfo info;
  dd.get_info(&info);
  EXPECT_EQ(info.driver_count, 0);
  EXPECT_EQ(info.selected_driver, 0);
  EXPECT_EQ(info.last_3d_driver, 0);
}

}  // namespace
