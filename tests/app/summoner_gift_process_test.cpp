// The sample game's summoner played as a process: her eggs come with the first talk only, and the
// mark of her gift goes into the save, so that a loaded game does not get them again. The
// settlement a new game starts with (founded when the title first shows, before the base camp is
// ever opened) takes her teacher and smith at that first talk.
#include <gtest/gtest.h>

#include <vector>

#include "base/base_numbers.h"
#include "base/rules/house_record.h"
#include "tests/app/sample_run.h"
#include "tests/fixtures/sample_base.h"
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

// The residents of the saved houses, slot by slot.
std::vector<int> residents_of(const SaveImage& image) {
  std::vector<int> list;
  for (const HouseImage& bytes : image.houses) {
    HouseRecord h{};
    house_from_image(bytes, h);
    for (const ResidentSlot& slot : h.residents)
      if (slot.monster) list.push_back(slot.monster);
  }
  return list;
}

TEST(SummonerGiftProcess, TheEggsComeOnceAcrossTalksAndALoadedSave) {
  fixtures::TempFolder dir;
  SaveImage twice;
  ASSERT_TRUE(play_to_saved_slot(dir, "summoner_twice.txt", twice));
  EXPECT_EQ(eggs_of(twice), 3) << "two talks";
  EXPECT_TRUE(flag_of(twice, fixtures::sample_flag_summoner_gave));
  EXPECT_TRUE(flag_of(twice, fixtures::sample_summon_flag));
  EXPECT_EQ(residents_of(twice), (std::vector<int>{default_resident, fixtures::sample_teacher, fixtures::sample_smith}))
      << "the teacher and the smith move in once";

  ASSERT_EQ(run_script(dir, "summoner_after_load.txt"), 0) << dir.read("qorv.out");
  SaveImage loaded;
  ASSERT_TRUE(read_slot_zero(dir, loaded)) << dir.read("debug.txt");
  EXPECT_GT(loaded.header.play_time, twice.header.play_time) << "saved again after the load";
  EXPECT_EQ(eggs_of(loaded), 3) << "a talk after the load";
  EXPECT_TRUE(flag_of(loaded, fixtures::sample_flag_summoner_gave));
  EXPECT_EQ(residents_of(loaded), residents_of(twice)) << "a talk after the load brings nobody";
}

}  // namespace
