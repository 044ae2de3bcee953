// The battle controller: refusals, placement, a battle won from the menu's attack and the way
// back to the field, an allowed defeat, and the party magic lent for one battle.
#include <vector>

#include "base/rules/training_hall.h"
#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/menu/fight_menu.h"
#include "battle/results/fight_result.h"
#include "battle/results/fight_result_screen.h"
#include "battle/fight_choice.h"
#include "battle/hud/fight_hud.h"
#include "battle/hud/monster_panel.h"
#include "battle/talk/fight_talk.h"
#include "battle/menu/fight_target.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/game_state_words.h"
#include "core/log.h"
#include "core/paths.h"
#include "data/battle_fields.h"
#include "data/item_list.h"
#include "data/level_tables.h"
#include "data/map_role.h"
#include "data/maps_db.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/afterimages.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/trail_manager.h"
#include "data/party.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "g3d/screen_tile_fade.h"
#include "g3d/view_zoom.h"
#include "script/fight_ai.h"
#include "script/talk_queue.h"
#include "sound/music_director.h"
#include "sound/sound_system.h"
#include "sound/stream_manager.h"
#include "ui/screen_fade.h"
#include "ui/title/title_screen.h"
#include "ui/talk_msg.h"
#include "data/music_state.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "g3d/screen_tile_fade_seams.h"
#include "platform/clock_seams.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "tests/battle/camera_probe.h"
#include "tests/battle/key_driver.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/map_file_writer.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/level_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/sound_kit.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/sound/sound_test.h"
#include "ui/talk_msg_seams.h"

namespace fight_controller_test {
namespace {
using namespace battle_test;
using namespace fixtures;

constexpr std::uint16_t hero = 1, slime = 2, sword = 3, herb = 4, boots = 5;

class Controller : public BattleTest {
 protected:
  Controller() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    init_fight_field((dir.str() + "\\ACT").c_str());
    install_item_data(objdata_gll(records()));
    install_atk_data(atk_gll_image({{1, assemble_atk("hit; end")}}));
    for (int i = 0; i < 4; ++i) gmRoleData[i] = RoleData{};
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet, flag_battle, flag_battle_sequence})
      clear_flag(flag);
    GameMode = mode_field;
    write_field(1);
    stale_saved_camera();
  }
  ~Controller() override {
    if (test_flag(flag_battle)) fight_end();
    free_fight_atk_data();
    install_item_data({});
    free_fight_talk_data();
    for (int i = 0; i < 4; ++i) free_item_list(&gmRoleData[i].arts), gmRoleData[i] = RoleData{};
    for (ItemNode& n : party_magic) n = ItemNode{};
    free_item_list(&party_bag);
    close_exp_data();
    clear_spoils();  // a battle's spoils stay listed until the next one starts
    party_money = 0;
    fight_auto = 0;
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet}) clear_flag(flag);
    GameMode = mode_field;
    fight_cam_saved = Camera{};
    fight_cam_setup_saved = FightCamSetup{};
    game_state_words[state_word_escape_tally] = 0;  // an escape counts into the save's words
  }
  static std::vector<ObjectRecord> records() {
    return {
        ObjectRecord().name("hero"),
        ObjectRecord().name("slime").kind(110).level(1).growth({10, 10, 10, 10, 10, 10, 10, 10}),
        ObjectRecord().name("sword").tag(tag_atk_script, {op16(1)}),
        ObjectRecord().name("herb").kind(201),
        ObjectRecord().name("boots").kind(420).tag(tag_treasure_code, {op16(53)}),
    };
  }
  // The view an earlier battle saved, unlike any battle's start: each battle saves its own.
  static void stale_saved_camera() {
    FightCamSetup s{};
    for (int i = 0; i < 3; ++i) s.point[i] = 555, s.angles[i] = 33, s.speed[i] = 7, s.divisor[i] = 3;
    s.distance[0] = s.distance[1] = 66;
    fight_cam_setup_saved = s;
    fight_cam_saved = Camera{};
    fight_cam_saved.set_point(555, 555, 555);
    fight_cam_saved.set_angles(33, 33, 33);
    fight_cam_saved.update();
  }
  // Battle 1 meets one slime, battle 2 three in a row, on the same battlefield.
  void write_one_then_three_slimes() {
    kit::BattlefieldSpec one, three;
    one.world_act = three.world_act = 7;
    one.enemies = {{slime, 0, 0, 300, 0, 0}};
    three.enemies = {{slime, -100, 0, 300, 0, 0}, {slime, 0, 0, 300, 0, 0}, {slime, 100, 0, 300, 0, 0}};
    const auto bytes = kit::battlefield_dat({one, three}, 2);
    dir.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // A maps.dat naming the victory's two songs (rows 14 and 20), opened as the game opens it.
  void open_victory_songs(const char* win, const char* after) {
    MapsDat db;
    db.music_names.resize(21);
    db.music_names[14] = win;
    db.music_names[20] = after;
    const auto bytes = maps_dat(db);
    dir.write("maps.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    open_maps_data();
  }
  void write_field(int enemies) {
    kit::BattlefieldSpec field;
    field.world_act = 7;
    for (int i = 0; i < enemies; ++i) field.enemies.push_back({slime, float(100 * i), 0, 300, 0, 0});
    const auto bytes = kit::battlefield_dat({field}, 2);
    dir.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  static void join(int i, int attack, int speed = 500) {
    RoleData& r = gmRoleData[i];
    r.object_id = hero;
    r.hp = r.max_hp = 100;
    r.stats[stat_level] = 1;
    r.stats[stat_attack] = std::uint16_t(attack);
    r.stats[stat_speed] = std::uint16_t(speed);
    r.equip[0] = sword;
    set_flag(party_member_flags[i]);
  }
  // Runs battle frames until the condition holds (at most n frames); attacks when the menu opens
  // and, when press_results, confirms every results screen.
  template <class Done>
  bool run_until(Done done, int n = 2000, bool press_results = true) {
    for (int f = 0; f < n && !done(); ++f) {
      if (fight_menu_state == 1) fight_cmd_confirm();  // the wheel's 攻擊, then its target
      if (fight_menu_state == 3) fight_cmd_confirm();
      if (press_results && fight_menu_state >= menu_results_first) fight_cmd_confirm();
      fight_update();
      fight_result_update();
      draw_fade();
    }
    return done();
  }
  // Fells the only party member and lets the battle decide.
  void lose() {
    gmRoleData[0].hp = 0;
    gmFightMan[0].SetDead(1);
    fight_fallen_count = 1;
    fight_flags |= fight_turn_ended;
    fight_check_result();
  }
  TempFolder dir{true};
};

TEST_F(Controller, NumbersOutsideTheFileAndASecondEntryAreRefused) {
  EXPECT_EQ(SFLB_Call_Fight(0), 0);
  EXPECT_EQ(SFLB_Call_Fight(1001), 0);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_FALSE(test_flag(flag_battle));
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(SFLB_Call_Fight(1), 0) << "a battle is running";
  EXPECT_EQ(fight_ally_count, 1);
}

// The battle opens with the field breaking into tiles, ten steps a frame, whatever step the
// field's last tile fade left.
TEST_F(Controller, ABattleOpensWithTheTileFadeAtStepTen) {
  set_screen_tile_fade_step(3);
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(screen_tile_fade_step(), 10);
}

// Behind the tiles the battle is there at once: the screen fade clears from black in one frame
// and then draws nothing more over the battle.
TEST_F(Controller, TheBattleShowsAtOnceBehindTheTiles) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  draw_fade();
  EXPECT_EQ(screen_fade.alpha, 0);
  EXPECT_EQ(screen_fade.step, 0.0f) << "the fade is over";
  screen_fade = ScreenFade{};
}

TEST_F(Controller, ARecordWithoutAWorldEndsAtOnce) {
  EXPECT_EQ(SFLB_Call_Fight(2), 0);
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_FALSE(test_flag(flag_battle));
}

// A battle refused for its battlefield lends the hall's spells to no one, so its end takes none
// back: a spell the second member knew herself stays hers.
TEST_F(Controller, ABattleRefusedForItsBattlefieldTakesNoSpellTheSecondMemberKnew) {
  join(0, 10);
  join(1, 10);
  add_item(&gmRoleData[1].arts, herb, 1, 2);
  party_magic[0].object = herb;
  ASSERT_EQ(SFLB_Call_Fight(2), 0);  // record 2 has no world
  const ItemNode* kept = find_item(&gmRoleData[1].arts, herb);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->count, 1);
}

// The battle frees the field map it was called from, and its end loads the map again: the map's
// trigger boxes come back once, not once more for every battle fought there.
TEST_F(Controller, TheFieldMapsTriggersComeBackOnceAfterABattle) {
  constexpr std::uint16_t field_map = 3;
  kit::MapFileSpec layout;
  layout.map = field_map;
  layout.notes.resize(2);
  layout.notes[0].event = 7, layout.notes[1].event = 8;
  const auto bytes = kit::map_file(layout);
  dir.write(kit::map_file_name(field_map), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  map_record.map_number = field_map;
  load_map(&map_record, field_map);
  ASSERT_EQ(map_record.note_count, 2);
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(map_record.note_count, 0) << "no field trigger while the battle runs";
  fight_end();
  EXPECT_EQ(map_record.note_count, 2);
  unload_map();
  map_record = MapRecord{};
}

TEST_F(Controller, ThePartyStandsBySize) {
  struct Case {
    int members;
    bool pet;
    std::vector<float> x;
  } cases[] = {{1, false, {0}},           {1, true, {-150, 150}},
               {3, false, {-200, 0, 200}}, {3, true, {-250, -100, 50, 200}},
               {0, true, {100}}};  // the pet alone keeps its own spot
  for (const Case& c : cases) {
    for (int i = 0; i < c.members; ++i) join(i, 10);
    if (c.pet) set_flag(flag_pet);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    ASSERT_EQ(fight_ally_count, int(c.x.size()));
    for (std::size_t k = 0; k < c.x.size(); ++k) EXPECT_EQ(gmFightMan[k].pos.x, c.x[k]) << c.members << " " << k;
    EXPECT_EQ(fight_guest_count, c.pet ? 1 : 0);
    EXPECT_EQ(gmFightMan[6].IsEnemy(), 1);
    fight_end();
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet}) clear_flag(flag);
  }
}

// The pet joins the party's side, behind the members: an ally like them, never an enemy.
TEST_F(Controller, ThePetFightsOnThePartysSide) {
  join(0, 10);
  set_flag(flag_pet);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(fight_pet_unit, 1);
  EXPECT_EQ(gmFightMan[1].IsAlly(), 1);
  EXPECT_EQ(gmFightMan[1].IsEnemy(), 0);
  fight_end();
  for (int flag : {flag_member_0, flag_pet}) clear_flag(flag);
}

TEST_F(Controller, AnAttackFromTheMenuWinsAndTheBattleReturnsToTheField) {
  join(0, 400);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(GameMode, mode_battle);
  EXPECT_TRUE(run_until([] { return GameMode == mode_field; }));
  EXPECT_FALSE(test_flag(flag_battle));
  EXPECT_EQ(gmRoleData[0].hp, 100);
  EXPECT_EQ(gmFightMan[6].IsEnemy(), 0) << "every unit is reset";
  EXPECT_EQ(atk_active_count, 0);
}

TEST_F(Controller, AVictoryCountsItsExperienceShowsEachLevelAndTheSpoilsThenReturnsToTheField) {
  // Level 2 after 300, level 3 (with the herb's spell) after 900.
  install_exp_data(level_gll({{{{2, {}, 0, 900}, {3, {}, herb, 5000}}, {}, {}, {}}}));
  join(0, 400);
  gmRoleData[0].next_exp = 300;
  party_money = 5;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_victory; }, 2000, false));
  battle_exp = 1000;
  battle_money = 40;
  // The victory poses hold 110 frames, then the fade to black and back onto the experience.
  EXPECT_FALSE(run_until([] { return fight_menu_state != result_victory; }, 110, false));
  EXPECT_TRUE(test_flag(flag_battle));
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_experience; }, 100, false));
  EXPECT_FALSE(test_flag(flag_battle)) << "the battle's world is no longer drawn";
  std::vector<int> states{fight_menu_state}, levels;
  int f = 0;
  auto note_state = [&states] {
    if (states.back() != fight_menu_state) states.push_back(fight_menu_state);
  };
  for (; f < 600 && GameMode == mode_battle; ++f) {
    fight_cmd_confirm();
    note_state();
    fight_update();
    fight_result_update();
    draw_fade();
    note_state();
    const int level = gmRoleData[0].stats[stat_level];
    if (result_levelup_slot == 0 && (levels.empty() || levels.back() != level)) levels.push_back(level);
  }
  EXPECT_EQ(GameMode, mode_field) << "the results end in bounded frames: " << f;
  EXPECT_EQ(states, (std::vector<int>{result_experience, result_levelups, result_learned_banner, result_levelups,
                                      result_spoils, result_leaving}));
  EXPECT_EQ(levels, (std::vector<int>{2, 3})) << "one level-up screen per level";
  EXPECT_EQ(gmRoleData[0].exp, 1000);
  EXPECT_EQ(gmRoleData[0].next_exp, 5000);
  EXPECT_NE(find_item(&gmRoleData[0].arts, herb), nullptr) << "the spell of level 3";
  EXPECT_EQ(party_money, 45);
}

// The hero steals with a treasure's command (level 10 never fails), then wins: the stolen herb is
// among the spoils and in the bag when the battle is over.
TEST_F(Controller, AStolenItemIsAmongTheSpoilsAndInTheBagAfterTheBattle) {
  constexpr std::uint16_t claw = 6;
  std::vector<ObjectRecord> objects = records();
  objects[slime - 1].tag(tag_drop_and_steal, {op8(0), op16(0), op8(0), op16(herb)});
  objects.push_back(ObjectRecord().name("claw").kind(420).tag(tag_treasure_code, {op16(cmd_dragon_claw)}));
  install_item_data(objdata_gll(objects));
  fame_add(claw, 0, 0, fame_type_treasure);
  fame_find(claw, fame_type_treasure)->level = 10;
  join(0, 400);
  gmRoleData[0].equip[4] = claw;
  gmRoleData[0].rage = 100;  // what a treasure's command asks
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == menu_wheel; }, 2000, false));
  fight_cmd_right();    // the right second wheel
  fight_cmd_confirm();
  fight_cmd_left();     // its third slot: the treasure of equipment slot 4
  ASSERT_EQ(menu_command, cmd_dragon_claw);
  fight_cmd_confirm();  // the target
  fight_cmd_confirm();
  ASSERT_EQ(gmFightMan[0].GetState(), cmd_dragon_claw);
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_spoils; }, 4000));
  ASSERT_EQ(fight_spoil_count, 1);
  EXPECT_EQ(fight_spoils[0].id, herb);
  EXPECT_EQ(fight_spoils[0].count, 1);
  ASSERT_TRUE(run_until([] { return GameMode == mode_field; }));
  EXPECT_EQ(get_item_num(&party_bag, herb), 1);
}

// A battle met while walking: the keys keep their state across the battle's start, so the arrow
// key still held from the field repeats into the first wheel, highlights its slot and opens it.
TEST_F(Controller, AnArrowKeyHeldFromTheFieldRepeatsIntoTheFirstWheel) {
  join(0, 400);
  KeyDriver keys;
  for (int f = 0; f < 30; ++f) keys.frame({key_right}, [] {});  // walking right on the field
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  auto battle_frame = [] {
    fight_cmd_input();
    fight_update();
  };
  int frames = 0;
  for (; frames < 2000 && fight_menu_open != 1; ++frames) keys.frame({key_right}, battle_frame);
  ASSERT_EQ(fight_menu_open, 1) << "the wheel opens";
  bool highlighted = false;
  for (int f = 0; f < 40 && fight_menu_state == menu_wheel; ++f) {
    keys.frame({key_right}, battle_frame);
    highlighted = highlighted || wheel_slot == 3;
  }
  EXPECT_TRUE(highlighted) << "the held key highlights the right slot";
  EXPECT_EQ(fight_menu_state, menu_subwheel) << "and, still held, opens it";
  keys.release();
}

TEST_F(Controller, AutoBattleFightsWithoutTheMenuUntilTheBattleIsDecided) {
  join(0, 400);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_auto = 1;
  chosen_command = 0;
  bool menu_opened = false, attacked = false;
  EXPECT_TRUE(run_until(
      [&] {
        menu_opened = menu_opened || fight_menu_open == 1;
        attacked = attacked || chosen_command == cmd_attack;
        return fight_menu_state == result_victory;
      },
      2000, false));
  EXPECT_FALSE(menu_opened) << "every turn was taken automatically";
  EXPECT_TRUE(attacked) << "with the wheel's first command";
  EXPECT_EQ(fight_auto, 0) << "the decision turns auto-battle off";
}

TEST_F(Controller, ABattleStartsWithNoChosenAction) {
  join(0, 10);
  chosen_action.object_id = 77;
  chosen_action.price = 5;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(chosen_action.object_id, 0);
  EXPECT_EQ(chosen_action.price, 0);
}

// The turns a member waited at full rage and spent grieving count within one battle: the next
// battle starts both from none, for every member who fights.
TEST_F(Controller, ABattleStartsTheMembersRageAndGriefCountsAnew) {
  for (int i : {0, 1}) {
    join(i, 10);
    role_rage_turns(gmRoleData[i]) = 4;
    role_madness_count(gmRoleData[i]) = 3;
  }
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  for (int i : {0, 1}) {
    EXPECT_EQ(role_rage_turns(gmRoleData[i]), 0) << i;
    EXPECT_EQ(role_madness_count(gmRoleData[i]), 0) << i;
  }
}

// A battle starts with nothing the last battle (or game) left in the words its set-up does not
// write: the AI's target range, the monster panel and its readability, the music a fight-talk
// script chose, a rage strike that never landed, the turns counted grieving, the afterimages.
TEST_F(Controller, ABattleStartsWithNothingTheLastBattleLeft) {
  const struct {
    const char* word;
    void (*leave)();
    bool (*forgotten)();
  } cases[] = {
      {"AI range", [] { ai_range_first = 6, ai_range_end = 10; }, [] { return ai_range_first == 0 && ai_range_end == 0; }},
      {"monster panel", [] { monster_info_shown = see_through_result = 1; },
       [] { return monster_info_shown == 0 && see_through_result == 0; }},
      {"battle music", [] { fight_music_id = 9; }, [] { return fight_music_id == 0; }},
      {"rage strike", [] { rage_strike_pending = 1; }, [] { return rage_strike_pending == 0; }},
      {"sadness", [] { fight_sadness_counter = 3; }, [] { return fight_sadness_counter == 0; }},
      {"afterimages",
       [] {
         Afterimage copy{};
         copy.alpha = 150;  // no fade step: it would stay
         afterimage_list.add(&copy);
       },
       [] { return afterimage_list.size() == 0; }},
  };
  join(0, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    fight_end();
    c.leave();
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    EXPECT_TRUE(c.forgotten());
    fight_end();
  }
}

// The next battle of a fight-talk script forgets the old round's auto-battle target, AI range
// and afterimages: the old enemies' slots are reset, and one the new round does not use would
// count as standing for ever, so auto-battle would attack it and never the new enemies.
TEST_F(Controller, AChainedBattleForgetsTheOldRoundsTargetsAndAfterimages) {
  write_one_then_three_slimes();
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(2), 1);
  auto_target = 8;  // as the first automatic attack on the third slime left it
  ai_range_first = 6, ai_range_end = 9;
  Afterimage copy{};
  copy.alpha = 150;
  afterimage_list.add(&copy);
  ASSERT_EQ(fight_next_battle(1), 1);
  EXPECT_EQ(auto_target, -1);
  EXPECT_EQ(ai_range_end, 0);
  EXPECT_EQ(afterimage_list.size(), 0);
  ActMan = 0;
  ASSERT_EQ(fight_auto_targets(1), 1);
  EXPECT_EQ(fight_main_target, 6) << "the new round's one slime";
  ActMan = -1;
}

// Ending the battle in its frame's input (the developer's end key, the results' last confirm)
// ends its fight-talk script with it: the frame's update steps no more of it over the field.
TEST_F(Controller, TheDevelopersEndKeyEndsTheBattlesScriptInTheSameFrame) {
  constexpr int script_flag = 900;
  clear_flag(script_flag);
  install_fight_talk_data(fight_talk_gll_image({{1, assemble_fight_talk("wait_turns 3L; set_flag 900; allow_victory")}}));
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_update();
  ASSERT_EQ(fight_talk_running, 1);
  ASSERT_EQ(fight_turns_left, 3) << "waiting for its turns";
  set_flag(flag_developer_keys);
  battle_test::KeyDriver keys;
  keys.frame({key_lctrl, 'q'}, [] {
    fight_input();
    fight_update();
  });
  clear_flag(flag_developer_keys);
  keys.release();
  ASSERT_EQ(GameMode, mode_field);
  EXPECT_FALSE(test_flag(script_flag)) << "the script ran on over the field";
  EXPECT_EQ(fight_talk_running, 0);
  clear_flag(script_flag);
}

TEST_F(Controller, APartyThatEscapesFeedsItsSpeedTreasures) {
  join(0, 10);
  gmRoleData[0].equip[4] = boots;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == menu_wheel; }, 2000, false));
  menu_command = cmd_escape;
  fight_cmd_confirm();
  flee_granted = 1;  // the flee roll is not what this test is about
  ASSERT_TRUE(run_until([] { return battle_over == 1; }, 2000, false));
  const FameNode* growth = fame_find(boots, fame_type_treasure);
  ASSERT_NE(growth, nullptr) << "the escape raised the speed treasures' event";
  EXPECT_EQ(growth->points, 1);
}

TEST_F(Controller, TheDevelopersEndKeyEndsTheBattleAlsoOnTheResultsScreen) {
  join(0, 400);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_experience; }, 2000, false));
  ASSERT_FALSE(test_flag(flag_battle)) << "the results screen runs after the battle's flag";
  set_flag(flag_developer_keys);
  battle_test::KeyDriver keys;
  keys.frame({key_lctrl, 'q'}, fight_input);
  clear_flag(flag_developer_keys);
  keys.release();
  EXPECT_EQ(GameMode, mode_field);
}

// The end key leaves nothing of the ended battle to read its keys: a confirm on the spoils screen
// in the same frame would start the results' fade to black over the field, and nothing there
// would ever lift it.
TEST_F(Controller, TheDevelopersEndKeyLeavesTheResultsKeysOfItsFrameUnread) {
  join(0, 400);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_experience; }, 2000, false));
  fight_menu_state = result_spoils;
  battle_money = 0;  // nothing to count: a confirm leaves the screen at once
  set_flag(flag_developer_keys);
  battle_test::KeyDriver keys;
  keys.frame({key_lctrl, 'q', key_enter}, fight_input);
  clear_flag(flag_developer_keys);
  keys.release();
  ASSERT_EQ(GameMode, mode_field);
  EXPECT_EQ(screen_fade.target_alpha, 0) << "the field fades in";
  screen_fade = ScreenFade{};
}

TEST_F(Controller, ASoloSceneShowsTheMachineWheelUntilTheBattleEnds) {
  install_fight_talk_data(fight_talk_gll_image({{1, assemble_fight_talk("solo_scene; allow_victory")}}));
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return (fight_flags & fight_solo_scene) != 0; }, 10, false));
  fight_open_menu(0);  // the machine's turn
  std::vector<int> wheel;
  for (int slot = 0; slot < 4; ++slot) wheel.push_back(wheel_command(slot));
  EXPECT_EQ(wheel, (std::vector<int>{cmd_attack, cmd_repair, cmd_cannon, cmd_machine_special}));
  fight_end();
  EXPECT_EQ(std::vector<int>(fight_cmd_wheel[0], fight_cmd_wheel[0] + 4), (std::vector<int>{1, 5, 11, 10}))
      << "the character's own wheel is back";
}

TEST_F(Controller, AnAllowedDefeatLeavesEveryMemberAtOneHpWithoutThePrompt) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_flags |= fight_may_lose;
  lose();
  EXPECT_TRUE(fight_flags & fight_defeat);
  EXPECT_EQ(fight_menu_state, result_defeat);
  // Sixty frames confirm by themselves; the fade to black then ends the battle at once.
  EXPECT_FALSE(run_until([] { return fight_menu_state != result_defeat; }, 59, false));
  static bool prompted;
  prompted = false;
  EXPECT_TRUE(run_until(
      [] {
        // The prompt shows on a battle frame after its fade has come back in.
        prompted = prompted || (GameMode == mode_battle && result_fade_started == 1);
        return GameMode == mode_field;
      },
      100, false));
  EXPECT_FALSE(prompted) << "the prompt never came: its fade ended the battle";
  EXPECT_EQ(gmRoleData[0].hp, 1);
  EXPECT_EQ(gmRoleData[0].flags & 1, 0);
}

TEST_F(Controller, ALostBattleShowsThePromptAndItsConfirmEndsOnTheTitle) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  lose();
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, result_defeat_prompt) << "the confirm key needs not wait sixty frames";
  EXPECT_EQ(music_director.requested_mode(), 4) << "silence";
  EXPECT_TRUE(run_until([] { return result_fade_started == 1; }, 100, false));
  EXPECT_EQ(GameMode, mode_battle) << "the prompt waits for the key";
  EXPECT_TRUE(run_until([] { return GameMode != mode_battle; }, 100));
  EXPECT_EQ(GameMode, mode_title);
}

// A lost game is over: the title is entered as at start-up, so that nothing of the lost game is
// left for the next (its flags, money, roles and queued talk), and the title starts from its
// beginning rather than on the menu it last showed.
TEST_F(Controller, ALostGameEntersTheTitleAfreshAndLeavesNothingOfItself) {
  constexpr int story_flag = 103;
  constexpr std::uint16_t speaker = 1002, talk = 22;
  set_flag(story_flag);
  party_money = 500;
  gmMapRoleCount = 1;
  gmMapRole[0].RoleID = speaker;
  MapRole event;
  event.RoleID = speaker;
  event.TALK = talk;
  ASSERT_EQ(add_talks_proc(&event), 1);
  title_state = title_start_new_game;
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  lose();
  fight_cmd_confirm();
  EXPECT_TRUE(run_until([] { return GameMode != mode_battle; }, 300));
  EXPECT_EQ(GameMode, mode_title);
  EXPECT_EQ(title_state, title_start);
  EXPECT_FALSE(test_flag(story_flag));
  EXPECT_EQ(party_money, 0);
  EXPECT_EQ(gmMapRoleCount, 0);
  EXPECT_EQ(find_talks_proc(speaker), 0);
  title_state = title_start;
}

// The lost game's field music is forgotten and stops, so that the title starts its own music even
// where the lost map's music ids are the title's.
TEST_F(Controller, ALostGameForgetsTheFieldsMusic) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  const int field_music[4] = {2, 3, 7, 8};
  std::copy(field_music, field_music + 4, music_ids);
  music_director.ChangeMode(1, 1, 0);
  fight_flags |= fight_defeat | fight_decided;
  fight_end();
  ASSERT_EQ(GameMode, mode_title);
  EXPECT_EQ(std::vector<int>(music_ids, music_ids + 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(music_director.requested_mode(), 4) << "silence";
}

// A battle left without its results screen (here a defeat that may be lost) still gives the
// characters' combat stats back as the battle found them: the saved record keeps no change.
TEST_F(Controller, ABattleLeftWithoutItsResultsGivesItsStatChangesBack) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(gmFightMan[0].GetRole(), &gmRoleData[0]);
  gmRoleData[0].stats[stat_attack] = 60;
  fight_flags |= fight_defeat | fight_decided | fight_may_lose;
  fight_end();
  EXPECT_EQ(gmRoleData[0].stats[stat_attack], 10);
}

// The battle's end leaves the wheel on its first slot and the results' wait and fade as a new
// battle finds them.
TEST_F(Controller, TheEndPutsTheWheelAndTheResultsWaitBack) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  wheel_slot = 3;
  result_wait = 0;
  result_fade_started = 1;
  fight_end();
  EXPECT_EQ(wheel_slot, 0);
  EXPECT_EQ(result_wait, 220);
  EXPECT_EQ(result_fade_started, 0);
}

// In a chain of battles each end counts one down and says how many are left, or that none is;
// outside a chain (flag 18 clear) nothing is said.
TEST_F(Controller, AChainedBattlesEndSaysHowManyAreLeft) {
  const struct {
    bool chain;
    std::uint32_t left;
    std::uint32_t after;
    const char* text;
  } cases[] = {
      {true, 3, 2, "\xC1\xD9\xA6\xB3" "2\xB3\xF5\xBE\xD4\xB0\xAB!!%Q"},
      {true, 1, 0, "\xA8S\xA6\xB3\xBE\xD4\xB0\xAB\xA4" "F!!%Q"},
      {false, 3, 3, nullptr},
      {true, 0, 0, nullptr},
  };
  join(0, 10);
  for (const auto& c : cases) {
    del_all_talkmsg();
    if (c.chain) set_flag(flag_battle_sequence);
    else clear_flag(flag_battle_sequence);
    battle_sequence_left = c.left;
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    fight_end();
    EXPECT_EQ(battle_sequence_left, c.after) << c.left;
    if (!c.text) {
      EXPECT_EQ(talkmsg_count(), 0) << c.left;
      continue;
    }
    ASSERT_EQ(talkmsg_count(), 1) << c.left;
    const TalkMsg& m = *talkmsg_head();
    EXPECT_EQ(std::string(m.text), c.text);
    EXPECT_NEAR(m.cur_x + m.width / 2.0, 320.0, 1.0) << "centred on x 320";
    EXPECT_EQ(m.duration, 3000u);
  }
  del_all_talkmsg();
  clear_flag(flag_battle_sequence);
  battle_sequence_left = 0;
}

// A fallen party with a member's auto-revive treasure is not yet beaten; without it the defeat
// ends the automatic battle.
TEST_F(Controller, AnAutoReviveTreasurePostponesTheDefeat) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_auto = 1;
  gmFightMan[0].treasure_bits = 4;
  gmFightMan[0].hp_pending = 1000;
  fight_hp_pass_requested = 1;
  fight_apply_pending_hp();  // she falls; her death, after which the treasure raises her, is to come
  fight_flags |= fight_turn_ended;
  fight_check_result();
  EXPECT_FALSE(fight_flags & fight_defeat);
  EXPECT_EQ(fight_auto, 1);
  gmFightMan[0].treasure_bits = 0;
  fight_check_result();
  EXPECT_TRUE(fight_flags & fight_defeat);
  EXPECT_EQ(fight_auto, 0);
  EXPECT_EQ(fight_menu_state, result_defeat);
}

// A member who entered knocked out never plays the death after which her auto-revive treasure
// raises her: the treasure postpones no defeat, and the battle is lost once the last standing
// member has fallen (a member whose own fall is still to run is waited for, as above).
TEST_F(Controller, AKnockedOutMembersAutoReviveTreasureDoesNotHoldTheDefeatForGood) {
  std::vector<ObjectRecord> objects = records();
  objects.push_back(ObjectRecord().name("charm").kind(420).tag(tag_treasure_code, {op16(52)}));
  const auto charm = std::uint16_t(objects.size());
  install_item_data(objdata_gll(objects));
  join(0, 10);
  join(1, 10);
  gmRoleData[1].hp = 0, gmRoleData[1].flags |= 1;  // knocked out
  gmRoleData[1].equip[4] = charm;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(gmFightMan[1].GetTreasureBits() & 4) << "she wears the treasure";
  gmFightMan[0].hp_pending = 1000;
  fight_hp_pass_requested = 1;
  fight_apply_pending_hp();  // the last standing member falls to an enemy's blow
  ASSERT_EQ(fight_fallen_count, 2);
  fight_flags |= fight_turn_ended;  // and the blow's action ends
  EXPECT_TRUE(run_until([] { return (fight_flags & fight_defeat) != 0; }, 300, false));
  EXPECT_EQ(fight_menu_state, result_defeat);
}

// Each battle frame the camera's goal point is the goal block's point, raised or lowered by the
// shake of that frame, and the shake moves on by one frame.
TEST_F(Controller, TheBattleFrameShakesTheCamerasGoal) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_shake = FightShake{};
  fight_shake.on = 1;
  fight_shake.amp = 10;
  std::vector<float> ys;
  for (int f = 0; f < 7; ++f) {
    fight_update();
    float y = 0;
    fight_camera.get_point(nullptr, &y, nullptr, nullptr, nullptr, nullptr);
    ys.push_back(y - fight_cam_setup.point[1]);
  }
  EXPECT_EQ(ys, (std::vector<float>{10, 10, 10, -10, -10, -10, 9})) << "three frames up, three down, one less";
  fight_shake = FightShake{};
}

// The experience is counted with sound 44 every second frame while any is left, and no sound once
// it is all counted.
TEST_F(Controller, TheExperienceIsCountedWithItsSoundEverySecondFrame) {
  open_tone_bank(dir, {44}, 5000);
  ASSERT_TRUE(sfx_bank.is_open());
  join(0, 400);
  gmRoleData[0].next_exp = 1000000;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_victory; }, 2000, false));
  battle_exp = 1000;
  ASSERT_TRUE(run_until([] { return fight_menu_state == result_experience; }, 300, false));
  ASSERT_EQ(sfx_bank.playing_count(), 0);
  fight_cmd_confirm();  // the counting starts
  std::vector<int> playing;
  for (int f = 0; f < 30; ++f) {
    fight_result_update();
    playing.push_back(sfx_bank.playing_count());
  }
  EXPECT_EQ(std::vector<int>(playing.begin(), playing.begin() + 4), (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(playing.back(), playing[25]) << "none once all is counted";
  EXPECT_EQ(battle_exp, 0);
  close_audio();
}

// A battle's spoils list starts empty: what the last battle won is not listed again.
TEST_F(Controller, ABattlesSpoilsListStartsEmpty) {
  join(0, 10);
  add_spoil(sword, 1);  // the last battle's
  ASSERT_EQ(fight_spoil_count, 1);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(fight_spoil_count, 0);
  EXPECT_EQ(fight_spoils[0].id, 0);
}

// After a defeat the camera draws back from the fallen party each frame: 10 farther, its look
// 50 farther, the camera's own goals as the goal block's.
TEST_F(Controller, AfterADefeatTheCameraDrawsBackEachFrame) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  lose();
  ASSERT_TRUE(fight_flags & fight_defeat);
  const FightCamSetup before = fight_cam_setup;
  for (int f = 0; f < 3; ++f) fight_update();
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], before.distance[0] + 30);
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[1], before.distance[1] + 150);
  float eye = 0, look = 0;
  fight_camera.get_distance(&eye, nullptr);
  fight_camera.get_look_distance(&look, nullptr);
  EXPECT_FLOAT_EQ(eye, before.distance[0] + 30);
  EXPECT_FLOAT_EQ(look, before.distance[1] + 150);
}

// The defeat is heard: sound 504 the moment it is declared.
TEST_F(Controller, TheDefeatPlaysItsSound) {
  open_tone_bank(dir, {504});
  ASSERT_TRUE(sfx_bank.is_open());
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(sfx_bank.playing_count(), 0);
  lose();
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  close_audio();
}

// The cursor's hidden flag is the field's: cleared for the battle and set again after it when
// it was set before; edit mode does not outlive the battle.
TEST_F(Controller, TheBattleGivesBackTheCursorFlagAndEndsEditMode) {
  join(0, 10);
  for (bool hidden : {true, false}) {
    if (hidden) set_flag(flag_cursor_hidden);
    else clear_flag(flag_cursor_hidden);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    EXPECT_FALSE(test_flag(flag_cursor_hidden)) << hidden;
    set_flag(flag_edit_mode);
    fight_end();
    EXPECT_EQ(test_flag(flag_cursor_hidden) != 0, hidden);
    EXPECT_FALSE(test_flag(flag_edit_mode)) << hidden;
    EXPECT_FALSE(test_flag(flag_battle)) << hidden;
  }
  clear_flag(flag_cursor_hidden);
}

// Each enemy starts with a head start of 0 to 9 gauge ticks, so that they do not act in step.
TEST_F(Controller, TheEnemiesStartWithAHeadStartOfUpToNineTicks) {
  install_item_data(objdata_gll({
      ObjectRecord().name("hero"),
      ObjectRecord().name("slime").kind(110).level(1).tag(tag_monster_speed,
                                                           {op16(0), op16(0), op8(0), op8(0), op8(7), op8(0)}),
  }));
  join(0, 10);
  std::set<int> ticks;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    init_random(seed);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    const FightMan& e = gmFightMan[fight_first_enemy];
    ASSERT_GT(e.speed, 0);
    ASSERT_EQ(e.atb % e.speed, 0);
    ticks.insert(e.atb / e.speed);  // a tick adds the unit's speed
    fight_end();
  }
  EXPECT_EQ(*ticks.begin(), 0);
  EXPECT_EQ(*ticks.rbegin(), 9);
}

// The fight-talk's fade-out and end: the battle holds while the screen fades to black, then ends
// and returns to the field.
TEST_F(Controller, AFightTalksFadeOutEndsTheBattle) {
  install_fight_talk_data(fight_talk_gll_image({{1, assemble_fight_talk("fade_end")}}));
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_update();
  EXPECT_EQ(fight_talk_hold, 1);
  EXPECT_EQ(GameMode, mode_battle);
  EXPECT_TRUE(run_until([] { return GameMode != mode_battle; }, 100, false));
  EXPECT_EQ(GameMode, mode_field);
  EXPECT_FALSE(test_flag(flag_battle));
}

// While the victory waits (for its bit, then for its sixty frames) no defeat is judged, even
// with the whole party out; once declared, the defeat test runs in the same call.
TEST_F(Controller, AllEnemiesOutWaitForTheVictoryBit) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_flags &= ~fight_victory_allowed;
  fight_enemies_out = fight_enemy_count;
  fight_flags |= fight_turn_ended;
  gmFightMan[0].SetDead(1);
  fight_fallen_count = 1;
  for (int i = 0; i < 100; ++i) fight_check_result();
  EXPECT_FALSE(fight_flags & fight_decided) << "no defeat while the victory waits for its bit";
  EXPECT_EQ(fight_turns_left, 0);
  fight_flags |= fight_victory_allowed;
  for (int i = 0; i < 59; ++i) fight_check_result();
  EXPECT_FALSE(fight_flags & fight_decided) << "nor during its sixty frames";
  fight_check_result();
  EXPECT_TRUE(fight_flags & fight_victory);
  EXPECT_TRUE(fight_flags & fight_defeat) << "both hold: the defeat is declared after";
  EXPECT_EQ(fight_menu_state, 200);
}

TEST_F(Controller, TheVictoryPlaysItsMusicAndEmptiesTheTalismanGauge) {
  open_victory_songs("win.mp3", "after.mp3");
  dir.write("Music/win.mp3", "x");
  dir.write("Music/after.mp3", "x");
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  talisman_gain(1, 2, 2, 320, 240);
  ASSERT_EQ(talisman_count, 2);
  fight_enemies_out = fight_enemy_count;
  fight_flags |= fight_turn_ended | fight_victory_allowed;
  fight_victory_wait = 1;
  fight_check_result();
  ASSERT_TRUE(fight_flags & fight_victory);
  EXPECT_EQ(music_director.requested_mode(), 3) << "the battle playlist";
  EXPECT_EQ(music_director.entry(3, 0).stream_id, 14);
  EXPECT_EQ(music_director.entry(3, 0).repeat_count, 1);
  EXPECT_EQ(music_director.entry(3, 1).stream_id, 20);
  EXPECT_EQ(talisman_count, 0);
  close_maps_data();
}

// The battle's music stops the moment the victory comes (no ten-frame fade of it), and the
// victory's introduction follows on the next music step.
TEST_F(Controller, TheVictoryStopsTheBattleMusicAtOnce) {
  open_victory_songs("win.wav", "after.wav");
  for (const char* name : {"Music/fight.wav", "Music/win.wav", "Music/after.wav"}) {
    const kit::Bytes wav = kit::make_tone_wav(220, 3000);
    dir.write(name, std::string(wav.begin(), wav.end()));
  }
  platform::use_fake_clock(10000);
  use_silent_audio();
  start_audio();
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  constexpr int fight_stream = 7;
  play_music("fight.wav", fight_stream, 0, 0, 3);
  switch_music(3, 0, 0);
  update_audio();
  ASSERT_EQ(music_director.current().stream_id, fight_stream);
  ASSERT_EQ(stream_manager.IsStopped(fight_stream), 0);
  fight_enemies_out = fight_enemy_count;
  fight_flags |= fight_turn_ended | fight_victory_allowed;
  fight_victory_wait = 1;
  fight_check_result();
  ASSERT_TRUE(fight_flags & fight_victory);
  EXPECT_EQ(stream_manager.IsStopped(fight_stream), 1) << "stopped, not fading";
  update_audio();
  EXPECT_EQ(music_director.current().stream_id, 14);
  EXPECT_EQ(stream_manager.IsStopped(14), 0);
  fight_end();
  close_audio();
  music_director = MusicDirector{};
  close_maps_data();
  platform::use_real_clock();
}

TEST_F(Controller, TheVictoryPosesTheLastTurnsUnitOrADrawnStandingMember) {
  for (int i = 0; i < 3; ++i) join(i, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  struct Case {
    int turn;
    int menu_state;
    int called_guardian;  // slot of a called guardian, -1 none
    unsigned draw;        // the first draw of rand_below(3)
    int posing;
  } cases[] = {{1, 0, -1, 0, 1}, {1, 120, -1, 2, 2}, {-1, 0, -1, 0, 0}, {2, 0, 2, 1, 1}};
  for (const Case& c : cases) {
    fight_flags = fight_turn_ended | fight_victory_allowed;
    battle_over = 0;
    fight_enemies_out = fight_enemy_count;
    fight_victory_wait = 1;
    fight_menu_state = c.menu_state;
    turn_unit = c.turn;
    for (int k = 0; k < 3; ++k) gmFightMan[k].SetGuest(k == c.called_guardian), gmFightMan[k].rot_y = 0;
    const unsigned n = 3;
    fixtures::seed_next_draw(n, c.draw);
    // The end view's draw follows the posing unit's: seed only the pose.
    fight_check_result();
    EXPECT_EQ(gmFightMan[c.posing].rot_y, 180.0f) << c.turn << " " << c.menu_state;
    if (c.called_guardian >= 0) {
      EXPECT_EQ(turn_unit, -1) << "a called guardian forgets the turn";
    }
  }
  for (int k = 0; k < 3; ++k) gmFightMan[k].SetGuest(0);
}

// Without a turn's unit to pose, party units are drawn (rand_below of the party's count) until
// one that is neither out nor a guest comes up; a called guardian's turn or the results screen's
// state 120 sends the pose to the draws too.
TEST_F(Controller, TheVictoryDrawsAgainUntilAStandingMemberComesUp) {
  for (int i = 0; i < 3; ++i) join(i, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(fight_ally_count, 3);
  struct Case {
    int turn;
    int menu_state;
    int out;    // slot of a knocked-out member, -1 none
    int guest;  // slot of a called guardian, -1 none
    unsigned first, second;  // the first two draws of rand_below(3)
    int posing;
  } cases[] = {
      {-1, 0, 0, -1, 0, 2, 2},  {-1, 0, -1, 1, 1, 0, 0},  {1, 120, 2, -1, 2, 0, 0},
      {1, 120, -1, -1, 2, 1, 2}, {2, 0, 0, 2, 0, 1, 1},   {0, 0, 1, -1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    fight_flags = fight_turn_ended | fight_victory_allowed;
    battle_over = 0;
    fight_enemies_out = fight_enemy_count;
    fight_victory_wait = 1;
    fight_menu_state = c.menu_state;
    turn_unit = c.turn;
    for (int k = 0; k < 3; ++k) {
      gmFightMan[k].SetGuest(k == c.guest);
      gmFightMan[k].SetDead(k == c.out);
      gmFightMan[k].rot_y = 0;
    }
    next_draws(3, c.first, 3, c.second);
    fight_check_result();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(gmFightMan[k].rot_y, k == c.posing ? 180.0f : 0.0f)
          << "unit " << k << "; turn " << c.turn << ", state " << c.menu_state << ", draws " << c.first << " "
          << c.second;
  }
  // With no party unit standing (the enemies' last fell with them), party unit 0 poses.
  fight_flags = fight_turn_ended | fight_victory_allowed;
  battle_over = 0;
  fight_enemies_out = fight_enemy_count;
  fight_victory_wait = 1;
  fight_menu_state = 0;
  turn_unit = -1;
  for (int k = 0; k < 3; ++k) gmFightMan[k].SetGuest(k == 2), gmFightMan[k].SetDead(k < 2), gmFightMan[k].rot_y = 0;
  fight_check_result();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gmFightMan[k].rot_y, k == 0 ? 180.0f : 0.0f) << "nobody standing: unit " << k;
  for (int k = 0; k < 3; ++k) gmFightMan[k].SetGuest(0), gmFightMan[k].SetDead(0);
}

// A member who enters knocked out is out from the start: when the last standing one falls, the
// battle is lost.
TEST_F(Controller, AMemberWhoEntersKnockedOutCountsAmongTheFallen) {
  join(0, 10);
  join(1, 10);
  gmRoleData[1].hp = 0, gmRoleData[1].flags |= 1;  // knocked out
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(gmFightMan[1].IsDead(), 1);
  EXPECT_EQ(fight_fallen_count, 1);
  gmRoleData[0].hp = 0;
  gmFightMan[0].SetDead(1);
  fight_unit_fell(&gmFightMan[0]);
  fight_flags |= fight_turn_ended;
  fight_check_result();
  EXPECT_TRUE(fight_flags & fight_defeat) << "every member is out";
}

// The victory poses every standing party unit, the pet too, but neither a called guardian nor a
// fallen member; the pose ends a pending dodge.
TEST_F(Controller, TheVictoryPosesTheStandingPartyButNotACalledGuardian) {
  for (int i = 0; i < 3; ++i) join(i, 10);
  set_flag(flag_pet);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  ASSERT_EQ(fight_ally_count, 4);
  struct Case {
    std::uint32_t flags;
    std::uint16_t pose;
  } cases[] = {{0, 34}, {fight_victory_pose_22, 22}};
  for (const Case& c : cases) {
    gmFightMan[1].SetGuest(1);  // a called guardian
    gmFightMan[2].SetDead(1);
    gmFightMan[0].cond |= cond_dodge;
    for (int k = 0; k < 4; ++k) gmFightMan[k].pose = 0;
    fight_flags = fight_turn_ended | fight_victory_allowed | c.flags;
    battle_over = 0;
    fight_enemies_out = fight_enemy_count;
    fight_victory_wait = 1;
    turn_unit = 0;
    fight_check_result();
    ASSERT_TRUE(fight_flags & fight_victory);
    const std::uint16_t want[4] = {c.pose, 0, 0, c.pose};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(gmFightMan[k].pose, want[k]) << "unit " << k << ", pose " << c.pose;
    EXPECT_EQ(gmFightMan[0].cond & cond_dodge, 0u) << "the pose ends the dodge";
  }
  gmFightMan[1].SetGuest(0), gmFightMan[2].SetDead(0);
}

// The victory's end view is one of three, or of the first two for a party of one.
TEST_F(Controller, TheVictoryDrawsItsEndViewByThePartysSize) {
  struct Case {
    int members;
    unsigned n, draw;
  } cases[] = {{1, 2, 1}, {2, 3, 2}, {3, 3, 2}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.members; ++i) join(i, 10);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    fight_flags = fight_turn_ended | fight_victory_allowed;
    fight_enemies_out = fight_enemy_count;
    fight_victory_wait = 1;
    turn_unit = 0;  // poses without a draw
    fixtures::seed_next_draw(c.n, c.draw);
    fight_check_result();
    ASSERT_TRUE(fight_flags & fight_victory);
    EXPECT_EQ(fight_end_view, int(c.draw)) << c.members;
    fight_end();
  }
}

// At an action's end its main target, when still standing, turns back to its side's facing, and
// the party panels come back.
TEST_F(Controller, TheEndOfAnActionTurnsItsMainTargetBackAndShowsTheHud) {
  join(0, 10);
  write_field(2);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  struct Case {
    int target;
    bool out;
    float yaw;  // after the end
  } cases[] = {{0, false, 180.0f}, {7, false, 0.0f}, {7, true, 90.0f}};
  for (const Case& c : cases) {
    FightMan& t = gmFightMan[c.target];
    t.SetDead(c.out);
    t.SetFacing(0, 90.0f, 0);
    set_hud_visible(0);
    fight_main_target = c.target;
    ActMan = 6;
    gmFightMan[6].SetTurnDone(1);
    fight_update();
    ASSERT_EQ(ActMan, -1);
    EXPECT_EQ(t.rot_y, c.yaw) << c.target << " " << c.out;
    EXPECT_EQ(hud_visible, 1);
    t.SetDead(0);
  }
}

TEST_F(Controller, TheEndOfAnActionPutsTheBattleCameraBack) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  float saved_yaw = 0;
  fight_cam_saved.get_angles(nullptr, nullptr, nullptr, nullptr, &saved_yaw, nullptr);
  EXPECT_FLOAT_EQ(saved_yaw, 359.0f) << "the start camera is the saved view";
  EXPECT_FLOAT_EQ(fight_cam_setup_saved.point[2], -240.0f);
  // An enemy's script zooms and turns the camera, then its turn ends.
  view_scale = 30.0f;
  fight_cam_setup.angles[1] = 90;
  ActMan = 6;
  gmFightMan[6].SetTurnDone(1);
  fight_update();
  EXPECT_EQ(ActMan, -1);
  EXPECT_EQ(gmFightMan[6].IsTurnDone(), 0) << "the end was taken once";
  EXPECT_EQ(view_scale, 10.0f);
  EXPECT_FLOAT_EQ(fight_cam_setup.angles[1], 359.0f);
}

// Every part of the overview comes back at an action's end, whatever the script changed: the
// zoom, the goal block (point, angles, distances, its own point speed), the overview's speeds
// and divisors, and the camera itself, snapping from where the saved camera stood.
TEST_F(Controller, TheEndOfAnActionGivesTheOverviewWhole) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  // The start camera and its block, which the battle's start saved.
  const FightCamSetup saved = fight_cam_setup;
  float saved_x = 0;
  fight_camera.get_point(nullptr, nullptr, nullptr, &saved_x, nullptr, nullptr);
  // The enemy's script moved, turned, zoomed and re-timed everything.
  view_scale = 30.0f;
  FightCamSetup& s = fight_cam_setup;
  for (int i = 0; i < 3; ++i) s.point[i] = 900, s.angles[i] = 45, s.speed[i] = 99, s.divisor[i] = 9;
  s.distance[0] = s.distance[1] = 77;
  fight_camera.set_mode(camera_mode_outside_eye);
  fight_camera.set_point_interp(camera_proportional);
  fight_camera.set_angle_interp(camera_proportional);
  fight_camera.set_dist_interp(camera_proportional);
  fight_camera.set_point(900, 900, 900);
  fight_camera.set_point_divisor(1);
  fight_camera.update();
  ActMan = 6;
  gmFightMan[6].SetTurnDone(1);
  fight_update();
  ASSERT_EQ(ActMan, -1);
  EXPECT_EQ(view_scale, 10.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.point[i], saved.point[i]) << i;
    EXPECT_EQ(s.angles[i], saved.angles[i]) << i;
  }
  EXPECT_EQ(s.distance[0], saved.distance[0]);
  EXPECT_EQ(s.distance[1], saved.distance[1]);
  EXPECT_EQ(s.speed[0], saved.speed[0]);
  EXPECT_EQ(s.divisor[0], saved.divisor[0]);
  EXPECT_EQ(s.speed[1], 5000.0f);
  EXPECT_EQ(s.speed[2], 200.0f);
  EXPECT_EQ(s.divisor[1], 5.0f);
  EXPECT_EQ(s.divisor[2], 20.0f);
  const Camera& c = fight_camera;
  EXPECT_EQ(c.get_mode(), camera_mode_orbit);
  EXPECT_EQ(c.get_point_interp(), camera_snap);
  EXPECT_EQ(c.get_angle_interp(), camera_snap);
  EXPECT_EQ(c.get_dist_interp(), camera_snap);
  const CameraGoal g = camera_goal(c);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.point[i], saved.point[i]) << i;
    EXPECT_EQ(g.angles[i], saved.angles[i]) << i;
  }
  EXPECT_EQ(g.distance, saved.distance[0]);
  EXPECT_EQ(g.look, saved.distance[1]);
  const CameraSteps steps = camera_steps(c);
  EXPECT_EQ(steps.point_speed, saved.speed[0]);
  EXPECT_EQ(steps.point_share, 1000 / saved.divisor[0]);
  EXPECT_NEAR(steps.angle_speed, 5.0f, 1e-3f) << "5000 thousandths of a degree";
  EXPECT_NEAR(steps.angle_share, 90.0f / 5, 1e-3f);
  EXPECT_EQ(steps.dist_speed, 200.0f);
  EXPECT_EQ(steps.dist_share, 1000.0f / 20);
  // The camera itself is the saved one: it stands where the saved camera stood, not where the
  // script left it.
  float x = 0;
  c.get_point(nullptr, nullptr, nullptr, &x, nullptr, nullptr);
  ASSERT_NE(saved_x, 900.0f);
  EXPECT_EQ(x, saved_x);
}

TEST_F(Controller, EditModeHoldsTheBattleButTheCameraGoalIsStillSet) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  set_flag(flag_edit_mode);
  gmFightMan[0].atb = 0;
  gmFightMan[0].SetSpeed(100);
  fight_cam_setup.point[0] = 11, fight_cam_setup.point[1] = 22, fight_cam_setup.point[2] = 33;
  fight_update();
  clear_flag(flag_edit_mode);
  float x = 0, y = 0, z = 0;
  fight_camera.get_point(&x, &y, &z, nullptr, nullptr, nullptr);
  EXPECT_EQ(x, 11.0f);
  EXPECT_EQ(y, 22.0f);
  EXPECT_EQ(z, 33.0f);
  EXPECT_EQ(gmFightMan[0].atb, 0) << "no gauge moves in edit mode";
}

TEST_F(Controller, TheThirdMemberWearsHerWeaponAsEffectsAndMonster213BringsItsOwn) {
  constexpr std::uint16_t fan = 5, glowing = 213;
  std::vector<ObjectRecord> objects(glowing, ObjectRecord::empty_record());
  objects[hero - 1] = ObjectRecord().name("hero");
  objects[fan - 1] = ObjectRecord().name("fan").tag(tag_word_94, {op16(923)});  // its effect
  objects[glowing - 1] = ObjectRecord().name("lantern").kind(110).level(1).growth({10, 10, 10, 10, 10, 10, 10, 10});
  install_item_data(objdata_gll(objects));
  const auto effects = kit::effect_dat_file({{923, kit::smoke_def(0)}, {921, kit::smoke_def(0)}, {1001, kit::smoke_def(0)}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(effects.data()), effects.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  kit::BattlefieldSpec field;
  field.world_act = 7;
  field.enemies = {{glowing, 0, 0, 300, 0, 0}};
  const auto bytes = kit::battlefield_dat({field}, 2);
  dir.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  join(2, 10);
  gmRoleData[2].equip[0] = fan;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  FightMan& her = gmFightMan[0];
  EXPECT_EQ(her.weapon_act, 0) << "no weapon model";
  EXPECT_NE(fight_effects.get(her.fx_slot[0]), nullptr);
  EXPECT_NE(fight_effects.get(her.fx_slot[1]), nullptr);
  EXPECT_NE(her.fx_slot[0], her.fx_slot[1]) << "started twice";
  FightMan& lantern = gmFightMan[6];
  EXPECT_NE(fight_effects.get(lantern.fx_slot[0]), nullptr);
  EXPECT_NE(fight_effects.get(lantern.fx_slot[11]), nullptr);
  EXPECT_NE(fight_effects.get(lantern.fx_slot[12]), nullptr);
  EXPECT_EQ(lantern.fx_slot[1], -1);
  // Each is started as it comes: a smoke of forty puffs puffs them and goes out.
  const int own_effects[] = {her.fx_slot[0], her.fx_slot[1], lantern.fx_slot[0], lantern.fx_slot[11], lantern.fx_slot[12]};
  for (int f = 0; f < 200; ++f) fight_effects.update(50);
  for (const int fx : own_effects) EXPECT_EQ(fight_effects.get(fx), nullptr) << "effect " << fx;
  fight_end();
  set_effect_path("");
}

TEST_F(Controller, TheBattlesEndFreesItsTrails) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  TrailEntry* t = trail_manager.get_trails(1, 0);
  ASSERT_NE(t, nullptr);
  t->first->add_segment(1, 200, 200, 200, 120, 10);
  ASSERT_EQ(t->first->segment_count(), 1);
  fight_end();
  TrailEntry* next = trail_manager.get_trails(1, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->first->segment_count(), 0) << "the next battle's trail starts empty";
  trail_manager.free_all();
}

TEST_F(Controller, EachBattleSharesOnlyItsOwnSpoils) {
  join(0, 400);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  battle_exp = 500;
  battle_money = 30;
  result_exp_done = 1;
  result_wait = 0;
  fight_end();
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_EQ(battle_exp, 0);
  EXPECT_EQ(battle_money, 0);
  EXPECT_EQ(result_exp_done, 0) << "the next battle shares its experience";
  EXPECT_EQ(result_wait, result_wait_start) << "the results screen starts afresh";
}


TEST_F(Controller, PartyMagicIsLentForOneBattle) {
  join(0, 10);
  join(1, 10);
  party_magic[0].object = herb;
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  EXPECT_NE(find_item(&gmRoleData[1].arts, herb), nullptr);
  fight_end();
  EXPECT_EQ(find_item(&gmRoleData[1].arts, herb), nullptr);
}

// A spell the training hall equips for the party is the second member's for one battle, beside
// what it knows: a member who knew the spell before keeps it as it was, neither lost nor new.
TEST_F(Controller, ASpellEquippedAtTheHallIsTheSecondMembersForOneBattle) {
  for (const int known : {0, 1}) {
    SCOPED_TRACE(known);
    join(0, 10);
    join(1, 10);
    for (ItemNode& n : party_magic) n = ItemNode{};
    free_item_list(&gmRoleData[1].arts);
    if (known) add_item(&gmRoleData[1].arts, herb, 1, 2);
    ASSERT_EQ(equip_party_magic(herb), 1);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    const ItemNode* lent = find_item(&gmRoleData[1].arts, herb);
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->count, 1 + known);
    EXPECT_EQ(lent->new_count, 0);
    fight_end();
    const ItemNode* kept = find_item(&gmRoleData[1].arts, herb);
    if (!known) {
      EXPECT_EQ(kept, nullptr);
      continue;
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->count, 1);
    EXPECT_EQ(kept->new_count, 0);
  }
}

TEST_F(Controller, TheRewardsOfAFallenEnemyAndRankFive) {
  FightMan& e = enemy(0, 1);
  e.monster.word_200 = 10;  // experience
  e.monster.word_176 = 7;   // money
  e.monster.cost_metal = 2;
  fight_unit_fell(&e);
  EXPECT_EQ(battle_exp, 10);
  EXPECT_EQ(battle_money, 7);
  EXPECT_EQ(battle_metal, 2);
  e.monster.teach_spell = 5;  // rank 5
  fight_unit_fell(&e);
  EXPECT_EQ(battle_exp, 40);
  EXPECT_EQ(battle_money, 21);
  EXPECT_EQ(fight_enemies_out, 2);
}

TEST_F(Controller, TheVictoryViewsFrameThePosingUnitAndMoveEachFrame) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  gmFightMan[0].pos = G3dVector{100, 20, -400, 0};
  struct Case {
    int view;
    float point[3], angles[2], distance;
    float yaw_after_two;    // the yaw goal after two frames of the view's move
    float point_after[3];   // the point goal the frames hand the camera
    float distance_after;   // and the distance goal
  } cases[] = {{0, {100, 105, -400}, {6, 140}, 1000, 141.0f, {100, 105, -400}, 350},
               {1, {100, 60, -400}, {6, 200}, 550, 200.0f, {100, 200, -400}, 550},
               {2, {-200, 160, -400}, {15, 220}, 850, 218.8f, {200, 160, -400}, 850}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    fight_end_view = c.view;
    fight_flags |= fight_victory | fight_decided;
    battle_over = 1;
    fight_snap_victory_camera(0);
    float px, py, pz, pitch, yaw, dist;
    fight_camera.get_point(nullptr, nullptr, nullptr, &px, &py, &pz);
    fight_camera.get_angles(nullptr, nullptr, nullptr, &pitch, &yaw, nullptr);
    fight_camera.get_distance(nullptr, &dist);
    EXPECT_FLOAT_EQ(px, c.point[0]);
    EXPECT_FLOAT_EQ(py, c.point[1]);
    EXPECT_FLOAT_EQ(pz, c.point[2]);
    EXPECT_FLOAT_EQ(pitch, c.angles[0]);
    EXPECT_FLOAT_EQ(yaw, c.angles[1]);
    EXPECT_FLOAT_EQ(dist, c.distance) << "snapped, not glided";
    EXPECT_EQ(view_scale, c.view == 1 ? 20.0f : 10.0f);
    fight_end_camera_step();
    fight_end_camera_step();
    EXPECT_NEAR(fight_cam_setup.angles[1], c.yaw_after_two, 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(fight_cam_setup.point[i], c.point_after[i]) << "point " << i;
    float eye = 0, look = 0;
    fight_camera.get_distance(&eye, nullptr);
    fight_camera.get_look_distance(&look, nullptr);
    EXPECT_FLOAT_EQ(eye, c.distance_after);
    EXPECT_FLOAT_EQ(look, c.distance_after);
    EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], c.distance_after) << "the goal block agrees";
    EXPECT_FLOAT_EQ(fight_cam_setup.distance[1], c.distance_after);
    view_scale = 10.0f;
  }
}

TEST_F(Controller, TheEndCameraWrapsItsYawAndTheDefeatViewBacksAway) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  battle_over = 1;
  fight_flags |= fight_victory | fight_decided;
  fight_end_view = 0;
  fight_cam_setup.angles[1] = 359.8f;
  fight_end_camera_step();
  EXPECT_FLOAT_EQ(fight_cam_setup.angles[1], 0.0f) << "past 360 the yaw starts again at 0";
  fight_end_view = 2;
  fight_cam_setup.angles[1] = 0.3f;
  fight_end_camera_step();
  EXPECT_FLOAT_EQ(fight_cam_setup.angles[1], 359.0f) << "below 0 the yaw goes on from 359";

  fight_flags &= ~fight_victory;
  fight_flags |= fight_defeat;
  fight_snap_defeat_camera(0);
  EXPECT_FLOAT_EQ(fight_cam_setup.angles[0], 76.0f);
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], 700.0f);
  fight_end_camera_step();
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], 710.0f);
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[1], 750.0f);
  EXPECT_FLOAT_EQ(camera_steps(fight_camera).dist_speed, 1.0f) << "backs away a unit a frame, not at the victory's pace";
  set_flag(flag_battle_camera_held);
  fight_end_camera_step();
  clear_flag(flag_battle_camera_held);
  EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], 710.0f) << "the held camera stays";
}

// Each battle frame notes where the camera now is in the goal block's current fields, which the
// field's culling and the camera commands read.
TEST_F(Controller, EachFrameNotesWhereTheCameraIs) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  Camera& c = fight_camera;
  c.set_point_interp(1), c.set_angle_interp(1), c.set_dist_interp(1);
  c.set_point(11, 22, 33);
  c.set_angles(4, 5, 6);
  c.set_look_distance(700), c.set_distance(800);
  fight_draw();
  const FightCamSetup& s = fight_cam_setup;
  EXPECT_EQ(std::vector<float>(s.current_point, s.current_point + 3), (std::vector<float>{11, 22, 33}));
  EXPECT_EQ(std::vector<float>(s.current_angles, s.current_angles + 3), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(s.current_distance[0], 800.0f);
  EXPECT_EQ(s.current_distance[1], 700.0f);
}

// The defeat's camera is on the fallen unit at once, not gliding toward it.
TEST_F(Controller, TheDefeatCameraSnapsOntoTheFallenUnit) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  gmFightMan[0].pos = G3dVector{120, 80, -380, 0};
  fight_snap_defeat_camera(0);
  float px, py, pz, pitch, yaw, dist;
  fight_camera.get_point(nullptr, nullptr, nullptr, &px, &py, &pz);
  fight_camera.get_angles(nullptr, nullptr, nullptr, &pitch, &yaw, nullptr);
  fight_camera.get_distance(nullptr, &dist);
  EXPECT_FLOAT_EQ(px, 120.0f);
  EXPECT_FLOAT_EQ(py, 80.0f);
  EXPECT_FLOAT_EQ(pz, -380.0f);
  EXPECT_FLOAT_EQ(pitch, 76.0f);
  EXPECT_FLOAT_EQ(yaw, 0.0f);
  EXPECT_FLOAT_EQ(dist, 700.0f) << "snapped, not glided";
}

TEST_F(Controller, TheNextBattleReplacesTheEnemiesAndKeepsTheAllies) {
  write_one_then_three_slimes();
  EXPECT_EQ(fight_next_battle(2), 0) << "no battle runs";
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  gmRoleData[0].hp = 40;
  gmFightMan[0].atb = 300;
  fight_enemies_out = 1;
  for (std::uint16_t n : {0, 1001}) EXPECT_EQ(fight_next_battle(n), 0) << n;
  ASSERT_EQ(fight_next_battle(2), 1);
  EXPECT_EQ(fight_enemy_count, 3);
  EXPECT_EQ(fight_enemies_out, 0);
  EXPECT_EQ(fight_unit_count, 4) << "the hero and three new enemies";
  EXPECT_EQ(fight_talk_number, 2);
  EXPECT_EQ(fight_field_index, 1);
  EXPECT_EQ(gmFightMan[0].atb, 300) << "the allies stay as they are";
  EXPECT_EQ(gmRoleData[0].hp, 40);
  for (int k = 6; k < 9; ++k) EXPECT_EQ(gmFightMan[k].IsEnemy(), 1) << k;
  EXPECT_EQ(gmFightMan[8].pos.x, 100.0f);
}

// The first record of the battlefields is a next battle like any other: from battle 2, battle 1
// follows with its one slime.
TEST_F(Controller, TheFirstBattlefieldRecordCanFollowAsTheNextBattle) {
  write_one_then_three_slimes();
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(2), 1);
  ASSERT_EQ(fight_enemy_count, 3);
  ASSERT_EQ(fight_next_battle(1), 1);
  EXPECT_EQ(fight_enemy_count, 1);
  EXPECT_EQ(fight_field_index, 0);
}

// The next battle clears the effect managers and their ids start again from 0: an ally that
// kept its old ids would steer the new enemies' effects, its ground effect first.
TEST_F(Controller, TheNextBattleLeavesTheAlliesNoEffectOfTheClearedManagers) {
  write_one_then_three_slimes();
  const auto effects = kit::effect_dat_file({{1001, kit::smoke_def(0)}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(effects.data()), effects.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  FightMan& h = gmFightMan[0];
  ASSERT_GE(h.shadow_id, 0) << "the hero stands on a ground effect";
  for (std::uint16_t slot : {0, 1}) {  // the weapon effects of a member without a weapon model
    int id = -1;
    ASSERT_NE(fight_effects.add(1001, 0, 0, 0, &id), nullptr);
    h.SetEffectSlot(id, slot);
  }
  ASSERT_EQ(fight_next_battle(2), 1);
  EXPECT_EQ(h.shadow_id, -1);
  EXPECT_EQ(h.fx_last, -1);
  for (int slot : {0, 1}) EXPECT_EQ(h.fx_slot[slot], -1) << slot;
  const ParticleEmitter* ground = fight_unit_effects.get(gmFightMan[6].shadow_id);
  ASSERT_NE(ground, nullptr);
  const G3dVector at = ground->position;
  h.SetTurnDone(0);
  h.SetCommand(56);
  h.SetMoveTarget(0, 0, 300, 0, 20);
  for (int f = 0; f < 3; ++f) h.WalkToTarget();
  EXPECT_EQ(ground->position.x, at.x) << "the new enemy's ground effect stays under it";
  EXPECT_EQ(ground->position.z, at.z);
  fight_end();
  set_effect_path("");
}

// A battle that ends while a script holds its shake and has set an offset leaves neither to the
// next battle: that battle's camera stands still, and its first effect stands where its own script
// puts it.
TEST_F(Controller, AScriptCutShortByTheEndLeavesNothingToTheNextBattle) {
  install_atk_data(atk_gll_image({{1, assemble_atk("hit; end")},
                                  {2, assemble_atk("shake 1; shake_hold; offset 0L 0L 500L; wait_time 1000; end")},
                                  {3, assemble_atk("effect_at_actor 5 0; end")}}));
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  fight_atk_start_cam(2);
  for (int f = 0; f < 3; ++f) fight_atk_run();
  ASSERT_EQ(fight_shake.on, 1) << "the script stands in its wait";
  fight_end();
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  clear_special_effect_list(1);
  FightMan* actor = &gmFightMan[0];
  fight_action.actor = actor;
  fight_action.targets[0] = &gmFightMan[6];
  fight_action.target_count = 1;
  fight_atk_start(3, actor, fight_action.targets, 1);
  ASSERT_EQ(special_effect_count(), 1);
  EXPECT_EQ(special_effect_at(0)->target.z, actor->pos.z);
  clear_special_effect_list(1);
  fight_action = FightAction{};
  for (int f = 0; f < 3; ++f) {
    fight_update();
    float y = 0;
    fight_camera.get_point(nullptr, &y, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(y, fight_cam_setup.point[1]) << "frame " << f;
  }
}


// What a script that moves the camera sees of its pace: the start's view steps 10 a frame or a
// quarter of the way to its point, half a degree or a third of the turn, 25 or a quarter of the
// distance; the overview each action's end brings back keeps the point's pace.
TEST_F(Controller, TheBattlesViewsCloseOnTheirGoalsAtTheirOwnPace) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  const CameraSteps start = camera_steps(fight_camera);
  EXPECT_EQ(start.point_speed, 10.0f);
  EXPECT_EQ(start.point_share, 1000.0f / 4);
  EXPECT_NEAR(start.angle_speed, 0.5f, 1e-3f) << "500 thousandths of a degree";
  EXPECT_NEAR(start.angle_share, 90.0f / 3, 1e-3f);
  EXPECT_EQ(start.dist_speed, 25.0f);
  EXPECT_EQ(start.dist_share, 1000.0f / 4);
  ActMan = 6;
  gmFightMan[6].SetTurnDone(1);
  fight_update();
  ASSERT_EQ(ActMan, -1);
  const CameraSteps overview = camera_steps(fight_camera);
  EXPECT_EQ(overview.point_speed, 10.0f);
  EXPECT_EQ(overview.point_share, 1000.0f / 4);
}

// A lost game's music stops the moment the battle ends onto the title, not a frame later.
TEST_F(Controller, ALostGamesMusicStopsAtOnce) {
  const kit::Bytes wav = kit::make_tone_wav(220, 3000);
  dir.write("Music/lost.wav", std::string(wav.begin(), wav.end()));
  platform::use_fake_clock(10000);
  use_silent_audio();
  start_audio();
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  constexpr int lost_stream = 7;
  play_music("lost.wav", lost_stream, 0, 0, 3);
  switch_music(3, 0, 0);
  update_audio();
  ASSERT_EQ(music_director.current().stream_id, lost_stream);
  ASSERT_EQ(stream_manager.IsStopped(lost_stream), 0);
  fight_flags |= fight_defeat | fight_decided;
  fight_end();
  ASSERT_EQ(GameMode, mode_title);
  EXPECT_EQ(stream_manager.IsStopped(lost_stream), 1) << "stopped, not fading";
  close_audio();
  music_director = MusicDirector{};
}
// The defeat's drawback glides: the camera's own distance follows its goal one unit a frame,
// where the goal draws back ten.
TEST_F(Controller, TheDefeatsDrawbackGlidesOneUnitAFrame) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  lose();
  ASSERT_TRUE(fight_flags & fight_defeat);
  float before = 0;
  fight_camera.get_distance(nullptr, &before);
  std::vector<float> steps;
  for (int f = 0; f < 4; ++f) {
    fight_update();
    fight_draw();
    float d = 0;
    fight_camera.get_distance(nullptr, &d);
    steps.push_back(d - before);
    before = d;
  }
  EXPECT_EQ(steps, (std::vector<float>{1, 1, 1, 1})) << "not the goal's ten a frame";
}

// Each unit of the party's side stands upright 80 up on the line at z -400 facing the enemies, and
// wears its face animation: the first member ACT 10001 on its model's material 5, the second
// 10002 on material 6, the pet 10003 on material 5.
TEST_F(Controller, ThePartysUnitsFaceTheEnemiesAndWearTheirFaces) {
  struct Face {
    std::uint16_t act, part;
  };
  const struct {
    int members;
    std::vector<Face> faces;  // by unit; the pet last
  } cases[] = {{2, {{10001, 5}, {10002, 6}, {10003, 5}}}, {0, {{10003, 5}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    for (int i = 0; i < c.members; ++i) join(i, 10);
    set_flag(flag_pet);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    ASSERT_EQ(fight_ally_count, int(c.faces.size()));
    for (std::size_t k = 0; k < c.faces.size(); ++k) {
      const FightMan& u = gmFightMan[k];
      // Upright: no tilt forward or sideways, the pet's body like the members'.
      EXPECT_EQ(std::vector<float>({u.pos.y, u.pos.z, u.rot_x, u.rot_y, u.rot_z}),
                (std::vector<float>{80, -400, 0, 180, 0}))
          << k;
      EXPECT_EQ(std::vector<int>({u.face.act, u.face_part}), (std::vector<int>{c.faces[k].act, c.faces[k].part})) << k;
    }
    fight_end();
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet}) clear_flag(flag);
  }
}

// The camera a battle opens with, until a view of its own is given: a camera script that names
// only goals moves its point there at once, turns it steadily half a degree a frame and draws
// its distance in by a quarter of the way a frame.
TEST_F(Controller, TheOpeningCameraJumpsTurnsSteadilyAndDrawsInByQuarters) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  Camera c = fight_camera;
  float x = 0, y = 0, z = 0, pitch = 0, yaw = 0, roll = 0, d = 0;
  c.get_point(nullptr, nullptr, nullptr, &x, &y, &z);
  c.get_angles(nullptr, nullptr, nullptr, &pitch, &yaw, &roll);
  c.get_distance(nullptr, &d);
  c.set_point(x + 1000, y, z);
  c.set_angles(pitch, yaw + 90, roll);
  c.set_distance(d + 1000);
  c.update();
  float moved_x = 0, moved_yaw = 0, moved_d = 0;
  c.get_point(nullptr, nullptr, nullptr, &moved_x, nullptr, nullptr);
  c.get_angles(nullptr, nullptr, nullptr, nullptr, &moved_yaw, nullptr);
  c.get_distance(nullptr, &moved_d);
  EXPECT_FLOAT_EQ(moved_x - x, 1000.0f);
  EXPECT_NEAR(std::fmod(moved_yaw - yaw + 720.0f, 360.0f), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(moved_d - d, 250.0f);
}

// After the victory's snap each battle frame moves the camera the player looks through at its
// view's own pace: the near view draws in 15 a frame while it turns half a degree, the low view
// rises a unit a frame, the wide view slides 3 a frame while its goal turns back 0.6 degrees,
// which the camera follows at the battle's half a degree a frame.
TEST_F(Controller, TheVictoryViewsMoveTheCameraAtTheirOwnPace) {
  join(0, 10);
  ASSERT_EQ(SFLB_Call_Fight(1), 1);
  gmFightMan[0].pos = G3dVector{100, 20, -400, 0};
  struct Frame {
    float point[3], yaw, distance;
  };
  struct Case {
    int view;
    Frame frames[3];
  } cases[] = {
      {0, {{{100, 105, -400}, 140.5f, 985}, {{100, 105, -400}, 141.0f, 970}, {{100, 105, -400}, 141.5f, 955}}},
      {1, {{{100, 61, -400}, 200.0f, 550}, {{100, 62, -400}, 200.0f, 550}, {{100, 63, -400}, 200.0f, 550}}},
      {2, {{{-197, 160, -400}, 219.5f, 850}, {{-194, 160, -400}, 219.0f, 850}, {{-191, 160, -400}, 218.5f, 850}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    fight_end_view = c.view;
    fight_flags |= fight_victory | fight_decided | fight_turn_ended;
    battle_over = 1;
    fight_snap_victory_camera(0);
    for (int f = 0; f < 3; ++f) {
      fight_update();
      fight_draw();
      const FightCamSetup& s = fight_cam_setup;
      const Frame& want = c.frames[f];
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.current_point[i], want.point[i], 1e-3) << "frame " << f << " point " << i;
      EXPECT_NEAR(s.current_angles[1], want.yaw, 1e-3) << "frame " << f;
      EXPECT_NEAR(s.current_distance[0], want.distance, 1e-3) << "frame " << f;
    }
    view_scale = 10.0f;
    fight_camera.set_mode(camera_mode_orbit);
  }
}

// A battle runs at 35 frames a second whatever rate the field had, and the field after it goes on
// at that rate; with the developer's speed-up on, the battle and the field after it keep the
// speed-up's rate.
TEST_F(Controller, ABattleRunsAtThirtyFiveFramesUnlessSpedUp) {
  struct Case {
    bool sped_up;
    unsigned rate_before;
    std::uint32_t period_in_battle, period_after;
  } cases[] = {{false, 20, 1000 / 35, 1000 / 35}, {true, 100, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sped_up);
    if (c.sped_up) set_flag(flag_speed_up);
    set_frame_rate(c.rate_before);
    join(0, 10);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    EXPECT_EQ(frame_period_ms, c.period_in_battle);
    fight_end();
    EXPECT_EQ(frame_period_ms, c.period_after);
    clear_flag(flag_speed_up);
  }
  set_frame_rate(35);
}

// A battle its check decides goes on framing its end at each check after: the victory's first
// view turns half a degree about the posing member and draws in to 350, the defeat's backs away
// from where it was snapped (700) ten a check.
TEST_F(Controller, ADecidedBattlesEndViewMovesAtEachCheckAfter) {
  const struct {
    const char* name;
    bool won;
    float yaw, distance;  // the goals after the deciding check and one more
  } cases[] = {{"victory", true, 140.5f, 350}, {"defeat", false, 0, 710}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    join(0, 10);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
    fight_flags = fight_turn_ended | fight_victory_allowed;
    turn_unit = 0;
    if (c.won) {
      fight_enemies_out = fight_enemy_count;
      fight_victory_wait = 1;
      fixtures::seed_next_draw(2, 0);  // the first of a party of one's two views
    } else {
      fight_fallen_count = fight_ally_count;
    }
    fight_check_result();
    ASSERT_TRUE(fight_flags & fight_decided);
    fight_check_result();
    EXPECT_FLOAT_EQ(fight_cam_setup.angles[1], c.yaw);
    EXPECT_FLOAT_EQ(fight_cam_setup.distance[0], c.distance);
    fight_end();
  }
}
}  // namespace
}  // namespace fight_controller_test
