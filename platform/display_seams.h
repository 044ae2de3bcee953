#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/display.h"

namespace platform {

DisplayConfig& display_config();
void reset_display_config();
// Marks every existing surface lost, as a switch away from an exclusive display does.
void inject_surface_loss();
// Headless: the frames shown so far, and the last one (RGB565, top row first).
int presented_frame_count();
std::optional<WindowSnapshot> last_presented_frame();
// Headless: while on, every frame shown is kept, for a call that shows several; switching it
// either way forgets the frames kept.
void keep_presented_frames(bool on);
const std::vector<WindowSnapshot>& kept_presented_frames();
// Headless: the cursor confinement last set (null when free).
std::optional<Rect> cursor_confinement();

}  // namespace platform
