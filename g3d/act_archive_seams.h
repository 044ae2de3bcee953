#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/act_archive.h"

std::uint32_t act_memory_used();
bool act_is_cached(ActId id);
int act_chain_length(int chain);
