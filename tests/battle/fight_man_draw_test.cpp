// A battle unit's drawing without a model: fades in and out, the yaw easing and its snap, the
// knockback's decay, the enemy HP bar's steps, the face's pose, and the falls: bursting
// monsters flash once and fade additively, plain ones leave a puff.
#include "g3d/effects/effect_manager.h"
#include "g3d/effects/particle_emitter.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "tests/battle/battle_test.h"
#include "tests/fixtures/data_file_writer.h"
#include "tests/fixtures/effect_dat_writer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/model_folder.h"
#include "tests/ui/menu_driver.h"
#include "g3d/effects/effect_dat.h"

namespace fight_man_draw_test {
namespace {
using namespace battle_test;

constexpr std::uint16_t body_model = 1;

class FightManDraw : public BattleTest {
 protected:
  void SetUp() override {
    models_.write_indexes();
    models_.write_model(body_model, kit::ply_file(kit::character_model(1)));
    ASSERT_EQ(SFLB_InitPolyMemory(), 1);
  }
  ~FightManDraw() override { clear_special_effect_list(1); }
  // The unit's body shows the kit's character model (its right hand holds a weapon), as its
  // animation would have set it.
  static FightMan& shown(FightMan& u, std::uint8_t kind = act_kind_model) {
    u.body.resource = body_model;
    u.body.kind = kind;
    return u;
  }
  static void draw(FightMan& u, int frames) {
    for (int f = 0; f < frames; ++f) u.Draw();
  }
  test_support::ModelFolder models_;
};

TEST_F(FightManDraw, AFadeInEndsOpaqueAndAFadeOutStaysUnseen) {
  FightMan& u = shown(member(0, 1));
  u.StartFade(0, 5);
  EXPECT_EQ(u.alpha, 0);
  draw(u, 51);
  EXPECT_EQ(u.alpha, 255);
  EXPECT_EQ(u.IsFading(), 1) << "one step short";
  draw(u, 1);
  EXPECT_EQ(u.alpha, 255);
  EXPECT_EQ(u.fade_step, 0);
  EXPECT_EQ(u.IsFading(), 0);
  u.StartFade(1, 100);
  draw(u, 3);
  EXPECT_EQ(u.alpha, 0);
  EXPECT_EQ(u.IsFading(), 0);
  EXPECT_EQ(u.fade_step, 100) << "the step stays: the unit is drawn unseen";
  // Unseen, it goes on being drawn: its knockback decays and its yaw eases.
  u.knockback = 40;
  u.rot_y = 180, u.yaw = 0;
  draw(u, 1);
  EXPECT_NEAR(u.knockback, 80.0f / 3, 1e-3);
  EXPECT_FLOAT_EQ(u.yaw, 45.0f);
  EXPECT_EQ(u.alpha, 0);
}

TEST_F(FightManDraw, TheYawEasesAQuarterAFrameAndSnapsWithinOneDegree) {
  FightMan& u = shown(enemy(0, 1));
  u.rot_y = 180, u.yaw = 0;
  draw(u, 1);
  EXPECT_FLOAT_EQ(u.yaw, 45.0f);
  draw(u, 1);
  EXPECT_FLOAT_EQ(u.yaw, 78.75f);
  draw(u, 30);
  EXPECT_EQ(u.yaw, 180.0f) << "snapped, not creeping on for ever";
}

TEST_F(FightManDraw, AKnockbackLosesAThirdAFrameAndSnapsHome) {
  FightMan& u = shown(member(0, 1));
  u.home = u.pos = {0, 80, -400, 1};
  u.knockback = 40;
  draw(u, 1);
  EXPECT_NEAR(u.pos.z, -400 - 80.0f / 3, 1e-3);
  EXPECT_EQ(u.matrix[3], u.pos.x) << "the frame's body matrix stands where the unit was pushed";
  EXPECT_EQ(u.matrix[7], u.pos.y);
  EXPECT_EQ(u.matrix[11], u.pos.z);
  draw(u, 20);
  EXPECT_EQ(u.knockback, 0.0f);
  EXPECT_EQ(u.pos.z, -400.0f);
  // Only a push of one or less snaps home; anything more still stands the unit off.
  const struct {
    float knockback, z;
  } cases[] = {{2.7f, -400 - 1.8f}, {1.8f, -400 - 1.2f}, {1.5f, -400}};
  for (const auto& c : cases) {
    u.pos = u.home;
    u.knockback = c.knockback;
    draw(u, 1);
    EXPECT_NEAR(u.pos.z, c.z, 1e-3) << c.knockback;
  }
}

TEST_F(FightManDraw, TheEnemyHpBarMovesASixthOfTheWayAtLeastOne) {
  struct Case {
    int hp, max, pending, bar, after;
  } cases[] = {
      {50, 100, 0, 84, 77},   // goal 42: a sixth of 42 is 7
      {50, 100, 0, 44, 43},   // at least one
      {50, 100, 0, 42, 42},   // there
      {100, 100, 60, 84, 76}, // the pending damage shows already: goal 33, a sixth of 51
      {10, 0, 0, 5, 4},       // maximum 0: an empty bar
      {-5, 100, 0, 2, 1},     // below zero counts as 0
      {0, 50, 0, 1, 0},       // no HP left: the last pixel goes too
  };
  for (const Case& c : cases) {
    FightMan& u = shown(enemy(0, 1, c.hp, c.max));
    u.hp_pending = c.pending;
    u.hp_bar = c.bar;
    draw(u, 1);
    EXPECT_EQ(u.hp_bar, c.after) << c.hp << "/" << c.max << " from " << c.bar;
  }
}

// What a frame's draw moves on, by what the body shows: without a picture or model only the
// fade (a battle may wait for it to end); a sprite sheet fades and steps the HP bar but neither
// turns nor is pushed back.
TEST_F(FightManDraw, OnlyAShownModelTurnsAndIsPushedBackAndABodyNotShownStandsStill) {
  struct Case {
    std::uint16_t resource;
    std::uint8_t kind;
    bool fades, turns, bar;
  } cases[] = {{0, act_kind_model, true, false, false},
               {body_model, act_kind_quad, true, false, true},
               {body_model, act_kind_model, true, true, true}};
  for (const Case& c : cases) {
    FightMan& u = enemy(0, 1, 50, 100);
    u.body.resource = c.resource, u.body.kind = c.kind;
    u.home = u.pos = {0, 0, 300, 1};
    u.rot_y = 180, u.yaw = 0;
    u.knockback = 40;
    u.hp_bar = 84;
    u.StartFade(0, 5);
    u.Draw();
    EXPECT_EQ(u.alpha, c.fades ? 5 : 0) << c.resource << " " << int(c.kind);
    EXPECT_EQ(u.yaw, c.turns ? 45.0f : 0.0f) << c.resource << " " << int(c.kind);
    EXPECT_EQ(u.knockback != 40.0f, c.turns) << c.resource << " " << int(c.kind);
    EXPECT_EQ(u.pos.z != 300.0f, c.turns) << c.resource << " " << int(c.kind);
    EXPECT_EQ(u.hp_bar, c.bar ? 77 : 84) << c.resource << " " << int(c.kind);
    u.Reset();
  }
}

// A weapon whose animation has no data ends the draw: the enemy's bar waits for the next frame.
TEST_F(FightManDraw, AWeaponWithoutAnimationDataEndsTheWholeDraw) {
  for (std::uint16_t weapon : {0, 4444}) {
    FightMan& u = shown(enemy(0, 1, 50, 100));
    u.weapon_act = weapon;
    u.hp_bar = 84;
    u.Draw();
    EXPECT_EQ(u.hp_bar, weapon ? 84 : 77) << weapon;
    u.weapon_act = 0;  // the set-up writes it, a reset keeps it
    u.Reset();
  }
}

TEST_F(FightManDraw, TheFaceShowsRestLowHpOutHurtAndVictory) {
  FightMan& u = member(0, 1);
  EXPECT_EQ(u.FacePose(), 75);
  u.cond |= cond_low_hp;
  EXPECT_EQ(u.FacePose(), 120);
  u.dead = 1;
  EXPECT_EQ(u.FacePose(), 102);
  u.state = 55;
  EXPECT_EQ(u.FacePose(), 150);
  u.pose = 34;
  EXPECT_EQ(u.FacePose(), 20);
}

TEST_F(FightManDraw, BurstingMonstersFlashOnceAndPlainOnesLeaveAPuff) {
  struct Case {
    std::uint16_t act, kind;
    std::uint8_t hit_state;
    bool flares;
  } cases[] = {{178, 110, 1, true}, {266, 110, 1, true}, {9, 118, 1, true}, {9, 110, 1, false}, {260, 110, 0, false}};
  for (const Case& c : cases) {
    clear_special_effect_list(1);
    FightMan& u = enemy(0, 1);
    u.act = c.act;
    u.monster.kind = c.kind;
    u.hit_state = c.hit_state;
    u.death_alpha = 255;
    u.dying = 1;
    u.RunDeath();
    EXPECT_EQ(u.hit_state, c.flares ? 4 : c.hit_state) << c.act;
    EXPECT_EQ(special_effect_count(), c.flares ? 0 : 1) << c.act;
    if (c.flares) {
      EXPECT_EQ(u.death_alpha, 249) << "254 from the flash, then 5 a frame";
      u.RunDeath();
      EXPECT_EQ(u.death_alpha, 244) << "the flash comes once";
      EXPECT_EQ(special_effect_count(), 0);
    }
    u.Reset();
  }
}

// A fallen monster fades by how it fell: struck down, 5 a frame until nothing is left; captured,
// 2 a frame, which takes longer.
TEST_F(FightManDraw, AStruckMonsterFadesFiveAFrameAndACapturedOneTwo) {
  const struct {
    std::uint8_t hit_state;
    int first_alpha, frames;
  } cases[] = {{1, 250, 51}, {2, 253, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.hit_state));
    clear_special_effect_list(1);
    FightMan& u = enemy(0, 1);
    u.act = 260;
    u.monster.kind = 110;
    u.hit_state = c.hit_state;
    u.death_alpha = 255;
    u.dying = 1;
    int frames = 1;
    int over = u.RunDeath();
    EXPECT_EQ(u.death_alpha, c.first_alpha);
    for (; !over && frames < 400; ++frames) over = u.RunDeath();
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(u.dying, 0);
    EXPECT_TRUE(u.IsDead());
    u.Reset();
  }
  clear_special_effect_list(1);
}

// A fallen enemy that has finished fading is no longer drawn: its yaw stands; one still falling
// goes on turning.
TEST_F(FightManDraw, AFadedEnemyIsNoLongerDrawn) {
  for (int dying : {0, 1}) {
    FightMan& u = shown(enemy(0, 1));
    u.dead = 1;
    u.dying = std::uint8_t(dying);
    u.yaw = 0, u.rot_y = 100;
    u.Draw();
    EXPECT_EQ(u.yaw != 0, dying == 1) << dying;
    u.Reset();
  }
}

// The dodge ghost is drawn only while the dodge is armed and no action script runs.
TEST_F(FightManDraw, TheDodgeGhostShowsOnlyWhileTheDodgeWaits) {
  struct Case {
    bool dodge;
    std::uint16_t atk;
    bool drawn;
  } cases[] = {{true, 0, true}, {false, 0, false}, {true, 3, false}};
  for (const Case& c : cases) {
    FightMan& u = member(0, 1);
    u.act = 500;
    u.ghost = ActInstance{};
    u.cond = c.dodge ? cond_dodge : 0;
    u.atk = c.atk;
    u.DrawGhost();
    EXPECT_EQ(u.ghost.act == 500, c.drawn) << c.dodge << " " << c.atk;
  }
}

// Invisibility shows as alpha 100 only while the unit stands idle: acting, it is seen whole.
TEST_F(FightManDraw, AnInvisibleUnitIsFaintOnlyWhileIdle) {
  struct Case {
    std::uint16_t state;
    std::uint32_t alpha;
  } cases[] = {{0, 100}, {1, 255}, {58, 255}};
  for (const Case& c : cases) {
    FightMan& u = shown(member(0, 1));
    u.body.color = 0xFFFFFFFF;
    u.alpha = 255;
    u.cond = cond_invisible;
    u.state = c.state;
    u.Draw();
    EXPECT_EQ(u.DrawnColour() >> 24, c.alpha) << c.state;
    u.Reset();
  }
}

// In the victory pose the weapon trail runs for the character of object 1 and for the pet only.
TEST_F(FightManDraw, TheVictoryTrailIsObjectOnesAndThePets) {
  struct Case {
    std::uint16_t act;
    bool pet, guest;
    bool trail;
  } cases[] = {{1, false, false, true}, {2, false, false, false}, {2, true, true, true}, {1, false, true, false}};
  for (const Case& c : cases) {
    FightMan& u = shown(member(0, 1));
    u.act = c.act;
    u.pet = c.pet;
    u.guest = c.guest;
    u.pose = 34;
    u.Draw();
    EXPECT_EQ(u.trail_on != 0, c.trail) << c.act << " pet " << c.pet << " guest " << c.guest;
    u.Reset();
    u.pet = u.guest = 0;
  }
}

// The victory pose starts its trail on every frame it is drawn: a trail still running from the
// last action (another colour, another life) takes the victory trail's at once.
TEST_F(FightManDraw, TheVictoryPoseTakesOverATrailStillRunning) {
  FightMan& u = shown(member(0, 1));
  u.act = 1;
  u.StartTrail(30, 255, 0, 0, 5);
  u.pose = 34;
  u.Draw();
  EXPECT_EQ(u.trail_on, 1);
  EXPECT_EQ(int(u.trail_life), 120);
  EXPECT_EQ(int(u.trail_r), 200);
  EXPECT_EQ(int(u.trail_fade), 10);
  u.Reset();
}

// The yin-yang tint sinks by 4 a frame to 150 or below, then climbs by 4 to 255 (capped), over
// and over while the unit idles; an acting unit's tint stands.
TEST_F(FightManDraw, TheYinYangTintSinksAndClimbsByFour) {
  FightMan& u = shown(enemy(0, 1));
  u.pulse_phase = 1;
  u.pulse_level = 160;
  std::vector<int> levels;
  for (int f = 0; f < 5; ++f) {
    u.Draw();
    levels.push_back(u.pulse_level);
  }
  EXPECT_EQ(levels, (std::vector<int>{156, 152, 148, 152, 156})) << "turns at 150 or below";
  EXPECT_EQ(u.pulse_phase, 2);
  u.pulse_level = 253;
  u.Draw();
  EXPECT_EQ(u.pulse_level, 255) << "capped";
  EXPECT_EQ(u.pulse_phase, 1);
  u.pulse_phase = 2;
  u.pulse_level = 251;
  u.Draw();
  EXPECT_EQ(u.pulse_level, 255);
  EXPECT_EQ(u.pulse_phase, 1) << "reaching 255 exactly turns it too";
  u.state = 7;
  u.Draw();
  EXPECT_EQ(u.pulse_level, 255) << "stands while the unit acts";
}


// The victory trail is a pale grey (200 each of red, green and blue), lives 120 and fades by 10.
TEST_F(FightManDraw, TheVictoryTrailIsPaleGrey) {
  FightMan& u = shown(member(0, 1));
  u.act = 1;
  u.pose = 34;
  u.Draw();
  ASSERT_EQ(u.trail_on, 1);
  const int got[5] = {u.trail_r, u.trail_g, u.trail_b, u.trail_life, u.trail_fade};
  const int want[5] = {200, 200, 200, 120, 10};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], want[i]) << i;
  u.Reset();
}

// A bursting monster's flash is its effect (3008, the hero-like kind 118's 3007) in front of its
// chest, 80 up and 50 toward the viewer, once.
TEST_F(FightManDraw, TheDeathFlashBurstsInFrontOfTheMonstersChest) {
  const struct {
    std::uint16_t act, kind;
    int effect;
  } cases[] = {{178, 110, 3008}, {9, 118, 3007}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    fixtures::TempFolder dir;
    dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{c.effect, kit::smoke_def(0)}})));
    set_effect_path((dir.str() + "\\ACT").c_str());
    fight_unit_effects.clear();
    FightMan& u = enemy(0, 1);
    u.act = c.act;
    u.monster.kind = c.kind;
    u.hit_state = 1;
    u.death_alpha = 255;
    u.dying = 1;
    u.pos = {100, 10, 200, 1};
    u.RunDeath();
    u.RunDeath();
    ASSERT_EQ(fight_unit_effects.size(), 1) << "the flash, once";
    const ParticleEmitter* e = fight_unit_effects.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_EQ(e->position.y, 90.0f);
    EXPECT_EQ(e->position.z, 250.0f);
    u.Reset();
  }
  fight_unit_effects.clear();
  set_effect_path("");
}
// The eased yaw snaps onto its goal once their whole degrees lie at most one apart, not two.
TEST_F(FightManDraw, TheYawSnapsOnlyWithinOneWholeDegree) {
  const struct {
    float from, after;
  } cases[] = {{179, 180}, {178, 178.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    FightMan& u = shown(enemy(0, 1));
    u.rot_y = 180, u.yaw = c.from;
    draw(u, 1);
    EXPECT_FLOAT_EQ(u.yaw, c.after);
  }
}

// The hero falling (the party's character of body 4, or the solo hero) bursts in front of its
// chest, 80 up and 50 toward the viewer: effect 3007, the solo hero's 3008.
TEST_F(FightManDraw, AFallingHeroBurstsInFrontOfItsChest) {
  const struct {
    bool solo;
    int effect;
  } cases[] = {{false, 3007}, {true, 3008}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    fixtures::TempFolder dir;
    dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{c.effect, kit::smoke_def(0)}})));
    set_effect_path((dir.str() + "\\ACT").c_str());
    fight_unit_effects.clear();
    FightMan& u = member(0, 1);
    u.act = 4;
    u.solo_hero = c.solo ? 1 : 0;
    u.dying = 1;
    u.pos = {100, 10, 200, 1};
    u.RunDeath();
    ASSERT_EQ(fight_unit_effects.size(), 1);
    const ParticleEmitter* e = fight_unit_effects.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_EQ(e->position.y, 90.0f);
    EXPECT_EQ(e->position.z, 250.0f);
    u.Reset();
  }
  fight_unit_effects.clear();
  set_effect_path("");
}

// The monsters that burst as they fall are those of ACTs 178, 184, 225, 244, 250, 253, 255 and
// 261 to 271, and any of kind 118; their neighbours fall plainly.
TEST_F(FightManDraw, TheBurstingMonstersAreTheListedOnesAndKind118) {
  const std::uint16_t bursting[] = {178, 184, 225, 244, 250, 253, 255, 261, 265, 271};
  const std::uint16_t plain[] = {177, 179, 183, 185, 224, 226, 243, 245, 249, 251, 252, 254, 256, 260, 272};
  const auto bursts = [](std::uint16_t act, std::uint16_t kind) {
    clear_special_effect_list(1);
    FightMan& u = enemy(0, 1);
    u.act = act;
    u.monster.kind = kind;
    u.hit_state = 1;
    u.death_alpha = 255;
    u.dying = 1;
    u.RunDeath();
    const bool flared = u.hit_state == 4;
    u.Reset();
    clear_special_effect_list(1);
    return flared;
  };
  for (const std::uint16_t act : bursting) EXPECT_TRUE(bursts(act, 110)) << act;
  for (const std::uint16_t act : plain) EXPECT_FALSE(bursts(act, 110)) << act;
  EXPECT_TRUE(bursts(9, 118));
  EXPECT_FALSE(bursts(9, 117));
}

// Sound 740 marks a fall that bursts: the hero (body 4 of the party, or the solo hero) and the
// bursting monsters, once. A plain fall of a monster is silent and leaves the puff (ACT 6038)
// where it fell, once; a party character other than the hero falls without either.
TEST_F(FightManDraw, ABurstingFallSoundsAndAPlainOneLeavesAPuff) {
  constexpr int burst_sound = 740;
  constexpr std::uint16_t puff = 6038;
  fixtures::TempFolder dir(true);
  menu_driver::SoundCounter sounds(dir.path(), {burst_sound});
  ASSERT_TRUE(sounds.open());
  const struct {
    const char* what;
    bool party, solo;
    std::uint16_t act, kind;
    int sound;
    bool puffs;
  } cases[] = {{"the hero", true, false, 4, 0, 1, false},
               {"the solo hero", true, true, 9, 0, 1, false},
               {"another character", true, false, 5, 0, 0, false},
               {"a bursting monster", false, false, 178, 110, 1, false},
               {"a plain monster", false, false, 177, 110, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_special_effect_list(1);
    fight_unit_effects.clear();
    sounds.reset();
    FightMan& u = c.party ? member(0, 1) : enemy(0, 1);
    u.act = c.act;
    u.monster.kind = c.kind;
    u.solo_hero = c.solo ? 1 : 0;
    u.hit_state = 1;
    u.death_alpha = 255;
    u.dying = 1;
    u.pos = {100, 10, 200, 1};
    for (int f = 0; f < 100 && !u.RunDeath(); ++f) {
    }
    EXPECT_EQ(sounds.played(burst_sound), c.sound);
    G3dVector at{};
    EXPECT_EQ(get_special_effect_pos(puff, 0, &at), c.puffs ? 1 : 0);
    EXPECT_EQ(special_effect_count(), c.puffs ? 1 : 0) << "one puff at most";
    if (c.puffs) {
      EXPECT_EQ((std::vector<float>{at.x, at.y, at.z}), (std::vector<float>{100, 10, 200}));
    }
    u.Reset();
  }
  clear_special_effect_list(1);
  fight_unit_effects.clear();
}

// The flash of a bursting monster plays in front of its chest, 80 up and 50 toward the viewer:
// effect 3008, or 3007 for a monster of kind 118.
TEST_F(FightManDraw, TheBurstsFlashPlaysInFrontOfTheChest) {
  fixtures::TempFolder dir(true);
  const struct {
    std::uint16_t kind;
    int effect;
  } cases[] = {{110, 3008}, {118, 3007}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{c.effect, kit::smoke_def(0)}})));
    set_effect_path((dir.str() + "\\ACT").c_str());
    fight_unit_effects.clear();
    FightMan& u = enemy(0, 1);
    u.act = 178;
    u.monster.kind = c.kind;
    u.pos = {100, 0, 200, 1};
    u.hit_state = 1;
    u.death_alpha = 255;
    u.dying = 1;
    u.RunDeath();
    ASSERT_EQ(fight_unit_effects.size(), 1);
    const ParticleEmitter* e = fight_unit_effects.get(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::vector<float>({e->position.x, e->position.y, e->position.z}), (std::vector<float>{100, 80, 250}));
    u.Reset();
  }
  fight_unit_effects.clear();
  clear_special_effect_list(1);
  set_effect_path("");
}

// The effects a pose's frames attach follow the body while the pose lasts; a new pose lets go of
// them (they emit no more and run out) and starts its own at the same point.
TEST_F(FightManDraw, ANewPoseLetsGoOfTheOldPosesAttachedEffects) {
  constexpr std::uint16_t sparks = 3010;
  fixtures::TempFolder dir;
  dir.write("ACT/Effect.dat", fixtures::as_string(kit::effect_dat_file({{sparks, kit::smoke_def(0)}})));
  set_effect_path((dir.str() + "\\ACT").c_str());
  fight_unit_effects.clear();
  FightMan& u = shown(member(0, 1));
  const auto pose = [&](std::uint16_t qq) {  // as the pose's ACT sets its attachments
    u.body.qq = qq;
    u.body.attach_count = 1;
    u.body.attach_type[0] = sparks;
    u.body.attach_stop[0] = 0;
  };
  pose(24);
  draw(u, 2);
  ASSERT_EQ(fight_unit_effects.size(), 1) << "started once";
  ASSERT_NE(fight_unit_effects.get(0), nullptr);
  EXPECT_EQ(fight_unit_effects.get(0)->continuous, 1);
  pose(40);
  draw(u, 1);
  ASSERT_EQ(fight_unit_effects.size(), 2) << "the new pose's own";
  EXPECT_EQ(fight_unit_effects.get(0)->continuous, 0) << "the old pose's effect runs out";
  EXPECT_EQ(fight_unit_effects.get(1)->continuous, 1);
  u.Reset();
  fight_unit_effects.clear();
  set_effect_path("");
}
}  // namespace
}  // namespace fight_man_draw_test
