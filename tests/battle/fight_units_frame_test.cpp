// The sample battle's units drawn with their marks, against a reference frame: the hero with
// 完璧 on (the party's money over its head) and the boar tinted by its yang pulse with a status
// icon over it.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "battle/menu/fight_menu.h"
#include "core/flags.h"
#include "core/game_flags.h"
#include "data/party.h"
#include "g3d/effects/afterimages.h"
#include "g3d/geometry.h"
#include "g3d/renderer.h"
#include "tests/battle/sample_battle_test.h"

namespace {

using test_support::back_frame;

class BattleUnits : public battle_scene::SampleBattleTest {
 protected:
  // Frames of the units' animations and drawing without turns: the units stand; the pulse and
  // the icon step each frame.
  static test_support::Frame565 frames(int n) {
    for (int f = 0; f < n; ++f) {
      for (int i = 0; i < fight_unit_count; ++i) gmFightMan[fight_unit_list[i]].UpdateAnim();
      fight_draw();
    }
    return back_frame();
  }
  // The first and last columns with ink on a black screen after draw, -1 for none.
  template <typename Draw>
  static std::pair<int, int> inked_columns(Draw draw) {
    std::uint16_t* p = renderer.lock_back_buffer();
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
    draw();
    p = renderer.lock_back_buffer();
    std::pair<int, int> cols{-1, -1};
    for (int x = 0; x < 640; ++x)
      for (int y = 0; y < 480; ++y)
        if (p[y * 640 + x] != 0) {
          if (cols.first < 0) cols.first = x;
          cols.second = x;
          break;
        }
    renderer.unlock_back_buffer(p);
    return cols;
  }
};

// Each battle frame starts from a cleared screen: nothing of the last frame shows through, at
// the screen's edges neither.
TEST_F(BattleUnits, NothingOfTheLastFrameShowsThrough) {
  constexpr std::uint16_t stale = 0xF81F;
  std::uint16_t* p = renderer.lock_back_buffer();
  std::fill(p, p + 640 * 480, stale);
  renderer.unlock_back_buffer(p);
  fight_draw();
  const test_support::Frame565 f = back_frame();
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), stale), 0);
}

TEST_F(BattleUnits, MoneyOverTheHeroAndTheBoarsTintAndStatusIcon) {
  FightMan& hero = gmFightMan[0];
  FightMan& boar = gmFightMan[fight_first_enemy];
  ASSERT_TRUE(boar.IsEnemy());
  party_money = 4321;
  hero.AddCondition(cond_money_shield);
  boar.pulse_phase = 1;
  boar.pulse_level = 255;
  ItemData poison{};
  poison.status_low = status_poison;
  poison.turns = 3;
  boar.status_accept = 100;
  boar.ApplyStatus(&poison);
  ASSERT_TRUE(boar.HasStatus(status_poison));
  const test_support::Frame565 marked = frames(12);
  const std::string failure = test_support::compare_with_reference("battle_unit_marks", marked);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(boar.pulse_level, 255 - 4 * 12) << "a yang pulse sinks four a frame";
  EXPECT_EQ(boar.pulse_phase, 1);
}

// The yin-yang pulse tints the monster: at the same level a yin pulse draws it bluer than a yang
// pulse, a yang pulse redder.
TEST_F(BattleUnits, AYinPulseTintsTheMonsterBlueAndAYangPulseRed) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  struct Sums {
    long red = 0, blue = 0;
  };
  const auto tinted = [&](int phase) {
    boar.pulse_phase = phase;  // climbing (even): the phase's sign holds through the frame
    boar.pulse_level = 120;
    const test_support::Frame565 f = frames(1);
    Sums s;
    for (const std::uint16_t p : f.pixels) s.red += (p >> 11) & 31, s.blue += p & 31;
    return s;
  };
  const Sums yin = tinted(-2), yang = tinted(2);
  EXPECT_GT(yin.blue - yang.blue, 1000);
  EXPECT_GT(yang.red - yin.red, 1000);
  boar.pulse_phase = 0;
  boar.pulse_level = 0;
}

// A unit whose script asks for afterimages leaves a copy of its body where it stands on each
// frame of its animation that the spacing picks: opaque white at 150 alpha, fading by the
// script's step; with afterimages off, none.
TEST_F(BattleUnits, AfterimagesAreLeftWhereTheUnitStandsOnTheFramesTheyAreAskedFor) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  boar.pos = G3dVector{30, 80, 400, 1};
  boar.rot_y = 10;
  const struct {
    std::uint16_t on;
    std::uint8_t every;
    bool copied;
  } cases[] = {{1, 1, true}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    afterimage_list.clear();
    boar.SetAfterimage(c.on, c.every, 7);
    boar.UpdateAnim();
    boar.Draw();
    ASSERT_EQ(afterimage_list.size(), c.copied ? 1 : 0);
    if (!c.copied) continue;
    const Afterimage& copy = afterimage_list.copies().front();
    EXPECT_EQ(copy.instance.act, boar.body.act);
    EXPECT_EQ(copy.x, 30.0f);
    EXPECT_EQ(copy.y, 80.0f);
    EXPECT_EQ(copy.z, 400.0f);
    EXPECT_EQ(copy.yaw, 10.0f);
    EXPECT_EQ(copy.alpha, 150);
    EXPECT_EQ(copy.red + copy.green + copy.blue, 3 * 255);
    EXPECT_EQ(copy.alpha_step, 7);
  }
  boar.SetAfterimage(0, 0, 0);
  afterimage_list.clear();
}

// The battle frame shows the afterimages the units left.
TEST_F(BattleUnits, TheBattleFrameShowsTheAfterimagesLeft) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  afterimage_list.clear();
  const test_support::Frame565 plain = frames(1);
  boar.SetAfterimage(1, 1, 7);
  boar.UpdateAnim();
  boar.Draw();
  boar.SetAfterimage(0, 0, 0);
  ASSERT_EQ(afterimage_list.size(), 1);
  const test_support::Frame565 with_copy = frames(1);
  afterimage_list.clear();
  int changed = 0;
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) changed += plain.pixels[i] != with_copy.pixels[i];
  EXPECT_GT(changed, 100) << "the copy shows";
}

// While a unit waits to dodge, a see-through copy of it stands in front of its home; while its
// action's script runs, or without the dodge, there is none.
TEST_F(BattleUnits, TheDodgeGhostStandsInFrontOfAWaitingUnit) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  const auto changed_from = [](const test_support::Frame565& a, const test_support::Frame565& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  };
  const test_support::Frame565 plain = frames(1);
  boar.cond |= cond_dodge;
  EXPECT_GT(changed_from(frames(1), plain), 100) << "the ghost shows";
  boar.atk = 5;
  EXPECT_EQ(changed_from(frames(1), plain), 0) << "not while the unit's script runs";
  boar.atk = 0;
  boar.cond &= ~cond_dodge;
  EXPECT_EQ(changed_from(frames(1), plain), 0) << "gone with the dodge";
}

// The party panel's status icons stand 22 pixels apart from the point they are drawn at.
TEST_F(BattleUnits, ThePanelsStatusIconsStandTwentyTwoPixelsApart) {
  FightMan& hero = gmFightMan[0];
  ItemData poison{};
  poison.status_low = status_poison;
  poison.turns = 3;
  hero.status_accept = 100;
  ASSERT_EQ(hero.ApplyStatus(&poison), 1);
  const auto one = inked_columns([&] { hero.DrawStatusIconsAt(100, 300); });
  ASSERT_GE(one.first, 0) << "the icon has ink";
  hero.statuses.push_back(hero.statuses.back());  // the same icon once more
  hero.statuses.back().icon.state |= act_state_restart;
  const auto two = inked_columns([&] { hero.DrawStatusIconsAt(100, 300); });
  EXPECT_EQ(two.first, one.first) << "the first icon where it was";
  EXPECT_EQ(two.second, one.second + 22) << "the second 22 pixels on";
  const auto moved = inked_columns([&] { hero.DrawStatusIconsAt(110, 300); });
  EXPECT_EQ(moved.first, one.first + 10) << "the icons start at the point given";
}

// The point a target's label hangs from is its model's height plus 10 over its feet, whatever
// the body's scale (the top used for effects scales; this point does not).
TEST_F(BattleUnits, ATargetsScreenPointIsItsModelsHeightAboveItsFeetUnscaled) {
  FightMan& boar = gmFightMan[fight_first_enemy];
  boar.body.box.max.y = 120;  // as the body's animation gives it
  int x = 0, y = 0;
  boar.GetScreenPos(&x, &y);
  const G3dVector top{boar.pos.x, boar.pos.y + boar.body.box.max.y + 10, boar.pos.z, 1};
  G3dVector want{};
  g3d_project_point(&top, &want);
  EXPECT_EQ(x, int(want.x));
  EXPECT_EQ(y, int(want.y));
  for (float& s : boar.body.scale) s = 2.0f;
  int sx = 0, sy = 0;
  boar.GetScreenPos(&sx, &sy);
  EXPECT_EQ(sx, x);
  EXPECT_EQ(sy, y) << "a body drawn twice as large keeps its label point";
}

}  // namespace

namespace {

// A defence is chosen on the command wheel, under its close view of the hero; the battle's view
// comes back as the wheel closes, and the defence's figure rises over the hero in that view, not
// where the close view had him (it once floated in mid-air beside the closed wheel).
TEST_F(BattleUnits, TheDefencesFigureRisesOverTheHeroInTheBattlesView) {
  FightMan& hero = gmFightMan[0];
  fight_open_menu(0);
  fight_draw();  // the close view of the acting hero is applied
  menu_command = cmd_defend;
  fight_cmd_confirm();
  for (int f = 0; f < 20 && hero.hit_numbers.empty(); ++f) {
    fight_update();
    fight_draw();
  }
  ASSERT_FALSE(hero.hit_numbers.empty()) << "the defence shows its figure";
  fight_draw();
  const G3dVector over{hero.pos.x, hero.pos.y + 80, hero.pos.z, 1};
  G3dVector want{};
  g3d_project_point(&over, &want);
  const HitNumber& figure = hero.hit_numbers.back();  // the first made: the HP figure, shown at once
  ASSERT_EQ(figure.delay, 0);
  EXPECT_NEAR(figure.motion.rest.x, std::clamp(want.x, 40.0f, 600.0f), 1.0f);
  EXPECT_NEAR(figure.motion.rest.y, want.y, 1.0f);
}

}  // namespace
