#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "data/mission_name.h"

// Loading from a file image already in memory.
bool install_mission_data(std::span<const std::uint8_t> file);
bool install_Name_data(std::span<const std::uint8_t> file);
