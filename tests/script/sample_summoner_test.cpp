// The sample game's summoner in the village, his talk run from the sample's own talk file: the
// first talk gives the party three sealing eggs, unlocks the wolf and opens the summoning list;
// later talks only open the list again, so that talking to him never mints eggs.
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
  }
  ~SampleSummoner() override {
    if (summon_is_open()) close_summon();
    clear_flag(fixtures::sample_summon_flag);
    clear_flag(fixtures::sample_flag_summoner_gave);
    free_all_houses();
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
// hall lists as a master. The settlement is the one the base camp's first visit founds: the one
// dwelling and its resident, and no other house.
TEST_F(SampleSummoner, TheFirstTalkBringsATeacherIntoTheDwelling) {
  free_all_houses();
  ASSERT_NE(add_default_house(9901, 5700, 200, 5700, 0), nullptr);
  ASSERT_EQ(add_resident(default_resident), 1);
  talk();
  EXPECT_EQ(is_resident(fixtures::sample_teacher), 1);
  EXPECT_EQ(has_free_resident_slot(), 0) << "the summon then finds no room";
  ItemData teacher, spell;
  ASSERT_EQ(read_Item(fixtures::sample_teacher, &teacher), 1);
  ASSERT_NE(teacher.teach_spell, 0);
  ASSERT_EQ(read_Item(teacher.teach_spell, &spell), 1);
  EXPECT_EQ(spell.level, 1);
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
