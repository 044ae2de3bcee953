// The battle HUD's talisman gauge (gains by side and element, the spill after landing, the full
// gauge, the clearing talisman), the party panels' bars and the monster data panel's texts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/hud/fight_hud.h"
#include "battle/hud/monster_panel.h"
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/effect_dat.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/battle/battle_test.h"

namespace fight_hud_test {
namespace {
using namespace battle_test;

class Hud : public BattleTest {
 protected:
  Hud() { fight_hud_reset(); }
  ~Hud() override { fight_hud_reset(); }
  // A gauge holding count talismans of element for side, settled.
  static void hold(int side, int element, int count) {
    fight_hud_reset();
    if (count == 0) return;
    talisman_gain(std::uint16_t(side), std::uint8_t(element), std::uint8_t(count));
    talisman_land();
  }
};

TEST_F(Hud, TalismansSettleByOwnerAndElementWhenTheyLand) {
  struct Case {
    int side, element, count;           // the gauge before
    int gain_side, gain_element, gain;  // the talismans gained
    int after_count, after_element, after_side;
  } cases[] = {
      {0, 0, 0, 1, 1, 2, 2, 1, 1},  // onto an empty gauge
      {1, 1, 2, 1, 1, 1, 3, 1, 1},  // the owner adds more of its element
      {1, 1, 2, 2, 2, 3, 1, 2, 2},  // more of another element: the rest takes the gauge
      {1, 1, 3, 2, 2, 1, 2, 1, 1},  // fewer of another element: the owner keeps the rest
      {1, 1, 2, 2, 2, 2, 0, 0, 1},  // as many: nothing is left
      {1, 1, 3, 1, 2, 1, 1, 2, 1},  // the owner's new element replaces its old
      {1, 1, 2, 2, 1, 2, 3, 1, 2},  // the other side's talismans of the same element join
      {1, 1, 2, 2, 0, 1, 0, 0, 0},  // a clearing talisman empties the gauge
  };
  for (const Case& c : cases) {
    hold(c.side, c.element, c.count);
    talisman_gain(std::uint16_t(c.gain_side), std::uint8_t(c.gain_element), std::uint8_t(c.gain));
    EXPECT_EQ(talisman_gauge.animating, 1);
    talisman_land();
    const std::string at = std::to_string(c.count) + "x" + std::to_string(c.element) + " + " + std::to_string(c.gain) +
                           "x" + std::to_string(c.gain_element);
    EXPECT_EQ(talisman_count, c.after_count) << at;
    EXPECT_EQ(talisman_element, c.after_element) << at;
    EXPECT_EQ(talisman_gauge.side, c.after_side) << at;
    for (int i = 0; i < talisman_count; ++i) {
      EXPECT_EQ(talisman_gauge.slots[i].element, c.after_element) << at << " slot " << i;
      EXPECT_EQ(talisman_gauge.slots[i].y, 4 + 4 * i) << at << " slot " << i;
    }
  }
}

TEST_F(Hud, AFullGaugeTakesNoMoreOfItsOwnersElement) {
  hold(1, 1, 3);
  talisman_gain(1, 1, 1, 100, 100);
  EXPECT_EQ(talisman_gauge.animating, 0) << "no talisman flies";
  EXPECT_EQ(talisman_count, 3);
  EXPECT_EQ(talisman_element, 1);
}

TEST_F(Hud, TheNewTopSlotTakesTheElementAndFliesFromThePoint) {
  talisman_gain(1, 1, 2, 300, 200);
  EXPECT_EQ(talisman_count, 2);
  EXPECT_EQ(talisman_gauge.slots[1].element, 1);
  int frames = 0;
  int first_x = 0, first_y = 0, last_x = 0, last_y = 0;
  while (talisman_gauge.animating && frames < 500) {
    last_x = talisman_gauge.slots[1].x, last_y = talisman_gauge.slots[1].y;
    draw_talisman_gauge();
    if (frames++ == 0) first_x = talisman_gauge.slots[1].x, first_y = talisman_gauge.slots[1].y;
  }
  EXPECT_EQ(talisman_gauge.animating, 0) << "the flight lands";
  EXPECT_GT(first_x, 200) << "it starts at the point";
  EXPECT_GT(first_y, 130);
  // Each frame it flies a tenth of the way left: from (300, 200) toward the top slot's rest
  // (0, 8), first to (270, 180.8).
  EXPECT_EQ(first_x, 270);
  EXPECT_EQ(first_y, 180);
  // The last step before it lands: by the gauge (onto an empty gauge every slot takes the new
  // element and the talisman comes down to the top slot's rest).
  EXPECT_LE(std::abs(last_x), 8);
  EXPECT_GE(last_y, 4 + 4 * 1);
  EXPECT_LE(last_y, 4 + 4 * 1 + 8);
  EXPECT_EQ(talisman_gauge.slots[1].y, 4 + 4 * 1) << "landed, the slot rests";
  EXPECT_GT(frames, 1) << "it flies before it lands";
  EXPECT_EQ(talisman_count, 2);
}

TEST_F(Hud, OneMoreForTheOwnerFliesOnlyItsOwnSlotOneStepBelowIt) {
  hold(1, 1, 1);
  talisman_gain(1, 1, 1, 300, 200);
  ASSERT_EQ(talisman_count, 2);
  EXPECT_EQ(talisman_gauge.slots[0].y, 4) << "the talisman already held stays";
  int y = 0;
  for (int f = 0; f < 500 && talisman_gauge.animating; ++f) {
    y = talisman_gauge.slots[1].y;
    draw_talisman_gauge();
  }
  EXPECT_EQ(y, 4 + 4 * 2) << "the flight ends one step below the top slot's rest";
  EXPECT_EQ(talisman_gauge.slots[1].y, 4 + 4 * 1) << "and the slot settles at its rest";
  EXPECT_EQ(talisman_element, 1);
}

// A gain of the held element by the holding side spills nothing, whatever an earlier gain left
// to spill: after it lands the gauge holds one more of its element and nothing more happens.
TEST_F(Hud, APlainGainSpillsNothing) {
  hold(1, 1, 1);
  talisman_gauge.spill_count = 2, talisman_gauge.spill_element = 3;  // an earlier gain's
  talisman_gain(1, 1, 1, 300, 200);
  EXPECT_EQ(talisman_gauge.spill_count, 0);
  for (int f = 0; f < 500 && talisman_gauge.animating; ++f) draw_talisman_gauge();
  EXPECT_EQ(talisman_count, 2);
  EXPECT_EQ(talisman_element, 1);
  EXPECT_EQ(talisman_gauge.spill_count, 0);
}

TEST_F(Hud, ClearingEmptiesTheWholeGauge) {
  hold(2, 3, 2);
  talisman_gain(1, 1, 1);
  talisman_clear();
  EXPECT_EQ(talisman_count, 0);
  EXPECT_EQ(talisman_element, 0);
  EXPECT_EQ(talisman_gauge.side, 0);
  EXPECT_EQ(talisman_gauge.animating, 0);
  EXPECT_EQ(talisman_gauge.spill_count, 0);
}

// The talisman bursts (effect 1100) where its flight lands; a decided battle bursts its gauge at
// the first slot, and an empty gauge does not burst.
TEST_F(Hud, ATalismanBurstsWhereItLandsAndADecidedGaugeAtItsFirstSlot) {
  fixtures::TempFolder dir;
  const auto bytes = kit::effect_dat_file({{1100, kit::smoke_def(0)}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  talisman_gain(1, 1, 2, 300, 200);
  for (int f = 0; f < 500 && talisman_gauge.animating; ++f) draw_talisman_gauge();
  ASSERT_EQ(fight_unit_effects.size(), 1);
  const ParticleEmitter* landed = fight_unit_effects.get(0);
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(landed->position.x, 0.0f);
  EXPECT_EQ(landed->position.y, 4.0f + 4 * 1) << "where the flight ends: the top slot's rest";
  talisman_gauge.slots[0].x = 20;  // the first slot moved, so that its place shows
  talisman_clear();
  ASSERT_EQ(fight_unit_effects.size(), 2);
  const ParticleEmitter* decided = fight_unit_effects.get(1);
  ASSERT_NE(decided, nullptr);
  EXPECT_EQ(decided->position.x, 20.0f);
  EXPECT_EQ(decided->position.y, 4.0f);
  talisman_clear();
  EXPECT_EQ(fight_unit_effects.size(), 2) << "nothing bursts from an empty gauge";
  fight_unit_effects.clear();
  set_effect_path("");
}

// A gain of no talismans onto an empty gauge leaves no slot for a flight: nothing flies, nothing
// bursts, and the next gain flies as on any empty gauge.
TEST_F(Hud, AGainOfNoTalismansOnAnEmptyGaugeDoesNothing) {
  fixtures::TempFolder dir;
  const auto bytes = kit::effect_dat_file({{1100, kit::smoke_def(0)}});
  dir.write("ACT/Effect.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  set_effect_path((dir.path() / "ACT").string().c_str());
  fight_unit_effects.clear();
  talisman_gain(1, 2, 0, 300, 200);
  EXPECT_EQ(talisman_gauge.animating, 0) << "no talisman flies";
  EXPECT_EQ(talisman_count, 0);
  for (int f = 0; f < 50; ++f) draw_talisman_gauge();
  EXPECT_EQ(fight_unit_effects.size(), 0) << "nothing lands, nothing bursts";
  EXPECT_EQ(talisman_count, 0);
  talisman_gain(1, 2, 1, 300, 200);
  EXPECT_EQ(talisman_gauge.animating, 1);
  for (int f = 0; f < 500 && talisman_gauge.animating; ++f) draw_talisman_gauge();
  EXPECT_EQ(talisman_count, 1);
  EXPECT_EQ(talisman_element, 2);
  EXPECT_EQ(fight_unit_effects.size(), 1) << "the real gain lands and bursts";
  fight_unit_effects.clear();
  set_effect_path("");
}

TEST_F(Hud, PartyBarsFillByTheirShareAndAreEmptyWithoutAMaximum) {
  struct Case {
    int row, value, maximum, width;
  } cases[] = {
      {0, 50, 100, 41},  // HP: 82 pixels long
      {1, 20, 40, 42},   // MP and SP: 84
      {2, 30, 30, 84},
      {0, 150, 100, 82},  // over the maximum: full, no further
      {0, 50, 0, 0},      // no maximum: empty, not a division by zero
      {1, 5, 0, 0},
      {2, -5, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hud_bar_width(c.row, c.value, c.maximum), c.width) << c.row << ": " << c.value << "/" << c.maximum;
}

TEST_F(Hud, TheMonsterPanelShowsLiveValuesOrHidesEveryOne) {
  ItemData rec{};
  std::strcpy(rec.NAME, "slime");
  rec.level = 7;
  rec.hp = 40, rec.max_hp = 90;
  rec.mp = 5, rec.max_mp = 6;
  rec.sp = 1, rec.max_sp = 2;
  rec.stats[combat_attack] = std::uint16_t(-3);
  rec.stats[11] = 0x1FE;  // the speed byte is the low one
  rec.stats[combat_defence] = 21;
  rec.stats[10] = 99;  // the hit value has no row
  rec.stats[combat_magic_attack] = std::uint16_t(-8);
  rec.stats[combat_magic_defence] = 33;
  rec.stats[combat_value_14] = 12;
  MonsterPanelRow rows[monster_panel_rows];
  monster_panel_texts(rec, 1, rows);
  const char* shown[] = {"slime", "7", "40/90", "5/6", "1/2", "-3", "21", "254", "-8", "33", "12"};
  for (int r = 0; r < monster_panel_rows; ++r) EXPECT_STREQ(rows[r].value, shown[r]) << r;
  rec.hp = 10;
  monster_panel_texts(rec, 1, rows);
  EXPECT_STREQ(rows[2].value, "10/90");
  monster_panel_texts(rec, 0, rows);
  for (int r = 0; r < monster_panel_rows; ++r) {
    EXPECT_STREQ(rows[r].value, "??????") << r;
    EXPECT_NE(rows[r].label, nullptr);
  }
}

}  // namespace
}  // namespace fight_hud_test
