#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "field/edit_mode.h"

// Forgets the mode's own state (its edit values, the drags): a test starts from the start-up
// values. No step of the game calls it: a new game keeps the edit values.
void reset_edit_mode();
