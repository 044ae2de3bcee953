#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "script/ai_file.h"

// Entries of the offset table: the smallest non-zero offset / 4, bounded by the pool.
std::size_t ai_table_length();
