// Talk opcodes of videos, free-standing scene animations and the animated camera. No video file
// opens here: a video under way is the flag the player sets while one plays.
#include <array>
#include <cstring>

#include "field/act_camera.h"
#include "field/field_camera_state.h"
#include "field/map_file.h"
#include "field/scene_anim.h"
#include "g3d/texture_file_cache.h"
#include "g3d/texture_file_cache_seams.h"
#include "script/talk_ops.h"
#include "sound/music_director.h"
#include "script/talk_timer.h"
#include "tests/fixtures/texture_kit.h"
#include "tests/g3d/model_folder.h"
#include "tests/script/talk_group_test.h"
#include "ui/talk_msg.h"

namespace talk_video_ops_test {
namespace {
using namespace script_test;

constexpr int map_music_mode = 1, silence_mode = 4;

class TalkVideo : public TalkGroupTest {
 protected:
  TalkVideo() {
    music_director.ChangeMode(map_music_mode, 1, 0);
    music_director.Update();
  }
  ~TalkVideo() override { del_all_ani(); }
  static AniNode* node(int n) {
    AniNode* a = gmAni.next;
    while (a && n-- > 0) a = a->next;
    return a;
  }
};

TEST_F(TalkVideo, AMissingVideoPassesOnceAndTheMusicComesBack) {
  for (bool no_wait : {false, true}) {
    SCOPED_TRACE(no_wait);
    clear_talks_proc();
    clear_flag(600);
    set_flag(flag_video);  // as the last video left it: the opening of this one decides
    MapRole& ev = start(std::string(no_wait ? "video_no_wait; " : "") + "video \"intro.bik\"; set_flag 600; end");
    if (no_wait) {
      EXPECT_TRUE(test_flag(flag_video_no_wait));
      run_talk(&ev);
    }
    EXPECT_STREQ(video_name, "intro.bik");
    EXPECT_FALSE(test_flag(flag_video));
    EXPECT_FALSE(test_flag(flag_video_no_wait));
    EXPECT_EQ(talk_box_state & talk_state_video, 0u);
    EXPECT_EQ(saved_music_mode, map_music_mode);
    EXPECT_EQ(music_director.requested_mode(), map_music_mode) << "silenced, then back";
    EXPECT_FALSE(test_flag(600)) << "passed, and the slice ended";
    run_talk(&ev);
    EXPECT_TRUE(test_flag(600)) << "passed once";
  }
}

TEST_F(TalkVideo, AVideoUnderWayHoldsTheScriptUntilItIsOver) {
  // The video of the first execution is under way (its mark set) and plays.
  MapRole& ev = start("video_no_wait; video \"a.bik\"; wait_video_frame 30; set_flag 600; end");
  talk_box_state |= talk_state_video;
  set_flag(flag_video);
  save_music_mode();
  music_director.ChangeMode(silence_mode, 1, 0);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 2u) << "the video plays: 90 waits";
  EXPECT_TRUE(test_flag(flag_video_no_wait)) << "99 serves the next video, not one under way";
  clear_flag(flag_video);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 2u + 9u);
  EXPECT_EQ(talk_box_state & talk_state_video, 0u);
  EXPECT_EQ(music_director.requested_mode(), map_music_mode);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 2u + 9u + 4u) << "98 with no video open passes";
}

// While a video plays, opcode 98 waits for its frame (with none open, no frame is ever reached).
TEST_F(TalkVideo, AFrameWaitHoldsWhileAVideoPlays) {
  set_flag(flag_video);
  MapRole& ev = start("wait_video_frame 30; set_flag 600; end");
  run_talk(&ev);
  EXPECT_FALSE(test_flag(600)) << "waits";
  EXPECT_EQ(at(ev), 0u);
  clear_flag(flag_video);
  run_talk(&ev);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600)) << "the video is over";
}

TEST_F(TalkVideo, ADroppedEventLeavesNoVideoMark) {
  load_talk(5, "video \"a.bik\"; end");
  MapRole& ev = queue(5);
  talk_box_state |= talk_state_video;
  set_flag(flag_video);
  run_talk(&ev);
  ASSERT_EQ(at(ev), 0u);
  clear_talks_proc();
  EXPECT_EQ(talk_box_state & talk_state_video, 0u) << "the next video's set-up is not skipped";
}

TEST_F(TalkVideo, ALongVideoNameIsCutAndTheWholeTextPassed) {
  const std::string name(300, 'v');
  MapRole& ev = start("video \"" + name + "\"; set_flag 600; end");
  EXPECT_EQ(std::strlen(video_name), 259u);
  run_talk(&ev);
  EXPECT_TRUE(test_flag(600));
}

TEST_F(TalkVideo, SceneAnimationsMoveBetweenPointsAndRoles) {
  open_scene_acts();
  MapRole& v = gmMapRole[villager_index];
  v.X = 500, v.Y = 10, v.Z = -700;
  MapRole& ev = start("moving_ani -1 2 3 40 50 60 7 9 1; ani_to_role 4 5 6 1001 -3 9 2; ani_at_role 1001 9 3; "
                      "ani_at_role 4321 9 4; end");
  for (int i = 0; i < 3; ++i) run_talk(&ev);
  ASSERT_NE(node(2), nullptr);
  EXPECT_EQ(node(3), nullptr) << "no role, no node";
  using Point = std::array<float, 3>;
  struct Want {
    Point from, to;
    float speed;
    std::uint16_t qq;
  } want[] = {{{-1, 2, 3}, {40, 50, 60}, 7, 1}, {{4, 5, 6}, {500, 10, -700}, -3, 2}, {{500, 10, -700}, {500, 10, -700}, 0, 3}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AniNode& n = *node(i);
    EXPECT_EQ((Point{n.x, n.y, n.z}), want[i].from);
    EXPECT_EQ((Point{n.target_x, n.target_y, n.target_z}), want[i].to);
    EXPECT_EQ(n.speed, want[i].speed);
    EXPECT_EQ(n.flags, 0u);
    EXPECT_EQ(n.instance.act, 9);
    EXPECT_EQ(n.instance.qq, want[i].qq);
  }
  const std::vector<std::string> lines = messages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\xA7\xE4\xA4\xA3\xA8\xEC 4321 \xA8\xA4\xA6\xE2");  // 找不到 4321 角色
}

// A scene animation that cannot be had is reported and ends at once: no node is left that would
// never finish, so the wait on it goes on.
TEST_F(TalkVideo, AnAnimationThatCannotBeHadIsReportedAndHoldsNoWait) {
  open_scene_acts();
  MapRole& ev = start("moving_ani -1 2 3 40 50 60 7 9 7; ani_to_role 4 5 6 1001 -3 0 0; ani_at_role 1001 4444 3; "
                      "wait_ani 9 7; wait_ani 0 0; wait_ani 4444 3; set_flag 600; end");
  for (int frame = 0; frame < 20 && !test_flag(600); ++frame) {
    play_ani();
    run_talk(&ev);
  }
  EXPECT_TRUE(test_flag(600));
  EXPECT_EQ(gmAni.next, nullptr);
  // Each is reported once, in three lines (91's number stands in its text).
  const std::vector<std::string> lines = messages();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 91: ");
  EXPECT_EQ(lines[2], "act[9] qq[7]");
  EXPECT_EQ(lines[3], "\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 92: ");
  EXPECT_EQ(lines[5], "act[0] qq[0]");
  EXPECT_EQ(lines[6], "\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 93: ");
  EXPECT_EQ(lines[8], "act[4444] qq[3]");
}

TEST_F(TalkVideo, WaitsOnScenesAnimationsAndAFadingNodeStaysUntilItsFadeIsOver) {
  AniNode fading;
  fading.instance.act = 9, fading.instance.qq = 1;
  fading.flags = ani_fades;
  fading.alpha = 100;
  add_ani(&fading);
  MapRole& ev = start("wait_ani 9 1; del_ani 9 1; del_ani 9 8; set_flag 600; end");
  EXPECT_EQ(at(ev), 0u) << "the node plays";
  gmAni.next->flags |= ani_counts_ended | ani_arrived;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 6u);
  gmAni.next->flags &= ~(ani_counts_ended | ani_arrived);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 6u) << "fading out";
  EXPECT_TRUE(gmAni.next->flags & ani_fading_out);
  gmAni.next->alpha = 0;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 12u);
  EXPECT_EQ(gmAni.next, nullptr);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 18u) << "no such node: at once";
}

TEST_F(TalkVideo, AWaitOnTheCamerasFrameHoldsItThereFromFrameOne) {
  const struct Case {
    int wait, frame, running;
    bool passes, held;
  } cases[] = {{1, 1, 1, true, true}, {1, 0, 1, false, false}, {2, 1, 1, false, false}, {0, 1, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wait << " at " << c.frame);
    clear_talks_proc();
    act_camera = ActInstance{};
    act_camera.frame = static_cast<std::uint16_t>(c.frame);
    act_camera_running = c.running;
    MapRole& ev = start("wait_act_camera " + std::to_string(c.wait) + "; end");
    EXPECT_EQ(at(ev), c.passes ? 4u : 0u);
    EXPECT_EQ((act_camera.state & act_state_frozen) != 0, c.held);
  }
  act_camera = ActInstance{};
  act_camera_running = 0;
}

TEST_F(TalkVideo, TheAnimatedCameraIsWaitedForHeldReleasedAndEnded) {
  map_record.map_ready = 1;
  // The view as the talk found it, saved when it was queued; the scene then moves the camera.
  field_camera_state.point_interp = 2;
  field_camera_state.eye_mode = camera_eye_holds;
  field_camera_state.target_point[0] = 123.0f;
  field_camera_state.target_point[1] = 45.0f;
  field_camera_state.target_point[2] = -67.0f;
  field_camera_state.target_angles[0] = 30.0f;
  field_camera_state.distance = 900.0f;
  field_camera.set_mode(camera_mode_frozen);  // held when the scene began: the end orbits all the same
  MapRole& ev = start("act_camera 40 2; wait_act_camera 5; act_camera_go; wait_act_camera 0; "
                      "wait_act_camera 9; act_camera_end; end");
  field_camera_state = FieldCameraState{};
  field_camera.set_mode(camera_mode_outside_eye);
  EXPECT_EQ(act_camera_running, 1);
  EXPECT_TRUE(test_flag(flag_act_camera));
  EXPECT_EQ(map_record.map_ready, 0) << "the map is not drawn";
  EXPECT_EQ(act_camera_act, 40);
  EXPECT_EQ(act_camera_qq, 2);
  act_camera.frame = 4;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 6u);
  act_camera.frame = 5;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 10u);
  EXPECT_TRUE(act_camera.state & act_state_frozen) << "held at its frame";
  run_talk(&ev);
  EXPECT_FALSE(act_camera.state & act_state_frozen);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 12u) << "frame 0 waits for the whole animation";
  act_camera_running = 0;
  run_talk(&ev);
  EXPECT_EQ(at(ev), 16u);
  run_talk(&ev);
  EXPECT_EQ(at(ev), 20u) << "a stopped camera short of the frame is not waited for";
  act_camera_running = 1;  // ended while its animation still plays
  run_talk(&ev);
  EXPECT_EQ(act_camera_running, 0) << "a later wait on the camera's end does not wait for ever";
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  EXPECT_EQ(field_camera.get_point_interp(), 2);
  float gx = 0, gy = 0, gz = 0, distance = 0;
  field_camera.get_point(&gx, &gy, &gz, nullptr, nullptr, nullptr);
  field_camera.get_distance(&distance, nullptr);
  EXPECT_EQ(std::vector<float>({gx, gy, gz}), (std::vector<float>{123.0f, 45.0f, -67.0f}));
  EXPECT_EQ(distance, 900.0f);
  EXPECT_EQ(field_camera_state.eye_mode, camera_eye_holds);
  EXPECT_EQ(map_record.map_ready, 1);
  EXPECT_FALSE(test_flag(flag_act_camera));
}

// An animated camera whose animation cannot be had (none in the archives, or ACT 0) is reported
// by its talk and ends with the next frame of the field: the wait on its end goes on, and the
// talk's end draws the map and moves the roles again.
TEST_F(TalkVideo, ACameraAnimationThatCannotBeHadEndsAndTheTalkGoesOn) {
  for (const char* act : {"4444 3", "0 0"}) {
    SCOPED_TRACE(act);
    clear_talks_proc();
    clear_flag(600);
    map_record.map_ready = 1;
    MapRole& ev = start(std::string("act_camera ") + act + "; wait_act_camera 0; set_flag 600; act_camera_end; end");
    for (int frame = 0; frame < 20 && !test_flag(600); ++frame) {
      update_act_camera();
      run_talk(&ev);
    }
    EXPECT_TRUE(test_flag(600));
    EXPECT_EQ(act_camera_running, 0);
    run_talk(&ev);
    EXPECT_EQ(map_record.map_ready, 1);
    EXPECT_FALSE(test_flag(flag_act_camera));
  }
  const std::vector<std::string> lines = messages();
  ASSERT_EQ(lines.size(), 6u) << "each reported once";
  EXPECT_EQ(lines[0], "\xB9\xEF\xB8\xDC 5 \xAB\xFC\xA5O\xBF\xF9\xBB~ 260: ");
  EXPECT_EQ(lines[2], "act[4444] qq[3]");
  EXPECT_EQ(lines[5], "act[0] qq[0]");
}

// The talk timer runs out while a talk holds the animated camera: the talk is dropped before its
// end (263), so the camera ends with it, the map is drawn again and the field's roles move.
TEST_F(TalkVideo, ATalkDroppedWhileItHoldsTheAnimatedCameraEndsTheCamera) {
  map_record.map_ready = 1;
  load_talks({{5, fixtures::assemble_talk("act_camera 40 2; wait_act_camera 0; act_camera_end; end")},
              {6, fixtures::assemble_talk("set_flag 601; end")}});
  run_talk(&queue(5));
  ASSERT_EQ(map_record.map_ready, 0);
  set_talk_timer(1000, 6);
  game_clock += 2000;
  tick_talk_timer();  // from the previous tick
  tick_talk_timer();
  ASSERT_EQ(talk_queue_used, 1);
  ASSERT_EQ(find_talks_proc(timer_speaker), 6) << "the camera's talk is dropped";
  EXPECT_EQ(act_camera_running, 0);
  EXPECT_EQ(map_record.map_ready, 1);
  EXPECT_FALSE(test_flag(flag_act_camera));
  EXPECT_EQ(field_camera.get_mode(), camera_mode_orbit);
  add_role(timer_speaker);
  run_talk_queue();
  EXPECT_TRUE(test_flag(601)) << "the timer's talk runs";
}

// The end of the animated camera hands the camera the view's saved settings, not only the
// camera's saved copy: a camera that differed from its settings when the talk began turns, glides
// and looks as the settings say, the short way round.
TEST_F(TalkVideo, TheEndOfTheAnimatedCameraGivesTheCameraTheSavedSettings) {
  field_camera = Camera{};
  field_camera.set_turn_dir(2);  // a turn the long way, left by an earlier talk
  field_camera.set_angle_speed(5000.0f);
  field_camera_state = FieldCameraState{};
  field_camera_state.angle_interp = camera_constant_speed;
  field_camera_state.dist_interp = camera_proportional;
  field_camera_state.eye_mode = camera_eye_holds;
  field_camera_state.target_angles[1] = 20.0f;
  field_camera_state.look_distance = 700.0f;
  field_camera_state.distance = 900.0f;
  MapRole& ev = start("act_camera 40 2; act_camera_end; end");
  run_talk(&ev);
  EXPECT_EQ(field_camera.get_angle_interp(), camera_constant_speed);
  EXPECT_EQ(field_camera.get_dist_interp(), camera_proportional);
  float yaw = 0, look = 0;
  field_camera.get_angles(nullptr, &yaw, nullptr, nullptr, nullptr, nullptr);
  field_camera.get_look_distance(&look, nullptr);
  EXPECT_EQ(yaw, 20.0f);
  EXPECT_EQ(look, 700.0f);
  G3dVector eye_before{}, eye_after{};
  field_camera.get_eye(&eye_before);
  field_camera.update();
  field_camera.apply_view();
  field_camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
  EXPECT_FLOAT_EQ(yaw, 5.0f) << "the short way toward 20";
  field_camera.get_eye(&eye_after);
  EXPECT_EQ(eye_after.z, eye_before.z) << "the eye holds";
  field_camera = Camera{};
  field_camera_state = FieldCameraState{};
}

// The end of the animated camera turns the camera the short way toward the saved angles, also
// when that way is down.
TEST_F(TalkVideo, TheEndOfTheAnimatedCameraTurnsTheShortWayDown) {
  field_camera = Camera{};
  field_camera.set_angles(0, 60, 0);
  field_camera.update();
  field_camera.set_angle_speed(5000.0f);
  field_camera_state = FieldCameraState{};
  field_camera_state.angle_interp = camera_constant_speed;
  field_camera_state.target_angles[1] = 45.0f;
  MapRole& ev = start("act_camera 40 2; act_camera_end; end");
  run_talk(&ev);
  field_camera.update();
  float yaw = 0;
  field_camera.get_angles(nullptr, nullptr, nullptr, nullptr, &yaw, nullptr);
  EXPECT_FLOAT_EQ(yaw, 55.0f) << "5 degrees down toward 45";
  field_camera = Camera{};
  field_camera_state = FieldCameraState{};
}

// A camera held at its frame and ended does not leave the next animated camera held; each start
// and end lets go of the models the scene held.
TEST_F(TalkVideo, EachAnimatedCameraStartsAfreshAndLetsGoOfTheModels) {
  constexpr int model = 3005;
  test_support::ModelFolder folder;
  folder.write_indexes();
  ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  folder.write_model(model, kit::ply_file(kit::box_model(10, 10, 10, 3, 1)));
  ASSERT_NE(GetPoly(model), nullptr);
  MapRole& ev = start("act_camera 40 2; act_camera_end; act_camera 41 0; end");
  EXPECT_EQ(GetPolyMemoryUsed(), 0u) << "freed by the start";
  act_camera.frame = 9;
  act_camera.state |= act_state_frozen;
  ASSERT_NE(GetPoly(model), nullptr);
  run_talk(&ev);
  EXPECT_EQ(GetPolyMemoryUsed(), 0u) << "freed by the end";
  run_talk(&ev);
  EXPECT_EQ(act_camera_act, 41);
  EXPECT_EQ(act_camera.frame, 0);
  EXPECT_FALSE(act_camera.state & act_state_frozen);
}

// The texture pictures of a folder of the test's game directory, read by the texture file cache
// as the game reads them; the cache is closed and set back afterwards.
class TexturePictures {
 public:
  explicit TexturePictures(const std::string& folder) {
    kit::write_texture_set(folder, {{texture, kit::sample_texture(4, 4)}});
    g3d_FileCache_Init();
    g3d_set_texture_path(folder.c_str());
    g3d_set_texture_cache_state(G3D_MODEL_FMT_NORMAL | G3D_TEXTURE_USE_ARLE | DO_LOAD_SAME);
    g3d_load_category_idx_tex(1);
  }
  ~TexturePictures() {
    g3d_FileCache_Close();
    g3d_load_category_idx_tex(0);
    g3d_set_texture_cache_state(0);
  }
  static constexpr std::uint32_t texture = 20000;
};

// The start and the end of the animated camera each let go of the texture pictures read so far:
// the camera's scene, and the field after it, read their pictures afresh.
TEST_F(TalkVideo, EachAnimatedCameraStartAndEndLetsGoOfTheTexturePictures) {
  TexturePictures pictures((dir.path() / "TEX").string());
  ASSERT_NE(g3d_FileCache_Get(pictures.texture), nullptr);
  MapRole& ev = start("act_camera 40 2; act_camera_end; end");
  EXPECT_EQ(g3d_FileCache_count(), 0u) << "let go by the start";
  ASSERT_NE(g3d_FileCache_Get(pictures.texture), nullptr) << "read again";
  run_talk(&ev);
  EXPECT_EQ(g3d_FileCache_count(), 0u) << "let go by the end";
}

}  // namespace
}  // namespace talk_video_ops_test
