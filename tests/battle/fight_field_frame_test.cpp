// The sample battle's field with a decoration model, against a reference frame: a battlefield
// record may name a model that stands at the field's origin, drawn with the field under the
// units.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
