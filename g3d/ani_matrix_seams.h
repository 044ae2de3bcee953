#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/ani_matrix.h"

// The sheet cell's rectangle, right and bottom exclusive, left and right exchanged when the
// instance is mirrored; an all-zero rectangle when the sheet has no whole cell in a row.
void get_cell_rect(const ActInstance* a, G3dRect* out);
