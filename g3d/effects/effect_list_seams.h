#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/effects/effect_list.h"

// The placements.
const std::list<EffectListNode>& effect_list();
