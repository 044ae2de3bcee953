// The sample game's mission role on the mountain path, its talk run from the sample's own talk
// file: the first talk accepts the mission, the second finishes it, gives the bell and takes the
// healer into the party, a third changes nothing. The log page lists missions by exactly these flags.
#include "core/flags.h"
#include "core/game_flags.h"
#include "tests/fixtures/sample_maps.h"
#include "tests/script/sample_talk_test.h"

namespace sample_mission_test {
namespace {
using namespace script_test;

constexpr std::uint16_t mission_role = 1101;

class SampleMission : public SampleTalkTest {
 protected:
  SampleMission() {
    role_ = add_role(mission_role);
    for (int n = 0; n < 2; ++n) {
      clear_flag(flag_mission_accepted_first + n);
      clear_flag(flag_mission_finished_first + n);
    }
    clear_flag(flag_member_1);
  }
  ~SampleMission() override {
    clear_flag(flag_member_1);
    gmMapRoleCount = 0;
  }
  // One talk with the role: its box is read and closed, and the talk runs to its end.
  void talk() {
    run_sample_talk(kit::sample_mission_talk, mission_role, [&] { gmMapRole[role_].STATE &= ~state_box_open; });
  }

  int role_ = 0;
};

TEST_F(SampleMission, TheFirstTalkAcceptsTheSecondFinishesAndRewards) {
  const int accepted = flag_mission_accepted_first + fixtures::sample_mission;
  const int finished = flag_mission_finished_first + fixtures::sample_mission;
  struct After {
    bool accepted, finished;
    int bells;
    bool healer_joined;
  } const expected[] = {{true, false, 0, false}, {true, true, 1, true}, {true, true, 1, true}};
  for (const After& e : expected) {
    talk();
    EXPECT_EQ(test_flag(accepted), e.accepted);
    EXPECT_EQ(test_flag(finished), e.finished);
    EXPECT_EQ(get_item_num(&party_bag, fixtures::sample_bell), e.bells);
    EXPECT_EQ(test_flag(party_member_flags[1]), e.healer_joined);
  }
  EXPECT_TRUE(messages().empty()) << dir.read("debug.txt");
}

}  // namespace
}  // namespace sample_mission_test
