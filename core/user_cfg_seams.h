#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "core/user_cfg.h"

std::span<const UserCfgField> user_cfg_layout();
