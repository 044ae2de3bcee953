// The frame tick, the mode dispatch and the mode-switch convention.
#include "app/frame_tick.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "base/base_camp.h"
#include "battle/fame/fame.h"
#include "battle/fight.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_ini.h"
#include "core/game_mode.h"
#include "core/key_mapping.h"
#include "data/map_role.h"
#include "data/object_db.h"
#include "data/party.h"
#include "devtools/dev_console.h"
#include "devtools/reload_dialog.h"

#include "core/user_cfg.h"
#include "field/field_controller.h"
#include "field/field_draw.h"
#include "field/field_camera_state.h"
#include "field/world_map.h"
#include "g3d/effects/effect_dat.h"
#include "platform/automation.h"
#include "platform/automation_seams.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "script/talk_files.h"
#include "script/talk_interpreter.h"
#include "script/talk_files_seams.h"
#include "script/talk_queue.h"
#include "sound/music_director.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/app/game_harness.h"
#include "tests/fixtures/fame_kit.h"
#include "tests/fixtures/input_script_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "ui/title/config_screens.h"
#include "ui/dialog_runner_seams.h"
#include "ui/menu/menu_system.h"
#include "ui/saves/save_load.h"
#include "ui/shop/shop.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"
#include "ui/title/title_screen.h"

namespace {

using platform::InputEvent;


// A key pressed before one frame and released before the next.
std::vector<InputEvent> tap(int frame, int key) {
  return {fixtures::key_down(frame, key), fixtures::key_up(frame + 1, key)};
}

TEST(ModeHandlers, DispatchEachModeToItsFunctions) {
  struct Case {
    int mode;
    ModeHandlers handlers;
  };
  const ModeHandlers field{run_field, update_field_roles, draw_field};
  const Case cases[] = {
      {0, field},
      {1, {input_menu_system, nullptr, draw_menu_system}},
      {2, {input_save_system, nullptr, draw_save_system}},
      {3, {input_load_system, update_load_system, draw_save_system}},
      {4, {input_shop_system, update_field_roles, draw_field}},
      {5, {input_shop_system, nullptr, draw_shop_system}},
      {6, {input_shop_system, nullptr, draw_shop_system}},
      {7, {input_key_config, nullptr, draw_key_config}},
      {8, {input_joy_config, nullptr, draw_joy_config}},
      {9, field},
      {10, {input_base_camp, run_base_camp_talks, draw_base_camp}},
      {11, {input_game_map, update_game_map, draw_game_map}},
      {12, field},
      {20, {fight_input, fight_update, fight_draw}},
      {57, field},
      {99, field},
      {100, {input_game_start, update_game_start, draw_game_start}},
      {101, {nullptr, nullptr, nullptr}},
      {102, field},
      {200, field},  // no demo scene installed
      {-1, field},
      {0x7FFFFFFF, field},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ModeHandlers h = mode_handlers(c.mode);
    EXPECT_EQ(h.input, c.handlers.input);
    EXPECT_EQ(h.update, c.handlers.update);
    EXPECT_EQ(h.draw, c.handlers.draw);
  }
}

TEST(TitleEntry, KeepsTheModeSwitchConventionWithItsExceptions) {
  GameHarness game;
  debug_keys_enabled = 1;
  GameMode = mode_menu;
  SavedGameMode = mode_save;
  set_flag(flag_mechanism_2);
  quit_request = 1;

  SFLB_call_game_start(MODE_ENTER, 0, 0);
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_EQ(test_flag(flag_mechanism_2), 0) << "entering resets the game";
  EXPECT_EQ(test_flag(flag_developer_keys), 1) << "the developer keys outlast the reset";
  EXPECT_EQ(quit_request, 0);

  set_flag(flag_mechanism_2);
  SFLB_call_game_start(MODE_ENTER, 0, 0);
  EXPECT_EQ(test_flag(flag_mechanism_2), 1) << "entering the current title resets nothing";

  GameMode = mode_menu;
  SavedGameMode = mode_load;
  SFLB_call_game_start(MODE_RESUME, 0, 0);
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_EQ(test_flag(flag_mechanism_2), 1) << "resuming sets nothing up";

  SFLB_call_game_start(MODE_LEAVE, 0, 0);
  EXPECT_EQ(GameMode, mode_field) << "the title leaves to the field";
  EXPECT_EQ(SavedGameMode, mode_load) << "the title neither remembers nor restores a mode";
}

class FrameTick : public ::testing::Test {
 protected:
  void SetUp() override {
    game.prepare_ticks();
    game.install_game_proc();
    set_default_key_bindings();
    GameMode = mode_idle;
  }
  GameHarness game;
};

// The quit request is carried out at the end of a full pass only (a pass that is not due is
// one), and once: User.cfg is written, the window destroyed and the shut-down run.
TEST_F(FrameTick, QuitsAtTheEndOfAFullPassWritingUserCfgOnce) {
  global_effect = create_effect(3, 0, 0, 0);
  set_flag(flag_paused);
  game.make_due();
  quit_request = 1;
  game.tick(0);
  EXPECT_FALSE(game.has_file("User.cfg")) << "a paused due pass ends before the quit check";
  EXPECT_FALSE(platform::window_destroyed(game.window()));

  game.tick(0);
  EXPECT_EQ(game.dir().read("User.cfg").size(), 400u);
  EXPECT_TRUE(platform::window_destroyed(game.window()));
  EXPECT_EQ(global_effect, nullptr) << "the shut-down ran";

  std::filesystem::remove(game.dir().path() / "User.cfg");
  game.run_frame();
  game.tick(0);
  EXPECT_TRUE(game.pump());
  EXPECT_FALSE(game.has_file("User.cfg")) << "written once";
}

TEST_F(FrameTick, QuitIsNotActedOnInAnEventScene) {
  set_flag(flag_event_scene);
  game.make_due();
  quit_request = 1;
  game.tick(0);
  EXPECT_FALSE(game.has_file("User.cfg"));
  EXPECT_FALSE(platform::window_destroyed(game.window()));
}

// The window's close keeps the settings start-up read, as the game's own quit does: a speed set
// on an options page still open is in the file.
TEST_F(FrameTick, WindowCloseShutsDownWritingTheSettingsStartUpRead) {
  global_effect = create_effect(3, 0, 0, 0);
  load_user_cfg();
  user_options[option_message_speed] = 50;
  platform::post_message(game.window(), platform::MessageId::SysCommand,
                         static_cast<std::uintptr_t>(platform::SysCommand::Close));
  EXPECT_TRUE(game.pump());
  const std::string cfg = game.dir().read("User.cfg");
  ASSERT_EQ(cfg.size(), user_cfg_size);
  EXPECT_EQ(std::uint8_t(cfg[user_cfg_block_size + 4 * option_message_speed]), 50);
  EXPECT_EQ(global_effect, nullptr) << "the shut-down ran";
  user_options[option_message_speed] = 0;
}

// Before start-up has read the settings a close writes nothing: defaults must not replace the
// player's file.
TEST_F(FrameTick, AWindowClosedBeforeTheSettingsWereReadWritesNone) {
  user_cfg_loaded = 0;  // as before start-up
  platform::post_message(game.window(), platform::MessageId::SysCommand,
                         static_cast<std::uintptr_t>(platform::SysCommand::Close));
  EXPECT_TRUE(game.pump());
  EXPECT_FALSE(game.has_file("User.cfg"));
}

TEST_F(FrameTick, AltF4ShutsDownWritingTheSettings) {
  load_user_cfg();
  std::vector<InputEvent> events = {fixtures::key_down(0, 132), fixtures::key_down(0, 141)};
  platform::set_input_events(events);
  EXPECT_TRUE(game.pump());
  EXPECT_EQ(game.dir().read("User.cfg").size(), user_cfg_size);
}

struct PauseCase {
  bool debug_keys;
  int paused_after;
};

class FrameTickPause : public FrameTick, public ::testing::WithParamInterface<PauseCase> {};

// F8 reaches the logical keys only with the developer keys on; while paused the clock runs on
// but nothing else, the quit check included.
TEST_P(FrameTickPause, F8PausesOnlyWithTheDeveloperKeys) {
  if (GetParam().debug_keys) set_flag(flag_developer_keys);
  platform::set_input_events(tap(3, 145));
  for (int i = 0; i < 5; ++i) game.run_frame();
  EXPECT_EQ(test_flag(flag_paused), GetParam().paused_after);

  std::uint32_t clock_before = game_clock;
  game.make_due();
  quit_request = 1;
  game.tick(0);
  EXPECT_GT(game_clock, clock_before);
  EXPECT_EQ(platform::window_destroyed(game.window()), GetParam().paused_after == 0)
      << "a paused due pass ends before the quit check";
}

INSTANTIATE_TEST_SUITE_P(DeveloperKeys, FrameTickPause,
                         ::testing::Values(PauseCase{false, 0}, PauseCase{true, 1}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           return std::string(info.param.debug_keys ? "on" : "off");
                         });

TEST_F(FrameTick, F8TwiceResumes) {
  set_flag(flag_developer_keys);
  std::vector<InputEvent> events = tap(2, 145);
  for (const InputEvent& ev : tap(10, 145)) events.push_back(ev);
  platform::set_input_events(events);
  for (int i = 0; i < 5; ++i) game.run_frame();
  EXPECT_EQ(test_flag(flag_paused), 1);
  for (int i = 0; i < 8; ++i) game.run_frame();
  EXPECT_EQ(test_flag(flag_paused), 0);
}

TEST_F(FrameTick, EscapeClosesAVideoOnTheSamePassWithoutTickingTheTimer) {
  platform::set_input_events({fixtures::key_down(3, 27)});
  for (int i = 0; i < 4; ++i) game.run_frame();
  set_flag(flag_video);
  quit_request = 1;
  std::uint32_t clock_before = game_clock;
  game.tick(5);
  EXPECT_EQ(test_flag(flag_video), 0);
  EXPECT_EQ(game_clock, clock_before) << "no timer tick";
  EXPECT_FALSE(platform::window_destroyed(game.window())) << "and no quit check";
}

TEST_F(FrameTick, EventSceneReadsTheFieldCameraBackIntoTheViewRecord) {
  set_flag(flag_event_scene);
  field_camera_state.target_point[0] = 100;
  field_camera_state.target_point[1] = -20;
  field_camera_state.target_point[2] = 7;
  game.run_frame();
  EXPECT_EQ(field_camera_state.current_point[0], 100);
  EXPECT_EQ(field_camera_state.current_point[1], -20);
  EXPECT_EQ(field_camera_state.current_point[2], 7);
}

// The music director, stream fades and finished effects move on a full pass only: a pause or an
// event scene holds them.
TEST_F(FrameTick, AudioIsUpdatedOnlyOnAPassThatRunsTheMode) {
  struct Case {
    const char* name;
    int flag;
    bool updated;
  } cases[] = {{"idle mode", 0, true}, {"paused", flag_paused, false}, {"event scene", flag_event_scene, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    music_director = MusicDirector{};
    if (c.flag) set_flag(c.flag);
    music_director.ChangeMode(2, 0, 0);
    game.run_frame();
    EXPECT_EQ(music_director.requested_mode() == 0, c.updated);
    if (c.flag) clear_flag(c.flag);
  }
  music_director = MusicDirector{};
}

// An open dialog holds the frame: a due pass runs the dialog and ticks the timer, and nothing
// else (no mode, no audio update); once it has ended the next due pass runs the mode again.
TEST_F(FrameTick, AnOpenDialogHoldsTheFrameUntilItEnds) {
  ASSERT_EQ(run_dialog(IDD_RELOAD, reload_dialog_proc, [](int) {}), 1);
  music_director = MusicDirector{};
  music_director.ChangeMode(2, 0, 0);
  game.run_frame();  // returns once a due frame has ticked the timer
  EXPECT_TRUE(dialog_running());
  EXPECT_NE(music_director.requested_mode(), 0) << "no audio update";
  queue_dialog_answer({{}, {}, dialog_cancel});
  game.run_frame();
  EXPECT_FALSE(dialog_running());
  game.run_frame();
  EXPECT_EQ(music_director.requested_mode(), 0) << "the audio is updated again";
  music_director = MusicDirector{};
}

// Keys typed into the open developer console are the console's: the Enter that runs its line is
// not also the answer to an open talk's question, in the field and in an event scene alike; with
// the console closed the same Enter answers.
TEST_F(FrameTick, KeysTypedIntoTheConsoleLeaveAnOpenTalksQuestionAlone) {
  int at = 2;  // the frame of the next keys: the frames are counted from the test's start
  const int roles_before = gmMapRoleCount;
  gmMapRole[gmMapRoleCount] = MapRole{};
  gmMapRole[gmMapRoleCount++].RoleID = narrator_role;  // who speaks the question
  for (bool event_scene : {false, true})
    for (bool console : {true, false}) {
      SCOPED_TRACE(testing::Message() << "event scene " << event_scene << ", console " << console);
      if (event_scene) set_flag(flag_event_scene);
      add_txt_msg(100, 100, 300, 100, 0, 0, "?", 0);
      TextButton yes, no;
      yes.left = 110, yes.top = 150, yes.right = 150, yes.bottom = 170;
      no.left = 160, no.top = 150, no.right = 200, no.bottom = 170;
      add_tbutton(&yes);
      add_tbutton(&no);
      tbutton_confirmed = 0;
      if (console) open_console();
      std::vector<InputEvent> keys = tap(at, 13);
      for (const InputEvent& ev : tap(at + 2, 32)) keys.push_back(ev);
      platform::set_input_events(keys);
      for (int i = 0; i < 10; ++i) game.run_frame();
      at += 10;
      EXPECT_EQ(tbutton_confirmed, console ? 0 : 1);
      close_console();
      del_all_tbutton();
      del_all_talkmsg();
      tbutton_confirmed = 0;
      clear_flag(flag_event_scene);
    }
  gmMapRoleCount = roles_before;
}

TEST_F(FrameTick, AnEventSceneRunsBothQueuedTalks) {
  constexpr int first_done = 600, second_done = 601;  // flags the two talks set
  const int slot = talk_slot(5);
  ASSERT_TRUE(install_talk_file(slot, fixtures::talk_file_image(slot, {{5, fixtures::assemble_talk("set_flag 600; end")},
                                                                        {6, fixtures::assemble_talk("set_flag 601; end")}})));
  for (std::uint16_t talk : {5, 6}) {
    gmTmpTalk = MapRole{};
    gmTmpTalk.RoleID = static_cast<std::uint16_t>(0xFF00 + talk);
    gmTmpTalk.TALK = talk;
    ASSERT_EQ(add_talks_proc(&gmTmpTalk), 1);
  }
  set_flag(flag_event_scene);
  game.run_frame();  // a speaker that is not on the map starts its talk on this pass
  game.run_frame();
  EXPECT_TRUE(test_flag(first_done));
  EXPECT_TRUE(test_flag(second_done));
  clear_flag(flag_event_scene);
  clear_flag(first_done);
  clear_flag(second_done);
  close_talk_data();
}

TEST_F(FrameTick, CountsOnlyDueFramesAndClosesAfterTheFrameLimit) {
  platform::set_frame_limit(3);
  game.tick(1);
  game.tick(1);
  EXPECT_EQ(platform::frames_counted(), 0) << "passes that are not due are not frames";
  for (int i = 0; i < 2; ++i) game.run_frame();
  EXPECT_FALSE(game.pump());
  game.run_frame();
  EXPECT_EQ(platform::frames_counted(), 3);
  EXPECT_TRUE(game.pump());
  EXPECT_FALSE(game.has_file("User.cfg"));
}

// Half an hour of play feeds the treasure that grows with play time: the frame timer counts the
// seconds and the field's frame starts the event from them, then counts afresh.
TEST_F(FrameTick, HalfAnHourOfPlayFeedsTheTreasureThatGrowsWithPlayTime) {
  constexpr std::uint16_t treasure = 1;
  constexpr std::uint16_t play_time_code = 57;
  game.dir().write("ObjData.GLL", fixtures::as_string(fixtures::objdata_gll({kit::treasure_object(play_time_code)})));
  SFINIT0_open_item_data();
  open_item_data();
  free_fame();
  set_flag(party_member_flags[0]);
  gmRoleData[0].equip[4] = treasure;
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 1;
  gmMapRoleCount = 1;
  player_role_index = 0;
  GameMode = mode_field;

  for (int second = 1; second < 1800; ++second) game.tick(1000);
  game.run_frame();
  EXPECT_EQ(fame_find(treasure, fame_type_treasure), nullptr) << "1799 seconds are not enough";
  game.tick(1000);
  game.run_frame();
  const FameNode* node = fame_find(treasure, fame_type_treasure);
  ASSERT_NE(node, nullptr) << "the event fed the worn treasure";
  EXPECT_EQ(play_time, 1800u);
  const FameNode fed = *node;
  game.tick(1000);
  game.run_frame();
  EXPECT_EQ(node->points, fed.points) << "the count started again";
  EXPECT_EQ(node->exp, fed.exp);

  free_fame();
  clear_flag(party_member_flags[0]);
  gmRoleData[0] = RoleData{};
  gmMapRole[0] = MapRole{};
  gmMapRoleCount = 0;
  close_item_data();
}

}  // namespace
