// Effect.dat and its emitter: the definition's fields, the spawn box override, the lifecycles of
// bursts, winding down and map effects, and the particle rules (alpha, cone, floor, attraction,
// streaks) including the values that would divide by zero or overflow a conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>

#include "core/random_r250.h"
#include "g3d/effects/effect_dat.h"
#include "g3d/effects/effect_list.h"
#include "g3d/effects/effect_list_seams.h"
#include "g3d/effects/effect_random.h"
#include "g3d/effects/particle_math.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/g3d/effects/effect_folder.h"

namespace {

using test_support::alive;
using test_support::EffectFolder;
using test_support::plain_def;

// Gives every field its own value, so a reader that puts any field into the wrong member, or two
// fields into each other's, fails one of the checks below; the six velocity values run 88, 92 …
// 108.
EffectDef every_field() {
  EffectDef d{};
  for (int i = 0; i < 4; ++i) {
    d.start_colour[i] = 10.0f + float(i);
    d.end_colour[i] = 20.0f + float(i);
    d.start_colour_range[i] = 30.0f + float(i);
  }
  d.box_width = 48;
  d.box_depth = 52;
  d.box_height = 56;
  d.floor_height = 60;
  d.life_min = 64;
  d.life_range = 68;
  d.gravity_start_min = 72;
  d.gravity_start_range = 76;
  d.gravity_end = 80;
  d.spread = 84;
  for (int i = 0; i < 6; ++i) d.velocity[i] = 88.0f + 4.0f * float(i);
  d.size_start_min = 112;
  d.size_end_min = 116;
  d.size_start_range = 120;
  d.alpha_start_min = 124;
  d.alpha_end = 128;
  d.alpha_start_range = 132;
  d.rate = 136;
  d.size_end_range = 152;
  d.count = 194;
  d.act = 196;
  d.qq = 198;
  d.max_total = 200;
  d.speed_min = 202;
  d.speed_range = 204;
  d.attract = 1;
  d.horizontal_attract = 2;
  d.random_target = 3;
  d.spin = 4;
  d.continuous = 224;
  return d;
}

// Makes an emitter straight from a definition in memory, with no Effect.dat read, and hands the
// caller ownership through a unique_ptr; the origin is (0, 0, 0) unless given.
std::unique_ptr<EffectDatEmitter> build(const EffectDef& d, float x = 0, float y = 0, float z = 0) {
  return std::unique_ptr<EffectDatEmitter>(build_effect_emitter(&d, x, y, z));
}

// Definition 7 is read from Effect.dat and created at (1, 2, 3); floor_height arrives as
// limit_height, and the six velocity values fill the x, y and z min/max pairs in order.
TEST(EffectDat, EveryFieldLandsInItsMember) {
  EffectFolder folder;
  folder.write_defs({{7, every_field()}});
  std::unique_ptr<EffectDatEmitter> e(create_effect(7, 1, 2, 3));
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e->start_colour[i], 10.0f + float(i));
    EXPECT_EQ(e->end_colour[i], 20.0f + float(i));
    EXPECT_EQ(e->start_colour_range[i], 30.0f + float(i));
  }
  EXPECT_EQ(e->box_width, 48.0f);
  EXPECT_EQ(e->box_depth, 52.0f);
  EXPECT_EQ(e->box_height, 56.0f);
  EXPECT_EQ(e->limit_height, 60.0f);
  EXPECT_EQ(e->life_min, 64.0f);
  EXPECT_EQ(e->life_range, 68.0f);
  EXPECT_EQ(e->gravity_start_min, 72.0f);
  EXPECT_EQ(e->gravity_start_range, 76.0f);
  EXPECT_EQ(e->gravity_end, 80.0f);
  EXPECT_EQ(e->spread, 84.0f);
  // Some velocity value is not 0, so the emitter takes the box of ranges, mode 1, instead of the
  // cone, mode -1, of the test below.
  EXPECT_EQ(e->velocity_mode, 1.0f);
  const float ranges[6] = {e->vel_x_min, e->vel_x_max, e->vel_y_min, e->vel_y_max, e->vel_z_min, e->vel_z_max};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ranges[i], 88.0f + 4.0f * float(i));
  EXPECT_EQ(e->size_start_min, 112.0f);
  EXPECT_EQ(e->size_end_min, 116.0f);
  EXPECT_EQ(e->size_start_range, 120.0f);
  EXPECT_EQ(e->size_end_range, 152.0f);
  EXPECT_EQ(e->alpha_start_min, 124.0f);
  EXPECT_EQ(e->alpha_end, 128.0f);
  EXPECT_EQ(e->alpha_start_range, 132.0f);
  EXPECT_EQ(e->rate, 136.0f);
  EXPECT_EQ(e->count, 194);
  EXPECT_EQ(e->act, 196);
  EXPECT_EQ(e->qq, 198);
  EXPECT_EQ(e->max_total, 200);
  EXPECT_EQ(e->speed_min, 202);
  EXPECT_EQ(e->speed_range, 204);
  EXPECT_EQ(e->attract, 1);
  EXPECT_EQ(e->horizontal_attract, 2);
  EXPECT_EQ(e->random_target, 3);
  EXPECT_EQ(e->spin, 4);
  EXPECT_EQ(e->continuous, 224);
  EXPECT_EQ(e->origin.x, 1.0f);
  EXPECT_EQ(e->position.z, 3.0f);
  EXPECT_EQ(e->started, 0) << "returned unstarted";
  // What no definition sets keeps the constructor's default.
  EXPECT_EQ(e->streak_start, 10);
  EXPECT_EQ(e->bounce, 0.5f);
  EXPECT_EQ(e->attraction, 500.0f);
  EXPECT_EQ(e->hold, 0);
}

// plain_def leaves all six velocity values at 0.
TEST(EffectDat, AllZeroVelocitiesKeepTheCone) {
  EXPECT_EQ(build(plain_def(1, 1))->velocity_mode, -1.0f);
}

TEST(EffectDat, TheSpawnAreaOverrideServesOneEmitter) {
  EffectFolder folder;
  EffectDef d = plain_def(2, 1);
  d.box_width = 10;
  d.box_depth = 20;
  d.box_height = 30;
  folder.write_defs({{1, d}});
  // A depth of 0 leaves the definition's 20 in place, while the width and height are replaced by
  // 500 and 80; the override is used up by the first create_effect, so the second gets the
  // definition's 10 and 30.
  set_effect_area(500, 0, 80);
  std::unique_ptr<EffectDatEmitter> first(create_effect(1, 0, 0, 0)), second(create_effect(1, 0, 0, 0));
  EXPECT_EQ(first->box_width, 500.0f);
  EXPECT_EQ(first->box_depth, 20.0f);
  EXPECT_EQ(first->box_height, 80.0f);
  EXPECT_EQ(second->box_width, 10.0f);
  EXPECT_EQ(second->box_height, 30.0f);
}

TEST(EffectDat, TypesOutsideTheTableShortFilesAndEmptyDefinitionsGiveNone) {
  EffectFolder folder;
  folder.write_defs({{1, plain_def(2, 1)}, {2, plain_def(2, 1)}, {3, plain_def(0, 1)}},
                    effect_def_offset(1) + 100);  // definition 2 cut short
  // 0, -1, 5001 and 65536 lie outside the table, 2 is cut short, 3 has no particles and 4 is
  // absent: each gives null.
  for (int type : {0, -1, 5001, 65536, 2, 3, 4}) EXPECT_EQ(create_effect(type, 0, 0, 0), nullptr) << type;
  std::unique_ptr<EffectDatEmitter> whole(create_effect(1, 0, 0, 0));
  EXPECT_NE(whole, nullptr);
  // Reading definition 1 in full first does not let a second request for 2 complete it from what
  // was read before.
  EXPECT_EQ(create_effect(2, 0, 0, 0), nullptr) << "nothing of the definition read before is taken";
  // Each of these refusals is silent: no message box is shown.
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST(EffectDat, AMissingFileGivesNoneAndIsNotMade) {
  // Both with no ACT folder and with an empty one, the request fails without creating Effect.dat
  // and without a message box.
  for (bool act_folder : {false, true}) {
    EffectFolder folder;
    if (act_folder) std::filesystem::create_directories(folder.dir().path() / "ACT");
    EXPECT_EQ(create_effect(1, 0, 0, 0), nullptr) << act_folder;
    EXPECT_FALSE(std::filesystem::exists(folder.dir().path() / "ACT" / "Effect.dat")) << act_folder;
    EXPECT_TRUE(platform::recorded_boxes().empty()) << act_folder;
  }
}

TEST(EffectDatEmitter, ABurstSpawnsAllAtStartAndFinishesWhenTheyAreGone) {
  // A continuous value of 0 makes a burst; with life_range 0 every particle lives exactly 0.1 s.
  EffectDef d = plain_def(5, 0);
  d.life_min = 0.1f;
  auto e = build(d);
  e->start();
  EXPECT_EQ(alive(*e), 5);
  EXPECT_EQ(e->live_count, 5);
  int updates = 0;
  // At 28 ms an update, the age reaches 0.112 on the fourth update, past the life of 0.1, so all
  // five die then; the cap of 50 only keeps a failing emitter from looping forever.
  while (!e->is_finished() && updates < 50) {
    e->update(28);
    ++updates;
  }
  EXPECT_TRUE(e->is_finished());
  EXPECT_EQ(alive(*e), 0);
  EXPECT_EQ(e->live_count, 0);
  // restart clears the finished state and spawns the whole count again.
  e->restart();
  EXPECT_EQ(e->is_finished(), 0);
  EXPECT_EQ(alive(*e), 5) << "restart spawns a new burst";
}

TEST(EffectDatEmitter, RestartWithLiveParticlesAddsAFullSetToTheLiveCount) {
  auto e = build(plain_def(4, 0));
  e->start();
  // The four from start are still alive, yet restart adds another four to live_count instead of
  // setting it to four.
  e->restart();
  EXPECT_EQ(e->live_count, 8);
}

TEST(EffectDatEmitter, AContinuousEffectWindsDownWhenToldOrAtItsMaximum) {
  EffectDef d = plain_def(6, 1);
  // At 1000 a second, a 28 ms update budgets 28 particles, which the count cuts to 6.
  d.rate = 1000;
  d.life_min = 0.2f;
  auto told = build(d);
  told->start();
  told->update(28);
  EXPECT_EQ(alive(*told), 6);
  // Switching continuous off stops new spawns; with lives of 0.2 s the six die in about eight
  // updates, well inside the 40 allowed.
  told->set_continuous(0);
  for (int f = 0; f < 40 && !told->is_finished(); ++f) told->update(28);
  EXPECT_TRUE(told->is_finished());

  // A cap of 9 lies above the count of 6 and a cap of 1 below it; in both cases emission stops at
  // exactly the cap and the emitter then finishes.
  for (const int cap : {9, 1}) {
    d.max_total = cap;
    auto capped = build(d);
    capped->start();
    for (int f = 0; f < 100 && !capped->is_finished(); ++f) capped->update(28);
    EXPECT_TRUE(capped->is_finished()) << cap;
    EXPECT_EQ(capped->emitted, cap);
  }
}

// A particle whose age reaches its life exactly dies on that update, not one later.
TEST(EffectDatEmitter, AParticleDiesOnTheUpdateThatReachesItsLife) {
  auto e = build(plain_def(1, 0));
  e->start();
  // age and life are set by hand so that the random life drawn at spawn plays no part; 0.25 is
  // exact in float, so two updates reach 0.5 exactly.
  Particle& p = e->particles()[0];
  p.age = 0;
  p.life = 0.5f;
  e->update(250);
  EXPECT_EQ(alive(*e), 1);
  e->update(250);
  EXPECT_EQ(alive(*e), 0) << "an age of 0.5 of a life of 0.5";
}

TEST(EffectDatEmitter, HoldEmissionSpawnsNothing) {
  auto e = build(plain_def(6, 1));
  e->start();
  // Set after start, so the particles that start spawns are not affected; ten 100 ms updates at a
  // rate of 10 would budget one particle each.
  e->hold = 1;
  for (int f = 0; f < 10; ++f) e->update(100);
  EXPECT_EQ(alive(*e), 0);
  // With hold set, the fraction left over from the budget is not kept either, so nothing is saved
  // up for when hold clears.
  EXPECT_EQ(e->carry, 0.0f);
}

TEST(EffectList, UnstartedMapEffectsSpawnOneAFrameAndNeverFinish) {
  EffectFolder folder;
  EffectDef d = plain_def(3, 0);
  d.life_min = 0.1f;
  folder.write_defs({{1, d}, {2, plain_def(2, 1)}});
  // The first field is the definition type; type 0 names no definition.
  EffectListNode burst{1, 2, 3, 1, 0, nullptr}, unknown{0, 0, 0, 0, 0, nullptr};
  EffectDatEmitter* e = add_effect_list(&burst);
  EXPECT_EQ(add_effect_list(&unknown), nullptr) << "type 0 reads no definition";
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->started, 0);
  // An unstarted map effect spawns one particle a frame whatever its count, so three frames of 10
  // ms leave 1, 2 and then 3 alive.
  for (int f = 1; f <= 3; ++f) {
    play_effect_list(10);
    EXPECT_EQ(alive(*e), f);
  }
  // 100 frames of 28 ms is far past the particles' life of 0.1 s, yet the effect is not removed
  // from the list.
  for (int f = 0; f < 100; ++f) play_effect_list(28);
  EXPECT_EQ(effect_list().front().emitter.get(), e) << "never finished, never deleted";
  EXPECT_EQ(effect_list().size(), 2u);
  // Empties the list that effect_list() returns, so it starts empty for the tests after this one.
  del_all_effect_list();
  EXPECT_TRUE(effect_list().empty());
}

TEST(EffectDatEmitter, AlphaIsClampedAtSpawnButItsRateRunsFromTheMinimum) {
  EffectDef d = plain_def(1, 0);
  // A start of 300 is above the byte range, and the end is 0.
  d.alpha_start_min = 300;
  d.alpha_end = 0;
  auto e = build(d);
  e->start();
  const Particle& p = e->particles()[0];
  EXPECT_EQ(p.alpha, 255.0f);
  // The rate is (0 - 300) / life 1 = -300 a second, worked from the unclamped 300.
  EXPECT_EQ(p.alpha_rate, -300.0f);
  e->update(500);
  // 255 - 300 × 0.5 = 105 after half a second.
  EXPECT_FLOAT_EQ(p.alpha, 105.0f);
}

TEST(EffectDatEmitter, SpreadZeroShootsStraightUpOrDownWhenInverted) {
  EffectDef d = plain_def(8, 0);
  // A spread of 0 leaves no angle off the vertical; with speed_range 0 every particle moves at
  // exactly 100.
  d.spread = 0;
  d.speed_min = 100;
  for (int inverted : {0, 1}) {
    auto e = build(d);
    e->inverted = std::uint8_t(inverted);
    e->start();
    for (int i = 0; i < 8; ++i) {
      const Particle& p = e->particles()[i];
      EXPECT_FLOAT_EQ(p.vel.y, inverted ? -100.0f : 100.0f);
      EXPECT_NEAR(p.vel.x, 0.0f, 1e-4f);
      EXPECT_NEAR(p.vel.z, 0.0f, 1e-4f);
    }
  }
}

// With velocity ranges each particle draws each axis of its direction within that axis's own
// range, and the draws spread across it.
TEST(EffectDatEmitter, AVelocityBoxSpreadsEachAxisAcrossItsRange) {
  EffectDef d = plain_def(64, 0);
  // With a speed of 1, the velocities are checked directly against the ranges.
  d.speed_min = 1;
  // x from -40 to 40, y from 10 to 90 and z from 100 to 140: ranges that differ in sign, width and
  // offset.
  const float ranges[6] = {-40, 40, 10, 90, 100, 140};
  std::copy(std::begin(ranges), std::end(ranges), std::begin(d.velocity));
  auto e = build(d);
  e->start();
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    const float lo = ranges[2 * axis], hi = ranges[2 * axis + 1];
    float least = hi, most = lo;
    for (int i = 0; i < 64; ++i) {
      const G3dVector& v = e->particles()[i].vel;
      const float value = axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
      least = std::min(least, value);
      most = std::max(most, value);
    }
    EXPECT_GE(least, lo);
    EXPECT_LE(most, hi);
    // 64 draws must cover more than three quarters of each range, so a draw stuck near one value,
    // or taken from another axis's range, fails.
    EXPECT_GT(most - least, (hi - lo) * 0.75f);
  }
}

TEST(EffectDatEmitter, AFastFallBouncesOffTheFloorAndASlowOneRests) {
  struct Case {
    float y, vy;
    float y_after, vy_after;
  };
  // Only a step that ends below the floor meets it; one that ends on it goes on as it was.
  const Case cases[] = {{20.0f, -100.0f, 20.0f, 50.0f}, {11.0f, -4.0f, 10.0f, 0.0f},
                        {20.0f, -20.0f, 10.0f, -20.0f}, {12.0f, -4.0f, 10.0f, -4.0f}};
  // With the floor at 10 and 0.5 s steps: from 20 at -100 the step would end at -30, so the
  // particle keeps its 20 and bounces at 0.5 to +50; from 11 at -4 it would end at 9, and that
  // slow a fall is set at 10 and stopped; from 20 at -20 and from 12 at -4 the step ends exactly
  // at 10 and moves on unchanged.
  for (const Case& c : cases) {
    EffectDef d = plain_def(1, 0);
    d.floor_height = 10;
    auto e = build(d, 0, 20, 0);
    e->start();
    Particle& p = e->particles()[0];
    p.pos = {0, c.y, 0, 0};
    p.vel = {0, c.vy, 0, 0};
    // With gravity off, the velocity alone moves the particle, so each step is exactly vy × 0.5.
    p.gravity = p.gravity_rate = 0;
    e->update(500);
    EXPECT_FLOAT_EQ(p.pos.y, c.y_after) << c.vy;
    EXPECT_FLOAT_EQ(p.vel.y, c.vy_after) << c.vy;
  }
}

TEST(EffectDatEmitter, AttractedParticlesDieOnArrival) {
  EffectDef d = plain_def(1, 0);
  d.attract = 1;
  auto e = build(d, 0, 0, 0);
  // The target 50 away lies inside the radius of 100, so the first update counts as arrival.
  e->arrival_radius = 100;
  e->start();
  Particle& p = e->particles()[0];
  p.target = {50, 0, 0, 0};
  p.pos = {0, 0, 0, 0};
  p.vel = {0, 0, 0, 0};
  p.gravity = 0;
  e->update(10);
  // Arrival sets the life to 0.00001 instead of 0, so the particle is still pulled in this update
  // and dies in the next.
  EXPECT_FLOAT_EQ(p.life, 0.00001f);
  EXPECT_GT(p.vel.x, 0.0f) << "pulled towards the target";
  e->update(10);
  EXPECT_EQ(p.life, 0.0f) << "dies in the next update";

  auto exact = build(d);
  exact->start();
  Particle& q = exact->particles()[0];
  // The particle sits exactly on its target, so the direction to it is a zero vector that must not
  // be normalised into NaN.
  q.pos = q.target = {5, 5, 5, 0};
  q.vel = {0, 0, 0, 0};
  q.gravity = 0;
  exact->update(10);
  EXPECT_FALSE(std::isnan(q.vel.x)) << "no pull from the target itself";
  // arrival_radius is not set on this emitter; the particle still arrives, because it is at
  // distance 0.
  EXPECT_FLOAT_EQ(q.life, 0.00001f) << "radius 0: only the target itself";
}

// With both flags a particle starts at the emitter's height and aims at a point of its own above
// it in the box; with attraction alone every particle aims at the emitter's origin.
TEST(EffectDatEmitter, RandomTargetsLieInTheBoxAboveTheParticle) {
  for (int random_target : {0, 1}) {
    SCOPED_TRACE(random_target);
    EffectDef d = plain_def(20, 0);
    d.box_width = 100, d.box_depth = 200, d.box_height = 300;
    d.attract = 1;
    d.random_target = std::uint8_t(random_target);
    // Seeding 1 makes the draws of positions and targets the same on every run.
    effect_srand(1);
    auto e = build(d, 1000, 50, 2000);
    e->start();
    float reach[3] = {};  // the farthest a target lies from its particle along x, up and along z
    for (int i = 0; i < 20; ++i) {
      const Particle& p = e->particles()[i];
      if (!random_target) {
        EXPECT_EQ(p.target.x, 1000.0f);
        EXPECT_EQ(p.target.y, 50.0f);
        EXPECT_EQ(p.target.z, 2000.0f);
        continue;
      }
      EXPECT_EQ(p.pos.y, 50.0f) << i;
      // The box is 100 × 200 × 300, so a target lies at most half the width (50) to either side in
      // x, half the depth (100) in z, and between 0 and the full height (300) above the emitter's
      // height of 50.
      EXPECT_LE(std::abs(p.target.x - p.pos.x), 50.0f) << i;
      EXPECT_LE(std::abs(p.target.z - p.pos.z), 100.0f) << i;
      EXPECT_GE(p.target.y, 50.0f) << i;
      EXPECT_LE(p.target.y, 350.0f) << i;
      reach[0] = std::max(reach[0], std::abs(p.target.x - p.pos.x));
      reach[1] = std::max(reach[1], p.target.y - p.pos.y);
      reach[2] = std::max(reach[2], std::abs(p.target.z - p.pos.z));
    }
    if (random_target) {
      // Each reach must be more than half of its limit, so targets that cluster near the particle
      // fail.
      EXPECT_GT(reach[0], 25.0f) << "the targets spread across the box's width";
      EXPECT_GT(reach[1], 150.0f) << "its height";
      EXPECT_GT(reach[2], 50.0f) << "and its depth";
    }
  }
}

TEST(EffectDatEmitter, ARandomQqCountChoosesEachParticlesQqBelowIt) {
  EffectDef d = plain_def(40, 0);
  // 5001 is an act that the test names here; with random_qq_count left at 0, every particle takes
  // the definition's 7.
  d.act = 5001;
  d.qq = 7;
  auto fixed = build(d);
  fixed->start();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(fixed->particles()[i].anim.qq, 7) << i;
  // The game's generator draws the QQ; it is put back as it was afterwards.
  std::uint32_t words[250];
  // The r250 words, the index and the LCG state are saved here and put back at the end, so that
  // other tests see the same sequence.
  std::copy(std::begin(r250_words), std::end(r250_words), words);
  const int index = r250_index;
  const std::uint32_t lcg = lcg_state;
  init_random(1);
  auto chosen = build(d);
  // Set after build and before start, so that start draws each particle's value from 0 up to 2
  // instead of using 7.
  chosen->random_qq_count = 3;
  chosen->start();
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) seen.insert(chosen->particles()[i].anim.qq);
  // Among 40 draws, each of the three values comes up and nothing outside them does.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  std::copy(std::begin(words), std::end(words), r250_words);
  r250_index = index;
  lcg_state = lcg;
}

// A spinning particle faces along its horizontal velocity: 0 towards -z, 90 towards +x, and
// spins at minus its speed.
TEST(EffectDatEmitter, ASpinningParticlesHeadingFollowsItsVelocity) {
  struct Case {
    float x, z, heading;
  };
  // Each case sets both ends of the x range and both ends of the z range to one value, so the
  // direction is fixed: (1, -1) lies halfway between -z (0) and +x (90), at 45.
  for (const Case& c : {Case{0, -1, 0}, Case{1, 0, 90}, Case{0, 1, 180}, Case{-1, 0, 270}, Case{1, -1, 45}}) {
    SCOPED_TRACE(c.heading);
    EffectDef d = plain_def(1, 0);
    d.spin = 1;
    d.speed_min = 30;
    d.velocity[0] = d.velocity[1] = c.x;
    d.velocity[4] = d.velocity[5] = c.z;
    auto e = build(d);
    e->start();
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.heading, c.heading, 1e-3);
    // The spin rate is the speed negated: speed_min 30 gives -30.
    EXPECT_EQ(p.spin_rate, -30.0f);
  }
}

// As it flies a spinning particle turns backwards at its speed in degrees a second, both its
// angles, within one turn; one that does not spin keeps its angles at 0.
TEST(EffectDatEmitter, ASpinningParticleTurnsBackwardsAtItsSpeedAsItFlies) {
  for (std::uint8_t spin : {0, 1}) {
    SCOPED_TRACE(int(spin));
    EffectDef d = plain_def(1, 0);
    d.spin = spin;
    d.speed_min = 30;
    // A life of 100 s keeps the particle alive through both updates, 12.5 s in all.
    d.life_min = 100;
    auto e = build(d);
    e->start();
    const Particle& p = e->particles()[0];
    e->update(500);
    // -30 degrees a second over 0.5 s gives -15.
    EXPECT_FLOAT_EQ(p.spin1, spin ? -15.0f : 0.0f);
    EXPECT_FLOAT_EQ(p.spin2, spin ? -15.0f : 0.0f);
    e->update(12000);  // twelve seconds: one turn further
    // Another -360 would take the angle to -375, but it is kept within one turn and comes back to
    // -15.
    EXPECT_NEAR(p.spin1, spin ? -15.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(p.spin2, spin ? -15.0f : 0.0f, 1e-3f);
  }
}

// A particle's frame sound is taken when the draw plays it: nothing is left to be played
// again by the next draw.
TEST(EffectDatEmitter, AParticlesFrameSoundIsTakenWhenPlayed) {
  EffectFolder folder;
  // The script includes a sound command, so a particle drawn with this act has a sound to play.
  ASSERT_TRUE(folder.open_script(5001, "RF 3002; TP 1; SI 0 0 32 32 32 32; WV 305; PA 0; ED; OV"));
  EffectDef d = plain_def(1, 0);
  d.act = 5001;
  std::unique_ptr<EffectDatEmitter> e(build_effect_emitter(&d, 0, 0, 0));
  e->start();
  const Particle& p = e->particles()[0];
  for (int k = 0; k < 2; ++k) {
    // Each draw must report 1, and afterwards the sound field reads 0 every time.
    EXPECT_EQ(e->draw(), 1);
    EXPECT_EQ(p.anim.sound, 0) << k;
  }
}
TEST(EffectDatEmitter, AStreakTailReachesBackItsLengthOnlyPastOneUnitOfMotion) {
  auto e = build(plain_def(1, 0));
  e->start();
  Particle& p = e->particles()[0];
  // prev is at 0 and pos at y 2, a move of 2 straight up; the tail lies 30 back from prev along
  // that direction, at y -30.
  p.streak = 30;
  p.prev = {0, 0, 0, 0};
  p.pos = {0, 2, 0, 0};
  G3dVector tail = e->streak_tail(0);
  EXPECT_FLOAT_EQ(tail.y, -30.0f);
  // A move of 0.5 is under one unit, so the tail stays at prev, 0.
  p.pos = {0, 0.5f, 0, 0};
  tail = e->streak_tail(0);
  EXPECT_EQ(tail.y, 0.0f) << "moved less than 1.0";
}

// A new particle's previous position is its own, so its first streak has no length instead of
// reaching back across the spawn box to the emitter's centre.
TEST(EffectDatEmitter, ANewParticlesStreakStartsWhereItIsBorn) {
  EffectDef d = plain_def(20, 0);
  // A box of 1000 on each side places particles far from the emitter's centre at (500, 60, 700),
  // so a prev left at the centre would show.
  d.box_width = 1000, d.box_depth = 1000, d.box_height = 1000;
  effect_srand(1);
  auto e = build(d, 500, 60, 700);
  e->start();
  for (int i = 0; i < 20; ++i) {
    const Particle& p = e->particles()[i];
    EXPECT_EQ(p.prev.x, p.pos.x) << i;
    EXPECT_EQ(p.prev.y, p.pos.y) << i;
    EXPECT_EQ(p.prev.z, p.pos.z) << i;
  }
}

TEST(EffectDatEmitter, ADrawKeepsTheStreakTailSoADrawWithoutAnUpdateReachesFurther) {
  auto e = build(plain_def(1, 0));
  e->start();
  Particle& p = e->particles()[0];
  // This guards the premise that the particle's act is 0.
  ASSERT_EQ(p.anim.act, 0);
  p.streak = 30;
  p.prev = {0, 0, 0, 0};
  p.pos = {0, 2, 0, 0};
  // The draw writes the tail back into prev, so the second draw measures from -30, still upwards,
  // and reaches 30 further, to -60.
  e->draw();
  EXPECT_FLOAT_EQ(p.prev.y, -30.0f);
  e->draw();
  EXPECT_FLOAT_EQ(p.prev.y, -60.0f);
}

TEST(EffectDatEmitter, ZeroLifeZeroVectorsAndVerticalSpinStayFinite) {
  EffectDef d = plain_def(4, 0);
  // per_life gives 0 for a life of 0, so the alpha and gravity rates come out as 0.
  d.life_min = 0;  // every rate would divide by it
  d.spin = 1;
  d.spread = 0;  // straight up: a spin heading of no horizontal direction
  d.speed_min = 50;
  auto e = build(d);
  e->converge = 1;
  // Converging on the spawn point makes the direction to it a zero vector.
  e->box_width = e->box_depth = e->box_height = 0;  // spawned on the point it converges to
  e->start();
  for (int i = 0; i < 4; ++i) {
    const Particle& p = e->particles()[i];
    EXPECT_EQ(p.alpha_rate, 0.0f);
    EXPECT_EQ(p.gravity_rate, 0.0f);
    EXPECT_EQ(p.heading, 0.0f);
    EXPECT_FALSE(std::isnan(p.vel.x) || std::isnan(p.vel.y) || std::isnan(p.vel.z));
  }
}

TEST(ParticleMath, ConversionsSaturateInsteadOfWrapping) {
  // Values outside 0–255 saturate, NaN gives 0, and fractions are cut, so 127.9 becomes 127.
  EXPECT_EQ(saturate_byte(-20.0f), 0u);
  EXPECT_EQ(saturate_byte(300.0f), 255u);
  EXPECT_EQ(saturate_byte(NAN), 0u);
  EXPECT_EQ(saturate_byte(127.9f), 127u);
  // -30 wraps to 330; 725.5 - 720 = 5.5, which is cut to 5.
  EXPECT_EQ(angle_0_359(-30.0f), 330);
  EXPECT_EQ(angle_0_359(725.5f), 5);
  // 2147483520 is 2^31 - 128, the largest float below 2^31, so 1e20 is clamped to it before the
  // conversion to int instead of overflowing.
  EXPECT_EQ(angle_0_359(1e20f), angle_0_359(2147483520.0f));
  float carry = 0;
  // A negative rate, or a NaN rate, budgets nothing; 1e30 × 0.028 is capped at the limit of 10;
  // carry is shared between calls.
  EXPECT_EQ(spawn_budget(-500, 0.028f, carry, 10), 0u);
  EXPECT_EQ(spawn_budget(1e30f, 0.028f, carry, 10), 10u);
  EXPECT_EQ(spawn_budget(NAN, 0.028f, carry, 10), 0u);
  EXPECT_EQ(per_life(5, 0), 0.0f);
}

}  // namespace
