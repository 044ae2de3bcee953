// The sample game's summoner played as a process: his eggs come with the first talk only, and the
// mark of his gift goes into the save, so that a loaded game does not get them again.
#include <gtest/gtest.h>

#include "tests/app/sample_run.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_scripts.h"

namespace {

using sample_run::bag_of;
using sample_run::flag_of;
using sample_run::play_to_saved_slot;
using sample_run::read_slot_zero;
using sample_run::run_script;

int eggs_of(const SaveImage& image) {
  const auto bag = bag_of(image);
  const auto it = bag.find(fixtures::sample_egg);
  return it == bag.end() ? 0 : it->second;
}

TEST(SummonerGiftProcess, TheEggsComeOnceAcrossTalksAndALoadedSave) {
  fixtures::TempFolder dir;
  SaveImage twice;
  ASSERT_TRUE(play_to_saved_slot(dir, "summoner_twice.txt", twice));
  EXPECT_EQ(eggs_of(twice), 3) << "two talks";
  EXPECT_TRUE(flag_of(twice, fixtures::sample_flag_summoner_gave));
  EXPECT_TRUE(flag_of(twice, fixtures::sample_summon_flag));

  ASSERT_EQ(run_script(dir, "summoner_after_load.txt"), 0) << dir.read("qorv.out");
  SaveImage loaded;
  ASSERT_TRUE(read_slot_zero(dir, loaded)) << dir.read("debug.txt");
  EXPECT_GT(loaded.header.play_time, twice.header.play_time) << "saved again after the load";
  EXPECT_EQ(eggs_of(loaded), 3) << "a talk after the load";
  EXPECT_TRUE(flag_of(loaded, fixtures::sample_flag_summoner_gave));
}

}  // namespace
