#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "field/world_map.h"

int game_map_cloud_count();
