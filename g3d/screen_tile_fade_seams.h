#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/screen_tile_fade.h"

short screen_tile_fade_step();
