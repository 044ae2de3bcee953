#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/menu/menu_mechanisms.h"

int mechanism_count();
int mechanism_at(int index);  // mechanism number 0-2 of list entry index, -1 outside the list
int mechanism_selection();
