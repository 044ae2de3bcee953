#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "devtools/dev_console.h"

bool console_command_queued();
