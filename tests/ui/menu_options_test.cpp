// The system page's options and quit question driven through the menu's input step: held keys
// on the sliders with their sounds, the wheel, the flags and shadow frame set on leaving, and
// User.cfg written for every answer to the quit question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "core/user_cfg.h"
#include "data/map_role.h"
#include "field/field_camera_state.h"
#include "field/map_file.h"
#include "field/role_draw.h"
#include "platform/input.h"
#include "platform/input_seams.h"

#include "sound/music_director.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/tsw_archive_kit.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "tests/ui/written_texts.h"
#include "ui/menu/menu_numbers.h"
#include "ui/menu/menu_pages.h"
#include "ui/menu/menu_system.h"
#include "ui/menu/menu_system_page.h"
#include "ui/menu/options_panel.h"
#include "ui/saves/save_load.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"
#include "ui/ui_numbers.h"

namespace {

// "確定要離開嗎? %B離開遊戲. / %B取消.%Q"
const std::string quit_question =
    "\xbdT\xa9w\xadn\xc2\xf7\xb6}\xb6\xdc? %B\xc2\xf7\xb6}\xb9""C\xc0\xb8. / %B\xa8\xfa\xae\xf8.%Q";

class OptionsPage : public ::testing::Test {
 protected:
  OptionsPage() {
    game_dir = folder_.str();
    fixtures::start_test_game();
    GameMode = mode_field;
    SavedGameMode = 0;
    map_record.map_flags = 0;
    clear_flag(flag_wav_off);
    quit_request = 0;
    mouse_x = 600, mouse_y = 200;
    frames_.count_sounds(&sounds_);
  }
  ~OptionsPage() override {
    del_all_tbutton();
    del_all_talkmsg();
    quit_request = 0;
    gmMapRoleCount = 0;
  }
  void step(std::initializer_list<KeyCode> down = {}) {
    frames_.run([] { input_menu_system(); }, down);
  }
  void press(KeyCode k) {
    frames_.press([] { input_menu_system(); }, k);
  }
  bool cfg_written() const { return std::filesystem::exists(folder_.path() / "User.cfg"); }
  // The menu open on the system page, on the command of tab (0 save ... 3 quit).
  void open_tab(int tab) {
    ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
    step();
    press(key_down);
    press(key_up);  // wraps to the system entry
    press(key_enter);
    ASSERT_EQ(menu_page, menu_page_system);
    for (int i = 0; i < tab; ++i) press(key_right);
    ASSERT_EQ(system_tab, tab);
    sounds_.reset();
  }
  // The options being edited with the focus on row f.
  void edit_options(int f) {
    open_tab(system_tab_options);
    press(key_enter);
    ASSERT_EQ(system_state, system_state_options);
    options_focus = f;
    sounds_.reset();
  }

  fixtures::TempFolder folder_{true};
  menu_driver::SoundCounter sounds_{folder_.path(), {32, 303, 304, 305}};
  menu_driver::Frames frames_;
};

TEST_F(OptionsPage, HoldingLeftLowersAVolumeTwoAFrameToZeroAndTheSoundVolumePlaysEachChange) {
  struct Case {
    const char* name;
    int slider;
    int* value;
    int sounds_per_change;
  } cases[] = {{"music", 1, &music_volume, 0}, {"sound", 2, &sfx_volume, 1}};
  const int music_heard = music_director.volume();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    music_volume = sfx_volume = 6;
    music_director.SetVolume(6);
    GameMode = mode_field;
    edit_options(c.slider);
    for (int expected : {4, 2, 0}) {
      step({key_left});
      EXPECT_EQ(*c.value, expected);
      EXPECT_EQ(sounds_.played(32), c.sounds_per_change);
      EXPECT_EQ(music_director.volume(), c.slider == 1 ? expected : 6) << "the music playing follows its slider";
      sounds_.reset();
    }
    for (int i = 0; i < 3; ++i) step({key_left});
    EXPECT_EQ(*c.value, 0) << "not below the slider's minimum";
    EXPECT_EQ(c.slider == 1 ? sfx_volume : music_volume, 6) << "the other volume stays";
    press(key_escape);
    EXPECT_EQ(system_state, system_state_commands);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  music_director.SetVolume(music_heard);
}

// A click on a choice of rows 3-6 focuses the row and sets the option: two icons 30 apart for map
// effects and mission hints, words 80 apart for the camera (two) and the shadows (three).
TEST_F(OptionsPage, AClickOnAChoiceSetsItsOption) {
  const int saved[4] = {user_options[option_map_effects], user_options[option_mission_hints],
                        user_options[option_camera_rotation], user_options[option_shadows]};
  edit_options(0);
  const struct {
    int x, y, focus, option, value;
  } cases[] = {
      {270, 270, 3, option_map_effects, 1},     {240, 270, 3, option_map_effects, 0},
      {255, 270, 3, option_map_effects, 1},     {254, 270, 3, option_map_effects, 0},
      {270, 310, 4, option_mission_hints, 1},   {240, 310, 4, option_mission_hints, 0},
      {255, 310, 4, option_mission_hints, 1},   {254, 310, 4, option_mission_hints, 0},  // the icons meet at x 255
      {300, 260, 3, option_mission_hints, 0},  // row 3 from its top edge, off its choices
      {330, 350, 5, option_camera_rotation, 1}, {250, 350, 5, option_camera_rotation, 0},
      {310, 350, 5, option_camera_rotation, 1},  // the first word's box ends at x 310
      {400, 390, 6, option_shadows, 2},         {330, 390, 6, option_shadows, 1},
      {250, 390, 6, option_shadows, 0},
      {140, 350, 5, option_camera_rotation, 1},  // the rows' strip starts at x 140: the focus alone
      // Row 4's choices end above y 320: a click there leaves the hints off.
      {270, 320, 4, option_mission_hints, 0},
      // Below the last row (which ends at y 420) a click moves no focus.
      {300, 425, 4, option_mission_hints, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    step();  // up for a while: the next click is no double click
    EXPECT_EQ(options_focus, c.focus);
    EXPECT_EQ(user_options[c.option], c.value);
  }
  user_options[option_map_effects] = saved[0], user_options[option_mission_hints] = saved[1];
  user_options[option_camera_rotation] = saved[2], user_options[option_shadows] = saved[3];
}

// Left and Right step a choice row's option round its choices: two for the camera, three for the
// shadows.
TEST_F(OptionsPage, LeftAndRightStepAChoiceRoundItsChoices) {
  const int saved[3] = {user_options[option_camera_rotation], user_options[option_shadows], user_options[option_map_effects]};
  const struct {
    int row, option, choices;
  } rows[] = {{3, option_map_effects, 2}, {5, option_camera_rotation, 2}, {6, option_shadows, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    edit_options(r.row);
    user_options[r.option] = 0;
    press(key_left);
    EXPECT_EQ(user_options[r.option], r.choices - 1) << "round to the last";
    press(key_right);
    EXPECT_EQ(user_options[r.option], 0);
    press(key_right);
    EXPECT_EQ(user_options[r.option], 1);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  user_options[option_camera_rotation] = saved[0], user_options[option_shadows] = saved[1];
  user_options[option_map_effects] = saved[2];
}

TEST_F(OptionsPage, TheWheelMovesTheFocusAndThePointerToTheFocusedRow) {
  platform::headless_input_reset();
  ASSERT_EQ(grp_input.create(nullptr, nullptr, 0), 1);
  grp_input.set_mouse_rect(0, 0, 640, 480);
  edit_options(0);
  struct Case {
    int notches, focus, x, y;
  } cases[] = {{-1, 1, 300, 145}, {-1, 2, 300, 205}, {-1, 3, 300, 265}, {1, 2, 300, 205},
               {1, 1, 300, 145},  {1, 0, 300, 85},   {1, 6, 300, 385},  {-1, 0, 300, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    platform::headless_move_mouse(0, 0, 120 * c.notches);
    grp_input.poll();
    step();
    EXPECT_EQ(options_focus, c.focus);
    EXPECT_EQ(grp_input.mouse_x(), c.x);
    EXPECT_EQ(grp_input.mouse_y(), c.y);
    grp_input.poll();  // the wheel at rest again
    step();
    EXPECT_EQ(options_focus, c.focus) << "no step without a turn";
  }
  EXPECT_EQ(system_state, system_state_options);
}

TEST_F(OptionsPage, LeavingThePageSetsTheHintAndShadowFlagsAndTheShadowFrame) {
  struct Case {
    int hints, shadows;
    bool flag38, flag41;
    std::uint16_t shadow_frame;
  } cases[] = {{0, 0, false, false, shadow_qq},
               {1, 0, true, false, shadow_qq},
               {0, 1, false, false, shadow_qq_translucent},
               {1, 2, true, true, shadow_qq}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadows * 10 + c.hints);
    GameMode = mode_field;
    // The opposite of what is expected, so that each flag must be set or cleared.
    c.flag38 ? clear_flag(flag_mission_hints) : set_flag(flag_mission_hints);
    c.flag41 ? clear_flag(flag_shadows_off) : set_flag(flag_shadows_off);
    shadow_instance.qq = 99;
    edit_options(4);
    user_options[option_mission_hints] = c.hints;
    user_options[option_shadows] = c.shadows;
    press(key_escape);  // the options
    ASSERT_EQ(menu_page, menu_page_system);
    press(key_escape);  // the page
    EXPECT_EQ(menu_page, menu_page_bar);
    EXPECT_EQ(test_flag(flag_mission_hints) != 0, c.flag38);
    EXPECT_EQ(test_flag(flag_shadows_off) != 0, c.flag41);
    EXPECT_EQ(shadow_instance.qq, c.shadow_frame);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// The Enter that opened the system page from the menu bar, held on, runs none of its commands:
// it once opened the save screen a moment after the page when a load was meant. A fresh press
// does.
// The options panel shows on the options tab alone: its sliders' bars stand at (230, 80 + 60 i)
// there, and on the save, load and quit tabs nothing of them is drawn.
TEST_F(OptionsPage, TheOptionsPanelShowsOnTheOptionsTabAlone) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int sliders_tsw = 9213;
  kit::TswPicture pictures;
  std::vector<std::vector<std::uint8_t>> frames;
  for (int f = 0; f < 5; ++f) {
    frames.push_back(kit::picture_act(sliders_tsw, f, 40, 10));
    pictures.frames.push_back(kit::solid_picture(40, 10, 60 * f, 250, 40));
  }
  const test_support::OpenArchives archives(folder_.path(), {{slider_picture_act, kit::act_block(frames)}},
                                            {{sliders_tsw, pictures}});
  ASSERT_TRUE(archives.ok());
  for (int tab = 0; tab < system_tab_count; ++tab) {
    SCOPED_TRACE(tab);
    open_tab(tab);
    screen.clear(0);
    draw_menu_system();
    int bar_pixels = 0;
    for (int i = 0; i < 3; ++i) bar_pixels += screen.count_other_than(0, 230, 80 + 60 * i, 270, 90 + 60 * i);
    if (tab == system_tab_options)
      EXPECT_GT(bar_pixels, 0);
    else
      EXPECT_EQ(bar_pixels, 0);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

// From the options tab's commands a click on an option row (x 140 up to 540, 40 pixels a row from
// y 260) edits that row; a click beside the rows does nothing.
TEST_F(OptionsPage, AClickOnAnOptionRowFromTheCommandsEditsThatRow) {
  open_tab(system_tab_options);
  ASSERT_EQ(system_state, system_state_commands);
  const struct {
    int x, y;
    bool edits;
    int focus;
  } cases[] = {{539, 265, true, 3},  {540, 265, false, 0}, {140, 385, true, 6},
               {139, 385, false, 0}, {300, 419, true, 6},  {300, 420, false, 0}};  // the last row ends at y 420
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    step();
    EXPECT_EQ(system_state, c.edits ? system_state_options : system_state_commands);
    if (c.edits) {
      EXPECT_EQ(options_focus, c.focus);
      press(key_escape);
      ASSERT_EQ(system_state, system_state_commands);
    }
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// The version line stands at (500, 400) on the menu's options panel and at (500, 450) on the
// title's.
TEST_F(OptionsPage, TheVersionLineStandsLowerOnTheTitlesPanel) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  const Camera camera = field_camera;  // the panel sets the camera's mode
  const int mode = GameMode;
  fake_font::install_game_fonts();
  const struct {
    int mode, y;
  } cases[] = {{mode_menu, 400}, {mode_title, 450}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameMode = c.mode;
    screen.clear(backdrop);
    draw_options_panel();
    const auto version = screen.ink_corner(backdrop, 490, c.y - 8, 640, c.y + 20);
    EXPECT_EQ(version.left, 500 + 1);
    EXPECT_EQ(version.top, c.y + 1);
  }
  fake_font::release_game_fonts();
  GameMode = mode;
  field_camera = camera;
}

// The sliders' titles stand at (140, 78), 60 apart, each with its three words from (230, 100),
// 130 apart; the rows' titles at (140, 260), 40 apart.
TEST_F(OptionsPage, TheTitlesAndWordsStandInTheirColumnsAndRows) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  const Camera camera = field_camera;  // the panel sets the camera's mode
  const int mode = GameMode;
  GameMode = mode_menu;
  fake_font::install_game_fonts();
  screen.clear(backdrop);
  draw_options_panel();
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  for (int i = 0; i < options_slider_count; ++i) {
    places.push_back({140, 78 + 60 * i});
    for (int k = 0; k < 3; ++k) places.push_back({230 + 130 * k, 100 + 60 * i});
  }
  for (int row = 0; row < 4; ++row) places.push_back({140, 260 + 40 * row});
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const auto text = screen.ink_corner(backdrop, p.x - 8, p.y - 8, p.x + 40, p.y + 10);
    EXPECT_EQ(text.left, p.x + 1);
    EXPECT_EQ(text.top, p.y + 1);
  }
  fake_font::release_game_fonts();
  GameMode = mode;
  field_camera = camera;
}

// The chosen tab hops while the commands show; editing the options, it rests on the strip at
// y 4, wherever its hop was.
TEST_F(OptionsPage, TheChosenTabRestsWhileTheOptionsAreEdited) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "tabs", {{system_tab_act, 8}});
  ASSERT_TRUE(pictures.ok());
  const Camera camera = field_camera;  // the panel sets the camera's mode
  open_tab(system_tab_options);
  for (int frame = 0; frame < 3; ++frame) draw_menu_system();  // well up in its hop
  screen.clear(0);
  draw_menu_system();
  const int tab_x = 120 + 26 * system_tab_options;
  ASSERT_LT(pictures.find(system_tab_act, 4 + system_tab_options).y, 4) << "hopping";
  press(key_enter);
  ASSERT_EQ(system_state, system_state_options);
  step();  // the next frame of the editing
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(system_tab_act, 4 + system_tab_options), test_support::drawn_at(tab_x, 4));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  field_camera = camera;
}

// While the options are edited the highlight bar, 400 x 24, lies on the focused row: from (130, 72)
// 60 pixels a slider, from (130, 255) 40 pixels a row below them.
TEST_F(OptionsPage, TheHighlightBarLiesOnTheFocusedRow) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  const Camera camera = field_camera;  // the panel sets the camera's mode
  for (int focus = 0; focus < options_row_count; ++focus) {
    SCOPED_TRACE(focus);
    edit_options(focus);
    screen.clear(0);
    draw_options_panel();
    const int y = focus < options_slider_count ? 72 + 60 * focus : 255 + 40 * (focus - 3);
    EXPECT_EQ(pictures.corner(select_bar_act, select_bar_qq), test_support::drawn_at(130, y));
    EXPECT_EQ(pictures.far_corner(select_bar_act, select_bar_qq), test_support::drawn_at(130 + 400 + 1, y + 24 + 1));
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  field_camera = camera;
}

// The two on/off rows (map effects at y 260, mission hints at 300) show their "on" and "off"
// pictures at x 225 and 255 and, over the one chosen, its lit picture.
TEST_F(OptionsPage, AnOnOffRowLightsThePictureOfItsValue) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path(), {{panel_pictures_act, 11}});
  ASSERT_TRUE(pictures.ok());
  const int kept[2] = {user_options[option_map_effects], user_options[option_mission_hints]};
  user_options[option_map_effects] = 1;
  user_options[option_mission_hints] = 0;
  open_tab(system_tab_options);
  screen.clear(0);
  draw_menu_system();
  EXPECT_EQ(pictures.find(panel_pictures_act, 10), test_support::drawn_at(255, 255)) << "map effects on";
  EXPECT_EQ(pictures.find(panel_pictures_act, 9), test_support::drawn_at(225, 295)) << "mission hints off";
  EXPECT_EQ(pictures.find(panel_pictures_act, 7), test_support::drawn_at(225, 255)) << "map effects' off, unlit";
  EXPECT_EQ(pictures.find(panel_pictures_act, 8), test_support::drawn_at(255, 295)) << "mission hints' on, unlit";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  user_options[option_map_effects] = kept[0];
  user_options[option_mission_hints] = kept[1];
}

// The page reads Enter and Space with the fast repeat: the Enter that opened it from the menu bar,
// held on, runs the command under the cursor (the save screen) a moment later.
TEST_F(OptionsPage, TheEnterHeldFromTheMenuBarRepeatsIntoTheCommandUnderTheCursor) {
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  step();
  press(key_down);
  press(key_up);  // wraps to the system entry
  step({key_enter});
  ASSERT_EQ(menu_page, menu_page_system);
  ASSERT_EQ(system_tab, system_tab_save);
  for (int frame = 0; frame < 30 && GameMode == mode_menu; ++frame) step({key_enter});
  EXPECT_EQ(GameMode, mode_save) << "the held Enter repeats into the save screen";
  call_save_system(MODE_LEAVE, 0, 0);
}

// A quick second tap of Enter (released, then down again a frame later: a double press to the
// key table) is a fresh press as well: it runs the page's command.
TEST_F(OptionsPage, AQuickSecondTapOfEnterRunsTheCommand) {
  ASSERT_EQ(SFLB_call_menu_system(MODE_ENTER, 0, 0), 1);
  step();
  press(key_down);
  press(key_up);  // wraps to the system entry
  step({key_enter});
  ASSERT_EQ(menu_page, menu_page_system);
  step();
  step({key_enter});
  EXPECT_EQ(GameMode, mode_save) << "the save screen";
  call_save_system(MODE_LEAVE, 0, 0);
}

TEST_F(OptionsPage, TheQuitQuestionWritesUserCfgForEveryAnswer) {
  struct Case {
    const char* name;
    int choice;
    bool cancel;
    int quit;
  } cases[] = {{"leave the game", 0, false, 1}, {"cancel", 1, false, 0}, {"the cancel key", 0, true, 0}};
  // The question box is the narrator's.
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.path() / "User.cfg");
    GameMode = mode_field;
    quit_request = 0;
    open_tab(system_tab_quit);
    press(key_enter);
    ASSERT_EQ(system_state, system_state_quit);
    EXPECT_EQ(menu_driver::box_text(), quit_question);
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->target_x, 144) << "the box from (144, 100), 370 x 64";
    EXPECT_EQ(talkmsg_head()->target_y, 100);
    EXPECT_EQ(talkmsg_head()->width, 370);
    EXPECT_EQ(talkmsg_head()->height, 64);
    step();
    EXPECT_FALSE(cfg_written()) << "nothing written before the answer";
    tbutton_choice = c.choice;
    tbutton_cancelled = c.cancel ? 1 : 0;
    tbutton_confirmed = 1;
    step();
    EXPECT_TRUE(cfg_written());
    EXPECT_EQ(quit_request, c.quit);
    EXPECT_EQ(system_state, c.quit ? system_state_quit : system_state_commands);
    del_all_talkmsg();
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// Every text of the options panel, each in its place, font and colour: the sliders' titles
// ("訊息速度", "音樂音量", "音效音量") from (140, 78), 60 apart, each with its three words
// ("慢 適中 快", or "小 適中 大" for a volume) from (230, 100), 130 apart; the rows' titles from
// (140, 260), 40 apart; the camera's two words and the shadows' three from x 230, 80 apart, on
// their rows, the word chosen in colour 21 and the others in 20; the version line at (500, 400).
TEST_F(OptionsPage, EveryTextOfThePanelStandsInItsPlaceAndColour) {
  constexpr std::uint16_t label = 0xF81F, chosen = 0x001F, other = 0x07E0;
  const test_support::TextScreen screen({{26, label}, {21, chosen}, {20, other}});
  ASSERT_TRUE(screen.ok());
  const Camera camera = field_camera;  // the panel sets the camera's mode
  const int mode = GameMode;
  const int kept[2] = {user_options[option_camera_rotation], user_options[option_shadows]};
  GameMode = mode_menu;
  const char* slider_titles[3] = {"\xb0T\xae\xa7\xb3t\xab\xd7", "\xad\xb5\xbc\xd6\xad\xb5\xb6q", "\xad\xb5\xae\xc4\xad\xb5\xb6q"};
  const char* speed_words[3] = {"\xba\x43", "\xbe\x41\xa4\xa4", "\xa7\xd6"};
  const char* size_words[3] = {"\xa4p", "\xbe\x41\xa4\xa4", "\xa4j"};
  const char* row_titles[4] = {"\xa6\x61\xb9\xcf\xafS\xae\xc4:", "\xa5\xf4\xb0\xc8\xb4\xa3\xa5\xdc:",
                               "\xc3\xe8\xc0Y\xb1\xdb\xc2\xe0:", "\xbcv\xa4l\xc5\xe3\xa5\xdc:"};
  const char* mode_words[3] = {"\xbc\xd2\xa6\xa1\xa4@", "\xbc\xd2\xa6\xa1\xa4G", "\xc3\xf6\xb3\xac"};
  const struct {
    int camera, shadows;
  } cases[] = {{0, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera << ", shadows " << c.shadows);
    user_options[option_camera_rotation] = c.camera;
    user_options[option_shadows] = c.shadows;
    screen.clear(0);
    draw_options_panel();
    const std::vector<std::uint16_t> shown = screen.frame();
    std::vector<test_support::WrittenText> texts;
    for (int i = 0; i < 3; ++i) {
      texts.push_back({&font_16, 140, 78 + 60 * i, slider_titles[i], label, GLYPH_BOLD_SHADOW});
      for (int k = 0; k < 3; ++k) texts.push_back({&font_12, 230 + 130 * k, 100 + 60 * i, i == 0 ? speed_words[k] : size_words[k], label});
    }
    for (int row = 0; row < 4; ++row) texts.push_back({&font_16, 140, 260 + 40 * row, row_titles[row], label, GLYPH_BOLD_SHADOW});
    for (int k = 0; k < 2; ++k) texts.push_back({&font_16, 230 + 80 * k, 340, mode_words[k], k == c.camera ? chosen : other, GLYPH_BOLD_SHADOW});
    for (int k = 0; k < 3; ++k) texts.push_back({&font_16, 230 + 80 * k, 380, mode_words[k], k == c.shadows ? chosen : other, GLYPH_BOLD_SHADOW});
    texts.push_back({&font_16, 500, 400, "Tolvane V1.04b", label, GLYPH_BOLD_SHADOW});
    const std::vector<std::uint16_t> expected = test_support::hand_written(texts);
    for (const std::uint16_t colour : {label, chosen, other}) {
      SCOPED_TRACE(colour);
      const test_support::InkMatch m = test_support::match_ink(shown, expected, colour, 0, 0, 640, 480);
      EXPECT_GT(m.written, 0);
      EXPECT_EQ(m.differ, 0);
    }
  }
  user_options[option_camera_rotation] = kept[0];
  user_options[option_shadows] = kept[1];
  GameMode = mode;
  field_camera = camera;
}

}  // namespace

namespace {

// Each choice row's last choice ends where its step says: the icons of rows 3 and 4 before x 285,
// the camera's second word before x 390, the shadows' third before x 470; a click past the end
// or left of the first choice leaves the option as it was.
TEST_F(OptionsPage, AChoiceRowsLastChoiceEndsOneStepPastTheFirst) {
  const int saved[4] = {user_options[option_map_effects], user_options[option_mission_hints],
                        user_options[option_camera_rotation], user_options[option_shadows]};
  edit_options(0);
  const struct {
    int x, y, option, value;
  } cases[] = {
      {284, 270, option_map_effects, 1},     {285, 270, option_map_effects, 0},
      {224, 270, option_map_effects, 0},     {284, 319, option_mission_hints, 1},
      {285, 310, option_mission_hints, 0},   {389, 350, option_camera_rotation, 1},
      {389, 369, option_camera_rotation, 1}, {390, 350, option_camera_rotation, 0},
      {229, 350, option_camera_rotation, 0}, {469, 409, option_shadows, 2},
      {470, 390, option_shadows, 0},         {389, 390, option_shadows, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    user_options[c.option] = 0;
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    step();  // up for a while: the next click is no double click
    EXPECT_EQ(user_options[c.option], c.value);
  }
  user_options[option_map_effects] = saved[0], user_options[option_mission_hints] = saved[1];
  user_options[option_camera_rotation] = saved[2], user_options[option_shadows] = saved[3];
}

}  // namespace

namespace {

// The system page's tabs stand in a row along the top from x 120, 26 pixels a tab, 4 down; the
// chosen tab shows its own picture (its number + 4) in its place instead.
TEST_F(OptionsPage, TheSystemTabsStandInARowTwentySixPixelsApart) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "tabs", {{system_tab_act, 8}});
  ASSERT_TRUE(pictures.ok());
  for (const int chosen : {system_tab_save, system_tab_quit}) {
    SCOPED_TRACE(chosen);
    GameMode = mode_field;
    open_tab(chosen);
    screen.clear(0);
    draw_menu_system();
    for (int t = 0; t < system_tab_count; ++t) {
      SCOPED_TRACE(t);
      const test_support::PicturePlace plain = pictures.find(system_tab_act, t);
      const test_support::PicturePlace lit = pictures.find(system_tab_act, t + 4);
      if (t == chosen) {
        EXPECT_FALSE(plain.found);
        ASSERT_TRUE(lit.found);
        EXPECT_EQ(lit.x, 120 + 26 * t) << "its height hops";
      } else {
        EXPECT_EQ(plain, test_support::drawn_at(120 + 26 * t, 4));
        EXPECT_FALSE(lit.found);
      }
    }
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// The quit command asks its question in the narrator's box at (144, 100) with the pointer on its
// first answer at (376, 136).
TEST_F(OptionsPage, TheQuitQuestionBringsThePointerToItsFirstAnswer) {
  gmMapRoleCount = 1;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;  // the narrator
  open_tab(system_tab_quit);
  press(key_enter);
  ASSERT_EQ(system_state, system_state_quit);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(std::pair(int(talkmsg_head()->target_x), int(talkmsg_head()->target_y)), std::pair(144, 100));
  EXPECT_EQ(std::pair(grp_input.mouse_x(), grp_input.mouse_y()), std::pair(376, 136));
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

}  // namespace

namespace {

// Every edge of every choice box of rows 3-6, a pixel in and a pixel out: the icons of rows 3
// and 4 from x 225 (row 3 from y 255 to 284, a few rows above its row's own box, so a click there
// takes the choice only while row 3 has the focus; row 4 down to y 319), the words of rows 5 and
// 6 from x 230, 80 a word (row 5 from y 340 to 369, row 6 from y 380 to 409). Each click starts
// from an option that differs from what a hit and a miss would leave.
TEST_F(OptionsPage, EachChoiceBoxTakesTheClicksWithinItsEdgesAlone) {
  const int saved[4] = {user_options[option_map_effects], user_options[option_mission_hints],
                        user_options[option_camera_rotation], user_options[option_shadows]};
  edit_options(0);
  const struct {
    int row, x, y, before, after;
  } cases[] = {
      {3, 225, 270, 1, 0}, {3, 224, 270, 1, 1}, {3, 240, 255, 1, 0}, {3, 240, 254, 1, 1},
      {3, 270, 259, 0, 1}, {3, 270, 284, 0, 1}, {3, 270, 285, 0, 0}, {3, 284, 284, 0, 1},
      {4, 225, 310, 1, 0}, {4, 224, 310, 1, 1}, {4, 270, 319, 0, 1}, {4, 270, 320, 0, 0},
      {5, 230, 350, 1, 0}, {5, 229, 350, 1, 1}, {5, 309, 340, 1, 0}, {5, 310, 369, 0, 1},
      {5, 330, 370, 0, 0}, {5, 389, 350, 0, 1}, {5, 390, 350, 0, 0},
      {6, 230, 390, 2, 0}, {6, 229, 390, 2, 2}, {6, 309, 380, 2, 0}, {6, 310, 409, 0, 1},
      {6, 389, 390, 0, 1}, {6, 390, 390, 0, 2}, {6, 469, 390, 0, 2}, {6, 400, 410, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.x << "," << c.y);
    options_focus = c.row;
    int& option = user_options[options_row_option(c.row)];
    option = c.before;
    mouse_x = c.x, mouse_y = c.y;
    press(key_mouse1);
    step();  // up for a while: the next click is no double click
    EXPECT_EQ(option, c.after);
  }
  user_options[option_map_effects] = saved[0], user_options[option_mission_hints] = saved[1];
  user_options[option_camera_rotation] = saved[2], user_options[option_shadows] = saved[3];
}

}  // namespace

namespace {

// The options panel's highlight bar shows only while the options are edited: not on the options
// tab's commands, frame after frame, nor once a cancel key has taken the page back to them.
TEST_F(OptionsPage, TheHighlightBarShowsOnlyWhileTheOptionsAreEdited) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "bar", {{select_bar_act, select_bar_qq + 1}});
  ASSERT_TRUE(pictures.ok());
  const Camera camera = field_camera;  // the panel sets the camera's mode
  auto bar_shown = [&] {
    screen.clear(0);
    draw_menu_system();
    return pictures.corner(select_bar_act, select_bar_qq).found;
  };
  open_tab(system_tab_options);
  step();
  EXPECT_FALSE(bar_shown()) << "on the commands";
  press(key_enter);
  ASSERT_EQ(system_state, system_state_options);
  step();
  EXPECT_TRUE(bar_shown()) << "while editing";
  press(key_escape);
  ASSERT_EQ(system_state, system_state_commands);
  EXPECT_FALSE(bar_shown()) << "back on the commands";
  step();
  EXPECT_FALSE(bar_shown()) << "a frame later";
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  field_camera = camera;
}

// Holding right raises the focused slider two a frame to its top, the sound volume playing each
// change and the music playing following its slider; a frame with no key held leaves every slider.
TEST_F(OptionsPage, HoldingRightRaisesASliderTwoAFrameToItsTopAndNoKeyLeavesIt) {
  struct Case {
    const char* name;
    int slider;
    int* value;
    int top;
    int sounds_per_change;
  } cases[] = {{"message speed", 0, &user_options[option_message_speed], 100, 0},
               {"music", 1, &music_volume, max_volume, 0},
               {"sound", 2, &sfx_volume, max_volume, 1}};
  const int music_heard = music_director.volume();
  const int speed = user_options[option_message_speed];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    music_volume = sfx_volume = user_options[option_message_speed] = 9;
    *c.value = c.top - 3;
    music_director.SetVolume(music_volume);
    GameMode = mode_field;
    edit_options(c.slider);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(*c.value, c.top - 3) << "no key held";
    EXPECT_EQ(sounds_.played(32), 0);
    for (int expected : {c.top - 1, c.top}) {
      step({key_right});
      EXPECT_EQ(*c.value, expected);
      EXPECT_EQ(sounds_.played(32), c.sounds_per_change);
      EXPECT_EQ(music_director.volume(), c.slider == 1 ? expected : 9) << "the music playing follows its slider";
      sounds_.reset();
    }
    step({key_right});
    EXPECT_EQ(*c.value, c.top) << "not above the slider's top";
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(*c.value, c.top) << "no key held";
    for (int* other : {&music_volume, &sfx_volume, &user_options[option_message_speed]}) {
      if (other == c.value) continue;
      EXPECT_EQ(*other, 9) << "the other sliders stay";
    }
    press(key_escape);
    EXPECT_EQ(system_state, system_state_commands);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  music_director.SetVolume(music_heard);
  user_options[option_message_speed] = speed;
}

// Left and Right held together each step the slider: down by 2, then up by 2, two changes a
// frame. At the bottom the step down changes nothing, so the sound volume climbs; at the top it
// comes back to where it was; each change plays the sample.
TEST_F(OptionsPage, BothArrowsHeldOnASliderStepItDownThenUp) {
  struct Case {
    const char* name;
    int start;
    int after;
  } cases[] = {{"at the bottom", 0, 2}, {"in the middle", 60, 60}, {"at the top", max_volume, max_volume}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sfx_volume = c.start;
    GameMode = mode_field;
    edit_options(2);
    step({key_left, key_right});
    EXPECT_EQ(sfx_volume, c.after);
    EXPECT_EQ(sounds_.played(32), 2) << "each arrow's step is a change";
    press(key_escape);
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace

namespace {

// Each slider stands at (230, 80 + 60 i), its cover (picture 4) over its bar; its knob (picture
// i) stands half the bar's height down and as far along the bar as its value is of its range:
// the message speed 25 of 100, the music 96 of 128 and the sounds 128 of 128 along these 24-pixel
// bars put the knobs 6, 18 and 24 along.
TEST_F(OptionsPage, EachSliderStandsInItsRowWithItsKnobWhereItsValueSays) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "sliders", {{slider_picture_act, 5}});
  ASSERT_TRUE(pictures.ok());
  const int kept[3] = {user_options[option_message_speed], music_volume, sfx_volume};
  user_options[option_message_speed] = 25, music_volume = 96, sfx_volume = 128;
  open_tab(system_tab_options);
  screen.clear(0);
  draw_menu_system();
  constexpr int along[3] = {6, 18, 24};
  for (int i = 0; i < options_slider_count; ++i) {
    SCOPED_TRACE(i);
    const int y = 80 + 60 * i;
    EXPECT_EQ(pictures.corner(slider_picture_act, 4, 0, y, 640, y + 24), test_support::drawn_at(230, y));
    EXPECT_EQ(pictures.find(slider_picture_act, std::uint16_t(i)), test_support::drawn_at(230 + along[i], y + 12));
  }
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  user_options[option_message_speed] = kept[0], music_volume = kept[1], sfx_volume = kept[2];
}

// The options chosen take effect on every way off the page: its own cancel keys, the menu's close
// button and a click on a bar entry all set flag 38 for mission hints and flag 41 for shadows off.
TEST_F(OptionsPage, TheOptionsTakeEffectOnEveryWayOffThePage) {
  const struct {
    const char* way;
    int x, y;  // the click's place; 0 for the cancel keys
  } ways[] = {{"the cancel keys", 0, 0}, {"the close button", 620, 10}, {"a click on the first bar entry", 40, 160}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    GameMode = mode_field;
    clear_flag(flag_mission_hints);
    clear_flag(flag_shadows_off);
    edit_options(4);
    user_options[option_mission_hints] = 1;
    user_options[option_shadows] = 2;
    if (w.x == 0) {
      press(key_escape);
      press(key_escape);
    } else {
      mouse_x = w.x, mouse_y = w.y;
      press(key_mouse1);
      mouse_x = 600, mouse_y = 200;
    }
    EXPECT_NE(menu_page, menu_page_system);
    EXPECT_TRUE(test_flag(flag_mission_hints));
    EXPECT_TRUE(test_flag(flag_shadows_off));
    if (GameMode == mode_menu) SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
  user_options[option_mission_hints] = user_options[option_shadows] = 0;
}

// A click on the focused slider's bar beside its knob, from the commands, steps the value by 2
// once: the tab step hands the click to the slider and the options' own step does not take it
// again.
TEST_F(OptionsPage, AClickOnTheFocusedSlidersBarStepsItOnce) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const test_support::PlacedPictures pictures(folder_.path() / "sliders", {{slider_picture_act, 5}});
  ASSERT_TRUE(pictures.ok());
  const int kept = user_options[option_message_speed];
  user_options[option_message_speed] = 0;  // the knob, 24 wide, stands round the bar's left end
  open_tab(system_tab_options);
  ASSERT_EQ(system_state, system_state_commands);
  ASSERT_EQ(options_focus, 0);
  mouse_x = 250, mouse_y = 90;  // on slider 0's bar (230 up to 254), right of its knob
  press(key_mouse1);
  EXPECT_EQ(system_state, system_state_options);
  EXPECT_EQ(user_options[option_message_speed], 2);
  mouse_x = 600, mouse_y = 200;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  user_options[option_message_speed] = kept;
}

// A click on a tab while the quit question is open takes the question's buttons away with its
// box, so the next question's answers are counted from the first.
TEST_F(OptionsPage, ATabClickDuringTheQuitQuestionTakesItsButtonsAway) {
  open_tab(system_tab_quit);
  press(key_enter);
  ASSERT_EQ(system_state, system_state_quit);
  TextButton answers[2];  // as the box's drawing registers its answers
  for (TextButton& b : answers) add_tbutton(&b);
  mouse_x = 125, mouse_y = 20;  // the save tab
  press(key_mouse1);
  EXPECT_EQ(system_tab, system_tab_save);
  EXPECT_EQ(system_state, system_state_commands);
  EXPECT_EQ(talkmsg_count(), 0);
  EXPECT_EQ(tbutton_count, 0);
  mouse_x = 600, mouse_y = 200;
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
}

// Two inputs in one frame on the system page's commands, the load tab chosen: a click on a tab
// chooses that tab (and runs its command when it was the chosen one) whatever arrow key comes with
// it; the keys alone move the tab, then run its command.
TEST_F(OptionsPage, TwoInputsInOneFrameOnTheSystemTabs) {
  const struct {
    const char* what;
    int x;  // the pointer over a tab at y 20; 0 off the strip
    std::initializer_list<KeyCode> keys;
    int tab, mode, state;
  } cases[] = {
      {"click on the chosen load tab with right", 146 + 10, {key_mouse1, key_right}, system_tab_load, mode_load,
       system_state_commands},
      {"click on the quit tab with left", 198, {key_mouse1, key_left}, system_tab_quit, mode_menu,
       system_state_commands},
      {"click on the save tab with right", 125, {key_mouse1, key_right}, system_tab_save, mode_menu,
       system_state_commands},
      {"right with enter", 0, {key_right, key_enter}, system_tab_options, mode_menu, system_state_options},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameMode = mode_field;
    open_tab(system_tab_load);
    frames_.rest();
    mouse_x = c.x ? c.x : 600, mouse_y = c.x ? 20 : 200;
    step(c.keys);
    step();
    EXPECT_EQ(system_tab, c.tab);
    EXPECT_EQ(GameMode, c.mode);
    EXPECT_EQ(system_state, c.state);
    if (GameMode == mode_load) call_load_system(MODE_LEAVE, 0, 0);
    mouse_x = 600, mouse_y = 200;
    SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  }
}

}  // namespace
