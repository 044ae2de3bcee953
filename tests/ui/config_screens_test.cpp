// The key and joystick configuration screens: their rules, and the keyboard screen driven by
// keys through its input function.
#include "ui/title/config_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/paths.h"
#include "core/text_colours.h"
#include "core/user_cfg.h"
#include "gfx2d/game_fonts.h"
#include "platform/input.h"
#include "platform/input_seams.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "ui/text_draw.h"
#include "ui/title/key_names.h"
#include "ui/ui_numbers.h"

namespace {

TEST(ConfigRules, MouseBandsPickRowsAndButtons) {
  struct Case {
    const ConfigKind* kind;
    int x, y, cursor;
  } cases[] = {
      {&key_config_kind, 240, 65, 0},   {&key_config_kind, 463, 89, 0},  {&key_config_kind, 300, 90, 1},
      {&key_config_kind, 300, 389, 12}, {&key_config_kind, 300, 390, -1}, {&key_config_kind, 239, 100, -1},
      {&key_config_kind, 464, 100, -1}, {&key_config_kind, 300, 64, -1},  {&key_config_kind, 70, 416, 13},
      {&key_config_kind, 163, 430, 14}, {&key_config_kind, 348, 447, 15}, {&key_config_kind, 349, 430, -1},
      {&key_config_kind, 100, 448, -1}, {&joy_config_kind, 300, 94, 0},   {&joy_config_kind, 300, 95, 1},
      {&joy_config_kind, 300, 244, 5},  {&joy_config_kind, 300, 245, -1}, {&joy_config_kind, 70, 416, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(config_cursor_at(*c.kind, c.x, c.y), c.cursor);
  }
}

// Where the selection box is drawn is checked on the drawn frame (tests/app).
TEST(ConfigRules, TheCursorStopsAtTheFirstAndLastPlace) {
  EXPECT_EQ(config_step_cursor(key_config_kind, 15, 1), 15);
  EXPECT_EQ(config_step_cursor(joy_config_kind, 8, 1), 8);
  EXPECT_EQ(config_step_cursor(key_config_kind, 0, -1), 0);
}

TEST(ConfigRules, ABoundKeyMovesTheWaitToTheRowThatHeldIt) {
  ConfigScreen s;
  for (int i = 0; i < 30; ++i) s.working[i] = 'a' + i % 26;
  s.working[20] = 'q';  // beyond the editable rows: not searched
  s.cursor = 1;
  EXPECT_EQ(config_choose(key_config_kind, s), ConfigChoice::wait_for_key);
  EXPECT_EQ(s.working[1], 0);
  EXPECT_EQ(s.state, config_waiting);
  EXPECT_FALSE(config_take(key_config_kind, s, key_escape));
  EXPECT_FALSE(config_take(key_config_kind, s, key_enter));
  EXPECT_EQ(s.state, config_waiting) << "Escape and Enter are refused";
  EXPECT_TRUE(config_take(key_config_kind, s, 'e'));
  EXPECT_EQ(s.working[1], 'e');
  EXPECT_EQ(s.cursor, 4);
  EXPECT_EQ(s.working[4], 0);
  EXPECT_EQ(s.state, config_waiting);
  EXPECT_TRUE(config_take(key_config_kind, s, 'q'));
  EXPECT_EQ(s.working[4], 'q');
  EXPECT_EQ(s.cursor, 4) << "a key held only outside the rows does not move the cursor off the screen";
  EXPECT_EQ(s.state, config_browsing);
}

TEST(ConfigRules, JoystickSwapUsesItsMarker) {
  ConfigScreen s;
  for (int i = 0; i < 32; ++i) s.working[i] = 264 + i % 12;
  s.cursor = 0;
  config_choose(joy_config_kind, s);
  EXPECT_EQ(s.working[0], 276);
  config_take(joy_config_kind, s, 266);
  EXPECT_EQ(s.cursor, 2);
  EXPECT_EQ(s.working[2], 276);
  config_take(joy_config_kind, s, 264);
  EXPECT_EQ(s.working[2], 264);
  EXPECT_EQ(s.state, config_browsing);
}

TEST(ConfigNames, KeysButtonsAndUnknowns) {
  EXPECT_STREQ(scan_code_name(0x11), "W");
  EXPECT_STREQ(scan_code_name(0xC8), "Arrow Up");
  EXPECT_STREQ(scan_code_name(0x54), "??");
  EXPECT_STREQ(scan_code_name(222), "??");
  EXPECT_STREQ(scan_code_name(0), "\xbd\xd0\xab\xf6\xa4@\xad\xd3\xc1\xe4");
  EXPECT_STREQ(joy_binding_name(264), "\xab\xf6\xb6s" "1");
  EXPECT_STREQ(joy_binding_name(275), "\xab\xf6\xb6s" "12");
  EXPECT_STREQ(joy_binding_name(276), "\xbd\xd0\xab\xf6\xa4@\xad\xd3\xc1\xe4");
  EXPECT_STREQ(joy_binding_name(263), "??");
  EXPECT_STREQ(joy_binding_name(300), "??");
}

class KeyConfigScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_game_dir_ = game_dir;
    game_dir = folder_.str();  // leaving writes User.cfg there
    fixtures::start_test_game();
    GameMode = mode_field;
    mouse_x = mouse_y = 0;
    grp_input.clear_keys();  // an earlier test's later key times would hide this test's presses
    set_default_key_bindings();
    key_bindings[2] = 'x';
    call_key_config(MODE_ENTER, 0, 0);
  }
  // One frame with the keys pressed together.
  void press(std::initializer_list<KeyCode> keys) {
    now_ += 200;  // apart enough that no press counts as a double press
    for (KeyCode k : keys) grp_input.update_key(now_, k, 0);
    now_ += 200;
    for (KeyCode k : keys) grp_input.update_key(now_, k, 1);
    input_key_config();
    for (KeyCode k : keys) grp_input.update_key(now_ + 1, k, 0);
  }
  void press(KeyCode k) { press({k}); }
  void TearDown() override { game_dir = saved_game_dir_; }
  std::uint32_t now_ = 1000;
  fixtures::TempFolder folder_{true};
  std::string saved_game_dir_;
};

TEST_F(KeyConfigScreen, DefaultsThenCancelKeepTheDefaults) {
  EXPECT_EQ(GameMode, mode_key_config);
  EXPECT_EQ(key_config_screen.working[0], 'x');
  key_config_screen.cursor = 15;  // "預設"
  press(key_enter);
  EXPECT_EQ(GameMode, mode_key_config) << "the screen stays";
  EXPECT_NE(key_bindings[2], 'x') << "the defaults are in force at once";
  EXPECT_EQ(key_config_screen.working[0], key_bindings[2]);
  key_config_screen.cursor = 14;  // "放棄"
  press(key_enter);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_NE(key_bindings[2], 'x');
  // Leaving saved the defaults: User.cfg read back gives them again.
  const int defaults = key_bindings[2];
  key_bindings[2] = 'x';
  load_user_cfg();
  EXPECT_EQ(key_bindings[2], defaults);
}

TEST_F(KeyConfigScreen, ConfirmWritesTheWorkingCopyBack) {
  key_config_screen.working[0] = 'z';
  key_config_screen.cursor = 13;  // "確定"
  press(key_space);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(key_bindings[2], 'z');
}

// Choosing a row and a leave key in one frame: the row waits for its key, and the screen is left
// all the same; the binding stays as it was.
TEST_F(KeyConfigScreen, ALeaveKeyInTheFrameOfARowChoiceStillLeaves) {
  key_config_screen.cursor = 0;
  press({key_space, key_lctrl});
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_EQ(key_bindings[2], 'x');
}

// On the joystick screen each row shows the button bound to it beside its caption, from x 244 on
// the row's line (from y 66, 30 apart): "按鈕" and the button's number, the row that waits as
// "請按一個鍵", anything else as "??".
TEST_F(KeyConfigScreen, TheJoystickScreenNamesTheButtonOfEachRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  fake_font::install_game_fonts();
  const std::uint16_t saved_colour = text_colours[0];
  text_colours[0] = 0x7C00;
  int saved_joy[binding_slot_count];
  std::copy(joy_bindings, joy_bindings + binding_slot_count, saved_joy);
  const char* const button = "\xab\xf6\xb6s";                            // 按鈕
  const char* const press_a_key = "\xbd\xd0\xab\xf6\xa4@\xad\xd3\xc1\xe4";  // 請按一個鍵
  const int joy_rows[6] = {key_joy_button1, key_joy_button1 + 11, 0, key_joy_button1 + 12, 300, key_joy_button1 + 1};
  std::copy(joy_rows, joy_rows + 6, joy_bindings);
  const std::string names[6] = {std::string(button) + "1", std::string(button) + "12", "??", press_a_key, "??",
                                std::string(button) + "2"};
  call_joy_config(MODE_ENTER, 0, 0);
  joy_config_screen.cursor = 6;  // on a button: every row in the same colour
  draw_joy_config();
  const std::vector<std::uint16_t> shown = screen.frame();
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    const int y = 66 + 30 * row;
    screen.clear(0);
    draw_text_at(font_20, 244, y, names[row].c_str(), text_colours[0], GLYPH_BOLD_SHADOW);
    const std::vector<std::uint16_t> expected = screen.frame();
    int differ = 0, ink = 0;
    for (int py = y - 2; py < y + 24; ++py)
      for (int px = 240; px < 474; ++px) {
        const std::size_t i = std::size_t(py) * 640 + std::size_t(px);
        differ += shown[i] != expected[i];
        ink += expected[i] != 0;
      }
    ASSERT_GT(ink, 0);
    EXPECT_EQ(differ, 0);
  }
  call_joy_config(MODE_LEAVE, 0, 0);
  std::copy(saved_joy, saved_joy + binding_slot_count, joy_bindings);
  text_colours[0] = saved_colour;
  fake_font::release_game_fonts();
}

// Up and Left (or the joystick's) step the cursor back a place, Down and Right on; it stops at the
// first place.
TEST_F(KeyConfigScreen, TheArrowKeysStepTheCursorAndStopAtTheFirstPlace) {
  const struct {
    KeyCode key;
    int from, to;
  } cases[] = {{key_up, 5, 4},      {key_left, 5, 4},   {key_joy_up, 5, 4}, {key_down, 5, 6},
               {key_right, 5, 6},   {key_joy_down, 5, 6}, {key_up, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.from);
    key_config_screen.cursor = c.from;
    press(c.key);
    EXPECT_EQ(key_config_screen.cursor, c.to);
    EXPECT_EQ(GameMode, mode_key_config);
  }
}

// The red selection box frames the cursor's row (240 x 25 from x 234, 25 a row from y 62) or its
// button (64 x 25, 96 apart from x 74, at y 416): its outline's four sides and nothing past them.
TEST_F(KeyConfigScreen, TheSelectionBoxFramesTheCursorsRowOrButton) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t red = 0xC800;  // 0xFFC80000
  const struct {
    int cursor, x, y, w;
  } cases[] = {{0, 234, 62, 240}, {12, 234, 362, 240}, {13, 74, 416, 64}, {15, 266, 416, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    key_config_screen.cursor = c.cursor;
    screen.clear(0);
    draw_key_config();
    const int mid_y = c.y + 12;
    EXPECT_EQ(screen.pixel(c.x, mid_y), red) << "left side";
    EXPECT_EQ(screen.pixel(c.x + c.w, mid_y), red) << "right side";
    EXPECT_NE(screen.pixel(c.x + c.w + 1, mid_y), red) << "past the right side";
    EXPECT_NE(screen.pixel(c.x - 1, mid_y), red) << "before the left side";
    EXPECT_EQ(screen.pixel(c.x + c.w / 2, c.y), red) << "top";
    EXPECT_EQ(screen.pixel(c.x + c.w / 2, c.y + 25), red) << "bottom";
  }
}

TEST_F(KeyConfigScreen, EnteringTwiceDoesNothing) {
  key_config_screen.cursor = 5;
  call_key_config(MODE_ENTER, 0, 0);
  EXPECT_EQ(key_config_screen.cursor, 5);
  call_key_config(MODE_LEAVE, 0, 0);
  EXPECT_EQ(GameMode, mode_field);
}

}  // namespace

namespace {

// Each step of the keyboard screen sounds once: the cursor moved by a key (also against the
// first place) or onto another row by the pointer 2, the pointer staying on its row nothing; the
// defaults or the confirm taken 3; the cancel chosen or a leave key 4. A leave key in the frame of
// a confirm or a cancel still sounds its own 4.
TEST_F(KeyConfigScreen, EachStepOfTheScreenSoundsOnce) {
  menu_driver::SoundCounter sounds(folder_.path(), {sfx_config_move, sfx_config_take, sfx_config_leave});
  ASSERT_TRUE(sounds.open());
  const auto choose = [&](int cursor) {
    key_config_screen.cursor = cursor;
    press(key_enter);
  };
  const auto point = [&](int x, int y) {
    mouse_x = x, mouse_y = y;
    input_key_config();
    mouse_x = mouse_y = 0;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    int move, take, leave;
    int mode_after;
  } steps[] = {
      {"Down", [&] { press(key_down); }, 1, 0, 0, mode_key_config},
      {"Up", [&] { press(key_up); }, 1, 0, 0, mode_key_config},
      {"Up against the first place", [&] { press(key_up); }, 1, 0, 0, mode_key_config},
      {"the pointer onto the second row", [&] { point(300, 90); }, 1, 0, 0, mode_key_config},
      {"the pointer staying on it", [&] { point(310, 95); }, 0, 0, 0, mode_key_config},
      {"the defaults", [&] { choose(15); }, 0, 1, 0, mode_key_config},
      {"the confirm", [&] { choose(13); }, 0, 1, 0, mode_field},
      {"the cancel", [&] { call_key_config(MODE_ENTER, 0, 0); choose(14); }, 0, 0, 1, mode_field},
      {"a leave key", [&] { call_key_config(MODE_ENTER, 0, 0); press(key_lctrl); }, 0, 0, 1, mode_field},
      {"the confirm with a leave key",
       [&] { call_key_config(MODE_ENTER, 0, 0); key_config_screen.cursor = 13; press({key_enter, key_lctrl}); }, 0, 1, 1,
       mode_field},
      {"the cancel with a leave key",
       [&] { call_key_config(MODE_ENTER, 0, 0); key_config_screen.cursor = 14; press({key_enter, key_lctrl}); }, 0, 0, 2,
       mode_field},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    sounds.reset();
    s.act();
    EXPECT_EQ(sounds.played(sfx_config_move), s.move);
    EXPECT_EQ(sounds.played(sfx_config_take), s.take);
    EXPECT_EQ(sounds.played(sfx_config_leave), s.leave);
    EXPECT_EQ(GameMode, s.mode_after);
  }
}

}  // namespace

namespace {

// The pointer on a row, the first as any other, takes the cursor there, and a click on it waits
// for that row's new key.
TEST_F(KeyConfigScreen, ThePointerOnARowTakesTheCursorAndAClickWaitsForItsKey) {
  const struct {
    int y, row;
  } rows[] = {{70, 0}, {90, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    call_key_config(MODE_LEAVE, 0, 0);
    call_key_config(MODE_ENTER, 0, 0);
    key_config_screen.cursor = 5;
    mouse_x = 300, mouse_y = r.y;
    input_key_config();
    EXPECT_EQ(key_config_screen.cursor, r.row);
    press(key_mouse1);
    EXPECT_EQ(key_config_screen.state, config_waiting);
    EXPECT_EQ(key_config_screen.cursor, r.row);
  }
  mouse_x = mouse_y = 0;
}

// Two inputs in one frame: a click acts on the row or button under the pointer whatever arrow key
// comes with it; the keys alone move the cursor, then choose. Row 0's working key is W (the live
// binding X), so 確定 writes W back and 放棄 keeps X.
TEST_F(KeyConfigScreen, AClickWithAnArrowKeyActsOnWhatThePointerIsOn) {
  const struct {
    const char* what;
    bool joystick;
    int x, y;
    std::initializer_list<KeyCode> keys;
    bool left;    // the screen was left
    int slot;     // the live binding of row 0 afterwards (a joystick button on its screen)
    int waiting;  // the row that waits for its key, -1 for none
  } cases[] = {
      {"click on cancel with down", false, 200, 430, {key_mouse1, key_down}, true, 'x', -1},
      {"click on cancel with up", false, 200, 430, {key_mouse1, key_up}, true, 'x', -1},
      {"click on confirm with down", false, 100, 430, {key_mouse1, key_down}, true, 'w', -1},
      {"click on row 0 with down", false, 300, 70, {key_mouse1, key_down}, false, 'x', 0},
      {"click on row 1 with up", false, 300, 95, {key_mouse1, key_up}, false, 'x', 1},
      {"space with down: the keys move, then choose", false, 0, 0, {key_space, key_down}, false, 'x', 1},
      {"joystick screen: click on cancel with down", true, 200, 430, {key_mouse1, key_down}, true, key_joy_button1, -1},
      {"joystick screen: click on row 0 with down", true, 300, 70, {key_mouse1, key_down}, false, key_joy_button1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    call_key_config(MODE_LEAVE, 0, 0);
    GameMode = SavedGameMode = mode_field;
    set_default_key_bindings();
    set_default_joy_bindings();
    key_bindings[2] = 'x';
    ConfigScreen& s = c.joystick ? joy_config_screen : key_config_screen;
    c.joystick ? call_joy_config(MODE_ENTER, 0, 0) : call_key_config(MODE_ENTER, 0, 0);
    s.working[0] = 'w';
    mouse_x = c.x, mouse_y = c.y;
    now_ += 200;
    for (KeyCode k : c.keys) grp_input.update_key(now_, k, 0);
    now_ += 200;
    for (KeyCode k : c.keys) grp_input.update_key(now_, k, 1);
    c.joystick ? input_joy_config() : input_key_config();
    for (KeyCode k : c.keys) grp_input.update_key(now_ + 1, k, 0);
    EXPECT_EQ(GameMode == mode_field, c.left);
    EXPECT_EQ(c.joystick ? joy_bindings[0] : key_bindings[2], c.slot);
    EXPECT_EQ(s.state == config_waiting ? s.cursor : -1, c.waiting);
    if (GameMode != mode_field) c.joystick ? call_joy_config(MODE_LEAVE, 0, 0) : call_key_config(MODE_LEAVE, 0, 0);
  }
  mouse_x = mouse_y = 0;
}

// A key held while a row waits is taken once: with Space bound to row 4, row 0 waiting takes
// Space, the wait moves to row 4 and stays there for as long as Space is held; when the row was
// chosen with Space itself, the held Space is not taken at all. The next key pressed after the
// release is taken by the waiting row.
TEST_F(KeyConfigScreen, AKeyHeldWhileARowWaitsIsTakenOnce) {
  const struct {
    const char* what;
    bool chosen_with_space;
    int row0, row4;  // while Space is held
    int waiting;
  } cases[] = {{"chosen by a click", false, ' ', key_config_kind.waiting_marker, 4},
               {"chosen with Space", true, key_config_kind.waiting_marker, ' ', 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::headless_input_reset();
    ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
    call_key_config(MODE_LEAVE, 0, 0);
    GameMode = SavedGameMode = mode_field;
    set_default_key_bindings();
    call_key_config(MODE_ENTER, 0, 0);
    ASSERT_EQ(key_config_screen.working[4], ' ');
    if (c.chosen_with_space) {
      platform::headless_set_key(platform::DIK_SPACE, true);
      grp_input.poll();  // the frame's poll, as the key mapping makes it
      press(key_space);
    } else {
      mouse_x = 300, mouse_y = 70;
      press(key_mouse1);
      mouse_x = mouse_y = 0;
      platform::headless_set_key(platform::DIK_SPACE, true);
    }
    ASSERT_EQ(key_config_screen.state, config_waiting);
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(frame);
      input_key_config();
      EXPECT_EQ(key_config_screen.working[0], c.row0);
      EXPECT_EQ(key_config_screen.working[4], c.row4);
      EXPECT_EQ(key_config_screen.cursor, c.waiting);
    }
    platform::headless_set_key(platform::DIK_SPACE, false);
    input_key_config();
    platform::headless_set_key(platform::DIK_W, true);
    input_key_config();
    platform::headless_set_key(platform::DIK_W, false);
    EXPECT_EQ(key_config_screen.working[c.waiting], 'w');
    EXPECT_EQ(key_config_screen.state, config_browsing);
  }
  call_key_config(MODE_LEAVE, 0, 0);
  platform::headless_input_reset();
  grp_input.clear_keys();
}

}  // namespace
