#pragma once
// Shared set-up of the battle tests: every unit reset as a battle's start resets it, the battle
// block and the game's generator reset, and helpers that set units up as the battle's set-up
// does (what a reset keeps and a set-up does not write stays from the last test, as it stays
// from the last battle), and seed the next draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "battle/battlefield.h"
#include "battle/fame/fame.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "battle/units/fight_numbers.h"
#include "core/random_r250.h"
#include "tests/fixtures/random_kit.h"
#include "data/object_db.h"

namespace battle_test {

// A battle test that plays sound asks for the silent driver that keeps time, so that it runs the
// same on a machine without an audio device and by hand outside ctest.
inline void use_silent_audio() { setenv("QORV_BACKEND", "headless", 1); }

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() { reset(); }
  ~BattleTest() override { reset(); }

  static void reset() {
    for (FightMan& u : gmFightMan) u.Reset();
    fight_clear_block();
    ActMan = turn_unit = -1;
    fight_unit_count = 0;
    fight_hp_pass_requested = 0;
    fight_hp_changes_suspended = 0;
    rage_strike_pending = 0;
    fight_last_hit_missed = 0;  // a battle starts without a dodge's mark
    fight_ground_world = nullptr;
    free_fame();
    init_random(7);
  }

  // A party member of a level with a record of its own (slot k of the test's records).
  FightMan& member(int slot, int level, int hp = 100, int max_hp = 100) {
    RoleData& r = roles_[slot];
    r = RoleData{};
    r.stats[stat_level] = std::uint16_t(level);
    r.hp = hp, r.max_hp = max_hp;
    FightMan& u = gmFightMan[slot];
    u.side = side_party;
    u.role = &r;
    u.role_backup = r;
    u.action = ItemData{};  // a command sets it; a last test's must not act
    u.statuses.clear();     // the last battle's end took them off, with their changes
    u.buff_accept = u.status_accept = 0;  // a fresh record's, as the set-up writes them
    u.act = 0;
    u.speed = 0;
    return u;
  }
  // An enemy of a level in slot 6 + k, from a fresh record as a monster's set-up reads one.
  static FightMan& enemy(int k, int level, int hp = 100, int max_hp = 100) {
    FightMan& u = gmFightMan[fight_first_enemy + k];
    u.side = side_enemy;
    u.dead = 0;
    u.monster = ItemData{};
    u.monster.level = std::uint16_t(level);
    u.monster.hp = hp, u.monster.max_hp = max_hp;
    u.action = ItemData{};
    u.statuses.clear();
    u.buff_accept = u.status_accept = 0;  // a fresh record's, as the set-up writes them
    u.act = 0;
    u.speed = 0;
    return u;
  }
  static void next_draw(unsigned n, unsigned r) { fixtures::seed_next_draw(n, r); }
  // The next two draws: r1 of n1, then r2 of n2.
  static void next_draws(unsigned n1, unsigned r1, unsigned n2, unsigned r2) {
    for (unsigned seed = 1; seed < 1000000; ++seed) {
      init_random(seed);
      const unsigned a = rand_below(n1), b = rand_below(n2);
      if (a == r1 && b == r2) {
        init_random(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << r1 << ", " << r2;
  }

  RoleData roles_[6]{};
};

}  // namespace battle_test
