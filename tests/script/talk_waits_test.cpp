// Every talk opcode that waits has an end: given what it waits on cannot be had (no such role, no
// animation, no video, a camera or a path that cannot move, a box that is not open), the talk goes
// on, or ends with its report, within a bounded number of field frames.
#include <functional>
#include <string>

#include "core/frame_timer.h"
#include "core/game_mode.h"
#include "field/act_camera.h"
#include "field/field_camera_state.h"
#include "field/field_controller.h"
#include "field/role_path.h"
#include "field/scene_anim.h"
#include "script/talk_ops.h"
#include "sound/music_director.h"
#include "tests/script/talk_group_test.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"
#include "ui/text_button.h"

namespace talk_waits_test {
namespace {
using namespace script_test;

constexpr std::uint16_t nowhere = 3003;  // a role that is not on the map
constexpr int frame_bound = 300;         // about ten seconds of play

class TalkWaits : public TalkGroupTest {
 protected:
  TalkWaits() {
    GameMode = mode_field;
    villager_role().X = 1000, villager_role().Z = 1000;
  }
  ~TalkWaits() override {
    del_all_ani();
    del_all_role_path();
    del_all_talkmsg();
    del_all_tbutton();
    act_camera_running = 0;
    field_camera = Camera{};
    field_camera_state = FieldCameraState{};
  }

 public:
  MapRole& villager_role() { return gmMapRole[villager_index]; }

 protected:

  // One field frame: the roles, the talk queue and the paths, the scene animations, the animated
  // camera and the field camera, the music, the clock.
  static void frame() {
    game_clock += 29;
    update_field_roles();
    play_ani();
    if (test_flag(flag_act_camera)) update_act_camera();
    field_camera.update();
    music_director.Update();
  }
};

// The waits of the talk opcode table, each on what cannot be had. A case's script sets flag 600
// after the wait; "ends" cases stop the talk instead, with their report.
TEST_F(TalkWaits, EveryWaitEndsOnWhatCannotBeHad) {
  struct Case {
    const char* what;
    std::string script;  // followed by "; set_flag 600; end"
    std::function<void(TalkWaits&)> set_up;
    bool talk_ends;  // true: the talk stops at the wait (its question cannot be answered)
  } cases[] = {
      {"9 the longest of its own times", "timed_wait 30", nullptr, false},
      {"13 the box of a role not here", "wait_box 3003", nullptr, false},
      {"13 a role with no box open", "wait_box 1001", nullptr, false},
      {"17 a question with no box", "choice [@a @a]; a: nothing", nullptr, true},
      {"32 the path of a role not here", "wait_path 3003", nullptr, false},
      {"32 a path of speed 0", "walk_speed 0; walk_to 1001 5000L 0L 5000L; wait_path 1001; run_speed", nullptr,
       false},
      // A camera speed of 0 or below moves the camera 1 a frame (a thousandth of a degree for angles).
      {"68 a camera point of speed 0", "camera_interp 2; point_speed 0; camera_point 200L 0L 0L", nullptr, false},
      {"69 camera angles of speed 0", "camera_interp 2; angle_speed 0; camera_angles 0 0 0 0", nullptr, false},
      {"70 a camera distance of speed 0", "camera_interp 2; distance_speed 0; camera_distance 200", nullptr,
       false},
      {"71 the camera on a role not here", "camera_follow 2 3003 100", nullptr, false},
      {"51 a tint of step 0", "tint_fade 0 10 20 30", nullptr, false},
      {"53 an alpha fade of step 0", "alpha_fade 0 0 0 0 0 255", nullptr, false},
      {"85 a tile fade never started", "wait_tile_fade", nullptr, false},
      {"87 the animation of a role not here", "wait_role_anim 3003 0", nullptr, false},
      {"87 the end of a role animation that cannot be had", "wait_role_anim 1001 0",
       [](TalkWaits& t) { t.villager_role().anim.act = 4444; }, false},
      {"90 a video that cannot be opened", "video \"none.bik\"", nullptr, false},
      {"95 a scene animation that cannot be had", "moving_ani 0 0 0 900 0 0 5 4444 3; wait_ani 4444 3", nullptr,
       false},
      {"95 a role's scene animation that cannot be had (48)", "role_ani 1001 4444 3; wait_ani 4444 3", nullptr,
       false},
      {"95 a screen animation that cannot be had (55)", "screen_ani 4444 3 10 10 5; wait_ani 4444 3", nullptr,
       false},
      {"96 a scene animation that cannot be had", "ani_at_role 1001 4444 3; del_ani 4444 3", nullptr, false},
      {"97 the animation of a role not here", "wait_role_act 3003 0", nullptr, false},
      {"97 a role animation that cannot be had", "wait_role_act 1001 0",
       [](TalkWaits& t) { t.villager_role().anim.act = 4444; }, false},
      {"98 a frame of no video", "wait_video_frame 5", nullptr, false},
      {"111 the jump of a role not here", "wait_jump 3003", nullptr, false},
      {"111 a jump of speed 0", "jump_role 1001 1500 0 1500 0 0; wait_jump 1001", nullptr, false},
      {"119 the turn of a role not here", "wait_turn 3003", nullptr, false},
      {"115 the view's way back at speed 0", "camera_interp 2; point_speed 0; view_return", nullptr, false},
      {"148 music that was never started", "wait_music", nullptr, false},
      {"150 a camera of speed 0", "camera_interp 2; point_speed 0; camera_point 200L 0L 0L; wait_camera", nullptr,
       false},
      {"158 the fade of a role not here", "wait_role_fade 3003", nullptr, false},
      {"261 an animated camera that cannot be had", "act_camera 4444 3; wait_act_camera 0; act_camera_end",
       nullptr, false},
      {"261 a frame of an animated camera that cannot be had",
       "act_camera 4444 3; wait_act_camera 7; act_camera_end", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_talks_proc();
    clear_flag(600);
    villager_role().anim = ActInstance{};
    villager_role().STATE = 0;
    field_camera = Camera{};
    field_camera_state = FieldCameraState{};
    if (c.set_up) c.set_up(*this);
    load_talk(5, c.script + "; set_flag 600; end");
    queue(5);
    int frames = 0;
    while (frames < frame_bound && !test_flag(600) && talk_queue_used > 0) {
      frame();
      ++frames;
    }
    if (c.talk_ends) {
      EXPECT_EQ(talk_queue_used, 0) << "the talk ends";
      EXPECT_FALSE(test_flag(600));
    } else {
      EXPECT_TRUE(test_flag(600)) << "still waiting after " << frames << " frames";
    }
    clear_talks_proc();
    del_all_ani();
    del_all_role_path();
    if (test_flag(flag_act_camera)) end_act_camera();
  }
}

}  // namespace
}  // namespace talk_waits_test
