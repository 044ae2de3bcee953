#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "gfx2d/memoryer.h"

std::uint32_t memoryer_used_bytes();
bool memoryer_is_cached(TswId id, int frame);
