#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/menu/menu_system.h"

// 1 while the help panel is open.
int help_panel_open();

// Forgets the menu bar's lit picture, which the bar keeps playing from frame to frame, so that a
// test starts it from its first frame with the archives it opens.
void forget_bar_highlight();
