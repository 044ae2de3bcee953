#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/png_reader.h"

namespace platform {

// decode_png_rgb565 for a file at a host path.
bool read_png_rgb565(const std::string& host_path, std::vector<std::uint16_t>& pixels, int& width,
                     int& height);

}  // namespace platform
