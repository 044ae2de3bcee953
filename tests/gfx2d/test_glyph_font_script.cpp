// Every way a Big5 caption reaches the screen hands the font rasteriser the simplified GB2312
// form of each character, so one screen never shows traditional and simplified characters side
// by side: the glyph fonts of the screens and message boxes, the labels the data kit draws into
// pictures with the same font code, and the question box drawn in the game's window at start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx2d/big5_gb_table.h"
#include "gfx2d/big5_gb_text.h"
#include "gfx2d/glyph_font.h"
#include "platform/gb2312_codec.h"
#include "platform/text_codec.h"
#include "tests/fixtures/label_kit.h"
#include "tests/gfx2d/fake_font.h"

namespace {

struct Caption {
  const char* shown;     // the text as the game stores it (written here in UTF-8, stored as Big5)
  const char* expected;  // what the player reads
};

// Captions of the sample and of the engine's own screens. None repeats a character: the glyph
// cache hands each character to the rasteriser once.
const Caption kCaptions[] = {
    {"後山小徑", "后山小径"},          // the path's map name, beside the village's
    {"到了後山小徑。", "到了后山小径。"},  // the talk box on reaching the path
    {"要一起去後山嗎？", "要一起去后山吗？"},
    {"後備妖魔", "后备妖魔"},          // a base page's heading
    {"野豬", "野猪"},                  // the boar's name over the battle
    {"F1詳細說明", "F1详细说明"},      // the menu's help line
    {"詳細資料", "详细资料"},
    {"新遊戲", "新游戏"},              // the title's first item
    {"使用視窗模式嗎?(y/n),", "使用视窗模式吗?(y/n),"},
    // Characters simplified text keeps in these words stay as they are.
    {"乾坤袋", "乾坤袋"},
    {"確定要覆蓋嗎?", "确定要覆盖吗?"},
};

std::string big5_of(const char* utf8) { return platform::utf8_to_big5(utf8); }

std::string gb2312_of(const char* utf8) { return platform::utf8_to_gb2312(utf8); }

class CaptionScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_font::install();
    init_big5_gb();
  }
  void TearDown() override {
    free_big5_gb();
    fake_font::uninstall();
  }
};

TEST_F(CaptionScript, TheGlyphFontsDrawEveryCaptionInSimplifiedCharacters) {
  for (const Caption& c : kCaptions) {
    fake_font::install();
    std::vector<std::uint16_t> pixels(400 * 24, 0);
    GlyphFont font;
    font.set_target(400, 24);
    font.set_clip(0, 0, 400, 24);
    font.set_font("face", 20);
    font.draw_text(pixels.data(), 0, 0, big5_of(c.shown).c_str(), 0xFFFF, GLYPH_BOLD_OUTLINE);
    EXPECT_EQ(fake_font::all_rendered(), gb2312_of(c.expected)) << c.shown;
  }
}

TEST_F(CaptionScript, LabelsInPicturesShowTheSameCharactersAsTheScreensText) {
  for (const Caption& c : kCaptions) {
    fake_font::install();
    kit::label_grid(400, 24, big5_of(c.shown), 16);
    EXPECT_EQ(fake_font::all_rendered(), gb2312_of(c.expected)) << c.shown;
  }
}

// The start-up question comes before start-up builds the table: with or without it, a box in the
// game's window reads as the game's screens do.
TEST_F(CaptionScript, TheStartQuestionBoxReadsLikeTheScreens) {
  for (const bool table : {true, false}) {
    if (!table) free_big5_gb();
    for (const Caption& c : kCaptions)
      EXPECT_EQ(big5_text_as_drawn(big5_of(c.shown)), c.expected) << c.shown << (table ? "" : " without table");
    // A character cut off at the end, or one the table does not pair, reads as the fonts draw it.
    EXPECT_EQ(big5_text_as_drawn("A\xA4"), "A..");
    EXPECT_EQ(big5_text_as_drawn("\xA2\x59!"), "..!");  // a Big5 character GB2312 has no form of
  }
}

// The kit draws its labels before the game builds its table, and leaves no table behind.
TEST(CaptionScriptKit, ALabelDrawnWithoutTheGamesTableStillConverts) {
  fake_font::install();
  kit::label_grid(100, 24, big5_of("後山"), 16);
  EXPECT_EQ(fake_font::all_rendered(), gb2312_of("后山"));
  EXPECT_EQ(big5_to_gb(0x40A4), kUnpairedGbCode);
  fake_font::uninstall();
}

}  // namespace
