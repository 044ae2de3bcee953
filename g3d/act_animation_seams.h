#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "g3d/act_animation.h"

// The rows in ascending code order. An opcode without a row is a bare opcode: no operands, no
// action.
std::span<const ActOpcode> act_opcodes();
