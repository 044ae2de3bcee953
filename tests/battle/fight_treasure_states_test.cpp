// The treasure commands' states and the companion call on units without animation data: each
// hits once, does what its command does, and ends the turn once its effect is over, so that
// no battle waits on a cast that cannot play.
#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/units/fight_treasure_states.h"
#include "battle/hud/monster_panel.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "script/fight_ai.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/g3d/act_folder.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_treasure_states_test {
namespace {
using namespace battle_test;

constexpr char flawless_on[] = "\xB1\xD2\xB0\xCA\xA7\xB9\xC2z\xA5\\\xAF\xE0!!%Q";
constexpr char flawless_off[] = "\xB8\xD1\xB0\xA3\xA7\xB9\xC2z\xA5\\\xAF\xE0!!%Q";
constexpr char liuhe_on[] = "\xB1\xD2\xB0\xCA\xA4\xBB\xA6X\xA5\\\xAF\xE0!!%Q";
constexpr char resistance_on[] = "\xB1\xD2\xB0\xCA\xA7\xEF\xC5\xDC\xA7\xDC\xA9\xCA\xA5\\\xAF\xE0!!%Q";
constexpr char invisible_on[] = "\xB1\xD2\xB0\xCA\xC1\xF4\xA8\xAD\xA5\\\xAF\xE0!!%Q";

class TreasureStates : public BattleTest {
 protected:
  TreasureStates() : u(member(0, 10)) { clean(); }
  ~TreasureStates() override { clean(); }
  void clean() {
    clear_special_effect_list(1);
    del_all_talkmsg();
    fight_action = FightAction{};
    monster_info_shown = 0;
    ai_companion = 0;
  }
  // The unit starts the state with two enemies as the action's targets, the first the main one.
  void start(std::uint16_t state) {
    clean();
    for (int k = 0; k < 2; ++k) fight_action.targets[k] = &enemy(k, 1);
    fight_action.target_count = 2;
    fight_action.actor = &u;
    fight_main_target = fight_first_enemy;
    fight_enemy_count = 2;
    u.state = state;
    u.SetTurnDone(0);
    u.cmd_phase = 0;
  }
  void frame() { fight_man_state(0); }
  static std::string last_box() {
    const TalkMsg* m = talkmsg_head();
    return m && m->text ? m->text : "";
  }
  FightMan& u;
};

TEST_F(TreasureStates, EachCommandHitsOnceAndEndsItsTurnWhenItsEffectIsOver) {
  struct Case {
    std::uint16_t state;
    int effects;  // special effects the hit raises
    bool waits;   // the turn waits for them
    const char* box;
  } cases[] = {
      {16, 0, false, ""},           {17, 0, false, nullptr},         {18, 0, false, flawless_on},
      {19, 2, true, liuhe_on},      {20, 2, true, nullptr},          {21, 2, true, resistance_on},
      {22, 0, false, invisible_on}, {25, 2, false, ""},
  };
  for (const Case& c : cases) {
    u.ClearCondition(cond_money_shield | cond_invisible);
    start(c.state);
    frame();
    EXPECT_EQ(special_effect_count(), c.effects) << c.state;
    if (c.box) {
      EXPECT_EQ(last_box(), c.box) << c.state;
    }
    if (c.waits) {
      EXPECT_EQ(u.IsTurnDone(), 0) << c.state << ": the effect still plays";
      frame();
      EXPECT_EQ(special_effect_count(), c.effects) << c.state << ": one hit only";
      clear_special_effect_list(1);
      frame();
    }
    EXPECT_EQ(u.IsTurnDone(), 1) << c.state;
    EXPECT_EQ(u.GetState(), 0) << c.state;
  }
}

TEST_F(TreasureStates, WhatTheHitsDo) {
  start(16);
  frame();
  EXPECT_EQ(u.hit_numbers.size(), 1u) << "聚勁: the stat icon rises";
  start(18);
  frame();
  EXPECT_TRUE(u.TestCondition(cond_money_shield)) << "完璧 on";
  start(18);
  frame();
  EXPECT_FALSE(u.TestCondition(cond_money_shield)) << "完璧 toggles off";
  EXPECT_EQ(last_box(), flawless_off);
  start(22);
  frame();
  EXPECT_TRUE(u.TestCondition(cond_invisible));
  EXPECT_EQ(u.invis_turns, 3);
}

TEST_F(TreasureStates, SeeingThroughWaitsForThePanelToClose) {
  start(15);
  frame();
  EXPECT_EQ(monster_info_shown, 1);
  frame();
  EXPECT_EQ(u.IsTurnDone(), 0);
  monster_info_shown = 0;
  frame();
  EXPECT_EQ(u.IsTurnDone(), 1);
}

TEST_F(TreasureStates, AnEnemysCompanionCallEndsItsTurn) {
  FightMan& e = enemy(0, 1);
  ai_companion = 17;
  e.state = 59;
  e.SetTurnDone(0);
  fight_man_state(fight_first_enemy);
  EXPECT_EQ(ai_companion, 0);
  EXPECT_EQ(e.IsTurnDone(), 1);
}

// With an animated cast, any event the pose raises is the command's hit: here 隱身 comes on at
// the frame whose event opcode 104 raises bit 24, and the turn ends with the pose.
TEST_F(TreasureStates, AnyEventOfTheCastIsItsHit) {
  constexpr std::uint16_t body = 600;
  std::vector<std::vector<std::uint8_t>> scripts(27);
  scripts[26] = kit::act_script("PA 1; ED; PA 2; 104; ED; PA 3; ED; O2");
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{body, kit::act_block(scripts)}}));
  u.act = u.body.act = body;
  u.cond = 0;
  start(22);
  std::vector<int> invisible;
  for (int f = 0; f < 6 && !u.IsTurnDone(); ++f) {
    u.UpdateAnim();
    frame();
    invisible.push_back(u.TestCondition(cond_invisible) != 0);
  }
  EXPECT_EQ(invisible, (std::vector<int>{0, 1, 1, 1})) << "on at the event's frame";
  EXPECT_TRUE(u.IsTurnDone());
  EXPECT_EQ(last_box(), invisible_on);
  u.act = 0;
  u.body = ActInstance{};
  u.cond = 0;
}

// The event bit stays raised in the pose until its owner clears it, and a cast's handler clears
// only some: bit 24 here outlives its frame. Each command still acts once in its cast.
TEST_F(TreasureStates, ACastsHitActsOnceThoughItsEventBitStaysRaised) {
  constexpr std::uint16_t body = 600;
  std::vector<std::vector<std::uint8_t>> scripts(27);
  scripts[25] = scripts[26] = kit::act_script("PA 1; ED; PA 2; 104; ED; PA 3; ED; O2");
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{body, kit::act_block(scripts)}}));
  struct Case {
    std::uint16_t state;
    int effects;  // special effects of the one hit
    int boxes;    // the box the hit shows (a later one replaces it)
    std::size_t icons;
  } cases[] = {
      {16, 0, 0, 1}, {17, 0, 1, 0}, {18, 0, 1, 0}, {19, 2, 1, 0},
      {20, 2, 1, 0}, {21, 2, 1, 0}, {22, 0, 1, 0}, {25, 2, 0, 0},
  };
  for (const Case& c : cases) {
    u.body = ActInstance{};
    u.act = u.body.act = body;
    u.pose = 0;
    u.cond = 0;
    u.FreeHitNumbers();
    start(c.state);
    for (int f = 0; f < 5 && !u.IsTurnDone(); ++f) {
      u.UpdateAnim();
      frame();
    }
    EXPECT_EQ(special_effect_count(), c.effects) << c.state;
    EXPECT_EQ(talkmsg_count(), c.boxes) << c.state;
    EXPECT_EQ(u.hit_numbers.size(), c.icons) << c.state;
    if (c.state == 18) {
      EXPECT_TRUE(u.TestCondition(cond_money_shield)) << "完璧 toggled on, once";
    }
  }
  u.act = 0;
  u.body = ActInstance{};
  u.cond = 0;
}

// The cast's event word is the command's outcome, so the action's ATK script that waits on the hit
// (its opcode 16) goes on once the cast raises bit 31, whichever command the cast plays.
TEST_F(TreasureStates, TheCastsEventLetsTheActionsScriptGoOn) {
  constexpr std::uint16_t body = 600;
  std::vector<std::vector<std::uint8_t>> scripts(27);
  scripts[26] = kit::act_script("PA 1; ED; PA 2; 100; ED; PA 3; ED; PA 4; ED; O2");
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{body, kit::act_block(scripts)}}));
  install_atk_data(fixtures::atk_gll_image({{1, fixtures::assemble_atk("wait_outcome; wait_time 100; end")}}));
  for (std::uint16_t state : {15, 16, 17, 18, 19, 20, 21, 22, 59}) {
    u.body = ActInstance{};
    u.act = u.body.act = body;
    u.pose = 0;
    u.cond = 0;
    start(state);
    fight_command_outcome = 0;
    FightMan* targets[1] = {&enemy(0, 1)};
    ASSERT_EQ(fight_atk_start(1, &u, targets, 1), 1) << state;
    for (int f = 0; f < 4; ++f) {
      u.UpdateAnim();
      frame();
      fight_atk_run();
    }
    EXPECT_GT(atk_slots[0].pc, 4u) << state << ": the script waits for ever";
    free_fight_atk_slots();
  }
  free_fight_atk_data();
  u.act = 0;
  u.body = ActInstance{};
  u.cond = 0;
}

// An ended command leaves its unit ready for the next: the same treasure command on the unit's
// next turn hits again (完璧 toggles back off).
TEST_F(TreasureStates, TheNextTurnsCommandHitsAgainAfterOneEnded) {
  u.ClearCondition(cond_money_shield);
  start(18);
  frame();
  ASSERT_TRUE(u.TestCondition(cond_money_shield));
  ASSERT_EQ(u.IsTurnDone(), 1);
  u.state = 18;  // the next turn, as its command sets it
  u.SetTurnDone(0);
  frame();
  EXPECT_FALSE(u.TestCondition(cond_money_shield)) << "the second hit toggles it off";
  EXPECT_EQ(u.IsTurnDone(), 1);
}

// The treasure commands' announcements stay 1.3 seconds: 完璧 on and off, 六合, 乾坤, 隱身.
TEST_F(TreasureStates, TheTreasureCommandsAnnouncementsStayOnePointThreeSeconds) {
  u.ClearCondition(cond_money_shield | cond_invisible);
  for (const std::uint16_t state : {18, 18, 19, 21, 22}) {
    SCOPED_TRACE(state);
    start(state);
    frame();
    ASSERT_EQ(talkmsg_count(), 1);
    EXPECT_EQ(talkmsg_head()->duration, 1300u);
    clear_special_effect_list(1);
  }
}

// A command's effect stands over each of the action's targets, and over no other: a unit listed
// past the count (left from an earlier action's longer list) gets none. 群攻's rises 80 above.
TEST_F(TreasureStates, ACommandsEffectStandsOverEachOfItsTargetsOnly) {
  const struct {
    std::uint16_t state;
    std::uint16_t act;
    float rise;
  } cases[] = {{19, 6513, 0}, {20, 6014, 0}, {21, 6513, 0}, {25, 6056, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    start(c.state);
    for (int k = 0; k < 3; ++k) enemy(k, 1).pos = G3dVector{100.0f * float(k + 1), 10, -50.0f * float(k), 1};
    fight_action.targets[2] = &enemy(2, 1);  // listed, not counted
    frame();
    std::vector<std::vector<float>> places;
    for (int i = 0; i < special_effect_count(); ++i) {
      const SpecialEffect& fx = *special_effect_at(i);
      EXPECT_EQ(fx.instance.act, c.act);
      places.push_back({fx.target.x, fx.target.y, fx.target.z});
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::vector<float>>{{100, 10 + c.rise, 0}, {200, 10 + c.rise, -50}}));
  }
}

}  // namespace
}  // namespace fight_treasure_states_test
