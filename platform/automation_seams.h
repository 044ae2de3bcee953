#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/automation.h"

namespace platform {

// Replace what init_automation reads from QORV_INPUT, QORV_FRAMES, QORV_SEED and QORV_SCENE.
void set_input_events(std::vector<InputEvent> events);
void set_frame_limit(int frames);
void set_random_seed(std::optional<std::uint32_t> seed);
void set_scene_name(std::string name);

}  // namespace platform
