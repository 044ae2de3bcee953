#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "script/role_ai.h"

// The field AI's opcode table, sorted by number.
std::span<const AiOpRow> role_ai_opcodes();
