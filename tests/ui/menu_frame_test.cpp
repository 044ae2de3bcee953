// The menu frame driven through its input step a frame at a time: when hovering may move the
// bar's highlight, the bar's wrap-around, the base-camp entry, the ways out and User.cfg, and the
// system page's save refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <iterator>

#include "base/base_camp.h"
#include "base/camp_state.h"
#include "base/rules/houses.h"
#include "base/rules/resources.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "data/map_role.h"
#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/mission_name.h"
#include "data/object_db.h"
#include "data/party.h"
#include "data/role_data.h"
#include "field/map_file.h"
#include "g3d/act_draw.h"
#include "g3d/grp3d_device.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/level_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/text_table_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/sound_steps.h"
#include "tests/ui/written_texts.h"
#include "script/talk_timer.h"
#include "ui/menu/menu_arts.h"
#include "ui/menu/item_recovery.h"
#include "ui/menu/menu_equip.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_items.h"
#include "ui/menu/menu_log.h"
#include "ui/menu/menu_mechanisms.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_pages.h"
#include "core/text_colours.h"
#include "ui/paragraph.h"
#include "ui/text_draw.h"
#include "gfx2d/game_fonts.h"
#include "ui/ui_numbers.h"
#include "ui/menu/menu_frame.h"
#include "ui/menu/menu_mechanisms_seams.h"
#include "ui/menu/menu_system.h"
#include "ui/menu/menu_system_seams.h"
#include "ui/menu/menu_system_page.h"
#include "ui/saves/save_load.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"

namespace {
using menu_driver::box_text;

// "此功能尚未啟動!!%Q"
const std::string not_started_text = "\xa6\xb9\xa5\\\xaf\xe0\xa9|\xa5\xbc\xb1\xd2\xb0\xca!!%Q";
// "現在不能存檔!!%Q"
const std::string no_save_text = "\xb2{\xa6""b\xa4\xa3\xaf\xe0\xa6s\xc0\xc9!!%Q";

constexpr int off_x = 600, off_y = 200;  // a pointer over nothing the menu answers

class MenuFrame : public ::testing::Test {
 protected:
  MenuFrame() {
    game_dir = folder_.str();
    fixtures::start_test_game();
    GameMode = mode_field;
    SavedGameMode = 0;
    map_record.map_flags = 0;
    clear_flag(flag_base_camp_open);
    clear_flag(flag_wav_off);
    mouse_x = off_x, mouse_y = off_y;
    equip_page = EquipPage{};  // the member an earlier visit chose stays with the page
    forget_bar_highlight();  // the bar's lit picture plays on from the last frame any test drew
    frames_.count_sounds(&sounds_);
  }
  ~MenuFrame() override {
    del_all_tbutton();
    del_all_talkmsg();
  }
  void step(std::initializer_list<KeyCode> down = {}) {
    frames_.run([] { input_menu_system(); }, down);
  }
  void press(KeyCode k) {
    frames_.press([] { input_menu_system(); }, k);
  }
  bool cfg_written() const { return std::filesystem::exists(folder_.path() / "User.cfg"); }
  void enter() {
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    ASSERT_TRUE(sounds_.open());
    step();  // the first frame takes the pointer's place as unmoved
    sounds_.reset();
  }
  // The menu entered and its mechanisms page opened from the bar (its fifth entry).
  void open_mechanisms() {
    enter();
    for (int i = 0; i < 4; ++i) press(key_down);
    press(key_enter);
    ASSERT_EQ(menu_page, menu_page_mechanisms);
  }

  fixtures::TempFolder folder_{true};
  menu_driver::SoundCounter sounds_{folder_.path(), {32, 41, 301, 303, 304, 305, 309, 324, 325, 326, 327, 328, 329, 330, 331}};
  menu_driver::Frames frames_;
};

// The face count the debug lines show is each frame's own: the menu zeroes it after presenting.
TEST_F(MenuFrame, EachFrameCountsItsOwnFaces) {
  enter();
  g3d_faces_drawn = 12345;  // an earlier frame's
  draw_menu_system();
  EXPECT_EQ(g3d_faces_drawn, 0u);
}

// The page bar's entries slide in from the left one after another, three frames apart.
TEST_F(MenuFrame, ThePageBarEntriesSlideInOneAfterAnother) {
  enter();
  for (int frame = 0; frame < 5; ++frame) draw_menu_system();
  EXPECT_GT(menu_bar_tweens[0].get_x(), -95) << "the first entry moves from the first frame";
  EXPECT_GT(menu_bar_tweens[1].get_x(), -95) << "the second after three frames";
  EXPECT_EQ(menu_bar_tweens[6].get_x(), -95) << "the last waits eighteen frames";
  for (int frame = 0; frame < 100; ++frame) draw_menu_system();
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(menu_bar_tweens[j].get_x(), 5) << j;
    EXPECT_EQ(menu_bar_tweens[j].get_y(), 143 + 39 * j) << j;
  }
}

// The highlighted entry's label slides 10 pixels right along its row; the one highlighted before
// slides back into line.
TEST_F(MenuFrame, TheHighlightedLabelSlidesRightAlongItsRow) {
  enter();
  for (int highlighted : {1, 2}) {  // the entry Down leaves highlighted, 1 the first
    SCOPED_TRACE(highlighted);
    press(key_down);
    ASSERT_EQ(menu_bar_sel, highlighted);
    for (int frame = 0; frame < 100; ++frame) draw_menu_system();
    for (int j = 0; j < 7; ++j) {
      EXPECT_EQ(menu_bar_tweens[j].get_x(), j == highlighted - 1 ? 15 : 5) << j;
      EXPECT_EQ(menu_bar_tweens[j].get_y(), 143 + 39 * j) << j;
    }
  }
}

// The pointer resting on an entry highlights it and slides its label right, as Down does.
TEST_F(MenuFrame, ThePointerOnAnEntrySlidesItsLabelRight) {
  enter();
  mouse_x = 40, mouse_y = 143 + 39 * 2 + 4;  // over entry 3
  step();
  ASSERT_EQ(menu_bar_sel, 3);
  for (int frame = 0; frame < 100; ++frame) draw_menu_system();
  for (int j = 0; j < 7; ++j) EXPECT_EQ(menu_bar_tweens[j].get_x(), j == 2 ? 15 : 5) << j;
  mouse_x = off_x, mouse_y = off_y;
}

TEST_F(MenuFrame, KeyNavModeIgnoresTheMouseUntilItMoves) {
  enter();
  mouse_x = 40, mouse_y = 303;  // over entry 5
  step();
  EXPECT_EQ(menu_bar_sel, 5) << "a moved pointer highlights the entry under it";
  EXPECT_EQ(sounds_.played(329), 1);
  sounds_.reset();
  press(key_down);
  EXPECT_EQ(menu_bar_sel, 6);
  EXPECT_EQ(key_nav_mode, 1);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(menu_bar_sel, 6) << "the unmoved pointer over entry 5 is ignored";
  EXPECT_EQ(sounds_.played(329), 0);
  mouse_y = 304;
  step();
  EXPECT_EQ(key_nav_mode, 0);
  EXPECT_EQ(menu_bar_sel, 5);
  EXPECT_EQ(sounds_.played(329), 1);
}

TEST_F(MenuFrame, HoldingTheLeftButtonClearsKeyNavModeSoTheClickActs) {
  enter();
  mouse_x = 40, mouse_y = 150;  // over entry 1
  step();
  press(key_down);
  ASSERT_EQ(key_nav_mode, 1);
  step({key_mouse1});
  EXPECT_EQ(key_nav_mode, 0);
  EXPECT_EQ(menu_page, menu_page_items);
  EXPECT_EQ(menu_bg_frame, 1);
}

TEST_F(MenuFrame, UpAndDownWrapTheHighlightBetweenTheFirstAndLastEntry) {
  enter();
  struct Case {
    KeyCode key;
    int entry, sound, hint;
  } cases[] = {
      {key_down, 1, 325, 0},  // the first highlight leaves the hint line alone
      {key_up, 7, 331, 7},
      {key_down, 1, 325, 1},
      {key_down, 2, 326, 2},
      {key_up, 1, 325, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    sounds_.reset();
    press(c.key);
    EXPECT_EQ(menu_bar_sel, c.entry);
    EXPECT_EQ(menu_hint_key, c.hint);
    EXPECT_EQ(sounds_.played(c.sound), 1);
  }
}

// The hint line names the entry under the pointer, also when the pointer comes to rest on the
// entry already lit: after Down lit the first entry without a hint, and after the items page's tab
// set its own hint and the page was left. Only a change of entry sounds.
TEST_F(MenuFrame, ThePointerOnTheLitEntryNamesItsHint) {
  enter();
  press(key_down);
  ASSERT_EQ(menu_bar_sel, 1);
  ASSERT_EQ(menu_hint_key, 0);
  sounds_.reset();
  mouse_x = 40, mouse_y = 160;  // over the first entry, lit already
  step();
  EXPECT_EQ(menu_hint_key, 1);
  EXPECT_EQ(sounds_.played(325), 0) << "the entry did not change";
  press(key_enter);
  ASSERT_EQ(menu_page, menu_page_items);
  mouse_x = 120 + 26 * 3 + 10, mouse_y = 20;  // over the items page's fourth tab
  step();
  ASSERT_EQ(menu_hint_key, 3);
  press(key_escape);
  ASSERT_EQ(menu_page, menu_page_bar);
  mouse_x = 40, mouse_y = 165;  // back on the first entry, still lit
  step();
  EXPECT_EQ(menu_hint_key, 1) << "the first entry's hint, not the tab's";
  mouse_x = off_x, mouse_y = off_y;
}

// Two inputs in one frame on the page bar, the third entry lit by the keys: a click opens the
// entry under the pointer whatever key comes with it, and the frame's input ends there (the page
// it opens takes no key of that frame: Down does not open the log's first list); the keys alone
// move the highlight, then open the entry they reached; Enter opens the lit entry and the cancel
// key of its frame is not read (the menu stays open on the page).
TEST_F(MenuFrame, TwoInputsInOneFrameOnThePageBar) {
  const struct {
    const char* what;
    int x, y;
    std::initializer_list<KeyCode> keys;
    int page;
  } cases[] = {
      {"click on the first entry with down", 40, 160, {key_mouse1, key_down}, menu_page_items},
      {"click on the sixth entry with up", 40, 143 + 40 * 5 + 20, {key_mouse1, key_up}, menu_page_log},
      {"click on the sixth entry with down", 40, 143 + 40 * 5 + 20, {key_mouse1, key_down}, menu_page_log},
      {"click on the first entry with enter", 40, 160, {key_mouse1, key_enter}, menu_page_items},
      {"down with enter", off_x, off_y, {key_down, key_enter}, menu_page_mechanisms},
      {"up with enter", off_x, off_y, {key_up, key_enter}, menu_page_equip},
      {"enter with escape", off_x, off_y, {key_enter, key_escape}, menu_page_arts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    frames_.rest();  // the last case's keys are no first half of a double press
    enter();
    for (int i = 0; i < 3; ++i) press(key_down);
    ASSERT_EQ(menu_bar_sel, 3);
    mouse_x = c.x, mouse_y = c.y;
    step(c.keys);
    EXPECT_EQ(GameMode, mode_menu);
    EXPECT_EQ(menu_page, c.page);
    if (menu_page == menu_page_log) { EXPECT_EQ(log_focus, log_focus_tabs) << "the log took no Down"; }
    frames_.run([] {});  // the keys up again
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = off_x, mouse_y = off_y;
  }
}

TEST_F(MenuFrame, TheBaseCampEntryWithoutItsFlagIsRefusedAndTheMenuStays) {
  struct Case {
    const char* name;
    bool by_mouse;
  } cases[] = {{"a click", true}, {"Enter", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    enter();
    if (c.by_mouse) {
      mouse_x = 40, mouse_y = 303;
      step({key_mouse1});
    } else {
      for (int i = 0; i < 5; ++i) press(key_down);
      ASSERT_EQ(menu_bar_sel, 5);
      press(key_enter);
    }
    EXPECT_EQ(GameMode, mode_menu);
    EXPECT_EQ(menu_page, menu_page_bar);
    EXPECT_EQ(box_text(), not_started_text);
    EXPECT_EQ(sounds_.played(309), 1);
    EXPECT_EQ(sounds_.played(41), 0);
    // Enter opens the entry, refused or not; a refused click opens nothing.
    EXPECT_EQ(menu_bg_frame, c.by_mouse ? 1 : 5);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = off_x, mouse_y = off_y;
    del_all_talkmsg();
  }
  step();  // the button up again: no later test sees it pressed
}

// A click on the refused base camp entry closes whatever page was open: the bar has the focus.
TEST_F(MenuFrame, ARefusedBaseCampClickLeavesAnyPageForTheBar) {
  for (int entry : {menu_page_items, menu_page_equip, menu_page_arts, menu_page_mechanisms, menu_page_log,
                    menu_page_system}) {
    SCOPED_TRACE(entry);
    GameMode = mode_field;
    enter();
    for (int i = 0; i < entry; ++i) press(key_down);
    press(key_enter);
    ASSERT_EQ(menu_page, entry);
    mouse_x = 40, mouse_y = 303;
    step({key_mouse1});
    EXPECT_EQ(menu_page, menu_page_bar);
    EXPECT_EQ(box_text(), not_started_text);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = off_x, mouse_y = off_y;
    del_all_talkmsg();
  }
}

TEST_F(MenuFrame, TheBaseCampEntryWithItsFlagHandsOverAndComesBackToTheBar) {
  set_flag(flag_base_camp_open);
  base_camera = Camera{};
  enter();
  mouse_x = 40, mouse_y = 303;
  step({key_mouse1});
  // The base camp opens over the menu; leaving it restores mode 1 from SavedGameMode.
  EXPECT_EQ(GameMode, mode_base_camp);
  EXPECT_EQ(SavedGameMode, mode_menu);
  EXPECT_EQ(base_camera.get_point_interp(), camera_proportional) << "the camp is set up: its camera glides";
  leave_base_camp();
  free_all_houses();
  EXPECT_EQ(GameMode, mode_menu);
  EXPECT_EQ(menu_return_mode, mode_field);
  EXPECT_EQ(menu_page, menu_page_bar);
  EXPECT_EQ(menu_bar_sel, 0);
  EXPECT_EQ(menu_bg_frame, 5) << "the base camp's entry was opened last";
  EXPECT_EQ(sounds_.played(41), 1);
  EXPECT_EQ(sounds_.played(309), 0);
  EXPECT_EQ(box_text(), "");
  // The camp's label, slid out under the pointer, comes back in line with the others.
  for (int frame = 0; frame < 100; ++frame) draw_menu_system();
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(menu_bar_tweens[j].get_x(), 5) << j;
    EXPECT_EQ(menu_bar_tweens[j].get_y(), 143 + 39 * j) << j;
  }
  clear_flag(flag_base_camp_open);
}

// Enter, Space or Right on the bar opens the highlighted entry also when none is: entry 0 opens no
// page and brings back the first background. The bar is left so by the base camp's return and by
// entering. The backgrounds here are small squares of a colour each, the first red, the fifth green.
TEST_F(MenuFrame, AConfirmKeyWithNothingHighlightedSelectsAndShowsTheFirstBackground) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int backgrounds_tsw = 9211;
  std::vector<std::vector<std::uint8_t>> scripts;
  kit::TswPicture backgrounds;
  for (int f = 0; f < 8; ++f) {
    scripts.push_back(kit::picture_act(backgrounds_tsw, f, 32, 32));
    backgrounds.frames.push_back(kit::solid_picture(32, 32, f == 0 ? 250 : 40, f == 4 ? 250 : 40, 20 * f));
  }
  const test_support::OpenArchives archives(folder_.path(), {{menu_background_act, kit::act_block(scripts)}},
                                            {{backgrounds_tsw, backgrounds}});
  ASSERT_TRUE(archives.ok());
  auto background = [&](int frame) {
    screen.clear(0);
    if (frame < 0) {
      draw_menu_system();
    } else {
      draw_act(menu_background_act, std::uint16_t(frame), 0, 0, 0);
    }
    return screen.pixel(10, 10);
  };
  const std::uint16_t first = background(0), fifth = background(4);
  ASSERT_NE(first, fifth);

  set_flag(flag_base_camp_open);
  for (KeyCode key : {key_enter, key_space, key_right}) {
    SCOPED_TRACE(key);
    GameMode = mode_field;
    enter();
    mouse_x = 40, mouse_y = 303;
    step({key_mouse1});
    ASSERT_EQ(GameMode, mode_base_camp);
    leave_base_camp();
    free_all_houses();
    mouse_x = off_x, mouse_y = off_y;
    step();
    ASSERT_EQ(menu_bar_sel, 0);
    EXPECT_EQ(background(-1), fifth);
    sounds_.reset();
    press(key);
    EXPECT_EQ(sounds_.played(303), 1);
    EXPECT_EQ(background(-1), first);
    EXPECT_EQ(menu_page, menu_page_bar);
    EXPECT_EQ(GameMode, mode_menu);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  clear_flag(flag_base_camp_open);
  GameMode = mode_field;
  enter();
  press(key_enter);
  EXPECT_EQ(sounds_.played(303), 1) << "fresh from the field";
  EXPECT_EQ(menu_page, menu_page_bar);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The money panel's four amounts (money, metal, wood, coal) stand 20 pixels apart from (32, 48),
// in colour 15.
TEST_F(MenuFrame, TheMoneyPanelsAmountsStandTwentyPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  std::uint16_t saved[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), saved);
  constexpr std::uint16_t amount_colour = 0x7C1F;
  text_colours[15] = amount_colour;
  const std::int32_t held[4] = {party_money, party_metal, party_wood, party_coal};
  party_money = party_metal = party_wood = party_coal = 888888;
  enter();
  screen.clear(0);
  draw_menu_system();
  const std::vector<std::uint16_t> shot = screen.frame();
  // Each amount's ink, row by row, from 2 above its place up to 2 above the next one's: the same
  // for all four.
  const auto ink_rows = [&shot](int y0) {
    std::vector<int> rows;
    for (int y = y0 - 2; y < y0 + 18; ++y) {
      int n = 0;
      for (int x = 20; x < 160; ++x) n += shot[std::size_t(y) * 640 + std::size_t(x)] == amount_colour;
      rows.push_back(n);
    }
    return rows;
  };
  const std::vector<int> first = ink_rows(48);
  ASSERT_GT(*std::max_element(first.begin(), first.end()), 0) << "the money";
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ink_rows(48 + 20 * i), first);
  }
  // Each amount is written twice, from x 32 and a pixel left of it: its first stroke is at x 32.
  int left = 640;
  for (int y = 46; y < 128; ++y)
    for (int x = 20; x < 160; ++x)
      if (shot[std::size_t(y) * 640 + std::size_t(x)] == amount_colour) left = std::min(left, x);
  EXPECT_EQ(left, 32 - 1 + 1);
  party_money = held[0], party_metal = held[1], party_wood = held[2], party_coal = held[3];
  std::copy(std::begin(saved), std::end(saved), text_colours);
  fake_font::release_game_fonts();
}

// While a talk countdown runs (game flag 8040) the menu shows its whole minutes left at (520, 5);
// without the flag nothing is written there.
TEST_F(MenuFrame, TheTalkCountdownShowsItsMinutesAtTheTopRightOnlyUnderItsFlag) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  std::uint16_t saved[text_colour_count];
  std::copy(std::begin(text_colours), std::end(text_colours), saved);
  constexpr std::uint16_t countdown_colour = 0x07FF;
  text_colours[0] = countdown_colour;
  enter();
  set_talk_timer(7 * 60 * 1000 + 30000, 44);
  tick_talk_timer();
  const auto ink = [](const std::vector<std::uint16_t>& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += shot[std::size_t(y) * 640 + std::size_t(x)] == countdown_colour;
    return n;
  };
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "flag set" : "flag clear");
    if (on) set_flag(flag_talk_countdown);
    else clear_flag(flag_talk_countdown);
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shot = screen.frame();
    EXPECT_EQ(ink(shot, 520, 5, 560, 30) > 0, on);
    EXPECT_EQ(ink(shot, 0, 0, 640, 480), ink(shot, 520, 5, 560, 30)) << "nowhere else";
    if (on) {
      EXPECT_EQ(fake_font::last_rendered().find('7') != std::string::npos, true) << fake_font::last_rendered();
    }
  }
  set_talk_timer(0, 0);
  std::copy(std::begin(saved), std::end(saved), text_colours);
  fake_font::release_game_fonts();
}

// The page bar shows a status card for each member present, in party order: the cards slide in to
// rest at (90, 35), (355, 35) and (90, 175), each with its own member's portrait 55 right of and
// 130 below its corner, the member's name from 120 right of and 10 below it, the level from 210
// right, and the gauges, 22 pixels apart from 46 below, with their labels. Here member 1 is away:
// the second card is member 2's, and no third shows. Member 2 is knocked out: its portrait is
// drawn again in grey over itself.
TEST_F(MenuFrame, TheBarPageShowsACardWithItsPortraitForEachMemberPresent) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int cards_tsw = 9212;
  kit::TswPicture pictures;
  pictures.frames.push_back(kit::solid_picture(100, 100, 40, 40, 200));
  std::vector<std::vector<std::uint8_t>> portraits;
  for (int slot = 0; slot < 3; ++slot) {
    portraits.push_back(kit::picture_act(cards_tsw, slot + 1, 20, 20));
    pictures.frames.push_back(kit::solid_picture(20, 20, 250, 100 * slot, 0));
  }
  // Each label's left half has a colour of its own, its right half one they share: a label drawn
  // mirrored shows the shared colour at its left.
  std::vector<std::vector<std::uint8_t>> gauge_labels;
  for (int k = 0; k < 3; ++k) {
    gauge_labels.push_back(kit::picture_act(cards_tsw, 4 + k, 10, 10));
    const std::uint32_t own = 30u << 16 | std::uint32_t(80 * k) << 8 | 250u, shared = 0xC8C800;
    pictures.frames.push_back(kit::painted_picture(10, 10, [=](int x, int) { return x < 5 ? own : shared; }));
  }
  // The gauges: an empty track (picture 0) and the HP, MP and SP fills (1-3), each its colour.
  std::vector<std::vector<std::uint8_t>> gauges;
  for (int k = 0; k < 4; ++k) {
    gauges.push_back(kit::picture_act(cards_tsw, 7 + k, 10, 10));
    pictures.frames.push_back(kit::solid_picture(10, 10, 60 * k, 250 - 60 * k, 100));
  }
  const test_support::OpenArchives archives(
      folder_.path(),
      {{status_card_act, kit::act_block({kit::picture_act(cards_tsw, 0, 100, 100)})}, {portrait_act, kit::act_block(portraits)},
       {gauge_label_act, kit::act_block(gauge_labels)}, {gauge_act, kit::act_block(gauges)}},
      {{cards_tsw, pictures}});
  ASSERT_TRUE(archives.ok());
  auto colour_of = [&](std::uint16_t act, std::uint16_t frame) {
    screen.clear(0);
    draw_act(act, frame, 0, 0, 0);
    return screen.pixel(2, 5);
  };
  const std::uint16_t card = colour_of(status_card_act, 0), portrait[3] = {colour_of(portrait_act, 0), colour_of(portrait_act, 1),
                                                                          colour_of(portrait_act, 2)};
  const std::uint16_t gauge_label[3] = {colour_of(gauge_label_act, 0), colour_of(gauge_label_act, 1),
                                        colour_of(gauge_label_act, 2)};
  const std::uint16_t gauge_fill[3] = {colour_of(gauge_act, 1), colour_of(gauge_act, 2), colour_of(gauge_act, 3)};
  ASSERT_NE(card, 0);
  ASSERT_NE(portrait[0], portrait[2]);

  bool present[3];
  for (int slot = 0; slot < 3; ++slot) present[slot] = test_flag(party_member_flags[slot]) != 0;
  set_flag(party_member_flags[0]);
  clear_flag(party_member_flags[1]);
  set_flag(party_member_flags[2]);
  const RoleData kept[3] = {gmRoleData[0], gmRoleData[1], gmRoleData[2]};
  for (RoleData& r : gmRoleData) {
    std::snprintf(r.name, sizeof r.name, "Ann");
    r.hp = r.max_hp = r.mp = r.max_mp = r.sp = r.max_sp = 10;  // full gauges
  }
  gmRoleData[2].flags |= std::int32_t(member_knocked_out);  // its portrait is drawn again in grey
  fake_font::install_game_fonts();
  enter();
  for (int frame = 0; frame < 60; ++frame) {
    screen.clear(0);
    draw_menu_system();
  }
  const struct {
    int x, y;
    int member;  // -1: no card
  } cards[] = {{90, 35, 0}, {355, 35, 2}, {90, 175, -1}};
  for (const auto& c : cards) {
    SCOPED_TRACE(testing::Message() << "card at " << c.x << "," << c.y);
    EXPECT_EQ(screen.pixel(c.x + 5, c.y + 5) == card, c.member >= 0);
    if (c.member == 2) {
      // Knocked out: the portrait's shape turned grey, each 5-bit field of the RGB565 pixel alike.
      const std::uint16_t p = screen.pixel(c.x + 60, c.y + 135);
      EXPECT_NE(p, portrait[2]);
      EXPECT_EQ((p >> 11) & 31, (p >> 6) & 31);
      EXPECT_EQ((p >> 6) & 31, p & 31);
    } else if (c.member >= 0) {
      EXPECT_EQ(screen.pixel(c.x + 60, c.y + 135), portrait[c.member]);
      // The HP, MP and SP labels stand 22 pixels apart from 135 right of and 46 below the corner,
      // unmirrored.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(screen.pixel(c.x + 135 + 2, c.y + 46 + 22 * k + 2), gauge_label[k]) << k;
      // Each gauge's fill from 150 right, on its label's row.
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(screen.pixel(c.x + 150, c.y + 46 + 22 * k + 2), gauge_fill[k]) << k;
        EXPECT_NE(screen.pixel(c.x + 149, c.y + 46 + 22 * k + 2), gauge_fill[k]) << k;
        EXPECT_EQ(screen.pixel(c.x + 150, c.y + 46 + 22 * k), gauge_fill[k]) << k << ": its top row";
        EXPECT_NE(screen.pixel(c.x + 150, c.y + 46 + 22 * k - 1), gauge_fill[k]) << k << ": above it";
      }
    }
  }
  // The name's first glyph: its stroke starts a pixel in from the text's corner.
  constexpr std::uint16_t backdrop = 0x1234;
  screen.clear(backdrop);
  draw_menu_system();
  for (const auto& c : cards) {
    SCOPED_TRACE(testing::Message() << "name on the card at " << c.x << "," << c.y);
    const auto name = screen.ink_corner(backdrop, c.x + 100, c.y, c.x + 140, c.y + 30);
    if (c.member >= 0) {
      EXPECT_EQ(name.left, c.x + 121);
      EXPECT_EQ(name.top, c.y + 11);
      const auto level = screen.ink_corner(backdrop, c.x + 190, c.y, c.x + 260, c.y + 30);
      EXPECT_EQ(level.left, c.x + 211) << "the level from 210 right of the corner";
      EXPECT_EQ(level.top, c.y + 11);
    } else {
      EXPECT_EQ(name.left, c.x + 140) << "no name";
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  fake_font::release_game_fonts();
  for (int slot = 0; slot < 3; ++slot) gmRoleData[slot] = kept[slot];
  for (int slot = 0; slot < 3; ++slot)
    if (present[slot]) set_flag(party_member_flags[slot]); else clear_flag(party_member_flags[slot]);
}

// The developer keys raise party members 0, 1 and 2 by a level each, also past the level-up item's
// cap, without reviving; the level's art joins the member's arts. Without their flag they do nothing.
TEST_F(MenuFrame, TheDeveloperKeysRaiseALevelPastTheItemsCapWithoutReviving) {
  constexpr std::uint16_t fire_art = 2;
  std::vector<fixtures::ObjectRecord> objects(fire_art);
  objects[fire_art - 1].name("fire").kind(300);
  ASSERT_TRUE(install_item_data(fixtures::objdata_gll(objects)));
  std::array<std::vector<fixtures::LevelRow>, 4> levels;
  levels[0] = {{61, {}, fire_art, 9000}};
  levels[1] = {{11, {}, 0, 700}};
  levels[2] = {{3, {}, 0, 40}};
  ASSERT_TRUE(install_exp_data(fixtures::level_gll(levels)));
  struct Case {
    KeyCode key;
    int slot;
    std::uint16_t level;
    bool knocked_out;
    std::uint32_t next_exp;
    bool learns;
  } cases[] = {{KeyCode(key_pad_0 + 1), 0, 60, false, 9000, true},
               {KeyCode(key_pad_0 + 2), 1, 10, true, 700, false},
               {KeyCode(key_pad_0 + 3), 2, 2, true, 40, false}};
  for (bool keys_on : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.slot) + (keys_on ? " with the flag" : " without"));
      if (keys_on) set_flag(flag_developer_keys);
      RoleData& r = gmRoleData[c.slot];
      free_item_list(&r.arts);
      r = RoleData{};
      r.stats[stat_level] = c.level;
      r.next_exp = 1234;
      r.flags = c.knocked_out ? std::int32_t(member_knocked_out) : 0;
      GameMode = mode_field;
      enter();
      press(c.key);
      EXPECT_EQ(r.stats[stat_level], keys_on ? c.level + 1 : c.level);
      EXPECT_EQ(r.exp, keys_on ? 1234 : 0);
      EXPECT_EQ(r.next_exp, keys_on ? c.next_exp : 1234);
      EXPECT_EQ((r.flags & member_knocked_out) != 0, c.knocked_out);
      const ItemNode* learnt = find_item(&r.arts, fire_art);
      EXPECT_EQ(learnt != nullptr, keys_on && c.learns);
      if (learnt) {
        EXPECT_EQ(learnt->count + learnt->new_count, 1) << "one art, new";
        EXPECT_EQ(learnt->new_count, 1);
      }
      SFLB_call_menu_system(MODE_LEAVE, 0, 0);
      free_item_list(&r.arts);
      clear_flag(flag_developer_keys);
    }
  }
  close_exp_data();
  close_item_data();
}

// The menu's footer (9041) stands unmirrored at (34, 478) under the bar's pages.
TEST_F(MenuFrame, TheFooterStandsAtTheBottomLeft) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int footer = 9041;
  const test_support::PlacedPictures pictures(folder_.path() / "footer", {{footer, 1}});
  ASSERT_TRUE(pictures.ok());
  ASSERT_NO_FATAL_FAILURE(enter());
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(footer, 0, 0, 430, 320, 480), test_support::drawn_at(34, 478));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The mechanisms page names each listed mechanism on a tab 100 pixels apart from x 124 (drawn
// twice, a pixel apart), 10 from the top; the bar lies over the chosen tab from x 118 and y 4.
TEST_F(MenuFrame, TheMechanismTabsNameTheListedMechanismsAndTheBarLiesOnTheChosenOne) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{select_bar_act, 2}});
  ASSERT_TRUE(pictures.ok());
  fake_font::install_game_fonts();
  const std::uint16_t saved = text_colours[15];
  text_colours[15] = 0x7C00;
  set_flag(flag_mechanism_listed_0);
  set_flag(flag_mechanism_listed_2);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  // "機關鳶", "雲中塔": the first and the third mechanism.
  const char* const names[2] = {"\xbe\xf7\xc3\xf6\xbb\xf0", "\xb6\xb3\xa4\xa4\xb6\xf0"};
  for (int chosen : {0, 1}) {
    SCOPED_TRACE(chosen);
    if (chosen) press(key_right);
    for (int frame = 0; frame < 30; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    EXPECT_EQ(pictures.corner(select_bar_act, 1, 100, 0, 400, 60), test_support::drawn_at(118 + 100 * chosen, 4));
    // The stand-in bar hides the chosen tab's name: the other one is compared.
    {
      const int tab = 1 - chosen;
      screen.clear(0);
      for (int x : {125, 124}) draw_text_at(font_20, x + 100 * tab, 10, names[tab], text_colours[15], GLYPH_PLAIN);
      const std::vector<std::uint16_t> expected = screen.frame();
      int differ = 0;
      for (int y = 10; y < 32; ++y)
        for (int x = 110 + 100 * tab; x < 210 + 100 * tab; ++x) {
          const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
          differ += (shown[i] == text_colours[15]) != (expected[i] == text_colours[15]);
        }
      EXPECT_EQ(differ, 0);
    }
  }
  press(key_right);  // back to the first tab: the page keeps its choice for the next visit
  ASSERT_EQ(mechanism_selection(), 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int f : {flag_mechanism_listed_0, flag_mechanism_listed_2}) clear_flag(f);
  text_colours[15] = saved;
  fake_font::release_game_fonts();
}

// Entering the menu rebuilds the mechanism list from the flags and keeps the tab chosen before.
TEST_F(MenuFrame, TheMechanismChosenStaysOverALeaveAndTheListFollowsTheFlags) {
  set_flag(flag_mechanism_listed_0);
  set_flag(flag_mechanism_listed_2);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  press(key_right);
  EXPECT_EQ(mechanism_selection(), 1);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  set_flag(flag_mechanism_listed_1);
  enter();
  EXPECT_EQ(mechanism_count(), 3);
  EXPECT_EQ(mechanism_at(1), 1);
  EXPECT_EQ(mechanism_selection(), 1);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int f : {flag_mechanism_listed_0, flag_mechanism_listed_1}) clear_flag(f);
  enter();
  EXPECT_EQ(mechanism_count(), 1);
  EXPECT_EQ(mechanism_selection(), 0) << "the list grew shorter than the choice";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  clear_flag(flag_mechanism_listed_2);
}

// A mechanism on the list shows its text on the information panel, whose first picture stands at
// (90, 345) under the model.
TEST_F(MenuFrame, AListedMechanismShowsTheInformationPanelUnderItsModel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path(), {{info_panel_act, 2}});
  ASSERT_TRUE(pictures.ok());
  set_flag(flag_mechanism_listed_0);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(info_panel_act, 0), test_support::drawn_at(90, 345));
  EXPECT_FALSE(pictures.find(info_panel_act, 1).found);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  clear_flag(flag_mechanism_listed_0);
}

// The information panel writes the chosen mechanism's own text (Name.gll from number 46, one a
// mechanism) from (105, 350), four lines at most: a fifth would run off the panel.
TEST_F(MenuFrame, TheInformationPanelWritesTheChosenMechanismsText) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  folder_.write("Name.gll", fixtures::as_string(fixtures::name_gll({{45, "none%Q"}, {46, "kite%Q"}, {47, "boat%Q"}, {48, "tower%Nof%Nfive%Nlines%Nhidden%Q"}})));
  close_Name_data();
  open_Name_data();
  constexpr std::uint16_t text_colour = 0x7C00;
  const std::uint16_t kept = text_colours[26];
  text_colours[26] = text_colour;
  fake_font::install_game_fonts();
  set_flag(flag_mechanism_listed_0);
  set_flag(flag_mechanism_listed_1);
  set_flag(flag_mechanism_listed_2);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  for (const auto& [selection, name] :
       {std::pair{0, "kite"}, std::pair{1, "boat"}, std::pair{2, "tower%Nof%Nfive%Nlines%Nhidden"}}) {
    SCOPED_TRACE(name);
    if (selection > 0) press(key_right);
    ASSERT_EQ(mechanism_selection(), selection);
    screen.clear(0);
    draw_menu_system();
    const std::vector<std::uint16_t> shown = screen.frame();
    screen.clear(0);
    draw_paragraph(&font_20, name, 105, 350, 4, 440, 26);
    const std::vector<std::uint16_t> expected = screen.frame();
    int differ = 0, written = 0;
    for (int y = 345; y < 470; ++y)
      for (int x = 90; x < 560; ++x) {
        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
        differ += (shown[i] == text_colour) != (expected[i] == text_colour);
        written += expected[i] == text_colour;
      }
    EXPECT_GT(written, 0);
    EXPECT_EQ(differ, 0);
  }
  press(key_right);  // back to the first: the page keeps its choice for the next visit
  ASSERT_EQ(mechanism_selection(), 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int f : {flag_mechanism_listed_0, flag_mechanism_listed_1, flag_mechanism_listed_2}) clear_flag(f);
  fake_font::release_game_fonts();
  text_colours[26] = kept;
  close_Name_data();
}

// A caller that resumes the open menu finds it on its bar with no entry highlighted.
TEST_F(MenuFrame, ResumingTheMenuShowsItsBarWithNothingHighlighted) {
  enter();
  press(key_down);
  press(key_enter);
  ASSERT_EQ(menu_page, menu_page_items);
  ASSERT_EQ(menu_bar_sel, 1);
  EXPECT_EQ(SFLB_call_menu_system(MODE_RESUME, 0, 0), 1);
  EXPECT_EQ(menu_page, menu_page_bar);
  EXPECT_EQ(menu_bar_sel, 0);
  EXPECT_EQ(GameMode, mode_menu);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The close button answers in its corner, x 610-639 and y 0-29: the pointer there shows its
// second picture and a click leaves the menu, closing the boxes open; a pixel outside, neither.
TEST_F(MenuFrame, TheCloseButtonAnswersOnlyInsideItsCorner) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{610, 0, true}, {639, 29, true}, {609, 10, false}, {620, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    GameMode = mode_field;
    enter();
    mouse_x = c.x, mouse_y = c.y;
    step();
    EXPECT_EQ(menu_close_frame, c.inside ? 3 : 2);
    add_time_msg(320, 240, 0, 1000, "x", 0);  // a page's message, up for ten seconds
    press(key_mouse1);
    EXPECT_EQ(GameMode, c.inside ? mode_field : mode_menu);
    EXPECT_TRUE(!c.inside || talkmsg_count() == 0) << "leaving takes the page's boxes along";
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
  }
}

// The help label under the page answers a click in its box, x 540-609 and y 420-439; a pixel
// outside it, the click leaves the panel shut.
TEST_F(MenuFrame, TheHelpLabelOpensThePanelOnlyInsideItsBox) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{540, 420, true}, {609, 439, true}, {539, 430, false}, {610, 430, false},
               {575, 419, false}, {575, 440, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    GameMode = mode_field;
    enter();
    mouse_x = c.x, mouse_y = c.y;
    step();
    press(key_mouse1);
    EXPECT_EQ(help_panel_open(), c.inside ? 1 : 0);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

TEST_F(MenuFrame, EveryWayOutReturnsToTheFieldAndWritesUserCfg) {
  struct Case {
    const char* name;
    int x, y;
    KeyCode key;
    int sound;
  } cases[] = {
      {"close button", 620, 10, key_mouse1, 303},
      {"Escape", off_x, off_y, key_escape, 304},
      {"right button", off_x, off_y, key_mouse2, 304},
      {"left Ctrl", off_x, off_y, key_lctrl, 304},
      {"right Ctrl", off_x, off_y, key_rctrl, 304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.path() / "User.cfg");
    GameMode = mode_field;
    enter();
    mouse_x = c.x, mouse_y = c.y;
    step();
    ASSERT_EQ(GameMode, mode_menu);
    sounds_.reset();
    press(c.key);
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_EQ(SavedGameMode, 0);
    EXPECT_TRUE(cfg_written());
    EXPECT_EQ(sounds_.played(c.sound), 1);
  }
}

TEST_F(MenuFrame, ACancelKeyWithTheNarratorsBoxOpenOnlyClosesTheBox) {
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = party_role_first;  // the narrator
  enter();
  add_txt_msg(100, 100, 200, 64, 0, 0, "x%Q", 0);
  ASSERT_EQ(check_txt_msg_end(), 0);
  press(key_escape);
  EXPECT_EQ(GameMode, mode_menu);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(sounds_.played(304), 0);
  press(key_escape);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(sounds_.played(304), 1);
  gmMapRoleCount = 0;
}

TEST_F(MenuFrame, EnteringAgainWhileOpenPlaysNothingAndKeepsThePage) {
  enter();
  press(key_down);
  press(key_enter);
  ASSERT_EQ(menu_page, menu_page_items);
  menu_bg_frame = 3;
  EXPECT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 0);
  EXPECT_EQ(sounds_.played(301), 0);
  EXPECT_EQ(menu_page, menu_page_items);
  EXPECT_EQ(menu_bg_frame, 3);
  EXPECT_EQ(menu_return_mode, mode_field);
}

// With nobody in the party the pages' member steps have nobody to step to: they do nothing.
TEST_F(MenuFrame, WithNoMemberPresentTheMemberStepsDoNothing) {
  for (int f : party_member_flags) clear_flag(f);
  struct Case {
    const char* name;
    void (*open)();
  } cases[] = {
      {"items, member choice",
       [] {
         menu_page = menu_page_items;
         enter_item_page();
         item_page_state = item_state_member;
       }},
      {"equipment", [] { enter_equip_page(); }},
      {"arts, member choice",
       [] {
         menu_page = menu_page_arts;
         enter_arts_page();
         arts_state = arts_choosing_member;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = mode_field;
    enter();
    ASSERT_EQ(menu_party_count, 0);
    c.open();
    for (KeyCode k : {key_left, key_right, key_up, key_down}) press(k);
    EXPECT_EQ(menu_party_target, 0);
    EXPECT_EQ(equip_page.member, 0);
    EXPECT_EQ(GameMode, mode_menu);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// Opens the system page through the bar: Down, Up (wrapping to 7), Enter.
class SystemPage : public MenuFrame {
 protected:
  void open_system_page() {
    enter();
    press(key_down);
    press(key_up);
    press(key_enter);
    ASSERT_EQ(menu_page, menu_page_system);
    sounds_.reset();
  }
};

TEST_F(SystemPage, SavingIsRefusedOnAMapThatForbidsItAndTheSaveScreenReturnsToTheMenu) {
  struct Case {
    std::uint16_t map_flags;
    bool refused;
  } cases[] = {{map_no_save, true}, {std::uint16_t(map_no_save | 0x80), true}, {0x80, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_flags);
    std::filesystem::remove(folder_.path() / "User.cfg");
    GameMode = mode_field;
    map_record.map_flags = c.map_flags;
    open_system_page();
    press(key_enter);
    if (c.refused) {
      EXPECT_EQ(GameMode, mode_menu);
      EXPECT_EQ(box_text(), no_save_text);
      EXPECT_EQ(sounds_.played(309), 1);
    } else {
      EXPECT_EQ(GameMode, mode_save);
      EXPECT_EQ(sounds_.played(303), 1);
      call_save_system(MODE_LEAVE, 0, 0);
      EXPECT_EQ(GameMode, mode_menu);
    }
    EXPECT_FALSE(cfg_written());
    // Out of the page and out of the menu with the cancel key: back to the field.
    press(key_escape);
    EXPECT_EQ(menu_page, menu_page_bar);
    press(key_escape);
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_TRUE(cfg_written());
    del_all_talkmsg();
  }
}

// The system page's tabs under the pointer, 26 pixels apart from x 120 (y 4 up to 36): over a tab
// its hint; a click chooses it with sound 305; a click on the chosen tab runs its command (load:
// the load screen opens).
TEST_F(SystemPage, AClickChoosesATabAndASecondClickRunsItsCommand) {
  GameMode = mode_field;
  open_system_page();
  ASSERT_EQ(system_tab, system_tab_save);
  EXPECT_EQ(menu_hint_key, 0) << "the save tab's hint, not the bar's";
  const struct {
    int x, y;
    bool click;
    int tab, hint, sound_305, mode;
  } steps[] = {{175, 20, false, system_tab_save, 2, 0, mode_menu},  // hovered only
               {198, 10, true, system_tab_quit, 3, 1, mode_menu},   // chosen
               {125, 36, false, system_tab_quit, 3, 0, mode_menu},  // below the strip
               {120, 20, true, system_tab_save, 0, 1, mode_menu},
               {146, 4, true, system_tab_load, 1, 1, mode_menu},
               {171, 35, true, system_tab_load, 1, 1, mode_load}};  // chosen again: its command
  for (const auto& c : steps) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    sounds_.reset();
    mouse_x = c.x, mouse_y = c.y;
    c.click ? press(key_mouse1) : step();
    EXPECT_EQ(system_tab, c.tab);
    EXPECT_EQ(menu_hint_key, c.hint);
    EXPECT_EQ(sounds_.played(305), c.sound_305);
    EXPECT_EQ(GameMode, c.mode);
  }
  call_load_system(MODE_LEAVE, 0, 0);
  mouse_x = off_x, mouse_y = off_y;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A message box opened over the menu is drawn with it: the refusal of the base camp's entry shows
// its box, in the window frame, round (320, 240) until it is gone.
TEST_F(MenuFrame, AMessageBoxOverTheMenuIsDrawnWithIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::OpenArchives archives(folder_.path(), {{window_frame_act, kit::ui_act_blocks().at(window_frame_act)}},
                                            kit::ui_pictures());
  ASSERT_TRUE(archives.ok());
  constexpr std::uint16_t ground = 0x1234;
  enter();
  mouse_x = 40, mouse_y = 303;
  step({key_mouse1});
  ASSERT_EQ(box_text(), not_started_text);
  mouse_x = off_x, mouse_y = off_y;
  step();
  for (bool box : {true, false}) {
    SCOPED_TRACE(box);
    if (!box) del_all_talkmsg();
    for (int frame = 0; frame < 30; ++frame) draw_menu_system();
    screen.clear(ground);
    draw_menu_system();
    EXPECT_EQ(screen.count_other_than(ground, 300, 230, 340, 250) > 0, box);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Right and Left step the chosen mechanism tab, round from the last to the first and back; a frame
// without a key keeps it.
TEST_F(MenuFrame, TheArrowKeysStepTheMechanismTabsRound) {
  const int listed[3] = {flag_mechanism_listed_0, flag_mechanism_listed_1, flag_mechanism_listed_2};
  for (int f : listed) set_flag(f);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  ASSERT_EQ(mechanism_count(), 3);
  const struct {
    KeyCode key;
    int chosen;
  } steps[] = {{key_right, 1}, {key_right, 2}, {key_right, 0}, {key_left, 2}, {key_left, 1}};
  for (const auto& s : steps) {
    press(s.key);
    EXPECT_EQ(mechanism_selection(), s.chosen);
    step();
    step();
    EXPECT_EQ(mechanism_selection(), s.chosen) << "frames without a key";
  }
  press(key_left);  // back to the first tab: the page keeps its choice for the next visit
  ASSERT_EQ(mechanism_selection(), 0);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int f : listed) clear_flag(f);
}

// Two inputs in one frame on the mechanisms page, three listed and the first chosen: a click on a
// tab chooses it and ends the page's step, so an arrow of its frame does not move it on; a cancel
// key goes back to the bar before anything else.
TEST_F(MenuFrame, TwoInputsInOneFrameOnTheMechanismTabs) {
  const int listed[3] = {flag_mechanism_listed_0, flag_mechanism_listed_1, flag_mechanism_listed_2};
  for (int f : listed) set_flag(f);
  const struct {
    const char* what;
    int x;  // the pointer over a tab at y 20; 0 off the strip
    std::initializer_list<KeyCode> keys;
    int chosen, page;
  } cases[] = {
      {"a click on the third tab with left", 340, {key_mouse1, key_left}, 2, menu_page_mechanisms},
      {"a click on the second tab with right", 240, {key_mouse1, key_right}, 1, menu_page_mechanisms},
      {"a click on the second tab with escape", 240, {key_mouse1, key_escape}, 0, menu_page_bar},
      {"left with right", 0, {key_left, key_right}, 2, menu_page_mechanisms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    frames_.rest();
    ASSERT_NO_FATAL_FAILURE(open_mechanisms());
    while (mechanism_selection() != 0) press(key_left);
    mouse_x = c.x ? c.x : off_x, mouse_y = c.x ? 20 : off_y;
    step(c.keys);
    EXPECT_EQ(mechanism_selection(), c.chosen);
    EXPECT_EQ(menu_page, c.page);
    frames_.run([] {});  // the keys up again
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = off_x, mouse_y = off_y;
  }
  for (int f : listed) clear_flag(f);
}

// The page bar draws each entry's label (9019, 7-13) where its slide has brought it, and the
// highlighted entry's lit picture (0-6) over its label, unmirrored.
TEST_F(MenuFrame, TheHighlightedEntryShowsItsLitPictureOverItsLabel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{page_bar_act, 14}});
  ASSERT_TRUE(pictures.ok());
  enter();
  for (int i = 0; i < 3; ++i) press(key_down);
  ASSERT_EQ(menu_bar_sel, 3);
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();
  screen.clear(0);
  draw_menu_system();
  for (int j = 0; j < 7; ++j) {
    SCOPED_TRACE(j);
    const test_support::PicturePlace at = test_support::drawn_at(menu_bar_tweens[j].get_x(), menu_bar_tweens[j].get_y());
    if (j == 2) {
      EXPECT_EQ(pictures.find(page_bar_act, 2), at);
    } else {
      EXPECT_EQ(pictures.find(page_bar_act, 7 + j), at);
      EXPECT_FALSE(pictures.find(page_bar_act, j).found);
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// A page that shows a model aims the camera at it at once, whatever glide the field left the
// camera with: the frame after the mechanisms page set its aim already looks at its point from
// its angles.
TEST_F(MenuFrame, APageAimsTheCameraAtItsModelAtOnce) {
  const Camera kept = field_camera;
  field_camera.set_point_interp(camera_proportional);
  field_camera.set_angle_interp(camera_proportional);
  field_camera.set_dist_interp(camera_proportional);
  set_flag(flag_mechanism_listed_0);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  draw_menu_system();  // the page sets the camera's aim
  draw_menu_system();  // the frame's camera takes it
  float angles[3];
  field_camera.get_angles(nullptr, nullptr, nullptr, &angles[0], &angles[1], &angles[2]);
  EXPECT_FLOAT_EQ(angles[0], 10.0f);
  EXPECT_FLOAT_EQ(angles[1], 335.0f);
  EXPECT_FLOAT_EQ(angles[2], 0.0f);
  float point[3];
  field_camera.get_point(nullptr, nullptr, nullptr, &point[0], &point[1], &point[2]);
  EXPECT_FLOAT_EQ(point[0], -200.0f);
  EXPECT_FLOAT_EQ(point[1], 750.0f);
  EXPECT_FLOAT_EQ(point[2], 0.0f);
  // The eye stands 4000 back and looks as far: the aim falls on the point itself.
  float eye = 0, look = 0;
  field_camera.get_distance(nullptr, &eye);
  field_camera.get_look_distance(nullptr, &look);
  EXPECT_FLOAT_EQ(eye, 4000.0f);
  EXPECT_FLOAT_EQ(look, 4000.0f);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  clear_flag(flag_mechanism_listed_0);
  field_camera = kept;
}

}  // namespace

namespace {

// Every text of a status card, for each member present, in its place, font and colour: the name
// from (120, 10) of the card's corner in the name colour; its level ("%2d級") from (210, 10), the
// HP, MP and SP as "current/maximum" from (120, 34), 22 apart, "下一級經驗值:" from (130, 102) and
// the experience still wanted from (190, 118), all in the card colour. Each member's own numbers.
TEST_F(MenuFrame, EveryTextOfAStatusCardStandsInItsPlaceAndColour) {
  constexpr std::uint16_t card_colour = 0x07E0, name_colour = 0xF81F;
  const test_support::TextScreen screen({{20, card_colour}, {26, name_colour}});
  ASSERT_TRUE(screen.ok());
  const RoleData kept[3] = {gmRoleData[0], gmRoleData[1], gmRoleData[2]};
  bool present[3];
  for (int slot = 0; slot < 3; ++slot) present[slot] = test_flag(party_member_flags[slot]) != 0;
  const struct {
    const char* name;
    int level, hp, max_hp, mp, max_mp, sp, max_sp, exp, next_exp;
    const char *level_text, *gauges[3], *wanted;
    int x, y;  // the card's corner
  } members[] = {
      {"Ann", 7, 50, 120, 3, 40, 0, 9, 100, 1250, " 7\xAF\xC5", {"      50/ 120", "       3/  40", "       0/   9"}, "    1150",
       90, 35},
      {"Bob", 12, 1234, 2345, 56, 67, 8, 99, 0, 7, "12\xAF\xC5", {"    1234/2345", "      56/  67", "       8/  99"}, "       7",
       355, 35},
      {"Cy", 1, 1, 1, 2, 2, 3, 3, 5, 5, " 1\xAF\xC5", {"       1/   1", "       2/   2", "       3/   3"}, "       0", 90, 175},
  };
  for (int slot = 0; slot < 3; ++slot) {
    const auto& m = members[slot];
    RoleData& r = gmRoleData[slot];
    std::snprintf(r.name, sizeof r.name, "%s", m.name);
    r.stats[stat_level] = std::uint16_t(m.level);
    r.hp = m.hp, r.max_hp = m.max_hp, r.mp = m.mp, r.max_mp = m.max_mp, r.sp = m.sp, r.max_sp = m.max_sp;
    r.exp = m.exp, r.next_exp = m.next_exp;
    r.flags = 0;
    set_flag(party_member_flags[slot]);
  }
  enter();
  for (int frame = 0; frame < 60; ++frame) draw_menu_system();  // the cards slide in to rest
  test_support::ScreenDevice::clear(0);
  draw_menu_system();
  const std::vector<std::uint16_t> shown = test_support::ScreenDevice::frame();
  std::vector<test_support::WrittenText> texts;
  for (const auto& m : members) {
    texts.push_back({&font_16, m.x + 120, m.y + 10, m.name, name_colour, GLYPH_BOLD_SHADOW});
    texts.push_back({&font_16, m.x + 210, m.y + 10, m.level_text, card_colour, GLYPH_BOLD_SHADOW});
    for (int g = 0; g < 3; ++g) texts.push_back({&font_12, m.x + 120, m.y + 34 + 22 * g, m.gauges[g], card_colour});
    texts.push_back({&font_12, m.x + 130, m.y + 102, "\xa4U\xa4@\xaf\xc5\xb8g\xc5\xe7\xad\xc8:", card_colour});
    texts.push_back({&font_12, m.x + 190, m.y + 118, m.wanted, card_colour});
  }
  const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
  for (const auto& m : members)
    for (const std::uint16_t colour : {card_colour, name_colour}) {
      SCOPED_TRACE(testing::Message() << "the card at " << m.x << "," << m.y << ", colour " << colour);
      const test_support::InkMatch match = test_support::match_ink(shown, expected, colour, m.x, m.y, m.x + 265, m.y + 140);
      EXPECT_GT(match.written, 0);
      EXPECT_EQ(match.differ, 0);
    }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int slot = 0; slot < 3; ++slot) {
    gmRoleData[slot] = kept[slot];
    if (present[slot]) set_flag(party_member_flags[slot]); else clear_flag(party_member_flags[slot]);
  }
}

}  // namespace

namespace {

// Each step of the system page sounds once: another tab by key 305; a tab's command run (the
// options edited, the load screen opened) 303; going back from the options to the commands, or
// off the page, 304.
TEST_F(SystemPage, EachStepOfThePageSoundsOnce) {
  GameMode = mode_field;
  open_system_page();
  menu_driver::expect_step_sounds(sounds_, {303, 304, 305, 309}, {
      {"Right: the load tab", [&] { press(key_right); }, {{305, 1}}},
      {"Right: the options tab", [&] { press(key_right); }, {{305, 1}}},
      {"Enter: the options edited", [&] { press(key_enter); }, {{303, 1}}},
      {"Escape: back to the commands", [&] { press(key_escape); }, {{304, 1}}},
      {"Left: the load tab", [&] { press(key_left); }, {{305, 1}}},
      {"Enter: the load screen, left again",
       [&] {
         press(key_enter);
         ASSERT_EQ(GameMode, mode_load);
         call_load_system(MODE_LEAVE, 0, 0);
       },
       {{303, 1}}},
      {"Escape: off the page", [&] { press(key_escape); }, {{304, 1}}},
  });
  EXPECT_EQ(menu_page, menu_page_bar);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// The mechanism tabs step round with a sound (305) each: Left from the first to the last, Right
// from the last to the first; a click on a tab (100 pixels apart from x 125, y 10 up to 33)
// chooses it with the sound, a click beside the tabs does nothing.
TEST_F(MenuFrame, TheMechanismTabsStepRoundWithASoundEach) {
  for (int f : {flag_mechanism_listed_0, flag_mechanism_listed_1, flag_mechanism_listed_2}) set_flag(f);
  ASSERT_NO_FATAL_FAILURE(open_mechanisms());
  ASSERT_EQ(mechanism_count(), 3);
  const auto click = [&](int x, int y) {
    mouse_x = x, mouse_y = y;
    press(key_mouse1);
    mouse_x = off_x, mouse_y = off_y;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    int selection, sounds;
  } steps[] = {
      {"a click on the first tab", [&] { click(125, 10); }, 0, 1},
      {"Left: round to the last", [&] { press(key_left); }, 2, 1},
      {"Right: round to the first", [&] { press(key_right); }, 0, 1},
      {"Right: the second", [&] { press(key_right); }, 1, 1},
      {"a click on the third tab's far corner", [&] { click(424, 33); }, 2, 1},
      {"a click beside the tabs", [&] { click(425, 20); }, 2, 0},
      {"a click below the tabs", [&] { click(150, 34); }, 2, 0},
      {"a click back on the first tab", [&] { click(224, 20); }, 0, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    sounds_.reset();
    s.act();
    EXPECT_EQ(mechanism_selection(), s.selection);
    EXPECT_EQ(sounds_.played(305), s.sounds);
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int f : {flag_mechanism_listed_0, flag_mechanism_listed_1, flag_mechanism_listed_2}) clear_flag(f);
}

}  // namespace

namespace {

// The menu's refusals stand centred where they belong and stay a second: the base camp not yet
// open on (320, 240), saving on a map that forbids it on (320, 120).
TEST_F(SystemPage, TheMenusRefusalsStandCentredForASecond) {
  const struct {
    const char* what;
    std::uint16_t map_flags;
    int y;
  } cases[] = {{"the base camp not yet open", 0, 240}, {"saving where the map forbids it", map_no_save, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    map_record.map_flags = c.map_flags;
    if (c.map_flags) {
      open_system_page();
      press(key_enter);
    } else {
      enter();
      for (int i = 0; i < 5; ++i) press(key_down);
      press(key_enter);
    }
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(menu_driver::newest_notice(), (menu_driver::Notice{320, c.y, 1000}));
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    del_all_talkmsg();
  }
  map_record.map_flags = 0;
}

}  // namespace

namespace {

// The bar page's status cards slide in level: the first and the third from the left at y 35 and
// y 175, the second from the right at y 35.
TEST_F(MenuFrame, TheStatusCardsSlideInLevel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "cards", {{status_card_act, 1}});
  ASSERT_TRUE(pictures.ok());
  bool present[3];
  for (int slot = 0; slot < 3; ++slot) {
    present[slot] = test_flag(party_member_flags[slot]) != 0;
    set_flag(party_member_flags[slot]);
  }
  enter();
  const struct {
    int x0, y0, x1, y1;  // where to look for the card
    int y;
  } cards[] = {{0, 0, 300, 150, 35}, {300, 0, 640, 150, 35}, {0, 150, 640, 480, 175}};
  int seen[3] = {};
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    screen.clear(0);
    draw_menu_system();
    for (int c = 0; c < 3; ++c) {
      const test_support::PicturePlace p = pictures.corner(status_card_act, 0, cards[c].x0, cards[c].y0, cards[c].x1, cards[c].y1);
      if (!p.found) continue;
      ++seen[c];
      EXPECT_EQ(p.y, cards[c].y) << "card " << c;
    }
  }
  for (int c = 0; c < 3; ++c) EXPECT_GT(seen[c], 1) << "card " << c;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int slot = 0; slot < 3; ++slot)
    present[slot] ? set_flag(party_member_flags[slot]) : clear_flag(party_member_flags[slot]);
}

}  // namespace

namespace {

// A click on another entry of the bar while a page is open opens that entry, and the bar shows it
// chosen: its label slides 10 pixels right, the one chosen before back into line, and its lit
// picture (9019, entry - 1) stands over its label.
TEST_F(MenuFrame, AClickOnAnotherEntryFromAPageLightsThatEntry) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{page_bar_act, 14}});
  ASSERT_TRUE(pictures.ok());
  const struct {
    int open, clicked;  // the page open, the entry clicked
  } cases[] = {{menu_page_items, menu_page_log}, {menu_page_log, menu_page_items}, {menu_page_arts, menu_page_system}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    enter();
    for (int i = 0; i < c.open; ++i) press(key_down);
    press(key_enter);
    ASSERT_EQ(menu_page, c.open);
    mouse_x = 40, mouse_y = 143 + 40 * (c.clicked - 1) + 10;
    step();
    step({key_mouse1});
    EXPECT_EQ(menu_page, c.clicked);
    for (int frame = 0; frame < 100; ++frame) draw_menu_system();
    screen.clear(0);
    draw_menu_system();
    for (int j = 0; j < 7; ++j) {
      SCOPED_TRACE(j);
      const bool chosen = j == c.clicked - 1;
      EXPECT_EQ(menu_bar_tweens[j].get_x(), chosen ? 15 : 5);
      const test_support::PicturePlace lit = pictures.find(page_bar_act, j);
      EXPECT_EQ(lit, chosen ? test_support::drawn_at(15, 143 + 39 * j) : test_support::PicturePlace{});
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
    mouse_x = off_x, mouse_y = off_y;
    step();  // the button up again
  }
}

}  // namespace

namespace {

// While a page is open the pointer over the bar's other entries changes nothing: no entry's
// sound, and the open page's entry stays the one lit and slid out.
TEST_F(MenuFrame, ThePointerOverTheBarWhileAPageIsOpenMovesNoHighlight) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{page_bar_act, 14}});
  ASSERT_TRUE(pictures.ok());
  enter();
  press(key_down);
  press(key_enter);
  ASSERT_EQ(menu_page, menu_page_items);
  sounds_.reset();
  for (int entry : {6, 3, 7}) {
    mouse_x = 40, mouse_y = 143 + 40 * (entry - 1) + 10;
    step();
  }
  EXPECT_EQ(menu_page, menu_page_items);
  for (int s = 325; s <= 331; ++s) EXPECT_EQ(sounds_.played(s), 0) << s;
  for (int frame = 0; frame < 100; ++frame) draw_menu_system();
  screen.clear(0);
  draw_menu_system();
  for (int j = 0; j < 7; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(menu_bar_tweens[j].get_x(), j == 0 ? 15 : 5);
    EXPECT_EQ(pictures.find(page_bar_act, j), j == 0 ? test_support::drawn_at(15, 143) : test_support::PicturePlace{});
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  mouse_x = off_x, mouse_y = off_y;
}

}  // namespace

namespace {

// The first key on the bar, with nothing highlighted yet, lets the keys lead as every later one
// does: the page it opens leaves the unmoved pointer's tab alone until the pointer moves.
TEST_F(MenuFrame, TheFirstKeyOnTheBarLetsTheKeysLeadOnThePageItOpens) {
  enter();
  mouse_x = 120 + 26 * 2 + 5, mouse_y = 20;  // the items page's third tab; nothing of the bar
  step();
  ASSERT_EQ(menu_bar_sel, 0);
  press(key_down);
  EXPECT_EQ(menu_bar_sel, 1);
  press(key_enter);
  ASSERT_EQ(menu_page, menu_page_items);
  const int hint = menu_hint_key;
  ASSERT_NE(hint, 2);
  step();
  EXPECT_EQ(menu_hint_key, hint) << "the unmoved pointer over the tab is ignored";
  mouse_x += 1;
  step();
  EXPECT_EQ(menu_hint_key, 2) << "the moved pointer names its tab";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  mouse_x = off_x, mouse_y = off_y;
}

// The menu opened for the first time in the game, its bar's slides as the program starts them,
// slides the entries in as every later opening does: each frame covers a third of the way left,
// the first entry from the first frame, the last eighteen frames later.
TEST_F(MenuFrame, TheFirstOpeningSlidesTheBarEntriesInAThirdOfTheWayAFrame) {
  for (Tween& t : menu_bar_tweens) t = Tween{};
  enter();
  std::vector<int> first, last;
  for (int frame = 0; frame < 22; ++frame) {
    draw_menu_system();
    first.push_back(menu_bar_tweens[0].get_x());
    last.push_back(menu_bar_tweens[6].get_x());
  }
  const std::vector<int> slide = {-61, -39, -24, -14};
  EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 4), slide);
  EXPECT_EQ(last[17], -95) << "the last entry still waits";
  EXPECT_EQ(std::vector<int>(last.begin() + 18, last.end()), slide);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The status cards slide in from the screen's edges to their rest, a quarter of the way left each
// frame: the first and third from 175 left of the screen, the second from its right edge.
TEST_F(MenuFrame, TheStatusCardsSlideInFromTheScreensEdges) {
  bool present[3];
  for (int slot = 0; slot < 3; ++slot) {
    present[slot] = test_flag(party_member_flags[slot]) != 0;
    set_flag(party_member_flags[slot]);
  }
  enter();
  ASSERT_EQ(menu_party_count, 3);
  const struct {
    int frames;
    int places[3][2];
  } cases[] = {{0, {{-175, 35}, {640, 35}, {-175, 175}}},
               {1, {{-108, 35}, {568, 35}, {-108, 175}}},
               {2, {{-59, 35}, {515, 35}, {-59, 175}}},
               {60, {{90, 35}, {355, 35}, {90, 175}}}};
  int drawn = 0;
  for (const auto& c : cases) {
    for (; drawn < c.frames; ++drawn) draw_menu_system();
    for (int card = 0; card < 3; ++card) {
      SCOPED_TRACE(testing::Message() << "card " << card << " after " << c.frames << " frames");
      EXPECT_EQ(menu_card_tweens[card].get_x(), c.places[card][0]);
      EXPECT_EQ(menu_card_tweens[card].get_y(), c.places[card][1]);
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  for (int slot = 0; slot < 3; ++slot)
    if (!present[slot]) clear_flag(party_member_flags[slot]);
}

}  // namespace

namespace {

// A label slides 10 pixels out (or back) a third of the way left a frame, and a pixel a frame
// once less than 3 are left: the entry Down highlights goes 5 to 15, the one it leaves 15 to 5.
TEST_F(MenuFrame, TheBarsLabelsSlideAThirdOfTheWayAFrameThenAPixel) {
  enter();
  press(key_down);
  for (int frame = 0; frame < 100; ++frame) draw_menu_system();
  press(key_down);
  ASSERT_EQ(menu_bar_sel, 2);
  const int out[] = {8, 10, 12, 13, 14, 15, 15};
  const int back[] = {11, 9, 7, 6, 5, 5, 5};
  for (int frame = 0; frame < 7; ++frame) {
    SCOPED_TRACE(frame);
    draw_menu_system();
    EXPECT_EQ(menu_bar_tweens[1].get_x(), out[frame]);
    EXPECT_EQ(menu_bar_tweens[0].get_x(), back[frame]);
  }
}

}  // namespace
