// The battle's hooks into the special effect list.
#include "battle/fight_effect_hooks.h"

#include "battle/fight.h"
#include "battle/units/fight_numbers.h"
#include "g3d/effects/scripted_effects.h"

// Points the effect list's hit handler at fight_apply_action and its camera at fight_camera.
void install_fight_effect_hooks() {
  set_special_effect_hit_handler(fight_apply_action);
  set_special_effect_camera(&fight_camera);
}

// Sets both hooks back to null, which undoes install_fight_effect_hooks.
void remove_fight_effect_hooks() {
  set_special_effect_hit_handler(nullptr);
  set_special_effect_camera(nullptr);
}
