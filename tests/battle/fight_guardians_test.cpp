// Called guardians: one and two joining in the next party slots (beside the pet too), a fallen
// guardian that leaves the base and gives its slot back to the formation, the slots given up once
// every guest is out, the dismissal, the guest counts beside the pet, and the survivors' way back
// to the formation at the battle's end.
#include "base/rules/escort.h"
#include "base/rules/house_kinds.h"
#include "base/rules/house_table.h"
#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/units/fight_guardians.h"
#include "battle/menu/fight_menu.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/log.h"
#include "core/paths.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "ui/talk_msg.h"
#include "tests/fixtures/base_kit.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"

namespace fight_guardians_test {
namespace {
using namespace battle_test;
using namespace fixtures;

constexpr std::uint16_t hero = 1, slime = 2, sword = 3, wolf = 4, bear = 5, fox = 6;
constexpr std::uint16_t wolf_action = 77;

class Guardians : public BattleTest {
 protected:
  Guardians() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    init_fight_field((dir.str() + "\\ACT").c_str());
    std::vector<ObjectRecord> objects = {
        ObjectRecord().name("hero"),
        ObjectRecord().name("slime").kind(110).level(1).growth({10, 10, 10, 10, 10, 10, 10, 10}),
        ObjectRecord().name("sword").tag(tag_atk_script, {op16(1)}),
        ObjectRecord().name("wolf").kind(111).level(3).growth({10, 10, 10, 10, 10, 10, 10, 10})
            .tag(tag_ai_actions, {op16(wolf_action), op16(0), op16(0), op16(0), op16(0)}),
        ObjectRecord().name("bear").kind(111).level(5).growth({10, 10, 10, 10, 10, 10, 10, 10}),
        ObjectRecord().name("fox").kind(112).level(1).growth({10, 10, 10, 10, 10, 10, 10, 10}),
    };
    add_house_objects(objects, 0, 0, 0, 0);
    install_item_data(objdata_gll(objects));
    install_atk_data(atk_gll_image({{1, assemble_atk("hit; end")}, {2, assemble_atk("dismiss_guardians; end")}}));
    build_house_table();
    free_all_houses();
    for (int i = 0; i < 4; ++i) gmRoleData[i] = RoleData{};
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet, flag_battle}) clear_flag(flag);
    pet_monster = slime;
    GameMode = mode_field;
    kit::BattlefieldSpec field;
    field.world_act = 7;
    field.enemies.push_back({slime, 0, 0, 300, 0, 0});
    const auto bytes = kit::battlefield_dat({field}, 1);
    dir.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    formation();
  }
  ~Guardians() override {
    if (test_flag(flag_battle)) fight_end();
    set_effect_path(nullptr);
    free_fight_atk_data();
    free_all_houses();
    for (ItemData& e : escort_data) e = ItemData{};
    guardians_called[0] = guardians_called[1] = 0;
    pet_monster = 0;
    fight_menu_reset();
    del_all_talkmsg();
    install_item_data({});
    for (int i = 0; i < 4; ++i) gmRoleData[i] = RoleData{};
    for (int flag : {flag_member_0, flag_member_1, flag_member_2, flag_pet}) clear_flag(flag);
    GameMode = mode_field;
  }
  static HouseRecord* house(int kind, int capacity) {
    HouseRecord* h = add_house(kind, 0, 0, 0, 0);
    h->placed = h->built = h->active = 1;
    h->capacity = capacity;
    return h;
  }
  // Wolf guards the first formation with the fox in reserve, the bear guards the second.
  static void formation() {
    HouseRecord* home = house(house_thatch, 4);
    for (std::uint16_t m : {wolf, bear, fox}) home->residents[home->resident_count++].monster = m;
    HouseRecord* first = house(house_formation, 2);
    HouseRecord* second = house(house_formation, 1);
    assign_worker(first, home, 0);
    assign_worker(second, home, 1);
    assign_worker(first, home, 2);
    build_escort_data();
  }
  // The hero (and the pet) against one slime.
  static void start(bool pet) {
    RoleData& r = gmRoleData[0];
    r.object_id = hero;
    r.hp = r.max_hp = 100;
    r.stats[stat_level] = 1;
    r.stats[stat_speed] = 10;
    r.equip[0] = sword;
    set_flag(party_member_flags[0]);
    if (pet) set_flag(flag_pet);
    ASSERT_EQ(SFLB_Call_Fight(1), 1);
  }
  // The hero calls the guardian of formation slot g from the panel; the battle runs until the
  // call's turn has closed. The units are drawn each frame, which steps their fades.
  static void call(int g) {
    gmFightMan[0].SetTurnDone(0);  // as the turn's start leaves it
    fight_open_menu(0);
    fight_menu_state = menu_guardians;
    guardian_count = 2;
    guardian_cursor = g;
    fight_cmd_confirm();
    ASSERT_EQ(gmFightMan[0].GetState(), 8) << "escort " << escort_data[g].object_id << " menu " << fight_menu_state;
    for (int f = 0; f < 200 && ActMan >= 0; ++f) {
      fight_update();
      for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].Draw();
    }
    ASSERT_LT(ActMan, 0) << "the call's turn ends";
  }
  static void fell(int k) {
    gmFightMan[k].SetDead(1);
    fight_unit_fell(&gmFightMan[k]);
  }
  // Battlefield 1 with one slime; battlefield 2, a script's next battle, with two.
  void write_one_then_two_slimes() {
    kit::BattlefieldSpec one, two;
    one.world_act = two.world_act = 7;
    one.enemies = {{slime, 0, 0, 300, 0, 0}};
    two.enemies = {{slime, -100, 0, 300, 0, 0}, {slime, 100, 0, 300, 0, 0}};
    dir.write("ACT/Battlefield.dat", as_string(kit::battlefield_dat({one, two}, 2)));
  }
  static std::vector<int> unit_list() { return {fight_unit_list, fight_unit_list + fight_unit_count}; }

  TempFolder dir{true};
};

TEST_F(Guardians, OneAndTwoGuardiansJoinInTheNextPartySlots) {
  struct Case {
    bool pet;
    int first_slot;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    formation();
    start(c.pet);
    const int party = c.pet ? 2 : 1;
    call(0);
    FightMan& g = gmFightMan[c.first_slot];
    EXPECT_EQ(g.IsGuest(), 1);
    EXPECT_EQ(g.IsPet(), 0);
    EXPECT_EQ(g.act, wolf);
    EXPECT_EQ(g.GetSummonSlot(), 0);
    EXPECT_EQ(g.pos.x, 100.0f);
    EXPECT_EQ(g.pos.z, -250.0f);
    EXPECT_EQ(g.rot_y, 180.0f);
    EXPECT_EQ(g.fade_out, 1) << "faded in, then out until it acts";
    EXPECT_EQ(fight_ally_count, party + 1);
    EXPECT_EQ(fight_guest_count, party);
    EXPECT_EQ(unit_list().back(), c.first_slot) << "appended after the enemies";
    EXPECT_EQ(guardians_called[0], wolf);
    EXPECT_EQ(escort_data[0].object_id, 0);
    call(1);
    FightMan& h = gmFightMan[c.first_slot + 1];
    EXPECT_EQ(h.act, bear);
    EXPECT_EQ(h.GetSummonSlot(), 1);
    EXPECT_EQ(h.pos.x, -100.0f) << "the second guardian's spot";
    EXPECT_EQ(fight_ally_count, party + 2);
    EXPECT_EQ(fight_guest_count, party + 1);
    EXPECT_EQ(fight_unit_count, party + 3);
    fight_end();
    free_all_houses();
    for (int flag : {flag_member_0, flag_pet}) clear_flag(flag);
  }
}

TEST_F(Guardians, AFallenGuardianLeavesTheBaseAndItsSlotCallsTheNextGuard) {
  start(false);
  call(0);
  call(1);
  fell(1);
  EXPECT_EQ(is_resident(wolf), 0) << "the guard leaves the base for good";
  EXPECT_EQ(is_resident(bear), 1);
  EXPECT_EQ(guardians_called[0], 0);
  EXPECT_EQ(escort_data[0].object_id, fox) << "the reserve stands in the given-back slot";
  EXPECT_EQ(escort_data[1].object_id, 0) << "still called: empty until the end";
  EXPECT_EQ(fight_guardians_fallen, 1);
  EXPECT_EQ(fight_ally_count, 3) << "a guest stands: the slots are kept";
  call(0);
  EXPECT_EQ(gmFightMan[1].act, fox) << "the fallen guardian's slot";
  EXPECT_EQ(gmFightMan[1].IsDead(), 0);
  EXPECT_EQ(gmFightMan[1].pos.x, 100.0f);
  EXPECT_EQ(fight_guardians_fallen, 0);
  EXPECT_EQ(fight_ally_count, 3);
  EXPECT_EQ(fight_guest_count, 2);
  EXPECT_EQ(fight_unit_count, 4);
  fell(2);
  ActMan = 1;  // the fox falls in its own action
  gmFightMan[1].SetTurnDone(0);
  fell(1);
  EXPECT_EQ(gmFightMan[1].IsTurnDone(), 1) << "out of the scans, its turn ends here";
  ActMan = -1;
  EXPECT_EQ(fight_ally_count, 1) << "every guest out: the slots are given up";
  EXPECT_EQ(fight_guest_count, 0);
  EXPECT_EQ(fight_guardians_fallen, 0);
  EXPECT_EQ(unit_list(), (std::vector<int>{0, 6}));
  EXPECT_EQ(is_resident(bear), 0);
  EXPECT_EQ(fight_fallen_count, 0) << "guardians are no party characters";
}

TEST_F(Guardians, DismissedGuardiansLeaveAndTheStandingOnesGoBackToTheirSlots) {
  for (bool pet : {false, true}) {
    formation();
    start(pet);
    const int party = pet ? 2 : 1;
    call(0);
    call(1);
    fell(party + 1);  // the bear
    ASSERT_EQ(fight_guardians_fallen, 1);
    fight_atk_start(2, &gmFightMan[0], nullptr, 0);
    for (int f = 0; f < 5; ++f) fight_atk_run();
    EXPECT_EQ(escort_data[0].object_id, wolf) << pet;
    EXPECT_EQ(guardians_called[0], 0);
    EXPECT_EQ(escort_data[1].object_id, 0) << "the bear fell";
    EXPECT_EQ(fight_ally_count, party);
    EXPECT_EQ(fight_guest_count, party - 1) << "the pet stays a guest";
    EXPECT_EQ(fight_guardians_fallen, 0);
    EXPECT_EQ(fight_unit_count, party + 1);
    EXPECT_EQ(gmFightMan[party].IsGuest(), 0) << "reset";
    fight_end();
    free_all_houses();
    for (int flag : {flag_member_0, flag_pet}) clear_flag(flag);
  }
}

TEST_F(Guardians, ADismissedGuardianLetsItsGroundEffectGo) {
  dir.write("ACT/Effect.dat", as_string(kit::effect_dat_file({{1001, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  start(false);
  call(0);
  const int id = gmFightMan[1].shadow_id;
  ParticleEmitter* ground = fight_unit_effects.get(id);
  ASSERT_NE(ground, nullptr) << "the guardian stands on its ground effect";
  ASSERT_EQ(ground->continuous, 1);
  fight_atk_start(2, &gmFightMan[0], nullptr, 0);
  for (int f = 0; f < 5; ++f) fight_atk_run();
  ASSERT_EQ(fight_ally_count, 1) << "dismissed";
  ground = fight_unit_effects.get(id);
  EXPECT_TRUE(ground == nullptr || ground->continuous == 0) << "the ground effect winds down";
  fight_end();
}

// The two managers number their effects alike: a unit that lets go of a slot stops that effect
// alone, not the ground effect of the same number, and a dismissed guardian's ground effect
// takes no script effect of its number with it.
TEST_F(Guardians, ReleasingAnEffectStopsItInItsOwnManagerOnly) {
  dir.write("ACT/Effect.dat", as_string(kit::effect_dat_file({{1001, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  start(false);
  call(0);
  FightMan& hero = gmFightMan[0];
  const int hero_ground = hero.shadow_id, guard_ground = gmFightMan[1].shadow_id;
  ASSERT_GE(hero_ground, 0);
  ASSERT_GE(guard_ground, 0);
  // The hero's slots hold script effects numbered 0, 1, ..., past both ground effects' numbers.
  fight_effects.clear();
  for (int slot = 0; slot <= std::max(hero_ground, guard_ground); ++slot) {
    int id = -1;
    ASSERT_NE(fight_effects.add(1001, 0, 0, 0, &id), nullptr);
    ASSERT_EQ(id, slot);
    hero.SetEffectSlot(id, std::uint16_t(slot));
  }
  hero.ClearEffectSlot(std::uint16_t(hero_ground));
  EXPECT_EQ(fight_effects.get(hero_ground)->continuous, 0) << "the slot's effect winds down";
  EXPECT_EQ(fight_unit_effects.get(hero_ground)->continuous, 1) << "the hero's ground effect goes on";
  fight_atk_start(2, &hero, nullptr, 0);  // dismisses the guardian
  for (int f = 0; f < 5; ++f) fight_atk_run();
  ASSERT_EQ(fight_ally_count, 1);
  const ParticleEmitter* script_fx = fight_effects.get(guard_ground);
  ASSERT_NE(script_fx, nullptr);
  EXPECT_EQ(script_fx->continuous, 1) << "the hero's effect of the guardian's ground number goes on";
  fight_end();
}

// An enemy that falls while the call is cast gives its rewards through the battle's scratch
// record: the guardian that joins is still the one the hero called.
TEST_F(Guardians, AnEnemyFallingDuringTheCallDoesNotChangeTheGuardian) {
  start(false);
  gmFightMan[0].SetTurnDone(0);
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_count = 2;
  guardian_cursor = 0;
  fight_cmd_confirm();
  ASSERT_EQ(gmFightMan[0].GetState(), 8);
  fell(6);
  ASSERT_EQ(chosen_action.object_id, slime);
  for (int f = 0; f < 200 && ActMan >= 0; ++f) fight_update();
  EXPECT_EQ(gmFightMan[1].act, wolf);
  EXPECT_EQ(gmFightMan[1].IsGuest(), 1);
}

// The next battle of a fight-talk script takes out the old enemies; a guardian called after
// them in the unit list stays drawn and updated, and each new enemy is listed once.
TEST_F(Guardians, TheNextBattleKeepsAGuardianCalledAfterTheEnemies) {
  write_one_then_two_slimes();
  start(false);
  call(0);
  ASSERT_EQ(unit_list(), (std::vector<int>{0, 6, 1}));
  ASSERT_EQ(fight_next_battle(2), 1);
  EXPECT_EQ(unit_list(), (std::vector<int>{0, 1, 6, 7}));
  fight_end();
}

// A guardian whose slot was given up lets its effects go with it: in the next battle of the
// script, whose effects are numbered afresh, the guardian called into that slot takes no other
// unit's effect of the old number with it.
TEST_F(Guardians, AGivenUpGuardianTakesNoEffectOfTheNextBattleWithIt) {
  dir.write("ACT/Effect.dat", as_string(kit::effect_dat_file({{1001, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  kit::BattlefieldSpec one, two;
  one.world_act = two.world_act = 7;
  one.enemies = {{slime, 0, 0, 300, 0, 0}};
  two.enemies = {{slime, -100, 0, 300, 0, 0}, {slime, 0, 0, 300, 0, 0}, {slime, 100, 0, 300, 0, 0}};
  dir.write("ACT/Battlefield.dat", as_string(kit::battlefield_dat({one, two}, 2)));
  start(false);
  call(0);
  const int old_ground = gmFightMan[1].shadow_id;
  ASSERT_GE(old_ground, 0) << "the guardian stands on its ground effect";
  fell(1);
  ASSERT_EQ(fight_ally_count, 1) << "its slot is given up";
  ASSERT_EQ(fight_next_battle(2), 1);
  int holder = -1;
  for (int k = fight_first_enemy; k < fight_first_enemy + fight_enemy_count; ++k)
    if (gmFightMan[k].shadow_id == old_ground) holder = k;
  ASSERT_GE(holder, 0) << "a new enemy's ground effect has the old number";
  call(1);
  ASSERT_EQ(gmFightMan[1].act, bear) << "called into the given-up slot";
  const ParticleEmitter* ground = fight_unit_effects.get(old_ground);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->continuous, 1) << "the enemy's ground effect goes on";
  fight_end();
}

// Slots given up leave the unit list by their numbers: the enemies of a script's next battle,
// listed after the guardian, stay listed (updated and drawn) and the fallen guardian goes.
TEST_F(Guardians, AGivenUpGuardiansSlotLeavesTheListAndTheEnemiesBehindItStay) {
  write_one_then_two_slimes();
  start(false);
  call(0);
  ASSERT_EQ(fight_next_battle(2), 1);
  ASSERT_EQ(unit_list(), (std::vector<int>{0, 1, 6, 7}));
  fell(1);
  EXPECT_EQ(unit_list(), (std::vector<int>{0, 6, 7}));
  fight_end();
}

// A guardian called in starts its own poses' count afresh: should the party flee before its first
// turn, its flee pose lasts the whole 40 frames.
TEST_F(Guardians, ACalledGuardiansFleePoseLastsFortyFrames) {
  start(false);
  call(0);
  FightMan& g = gmFightMan[1];
  int frames = 1;
  while (frames < 100 && !g.AnimFleeTry(1)) ++frames;
  EXPECT_EQ(frames, 40);
  fight_end();
}

TEST_F(Guardians, TheGuestCountsLeaveOnlyThePartyCharactersForDefeatAndEscape) {
  // The pet falls first: the guardian goes on counting as a guest.
  start(true);
  call(0);
  ASSERT_EQ(fight_guest_count, 2);
  fell(1);
  EXPECT_EQ(fight_fallen_count, 1);
  EXPECT_EQ(fight_guest_count, 1);
  EXPECT_EQ(fight_ally_count - fight_fallen_count - fight_guest_count, 1) << "one character stands";
  fight_flags |= fight_turn_ended;
  fight_check_result();
  EXPECT_FALSE(fight_flags & fight_defeat);
  fell(0);
  fight_flags |= fight_turn_ended;
  fight_check_result();
  EXPECT_TRUE(fight_flags & fight_defeat);
  fight_end();
  clear_flag(flag_pet);

  // The guardian falls first: its slot waits while the pet counts, and goes with the pet.
  formation();
  start(true);
  call(0);
  fell(2);
  EXPECT_EQ(fight_ally_count, 3);
  EXPECT_EQ(fight_guest_count, 2);
  fell(1);
  EXPECT_EQ(fight_ally_count, 2);
  EXPECT_EQ(fight_guest_count, 0);
  EXPECT_EQ(fight_fallen_count, 1);
  EXPECT_EQ(unit_list(), (std::vector<int>{0, 1, 6}));
  fight_flags |= fight_turn_ended;
  fight_check_result();
  EXPECT_FALSE(fight_flags & fight_defeat) << "the hero stands";
}

TEST_F(Guardians, TheBattlesEndSendsTheSurvivorsBackWithFullHp) {
  start(false);
  call(0);
  call(1);
  fell(2);  // the bear leaves the base
  escort_data[0].hp = 5;
  escort_data[0].ai_actions[0] = 999;
  fight_end();
  EXPECT_EQ(escort_data[0].object_id, wolf);
  EXPECT_EQ(escort_data[0].hp, escort_data[0].max_hp);
  EXPECT_GT(escort_data[0].max_hp, 0);
  EXPECT_EQ(escort_data[0].ai_actions[0], wolf_action) << "the actions come from its own record";
  EXPECT_EQ(escort_data[1].object_id, 0) << "the second formation lost its only guard";
  EXPECT_EQ(guardians_called[0], 0);
  EXPECT_EQ(guardians_called[1], 0);
}


// A called guardian joins with its effect 80 above its spot, the first spot right of the party's
// back line.
TEST_F(Guardians, AGuardianJoinsWithItsEffectOverItsSpot) {
  constexpr int join_effect = 1005;
  dir.write("ACT/Effect.dat", as_string(kit::effect_dat_file({{join_effect, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  start(false);
  call(0);
  std::vector<std::vector<float>> places;
  for (int id = 0; id < fight_unit_effects.size(); ++id)
    if (const ParticleEmitter* e = fight_unit_effects.get(id)) places.push_back({e->position.x, e->position.y, e->position.z});
  EXPECT_EQ(places, (std::vector<std::vector<float>>{{100, 160, -250}}));
  fight_end();
}

// A called guardian stands upright on its spot, turned half round to face the enemies.
TEST_F(Guardians, ACalledGuardianStandsUprightFacingTheEnemies) {
  start(false);
  call(0);
  const FightMan& g = gmFightMan[1];
  EXPECT_EQ((std::vector<float>{g.rot_x, g.yaw, g.rot_z}), (std::vector<float>{0, 180, 0}));
  fight_end();
}

// A called guardian fades in 5 a frame until whole, and its caller's turn ends there; the action
// over, it fades out 20 a frame, as every called monster does then, until it is unseen.
TEST_F(Guardians, ACalledGuardianFadesInByFiveAndOutWithTheAction) {
  start(false);
  gmFightMan[0].SetTurnDone(0);
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_count = 2;
  guardian_cursor = 0;
  fight_cmd_confirm();
  const FightMan& g = gmFightMan[1];
  std::vector<int> seen;  // the guardian's alpha as each frame draws it, repeats left out
  const auto draw = [&] {
    for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].Draw();
    if (g.IsGuest() && (seen.empty() || seen.back() != g.alpha)) seen.push_back(g.alpha);
  };
  for (int f = 0; f < 200 && ActMan >= 0; ++f) {
    fight_update();
    draw();
  }
  ASSERT_LT(ActMan, 0) << "the call's turn ends";
  for (int f = 0; f < 30; ++f) draw();
  std::vector<int> want;
  for (int a = 5; a <= 255; a += 5) want.push_back(a);
  for (int a = 235; a > 0; a -= 20) want.push_back(a);
  want.push_back(0);
  EXPECT_EQ(seen, want);
  fight_end();
}

// The second formation's guardian falls while the first's is still out: the formation is built
// anew without the bear, and the first slot, still called, stays empty until the battle ends.
TEST_F(Guardians, TheFirstSlotStillCalledStaysEmptyWhenTheSecondsGuardianFalls) {
  start(false);
  call(0);
  call(1);
  fell(2);
  EXPECT_EQ(is_resident(bear), 0) << "the guard leaves the base for good";
  EXPECT_EQ(is_resident(wolf), 1);
  EXPECT_EQ(guardians_called[1], 0);
  EXPECT_EQ(guardians_called[0], wolf);
  EXPECT_EQ(escort_data[0].object_id, 0) << "still called: empty until the end";
  EXPECT_EQ(fight_guardians_fallen, 1);
  fight_end();
}

// Beside the pet, both guardians fall and the slots are kept (the pet still stands); the fox then
// rises in a fallen guardian's slot, which leaves one fallen guardian counted, not none. Once the
// pet and the fox are out too, every guest is out and the slots are given up.
TEST_F(Guardians, AGuardianInAFallenOnesSlotStillCountsTheOtherFallenOne) {
  start(true);
  call(0);
  call(1);
  fell(2);  // the wolf
  fell(3);  // the bear
  ASSERT_EQ(fight_guardians_fallen, 2);
  ASSERT_EQ(fight_ally_count, 4) << "the pet stands: the slots are kept";
  call(0);
  ASSERT_EQ(gmFightMan[2].act, fox);
  EXPECT_EQ(fight_guardians_fallen, 1) << "the bear still lies in its slot";
  fell(1);  // the pet
  EXPECT_EQ(fight_ally_count, 4) << "the fox stands";
  fell(2);  // the fox
  EXPECT_EQ(fight_ally_count, 2) << "every guest out: the slots are given up";
  EXPECT_EQ(fight_guest_count, 0);
  EXPECT_EQ(fight_guardians_fallen, 0);
  EXPECT_EQ(unit_list(), (std::vector<int>{0, 1, 6}));
}

// The wolf falls while the bear stands; the fox called next takes the wolf's slot, not the last
// one. The call fades the fox it brought in and out, and ends its turn only once the fox is whole;
// the bear beside it keeps its own fade.
TEST_F(Guardians, AGuardianInAFallenOnesSlotIsTheOneItsCallFades) {
  start(false);
  call(0);
  call(1);
  fell(1);  // the wolf
  ASSERT_EQ(fight_ally_count, 3) << "the bear stands: the slots are kept";
  const FightMan& bear_unit = gmFightMan[2];
  const FightMan& fox_unit = gmFightMan[1];
  for (int f = 0; f < 30; ++f) gmFightMan[2].Draw();  // the bear's own fade-out runs to its end
  const int bear_alpha = bear_unit.alpha, bear_fade = bear_unit.fade_out;
  gmFightMan[0].SetTurnDone(0);
  fight_open_menu(0);
  fight_menu_state = menu_guardians;
  guardian_count = 2;
  guardian_cursor = 0;
  fight_cmd_confirm();
  ASSERT_EQ(gmFightMan[0].GetState(), 8);
  int alpha_at_turn_end = -1;
  for (int f = 0; f < 200 && ActMan >= 0; ++f) {
    fight_update();
    if (ActMan < 0) alpha_at_turn_end = fox_unit.alpha;
    for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].Draw();
  }
  ASSERT_EQ(fox_unit.act, fox);
  EXPECT_EQ(alpha_at_turn_end, 255) << "the turn ends once the fox has faded in";
  for (int f = 0; f < 30; ++f)
    for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].Draw();
  EXPECT_EQ(fox_unit.fade_out, 1) << "then the fox fades out until it acts";
  EXPECT_EQ(fox_unit.alpha, 0);
  EXPECT_EQ(bear_unit.alpha, bear_alpha) << "the bear's fade is its own";
  EXPECT_EQ(bear_unit.fade_out, bear_fade);
}
}  // namespace
}  // namespace fight_guardians_test
