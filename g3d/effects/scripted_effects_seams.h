#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/effects/scripted_effects.h"

int special_effect_count();
// The effect at place i of the list from its front; null past its end.
const SpecialEffect* special_effect_at(int i);
