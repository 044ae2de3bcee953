#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/model_cache.h"

int poly_chain_length(int chain);
// Pack storage: models and worlds come from the six pack files. The game never sets it.
void SetPolyPackMode(int on);
bool poly_is_cached(ModelId id);
