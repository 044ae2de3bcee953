#pragma once
// Stand-in pictures for the animations a screen draws, each painted so that any of its pixels on
// the screen tells which picture it is and where in the picture it lies: red is the column + 1,
// green the row + 1, blue the picture's own number. A test draws the screen and asks where each
// picture's top-left pixel landed and whether the picture came out mirrored.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/open_archives.h"

namespace test_support {

struct PicturePlace {
  bool found = false;
  int x = 0, y = 0;  // where the picture's top-left pixel is (or would be) on the screen
  bool mirrored = false;
  bool operator==(const PicturePlace&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PicturePlace& p) {
  if (!p.found) return out << "not drawn";
  return out << "(" << p.x << ", " << p.y << ")" << (p.mirrored ? " mirrored" : "");
}

constexpr PicturePlace drawn_at(int x, int y) { return {true, x, y, false}; }

class PlacedPictures {
 public:
  static constexpr int side = 24;  // every picture is side x side

  // Each animation with its number of frames (QQ 0 up to frames - 1), at most 31 pictures in all.
  PlacedPictures(const std::filesystem::path& folder, const std::vector<std::pair<int, int>>& acts)
      : numbers_(number_pictures(acts)), archives_(folder, blocks(acts), pictures(acts)) {}

  bool ok() const { return archives_.ok(); }

  // Where picture QQ of the animation is on the back buffer. Only the pixels in [x0, x1) x
  // [y0, y1) are looked at when a box is given (a screen's ground may hold pixels that read as
  // the picture's).
  PicturePlace find(int act, int qq, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) const {
    const auto it = numbers_.find({act, qq});
    if (it == numbers_.end()) return {};
    const std::vector<std::uint16_t> frame = ScreenDevice::frame();
    auto at = [&](int x, int y) -> Pixel {
      if (x < 0 || y < 0 || x >= 640 || y >= 480) return {};
      const std::uint16_t p = frame[std::size_t(y) * 640 + std::size_t(x)];
      return {p >> 11, (p >> 6) & 31, p & 31};
    };
    // The first pixel of the picture that shows tells where its top-left pixel is, also when
    // that one lies off the screen.
    for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
        const Pixel p = at(x, y);
        if (p.number != it->second || p.column < 1 || p.row < 1) continue;
        const Pixel right = at(x + 1, y);
        const bool mirrored = right.number == it->second && right.column == p.column - 1;
        return {true, mirrored ? x + p.column - 1 : x - (p.column - 1), y - (p.row - 1), mirrored};
      }
    return {};
  }

  // The leftmost column and the topmost row of the pixels that show picture QQ: where a picture
  // the renderer stretches starts (its edge pixels may show another of its texels), while its
  // left column and top row are not covered.
  // Only the pixels in [x0, x1) x [y0, y1) are looked at when a box is given.
  PicturePlace corner(int act, int qq, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) const {
    const auto it = numbers_.find({act, qq});
    if (it == numbers_.end()) return {};
    const std::vector<std::uint16_t> frame = ScreenDevice::frame();
    PicturePlace c{false, 640, 480, false};
    for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x)
        if ((frame[std::size_t(y) * 640 + std::size_t(x)] & 31) == it->second) c = {true, std::min(c.x, x), std::min(c.y, y), false};
    return c.found ? c : PicturePlace{};
  }
  // The rightmost column and the lowest row of those pixels, in the same box.
  PicturePlace far_corner(int act, int qq, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) const {
    const auto it = numbers_.find({act, qq});
    if (it == numbers_.end()) return {};
    const std::vector<std::uint16_t> frame = ScreenDevice::frame();
    PicturePlace c{false, -1, -1, false};
    for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x)
        if ((frame[std::size_t(y) * 640 + std::size_t(x)] & 31) == it->second) c = {true, std::max(c.x, x), std::max(c.y, y), false};
    return c.found ? c : PicturePlace{};
  }

 private:
  struct Pixel {
    int column = 0, row = 0, number = 0;
  };
  static constexpr int first_tsw = 9300;

  static std::map<std::pair<int, int>, int> number_pictures(const std::vector<std::pair<int, int>>& acts) {
    std::map<std::pair<int, int>, int> out;
    int number = 1;
    for (const auto& [act, frames] : acts)
      for (int qq = 0; qq < frames; ++qq) out[{act, qq}] = number++;
    return out;
  }
  static std::map<int, std::vector<std::uint8_t>> blocks(const std::vector<std::pair<int, int>>& acts) {
    std::map<int, std::vector<std::uint8_t>> out;
    int tsw = first_tsw;
    for (const auto& [act, frames] : acts) {
      std::vector<std::vector<std::uint8_t>> scripts;
      for (int qq = 0; qq < frames; ++qq) scripts.push_back(kit::picture_act(tsw, qq, side, side));
      out[act] = kit::act_block(scripts);
      ++tsw;
    }
    return out;
  }
  std::map<int, kit::TswPicture> pictures(const std::vector<std::pair<int, int>>& acts) const {
    std::map<int, kit::TswPicture> out;
    int tsw = first_tsw;
    for (const auto& [act, frames] : acts) {
      kit::TswPicture& picture = out[tsw++];
      for (int qq = 0; qq < frames; ++qq) {
        const std::uint32_t number = std::uint32_t(numbers_.at({act, qq}));
        picture.frames.push_back(kit::painted_picture(side, side, [number](int x, int y) {
          return std::uint32_t(x + 1) << 19 | std::uint32_t(y + 1) << 11 | number << 3;
        }));
      }
    }
    return out;
  }

  std::map<std::pair<int, int>, int> numbers_;
  OpenArchives archives_;
};

}  // namespace test_support
