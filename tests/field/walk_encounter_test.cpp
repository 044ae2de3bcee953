// Battles met on the field: Ctrl+F forces one wherever the leader stands, and a walking step
// that rolls one starts it unless the map allows no fight or a battle sequence has run out.
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/game_state_words.h"
#include "data/encounters.h"
#include "data/maps_db.h"
#include "field/field_controller.h"
#include "field/map_change.h"
#include "field/map_file.h"
#include "tests/field/field_controller_fixture.h"
#include "tests/fixtures/maps_writer.h"

namespace {
using walk_test::FieldController;

constexpr std::uint16_t map_number = 1, battle = 11;
constexpr int no_fight_flag = 300;

class WalkEncounters : public FieldController {
 protected:
  // One encounter set over the whole field whose walking steps roll at this percent, and one
  // battle area with one battle; the map's fights stop while the no-fight flag is set.
  void install(std::uint16_t percent) {
    fixtures::MapsDat db;
    db.encounter_sets = {{{{{1000, percent}, {0, 0}, {0, 0}, {0, 0}}}}};
    db.battle_areas = {{map_number, {0, 0, 0}, {1000, 200, 1000}, {battle}}};
    db.nofight = {{map_number, std::uint16_t(no_fight_flag)}};
    ASSERT_TRUE(install_maps_data(fixtures::maps_dat(db)));
    GetBtlAreaTable(map_number, &btl_area_head);
    map_record.map_number = map_number;
    map_record.encounter_set = 1;
  }
  ~WalkEncounters() override {
    free_btl_area_table();
    close_maps_data();
    game_state_words[state_word_battles_left] = 0;
    game_state_words[state_word_play_seconds] = 0;
  }
  // A battle's start resets the step counter; the test field has no battlefield to load, so the
  // battle itself ends at once and the field stays.
  static bool battle_called() { return encounter_step_count == 0; }
};

TEST_F(WalkEncounters, CtrlFForcesABattleWhereWalkingRollsNone) {
  install(0);
  encounter_step_count = 7;
  frame({'f'});
  EXPECT_EQ(encounter_step_count, 7) << "f alone";
  frame({key_lctrl});
  EXPECT_EQ(encounter_step_count, 7) << "Ctrl alone";
  frame({key_up});
  EXPECT_EQ(encounter_step_count, 8) << "a walking step at 0 percent";
  frame();
  game_state_words[state_word_play_seconds] = 1800;
  frame({key_rctrl, 'f', key_up});
  EXPECT_TRUE(battle_called());
  EXPECT_EQ(game_state_words[state_word_play_seconds], 1800u) << "the forced battle ends the frame's input";
}

TEST_F(WalkEncounters, NoFightMapsAndARunOutBattleSequenceStartNoBattle) {
  install(100);
  struct Case {
    const char* what;
    bool no_fight, sequence;
    bool frame_ends;  // the step's frame stops before the play-time count
  } cases[] = {
      {"a map whose fights are off", true, false, false},
      {"a battle sequence with no battle left", false, true, true},
      {"both", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.no_fight) set_flag(no_fight_flag);
    if (c.sequence) set_flag(flag_battle_sequence);
    game_state_words[state_word_battles_left] = 0;
    game_state_words[state_word_play_seconds] = 1800;
    encounter_step_count = 0;
    frame({key_up});
    EXPECT_EQ(encounter_step_count, 1) << "the step counts and starts no battle";
    EXPECT_EQ(game_state_words[state_word_play_seconds], c.frame_ends ? 1800u : 0u);
    clear_flag(no_fight_flag);
    clear_flag(flag_battle_sequence);
    frame();
  }
  // The same step with a battle left in the sequence, on a map that fights, starts the battle.
  set_flag(flag_battle_sequence);
  game_state_words[state_word_battles_left] = 2;
  frame({key_up});
  EXPECT_TRUE(battle_called());
}

}  // namespace
