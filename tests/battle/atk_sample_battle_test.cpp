// ATK commands on the sample battle's modelled bodies: the model point of the part a script names,
// and the boar's cry that calls a hare into the battle.
#include <gtest/gtest.h>

#include "battle/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_choice.h"
#include "battle/fight_debug_atk.h"
#include "battle/fight_globals.h"
#include "battle/fight_man.h"
#include "core/flags.h"
#include "data/party.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/sample_battle.h"
#include "tests/fixtures/script_assembler.h"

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

}  // namespace
