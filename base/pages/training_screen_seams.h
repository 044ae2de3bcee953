#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "base/pages/training_screen.h"

// Back to the master list at the first row, the magic page's lists at their first rows.
void reset_training_screen();
