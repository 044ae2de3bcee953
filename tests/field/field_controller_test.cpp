// The field controller on the synthetic field: walking keys, speeds, the wall slide, the idle
// cursor, encounters' step counter, talks started by key, turns, jumps and the minimap key.
#include "field/field_controller.h"

#include <algorithm>
#include <set>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/game_state_words.h"
#include "core/grp_input.h"
#include "core/key_mapping.h"
#include "core/random_r250.h"
#include "data/encounters.h"
#include "data/object_db.h"
#include "data/party.h"
#include "data/maps_db.h"
#include "field/field_camera_state.h"
#include "field/edit_mode.h"
#include "field/edit_mode_seams.h"
#include "field/field_input_rules.h"
#include "field/map_change.h"
#include "field/map_effects.h"
#include "field/minimap.h"
#include "field/role_move.h"
#include "field/role_path.h"
#include "field/role_talk_start.h"
#include "field/role_walk.h"
#include "field/talk_view.h"
#include "g3d/effects/weather_emitters.h"
#include "g3d/view_zoom.h"
#include "script/talk_files.h"
#include "script/talk_files_seams.h"
#include "script/talk_queue.h"
#include "script/talk_timer.h"
#include "tests/field/field_controller_fixture.h"
#include "ui/text_button.h"
#include "tests/g3d/act_folder.h"
#include "platform/clock.h"
#include "platform/clock_seams.h"
#include "tests/fixtures/fame_kit.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "ui/cursor.h"
#include "ui/cursor_seams.h"
#include "ui/menu/menu_system.h"
#include "ui/talk_msg.h"

namespace {
using walk_test::FieldController;

TEST(FieldRules, WalkingKeysGiveTheLastMatchingAngle) {
  struct Case {
    const char* what;
    WalkKeys keys;
    bool walks;
    float angle;
  };
  auto keys = [](bool up, bool down, bool left, bool right) {
    WalkKeys k;
    k.up = up, k.down = down, k.left = left, k.right = right;
    return k;
  };
  WalkKeys joy;
  joy.joy_down = joy.joy_left = true;
  const Case cases[] = {
      {"none", keys(false, false, false, false), false, 0}, {"up", keys(true, false, false, false), true, 180},
      {"down", keys(false, true, false, false), true, 0},   {"left", keys(false, false, true, false), true, 270},
      {"right", keys(false, false, false, true), true, 90}, {"up+left", keys(true, false, true, false), true, 225},
      {"down+right", keys(false, true, false, true), true, 45},
      {"up+left+right", keys(true, false, true, true), true, 135},
      {"all four", keys(true, true, true, true), true, 135},
      {"joystick down+left", joy, true, 315},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float angle = -1;
    EXPECT_EQ(walk_key_angle(c.keys, &angle), c.walks);
    if (c.walks) {
      EXPECT_EQ(angle, c.angle);
    }
  }
}

TEST(FieldRules, CursorSectorsAroundTheScreenCentre) {
  struct Case {
    float angle;
    int qq;
  } cases[] = {{0, 0},     {22.4f, 0},  {22.5f, 1},  {67.5f, 2},  {180, 4}, {337.1f, 7},
               {337.2f, 0}, {359.9f, 0}, {-10, 0},    {-30, 7},    {380, 0}, {405, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(cursor_sector_qq(c.angle), c.qq);
  }
}

TEST(FieldRules, ARoleBeyond350IsTooFarToTalkTo) {
  struct Case {
    float tx;
    bool too_far;
  } cases[] = {{350.0f, false}, {350.9f, false}, {351.0f, true}, {-350.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tx);
    MapRole p, t;
    p.X = 0.7f;
    t.X = c.tx;
    EXPECT_EQ(role_too_far(p, t), c.too_far);
  }
}

// A click turns the leader to face the role: the direction from the leader toward it. A role on
// the leader's very point gives no direction (the turn would divide by a zero length), and the
// leader keeps its own.
TEST(FieldRules, TheLeaderFacesAClickedRoleUnlessTheyShareAPoint) {
  struct Case {
    float tx, tz;
    bool faces;
    float dir;
  } cases[] = {{0, -100, true, 0}, {100, 0, true, 90}, {0, 100, true, 180}, {-100, 0, true, 270}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tx) + "," + std::to_string(c.tz));
    MapRole p, t;
    p.X = 500, p.Z = 700;
    t.X = p.X + c.tx, t.Z = p.Z + c.tz;
    float dir = -1;
    EXPECT_EQ(facing_dir(p, t, &dir), c.faces);
    if (c.faces)
      EXPECT_NEAR(dir, c.dir, 0.01f);
    else
      EXPECT_EQ(dir, -1.0f) << "nothing is handed back";
  }
}

TEST_F(FieldController, WalkingKeysWalkRelativeToTheHeading) {
  struct Case {
    std::initializer_list<KeyCode> held;
    float angle;
  } cases[] = {{{key_up}, 180}, {{key_up, key_left}, 225}, {{key_up, key_left, key_right}, 135}, {{key_joy_down}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    p().X = 100, p().Z = 500;
    frame();
    const float heading = field_camera.heading_to(p().X, p().Y, p().Z);
    frame(c.held);
    const float dir = std::fmod(heading + c.angle, 360.0f);
    EXPECT_NEAR(p().DIR, dir, 0.01);
    float dx = 0, dz = 0;
    walk_step(dir, 5, 5, &dx, &dz);
    EXPECT_NEAR(p().X, 100 + dx, 0.01);
    EXPECT_NEAR(p().Z, 500 + dz, 0.01);
    EXPECT_EQ(p().anim.qq, 8);
    EXPECT_NEAR(field_camera_state.target_point[1], p().Y + 100, 0.01) << "the camera looks at the walker";
  }
}

// A talk's kept direction (keep_player_dir) holds while the leader walks on, whatever the keys; a
// frame standing still releases it and the keys steer again.
TEST_F(FieldController, AKeptDirectionHoldsUntilTheLeaderStandsStill) {
  p().X = 100, p().Z = 500;
  frame();
  p().DIR = 45;
  p().kept_dir = p().DIR;
  keep_direction_word = 1;  // as the talk's keep_player_dir leaves it
  for (int step = 0; step < 2; ++step) {
    frame({key_up});
    EXPECT_NEAR(p().DIR, 45, 0.01) << "the kept direction, not the key's, on every walking frame";
  }
  frame();
  EXPECT_EQ(keep_direction_word, 0) << "standing still released it";
  const float heading = field_camera.heading_to(p().X, p().Y, p().Z);
  frame({key_up});
  EXPECT_NEAR(p().DIR, std::fmod(heading + 180, 360.0f), 0.01) << "the key steers again";
}

TEST_F(FieldController, SpeedsAndPosesOfRunningOutdoorsAndTheDeveloperKey) {
  struct Case {
    const char* what;
    bool run, outdoor, developer;
    float speed;
    int qq;
    bool run_after;
  } cases[] = {
      {"walking", false, false, false, 5, 8, false},   {"running", true, false, false, 14, 16, true},
      {"outdoors", true, true, false, 8, 16, false},    {"developer speed-up", false, false, true, 30, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_mode.flags[0] = run_mode.flags[1] = c.run;
    map_record.map_flags = c.outdoor ? map_outdoor : 0;
    if (c.developer) set_flag(flag_speed_up); else clear_flag(flag_speed_up);
    p().X = 100, p().Z = 500;
    frame({key_up});
    const float moved = std::hypot(p().X - 100, p().Z - 500);
    EXPECT_NEAR(moved, c.speed, 0.01);
    EXPECT_EQ(p().anim.qq, c.qq);
    EXPECT_EQ(run_mode.on(), c.run_after);
    frame();
  }
}

TEST_F(FieldController, TheRKeyTogglesRunMode) {
  frame({'r'});
  EXPECT_TRUE(run_mode.on());
  EXPECT_EQ(run_mode.speeds[0], 14.0f);
  frame();
  frame({'r'});
  EXPECT_FALSE(run_mode.on());
  EXPECT_EQ(run_mode.speeds[0], 5.0f);
}

// A second press of an arrow key within 90 ms of its release (a double tap) switches run mode on;
// a second press later than that does not.
TEST_F(FieldController, ADoubleTapOfAnArrowKeySwitchesRunModeOn) {
  const struct {
    KeyCode key;
    std::uint32_t gap;
    bool runs;
  } cases[] = {{key_up, 30, true}, {key_down, 30, true}, {key_left, 30, true}, {key_right, 30, true},
               {key_up, 200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " after " + std::to_string(c.gap) + " ms");
    run_mode = RunMode{};
    frame();
    now_ += 200;
    grp_input.update_key(now_, c.key, 1);
    for (std::uint32_t up = 20; up < 20 + c.gap; up += 29) grp_input.update_key(now_ + up, c.key, 0);  // frames
    grp_input.update_key(now_ + 20 + c.gap, c.key, 1);
    now_ += 20 + c.gap;
    run_field();
    EXPECT_EQ(run_mode.on(), c.runs);
    frame();
  }
}

TEST_F(FieldController, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
  // With the camera's eye at the origin, up walks along +x +z here, into the wall at x 300.
  p().X = 268, p().Z = 268;
  frame({key_up});
  EXPECT_FLOAT_EQ(p().X, 268) << "x alone is blocked";
  EXPECT_GT(p().Z, 271) << "z alone moves";
}

// Blocked in z alone (the grid ends at z 200), the leader slides along x alone: z and the
// height stay as they were.
TEST_F(FieldController, WalkingAtAnAngleIntoTheGridsEndSlidesAlongItInXAlone) {
  // With the camera's eye at the origin, up walks along +x +z here.
  map_grid_count[2] = 2;
  p().X = 197, p().Z = 197;
  frame({key_up});
  EXPECT_GT(p().X, 199) << "x alone moves";
  EXPECT_FLOAT_EQ(p().Z, 197) << "z is blocked by the grid's end";
  EXPECT_FLOAT_EQ(p().Y, 0);
}

// Held in a corner (the wall at x 300, the grid's end at z 200) the leader cannot move at all, yet
// treads on the spot: its walking animation goes on a frame each frame.
TEST_F(FieldController, BlockedEveryWayTheLeaderStillTreadsOnTheSpot) {
  constexpr std::uint16_t treading = 5211;
  test_support::ActFolder acts;
  // Every pose up to running (QQ 16) plays four pictures, the walk (QQ 8) among them.
  const std::vector<std::vector<std::uint8_t>> poses(17, kit::act_script("PA 0; ED; PA 1; ED; PA 2; ED; PA 3; ED; OV"));
  ASSERT_TRUE(acts.open({{treading, kit::act_block(poses)}}));
  map_grid_count[2] = 2;
  p().X = 268, p().Z = 199.5f;
  p().anim.act = treading;
  frame({key_up});
  frame({key_up});
  EXPECT_FLOAT_EQ(p().X, 268);
  EXPECT_FLOAT_EQ(p().Z, 199.5f);
  EXPECT_EQ(p().anim.qq, 8) << "walking";
  EXPECT_EQ(p().anim.picture, 1) << "the second picture of the walk, on the second frame";
}

// The slide along the wall climbs a ledge as a plain step does: a floor up to 100 above the
// feet is stepped onto, one higher is not (the leader stands below the ground here).
TEST_F(FieldController, SlidingAlongAWallClimbsNoHigherThanAStep) {
  const struct {
    float y;
    bool climbs;
  } cases[] = {{-99, true}, {-101, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    p().X = 268, p().Y = c.y, p().Z = 268;
    frame({key_up});
    EXPECT_FLOAT_EQ(p().X, 268) << "x is blocked by the wall";
    EXPECT_FLOAT_EQ(p().Y, c.climbs ? 0 : c.y);
    EXPECT_EQ(p().Z > 271, c.climbs);
    frame();
  }
}

TEST_F(FieldController, AFullBlockLeavesTheStepCounterAsItWas) {
  map_record.encounter_set = 1;
  set_flag(flag_no_random_battles);
  p().X = 268, p().Z = 299;
  map_grid_count[2] = 3;  // the grid ends at z 300: up is blocked both ways
  frame({key_up});
  frame({key_up});
  EXPECT_EQ(encounter_step_count, 0);
  EXPECT_FLOAT_EQ(p().X, 268);
  EXPECT_FLOAT_EQ(p().Z, 299);
}

TEST_F(FieldController, WithFlag10NoBattleIsRolledButTheStepsCount) {
  // A sure battle wherever the leader walks: every step below 1000 rolls at 100 percent.
  fixtures::MapsDat db;
  db.encounter_sets = {{{{{1000, 100}, {0, 0}, {0, 0}, {0, 0}}}}};
  db.battle_areas = {{1, {0, 0, 0}, {1000, 200, 1000}, {11}}};
  const fixtures::Bytes file = fixtures::maps_dat(db);
  ASSERT_TRUE(install_maps_data(file));
  GetBtlAreaTable(1, &btl_area_head);
  map_record.encounter_set = 1;
  set_flag(flag_no_random_battles);
  for (int i = 0; i < 3; ++i) frame({key_up});
  EXPECT_EQ(encounter_step_count, 3);
  EXPECT_EQ(GameMode, mode_field);
  clear_flag(flag_no_random_battles);
  frame();
  frame({key_up});
  EXPECT_EQ(encounter_step_count, 0) << "without the flag the same step starts a battle";
  GameMode = mode_field;
  clear_flag(flag_battle);
  map_record.encounter_set = 0;
  frame();
  frame({key_up});
  EXPECT_EQ(encounter_step_count, 0) << "a map without encounters resets the counter";
  free_btl_area_table();
  close_maps_data();
}

TEST_F(FieldController, WalkingRestartsTheMenuIconAndTakesTheWeatherAlong) {
  for (int weather_flag : {0, flag_switch_8, flag_rain}) {  // none, snow, rain
    SCOPED_TRACE(weather_flag);
    if (weather_flag) set_flag(weather_flag);
    weather_emitters[0] = make_snow_emitter(0, 0, 0).release();
    weather_emitters[1] = make_rain_emitter(0, 0, 0).release();
    p().X = 100, p().Z = 500;
    menu_icon_instance().state &= std::uint16_t(~act_state_restart);
    frame({key_up});
    EXPECT_TRUE(menu_icon_instance().state & act_state_restart);
    for (DriftEmitter*& e : weather_emitters) {
      EXPECT_EQ(e->position.x, weather_flag ? p().X : 0.0f);
      EXPECT_EQ(e->position.z, weather_flag ? p().Z : 0.0f);
      delete e;
      e = nullptr;
    }
    frame();
    if (weather_flag) clear_flag(weather_flag);
  }
}

// The menu icon slides out one pixel a walking frame, at most 60, and back a standing frame; a new
// game starts with it in.
TEST_F(FieldController, TheMenuIconSlidesOutWhileWalkingAndBackWhileStanding) {
  menu_icon_offset = 58;
  p().X = 100, p().Z = 500;
  frame({key_up});
  EXPECT_EQ(menu_icon_offset, 59);
  frame({key_up});
  frame({key_up});
  EXPECT_EQ(menu_icon_offset, 60) << "no further than 60";
  frame();
  EXPECT_EQ(menu_icon_offset, 59);
  menu_icon_offset = 1;
  frame();
  frame();
  EXPECT_EQ(menu_icon_offset, 0) << "no further back than 0";
  menu_icon_offset = 40;
  reset_field_controller();
  EXPECT_EQ(menu_icon_offset, 0) << "a new game starts with the icon in";
}

// A leader left standing for 1000 frames plays one of the five idle animations; a step puts the
// count back to 1000.
TEST_F(FieldController, AfterAThousandStandingFramesTheLeaderPlaysAnIdleAnimation) {
  frame({key_up});  // a step: the idle count starts again from 1000
  for (int i = 0; i < 999; ++i) frame();
  EXPECT_EQ(p().anim.qq, 0) << "999 frames";
  frame();
  const std::uint16_t idle[] = {94, 98, 99, 128, 160};
  EXPECT_NE(std::find(std::begin(idle), std::end(idle), p().anim.qq), std::end(idle)) << p().anim.qq;
  frame({key_up});
  EXPECT_NE(p().anim.qq, 0) << "walking";
  frame();
  EXPECT_EQ(p().anim.qq, 0) << "standing again, the count restarted";
  // Over many idle spells every one of the five comes up, and nothing else.
  init_random(1);
  std::set<std::uint16_t> seen;
  for (int spell = 0; spell < 40; ++spell) {
    frame({key_up});
    for (int i = 0; i < 1000; ++i) frame();
    seen.insert(p().anim.qq);
  }
  EXPECT_EQ(seen, std::set<std::uint16_t>(std::begin(idle), std::end(idle)));
}

// The count waits while the idle animation plays: the leader goes on playing it the frames after
// it began, not back to standing the next frame.
TEST_F(FieldController, AnIdleAnimationPlaysOnPastTheFrameItBegan) {
  frame({key_up});
  for (int i = 0; i < 1000; ++i) frame();
  const std::uint16_t idle = p().anim.qq;
  ASSERT_NE(idle, 0) << "the idle animation began";
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(p().anim.qq, idle) << "frame " << i + 1 << " after it began";
  }
}

// With the developer overlay Home moves the camera out by 50 and End in by 50.
TEST_F(FieldController, TheDevelopersHomeAndEndMoveTheCamera) {
  set_flag(flag_debug_overlay);
  const struct {
    KeyCode key;
    float change;
  } keys[] = {{key_home, 50}, {key_end, -50}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.change);
    field_camera.set_look_distance(1000);
    field_camera.set_distance(1200);
    frame({k.key});
    float look = 0, dist = 0;
    field_camera.get_look_distance(&look, nullptr);
    field_camera.get_distance(&dist, nullptr);
    EXPECT_FLOAT_EQ(look, 1000 + k.change);
    EXPECT_FLOAT_EQ(dist, 1200 + k.change);
    frame();
  }
  clear_flag(flag_debug_overlay);
}

// A riding leader standing still shows the standing animation and never the idle ones.
TEST_F(FieldController, ARidingLeaderStandsWithoutIdling) {
  party_riding = 1;
  p().anim.qq = 5;
  frame();
  EXPECT_EQ(p().anim.qq, 0) << "standing";
  for (int i = 0; i < 1100; ++i) frame();
  EXPECT_EQ(p().anim.qq, 0) << "no idle animation";
  party_riding = 0;
}

TEST_F(FieldController, OnAMapOfFlag0x100TheFixedEyeRisesWithTheWalker) {
  map_record.map_flags = map_eye_follows_height;
  map_record.fixed_eye = {1, 2, 3, 0};
  p().X = 550, p().Y = walk_test::step_height;  // on the step
  G3dVector eye{};
  field_camera.get_eye(&eye);
  frame({key_up});
  ASSERT_EQ(p().Y, walk_test::step_height);
  EXPECT_EQ(map_record.fixed_eye.y, walk_test::step_height + 1400.0f) << "the point a talk's end puts the eye back on";
  EXPECT_EQ(map_record.fixed_eye.x, eye.x) << "over the eye where it stands";
  EXPECT_EQ(map_record.fixed_eye.z, eye.z);
  map_record.fixed_eye = {};
}

// The camera of such a map, which looks from its fixed eye, sees from the risen eye: the eye
// stands 1400 over the walker's feet, where it was across.
TEST_F(FieldController, OnAMapOfFlag0x100TheCamerasEyeRisesWithTheWalker) {
  map_record.map_flags = map_eye_follows_height;
  field_camera.set_mode(camera_mode_outside_eye);  // as the map change sets it for a fixed eye
  field_camera.set_eye(G3dVector{300, 900, -200, 0});
  field_camera.update();
  p().X = 550, p().Y = walk_test::step_height;  // on the step
  frame({key_up});
  ASSERT_EQ(p().Y, walk_test::step_height);
  field_camera.update();
  G3dVector eye{};
  field_camera.get_eye(&eye);
  EXPECT_EQ(eye.y, walk_test::step_height + 1400.0f);
  EXPECT_EQ(eye.x, 300.0f);
  EXPECT_EQ(eye.z, -200.0f);
  map_record.fixed_eye = {};
}

TEST_F(FieldController, CameraTurnsLeaveTheYawGoalAndATurningFrameStillCountsPlayTime) {
  field_camera_state.target_angles[1] = 33;
  float before = 0;
  field_camera.get_angles(nullptr, &before, nullptr, nullptr, nullptr, nullptr);
  game_state_words[state_word_play_seconds] = 1800;
  frame({key_lshift, key_left});  // the keyboard turn
  float after = 0;
  field_camera.get_angles(nullptr, &after, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(after, before) << "the camera turned";
  EXPECT_EQ(field_camera_state.target_angles[1], 33.0f);
  EXPECT_EQ(game_state_words[state_word_play_seconds], 0u) << "step 22 ran in the turning frame";
  frame({'q'});
  EXPECT_EQ(field_camera_state.target_angles[1], 33.0f);
  frame({key_tab});
  EXPECT_EQ(field_camera_state.target_angles[1], 33.0f);
  field_camera_state.target_angles[1] = 0;
  game_state_words[state_word_play_seconds] = 0;
}

// Half an hour of play reaches a worn SP treasure: the frame timer counts the seconds into the
// play-time word the save keeps, and the field's frame hands them on as the time event, which
// starts the treasure's record.
TEST_F(FieldController, HalfAnHourOfPlayReachesAWornSpTreasure) {
  constexpr std::uint16_t sp_treasure = 1;
  ASSERT_TRUE(install_item_data(fixtures::objdata_gll({kit::treasure_object(57)})));
  free_fame();
  set_flag(party_member_flags[0]);
  RoleData& wearer = gmRoleData[0];
  wearer.equip[4] = sp_treasure;
  wearer.stats[stat_level] = 10;
  platform::use_fake_clock(5000);
  reset_frame_timer();
  game_state_words[state_word_play_seconds] = 0;
  const struct {
    std::uint32_t seconds, word_after;
    bool grown;
  } steps[] = {{1799, 1799, false}, {1, 0, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.seconds);
    platform::advance_fake_clock(s.seconds * 1000);
    tick_frame_timer();
    frame();
    EXPECT_EQ(game_state_words[state_word_play_seconds], s.word_after);
    EXPECT_EQ(fame_find(sp_treasure, fame_type_treasure) != nullptr, s.grown);
  }
  platform::use_real_clock();
  game_state_words[state_word_play_seconds] = 0;
  free_fame();
  del_all_talkmsg();
  wearer = RoleData{};
  clear_flag(party_member_flags[0]);
  install_item_data({});
}

TEST_F(FieldController, TheCursorHidesAfter600IdleFramesAndShowsOnAMove) {
  grp_input.set_mouse_pos(100, 100);
  frame();
  for (int i = 0; i < 599; ++i) frame();
  EXPECT_EQ(mouse_idle, 0) << "599 frames without a move";
  frame();
  EXPECT_EQ(mouse_idle, 1) << "600 frames";
  grp_input.set_mouse_pos(101, 100);
  frame();
  EXPECT_EQ(mouse_idle, 0);
  EXPECT_EQ(idle_cursor_frames, 0);
}

// Answers walked with the keys leave the keys in charge only until the mouse moves: once the
// field has seen the pointer stand elsewhere, the next talk's answers follow it, and a click on
// one takes it without another move.
TEST_F(FieldController, TheNextTalksAnswerTakesAClickOnceTheFieldSawThePointerMove) {
  const auto ask = [&] {  // the leader's box with two answers side by side
    TalkMsg box;
    box.speaker = std::uint16_t(leader);
    add_talkmsg(&box);
    for (int i = 0; i < 2; ++i) {
      TextButton b;
      b.left = 100 + 50 * i, b.right = b.left + 40, b.top = 200, b.bottom = 220;
      add_tbutton(&b);
    }
  };
  const int pointer_before[2] = {grp_input.mouse_x(), grp_input.mouse_y()};
  point(50, 50);
  frame();
  p().STATE |= state_held;  // as a talk holds the leader while it asks
  ask();
  point(160, 210);  // the pointer goes over the second answer...
  talk_frame();
  talk_frame({key_up});  // ...but the keys answer
  talk_frame({key_enter});
  int answer = -1;
  ASSERT_EQ(get_tbutton(&answer), 1);
  EXPECT_EQ(answer, 0);
  del_all_talkmsg();
  p().STATE &= ~state_held;
  talk_frame();
  p().STATE |= state_held;
  ask();
  talk_frame({key_mouse1});
  EXPECT_EQ(get_tbutton(&answer), 1) << "the click on the second answer takes it";
  EXPECT_EQ(answer, 1);
  del_all_talkmsg();
  del_all_tbutton();
  p().STATE &= ~state_held;
  key_nav_mode = 0;
  point(pointer_before[0], pointer_before[1]);
}

// Holding the left button and pressing the right one show a hidden cursor, but neither is a move
// of the mouse: the count of frames without one goes on, and once the button is up the cursor
// hides again at once.
TEST_F(FieldController, TheMouseButtonsShowTheIdleCursorWithoutRestartingItsCount) {
  grp_input.set_mouse_pos(100, 100);
  frame();
  for (int i = 0; i < 700; ++i) frame();
  ASSERT_EQ(mouse_idle, 1);
  const struct {
    const char* what;
    KeyCode button;
    int frames_down;
  } cases[] = {{"left held", key_mouse1, 2}, {"right pressed", key_mouse2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.frames_down; ++i) frame({c.button});
    EXPECT_EQ(mouse_idle, 0) << "shown while the button acts";
    frame();
    EXPECT_EQ(mouse_idle, 1) << "hidden again: still no move";
  }
}

// The developer overlay's pitch keys change the pitch alone: yaw and roll stay.
TEST_F(FieldController, TheDeveloperPitchKeysKeepYawAndRoll) {
  float before[3] = {};
  field_camera.get_angles(&before[0], &before[1], &before[2], nullptr, nullptr, nullptr);
  set_flag(flag_debug_overlay);
  field_camera.set_angles(10, 20, 7);
  const struct {
    KeyCode key;
    float pitch;
  } cases[] = {{key_up, 12}, {key_down, 10}};
  for (const auto& c : cases) {
    frame({key_lshift, c.key});
    float pitch = 0, yaw = 0, roll = 0;
    field_camera.get_angles(&pitch, &yaw, &roll, nullptr, nullptr, nullptr);
    EXPECT_EQ(pitch, c.pitch);
    EXPECT_EQ(yaw, 20.0f);
    EXPECT_EQ(roll, 7.0f);
  }
  clear_flag(flag_debug_overlay);
  field_camera.set_angles(before[0], before[1], before[2]);
}

// The developer overlay's z sets the eye from outside; x puts back the orbit that glides to the
// leader, its point a third of the way a frame.
TEST_F(FieldController, TheDeveloperXKeyPutsBackTheGlidingOrbit) {
  set_flag(flag_debug_overlay);
  field_camera.set_point_interp(camera_snap);
  field_camera.set_point_divisor(1.0f);
  frame({'z'});
  EXPECT_EQ(field_camera.get_mode(), camera_mode_outside_eye);
  frame();
  frame({'x'});
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  EXPECT_EQ(field_camera.get_point_interp(), camera_proportional);
  float x = 0, y = 0, z = 0;
  field_camera.update();
  field_camera.get_point(nullptr, nullptr, nullptr, &x, &y, &z);
  field_camera.set_point(x + 300, y, z);
  field_camera.update();
  float moved_x = 0;
  field_camera.get_point(nullptr, nullptr, nullptr, &moved_x, nullptr, nullptr);
  EXPECT_NEAR(moved_x, x + 100, 0.01f);
  frame();
  clear_flag(flag_debug_overlay);
}

// The developer overlay's zoom button steps the look distance by 250: out from 250 and below, in
// from 1750 and above (both ends included), and on the way it went in between.
TEST_F(FieldController, TheDeveloperZoomButtonStepsTheLookDistance) {
  set_flag(flag_debug_overlay);
  const struct {
    float from, to;
  } presses[] = {{200, 450}, {450, 700}, {1750, 1500}, {1800, 1550}, {1000, 750}, {250, 500}, {100, 350}};
  for (const auto& c : presses) {
    SCOPED_TRACE(c.from);
    field_camera.set_look_distance(c.from);
    frame({walk_test::key_joy_zoom});
    frame();
    float look = 0;
    field_camera.get_look_distance(&look, nullptr);
    EXPECT_FLOAT_EQ(look, c.to);
  }
  clear_flag(flag_debug_overlay);
}

TEST_F(FieldController, ABusyLeaderShowsTheBusyCursorAndDoesNotWalk) {
  p().STATE |= state_held;
  frame({key_up});
  EXPECT_EQ(cursor_act.qq, 9);
  EXPECT_FLOAT_EQ(p().X, 100);
}

TEST_F(FieldController, WalkingIntoATouchRoleQueuesItsTalk) {
  const int v = add_role(200, 100, 0, 500, state_touch_talk);
  role(v).TALK = 33;
  p().X = 100, p().Z = 500;
  frame();
  const float heading = field_camera.heading_to(p().X, p().Y, p().Z);
  role(v).X = 100 + 18 * std::sin(std::fmod(heading + 180, 360) * 0.01745f);
  role(v).Z = 500 - 18 * std::cos(std::fmod(heading + 180, 360) * 0.01745f);
  frame({key_up});
  EXPECT_EQ(find_talks_proc(200), 33);
  EXPECT_FLOAT_EQ(p().X, 100);
  clear_talks_proc();
}

// The first role of the map's list is met like any other: walking into it queues its talk.
TEST_F(FieldController, WalkingIntoATouchRoleFirstInTheListQueuesItsTalk) {
  const int v = add_role(200, 100, 0, 500, state_touch_talk);
  std::swap(role(v), role(leader));
  leader = v, player_role_index = v;
  MapRole& toucher = role(0);
  toucher.TALK = 33;
  p().X = 100, p().Z = 500;
  frame();
  const float heading = field_camera.heading_to(p().X, p().Y, p().Z);
  toucher.X = 100 + 18 * std::sin(std::fmod(heading + 180, 360) * 0.01745f);
  toucher.Z = 500 - 18 * std::cos(std::fmod(heading + 180, 360) * 0.01745f);
  frame({key_up});
  EXPECT_EQ(find_talks_proc(200), 33);
  EXPECT_FLOAT_EQ(p().X, 100);
  clear_talks_proc();
}

TEST_F(FieldController, SpaceStartsATalkThatIsQueuedWhenTheRoleHasTurned) {
  const int v = add_role(200, 150, 0, 500);
  role(v).TALK = 33;
  role(v).DIR = 0;
  p().DIR = 90;
  frame({key_space});
  EXPECT_TRUE(p().STATE & state_held);
  EXPECT_EQ(talk_partner_index, v);
  EXPECT_TRUE(role(v).STATE & state_turning);
  EXPECT_FLOAT_EQ(role(v).DIR, 270);
  EXPECT_EQ(role(v).turned_to_talk, 1);
  EXPECT_FLOAT_EQ(role(v).kept_dir, 0);
  update_field_roles();
  EXPECT_FALSE(role(v).STATE & state_turning);
  bool reported = false;
  for (const std::string& line : messages()) reported = reported || line.find("Talk[33]") != std::string::npos;
  EXPECT_TRUE(reported) << "the queued talk ran (and found no script)";
}

// A talk's countdown runs out while the field plays: the roles' update queues the timer's talk and
// ends the countdown, and the next update runs the talk.
TEST_F(FieldController, ACountdownThatRunsOutOnTheFieldQueuesAndRunsItsTalk) {
  const std::uint32_t clock = game_clock;
  set_talk_timer(5000, 44);
  game_clock = clock + 6000;
  update_field_roles();  // the time left is taken from the previous tick
  update_field_roles();
  EXPECT_FALSE(test_flag(flag_talk_countdown));
  EXPECT_EQ(find_talks_proc(timer_speaker), 44);
  update_field_roles();
  bool ran = false;
  for (const std::string& line : messages()) ran = ran || line.find("Talk[44]") != std::string::npos;
  EXPECT_TRUE(ran) << "the timer's talk ran (and found no script)";
  set_talk_timer(0, 0);
  clear_talks_proc();
  game_clock = clock;
}

// A role whose animation runs but cannot be had is reported once, not every frame.
TEST_F(FieldController, ARunningAnimationThatCannotBeHadIsReportedOnce) {
  const int v = add_role(200, 400, 0, 500, 0x20);  // STATE 0x20: its animation runs
  role(v).anim.act = 4444;
  for (int i = 0; i < 3; ++i) update_field_roles();
  int reports = 0;
  for (const std::string& line : messages()) reports += line.find("ACT:4444 QQ:0") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

// Right Shift with Escape hides the talk boxes, and again shows them.
TEST_F(FieldController, RightShiftWithEscapeHidesAndShowsTheTalkBoxes) {
  for (bool hidden : {true, false}) {
    frame({key_rshift, key_escape});
    EXPECT_EQ(test_flag(flag_talk_boxes_hidden) != 0, hidden);
    frame();
  }
  frame({key_lshift, key_escape});
  EXPECT_FALSE(test_flag(flag_talk_boxes_hidden)) << "the left Shift does not";
  clear_flag(flag_talk_boxes_hidden);
}

TEST_F(FieldController, SpaceFarFromEveryRoleOpensNothingAndEnterOpensTheMenu) {
  const int v = add_role(200, 400, 0, 500);
  role(v).TALK = 33;
  frame({key_space});
  EXPECT_FALSE(p().STATE & state_held);
  frame();
  role_bounds.on = 1;
  frame({key_enter});
  EXPECT_EQ(GameMode, mode_field) << "not while the bounds rectangle holds the player";
  role_bounds.on = 0;
  frame();
  frame({key_enter});
  EXPECT_EQ(GameMode, mode_menu);
  now_ += 200;
  // The menu's first frame: Enter, still held, is no longer a press there.
  grp_input.update_key(now_, key_enter, 1);
  grp_input.update_key(now_, key_escape, 1);
  input_menu_system();
  grp_input.update_key(now_ + 100, key_escape, 0);
  EXPECT_EQ(GameMode, mode_field) << "Escape leaves the menu";
  frame();
  frame({key_joy_button1});
  EXPECT_EQ(GameMode, mode_menu) << "the joystick's first button too";
}

TEST_F(FieldController, TheJoysticksFirstButtonTalksToARoleNearby) {
  const int v = add_role(200, 150, 0, 500);
  role(v).TALK = 33;
  frame({key_joy_button1});
  EXPECT_EQ(talk_partner_index, v);
  EXPECT_EQ(GameMode, mode_field);
}

TEST_F(FieldController, TurnsStepFiveDegreesAndApplyThePendingQq) {
  const int v = add_role(200, 400, 0, 500, state_turning | 0x2000);
  role(v).DIR = 0;
  role(v).turn_dir = 20;
  set_role_turn(&role(v));
  *role_var(role(v), 6) = 44;
  talk_partner_index = -1;
  update_field_roles();
  EXPECT_FLOAT_EQ(role(v).DIR, 5);
  EXPECT_EQ(role(v).anim.qq, 8) << "walking while it turns";
  update_field_roles();
  update_field_roles();
  EXPECT_FLOAT_EQ(role(v).DIR, 15);
  update_field_roles();
  EXPECT_FALSE(role(v).STATE & state_turning);
  EXPECT_FLOAT_EQ(role(v).DIR, 20);
  EXPECT_EQ(role(v).anim.qq, 44);
  EXPECT_EQ(*role_var(role(v), 6), 0);
}

// A turning record past the map's list (a stale one there) is no role: it does not turn.
TEST_F(FieldController, ARecordPastTheListDoesNotTurn) {
  const int past = add_role(200, 400, 0, 500, state_turning);
  role(past).DIR = 0;
  role(past).turn_dir = 20;
  set_role_turn(&role(past));
  --gmMapRoleCount;  // the record stays, the list ends before it
  talk_partner_index = -1;
  update_field_roles();
  EXPECT_FLOAT_EQ(role(past).DIR, 0);
  EXPECT_TRUE(role(past).STATE & state_turning);
}

// After a talk the partner takes back the pose it had (role variables 3 and 4), unless it is
// still busy or keeps its pose (STATE 0x4000).
TEST_F(FieldController, ARoleGetsItsKeptPoseBackOnceNotBusy) {
  const struct {
    const char* what;
    std::uint32_t state;
    std::uint16_t qq;
    bool restored;
    std::uint16_t kept = 7;
  } cases[] = {
      {"free", 0, 7, true},
      {"free, the kept pose QQ 1", 0, 1, true, 1},
      {"busy", state_held, 2, false},
      {"keeps its pose", 0x4000, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int v = add_role(std::uint16_t(300 + gmMapRoleCount), 400, 0, 500, c.state);
    role(v).anim.qq = 2;
    *role_var(role(v), 3) = c.kept;
    *role_var(role(v), 4) = 9;
    update_field_roles();
    EXPECT_EQ(role(v).anim.qq, c.qq);
    EXPECT_EQ(*role_var(role(v), 3), c.restored ? 0 : c.kept);
    if (!c.restored) continue;
    EXPECT_EQ(role(v).anim.delay, 9);
    EXPECT_EQ(role(v).anim.delay_count, 9) << "both delay words take the kept delay";
    EXPECT_NE(role(v).anim.state & act_state_restart, 0u) << "the kept animation starts again";
    EXPECT_EQ(*role_var(role(v), 4), 0);
  }
}

// When a role's turn ends, a role with nothing to say lets the held leader go; one with a talk
// keeps the leader held for it.
TEST_F(FieldController, AnEndedTurnLetsTheLeaderGoUnlessTheRoleHasATalk) {
  for (std::uint16_t talk : {0, 33}) {
    SCOPED_TRACE(talk);
    gmMapRoleCount = 1;
    const int v = add_role(200, 400, 0, 500, state_turning);
    role(v).TALK = talk;
    role(v).DIR = role(v).turn_dir = 90;  // already facing the way: the turn ends now
    p().STATE |= state_held;
    update_field_roles();
    EXPECT_FALSE(role(v).STATE & state_turning);
    EXPECT_EQ((p().STATE & state_held) != 0, talk != 0);
  }
  p().STATE &= ~state_held;
}

// A turn that ends while the controlled index lies past the map's list lets no record go: not a
// stale one past the list's end, and not whatever lies past a full list (the sanitizer build
// sees a write there).
TEST_F(FieldController, AnEndedTurnLetsNoRecordPastTheListGo) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "a full list" : "a stale record past the list");
    gmMapRoleCount = 0;
    const int v = add_role(200, 400, 0, 500, state_turning);
    role(v).DIR = role(v).turn_dir = 90;  // already facing the way: the turn ends now
    const int past = full ? map_role_capacity : add_role(300, 100, 0, 700, state_player | state_held);
    if (full) {
      for (int i = gmMapRoleCount; i < map_role_capacity; ++i) gmMapRole[i] = MapRole{};
      gmMapRoleCount = map_role_capacity;
    } else {
      --gmMapRoleCount;  // the record stays, the list ends before it
    }
    player_role_index = past;
    update_field_roles();
    EXPECT_FALSE(role(v).STATE & state_turning);
    if (!full) {
      EXPECT_TRUE(role(past).STATE & state_held);
    }
  }
  gmMapRoleCount = 1;
  player_role_index = leader;
}

// A controlled role's index past the map's list (a stale record there) runs no field frame.
TEST_F(FieldController, AControlledIndexPastTheListRunsNoFrame) {
  const int past = add_role(300, 100, 0, 700, state_player);
  --gmMapRoleCount;  // the record stays, the list ends before it
  player_role_index = past;
  frame({key_up});
  EXPECT_FLOAT_EQ(role(past).X, 100);
  EXPECT_FLOAT_EQ(role(past).Z, 700);
  frame();
  player_role_index = leader;
}

TEST_F(FieldController, NoRoleIsUpdatedInBattleOrOtherModes) {
  const int v = add_role(200, 400, 0, 500, state_turning);
  role(v).turn_dir = 90;
  set_role_turn(&role(v));
  for (int mode : {mode_battle, mode_shop_talk}) {
    GameMode = mode;
    update_field_roles();
    EXPECT_FLOAT_EQ(role(v).DIR, 0);
  }
}

TEST_F(FieldController, AJumpThatLandsClearsItsMotion) {
  p().STATE |= state_jumping;
  p().jump.current = {120, 0, 510, 0};
  p().jump.frames = 0;
  step_role_jump(leader, &p());
  EXPECT_FALSE(p().STATE & state_jumping);
  EXPECT_EQ(p().jump.started, 0);
}

// Queues the leader's own talk that makes it jump to (250, 0, 500) with the camera following.
void queue_leader_jump(std::uint16_t leader_id) {
  constexpr std::uint16_t jump_talk = 60;
  const int slot = talk_slot(jump_talk);
  ASSERT_TRUE(install_talk_file(slot, fixtures::talk_file_image(slot, {{jump_talk, fixtures::assemble_talk(
                                                                            "jump_role 1 250 0 500 20 1\nend\n")}})));
  gmTmpTalk = MapRole{};
  gmTmpTalk.RoleID = leader_id;
  gmTmpTalk.TALK = jump_talk;
  ASSERT_EQ(add_talks_proc(&gmTmpTalk), 1);
}

// A talk's jump with the camera following: the camera's point goes with the jumper, 100 above
// it, rising and falling with it until it lands.
TEST_F(FieldController, TheCameraFollowingAJumpRisesAndFallsWithIt) {
  ASSERT_NO_FATAL_FAILURE(queue_leader_jump(p().RoleID));
  float highest = 0;
  int frames = 0;
  // The game's frame updates the roles and runs the talks after the controller's input.
  update_field_roles();
  ASSERT_TRUE(p().STATE & state_jumping) << "the talk started the jump";
  for (; frames < 200; ++frames) {
    update_field_roles();
    if (!(p().STATE & state_jumping)) break;
    float x = 0, y = 0, z = 0;
    field_camera.get_point(&x, &y, &z, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(x, p().X) << "frame " << frames;
    EXPECT_FLOAT_EQ(y, p().Y + 100.0f) << "frame " << frames;
    EXPECT_FLOAT_EQ(z, p().Z) << "frame " << frames;
    highest = std::max(highest, y);
  }
  EXPECT_GT(frames, 2);
  EXPECT_LT(frames, 200) << "landed";
  EXPECT_GT(highest, 200.0f) << "the view rose with the jump";
  EXPECT_NEAR(p().X, 250.0f, 5.0f) << "where it was aimed";
  close_talk_data();
}

// The developer's edit mode: Caps Lock takes the next role and the view's point goes to it; a drag
// with the left button turns the view half a degree a pixel, right for yaw and up for pitch.
TEST_F(FieldController, InEditModeCapsLockTakesTheNextRoleAndALeftDragTurnsTheView) {
  const int v = add_role(200, 400, 30, 700);
  reset_edit_mode();
  set_flag(flag_edit_mode);
  auto caps_lock = [&] {
    now_ += 200;
    grp_input.update_key(now_, key_caps_lock, 0);  // seen up first, so that it counts as pressed
    grp_input.update_key(now_ + 50, key_caps_lock, 1);
    run_field();
    grp_input.update_key(now_ + 100, key_caps_lock, 0);
  };
  caps_lock();
  const float* point = field_camera_state.target_point;
  EXPECT_EQ(point[0], role(v).X);
  EXPECT_EQ(point[1], role(v).Y);
  EXPECT_EQ(point[2], role(v).Z);

  field_camera_state.target_angles[0] = 30, field_camera_state.target_angles[1] = 100;
  const int pointer[2] = {mouse_x, mouse_y};
  mouse_x = 300, mouse_y = 200;
  frame({key_mouse1});
  mouse_x = 340, mouse_y = 180;
  float pitch = 0, yaw = 0;
  for (const char* held : {"moved", "held still: the drag goes on from where the pointer is"}) {
    SCOPED_TRACE(held);
    frame({key_mouse1});
    field_camera.get_angles(&pitch, &yaw, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(yaw, 120);
    EXPECT_FLOAT_EQ(pitch, 40);
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
  frame();
  clear_flag(flag_edit_mode);
  reset_edit_mode();
}

TEST_F(FieldController, TheMKeyCyclesTheMinimapDisplay) {
  struct Step {
    int mode;
    bool translucent, hidden;
  } steps[] = {{1, true, false}, {2, true, true}, {0, false, false}, {1, true, false}};
  for (const Step& s : steps) {
    frame({'m'});
    frame();
    EXPECT_EQ(game_state_words[state_word_minimap_mode], std::uint32_t(s.mode));
    EXPECT_EQ(minimap.IsTranslucent() != 0, s.translucent);
    EXPECT_EQ(test_flag(flag_minimap_hidden) != 0, s.hidden);
  }
}

TEST_F(FieldController, TheFarDistanceNeverComesDownToTheNearOne) {
  view_near = 200;
  view_far = 600;
  for (int i = 0; i < 5; ++i) {
    frame({'j'});
    frame();
  }
  EXPECT_GT(view_far, view_near + 1);
  frame({'k'});
  EXPECT_FLOAT_EQ(view_far, 600);
}

// In edit mode a left drag turns the view round past a whole turn either way: a yaw dragged below
// 0 comes round from 360 and one past 360 from 0; a pitch dragged below 0 comes round from 360,
// but never lower than 270.
TEST_F(FieldController, InEditModeALeftDragTurnsRoundPastAWholeTurn) {
  reset_edit_mode();
  set_flag(flag_edit_mode);
  const int pointer[2] = {mouse_x, mouse_y};
  const struct {
    const char* what;
    float pitch, yaw;  // before the drag
    int dx, dy;        // the pointer's way, two pixels a degree
    float pitch_after, yaw_after;
  } drags[] = {
      {"yaw below 0", 30, 10, -40, 0, 30, 350},
      {"yaw past 360", 30, 350, 40, 0, 30, 10},
      {"pitch below 0", 10, 100, 0, 40, 350, 100},
      {"pitch far below 0", 10, 100, 0, 240, 270, 100},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.what);
    field_camera_state.target_angles[0] = d.pitch, field_camera_state.target_angles[1] = d.yaw;
    mouse_x = 300, mouse_y = 200;
    frame({key_mouse1});
    mouse_x = 300 + d.dx, mouse_y = 200 + d.dy;
    frame({key_mouse1});
    float pitch = 0, yaw = 0;
    field_camera.get_angles(&pitch, &yaw, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pitch, d.pitch_after);
    EXPECT_FLOAT_EQ(yaw, d.yaw_after);
    frame();
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
  clear_flag(flag_edit_mode);
  reset_edit_mode();
}

// In edit mode the button pressed last takes over from a drag of the other still held: after
// the right one, moving on changes the camera's distance and turns nothing; after the left one,
// it turns the view and leaves the distance.
TEST_F(FieldController, InEditModeTheButtonPressedLastTakesOverTheDrag) {
  reset_edit_mode();
  set_flag(flag_edit_mode);
  const int pointer[2] = {mouse_x, mouse_y};
  const struct {
    KeyCode first, second;
    float pitch, yaw, look;  // after the pointer went 40 right and 40 down
  } drags[] = {{key_mouse1, key_mouse2, 30, 100, 1200}, {key_mouse2, key_mouse1, 10, 120, 1000}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.second == key_mouse2 ? "the right one last" : "the left one last");
    field_camera_state.target_angles[0] = 30, field_camera_state.target_angles[1] = 100;
    field_camera_state.look_distance = field_camera_state.distance = 1000;
    field_camera.set_look_distance(1000);
    field_camera.set_distance(1000);
    mouse_x = 300, mouse_y = 200;
    frame({d.first});
    frame({d.first, d.second});
    mouse_x = 340, mouse_y = 240;
    frame({d.first, d.second});
    float pitch = 0, yaw = 0, look = 0;
    field_camera.get_angles(&pitch, &yaw, nullptr, nullptr, nullptr, nullptr);
    field_camera.get_look_distance(&look, nullptr);
    EXPECT_FLOAT_EQ(pitch, d.pitch);
    EXPECT_FLOAT_EQ(yaw, d.yaw);
    EXPECT_FLOAT_EQ(look, d.look);
    frame();
  }
  mouse_x = pointer[0], mouse_y = pointer[1];
  clear_flag(flag_edit_mode);
  reset_edit_mode();
}

// Enter opens the menu and starts the count of frames without a mouse move afresh: back on the
// field, the pointer hides after 600 whole frames, however long it had been still before.
TEST_F(FieldController, EnterOpensTheMenuAndStartsTheIdleCountAfresh) {
  grp_input.set_mouse_pos(100, 100);
  frame();
  for (int i = 0; i < 300; ++i) frame();
  frame({key_enter});
  ASSERT_EQ(GameMode, mode_menu);
  SFLB_call_menu_system(MODE_LEAVE, 0, 0);
  ASSERT_EQ(GameMode, mode_field);
  for (int i = 0; i < 599; ++i) frame();
  EXPECT_EQ(mouse_idle, 0) << "599 frames after the menu";
  frame();
  EXPECT_EQ(mouse_idle, 1) << "600 frames";
}

// A turn across north passes through 0: stepping up from 355 it stands at 0 (not 359) on its way to
// 10; stepping down from 0 it wraps to 359, then steps on from there to 350.
TEST_F(FieldController, ATurnAcrossNorthStepsThroughZero) {
  const struct {
    const char* what;
    float from, to;
    std::vector<float> steps;  // DIR after each update while it turns
  } turns[] = {
      {"up past 360", 350, 10, {355, 0, 5}},
      {"down past 0", 10, 350, {5, 0, 359, 354}},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.what);
    const int v = add_role(200, 400, 0, 500, state_turning);
    role(v).DIR = t.from;
    role(v).turn_dir = t.to;
    set_role_turn(&role(v));
    talk_partner_index = -1;
    for (float dir : t.steps) {
      update_field_roles();
      ASSERT_TRUE(role(v).STATE & state_turning) << dir;
      EXPECT_FLOAT_EQ(role(v).DIR, dir);
    }
    update_field_roles();
    EXPECT_FALSE(role(v).STATE & state_turning) << "the turn ends in the window of its direction";
    EXPECT_FLOAT_EQ(role(v).DIR, t.to);
  }
}

// The talk partner's ended turn queues its talk, unless a script starts that talk (STATE 0x80000):
// then the turn only clears the mark, and the next ended turn queues the talk.
TEST_F(FieldController, AnEndedTurnQueuesThePartnersTalkUnlessAScriptStartsIt) {
  const int v = add_role(200, 400, 0, 500, state_turning | state_script_starts_talk);
  role(v).TALK = 33;
  role(v).DIR = role(v).turn_dir = 90;  // already facing the way: the turn ends now
  talk_partner_index = v;
  auto talks_run = [&] {
    int n = 0;
    for (const std::string& line : messages()) n += line.find("Talk[33]") != std::string::npos;
    return n;
  };
  update_field_roles();
  update_field_roles();
  EXPECT_EQ(talks_run(), 0);
  EXPECT_FALSE(role(v).STATE & state_script_starts_talk);
  role(v).STATE |= state_turning;
  update_field_roles();
  update_field_roles();
  EXPECT_EQ(talks_run(), 1) << "the queued talk ran (and found no script)";
  talk_partner_index = -1;
}

// A role that walked while it turned (STATE 0x2000 or 0x8000) stands again when the turn ends;
// any other keeps its pose.
TEST_F(FieldController, ARoleThatWalkedWhileTurningStandsWhenTheTurnEnds) {
  const struct {
    std::uint32_t state;
    std::uint16_t qq_after;
  } cases[] = {{0x2000, 0}, {0x8000, 0}, {0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const int v = add_role(200, 400, 0, 500, state_turning | c.state);
    role(v).DIR = 0;
    role(v).turn_dir = 10;
    set_role_turn(&role(v));
    role(v).anim.qq = 5;
    talk_partner_index = -1;
    update_field_roles();
    EXPECT_EQ(role(v).anim.qq, c.state ? 8 : 5) << "walking while it turns";
    update_field_roles();
    ASSERT_FALSE(role(v).STATE & state_turning);
    EXPECT_EQ(role(v).anim.qq, c.qq_after);
  }
}

// The roles' update plays a frame of the animation of each role on the map whose animation runs
// (STATE 0x20): not of one standing still, off the map, or of the party (RoleID above 0xFF00).
TEST_F(FieldController, TheUpdatePlaysTheAnimationsOfTheRunningRolesOnTheMap) {
  constexpr std::uint16_t four_frames = 5210;
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(four_frames, "PA 0; ED; PA 1; ED; PA 2; ED; PA 3; ED; OV"));
  const struct {
    const char* what;
    std::uint16_t id;
    std::uint32_t state;
    bool plays;
  } roles[] = {
      {"running", 200, 0x20, true},         {"standing still", 200, 0, false},
      {"the last map id", 0xFF00, 0x20, true}, {"a party id", 0xFF01, 0x20, false},
      {"off the map", 200, 0x20 | state_off_map, false},
  };
  for (const auto& c : roles) {
    SCOPED_TRACE(c.what);
    gmMapRoleCount = 1;
    const int v = add_role(c.id, 200, 0, 500, c.state);
    role(v).anim = ActInstance{};
    role(v).anim.act = four_frames;
    ASSERT_NE(Take_3dActData(&role(v).anim), 0);
    const auto first = role(v).anim.picture;
    update_field_roles();
    update_field_roles();
    EXPECT_EQ(role(v).anim.picture, c.plays ? first + 2 : first);
  }
}

// A role's scripted path waits while the edit mode is on and walks on once it is off.
TEST_F(FieldController, APathWaitsThroughTheEditMode) {
  const int v = add_role(200, 200, 0, 500);
  RolePath path;
  path.role = &role(v);
  path.target[0] = 300, path.target[2] = 500;
  path.speed = 10;
  add_role_path(&path);
  set_flag(flag_edit_mode);
  update_field_roles();
  EXPECT_FLOAT_EQ(role(v).X, 200);
  clear_flag(flag_edit_mode);
  update_field_roles();
  EXPECT_FLOAT_EQ(role(v).X, 210);
  del_all_role_path();
}

// While the leader jumps, its shadow goes along on the floor beneath it as long as the floor is
// within reach (100 below its feet); higher up the shadow waits where it was last set, until the
// jumper comes down within reach again.
TEST_F(FieldController, AJumpersShadowFollowsItOnTheFloorWithinReach) {
  ASSERT_NO_FATAL_FAILURE(queue_leader_jump(p().RoleID));
  update_field_roles();
  ASSERT_TRUE(p().STATE & state_jumping);
  auto shadow = [&] {
    G3dVector c{};
    for (const G3dVertex& v : p().shadow_quad) c.x += v.x / 4, c.y += v.y / 4, c.z += v.z / 4;
    return c;
  };
  int low = 0, high = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const G3dVector before = shadow();
    update_field_roles();
    if (!(p().STATE & state_jumping)) break;
    SCOPED_TRACE(frame);
    const G3dVector now = shadow();
    EXPECT_GT(p().Y, 0.0f) << "in the air, at the jump's height";
    const bool within_reach = p().Y <= 100.0f;
    (within_reach ? low : high) += 1;
    EXPECT_NEAR(now.x, within_reach ? p().X : before.x, 0.01);
    EXPECT_NEAR(now.z, within_reach ? p().Z : before.z, 0.01);
    EXPECT_NEAR(now.y, 1, 0.01) << "just above the floor at 0";
  }
  EXPECT_GT(low, 2);
  EXPECT_GT(high, 2);
  close_talk_data();
}

}  // namespace
