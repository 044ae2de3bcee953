#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "base/pages/production_screen.h"

void reset_production_screens();
