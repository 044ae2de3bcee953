#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "script/fight_ai.h"

// The battle AI's opcode table, sorted by number.
std::span<const AiOpRow> fight_ai_opcodes();
