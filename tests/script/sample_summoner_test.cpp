// The sample game's summoner in the village, his talk run from the sample's own talk file: the
// first talk gives the party three sealing eggs, unlocks the wolf and opens the summoning list;
// later talks only open the list again, so that talking to him never mints eggs.
#include "core/flags.h"
#include "data/item_list.h"
#include "data/object_db.h"
#include "data/party.h"
#include "script/talk_interpreter.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/fixtures/sample_scripts.h"
#include "tests/script/script_test.h"
#include "ui/summon/summon.h"
#include "ui/talk_msg.h"

namespace {
using namespace script_test;

constexpr std::uint16_t summoner_role = 0xFF01;

class SampleSummoner : public ScriptTest {
 protected:
  SampleSummoner() {
    dir.write("ObjData.GLL", fixtures::as_string(fixtures::sample_data_file("ObjData.GLL")));
    SFINIT0_open_item_data();
    open_item_data();
    for (const auto& [name, bytes] : fixtures::sample_script_files())
      if (name == fixtures::talk_file_name(0)) {
        EXPECT_TRUE(install_talk_file(0, bytes));
      }
    clear_flag(fixtures::sample_summon_flag);
    clear_flag(fixtures::sample_flag_summoner_gave);
  }
  ~SampleSummoner() override {
    if (summon_is_open()) close_summon();
    clear_flag(fixtures::sample_summon_flag);
    clear_flag(fixtures::sample_flag_summoner_gave);
    del_all_talkmsg();
    free_party_items();
  }
  // One talk with the summoner: the list it opens is closed again, and the talk runs to its end.
  void talk() {
    MapRole& ev = queue(kit::sample_summon_talk, summoner_role);
    bool opened = false;
    for (int slice = 0; slice < 8 && ev.RoleID == summoner_role; ++slice) {
      run_talk(&ev);
      if (summon_is_open()) {
        opened = true;
        close_summon();
      }
    }
    EXPECT_TRUE(opened) << "the summoning list did not open";
    EXPECT_NE(ev.RoleID, summoner_role) << "the talk did not end";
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
