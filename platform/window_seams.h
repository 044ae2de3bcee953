#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/window.h"

namespace platform {

bool window_minimized(const Window* window);
bool window_fullscreen(const Window* window);
bool cursor_shown();

}  // namespace platform
