// The sample game's pictures that pages and the world map show with words or beside figures:
// each reads, and none is another thing's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tests/fixtures/menu_kit.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/sample_models.h"
#include "tests/fixtures/sample_people.h"
#include "tests/gfx2d/rle_reference.h"
#include "ui/menu/menu_system.h"

namespace {

rle_reference::Picture decoded(const kit::TswFrame& frame) { return rle_reference::decode(frame.picture.data()); }

int brightness(std::uint16_t rgb555) { return (rgb555 >> 10 & 31) + (rgb555 >> 5 & 31) + (rgb555 & 31); }

// The world map draws each place's plate over its picture; a plate with no name leaves the player
// guessing where a place leads. Every plate, plain or highlighted, carries light letters on its
// face.
TEST(SamplePictures, EveryNamePlateOfTheWorldMapCarriesItsName) {
  constexpr int name_plates_tsw = 17511;
  const std::map<int, kit::TswPicture> pictures = kit::sample_map_pictures();
  ASSERT_TRUE(pictures.count(name_plates_tsw));
  const std::vector<kit::TswFrame>& frames = pictures.at(name_plates_tsw).frames;
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    const rle_reference::Picture plate = decoded(frames[f]);
    const std::uint16_t face = plate.at(plate.width / 2, 1).value;
    int letters = 0;
    for (int y = 1; y < plate.height - 1; ++y)
      for (int x = 1; x < plate.width - 1; ++x) {
        const rle_reference::Pixel& p = plate.at(x, y);
        if (p.kind == rle_reference::Kind::Literal && brightness(p.value) > brightness(face) + 30) ++letters;
      }
    EXPECT_GT(letters, 20) << "light letters on the face";
  }
}

// The items page, the equipment page and the shop draw an object's picture by its number. A
// person's animation under a treasure's number puts a life-size figure over the list.
TEST(SamplePictures, TheTreasuresShowTheirOwnPicturesNotAPersons) {
  const std::map<int, std::vector<std::uint8_t>> people = kit::people_act_blocks();
  const std::map<int, std::vector<std::uint8_t>> menu = kit::menu_act_blocks();
  const std::map<int, std::vector<std::uint8_t>> all = kit::sample_act_blocks();
  for (int treasure : {int(fixtures::sample_treasure), int(fixtures::sample_bell)}) {
    SCOPED_TRACE(treasure);
    EXPECT_FALSE(people.count(treasure)) << "a person wears the treasure's number";
    ASSERT_TRUE(menu.count(treasure));
    ASSERT_TRUE(all.count(treasure));
    EXPECT_EQ(all.at(treasure), menu.at(treasure));
  }
}

// The chosen tab of the items, arts, log and system pages and of the shop hops up from its rest
// at y 4; at the top of the hop its face must still be on the screen, not cut by the top edge.
TEST(SamplePictures, AChosenTabStaysWholeAtTheTopOfItsHop) {
  reset_tab_bounce();
  int top_of_hop = 4;
  for (int frame = 0; frame < 60; ++frame) top_of_hop = std::min(top_of_hop, step_tab_bounce());
  ASSERT_LT(top_of_hop, 0) << "the hop rises past the screen's top edge";
  constexpr int menu_first_tsw = 9200;  // the menu's pictures: TswId 9200 + ActId - 9000
  const std::map<int, kit::TswPicture> pictures = kit::menu_pictures();
  for (int act : {9061, 9063, 9065, 9067}) {
    SCOPED_TRACE(act);
    ASSERT_TRUE(pictures.count(menu_first_tsw + act - 9000));
    for (const kit::TswFrame& frame : pictures.at(menu_first_tsw + act - 9000).frames) {
      const rle_reference::Picture tab = decoded(frame);
      int first_row = tab.height;
      for (int y = 0; y < tab.height && first_row == tab.height; ++y)
        for (int x = 0; x < tab.width; ++x)
          if (tab.at(x, y).kind == rle_reference::Kind::Literal) first_row = y;
      EXPECT_GE(top_of_hop + first_row, 0);
      EXPECT_LE(4 + tab.height, 36) << "the tab ends at the foot of the strip's mouse boxes";
    }
  }
}

// The equipment page writes on its panels: the member panel's stat column ("攻擊力:" and its
// figure, from (140, 20) down) on the panel's face; the piece panel's title at y 10 and the dark
// name of the piece worn at y 28, both on its band. A band edge running through a line of text
// cuts the letters in two.
TEST(SamplePictures, TheEquipmentPanelsKeepEachLineOfTextOnOneGround) {
  constexpr int equip_tsw = 9200 + 24;  // ACT 9024
  const std::map<int, kit::TswPicture> pictures = kit::menu_pictures();
  ASSERT_TRUE(pictures.count(equip_tsw));
  const rle_reference::Picture member = decoded(pictures.at(equip_tsw).frames.at(0));
  const rle_reference::Picture piece = decoded(pictures.at(equip_tsw).frames.at(2));
  struct Case {
    const rle_reference::Picture& panel;
    int x, top, bottom;  // a text's column and rows, all on the ground of its first row
  };
  for (const Case& c : {Case{member, 150, 20, 112}, Case{member, 230, 20, 112}, Case{piece, 40, 10, 22},
                        Case{piece, 40, 28, 44}, Case{piece, 120, 28, 44}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.top);
    for (int y = c.top; y < c.bottom; ++y) EXPECT_EQ(c.panel.at(c.x, y).value, c.panel.at(c.x, c.top).value) << y;
  }
  EXPECT_EQ(piece.at(40, 10).value, piece.at(40, 36).value) << "the worn piece's name shares the title's band";
}

// The opaque columns of a picture hanging from its top left corner at x: first and last.
std::pair<int, int> drawn_columns(const kit::TswFrame& frame, int x) {
  const rle_reference::Picture p = decoded(frame);
  int first = 1 << 20, last = -1;
  for (int y = 0; y < p.height; ++y)
    for (int c = 0; c < p.width; ++c)
      if (p.at(c, y).kind == rle_reference::Kind::Literal) first = std::min(first, c), last = std::max(last, c);
  return {x + first, x + last};
}

// A shop row: the unit price "%6d" from x 300 in the 20-pixel font (11 pixels a digit) ends at
// 366 and its shadow one further; the minus picture is drawn at 360 and answers clicks on 360-379, the plus at 370 answering
// 380-399, and the quantity follows at 405. Each button shows after the price, inside its span.
TEST(SamplePictures, TheShopsMinusAndPlusStandClearOfThePrice) {
  constexpr int shop_tsw = 9200 + 26;  // ACT 9026
  const std::map<int, kit::TswPicture> pictures = kit::menu_pictures();
  ASSERT_TRUE(pictures.count(shop_tsw));
  const std::vector<kit::TswFrame>& frames = pictures.at(shop_tsw).frames;
  ASSERT_GE(frames.size(), 7u);
  constexpr int price_end = 300 + 6 * 11;
  struct Case {
    int frame, drawn_at, span_left, span_right;
  };
  for (const Case& c : {Case{3, 360, 360, 379}, Case{5, 360, 360, 379}, Case{4, 370, 380, 399}, Case{6, 370, 380, 399}}) {
    SCOPED_TRACE(c.frame);
    const auto [first, last] = drawn_columns(frames[std::size_t(c.frame)], c.drawn_at);
    EXPECT_GT(first, price_end + 2) << "a gap after the price and its shadow";
    EXPECT_GE(first, c.span_left);
    EXPECT_LE(last, c.span_right);
  }
}

}  // namespace
