#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/termination.h"

namespace platform {

// Forgets a request, as if no signal had come.
void clear_termination_request();

}  // namespace platform
