#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "script/talk_files.h"

// Loads a file image already read into a slot; false when nothing loaded.
bool install_talk_file(int slot, std::span<const std::uint8_t> file);
