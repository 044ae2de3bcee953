#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/clock.h"

namespace platform {

// The fake clock jumps to ms; the real clock again.
void set_fake_clock(std::uint32_t ms);
void use_real_clock();

}  // namespace platform
