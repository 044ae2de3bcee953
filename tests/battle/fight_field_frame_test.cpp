// The sample battle's field: the view it opens on, and a decoration model against a reference
// frame (a battlefield record may name a model that stands at the field's origin, drawn with the
// field under the units).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battlefield.h"
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "g3d/act_animation.h"
#include "tests/battle/sample_battle_test.h"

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

}  // namespace
