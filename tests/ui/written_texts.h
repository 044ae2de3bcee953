#pragma once
// A screen's texts checked whole: the frame a screen drew is compared, colour by colour, with the
// same texts written again by hand where they belong, so that a text's place, colour, font, draw
// style and every character count.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/text_colours.h"
#include "gfx2d/game_fonts.h"
#include "gfx2d/glyph_font.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "ui/text_draw.h"

namespace test_support {

// For one test: the screen, the game's fonts drawn by fake fonts, and the text colours given
// (number, colour) in place; the colours as they were come back at its end.
class TextScreen {
 public:
  explicit TextScreen(std::initializer_list<std::pair<int, std::uint16_t>> colours) {
    std::copy(std::begin(text_colours), std::end(text_colours), kept_);
    for (const auto& [number, colour] : colours) text_colours[number] = colour;
  }
  ~TextScreen() { std::copy(std::begin(kept_), std::end(kept_), text_colours); }
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  bool ok() const { return screen_.ok(); }
  static void clear(std::uint16_t colour = 0) { ScreenDevice::clear(colour); }
  static std::vector<std::uint16_t> frame() { return ScreenDevice::frame(); }

 private:
  ScreenDevice screen_;
  fake_font::GameFonts fonts_;
  std::uint16_t kept_[text_colour_count];
};

struct WrittenText {
  GlyphFont* font;
  int x, y;
  std::string text;
  std::uint16_t colour;
  std::uint16_t mode = GLYPH_PLAIN;
};

// The texts written in order on a screen cleared to the backdrop: the frame they leave.
inline std::vector<std::uint16_t> hand_written(const std::vector<WrittenText>& texts, std::uint16_t backdrop = 0) {
  ScreenDevice::clear(backdrop);
  for (const WrittenText& t : texts) draw_text_at(*t.font, t.x, t.y, t.text.c_str(), t.colour, t.mode);
  return ScreenDevice::frame();
}

}  // namespace test_support
