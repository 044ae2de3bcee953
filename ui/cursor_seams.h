#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "ui/cursor.h"

ActInstance& menu_icon_instance();
