#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/menu/menu_system.h"

// 1 while the help panel is open.
int help_panel_open();
