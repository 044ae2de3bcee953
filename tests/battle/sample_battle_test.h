#pragma once
// The fixture of the tests that run the sample battle: the village scene's game folder, the game
// fonts, and the battle started; afterwards the battle ended and everything it or a test set put
// back as the program starts.
#include <gtest/gtest.h>

#include "battle/fight.h"
#include "battle/fight_action.h"
#include "battle/fight_globals.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/party.h"
#include "tests/battle/sample_battle_scene.h"
#include "tests/gfx2d/fake_font.h"

namespace battle_scene {

class SampleBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scene_.ok());
    fake_font::install_game_fonts();
    set_up_screen_text();
    ASSERT_TRUE(start_sample_battle(scene_));
  }
  void TearDown() override {
    clear_flag(flag_collision_view);
    if (test_flag(flag_battle)) fight_end();
    fight_unit_count = 0;
    fight_action = FightAction{};
    clear_flag(party_member_flags[0]);
    gmRoleData[0] = RoleData{};
    party_money = 0;
    free_fight_atk_data();
    close_AI_data();
    close_item_data();
    fake_font::release_game_fonts();
  }
  test_support::VillageScene scene_;
};

}  // namespace battle_scene
