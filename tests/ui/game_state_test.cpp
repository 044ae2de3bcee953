// The new game's party and reset; the title's menu area, re-entry, new game, load and back, music
// and menu sound; and the slot lists' newest-save rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "base/rules/house_record.h"
#include "base/rules/houses.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_ini.h"
#include "core/game_mode.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/log.h"
#include "core/mem_mgr.h"
#include "core/text_colours.h"
#include "data/item_list.h"
#include "core/paths.h"
#include "data/level_tables.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "data/maps_music.h"
#include "data/music_state.h"
#include "data/object_db.h"
#include "data/party.h"
#include "field/compass.h"
#include "field/field_controller.h"
#include "field/scene_anim.h"
#include "g3d/act_draw.h"
#include "g3d/renderer.h"
#include "field/talk_view.h"
#include "g3d/effects/effect_manager.h"
#include "field/field_camera_state.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "core/frame_timer.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/spawn_effect.h"
#include "g3d/effects/effect_random.h"
#include "platform/audio.h"
#include "platform/audio_seams.h"
#include "platform/clock.h"
#include "platform/clock_seams.h"
#include "script/talk_queue.h"
#include "script/talk_timer.h"
#include "sound/music_director.h"
#include "sound/sfx_bank.h"
#include "sound/sound_system.h"
#include "sound/stream_manager.h"
#include "ui/talk_msg.h"
#include "ui/talk_text.h"
#include "ui/cursor.h"
#include "tests/fixtures/level_writer.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/sample_game.h"
#include "tests/fixtures/script_state.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/ui_numbers.h"
#include "ui/screen_fade.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/rle_writer.h"
#include "tests/fixtures/ui_kit.h"
#include "tests/ui/open_archives.h"
#include "tests/ui/placed_pictures.h"
#include "tests/g3d/model_folder.h"
#include "tests/g3d/screen_device.h"
#include "tests/gfx2d/fake_font.h"
#include "tests/ui/menu_driver.h"
#include "ui/title/new_game.h"
#include "ui/menu/menu_system.h"
#include "ui/saves/save_load.h"
#include "ui/title/config_screens.h"
#include "ui/title/title_screen.h"

namespace {
using namespace fixtures;

TEST(PartySetup, LevelMultiplierRisesEveryFiveLevelsUpToFiftySix) {
  struct Case {
    int level;
    float multiplier;  // 1.2 for each threshold 6, 11, ..., 56 reached
  };
  for (const Case& c : {Case{1, 1.0f}, Case{5, 1.0f}, Case{6, 1.2f}, Case{10, 1.2f}, Case{11, 1.44f},
                        Case{55, 6.1917364f}, Case{56, 7.4300837f}, Case{61, 7.4300837f}, Case{99, 7.4300837f}})
    EXPECT_NEAR(party_level_multiplier(c.level), c.multiplier, 1e-5) << "level " << c.level;
}

class NewGame : public ::testing::Test {
 protected:
  NewGame() {
    game_dir = dir.str();
    fixtures::start_test_game();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects(4);
    objects[0].name("A").level(1).growth({10, 20, 30, 40, 50, 60, 70, 80});
    objects[1].name("B").level(6).growth({10, 10, 10, 10, 10, 10, 10, 10});
    objects[3].name("\xB3\xB7").level(61).growth({5, 5, 5, 5, 5, 5, 5, 5});
    install_item_data(objdata_gll(objects));
    std::array<std::vector<LevelRow>, 4> tables;
    for (auto& t : tables)
      for (std::uint16_t level = 1; level <= 70; ++level) t.push_back({level, {}, 0, std::uint32_t(level) * 100});
    dir.write("LEVEL.gll", as_string(level_gll(tables)));
    open_exp_data();
    db.music = {{1, 2, 3, 4, 5}};
    dir.write("maps.dat", as_string(maps_dat(db)));
    open_maps_data();
  }
  ~NewGame() override {
    free_party_items();
    close_exp_data();
    close_item_data();
    close_maps_data();
    debug_keys_enabled = 0;
    music_off_enabled = 0;
  }
  TempFolder dir;
  MapsDat db;
};

TEST_F(NewGame, SetupPartyTakesLevelGrowthAndStatsFromTheObjectRecords) {
  setup_party();
  struct Case {
    int member;
    int level;
    float growth0;
    float multiplier;
    std::int32_t exp, next_exp;
    std::uint16_t stat0;  // trunc((growth 0 x 15 x multiplier + level x 15) / 10)
  };
  for (const Case& c : {Case{0, 1, 1.0f, 1.0f, 0, 100, 3},            // (15 + 15) / 10
                        Case{1, 6, 1.0f, 1.2f, 500, 600, 10},         // (18 + 90) / 10 = 10.8
                        Case{2, 61, 0.5f, 7.4300837f, 6000, 6100, 97}}) {  // (55.73 + 915) / 10
    const RoleData& r = gmRoleData[c.member];
    SCOPED_TRACE(c.member);
    EXPECT_EQ(r.stats[stat_level], c.level);
    EXPECT_FLOAT_EQ(r.growth[0], c.growth0);
    EXPECT_NEAR(r.level_multiplier, c.multiplier, 1e-5);
    EXPECT_EQ(r.exp, c.exp);
    EXPECT_EQ(r.next_exp, c.next_exp);
    EXPECT_EQ(r.stats[0], c.stat0);
    EXPECT_EQ(r.object_id, party_member_objects[c.member]);
    ASSERT_NE(r.arts.next, nullptr) << "the arts list starts with the empty entry";
    EXPECT_EQ(r.arts.next->object, none_item_number);
    EXPECT_GT(r.max_hp, 0);
  }
  EXPECT_EQ(gmRoleData[0].stats[1], 4) << "(2.0 x 15 + 15) / 10";
  EXPECT_STREQ(gmRoleData[2].name, "\xB3\xB7") << "the third member takes its record's name";
  EXPECT_STREQ(gmRoleData[0].name, "") << "the first two keep the names the title gave them";
}

// Every flag clears but game.ini's switches: the developer keys, and music off, which start-up
// set before its own reset and which would otherwise never hold.
TEST_F(NewGame, ResetTwiceClearsTheStateAndTakesMapsDatBack) {
  debug_keys_enabled = 1;
  music_off_enabled = 1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    setup_party();
    set_flag(flag_member_0);
    set_flag(flag_scene_hidden);
    set_flag(flag_wav_off);  // set, but not by game.ini
    party_money = 500;
    gmMapRoleCount = 3;
    set_music_id(1, 9, 9, 9, 9);
    reset_game();
    EXPECT_FALSE(test_flag(flag_member_0));
    EXPECT_FALSE(test_flag(flag_scene_hidden));
    EXPECT_TRUE(test_flag(flag_developer_keys)) << "game.ini's developer keys outlast the reset";
    EXPECT_TRUE(test_flag(flag_music_off)) << "so does game.ini's music off";
    EXPECT_FALSE(test_flag(flag_wav_off));
    EXPECT_EQ(party_money, 0);
    EXPECT_EQ(gmMapRoleCount, 0);
    EXPECT_EQ(gmRoleData[0].arts.next, nullptr);
    EXPECT_EQ(gmRoleData[0].stats[stat_level], 0);
    EXPECT_EQ(GameMode, mode_field);
    music_ids[0] = music_ids[1] = 0;  // the row is read as new music
    EXPECT_EQ(read_music_id(1), 1);
    EXPECT_EQ(music_ids[0], 2) << "the music row is the file's again";
  }
}

// A new game starts without the old game's settlement: its houses go with the reset.
TEST_F(NewGame, ResetTakesTheOldGamesHousesAway) {
  HouseRecord* house = add_default_house(9901, 5700, 200, 5700, 0);
  ASSERT_NE(house, nullptr);
  house->active = 1;
  ASSERT_EQ(get_house_at(1), house);
  reset_game();
  EXPECT_EQ(get_house_at(1), nullptr);
  free_all_houses();
}

// Nor does an animation the old game's scene was playing go on in the new one.
TEST_F(NewGame, ResetEndsTheOldScenesAnimations) {
  AniNode node;
  node.instance.act = 9100;
  add_ani(&node);
  ASSERT_EQ(check_ani_end(9100, 0), 0);
  reset_game();
  EXPECT_EQ(check_ani_end(9100, 0), 1);
  EXPECT_EQ(gmAni.next, nullptr);
}

// The old game's lists go back to the memory manager: after a new game it holds no block more
// than after the last one.
TEST_F(NewGame, ResetGivesBackTheOldGamesLists) {
  reset_game();
  const int blocks = mem_mgr.blocks_in_use();
  setup_party();
  add_item(&party_bag, 1, 3, 1);
  add_item(&gmRoleData[0].second_list, 2, 1, 1);
  ASSERT_GT(mem_mgr.blocks_in_use(), blocks);
  reset_game();
  EXPECT_EQ(mem_mgr.blocks_in_use(), blocks);
}

// What the field and the effects keep from frame to frame starts again with a new game as after
// start-up: the walking count before the next encounter, the idle cursor and idle animation
// counters, the menu icon's slide, the run mode, the compass needle and the particles' numbers.
TEST_F(NewGame, ResetStartsTheFieldCountersTheCompassAndTheEffectsNumbersAfresh) {
  encounter_step_count = 55;
  idle_cursor_frames = 700;
  idle_timer = 3;
  menu_icon_offset = 60;
  run_mode.flags[0] = run_mode.flags[1] = 1;
  run_mode.set_speeds(14.0f);
  compass_spin = 120.0f;
  camera_follow_role = 2;
  for (int i = 0; i < 5; ++i) effect_rand();
  reset_game();
  EXPECT_EQ(encounter_step_count, 0);
  EXPECT_EQ(idle_cursor_frames, 0);
  EXPECT_EQ(idle_timer, 1000u);
  EXPECT_EQ(menu_icon_offset, 0);
  EXPECT_FALSE(run_mode.on());
  EXPECT_EQ(run_mode.speeds[1], RunMode{}.speeds[1]);
  EXPECT_EQ(compass_spin, 0.0f);
  EXPECT_EQ(camera_follow_role, -1);
  effect_srand(1);
  const int start_up_draw = effect_rand();
  reset_game();
  EXPECT_EQ(effect_rand(), start_up_draw) << "the particles' numbers start as after start-up";
  effect_srand(1);
}

TEST(TitleMenu, TheMouseAreaEndsAtY360) {
  struct Case {
    int x, y, item;
  };
  for (const Case& c : {Case{256, 196, 0}, Case{383, 228, 0}, Case{300, 229, 1}, Case{300, 360, 4},
                        Case{300, 361, -1}, Case{255, 200, -1}, Case{384, 200, -1}, Case{300, 195, -1}})
    EXPECT_EQ(title_item_at(c.x, c.y), c.item) << c.x << "," << c.y;
}

TEST(TitleMenu, EnteringTheCurrentTitleOnlyClearsItsEffects) {
  GameMode = mode_title;
  title_state = title_menu;
  set_flag(flag_member_0);
  const unsigned clears = fight_unit_effects.generation();
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  EXPECT_EQ(fight_unit_effects.generation(), clears + 1) << "the effects are cleared";
  EXPECT_TRUE(test_flag(flag_member_0)) << "no second reset";
  EXPECT_EQ(title_state, title_menu);
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  EXPECT_EQ(GameMode, mode_field);
}

// The title entered from the game starts a fresh one, fading in from black: the scene and the
// pointer show again, and the base's workshops show their working effects. Its models are drawn
// without culling, which leaving gives back.
TEST(TitleMenu, EnteringTheTitleFromTheGameShowsSceneAndPointerAndLightsTheWorkshops) {
  G3dMatrix id;
  renderer.identity_matrix(&id);
  const G3dBox k = renderer.cull_box();
  const G3dBox beyond{{k.max.x + 100, k.max.y + 100, k.max.z + 100, 0}, {k.max.x + 200, k.max.y + 200, k.max.z + 200, 0}};
  renderer.set_no_cull(0);
  GameMode = mode_field;
  for (int flag : {flag_scene_hidden, flag_event_scene, flag_cursor_hidden}) set_flag(flag);
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  EXPECT_EQ(renderer.box_culled(&id, &beyond), 0) << "nothing culled on the title";
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_EQ(title_state, title_start);
  EXPECT_FALSE(test_flag(flag_scene_hidden));
  EXPECT_FALSE(test_flag(flag_event_scene));
  EXPECT_FALSE(test_flag(flag_cursor_hidden));
  EXPECT_TRUE(test_flag(flag_switch_9));
  // The title fades in from black.
  EXPECT_EQ(screen_fade.alpha, 255);
  EXPECT_EQ(screen_fade.target_alpha, 0);
  EXPECT_EQ(screen_fade.red + screen_fade.green + screen_fade.blue, 0);
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  EXPECT_EQ(renderer.box_culled(&id, &beyond), 1) << "culling back after the title";
  clear_flag(flag_switch_9);
  title_state = title_menu;
  screen_fade = ScreenFade{};
}

// While a talk's countdown runs, each full screen shows its whole minutes left at (520, 5): the
// menu, the save and load screens, the key and joystick screens and the title.
TEST(TalkCountdown, EveryFullScreenShowsTheMinutesLeft) {
  fixtures::TempFolder dir(true);
  const std::string kept_dir = game_dir;
  game_dir = dir.str();
  fixtures::start_test_game();
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr std::uint16_t backdrop = 0x1234;
  const std::uint16_t kept = text_colours[0];
  text_colours[0] = 0x7C00;
  fake_font::install_game_fonts();
  set_talk_timer(150000, 44);
  tick_talk_timer();
  ASSERT_TRUE(test_flag(flag_talk_countdown));
  const struct {
    const char* name;
    void (*enter)();
    void (*draw)();
    void (*leave)();
  } screens[] = {
      {"menu", [] { SFLB_call_menu_system(MODE_ENTER, 0, 0); }, draw_menu_system,
       [] { SFLB_call_menu_system(MODE_LEAVE, 0, 0); }},
      {"save", [] { call_save_system(MODE_ENTER, 0, 0); }, draw_save_system, [] { call_save_system(MODE_LEAVE, 0, 0); }},
      {"load", [] { call_load_system(MODE_ENTER, 0, 0); }, draw_save_system, [] { call_load_system(MODE_LEAVE, 0, 0); }},
      {"keys", [] { call_key_config(MODE_ENTER, 0, 0); }, draw_key_config, [] { call_key_config(MODE_LEAVE, 0, 0); }},
      {"joystick", [] { call_joy_config(MODE_ENTER, 0, 0); }, draw_joy_config, [] { call_joy_config(MODE_LEAVE, 0, 0); }},
      {"title", [] { GameMode = mode_title; }, draw_game_start, [] { GameMode = mode_field; }},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    GameMode = mode_field;
    s.enter();
    screen.clear(backdrop);
    s.draw();
    std::pair<int, int> minutes{640, 480};  // the leftmost and topmost pixel in the minutes' colour
    for (int y = 0; y < 30; ++y)
      for (int x = 500; x < 600; ++x)
        if (screen.pixel(x, y) == 0x7C00) minutes = {std::min(minutes.first, x), std::min(minutes.second, y)};
    EXPECT_EQ(minutes, std::pair(520 + 1, 5 + 1));
    s.leave();
  }
  set_talk_timer(0, 0);
  clear_flag(flag_talk_countdown);
  fake_font::release_game_fonts();
  text_colours[0] = kept;
  GameMode = mode_field;
  game_dir = kept_dir;
}

TEST(TitleMenu, EnterDuringTheIntroDoesNothing) {
  // The same press in the menu starts the transition: the press is one the title sees.
  struct Case {
    int state, after;
  } cases[] = {{title_intro, title_intro}, {title_menu, title_transition}};
  std::uint32_t t = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    title_state = c.state;
    grp_input.update_key(t += 100, key_enter, false);
    grp_input.update_key(t += 100, key_enter, true);
    input_game_start();
    EXPECT_EQ(title_state, c.after);
    grp_input.update_key(t += 100, key_enter, false);
  }
  title_state = title_menu;
}

// The title's transition (its animation's tenth pose) as forty pictures, one a frame but those of
// `held`, which hold three frames: its archives open in `dir` while the value lives.
class TitleTransitionPictures {
 public:
  TitleTransitionPictures(const fixtures::TempFolder& dir, std::initializer_list<int> held)
      : archives_(dir.path(), {{title_act, poses(held)}}, {{pictures_tsw, pictures()}}) {}
  bool ok() const { return archives_.ok(); }

 private:
  static constexpr int pictures_tsw = 9301, picture_count = 40;
  static std::vector<std::uint8_t> poses(std::initializer_list<int> held) {
    std::string script = "RF " + std::to_string(pictures_tsw) + "; TP 0";
    for (int f = 0; f < picture_count; ++f) {
      script += "; PA " + std::to_string(f) + "; ED";
      if (std::find(held.begin(), held.end(), f) != held.end()) script += "; ED; ED";
    }
    return kit::act_block({{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, kit::act_script(script + "; O2")});
  }
  static kit::TswPicture pictures() {
    kit::TswPicture p;
    for (int f = 0; f < picture_count; ++f) p.frames.push_back(kit::solid_picture(8, 8, 6 * f, 40, 40));
    return p;
  }
  const test_support::OpenArchives archives_;
};

// The title back on its menu as the game starts it, whatever a transition left of it.
void title_back_on_its_menu() {
  title_state = title_menu;
  title_instance = ActInstance{};
  screen_fade = ScreenFade{};
}

// The transition's start sound comes as its picture 20 shows, once, also when that picture is
// held for several frames; its fade to black starts once as picture 36 shows.
TEST(TitleMenu, TheTransitionsSoundAndFadeStartOnceWhileTheirPictureHolds) {
  fixtures::TempFolder dir(true);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_title_start});
  const TitleTransitionPictures transition(dir, {20, 36});
  ASSERT_TRUE(transition.ok());
  ASSERT_TRUE(sounds.open());
  title_instance = ActInstance{};
  title_state = title_transition;
  int fades_started = 0;
  ScreenFade started;
  for (int frame = 0; frame < 60 && title_state == title_transition; ++frame) {
    screen_fade.step = 0;
    update_game_start();
    if (screen_fade.step != 0) started = screen_fade;
    fades_started += screen_fade.step != 0;
  }
  EXPECT_EQ(title_state, title_act_on_choice);
  EXPECT_EQ(sounds.played(sfx_title_start), 1);
  EXPECT_EQ(fades_started, 1);
  // The fade goes out to black.
  EXPECT_EQ(started.target_alpha, 255);
  EXPECT_EQ(started.red + started.green + started.blue, 0);
  title_back_on_its_menu();
}

// A key press on the title's menu, read in one frame of its input.
void press_on_title(KeyCode key) {
  static std::uint32_t t = 20000;
  grp_input.update_key(t += 100, key, false);
  grp_input.update_key(t += 100, key, true);
  input_game_start();
  grp_input.update_key(t += 100, key, false);
}

void point_title_at(int x, int y) {
  mouse_x = x;
  mouse_y = y;
  input_game_start();
}

// The pointer picks what it moves onto; a key moves the choice away from an item the pointer
// rests on and the choice stays there until the pointer moves again; a click still chooses the
// item under it.
TEST(TitleMenu, KeysMoveTheChoiceWhileThePointerRestsOnAnItem) {
  grp_input.clear_keys();  // no key an earlier test left down counts as pressed here
  title_state = title_menu;
  title_choice = title_new_game;
  point_title_at(300, 200);
  point_title_at(300, 350);
  ASSERT_EQ(title_choice, title_quit) << "the pointer moved onto the quit item";
  press_on_title(key_up);
  EXPECT_EQ(title_choice, title_story);
  input_game_start();
  input_game_start();
  EXPECT_EQ(title_choice, title_story) << "the resting pointer does not take the choice back";
  press_on_title(key_up);
  EXPECT_EQ(title_choice, title_options_item);
  point_title_at(300, 240);
  EXPECT_EQ(title_choice, title_load) << "a moved pointer picks again";
  press_on_title(key_down);
  ASSERT_EQ(title_choice, title_options_item);
  input_game_start();
  EXPECT_EQ(title_choice, title_options_item) << "Down, too, keeps the resting pointer from the choice";
  press_on_title(key_mouse1);
  EXPECT_EQ(title_choice, title_load) << "the click chooses the item under the pointer";
  EXPECT_EQ(title_state, title_transition);
  title_state = title_menu;
  point_title_at(300, 200);
  EXPECT_EQ(title_choice, title_new_game) << "the first item is picked as the others";
  press_on_title(key_mouse1);
  EXPECT_EQ(title_state, title_transition) << "and chosen by a click as the others";
  title_state = title_menu;
  key_nav_mode = 0;
  mouse_x = mouse_y = 0;
}

// Two inputs in one frame on the title's menu, the choice on the third item: a click chooses the
// item under the pointer whatever arrow comes with it; the keys alone move the choice, then Enter
// chooses the item reached.
TEST_F(NewGame, TwoInputsInOneFrameOnTheTitleChooseWhatTheyAimAt) {
  const struct {
    const char* what;
    int y;  // the pointer on the load item at 240; 0 off the menu
    std::initializer_list<KeyCode> keys;
    int chosen;
  } cases[] = {{"a click on load with up", 240, {key_mouse1, key_up}, title_load},
               {"a click on load with down", 240, {key_mouse1, key_down}, title_load},
               {"down with enter", 0, {key_down, key_enter}, title_story},
               {"up with enter", 0, {key_up, key_enter}, title_load}};
  std::uint32_t t = 40000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grp_input.clear_keys();
    title_state = title_menu;
    point_title_at(600, 20);  // off the items: the pointer moved, and picks nothing
    title_choice = title_options_item;
    mouse_x = c.y ? 300 : 600, mouse_y = c.y ? c.y : 20;
    for (KeyCode k : c.keys) grp_input.update_key(t += 100, k, false);
    t += 100;
    for (KeyCode k : c.keys) grp_input.update_key(t, k, true);
    input_game_start();
    for (KeyCode k : c.keys) grp_input.update_key(t += 100, k, false);
    EXPECT_EQ(title_state, title_transition);
    EXPECT_EQ(title_choice, c.chosen);
  }
  title_state = title_menu;
  key_nav_mode = 0;
  mouse_x = mouse_y = 0;
}

TEST_F(NewGame, ANewGameQueuesTheOpeningTalkAndSetsTheFirstMemberOnly) {
  GameMode = mode_title;
  set_flag(flag_debug_overlay);
  set_flag(flag_name_entry);
  title_state = title_start_new_game;
  update_game_start();
  ASSERT_EQ(talk_queue_used, 1);
  EXPECT_EQ(TalkEventQueue[0].RoleID, title_talk_speaker);
  EXPECT_EQ(TalkEventQueue[0].TALK, new_game_talk);
  EXPECT_TRUE(test_flag(flag_member_0));
  EXPECT_FALSE(test_flag(flag_member_0 + 1));
  EXPECT_FALSE(test_flag(flag_debug_overlay));
  EXPECT_FALSE(test_flag(flag_name_entry));
  EXPECT_EQ(GameMode, mode_field) << "the new game leaves for the field";
  EXPECT_EQ(title_state, title_menu);
  EXPECT_GT(gmRoleData[0].max_hp, 0) << "the party was set up";
}

// A new game from the title takes what the map database's start list gives: the money and the
// bag's pieces.
TEST_F(NewGame, ANewGameTakesTheStartListsMoneyAndPieces) {
  db.start.money(321).bag({1, 2});
  dir.write("maps.dat", as_string(maps_dat(db)));
  open_maps_data();
  GameMode = mode_title;
  title_state = title_start_new_game;
  update_game_start();
  EXPECT_EQ(party_money, 321);
  EXPECT_EQ(get_item_num(&party_bag, 1), 1);
  EXPECT_EQ(get_item_num(&party_bag, 2), 1);
}

// A new game starts every member's lists afresh: nothing of an earlier game's second list stays.
TEST_F(NewGame, ANewGameEmptiesTheMembersSecondLists) {
  for (RoleData& r : gmRoleData) add_item(&r.second_list, 1, 1, 2);  // object 1: "A"
  ASSERT_NE(gmRoleData[0].second_list.next, nullptr);
  GameMode = mode_title;
  title_state = title_start_new_game;
  update_game_start();
  for (int m = 0; m < 3; ++m) EXPECT_EQ(gmRoleData[m].second_list.next, nullptr) << m;
  for (RoleData& r : gmRoleData) free_item_list(&r.second_list);
}

// The story's talk ends by coming back to the title with the field's scene hidden: a new game or
// another story started from there shows its field again. The story queues its scene's talk for
// the title's speaker and hides the pointer; Quit asks the program to end.
TEST_F(NewGame, ANewGameOrAStoryFromTheTitleShowsTheFieldAgain) {
  const struct {
    const char* name;
    int state, choice;
    std::uint16_t talk;
  } cases[] = {{"a new game", title_start_new_game, title_new_game, new_game_talk},
               {"the story", title_act_on_choice, title_story, story_scene_talk}};
  const int mode_before = GameMode, roles_before = gmMapRoleCount;
  const MapRole first_before = gmMapRole[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_talks_proc();
    clear_flag(flag_cursor_hidden);
    GameMode = mode_title;
    set_flag(flag_scene_hidden);
    title_choice = c.choice;
    title_state = c.state;
    update_game_start();
    EXPECT_FALSE(test_flag(flag_scene_hidden));
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_EQ(title_state, title_menu);
    ASSERT_EQ(talk_queue_used, 1);
    EXPECT_EQ(TalkEventQueue[0].RoleID, title_talk_speaker);
    EXPECT_EQ(TalkEventQueue[0].TALK, c.talk);
    EXPECT_EQ(test_flag(flag_cursor_hidden) != 0, c.choice == title_story);
    if (c.choice == title_story) {
      EXPECT_EQ(gmMapRoleCount, 1) << "the title's speaker alone";
      EXPECT_EQ(gmMapRole[0].RoleID, title_talk_speaker);
    }
  }
  clear_talks_proc();
  clear_flag(flag_cursor_hidden);
  GameMode = mode_title;
  title_choice = title_quit;
  title_state = title_act_on_choice;
  quit_request = 0;
  update_game_start();
  EXPECT_EQ(quit_request, 1);
  quit_request = 0;
  title_choice = 0;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  GameMode = mode_before;
  gmMapRoleCount = roles_before;
  gmMapRole[0] = first_before;
}

// The title's menu shows its five items from (256, 195) at 0, 32, 65, 98 and 130 down, the
// chosen one in its lit picture (the item's number + 5).
TEST(TitleMenu, TheItemsStandInTheirRowsAndTheChosenOneIsLit) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  TempFolder dir;
  const test_support::PlacedPictures pictures(dir.path(), {{title_menu_act, 10}});
  ASSERT_TRUE(pictures.ok());
  const int mode_before = GameMode;
  GameMode = mode_title;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  constexpr int rows[5] = {0, 32, 65, 98, 130};
  for (int chosen : {0, 2, 4}) {
    SCOPED_TRACE(chosen);
    title_choice = chosen;
    screen.clear(0);
    draw_game_start();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pictures.find(title_menu_act, i == chosen ? i + 5 : i), test_support::drawn_at(256, 195 + rows[i]));
      EXPECT_FALSE(pictures.find(title_menu_act, i == chosen ? i : i + 5).found);
    }
  }
  title_choice = 0;
  GameMode = mode_before;
}

// Choosing a new game gives the first two members their default names; the third keeps its own.
TEST(TitleMenu, ANewGameNamesTheFirstTwoMembersByTheirDefaults) {
  char kept[3][sizeof gmRoleData[0].name];
  for (int m = 0; m < 3; ++m) std::memcpy(kept[m], gmRoleData[m].name, sizeof kept[m]);
  for (RoleData& r : gmRoleData) std::snprintf(r.name, sizeof r.name, "renamed");
  title_choice = title_new_game;
  title_state = title_act_on_choice;
  update_game_start();
  EXPECT_EQ(title_state, title_start_new_game);
  for (int m = 0; m < 2; ++m) EXPECT_EQ(std::string(gmRoleData[m].name), std::string(party_default_names[m], 16).c_str()) << m;
  EXPECT_STREQ(gmRoleData[2].name, "renamed");
  for (int m = 0; m < 3; ++m) std::memcpy(gmRoleData[m].name, kept[m], sizeof kept[m]);
  title_state = title_menu;
  screen_fade = ScreenFade{};
}

// Load on the title opens the load screen; backing out of it with Escape gives the title back,
// which plays its intro again.
TEST(TitleMenu, LoadAndBackReturnsToTheIntro) {
  TempFolder dir;
  game_dir = dir.str();
  GameMode = mode_title;
  title_state = title_act_on_choice;
  title_choice = title_load;
  update_game_start();
  EXPECT_EQ(GameMode, mode_load);
  EXPECT_EQ(SavedGameMode, mode_title);
  grp_input.clear_keys();  // an earlier test's key times would make this press none
  grp_input.update_key(1000, key_escape, false);
  grp_input.update_key(1100, key_escape, true);
  input_load_system();
  grp_input.clear_keys();
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_EQ(title_state, title_intro);
}

// The sample game's title with its sounds: start-up's audio steps, then the title entered as
// start-up enters it.
class TitleSound : public ::testing::Test {
 protected:
  TitleSound() : dir(true) {
    game_dir = dir.str();
    fixtures::start_test_game();
    platform::use_fake_clock(10000);
    EXPECT_TRUE(write_sample_game(dir.path()));
    sound_system.Startup(game_dir.c_str());
    EXPECT_TRUE(OpenSfx((game_dir + "\\ACT\\").c_str()));
    EXPECT_TRUE(OpenStream(sfx_bank.GetDriver()));
    GameMode = mode_field;
    SFLB_call_game_start(MODE_ENTER, 0, 0);
  }
  ~TitleSound() override {
    CloseStream();
    CloseSfx();
    sound_system.Shutdown();
    stop_all_sfx();
    close_maps_data();
    platform::use_real_clock();
  }
  // A frame of the title and of the audio service.
  void frame() {
    platform::advance_fake_clock(29);
    update_game_start();
    update_audio();
  }
  TempFolder dir;
};

TEST_F(TitleSound, TheThemeOfMapOnePlaysFromTheTitlesStart) {
  frame();
  const std::string& name = music_director.current().name;
  ASSERT_GE(name.size(), 9u) << name;
  EXPECT_EQ(name.substr(name.size() - 9), "theme.wav");
  EXPECT_EQ(music_director.current_mode(), 1);
  ASSERT_NE(stream_manager.CurrentId(), 0);
  EXPECT_EQ(stream_manager.IsStopped(stream_manager.CurrentId()), 0);
  std::vector<std::int16_t> heard(2 * 4410);
  ASSERT_TRUE(platform::headless_audio_pull(heard.data(), 4410));
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t v) { return v != 0; })) << "the tune is heard";
}

// The title's options stay open through frames without a key and through the page's own keys;
// left by a cancel key they are written to User.cfg, and the intro plays again.
TEST_F(TitleSound, OptionsLeftByACancelKeyAreWrittenToUserCfg) {
  const std::filesystem::path cfg = dir.path() / "User.cfg";
  grp_input.clear_keys();  // an earlier test's key times would make these presses none
  std::filesystem::remove(cfg);
  title_state = title_options;
  for (int f = 0; f < 3; ++f) input_game_start();
  EXPECT_EQ(title_state, title_options) << "frames without a key";
  EXPECT_FALSE(std::filesystem::exists(cfg));
  std::uint32_t t = 50000;
  const struct {
    KeyCode key;
    bool leaves;
  } cases[] = {{key_down, false}, {key_escape, true}, {key_mouse2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove(cfg);
    title_state = title_options;
    grp_input.update_key(t += 300, c.key, false);
    grp_input.update_key(t += 300, c.key, true);
    input_game_start();
    grp_input.update_key(t += 300, c.key, false);
    EXPECT_EQ(std::filesystem::exists(cfg), c.leaves);
    EXPECT_EQ(title_state, c.leaves ? title_intro : title_options);
  }
  grp_input.clear_keys();
}

// The intro (this title has no animation for it, so it ends at once) gives way to the menu with
// one sound 310, and the menu's frames play no more of it.
TEST_F(TitleSound, TheMenuSoundPlaysOnceWhenTheIntroEnds) {
  frame();
  ASSERT_EQ(title_state, title_intro);
  EXPECT_EQ(sfx_bank.playing_count(), 0);
  frame();
  EXPECT_EQ(title_state, title_menu);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  for (int i = 0; i < 5; ++i) {
    update_game_start();
    EXPECT_EQ(sfx_bank.playing_count(), 1);
  }
}

// The title entered again (as after the ending) with the pointer left over the quit item: the
// hovered item is chosen, as a pointer over the menu always chooses, and the arrow keys still move
// the choice away from it while the pointer rests.
TEST_F(TitleSound, APointerLeftOverAnItemChoosesItOnEntryAndTheKeysStillMoveTheChoice) {
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  title_choice = title_new_game;
  key_nav_mode = 0;
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  mouse_x = 300;
  mouse_y = 350;
  frame();
  frame();
  ASSERT_EQ(title_state, title_menu);
  ASSERT_NE(sfx_bank.entry(311), nullptr);
  const int cursor_sounds = sfx_bank.entry(311)->refs;
  input_game_start();
  EXPECT_EQ(title_choice, title_quit);
  EXPECT_EQ(sfx_bank.entry(311)->refs, cursor_sounds + 1) << "the title's own cursor sound";
  press_on_title(key_up);
  EXPECT_EQ(title_choice, title_story);
  EXPECT_EQ(sfx_bank.entry(311)->refs, cursor_sounds + 2);
  input_game_start();
  EXPECT_EQ(title_choice, title_story) << "the resting pointer does not take the choice back";
  key_nav_mode = 0;
  mouse_x = mouse_y = 0;
}

std::array<std::uint16_t, 8> stamp(int year, int month, int day, int hour, int minute, int second) {
  return {std::uint16_t(year), std::uint16_t(month), 0, std::uint16_t(day), std::uint16_t(hour),
          std::uint16_t(minute), std::uint16_t(second), 0};
}

TEST(SlotList, NewestSaveComparesToTheMinuteAndATieGoesToTheLaterSlot) {
  struct Case {
    const char* what;
    std::array<std::uint16_t, 8> t, best;
    bool not_older;
  };
  const auto base = stamp(2001, 5, 10, 12, 30, 40);
  const Case cases[] = {
      {"later year", stamp(2002, 1, 1, 0, 0, 0), base, true},
      {"earlier year", stamp(2000, 12, 31, 23, 59, 0), base, false},
      {"later month", stamp(2001, 6, 1, 0, 0, 0), base, true},
      {"earlier month", stamp(2001, 4, 30, 23, 59, 0), base, false},
      {"later minute, same day", stamp(2001, 5, 10, 12, 31, 0), base, true},
      {"earlier minute", stamp(2001, 5, 10, 12, 29, 59), base, false},
      {"same minute, fewer seconds: a tie", stamp(2001, 5, 10, 12, 30, 1), base, true},
      {"later day", stamp(2001, 5, 11, 0, 0, 0), base, true},
      {"anything against none", stamp(1999, 1, 1, 0, 0, 0), stamp(0, 0, 0, 0, 0, 0), true},
  };
  for (const Case& c : cases) EXPECT_EQ(save_time_not_older(c.t.data(), c.best.data()), c.not_older) << c.what;
}

TEST(SlotList, TheNewestSlotIsPlacedWhereTheListCanShowIt) {
  save_slot_list.item_count = 99;
  struct Case {
    int slot, top, row;
  };
  for (const Case& c : {Case{7, 7, 0}, Case{96, 96, 0}, Case{97, 96, 1}, Case{98, 96, 2}}) {
    place_slot_list(c.slot);
    EXPECT_EQ(save_slot_list.top_item, c.top) << c.slot;
    EXPECT_EQ(save_slot_list.cursor_row, c.row) << c.slot;
    EXPECT_EQ(save_slot_list.top_item + save_slot_list.cursor_row, c.slot);
  }
}

// An effect a talk starts on the title plays there: each frame of the title moves its particles on
// by the frame's time and draws them over the scene.
TEST(TitleMenu, AnEffectStartedOnTheTitlePlaysInItsFrames) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  TempFolder dir;
  constexpr int fountain = 3;
  dir.write("ACT/Effect.dat", as_string(kit::effect_dat_file({{fountain, kit::streak_fountain_def()}})));
  set_effect_path((dir.path() / "ACT").string().c_str());
  const Camera camera_before = field_camera;
  field_camera = Camera{};
  field_camera.set_angles(20, 0, 0);
  field_camera.set_distance(1200);
  field_camera.set_look_distance(1200);
  const int mode_before = GameMode;
  const std::uint32_t elapsed_before = frame_elapsed_ms;
  GameMode = mode_title;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  frame_elapsed_ms = 33;
  effect_srand(1);
  fight_unit_effects.clear();
  screen.clear(0);
  draw_game_start();
  EXPECT_EQ(screen.count_other_than(0, 0, 0, 640, 480), 0) << "the title alone draws nothing here";
  ASSERT_GE(spawn_effect(&fight_unit_effects, fountain, 0, 0, 0), 0);
  for (int frame = 0; frame < 10; ++frame) draw_game_start();
  screen.clear(0);
  draw_game_start();
  EXPECT_GT(screen.count_other_than(0, 0, 0, 640, 480), 0) << "the fountain's streaks";
  fight_unit_effects.clear();
  frame_elapsed_ms = elapsed_before;
  GameMode = mode_before;
  field_camera = camera_before;
}

}  // namespace

namespace {

// Down walks the title's menu from the first item to the last (quit) and stops there; Up walks
// back and stops at the first.
TEST(TitleMenu, TheArrowKeysWalkTheMenuAndStopAtEitherEnd) {
  grp_input.clear_keys();
  title_state = title_menu;
  title_choice = title_new_game;
  point_title_at(0, 0);  // the pointer off the menu
  const struct {
    KeyCode key;
    int choice;
  } presses[] = {{key_down, title_load},        {key_down, title_options_item}, {key_down, title_story},
                 {key_down, title_quit},        {key_down, title_quit},         {key_up, title_story},
                 {key_up, title_options_item},  {key_up, title_load},           {key_up, title_new_game},
                 {key_up, title_new_game}};
  int n = 0;
  for (const auto& p : presses) {
    SCOPED_TRACE(++n);
    press_on_title(p.key);
    EXPECT_EQ(title_choice, p.choice);
    EXPECT_EQ(title_state, title_menu);
  }
  key_nav_mode = 0;
  mouse_x = mouse_y = 0;
}

}  // namespace

namespace {

// The story chosen on the title makes the title's speaker the field's one role, whatever role
// stood first before, so that the talk it queues finds its speaker.
TEST_F(NewGame, TheStoryPutsTheTitlesSpeakerFirstInTheFieldsRoles) {
  const int mode_before = GameMode, roles_before = gmMapRoleCount;
  const MapRole first_before = gmMapRole[0], second_before = gmMapRole[1];
  clear_talks_proc();
  gmMapRoleCount = 2;
  gmMapRole[0] = gmMapRole[1] = MapRole{};
  gmMapRole[0].RoleID = 7;
  gmMapRole[1].RoleID = 8;
  GameMode = mode_title;
  title_choice = title_story;
  title_state = title_act_on_choice;
  update_game_start();
  EXPECT_EQ(gmMapRoleCount, 1);
  EXPECT_EQ(gmMapRole[0].RoleID, title_talk_speaker);
  ASSERT_EQ(talk_queue_used, 1);
  EXPECT_EQ(TalkEventQueue[0].RoleID, gmMapRole[0].RoleID);
  clear_talks_proc();
  clear_flag(flag_cursor_hidden);
  title_choice = 0;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  GameMode = mode_before;
  gmMapRoleCount = roles_before;
  gmMapRole[0] = first_before;
  gmMapRole[1] = second_before;
}

}  // namespace

namespace {

// The title's transition leaves the screen faded to black; a new game (which starts a slow fade in
// as it is chosen) or the story shows its first field frame clear, the fade over at once.
TEST_F(NewGame, ANewGameOrAStoryShowsItsFirstFieldFrameClear) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const int mode_before = GameMode, roles_before = gmMapRoleCount;
  const MapRole first_before = gmMapRole[0];
  for (const int choice : {title_new_game, title_story}) {
    SCOPED_TRACE(choice);
    clear_talks_proc();
    start_fade(0, 255, 0, 0, 0, 10);  // the transition's fade to black, run to its end
    for (int frame = 0; frame < 30; ++frame) draw_fade();
    ASSERT_EQ(screen_fade.alpha, 255);
    GameMode = mode_title;
    title_choice = choice;
    title_state = title_act_on_choice;
    for (int frame = 0; frame < 5 && GameMode == mode_title; ++frame) {
      update_game_start();
      draw_fade();
    }
    ASSERT_EQ(GameMode, mode_field);
    EXPECT_EQ(screen_fade.alpha, 0);
    EXPECT_EQ(screen_fade.step, 0) << "the fade is over";
  }
  clear_talks_proc();
  clear_flag(flag_cursor_hidden);
  title_choice = 0;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  GameMode = mode_before;
  gmMapRoleCount = roles_before;
  gmMapRole[0] = first_before;
}

}  // namespace

namespace {

// The title's menu draws its items in a flat mode of its own and gives the renderer back its
// normal mode: a triangle of three vertex colours drawn after a menu frame (by the title's next
// frame or the field) is shaded across as it was before.
TEST(TitleMenu, TheMenusFrameGivesTheGameDrawingItsNormalModeBack) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  const std::vector<std::uint8_t> white = fixtures::rle_picture(std::vector<int>(64, 0x7FFF), 8, 8);
  const G3dVertex corners[3] = {kit::make_vertex(-100, -100, 0, 0, 0, 0xFFFF0000),
                                kit::make_vertex(0, 100, 0, 0.5f, 1, 0xFF00FF00),
                                kit::make_vertex(100, -100, 0, 1, 0, 0xFF0000FF)};
  const auto shaded_triangle = [&] {
    screen.clear(0);
    renderer.look_at(0, 0, -200, 0, 0, 0, 0, 1);
    G3dMatrix m;
    g3d_mat_identity(&m);
    renderer.draw_triangles(&m, corners, 3, white.data(), 7, 0);
    return test_support::ScreenDevice::frame();
  };
  const std::vector<std::uint16_t> before = shaded_triangle();
  ASSERT_GT(std::set<std::uint16_t>(before.begin(), before.end()).size(), 20u) << "shaded across";
  const int mode_before = GameMode;
  GameMode = mode_title;
  title_state = title_menu;
  screen_fade = ScreenFade{};
  draw_game_start();
  EXPECT_TRUE(shaded_triangle() == before);
  // Blending too: the last frame of a fade leaves alpha blending on, the next menu frame turns it
  // off, so a draw whose blend has no mode of its own (an animation's FX word may ask for one)
  // covers what lies beneath instead of mixing with it.
  start_fade(255, 0, 0, 0, 0, 255);
  draw_game_start();
  ASSERT_EQ(screen_fade.step, 0) << "the fade is over";
  draw_game_start();
  screen.clear(0x001F);
  renderer.draw_rect(0, 0, 640, 480, 0x80F80000, 3);
  EXPECT_EQ(screen.pixel(320, 240), 0xF800);
  screen_fade = ScreenFade{};
  GameMode = mode_before;
}

}  // namespace

namespace {

// Frames of the screen fade until the picture shows clear again; *first the black's alpha in
// the first of them.
int frames_until_clear(int* first) {
  int frames = 0;
  while (screen_fade.step != 0 && frames < 1000) {
    draw_fade();
    if (frames++ == 0) *first = screen_fade.alpha;
  }
  return screen_fade.alpha == 0 ? frames : -1;
}

// Each way onto the title and through its menu clears from black at its own pace: the title
// entered from the game in 13 frames (20 of 255 a frame), the new game and the options page in
// 26 (10 a frame), the load screen at once.
TEST(TitleMenu, EachWayThroughTheTitleClearsFromBlackAtItsOwnPace) {
  fixtures::TempFolder dir(true);
  game_dir = dir.str();
  char kept[2][sizeof gmRoleData[0].name];
  for (int m = 0; m < 2; ++m) std::memcpy(kept[m], gmRoleData[m].name, sizeof kept[m]);
  const struct {
    const char* what;
    int choice;  // -1: the title entered from the field
    int frames, first;  // the frames until clear, the alpha in the first
  } cases[] = {{"entered", -1, 13, 235}, {"new game", title_new_game, 26, 245},
               {"options", title_options_item, 26, 245}, {"load", title_load, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen_fade = ScreenFade{};
    if (c.choice < 0) {
      GameMode = mode_field;
      SFLB_call_game_start(MODE_ENTER, 0, 0);
    } else {
      GameMode = mode_title;
      title_choice = c.choice;
      title_state = title_act_on_choice;
      update_game_start();
    }
    EXPECT_EQ(screen_fade.alpha, 255);
    int first = -1;
    EXPECT_EQ(frames_until_clear(&first), c.frames);
    EXPECT_EQ(first, c.first);
    if (GameMode == mode_load) call_load_system(MODE_LEAVE, 0, 0);
    SFLB_call_game_start(MODE_LEAVE, 0, 0);
  }
  clear_flag(flag_switch_9);
  for (int m = 0; m < 2; ++m) std::memcpy(gmRoleData[m].name, kept[m], sizeof kept[m]);
  title_choice = 0;
  title_state = title_menu;
  screen_fade = ScreenFade{};
}

// The transition's start sound comes with its picture 20 and its fade to black, at the slow pace
// (26 frames), with picture 36: each in the frame that picture first shows.
TEST(TitleMenu, TheTransitionsSoundAndFadeComeWithTheirPictures) {
  fixtures::TempFolder dir(true);
  menu_driver::SoundCounter sounds(dir.path(), {sfx_title_start});
  const TitleTransitionPictures transition(dir, {});
  ASSERT_TRUE(transition.ok());
  ASSERT_TRUE(sounds.open());
  title_instance = ActInstance{};
  title_state = title_transition;
  screen_fade = ScreenFade{};
  int sound_picture = -1, fade_picture = -1;
  for (int frame = 0; frame < 60 && title_state == title_transition; ++frame) {
    const int sounded = sounds.played(sfx_title_start);
    update_game_start();
    if (sounds.played(sfx_title_start) > sounded) sound_picture = title_instance.picture;
    if (screen_fade.step != 0 && fade_picture < 0) fade_picture = title_instance.picture;
  }
  EXPECT_EQ(sound_picture, 20);
  EXPECT_EQ(fade_picture, 36);
  EXPECT_EQ(screen_fade.alpha, 0);
  EXPECT_EQ(screen_fade.target_alpha, 255);
  int frames = 0;
  while (screen_fade.done == 0 && frames < 1000) {
    draw_fade();
    ++frames;
  }
  EXPECT_EQ(frames, 26);
  title_back_on_its_menu();
}

}  // namespace

namespace {

// The title's scene is seen from the camera it aims as the title opens: looking at (0, -10, 0),
// tilted 2 degrees down, from 910 away, whatever the game left it at; so its first frame shows.
TEST(TitleMenu, TheTitleIsSeenFromItsOwnCameraFromItsFirstFrame) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  field_camera.set_point(50, 60, 70);
  field_camera.set_angles(30, 40, 0);
  field_camera.set_distance(300);
  field_camera.set_look_distance(300);
  GameMode = mode_field;
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  ASSERT_EQ(GameMode, mode_title);
  draw_game_start();
  float point[3] = {}, angles[3] = {}, distance = 0, look = 0;
  field_camera.get_point(nullptr, nullptr, nullptr, &point[0], &point[1], &point[2]);
  field_camera.get_angles(nullptr, nullptr, nullptr, &angles[0], &angles[1], &angles[2]);
  field_camera.get_distance(nullptr, &distance);
  field_camera.get_look_distance(nullptr, &look);
  EXPECT_EQ(std::vector<float>(point, point + 3), (std::vector<float>{0, -10, 0}));
  EXPECT_EQ(std::vector<float>(angles, angles + 3), (std::vector<float>{-2, 0, 0}));
  EXPECT_EQ(distance, 910.0f);
  EXPECT_EQ(look, 910.0f);
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  clear_flag(flag_switch_9);
  title_back_on_its_menu();
}

// The intro's model stands as its animation poses it at the scene's origin: the title gives it no
// place, turn or scale of its own. A long beam pointing at the camera shows even a slight turn.
TEST(TitleMenu, TheIntrosModelStandsAsItsAnimationPosesIt) {
  test_support::ScreenDevice screen;
  ASSERT_TRUE(screen.ok());
  constexpr int beam_model = 3005;
  test_support::ModelFolder models;
  models.write_indexes();
  models.write_model(beam_model, kit::ply_file(kit::box_model(60, 60, 800, 10001)));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  std::vector<std::vector<std::uint8_t>> poses(title_intro_qq + 1);
  poses[title_intro_qq] = kit::act_script("RF " + std::to_string(beam_model) + "; TP 0; PA 0; ED; ED; ED; O2");
  const test_support::OpenArchives archives(models.dir().path(), {{title_act, kit::act_block(poses)}}, {});
  ASSERT_TRUE(archives.ok());
  GameMode = mode_field;
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  screen_fade = ScreenFade{};  // no fade from black over the picture
  title_state = title_intro;
  update_game_start();
  ASSERT_EQ(title_state, title_intro) << "the intro plays on";
  screen.clear();
  draw_game_start();
  const std::vector<std::uint16_t> shown = screen.frame();
  ASSERT_GT(std::count_if(shown.begin(), shown.end(), [](std::uint16_t p) { return p != 0; }), 1000)
      << "the beam is seen";
  screen.clear();
  field_camera.apply_view();
  draw_act_model(&title_instance, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0);
  const std::vector<std::uint16_t> alone = screen.frame();
  int differing = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != alone[i];
  EXPECT_EQ(differing, 0);
  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  clear_flag(flag_switch_9);
  title_back_on_its_menu();
}

}  // namespace

namespace {

// A new game's opening talk starts on the party's own roles: the title's roles are gone and the
// first four are the party's.
TEST_F(NewGame, ANewGameStartsOnThePartysRolesAlone) {
  gmMapRoleCount = 7;
  for (int i = 0; i < 7; ++i) gmMapRole[i] = MapRole{}, gmMapRole[i].RoleID = std::uint16_t(2000 + i);
  GameMode = mode_title;
  title_state = title_start_new_game;
  update_game_start();
  ASSERT_EQ(gmMapRoleCount, 4) << "no role of the title is left";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gmMapRole[i].RoleID, party_role_first + i) << i;
}

}  // namespace

namespace {

// The third member takes its record's name whole, up to the 31 bytes the field holds.
TEST_F(NewGame, TheThirdMemberTakesItsRecordsNameWhole) {
  const std::string longest(31, 'n');
  std::vector<ObjectRecord> objects(4);
  objects[0].name("A").level(1);
  objects[1].name("B").level(1);
  objects[3].name(longest).level(1);
  install_item_data(objdata_gll(objects));
  setup_party();
  EXPECT_EQ(std::string(gmRoleData[2].name), longest);
}

}  // namespace
