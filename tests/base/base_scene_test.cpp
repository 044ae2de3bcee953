// The settlement's scene: where a house model stands by its turn, and what becomes of a
// workshop's emitters when the house goes.
#include "base/base_scene.h"

#include <gtest/gtest.h>

#include "base/base_camp.h"
#include "base/base_numbers.h"
#include "base/house_kinds.h"
#include "g3d/ani_matrix.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_manager.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/effect_dat_writer.h"

namespace {
using namespace base_test;

class BaseScene : public BaseTest {
 protected:
  ~BaseScene() override {
    workshop_effects().clear();
    set_effect_path(nullptr);
  }
};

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
  }
}

TEST_F(BaseScene, ADemolishedWorkshopStopsItsEmitters) {
  EffectDef fire{};
  fire.count = 4, fire.continuous = 1, fire.life_min = 1.0f;
  dir.write("Effect.dat", fixtures::as_string(kit::effect_dat_file({{workshop_fire_effect, fire}})));
  set_effect_path(dir.str().c_str());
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

}  // namespace
