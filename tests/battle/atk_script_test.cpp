// ATK scripts: the pool and its table, starting and stepping slots, the flow of every command,
// waits, jumps, the random jump, the shake, and the refusals of bad scripts.
#include <cmath>
#include <functional>
#include <sstream>

#include "battle/atk/atk_script.h"
#include "script/ai_run.h"
#include "battle/fight.h"
#include "battle/fight_choice.h"
#include "battle/menu/fight_target.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "g3d/screen_tile_fade.h"
#include "g3d/view_zoom.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"
#include "data/map_role.h"
#include "core/frame_timer.h"
#include "core/log.h"
#include "core/paths.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "g3d/screen_tile_fade_seams.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "tests/battle/camera_probe.h"
#include "tests/fixtures/battle_ground_kit.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/sound/sound_test.h"
#include "ui/talk_msg_seams.h"

namespace atk_script_test {
namespace {
using namespace battle_test;
using fixtures::assemble_atk;
using fixtures::Bytes;

class Atk : public BattleTest {
 protected:
  Atk() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    game_clock = 1000;
    free_fight_atk_data();
    fight_ally_count = 1;
    fight_enemy_count = 1;
    member(0, 1);
    enemy(0, 1);
    ActMan = 6;
    fight_main_target = 0;
    targets[0] = &gmFightMan[0];
    clean_camera();
    del_all_talkmsg();
  }
  ~Atk() override {
    free_fight_atk_data();
    clean_camera();
    del_all_talkmsg();
  }
  static void clean_camera() {
    fight_cam_setup = FightCamSetup{};
    fight_camera = Camera{};
    fight_camera_save();
    view_scale = 10.0f;
    fight_shake = FightShake{};
    SelMan = 0;
  }
  void load(const std::map<std::uint16_t, Bytes>& scripts) { install_atk_data(fixtures::atk_gll_image(scripts)); }
  void load(const std::string& source) { load({{1, assemble_atk(source)}}); }
  int start(std::uint16_t n = 1) { return fight_atk_start(n, &gmFightMan[6], targets, 1); }
  int reports(const std::string& text) const {
    std::istringstream in(dir.read("debug.txt"));
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
  }
  static AtkTalkEvent& slot(int i = 0) { return atk_slots[i]; }
  // The actor (6) at home, its turn running, and its main target (0) at a slant from it.
  static FightMan& walker_before_its_target() {
    FightMan& a = gmFightMan[6];
    a.pos = a.home = G3dVector{300, 0, -300, 0};
    a.state = 0;
    a.SetTurnDone(0);
    gmFightMan[0].pos = G3dVector{-100, 0, 170, 0};
    return a;
  }
  fixtures::TempFolder dir{true};
  FightMan* targets[2] = {};
};

const std::string bad = " atk \xAB\xFC\xA5O\xBF\xF9\xBB~";

TEST_F(Atk, TheTableEndsWhereTheFirstScriptBegins) {
  load({{1, assemble_atk("end")}, {3, assemble_atk("group; end")}});
  EXPECT_EQ(atk_script_count(), 3);
  std::size_t at = 0;
  EXPECT_FALSE(atk_script_start(0, &at));
  EXPECT_FALSE(atk_script_start(4, &at));
  EXPECT_TRUE(atk_script_start(3, &at));
  Bytes file = fixtures::atk_gll_image({{1, assemble_atk("end")}});
  file[16] = 0xF0, file[17] = 0xFF;  // an offset far outside the pool
  install_atk_data(file);
  EXPECT_FALSE(atk_script_start(1, &at));
}

TEST_F(Atk, AFileOfSixteenBytesIsMissing) {
  dir.write("ATK.gll", std::string(16, '\0'));
  open_fight_atk_data();
  EXPECT_EQ(atk_script_count(), 0);
  EXPECT_EQ(reports("ATK.gll"), 1);
}

TEST_F(Atk, EachCommandTakesItsBytesAndItsFlow) {
  // Commands that act at once: their size, and whether the step goes on (C) or yields (Y).
  struct Case {
    std::uint16_t op;
    int size;
    char flow;
  } cases[] = {{0, 2, 'C'},  {2, 6, 'Y'},  {3, 6, 'Y'},  {4, 2, 'Y'},  {7, 8, 'Y'},  {8, 8, 'Y'},  {9, 32, 'Y'},
               {12, 10, 'C'}, {13, 4, 'Y'}, {14, 4, 'C'}, {20, 4, 'Y'}, {21, 4, 'Y'}, {22, 2, 'Y'}, {26, 4, 'Y'},
               {27, 8, 'Y'}, {28, 4, 'Y'}, {29, 4, 'Y'}, {30, 2, 'C'}, {31, 2, 'Y'}, {32, 4, 'C'}, {33, 4, 'C'},
               {34, 4, 'C'}, {35, 4, 'C'}, {36, 2, 'C'}, {37, 2, 'C'}, {42, 8, 'C'}, {43, 4, 'Y'}, {44, 4, 'C'},
               {45, 4, 'C'}, {46, 4, 'C'}, {47, 4, 'C'}, {48, 4, 'Y'}, {50, 4, 'Y'}, {51, 4, 'C'}, {52, 14, 'Y'},
               {53, 6, 'Y'}, {54, 8, 'Y'}, {55, 8, 'Y'}, {56, 14, 'Y'}, {57, 4, 'Y'}, {58, 16, 'Y'}, {59, 7, 'Y'},
               {61, 4, 'Y'}, {62, 2, 'Y'}, {63, 4, 'Y'}, {64, 4, 'Y'}, {66, 14, 'Y'}, {70, 4, 'Y'}, {73, 4, 'Y'},
               {74, 2, 'Y'}, {75, 2, 'Y'}, {76, 2, 'Y'}, {78, 2, 'Y'}, {79, 4, 'Y'}, {80, 2, 'Y'}, {81, 4, 'C'},
               {84, 2, 'Y'}};
  for (const Case& c : cases) {
    reset();
    member(0, 1), enemy(0, 1);
    ActMan = 6, fight_main_target = 0, fight_ally_count = 1, fight_enemy_count = 1;
    free_fight_atk_data();
    Bytes script{std::uint8_t(c.op), std::uint8_t(c.op >> 8)};
    script.resize(std::size_t(c.size), 0);
    const Bytes tail = assemble_atk("group; end");
    script.insert(script.end(), tail.begin(), tail.end());
    load({{1, script}});
    ASSERT_EQ(start(), 1) << c.op;
    const std::size_t base = 4;  // the script starts after the one-entry table
    const std::size_t want = c.flow == 'Y' ? base + std::size_t(c.size) : base + std::size_t(c.size) + 2;
    EXPECT_EQ(slot().pc, want) << "opcode " << c.op;
    EXPECT_EQ(reports(bad), 0) << c.op;
  }
}

TEST_F(Atk, TheFirstStepRunsAtTheStartAndTwoStartsStepTheFirstAgain) {
  load({{1, assemble_atk("group; group; group; end")}, {2, assemble_atk("group; end")}});
  start(1);
  EXPECT_EQ(slot(0).pc, 8u + 2);
  start(2);
  EXPECT_EQ(slot(0).pc, 8u + 4) << "stepped again by the second start";
  EXPECT_EQ(slot(1).pc, 16u + 2);
  EXPECT_EQ(atk_active_count, 2);
}

TEST_F(Atk, TheEndMarkFreesTheSlotAndEndsTheTurn) {
  load("end");
  gmFightMan[6].SetTurnDone(0);
  start();
  EXPECT_EQ(slot().atk, 0);
  EXPECT_EQ(atk_active_count, 0);
  EXPECT_EQ(gmFightMan[6].IsTurnDone(), 1);
  EXPECT_EQ(fight_hp_pass_requested, 1);
}

TEST_F(Atk, AScriptThatCannotStartEndsTheActingUnitsTurn) {
  load("wait_time 100; end");
  for (int i = 0; i < atk_slot_count; ++i) EXPECT_EQ(start(), 1);
  EXPECT_EQ(atk_active_count, 16);
  gmFightMan[6].SetTurnDone(0);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(gmFightMan[6].IsTurnDone(), 1);
  free_fight_atk_slots();
  gmFightMan[6].SetTurnDone(0);
  EXPECT_EQ(start(7), 0) << "no such script";
  EXPECT_EQ(gmFightMan[6].IsTurnDone(), 1);
}

// The battle's timed waits keep a clock of their own: a field role's wait (AI opcode 16) that was
// under way when the battle began still measures from its own start afterwards.
TEST_F(Atk, ATimedWaitLeavesTheFieldAisWaitClockAlone) {
  ai_wait_start = ai_wait_now = 500;
  load("wait_time 10; group; end");
  start();
  game_clock += 100;
  fight_atk_run();
  ASSERT_EQ(slot().pc, 8u) << "the wait ran and passed";
  EXPECT_EQ(ai_wait_start, 500u);
  EXPECT_EQ(ai_wait_now, 500u);
}

TEST_F(Atk, ATimedWaitOfZeroTakesTwoSteps) {
  load("wait_time 0; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u) << "the clock started";
  fight_atk_run();
  EXPECT_EQ(slot().pc, 8u);
  load("wait_time 10; group; end");
  free_fight_atk_slots();
  start();
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u) << "99 ms is not 100";
  game_clock += 100;
  fight_atk_run();
  EXPECT_EQ(slot().pc, 8u);
}

TEST_F(Atk, TheWaitForTheOutcomeTakesAHitBit) {
  load("wait_outcome; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u);
  fight_command_outcome = 0x20000000;
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u);
  fight_command_outcome = 0x80000000;
  fight_atk_run();
  EXPECT_EQ(slot().pc, 6u);
  EXPECT_EQ(fight_command_outcome, 0);
}

TEST_F(Atk, GroupModeStaysForACameraScriptInTheSameSlot) {
  load({{1, assemble_atk("group; end")}, {2, assemble_atk("camera_done; end")}});
  start(1);
  fight_atk_run();
  ASSERT_EQ(slot().atk, 0);
  fight_atk_start_cam(2);
  EXPECT_EQ(slot().group, 1) << "a camera script keeps the slot's group mode";
  EXPECT_EQ(slot().actor, nullptr) << "but none of its units";
  EXPECT_EQ(slot().target_count, 0);
}

// A camera script started while a member's menu is open, in the slot the member's last action
// used, ends at its end mark no one's turn: the member keeps choosing.
TEST_F(Atk, ACameraScriptsEndLeavesTheTurnOfTheSlotsLastActor) {
  load({{1, assemble_atk("end")}, {2, assemble_atk("end")}});
  FightMan& hero = gmFightMan[0];
  ASSERT_EQ(fight_atk_start(1, &hero, targets, 1), 1);
  ASSERT_EQ(slot().atk, 0) << "the hero's action has ended";
  hero.SetTurnDone(0);
  hero.atb = 1000;
  ActMan = 0;  // the hero's menu is open
  fight_atk_start_cam(2);
  EXPECT_EQ(slot().atk, 0) << "the camera script has run to its end";
  EXPECT_EQ(hero.IsTurnDone(), 0);
  EXPECT_EQ(hero.atb, 1000);
}

// A camera script starts by its number, the first one too; number 0 starts none and, unlike an
// action's script, is not reported.
TEST_F(Atk, ACameraScriptStartsByItsNumberAndZeroQuietlyStartsNone) {
  load({{1, assemble_atk("group; end")}, {2, assemble_atk("group; group; end")}});
  for (const std::uint16_t n : {1, 2}) {
    free_fight_atk_slots();
    fight_atk_start_cam(n);
    EXPECT_EQ(slot().atk, n);
    EXPECT_GT(slot().pc, 4u) << n << ": it ran";
  }
  free_fight_atk_slots();
  fight_atk_start_cam(0);
  EXPECT_EQ(slot().atk, 0);
  EXPECT_EQ(reports("Atk"), 0);
}

TEST_F(Atk, TheRandomJumpPicksByTheClock) {
  load("random_jump [@a @b]; a: group; end; b: group; group; end");
  for (std::uint32_t clock : {0u, 1u, 2u, 3u}) {
    free_fight_atk_slots();
    game_clock = clock;
    start();
    const std::uint32_t v = ((clock * 214013u + 2531011u) >> 16) & 0x7FFF;
    const std::size_t a = 4 + 2 + 12;  // after the opcode and the table of two and its end
    EXPECT_EQ(slot().pc, v % 2 == 0 ? a : a + 4) << clock;
  }
}

TEST_F(Atk, AnEmptyRandomTableIsReportedAndTheScriptGoesOn) {
  load("random_jump []; group; end");
  start();
  EXPECT_EQ(reports(bad), 1);
  EXPECT_EQ(slot().atk, 1);
  EXPECT_EQ(slot().pc, 4u + 6);
}

TEST_F(Atk, BadCommandsAreReportedOnceAndEndTheScript) {
  struct Case {
    const char* name;
    Bytes script;
  } cases[] = {
      {"no command", Bytes{10, 0, 0xFF, 0xFF}},
      {"truncated operand", Bytes{38, 0, 1, 2}},
      {"jump outside", assemble_atk("jump 4000L; end")},
      {"unended table", Bytes{60, 0, 8, 0, 0, 0}},
      {"endless loop", assemble_atk("top: jump @top")},
  };
  for (const Case& c : cases) {
    reset();
    member(0, 1), enemy(0, 1);
    ActMan = 6, fight_main_target = 0;
    free_fight_atk_data();
    reset_debug_log(nullptr);
    load({{1, c.script}});
    start();
    EXPECT_EQ(slot().atk, 0) << c.name;
    EXPECT_EQ(reports(bad), 1) << c.name;
    EXPECT_EQ(gmFightMan[6].IsTurnDone(), 1) << c.name;
  }
}

TEST_F(Atk, CommandsWithoutAnActingUnitPassAndReportOnce) {
  ActMan = -1;
  fight_main_target = -1;
  load("walk_to_target 10; set_pose 25; set_act 3; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u + 4 + 4) << "14 continues, 21 yields";
  fight_atk_run();
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 4 + 4 + 4 + 2);
  EXPECT_EQ(reports("no unit"), 1);
}

TEST_F(Atk, TheYinYangJumpsReadTheGuardsMarkSide) {
  FightMan& a = gmFightMan[6];
  a.monster.yang = 20;  // a yang guard: mark side 1
  load("jump_if_yang @yes; group; end; yes: group; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u + 6 + 4 + 2) << "taken";
  free_fight_atk_slots();
  load("jump_if_yin @yes; group; end; yes: group; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u + 6) << "passed";
}

TEST_F(Atk, TheShakeDecaysToZeroInSixtyFrames) {
  load("shake 1; end");
  start();
  EXPECT_EQ(fight_shake_offset(), 10.0f);
  EXPECT_EQ(fight_shake_offset(), 10.0f) << "reading does not move the shake";
  fight_shake_step();
  int frames = 1;
  while (fight_shake.amp > 0 && frames < 1000) fight_shake_step(), ++frames;
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(fight_shake.on, 1);
  for (int f = 0; f < 30; ++f) {
    fight_shake_step();
    EXPECT_EQ(fight_shake_offset(), 0.0f) << "still after its end, frame " << f;
  }
  fight_shake.hold = 1;
  load("shake 0; wait_time 0; shake_hold; end");
  free_fight_atk_slots();
  start();
  EXPECT_EQ(fight_shake.on, 0);
  EXPECT_EQ(fight_shake.hold, 0) << "the stop clears the hold";
  for (int step = 0; step < 3; ++step) fight_atk_run();
  EXPECT_EQ(fight_shake.hold, 1);
  EXPECT_EQ(fight_shake.on, 0) << "a hold starts no shake";
  EXPECT_EQ(fight_shake_offset(), 0.0f);
}

TEST_F(Atk, TheHitAppliesTheActionToTheSlotsTargets) {
  FightMan& a = gmFightMan[6];
  a.state = 1;
  a.sure_hit = 1;
  a.SetStatWord(8, 50);
  load("hit; end");
  start();
  EXPECT_GT(gmFightMan[0].hp_pending, 0);
  EXPECT_EQ(gmFightMan[0].HitNumberCount(), 1);
}

TEST_F(Atk, ARefusedStartReportsAndDoesNothingElse) {
  load("group; group; group; end");
  start();
  ASSERT_EQ(slot().pc, 4u + 2);
  fight_shake.hold = 1;
  gmFightMan[6].SetTurnDone(0);
  EXPECT_EQ(fight_atk_start(0, &gmFightMan[6], targets, 1), 0);
  EXPECT_EQ(reports("Atk\xB8\xB9\xBD""X0!!"), 1);
  EXPECT_EQ(slot().pc, 4u + 2) << "no script was stepped";
  EXPECT_EQ(fight_shake.hold, 1);
  EXPECT_EQ(gmFightMan[6].IsTurnDone(), 1) << "the acting unit's turn still ends";
}

TEST_F(Atk, SixteenBusySlotsStepAndSaveButReportNothing) {
  std::string many;
  for (int i = 0; i < 40; ++i) many += "group; ";
  load(many + "end");
  for (int i = 0; i < atk_slot_count; ++i) ASSERT_EQ(start(), 1);
  const std::size_t pc = slot(0).pc;
  fight_shake.hold = 1;
  fight_cam_setup.point[0] = 77;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(reports("Atk Talk"), 0) << "only more than sixteen is reported";
  EXPECT_EQ(slot(0).pc, pc + 2) << "every running script stepped";
  EXPECT_EQ(fight_shake.hold, 0);
  fight_cam_setup.point[0] = 5;
  fight_camera_overview();
  EXPECT_EQ(fight_cam_setup.point[0], 77) << "the camera was saved";
}

// A script's distance speed sets how far a gliding camera moves toward its distance a frame.
TEST_F(Atk, TheDistanceSpeedCommandSetsTheCamerasStepTowardItsDistance) {
  load("camera_dist_speed 7; end");
  start();
  Camera& c = fight_camera;
  c.set_dist_interp(camera_constant_speed);
  c.set_look_distance(1100);
  c.update();
  float look = 0;
  c.get_look_distance(nullptr, &look);
  const float before = look;
  c.update();
  c.get_look_distance(nullptr, &look);
  EXPECT_FLOAT_EQ(look - before, 7.0f);
}

TEST_F(Atk, AnActionStartsFromASavedCameraThatTheOverviewRestores) {
  struct Goal {
    float point[3], angles[3], distance[2];
  } before{{15, 40, -240}, {16, 359, 0}, {1600, 1500}};
  FightCamSetup& s = fight_cam_setup;
  for (int i = 0; i < 3; ++i) s.point[i] = before.point[i], s.angles[i] = before.angles[i];
  s.distance[0] = before.distance[0], s.distance[1] = before.distance[1];
  s.speed[0] = 10, s.divisor[0] = 4;
  view_scale = 30.0f;
  load("wait_time 0; camera_point_speed 99; camera_overview; end");
  start();
  s.point[0] = s.angles[1] = s.distance[1] = 1;  // a script's camera commands move the goal
  for (int step = 0; step < 3; ++step) fight_atk_run();
  ASSERT_EQ(slot().atk, 0);
  EXPECT_EQ(view_scale, 10.0f);
  EXPECT_EQ(s.point[0], 15);
  EXPECT_EQ(s.angles[1], 359);
  EXPECT_EQ(s.distance[1], 1500);
  EXPECT_EQ(s.speed[1], 5000);
  EXPECT_EQ(s.speed[2], 200);
  EXPECT_EQ(s.divisor[1], 5);
  EXPECT_EQ(s.divisor[2], 20);
  Camera& c = fight_camera;
  EXPECT_EQ(c.get_mode(), 1);
  EXPECT_EQ(c.get_point_interp(), 1);
  float gx = 0, gy = 0, gz = 0, look = 0;
  c.get_point(&gx, &gy, &gz, nullptr, nullptr, nullptr);
  c.get_look_distance(&look, nullptr);
  EXPECT_EQ(gx, 15);
  EXPECT_EQ(gz, -240);
  EXPECT_EQ(look, 1500);
  float eye = 0;
  c.get_distance(&eye, nullptr);
  EXPECT_EQ(eye, 1600) << "the eye distance is the block's first";
  c.update();
  c.get_point(nullptr, nullptr, nullptr, &gx, &gy, &gz);
  EXPECT_EQ(gx, 15) << "the goal block's point speed, not the script's, with a snap";
  set_flag(flag_battle_camera_held);
  s.point[0] = 3;
  fight_camera_overview();
  EXPECT_EQ(s.point[0], 3) << "a held camera stays";
  clear_flag(flag_battle_camera_held);
}

TEST_F(Atk, ASnappingCameraWaitGivesTheGoalOnItsLastStepToo) {
  fight_camera.set_point_interp(1);
  fight_cam_setup.instant = 1;
  load("camera_point 100L 0L 0L; group; end");
  start();
  float x = 0;
  fight_camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
  EXPECT_EQ(x, 100) << "snapped on the first step";
  fight_cam_setup.point[0] = 300;  // the goal moved since (a follow)
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 14);
  fight_camera.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
  EXPECT_EQ(x, 300) << "the finishing step snaps as well";
}

// The camera that follows the actor aims at the actor's place plus the offset, and keeps both for
// the frames to come.
TEST_F(Atk, TheFollowingCameraAimsAtTheActorPlusItsOffset) {
  FightMan& actor = gmFightMan[6];
  actor.pos = G3dVector{100, 20, -300, 0};
  fight_camera.set_point_interp(1);
  load("camera_follow_actor 5 30 -7; end");
  start();
  EXPECT_EQ(fight_cam_follow_unit, &actor);
  EXPECT_EQ(fight_cam_setup.point[0], 105.0f);
  EXPECT_EQ(fight_cam_setup.point[1], 50.0f);
  EXPECT_EQ(fight_cam_setup.point[2], -307.0f);
  EXPECT_EQ(fight_cam_follow_offset.y, 30.0f);
}

TEST_F(Atk, FadeOthersSparesByItsMode) {
  fight_ally_count = 2, fight_enemy_count = 4;
  member(1, 1);
  for (int k = 1; k < 4; ++k) enemy(k, 1);
  gmFightMan[9].dead = 1;
  ActMan = 0;
  SelMan = 2;  // unit 8
  targets[0] = &gmFightMan[7];
  const struct {
    int mode;
    std::vector<int> faded;
  } cases[] = {
      {1, {0, 1, 6}},
      {2, {1, 6, 7, 8}},
      {3, {1, 6, 8}},
      {4, {}},
  };
  for (const auto& c : cases) {
    for (FightMan& u : gmFightMan) u.StartFade(0, 0), u.fade_step = 0;
    free_fight_atk_slots();
    load("fade_others 1 " + std::to_string(c.mode) + " 7; end");
    start();
    std::vector<int> faded;
    for (int k = 0; k < fight_unit_slots; ++k)
      if (gmFightMan[k].fade_step == 7) faded.push_back(k);
    EXPECT_EQ(faded, c.faded) << "mode " << c.mode;
  }
}

TEST_F(Atk, TheSceneLightAimsAtAnOpaqueFade) {
  screen_fade = ScreenFade{};
  screen_fade.target_alpha = 9;
  load("scene_light 5 1 2 3 4 5 6; end");
  start();
  EXPECT_EQ(screen_fade.target_alpha, 255);
  EXPECT_EQ(screen_fade.target_red, 4);
  EXPECT_EQ(screen_fade.target_blue, 6);
  EXPECT_EQ(scene_light.alpha, 255);
  EXPECT_EQ(scene_light.green, 2);
  EXPECT_EQ(scene_light.step, 5.0f);
  scene_light = SceneLight{};
  screen_fade = ScreenFade{};
}

TEST_F(Atk, AWalkOrJumpWithoutAWalkerStillUsesUpTheOffset) {
  ActMan = -1;
  for (const char* walk : {"walk_to_target 10", "jump_to_target 2"}) {
    free_fight_atk_slots();
    load(std::string("offset 50L 60L 70L; ") + walk + "; group; end");
    start();
    fight_atk_run();
    EXPECT_EQ(atk_shared.offset.x, 0.0f) << walk;
    EXPECT_EQ(atk_shared.offset.z, 0.0f) << walk;
  }
}

TEST_F(Atk, ABranchTestWithoutItsTargetIsReportedOnceAndPassed) {
  targets[0] = nullptr;
  load("jump_if_branch @x; group; end; x: group; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u + 6);
  EXPECT_EQ(reports("no unit"), 1);
}

// One rule for a command that needs a unit the script does not have (a camera script has no
// actor, no targets and no main target): one report, and the command passes. The way home still
// starts without a main target, aimed from the actor's own place.
TEST_F(Atk, ACommandWithoutItsUnitIsReportedOnceAndPassed) {
  const struct {
    const char* source;
    bool camera;   // run as a camera script: no actor and no targets
    std::size_t at;  // where the command leaves the script (script 2 starts at 8)
  } cases[] = {
      {"emitter_at_actor 1 0 0; group; end", true, 8 + 8},
      {"emitter_slot 1 2 0 0; group; end", true, 8 + 10 + 2},
      {"camera_follow_target 1 2 3; group; end", true, 8 + 8 + 2},
      {"camera_follow_actor 1 2 3; group; end", true, 8},  // a camera wait: it stays for its goal
      {"model_point 3; group; end", true, 8 + 4},
      {"jump_if_guest @x; group; end; x: group; group; end", true, 8 + 6},
      {"jump_home; end", false, 8},
      {"walk_home 7; end", false, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    reset_debug_log(nullptr);
    free_fight_atk_slots();
    fight_main_target = -1;
    gmFightMan[6].state = 0;
    gmFightMan[6].SetTurnDone(0);
    load({{2, assemble_atk(c.source)}});
    if (c.camera) fight_atk_start_cam(2);
    else fight_atk_start(2, &gmFightMan[6], targets, 1);
    EXPECT_EQ(slot().pc, c.at);
    EXPECT_EQ(reports("no unit"), 1);
    if (!c.camera) {
      EXPECT_NE(gmFightMan[6].GetState(), 0) << "the way home starts";
    }
  }
  fight_main_target = 0;
}

// Each command on a unit leaves on it what it names: the acting unit (ActMan, 6) or the script's
// actor (here the same unit); the camera commands set the battle camera.
TEST_F(Atk, EachUnitAndCameraCommandSetsWhatItNames) {
  FightMan& a = gmFightMan[6];
  const struct {
    const char* source;
    std::function<bool()> holds;
  } cases[] = {
      {"set_act 77", [&] { return a.act == 77; }},
      {"anim_delay 5", [&] { return a.anim_delay == 5 && a.body.delay == 5; }},
      {"fade_out 0x1207", [&] { return a.fade_out == 1 && a.fade_step == 7 && a.IsFading(); }},
      {"fade_in 9", [&] { return a.fade_out == 0 && a.fade_step == 9 && a.alpha == 0; }},
      {"freeze 1", [&] { return (a.cond & cond_body_bit4) != 0; }},
      {"freeze 1; freeze 0", [&] { return (a.cond & cond_body_bit4) == 0; }},
      {"afterimage 1 0x0103 0x0205", [&] { return a.afterimage_every == 3 && a.afterimage_fade == 5; }},
      {"afterimage 1 3 5; afterimage 0 3 5", [&] { return a.afterimage_every == 0 && a.afterimage_fade == 0; }},
      {"tile_fade 7; wait_tile_fade", [] { return screen_tile_fade_step() == 7 && slot().pc == 4u + 4 + 2; }},  // 49 passes: no tile fade runs
      {"camera_mode 1", [] { return fight_camera.get_mode() == 4; }},
      {"camera_mode 1; camera_mode 2", [] { return fight_camera.get_mode() == 1; }},
      {"offset 100L 0L 250L; walk_to_point 9",
       [&] { return a.GetState() == 56 && a.aim.x == 100.0f && a.aim.z == 250.0f && a.move_speed == 9.0f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    a.Reset();
    a.side = side_enemy;
    a.SetTurnDone(0);
    free_fight_atk_slots();
    load(std::string(c.source) + "; wait_time 100; end");
    start();
    for (int f = 0; f < 3; ++f) fight_atk_run();
    EXPECT_TRUE(c.holds());
  }
}

// Opcode 61 with 1 hides the scene (flag 8051) and the script goes on in the same step; any
// other value shows it again and yields. 32 sets the three interpolations, 44-46 one each.
TEST_F(Atk, TheSceneSwitchAndTheInterpolationCommands) {
  load("scene_hidden 1; group; end");
  start();
  EXPECT_TRUE(test_flag(flag_scene_hidden));
  EXPECT_EQ(slot().pc, 4u + 4 + 2) << "continued to the next command's yield";
  free_fight_atk_slots();
  load("scene_hidden 0; group; end");
  start();
  EXPECT_FALSE(test_flag(flag_scene_hidden));
  EXPECT_EQ(slot().pc, 4u + 4) << "yielded";
  const struct {
    const char* source;
    int point, angle, dist;
  } cases[] = {{"camera_interp 3", 3, 3, 3},
               {"camera_interp 3; camera_point_interp 1", 1, 3, 3},
               {"camera_interp 3; camera_angle_interp 2", 3, 2, 3},
               {"camera_interp 3; camera_dist_interp 2", 3, 3, 2}};
  for (const auto& c : cases) {
    free_fight_atk_slots();
    fight_camera = Camera{};
    load(std::string(c.source) + "; group; end");
    start();
    EXPECT_EQ(fight_camera.get_point_interp(), c.point) << c.source;
    EXPECT_EQ(fight_camera.get_angle_interp(), c.angle) << c.source;
    EXPECT_EQ(fight_camera.get_dist_interp(), c.dist) << c.source;
  }
}

// The weapon trail's five bytes: life, red, green, blue and fade.
TEST_F(Atk, TheTrailCommandStartsTheActorsTrailFromItsFiveBytes) {
  FightMan& a = gmFightMan[6];
  load({{1, Bytes{59, 0, 10, 20, 30, 40, 50, 0xFF, 0xFF}}});
  start();
  EXPECT_EQ(a.trail_on, 1);
  EXPECT_EQ(std::vector<int>({a.trail_life, a.trail_r, a.trail_g, a.trail_b, a.trail_fade}),
            (std::vector<int>{10, 20, 30, 40, 50}));
}

// The effect waits hold while their effect is there and pass once it is gone; 53 removes it,
// 74 raises one rising copy of every target.
TEST_F(Atk, TheEffectWaitsHoldUntilTheirEffectIsGone) {
  clear_special_effect_list(1);
  SpecialEffect fx{};
  fx.instance.act = 77;
  fx.instance.qq = 1;
  add_special_effect(&fx, special_add_front);
  load("wait_effect 77 1; remove_effect 77 1; group; rise_effects; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u) << "the effect is there";
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u);
  del_special_effect(77, 1);
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 6) << "gone: the wait passes";
  add_special_effect(&fx, special_add_front);
  fight_atk_run();
  EXPECT_TRUE(is_special_effect_done(77, 1)) << "53 removed it";
  fight_atk_run();  // 21
  fight_atk_run();  // 74
  EXPECT_EQ(special_effect_count(), 1) << "one rising copy of the one target";
  clear_special_effect_list(1);
}

// 77 waits for the hit event of the first effect of its key (reading the event clears it);
// 83 waits until that effect shows the picture it names. Another key's event does not count.
TEST_F(Atk, TheEffectEventWaitsHoldUntilTheHitOrThePicture) {
  clear_special_effect_list(1);
  SpecialEffect other{};
  other.instance.act = 77;
  other.instance.qq = 2;
  other.hit_flag = 1;
  add_special_effect(&other, special_add_back);
  SpecialEffect fx{};
  fx.instance.act = 77;
  fx.instance.qq = 1;
  fx.instance.picture = 2;
  add_special_effect(&fx, special_add_back);
  load("wait_effect_hit 77 1; wait_effect_frame 77 1 3; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u) << "no hit on its own effect yet";
  del_special_effect(77, 1);
  fx.hit_flag = 1;
  add_special_effect(&fx, special_add_back);
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 6) << "the hit lets the script go on";
  EXPECT_EQ(check_special_effect_event(77, 1, 0), 0) << "the wait read the event and cleared it";
  EXPECT_EQ(check_special_effect_event(77, 2, 0), 1) << "the other key's event is left alone";
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 6) << "picture 2 shown, 3 wanted";
  del_special_effect(77, 1);
  fx.instance.picture = 3;
  add_special_effect(&fx, special_add_back);
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 6 + 8) << "the picture is shown: the wait passes";
  clear_special_effect_list(1);
}

// 66 gives the camera's outside eye its goal from three whole numbers; the eye takes it.
TEST_F(Atk, TheEyeCommandGivesTheOutsideEyeItsGoal) {
  fight_camera.set_mode(camera_mode_outside_eye);
  fight_camera.set_eye_mode(camera_eye_follows);
  load("camera_eye 100L -200L 300L; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u + 14);
  fight_camera.update();
  G3dVector eye{};
  fight_camera.get_eye(&eye);
  EXPECT_EQ(std::vector<float>({eye.x, eye.y, eye.z}), (std::vector<float>{100, -200, 300}));
}

TEST_F(Atk, TheDeveloperReloadSaysItIsDone) {
  const Bytes image = fixtures::atk_gll_image({{1, assemble_atk("group; end")}});
  dir.write("ATK.gll", std::string(image.begin(), image.end()));
  del_all_talkmsg();
  gmMapRole[0] = MapRole{};
  gmMapRole[0].RoleID = 0xFF01;  // the narrator
  const int roles = gmMapRoleCount;
  gmMapRoleCount = 1;
  fight_atk_reload();
  EXPECT_EQ(atk_script_count(), 1);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_NE(std::string(talkmsg_head()->text).find("\xAD\xAB\xB8\xFC\xA7\xB9\xB2\xA6!!"), std::string::npos);
  EXPECT_EQ(talkmsg_head()->cur_w, 192.0f);
  del_all_talkmsg();
  gmMapRole[0] = MapRole{};
  gmMapRoleCount = roles;
}

TEST_F(Atk, ACompanionCallBringsInTheMonsterOrSaysItFailed) {
  gmFightMan[6].pos = G3dVector{2000, 80, 2000, 0};  // on none of the spots
  load("call_companion 5; end");
  {
    kit::FlatGround ground;
    start();
  }
  EXPECT_EQ(fight_enemy_count, 2);
  EXPECT_EQ(gmFightMan[7].IsCompanion(), 1);
  EXPECT_EQ(gmFightMan[7].IsEnemy(), 1);
  EXPECT_EQ(gmFightMan[7].rot_x, 0.0f) << "it stands upright, facing the party";
  EXPECT_EQ(gmFightMan[7].rot_y, 0.0f);
  EXPECT_EQ(gmFightMan[7].rot_z, 0.0f);
  EXPECT_EQ(talkmsg_count(), 0);
  free_fight_atk_slots();
  start();  // no ground: no spot
  EXPECT_EQ(fight_enemy_count, 2);
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_NE(std::string(talkmsg_head()->text).find("\xA9I\xB3\xEA\xA6P\xA6\xF1\xA5\xA2\xB1\xD1!!"), std::string::npos);
}

TEST_F(Atk, TheWalkWaitHoldsWhileTheActorWalks) {
  FightMan& a = gmFightMan[6];
  a.state = 56;
  load("wait_walk; group; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u) << "walking: it waits";
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u);
  a.state = 0;
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 2 + 2) << "the walk over, the next command runs in the same step";
}

TEST_F(Atk, TheCameraFollowsTheFirstTargetByItsOffset) {
  gmFightMan[0].pos = G3dVector{10, 20, 30, 0};
  load("camera_follow_target 1 2 3; group; end");
  start();
  EXPECT_EQ(fight_cam_setup.point[0], 11);
  EXPECT_EQ(fight_cam_setup.point[1], 22);
  EXPECT_EQ(fight_cam_setup.point[2], 33);
  EXPECT_EQ(fight_cam_follow_unit, &gmFightMan[0]);
}

// With the follow on (43) every step of the slot puts the camera's goal on the followed unit
// plus the offset, wherever the unit has gone; with it off the goal stays.
TEST_F(Atk, TheFollowedUnitCarriesTheCameraGoalEachStep) {
  gmFightMan[0].pos = G3dVector{10, 20, 30, 0};
  load("camera_follow_target 1 2 3; camera_follow 1; wait_time 100; end");
  start();
  fight_atk_run();
  gmFightMan[0].pos = G3dVector{50, 20, 70, 0};
  fight_atk_run();
  EXPECT_EQ(std::vector<float>(fight_cam_setup.point, fight_cam_setup.point + 3), (std::vector<float>{51, 22, 73}));
  fight_cam_follow = 0;
  gmFightMan[0].pos = G3dVector{90, 20, 70, 0};
  fight_atk_run();
  EXPECT_EQ(fight_cam_setup.point[0], 51.0f) << "not followed once off";
}

// Freeing the camera (30) and the camera's end (31) both end the follow: the unit walks on
// without the camera's goal.
TEST_F(Atk, FreeingOrEndingTheCameraEndsItsFollow) {
  for (const char* release : {"camera_free", "camera_done"}) {
    free_fight_atk_slots();
    gmFightMan[0].pos = G3dVector{10, 20, 30, 0};
    load(std::string("camera_follow_target 1 2 3; camera_follow 1; group; ") + release + "; wait_time 100; end");
    start();
    fight_atk_run();
    gmFightMan[0].pos = G3dVector{90, 20, 70, 0};
    fight_atk_run();
    fight_atk_run();
    EXPECT_EQ(fight_cam_setup.point[0], 11.0f) << release;
    EXPECT_EQ(fight_cam_setup.point[2], 33.0f) << release;
  }
}

// A follow a script leaves on ends with its turn: while the next turn's script runs, the camera's
// goal stays put as the unit followed before walks on.
TEST_F(Atk, AFollowLeftOnEndsWithTheTurn) {
  gmFightMan[0].pos = G3dVector{10, 20, 30, 0};
  load("camera_follow_target 1 2 3; camera_follow 1; end");
  start();
  for (int step = 0; step < 5 && slot().atk; ++step) fight_atk_run();
  ASSERT_EQ(slot().atk, 0) << "the script ran to its end";
  fight_close_turn();
  load("wait_time 100; end");
  start();
  gmFightMan[0].pos = G3dVector{90, 20, 70, 0};
  fight_atk_run();
  fight_atk_run();
  EXPECT_EQ(std::vector<float>(fight_cam_setup.point, fight_cam_setup.point + 3), (std::vector<float>{11, 22, 33}));
}

// Freeing the camera also drops the turn direction an angles command gave it: its next turn, from
// yaw 10 to 350, takes the short way down through 0 instead of the long way up.
TEST_F(Atk, FreeingTheCameraDropsItsTurnDirection) {
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed);
    clean_camera();
    free_fight_atk_slots();
    fight_camera.set_angles(0, 10, 0);
    fight_camera.update();
    fight_camera.set_angle_interp(camera_proportional);
    fight_camera.set_angle_divisor(4);
    load(std::string("camera_angles 0 10 0 1; group; ") + (freed ? "camera_free; " : "") + "group; end");
    start();
    for (int step = 0; step < 5 && slot().atk; ++step) fight_atk_run();
    ASSERT_EQ(slot().atk, 0) << "the script ran to its end";
    fight_camera.set_angles(0, 350, 0);
    fight_camera.update();
    float yaw = 0;
    fight_camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
    const float turned = std::fmod(yaw - 10 + 720, 360.0f);
    if (freed) EXPECT_GT(turned, 180.0f) << "down through 0: " << yaw;
    else EXPECT_LT(turned, 180.0f) << "up the long way: " << yaw;
  }
}

// Each camera wait gives its whole goal to the camera on its first step; a snapping camera is on
// it at once.
TEST_F(Atk, ACameraWaitGivesItsGoalOnTheFirstStep) {
  gmFightMan[6].pos = G3dVector{100, 20, -300, 0};
  struct Case {
    const char* command;
    float want[3];  // the point, the angles, or the eye and look distances
  } cases[] = {
      {"camera_point 100L -20L 300L", {100, -20, 300}},
      {"camera_angles 10 20 30 0", {10, 20, 30}},
      {"camera_distance 900", {900, 900, 0}},
      {"camera_follow_actor 5 6 7", {105, 26, -293}},
  };
  for (const Case& c : cases) {
    clean_camera();
    free_fight_atk_slots();
    fight_camera.set_point_interp(1), fight_camera.set_angle_interp(1), fight_camera.set_dist_interp(1);
    load(std::string(c.command) + "; group; end");
    start();
    float goal[3] = {}, now[3] = {};
    const std::string command = c.command;
    if (command.find("angles") != std::string::npos) {
      fight_camera.get_angles(&goal[0], &goal[1], &goal[2], &now[0], &now[1], &now[2]);
    } else if (command.find("distance") != std::string::npos) {
      fight_camera.get_distance(&goal[0], &now[0]);
      fight_camera.get_look_distance(&goal[1], &now[1]);
    } else {
      fight_camera.get_point(&goal[0], &goal[1], &goal[2], &now[0], &now[1], &now[2]);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(goal[i], c.want[i]) << c.command << " goal " << i;
      EXPECT_EQ(now[i], c.want[i]) << c.command << " snapped " << i;
    }
  }
}

// Whether a camera wait snaps at once is its own interpolation's choice alone: the point's for
// a point or a followed actor, the angles' for angles, the distance's for a distance.
TEST_F(Atk, ACameraWaitSnapsByItsOwnInterpolationAlone) {
  gmFightMan[6].pos = G3dVector{100, 20, -300, 0};
  enum Own { point, angles, distance };
  const struct {
    const char* command;
    Own own;
    float want;  // the goal's first value
  } cases[] = {
      {"camera_point 100L -20L 300L", point, 100},
      {"camera_angles 10 20 30 0", angles, 10},
      {"camera_distance 900", distance, 900},
      {"camera_follow_actor 5 6 7", point, 105},
  };
  for (const auto& c : cases) {
    for (const bool own_snaps : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.command << (own_snaps ? ", its own snaps" : ", the others snap"));
      clean_camera();
      free_fight_atk_slots();
      const auto interp = [&c, own_snaps](Own o) { return (o == c.own) == own_snaps ? 1 : camera_proportional; };
      fight_camera.set_point_interp(interp(point)), fight_camera.set_angle_interp(interp(angles)),
          fight_camera.set_dist_interp(interp(distance));
      load(std::string(c.command) + "; group; end");
      start();
      float goal = 0, now = 0;
      if (c.own == angles) fight_camera.get_angles(&goal, nullptr, nullptr, &now, nullptr, nullptr);
      else if (c.own == distance) fight_camera.get_distance(&goal, &now);
      else fight_camera.get_point(&goal, nullptr, nullptr, &now, nullptr, nullptr);
      EXPECT_EQ(goal, c.want);
      EXPECT_EQ(now == c.want, own_snaps);
    }
  }
}

// With fight_cam_instant set (the script's camera_instant or camera_free; camera_gliding clears
// it) a camera wait ends on its second step, whether the gliding camera has arrived or not;
// without it the wait holds.
TEST_F(Atk, AnInstantCameraWaitEndsOnItsSecondStep) {
  gmFightMan[6].pos = G3dVector{100, 20, -300, 0};
  const struct {
    const char* command;
    std::size_t size;
  } cases[] = {
      {"camera_point 100L 0L 0L", 14},
      {"camera_angles 10 20 30 0", 10},
      {"camera_distance 900", 4},
      {"camera_follow_actor 5 6 7", 8},
  };
  const struct {
    const char* before;
    std::size_t at;  // where the camera command starts
    int instant;
  } modes[] = {{"camera_gliding; ", 6, 0}, {"camera_instant; ", 6, 1}, {"camera_gliding; camera_free; ", 8, 1}};
  for (const auto& c : cases) {
    for (const auto& m : modes) {
      SCOPED_TRACE(std::string(m.before) + c.command);
      clean_camera();
      free_fight_atk_slots();
      fight_cam_setup.instant = 1 - m.instant;
      fight_camera.set_point_interp(camera_proportional), fight_camera.set_angle_interp(camera_proportional),
          fight_camera.set_dist_interp(camera_proportional);
      load(std::string(m.before) + c.command + "; group; end");
      start();
      ASSERT_EQ(slot().pc, m.at);
      EXPECT_EQ(fight_cam_setup.instant, m.instant);
      fight_atk_run();
      EXPECT_EQ(slot().pc, m.instant ? m.at + c.size : m.at);
      EXPECT_EQ(slot().waiting, m.instant ? 0 : 1);
    }
  }
}

TEST_F(Atk, TheScreenFadeStartsAtItsFirstAlphaTowardTheSecond) {
  screen_fade = ScreenFade{};
  screen_fade.done = 1;
  load("screen_fade 6 1 2 3 40 200; end");
  start();
  const ScreenFade& f = screen_fade;
  EXPECT_EQ(f.alpha, 40);
  EXPECT_EQ(f.target_alpha, 200);
  EXPECT_EQ(f.red, 1);
  EXPECT_EQ(f.green, 2);
  EXPECT_EQ(f.blue, 3);
  EXPECT_EQ(f.target_red, 1);
  EXPECT_EQ(f.target_blue, 3);
  EXPECT_EQ(f.step, 6.0f);
  EXPECT_EQ(f.done, 1) << "the done mark is left alone";
  screen_fade = ScreenFade{};
}

// The frame wait passes on the first step on which the body's frame has reached its frame.
TEST_F(Atk, TheFrameWaitPassesOnTheFrameItNames) {
  FightMan& a = gmFightMan[6];
  a.body.resource = 1;
  a.body.frame = 4;
  load("wait_frame 5; group; end");
  start();
  EXPECT_EQ(slot().pc, 4u) << "frame 4 is not 5";
  a.body.frame = 5;
  fight_atk_run();
  EXPECT_EQ(slot().pc, 4u + 4);
}

// A body without an animation never finishes one: the waits on the actor's animation pass on
// their first step instead of holding the script, and its turn, for good.
TEST_F(Atk, TheAnimationWaitsPassAtOnceForABodyWithoutAnimation) {
  const struct {
    const char* source;
    std::size_t at;
  } cases[] = {{"wait_anim; group; end", 4 + 2}, {"wait_frame 5; group; end", 4 + 4}, {"wait_frame 0; group; end", 4 + 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    free_fight_atk_slots();
    gmFightMan[6].body = ActInstance{};
    load(c.source);
    start();
    EXPECT_EQ(slot().pc, c.at);
  }
}

TEST_F(Atk, TheSpeedUpEndsATimedWait) {
  load("wait_time 100; group; end");
  start();
  ASSERT_EQ(slot().pc, 4u);
  set_flag(flag_speed_up);
  fight_atk_run();
  clear_flag(flag_speed_up);
  EXPECT_EQ(slot().pc, 4u + 4) << "no time passed";
}

TEST_F(Atk, TheMoveCommandPutsTheActorAtItsPointOnTheGround) {
  kit::FlatGround ground{20.0f};
  load("move_to 100 7 200; end");
  start();
  const G3dVector& p = gmFightMan[6].pos;
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.z, 200.0f);
  EXPECT_EQ(p.y, 20.0f) << "dropped onto the ground";
}

// Jumping back (15) and walking back (65) the actor keeps the main target in view: its motion
// aims at the main target, at the speed of the command.
TEST_F(Atk, TheWayHomeAimsAtTheMainTarget) {
  const struct {
    const char* command;
    std::uint16_t state;
    float speed;
  } cases[] = {{"jump_home", 57, 10}, {"walk_home 7", 58, 7}, {"walk_home 1", 58, 1}, {"walk_home 0", 58, 1}};
  for (const auto& c : cases) {
    FightMan& a = gmFightMan[6];
    a.pos = a.home = G3dVector{300, 0, -300, 0};
    a.state = 0;
    a.SetTurnDone(0);
    gmFightMan[0].pos = G3dVector{-100, 0, 200, 0};
    free_fight_atk_slots();
    load(std::string(c.command) + "; end");
    start();
    EXPECT_EQ(a.GetState(), c.state) << c.command;
    EXPECT_EQ(a.aim.x, -100.0f) << c.command;
    EXPECT_EQ(a.move_speed, c.speed) << c.command;
  }
}

// The way home starts by showing what the blows did: the damage they left pending lands then,
// while the actor is still on its way.
TEST_F(Atk, TheWayHomeLandsThePendingDamageAsItStarts) {
  for (const char* command : {"jump_home", "walk_home 7"}) {
    SCOPED_TRACE(command);
    FightMan& a = gmFightMan[6];
    a.pos = a.home = G3dVector{300, 0, -300, 0};
    a.state = 0;
    a.SetTurnDone(0);
    FightMan& t = member(0, 1);
    t.pos = G3dVector{-100, 0, 200, 0};
    t.hp_pending = 30;
    fight_unit_count = 2;
    fight_unit_list[0] = 0, fight_unit_list[1] = 6;
    fight_request_hp_pass(0);
    free_fight_atk_slots();
    load(std::string(command) + "; end");
    start();
    ASSERT_NE(slot().atk, 0) << "on the way";
    fight_apply_pending_hp();
    EXPECT_EQ(t.CurrentHp(), 70);
  }
}

// The walk to the target aims at the main target's place moved by the script's offset, which the
// walk then uses up.
TEST_F(Atk, TheWalkAimsAtTheTargetMovedByTheOffset) {
  FightMan& a = walker_before_its_target();
  load("offset 10L 5L 20L; walk_to_target 10; wait_time 100; end");
  start();
  fight_atk_run();
  ASSERT_EQ(a.GetState(), 56);
  EXPECT_EQ(a.aim.x, -90.0f);
  EXPECT_EQ(a.aim.y, 5.0f);
  EXPECT_EQ(a.aim.z, 190.0f);
  EXPECT_EQ(atk_shared.offset.x, 0.0f) << "used up";
  EXPECT_EQ(atk_shared.offset.z, 0.0f);
}

// The walk to the target (14) turns the target to face the walker, to the fraction of a degree.
TEST_F(Atk, TheWalkTurnsItsTargetToFaceTheWalkerExactly) {
  FightMan& a = walker_before_its_target();
  load("walk_to_target 10; wait_time 100; end");
  start();
  ASSERT_EQ(a.GetState(), 56);
  const float facing = std::fmod(a.rot_y + 180.0f, 360.0f);
  ASSERT_NE(facing, std::trunc(facing)) << "a heading with a fraction";
  EXPECT_FLOAT_EQ(gmFightMan[0].rot_y, facing);
}

// A walk home of speed 0 would step nowhere for ever, and its script with it: the actor still
// comes home and the script ends.
TEST_F(Atk, AWalkHomeOfSpeedZeroStillArrives) {
  FightMan& a = gmFightMan[6];
  a.home = G3dVector{300, 0, -300, 0};
  a.pos = G3dVector{300, 0, -200, 0};
  a.state = 0;
  a.SetTurnDone(0);
  load("walk_home 0; end");
  start();
  ASSERT_EQ(a.GetState(), 58);
  int frames = 0;
  for (; frames < 1000 && atk_active_count > 0; ++frames) {
    fight_man_state(6);
    fight_atk_run();
  }
  EXPECT_LT(frames, 1000) << "the script ends";
  EXPECT_EQ(a.pos.z, -300.0f) << "home";
  EXPECT_EQ(a.IsTurnDone(), 1);
}

// Opcode 63 plays the sound it names.
TEST_F(Atk, TheSoundCommandPlaysItsSound) {
  open_tone_bank(dir, {77});
  ASSERT_TRUE(sfx_bank.is_open());
  load("sound 76; sound 77; end");
  start();
  EXPECT_EQ(sfx_bank.playing_count(), 0) << "76 is not in the bank";
  fight_atk_run();
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  close_audio();
}

TEST_F(Atk, ARefusedCompanionCallPlaysTheRefusalSound) {
  open_tone_bank(dir, {309});
  ASSERT_TRUE(sfx_bank.is_open());
  load("call_companion 5; end");
  start();  // no ground: no spot for a companion
  EXPECT_EQ(fight_enemy_count, 1);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  close_audio();
}

// The yin and yang jumps read the acting monster's guard: a yin guard takes the yin jump and
// passes the yang one, a yang guard the other way about, and a monster without one takes
// neither.
TEST_F(Atk, EachGuardTakesItsOwnSidesJumpOnly) {
  const struct {
    const char* guard;
    std::int16_t yin, yang;
    bool yin_taken, yang_taken;
  } cases[] = {{"yin", 20, 0, true, false}, {"yang", 0, 20, false, true}, {"none", 0, 0, false, false}};
  for (const auto& c : cases)
    for (const bool yang_jump : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.guard << " guard, " << (yang_jump ? "yang" : "yin") << " jump");
      FightMan& a = gmFightMan[6];
      a.statuses.clear();
      a.monster.yin = c.yin;
      a.monster.yang = c.yang;
      free_fight_atk_slots();
      load(std::string(yang_jump ? "jump_if_yang" : "jump_if_yin") + " @yes; group; end; yes: group; group; end");
      start();
      const bool taken = yang_jump ? c.yang_taken : c.yin_taken;
      EXPECT_EQ(slot().pc, taken ? 4u + 6 + 4 + 2 : 4u + 6);
    }
  gmFightMan[6].monster.yin = gmFightMan[6].monster.yang = 0;
}
// A random table of one entry always jumps to it, reporting nothing.
TEST_F(Atk, ARandomTableOfOneAlwaysJumpsToIt) {
  load("random_jump [@b]; group; end; b: group; group; end");
  for (std::uint32_t clock : {0u, 1u, 2u}) {
    SCOPED_TRACE(clock);
    free_fight_atk_slots();
    game_clock = clock;
    start();
    EXPECT_EQ(slot().pc, 4u + 2 + 8 + 2 + 2) << "at its label, past the table of one, a group and an end";
  }
  EXPECT_EQ(reports(bad), 0);
  game_clock = 0;
}

// A jump toward the target of mode 0 is a walk, at 10 a frame; a refused companion call says so
// for a second.
TEST_F(Atk, AJumpOfModeZeroWalksTenAFrameAndARefusedCallIsToldForASecond) {
  FightMan& actor = gmFightMan[ActMan];
  actor.SetTurnDone(0);
  actor.pos = actor.home = G3dVector{0, 80, 300, 1};
  gmFightMan[0].pos = G3dVector{0, 80, -400, 1};
  load("jump_to_target 0; end");
  start();
  EXPECT_EQ(actor.GetState(), 56);
  EXPECT_NEAR(std::hypot(actor.step_x, actor.step_z), 10.0f, 1e-3);
  free_fight_atk_slots();
  load("call_companion 5; end");
  start();  // no ground: no spot
  ASSERT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(talkmsg_head()->duration, 1000u);
  del_all_talkmsg();
}

// The follow carries the camera's goal along every axis the unit moves on: up in a leap as much
// as across the field.
TEST_F(Atk, TheFollowedUnitCarriesTheCameraGoalAlongEachAxis) {
  const struct {
    G3dVector to;
    std::vector<float> point;
  } moves[] = {{{50, 20, 30, 0}, {51, 22, 33}}, {{10, 400, 30, 0}, {11, 402, 33}}, {{10, 20, -70, 0}, {11, 22, -67}}};
  for (const auto& m : moves) {
    free_fight_atk_slots();
    gmFightMan[0].pos = G3dVector{10, 20, 30, 0};
    load("camera_follow_target 1 2 3; camera_follow 1; wait_time 100; end");
    start();
    fight_atk_run();
    gmFightMan[0].pos = m.to;
    fight_atk_run();
    EXPECT_EQ(std::vector<float>(fight_cam_setup.point, fight_cam_setup.point + 3), m.point);
    fight_cam_follow = 0;
  }
}

// Each of the three speed commands sets its own glide's speed and divisor, and leaves the other
// two glides as they were.
TEST_F(Atk, EachCameraSpeedCommandSetsItsOwnGlideOnly) {
  const auto as_list = [](const CameraSteps& s) {
    return std::vector<float>{s.point_speed, s.point_share, s.angle_speed, s.angle_share, s.dist_speed, s.dist_share};
  };
  const struct {
    const char* script;
    std::size_t first;  // of the pair of steps it sets
    float speed, share;
  } cases[] = {{"camera_point_speed 20; end", 0, 20, 50},
               {"camera_angle_speed 20; end", 2, 0.02f, 4.5f},
               {"camera_dist_speed 20; end", 4, 20, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    free_fight_atk_slots();
    fight_camera = Camera{};
    std::vector<float> expected = as_list(camera_steps(fight_camera));
    expected[c.first] = c.speed, expected[c.first + 1] = c.share;
    load(c.script);
    start();
    const std::vector<float> steps = as_list(camera_steps(fight_camera));
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-3) << "step " << i;
  }
  fight_camera = Camera{};
}

// Every ATK command that waits, on what it waits for when that cannot be had (an effect or an
// emitter that never started, an actor missing or without an animation, a camera of speed 0):
// the script reaches its end within a bounded number of battle frames.
TEST_F(Atk, EveryWaitEndsOnWhatCannotBeHad) {
  struct Case {
    const char* what;
    std::string script;  // followed by "; end"
    bool no_actor;
  } cases[] = {
      {"5 an effect that never started", "wait_effect 4444 3", false},
      {"11 an emitter that is not there", "wait_emitter 9", false},
      {"17 the walk of no actor", "wait_walk", true},
      {"18 an actor without an animation", "wait_anim", false},
      {"18 no actor", "wait_anim", true},
      {"19 a frame of an actor without an animation", "wait_frame 5", false},
      {"25 the longest of its own times", "wait_time 30", false},
      {"38 a camera point of speed 0", "camera_interp 2; camera_point_speed 0; camera_point 200L 0L 0L", false},
      {"40 a camera distance of speed 0", "camera_interp 2; camera_dist_speed 0; camera_distance 200", false},
      {"49 a tile fade never started", "wait_tile_fade", false},
      {"77 the hit of an effect that never started", "wait_effect_hit 4444 3", false},
      {"83 a picture of an effect that never started", "wait_effect_frame 4444 3 5", false},
  };
  clear_special_effect_list(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    free_fight_atk_slots();
    clean_camera();
    ActMan = c.no_actor ? -1 : 6;
    gmFightMan[6].body = ActInstance{};
    load(c.script + "; end");
    start();
    int frames = 0;
    for (; frames < 300 && slot().atk != 0; ++frames) {
      game_clock += 29;
      fight_camera.update();
      fight_atk_run();
    }
    EXPECT_EQ(slot().atk, 0) << "still waiting after " << frames << " frames";
  }
  ActMan = 6;
}

}  // namespace
}  // namespace atk_script_test
