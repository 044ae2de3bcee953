// The sample battle's 3D stage: a standing quad of the special effects stands toward the battle
// camera, and the count of faces drawn starts afresh every battle frame.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/atk/atk_script.h"
#include "battle/fight.h"
#include "battle/fight_globals.h"
#include "battle/units/fight_man.h"
#include "g3d/effects/scripted_effects.h"
#include "g3d/effects/scripted_effects_seams.h"
#include "g3d/geometry.h"
#include "g3d/ground_math.h"
#include "g3d/grp3d_device.h"
#include "g3d/renderer.h"
#include "tests/battle/sample_battle_test.h"
#include "tests/fixtures/sample_effects.h"
#include "tests/fixtures/script_assembler.h"

namespace {

class BattleStage : public battle_scene::SampleBattleTest {
 protected:
  ~BattleStage() override { clear_special_effect_list(1); }

  // The hero's script of one line on the boar.
  static void run(const std::string& source) {
    install_atk_data(fixtures::atk_gll_image({{1, fixtures::assemble_atk(source + "; end")}}));
    FightMan* targets[1] = {&gmFightMan[fight_first_enemy]};
    fight_atk_start(1, &gmFightMan[0], targets, 1);
    for (int step = 0; step < 5 && atk_slots[0].atk; ++step) fight_atk_run();
  }
  // The middle of the inked pixels on the back buffer; false when nothing is inked.
  static bool ink_centre(float* x, float* y) {
    std::uint16_t* p = renderer.lock_back_buffer();
    int n = 0;
    double sx = 0, sy = 0;
    for (int row = 0; row < 480; ++row)
      for (int col = 0; col < 640; ++col)
        if (p[row * 640 + col]) ++n, sx += col, sy += row;
    renderer.unlock_back_buffer(p);
    if (!n) return false;
    *x = float(sx / n), *y = float(sy / n);
    return true;
  }
  static void clear_screen() {
    std::uint16_t* p = renderer.lock_back_buffer();
    std::fill(p, p + 640 * 480, std::uint16_t(0));
    renderer.unlock_back_buffer(p);
  }
  static G3dVector screen_of(G3dVector p, float heading) {
    float dx = 0, dz = 0;
    polar_offset(heading, 80, &dx, &dz);
    p.x += dx, p.z += dz, p.w = 1;
    G3dVector s{};
    g3d_project_point(&p, &s);
    return s;
  }
};

// The battle camera turned a quarter from heading 0: the quad's point moves 80 toward it (along
// the view), not 80 across the picture as it would toward heading 0.
TEST_F(BattleStage, AStandingQuadStandsTowardTheBattleCamera) {
  run("effect_at_targets " + std::to_string(kit::sample_sparkle_act) + " 0");
  ASSERT_EQ(special_effect_count(), 1);
  const G3dVector point = special_effect_at(0)->target;
  fight_camera.set_point_interp(1);
  fight_camera.set_angle_interp(1);
  fight_camera.set_point(point.x, point.y, point.z);
  fight_camera.set_angles(16, 90, 0);
  fight_draw();  // the battle's camera and viewport
  const float heading = fight_camera.view_heading();
  ASSERT_GT(std::fabs(std::remainder(heading, 360.0f)), 45.0f) << "the camera looks across heading 0";
  clear_screen();
  play_special_effect_back();
  float x = 0, y = 0;
  ASSERT_TRUE(ink_centre(&x, &y)) << "the quad is drawn";
  const G3dVector toward = screen_of(point, heading), across = screen_of(point, 0);
  ASSERT_GT(std::fabs(toward.x - across.x), 40.0f) << "the two points lie apart on the screen";
  EXPECT_LT(std::fabs(x - toward.x), std::fabs(x - across.x))
      << "drawn at " << x << ", toward the camera " << toward.x << ", toward heading 0 " << across.x;
}

// The face count the battle's debug overlay shows is that frame's.
TEST_F(BattleStage, EachFrameCountsItsOwnFaces) {
  g3d_faces_drawn = 12345;  // an earlier frame's
  fight_draw();
  EXPECT_EQ(g3d_faces_drawn, 0u) << "zeroed after the frame's present";
}

}  // namespace
