// Applying an action's results: the kinds and delays of the numbers, dodges, the pending
// changes they carry and the deferred pass with its deaths in list order.
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/battle_fields.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/g3d_view.h"
#include "g3d/geometry.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/g3d/effects/effect_folder.h"
#include "tests/battle/battle_sound.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/sound_kit.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/sound/sound_test.h"

namespace fight_numbers_test {
namespace {
using namespace battle_test;

class Numbers : public BattleTest {
 protected:
  std::vector<std::pair<int, int>> kinds(const FightMan& u) {
    std::vector<std::pair<int, int>> out;
    for (auto it = u.hit_numbers.rbegin(); it != u.hit_numbers.rend(); ++it) out.push_back({it->digit_act, it->delay});
    return out;
  }
};

TEST_F(Numbers, ResultsBecomeNumbersWithTheirDelays) {
  FightMan& a = member(0, 1, 100, 100);
  FightMan& t = enemy(0, 1, 500, 500);
  FightMan* targets[] = {&t, nullptr};
  a.state = 2;
  a.action.hp_amount = 40;
  a.action.mp_amount = 5;
  fight_apply_action(&a, targets, 2, apply_damage_rule);
  using P = std::pair<int, int>;
  EXPECT_EQ(kinds(t), (std::vector<P>{{9004, 0}, {9031, 15}}));
  EXPECT_EQ(t.hp_pending, 40);
  EXPECT_EQ(t.mp_pending, 5);
  EXPECT_EQ(t.GetState(), 55) << "damage starts the hurt reaction";
  EXPECT_EQ(fight_last_hit_missed, 0);

  FightMan& friend_unit = member(1, 1, 10, 500);
  FightMan* heal[] = {&friend_unit};
  a.action = ItemData{};
  a.action.hp_amount = 300;
  a.action.action_flags = 0x40;
  fight_apply_action(&a, heal, 1, apply_damage_rule);
  EXPECT_EQ(kinds(friend_unit), (std::vector<P>{{9005, 0}}));
  EXPECT_EQ(friend_unit.hit_numbers.front().value, 300u);
  EXPECT_NE(friend_unit.GetState(), 55) << "a heal hurts no one";

  FightMan& mp_only = enemy(1, 1);
  FightMan* mp_target[] = {&mp_only};
  a.action = ItemData{};
  a.action.mp_amount = 7;
  fight_apply_action(&a, mp_target, 1, apply_damage_rule);
  EXPECT_EQ(kinds(mp_only), (std::vector<P>{{9031, 0}}));
}

// A member felled by the first hit of an action of several pays none of the rest: once it lies
// fallen a hit shows no number over its body, no hurt pose and leaves nothing pending, and what
// hits it while it was still falling is not paid by its revival, which gives its heal whole.
TEST_F(Numbers, AFallenMemberPaysNoLaterHitAndARevivalHealsItWhole) {
  for (const bool fallen_before_the_hit : {true, false}) {
    SCOPED_TRACE(fallen_before_the_hit ? "hit when fallen" : "hit while falling");
    reset();
    FightMan& m = member(0, 1, 100, 100);
    FightMan& foe = enemy(0, 1, 500, 500);
    fight_unit_list[0] = 0, fight_unit_list[1] = fight_first_enemy;
    fight_unit_count = 2;
    fight_ally_count = 1;
    FightMan* targets[] = {&m};
    foe.state = 2;
    foe.action.hp_amount = 150;
    fight_apply_action(&foe, targets, 1, apply_damage_rule);  // the first hit
    ASSERT_EQ(m.hp_pending, 150);
    fight_request_hp_pass(1);
    fight_apply_pending_hp();
    ASSERT_TRUE(m.dying);
    if (fallen_before_the_hit) {
      m.RunDeath();
      ASSERT_EQ(m.IsDead(), 1);
      const std::size_t numbers = m.hit_numbers.size();
      fight_apply_action(&foe, targets, 1, apply_damage_rule);  // the second
      EXPECT_EQ(m.hp_pending, 0);
      EXPECT_EQ(m.hit_numbers.size(), numbers) << "no number over the fallen";
      EXPECT_NE(m.GetState(), 55) << "no hurt pose";
      fight_apply_action(&foe, targets, 1, apply_hurt);  // a hit that only hurts
      EXPECT_NE(m.GetState(), 55) << "no hurt pose from a hurting hit either";
    } else {
      fight_apply_action(&foe, targets, 1, apply_damage_rule);  // the second, while it falls
      m.RunDeath();
      ASSERT_EQ(m.IsDead(), 1);
    }
    FightMan& healer = member(1, 1, 100, 100);
    healer.state = 4;
    healer.action = ItemData{};
    healer.action.status_low = status_death;  // the cure of death
    healer.action.action_flags = 0x40;
    healer.action.hp_amount = 100;
    fight_apply_action(&healer, targets, 1, apply_damage_rule);
    ASSERT_EQ(m.IsDead(), 0) << "revived";
    fight_request_hp_pass(1);
    fight_apply_pending_hp();
    EXPECT_EQ(m.role->hp, 100);
    EXPECT_FALSE(m.dying);
  }
}

// A monster immune to the action's element shows the immune mark and takes nothing; one a
// script made untouchable shows a damage number of 0. Neither flinches.
TEST_F(Numbers, AnImmuneOrUntouchableTargetShowsItsOwnMark) {
  FightMan& a = member(0, 1, 100, 100);
  const struct {
    std::uint16_t kind, element, script_flags;
    int mark;
  } cases[] = {{130, 2, 0, number_immune}, {130, 3, 0, number_immune}, {118, 1, 0, number_immune},
               {118, 3, 0, number_immune}, {110, 2, script_untargetable, number_damage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", element " << c.element);
    FightMan& t = enemy(0, 1, 500, 500);
    t.FreeHitNumbers();
    t.state = 0;
    t.monster.kind = c.kind;
    t.SetScriptFlags(c.script_flags);
    FightMan* targets[] = {&t};
    a.state = 2;
    a.action = ItemData{};
    a.action.element = std::uint8_t(c.element);
    a.action.power = 40;
    a.sure_hit = 1;
    fight_apply_action(&a, targets, 1, apply_damage_rule);
    ASSERT_EQ(t.hit_numbers.size(), 1u);
    EXPECT_EQ(t.hit_numbers.front().digit_act, c.mark);
    EXPECT_EQ(t.hit_numbers.front().value, 0u);
    EXPECT_EQ(t.hp_pending, 0);
    EXPECT_NE(t.GetState(), 55);
    t.ClearScriptFlags(c.script_flags);
    t.FreeHitNumbers();
  }
  // The same blow on a monster of another kind lands.
  FightMan& t = enemy(0, 1, 500, 500);
  t.FreeHitNumbers();
  FightMan* targets[] = {&t};
  a.sure_hit = 1;
  fight_apply_action(&a, targets, 1, apply_damage_rule);
  ASSERT_FALSE(t.hit_numbers.empty());
  EXPECT_EQ(t.hit_numbers.front().digit_act, number_damage);
  EXPECT_GT(t.hit_numbers.front().value, 0u);
  t.FreeHitNumbers();
}

TEST_F(Numbers, AMissShowsItsPictureOrIsDodged) {
  FightMan& a = member(0, 1);
  FightMan& t = enemy(0, 1);
  a.state = 1;
  a.SetStatWord(10, 1);
  t.SetStatWord(10, 100);
  FightMan* targets[] = {&t};
  next_draw(100, 99);
  fight_apply_action(&a, targets, 1, apply_damage_rule);
  ASSERT_EQ(t.hit_numbers.size(), 1u);
  EXPECT_EQ(t.hit_numbers.front().digit_act, 9030);
  EXPECT_EQ(t.hit_numbers.front().mode, 1);
  EXPECT_EQ(fight_last_hit_missed, 1);

  FightMan& dodger = enemy(1, 1);
  dodger.cond = cond_dodge;
  dodger.AddHitNumber(number_miss, 0, 0);
  EXPECT_TRUE(dodger.hit_numbers.empty());
  EXPECT_EQ(dodger.TestCondition(cond_dodge), 0u);
}

TEST_F(Numbers, NumbersCarryTheirChangesAndTheNegativeKindFollowsTheSign) {
  FightMan& u = member(0, 1, 100, 100);
  u.AddHitNumber(number_damage, 30, 0);
  u.AddHitNumber(number_heal, -10, 0);
  u.AddHitNumber(number_mp, 4, 15);
  u.AddHitNumber(number_sp, -2, 30);
  EXPECT_EQ(u.hp_pending, 20);
  EXPECT_EQ(u.mp_pending, 4);
  EXPECT_EQ(u.sp_pending, -2);
  EXPECT_EQ(u.HitNumberCount(), 4);
  EXPECT_EQ(u.hit_numbers.front().value, 2u);
  const HitNumber& n = u.hit_numbers.front();
  EXPECT_EQ(n.scale[0] + n.scale[1] + n.scale[2], 3.0f) << "drawn at scale 1";
  EXPECT_EQ(n.extra_flags, 0u);
}

TEST_F(Numbers, TheDeferredPassFellsUnitsInListOrder) {
  FightMan& e0 = enemy(0, 1, 10, 10);
  FightMan& e1 = enemy(1, 1, 10, 10);
  e0.monster.word_200 = 6;  // the experience each gives: the last to fall is read last
  e1.monster.word_200 = 7;
  FightMan& m = member(0, 1, 10, 10);
  fight_unit_count = 3;
  fight_unit_list[0] = 0, fight_unit_list[1] = 7, fight_unit_list[2] = 6;
  fight_enemy_count = 2;
  fight_ally_count = 1;
  e0.hp_pending = 20, e1.hp_pending = 20, m.hp_pending = 5;
  m.role->mp = 10, m.role->max_mp = 50, m.mp_pending = 4;
  m.role->sp = 10, m.role->max_sp = 50, m.sp_pending = -3;
  fight_apply_pending_hp();
  EXPECT_EQ(e0.dying, 0) << "no pass was asked for";
  fight_request_hp_pass(1);
  fight_apply_pending_hp();
  EXPECT_EQ(e0.dying, 1);
  EXPECT_EQ(e1.dying, 1);
  EXPECT_EQ(m.role->hp, 5);
  EXPECT_EQ(std::vector<int>({m.role->mp, m.role->sp}), (std::vector<int>{14, 7})) << "the member's pending MP and SP land too";
  EXPECT_EQ(fight_enemies_out, 2);
  EXPECT_EQ(battle_exp, 13);
  EXPECT_EQ(item_exp_value(chosen_action), 6) << "unit 6 comes after unit 7 in the list";
  EXPECT_EQ(fight_hp_pass_requested, 0);
}

// An enemy the deferred pass fells (ATK-script damage) counts as a kill for the worn treasures:
// the one that grows by kills of monsters no stronger than its wearer takes a record.
TEST_F(Numbers, AnEnemyTheDeferredPassFellsFeedsTheKillTreasure) {
  using namespace fixtures;
  install_item_data(objdata_gll({ObjectRecord().name("fang").tag(tag_treasure_code, {op16(60)})}));
  constexpr std::uint16_t fang = 1;
  FightMan& e = enemy(0, 1, 10, 10);
  fight_unit_list[0] = fight_first_enemy;
  fight_unit_count = 1;
  fight_enemy_count = 1;
  set_flag(party_member_flags[0]);
  gmRoleData[0].equip[4] = fang;
  const std::uint16_t level = gmRoleData[0].stats[stat_level];
  gmRoleData[0].stats[stat_level] = 50;  // the wearer outranks the monster
  e.hp_pending = 20;
  fight_request_hp_pass(1);
  fight_apply_pending_hp();
  const bool fed = fame_find(fang, fame_type_treasure) != nullptr;
  free_fame();
  gmRoleData[0].equip[4] = 0;
  gmRoleData[0].stats[stat_level] = level;
  clear_flag(party_member_flags[0]);
  install_item_data({});
  EXPECT_EQ(e.dying, 1);
  EXPECT_TRUE(fed);
}

TEST_F(Numbers, NullActorsAndTargetsArePassed) {
  FightMan& t = enemy(0, 1);
  FightMan* targets[] = {nullptr, &t};
  fight_apply_action(nullptr, targets, 2, apply_damage_rule | apply_hurt);
  EXPECT_TRUE(t.hit_numbers.empty());
  fight_apply_action(&member(0, 1), targets, 2, apply_hurt);
  EXPECT_EQ(t.GetState(), 55);
}

TEST_F(Numbers, ANumberWaitsItsDelayBouncesAndFadesInThirteenSteps) {
  FightMan& u = member(0, 1);
  u.AddHitNumber(number_damage, 30, 2);
  const HitNumber& n = u.hit_numbers.front();
  const G3dVector start = n.motion.current;
  u.UpdateHitNumbers();
  u.UpdateHitNumbers();
  EXPECT_EQ(n.delay, 0);
  EXPECT_EQ(n.motion.current.y, start.y) << "not moved while it waits";
  EXPECT_EQ(n.flags, 0u);
  // Each frame on which the spent bounce lands again takes 20 from the alpha.
  std::vector<int> alphas;
  int frame = 0;
  while (!u.hit_numbers.empty() && frame < 1000) {
    const int before = u.hit_numbers.front().alpha;
    u.UpdateHitNumbers();
    ++frame;
    const int after = u.hit_numbers.empty() ? 0 : u.hit_numbers.front().alpha;
    if (after != before) alphas.push_back(after);
  }
  ASSERT_EQ(alphas.size(), 13u) << "255 down by 20 a step";
  EXPECT_EQ(alphas.front(), 235);
  EXPECT_EQ(alphas[11], 15);
  EXPECT_EQ(u.HitNumberCount(), 0) << "the unlinked node is no longer counted";
}

TEST_F(Numbers, AFreedIconLowersTheCountLikeAnyNode) {
  FightMan& u = member(0, 1);
  u.AddHitNumber(number_damage, 30, 0);
  u.AddStatIcon(9142, 3, 0);
  EXPECT_EQ(u.HitNumberCount(), 1) << "an icon is not counted when added";
  const HitNumber& icon = u.hit_numbers.front();
  EXPECT_EQ(icon.mode, 2);
  EXPECT_EQ(icon.pose, 3);
  int frame = 0;
  while (u.hit_numbers.size() == 2 && frame < 1000) u.UpdateHitNumbers(), ++frame;
  ASSERT_EQ(u.hit_numbers.size(), 1u);
  ASSERT_EQ(u.hit_numbers.front().mode, 0) << "the icon went first";
  EXPECT_EQ(u.HitNumberCount(), 0);
}

// A stat icon starts opaque and outlives its first frame: it fades as a number does.
TEST_F(Numbers, AStatIconStartsOpaqueAndOutlivesItsFirstFrame) {
  FightMan& u = member(0, 1);
  u.AddStatIcon(9142, 3, 0);
  u.UpdateHitNumbers();
  ASSERT_EQ(u.hit_numbers.size(), 1u);
  EXPECT_EQ(u.hit_numbers.front().colour >> 24, 255u) << "drawn opaque on its first frame";
  u.FreeHitNumbers();
}

// A stat icon (poison, sleep...) rises over its unit a pixel a frame, opaque for thirty frames,
// then fades while it goes on rising; the fade ends it.
TEST_F(Numbers, AStatIconRisesAPixelAFrameForThirtyFramesThenFades) {
  FightMan& u = member(0, 1);
  u.AddStatIcon(9142, 3, 0);
  const float rest = u.hit_numbers.front().motion.rest.y;
  std::vector<float> heights;
  std::vector<int> alphas;
  while (!u.hit_numbers.empty() && heights.size() < 200) {
    u.UpdateHitNumbers();
    if (u.hit_numbers.empty()) break;
    const HitNumber& n = u.hit_numbers.front();
    heights.push_back(rest - n.point[1]);  // where it is drawn, above its rest line
    alphas.push_back(n.alpha);
  }
  EXPECT_TRUE(u.hit_numbers.empty()) << "the fade ends it";
  ASSERT_EQ(heights.size(), 41u) << "29 opaque frames, then 12 fading";
  for (std::size_t f = 0; f < heights.size(); ++f) EXPECT_EQ(heights[f], float(f)) << "frame " << f;
  EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 255), 29);
  EXPECT_EQ(alphas.back(), 15);
}

// A stat icon rests 25 pixels right of where the unit's middle projects.
TEST_F(Numbers, AStatIconRestsRightOfTheUnitsMiddle) {
  G3dView view{};
  g3d_view_set_current(&view);
  g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
  g3d_view_set_projection(0, 0, 640, 480, 1.0f, 200.0f, 10000.0f);
  FightMan& u = member(0, 1);
  u.pos = G3dVector{-50, 10, 100, 0};
  u.body.box.max.y = 100;
  const G3dVector middle{u.pos.x, u.GetMidY(), u.pos.z, 1};
  G3dVector s{};
  g3d_project_point(&middle, &s);
  u.AddStatIcon(9142, 3, 0);
  const BounceMotion& m = u.hit_numbers.front().motion;
  EXPECT_EQ(m.rest.x, s.x + 25);
  EXPECT_EQ(m.rest.y, s.y);
  EXPECT_EQ(m.current.x, s.x + 25);
  u.FreeHitNumbers();
  g3d_view_set_current(nullptr);
}

// In the machine's solo scene a hit is worth seven times as much from the party's side and four
// times from the enemies': the same hit with and without the scene.
TEST_F(Numbers, MachineModeMultipliesDamageBySide) {
  const struct {
    bool party;
    int times;
  } cases[] = {{true, 7}, {false, 4}};
  for (const auto& c : cases) {
    int shown[2] = {};
    for (int solo = 0; solo < 2; ++solo) {
      reset();
      if (solo) fight_flags |= fight_solo_scene;
      FightMan& a = c.party ? member(0, 1) : enemy(1, 1);
      FightMan& t = c.party ? enemy(0, 1, 500, 500) : member(1, 1, 500, 500);
      FightMan* targets[] = {&t};
      a.state = 2;
      a.action.hp_amount = 9999;
      fight_apply_action(&a, targets, 1, apply_damage_rule);
      ASSERT_EQ(t.hit_numbers.size(), 1u) << c.party;
      shown[solo] = int(t.hit_numbers.front().value);
      EXPECT_EQ(t.hp_pending, shown[solo]) << c.party;
    }
    EXPECT_GT(shown[0], 0) << c.party;
    EXPECT_EQ(shown[1], shown[0] * c.times) << c.party;
  }
}

TEST_F(Numbers, ADodgedMissPlaysTheDodgeAboveAndInFrontOfTheUnit) {
  test_support::EffectFolder folder;
  folder.write_defs({{1005, test_support::plain_def(4, 1)}});
  fight_unit_effects.clear();
  FightMan& u = enemy(0, 1);
  u.pos = G3dVector{10, 20, 30, 0};
  u.cond = cond_dodge;
  u.AddHitNumber(number_miss, 0, 0);
  const ParticleEmitter* e = fight_unit_effects.get(u.fx_last);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position.x, 10.0f);
  EXPECT_EQ(e->position.y, 70.0f);
  EXPECT_EQ(e->position.z, 110.0f);
  EXPECT_EQ(u.HitNumberCount(), 0);
  fight_unit_effects.clear();
}

// A member still holding a dodge when it takes its end pose (34, or 22) lets it go there: the
// dodge plays above and in front of it and the dodge is spent.
TEST_F(Numbers, AMemberTakingItsEndPoseWithADodgeReadyPlaysTheDodge) {
  test_support::EffectFolder folder;
  folder.write_defs({{1005, test_support::plain_def(4, 1)}});
  for (const std::uint16_t pose : {34, 22}) {
    SCOPED_TRACE(pose);
    fight_unit_effects.clear();
    FightMan& u = member(0, 1);
    u.pos = G3dVector{10, 20, 30, 0};
    u.cond = cond_dodge;
    u.SetPose(pose);
    const ParticleEmitter* e = fight_unit_effects.get(u.fx_last);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 10.0f);
    EXPECT_EQ(e->position.y, 70.0f);
    EXPECT_EQ(e->position.z, 110.0f);
    EXPECT_FALSE(u.TestCondition(cond_dodge));
  }
  fight_unit_effects.clear();
}

TEST_F(Numbers, ANumberOffTheScreenStartsAtItsEdge) {
  ASSERT_EQ(g3d_view_get_current(), nullptr) << "no view: every point projects to (700, 0)";
  FightMan& u = member(0, 1);
  u.AddHitNumber(number_damage, 30, 0);
  const BounceMotion& m = u.hit_numbers.front().motion;
  EXPECT_EQ(m.rest.x, 600.0f);
  EXPECT_EQ(m.rest.y, 50.0f);
  EXPECT_EQ(m.current.x, 600.0f);
  EXPECT_EQ(m.bounce_speed, 5.0f);
  EXPECT_EQ(m.bounces_left, 3);
}

// Through a view that sees the unit: a number left of the screen's margin starts at x 40, one
// below the screen at y 400 (not at its edge).
TEST_F(Numbers, ANumberPastTheLeftOrTheBottomStartsInside) {
  G3dView view{};
  g3d_view_set_current(&view);
  g3d_view_look_at(0, 0, -1000, 1, 0, 0, 0, 1);
  g3d_view_set_projection(0, 0, 640, 480, 1.0f, 200.0f, 10000.0f);
  FightMan& u = member(0, 1);
  struct Case {
    G3dVector pos;
    float x, y;  // where the number rests; < 0: where the unit's head projects
  } cases[] = {{{-3500, -80, 0, 0}, 40, -1}, {{0, -3000, 0, 0}, -1, 400}, {{-3500, -3000, 0, 0}, 40, 400}};
  for (const Case& c : cases) {
    u.pos = c.pos;
    const G3dVector head{c.pos.x, c.pos.y + 80, c.pos.z, 1};
    G3dVector s{};
    g3d_project_point(&head, &s);
    ASSERT_TRUE(c.x < 0 || s.x < 40) << "the case projects off the left: " << s.x;
    ASSERT_TRUE(c.y < 0 || s.y > 480) << "the case projects below the screen: " << s.y;
    ASSERT_TRUE(c.x >= 0 || (s.x >= 40 && s.x <= 600)) << s.x;
    ASSERT_TRUE(c.y >= 0 || (s.y >= 50 && s.y <= 480)) << s.y;
    u.FreeHitNumbers();
    u.AddHitNumber(number_damage, 30, 0);
    const BounceMotion& m = u.hit_numbers.front().motion;
    EXPECT_EQ(m.rest.x, c.x < 0 ? s.x : c.x) << c.pos.x << " " << c.pos.y;
    EXPECT_EQ(m.rest.y, c.y < 0 ? s.y : c.y) << c.pos.x << " " << c.pos.y;
  }
  // Just past the bottom row is below the screen already; just above it is still on it.
  const auto head_y = [](float y) {
    const G3dVector head{0, y + 80, 0, 1};
    G3dVector s{};
    g3d_project_point(&head, &s);
    return s.y;
  };
  for (const float screen_y : {480.5f, 479.5f}) {
    float lo = -3000, hi = 3000;  // the unit's y whose head projects at screen_y
    const bool rising = head_y(hi) > head_y(lo);
    for (int i = 0; i < 60; ++i) {
      const float mid = (lo + hi) / 2;
      ((head_y(mid) < screen_y) == rising ? lo : hi) = mid;
    }
    u.pos = G3dVector{0, lo, 0, 0};
    const float s = head_y(lo);
    ASSERT_NEAR(s, screen_y, 0.25f);
    u.FreeHitNumbers();
    u.AddHitNumber(number_damage, 30, 0);
    EXPECT_EQ(u.hit_numbers.front().motion.rest.y, screen_y > 480 ? 400.0f : s) << screen_y;
  }
  u.FreeHitNumbers();
  g3d_view_set_current(nullptr);
}

// The dodge plays its own sound, 208, from the bank.
TEST_F(Numbers, ADodgePlaysItsSound) {
  fixtures::TempFolder dir(true);
  game_dir = dir.str();
  open_tone_bank(dir, {208});
  ASSERT_TRUE(sfx_bank.is_open());
  FightMan& u = enemy(0, 1);
  u.AddHitNumber(number_miss, 0, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 0) << "a plain miss is silent";
  u.FreeHitNumbers();
  u.cond = cond_dodge;
  u.AddHitNumber(number_miss, 0, 0);
  EXPECT_EQ(sfx_bank.playing_count(), 1);
  close_audio();
  fight_unit_effects.clear();
}

// The deferred HP pass gives every listed unit its pending damage and counts the ones it fells,
// but a unit a script keeps drawn (script flag 4) is not counted out.
TEST_F(Numbers, TheDeferredPassCountsTheFallenButNotAUnitAScriptKeeps) {
  FightMan& plain = enemy(0, 1, 10, 100);
  FightMan& kept = enemy(1, 1, 10, 100);
  kept.SetScriptFlags(script_stays_drawn);
  fight_unit_list[0] = fight_first_enemy, fight_unit_list[1] = fight_first_enemy + 1;
  fight_unit_count = 2;
  fight_enemy_count = 2;
  fight_enemies_out = 0;
  plain.hp_pending = kept.hp_pending = 50;
  fight_hp_pass_requested = 1;
  fight_apply_pending_hp();
  EXPECT_EQ(plain.CurrentHp(), 0);
  EXPECT_EQ(kept.CurrentHp(), 0);
  EXPECT_EQ(fight_enemies_out, 1) << "only the plain unit counts out";
  EXPECT_EQ(fight_hp_pass_requested, 0);
  kept.script_flags = 0;
}


// A number jumps up from its rest, 5 pixels on its first frame and one less on each after it,
// then falls back down to its rest.
TEST_F(Numbers, ANumberJumpsUpFromItsRestAndFallsBack) {
  FightMan& u = member(0, 1);
  u.AddHitNumber(number_damage, 30, 0);
  const HitNumber& n = u.hit_numbers.front();
  std::vector<float> heights;
  for (int f = 0; f < 10; ++f) {
    u.UpdateHitNumbers();
    heights.push_back(n.motion.rest.y - n.motion.current.y);
  }
  EXPECT_EQ(heights, (std::vector<float>{5, 9, 12, 14, 15, 15, 14, 12, 9, 5}));
  u.FreeHitNumbers();
}


// An art that only brings a status lands without harm: its target shows no damage and does not
// flinch.
TEST_F(Numbers, AStatusOnlyArtThatLandsMakesNoOneFlinch) {
  FightMan& a = member(0, 1);
  FightMan& t = enemy(0, 1, 200, 200);
  t.status_accept = 100;
  t.state = 0;
  a.state = 2;
  a.action.status_low = status_poison;
  next_draw(100, 0);
  FightMan* targets[] = {&t};
  fight_apply_action(&a, targets, 1, apply_damage_rule);
  EXPECT_TRUE(t.HasStatus(status_poison)) << "the status landed";
  EXPECT_EQ(t.hp_pending, 0);
  EXPECT_TRUE(std::none_of(t.hit_numbers.begin(), t.hit_numbers.end(),
                           [](const HitNumber& n) { return n.digit_act == number_damage; }));
  EXPECT_NE(t.GetState(), 55);
  t.RemoveStatus(0, 0);
  t.FreeHitNumbers();
}

// Each number drifts sideways at its own whole-hundredth speed, from +0.5 to -0.49 a frame, drawn
// from the platform's rand() sequence kept apart from the game's generator: from a seed of 1 the
// draws 41, 18467 and 6334 drift the first three numbers 0.09, -0.17 and 0.16 a frame.
TEST_F(Numbers, EachNumberDriftsSidewaysAtTheSpeedTheRandSequenceGives) {
  const std::uint32_t kept = hit_number_drift_state;
  hit_number_drift_state = 1;
  FightMan& u = member(0, 1);
  for (int i = 0; i < 3; ++i) u.AddHitNumber(number_damage, 30, 0);
  std::vector<float> start;
  for (auto it = u.hit_numbers.rbegin(); it != u.hit_numbers.rend(); ++it) start.push_back(it->motion.rest.x);
  for (int f = 0; f < 10; ++f) u.UpdateHitNumbers();
  const float per_frame[3] = {0.09f, -0.17f, 0.16f};
  int i = 0;
  for (auto it = u.hit_numbers.rbegin(); it != u.hit_numbers.rend(); ++it, ++i)
    EXPECT_NEAR(it->motion.current.x - start[std::size_t(i)], 10 * per_frame[i], 1e-3) << "number " << i;
  u.FreeHitNumbers();
  hit_number_drift_state = kept;
}

// A blow that misses and one its target is immune to show their marks at once, on the first
// frame after the blow, as a landed blow's number does.
TEST_F(Numbers, AMissOrImmuneMarkShowsFromTheFirstFrame) {
  const struct {
    const char* name;
    void (*blow)(FightMan& actor, FightMan& target);
    int mark;
  } cases[] = {
      {"a miss",
       [](FightMan& a, FightMan& t) {
         a.state = 1;
         a.SetStatWord(10, 1);
         t.SetStatWord(10, 100);
         next_draw(100, 99);
       },
       number_miss},
      {"an immune target",
       [](FightMan& a, FightMan& t) {
         a.state = 2;
         t.monster.kind = 130;
         a.action.element = 2;
         a.action.power = 40;
         a.sure_hit = 1;
       },
       number_immune},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FightMan& a = member(0, 1);
    FightMan& t = enemy(0, 1, 500, 500);
    a.sure_hit = 0;
    c.blow(a, t);
    FightMan* targets[] = {&t};
    fight_apply_action(&a, targets, 1, apply_damage_rule);
    using P = std::pair<int, int>;
    EXPECT_EQ(kinds(t), (std::vector<P>{{c.mark, 0}}));
    t.FreeHitNumbers();
  }
}

// Only damage to HP makes a target flinch: an action that takes only MP or only SP shows its
// number and leaves the target standing.
TEST_F(Numbers, AnActionTakingOnlyMpOrSpMakesNoOneFlinch) {
  FightMan& a = member(0, 1, 100, 100);
  const struct {
    const char* name;
    std::uint16_t ItemData::*amount;
  } cases[] = {{"MP", &ItemData::mp_amount}, {"SP", &ItemData::sp_amount}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FightMan& t = enemy(1, 1);
    FightMan* targets[] = {&t};
    a.state = 2;
    a.action = ItemData{};
    a.action.*c.amount = 7;
    fight_apply_action(&a, targets, 1, apply_damage_rule);
    EXPECT_EQ(t.hit_numbers.size(), 1u) << "its number";
    EXPECT_NE(t.GetState(), 55) << "no hurt reaction";
    t.FreeHitNumbers();
  }
}
}  // namespace
}  // namespace fight_numbers_test
