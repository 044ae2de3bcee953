// The scroll list's moves as pure state.
#include "ui/scroll_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/placed_pictures.h"
#include "ui/talk_msg.h"
#include "ui/ui_numbers.h"

namespace {

struct Move {
  const char* name;
  int count, rows, cursor, top;
  ScrollInput in;
  int want_cursor, want_top;
  int key_move;
  bool put_mouse;
};

ScrollInput home() { ScrollInput i; i.home = true; return i; }
ScrollInput end() { ScrollInput i; i.end = true; return i; }
ScrollInput up() { ScrollInput i; i.up = true; return i; }
ScrollInput down() { ScrollInput i; i.down = true; return i; }
ScrollInput page_up() { ScrollInput i; i.page_up = true; return i; }
ScrollInput page_down() { ScrollInput i; i.page_down = true; return i; }
ScrollInput clicked_down() { ScrollInput i; i.down = i.clicked = true; return i; }

TEST(ScrollList, MovesKeepTheCursorInsideTheList) {
  const Move moves[] = {
      {"end in a short list", 3, 9, 0, 0, end(), 2, 0, 0, false},
      {"page down in a short list", 3, 9, 0, 0, page_down(), 2, 0, 1, true},
      {"down past a short list", 3, 9, 2, 0, down(), 2, 0, 1, true},
      {"down on the last row scrolls", 20, 9, 8, 0, down(), 8, 1, 1, true},
      {"down at the end stays", 20, 9, 8, 11, down(), 8, 11, 1, true},
      {"page down to the last row", 20, 9, 3, 0, page_down(), 8, 0, 1, true},
      {"page down from the last row", 20, 9, 8, 0, page_down(), 8, 9, 1, true},
      {"page down clamps", 20, 9, 8, 9, page_down(), 8, 11, 1, true},
      {"page up to the first row", 20, 9, 4, 5, page_up(), 0, 5, 1, true},
      {"page up from the first row", 20, 9, 0, 5, page_up(), 0, 0, 1, true},
      {"up on the first row scrolls", 20, 9, 0, 5, up(), 0, 4, 1, true},
      {"up onto the first row does not scroll", 20, 9, 1, 5, up(), 0, 5, 1, true},
      {"home", 20, 9, 5, 5, home(), 0, 0, 1, true},
      {"end of a long list", 20, 9, 0, 0, end(), 8, 11, 1, true},
      {"a click moves without the mouse", 20, 9, 0, 0, clicked_down(), 1, 0, 1, false},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ScrollList l;
    l.item_count = m.count;
    l.visible_rows = m.rows;
    l.cursor_row = m.cursor;
    l.top_item = m.top;
    l.track_length = 100;
    key_nav_mode = 0;
    EXPECT_EQ(apply_scroll_input(&l, m.in), m.put_mouse);
    EXPECT_EQ(l.cursor_row, m.want_cursor);
    EXPECT_EQ(l.top_item, m.want_top);
    EXPECT_EQ(l.key_move, m.key_move);
    EXPECT_EQ(l.changed, m.key_move);
    EXPECT_EQ(key_nav_mode, m.key_move);
  }
}

// A list of `count` items showing `rows` of them from `top`, its scroll bar's track `track` long.
ScrollList list_of(int count, int rows, int top, int track) {
  ScrollList l;
  l.item_count = count;
  l.visible_rows = rows;
  l.top_item = top;
  l.track_length = track;
  return l;
}

TEST(ScrollList, ThumbAndListKeys) {
  ScrollList l = list_of(20, 9, 10, 200);
  l.list_key_a = 3;
  apply_scroll_input(&l, ScrollInput{});
  EXPECT_EQ(l.thumb_offset, 100);
  EXPECT_EQ(l.thumb_length, 90);
  EXPECT_EQ(l.same_list, 0);
  apply_scroll_input(&l, ScrollInput{});
  EXPECT_EQ(l.same_list, 1);
}

// A click on the scroll bar of a list at (x, y), between x + 5 and x + 20: on its up arrow (y + 5
// up to y + 25) or its down arrow (40 to 65 below the track's length) a row; on the track from
// y + 35 above the thumb a page up, below it a page down; on the thumb nothing.
TEST(ScrollList, AClickOnTheBarsArrowsOrTrackMovesTheList) {
  const struct {
    const char* name;
    int x, y;
    int cursor, top;  // after the click
  } cases[] = {{"up arrow", 310, 55, 3, 10},     {"down arrow", 310, 314, 5, 10}, {"down arrow's top", 310, 290, 5, 10},
               {"above the thumb", 310, 85, 0, 10}, {"above the track", 310, 84, 4, 10},
               {"below the thumb", 310, 280, 8, 10}, {"on the thumb", 310, 200, 4, 10},
               {"left of the bar", 304, 280, 4, 10}};
  grp_input.clear_keys();  // an earlier test's key times would make these presses none
  std::uint32_t now = 10000;
  const int kept_x = mouse_x, kept_y = mouse_y;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollList l;
    l.x = 300, l.y = 50, l.track_length = 200;
    l.item_count = 20, l.visible_rows = 9, l.top_item = 10, l.cursor_row = 4;
    apply_scroll_input(&l, ScrollInput{});  // the thumb: 100 down the track, 90 long
    mouse_x = c.x, mouse_y = c.y;
    grp_input.update_key(now += 500, key_mouse1, 0);
    grp_input.update_key(now += 500, key_mouse1, 1);
    input_scroll_list(&l);
    grp_input.update_key(now += 500, key_mouse1, 0);
    EXPECT_EQ(l.cursor_row, c.cursor);
    EXPECT_EQ(l.top_item, c.top);
  }
  mouse_x = kept_x, mouse_y = kept_y;
  grp_input.clear_keys();
}

TEST(ScrollList, AnEmptyListIsLeftAlone) {
  ScrollList l;
  l.cursor_row = 4;
  EXPECT_EQ(input_scroll_list(&l), 0);
  EXPECT_EQ(l.cursor_row, 4);
}

// A key that moves the list shows the arrow of its way beside the bar at (x, y), unmirrored: the up
// arrow (9069, 0) from (x - 2, y + 10), the down arrow (9069, 1) from (x - 2, y + the track's
// length + 30).
TEST(ScrollList, AKeyMoveShowsTheArrowOfItsWay) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fixtures::TempFolder folder;
  const test_support::PlacedPictures pictures(folder.path(), {{scroll_arrow_act, 2}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    const char* name;
    ScrollInput in;
    std::uint16_t shown, hidden;
    int y;
  } cases[] = {{"up", up(), 0, 1, 100 + 10}, {"down", down(), 1, 0, 100 + 150 + 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollList l = list_of(20, 9, 5, 150);
    l.cursor_row = 4;
    l.x = 300, l.y = 100;
    apply_scroll_input(&l, c.in);
    screen.clear(0);
    draw_scroll_bar(&l);
    EXPECT_EQ(pictures.find(scroll_arrow_act, c.shown), test_support::drawn_at(300 - 2, c.y));
    EXPECT_FALSE(pictures.find(scroll_arrow_act, c.hidden).found);
  }
  key_nav_mode = 0;
}

}  // namespace

namespace {

// After a move the arrow of its direction flashes beside the bar at (x, y): drawn on the frame of
// the move and on the four after it, the up arrow at (x - 2, y + 10), the down arrow at
// (x - 2, y + track + 30); then no more until the next move.
TEST(ScrollList, AMovesArrowFlashesForFiveFramesBesideTheBar) {
  const fixtures::TempFolder folder;
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder.path(), {{scroll_arrow_act, 2}});
  ASSERT_TRUE(pictures.ok());
  const int kept_nav_mode = key_nav_mode;
  const struct {
    const char* name;
    ScrollInput in;
    int qq;
    test_support::PicturePlace place;
  } moves[] = {{"down", down(), 1, test_support::drawn_at(298, 50 + 200 + 30)},
               {"up", up(), 0, test_support::drawn_at(298, 50 + 10)}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    ScrollList l;
    l.x = 300, l.y = 50, l.track_length = 200;
    l.item_count = 20, l.visible_rows = 9, l.top_item = 5, l.cursor_row = 4;
    std::vector<bool> flashed;
    for (int frame = 0; frame < 8; ++frame) {
      apply_scroll_input(&l, frame == 0 ? m.in : ScrollInput{});
      screen.clear(0);
      draw_scroll_bar(&l);
      const test_support::PicturePlace arrow = pictures.find(scroll_arrow_act, m.qq);
      if (arrow.found) {
        EXPECT_EQ(arrow, m.place) << "frame " << frame;
      }
      flashed.push_back(arrow.found);
    }
    EXPECT_EQ(flashed, (std::vector<bool>{true, true, true, true, true, false, false, false}));
  }
  key_nav_mode = kept_nav_mode;
}

}  // namespace

namespace {

// Each move of the list sounds once, a row's move (Home, End, up, down) 302 and a page's 313, and
// names the arrow of its direction to flash; a frame without a move sounds nothing.
TEST(ScrollList, EachMoveSoundsOnceAndNamesItsArrow) {
  const fixtures::TempFolder folder;
  menu_driver::SoundCounter sounds(folder.path(), {sfx_cursor, sfx_page});
  ASSERT_TRUE(sounds.open());
  const int kept_nav_mode = key_nav_mode;
  const struct {
    const char* name;
    ScrollInput in;
    int rows, pages;
    int arrow;
  } moves[] = {{"home", home(), 1, 0, 0},         {"end", end(), 1, 0, 1},         {"up", up(), 1, 0, 0},
               {"down", down(), 1, 0, 1},         {"page up", page_up(), 0, 1, 0}, {"page down", page_down(), 0, 1, 1},
               {"no move", ScrollInput{}, 0, 0, -1}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    ScrollList l;
    l.item_count = 20, l.visible_rows = 9, l.top_item = 5, l.cursor_row = 4, l.track_length = 100;
    l.arrow_direction = 7;  // neither arrow
    sounds.reset();
    apply_scroll_input(&l, m.in);
    EXPECT_EQ(sounds.played(sfx_cursor), m.rows);
    EXPECT_EQ(sounds.played(sfx_page), m.pages);
    EXPECT_EQ(l.arrow_direction, m.arrow < 0 ? 7 : m.arrow);
  }
  key_nav_mode = kept_nav_mode;
}

}  // namespace

namespace {

// A list answers its keys from its first item on: Down or Up in a list of one item or a few sounds
// the row's tick and puts the pointer on the cursor's row (from (row_mouse_x, first_row_y), a
// row_height a row).
TEST(ScrollList, AShortListAnswersItsKeysAndPutsThePointerOnItsRow) {
  const fixtures::TempFolder folder;
  menu_driver::SoundCounter sounds(folder.path(), {sfx_cursor});
  ASSERT_TRUE(sounds.open());
  const int kept_nav_mode = key_nav_mode;
  const struct {
    int count;
    KeyCode key;
    int cursor;  // from row 0
  } cases[] = {{1, key_down, 0}, {1, key_up, 0}, {2, key_down, 1}};
  grp_input.clear_keys();
  std::uint32_t now = 10000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    ScrollList l = list_of(c.count, 9, 0, 100);
    l.row_mouse_x = 120, l.first_row_y = 80, l.row_height = 30;
    grp_input.set_mouse_pos(600, 400);
    key_nav_mode = 0;
    sounds.reset();
    grp_input.update_key(now += 500, c.key, 1);
    input_scroll_list(&l);
    grp_input.update_key(now += 500, c.key, 0);
    EXPECT_EQ(l.cursor_row, c.cursor);
    EXPECT_EQ(sounds.played(sfx_cursor), 1);
    EXPECT_EQ(key_nav_mode, 1);
    EXPECT_EQ(grp_input.mouse_x(), 120);
    EXPECT_EQ(grp_input.mouse_y(), 80 + 30 * c.cursor);
  }
  grp_input.clear_keys();
  key_nav_mode = kept_nav_mode;
}

}  // namespace

namespace {

// The scroll bar's thumb is white, thumb_width wide from 5 right of the bar; it stands down the
// track (from 35 below the bar's top) as far as the shown rows stand down the list, and is as long
// against the track as the rows shown against the list.
TEST(ScrollList, TheThumbStandsWhereTheShownRowsStandInTheList) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t white = 0xFFFF;
  const struct {
    int count, rows, top, track;
    int offset, length;
  } cases[] = {{20, 9, 0, 200, 0, 90}, {20, 9, 10, 200, 100, 90}, {20, 9, 11, 200, 110, 90}, {30, 10, 6, 150, 30, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " from " + std::to_string(c.top));
    ScrollList l = list_of(c.count, c.rows, c.top, c.track);
    l.x = 300, l.y = 60, l.thumb_width = 13;
    apply_scroll_input(&l, ScrollInput{});
    screen.clear(0);
    draw_scroll_bar(&l);
    const std::vector<std::uint16_t> frame = screen.frame();
    int x0 = 640, y0 = 480, x1 = -1, y1 = -1, whites = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (frame[std::size_t(y) * 640 + std::size_t(x)] == white) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
          ++whites;
        }
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({305, 60 + 35 + c.offset, 305 + 12, 60 + 35 + c.offset + c.length - 1}));
    EXPECT_EQ(whites, 13 * c.length) << "a whole rectangle";
  }
}

}  // namespace
