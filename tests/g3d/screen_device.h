#pragma once
// The 3D device and the renderer on a 640 x 480 headless display while the object lives: for
// tests that look at what a screen draws into the back buffer.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "gfx2d/cddraw.h"
#include "platform/display.h"
#include "platform/display_seams.h"
#include "platform/window.h"

namespace test_support {

class ScreenDevice {
 public:
  // The display's surfaces in the pixel layout given.
  explicit ScreenDevice(platform::PixelMasks masks = platform::masks_rgb565) {
    platform::reset_display_config();
    platform::display_config().masks = masks;
    window_ = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 640, 480);
    ok_ = d3d_device.init(window_, &display_device, 0, DDRAW_WINDOWED, 2, 640, 480, 16) == 1 &&
          renderer.init(&d3d_device) == 1;
    renderer.set_viewport(0, 0, 640, 480, 10.0f, 200.0f, 10000.0f);
  }
  ~ScreenDevice() {
    renderer.release();
    d3d_device.release();
    display_device.release();
    platform::free_window(window_);
  }
  ScreenDevice(const ScreenDevice&) = delete;
  ScreenDevice& operator=(const ScreenDevice&) = delete;

  bool ok() const { return ok_; }
  static void clear(std::uint16_t colour = 0) { back()->colour_fill(nullptr, colour); }
  static std::uint16_t pixel(int x, int y) {
    platform::LockedPixels locked;
    if (back()->lock(locked) != platform::DisplayResult::Ok) return 0;
    const std::uint16_t p = locked.pixels[y * (locked.pitch / 2) + x];
    back()->unlock();
    return p;
  }
  // The whole back buffer, row by row.
  static std::vector<std::uint16_t> frame() {
    std::vector<std::uint16_t> out(640 * 480);
    platform::LockedPixels locked;
    if (back()->lock(locked) != platform::DisplayResult::Ok) return out;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) out[std::size_t(y) * 640 + std::size_t(x)] = locked.pixels[y * (locked.pitch / 2) + x];
    back()->unlock();
    return out;
  }
  // Pixels in [x0, x1) x [y0, y1) other than the colour.
  static int count_other_than(std::uint16_t colour, int x0, int y0, int x1, int y1) {
    platform::LockedPixels locked;
    if (back()->lock(locked) != platform::DisplayResult::Ok) return 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += locked.pixels[y * (locked.pitch / 2) + x] != colour;
    back()->unlock();
    return n;
  }
  // The leftmost column and the topmost row of the pixels in [x0, x1) x [y0, y1) other than the
  // colour; (x1, y1) when there are none.
  struct Corner {
    int left, top;
  };
  static Corner ink_corner(std::uint16_t colour, int x0, int y0, int x1, int y1) {
    Corner c{x1, y1};
    platform::LockedPixels locked;
    if (back()->lock(locked) != platform::DisplayResult::Ok) return c;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (locked.pixels[y * (locked.pitch / 2) + x] != colour) c.left = std::min(c.left, x), c.top = std::min(c.top, y);
    back()->unlock();
    return c;
  }

 private:
  static platform::Surface* back() { return display_device.get_surface(DDRAW_BACK_SURFACE); }
  platform::Window* window_ = nullptr;
  bool ok_ = false;
};

// Over [x0, x1) x [y0, y1) of two frames: the pixels where the one shown and the one expected
// disagree on any of the colours, and how many of the expected one's pixels are in them.
struct InkMatch {
  int differ = 0, written = 0;
};
inline InkMatch match_ink(const std::vector<std::uint16_t>& shown, const std::vector<std::uint16_t>& expected,
                          std::initializer_list<std::uint16_t> colours, int x0, int y0, int x1, int y1) {
  InkMatch m;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
      for (std::uint16_t colour : colours) {
        m.differ += (shown[i] == colour) != (expected[i] == colour);
        m.written += expected[i] == colour;
      }
    }
  return m;
}
inline InkMatch match_ink(const std::vector<std::uint16_t>& shown, const std::vector<std::uint16_t>& expected,
                          std::uint16_t colour, int x0, int y0, int x1, int y1) {
  return match_ink(shown, expected, {colour}, x0, y0, x1, y1);
}

}  // namespace test_support
