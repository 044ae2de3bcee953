#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/saves/snapshot.h"

// Replaces the snapshot with one of the given screen pixels (pitch in pixels); the screen is cut
// to 640 x 480. The pixels are in the screen's format.
void snapshot_from_pixels(const std::uint16_t* pixels, int pitch, int width, int height);
