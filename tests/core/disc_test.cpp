/*
 * Tests how the game finds its disc and files: a drive letter by exact volume label, files by
 * case-blind path, a marker file by its first word, and the error box with the system's last error
 * text. The fixture points volume lookups at subfolders of a temporary folder, clears drive
 * mappings and recorded message boxes, and makes that folder the game folder, so the tests depend
 * on nothing the machine has.
 */
#include "core/disc.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "platform/drives.h"
#include "platform/drives_seams.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/temp_folder.h"

namespace {
using fixtures::TempFolder;

class Disc : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clear_drive_mappings();
    platform::clear_recorded_boxes();
    // Volume labels and mount points are looked up under these two subfolders, which is where
    // fake_volume records its entries.
    platform::set_volume_sources((dir.path() / "by-label").string(),
                                 (dir.path() / "mounts").string());
    game_dir = dir.str();
  }
  // Mappings made in one test would otherwise still give letters in the next.
  void TearDown() override { platform::clear_drive_mappings(); }
  TempFolder dir;
};

TEST_F(Disc, TheDiscIsFoundByItsExactLabel) {
  TempFolder disc;
  EXPECT_EQ(find_cd_drive("QORV_CD4"), 0);  // no disc: no letter, no message
  EXPECT_TRUE(platform::recorded_boxes().empty());
  platform::fake_volume("QORV_CD3", "/elsewhere");
  platform::fake_volume("QORV_CD4", disc.str());
  char letter = find_cd_drive("QORV_CD4");
  EXPECT_GE(letter, 'D');
  EXPECT_EQ(platform::drive_mount_point(letter), disc.str());
  // The label must match case and all: the lower-case label finds no drive.
  EXPECT_EQ(find_cd_drive("qorv_cd4"), 0);
}

TEST_F(Disc, FileExists) {
  dir.write("Pic/0000.bmp", "b");
  EXPECT_EQ(file_exists(game_dir + "\\Pic\\0000.bmp"), 1);
  EXPECT_EQ(file_exists(game_dir + "\\PIC\\0000.BMP"), 1);
  EXPECT_EQ(file_exists(game_dir + "\\Pic\\0001.bmp"), 0);
  // A folder of that name does not count as a file.
  EXPECT_EQ(file_exists(game_dir + "\\Pic"), 0);
}

TEST_F(Disc, MarkerFileWantsTheMarkerAsItsFirstWord) {
  EXPECT_EQ(check_marker_file("wth"), 0);  // no file
  EXPECT_EQ(check_marker_file(std::string(max_path_length, 'w')), 0);  // no path that long
  struct Case {
    std::string text;
    int result;
  };
  const Case cases[] = {
      {"!#$%&*+?", 1},
      {"  \r\n\t!#$%&*+? and more", 1},
      {"!#$%&*+?x", 0},
      {"!#$%&*+", 0},
      {"", 0},
      {std::string("!#$%&*+?").append(1000, '?'), 0},  // an overlong word is cut, not overrun
      {std::string(5000, ' ').append("!#$%&*+?"), 1},
      {std::string(505, ' ').append("!#$%&*+?"), 1},  // the last byte comes alone in a second read
  };
  // Each case rewrites the one file, which is then looked up by its upper-case name.
  for (const Case& c : cases) {
    dir.write("wth", c.text);
    EXPECT_EQ(check_marker_file("WTH"), c.result) << c.text.substr(0, 40);
  }
  marker_hook();
}

TEST_F(Disc, WindowsErrorShowsTheLastErrorText) {
  platform::clear_recorded_boxes();
  // A lookup that fails first, so there is a last error for the box to show.
  EXPECT_FALSE(platform::file_exists(game_dir + "\\none.cfg"));
  show_windows_error();
  const auto& boxes = platform::recorded_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption,
            "Windows \xBF\xF9\xBB\x7E\xB0\x54\xAE\xA7\xA6\x43\xAA\xED");  // "Windows 錯誤訊息列表"
  EXPECT_EQ(boxes[0].text, platform::error_text(platform::last_error_code()));
  EXPECT_FALSE(boxes[0].text.empty());
}

}  // namespace
