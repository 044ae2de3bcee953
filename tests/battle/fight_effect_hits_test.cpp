// A battle whose attack plays a special effect: the effect's hit events and its arrival reach
// the target as the action's damage and hurt reaction.
#include <string>

#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/menu/fight_menu.h"
#include "battle/units/fight_man.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "data/party.h"
#include "g3d/act_archive.h"
#include "g3d/effects/scripted_effects.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/act_kit.h"
#include "tests/fixtures/battlefield_writer.h"
#include "tests/fixtures/objdata_writer.h"
#include "tests/fixtures/script_assembler.h"
#include "tests/fixtures/temp_folder.h"

namespace fight_effect_hits_test {
namespace {
using namespace battle_test;
using namespace fixtures;

constexpr std::uint16_t hero = 1, slime = 2, sword = 3;
constexpr std::uint16_t sword_atk = 1;
constexpr std::uint16_t spell_act = 5001;
constexpr std::int32_t slime_hp = 100000;
constexpr std::uint16_t hurt_state = 55;  // a unit's hurt reaction

class EffectHits : public BattleTest {
 protected:
  EffectHits() {
    game_dir = dir_.str();
    init_fight_field((dir_.str() + "\\ACT").c_str());
    install_item_data(objdata_gll({
        ObjectRecord().name("hero"),
        ObjectRecord().name("slime").kind(110).level(1).growth({10, 10, 10, 10, 10, 10, 10, 10}),
        ObjectRecord().name("sword").tag(tag_atk_script, {op16(sword_atk)}),
    }));
    kit::BattlefieldSpec field;
    field.world_act = 7;
    field.enemies = {{slime, 0, 0, 300, 0, 0}};
    const auto bytes = kit::battlefield_dat({field}, 2);
    dir_.write("ACT/Battlefield.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Set_3dActPath((dir_.path() / "ACT").string().c_str());
    RoleData& r = gmRoleData[0];
    r = RoleData{};
    r.object_id = hero;
    r.hp = r.max_hp = 100;
    r.stats[stat_level] = 1;
    r.stats[stat_attack] = 40;
    r.stats[stat_speed] = 500;
    r.equip[0] = sword;
    set_flag(party_member_flags[0]);
    GameMode = mode_field;
  }
  ~EffectHits() override {
    if (test_flag(flag_battle)) fight_end();
    Close_3dAct();
    free_fight_atk_data();
    install_item_data({});
    gmRoleData[0] = RoleData{};
    clear_flag(party_member_flags[0]);
    GameMode = mode_field;
  }

  // The spell's animation and the sword's script, then the battle.
  bool start(const std::string& spell, const std::string& atk) {
    kit::write_act_archives((dir_.path() / "ACT").string(),
                            {{spell_act, kit::act_block({kit::act_script(spell)})}});
    if (Init_3dAct() != 1) return false;
    install_atk_data(atk_gll_image({{sword_atk, assemble_atk(atk)}}));
    if (SFLB_Call_Fight(1) != 1) return false;
    gmFightMan[fight_first_enemy].monster.hp = gmFightMan[fight_first_enemy].monster.max_hp = slime_hp;
    gmFightMan[0].sure_hit = 1;  // the damage rule's roll does not miss
    return true;
  }

  struct Seen {
    bool hurt = false;
    bool effect = false;
  };
  // Battle frames as the game runs them, the menu's attack chosen on the slime, until the
  // attack has ended.
  static Seen attack() {
    Seen seen;
    bool acted = false;
    for (int f = 0; f < 600; ++f) {
      if (fight_menu_state == 1 || fight_menu_state == 3) fight_cmd_confirm();
      fight_update();
      fight_draw();
      seen.effect |= !is_special_effect_list_empty();
      seen.hurt |= gmFightMan[fight_first_enemy].state == hurt_state;
      acted |= ActMan == 0;
      if (acted && ActMan < 0) break;
    }
    return seen;
  }

  TempFolder dir_{true};
};

// Bit 31 of a hit event applies the damage rule (the slime loses HP and flinches); bit 30 alone
// only plays the hurt reaction; a travelling effect's arrival is a damage hit of its own.
TEST_F(EffectHits, AnEffectsHitsReachItsTargetInBattle) {
  struct Case {
    const char* what;
    std::string spell, atk;
    bool damages;
  } cases[] = {
      {"hit event", "PA 0; ED; PA 1; 100; ED; PA 2; ED; O2", "effect_at_targets 5001 0; wait_effect 5001 0; end",
       true},
      {"hurt event", "PA 0; ED; PA 1; 101; ED; PA 2; ED; O2", "effect_at_targets 5001 0; wait_effect 5001 0; end",
       false},
      {"arrival", "PA 0; ED; OV", "effect_travel 5001 0 4; wait_effect 5001 0; end", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(start(c.spell, c.atk));
    const Seen seen = attack();
    EXPECT_TRUE(seen.effect) << "the attack played its effect";
    EXPECT_EQ(ActMan, -1) << "the attack ended";
    EXPECT_TRUE(seen.hurt) << "the slime flinched";
    const FightMan& target = gmFightMan[fight_first_enemy];
    if (c.damages) {
      EXPECT_LT(target.CurrentHp(), slime_hp);
    } else {
      EXPECT_EQ(target.CurrentHp(), slime_hp);
    }
    fight_end();
    Close_3dAct();
  }
}

}  // namespace
}  // namespace fight_effect_hits_test
