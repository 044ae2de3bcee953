// The settlement's scene: where a house model stands by its turn, and what becomes of a
// workshop's emitters when the house goes.
#include "base/base_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/rules/house_kinds.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "g3d/ani_matrix.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/renderer.h"
#include "script/talk_interpreter.h"
#include "script/talk_queue.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/ply_model_kit.h"
#include "tests/g3d/act_folder.h"
#include "tests/g3d/model_folder.h"

namespace {
using namespace base_test;

class BaseScene : public BaseTest {
 protected:
  ~BaseScene() override {
    workshop_effects().clear();
    set_effect_path(nullptr);
  }
  // An Effect.dat with the workshops' three effects, each a plain continuous emitter, told
  // apart by their particles' lives: the fire's 1 s, the guard's 2 s, the reserves' 3 s.
  void write_effects() {
    EffectDef fire{};
    fire.count = 4, fire.continuous = 1, fire.life_min = 1.0f;
    EffectDef guard = fire, reserve = fire;
    guard.life_min = 2.0f, reserve.life_min = 3.0f;
    dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file(
                                {{workshop_fire_effect, fire}, {formation_guard_effect, guard}, {formation_reserve_effect, reserve}})));
    set_effect_path(dir.str().c_str());
  }
  // Five suppressed emitters in the house's effect ids, as its start leaves them.
  static void give_emitters(HouseRecord* h) {
    for (int i = 0; i < 5; ++i) {
      ParticleEmitter* e = workshop_effects().add(workshop_fire_effect, 0, 0, 0, &h->effect_ids[i]);
      ASSERT_TRUE(e);
      e->hold = 1;
    }
  }
  // "1" for each of the five emitters that emits, "0" for one held.
  static std::string emitting(const HouseRecord* h) {
    std::string out;
    for (int i = 0; i < 5; ++i) out += workshop_effects().get(h->effect_ids[i])->hold ? '0' : '1';
    return out;
  }
};

// An effect object is taken out of the list by its own operation, the others kept in order; one
// that is not in the list (or none) changes nothing.
TEST_F(BaseScene, AnEffectObjectIsRemovedByItself) {
  BaseEffect* first = add_base_effect(2, 1, 0, 0, 0, nullptr, 0);
  BaseEffect* second = add_base_effect(2, 2, 0, 0, 0, nullptr, 0);
  BaseEffect* third = add_base_effect(2, 3, 0, 0, 0, nullptr, 0);
  BaseEffect stranger{};
  remove_base_effect(&stranger);
  remove_base_effect(nullptr);
  ASSERT_EQ(base_effect_list.size(), 3u);
  remove_base_effect(second);
  ASSERT_EQ(base_effect_list.size(), 2u);
  EXPECT_EQ(base_effect_list.front().get(), first);
  EXPECT_EQ(base_effect_list.back().get(), third);
  EXPECT_EQ(base_effect_list.back()->pos.x, 3.0f);
  remove_base_effect(first);
  remove_base_effect(third);
  EXPECT_TRUE(base_effect_list.empty());
}

// An effect whose animation cannot be had would never finish, and the houses page waits for its
// end to raise the house: it is taken out at its first draw.
TEST_F(BaseScene, AnEffectWhoseAnimationCannotBeHadEndsAtOnce) {
  BaseEffect* e = add_base_effect(3, 0, 0, 0, 0, nullptr, 0);
  e->act.act = 7999;  // no such animation
  draw_base_effects();
  EXPECT_TRUE(base_effect_list.empty());
  EXPECT_EQ(has_base_effect(3), 0);
}

TEST_F(BaseScene, AHouseModelStandsByItsTurn) {
  HouseRecord h{};
  h.pos = {1000, 50, 2000, 0};
  h.act.box = {{-100, 0, -300, 0}, {400, 80, 600, 0}};
  for (int i = 0; i < 3; ++i) h.act.scale[i] = 1;
  // (x, y, z) of the model's place: x + a - 750 and z + b, with (a, b) from the box by the turn.
  const struct { float rotation, x, y, z; } cases[] = {
      {0, 1000 + 400 - 750, 50, 2000 - 300},   {180, 1000 + 400 - 750, 50, 2000 - 300},
      {-60, 1000 + 400 - 750, 50, 2000 - 300}, {90, 1000 + 600 - 750, 50, 2000 - 100},
      {270, 1000 + 600 - 750, 50, 2000 - 100}, {45, 0, 0, 0},
  };
  for (const auto& c : cases) {
    h.rotation = c.rotation;
    G3dMatrix got, want;
    house_model_matrix(&h, &got);
    set_ani_matrix(&want, &h.act, c.x, c.y, c.z, c.rotation);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got.m[i], want.m[i]) << "turn " << c.rotation << " element " << i;
    // The box that picking tests is turned and moved alike, whatever the animation's own scale.
    h.act.scale[0] = 2;
    G3dMatrix box, turned;
    house_box_matrix(&h, &box);
    renderer.identity_matrix(&turned);
    renderer.rotate_matrix(&turned, 0, c.rotation, 0);
    renderer.translate_matrix(&turned, c.x, c.y, c.z);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(box.m[i], turned.m[i]) << "box, turn " << c.rotation << " element " << i;
    h.act.scale[0] = 1;
  }
}

TEST_F(BaseScene, ADemolishedWorkshopStopsItsEmitters) {
  write_effects();
  HouseRecord* shop = built_house(house_weapons_1, 0, 0);
  int ids[2] = {-1, -1};
  for (int& id : ids) ASSERT_TRUE(workshop_effects().add(workshop_fire_effect, 0, 0, 0, &id));
  shop->effect_ids[0] = ids[0], shop->effect_ids[1] = ids[1];
  HouseRecord* other = built_house(house_weapons_2, 4, 4);
  int kept = -1;
  ASSERT_TRUE(workshop_effects().add(workshop_fire_effect, 0, 0, 0, &kept));
  other->effect_ids[0] = kept;
  shop->active = 0;
  ASSERT_EQ(remove_inactive_house(), 1);
  for (int id : ids) EXPECT_EQ(workshop_effects().get(id)->continuous, 0) << "emitter " << id << " stops";
  EXPECT_EQ(workshop_effects().get(kept)->continuous, 1) << "the other workshop's emitter goes on";
}

// Leaving the camp ends a build's dust and the workshops' emitters: the next visit starts
// without them.
TEST_F(BaseScene, LeavingTheCampEndsTheBuildDustAndTheWorkshopsEmitters) {
  write_effects();
  int dust = -1, fire = -1;
  ASSERT_TRUE(build_effects().add(workshop_fire_effect, 0, 0, 0, &dust));
  ASSERT_TRUE(workshop_effects().add(workshop_fire_effect, 0, 0, 0, &fire));
  SavedGameMode = mode_field;
  GameMode = mode_base_camp;
  leave_base_camp();
  EXPECT_EQ(build_effects().size(), 0);
  EXPECT_EQ(workshop_effects().size(), 0);
  GameMode = SavedGameMode = mode_field;
}

TEST_F(BaseScene, AWorkshopEmitsByItsKindAndItsWorkers) {
  write_effects();
  const struct { int kind, workers; const char* emitting; } cases[] = {
      {4, 0, "00000"},  {4, 1, "10000"},  {12, 1, "10000"}, {5, 1, "01000"}, {5, 3, "01000"}, {5, 4, "11000"},
      {6, 1, "01000"},  {6, 2, "01000"},  {6, 3, "11000"},  {6, 5, "11100"}, {16, 0, "00000"}, {16, 3, "11100"},
      {16, 5, "11111"}, {10, 5, "00000"}, {7, 0, "00000"}, {7, 1, "10000"}, {8, 0, "00000"}, {8, 1, "10000"},
  };
  for (const auto& c : cases) {
    reset_settlement();
    HouseRecord* h = built_house(c.kind, 0, 0);
    give_emitters(h);
    h->resident_count = c.workers;
    update_workshop_effects(h);
    EXPECT_EQ(emitting(h), c.emitting) << "kind " << c.kind << ", " << c.workers << " workers";
    suppress_house_effects(h);
    EXPECT_EQ(emitting(h), "00000") << "kind " << c.kind << " suppressed";
  }
}

// A staffed workshop emits only once the panels have settled.
TEST_F(BaseScene, AWorkshopEmitsOnlyOnceThePanelsHaveSettled) {
  write_effects();
  test_support::ActFolder acts;
  ASSERT_TRUE(acts.open({{7000, kit::act_block({kit::act_script("TP 0; PA 0; ED; O2")})}}));
  set_flag(flag_switch_9);
  HouseRecord* shop = built_house(4, 0, 0);
  shop->act = ActInstance{};
  shop->act.act = 7000;
  give_emitters(shop);
  shop->resident_count = 1;
  for (const int settled : {0, 1}) {
    SCOPED_TRACE(settled);
    panels_settled = settled;
    draw_houses();
    EXPECT_EQ(emitting(shop), settled ? "10000" : "00000");
  }
  clear_flag(flag_switch_9);
}

// A demolished house leaves the settlement with the scene's next draw.
TEST_F(BaseScene, ADemolishedHouseLeavesWithTheNextDraw) {
  HouseRecord* kept = built_house(house_brick, 0, 0);
  HouseRecord* gone = built_house(4, 4, 4);
  gone->active = 0;
  draw_houses();
  ASSERT_EQ(house_list.size(), 1u);
  EXPECT_EQ(house_list[0].get(), kept);
}

TEST_F(BaseScene, AFormationGroundsWalkStopsAtTheFirstEmitterThatIsGone) {
  write_effects();
  HouseRecord* h = built_house(house_formation, 0, 0);
  give_emitters(h);
  h->effect_ids[2] = 999;  // gone
  h->resident_count = 5;
  update_workshop_effects(h);
  EXPECT_EQ(workshop_effects().get(h->effect_ids[1])->hold, 0);
  EXPECT_EQ(workshop_effects().get(h->effect_ids[3])->hold, 1) << "past the missing one nothing changes";
}

// A formation ground's emitters: point 0 the guard's (g) when the model has it, and points 1-4
// the reserves' (r) up to the first of them the model lacks, whether or not point 0 is there; a
// sixth point starts nothing.
TEST_F(BaseScene, AFormationGroundsGuardStartsAtPointZeroAndItsReservesUpToTheFirstMissing) {
  write_effects();
  test_support::ModelFolder models;
  models.write_indexes();
  test_support::ActFolder acts;
  const struct { std::vector<int> tags; const char* started; } cases[] = {
      {{0, 1, 2, 3, 4}, "grrrr"}, {{0, 1, 2}, "grr00"}, {{1, 2, 3, 4}, "0rrrr"},
      {{0, 2, 3}, "g0000"},       {{1, 3}, "0r000"},    {{0, 1, 2, 3, 4, 5}, "grrrr"}};
  std::map<int, std::vector<std::uint8_t>> blocks;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    kit::PlyModelSpec m = kit::box_model(500, 400, 500, 10001);
    for (int tag : cases[i].tags) {
      const std::uint32_t first = std::uint32_t(m.vertices.size());
      m.vertices.push_back(m.vertices[0]);
      m.parts.push_back({std::uint32_t(tag + 1) << 24, first, first + 1});
      for (std::vector<G3dMatrix>& frame : m.frames) frame.push_back(kit::identity_matrix());
    }
    models.write_model(3100 + i, kit::ply_file(m));
    blocks[7100 + i] = kit::act_block({kit::act_script("RF " + std::to_string(3100 + i) + "; TP 0; PA 0; ED; OV")});
  }
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  ASSERT_TRUE(acts.open(blocks));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    reset_settlement();
    workshop_effects().clear();
    HouseRecord* ground = built_house(house_formation, 0, 0);
    ground->act = ActInstance{};
    ground->act.act = std::uint16_t(7100 + i);
    start_workshop_effects(ground);
    std::string started;
    for (int id : ground->effect_ids) {
      const ParticleEmitter* e = id >= 0 ? workshop_effects().get(id) : nullptr;
      started += !e ? '0' : e->life_min == 2.0f ? 'g' : e->life_min == 3.0f ? 'r' : '?';
    }
    EXPECT_EQ(started, cases[i].started);
    EXPECT_EQ(workshop_effects().size(), 5 - int(std::count(started.begin(), started.end(), '0')))
        << "an emitter for each started point, none past the five";
  }
}

// The workshops' fire starts at their model's five part points, held: the first three levels'
// workshops and both armour workshops (the weaving shop, kind 7, and the armoury, kind 8); a
// dwelling or another kind starts none.
TEST_F(BaseScene, TheWorkshopsFireStartsHeldAtTheirPartPoints) {
  write_effects();
  test_support::ModelFolder models;
  models.write_indexes();
  test_support::ActFolder acts;
  kit::PlyModelSpec m = kit::box_model(500, 400, 500, 10001);
  for (int tag = 0; tag < 5; ++tag) {
    const std::uint32_t first = std::uint32_t(m.vertices.size());
    m.vertices.push_back(m.vertices[0]);
    m.parts.push_back({std::uint32_t(tag + 1) << 24, first, first + 1});
    for (std::vector<G3dMatrix>& frame : m.frames) frame.push_back(kit::identity_matrix());
  }
  models.write_model(3200, kit::ply_file(m));
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  ASSERT_TRUE(acts.open({{7200, kit::act_block({kit::act_script("RF 3200; TP 0; PA 0; ED; OV")})}}));
  const struct { int kind; bool fire; } cases[] = {{4, true}, {5, true},  {6, true},  {7, true},
                                                   {8, true}, {12, true}, {3, false}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    reset_settlement();
    workshop_effects().clear();
    HouseRecord* shop = built_house(c.kind, 0, 0);
    shop->act = ActInstance{};
    shop->act.act = 7200;
    start_workshop_effects(shop);
    std::string started;
    for (int id : shop->effect_ids) {
      const ParticleEmitter* e = id >= 0 ? workshop_effects().get(id) : nullptr;
      started += !e ? '0' : e->life_min == 1.0f && e->hold == 1 ? 'f' : '?';
    }
    EXPECT_EQ(started, c.fire ? "fffff" : "00000");
  }
}

TEST_F(BaseScene, TheTrainingHallFloatsOnA202FrameCycle) {
  HouseRecord* hall = built_house(house_training, 0, 0);
  hall->effect_ids[4] = -1;  // a new hall
  hall->pos.y = 500;
  float lowest = hall->pos.y;
  for (int frame = 0; frame < 202; ++frame) {
    update_workshop_effects(hall);
    lowest = std::min(lowest, hall->pos.y);
  }
  EXPECT_EQ(lowest, 500 - 102.0f);
  EXPECT_EQ(hall->effect_ids[4], 201);
  update_workshop_effects(hall);
  EXPECT_EQ(hall->effect_ids[4], 0) << "phase 202 starts again";
}

TEST_F(BaseScene, TheFloatingLandmarkSinksAQuarterUnitAFrameAndComesBackIn200Frames) {
  HouseRecord kite{};
  kite.kind = 1;
  kite.pos.y = 300;
  kite.countdown = 200;
  float lowest = kite.pos.y;
  for (int frame = 0; frame < 100; ++frame) bob_landmark(&kite);
  lowest = kite.pos.y;
  EXPECT_EQ(lowest, 300 - 25.0f) << "100 frames down";
  for (int frame = 0; frame < 100; ++frame) bob_landmark(&kite);
  EXPECT_EQ(kite.pos.y, 300.0f) << "and 100 back up";
  EXPECT_EQ(kite.countdown, 200) << "the cycle starts again";
}

TEST_F(BaseScene, OnlyTheFirstFinishedConstructionStartsItsTutorialTalk) {
  clear_talks_proc();
  set_flag(flag_tutorial_built);
  HouseRecord* first = built_house(house_thatch, 0, 0);
  HouseRecord* second = built_house(house_weapons_1, 4, 4);
  first->countdown = 2, second->countdown = 2;
  const float first_y = first->pos.y;
  for (int frame = 0; frame < 2; ++frame) {
    finish_construction(first);
    finish_construction(second);
    if (frame == 0) {
      EXPECT_EQ(talk_queue_used, 0) << "nothing while the houses still shake";
    }
  }
  EXPECT_EQ(first->countdown, 0);
  EXPECT_EQ(first->pos.y, first_y + 20) << "ten units up a frame";
  ASSERT_EQ(talk_queue_used, 1);
  EXPECT_EQ(TalkEventQueue[0].TALK, flag_tutorial_built);
  EXPECT_EQ(TalkEventQueue[0].RoleID, narrator_role);
  EXPECT_FALSE(test_flag(flag_tutorial_built));
  clear_talks_proc();
}

// A training hall keeps its floating phase where a workshop keeps its last emitter: the phase
// names no emitter, so suppressing or demolishing the hall leaves a staffed workshop's emitters
// as they were, whatever number the phase stands at.
TEST_F(BaseScene, ATrainingHallsPhaseNamesNoEmitter) {
  write_effects();
  HouseRecord* shop = built_house(4, 4, 4);
  give_emitters(shop);
  shop->resident_count = 1;
  for (const int slot : {0, 1, 4}) {
    const int phase = shop->effect_ids[slot];
    SCOPED_TRACE(phase);
    HouseRecord* hall = built_house(house_training, 0, 0);
    hall->effect_ids[4] = phase;
    update_workshop_effects(shop);
    suppress_house_effects(hall);
    EXPECT_EQ(emitting(shop), "10000") << "the panels slid with the hall suppressed";
    hall->active = 0;
    ASSERT_EQ(remove_inactive_house(), 1);
    for (int id : shop->effect_ids) {
      const ParticleEmitter* e = workshop_effects().get(id);
      ASSERT_NE(e, nullptr) << "emitter " << id;
      EXPECT_EQ(e->continuous, 1) << "emitter " << id;
    }
  }
}

}  // namespace
