#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/g3d_view.h"

int g3d_view_get_projection_mode();
