// The new-game reset: a fresh start looks at the leader from behind and above, not from its feet.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/rules/escort.h"
#include "battle/fight_globals.h"
#include "base/rules/resources.h"
#include "battle/fame/fame.h"
#include "core/flags.h"
#include "core/frame_timer.h"
#include "core/game_state_words.h"
#include "core/game_mode.h"
#include "core/key_mapping.h"
#include "data/magic_study.h"
#include "data/map_role.h"
#include "data/party.h"
#include "field/field_camera_state.h"
#include "field/map_change.h"
#include "field/role_path.h"
#include "field/world_map.h"
#include "script/ai_run.h"
#include "script/talk_queue.h"
#include "script/talk_state_words.h"
#include "ui/title/new_game.h"

namespace {

TEST(NewGameCamera, TheResetPutsTheFieldCameraBehindAndAboveItsPoint) {
  field_camera.set_distance(0);
  field_camera.set_angles(0, 45, 0);
  field_camera_state.distance = 7;
  reset_game();
  float distance = 0, look = 0, pitch = 0, yaw = 0;
  field_camera.get_distance(&distance, nullptr);
  field_camera.get_look_distance(&look, nullptr);
  field_camera.get_angles(&pitch, &yaw, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(distance, 1250.0f);
  EXPECT_EQ(look, 1250.0f);
  EXPECT_EQ(pitch, 10.0f);
  EXPECT_EQ(yaw, 0.0f);
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  EXPECT_EQ(field_camera_state.distance, 1250.0f);
  EXPECT_EQ(field_camera_state.target_angles[0], 10.0f);
  EXPECT_EQ(field_camera_state.dist_speed, 25.0f);
  EXPECT_EQ(field_camera_state.angle_divisor, 3.0f);
}

// A new game started after playing one keeps none of the old party's stores and counters.
TEST(NewGameCounters, TheResetEmptiesThePartysStoresAndCounters) {
  struct Counter {
    std::string name;
    std::int32_t* value;
  };
  const Counter counters[] = {{"money", &party_money}, {"wood", &party_wood}, {"metal", &party_metal},
                              {"coal", &party_coal}};
  for (const Counter& c : counters) *c.value = 4321;
  gmMagicStudyCount = 3;
  player_role_index = 2;
  play_time = 98765;
  treasure_seconds = 1790;  // half a minute before the treasure that grows with play
  pet_monster = 7;
  for (int w : {state_word_battles_left, state_word_minimap_mode, 32}) game_state_words[w] = 3;
  ai_walk_speed = 30.0f;
  reset_game();
  for (const Counter& c : counters) EXPECT_EQ(*c.value, 0) << c.name;
  EXPECT_EQ(gmMagicStudyCount, 0);
  EXPECT_EQ(player_role_index, 0);
  EXPECT_EQ(play_time, 0u);
  EXPECT_EQ(treasure_seconds, 0u) << "the old game's play counts toward the new game's treasure";
  for (int w = 0; w < game_state_word_count; ++w) EXPECT_EQ(game_state_words[w], 0u) << "engine-state word " << w;
  EXPECT_EQ(ai_walk_speed, ai_start_walk_speed) << "the AI paths' speed the last game set";
}

// A new game starts with no talk queued by the old one.
TEST(NewGameTalks, TheResetDropsTheQueuedTalks) {
  MapRole speaker{};
  speaker.RoleID = 7;
  speaker.TALK = 33;
  ASSERT_EQ(add_talks_proc(&speaker), 1);
  ASSERT_EQ(find_talks_proc(7), 33);
  reset_game();
  EXPECT_EQ(find_talks_proc(7), 0);
  clear_talks_proc();
}


// A new game's camera eye glides 20 a frame when a talk later lets it glide, whatever speed the
// game played before left it.
TEST(NewGameCamera, TheResetGlidesTheEyeTwentyAFrame) {
  field_camera.set_eye_speed(50);
  reset_game();
  G3dVector from{};
  field_camera.get_eye(&from);
  field_camera.set_eye_xyz(from.x + 1000, from.y, from.z);
  field_camera.set_eye_mode(camera_eye_glides);
  field_camera.update();
  G3dVector to{};
  field_camera.get_eye(&to);
  EXPECT_FLOAT_EQ(to.x - from.x, 20.0f);
  EXPECT_EQ(to.z, from.z);
  reset_game();
}

// A new game started from the title or after a game carries nothing of the frame loop over: no
// quit asked (the window would close), no frame already due, no input wait running, the field's
// mode (also as the mode a screen goes back to) and a clock that starts again from 0.
TEST(NewGameCounters, TheResetStartsTheFrameLoopInTheFieldWithNothingPending) {
  struct Counter {
    std::string name;
    int* value;
    int after;
  };
  const Counter counters[] = {{"quit request", &quit_request, 0}, {"frame due", &frame_due, 0},
                              {"input wait", &input_wait_frames, 0}, {"mode", &GameMode, mode_field},
                              {"saved mode", &SavedGameMode, mode_field}};
  for (const Counter& c : counters) *c.value = 7;
  talk_box_state = 0x8000;
  game_clock = 123456;
  reset_game();
  for (const Counter& c : counters) EXPECT_EQ(*c.value, c.after) << c.name;
  EXPECT_EQ(talk_box_state, 0u);
  EXPECT_EQ(game_clock, 0u);
}


// Nor does it keep anything of the old game's world: the party's magic, the study under way, the
// escorts, the talks' state words, the place the leader entered the map at, the map's roles, the
// fame block and the pointer's place.
TEST(NewGameWorld, TheResetKeepsNothingOfTheOldGamesWorld) {
  party_magic[3].object = 12;
  party_magic[3].count = 2;
  current_study.spell_id = 7;
  current_study.progress = 40;
  escort_data[1].price = 900;
  talk_state_words[7] = 77;
  map_entry_pos = {11, -22, 33, 90};
  gmMapRole[2].RoleID = 0x0105;
  gmMapRole[2].X = 400;
  fame_block.cleared = 1;
  mouse_x = 300, mouse_y = 200;
  game_map_place = 3830;
  reset_game();
  EXPECT_EQ(party_magic[3].object, 0);
  EXPECT_EQ(party_magic[3].count, 0);
  EXPECT_EQ(current_study.spell_id, 0);
  EXPECT_EQ(current_study.progress, 0);
  EXPECT_EQ(escort_data[1].price, 0);
  EXPECT_EQ(talk_state_words[7], 0u);
  EXPECT_EQ(std::vector<float>({map_entry_pos.x, map_entry_pos.y, map_entry_pos.z, map_entry_pos.dir}),
            std::vector<float>(4, 0.0f));
  EXPECT_EQ(gmMapRole[2].RoleID, 0);
  EXPECT_EQ(gmMapRole[2].X, 0.0f);
  EXPECT_EQ(fame_block.cleared, 0);
  EXPECT_EQ(mouse_x, 0);
  EXPECT_EQ(mouse_y, 0);
  EXPECT_EQ(game_map_place, game_map_start_place) << "the world map opens on the old game's place";
}

// A walk of the old game ends with the reset: its role takes no further step or turn of it.
TEST(NewGameWorld, TheResetEndsTheOldGamesWalks) {
  reset_game();
  MapRole& walker = gmMapRole[1];
  walker.RoleID = 0x0105;
  RolePath walk;
  walk.role = &walker;
  walk.flags = path_walk_frames;
  walk.frame_count = 100;
  walk.dir = 90;
  add_role_path(&walk);
  ASSERT_EQ(role_path_count, 1);
  reset_game();
  EXPECT_EQ(role_path_count, 0);
  run_role_paths();
  EXPECT_EQ(walker.DIR, 0.0f) << "no walk turns the role";
  del_all_role_path();
  reset_game();
}

}  // namespace
