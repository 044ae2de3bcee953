// The sample battle's field: the view it opens on, and a decoration model against a reference
// frame (a battlefield record may name a model that stands at the field's origin, drawn with the
// field under the units).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battlefield.h"
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/frame_timer.h"
#include "g3d/act_animation.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using test_support::back_frame;

class BattleField : public battle_scene::SampleBattleTest {
 protected:
  void TearDown() override {
    fight_field_record.deco_act = fight_field_record.deco_qq = 0;
    fight_field_deco = ActInstance{};
    SampleBattleTest::TearDown();
  }
};

// The boar's model named as the field's decoration stands at the field's origin in the battle's
// view, beside the hero and the two monsters.
TEST_F(BattleField, TheDecorationModelStandsAtTheFieldsOrigin) {
  const FightMan& boar = gmFightMan[fight_first_enemy];
  fight_draw();
  const test_support::Frame565 without = back_frame();
  fight_field_record.deco_act = boar.act;
  fight_field_record.deco_qq = 24;  // the boar's standing pose
  fight_field_deco = ActInstance{};
  fight_draw();
  const test_support::Frame565 with = back_frame();
  EXPECT_NE(with.pixels, without.pixels) << "the decoration is drawn";
  const std::string failure = test_support::compare_with_reference("battle_field_decoration", with);
  EXPECT_TRUE(failure.empty()) << failure;
}

// The battle opens on its starting view at once, not sweeping toward it from where the camera
// was left: it already stands at the point (15, 40, -240), turned (16, 359, 0), 1600 away and
// looking 1600 ahead.
TEST_F(BattleField, TheBattleOpensOnItsStartingViewAtOnce) {
  fight_end();
  fight_camera.set_point_interp(1), fight_camera.set_angle_interp(1), fight_camera.set_dist_interp(1);
  fight_camera.set_point(500, 500, 500);
  fight_camera.set_angles(80, 80, 80);
  fight_camera.set_distance(300);
  fight_camera.set_look_distance(300);
  fight_camera.update();
  ASSERT_TRUE(battle_scene::start_sample_battle(scene_));
  float point[3] = {}, angles[3] = {}, distance = 0, look = 0;
  fight_camera.get_point(nullptr, nullptr, nullptr, &point[0], &point[1], &point[2]);
  fight_camera.get_angles(nullptr, nullptr, nullptr, &angles[0], &angles[1], &angles[2]);
  fight_camera.get_distance(nullptr, &distance);
  fight_camera.get_look_distance(nullptr, &look);
  EXPECT_EQ(std::vector<float>(point, point + 3), (std::vector<float>{15, 40, -240}));
  EXPECT_EQ(std::vector<float>(angles, angles + 3), (std::vector<float>{16, 359, 0}));
  EXPECT_EQ(distance, 1600.0f);
  EXPECT_EQ(look, 1600.0f);
}

// Each battle frame moves the battle's effects on by the frame's time, the effects held in the
// units' slots (the battle's own list) as those of the units' hits: a particle spawned on the
// first frame has aged by the next two frames' 50 ms each.
TEST_F(BattleField, EachFrameMovesTheBattlesEffectsOn) {
  fixtures::TempFolder dir;
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{1001, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  const std::uint32_t elapsed_before = frame_elapsed_ms;
  frame_elapsed_ms = 50;
  for (EffectManager* list : {&fight_effects, &fight_unit_effects}) {
    SCOPED_TRACE(list == &fight_effects ? "the slots' effects" : "the units' effects");
    list->clear();
    int id = -1;
    ParticleEmitter* e = list->add(1001, 0, 100, 0, &id);
    ASSERT_NE(e, nullptr);
    e->start();
    for (int f = 0; f < 3; ++f) fight_draw();  // the first spawns, the next two age by 50 ms each
    e = list->get(id);
    ASSERT_NE(e, nullptr);
    float oldest = 0;
    for (int i = 0; i < e->count; ++i) oldest = std::max(oldest, e->particles()[i].age);
    EXPECT_NEAR(oldest, 0.1f, 1e-4f);
    list->clear();
  }
  frame_elapsed_ms = elapsed_before;
  set_effect_path((scene_.dir().path() / "ACT").string().c_str());
}

}  // namespace
