#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/model_cache.h"

int poly_chain_length(int chain);
bool poly_is_cached(ModelId id);
