// A video a talk starts silences the map's music at once: the frames of an event scene run no
// audio update, so music left to fade over frames would play on under the video.
#include <filesystem>

#include "data/maps_music.h"
#include "data/music_state.h"
#include "platform/clock_seams.h"
#include "script/talk_ops.h"
#include "sound/music_director.h"
#include "sound/video_player.h"
#include "tests/platform/video_clip.h"
#include "tests/script/talk_group_test.h"
#include "tests/sound/sound_test.h"

namespace talk_video_music_test {
namespace {
using namespace script_test;

constexpr int map_stream = 1;

class TalkVideoMusic : public TalkGroupTest {
 protected:
  TalkVideoMusic() {
    platform::use_fake_clock(10000);
    fixtures::MapsDat db;
    db.music = {{10, map_stream, 0, 0, 0}};
    db.music_names = {"", "map.wav"};
    load_maps(db);
    const kit::Bytes snd = kit::make_all_snd({}), tone = kit::make_tone_wav(220, 3000);
    dir.write("ACT/all.snd", std::string(snd.begin(), snd.end()));
    dir.write("Music/map.wav", std::string(tone.begin(), tone.end()));
    start_audio();
    read_music_id(10);
    play_music("map.wav", map_stream, 0, 0, 1);
    switch_music(1, 0, 0);
    update_audio();
  }
  ~TalkVideoMusic() override {
    close_video();
    close_audio();
    platform::use_real_clock();
  }
};

TEST_F(TalkVideoMusic, AVideoStopsTheMapsMusicAtOnce) {
  ASSERT_EQ(stream_manager.IsStopped(map_stream), 0) << "the map's music plays";
  std::filesystem::create_directories(dir.path() / "Video");
  std::string error;
  ASSERT_TRUE(test_clip::write_clip((dir.path() / "Video" / "op.avi").string(), 64, 48, 6, 10, false, error)) << error;
  MapRole& ev = start("video \"op.avi\"; set_flag 600; end");
  ASSERT_TRUE(test_flag(flag_video)) << "the video plays";
  EXPECT_FALSE(test_flag(600)) << "and holds the talk";
  EXPECT_EQ(stream_manager.IsStopped(map_stream), 1) << "no audio frame runs under the scene's video";
  (void)ev;
}

}  // namespace
}  // namespace talk_video_music_test
