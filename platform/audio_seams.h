#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/audio.h"

namespace platform {

// The headless driver mixes the next frames into out as the device would, moving every
// voice on; false when no headless driver is open.
bool headless_audio_pull(std::int16_t* out, int frames);

// The preference set last (15: the plain output path); the game only sets them.
int AIL_get_preference(int number);

}  // namespace platform
