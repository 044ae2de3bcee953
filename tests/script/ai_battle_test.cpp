// The battle AI: decisions, target criteria, the weighted and chance jumps and the act.
#include "battle/fight_action.h"
#include "battle/hud/fight_hud.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/random_r250.h"
#include "tests/fixtures/fight_unit_kit.h"
#include "tests/fixtures/random_kit.h"
#include "data/object_db.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/battle_ground_kit.h"
#include "tests/fixtures/script_assembler.h"
#include "script/fight_ai.h"
#include "script/ai_file_seams.h"
#include "script/fight_ai_seams.h"
#include "tests/script/script_test.h"
#include "script/ai_file_seams.h"

namespace ai_battle_test {
namespace {
using namespace script_test;
using fixtures::assemble_ai;

class BattleAi : public ScriptTest {
 protected:
  BattleAi() {
    fight_clear_block();
    fight_action = FightAction{};
    free_fight_atk_data();
    atk_last_started = 0;
    install_atk_data(fixtures::atk_gll_image({{33, fixtures::assemble_atk("group; end")}}));
    ActMan = -1;
    for (FightMan& u : gmFightMan) fight_unit_clear(u);
    reset_fight_ai();
    ai_range_first = ai_range_end = 0;
    ai_last_pick = ai_pick_repeats = 0;
    clear_flag(600), clear_flag(601);
    fight_ally_count = 3;
    fight_enemy_count = 2;
    for (int k = 0; k < 3; ++k) unit(k, 100, 100);
    for (int k = 6; k < 8; ++k) unit(k, 100, 100);
    ActMan = 6;
    init_random(1);
  }
  static FightMan& unit(int slot, int hp, int max) {
    FightMan& u = gmFightMan[slot];
    fight_unit_clear(u);
    u.side = slot < fight_first_enemy ? side_party : side_enemy;
    u.monster.hp = hp, u.monster.max_hp = max;
    return u;
  }
  static void next_draw(unsigned n, unsigned r) { fixtures::seed_next_draw(n, r); }
  FightMan& actor() { return gmFightMan[ActMan]; }
};

TEST_F(BattleAi, CriteriaPickTheirUnits) {
  unit(0, 60, 100), unit(1, 40, 100), unit(2, 30, 100);
  ai_side = 1;
  ai_criterion = 5;
  EXPECT_EQ(select_ai_target(&actor()), 0);
  ai_criterion = 6;
  EXPECT_EQ(select_ai_target(&actor()), 2);
  ai_criterion = 410;
  ai_hp_percent = 50;
  EXPECT_EQ(select_ai_target(&actor()), 2);
  EXPECT_EQ(ai_hp_percent, 30);
  ai_criterion = 412;
  EXPECT_EQ(select_ai_target(&actor()), -1) << "three standing";
  gmFightMan[0].dead = gmFightMan[1].dead = 1;
  EXPECT_EQ(select_ai_target(&actor()), 2);
  for (std::uint16_t c : {1, 2, 3, 4}) {
    ai_criterion = c;
    EXPECT_EQ(select_ai_target(&actor()), -1) << c;
  }
}

// The lowest current HP is sought below 10,000,000: a unit of that many points or more is never it.
TEST_F(BattleAi, TheLowestHpIsSoughtBelowTenMillion) {
  ai_side = 1;
  ai_criterion = 6;
  gmFightMan[1].dead = gmFightMan[2].dead = 1;
  const struct Case {
    int hp, expected;
  } cases[] = {{9999999, 0}, {10000000, -1}};
  for (const Case& c : cases) {
    unit(0, c.hp, 20000000);
    EXPECT_EQ(select_ai_target(&actor()), c.expected) << c.hp;
  }
}

// Of units with the same HP, the highest and the lowest are the first of the range.
TEST_F(BattleAi, UnitsOfEqualHpGiveTheFirst) {
  unit(0, 70, 100), unit(1, 20, 100), unit(2, 20, 100);
  ai_side = 1;
  ai_criterion = 6;
  EXPECT_EQ(select_ai_target(&actor()), 1);
  unit(1, 70, 100);
  ai_criterion = 5;
  EXPECT_EQ(select_ai_target(&actor()), 0);
}

// Side 3 is the acting unit alone: each criterion over it finds it, however the others stand.
TEST_F(BattleAi, SideThreeCriteriaFindTheActingUnitAlone) {
  unit(0, 500, 1000), unit(6, 20, 100), unit(7, 900, 1000);
  ai_side = 3;
  for (std::uint16_t c : {5, 6, 412}) {
    ai_criterion = c;
    EXPECT_EQ(select_ai_target(&actor()), 6) << c;
  }
  ai_criterion = 410;
  ai_hp_percent = 50;
  EXPECT_EQ(select_ai_target(&actor()), 6);
}

TEST_F(BattleAi, CriteriaOverFallenUnitsFindNone) {
  unit(0, 0, 100);
  for (int k = 0; k < 3; ++k) gmFightMan[k].dead = 1;
  ai_side = 1;
  for (std::uint16_t c : {5, 6, 412}) {
    ai_criterion = c;
    EXPECT_EQ(select_ai_target(&actor()), -1) << c;
  }
}

TEST_F(BattleAi, APercentageNeedsAMaximumAndSaturates) {
  unit(0, 10, 0), unit(1, 90, 100), unit(2, 2000000000, 1);
  ai_side = 1;
  ai_criterion = 410;
  ai_hp_percent = 95;
  EXPECT_EQ(select_ai_target(&actor()), 1);
}

TEST_F(BattleAi, ConditionCriteriaAnswerOneOrNone) {
  talisman_element = 2, talisman_count = 5;
  struct Case {
    std::uint16_t criterion, element, count;
    int expected;
  } cases[] = {{414, 2, 5, 1}, {414, 2, 6, -1}, {414, 3, 0, -1}, {416, 2, 6, 1}, {416, 2, 5, -1}};
  for (const Case& c : cases) {
    ai_criterion = c.criterion, ai_talisman_element = c.element, ai_talisman_count = c.count;
    EXPECT_EQ(select_ai_target(&actor()), c.expected) << c.criterion << " " << c.count;
  }
  ai_criterion = 415;
  EXPECT_EQ(select_ai_target(&actor()), -1);
  fight_guest_count = 1;
  EXPECT_EQ(select_ai_target(&actor()), 1);
  ai_criterion = 418;
  actor().turns = 6;
  ai_turn_divisor = 3;
  EXPECT_EQ(select_ai_target(&actor()), 1);
  ai_turn_divisor = 4;
  EXPECT_EQ(select_ai_target(&actor()), -1);
  ai_turn_divisor = 0;
  EXPECT_EQ(select_ai_target(&actor()), -1) << "no divisor, no multiple";
  // Without a talisman element the count is no condition: 414 holds short of it, 416 at it.
  const Case empty_gauge[] = {{414, 0, 5, 1}, {416, 0, 5, 1}};
  talisman_element = 0;
  ai_talisman_element = 0;
  for (const Case& c : empty_gauge) {
    ai_criterion = c.criterion, ai_talisman_count = c.count;
    talisman_count = c.criterion == 414 ? 0 : 5;
    EXPECT_EQ(select_ai_target(&actor()), c.expected) << c.criterion;
  }
  talisman_count = 0;
}

TEST_F(BattleAi, GuestsChooseAmongTheEnemies) {
  ActMan = 3;
  unit(3, 50, 50).guest = 1;
  ai_side = 1;
  ai_criterion = 0;
  for (int i = 0; i < 20; ++i) {
    int t = select_ai_target(&actor());
    EXPECT_TRUE(t == 6 || t == 7) << t;
  }
}

TEST_F(BattleAi, TheFourthDrawOfOneMemberIsRefused) {
  ai_side = 1;
  ai_criterion = 0;
  for (int allies : {3, 2}) {  // two members standing are guarded too
    SCOPED_TRACE(allies);
    fight_ally_count = allies;
    int last = -1, run = 0, longest = 0;
    for (int i = 0; i < 300; ++i) {
      int t = select_ai_target(&actor());
      ASSERT_TRUE(t >= 0 && t < allies);
      run = t == last ? run + 1 : 1;
      last = t;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 3);
  }
  fight_ally_count = 3;
}

// A sole standing member is still drawn for: each draw passes the guard and uses up a value of
// the generator. When the guard refuses that member, a draw of a slot that does not stand resets
// the guard, and the member's next draw passes.
TEST_F(BattleAi, ASoleCandidateIsDrawnThroughTheGuard) {
  struct Case {
    std::uint8_t last, repeats, want_last, want_repeats;
    std::initializer_list<unsigned> draws;
  } cases[] = {{1, 1, 1, 2, {1}}, {0, 0, 1, 1, {1}}, {2, 2, 1, 1, {1}}, {1, 3, 1, 1, {1, 0, 1}}};
  ai_side = 1;
  ai_criterion = 0;
  gmFightMan[0].withdrawn = gmFightMan[2].withdrawn = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.last) << "," << int(c.repeats));
    ai_last_pick = c.last, ai_pick_repeats = c.repeats;
    fixtures::seed_next_draws(3, c.draws);
    EXPECT_EQ(select_ai_target(&actor()), 1);
    EXPECT_EQ(ai_last_pick, c.want_last);
    EXPECT_EQ(ai_pick_repeats, c.want_repeats);
    const unsigned after = rand_below(1000);
    fixtures::seed_next_draws(3, c.draws);
    for (std::size_t i = 0; i < c.draws.size(); ++i) rand_below(3);
    EXPECT_EQ(after, rand_below(1000)) << "the draws made";
  }
}

TEST_F(BattleAi, RandomChoiceWithoutCandidatesEnds) {
  ai_side = 1;
  ai_criterion = 0;
  for (int k = 0; k < 3; ++k) gmFightMan[k].withdrawn = 1;
  EXPECT_EQ(select_ai_target(&actor()), -1);
  gmFightMan[1].withdrawn = 0;
  ai_last_pick = 1, ai_pick_repeats = 3;
  EXPECT_EQ(select_ai_target(&actor()), 1) << "a sole candidate is drawn through the guard";
  fight_ally_count = 0;
  EXPECT_EQ(select_ai_target(&actor()), -1) << "an empty range";
}

TEST_F(BattleAi, WeightedJumpCoversTheDrawsOfEachPair) {
  load_ai({{1, assemble_ai("500 [30L @a 70L @b]; a: set_flag 600; end; b: set_flag 601; end")}});
  struct Case {
    unsigned draw;
    int flag;
  } cases[] = {{0, 600}, {30, 600}, {31, 601}, {99, 601}};
  for (const Case& c : cases) {
    clear_flag(600), clear_flag(601);
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, c.draw);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag)) << c.draw;
  }
}

// A random jump (50) or weighted jump (500) without a whole entry is reported and stepped over,
// and the unit's run goes on after it in the same turn.
TEST_F(BattleAi, AWeightedJumpWithNoPairIsReportedAndSteppedOver) {
  for (const char* jump : {"500 []", "500 [30L]", "random_jump []"}) {
    SCOPED_TRACE(jump);
    reset_debug_log(nullptr);
    clear_flag(600);
    load_ai({{1, assemble_ai(std::string(jump) + "; set_flag 600; end")}});
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(600)) << "the run goes on in the same turn";
    EXPECT_EQ(messages().size(), 1u);
  }
}

// A script that never ends its turn is stopped at the opcode cap with its report, and the next
// turn runs it from its start again: the battle goes on.
TEST_F(BattleAi, AnEndlessLoopEndsTheTurnWithAReportAndStartsOverNextTurn) {
  load_ai({{1, assemble_ai("top: set_flag 600; jump @top")}});
  actor().ai_number = 1;
  actor().ai_start = actor().ai_pc = 0;
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    clear_flag(600);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(600));
    ASSERT_EQ(messages().size(), std::size_t(turn)) << "one report a turn";
    EXPECT_NE(messages().back().find("10000"), std::string::npos);
    EXPECT_EQ(actor().ai_start, 0u) << "back to the script's start";
  }
}

// A battle script that loops without ending its run would freeze the battle: the run stops at the
// cap with a report, the unit's turn ends, and the script starts over on its next turn.
TEST_F(BattleAi, AnEndlessLoopEndsTheTurnAtTheCapAndStartsOverNextTurn) {
  load_ai({{1, assemble_ai("top: set_flag 600; jump @top")}});
  actor().ai_number = 1;
  for (std::size_t turn = 1; turn <= 2; ++turn) {
    clear_flag(600);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(600)) << "ran from its start on turn " << turn;
    EXPECT_EQ(actor().ai_start, 0u);
    ASSERT_EQ(messages().size(), turn);
    EXPECT_NE(messages().back().find("10000"), std::string::npos);
  }
}

// Each pair's weight is read from its own entry: the third pair covers the draws past the first two.
TEST_F(BattleAi, AThirdPairTakesTheDrawsPastTheFirstTwo) {
  load_ai({{1, assemble_ai("500 [30L @a 30L @b 40L @c]; a: set_flag 600; end; b: set_flag 601; end; "
                           "c: set_flag 602; end")}});
  const struct Case {
    unsigned draw;
    int flag;
  } cases[] = {{31, 601}, {45, 601}, {60, 601}, {61, 602}, {99, 602}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    clear_flag(600), clear_flag(601), clear_flag(602);
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, c.draw);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag));
  }
}

TEST_F(BattleAi, WeightsShortOfTheDrawTakeTheLastPair) {
  load_ai({{1, assemble_ai("500 [10L @a 10L @b]; a: set_flag 600; end; b: set_flag 601; end")}});
  actor().ai_number = 1;
  next_draw(100, 90);
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(601));
}

TEST_F(BattleAi, ChanceJumpTakesChancePlusOneInAHundred) {
  load_ai({{1, assemble_ai("501 0 @yes; set_flag 601; end; yes: set_flag 600; end")},
           {2, assemble_ai("501 99 @yes; set_flag 601; end; yes: set_flag 600; end")}});
  struct Case {
    std::uint16_t ai;
    unsigned draw;
    int flag;
  } cases[] = {{1, 0, 600}, {1, 1, 601}, {2, 99, 600}, {2, 0, 600}};
  for (const Case& c : cases) {
    clear_flag(600), clear_flag(601);
    actor().ai_number = c.ai;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, c.draw);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag)) << c.ai << " " << c.draw;
  }
}

// A chance jump over a pending decision jumps only when the decision finds a target, and spends
// the decision either way: the opcodes after it start from none.
TEST_F(BattleAi, AChanceJumpOverADecisionSpendsIt) {
  const struct Case {
    const char* criterion;
    int flag;
  } cases[] = {{"criterion 6", 600}, {"criterion 412", 601}};  // the lowest HP; the last standing of three
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterion);
    clear_flag(600), clear_flag(601);
    load_ai({{1, assemble_ai(std::string("side 1; ") + c.criterion +
                             "; 501 99 @yes; set_flag 601; end; yes: set_flag 600; end")}});
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, 50);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag));
    EXPECT_EQ(ai_side, 0);
    EXPECT_EQ(ai_criterion, 0);
  }
}

// A bare "criterion 414" tests the talisman words a talisman opcode left: 101 keeps them, a
// chance jump that is not taken with no decision pending clears them with the rest.
TEST_F(BattleAi, TheTalismanWordsOutliveClearDecisionButNotAChanceJumpMissed) {
  talisman_element = 2, talisman_count = 5;
  const struct Case {
    const char* between;
    int flag;
  } cases[] = {{"clear_decision", 600}, {"clear_decision; 501 0 @next; next: nothing", 601}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    clear_flag(600), clear_flag(601);
    load_ai({{1, assemble_ai(std::string("talisman_full 2 5; ") + c.between +
                             "; criterion 414; 501 99 @yes; set_flag 601; end; yes: set_flag 600; end")}});
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, 50);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag));
  }
  talisman_element = 0, talisman_count = 0;
}

// Each decision opcode of a script leaves what the chance jump after it tests: the jump is taken
// only when the decision finds a unit (or its condition holds).
TEST_F(BattleAi, DecisionOpcodesDecideWhetherTheChanceJumpAfterThemIsTaken) {
  unit(0, 60, 100), unit(1, 40, 100), unit(2, 30, 100);
  gmFightMan[7].dead = 1;
  actor().turns = 6;
  const struct Case {
    const char* decision;
    int guests, flag;
  } cases[] = {
      {"side 1; hp_below 50", 0, 600},    // 40 % and 30 % are below
      {"side 1; hp_below 30", 0, 601},    // none is below 30 %
      {"side 1; last_standing", 0, 601},  // three members stand
      {"side 2; last_standing", 0, 600},  // of its own side the actor alone stands
      {"guests_present", 0, 601},
      {"guests_present", 1, 600},
      {"is_guest", 0, 601},               // the actor is an enemy
      {"turn_multiple 3", 0, 600},        // six turns
      {"turn_multiple 4", 0, 601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decision);
    clear_flag(600), clear_flag(601);
    fight_guest_count = c.guests;
    load_ai({{1, assemble_ai(std::string(c.decision) + "; 501 99 @yes; set_flag 601; end; yes: set_flag 600; end")}});
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(100, 50);
    run_fight_ai(&actor());
    EXPECT_TRUE(test_flag(c.flag));
  }
  fight_guest_count = 0;
}

// A guest (a called monster on the party's side) counts the party as its own side.
TEST_F(BattleAi, TheOwnSideOfAGuestIsTheParty) {
  ActMan = 3;
  unit(3, 50, 50).guest = 1;
  gmFightMan[1].dead = gmFightMan[2].dead = 1;
  ai_side = 2;
  ai_criterion = 412;
  EXPECT_EQ(select_ai_target(&actor()), 0) << "the last standing member";
}

// The random jump takes the entry the draw names, one of as many as the table has.
TEST_F(BattleAi, TheRandomJumpTakesTheEntryOfTheDraw) {
  load_ai({{1, assemble_ai("random_jump [@a @b @c]; a: set_flag 600; end; b: set_flag 601; end; "
                           "c: set_flag 602; end")}});
  for (unsigned draw : {0u, 1u, 2u}) {
    SCOPED_TRACE(draw);
    clear_flag(600), clear_flag(601), clear_flag(602);
    actor().ai_number = 1;
    actor().ai_start = actor().ai_pc = 0;
    next_draw(3, draw);
    run_fight_ai(&actor());
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(test_flag(600 + k) != 0, k == draw) << k;
  }
}

// Opcode 21 changes the unit's look, and the script goes on.
TEST_F(BattleAi, SetActGivesTheUnitAnotherLook) {
  load_ai({{1, assemble_ai("set_act 3051; set_flag 600; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_EQ(actor().act, 3051);
  EXPECT_TRUE(test_flag(600));
}

// Unused numbers below the last are 0 in the table: the table still reaches the last number,
// however short its script.
TEST_F(BattleAi, TheTableReachesTheLastNumberPastUnusedOnes) {
  load_ai({{20, assemble_ai("set_flag 600; end")}});
  EXPECT_EQ(ai_table_length(), 20u);
  actor().ai_number = 20;
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(600));
}

TEST_F(BattleAi, AnActTakenEndsTheTurnAndRestartsTheScript) {
  load_ai({{1, assemble_ai("side 1; criterion 5; act 1; set_flag 600; end")}});
  actor().ai_number = 1;
  actor().monster.atk_script = 33;
  run_fight_ai(&actor());
  EXPECT_EQ(atk_last_started, 33);
  EXPECT_EQ(actor().target, 0);
  EXPECT_EQ(actor().ai_start, 0u);
  EXPECT_FALSE(test_flag(600));
}

TEST_F(BattleAi, AnActRefusedClearsTheDecisionAndGoesOn) {
  load_ai({{1, assemble_ai("side 1; criterion 5; act 3; set_flag 600; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(ai_side, 0);
  EXPECT_EQ(ai_criterion, 0);
  EXPECT_EQ(atk_last_started, 0);
}

TEST_F(BattleAi, CriterionOfAGuestTargetsSlotOne) {
  ActMan = 3;
  unit(3, 50, 50).guest = 1;
  ai_criterion = 417;
  ai_act = 1;
  EXPECT_EQ(do_ai_action(&actor()), 1);
  EXPECT_EQ(fight_main_target, 1) << "the ATK commands' main target";
}

TEST_F(BattleAi, FleeAndCompanionCallsSetTheirCommands) {
  actor().atk = 33;  // the ATK script of an attack in an earlier turn: neither command starts it
  ai_side = 3;
  ai_criterion = 0;
  ai_act = 8;
  EXPECT_EQ(do_ai_action(&actor()), 1);
  EXPECT_EQ(actor().state, 50);
  EXPECT_EQ(fight_action.ai_flee, 1);
  ai_act = 20;
  EXPECT_EQ(do_ai_action(&actor()), 0) << "no ground to call onto";
  kit::FlatGround ground;
  EXPECT_EQ(do_ai_action(&actor()), 1);
  EXPECT_EQ(actor().state, 59);
  EXPECT_EQ(atk_last_started, 0);
}

// 413 needs no decision before it: it names the companion and draws the caller's slot, the
// first, as its own target; the turn ends with the call ordered.
TEST_F(BattleAi, ACompanionCallInTheScriptOrdersTheCallWithoutADecision) {
  kit::FlatGround ground;
  load_ai({{1, assemble_ai("call_companion 9; set_flag 600; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_EQ(actor().state, 59);
  EXPECT_EQ(ai_companion, 9) << "the companion state 59 calls";
  EXPECT_FALSE(test_flag(600)) << "the turn ended";
  EXPECT_EQ(actor().ai_start, 0u) << "the script starts over next turn";
}

TEST_F(BattleAi, AreaActionsListTheRangeAndFadeInCalledMonsters) {
  // The loaded action's target bytes decide: bit 0 of the first lists the side, bit 0x40 of the
  // second lets the fallen in. The plain attack loads none: it takes its one target.
  auto attack_targets = [](std::uint8_t mode, std::uint8_t second) {
    using namespace fixtures;
    install_item_data(objdata_gll({ObjectRecord().tag(tag_target_mode, {op8(mode), op8(second), op8(0), op8(0)})}));
  };
  actor().act = 1;
  actor().monster.ai_actions[0] = 1;
  actor().monster.ai_uses[0] = 9;
  unit(1, 0, 100).dead = 1;
  unit(2, 50, 100).guest = 1;
  ai_side = 1;
  ai_criterion = 5;
  ai_act = 1;
  attack_targets(1, 0);
  EXPECT_EQ(do_ai_action(&actor()), 1);
  EXPECT_EQ(fight_action.target_count, 1) << "the plain attack";
  ai_act = 3;  // the first action slot
  actor().SetCommand(0);
  EXPECT_EQ(do_ai_action(&actor()), 1);
  EXPECT_EQ(fight_action.target_count, 2) << "the fallen unit is left out";
  EXPECT_TRUE(gmFightMan[2].IsFading()) << "the guest in the range fades in";
  EXPECT_EQ(gmFightMan[2].fade_out, 0);
  EXPECT_EQ(gmFightMan[2].alpha, 0) << "from clear";
  EXPECT_EQ(gmFightMan[2].fade_step, 20);
  attack_targets(1, 0x40);
  do_ai_action(&actor());
  EXPECT_EQ(fight_action.target_count, 3);
  install_item_data({});
}

TEST_F(BattleAi, AGuestTakenAsTheOneTargetFadesIn) {
  actor().act = 1;
  unit(2, 50, 100).guest = 1;
  ai_side = 1;
  ai_criterion = 6;
  ai_act = 1;
  EXPECT_EQ(do_ai_action(&actor()), 1);
  ASSERT_EQ(fight_action.target_count, 1);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[2]);
  EXPECT_TRUE(gmFightMan[2].IsFading());
  EXPECT_EQ(gmFightMan[2].fade_step, 20);
}

// Past a table of one entry lies the first word of script 1, 14: were it taken as an entry, the
// script would start at offset 14, on its set_flag 601.
TEST_F(BattleAi, ANumberPastTheTableRunsNothingWhateverTheWordPastItHolds) {
  load_ai({{1, assemble_ai("clear_flag 0; nothing; nothing; nothing; set_flag 601; end")}});
  actor().ai_number = 2;
  run_fight_ai(&actor());
  EXPECT_FALSE(test_flag(601));
  EXPECT_EQ(actor().ai_start, 0u);
  EXPECT_EQ(messages().size(), 1u) << "reported";
}

TEST_F(BattleAi, UnknownOpcodesResetTheScriptWithThePreviousOpcode) {
  load_ai({{1, assemble_ai("side 1; 411; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_EQ(actor().ai_start, 0u);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "1\xB8\xB9""AI\xAB\xFC\xA5O\xBF\xF9\xBB~:[411] \xA4W\xAD\xD3\xAB\xFC\xA5O\xACO[400]");
}

TEST_F(BattleAi, EnemiesStandingJumpAndResetClearsTheDecision) {
  load_ai({{1, assemble_ai("502 2 @two; set_flag 601; end; two: set_flag 600; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(600));
  ai_side = 1, ai_act = 3, ai_companion = 9, ai_range_end = 4;
  reset_fight_ai();
  EXPECT_EQ(ai_side, 0);
  EXPECT_EQ(ai_companion, 0);
  EXPECT_EQ(ai_range_end, 4) << "the range stays";
}

// As in the field: a flag jump not taken steps over its whole 32-bit displacement.
TEST_F(BattleAi, AFlagJumpNotTakenStepsOverItsWholeDisplacement) {
  load_ai({{1, assemble_ai("top: set_flag 600; jump_if_clear 600 @top; jump_if_set 602 @top; set_flag 601; end")}});
  actor().ai_number = 1;
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(601));
}

// The end mark reports the script that ran into it and lets it go on.
TEST_F(BattleAi, TheFightEndMarkReportsItsScriptAndGoesOn) {
  load_ai({{3, assemble_ai("fight_end_mark; set_flag 600; end")}});
  actor().ai_number = 3;
  run_fight_ai(&actor());
  EXPECT_TRUE(test_flag(600));
  // " 3號AI指令錯誤:(已到FIGHT_END)"
  EXPECT_EQ(messages(), std::vector<std::string>{" 3\xB8\xB9" "AI\xAB\xFC\xA5O\xBF\xF9\xBB~:(\xA4w\xA8\xEC" "FIGHT_END)"});
}

TEST_F(BattleAi, TheTableIsSorted) { EXPECT_TRUE(opcode_table_sorted(fight_ai_opcodes())); }

// With the party's side full (six units, guests among them) an enemy's criteria over its foes
// look at those six alone: the first enemy, in the slot right after them, is never one of its
// foes, however high, low or alone it stands.
TEST_F(BattleAi, CriteriaOverAFullPartyStopAtItsLastSlot) {
  fight_ally_count = 6;
  const struct {
    const char* what;
    std::uint16_t criterion;
    int enemy_hp, fallen_members, expected;
  } cases[] = {
      {"the highest HP", 5, 900, 0, 0},
      {"the lowest HP", 6, 1, 0, 0},
      {"below the percentage", 410, 1, 0, -1},
      {"the last standing", 412, 100, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 6; ++k) unit(k, 50, 100).dead = k < c.fallen_members;
    unit(6, c.enemy_hp, 1000);
    ai_side = 1;
    ai_criterion = c.criterion;
    ai_hp_percent = 40;
    EXPECT_EQ(select_ai_target(&gmFightMan[7]), c.expected);
  }
}

}  // namespace
}  // namespace ai_battle_test
