// Talk opcodes that stage the scene and leave it: the fades and their marks, the world colour,
// scene animations on roles and screen points, trigger boxes, the wait on a role's animation,
// the hand-over to another talk and the battle. The map change is tested on the sample maps
// (tests/field/talk_map_change_test.cpp).
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "data/party.h"
#include "core/game_mode.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/map_file.h"
#include "field/role_move.h"
#include "field/scene_anim.h"
#include "g3d/renderer.h"
#include "g3d/screen_tile_fade.h"
#include "g3d/screen_tile_fade_seams.h"
#include "script/talk_ops.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/g3d/act_folder.h"
#include "tests/script/talk_group_test.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"

namespace talk_scene_ops_test {
namespace {
using namespace script_test;

constexpr std::uint32_t no_override = 0xFFFFFFFFu;
constexpr float fog_depth = 0.5f;

class TalkScene : public TalkGroupTest {
 protected:
  TalkScene() {
    screen_fade = ScreenFade{};
    g3d_enable_fog(0);  // the vertex fog as a fresh renderer has it; an ended tint turns it on
    player_role_index = add_role(0xFF02);
  }
  ~TalkScene() override { del_all_ani(); }
  static int ani_count() {
    int n = 0;
    for (const AniNode* a = gmAni.next; a; a = a->next) ++n;
    return n;
  }
  // Fog on for the map, so that a test sees whether it is on.
  static void give_map_fog() {
    map_record.fog = {0.5f, 0.5f, 0.5f, 0.1f, 1.0f, 0.0f};
    set_chart_map(nullptr);
  }
  static bool fog_on() { return renderer.fog_of(fog_depth + 0.9f) != 0xFF000000u; }
  // A message box of the role at this index of the map's roles, open.
  static void open_box(int speaker) {
    static char text[] = "x%Q";
    TalkMsg box;
    box.speaker = static_cast<std::uint16_t>(speaker);
    box.text = text;
    box.text_length = 3;
    add_talkmsg(&box);
  }
};

TEST_F(TalkScene, ATintTowardsTheCurrentColourEndsAtOnceWithTheFogBackAndNoOverride) {
  give_map_fog();
  struct Case {
    const char* source;
    std::uint8_t red;
  } cases[] = {
      {"tint_fade 5 10 20 30; set_flag 600; end", 10},  // length 0
      {"tint_fade 0 90 20 30; set_flag 600; end", 90},  // a step of 0 never moves: at once
      {"tint_fade 5 13 24 30; set_flag 600; end", 13},  // length 5: one step reaches it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    clear_flag(600);
    screen_fade.red = 10, screen_fade.green = 20, screen_fade.blue = 30;
    renderer.set_override_color(0xFF102030u);
    MapRole& ev = start(c.source);
    EXPECT_TRUE(test_flag(600)) << "went on in the same slice";
    EXPECT_EQ(screen_fade.red, c.red);
    EXPECT_EQ(renderer.override_color(), no_override);
    EXPECT_TRUE(fog_on());
    EXPECT_EQ(ev.RoleID, 0) << "ended";
  }
}

TEST_F(TalkScene, ATintMovesEveryChannelAndARepeatedScriptFadesAgain) {
  give_map_fog();
  MapRole& ev = start("tint_fade 10 200 1 0; set_flag 600; end");
  EXPECT_EQ(screen_fade.red, 9) << "200 / |(200, 1, 0)| x 10, truncated";
  EXPECT_EQ(screen_fade.green, 0) << "a share below 1 moves nothing while another channel moves";
  EXPECT_EQ(screen_fade.alpha, 1);
  EXPECT_EQ(renderer.override_color(), 0xFF090000u);
  EXPECT_FALSE(fog_on());
  EXPECT_EQ(script_word(ev, 2), 0x8000 | 10) << "marked running";
  int calls = 1;
  while (!test_flag(600) && calls < 40) {
    EXPECT_EQ(screen_fade.green, 0);
    run_talk(&ev);
    ++calls;
  }
  EXPECT_EQ(calls, 23) << "9 a slice to 198 (the share of green keeps red's under 10), then the snap";
  EXPECT_EQ(screen_fade.red, 200);
  EXPECT_EQ(renderer.override_color(), no_override);
  EXPECT_TRUE(fog_on());
  // The script runs again from a black scene: its own colour is the target again.
  clear_flag(600);
  screen_fade.red = screen_fade.green = 0;
  MapRole& again = queue(5);
  run_talk(&again);
  EXPECT_EQ(screen_fade.red, 9);
  EXPECT_FALSE(test_flag(600));
  // A step of 1 toward (1, 1, 0): each channel's share truncates to 0, yet the tint arrives.
  clear_flag(600);
  screen_fade.red = screen_fade.green = screen_fade.blue = 0;
  MapRole& small = start("tint_fade 1 1 1 0; set_flag 600; end");
  for (int i = 0; i < 5 && !test_flag(600); ++i) run_talk(&small);
  EXPECT_TRUE(test_flag(600)) << "the talk is not held for ever";
  EXPECT_EQ(screen_fade.red, 1);
  EXPECT_EQ(screen_fade.green, 1);
}

TEST_F(TalkScene, ADroppedEventLeavesNoFadeMarkBehind) {
  load_talk(5, "tint_fade 10 200 0 0; alpha_fade 10 0 0 0 0 255; set_flag 600; end");
  MapRole& ev = queue(5);
  run_talk(&ev);
  ASSERT_EQ(script_word(ev, 2) & 0x8000, 0x8000);
  clear_talks_proc();
  screen_fade.target_red = 0;  // another scene's tint
  MapRole& again = queue(5);
  run_talk(&again);
  EXPECT_EQ(screen_fade.red, 20) << "the tint took its own target again";
  // Past the tint, into the alpha fade, then dropped: its global mark goes with the event.
  screen_fade.red = 200;
  run_talk(&again);
  ASSERT_EQ(talk_alpha_fade_mark, 1);
  ASSERT_EQ(screen_fade.alpha, 10);
  clear_talks_proc();
  EXPECT_EQ(talk_alpha_fade_mark, 0);
}

TEST_F(TalkScene, AnAlphaFadeOfStep64ReachesItsTargetWithinFourFrames) {
  MapRole& ev = start("alpha_fade 64 1 2 3 0 255; set_flag 600; end");
  EXPECT_EQ(screen_fade.alpha, 64);
  EXPECT_EQ(screen_fade.target_alpha, 255);
  EXPECT_EQ(screen_fade.step, 64.0f);
  EXPECT_EQ(screen_fade.red, 1);
  EXPECT_EQ(screen_fade.green, 2);
  EXPECT_EQ(screen_fade.blue, 3);
  int frames = 1;
  while (!test_flag(600) && frames < 10) {
    run_talk(&ev);
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(screen_fade.alpha, 255);
  EXPECT_EQ(talk_alpha_fade_mark, 0);
}

TEST_F(TalkScene, AnAlphaFadeOfStep0JumpsToItsTargetAndStaysShown) {
  start("alpha_fade 0 0 0 0 0 255; set_flag 600; end");
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(screen_fade.alpha, 255);
  EXPECT_NE(screen_fade.step, 0.0f) << "still drawn";
  EXPECT_EQ(talk_alpha_fade_mark, 0);
}

TEST_F(TalkScene, TheScreenColourPaintsTheFadeAndTheWorld) {
  start("screen_colour 0x112 0x34 0x56; set_flag 600; end");
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(screen_fade.alpha, 255);
  EXPECT_EQ(screen_fade.red, 0x12);
  EXPECT_EQ(map_record.tint, 0xFF123456u);
}

TEST_F(TalkScene, SceneAnimationsRideOnRolesOrFadeInAtScreenPoints) {
  open_scene_acts();
  gmMapRole[villager_index].X = 100, gmMapRole[villager_index].Y = 20, gmMapRole[villager_index].Z = 300;
  map_record.map_number = 101;
  start("role_ani 1001 9 2; screen_ani 9 3 -40 60 15; role_ani 4321 9 1; end");
  ASSERT_EQ(ani_count(), 1);
  const AniNode& on_role = *gmAni.next;
  EXPECT_EQ(on_role.role, &gmMapRole[villager_index]);
  EXPECT_EQ(on_role.RoleID, villager);
  EXPECT_EQ(on_role.map_id, 101);
  EXPECT_EQ(on_role.flags, ani_follows_role);
  EXPECT_EQ(on_role.x, 100.0f);
  EXPECT_EQ(on_role.target_z, 300.0f);
  EXPECT_EQ(on_role.instance.qq, 2);
  EXPECT_TRUE(messages().empty());
  run_talk(&TalkEventQueue[0]);
  ASSERT_EQ(ani_count(), 2);
  const AniNode& at_point = *gmAni.next->next;
  EXPECT_EQ(at_point.flags, ani_fades);
  EXPECT_EQ(at_point.alpha, 0);
  EXPECT_EQ(at_point.speed, 15.0f);
  EXPECT_EQ(at_point.x, -40.0f);
  EXPECT_EQ(at_point.y, 60.0f);
  run_talk(&TalkEventQueue[0]);
  EXPECT_EQ(ani_count(), 2) << "no role, no node";
  // Talk5 指令48錯誤 : 找不到指定之 角色ID:4321
  EXPECT_EQ(messages().back(),
            "Talk5 \xAB\xFC\xA5O48\xBF\xF9\xBB~ : \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 \xA8\xA4\xA6\xE2ID:4321");
  start("del_role_ani 1001 9 2; end");
  EXPECT_EQ(ani_count(), 1);
}

// An animation that cannot be had is reported once and adds no node, on a role (48) or at a
// screen point (55): a node that never finishes would hold a wait on it (95) for ever.
TEST_F(TalkScene, AScenesAnimationThatCannotBeHadIsReportedAndAddsNoNode) {
  open_scene_acts();
  for (const char* script : {"role_ani 1001 9 7; end", "screen_ani 9 7 -40 60 15; end"}) {
    SCOPED_TRACE(script);
    const std::size_t before = messages().size();
    start(script);
    EXPECT_EQ(ani_count(), 0);
    // 對話 5 指令錯誤 91: \n  找不到設定之 \nact[9] qq[7]
    const std::vector<std::string> m = messages();
    ASSERT_EQ(m.size(), before + 3) << "one report of three lines";
    EXPECT_EQ(m[before], "\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 91: ");
    EXPECT_EQ(m[before + 2], "act[9] qq[7]");
  }
}

TEST_F(TalkScene, TriggerBoxOpcodesSetTheMapFlagAndReportATalkWithoutBoxes) {
  start("map_note 300 0; rearm_note; set_flag 600; end");
  EXPECT_TRUE(test_map_flag(300));
  run_talk(&TalkEventQueue[0]);
  EXPECT_TRUE(test_flag(600)) << "82 goes on";
  // 對話[5]指令[82]錯誤,找不到[5]對話!!)
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "\xB9\xEF\xB8\xDC[5]\xAB\xFC\xA5O[82]\xBF\xF9\xBB~,\xA7\xE4\xA4\xA3\xA8\xEC[5]\xB9\xEF\xB8\xDC!!)");
}

// A talk that re-arms its own trigger boxes reports only when the map has none of them.
TEST_F(TalkScene, ATalkThatReArmsItsBoxesReportsNothing) {
  MapNote note;
  note.event = 5;
  note.disabled = 1;
  add_map_note(&map_record, note);
  start("rearm_note; set_flag 600; end");
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(map_record.notes->rearm, 1);
  EXPECT_TRUE(messages().empty());
  free_map_notes(&map_record);
}

TEST_F(TalkScene, TheWaitOnARolesAnimationPassesAtItsFrameOrItsEnd) {
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(7000, "TP 0; TA 9; PA 1; ED; PA 2; ED; O2"));
  ActInstance& a = gmMapRole[villager_index].anim;
  a = ActInstance{};
  a.act = 7000;
  ASSERT_EQ(Take_3dActData(&a), 1);
  a.frame_max = 9;
  a.frame = 3;
  MapRole& ev = start(
      "wait_role_anim 1001 5; wait_role_anim 1001 0; wait_role_anim 1001 0; wait_role_anim 4321 0; set_flag 600; end");
  EXPECT_EQ(at(ev), 0u);
  a.frame = 5;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 6u);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 6u) << "frame 5 of 9, not ended";
  a.frame = 9;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 12u) << "standing on its last frame passes";
  a.frame = 5;
  a.state |= act_state_finished;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 18u) << "an ended animation passes at once";
  run_talk(&ev);
  EXPECT_EQ(at(ev), 24u) << "a missing role is reported and passed";
  // 對話5 指令(87)錯誤: 找不到指定之 角色ID:4321
  EXPECT_EQ(acts.debug_log(), "\xB9\xEF\xB8\xDC" "5 \xAB\xFC\xA5O(87)\xBF\xF9\xBB~: \xA7\xE4\xA4\xA3\xA8\xEC\xAB\xFC\xA9w\xA4\xA7 "
                              "\xA8\xA4\xA6\xE2ID:4321 \r\n");
}

// A wait on a frame that cannot come (an animation that cannot be had, a frame past the last)
// is reported once and passed; the talk goes on.
TEST_F(TalkScene, TheWaitOnAFrameThatCannotComeIsReportedAndPassed) {
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open_script(7000, "TP 0; TA 3; PA 1; ED; PA 2; ED; O2"));
  struct Case {
    const char* what;
    std::uint16_t act, qq, frame;
    const char* message;
  };
  // 對話5 指令錯誤 91: \n  找不到設定之 \nact[..] qq[..]
  const Case cases[] = {
      {"no animation", 0, 0, 2, "act[0] qq[0]"},
      {"an animation the archives do not hold", 7000, 4, 2, "act[7000] qq[4]"},
      {"a frame past the last", 7000, 0, 4, "act[7000] qq[0]"},
  };
  std::size_t reported = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActInstance& a = gmMapRole[villager_index].anim;
    a = ActInstance{};
    a.act = c.act;
    a.qq = c.qq;
    Take_3dActData(&a);
    clear_flag(600);
    MapRole& ev = start("wait_role_anim 1001 " + std::to_string(c.frame) + "; set_flag 600; end");
    for (int frame = 0; frame < 3 && !test_flag(600); ++frame) run_talk(&ev);
    EXPECT_TRUE(test_flag(600)) << "the talk went on";
    const std::string log = acts.debug_log();
    std::size_t count = 0;
    for (std::size_t p = log.find(" 91: "); p != std::string::npos; p = log.find(" 91: ", p + 1)) ++count;
    EXPECT_EQ(count, ++reported) << "one report";
    EXPECT_NE(log.find(std::string("\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 91: \n  "
                                   "\xA7\xE4\xA4\xA3\xA8\xEC\xB3]\xA9w\xA4\xA7 \n") + c.message),
              std::string::npos);
  }
}

TEST_F(TalkScene, TheHandOverFreesTheSlotAndTheNewTalkRunsLaterInTheSavedScene) {
  load_talks({{5, fixtures::assemble_talk("hand_over 6; set_flag 600; end")},
              {6, fixtures::assemble_talk("set_flag 601; end")}});
  field_camera_state.control_mode = 3;
  MapRole& ev = queue(5, villager);
  const int slot = talk_queue_slot(&ev);
  field_camera_state.control_mode = 9;  // the scene moved on after it was saved
  for (int flag : {flag_battle, flag_collisions_off, flag_minimap_hidden}) set_flag(flag);
  talk_box_state = talk_state_open;
  gmMapRole[player_role_index].anim.qq = 5;  // the player's pose in the scene
  run_talk(&ev);
  EXPECT_FALSE(test_flag(600));
  EXPECT_FALSE(test_flag(601)) << "the new talk starts on a later call";
  EXPECT_EQ(talk_box_state, 0u) << "the new talk, queued after the state was set, closes every box";
  EXPECT_EQ(gmMapRole[player_role_index].anim.qq, 0) << "the player stands";
  EXPECT_EQ(find_talks_proc(villager), 0) << "the running event left the queue";
  EXPECT_EQ(find_talks_proc(narrator_role), 6);
  EXPECT_EQ(TalkEventQueue[slot].talk_start, 0u);
  EXPECT_EQ(field_view_saved.control_mode, 3) << "the saved scene was kept";
  for (int flag : {flag_battle, flag_collisions_off, flag_minimap_hidden}) EXPECT_FALSE(test_flag(flag)) << flag;
  EXPECT_EQ(gmMapRole[villager_index].STATE & (state_in_talk | state_held), 0u);
  EXPECT_TRUE(gmMapRole[player_role_index].STATE & state_held);
  run_talk_queue();
  EXPECT_TRUE(test_flag(601));
  EXPECT_FALSE(test_flag(600));
}

// A hand-over to talk 0 queues nothing, so nothing after it closes the boxes: the hand-over
// itself must, or the base camp, which takes no key while a box is open, stays deaf.
TEST_F(TalkScene, AHandOverToNoTalkStillClosesTheOpenBox) {
  load_talks({{5, fixtures::assemble_talk("hand_over 0; set_flag 600; end")}});
  MapRole& ev = queue(5, villager);
  for (int speaker : {villager_index, player_role_index}) open_box(speaker);
  talk_box_state = talk_state_open;
  run_talk(&ev);
  EXPECT_EQ(talk_box_state, talk_state_closed);
  EXPECT_FALSE(gmMapRole[villager_index].STATE & role_box_open) << "the speaker's box is gone";
  EXPECT_TRUE(gmMapRole[player_role_index].STATE & role_box_open) << "another's stays";
  EXPECT_EQ(talkmsg_count(), 1);
  EXPECT_EQ(find_talks_proc(villager), 0) << "the running event left the queue";
  EXPECT_EQ(find_talks_proc(narrator_role), 0) << "and nothing came in its place";
  EXPECT_FALSE(test_flag(600));
}

// The speaker's box closes as its talk calls a battle (another role's stays open).
TEST_F(TalkScene, ABattleStartsUnlessFlag11AndTheEventGoesOnAfterIt) {
  const fixtures::TempFolder folder;
  for (bool barred : {false, true}) {
    const kit::BattlefieldInstall battlefield(folder, 7);
    SCOPED_TRACE(barred);
    GameMode = mode_field;
    clear_flag(flag_battle);
    if (barred) set_flag(flag_no_talk_battles);
    capture_banned = 0;
    encounter_step_count = 12;
    clear_talks_proc();
    load_talk(5, "battle 7; set_flag 600; end");
    MapRole& ev = queue(5, villager);
    for (int speaker : {villager_index, player_role_index}) open_box(speaker);
    run_talk(&ev);
    EXPECT_FALSE(gmMapRole[villager_index].STATE & role_box_open) << "the speaker's box is gone";
    EXPECT_TRUE(gmMapRole[player_role_index].STATE & role_box_open) << "another's stays";
    // Without its talk mark the speaker walks its path again once a script lets it go.
    EXPECT_FALSE(gmMapRole[villager_index].STATE & state_in_talk) << "the speaker's talk mark is gone";
    del_all_talkmsg();
    EXPECT_EQ(test_flag(flag_battle) != 0, !barred);
    EXPECT_EQ(GameMode, barred ? mode_field : mode_battle);
    EXPECT_EQ(capture_banned, 1) << "marked after the battle's entry cleared its block";
    EXPECT_EQ(encounter_step_count, 0);
    EXPECT_EQ(at(ev), 4u) << "advanced; the event stays queued";
    EXPECT_FALSE(test_flag(600));
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600));
    clear_flag(600);
  }
  // The second party's own talk keeps its mark through the battle, which need not start for that.
  clear_talks_proc();
  set_flag(flag_no_talk_battles);
  load_talk(5, "battle 7; set_flag 600; end");
  run_talk(&queue(5, 0xFF02));
  EXPECT_TRUE(gmMapRole[player_role_index].STATE & state_in_talk);
}

// A battle a talk stages is the story's: a capture that the rule grants in it does not count, and
// the monster stays. Any other battle's entry clears the mark, also one the talk marked without a
// battle (game flag 11 kept it from starting).
TEST_F(TalkScene, ACaptureInABattleATalkStartedDoesNotCountAndTheNextBattleClearsTheMark) {
  const fixtures::TempFolder folder;
  const kit::BattlefieldInstall battlefield(folder, 1);
  kit::BattlefieldSpec field;
  field.world_act = 7;
  field.enemies.push_back({2, 0, 0, 300, 0, 0});
  const auto bytes = kit::battlefield_dat({field}, 1);
  folder.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  gmRoleData[0].stats[stat_level] = 30;  // far above the monster's: the rule grants every capture
  set_flag(flag_member_0);
  enum class Start { talk, talk_barred_then_field, field };
  struct Case {
    Start start;
    int counted;
  } cases[] = {{Start::talk, 0}, {Start::talk_barred_then_field, 1}, {Start::field, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.start));
    GameMode = mode_field;
    clear_talks_proc();
    if (c.start == Start::talk_barred_then_field) set_flag(flag_no_talk_battles);
    if (c.start != Start::field) start("battle 1; end");
    clear_flag(flag_no_talk_battles);
    if (c.start != Start::talk) {
      ASSERT_EQ(SFLB_Call_Fight(1), 1);
    }
    ASSERT_TRUE(test_flag(flag_battle));
    FightMan& hero = gmFightMan[0];
    hero.SetTarget(fight_first_enemy);
    hero.state = 7;  // the capture command
    fight_man_state(0);
    EXPECT_EQ(fight_enemies_out, c.counted);
    EXPECT_EQ(hero.capture_won, c.counted);
    fight_end();
  }
}

// A battle the battle's entry refuses (a number outside the file) leaves the field as it was: the
// map's trigger boxes and the player's bounds stay, and the talk goes on.
TEST_F(TalkScene, ARefusedBattleLeavesTheFieldItsMap) {
  const fixtures::TempFolder folder;
  const kit::BattlefieldInstall battlefield(folder, 7);
  for (std::uint16_t battle : {0, 1001}) {
    SCOPED_TRACE(battle);
    GameMode = mode_field;
    clear_talks_proc();
    clear_flag(600);
    add_map_note(&map_record, MapNote{});
    role_bounds.on = 1;
    MapRole& ev = start("battle " + std::to_string(battle) + "; set_flag 600; end");
    EXPECT_EQ(GameMode, mode_field);
    EXPECT_FALSE(test_flag(flag_battle));
    EXPECT_EQ(map_record.note_count, 1) << "the trigger boxes stay";
    EXPECT_EQ(role_bounds.on, 1) << "the bounds stay";
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600));
    free_map_notes(&map_record);
    role_bounds.on = 0;
  }
}

TEST_F(TalkScene, TheTileFadeWaitPassesWithNoTileFade) {
  MapRole& ev = start("tile_fade 12; wait_tile_fade; set_flag 600; end");
  EXPECT_EQ(at(ev), 6u) << "84 goes on, 85 passes and ends the slice";
  EXPECT_EQ(screen_tile_fade_step(), 12) << "the step is handed to the tile fade";
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
  set_screen_tile_fade_step(0);
}

// Each alpha fade of a talk starts from its own operands, also after another one ended.
TEST_F(TalkScene, ASecondAlphaFadeTakesItsOwnColourAndAlpha) {
  start("alpha_fade 0 0 0 0 0 255; alpha_fade 0 9 8 7 255 0; set_flag 600; end");
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(screen_fade.alpha, 0);
  EXPECT_EQ(screen_fade.target_alpha, 0);
  EXPECT_EQ(screen_fade.red, 9);
  EXPECT_EQ(screen_fade.blue, 7);
}

// The hand-over leaves the leader standing at once: its animation shows the standing pose's
// first picture, not the picture of the pose it had in the scene.
TEST_F(TalkScene, TheHandOverShowsTheLeaderInItsStandingPoseAtOnce) {
  test_support::ActFolder acts;
  std::vector<std::vector<std::uint8_t>> poses(6);
  poses[0] = kit::act_script("TP 0; PA 3; ED; PA 4; ED; O2");
  poses[5] = kit::act_script("TP 0; PA 7; ED; O2");
  ASSERT_TRUE(acts.open({{7000, kit::act_block(poses)}}));
  load_talks({{5, fixtures::assemble_talk("hand_over 0; end")}});
  MapRole& ev = queue(5, villager);
  ActInstance& pose = gmMapRole[player_role_index].anim;
  pose = ActInstance{};
  pose.act = 7000;
  pose.qq = 5;
  ASSERT_EQ(Take_3dActData(&pose), 1);
  ASSERT_EQ(pose.picture, 7u) << "the scene's pose";
  run_talk(&ev);
  EXPECT_EQ(pose.qq, 0);
  EXPECT_EQ(pose.picture, 3u) << "the standing pose's first picture";
}

}  // namespace
}  // namespace talk_scene_ops_test
