// Points of the sample battle's modelled bodies: the model point of the part an ATK script names,
// the point the capture's particles home on and the sword's trail points under the body's scale;
// and the boar's cry that calls a hare.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_choice.h"
#include "battle/debug/fight_debug_atk.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "data/object_db.h"
#include "data/party.h"
#include "g3d/wld_world.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/fight_unit_kit.h"
#include "tests/fixtures/sample_battle.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_effects.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/act_animation.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/trail_manager.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"

namespace {

class AtkSampleBattle : public battle_scene::SampleBattleTest {
 protected:
  // The hero runs a script of its own on the boar.
  static void run(const std::string& source) {
    install_atk_data(fixtures::atk_gll_image({{1, fixtures::assemble_atk(source)}}));
    FightMan* targets[1] = {&gmFightMan[fight_first_enemy]};
    fight_atk_start(1, &gmFightMan[0], targets, 1);
  }
};

TEST_F(AtkSampleBattle, TheModelPointIsThePointOfThePartNamed) {
  FightMan& hero = gmFightMan[0];
  hero.UpdateAnim();
  G3dVector hand{}, above{};
  hero.GetPartPoint(&hand, 0);
  hero.GetPartPoint(&above, 1);
  ASSERT_GT(above.y - hand.y, 50.0f) << "the hand is below the point above the head";
  for (const auto& [part, want] : {std::pair{0, hand}, std::pair{1, above}}) {
    run("model_point " + std::to_string(part) + "; end");
    EXPECT_EQ(atk_shared.at_model_point, 1) << part;
    EXPECT_EQ(atk_shared.model_point.x, want.x) << part;
    EXPECT_EQ(atk_shared.model_point.y, want.y) << part;
    EXPECT_EQ(atk_shared.model_point.z, want.z) << part;
  }
}

TEST_F(AtkSampleBattle, TheBoarsCryCallsAHareOntoTheFirstFreeSpot) {
  ASSERT_EQ(fight_enemy_count, 2);
  ASSERT_EQ(fight_can_call_companion(), 1);
  fight_debug_atk(1, kit::sample_call_hare_atk);
  for (int f = 0; f < 200 && fight_enemy_count == 2; ++f) fight_update();
  ASSERT_EQ(fight_enemy_count, 3);
  const FightMan& hare = gmFightMan[fight_first_enemy + 2];
  EXPECT_EQ(hare.IsCompanion(), 1);
  EXPECT_EQ(hare.act, kit::sample_hare);
  EXPECT_EQ(hare.pos.x, -200.0f);
}

// The capture's particles rise from the monster's middle and home on point 0 of the capturer's
// body model as the body stands: the model's point, scaled by the body's scale, moved by its
// offset (at that scale), turned by the unit's yaw and carried to its position. A half turn gives
// the turn without a sign convention.
TEST_F(AtkSampleBattle, TheCapturesParticlesHomeOnTheCapturersTurnedScaledAndOffsetHand) {
  fixtures::TempFolder effects;
  const auto bytes = kit::effect_dat_file({{1000, kit::attracted_swarm_def(0)}});
  effects.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((effects.path() / "ACT").string().c_str());
  FightMan& hero = gmFightMan[0];
  FightMan& boar = gmFightMan[fight_first_enemy];
  hero.UpdateAnim();
  boar.UpdateAnim();
  ActInstance& body = hero.body;
  for (int i = 0; i < 3; ++i) body.offset[i] = 0, body.rotation[i] = 0;
  const float s = body.scale[0];
  ASSERT_EQ(body.scale[1], s);
  hero.pos = G3dVector{0, 0, 0, 1};
  hero.yaw = 0;
  G3dVector m{};
  hero.GetPartPoint(&m, 0);
  hero.pos = G3dVector{100, 10, -400, 1};
  hero.yaw = 180;
  for (int i = 0; i < 3; ++i) body.scale[i] = 2 * s;
  body.offset[0] = 10, body.offset[1] = 20, body.offset[2] = 30;
  const G3dVector local{2 * m.x + 2 * s * 10, 2 * m.y + 2 * s * 20, 2 * m.z + 2 * s * 30, 0};
  const G3dVector want{100 - local.x, 10 + local.y, -400 - local.z, 0};
  fight_unit_effects.clear();
  hero.StartCapture(&boar);
  ParticleEmitter* e = fight_unit_effects.get(hero.capture_fx);
  ASSERT_NE(e, nullptr);
  ASSERT_GT(e->count, 0);
  const G3dVector& p = e->origin;  // every particle spawned takes it as its target
  EXPECT_NEAR(p.x, want.x, 0.05f);
  EXPECT_NEAR(p.y, want.y, 0.05f);
  EXPECT_NEAR(p.z, want.z, 0.05f);
  // They rise from the monster's middle.
  const float top = boar.body.box.max.y;
  ASSERT_GT(top, 0.0f);
  EXPECT_EQ(e->position.x, boar.pos.x);
  EXPECT_EQ(e->position.y, boar.pos.y + top / 2);
  EXPECT_EQ(e->position.z, boar.pos.z);
  fight_unit_effects.clear();
  set_effect_path((scene_.dir().path() / "ACT").string().c_str());
}

// The capture's flash bursts 50 below the point above the capturer's head (its body model's
// point 1), where that point stands at the strike.
TEST_F(AtkSampleBattle, TheCapturesFlashBurstsBelowThePointAboveTheCapturersHead) {
  FightMan& hero = gmFightMan[0];
  FightMan& boar = gmFightMan[fight_first_enemy];
  hero.UpdateAnim();
  boar.UpdateAnim();
  hero.pos = G3dVector{100, 10, -400, 1};
  hero.yaw = 90;
  clear_special_effect_list(1);
  for (int f = 0; f < 200 && hero.pose_loops == 0; ++f) hero.RunCapture(&boar, 0);
  ASSERT_EQ(hero.pose_loops, 1) << "the strike came";
  G3dVector above{}, flash{};
  hero.GetPartPoint(&above, 1);
  ASSERT_EQ(get_special_effect_pos(6039, 1, &flash), 1) << "the flash shows";
  EXPECT_EQ(flash.x, above.x);
  EXPECT_EQ(flash.y, above.y - 50);
  EXPECT_EQ(flash.z, above.z);
  clear_special_effect_list(1);
}

// 68 takes the battlefield's world from the animation an ACT and QQ name, 69 from the
// battlefield record's own; the units' ground is that world either way.
TEST_F(AtkSampleBattle, TheWorldCommandsTakeTheWorldOfTheAnimationNamed) {
  const std::uint16_t act = fight_field_act, qq = fight_field_qq;
  ASSERT_NE(act, qq) << "a swap of the two would not show";
  const std::string change = "world_change " + std::to_string(act) + " " + std::to_string(qq);
  for (const std::string& source : {change, std::string("world_back")}) {
    SCOPED_TRACE(source);
    free_fight_atk_slots();
    fight_field_anim.act = fight_field_anim.qq = 0;
    fight_field_world = nullptr;
    fight_ground_world = nullptr;
    run(source + "; end");
    EXPECT_EQ(fight_field_anim.act, act);
    EXPECT_EQ(fight_field_anim.qq, qq);
    ASSERT_NE(fight_field_world, nullptr) << "the animation's world is loaded";
    EXPECT_FALSE(fight_field_world->objects.empty());
    EXPECT_EQ(fight_ground_world, fight_field_world);
  }
}

// What the battle reads by fixed numbers is in the sample game: the record of the wheel's
// second-row attack (command 13) with its ATK script, and the capture's flash (ACT 6039, QQ 1).
TEST_F(AtkSampleBattle, TheSampleHoldsTheWheelsAttackAndTheCapturesFlash) {
  FightMan& hero = gmFightMan[0];
  ASSERT_TRUE(install_item_data(fixtures::sample_data_file("ObjData.GLL")));
  hero.SetCommand(13);
  EXPECT_EQ(hero.GetAtkNumber(), kit::sample_sword_atk);
  hero.EndTurn();
  ActInstance flash{};
  flash.act = kit::sample_capture_flash_act;
  flash.qq = kit::sample_capture_flash_qq;
  EXPECT_NE(Take_3dActData(&flash), 0);
}


// The sword follows its bearer's body scale axis by axis: a body stretched twice along x alone
// carries the blade's trail points twice as far out along x, with y and z as they were.
TEST_F(AtkSampleBattle, TheSwordTakesTheBodysScaleAxisByAxis) {
  FightMan& hero = gmFightMan[0];
  ASSERT_NE(hero.weapon_act, 0);
  hero.UpdateAnim();
  ActInstance& body = hero.body;
  for (int i = 0; i < 3; ++i) body.offset[i] = 0, body.rotation[i] = 0;
  const float s = body.scale[0];
  hero.pos = G3dVector{0, 0, 0, 1};
  hero.yaw = hero.rot_y = 0;
  G3dVector tip[2][2]{};
  for (int k = 0; k < 2; ++k) {
    body.scale[0] = (k + 1) * s, body.scale[1] = body.scale[2] = s;
    trail_manager.release_all();
    hero.trail_on = hero.trail_new = 1;
    hero.Draw();
    TrailEntry* t = trail_manager.get_trails(hero.trail, 0);
    ASSERT_TRUE(t && t->first && !t->first->segments().empty());
    tip[k][0] = t->first->segments().front().a;
    tip[k][1] = t->first->segments().front().b;
  }
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    ASSERT_GT(std::abs(tip[0][e].x), 1.0f) << "a point off the x axis shows the stretch";
    EXPECT_NEAR(tip[1][e].x, 2 * tip[0][e].x, 0.05f);
    EXPECT_NEAR(tip[1][e].y, tip[0][e].y, 0.05f);
    EXPECT_NEAR(tip[1][e].z, tip[0][e].z, 0.05f);
  }
  hero.trail_on = hero.trail_new = 0;
  trail_manager.release_all();
}


// Each unit swings its weapon into a ribbon of its own: two units of one object number, both
// drawing their trails, leave two ribbons of one segment each, not one whose quad joins the blades.
TEST_F(AtkSampleBattle, TwoUnitsOfOneKindSwingIntoRibbonsOfTheirOwn) {
  FightMan& hero = gmFightMan[0];
  ASSERT_NE(hero.weapon_act, 0);
  hero.UpdateAnim();
  FightMan& twin = gmFightMan[5];
  ASSERT_EQ(twin.act, 0) << "a free slot";
  twin.body = hero.body;
  twin.weapon_act = hero.weapon_act;
  twin.act = hero.act;
  twin.pos = G3dVector{hero.pos.x + 300, hero.pos.y, hero.pos.z, 1};
  trail_manager.release_all();
  for (FightMan* u : {&hero, &twin}) {
    u->trail_on = u->trail_new = 1;
    u->Draw();
  }
  TrailEntry* mine = trail_manager.get_trails(hero.trail, 0);
  TrailEntry* its = trail_manager.get_trails(twin.trail, 0);
  ASSERT_TRUE(mine && mine->first && its && its->first);
  EXPECT_NE(mine, its);
  EXPECT_EQ(mine->first->segments().size(), 1u);
  EXPECT_EQ(its->first->segments().size(), 1u);
  hero.trail_on = hero.trail_new = 0;
  fight_unit_clear(twin);
  trail_manager.release_all();
}

// An action's pace and freeze on its own unit's pose. A slowed pose holds each of its pictures
// the frames the action gives, whatever pace the pose's own script sets (the swing's is 3 frames a
// picture); a frozen pose holds the picture it stands at, and once thawed plays out the rest, so
// that a wait on the pose's end waits for all of it.
TEST_F(AtkSampleBattle, AnActionsPaceAndFreezeHoldTheUnitsPose) {
  FightMan& hero = gmFightMan[0];
  ActMan = 0;
  const std::uint32_t clock = game_clock;
  // The swing's pictures frame by frame (10 ms each), from its start until the action has waited
  // for its end; each picture with the frames it is held.
  const auto shown = [&](const std::string& before_wait) {
    free_fight_atk_slots();
    hero.pose = 24;  // waiting for its turn
    hero.UpdateAnim();
    run(before_wait + "; wait_anim; set_pose 27; end");
    std::vector<std::pair<int, int>> held;
    for (int f = 0; hero.pose != 27 && f < 200; ++f) {
      game_clock += 10;
      hero.UpdateAnim();
      if (hero.body.qq == 25) {
        if (held.empty() || held.back().first != hero.body.picture) held.emplace_back(hero.body.picture, 0);
        ++held.back().second;
      }
      fight_atk_run();
    }
    return held;
  };
  const auto pictures = [](const std::vector<std::pair<int, int>>& held) {
    std::vector<int> p;
    for (const auto& h : held) p.push_back(h.first);
    return p;
  };
  const std::vector<int> swing = {2, 3, 4, 5, 6, 0};
  const auto frozen = shown("set_pose 25; wait_time 1; freeze 1; wait_time 20; freeze 0");
  ASSERT_EQ(pictures(frozen), swing) << "the whole swing, once thawed";
  EXPECT_GE(frozen.front().second, 20) << "its first picture held while it stood frozen";
  EXPECT_EQ(frozen[1].second, 3) << "then at the swing's own pace";
  for (const int pace : {0, 2, 5}) {
    SCOPED_TRACE(pace);
    const auto held = shown("anim_delay " + std::to_string(pace) + "; set_pose 25");
    ASSERT_EQ(pictures(held), swing);
    for (std::size_t i = 1; i + 1 < held.size(); ++i) EXPECT_EQ(held[i].second, pace + 1) << "picture " << held[i].first;
  }
  game_clock = clock;
  free_fight_atk_slots();
}
}  // namespace
