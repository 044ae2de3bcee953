#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/texture_source.h"

// Tests put pictures in place of texture files (null data removes the number).
void texture_file_set_test_picture(std::uint32_t tex_no, const TexturePicture* picture);
