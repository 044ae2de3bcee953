#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/texture_file_cache.h"

const std::string& g3d_texture_path();
void g3d_FileCache_Remove(std::uint32_t key);
std::uint32_t g3d_FileCache_bytes_held();
std::uint32_t g3d_FileCache_count();
std::uint32_t g3d_FileCache_state();
std::uint32_t g3d_texture_cache_size();  // the budget
