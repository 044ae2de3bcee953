// The sample game's summoner on the path, her talk run from the sample's own talk file: the first
// talk gives the party three sealing eggs, unlocks the wolf and opens the summoning list; later
// talks only open the list again, so that talking to her never mints eggs. Her two monsters move
// in at the first talk that finds a dwelling with room, and only once.
#include <vector>

#include "base/base_numbers.h"
#include "base/rules/houses.h"
#include "base/rules/residents.h"
#include "core/flags.h"
#include "data/item_data.h"
#include "tests/fixtures/sample_base.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/script/sample_talk_test.h"
#include "ui/summon/summon.h"

namespace sample_summoner_test {
namespace {
using namespace script_test;

constexpr std::uint16_t summoner_role = 0xFF01;

class SampleSummoner : public SampleTalkTest {
 protected:
  SampleSummoner() {
    clear_flag(fixtures::sample_summon_flag);
    clear_flag(fixtures::sample_flag_summoner_gave);
    clear_flag(fixtures::sample_flag_summoner_brought);
    free_all_houses();
  }
  ~SampleSummoner() override {
    if (summon_is_open()) close_summon();
    clear_flag(fixtures::sample_summon_flag);
    clear_flag(fixtures::sample_flag_summoner_gave);
    clear_flag(fixtures::sample_flag_summoner_brought);
    free_all_houses();
  }
  // The settlement as the game founds it when the title first shows: one dwelling, its first
  // resident.
  static void found_settlement() {
    ASSERT_NE(add_default_house(9901, 5700, 200, 5700, 0), nullptr);
    ASSERT_EQ(add_resident(default_resident), 1);
  }
  // The residents of every house, slot by slot.
  static std::vector<std::uint16_t> residents() {
    std::vector<std::uint16_t> list;
    for (const auto& h : house_list)
      for (const auto& slot : h->residents)
        if (slot.monster) list.push_back(slot.monster);
    return list;
  }
  // One talk with the summoner: the list it opens is closed again, and the talk runs to its end.
  void talk() {
    bool opened = false;
    run_sample_talk(kit::sample_summon_talk, summoner_role, [&] {
      if (summon_is_open()) {
        opened = true;
        close_summon();
      }
    });
    EXPECT_TRUE(opened) << "the summoning list did not open";
  }
};

// The first talk brings the teacher into the settlement's dwelling, beside its first resident,
// and fills it: an idle resident who teaches a spell of the hall's first level, whom the training
// hall lists as a master.
TEST_F(SampleSummoner, TheFirstTalkBringsATeacherIntoTheDwelling) {
  found_settlement();
  talk();
  EXPECT_EQ(is_resident(fixtures::sample_teacher), 1);
  EXPECT_EQ(has_free_resident_slot(), 0) << "the summon then finds no room";
  ItemData teacher, spell;
  ASSERT_EQ(read_Item(fixtures::sample_teacher, &teacher), 1);
  ASSERT_NE(teacher.teach_spell, 0);
  ASSERT_EQ(read_Item(teacher.teach_spell, &spell), 1);
  EXPECT_EQ(spell.level, 1);
}

// Met while there is no dwelling (a game that has not founded its settlement), she gives only
// the eggs; the first talk once a dwelling has room brings her two monsters, and no later talk
// brings them again, even with room.
TEST_F(SampleSummoner, MetBeforeTheSettlementSheBringsTheMonstersAtTheNextTalk) {
  talk();
  EXPECT_EQ(get_item_num(&party_bag, fixtures::sample_egg), 3);
  EXPECT_TRUE(house_list.empty());
  found_settlement();
  talk();
  EXPECT_EQ(residents(), (std::vector<std::uint16_t>{default_resident, fixtures::sample_teacher, fixtures::sample_smith}));
  house_list[0]->capacity = 5;
  talk();
  EXPECT_EQ(residents().size(), 3u) << "brought once";
  EXPECT_EQ(get_item_num(&party_bag, fixtures::sample_egg), 3);
}

// With one slot left (a capture took the other) the teacher gets it.
TEST_F(SampleSummoner, TheTeacherTakesTheLastSlot) {
  found_settlement();
  ASSERT_EQ(add_resident(fixtures::sample_sentinel), 1);
  talk();
  EXPECT_EQ(is_resident(fixtures::sample_teacher), 1);
}

TEST_F(SampleSummoner, OnlyTheFirstTalkGivesEggs) {
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    talk();
    EXPECT_EQ(get_item_num(&party_bag, fixtures::sample_egg), 3);
    EXPECT_TRUE(test_flag(fixtures::sample_summon_flag));
  }
}

}  // namespace
}  // namespace sample_summoner_test
