#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/g3ds_reader.h"

// The table entry of an identifier, null when the table does not list it.
const G3dsChunk* g3ds_find_chunk(std::uint16_t id);
// Points the cursor at a buffer and the current object and material at the list heads.
void g3ds_begin(const std::uint8_t* data, std::size_t size);
// Frees both lists and zeroes the counts.
void g3ds_free();
