#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "field/role_path.h"

// The first path of that role, or null.
const RolePath* find_role_path(std::uint16_t RoleID);
