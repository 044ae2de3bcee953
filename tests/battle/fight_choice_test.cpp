// Action choice and costs: the battle AI's slot actions and their refusals, the cost test and
// payment, the automatic attack's targets, reinforcements and the debug enemy action.
#include "base/rules/resources.h"
#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/hud/fight_hud.h"
#include "battle/fight_choice.h"
#include "battle/debug/fight_debug_atk.h"
#include "battle/menu/fight_menu.h"
#include "battle/menu/fight_target.h"
#include "data/party.h"
#include "tests/battle/battle_test.h"
#include "tests/battle/camera_probe.h"
#include "tests/fixtures/battle_ground_kit.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/log.h"
#include "g3d/view_zoom.h"
#include "core/paths.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "ui/talk_msg.h"

namespace fight_choice_test {
namespace {
using namespace battle_test;
using namespace fixtures;

// Objects: 1 a plain action (ATK 40); 2 skipped when the target already has its stat change;
// 3 needing status 0x4 absent; 4 needing two fire talismans (element 2); 5 an art costing 8 MP.
enum : std::uint16_t { plain = 1, buff = 2, poison = 3, talisman = 4, costly = 5 };

class Choice : public BattleTest {
 protected:
  // Each test gets five actions in ObjData, an empty talisman gauge, no party resources and no
  // kept automatic target. The destructor resets the same globals and frees the attack data and
  // talk boxes.
  Choice() {
    game_dir = dir.str();
    set_error_log_switch(1);
    reset_debug_log(nullptr);
    // Objects are numbered 1-5 in this order, matching the enum above.
    install_item_data(objdata_gll({
        ObjectRecord().kind(301).tag(tag_atk_script, {op16(40)}),
        ObjectRecord().kind(301).tag(tag_atk_script, {op16(41)}).tag(tag_action_flags, {op8(0x20), op8(0), op8(0)})
            .tag(tag_stats, {op16(10), op16(0), op16(0), op16(0), op16(0)}),
        ObjectRecord().kind(301).tag(tag_action_flags, {op8(0x80), op8(0), op8(0)}).tag(tag_status_low, {op8(0x4)}),
        ObjectRecord().kind(301).tag(tag_action_flags, {op8(0x80), op8(0), op8(0)}).tag(tag_talisman, {op8(2), op8(2)}),
        ObjectRecord().kind(303).tag(tag_costs, {op16(0), op16(8), op16(0), op8(0)}),
    }));
    talisman_element = talisman_count = 0;
    party_money = party_metal = party_wood = party_coal = 0;
    // -1 leaves no kept target, so the automatic attack picks afresh.
    auto_target = -1;
  }
  ~Choice() override {
    install_item_data({});
    talisman_element = talisman_count = 0;
    party_money = party_metal = party_wood = party_coal = 0;
    auto_target = -1;
    free_fight_atk_data();
    del_all_talkmsg();
  }
  // Enemy 0 with its action slots (object, uses).
  static FightMan& monster(std::initializer_list<std::pair<std::uint16_t, std::uint8_t>> slots) {
    // Slots fill from slot 0 in list order, on enemy 0 at level 5.
    FightMan& u = enemy(0, 5);
    int i = 0;
    // i++ keeps each object paired with its use count in the same slot.
    for (auto [object, uses] : slots) u.monster.ai_actions[i] = object, u.monster.ai_uses[i++] = uses;
    return u;
  }
  TempFolder dir{true};
};

TEST_F(Choice, ASlotActionIsTakenWhileItHasUses) {
  // AI choices 3-7 name slots 0-4: 3 is the empty slot 0, 4 is slot 1 with no uses, and 5 is slot
  // 2 with one use.
  FightMan& m = monster({{0, 5}, {plain, 0}, {plain, 1}});
  FightMan& target = member(0, 5);
  ItemData out{};
  EXPECT_EQ(m.AiChooseAction(3, &target, &out), 0) << "an empty slot";
  EXPECT_EQ(m.AiChooseAction(4, &target, &out), 0) << "no uses left";
  ASSERT_EQ(m.AiChooseAction(5, &target, &out), 1);
  // State 2 marks a slot action, and its script number 40 comes from object 1.
  EXPECT_EQ(m.GetState(), 2);
  EXPECT_EQ(m.GetAtkNumber(), 40);
  EXPECT_EQ(out.atk_script, 40);
  // The choice itself spends the use.
  EXPECT_EQ(m.monster.ai_uses[2], 0);
  EXPECT_EQ(m.AiChooseAction(5, &target, &out), 0) << "its one use is spent";
  m.monster.ai_actions[4] = plain, m.monster.ai_uses[4] = 1;
  // Choice 7 is slot 4.
  EXPECT_EQ(m.AiChooseAction(7, &target, &out), 1) << "the fifth slot, the last the AI can choose";
  // 0, 8 and 100 all lie outside 1-7, and each is refused.
  for (std::uint16_t c : {0, 8, 100}) EXPECT_EQ(m.AiChooseAction(c, &target, &out), 0) << c;
}

TEST_F(Choice, ConfusionRefusesEverySlotButNotTheAttackOrThePass) {
  FightMan& m = monster({{plain, 9}});
  FightMan& target = member(0, 5);
  StatusEntry confused{};
  confused.status_low = status_confusion;
  m.statuses.push_back(confused);
  ItemData out{};
  // Under confusion choice 3 is refused, while 1, the plain attack, gives state 1 and 2, the pass,
  // gives state 0.
  EXPECT_EQ(m.AiChooseAction(3, &target, &out), 0);
  EXPECT_EQ(m.AiChooseAction(1, &target, &out), 1);
  EXPECT_EQ(m.GetState(), 1);
  EXPECT_EQ(m.AiChooseAction(2, &target, &out), 1);
  EXPECT_EQ(m.GetState(), 0);
  // A refused slot spends no use.
  EXPECT_EQ(m.monster.ai_uses[0], 9);
}

TEST_F(Choice, ActionsAreSkippedWhenTheTargetHasWhatTheyGiveOrTheGaugeCannotPay) {
  FightMan& m = monster({{buff, 9}, {poison, 9}, {talisman, 9}});
  FightMan& target = member(0, 5);
  ItemData out{};
  // The accepted choice leaves the buff's record in out, and its stat-change key is read next.
  ASSERT_EQ(m.AiChooseAction(3, &target, &out), 1) << "no stat change yet";
  StatusEntry change{};
  change.key = target.GetStatChangeBits(&out);
  ASSERT_NE(change.key, 0u);
  // Once the target carries that key, the same buff is refused.
  target.statuses.push_back(change);
  EXPECT_EQ(m.AiChooseAction(3, &target, &out), 0);
  ASSERT_EQ(m.AiChooseAction(4, &target, &out), 1);
  StatusEntry poisoned{};
  // 0x4 is the status that object 3 needs to be absent.
  poisoned.status_low = 0x4;
  target.statuses.push_back(poisoned);
  EXPECT_EQ(m.AiChooseAction(4, &target, &out), 0);
  // Object 4 needs element 2 with at least 2 in the gauge. A wrong element or a count of 1 is
  // refused; a count of 2 or 5 is taken.
  const struct { std::uint8_t element, count; int taken; } gauges[] = {
      {0, 0, 0}, {1, 3, 0}, {2, 1, 0}, {2, 2, 1}, {2, 5, 1},
  };
  for (const auto& g : gauges) {
    talisman_element = g.element, talisman_count = g.count;
    EXPECT_EQ(m.AiChooseAction(5, &target, &out), g.taken) << int(g.element) << " " << int(g.count);
  }
}

// An action's costs are paid by the menu's confirm, once; an action the battle AI starts for a
// guest costs it nothing.
TEST_F(Choice, TheMenuPaysAnActionsCostOnceAndTheAiNothing) {
  FightMan& hero = member(0, 5);
  FightMan& guest = member(1, 5);
  guest.SetGuest(1);
  // Both start at 20 MP, and object 5 costs 8.
  hero.role->mp = guest.role->mp = 20;
  enemy(0, 5);
  fight_ally_count = 2, fight_enemy_count = 1;
  guest.monster.ai_actions[0] = costly, guest.monster.ai_uses[0] = 1;
  ItemData out{};
  // Enemy 0 sits at unit fight_first_enemy.
  ASSERT_EQ(guest.AiChooseAction(3, &gmFightMan[fight_first_enemy], &out), 1);
  EXPECT_EQ(guest.role->mp, 20) << "the AI's choice";
  fight_open_menu(0);
  // The menu's action is loaded into chosen_action and set on the hero.
  read_Item(costly, &chosen_action);
  hero.SetAction(chosen_action);  // as the list's highlighted entry
  menu_command = cmd_magic;
  // Choosing a target and then confirming closes the menu and pays once: 20 - 8 = 12.
  fight_cmd_target();
  ASSERT_EQ(fight_menu_state, menu_target);
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, menu_closed);
  EXPECT_EQ(hero.role->mp, 12) << "the menu's confirm";
  // The menu state is global, so it is reset for later tests.
  fight_menu_reset();
}

TEST_F(Choice, CostsArePaidExactlyAndNeverBelowZero) {
  // Member 0 has 30 HP, which the 30 HP cost brings to exactly 0.
  FightMan& u = member(0, 5, 30);
  RoleData& r = *u.role;
  r.mp = 12, r.sp = 5, r.rage = 40;
  ItemData a{};
  a.hp_cost = 30, a.mp_cost = 12, a.sp_cost = 5, a.rage_cost = 40;
  EXPECT_EQ(u.CanPayCost(&a), 1) << "exactly what it has";
  u.SetAction(a);
  u.PayCost();
  EXPECT_EQ(r.hp, 0);
  EXPECT_EQ(r.mp, 0);
  EXPECT_EQ(r.sp, 0);
  EXPECT_EQ(r.rage, 0);
  // After paying, every resource is 0, so a cost of 1 in any one of them is refused.
  const struct { std::uint16_t hp, mp, sp; std::int16_t rage; } shorts[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (const auto& s : shorts) {
    ItemData b{};
    b.hp_cost = s.hp, b.mp_cost = s.mp, b.sp_cost = s.sp, b.rage_cost = s.rage;
    EXPECT_EQ(u.CanPayCost(&b), 0);
  }
}

TEST_F(Choice, AResourceArtAlsoCostsThePartysResources) {
  FightMan& u = member(0, 5);
  ItemData a{};
  // Only kind 304 costs metal, wood, coal and money.
  a.kind = 304;
  a.cost_metal = 3, a.cost_wood = 2, a.cost_coal = 1, a.cost_money = 10;
  party_metal = 3, party_wood = 2, party_coal = 1, party_money = 9;
  EXPECT_EQ(u.CanPayCost(&a), 0) << "one short of the money";
  party_money = 10;
  EXPECT_EQ(u.CanPayCost(&a), 1);
  u.SetAction(a);
  u.PayCost();
  // Paying takes exactly each amount, leaving all four at 0.
  EXPECT_EQ(party_metal + party_wood + party_coal + party_money, 0);
  a.kind = 301;
  EXPECT_EQ(u.CanPayCost(&a), 1) << "other kinds cost no resources";
}

TEST_F(Choice, TheAutomaticAttackKeepsItsTargetUntilItFalls) {
  // Enemies 0-2 are units 6-8.
  fight_enemy_count = 3;
  for (int k = 0; k < 3; ++k) enemy(k, 1);
  member(0, 5);
  ActMan = 0;
  EXPECT_EQ(fight_auto_targets(0), 0) << "auto-battle off and no madness: the menu opens";
  enemy(0, 1).dead = 1;
  enemy(1, 1).dead = 1;
  ASSERT_EQ(fight_auto_targets(1), 1);
  // Enemies 0 and 1 are dead, so unit 8 is picked.
  EXPECT_EQ(auto_target, 8) << "the one standing enemy";
  ASSERT_EQ(fight_action.target_count, 1);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[8]);
  // Reviving enemy 1 does not move the kept target.
  enemy(1, 1).dead = 0;
  fight_auto_targets(1);
  EXPECT_EQ(auto_target, 8) << "kept while it stands";
  gmFightMan[8].dead = 1;
  ASSERT_EQ(fight_auto_targets(1), 1);
  // Unit 8 has fallen and unit 6 is still dead, so 7 is picked.
  EXPECT_EQ(auto_target, 7);
  for (FightMan* e : {&gmFightMan[6], &gmFightMan[7], &gmFightMan[8]}) e->dead = 1;
  // With every enemy dead the pick fails and leaves target_count at 0.
  EXPECT_EQ(fight_auto_targets(1), 0) << "one pass finds no standing enemy";
  EXPECT_EQ(fight_action.target_count, 0) << "and the action aims at nobody";
}

TEST_F(Choice, MadnessForgetsTheTargetEveryTurn) {
  fight_enemy_count = 2;
  enemy(0, 1), enemy(1, 1);
  FightMan& u = member(0, 5);
  StatusEntry mad{};
  // status_madness sits in the high status word.
  mad.status_high = status_madness;
  u.statuses.push_back(mad);
  ActMan = 0;
  auto_target = 7;
  // next_draw sets the coming random draw, and the pick is then unit 6 rather than the kept 7.
  next_draw(2, 0);
  ASSERT_EQ(fight_auto_targets(0), 1);
  EXPECT_EQ(auto_target, 6);
}

TEST_F(Choice, TheAutomaticAttacksNewTargetIsAnyStandingEnemyAlike) {
  fight_enemy_count = 3;
  for (int k = 0; k < 3; ++k) enemy(k, 1);
  enemy(0, 1).dead = 1;  // a fallen enemy before the two standing ones
  member(0, 5);
  ActMan = 0;
  int picks[fight_unit_slots] = {};
  // 4000 fresh picks between the two standing units: each unit must be picked between 1800 and
  // 2200 times.
  constexpr int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    // Reset each round so that every call picks anew instead of keeping its target.
    auto_target = -1;
    ASSERT_EQ(fight_auto_targets(1), 1);
    ASSERT_GE(auto_target, 7);
    EXPECT_EQ(SelMan, auto_target) << "the cursor holds the unit index";
    ++picks[auto_target];
  }
  for (int slot : {7, 8}) {
    EXPECT_GT(picks[slot], draws * 45 / 100) << slot;
    EXPECT_LT(picks[slot], draws * 55 / 100) << slot;
  }
}

TEST_F(Choice, APlainAttackLeavesTheAisActionRecordAndTargetAlone) {
  FightMan& u = enemy(0, 1);
  ItemData weapon{};
  weapon.atk_script = 40;
  u.SetAction(weapon);
  // Target 3 is set before the choice.
  u.SetTarget(3);
  ItemData out{};
  ASSERT_EQ(u.AiChooseAction(1, &gmFightMan[1], &out), 1);
  // Choice 1, the plain attack, leaves out zeroed.
  EXPECT_EQ(out.atk_script, 0) << "the attack loads nothing into the caller's record";
  EXPECT_EQ(u.GetTarget(), 3) << "the AI sets the target itself";
  EXPECT_EQ(u.GetState(), 1);
}

TEST_F(Choice, ASlotActionLeavesTheTargetToTheAi) {
  FightMan& m = monster({{plain, 1}});
  // A slot action at choice 3 keeps this target in the same way.
  m.SetTarget(3);
  ItemData out{};
  ASSERT_EQ(m.AiChooseAction(3, &member(1, 5), &out), 1);
  EXPECT_EQ(m.GetTarget(), 3);
}

TEST_F(Choice, ReinforcementsNeedGroundARoomySpotAndASlot) {
  fight_enemy_count = 1;
  enemy(0, 1);
  // Without ground no spot can be placed, so no call is possible.
  EXPECT_EQ(fight_can_call_companion(), 0) << "no ground";
  kit::FlatGround ground;
  EXPECT_EQ(fight_can_call_companion(), 1);
  // An enemy standing on the first spot pushes the call to the second.
  FightMan& in_way = enemy(0, 1);
  // Spots run from x -200 in steps of 100. The enemy at -200 fills the first, so the call goes to
  // -100.
  in_way.pos = G3dVector{-200, 100, 0, 0};
  ASSERT_EQ(fight_call_companion(0), 1);
  FightMan& called = gmFightMan[7];
  EXPECT_EQ(fight_enemy_count, 2);
  EXPECT_EQ(called.IsEnemy(), 1);
  EXPECT_EQ(called.IsCompanion(), 1);
  EXPECT_FLOAT_EQ(called.home.x, -100);
  // A dead enemy's slot is taken again, and counted back in.
  fight_enemies_out = 1;
  in_way.dead = 1;
  ASSERT_EQ(fight_call_companion(0), 1);
  EXPECT_EQ(fight_enemies_out, 0);
  EXPECT_EQ(fight_enemy_count, 2);
  EXPECT_EQ(gmFightMan[6].IsDead(), 0);
  // Ten enemies, none dead: no slot.
  fight_enemy_count = 10;
  EXPECT_EQ(fight_can_call_companion(), 0);
  EXPECT_EQ(fight_call_companion(0), 0);
}

TEST_F(Choice, TheDebugActionMakesTheNamedEnemyActOnUnitZero) {
  fight_enemy_count = 2;
  enemy(0, 1), enemy(1, 1);
  member(0, 5);
  ActMan = 1;
  fight_turns_left = 3;
  // Enemy numbers start at 1, so enemy 1 is unit 6. Unit 0 becomes the main target, one turn is
  // spent, and both numbers are kept in debug_atk_enemy and debug_atk_script.
  fight_debug_atk(1, 40);
  EXPECT_EQ(ActMan, 6);
  EXPECT_EQ(fight_main_target, 0);
  EXPECT_EQ(fight_turns_left, 2);
  EXPECT_EQ(fight_action.actor, &gmFightMan[6]);
  EXPECT_EQ(fight_action.targets[0], &gmFightMan[0]);
  EXPECT_EQ(debug_atk_enemy, 1);
  EXPECT_EQ(debug_atk_script, 40);
  fight_debug_atk(3, 40);
  EXPECT_EQ(ActMan, 6) << "no third enemy: refused";
  fight_debug_atk(12, 40);
  EXPECT_EQ(ActMan, 6) << "a slot past the units: refused";
}

// The actor view: the overview saved first, then the acting unit framed from the right with the
// preset's angles, distances, point offset, speeds and divisors; machine mode and the close view
// change them, the close view's angles and distances over the machine's, the machine's point
// over the close view's.
class ActorCamera : public BattleTest {
 protected:
  // Resets the globals that fight_camera_actor writes: the flags, view_scale back to 10, both
  // cameras and both setups.
  ~ActorCamera() override {
    fight_flags = 0;
    view_scale = 10.0f;
    fight_camera = fight_cam_saved = Camera{};
    fight_cam_setup = fight_cam_setup_saved = FightCamSetup{};
  }
};

// view_scale stays at 3 unless the close view, fight_view_two, sets 30. With both flags set, the
// close view's angles and distance are used together with the solo scene's point offset.
TEST_F(ActorCamera, FramesTheActingUnitWithThePresetsOfItsView) {
  struct Case {
    std::uint32_t flags;
    float pitch, yaw, distance, scale;
    G3dVector offset;
  } cases[] = {
      {0, 10, 205, 380, 3.0f, {65, 70, -32, 0}},
      {fight_solo_scene, 6, 201, 788, 3.0f, {118, 120, -22, 0}},
      {fight_view_two, 6, 201, 288, 30.0f, {25, 16, -22, 0}},
      {fight_solo_scene | fight_view_two, 6, 201, 288, 30.0f, {118, 120, -22, 0}},
  };
  member(0, 1).pos = G3dVector{100, 20, -300, 0};
  for (const Case& c : cases) {
    fight_flags = c.flags;
    view_scale = 3.0f;
    ActMan = 0;
    FightCamSetup& s = fight_cam_setup;
    s = FightCamSetup{};
    // A roll of 7 set beforehand must come through untouched.
    s.angles[2] = 7;
    // The block's point speed of 11 and divisor of 4 are read back through the camera's steps
    // below.
    s.speed[0] = 11, s.divisor[0] = 4;
    s.point[0] = 1;  // the overview's, to be saved
    fight_camera = Camera{};
    // Set and then updated, so the saved copy's current x reads 1.
    fight_camera.set_point(1, 2, 3);
    fight_camera.update();
    fight_camera_actor();
    EXPECT_EQ(fight_cam_setup_saved.point[0], 1) << c.flags;
    float saved_x = 0;
    fight_cam_saved.get_point(nullptr, nullptr, nullptr, &saved_x, nullptr, nullptr);
    EXPECT_EQ(saved_x, 1) << c.flags;
    EXPECT_EQ(view_scale, c.scale) << c.flags;
    // The goal point is the unit's position plus the case's offset. With no flags, x is 100 + 65 =
    // 165.
    const G3dVector want{100 + c.offset.x, 20 + c.offset.y, -300 + c.offset.z, 0};
    const CameraGoal g = camera_goal(fight_camera);
    EXPECT_EQ(g.point[0], want.x) << c.flags;
    EXPECT_EQ(g.point[1], want.y) << c.flags;
    EXPECT_EQ(g.point[2], want.z) << c.flags;
    EXPECT_EQ(s.point[0], want.x) << c.flags;
    EXPECT_EQ(g.angles[0], c.pitch) << c.flags;
    EXPECT_EQ(g.angles[1], c.yaw) << c.flags;
    EXPECT_EQ(g.angles[2], 7) << "the roll is kept";
    EXPECT_EQ(g.distance, c.distance) << c.flags;
    EXPECT_EQ(g.look, c.distance) << c.flags;
    EXPECT_EQ(s.distance[0], c.distance) << c.flags;
    EXPECT_EQ(s.distance[1], c.distance) << c.flags;
    EXPECT_EQ(fight_camera.get_mode(), camera_mode_orbit);
    EXPECT_EQ(fight_camera.get_point_interp(), camera_snap);
    EXPECT_EQ(fight_camera.get_angle_interp(), camera_snap);
    EXPECT_EQ(fight_camera.get_dist_interp(), camera_snap);
    // camera_steps works on copies, so fight_camera keeps its goals.
    const CameraSteps steps = camera_steps(fight_camera);
    EXPECT_EQ(steps.point_speed, 11) << "the block's own point speed";
    // The proportional step is the distance over the divisor: 1000 / 4 = 250.
    EXPECT_EQ(steps.point_share, 1000.0f / 4);
    EXPECT_NEAR(steps.angle_speed, 10.0f / 1000, 1e-4f) << "10 thousandths of a degree";
    // 90 degrees over divisor 20 gives 4.5 per step.
    EXPECT_NEAR(steps.angle_share, 90.0f / 20, 1e-3f);
    EXPECT_EQ(steps.dist_speed, 50.0f);
    // 1000 / 20 = 50, the same as the constant distance speed.
    EXPECT_EQ(steps.dist_share, 1000.0f / 20);
  }
  // With the hold flag set, the call changes nothing.
  set_flag(flag_battle_camera_held);
  fight_cam_setup.point[0] = 5;
  fight_camera_actor();
  EXPECT_EQ(fight_cam_setup.point[0], 5) << "a held camera stays";
  clear_flag(flag_battle_camera_held);
  // ActMan of -1 means no acting unit.
  ActMan = -1;
  fight_camera_actor();
  EXPECT_EQ(fight_cam_setup.point[0], 5) << "no acting unit, no view";
}


// Nine standing enemies may still call a tenth, into the last unit slot; ten may not.
TEST_F(Choice, NineEnemiesCallATenthIntoTheLastSlot) {
  kit::FlatGround ground;
  for (int k = 0; k < 9; ++k) enemy(k, 1).pos = G3dVector{0, 80, 2000, 1};  // away from the spots
  fight_enemy_count = 9;
  // The new unit is appended at index 9 of fight_unit_list.
  fight_unit_count = 9;
  EXPECT_EQ(fight_can_call_companion(), 1);
  ASSERT_EQ(fight_call_companion(0), 1);
  EXPECT_EQ(fight_enemy_count, 10);
  // The tenth enemy lands in the last unit slot.
  EXPECT_EQ(gmFightMan[fight_unit_slots - 1].IsCompanion(), 1);
  EXPECT_EQ(fight_unit_list[9], fight_unit_slots - 1) << "and it takes its turns";
  EXPECT_EQ(fight_can_call_companion(), 0);
}

// A called monster (a guest of the party that is no pet) fades in from nothing as it acts, by
// the plain attack or by a slot's action; the pet and an enemy stay as they were drawn.
TEST_F(Choice, ACalledMonsterFadesInAsItAttacksOrTakesASlotsAction) {
  // Three kinds of unit, each tried with choice 1, the plain attack, and choice 3, slot 0.
  const struct {
    const char* who;
    bool guest, pet, fades;
  } units[] = {{"called monster", true, false, true}, {"pet", true, true, false}, {"enemy", false, false, false}};
  for (const auto& u : units)
    for (const std::uint16_t choice : {1, 3}) {
      SCOPED_TRACE(testing::Message() << u.who << ", choice " << choice);
      FightMan& m = monster({{plain, 1}});
      // A called monster is a guest on the party's side without the pet mark.
      m.side = u.guest ? side_party : side_enemy;
      m.guest = u.guest ? 1 : 0;
      m.pet = u.pet ? 1 : 0;
      m.alpha = 255;
      m.fading = 0, m.fade_step = 0;
      ItemData out{};
      ASSERT_EQ(m.AiChooseAction(choice, &member(1, 5), &out), 1);
      EXPECT_EQ(m.alpha, u.fades ? 0 : 255);
      EXPECT_EQ(m.fading, u.fades ? 1 : 0);
      // The fade starts from alpha 0 with a step of 20.
      EXPECT_EQ(m.fade_step, u.fades ? 20 : 0);
    }
}
// A reinforcement's spot is filled by a standing enemy whose point lies inside the spot's room:
// 40 either way of its middle across and in depth, between heights 80 and 180. The call then
// takes the next spot, 100 to the right.
TEST_F(Choice, AReinforcementsSpotIsFilledByAnEnemyWithinFortyOfItsMiddle) {
  kit::FlatGround ground;
  const struct {
    float dx, y, dz;
    bool filled;
  } cases[] = {{39.5f, 100, 0, true},  {40.5f, 100, 0, false},  {-39.5f, 100, 0, true},  {-40.5f, 100, 0, false},
               {0, 100, 39.5f, true},  {0, 100, 40.5f, false},  {0, 100, -39.5f, true},  {0, 100, -40.5f, false},
               {0, 80.5f, 0, true},    {0, 79.5f, 0, false},    {0, 179.5f, 0, true},    {0, 180.5f, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.y << ", " << c.dz);
    // Unit 7 is reset each case, so home.x comes from this call alone.
    gmFightMan[7].Reset();
    fight_enemy_count = 1;
    FightMan& in_way = enemy(0, 1);
    in_way.body.box = G3dBox{};
    // Each position sits 0.5 to one side of a bound: 39.5 is inside and 40.5 outside, and heights
    // 80.5 and 179.5 are inside.
    in_way.pos = G3dVector{-200 + c.dx, c.y, c.dz, 0};
    ASSERT_EQ(fight_call_companion(0), 1);
    // A filled spot sends the call to -100; otherwise the call takes -200.
    EXPECT_FLOAT_EQ(gmFightMan[7].home.x, c.filled ? -100.0f : -200.0f);
  }
}

// A called companion takes the first free spot: the front row at z 0 from x -200 to 200 a
// hundred apart, then the back row at z 250.
TEST_F(Choice, ACompanionTakesTheFirstFreeSpotFrontRowFirst) {
  kit::FlatGround ground;
  fight_enemy_count = 1;
  enemy(0, 1).pos = G3dVector{0, 80, 2000, 1};  // away from the spots
  // With no enemy nearby, the call takes the first spot: x -200, z 0.
  ASSERT_EQ(fight_call_companion(0), 1);
  EXPECT_EQ(std::vector<float>({gmFightMan[7].home.x, gmFightMan[7].home.z}), (std::vector<float>{-200, 0}));
  // Enemies on the whole front row send the next call to the back row.
  for (int k = 0; k < 5; ++k) enemy(k, 1).pos = G3dVector{-200.0f + 100.0f * float(k), 100, 0, 1};
  fight_enemy_count = 5;
  // Enemies 0-4 hold the first five enemy units, so the call lands in the sixth.
  const int slot = fight_first_enemy + 5;
  ASSERT_EQ(fight_call_companion(0), 1);
  EXPECT_EQ(std::vector<float>({gmFightMan[slot].home.x, gmFightMan[slot].home.z}), (std::vector<float>{-200, 250}));
}

// A called companion arrives in a puff (effect 1005) on its spot at its standing height of 80.
TEST_F(Choice, ACompanionArrivesInAPuffOnItsSpot) {
  kit::FlatGround ground;
  fixtures::TempFolder dir;
  // An Effect.dat holding effect 1005 is written under ACT in a temporary folder, and its path is
  // set, so the call can build the puff.
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1005, kit::smoke_def(0)}})));
  set_effect_path((dir.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  fight_enemy_count = 1;
  enemy(0, 1).pos = G3dVector{0, 80, 2000, 1};  // away from the spots
  ASSERT_EQ(fight_call_companion(0), 1);
  // One emitter is expected, at the spot's x -200 and z 0 and at height 80.
  ASSERT_EQ(fight_unit_effects.size(), 1);
  const ParticleEmitter* puff = fight_unit_effects.get(0);
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(std::vector<float>({puff->position.x, puff->position.y, puff->position.z}),
            (std::vector<float>{-200, 80, 0}));
  // The emitters and the effect path are cleared for later tests.
  fight_unit_effects.clear();
  set_effect_path("");
}

}  // namespace
}  // namespace fight_choice_test
