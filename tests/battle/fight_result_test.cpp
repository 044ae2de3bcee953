// The results' rules: experience and the treasures' share, counting, level-ups, money and the
// spoils list.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/rules/resources.h"
#include "battle/fame/fame.h"
#include "battle/menu/fight_menu.h"
#include "battle/results/fight_result.h"
#include "battle/results/fight_result_screen.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/magic_study.h"
#include "data/item_list.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "ui/screen_fade.h"
#include "tests/fixtures/fame_kit.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/ui/menu_driver.h"
#include "ui/talk_msg.h"
#include "core/log.h"
#include "core/paths.h"
#include "ui/talk_msg_seams.h"

namespace fight_result_test {
namespace {
using namespace battle_test;
using namespace fixtures;

// Objects 1 and 2: treasures that grow; 3-14: plain items with names.
enum : std::uint16_t { ring = 1, mirror = 2, first_item = 3 };

class Results : public BattleTest {
 protected:
  Results() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    std::vector<ObjectRecord> objects = {kit::treasure_object(55), kit::treasure_object(56)};
    for (int i = 0; i < 12; ++i) objects.push_back(ObjectRecord().kind(201).name("item" + std::to_string(i)));
    install_item_data(objdata_gll(objects));
    result_reset();
    clear_spoils();
    party_money = party_metal = party_wood = party_coal = 0;
  }
  ~Results() override {
    for (int k = 0; k < party_member_count; ++k) gmRoleData[k] = RoleData{}, fight_party_slot[k] = 0;
    result_screen_reset();
    fight_menu_state = 0;
    del_all_talkmsg();
    free_magic_study();
    current_study = MagicStudy{};
    clear_flag(flag_member_1);
    free_item_list(&party_bag);
    install_item_data({});
    party_money = party_metal = party_wood = party_coal = 0;
  }
  // A standing party member in unit k with its record in gmRoleData[k].
  static RoleData& hero(int k, int level = 10) {
    FightMan& u = gmFightMan[k];
    u.side = side_party;
    RoleData& r = gmRoleData[k];
    r = RoleData{};
    r.stats[stat_level] = std::uint16_t(level);
    r.next_exp = 1000000;
    u.role = &r;
    fight_party_slot[k] = k;
    return r;
  }
  static void make_maxed(std::uint16_t id) {
    fame_add(id, 0, 0, fame_type_treasure);
    fame_find(id, fame_type_treasure)->maxed = 1;
  }
  TempFolder dir{true};
};

TEST_F(Results, ThousandExperienceIsCountedInTwentyThreeFrames) {
  RoleData& r = hero(0);
  battle_exp = 1000;
  result_divide_exp();
  const int expected[] = {250, 187, 140, 105, 79, 59, 45, 33, 25, 19, 14, 11, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1, 3};
  int frames = 0, before = r.exp;
  for (int step : expected) {
    SCOPED_TRACE(frames);
    const int left = result_count_exp();
    EXPECT_EQ(r.exp - before, step);
    before = r.exp;
    EXPECT_EQ(left, ++frames < 23 ? 1 : 0);
  }
  EXPECT_EQ(battle_exp, 0);
  EXPECT_EQ(r.exp, 1000);
}

TEST_F(Results, WornTreasuresTakeATenthUnlessAtTheirTop) {
  struct Case {
    const char* what;
    std::uint16_t slot4, slot5;
    bool ring_maxed, mirror_maxed;
    int exp_left, share, ring_exp, mirror_exp;
  } cases[] = {
      {"no treasure", 0, 0, false, false, 1000, 0, -1, -1},
      {"one growing", ring, 0, false, false, 900, 100, 100, -1},
      {"one in slot 5", 0, mirror, false, false, 900, 100, -1, 100},
      {"one at its top", ring, 0, true, false, 1000, 0, 0, -1},
      {"two growing: half each", ring, mirror, false, false, 900, 50, 50, 50},
      {"two, one at its top", ring, mirror, true, false, 900, 100, 0, 100},
      {"two at their top", ring, mirror, true, true, 1000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    free_fame();
    result_reset();
    RoleData& r = hero(0);
    r.equip[4] = c.slot4, r.equip[5] = c.slot5;
    if (c.ring_maxed) make_maxed(ring);
    if (c.mirror_maxed) make_maxed(mirror);
    battle_exp = 1000;
    result_divide_exp();
    EXPECT_EQ(result_exp_left[0], c.exp_left);
    EXPECT_EQ(result_treasure_share[0], c.share);
    const FameNode* rn = fame_find(ring, fame_type_treasure);
    const FameNode* mn = fame_find(mirror, fame_type_treasure);
    EXPECT_EQ(rn ? int(rn->exp) : -1, c.ring_exp);
    EXPECT_EQ(mn ? int(mn->exp) : -1, c.mirror_exp);
  }
}

TEST_F(Results, OnlyStandingMembersShareAndTheCapLosesIt) {
  RoleData& top = hero(0, result_level_cap);
  RoleData& fallen = hero(1);
  gmFightMan[1].dead = 1;
  hero(2).exp = 0;
  gmFightMan[2].guest = 1;
  battle_exp = 40;
  result_divide_exp();
  EXPECT_EQ(result_exp_left[0], 40);
  EXPECT_EQ(result_exp_left[1], 0);
  EXPECT_EQ(result_exp_left[2], 0);
  while (result_count_exp()) {
  }
  EXPECT_EQ(top.exp, 0) << "a member at the cap loses what is counted for it";
  EXPECT_EQ(fallen.exp, 0);
  EXPECT_EQ(result_next_level_up(), -1);
}

TEST_F(Results, TwoLevelsAreTwoLevelUpsOneAtATime) {
  RoleData& r = hero(1, 5);
  hero(0, 5).exp = 0;
  r.exp = 500, r.next_exp = 100;
  EXPECT_EQ(result_next_level_up(), 1);
  EXPECT_EQ(r.stats[stat_level], 6);
  EXPECT_EQ(result_levelup_backup.stats[stat_level], 5);
  EXPECT_EQ(result_next_level_up(), 1);
  EXPECT_EQ(r.stats[stat_level], 7);
  r.exp = 50;
  EXPECT_EQ(result_next_level_up(), -1);
  r.stats[stat_level] = result_level_cap, r.exp = 500;
  EXPECT_EQ(result_next_level_up(), -1) << "no level past the cap";
}

TEST_F(Results, MoneyIsCountedInQuartersEitherWayAndNeverBelowZero) {
  battle_money = 1000, battle_wood = 7;
  int frames = 0;
  while (result_count_money()) ++frames;
  EXPECT_EQ(party_money, 1000);
  EXPECT_EQ(party_wood, 7);
  EXPECT_EQ(battle_wood, 0);
  EXPECT_EQ(frames, 23) << "every frame that counts, the last one too";
  // A flight's cost: -45 against 30 in hand.
  party_money = 30;
  battle_money = -45;
  const int steps[] = {-11, -8, -6, -5, -3, -3, -2, -1, -1, -1, -1, -3};
  int expected_battle = -45;
  for (int s : steps) {
    result_count_money();
    expected_battle -= s;
    EXPECT_EQ(battle_money, expected_battle);
  }
  EXPECT_EQ(battle_money, 0);
  EXPECT_EQ(party_money, 0);
}

// Counting never wraps the party's amounts: money and materials stop at what their counts hold.
TEST_F(Results, CountingStopsAtWhatTheCountsHold) {
  party_money = INT32_MAX - 10, battle_money = 100;
  party_metal = INT32_MAX - 1, battle_metal = 5;
  while (result_count_money()) {
  }
  EXPECT_EQ(party_money, INT32_MAX);
  EXPECT_EQ(party_metal, INT32_MAX);
  party_money = party_metal = 0;
}

TEST_F(Results, SpoilsMergeByObjectAndTheBagGetsWhatTheListCannotHold) {
  add_spoil(first_item, 2);
  add_spoil(first_item, 3);
  ASSERT_EQ(fight_spoil_count, 1);
  EXPECT_EQ(fight_spoils[0].count, 5);
  EXPECT_STREQ(fight_spoils[0].name, "item0");
  for (std::uint16_t i = 1; i < 12; ++i) add_spoil(std::uint16_t(first_item + i), 1);
  EXPECT_EQ(fight_spoil_count, spoils_max);
  EXPECT_EQ(get_item_num(&party_bag, first_item + 11), 1) << "past the list, still in the bag";
  EXPECT_EQ(get_item_num(&party_bag, first_item), 5);
}

// Only the battle's own enemies drop: the slot past them may still hold the record of an earlier
// battle's monster (a unit's reset keeps it), which drops nothing here.
TEST_F(Results, DropsAreRolledUnlessTheBattleForbidsThem) {
  fight_enemy_count = 1;
  FightMan& m = enemy(0, 1);
  m.monster.drop_item = first_item;
  m.monster.drop_chance = 100;
  FightMan& earlier = gmFightMan[fight_first_enemy + 1];
  earlier.monster.drop_item = std::uint16_t(first_item + 1);
  earlier.monster.drop_chance = 100;
  for (int forbid = 0; forbid < 3; ++forbid) {
    SCOPED_TRACE(forbid);
    clear_spoils();
    fight_flags = forbid == 1 ? fight_victory_pose_22 : 0;
    flee_granted = forbid == 2;
    roll_monster_drops();
    EXPECT_EQ(fight_spoil_count, forbid == 0 ? 1 : 0);
    if (forbid == 0) {
      EXPECT_STREQ(fight_spoils[0].name, "item0");
    }
  }
  earlier.monster = ItemData{};
}

TEST_F(Results, TheFirstConfirmTellsOfRisenTreasuresAndTheSpellUnderStudy) {
  struct Case {
    const char* what;
    bool member_1_with_party, member_1_fallen, already_learned;
    int progress;  // before: the goal is 100, the battle's tenth 10
    int boxes, progress_after, learned_after;
  } cases[] = {
      {"the spell reaches its goal", true, false, false, 95, 2, 100, 1},
      {"progress short of the goal", true, false, false, 50, 1, 60, 0},
      {"the second character away", false, false, false, 95, 1, 95, 0},
      {"the second character fallen", true, true, false, 95, 1, 95, 0},
      {"already learned", true, false, true, 95, 1, 95, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    free_fame();
    result_screen_reset();
    del_all_talkmsg();
    free_magic_study();
    RoleData& r = hero(0);
    r.equip[4] = ring;
    fame_add(ring, 0, 0, fame_type_treasure);
    fame_find(ring, fame_type_treasure)->level_rose = 1;
    c.member_1_with_party ? set_flag(flag_member_1) : clear_flag(flag_member_1);
    gmRoleData[1].flags = c.member_1_fallen ? 1 : 0;
    current_study = MagicStudy{};
    current_study.spell_id = first_item;
    current_study.goal = 100;
    current_study.progress = std::uint16_t(c.progress);
    current_study.learned = c.already_learned;
    battle_exp = 100;
    fight_menu_state = result_experience;
    fight_cmd_confirm();
    EXPECT_EQ(result_counting, 1);
    EXPECT_EQ(fame_find(ring, fame_type_treasure)->level_rose, 0) << "told once";
    EXPECT_EQ(talkmsg_count(), c.boxes);
    EXPECT_EQ(current_study.progress, c.progress_after);
    EXPECT_EQ(int(current_study.learned), c.learned_after);
    EXPECT_EQ(has_magic_study(first_item) != 0, c.boxes == 2) << "a learned spell is recorded";
    EXPECT_EQ(fight_menu_state, result_experience) << "the experience is still to count";
  }
}

// Each risen treasure is told in a box beside its member's panel: a row of 140 pixels per
// member from y 100, the second treasure slot 60 lower, centred on x 520.
TEST_F(Results, ARisenTreasuresBoxStandsBesideItsMembersPanelAndSlot) {
  free_fame();
  result_screen_reset();
  del_all_talkmsg();
  RoleData& first = hero(0);
  RoleData& second = hero(1);
  first.equip[5] = mirror;
  second.equip[4] = ring;
  for (std::uint16_t id : {ring, mirror}) {
    fame_add(id, 0, 0, fame_type_treasure);
    fame_find(id, fame_type_treasure)->level_rose = 1;
  }
  battle_exp = 100;  // left to count: the boxes stay open
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  ASSERT_EQ(talkmsg_count(), 2);
  std::vector<std::pair<double, double>> centres;
  for (const TalkMsg* m = talkmsg_head(); m; m = m->next)
    centres.emplace_back(m->cur_x + m->width / 2.0, m->cur_y + m->height / 2.0);
  std::sort(centres.begin(), centres.end(), [](auto a, auto b) { return a.second < b.second; });
  const double expected_y[2] = {100 + 60, 100 + 140};  // member 0 slot 1, member 1 slot 0
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(centres[std::size_t(i)].first, 520.0, 1.0) << i;
    EXPECT_NEAR(centres[std::size_t(i)].second, expected_y[i], 1.0) << i;
  }
  del_all_talkmsg();
  free_fame();
}

// The victory poses wait before the results fade in: the confirm or the cancel key skips the
// wait; a cancel on a later results screen does nothing.
TEST_F(Results, TheConfirmOrTheCancelKeySkipsTheVictorysWait) {
  const struct {
    int state;
    void (*key)();
    bool skips;
  } cases[] = {
      {result_victory, fight_cmd_confirm, true},
      {result_victory, fight_cmd_cancel, true},
      {result_experience, fight_cmd_cancel, false},
      {result_spoils, fight_cmd_cancel, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    fight_menu_state = c.state;
    result_wait = result_wait_start;
    c.key();
    EXPECT_EQ(result_wait, c.skips ? 0 : result_wait_start);
    EXPECT_EQ(fight_menu_state, c.state);
  }
}

// After the victory poses' wait the screen darkens twenty a frame to black, then clears again
// twenty-five a frame onto the experience.
TEST_F(Results, TheVictoryFadesToBlackAndBackOntoTheExperience) {
  hero(0);
  screen_fade = ScreenFade{};
  fight_menu_state = result_victory;
  result_wait = 4;
  set_flag(flag_battle);
  std::vector<int> alphas;
  int switched = -1;  // the frame the experience came
  for (int f = 0; f < 18; ++f) {
    fight_result_update();
    draw_fade();
    alphas.push_back(screen_fade.alpha);
    if (switched < 0 && fight_menu_state == result_experience) switched = f;
  }
  EXPECT_EQ(alphas, (std::vector<int>{0, 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 230, 205, 180}))
      << "two frames of waiting, the fade to black, then back";
  EXPECT_EQ(switched, 15) << "the frame after the black one";
  EXPECT_FALSE(test_flag(flag_battle));
  screen_fade = ScreenFade{};
}

TEST_F(Results, ABattleWithoutExperiencePassesToTheLevelUpsOnTheFirstConfirm) {
  hero(0);
  fight_enemy_count = 1;
  FightMan& m = enemy(0, 1);
  m.monster.drop_item = first_item;
  m.monster.drop_chance = 100;
  battle_exp = 0;
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, result_levelups);
  EXPECT_EQ(result_counting, 0);
  EXPECT_EQ(result_levelup_slot, -1);
  EXPECT_EQ(fight_spoil_count, 1) << "the drops are rolled on leaving the experience";
  fight_result_update();
  EXPECT_EQ(fight_menu_state, result_spoils) << "no level-up: the spoils";
}

// The level-up screen's two panels slide in level: panel A from the left at y 50 to x 100,
// panel B from the right at y 55 to x 105.
TEST_F(Results, TheLevelUpPanelsSlideInLevelFromEitherSide) {
  RoleData& r = hero(0, 5);
  r.exp = 500, r.next_exp = 100;
  fight_menu_state = result_levelups;
  fight_result_update();
  ASSERT_EQ(result_levelup_slot, 0);
  const struct {
    int panel, side, y, end_x;  // side: -1 from the left, 1 from the right
  } panels[] = {{0, -1, 50, 100}, {1, 1, 55, 105}};
  for (const auto& p : panels) {
    Tween& t = result_levelup_tweens[p.panel];
    EXPECT_GT(p.side * (int(t.get_x()) - p.end_x), 100) << "panel " << p.panel << " comes from its side";
    for (int f = 0; f < 200 && !t.is_done(); ++f) {
      EXPECT_EQ(int(t.get_y()), p.y) << "panel " << p.panel << " frame " << f;
      t.update();
    }
    EXPECT_EQ(int(t.get_x()), p.end_x) << p.panel;
    EXPECT_EQ(int(t.get_y()), p.y) << p.panel;
  }
}

TEST_F(Results, ALevelUpScreenTakesTheConfirmOnlyOnceItsPanelHasArrived) {
  RoleData& r = hero(0, 5);
  r.exp = 500, r.next_exp = 100;
  fight_menu_state = result_levelups;
  fight_result_update();
  ASSERT_EQ(result_levelup_slot, 0);
  EXPECT_EQ(r.stats[stat_level], 6);
  fight_cmd_confirm();
  EXPECT_EQ(result_levelup_slot, 0) << "the panel is still sliding in";
  for (int f = 0; f < 200 && !result_levelup_tweens[0].is_done(); ++f) fight_result_update();
  ASSERT_TRUE(result_levelup_tweens[0].is_done());
  fight_cmd_confirm();
  EXPECT_EQ(result_levelup_slot, -1);
  fight_result_update();
  EXPECT_EQ(r.stats[stat_level], 7) << "the next level's screen";
}

TEST_F(Results, TheSpoilsCountTheMoneyAfterTheFirstConfirmAndThenFadeOut) {
  battle_money = 100;
  fight_menu_state = result_spoils;
  fight_result_update();
  EXPECT_EQ(party_money, 0) << "nothing counted before the key";
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, result_spoils);
  for (int f = 0; f < 100 && battle_money != 0; ++f) fight_result_update();
  EXPECT_EQ(party_money, 100);
  fight_cmd_confirm();
  EXPECT_EQ(fight_menu_state, result_leaving);
  EXPECT_EQ(result_counting, 0);
}

// Leaving the results, the battle ends once the screen has faded out, not before.
TEST_F(Results, LeavingEndsTheBattleOnceTheFadeIsDone) {
  battle_money = 0;
  fight_menu_state = result_spoils;
  set_flag(flag_battle);
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, result_leaving);
  int frames = 0;
  for (; frames < 100 && test_flag(flag_battle); ++frames) fight_result_update(), draw_fade();
  EXPECT_FALSE(test_flag(flag_battle));
  EXPECT_GT(frames, 5) << "the fade took its frames first";
  screen_fade = ScreenFade{};
}

TEST_F(Results, TheMaterialsArePaidWhenTheBattleWonNoMoney) {
  battle_money = 0;
  battle_metal = 3, battle_wood = 4, battle_coal = 5;
  fight_menu_state = result_spoils;
  fight_cmd_confirm();  // nothing to count: this press already leaves
  EXPECT_EQ(fight_menu_state, result_leaving);
  EXPECT_EQ(party_metal, 3);
  EXPECT_EQ(party_wood, 4);
  EXPECT_EQ(party_coal, 5);
  EXPECT_EQ(battle_metal + battle_wood + battle_coal, 0);
}


// The study's count stops at the top of its 16-bit store: a spell whose goal sits at the top is
// learned when the battle's tenth would carry the count past it, and a count short of the goal
// keeps what it had plus the tenth.
TEST_F(Results, AStudyNearTheTopOfItsCountStopsThereAndIsLearned) {
  const struct {
    int goal, progress, exp;
    int progress_after, learned_after;
  } cases[] = {
      {65535, 65530, 1000, 65535, 1},  // past the top: held at it, the goal reached
      {65535, 65400, 1000, 65500, 0},  // short of it
      {65535, 65535, 10, 65535, 1},    // at the top already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    result_screen_reset();
    del_all_talkmsg();
    free_magic_study();
    set_flag(flag_member_1);
    current_study = MagicStudy{};
    current_study.spell_id = first_item;
    current_study.goal = std::uint16_t(c.goal);
    current_study.progress = std::uint16_t(c.progress);
    battle_exp = c.exp;
    fight_menu_state = result_experience;
    fight_cmd_confirm();
    EXPECT_EQ(current_study.progress, c.progress_after);
    EXPECT_EQ(int(current_study.learned), c.learned_after);
    EXPECT_EQ(has_magic_study(first_item) != 0, c.learned_after == 1) << "a learned spell is recorded";
  }
}

// A worn treasure's share of the battle is experience only: its record's growth points stay as
// they were, worn alone or beside another.
TEST_F(Results, ATreasuresShareIsExperienceAndNoGrowthPoints) {
  const struct {
    const char* what;
    std::uint16_t slot4, slot5;
  } cases[] = {{"alone", ring, 0}, {"beside another", ring, mirror}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    free_fame();
    result_reset();
    RoleData& r = hero(0);
    r.equip[4] = c.slot4, r.equip[5] = c.slot5;
    for (std::uint16_t id : {c.slot4, c.slot5})
      if (id) fame_add(id, 0, 0, fame_type_treasure);
    battle_exp = 1000;
    result_divide_exp();
    EXPECT_GT(result_treasure_share[0], 0) << "a share was given";
    for (std::uint16_t id : {c.slot4, c.slot5}) {
      if (!id) continue;
      const FameNode* n = fame_find(id, fame_type_treasure);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->points, 0) << id;
    }
  }
  free_fame();
}

// Experience that reaches the next level's mark exactly is a level up; one short of it is not.
TEST_F(Results, ExperienceExactlyAtTheMarkIsALevelUp) {
  const struct {
    std::uint32_t exp;
    int result, level;
  } cases[] = {{100, 0, 6}, {99, -1, 5}};  // the member's slot, or -1
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exp);
    RoleData& r = hero(0, 5);
    r.exp = c.exp, r.next_exp = 100;
    EXPECT_EQ(result_next_level_up(), c.result);
    EXPECT_EQ(r.stats[stat_level], c.level);
  }
}

// A spell the battle's experience teaches is told in one box centred at 520, 240 (between the
// first and the second member's panels) with the spell's name.
TEST_F(Results, ALearnedSpellIsToldByNameInABoxCentredAt520By240) {
  result_screen_reset();
  del_all_talkmsg();
  free_magic_study();
  set_flag(flag_member_1);
  current_study = MagicStudy{};
  current_study.spell_id = first_item;
  current_study.goal = 100;
  current_study.progress = 95;
  battle_exp = 100;
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  ASSERT_EQ(talkmsg_count(), 1);
  const TalkMsg& m = *talkmsg_head();
  EXPECT_STREQ(m.text, "\xBE\xC7\xA8\xEC\xAAk\xB3Nitem0%Q");
  EXPECT_DOUBLE_EQ(m.cur_x + m.width / 2.0, 520.0);
  EXPECT_DOUBLE_EQ(m.cur_y + m.height / 2.0, 240.0);
}


// A learned spell whose item record cannot be read (an id this game's item table lacks, as a save
// made with other data can hold) is told with no name, not with what the box before it named.
TEST_F(Results, ASpellWithoutAnItemRecordIsToldWithoutAName) {
  install_item_data(objdata_gll({kit::treasure_object(55).name("Ring")}));
  free_fame();
  result_screen_reset();
  del_all_talkmsg();
  free_magic_study();
  RoleData& r = hero(0);
  r.equip[4] = ring;
  fame_add(ring, 0, 0, fame_type_treasure);
  fame_find(ring, fame_type_treasure)->level_rose = 1;
  set_flag(flag_member_1);
  current_study = MagicStudy{};
  current_study.spell_id = 900;
  current_study.goal = 100;
  current_study.progress = 95;
  battle_exp = 100;
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  std::vector<std::string> texts;
  for (const TalkMsg* m = talkmsg_head(); m; m = m->next) texts.push_back(m->text);
  ASSERT_EQ(texts.size(), 2u) << "the ring's rise and the spell";
  EXPECT_EQ(texts[0], "\xAAk\xC4_Ring\xA4\xC9\xAF\xC5%Q");
  EXPECT_EQ(texts[1], "\xBE\xC7\xA8\xEC\xAAk\xB3N%Q");
  free_fame();
}

// The results screen's sounds: 503 with each level-up, 38 with each box that tells of a risen
// treasure or a learned spell, 210 and 1021 as the learned banner flies, and 502 on passing to
// the spoils only when there are spoils.
TEST_F(Results, TheResultsScreensSounds) {
  enum : int { level_up = 503, spoils = 502, box = 38, banner = 210, banner_flight = 1021 };
  menu_driver::SoundCounter sounds(dir.path(), {level_up, spoils, box, banner, banner_flight});
  ASSERT_TRUE(sounds.open());
  {
    SCOPED_TRACE("two level-ups");
    RoleData& r = hero(1, 5);
    hero(0, 5).exp = 0;
    r.exp = 500, r.next_exp = 100;
    sounds.reset();
    EXPECT_EQ(result_next_level_up(), 1);
    EXPECT_EQ(sounds.played(level_up), 1);
    EXPECT_EQ(result_next_level_up(), 1);
    EXPECT_EQ(sounds.played(level_up), 2);
    r.exp = 0;
    EXPECT_EQ(result_next_level_up(), -1);
    EXPECT_EQ(sounds.played(level_up), 2) << "none without a level-up";
  }
  {
    SCOPED_TRACE("a risen treasure and a learned spell");
    free_fame();
    RoleData& r = hero(0);
    r.equip[4] = ring;
    fame_add(ring, 0, 0, fame_type_treasure);
    fame_find(ring, fame_type_treasure)->level_rose = 1;
    set_flag(flag_member_1);
    current_study = MagicStudy{};
    current_study.spell_id = first_item;
    current_study.goal = 100;
    current_study.progress = 95;
    battle_exp = 100;
    fight_menu_state = result_experience;
    sounds.reset();
    fight_cmd_confirm();
    ASSERT_EQ(talkmsg_count(), 2);
    EXPECT_EQ(sounds.played(box), 2);
    free_fame();
  }
  {
    SCOPED_TRACE("the learned banner");
    sounds.reset();
    start_learned_banner(0, 340);
    EXPECT_EQ(sounds.played(banner), 1);
    EXPECT_EQ(sounds.played(banner_flight), 1);
  }
  for (bool with_spoils : {false, true}) {
    SCOPED_TRACE(with_spoils ? "to the spoils with spoils" : "to the spoils without");
    for (int k = 0; k < party_member_count; ++k) gmRoleData[k].exp = 0;
    clear_spoils();
    if (with_spoils) add_spoil(first_item, 1);
    fight_menu_state = result_levelups;
    result_levelup_slot = -1;
    sounds.reset();
    fight_result_update();
    ASSERT_EQ(fight_menu_state, result_spoils);
    EXPECT_EQ(sounds.played(spoils), with_spoils ? 1 : 0);
  }
}

// A spoil's name that fills the whole name field is shown whole on the spoils screen.
TEST_F(Results, ASpoilKeepsANameThatFillsItsWholeField) {
  const std::string full = "a long-named sword of the north";
  ASSERT_EQ(full.size(), sizeof fight_spoils[0].name - 1);
  install_item_data(objdata_gll({ObjectRecord().kind(201).name(full)}));
  add_spoil(1, 2);
  ASSERT_EQ(fight_spoil_count, 1);
  EXPECT_EQ(std::string(fight_spoils[0].name), full);
}
}  // namespace
}  // namespace fight_result_test
