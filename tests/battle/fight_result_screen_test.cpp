// The results screen's states frame by frame, as the battle frame runs them with the fade after:
// the defeat's wait, its fade to black and back onto the prompt with the defeat's own music, and
// the victory's panels and title sliding in.
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/menu/fight_menu.h"
#include "battle/results/fight_result.h"
#include "battle/results/fight_result_screen.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "core/paths.h"
#include "data/magic_study.h"
#include "data/maps_db.h"
#include "sound/music_director.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/maps_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/screen_fade.h"
#include "ui/talk_msg.h"

namespace fight_result_screen_test {
namespace {
using namespace battle_test;

class ResultScreen : public BattleTest {
 protected:
  ResultScreen() {
    game_dir = dir.str();
    del_all_talkmsg();  // the screens' boxes are the only ones counted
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
    del_all_talkmsg();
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
    EXPECT_EQ(screen_fade.red | screen_fade.green | screen_fade.blue, 0) << "to black, at alpha " << to_black.back();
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

// Once the victory's screen is black, the experience screen's member panels slide in level, the
// first and third from the left and the second from the right, at rows 60, 200 and 340, a sixth
// of the way left each frame; the title bar drops in from 100 above, a quarter each frame.
TEST_F(ResultScreen, TheExperiencePanelsSlideInFromAlternateSidesAndTheTitleFromAbove) {
  for (int k = 0; k < 3; ++k) {
    FightMan& u = gmFightMan[k];
    u.side = side_party;
    u.role = &roles_[k];
    fight_party_slot[k] = k;
  }
  fight_menu_state = result_victory;
  result_wait = 0;
  for (int f = 0; f < 50 && fight_menu_state == result_victory; ++f) frame();
  ASSERT_EQ(fight_menu_state, result_experience);
  const struct {
    const Tween* tween;
    int from_x, y;
  } panels[] = {{&result_member_tweens[0], -640, 60}, {&result_member_tweens[1], 640, 200}, {&result_member_tweens[2], -640, 340}};
  std::vector<int> arrived(4, -1);  // the frame each panel, then the title, came to rest
  std::vector<int> title_rows;
  for (int f = 0; f < 200; ++f) {
    frame();
    for (int p = 0; p < 3; ++p) {
      const Tween& t = *panels[p].tween;
      EXPECT_EQ(t.get_y(), panels[p].y) << "panel " << p << " frame " << f;
      EXPECT_LE(std::abs(t.get_x()), 640);
      if (f == 0) {
        EXPECT_EQ(t.get_x() > 0, panels[p].from_x > 0) << "panel " << p << " comes from its side";
      }
      if (arrived[p] < 0 && t.is_done()) arrived[p] = f;
    }
    EXPECT_EQ(result_title_tween.get_x(), 0);
    if (f < 6) title_rows.push_back(result_title_tween.get_y());
    if (arrived[3] < 0 && result_title_tween.is_done()) arrived[3] = f;
  }
  for (int p = 0; p < 3; ++p) EXPECT_EQ(panels[p].tween->get_x(), 0) << p;
  EXPECT_EQ(result_title_tween.get_y(), 0);
  EXPECT_EQ(arrived, (std::vector<int>{31, 31, 31, 15}));
  EXPECT_EQ(title_rows, (std::vector<int>{-75, -56, -42, -31, -23, -17})) << "the title drops from above";
  for (int k = 0; k < 3; ++k) fight_party_slot[k] = 0;
}

// The results' fades are black: the victory's to black and back onto the experience, and the
// way out of the spoils, twenty a frame to black before the battle ends and the field clears.
TEST_F(ResultScreen, TheVictorysFadesAndTheWayOutOfTheSpoilsAreBlack) {
  set_flag(flag_battle);
  fight_menu_state = result_victory;
  result_wait = 0;
  for (int f = 0; f < 60 && fight_menu_state == result_victory; ++f) {
    frame();
    EXPECT_EQ(screen_fade.red | screen_fade.green | screen_fade.blue, 0) << "to black, frame " << f;
  }
  ASSERT_EQ(fight_menu_state, result_experience);
  frame();
  EXPECT_EQ(screen_fade.red | screen_fade.green | screen_fade.blue, 0) << "back";
  screen_fade = ScreenFade{};
  set_flag(flag_battle);
  battle_money = 0;
  fight_menu_state = result_spoils;
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, result_leaving);
  std::vector<int> out;
  for (int f = 0; f < 40 && test_flag(flag_battle); ++f) {
    frame();
    out.push_back(screen_fade.alpha);
    EXPECT_EQ(screen_fade.red | screen_fade.green | screen_fade.blue, 0) << "out, frame " << f;
  }
  EXPECT_FALSE(test_flag(flag_battle));
  std::vector<int> expected = ramp(0, 255, 20);
  expected.push_back(245);  // the black frame seen, the battle ends and the field clears in
  EXPECT_EQ(out, expected);
}
// A level-up's two panels slide in a quarter of the way each frame, panel A from 400 left of
// the screen to (100, 50), panel B from 680 to (105, 55): both come to rest on the same frame.
TEST_F(ResultScreen, TheLevelUpPanelsSlideInAQuarterOfTheWayEachFrame) {
  FightMan& u = gmFightMan[0];
  u.side = side_party;
  RoleData& r = gmRoleData[0];
  r = RoleData{};
  r.stats[stat_level] = 5;
  r.exp = 500, r.next_exp = 100;
  u.role = &r;
  fight_party_slot[0] = 0;
  fight_menu_state = result_levelups;
  result_levelup_slot = -1;
  frame();
  ASSERT_EQ(result_levelup_slot, 0);
  std::vector<int> a_columns, b_columns;
  int rest = -1;
  for (int f = 0; f < 100 && rest < 0; ++f) {
    if (f < 4) {
      a_columns.push_back(result_levelup_tweens[0].get_x());
      b_columns.push_back(result_levelup_tweens[1].get_x());
    }
    if (result_levelup_tweens[0].is_done() && result_levelup_tweens[1].is_done()) rest = f;
    frame();
  }
  EXPECT_EQ(a_columns, (std::vector<int>{-275, -181, -110, -58}));
  EXPECT_EQ(b_columns, (std::vector<int>{536, 428, 347, 286}));
  EXPECT_EQ(rest, 21);
  r = RoleData{};
}
// The study's progress never passes the most its count holds: a battle that would carry it past
// 65535 leaves it there, and a goal of 65535 is reached.
TEST_F(ResultScreen, AStudysProgressStopsAtItsTopAndStillReachesAGoalThere) {
  set_flag(flag_member_1);
  gmRoleData[1].flags = 0;
  current_study = MagicStudy{};
  current_study.spell_id = 1;
  current_study.goal = 65535;
  current_study.progress = 65000;
  battle_exp = 10000;  // a tenth of it, 1000, would carry it past the top
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  EXPECT_EQ(current_study.progress, 65535);
  EXPECT_EQ(current_study.learned, 1);
  del_all_talkmsg();
  free_magic_study();
  current_study = MagicStudy{};
  clear_flag(flag_member_1);
  battle_exp = 0;
}
// The boxes that told of risen treasures and learned spells close as the experience screen is
// left for the level-ups.
TEST_F(ResultScreen, LeavingTheExperienceClosesItsMessageBoxes) {
  add_time_msg(520, 100, 0, 100000, "told", 2);
  ASSERT_EQ(talkmsg_count(), 1);
  battle_exp = 0;
  result_counting = 1;
  fight_menu_state = result_experience;
  fight_cmd_confirm();
  ASSERT_EQ(fight_menu_state, result_levelups);
  EXPECT_EQ(talkmsg_count(), 0);
  del_all_talkmsg();
}
}  // namespace
}  // namespace fight_result_screen_test
