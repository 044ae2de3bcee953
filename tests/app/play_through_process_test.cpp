// The sample game played through as one process, from the title to its ending: the opening onto
// the mountain path, a save at the scribe, the menu, a screenshot, the path's encounter won, the gate's
// trigger box into the village, the signpost's world map and the village entered from it, the
// old woman's legend (a choice, a scene animation, an effect,
// a jade and money, a flag, a save), the ending's final message back to the title, and the
// title's story item told by the narrator in the process that played the game. One run
// serves every check: a frame at each milestone against a reference, the two saves' flags, bag,
// money and levels, the files written, and no report in debug.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/sample_run.h"
#include "tests/fixtures/sample_data.h"
#include "tests/fixtures/sample_fight_talk.h"
#include "tests/fixtures/sample_story.h"

namespace {

using sample_run::bag_of;
using sample_run::expect_frame;
using sample_run::flag_of;

// The run of input/play_through.txt on a fresh sample game, shared by the suite.
class PlayThroughProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fixtures::TempFolder;
    written_ = fixtures::write_sample_game(dir_->path());
    if (written_) exit_code_ = sample_run::run_script(*dir_, "play_through.txt");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(written_);
    ASSERT_EQ(exit_code_, 0) << dir_->read("qorv.out");
  }
  // A slot as the run saved it.
  static SaveImage slot(const char* file) {
    const std::string bytes = dir_->read(file);
    const std::vector<std::uint8_t> packed(bytes.begin(), bytes.end());
    std::vector<std::uint8_t> unpacked;
    SaveImage image;
    EXPECT_EQ(unpack_save_file(packed, unpacked), SaveUnpack::Ok) << file;
    EXPECT_EQ(parse_save_image(unpacked, image), SaveParse::Ok) << file;
    return image;
  }
  static fixtures::TempFolder* dir_;
  static bool written_;
  static int exit_code_;
};
fixtures::TempFolder* PlayThroughProcess::dir_ = nullptr;
bool PlayThroughProcess::written_ = false;
int PlayThroughProcess::exit_code_ = -1;


// The bag after the opening (the new game's and the villager's herb) and its money.
const std::map<int, int> opening_bag = {{fixtures::sample_herb, 3},         {fixtures::sample_revive_herb, 1},
                                        {fixtures::sample_ginseng, 1},      {fixtures::sample_party_potion, 1},
                                        {fixtures::sample_save_stone, 1},   {fixtures::sample_level_pill, 1}};
constexpr int opening_money = 100 + 50;
constexpr int base_camp_flag = 9, second_answer_flag = 102;

TEST_F(PlayThroughProcess, EachMilestoneDrawsItsReferenceFrame) {
  const struct {
    int frame;
    const char* reference;
  } milestones[] = {
      {11, "play_title"},                   // the title, its buttons still fading in
      {820, "story_mountain_path"},         // the opening ends on the path (as the opening alone)
      {1100, "play_menu"},                  // the menu on the path, its status cards
      {1627, "play_path_encounter"},        // the boar and the hare met after the walk out and back in
      {2656, "play_village_from_gate"},     // through the gate's trigger box
      {3016, "play_world_map"},             // the signpost's world map, the village's place chosen
      {3056, "play_world_map_question"},    // the place's name and its question
      {3186, "play_village_from_world_map"},  // the village entered from the world map, faded in
      {3690, "play_old_woman_question"},    // her choice
      {3814, "play_legend_sparkle"},        // the effect over her as she gives the jade
      {4309, "play_ending_message"},        // the final message
      {4339, "play_title_after_ending"},    // back on the title
      {4590, "play_story_recap_box"},       // the title's story item, its narrator's second box
      {4710, "play_title_after_story"},     // back on the title, the story item chosen
  };
  for (const auto& m : milestones) expect_frame(*dir_, m.frame, m.reference);
}

// The first save, at the scribe: the opening's answer and gifts. The second, after the
// encounter and the legend: the legend's flag, the jade and its money, and the encounter's
// spoils (the boar's bell, the hare's herb, both monsters' money) and the leader's level-up.
TEST_F(PlayThroughProcess, TheTwoSavesHoldTheStoryFlagsTheBagAndTheMoney) {
  const SaveImage first = slot("Save/00.sav");
  EXPECT_TRUE(flag_of(first, second_answer_flag));
  EXPECT_TRUE(flag_of(first, base_camp_flag));
  EXPECT_FALSE(flag_of(first, kit::sample_flag_legend_heard));
  EXPECT_EQ(first.header.resources[0], opening_money);
  EXPECT_EQ(bag_of(first), opening_bag);
  EXPECT_EQ(first.header.party_levels[0], 1u);

  const SaveImage second = slot("Save/01.sav");
  EXPECT_TRUE(flag_of(second, kit::sample_flag_legend_heard));
  EXPECT_EQ(second.header.resources[0],
            opening_money + kit::sample_boar_money + kit::sample_hare_money + kit::sample_legend_money);
  std::map<int, int> legend_bag = opening_bag;
  legend_bag[fixtures::sample_jade] += 1;
  legend_bag[fixtures::sample_bell] += 1;
  legend_bag[fixtures::sample_herb] += 1;
  EXPECT_EQ(bag_of(second), legend_bag);
  EXPECT_EQ(second.header.party_levels[0], 2u);
  EXPECT_EQ(second.header.map_number, fixtures::sample_village);
}

// The files a game leaves: both slots, fame.dat with them, one screenshot, and User.cfg.
TEST_F(PlayThroughProcess, TheRunWritesItsSavesFameScreenshotAndConfiguration) {
  for (const char* file : {"Save/00.sav", "Save/01.sav", "fame.dat", "Pic/0000.bmp", "User.cfg"})
    EXPECT_FALSE(dir_->read(file).empty()) << file;
  EXPECT_TRUE(dir_->read("Pic/0001.bmp").empty()) << "one press, one picture";
}

// The lines debug.txt holds that are the program's trace, not a report.
bool is_trace(const std::string& line) {
  static const char* const traces[] = {
      "Path:", "------------", "free_map", "del_all_effect_list", "Act_Memoryer_Free", "FreePolyMemory",
      "Memoryer_Free", "FreeMapMemory", "free_mark", "read_music_id", "load_map[", "GetBtlAreaTable",
      "read_maps_role", "set_chart_map", "start save identify", "end save identify", "Start Call Fight:",
      "End Call Fight:"};
  if (line.find("-------------> ok") != std::string::npos || line.find("------------------->") != std::string::npos)
    return true;
  for (const char* t : traces)
    if (line.rfind(t, 0) == 0) return true;
  return false;
}

TEST_F(PlayThroughProcess, EveryScriptRunsWithoutAReportInDebugTxt) {
  std::istringstream log(dir_->read("debug.txt"));
  std::string line, reports;
  while (std::getline(log, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && !is_trace(line)) reports += line + "\n";
  }
  EXPECT_EQ(reports, "");
}

// The shots of a run by frame number, read once: the frame on screen at n is the last shot at or
// before n (a shot is written only when the frame changed).
class ShotIndex {
 public:
  explicit ShotIndex(const std::filesystem::path& dir) : dir_(dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      frames_.push_back(std::stoi(entry.path().stem().string()));
    std::sort(frames_.begin(), frames_.end());
  }
  // The PNG's bytes on screen at frame n (equal pixels give equal bytes); empty before the first.
  std::string on_screen(const fixtures::TempFolder& run, int n) const {
    auto it = std::upper_bound(frames_.begin(), frames_.end(), n);
    if (it == frames_.begin()) return "";
    char name[16];
    std::snprintf(name, sizeof name, "%06d.png", *(it - 1));
    return run.read((std::filesystem::path("shots") / name).string());
  }
  test_support::Frame565 frame(const fixtures::TempFolder& run, int n) const {
    return test_support::shot_on_screen((run.path() / "shots").string(), n);
  }

 private:
  std::filesystem::path dir_;
  std::vector<int> frames_;
};

// Two shots alike but for the compass's ring under the minimap, which turns a little every frame
// drawn since the program started.
bool alike_but_the_compass(const test_support::Frame565& a, const test_support::Frame565& b) {
  constexpr int ring_left = 0, ring_right = 140, ring_top = 140, ring_bottom = 250;
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (x >= ring_left && x < ring_right && y >= ring_top && y < ring_bottom) continue;
      const std::size_t i = std::size_t(y) * std::size_t(a.width) + std::size_t(x);
      if (a.pixels[i] != b.pixels[i]) return false;
    }
  return true;
}

// The scribe's save (slot 0) loaded in a fresh process from the title (input/play_through_resume.txt),
// with the input the play-through gives after its save screen closes: from the load's first field
// frame on, the frames are the play-through's from the save screen's close on, 907 frames
// earlier: the menu opened and closed, a screenshot, the walk out of the path's encounter area
// and back in. The party stands where the opening's map change put it, on whole units, so the
// slot's whole-unit position loses nothing;
// the camera goes on from where it stood, a proportional glide's last fraction short of its goal.
// Left out, by a cause no slot carries: the frames where the play-through's scribe still turns
// back from his talk (a load ends the talk at once; he stands turned back, as he ends there) and
// the load's roles fade in; the compass's ring; and the encounter on, whose roll takes the random
// numbers, which run from the program's start.
TEST_F(PlayThroughProcess, TheScribesSaveLoadedInAFreshProcessDrawsTheUninterruptedRunsFrames) {
  fixtures::TempFolder resumed;
  ASSERT_TRUE(fixtures::write_sample_game(resumed.path()));
  resumed.write("Save/00.sav", dir_->read("Save/00.sav"));
  ASSERT_EQ(sample_run::run_script(resumed, "play_through_resume.txt"), 0) << resumed.read("qorv.out");
  constexpr int earlier = 907, first_field_frame = 101;
  // Frames of the resumed run, counted from its first field frame.
  const struct {
    int first, end;
    const char* what;
  } windows[] = {
      {33, 113, "the menu, opened while the scribe turns back there"},
      {117, 601, "from the scribe's last turning frame after the menu through the walk to the encounter's roll"},
  };
  const ShotIndex played_shots(dir_->path() / "shots"), resumed_shots(resumed.path() / "shots");
  for (const auto& w : windows) {
    int differing = 0, first = -1;
    for (int k = w.first; k < w.end; ++k) {
      const int n = first_field_frame + k;
      if (played_shots.on_screen(*dir_, n + earlier) != resumed_shots.on_screen(resumed, n) &&
          !alike_but_the_compass(played_shots.frame(*dir_, n + earlier), resumed_shots.frame(resumed, n))) {
        ++differing;
        if (first < 0) first = n;
      }
    }
    EXPECT_EQ(differing, 0) << w.what << ": first at frame " << first << " of the resumed run";
  }
  const std::string log = resumed.read("debug.txt");
  EXPECT_NE(log.find("load_map[102]"), std::string::npos) << "the load entered the path";
  EXPECT_NE(log.find("Start Call Fight:"), std::string::npos) << "the walk met the encounter";
}

// The legend's save (slot 1) loaded in a fresh process (input/play_through_legend_load.txt, the
// slot copied into slot 0): the party stands beside the old woman with the legend's flag, so her
// next talk is the game's ending: its final message (the uninterrupted run's but for a few
// hundred pixels of the pointer, the compass and the box's marks), then the title.
TEST_F(PlayThroughProcess, TheLegendsSaveLoadedInAFreshProcessEndsTheGame) {
  fixtures::TempFolder resumed;
  ASSERT_TRUE(fixtures::write_sample_game(resumed.path()));
  resumed.write("Save/00.sav", dir_->read("Save/01.sav"));
  ASSERT_EQ(sample_run::run_script(resumed, "play_through_legend_load.txt"), 0) << resumed.read("qorv.out");
  expect_frame(resumed, 360, "legend_load_ending_message");
  const std::string log = resumed.read("debug.txt");
  EXPECT_NE(log.find("load_map[101]"), std::string::npos) << "the load entered the village";
}

// A frame's pixels but for the loading picture's 64 x 48 at the top-left corner, row by row.
std::vector<std::uint16_t> pixels_outside_loading_picture(const test_support::Frame565& frame) {
  constexpr int picture_w = 64, picture_h = 48;
  std::vector<std::uint16_t> out;
  for (int y = 0; y < frame.height; ++y)
    for (int x = y < picture_h ? picture_w : 0; x < frame.width; ++x)
      out.push_back(frame.pixels[std::size_t(y) * std::size_t(frame.width) + std::size_t(x)]);
  return out;
}

// The chief's battle lost, the title, a new game (input/play_through_defeat.txt): from the new
// game on, the frames are those of the play-through's new game, 3681 frames earlier, through the
// opening to the mountain path. Nothing of the lost game shows: not its flags, roles, bag,
// effects' numbers, talk queue, battle, the title's last screen, the field's idle counters, the
// compass or the menu icon's slide.
TEST_F(PlayThroughProcess, ANewGameAfterALostBattleDrawsTheFramesOfAFreshProcess) {
  fixtures::TempFolder lost;
  ASSERT_TRUE(fixtures::write_sample_game(lost.path()));
  ASSERT_EQ(sample_run::run_script(lost, "play_through_defeat.txt"), 0) << lost.read("qorv.out");
  constexpr int later = 3681;
  const ShotIndex fresh_shots(dir_->path() / "shots"), lost_shots(lost.path() / "shots");
  int differing = 0, first = -1;
  // From the title's fade after New game to the path's box. Frame 302 is the village's loading
  // screen: its picture at the top-left is one of five picked at random at each map entry, and
  // the random numbers run on from start-up (seeded once, never reseeded, never saved), so the
  // lost game's draws leave the pick elsewhere; the kit draws a picture for the first pick only.
  // That frame is compared whole but for the picture.
  constexpr int village_loading_screen = 302;
  for (int k = 64; k < 840; ++k) {
    if (k == village_loading_screen) continue;
    if (fresh_shots.on_screen(*dir_, k) != lost_shots.on_screen(lost, later + k)) {
      ++differing;
      if (first < 0) first = k;
    }
  }
  EXPECT_EQ(differing, 0) << "first at frame " << first << " of the new game";
  const test_support::Frame565 fresh = test_support::shot_on_screen((dir_->path() / "shots").string(),
                                                                    village_loading_screen);
  const test_support::Frame565 again = test_support::shot_on_screen((lost.path() / "shots").string(),
                                                                    later + village_loading_screen);
  ASSERT_EQ(fresh.width, 640);
  ASSERT_EQ(again.width, 640);
  EXPECT_EQ(pixels_outside_loading_picture(fresh), pixels_outside_loading_picture(again));
  const std::string log = lost.read("debug.txt");
  EXPECT_NE(log.find("load_map[102]"), std::string::npos) << "the second opening reached the path";
}

}  // namespace
