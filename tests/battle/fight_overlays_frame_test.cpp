// What the sample battle draws over its scene: the developer view of the ground's triangles and a
// unit's stat icon; and the battlefield world kept without the field drawer's face bins and grid.
#include <gtest/gtest.h>

#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/party.h"
#include "g3d/wld_world.h"
#include "tests/battle/sample_battle_scene.h"
#include "tests/gfx2d/fake_font.h"

namespace {

using test_support::back_frame;

class BattleOverlays : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene_.ok());
    fake_font::install_game_fonts();
    battle_scene::set_up_screen_text();
    ASSERT_TRUE(battle_scene::start_sample_battle(scene_));
    // The entry's screen transitions run out first.
    for (int f = 0; f < 60; ++f) fight_draw();
  }
  void TearDown() override {
    clear_flag(flag_collision_view);
    if (test_flag(flag_battle)) fight_end();
    fight_unit_count = 0;
    fight_action = FightAction{};
    clear_flag(party_member_flags[0]);
    gmRoleData[0] = RoleData{};
    free_fight_atk_data();
    close_AI_data();
    close_item_data();
    fake_font::release_game_fonts();
  }
  static test_support::Frame565 frame() {
    fight_draw();
    return back_frame();
  }
  static int differing(const test_support::Frame565& a, const test_support::Frame565& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }
  test_support::VillageScene scene_;
};

TEST_F(BattleOverlays, TheBattlefieldWorldKeepsNoFaceBinsNorGrid) {
  ASSERT_NE(fight_field_world, nullptr);
  EXPECT_FALSE(fight_field_world->has_face_bins());
  EXPECT_TRUE(fight_field_world->grid_cells.empty());
  EXPECT_FALSE(fight_field_world->objects.empty()) << "the world itself stays";
}

TEST_F(BattleOverlays, TheCollisionViewShowsTheGroundWhileItsFlagIsSet) {
  const test_support::Frame565 plain = frame();
  set_flag(flag_collision_view);
  const test_support::Frame565 shown = frame();
  EXPECT_GT(differing(plain, shown), 1000) << "the ground's triangles over the scene";
  clear_flag(flag_collision_view);
  EXPECT_LT(differing(plain, frame()), 100) << "gone again";
}

TEST_F(BattleOverlays, AStatIconShowsBeforeAnyNumberWasDrawn) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  const test_support::Frame565 plain = frame();
  boar.AddStatIcon(number_damage, 3, 0);
  EXPECT_GT(differing(plain, frame()), 20) << "the icon is drawn";
}

}  // namespace
