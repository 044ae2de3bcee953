// Turn order: the gauge with excitement and a delay, the scans that give one turn a frame, the
// conditions counted at a turn's start, the start and the end of a command with the mood
// rolls that ride on them, the party's escape and a capture in a battle where captures are
// banned.
#include <vector>

#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/debug/fight_debug.h"
#include "battle/hud/fight_hud.h"
#include "battle/menu/fight_menu.h"
#include "core/game_state_words.h"
#include "core/paths.h"
#include "data/battle_fields.h"
#include "data/maps_db.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/act_folder.h"
#include "ui/talk_msg.h"
#include "ui/talk_msg_seams.h"

namespace fight_turns_test {
namespace {
using namespace battle_test;

// Chance rows that always fire from a counter of 1 (row 0 fury, 2 madness; excitement row 0).
fixtures::ChanceRow sure_row() { return {{{{255, 10}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}; }

class Turns : public BattleTest {
 protected:
  Turns() {
    fight_menu_reset();  // a menu another suite's test left open would hold every scan
    game_dir = dir.str();
    game_state_words[state_word_escape_tally] = 0;
    fixtures::MapsDat db;
    db.mood_rows = {sure_row(), sure_row(), sure_row()};
    db.excite_rows = {sure_row()};
    const auto bytes = fixtures::maps_dat(db);
    dir.write("maps.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    open_maps_data();
  }
  ~Turns() override {
    close_maps_data();
    del_all_talkmsg();
    fight_menu_reset();
    game_state_words[state_word_escape_tally] = 0;
  }
  // A unit alone on its side, speed 10, with the scan that runs that side: slot 0 the party's,
  // fight_first_enemy the enemies'.
  struct LoneUnit {
    int slot;
    void (*scan)();
  };
  FightMan& lone_unit(int slot) {
    reset();
    FightMan& u = slot == 0 ? member(0, 1) : enemy(0, 1);
    u.Reset();
    u.SetSide(slot == 0 ? side_party : side_enemy);
    u.speed = 10;
    fight_ally_count = 1;
    fight_enemy_count = 1;
    return u;
  }
  // The first party member, its gauge full, and one enemy: the party's next scan starts the
  // member's turn.
  void member_due_against_one_enemy() {
    member(0, 1).Reset();
    gmFightMan[0].SetSide(side_party);
    gmFightMan[0].atb = 1000;
    enemy(0, 1).Reset();
    gmFightMan[6].SetSide(side_enemy);
    fight_ally_count = 1;
    fight_enemy_count = 1;
  }
  static void excite(FightMan& u) {
    StatusEntry e;
    e.status_high = status_excitement;
    u.statuses.push_back(e);
  }
  fixtures::TempFolder dir{true};
};

TEST_F(Turns, TheGaugeFillsBySpeedAndFasterWhenExcited) {
  struct Case {
    int speed;
    bool excited;
    int gain;
  } cases[] = {{50, false, 50}, {50, true, 60}, {9, true, 10}, {0, true, 0}};
  for (const Case& c : cases) {
    FightMan& u = member(0, 1);
    u.Reset();
    u.speed = c.speed;
    if (c.excited) excite(u);
    EXPECT_EQ(u.TickAtb(), 0);
    EXPECT_EQ(u.atb, c.gain) << c.speed << (c.excited ? " excited" : "");
  }
}

TEST_F(Turns, AFullGaugeStartsTheTurnOnTheNextFrameOnly) {
  FightMan& u = member(0, 1);
  u.Reset();
  u.speed = 1000;
  EXPECT_EQ(u.TickAtb(), 0) << "the frame that fills it only adds";
  EXPECT_EQ(u.atb, 1000);
  EXPECT_EQ(u.TickAtb(), 1);
  EXPECT_EQ(u.turns, 1);
  EXPECT_EQ(u.IsTurnDone(), 0);
  EXPECT_EQ(u.TickAtb(), 0) << "the turn is under way";
}

TEST_F(Turns, ADelayHoldsTheGaugeWhileItDrainsThenTheGaugeMovesAgain) {
  FightMan& u = member(0, 1);
  u.Reset();
  u.speed = 10;
  u.atb = 500;
  u.atb_delay = 95;
  std::vector<int> gauge;
  for (int f = 0; f < 7; ++f) {
    u.UpdateAnim();
    u.TickAtb();
    gauge.push_back(u.atb);
  }
  EXPECT_EQ(gauge, (std::vector<int>{491, 484, 479, 475, 472, 471, 480}));
  EXPECT_EQ(u.atb_delay, 0);
}

// The frame a delay runs out on (the speed takes the last of it) already moves the gauge.
TEST_F(Turns, TheGaugeMovesOnTheFrameItsDelayRunsOut) {
  const struct {
    std::int16_t delay;
    std::vector<int> gauge;
  } cases[] = {{10, {510, 520}}, {11, {500, 510}}, {20, {500, 510}}, {21, {500, 500}}};
  for (const auto& c : cases) {
    FightMan& u = member(0, 1);
    u.Reset();
    u.speed = 10;
    u.atb = 500;
    u.atb_delay = c.delay;
    std::vector<int> gauge;
    for (int f = 0; f < 2; ++f) {
      u.TickAtb();
      gauge.push_back(u.atb);
    }
    EXPECT_EQ(gauge, c.gauge) << c.delay;
  }
}

// An enemy whose AI chooses no action ends its turn at once, so that the gauges fill again and
// the battle goes on.
TEST_F(Turns, AnEnemyWhoseAiChoosesNothingEndsItsTurn) {
  FightMan& e = enemy(0, 1);
  e.Reset();
  e.SetSide(side_enemy);
  e.atb = 1000;
  fight_enemy_count = 1;
  fight_no_flee = 1;  // no flight: the AI is asked
  fight_enemy_turns();
  fight_no_flee = 0;
  EXPECT_EQ(turn_unit, 6);
  EXPECT_EQ(e.GetState(), 0);
  EXPECT_EQ(e.IsTurnDone(), 1);
}

TEST_F(Turns, AlliesGoBeforeEnemiesAndOneTurnStartsAFrame) {
  for (int k : {0, 1}) {
    member(k, 1).Reset();
    gmFightMan[k].SetSide(side_party);
    gmFightMan[k].atb = 1000;
  }
  enemy(0, 1).Reset();
  gmFightMan[6].SetSide(side_enemy);
  gmFightMan[6].atb = 1000;
  fight_ally_count = 2;
  fight_enemy_count = 1;
  fight_ally_turns();
  fight_enemy_turns();
  EXPECT_EQ(ActMan, 0);
  EXPECT_EQ(turn_unit, 0);
  EXPECT_EQ(gmFightMan[0].atb_full, 1);
  EXPECT_EQ(gmFightMan[1].atb_full, 0) << "later units wait for the next free frame";
  EXPECT_EQ(gmFightMan[6].atb_full, 0);
  EXPECT_EQ(fight_menu_open, 1) << "a party character's menu opens";
}

TEST_F(Turns, AnAutoBattleTurnStillStartsTheWheelsOnTheTopSlot) {
  member_due_against_one_enemy();
  wheel_slot = 3;
  subwheel_slot = 2;
  fight_auto = 1;
  fight_ally_turns();
  fight_auto = 0;
  EXPECT_EQ(fight_menu_open, 0) << "auto-battle took the turn";
  EXPECT_EQ(wheel_slot, 0);
  EXPECT_EQ(subwheel_slot, 0);
}

TEST_F(Turns, InvisibilityLastsThreeTurnStartsAndSixHarmonyTwo) {
  FightMan& u = member(0, 1);
  u.Reset();
  u.AddCondition(cond_invisible | cond_liuhe | cond_reflect);
  std::vector<int> invisible, liuhe;
  for (int t = 0; t < 3; ++t) {
    u.atb = 1000;
    u.atb_full = 0;
    ASSERT_EQ(u.TickAtb(), 1);
    invisible.push_back(u.TestCondition(cond_invisible) != 0);
    liuhe.push_back(u.TestCondition(cond_liuhe) != 0);
    EXPECT_EQ(u.TestCondition(cond_reflect), 0u) << "reflect ends at the turn's start";
  }
  EXPECT_EQ(invisible, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(liuhe, (std::vector<int>{1, 0, 0}));
}

TEST_F(Turns, ACommandTakesItsStateAndItsScript) {
  struct Case {
    std::uint16_t cmd, state;
    std::uint16_t atk;  // from the action chosen beforehand
  } cases[] = {{2, 2, 77}, {3, 3, 77}, {15, 15, 77}, {17, 17, 77}, {25, 25, 77}, {49, 49, 77}, {52, 1, 0}};
  for (const Case& c : cases) {
    FightMan& u = member(0, 1);
    u.Reset();
    u.monster = ItemData{};  // a reset keeps the record of the unit's last battle; this one has none
    u.state = 0;
    u.pose = 30;
    u.action.atk_script = 77;
    rage_strike_pending = 0;
    u.SetCommand(c.cmd);
    EXPECT_EQ(u.state, c.state) << c.cmd;
    EXPECT_EQ(u.GetAtkNumber(), c.atk) << c.cmd;
    EXPECT_EQ(u.pose, 0) << c.cmd;
    EXPECT_EQ(rage_strike_pending, c.cmd == 52 ? 1 : 0) << c.cmd;
  }
  FightMan& u = member(0, 1);
  u.state = 5;
  u.SetCommand(56);
  EXPECT_EQ(u.state, 56);
  EXPECT_EQ(u.prev_state, 5);
  EXPECT_EQ(u.moving, 1);
}

TEST_F(Turns, TheSpecialTechniqueSpendsTheRageCountsAndTheExcitement) {
  // Excitement ends by its own bit, which opens a new count with bonus 1.
  for (bool excited : {false, true}) {
    FightMan& u = member(0, 1);
    u.Reset();
    role_rage_turns(*u.role) = 4;
    role_rage_bonus(*u.role) = 2;
    if (excited) excite(u);
    u.SetCommand(6);
    EXPECT_EQ(role_rage_turns(*u.role), 0) << excited;
    EXPECT_EQ(role_rage_bonus(*u.role), excited ? 1 : 0) << excited;
    EXPECT_EQ(u.HasStatus(status_excitement), 0);
  }
}

TEST_F(Turns, AnEndedTurnFacesHomeClearsTheActionAndAFuryMayFollow) {
  struct Case {
    std::uint16_t side;
    int guest, pet;
    std::uint8_t weak_hits;
    float yaw;
    bool fury, fades;
  } cases[] = {{side_party, 0, 0, 3, 180, true, false},
               {side_party, 0, 0, 0, 180, false, false},
               {side_party, 1, 0, 3, 180, false, true},
               {side_party, 1, 1, 3, 180, false, false},
               {side_enemy, 0, 0, 3, 0, true, false}};
  for (const Case& c : cases) {
    FightMan& u = c.side == side_party ? member(0, 1) : enemy(0, 1);
    u.Reset();
    u.SetSide(c.side);
    u.guest = c.guest, u.pet = c.pet;
    u.status_accept = 100;
    u.weak_hits = c.weak_hits;
    u.state = 1;
    u.atk = 9;
    u.atb = 1000;
    u.rot_y = u.yaw = 33;
    u.action.atk_script = 9;
    u.cond = cond_turn_marks | cond_reflect | cond_low_hp;
    u.EndTurn();
    EXPECT_EQ(u.atb, 0);
    EXPECT_EQ(u.state, 0);
    EXPECT_EQ(u.GetAtkNumber(), 0);
    EXPECT_EQ(u.IsTurnDone(), 1);
    EXPECT_EQ(u.rot_y, c.yaw);
    EXPECT_EQ(u.yaw, c.yaw);
    EXPECT_EQ(u.pose, 24);
    EXPECT_EQ(u.action.atk_script, 0);
    EXPECT_EQ(u.GetCondition(), cond_low_hp);
    EXPECT_EQ(u.HasStatus(status_fury) != 0, c.fury) << c.guest << c.pet;
    EXPECT_EQ(u.IsFading() != 0, c.fades) << "a called guardian fades out";
    if (c.weak_hits) {
      EXPECT_EQ(u.weak_hits, 0) << "the roll fired";
    }
    u.Reset();
    u.guest = u.pet = 0;
  }
}

TEST_F(Turns, AtFullRageTheTurnsCountTowardExcitementAndGriefTowardMadness) {
  FightMan& u = member(0, 1);
  u.Reset();
  u.status_accept = 100;
  u.role->rage = 100;
  fight_ally_mood_rolls(u, 0);
  EXPECT_EQ(role_rage_turns(*u.role), 1);
  EXPECT_EQ(u.HasStatus(status_excitement), 1);

  FightMan& sad = member(1, 1);
  sad.Reset();
  sad.status_accept = 100;
  StatusEntry fury;
  fury.status_high = status_fury;
  sad.statuses.push_back(fury);
  fight_ally_mood_rolls(sad, 1);
  EXPECT_EQ(sad.HasStatus(status_madness), 1);
  EXPECT_EQ(role_madness_count(*sad.role), 0) << "cleared when madness lands";
}

TEST_F(Turns, WhenEveryStandingMemberHasEscapedTheBattleEndsWithNeitherResult) {
  for (int k : {0, 1}) {
    FightMan& u = member(k, 1);
    u.Reset();
    u.SetSide(side_party);
    u.state = 51;
    u.SetTurnDone(0);
  }
  fight_ally_count = 2;
  ActMan = 1;  // the second chose the flight and runs ahead; the first finishes last
  result_wait = 220;
  gmFightMan[1].anim_timer = 10;
  int frames = 0;
  while (!battle_over && frames++ < 100) {
    fight_man_state(0);
    fight_man_state(1);
  }
  EXPECT_EQ(battle_over, 1);
  EXPECT_EQ(fight_menu_state, 100);
  EXPECT_EQ(result_wait, 0) << "the results do not wait for victory poses";
  EXPECT_EQ(fight_flags & (fight_victory | fight_defeat), 0u);
  EXPECT_EQ(game_state_words[state_word_escape_tally], 1u);
  EXPECT_EQ(gmFightMan[1].IsTurnDone(), 1) << "the turn of the member who chose the flight ends";
  EXPECT_EQ(gmFightMan[0].IsTurnDone(), 0) << "not the last one's to escape";
}

// A flight that fails ends the runner's turn where it stands: the gauge starts again from empty,
// the unit faces its side's way again and the blade's trail stops.
TEST_F(Turns, AFailedFlightEndsTheRunnersTurn) {
  for (const int unit : {0, fight_first_enemy}) {
    SCOPED_TRACE(unit);
    FightMan& u = unit == 0 ? member(0, 1) : enemy(0, 1);
    u.Reset();
    u.SetSide(unit == 0 ? side_party : side_enemy);
    u.state = 50;
    u.anim_timer = 39;
    u.atb = 1000, u.atb_full = 1;
    u.rot_y = 90;
    u.trail_on = 1;
    u.SetTurnDone(0);
    flee_granted = 0;
    ActMan = unit;
    fight_man_state(std::int16_t(unit));
    EXPECT_EQ(u.GetState(), 0);
    EXPECT_EQ(u.IsTurnDone(), 1);
    EXPECT_EQ(u.atb, 0);
    EXPECT_EQ(u.rot_y, unit == 0 ? 180.0f : 0.0f);
    EXPECT_EQ(u.trail_on, 0);
  }
  ActMan = -1;
}

// A flight tried by the acting party member starts the party's escape count again: after it,
// the escape of one of two members no longer ends the battle. An enemy's try, or one by a
// member who is not acting, leaves the count.
TEST_F(Turns, TheActingMembersFlightTryStartsTheEscapeCountAgain) {
  const auto escape = [] {
    FightMan& runner = gmFightMan[1];
    runner.state = 51;
    runner.anim_timer = 39;
    fight_man_state(1);
  };
  const auto try_flight = [](int unit, int acting) {
    FightMan& u = gmFightMan[unit];
    u.state = 50;
    u.anim_timer = 39;
    u.SetTurnDone(0);
    flee_granted = 0;
    ActMan = acting;
    fight_man_state(std::int16_t(unit));
  };
  struct Case {
    int unit, acting;
    bool over;
  } cases[] = {{0, 0, false}, {0, 1, true}, {fight_first_enemy, fight_first_enemy, true}};
  const std::uint32_t tally = game_state_words[state_word_escape_tally];
  for (const Case& c : cases) {
    for (int k : {0, 1}) member(k, 1).Reset(), gmFightMan[k].SetSide(side_party);
    enemy(0, 1);
    fight_ally_count = 2;
    battle_over = 0;
    escape();
    ASSERT_EQ(battle_over, 0) << "one of two has escaped";
    try_flight(c.unit, c.acting);
    escape();
    EXPECT_EQ(battle_over != 0, c.over) << c.unit << " acting " << c.acting;
    try_flight(0, 0);  // the count starts again for the next case
    gmFightMan[fight_first_enemy].Reset();
  }
  battle_over = 0;
  ActMan = -1;
  game_state_words[state_word_escape_tally] = tally;
}

TEST_F(Turns, TheEscapeWaitsOnlyForTheStandingMembers) {
  for (int k : {0, 1}) member(k, 1).Reset(), gmFightMan[k].SetSide(side_party);
  gmFightMan[0].state = 51;
  gmFightMan[1].SetDead(1);
  fight_ally_count = 2;
  fight_fallen_count = 1;
  ActMan = 0;
  for (int f = 0; f < 40; ++f) fight_man_state(0);
  EXPECT_EQ(battle_over, 1) << "one standing member has escaped";
}

// A guest (the pet, a called guardian) never flees with the party: the escape ends once every
// party character has gone, whatever guests stand beside them.
TEST_F(Turns, TheEscapeDoesNotWaitForTheGuests) {
  for (int k : {0, 1}) member(k, 1).Reset(), gmFightMan[k].SetSide(side_party);
  gmFightMan[1].SetGuest(1);
  gmFightMan[0].state = 51;
  fight_ally_count = 2;
  fight_guest_count = 1;
  ActMan = 0;
  for (int f = 0; f < 40; ++f) fight_man_state(0);
  EXPECT_EQ(battle_over, 1) << "the one party character has escaped";
}

// A capture the battle bans fails whatever its roll: the monster stays and keeps counting as
// standing, so the battle can still be won by striking it down.
TEST_F(Turns, ABannedCaptureFailsAndLeavesTheMonsterStanding) {
  for (int banned : {0, 1}) {
    FightMan& c = member(0, 30);
    c.Reset();
    c.SetSide(side_party);
    FightMan& m = enemy(0, 1, 10, 100);
    m.Reset();
    m.SetSide(side_enemy);
    m.monster.kind = 110;
    c.SetTarget(fight_first_enemy);
    c.pose_loops = 0;
    c.anim_timer = 0;
    c.state = 7;
    capture_banned = banned;
    fight_enemies_out = 0;
    fight_man_state(0);
    EXPECT_EQ(fight_enemies_out, banned ? 0 : 1) << banned;
    EXPECT_EQ(c.capture_won, banned ? 0 : 1) << banned;
    EXPECT_EQ(m.monster.hp, banned ? 10 : 0) << banned;
    capture_banned = 0;
    c.capture_phase = c.capture_won = 0;
    c.pose_loops = 0;
    c.anim_timer = 0;
  }
}

// A capture whose unit names no target (a script's command without a target) ends the turn.
TEST_F(Turns, ACaptureWithoutATargetEndsTheTurn) {
  FightMan& c = member(0, 30);
  c.SetTurnDone(0);
  c.SetTarget(-1);
  c.state = 7;
  fight_man_state(0);
  EXPECT_EQ(c.GetState(), 0);
  EXPECT_EQ(c.IsTurnDone(), 1);
  EXPECT_EQ(c.capture_phase, 0);
}

// A falling unit ends the battle when its side has no one left standing; a falling pet is
// marked fallen.
TEST_F(Turns, TheLastOfASideToFallEndsTheBattle) {
  struct Case {
    bool enemy;
    int count, out;  // the side's units and those out, the falling one counted when it fell
    int over;
  } cases[] = {{true, 1, 0, 1}, {true, 2, 2, 1}, {true, 2, 1, 0}, {false, 1, 0, 1}, {false, 2, 2, 1}, {false, 2, 1, 0}};
  for (const Case& c : cases) {
    battle_over = 0;
    FightMan& u = c.enemy ? enemy(0, 1) : member(0, 1);
    u.state = 53;
    u.dying = 1;
    fight_enemy_count = c.enemy ? c.count : 1;
    fight_enemies_out = c.enemy ? c.out : 0;
    fight_ally_count = c.enemy ? 1 : c.count;
    fight_fallen_count = c.enemy ? 0 : c.out;
    fight_man_state(std::int16_t(&u - gmFightMan));
    EXPECT_EQ(battle_over, c.over) << c.enemy << " " << c.count << " " << c.out;
    u.Reset();
  }
  for (int pet : {1, 0}) {
    FightMan& u = member(1, 1);
    u.guest = u.pet = std::uint8_t(pet);
    u.state = 53;
    u.dying = 1;
    fight_ally_count = 2;
    fight_man_state(1);
    EXPECT_EQ(u.IsPetFallen(), pet);
    u.Reset();
  }
}

// An enemy granted its flight takes the flee command; refused, its AI chooses and it does not
// flee. The flight roll is the party leader's level against the enemy's (here a 50 % chance).
// The developer's no-flee word keeps every enemy fighting, while the rule's answer stands.
TEST_F(Turns, AnEnemyGrantedItsFlightFleesUnlessTheNoFleeWordHoldsIt) {
  const RoleData leader = gmRoleData[0];
  gmRoleData[0].stats[stat_level] = 50;
  for (int no_flee : {0, 1}) {
    fight_no_flee = no_flee;
    bool seen[2] = {false, false};
    for (unsigned seed = 1; seed <= 20; ++seed) {
      FightMan& e = enemy(0, 1);
      e.state = 0;
      e.atb = 1000;
      e.atb_full = 0;
      e.SetTurnDone(0);
      ActMan = turn_unit = -1;
      fight_enemy_count = 1;
      init_random(seed);
      fight_enemy_turns();
      EXPECT_EQ(e.state == 50, flee_granted == 1 && no_flee == 0) << seed << " no-flee " << no_flee;
      seen[flee_granted ? 1 : 0] = true;
      e.Reset();
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both outcomes came up, no-flee " << no_flee;
  }
  fight_no_flee = 0;
  gmRoleData[0] = leader;
  flee_granted = 0;
}

// While a fight-talk scene holds the battle no gauge moves, on either side.
TEST_F(Turns, TheGaugesStandWhileAFightTalkHoldsTheBattle) {
  FightMan& m = member(0, 1);
  FightMan& e = enemy(0, 1);
  m.speed = e.speed = 50;
  m.atb = e.atb = 0;
  fight_ally_count = fight_enemy_count = 1;
  fight_talk_hold = 1;
  fight_ally_turns();
  fight_enemy_turns();
  EXPECT_EQ(m.atb, 0);
  EXPECT_EQ(e.atb, 0);
  fight_talk_hold = 0;
  fight_ally_turns();
  fight_enemy_turns();
  EXPECT_EQ(m.atb, 50);
  EXPECT_EQ(e.atb, 50);
}

// A battle's changes are undone once, by whoever asks first: a level-up the results give after
// their restore survives the battle's end asking again; the slot's next battle undoes anew.
TEST_F(Turns, ABattlesStatChangesAreUndoneOnceUntilTheSlotIsReset) {
  FightMan& m = member(0, 1);
  m.role_backup.stats[8] = 100;
  m.role->stats[8] = 150;
  m.RestoreStats();
  EXPECT_EQ(m.role->stats[8], 100);
  m.role->stats[8] = 120;
  m.RestoreStats();
  EXPECT_EQ(m.role->stats[8], 120);
  reset();
  FightMan& again = member(0, 1);
  again.role_backup.stats[8] = 100;
  again.role->stats[8] = 130;
  again.RestoreStats();
  EXPECT_EQ(again.role->stats[8], 100);
}

// The results' restore copies the six combat stats back from the battle's start and leaves the
// rest (HP, level, attack...) as the battle left them; a pet's own record is not touched.
TEST_F(Turns, RestoringStatsCopiesBackTheSixCombatStatsOfAPartyCharacter) {
  for (bool pet : {false, true}) {
    reset();
    FightMan& m = member(0, 1);
    m.pet = pet;
    for (int i = 0; i < 16; ++i) m.role_backup.stats[i] = std::uint16_t(100 + i);
    for (int i = 0; i < 16; ++i) m.role->stats[i] = std::uint16_t(200 + i);
    m.role->hp = 33;
    m.cond = 0x40;
    m.RestoreStats();
    for (int i = 0; i < 16; ++i) {
      const bool copied = !pet && (i == 8 || i == 9 || i == 10 || i == 12 || i == 13 || i == 14);
      EXPECT_EQ(m.role->stats[i], copied ? 100 + i : 200 + i) << "stat " << i << (pet ? " pet" : "");
    }
    EXPECT_EQ(m.role->hp, 33);
    EXPECT_EQ(m.cond, 0u);
    m.pet = 0;
  }
}

// An enemy that has escaped counts as out: one of two leaves the battle going, the last one
// ends it; an escape gives no rewards.
TEST_F(Turns, AnEscapedEnemyCountsAsOut) {
  for (int count : {2, 1}) {
    reset();
    FightMan& e = enemy(0, 5);
    if (count == 2) enemy(1, 5);
    fight_enemy_count = std::int16_t(count);
    fight_enemies_out = 0;
    battle_exp = battle_money = 0;
    battle_over = 0;
    e.state = 51;
    e.anim_timer = 0;
    e.SetTurnDone(0);
    for (int f = 0; f < 100 && !e.IsDead(); ++f) fight_man_state(fight_first_enemy);
    EXPECT_TRUE(e.IsDead()) << count;
    EXPECT_EQ(fight_enemies_out, 1) << count;
    EXPECT_EQ(battle_over, count == 1 ? 1 : 0) << count;
    EXPECT_EQ(battle_exp, 0) << count;
    EXPECT_EQ(battle_money, 0) << count;
    del_all_talkmsg();  // its escape message
  }
  battle_over = 0;
}

// A blow lands when its pose says so: the attack's, the cast's and the action's poses carry the
// damage cue and the hurt cue on their second picture, and the unit's state handler deals the
// damage and makes the target flinch on that frame, once.
class PoseCues : public BattleTest {
 protected:
  static constexpr std::uint16_t body_act = 500;
  PoseCues() { fight_action = FightAction{}; }
  ~PoseCues() override {
    fight_action = FightAction{};
    fight_menu_state = 0;
  }
  // Every pose plays three pictures once; the second raises the damage and the hurt cues.
  bool open_poses() {
    std::vector<std::vector<std::uint8_t>> scripts(50);
    for (int qq = 20; qq < 50; ++qq)
      scripts[std::size_t(qq)] = kit::act_script("TA 3; PA " + std::to_string(qq) + "; ED; PA 2; 100; 101; ED; PA 3; ED; O2");
    return acts.open({{body_act, kit::act_block(scripts)}});
  }
  test_support::ActFolder acts;
};

TEST_F(PoseCues, AnAttackACastAndAnActionDealTheirBlowOnTheirPosesCue) {
  ASSERT_TRUE(open_poses());
  struct Case {
    std::uint16_t state, pose;
  } cases[] = {{1, 0}, {2, 0}, {6, 40}, {4, 0}, {9, 0}};
  for (const Case& c : cases) {
    reset();
    fight_menu_state = 0;
    FightMan& a = member(0, 5);
    a.act = a.body.act = body_act;
    a.state = c.state;
    a.pose = c.pose;
    a.action.hp_amount = 40;  // the cast's and the action's amount; the attack's comes from the stats
    a.SetStatWord(10, 100);
    FightMan& t = enemy(0, 1, 500, 500);
    t.SetStatWord(10, 1);
    fight_action.targets[0] = &t;
    fight_action.target_count = 1;
    std::vector<int> numbers, flinches;
    for (int f = 0; f < 12; ++f) {
      fight_man_state(0);
      numbers.push_back(int(t.hit_numbers.size()));
      flinches.push_back(t.GetState() == 55);
    }
    const auto first = std::find(numbers.begin(), numbers.end(), 1);
    ASSERT_NE(first, numbers.end()) << "state " << c.state << ": the blow shows no number";
    EXPECT_NE(first, numbers.begin()) << "state " << c.state << ": not before the cue's picture";
    EXPECT_EQ(numbers.back(), 1) << "state " << c.state << ": one blow for one cue";
    EXPECT_EQ(flinches[std::size_t(first - numbers.begin())], 1) << "state " << c.state << ": the target flinches with it";
    if (c.state != 1) EXPECT_EQ(t.hp_pending, 40) << "state " << c.state;
    else EXPECT_GT(t.hp_pending, 0);
  }
}

// A guardian's call passes its pose's cue on to the action script waiting for it.
TEST_F(PoseCues, AGuardiansCallPassesItsPosesCueOn) {
  ASSERT_TRUE(open_poses());
  FightMan& a = member(0, 5);
  a.act = a.body.act = body_act;
  a.state = 8;
  fight_command_outcome = 0;
  std::uint32_t seen = 0;
  for (int f = 0; f < 12; ++f) {
    fight_man_state(0);
    seen |= std::uint32_t(fight_command_outcome);
  }
  EXPECT_EQ(seen & 0xC0000000u, 0xC0000000u);
  fight_command_outcome = 0;
}

// Each frame's scan runs every unit's animation before its gauge: an ally's and an enemy's
// delay drain and hold the gauge frame by frame as they do on their own.
TEST_F(Turns, TheScansDrainEachSidesDelayFrameByFrame) {
  const LoneUnit cases[] = {{0, fight_ally_turns}, {fight_first_enemy, fight_enemy_turns}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    FightMan& u = lone_unit(c.slot);
    u.atb = 500;
    u.atb_delay = 95;
    std::vector<int> gauge;
    for (int f = 0; f < 7; ++f) {
      c.scan();
      gauge.push_back(u.atb);
    }
    EXPECT_EQ(gauge, (std::vector<int>{491, 484, 479, 475, 472, 471, 480}));
  }
}

// The developer's side locks hold that side's gauge and turns, and only that side's.
TEST_F(Turns, ASideLockHoldsOnlyThatSidesGauge) {
  struct Case {
    int slot;
    void (*scan)();
    int* lock;
  } cases[] = {{0, fight_ally_turns, &fight_party_lock}, {fight_first_enemy, fight_enemy_turns, &fight_enemy_lock}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    FightMan& u = lone_unit(c.slot);
    u.atb = 1000;
    *c.lock = 1;
    c.scan();
    EXPECT_EQ(u.turns, 0);
    EXPECT_EQ(ActMan, -1) << "no turn starts";
    (&fight_party_lock == c.lock ? fight_enemy_lock : fight_party_lock) = 1;
    *c.lock = 0;
    c.scan();
    EXPECT_EQ(u.turns, 1) << "the other side's lock holds nothing here";
    fight_party_lock = fight_enemy_lock = 0;
    fight_menu_reset();  // the member's turn opened the menu, which holds every scan
  }
}

// Each frame of a pose passes on only the cues its picture raises: the outcome an action's script
// waits on is the cue's word, and the pose's end, cue or not, adds nothing to it.
TEST_F(PoseCues, APosesEndPassesNoOutcomeOn) {
  ASSERT_TRUE(open_poses());
  for (const std::uint16_t state : {1, 2, 6}) {
    SCOPED_TRACE(state);
    reset();
    fight_menu_state = 0;
    FightMan& a = member(0, 5);
    a.act = a.body.act = body_act;
    a.state = state;
    a.pose = state == 6 ? 40 : 0;
    fight_command_outcome = 0;
    std::vector<std::uint32_t> outcomes;
    for (int f = 0; f < 12; ++f) {
      const std::uint32_t before = std::uint32_t(fight_command_outcome);
      fight_man_state(0);
      if (std::uint32_t(fight_command_outcome) != before) outcomes.push_back(std::uint32_t(fight_command_outcome));
    }
    ASSERT_FALSE(outcomes.empty()) << "the cue is passed on";
    for (const std::uint32_t o : outcomes) EXPECT_EQ(o & 0x0FFFFFFFu, 0u) << std::hex << o;
  }
  fight_command_outcome = 0;
}


// How long the turns' messages stay: a condition's end 1.3 seconds, a mood taking hold 2
// seconds, the name of the action a unit starts 2.5 seconds.
TEST_F(Turns, TheTurnsMessagesStayTheirTimes) {
  FightMan& u = member(0, 1);
  const auto told_for = [](const auto& cause) {
    del_all_talkmsg();
    cause();
    const std::uint32_t ms = talkmsg_count() == 1 ? talkmsg_head()->duration : 0;
    del_all_talkmsg();
    return ms;
  };
  u.Reset();
  u.AddCondition(cond_liuhe);
  EXPECT_EQ(told_for([&] {
              for (int t = 0; t < 2; ++t) u.atb = 1000, u.atb_full = 0, u.TickAtb();
            }),
            1300u)
      << "a condition's end";
  u.status_accept = 100;
  EXPECT_EQ(told_for([&] { fight_apply_mood(u, status_fury >> 16, 5, "%s%%Q"); }), 2000u) << "a mood";
  std::strcpy(u.action.NAME, "bolt");
  EXPECT_EQ(told_for([&] { u.SetCommand(2); }), 2500u) << "an action's name";
  u.Reset();
}


// A granted flight fades the unit out, 15 a frame, as it runs.
TEST_F(Turns, AGrantedFlightFadesTheUnitOutFifteenAFrame) {
  FightMan& u = member(0, 1);
  u.Reset();
  u.SetSide(side_party);
  u.state = 50;
  u.anim_timer = 39;
  u.SetTurnDone(0);
  flee_granted = 1;
  ActMan = 0;
  fight_man_state(0);
  EXPECT_EQ(u.GetState(), 51) << "it runs";
  std::vector<int> alphas;
  for (int f = 0; f < 3; ++f) {
    u.Draw();
    alphas.push_back(u.alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{240, 225, 210}));
  flee_granted = 0;
  ActMan = -1;
  u.Reset();
}


// A slot's reset ends the turn counts of its conditions with them: the unit the slot holds next,
// whether the last one was invisible and in harmony or not, starts its turns with no end told.
TEST_F(Turns, AResetSlotsTurnsTellOfNoConditionsEnd) {
  for (const bool had : {false, true}) {
    SCOPED_TRACE(had ? "the last unit had the conditions" : "a fresh slot");
    FightMan& u = member(0, 1);
    if (had) u.AddCondition(cond_invisible | cond_liuhe | cond_qiankun);
    u.Reset();
    del_all_talkmsg();
    for (int t = 0; t < 4; ++t) {
      u.atb = 1000, u.atb_full = 0;
      ASSERT_EQ(u.TickAtb(), 1);
    }
    EXPECT_EQ(talkmsg_count(), 0);
  }
}

// A scan shows a unit's pending damage only on the frame a status turn sets it: a poisoned unit
// shows no number, and takes no blow, on the frames between.
TEST_F(Turns, APoisonedUnitShowsItsNumberOnlyOnItsStatusTurn) {
  const struct {
    int slot;
    void (*scan)();
  } cases[] = {{0, fight_ally_turns}, {fight_first_enemy, fight_enemy_turns}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    reset();
    FightMan& u = c.slot == 0 ? member(0, 1) : enemy(0, 1);
    u.Reset();
    u.SetSide(c.slot == 0 ? side_party : side_enemy);
    fight_ally_count = 1;
    fight_enemy_count = 1;
    u.status_accept = 100;
    ItemData poison{};
    poison.status_low = status_poison;
    poison.turns = 3;
    ASSERT_EQ(u.ApplyStatus(&poison), 1);
    u.speed = 250;  // a status turn every fourth frame
    std::vector<int> numbers, pending;
    for (int f = 0; f < 4; ++f) {
      c.scan();
      numbers.push_back(int(u.hit_numbers.size()));
      pending.push_back(u.hp_pending);
    }
    EXPECT_EQ(numbers, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(pending, (std::vector<int>{0, 0, 0, 5}));
  }
}

// A slot reset for a new battle carries no delay: the gauge a unit's set-up gave it (from 50 to
// 199) moves on by its speed from the first scan, on either side.
TEST_F(Turns, AFreshUnitsGaugeMovesFromItsStartOnTheFirstScan) {
  const LoneUnit cases[] = {{0, fight_ally_turns}, {fight_first_enemy, fight_enemy_turns}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    FightMan& u = lone_unit(c.slot);
    u.atb = 120;  // as the set-up's draw left it
    std::vector<int> gauge;
    for (int f = 0; f < 3; ++f) {
      c.scan();
      gauge.push_back(u.atb);
    }
    EXPECT_EQ(gauge, (std::vector<int>{130, 140, 150}));
  }
  reset();
}

// A party member's turn starts its grief while another member lies fallen (the grief's chance is
// sure here), and not while every member stands.
TEST_F(Turns, AMembersTurnBringsGriefWhileAnotherMemberLiesFallen) {
  for (const int fallen : {1, 0}) {
    SCOPED_TRACE(fallen ? "a member fallen" : "every member standing");
    reset();
    fight_sadness_counter = 0;
    for (int k : {0, 1}) {
      member(k, 1).Reset();
      gmFightMan[k].SetSide(side_party);
      gmFightMan[k].status_accept = 100;
    }
    gmFightMan[0].atb = 1000;
    gmFightMan[1].dead = std::uint8_t(fallen);
    fight_ally_count = 2;
    fight_ally_turns();
    ASSERT_EQ(turn_unit, 0);
    EXPECT_EQ(gmFightMan[0].HasStatus(status_sadness), fallen);
    del_all_talkmsg();
    fight_menu_reset();
  }
  fight_sadness_counter = 0;
  reset();
}


// An empty gauge's delay drains by the unit's speed alone (its animation takes nothing from an
// empty gauge), and the frame the last of it runs out on already fills the gauge, after which
// nothing of the delay is left to hold it back.
TEST_F(Turns, AnEmptyGaugesDelayDrainsByTheSpeedThenTheGaugeFillsWhole) {
  const struct {
    std::int16_t delay;
    std::vector<int> gauge;
  } cases[] = {{0, {10, 20, 30, 40}}, {11, {0, 10, 20, 30}}, {21, {0, 0, 10, 20}}, {30, {0, 0, 10, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    reset();
    FightMan& u = member(0, 1);
    u.Reset();
    u.SetSide(side_party);
    u.speed = 10;
    u.atb = 0;
    u.atb_delay = c.delay;
    fight_ally_count = 1;
    std::vector<int> gauge;
    for (std::size_t f = 0; f < c.gauge.size(); ++f) {
      fight_ally_turns();
      gauge.push_back(u.atb);
    }
    EXPECT_EQ(gauge, c.gauge);
    EXPECT_EQ(u.atb_delay, 0);
  }
  reset();
}

// Excitement fills a unit's gauge a fifth faster than its speed, the fraction dropped.
TEST_F(Turns, AnExcitedUnitsGaugeFillsAFifthFaster) {
  for (const auto& [speed, step] : {std::pair{100, 120}, std::pair{10, 12}, std::pair{7, 8}}) {
    SCOPED_TRACE(speed);
    FightMan& u = member(0, 1);
    u.Reset();
    u.status_accept = 100;
    ItemData excited{};
    excited.status_high = std::uint8_t(status_excitement >> 16);
    excited.turns = 3;
    ASSERT_EQ(u.ApplyStatus(&excited), 1);
    u.speed = std::uint16_t(speed);
    u.atb = 0;
    u.TickAtb();
    EXPECT_EQ(u.atb, step);
    u.RemoveStatus(0, 0);
  }
  del_all_talkmsg();
  reset();
}

// The fury after an ended turn draws on the mood table's fury row alone: a sure sadness or
// madness row beside a fury row that never fires brings no fury.
TEST_F(Turns, AnEndedTurnsFuryDrawsOnTheFuryRowOnly) {
  const fixtures::ChanceRow never{{{{255, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
  struct Case {
    fixtures::ChanceRow fury_row, other_rows;
    bool fury;
  } cases[] = {{sure_row(), never, true}, {never, sure_row(), false}};
  for (const Case& c : cases) {
    close_maps_data();
    fixtures::MapsDat db;
    db.mood_rows = {c.fury_row, c.other_rows, c.other_rows};
    dir.write("maps.dat", fixtures::as_string(fixtures::maps_dat(db)));
    open_maps_data();
    FightMan& u = member(0, 1);
    u.Reset();
    u.status_accept = 100;
    u.weak_hits = 3;
    u.EndTurn();
    EXPECT_EQ(u.HasStatus(status_fury) != 0, c.fury) << c.fury;
    EXPECT_EQ(u.weak_hits, c.fury ? 0 : 3);
    u.Reset();
  }
}

// A sleeping, paralysed or withdrawn unit with a full gauge gets no turn: its gauge and its
// turn count stand until it can act again.
TEST_F(Turns, ASleepingParalysedOrWithdrawnUnitsFullGaugeStartsNoTurn) {
  for (const std::uint32_t held : {status_sleep, status_paralysis, std::uint32_t(0)}) {
    FightMan& u = member(0, 1);
    u.Reset();
    u.speed = 1000;
    u.atb = 1000;
    if (held) {
      StatusEntry e;
      e.status_high = held;
      u.statuses.push_back(e);
    } else {
      u.withdrawn = 1;
    }
    EXPECT_EQ(u.TickAtb(), 0) << held;
    EXPECT_EQ(u.turns, 0) << held;
    EXPECT_EQ(u.atb, 1000) << held;
    u.statuses.clear();
    u.withdrawn = 0;
    EXPECT_EQ(u.TickAtb(), 1) << held << ": free again, the turn starts";
    u.Reset();
  }
}


// The party's panels, hidden while an action chose its targets, show again when a party member's
// turn comes.
TEST_F(Turns, AMembersTurnShowsThePartysPanelsAgain) {
  member_due_against_one_enemy();
  set_hud_visible(0);
  fight_ally_turns();
  EXPECT_EQ(turn_unit, 0) << "the turn began";
  EXPECT_EQ(hud_visible, 1);
}
}  // namespace
}  // namespace fight_turns_test
