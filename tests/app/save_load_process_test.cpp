// The sample game played as a process: a new game saved into slot 0, then loaded from the title.
// The title's menu, the save screen and the load screen are compared with reference frames. The
// rows show each file's date: slot 1 is the data kit's file with a fixed date, and slot 0's date
// and play time are set to fixed values between the two runs, so that the frames never depend on
// the day the test runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/sample_game.h"
#include "tests/fixtures/save_image_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/platform/raster/reference_image.h"
#include "ui/saves/save_file.h"
#include "ui/saves/save_header.h"

namespace {

namespace fs = std::filesystem;

// Plays the input file at `input` in the game folder dir, its frames written into dir/shots.
int run_input(const fixtures::TempFolder& dir, const std::string& input, const char* shots) {
  const std::string command = "cd '" + dir.str() + "' && QORV_BACKEND=headless QORV_SEED=1 QORV_SHOTS=" + shots +
                              " QORV_INPUT='" + input + "' '" QORV_EXE "' >qorv.out 2>&1";
  return std::system(command.c_str());
}

int run_script(const fixtures::TempFolder& dir, const char* script, const char* shots) {
  return run_input(dir, std::string(QORV_INPUT_DIR "/").append(script), shots);
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }
std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The picture on the screen at frame n of the run that wrote its shots into folder.
test_support::Frame565 shown(const fixtures::TempFolder& dir, const char* folder, int n) {
  return test_support::shot_on_screen((dir.path() / folder).string(), n);
}

// Slot 1: an older save of a party of three, with a thumbnail of one colour.
std::vector<std::uint8_t> kit_slot_one() {
  kit::SaveKit save;
  save.time = {2001, 5, 4, 10, 12, 30, 0, 0};
  save.play_time = 3725;  // 1:02
  save.resources = {4321, 12, 34, 56};
  save.members = {1, 2, 3};
  save.levels = {5, 7, 12};
  save.map_name = "\xA4s\xB8\xF4";  // 山路
  save.thumbnail = kit::thumbnail_picture(0x03E0);  // green
  return kit::save_slot_file(kit::save_image(save));
}

// Slot 0 as the first run wrote it, with its date and play time fixed: newer than slot 1.
std::vector<std::uint8_t> fixed_slot_zero(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> image;
  EXPECT_EQ(unpack_save_file(file, image), SaveUnpack::Ok);
  if (image.size() < save_header_size) return file;
  const std::uint16_t time[8] = {2001, 6, 6, 2, 9, 5, 0, 0};
  const std::uint32_t play_time = 1500;  // 0:25
  for (int i = 0; i < 8; ++i) {
    image[save_header_offset("time") + 2 * i] = std::uint8_t(time[i]);
    image[save_header_offset("time") + 2 * i + 1] = std::uint8_t(time[i] >> 8);
  }
  for (int i = 0; i < 4; ++i) image[save_header_offset("play_time") + i] = std::uint8_t(play_time >> (8 * i));
  return kit::save_slot_file(image);
}

TEST(SaveLoadProcess, ANewGameSavedInSlotZeroLoadsBackOntoTheMountainPath) {
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path()));
  const std::vector<std::uint8_t> slot_one = kit_slot_one();
  dir.write("Save/01.sav", text_of(slot_one));

  ASSERT_EQ(run_script(dir, "new_game_save.txt", "shots1"), 0) << dir.read("qorv.out");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "Save" / "00.sav")) << dir.read("debug.txt");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "fame.dat"));
  EXPECT_EQ(dir.read("Save/01.sav"), text_of(slot_one)) << "saving into slot 0 leaves slot 1 alone";
  EXPECT_FALSE(fs::exists(dir.path() / "Save" / "02.sav"));
  // The title's menu before Enter (frame 20); the save screen before slot 0 is chosen (frame
  // 965): slot 0 empty, slot 1 with its thumbnail, date, party and resources.
  EXPECT_EQ(test_support::compare_with_reference("title_menu", shown(dir, "shots1", 19)), "");
  EXPECT_EQ(test_support::compare_with_reference("save_screen_thumbnail", shown(dir, "shots1", 964)), "");

  dir.write("Save/00.sav", text_of(fixed_slot_zero(bytes_of(dir.read("Save/00.sav")))));
  ASSERT_EQ(run_script(dir, "title_load.txt", "shots2"), 0) << dir.read("qorv.out");
  const std::string log = dir.read("debug.txt");
  EXPECT_NE(log.find("load_map[102]"), std::string::npos) << "the load enters the path, where the party saved\n" << log;
  // The load screen before slot 0 is chosen (frame 100): slot 0, the newest, on top with its
  // date and the thumbnail the save took of the field.
  EXPECT_EQ(test_support::compare_with_reference("load_screen_slot_zero", shown(dir, "shots2", 99)), "");
  // The last frame before the window closes: the party back on the path, where it saved.
  EXPECT_EQ(test_support::compare_with_reference("load_path_saved_spot", shown(dir, "shots2", 159)), "");
}

// The pixels of a screen rectangle that differ between two rows' places, rows_apart rows apart.
int rows_differ(const test_support::Frame565& f, int x0, int y0, int w, int h, int rows_apart) {
  constexpr int row_pitch = 130;
  int differ = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      differ += f.pixels[std::size_t(y * f.width + x)] != f.pixels[std::size_t((y + rows_apart * row_pitch) * f.width + x)];
  return differ;
}

// A slot file that is there but does not read (random bytes, an empty file) shows only its
// number, as an empty slot does; Enter on it loads nothing.
TEST(SaveLoadProcess, ADamagedSlotShowsOnlyItsNumberOnTheLoadScreen) {
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path()));
  dir.write("Save/00.sav", std::string(300, '\x7F'));
  dir.write("Save/01.sav", "");
  ASSERT_EQ(run_script(dir, "title_load.txt", "shots"), 0) << dir.read("qorv.out");
  const test_support::Frame565 screen = shown(dir, "shots", 99);
  ASSERT_EQ(screen.width, 640);
  // Rows 1 (the empty file) and 2 (no file) are both dimmed and alike but for their numbers.
  constexpr int label_x = 240, label_y = 40 + 130 + 40, label_w = 120, label_h = 30;
  EXPECT_EQ(rows_differ(screen, label_x, label_y, label_w, label_h, 1), 0) << "no word marks the damaged row";
  EXPECT_EQ(rows_differ(screen, 130, label_y - 30, 480, 20, 1), 0) << "the rows are alike above it";
  EXPECT_EQ(dir.read("debug.txt").find("load_map["), std::string::npos) << "nothing was loaded";
}

// The share of the screen's pixels that are black.
double black_share(const test_support::Frame565& f) {
  if (f.pixels.empty()) return 1.0;
  std::size_t black = 0;
  for (std::uint16_t p : f.pixels) black += p == 0;
  return double(black) / double(f.pixels.size());
}

// The camera turned on the path, then a save that loads in a fresh process onto its field: Q and E
// turn the yaw, a right-button drag turns it with the mouse, Z (with the developer overlay) puts
// the camera's eye outside and X takes it back. Each turn is played on the path before the scribe
// (frames 836-850 of new_game_save.txt); the field must stay drawn while his box is open; the
// save is loaded from the title (title_load.txt) and the field compared with a reference once
// the camera has settled. A turn leaves the pitch a whole turn from its goal (358 against -2):
// the glide back to a yaw of 0, in play (Q then E) or on loading (Q, the drag, Z then X), once
// took a direction of zero length and blanked the field for good.
struct CameraTurn {
  const char* name;
  const char* reference;  // the yaw turns all settle where a save without a turn does
  bool developer_keys;
  bool outside_eye;  // the save holds camera mode 4 and its eye
  bool turned;       // the yaw that field drawing stored is a turn away from 0
  const char* events;
};

void PrintTo(const CameraTurn& turn, std::ostream* os) { *os << turn.name; }

// Word k of the camera settings that slot 0's header holds, as a float.
float saved_camera_float(const fixtures::TempFolder& dir, int k) {
  std::vector<std::uint8_t> image;
  if (unpack_save_file(bytes_of(dir.read("Save/00.sav")), image) != SaveUnpack::Ok || image.size() < save_header_size)
    return 0;
  float v = 0;
  std::memcpy(&v, image.data() + save_header_offset("camera") + 4 * k, sizeof v);
  return v;
}

class TurnedCameraSave : public ::testing::TestWithParam<CameraTurn> {};

TEST_P(TurnedCameraSave, LoadsItsFieldInAFreshProcess) {
  const CameraTurn& turn = GetParam();
  std::ifstream file(std::string(QORV_INPUT_DIR) + "/new_game_save.txt", std::ios::binary);
  const std::string saving((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(saving.empty());
  fixtures::TempFolder dir;
  ASSERT_TRUE(fixtures::write_sample_game(dir.path(), turn.developer_keys));
  const fs::path input = dir.write("turn_and_save.txt", saving + turn.events);
  ASSERT_EQ(run_input(dir, input.string(), "shots1"), 0) << dir.read("qorv.out");
  ASSERT_TRUE(fs::is_regular_file(dir.path() / "Save" / "00.sav")) << dir.read("debug.txt");
  constexpr int scribe_box_open = 880;
  EXPECT_LT(black_share(shown(dir, "shots1", scribe_box_open)), 0.5) << "the field is drawn around the box";
  // The save holds the turn: the yaw field drawing stored (word 28), or the outside eye's mode.
  constexpr int current_yaw_word = 28;
  std::uint32_t mode = 0;
  const float mode_bits = saved_camera_float(dir, save_camera_mode_word);
  std::memcpy(&mode, &mode_bits, sizeof mode);
  EXPECT_EQ(mode, turn.outside_eye ? 4u : 0u);
  if (turn.turned) {
    EXPECT_GT(std::fabs(std::remainder(saved_camera_float(dir, current_yaw_word), 360.0f)), 5.0f) << "the camera turned";
  }
  ASSERT_EQ(run_script(dir, "title_load.txt", "shots2"), 0) << dir.read("qorv.out");
  const test_support::Frame565 loaded = shown(dir, "shots2", 159);
  EXPECT_LT(black_share(loaded), 0.5) << "the loaded field is drawn";
  EXPECT_EQ(test_support::compare_with_reference(turn.reference, loaded), "");
}

INSTANTIATE_TEST_SUITE_P(
    SaveLoadProcess, TurnedCameraSave,
    ::testing::Values(
        CameraTurn{"q", "load_path_saved_spot", false, false, true, "840 down q\n850 up q\n"},
        CameraTurn{"e", "load_path_saved_spot", false, false, true, "840 down e\n850 up e\n"},
        CameraTurn{"q_then_e", "load_path_saved_spot", false, false, false, "836 down q\n841 up q\n841 down e\n846 up e\n"},
        CameraTurn{"drag", "load_path_saved_spot", false, false, true,
                   "838 mouse 320 240\n840 hold right\n841 mouse 360 240\n843 mouse 350 240\n"
                   "845 mouse 340 240\n848 release right\n850 mouse 600 20\n"},
        CameraTurn{"z", "load_after_turn_z", true, true, false,
                   "838 down f10\n839 up f10\n841 down z\n842 up z\n846 down f10\n847 up f10\n"},
        CameraTurn{"z_x", "load_after_turn_z_x", true, false, false,
                   "836 down f10\n837 up f10\n839 down z\n840 up z\n842 down q\n846 up q\n847 down x\n"
                   "848 up x\n849 down f10\n850 up f10\n"}),
    [](const ::testing::TestParamInfo<CameraTurn>& info) { return std::string(info.param.name); });

}  // namespace
