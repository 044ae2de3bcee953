// The results screen's states frame by frame, as the battle frame runs them with the fade after:
// the defeat's wait, its fade to black and back onto the prompt with the defeat's own music, and
// the victory's panels and title sliding in.
#include <string>
#include <vector>

#include "battle/menu/fight_menu.h"
#include "battle/results/fight_result.h"
#include "battle/results/fight_result_screen.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/paths.h"
#include "data/maps_db.h"
#include "sound/music_director.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/screen_fade.h"

namespace fight_result_screen_test {
namespace {
using namespace battle_test;

class ResultScreen : public BattleTest {
 protected:
  ResultScreen() {
    game_dir = dir.str();
    result_screen_reset();
    screen_fade = ScreenFade{};
    music_director = MusicDirector{};
  }
  ~ResultScreen() override {
    result_screen_reset();
    fight_menu_state = 0;
    screen_fade = ScreenFade{};
    music_director = MusicDirector{};
    close_maps_data();
    clear_flag(flag_battle);
  }
  // One battle frame of the results: the state's work, then the fade drawn over it.
  static void frame() {
    fight_result_update();
    draw_fade();
  }
  // A ramp of alphas from `from` (not included) to `to` by `step` a frame, its last step short.
  static std::vector<int> ramp(int from, int to, int step) {
    std::vector<int> out;
    for (int a = from; a != to;) {
      a = to > from ? std::min(a + step, to) : std::max(a - step, to);
      out.push_back(a);
    }
    return out;
  }
  fixtures::TempFolder dir{true};
};

// A lost battle waits sixty frames, darkens ten a frame to black (the music silenced), then
// clears ten a frame onto the prompt while the defeat's own song (music 90, played once, then
// on) starts on the battle's playlist; the confirm key leaves only once the prompt has cleared.
TEST_F(ResultScreen, ADefeatWaitsFadesToBlackAndBackOntoItsPromptWithItsOwnMusic) {
  fixtures::MapsDat db;
  db.music_names.resize(91);
  db.music_names[90] = "lost.mp3";
  const auto bytes = fixtures::maps_dat(db);
  dir.write("maps.dat", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  dir.write("Music/lost.mp3", "x");
  open_maps_data();
  set_flag(flag_battle);
  music_director.ChangeMode(3, 2, 0);  // the battle's music plays on
  fight_menu_state = result_defeat;
  int waited = 0;
  for (; waited < 100 && fight_menu_state == result_defeat; ++waited) {
    EXPECT_EQ(screen_fade.alpha, 0) << "frame " << waited;
    frame();
  }
  EXPECT_EQ(waited, 60) << "the sixtieth frame confirms by itself";
  ASSERT_EQ(fight_menu_state, result_defeat_prompt);
  EXPECT_EQ(music_director.requested_mode(), 4) << "silence";
  std::vector<int> to_black{screen_fade.alpha};
  while (to_black.size() < 40 && to_black.back() != 255) {
    frame();
    to_black.push_back(screen_fade.alpha);
  }
  EXPECT_EQ(to_black, ramp(0, 255, 10));
  EXPECT_EQ(result_fade_started, 0) << "the prompt waits for the black";
  frame();  // the black frame seen: the fade back and the music start
  EXPECT_EQ(result_fade_started, 1);
  EXPECT_EQ(music_director.requested_mode(), 3) << "the battle's playlist";
  const MusicEntry& song = music_director.entry(3, 0);
  EXPECT_EQ(song.stream_id, 90);
  EXPECT_EQ(song.loop_style, 2);
  EXPECT_EQ(song.repeat_count, 1);
  EXPECT_NE(song.name.find("lost.mp3"), std::string::npos) << song.name;
  std::vector<int> back{screen_fade.alpha};
  while (back.size() < 40 && back.back() != 0) {
    fight_cmd_confirm();
    EXPECT_TRUE(test_flag(flag_battle)) << "the key waits while the prompt clears";
    frame();
    back.push_back(screen_fade.alpha);
  }
  EXPECT_EQ(back, ramp(255, 0, 10));
  EXPECT_EQ(screen_fade.red | screen_fade.green | screen_fade.blue, 0) << "a black fade";
  EXPECT_EQ(fight_menu_state, result_defeat_prompt);
  fight_cmd_confirm();
  EXPECT_FALSE(test_flag(flag_battle)) << "the cleared prompt's key leaves the battle";
}

}  // namespace
}  // namespace fight_result_screen_test
