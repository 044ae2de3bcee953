// The sample game's base content as a player reads it: the figures the pages print in plain
// colours stand out from the panels under them, and every house kind describes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/rules/house_kinds.h"
#include "core/text_colours.h"
#include "data/item_data.h"
#include "data/object_db.h"
#include "tests/base/base_test.h"
#include "tests/fixtures/contrast.h"
#include "tests/fixtures/sample_base.h"

namespace {

// Places, on their panel (ACT 9925's QQ), where a page prints plain text in one text colour.
struct PlainText {
  const char* what;
  int qq, x, y, w, h, colour;
};
const PlainText plain_texts[] = {
    // The resident's card: the highlighted row's workplace beside the heading; the details'
    // and the formation's cards: the monster's name on the top line.
    {"workplace", 17, 120, 20, 92, 16, 15},
    {"card name", 17, 30, 18, 80, 16, 18},
    // The workers' panel: the totals' labels and figures, and under them the pale figures a
    // change would give (drawn one and two pixels left of their dark copy).
    {"totals' labels", 22, 30, 18, 268, 12, 17},
    {"totals", 22, 60, 18, 282, 12, 15},
    {"changed totals", 22, 60, 40, 282, 12, 22},
    // The formation's guard card: its name, labels and figures, and the pale incoming name and
    // changed figures beside them.
    {"guard name", 24, 108, 268, 72, 16, 18},
    {"guard labels", 24, 44, 331, 38, 44, 23},
    {"guard figures", 24, 84, 296, 28, 77, 16},
    {"guard SP and magic", 24, 240, 296, 28, 62, 16},
    {"incoming name", 24, 198, 268, 72, 16, 22},
    {"changed figures", 24, 141, 296, 44, 77, 22},
    {"changed SP and magic", 24, 298, 296, 28, 62, 22},
    // The production page's word beside its produce button.
    {"produce", 20, 235, 250, 56, 12, 17},
    // The training hall's two light headings: the spell under study and the spells the masters
    // teach (修練中仙術, 可修練妖魔仙術, 18 pixels a character).
    {"spell under study heading", 23, 120, 23, 90, 16, 20},
    {"spells to learn heading", 23, 100, 210, 126, 16, 20},
};

TEST(SampleBasePanels, PlainTextStandsOutFromThePanelUnderIt) {
  for (const PlainText& t : plain_texts) {
    double worst = 100;
    for (int y = t.y; y < t.y + t.h; ++y)
      for (int x = t.x; x < t.x + t.w; ++x) {
        const std::int64_t ground = fixtures::sample_panel_pixel(t.qq, x, y);
        ASSERT_GE(ground, 0) << t.what << " at " << x << "," << y;
        worst = std::min(worst, fixtures::contrast_ratio(text_colour_table[t.colour], std::uint32_t(ground)));
      }
    EXPECT_GE(worst, 3.0) << t.what;
  }
}

class SampleBaseTexts : public base_test::BaseTest {};

// Every house kind has a description of its own, and a dwelling that names how many it houses
// names its capacity.
TEST_F(SampleBaseTexts, EachHouseDescribesItselfAndADwellingItsRoom) {
  std::vector<fixtures::ObjectRecord> objects;
  fixtures::add_sample_base_objects(objects);
  write_objects(objects);
  // 一 二 兩 三 四 五 六 七 八 九 十
  const struct { const char* big5; int n; } numerals[] = {
      {"\xA4\x40", 1}, {"\xA4\x47", 2}, {"\xA8\xE2", 2}, {"\xA4\x54", 3}, {"\xA5\x7C", 4}, {"\xA4\xAD", 5},
      {"\xA4\xBB", 6}, {"\xA4\x43", 7}, {"\xA4\x4B", 8}, {"\xA4\x45", 9}, {"\xA4\x51", 10}};
  std::set<std::string> seen;
  for (int k = 1; k <= house_kind_count; ++k) {
    ItemData d{};
    ASSERT_EQ(read_Item(house_kind_row(k).object, &d), 1) << "kind " << k;
    const std::string help = d.HELP;
    EXPECT_FALSE(help.empty()) << "kind " << k;
    EXPECT_TRUE(seen.insert(help).second) << "kind " << k << " repeats another kind's description";
    if (!is_dwelling_kind(k)) continue;
    // Big5 is read in pairs: a numeral counts only where a character starts.
    for (std::size_t i = 0; i + 1 < help.size(); i += std::uint8_t(help[i]) >= 0x81 ? 2 : 1)
      for (const auto& numeral : numerals)
        if (help.compare(i, 2, numeral.big5) == 0) {
          EXPECT_EQ(numeral.n, house_kind_row(k).capacity) << "kind " << k << " says it houses " << numeral.n;
        }
  }
}

}  // namespace
