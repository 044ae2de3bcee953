#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/act_archive.h"

std::uint32_t act_memory_used();
bool act_is_cached(ActId id);
int act_chain_length(int chain);
// A copy of one QQ's script in a new heap block (MemMgr), unpacking a packed entry; null when
// it cannot be had. *size gets the script's length. The game takes every script through
// Get3dAct; this serves a mode without the cache, which the game never uses.
std::uint8_t* Read3dAct(int archive, int entry, std::uint16_t qq, std::uint16_t* size);
