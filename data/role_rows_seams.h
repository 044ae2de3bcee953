#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "data/role_rows.h"

// The rows before the end mark (what a save stores and restores).
std::span<std::uint8_t> maps_role_row_block();
