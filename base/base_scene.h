#pragma once
// The settlement drawn in 3D: the house models with their construction, the landmarks (one of
// them bobbing), the workshop emitters that show which workshops are staffed, short-lived
// effect objects such as the upgrade, and the developer overlays.
#include <cstdint>
#include <memory>
#include <vector>

#include "g3d/act_animation.h"
#include "g3d/g3d_math.h"

struct HouseRecord;

struct BaseEffect {
  int type = 0;
  G3dVector pos{};
  ActInstance act{};
  float rotation = 0;
  int alive = 0;
};
extern std::vector<std::unique_ptr<BaseEffect>> base_effect_list;
extern int base_box_wire;

// The model matrix of a record by the placement rule: yaw by its rotation, then the point
// (x + a - 750, y, z + b) with (a, b) from the model box by the rotation.
void house_model_matrix(const HouseRecord* h, G3dMatrix* out);
// The matrix of the record's model box, for picking and the box overlay: the turn about y, then
// the same point, without the animation's own scale and offsets.
void house_box_matrix(const HouseRecord* h, G3dMatrix* out);
void draw_houses();
void draw_landmarks();
void shake_house(HouseRecord* h, int countdown);
// One frame of a rising house: it shakes up into place; the last frame starts the first
// construction's tutorial talk.
void finish_construction(HouseRecord* h);
// One frame of the floating landmark: down a quarter unit a frame for 100 frames, then back up.
void bob_landmark(HouseRecord* landmark);
void draw_house_box(const HouseRecord* h);
void draw_base_collision();
void draw_base_debug_text();
BaseEffect* add_base_effect(int type, float x, float y, float z, float w, const ActInstance* act, float rotation);
// Takes the object out of base_effect_list and frees it; one not in the list is left alone.
void remove_base_effect(BaseEffect* effect);
int draw_base_effects();
int has_base_effect(int type);
void start_workshop_effects(HouseRecord* h);
void update_workshop_effects(HouseRecord* h);
void suppress_house_effects(HouseRecord* h);
void stop_house_effects(HouseRecord* h);
