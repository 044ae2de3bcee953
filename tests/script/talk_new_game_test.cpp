// What a talk cut short by the title (the title opcode, a lost battle, the system page) leaves to
// the next game: nothing. Each case runs a talk that sets some state and then goes to the title,
// whose entry runs the game's reset, and then looks at the next game as it plays.
#include <functional>
#include <string>

#include "data/maps_music.h"
#include "g3d/camera.h"
#include "g3d/view_zoom.h"
#include "script/talk_interpreter.h"
#include "script/talk_ops.h"
#include "script/talk_timer.h"
#include "core/game_mode.h"
#include "tests/script/talk_group_test.h"
#include "ui/screen_fade.h"

namespace script_test {
namespace {

class TalkNewGame : public TalkGroupTest {
 protected:
  // Runs the talk's slices up to the title; the test then plays in the game the title began.
  void run_to_title(const std::string& source) {
    MapRole& ev = start(source + "; title; end");
    for (int slice = 0; slice < 4 && GameMode != mode_title; ++slice) run_talk(&ev);
    ASSERT_EQ(GameMode, mode_title);
  }
  // The next game's leader and the villager on the map, and a talk 6 to start, which holds the
  // player while it runs.
  int next_game_leader() {
    const int leader = add_role(party_role_first);
    player_role_index = leader;
    add_role(villager);
    load_talk(6, "screen_shade 0 0 0; end");  // the first slice ends after the shade
    return leader;
  }
};

TEST_F(TalkNewGame, TheOldGamesCountdownDoesNotQueueItsTalkInTheNext) {
  run_to_title("set_timer 500 77");
  game_clock += 60000;
  tick_talk_timer();
  EXPECT_EQ(find_talks_proc(timer_speaker), 0) << "the old game's talk 77 queued in the new one";
  EXPECT_FALSE(talk_timer.running);
}

TEST_F(TalkNewGame, TheNextGamesTalksHoldThePlayerAgain) {
  run_to_title("player_free 1");
  const int leader = next_game_leader();
  MapRole& ev = queue(6, villager);
  run_talk(&ev);
  EXPECT_TRUE(gmMapRole[leader].STATE & state_held) << "the player walks free during the talk";
}

TEST_F(TalkNewGame, TheNextGamesMapsPlayTheirOwnMusic) {
  run_to_title("talk_music 3 0 0 0 1");
  EXPECT_NE(read_music_id(1), 2) << "a map's music is taken as held by a talk";
}

TEST_F(TalkNewGame, TheTalksShadeIsNotDrawnOverTheNextGame) {
  run_to_title("screen_shade 0 255 0");  // raised at once, drawn every frame after
  draw_screen_dim();
  EXPECT_EQ(screen_dim.alpha, 0);
  EXPECT_EQ(screen_dim.step, 0.0f) << "the shade stays drawn every frame";
}

TEST_F(TalkNewGame, TheNextGamesWalksGoAtTheNormalSpeed) {
  run_to_title("walk_speed 30");
  EXPECT_FLOAT_EQ(talk_walk_speed, talk_default_speed);
}

TEST_F(TalkNewGame, TheOldGamesZoomDoesNotFinishInTheNext) {
  run_to_title("view_zoom 2 100 30");
  for (int frame = 0; frame < 100; ++frame) update_view_zoom();
  EXPECT_EQ(view_scale, 10.0f) << "the old request zoomed the new game's view";
}

// A forced turn under snapping arrives at once and keeps its direction; the next game's first
// smooth turn then goes the short way, 5 degrees from 0 to 355 rather than up through 360.
TEST_F(TalkNewGame, TheNextGamesFirstSmoothTurnTakesTheShortWay) {
  run_to_title("camera_interp 1; control_on; camera_angles 10 20 0 1");
  field_camera.set_angle_interp(camera_constant_speed);
  field_camera.set_angle_speed(5000);
  float pitch = 0, yaw = 0;
  field_camera.get_angles(&pitch, nullptr, nullptr, nullptr, nullptr, nullptr);
  field_camera.set_angles(pitch, 350, 0);
  field_camera.update();
  field_camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
  EXPECT_FLOAT_EQ(yaw, 355.0f);
}

}  // namespace
}  // namespace script_test
