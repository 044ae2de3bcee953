#pragma once
// The base camp, game mode 10: the settlement's 3D view on its own map with the top bar, the
// bottom tooltip bar and the pages that slide in over it. This is the frame that owns the mode:
// entering and leaving, the per-frame handlers the frame tick calls, the overview camera and
// picking, the base map with its build grid, the kind unlocks.
#include <cstdint>

#include "base/camp_state.h"
#include "gfx2d/game_fonts.h"
#include "g3d/g3d_math.h"

class EffectManager;

// The default dwelling's position, the origin of the build grid's geometry.
constexpr float base_origin_x = 5700.0f, base_origin_z = 5700.0f;
constexpr std::uint16_t base_map_number = 14999;


// The seven base fonts (gfx2d/game_fonts.h) are bound while the mode runs.
EffectManager& workshop_effects();
EffectManager& build_effects();

// The caller makes mode 10 current (the menu before the call, the developer key after it).
void enter_base_camp();
void leave_base_camp();
void input_base_camp();
void run_base_camp_talks();
void draw_base_camp();

// Loads the base map and founds a settlement without houses (the new game calls it too).
void init_base_map();
void set_base_camera(const BaseView& view);
void update_kind_unlocks();
// Drops a point onto the base world's ground (the highest collision hit below point.y + dy):
// 1 and the point moved there, or 0 and the point unchanged.
int probe_base_ground(G3dVector* point, float dx, float dy, float dz);
// Frees each build-grid cell whose probe point (3600 + 300 column, 7000 - 300 row) finds ground,
// blocks the others.
void probe_build_grid();
void update_base_tooltip();
// Yaw turned by delta degrees, kept on the arc from 290 through 0 to 110.
float turn_base_yaw(float yaw, float delta);
// Queues the narrator's talk.
void queue_base_talk(std::uint16_t talk);
// The tutorial flag starts its talk once: 1 when it did.
int start_base_tutorial(int flag);
