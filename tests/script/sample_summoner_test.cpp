// The sample game's summoner in the village, his talk run from the sample's own talk file: the
// first talk gives the party three sealing eggs, unlocks the wolf and opens the summoning list;
// later talks only open the list again, so that talking to him never mints eggs.
#include "core/flags.h"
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
