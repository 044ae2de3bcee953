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
#include "g3d/wld_loader.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/sample_village.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wld_kit.h"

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

// The field's cull box stands where the camera looks: seen from high above, from every side, the
// village's world as the field shows the same drawn with culling as without it. (The sample
// field is too small for a box put in the wrong place to leave any of it out.)
TEST_F(BattleField, TheFieldsCullBoxFollowsTheCameraSoNothingInSightIsCulled) {
  G3dWld village, nothing;
  const std::vector<std::uint8_t> file =
      kit::wld_file(kit::sample_world(kit::village_grass_tex, kit::village_stone_tex, kit::village_plaster_tex));
  ASSERT_EQ(g3d_wld_load_bytes(&village, file.data(), file.size(), "village"), 1);
  const struct {
    float yaw;
    float x, z;  // the camera's point, 8000 up, looked at from 45 degrees above
  } views[] = {{0, 3000, -3000}, {90, 9000, 3000}, {180, 3000, 9000}, {270, -3000, 3000}};
  G3dWld* const field = fight_field_world;
  const int units = fight_unit_count;
  fight_unit_count = 0;  // the field alone
  auto frame = [&](G3dWld* world, int no_cull) {
    fight_field_world = world;
    renderer.set_no_cull(no_cull);
    fight_draw();
    renderer.set_no_cull(0);
    return back_frame().pixels;
  };
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << "yaw " << v.yaw << " at " << v.x << "," << v.z);
    fight_camera = Camera{};
    fight_camera.set_point(v.x, 8000, v.z);
    fight_camera.set_angles(45, v.yaw, 0);
    fight_camera.set_distance(1500);
    fight_camera.set_look_distance(1500);
    const std::vector<std::uint16_t> culled = frame(&village, 0), whole = frame(&village, 1),
                                     empty = frame(&nothing, 0);
    int differ = 0, shown = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differ += culled[i] != whole[i], shown += whole[i] != empty[i];
    EXPECT_GT(shown, int(whole.size()) / 4) << "the village is in sight";
    EXPECT_EQ(differ, 0);
  }
  fight_unit_count = units;
  fight_field_world = field;
}
}  // namespace
